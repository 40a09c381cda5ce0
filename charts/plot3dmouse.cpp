// Mouse of the surface plot: turning, tilting, zooming and shifting from the last position
// without a button, and the cell under the cursor.
#include "charts/plot3d.h"

#include <algorithm>
#include <climits>

namespace {

// Turns mouse moves into new angles, magnification or centre, and reports the cell under the
// cursor. A move without a button stores the position and the current view as anchors; later drag
// moves are computed from these anchors and not from the previous move, so rounding does not build
// up. A drag updates the view, notifies the handlers and then repaints. Each move ends with
// CellAt, which searches the screen maps left by the last rendering.
double Wrap(double v) {
  if (v > 360) v -= 360;
  if (v < 0) v += 360;
  return v;
}

}  // namespace

void TPlot3D::MouseMove(int x, int y, bool Left, bool Right, Qt::KeyboardModifiers Shift) {
  if (!Left && !Right) {
    MouseAnchorX = x;
    MouseAnchorY = y;
    FCentXAnchor = FCentX;
    FCentYAnchor = FCentY;
    FMagAnchor = FMagnify;
    FAngleAnchor[0] = FViewAngle[0];
    FAngleAnchor[2] = FViewAngle[2];
  }
  const bool inside = x >= 0 && x <= FWidth && y >= 0 && y <= FHeight;
  if (Left && inside) switch (FMouseAction) {
      case maRotate:
        MouseRotate(x, y, true, Shift);
        break;
      case maRotAndZoom:
        MouseRotate(x, y, false, Shift);
        break;
      case maRotXOnly:
        // A drag over the full height is one full turn: 50 pixels of 400 add 45 degrees.
        FViewAngle[0] = Wrap(double((y - MouseAnchorY) * 360) / FHeight + FAngleAnchor[0]);
        FViewAngle[1] = 0;
        FireMouseAction(Shift);
        CalcRotMatrix();
        Paint();
        break;
      case maRotZOnly:
        FViewAngle[2] = Wrap(double((MouseAnchorX - x) * 360) / FWidth + FAngleAnchor[2]);
        FViewAngle[1] = 0;
        FireMouseAction(Shift);
        CalcRotMatrix();
        Paint();
        break;
      case maZoom:
        MouseZoom(y, Shift);
        break;
      case maPan:
        FCentX = FCentXAnchor - (MouseAnchorX - x);
        FCentY = FCentYAnchor - (MouseAnchorY - y);
        FireMouseAction(Shift);
        if (OnZoomPan) OnZoomPan(this);
        Paint();
        break;
      default:
        break;
    }
  // In this mode the left button turns and the right one zooms; with both held, both happen.
  if (FMouseAction == maRotAndZoom && Right && inside) MouseZoom(y, Shift);
  int cx = 0, cy = 0;
  const bool over = CellAt(x, y, cx, cy);
  if (OnMouseMoveOverPlot) OnMouseMoveOverPlot(this, over, Shift, cx, cy);
}

void TPlot3D::MouseRotate(int x, int y, bool Clip, Qt::KeyboardModifiers Shift) {
  double z = Wrap(double((MouseAnchorX - x) * 360) / FWidth + FAngleAnchor[2]);
  double a = Wrap(double((MouseAnchorY - y) * 360) / FHeight + FAngleAnchor[0]);
  if (Clip) {
    // The limits apply after wrapping, so they are compared with angles already brought back by a
    // full turn.
    a = std::clamp(a, FViewAngLimLow[0], FViewAngLimHigh[0]);
    z = std::clamp(z, FViewAngLimLow[2], FViewAngLimHigh[2]);
  }
  FViewAngle = {a, 0, z};
  FireMouseAction(Shift);
  CalcRotMatrix();
  Paint();
}

void TPlot3D::MouseZoom(int y, Qt::KeyboardModifiers Shift) {
  // A drag over the full height covers half the magnification range: 100 pixels up at height 400
  // add 0.6125. The next two lines trim the change so that the result stays within 0.1 to 5.
  double d = (5.0 - 0.1) * (MouseAnchorY - y) / FHeight / 2;
  if (FMagAnchor + d > 5.0) d = 5.0 - FMagAnchor;
  if (FMagAnchor + d < 0.1) d = 0.1 - FMagAnchor;
  FMagnify = FMagAnchor + d;
  FireMouseAction(Shift);
  if (OnZoomPan) OnZoomPan(this);
  Paint();
}

void TPlot3D::FireMouseAction(Qt::KeyboardModifiers Shift) {
  if (OnMouseAction)
    OnMouseAction(this, FCentX, FCentY, FViewAngle[0], FViewAngle[2], FMagnify, Shift);
}

bool TPlot3D::CellAt(int x, int y, int &CellX, int &CellY) const {
  CellX = 0;
  CellY = 0;
  int best = -INT_MAX;
  const int NCol = std::min(GridMat.NrOfColumns(), ProjMapX.NrOfColumns());
  const int NRow = std::min(GridMat.NrOfRows(), ProjMapX.NrOfRows());
  for (int c = 1; c < NCol; ++c)
    for (int r = 1; r < NRow; ++r) {
      const int pc[4] = {c, c, c + 1, c + 1}, pr[4] = {r, r + 1, r + 1, r};
      int sum = 0;
      for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        // The products of pixel differences below could overflow an int, hence 64 bits.
        const int64_t px = ProjMapX.GetVal(pc[i], pr[i]), py = ProjMapY.GetVal(pc[i], pr[i]);
        const int64_t qx = ProjMapX.GetVal(pc[j], pr[j]), qy = ProjMapY.GetVal(pc[j], pr[j]);
        // The sign tells on which side of this edge the point lies; a point on the edge counts as
        // 1. Inside the cell all four signs agree, giving 4 or -4 depending on the winding, while
        // a single differing sign brings the sum to 2 or -2.
        sum += (qx - px) * (y - py) - (qy - py) * (x - px) < 0 ? -1 : 1;
      }
      // Cells can overlap on screen. The map holds drawing order, so the highest value is the cell
      // painted on top.
      if (std::abs(sum) > 2 && ProjMapZ.GetVal(c, r) > best) {
        best = ProjMapZ.GetVal(c, r);
        CellX = c;
        CellY = r;
      }
    }
  // Cells count from 1, which leaves 0 free to mean that none was hit.
  return CellX != 0;
}
