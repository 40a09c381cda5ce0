// Mouse of the 3D display: turning, zooming and shifting from the last position without a
// button, and the freehand trace for lasso selection.
#include "charts/rot3d.h"

#include <algorithm>
#include <cmath>

// Moves without a button store the anchors: mouse position, centre, magnification and view angles.
// A drag then works out the new view from those anchors, not from the previous move, so rounding
// does not add up, and repaints. Trace points collect in FMTrace instead, and MouseUp ends the
// stroke. DrawCopy sets FNumMTrace to 0, so a repaint of the display drops the trace.
void TRot3D::MouseMove(int X, int Y, bool Left, bool Right) {
  if (!Left && !Right) {
    MouseAnchorX = X;
    MouseAnchorY = Y;
    FCentXAnchor = FCentX;
    FCentYAnchor = FCentY;
    FMagAnchor = 4000.0 / FMagnify;
    FAngleAnchor = FViewAngle;
  }
  const bool inside = X >= 0 && X <= FWidth && Y >= 0 && Y <= FHeight;
  switch (FMouseAction) {
    case maRotate:
      if (Left && inside) MouseRotate(X, Y);
      break;
    case maZoom:
      if (Left && inside) MouseZoom(Y);
      break;
    case maPan:
      if (Left && inside) {
        FCentX = FCentXAnchor - (MouseAnchorX - X);
        FCentY = FCentYAnchor - (MouseAnchorY - Y);
        Paint();
      }
      break;
    case maRotAndZoom:
      if (Left && inside)
        MouseRotate(X, Y);
      else if (Right && inside)
        MouseZoom(Y);
      break;
    case maDrawMTrace:
      if (Left) AddTracePoint(X, Y);
      break;
    default:
      break;
  }
}

void TRot3D::MouseRotate(int X, int Y) {
  const double horiz = double((MouseAnchorX - X) * 360) / FWidth;
  // This is 360 plus the turn dragged: at height 400, 100 pixels down give (400 + 100) * 360 / 400
  // = 450, the same view as 90.
  const double vert = double((FHeight - MouseAnchorY + Y) * 360) / FHeight;
  if (FMouseRot3Axes) {
    FViewAngle[0] = FAngleAnchor[0] + horiz;
    FViewAngle[1] = FAngleAnchor[1] + vert;
  } else {
    FViewAngle[2] = FAngleAnchor[2] + horiz;
    FViewAngle[0] = FAngleAnchor[0] + vert;
  }
  CalcRotMatrix();
  Paint();
}

void TRot3D::MouseZoom(int Y) {
  // At height 490, dragging 100 pixels up adds 1.0, so magnification 1 becomes 2 and the divisor
  // FMagnify falls from 4000 to 2000.
  double m = (5.0 - 0.1) * (MouseAnchorY - Y) / FHeight;
  if (FMagAnchor + m > 5.0) m = 5.0 - FMagAnchor;
  if (FMagAnchor + m < 0.1) m = 0.1 - FMagAnchor;
  FMagnify = int(std::nearbyint(4000 / (FMagAnchor + m)));
  Paint();
}

void TRot3D::AddTracePoint(int X, int Y) {
  if (FNumMTrace >= MaxMTracePoints) return;
  X = std::clamp(X, 1, FWidth);
  Y = std::clamp(Y, 1, FHeight);
  FMTrace[FNumMTrace++] = {double(X), double(Y), uint16_t(FMTraceInvert ? 2 : 0), FColorMTrace};
  if (FNumMTrace > 1 && !(FMTrace[FNumMTrace - 2].Flag & 1) && OnTraceChanged) OnTraceChanged();
}

void TRot3D::MouseUp() {
  // Bit 1 ends the stroke: DrawMouseTrace draws no line from this point to the next.
  if (FMouseAction == maDrawMTrace && FNumMTrace > 0) FMTrace[FNumMTrace - 1].Flag |= 1;
}

TColoredPoint TRot3D::GetMTracePoint(int idx) const {
  if (idx < 1 || idx > FNumMTrace) return {0, 0, 0xFFFF, 0};
  return FMTrace[idx - 1];
}

void TRot3D::ClearMouseTrace() {
  FNumMTrace = 0;
  Paint();
}
