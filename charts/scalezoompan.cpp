// Pan and zoom of one axis by a mouse drag.
#include "charts/scalezoompan.h"

#include <cmath>

namespace {

// Logarithmic end c * g(e) (upper) or c / g(e) (lower) of the drag's start range L0..H0, with
// c its geometric centre and g(e) = exp(ln(H0 / c) * e).
double LogEnd(double L0, double H0, double e, bool upper) {
  // Both ends must be positive. For 1..100 the centre c is 10; e = 1 gives g = 10 and the start
  // range back, e = 0.5 gives g = 3.16 and the range 3.16..31.6.
  const double c = std::sqrt(H0 * L0), g = std::exp(std::log(H0 / c) * e);
  return upper ? c * g : c / g;
}

}  // namespace

bool ScaleZoomPan(int X, int Y, int AnchorX, int AnchorY, int Width, int Height, int MarginLeft,
                  int MarginRight, int MarginTop, int MarginBottom, double AnchorLow,
                  double AnchorHigh, TMouseActMode MouseAction, TScaleType ScaleType,
                  bool Logarithmic, double RangeLow, double RangeHigh, double &NewLow,
                  double &NewHigh) {
  if (MouseAction != maPan && MouseAction != maZoom && MouseAction != maZoomDrag) return false;
  const bool horiz = ScaleType == sctXB || ScaleType == sctXT;
  // Size of the plot area in pixels. Both are divisors below, so the margins must leave some room.
  const double nx = Width - MarginLeft - MarginRight, ny = Height - MarginTop - MarginBottom;
  const double L0 = AnchorLow, H0 = AnchorHigh;
  if (MouseAction == maPan) {
    if (Logarithmic) {
      // Share of the plot area that was dragged. Half an area to the left on 1..100 gives f = 10
      // and the range 10..1000.
      const double share = horiz ? (AnchorX - X) / nx : (Y - AnchorY) / ny;
      const double f = std::exp(std::log(RangeHigh / RangeLow) * share);
      NewLow = L0 * f;
      NewHigh = H0 * f;
    } else {
      // Measured from the anchor, so repeated mouse moves do not add up. On 200 pixels for 0..10,
      // 50 pixels to the right give 2.5 and the range -2.5..7.5.
      const double delta = horiz ? (X - AnchorX) * (RangeHigh - RangeLow) / nx
                                 : -(Y - AnchorY) * (RangeHigh - RangeLow) / ny;
      NewLow = L0 - delta;
      NewHigh = H0 - delta;
    }
    return true;
  }
  if (MouseAction == maZoomDrag) {
    // Factor on the span: dragging right or up makes it smaller and zooms in. A quarter of the
    // width to the right turns 0..8 into 1..7.
    const double e = horiz ? 1 - double(X - AnchorX) / Width : 1 + double(Y - AnchorY) / Height;
    if (Logarithmic) {
      NewLow = LogEnd(L0, H0, e, false);
      NewHigh = LogEnd(L0, H0, e, true);
    } else {
      NewLow = (H0 + L0) / 2 - (H0 - L0) * e / 2;
      NewHigh = (H0 + L0) / 2 + (H0 - L0) * e / 2;
    }
    return true;
  }
  // The half where the drag began decides which end moves. Pixel y grows downwards, so the low
  // half of a vertical axis has the larger y.
  const bool lowerHalf = horiz ? AnchorX < MarginLeft + nx / 2 : AnchorY > MarginTop + ny / 2;
  if (lowerHalf) {
    // The high end stays fixed. On a linear axis the grabbed value follows the pointer: without
    // margins, dragging from 20 to 60 on 100 pixels turns 0..10 into -10..10, and the value 2 is
    // now at 60.
    NewHigh = H0;
    if (Logarithmic)
      NewLow = LogEnd(L0, H0, 1 + (horiz ? (X - AnchorX) / nx : (AnchorY - Y) / ny), false);
    else if (horiz)
      NewLow = H0 - (H0 - L0) * (Width - AnchorX - MarginRight) / double(Width - X - MarginRight);
    else
      NewLow = H0 - (H0 - L0) * (AnchorY - MarginTop) / double(Y - MarginTop);
  } else {
    NewLow = L0;
    if (Logarithmic)
      NewHigh = LogEnd(L0, H0, 1 + (horiz ? (AnchorX - X) / nx : (Y - AnchorY) / ny), true);
    else if (horiz)
      NewHigh = L0 + (H0 - L0) * (AnchorX - MarginLeft) / double(X - MarginLeft);
    else
      NewHigh =
          L0 + (H0 - L0) * (Height - AnchorY - MarginBottom) / double(Height - Y - MarginBottom);
  }
  return true;
}
