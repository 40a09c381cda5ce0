// Distance from a pixel to the drawn shape of an annotation, by kind.
#include "charts/chartreplay.h"
#include "charts/deridicore.h"
#include "foundation/chartprims.h"
#include "foundation/geometry.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace {

// Finite, but larger than any squared pixel distance, so an item with this measure loses every
// comparison with one that was really measured.
constexpr double NotConsidered = 1.7e308;

double Sq(double d) {
  return d * d;
}

// Squared distance to the rectangle spanned by two corners, 0 inside.
double RectMeasure(int mpx, int mpy, int l, int t, int r, int b) {
  // The corners may come in any order, while a QRect built from two points needs the top left one
  // first.
  const QRect R(QPoint(std::min(l, r), std::min(t, b)), QPoint(std::max(l, r), std::max(t, b)));
  return Sq(DistPointToRect(QPoint(mpx, mpy), R));
}

double SegmentMeasure(int mpx, int mpy, double ax, double ay, double bx, double by) {
  return Sq(DistPointToSegment({double(mpx), double(mpy)}, {ax, ay}, {bx, by}));
}

// Half-axes a, b >= 0; a flat ellipse is its axis.
double EllipseMeasure(int mpx, int mpy, int cx, int cy, double a, double b) {
  // With b = 0 the segment is horizontal, with a = 0 vertical, with both 0 a single point. Centre
  // (100, 50), a = 40, b = 0 gives (60, 50) to (140, 50).
  if (a <= 0 || b <= 0) return SegmentMeasure(mpx, mpy, cx - a, cy - b, cx + a, cy + b);
  TPointDouble nearest;
  return Sq(DistPointToEllipse({double(mpx), double(mpy)}, nearest, cx, cy, a, b));
}

// How far a world point lies outside an ellipse given by centre and half-axes: the sum of its
// distances to the foci less the major axis, 0 inside.
double FocalMeasure(const TrcChartItem &it, double mx, double my) {
  const double a = it.x2, b = it.y2;
  double f1x = it.x, f1y = it.y, f2x = it.x, f2y = it.y;
  // The foci lie on the longer axis. For a = 5, b = 3 they are 4 from the centre; the point 7 to
  // the right of it gives 3 + 11 - 10 = 4.
  if (a > b) {
    const double f = std::sqrt(a * a - b * b);
    f1x -= f;
    f2x += f;
  } else {
    const double f = std::sqrt(b * b - a * a);
    f1y -= f;
    f2y += f;
  }
  const double d =
      std::hypot(mx - f1x, my - f1y) + std::hypot(mx - f2x, my - f2y) - 2 * std::max(a, b);
  return std::max(d, 0.0);
}

}  // namespace

// World points through the item's layer, pixel points shifted to the plot area.
void TDEridiCore::ItemScreenCorners(const TrcChartItem &it, int &x1, int &y1, int &x2,
                                    int &y2) const {
  const TLayerPixelMap m = PixelMap(it.Layer);
  // The unit is decided separately for each axis and each corner, so one corner can be in pixels
  // while the other follows the scales.
  auto px = [&](double v, bool second) {
    return IsPixelX(it.CoordMode, second) ? RoundPixel(v) + FRcLRim : m.MapX(v);
  };
  auto py = [&](double v, bool second) {
    return IsPixelY(it.CoordMode, second) ? RoundPixel(v) + FRcTRim : m.MapY(v);
  };
  x1 = px(it.x, false);
  y1 = py(it.y, false);
  // Some kinds keep half-axes, extents or offsets in x2 and y2. The second corner means nothing
  // for them, and AnnoMeasure reads the item's own fields instead.
  x2 = px(it.x2, true);
  y2 = py(it.y2, true);
}

void TDEridiCore::TextBox(const TrcChartItem &it, int Index, int &MaxWidth, int &TotalHeight,
                          int &LineHeight) {
  QString text = FAnno.ItemText(it);
  FilterItemText(text, Index, true);
  // Measuring text needs a painter, and a hit test has none at hand, so a one-pixel image supplies
  // it.
  QImage probe(1, 1, QImage::Format_RGB32);
  QPainter p(&probe);
  p.setFont(FTextFont);
  // The item's size is set after setFont, which would otherwise replace it with the size of
  // FTextFont.
  SetCanvasFontSize(p, it.Param1);
  MeasureText(text, p, MaxWidth, TotalHeight, LineHeight);
}

// Dispatches on the item kind. The pixel position mpx, mpy serves all kinds but tkEllipse, which
// takes the world position mx, my; tkArc uses both. A kind without a case is reported as
// NotConsidered.
double TDEridiCore::AnnoMeasure(const TrcChartItem &it, int Index, int mpx, int mpy, double mx,
                                double my) {
  int x1, y1, x2, y2;
  ItemScreenCorners(it, x1, y1, x2, y2);
  switch (it.ItemKind) {
    case tkMarkAt:
    case tkLineto:
      // For tkLineto only the stored point counts, not the line leading to it.
      return Sq(x1 - mpx) + Sq(y1 - mpy);
    case tkLine:
    case tkArrow:
    case tkDoubleArrow:
      return SegmentMeasure(mpx, mpy, x1, y1, x2, y2);
    case tkRect:
    case tkRectFrame:
      return RectMeasure(mpx, mpy, x1, y1, x2, y2);
    case tk3DBar: {
      const double a = it.Param1 * std::numbers::pi / 180;
      // Param1 is the direction of the depth in degrees, Param2 its length in pixels: 30 and 20
      // shift the back face by 17 to the right and 10 up. The shift is subtracted from y because
      // pixel rows count downwards.
      const int ox = RoundPixel(std::cos(a) * it.Param2), oy = RoundPixel(std::sin(a) * it.Param2);
      return std::min(RectMeasure(mpx, mpy, x1, y1, x2, y2),
                      RectMeasure(mpx, mpy, x1 + ox, y1 - oy, x2 + ox, y2 - oy));
    }
    case tkText:
    case tkTextOfs: {
      if (it.ItemKind == tkTextOfs) {
        x1 += RoundPixel(it.x2);
        y1 += RoundPixel(it.y2);
      }
      int w = 0, h = 0, lh = 0;
      TextBox(it, Index, w, h, lh);
      // The anchor is at mid-height of the first line, so the box starts half a line above it.
      // Param3 puts the anchor at the right end (1), the centre (2) or else the left end of the
      // text.
      y1 -= lh / 2;
      if (it.Param3 == 1) x1 -= w;
      if (it.Param3 == 2) x1 -= w / 2;
      return RectMeasure(mpx, mpy, x1, y1, x1 + w, y1 + h);
    }
    case tkEllipse:
      return FocalMeasure(it, mx, my);
    case tkRectRelPix:
      return RectMeasure(mpx, mpy, x1 - it.Param1, y1 - it.Param2, x1 + it.Param1, y1 + it.Param2);
    case tkMarkEBar: {
      const TLayerPixelMap m = PixelMap(it.Layer);
      const bool horiz = it.Param1 != 0;
      // Both extents count as lengths whatever their sign; they are added in world units before
      // mapping, so the bar follows the scale.
      const double lo = std::abs(it.x2), hi = std::abs(it.y2);
      return horiz ? SegmentMeasure(mpx, mpy, m.MapX(it.x - lo), m.MapY(it.y), m.MapX(it.x + hi),
                                    m.MapY(it.y))
                   : SegmentMeasure(mpx, mpy, m.MapX(it.x), m.MapY(it.y - lo), m.MapX(it.x),
                                    m.MapY(it.y + hi));
    }
    case tkLineOffs:
      return SegmentMeasure(mpx, mpy, x1 + it.Param1, y1 + it.Param2, x2 + it.Param1,
                            y2 + it.Param2);
    case tkArc: {
      const double angle = std::atan2(my - it.y, mx - it.x);
      // The limits are radians times 1e8, so 157079633 is a quarter turn. Outside this open sector
      // the arc is no candidate, however near the pixel is.
      if (!(it.Param1 / 1e8 < angle && angle < it.Param2 / 1e8)) return NotConsidered;
      const TLayerPixelMap m = PixelMap(it.Layer);
      // MapX gives a position, not a length; subtracting the image of 0 leaves the half-axis in
      // pixels.
      return EllipseMeasure(mpx, mpy, x1, y1, std::abs(m.MapX(it.x2) - m.MapX(0)),
                            std::abs(m.MapY(it.y2) - m.MapY(0)));
    }
    case tkLineRelPixOrig:
      return SegmentMeasure(mpx, mpy, x1, y1, x1 + RoundPixel(it.x2), y1 + RoundPixel(it.y2));
    case tkCursorVert:
      // A cursor line has no ends, so only the distance across it counts.
      return Sq(x1 - mpx);
    case tkCursorHoriz:
      return Sq(y1 - mpy);
    default:
      return NotConsidered;
  }
}
