// The dendrogram's mouse: the grip of the label strip, panning, drag zoom, the zoom window, the
// crosshair drag, the values under the pointer and the node under a pixel.
#include "charts/dendrogrammodel.h"

#include <algorithm>
#include <cstdlib>

namespace {
// The comparisons in OnGrip are strict, so the grip answers up to 7 pixels on either side of the
// border: with an upward tree and FObjMargin 100, Y from 93 to 107 counts.
constexpr int GripReach = 8;
}  // namespace

// OnSetCursor hears only real changes, so MouseMove may call this on every move.
void TDendrogramModel::SetCursorShape(Qt::CursorShape Shape) {
  if (Shape == FCursor) return;
  FCursor = Shape;
  if (OnSetCursor) OnSetCursor(Shape);
}

// NewMargin is filled in even when the answer is false. It is the strip width that would put the
// border under the pointer, so it is measured from the side the labels are on: downward with
// FHeight 400, Y 300 gives 100. The second condition limits the grip to the part of the border
// that crosses the scale strip.
bool TDendrogramModel::OnGrip(int X, int Y, int &NewMargin) const {
  const int W = FWidth, H = FHeight, M = FObjMargin;
  switch (FOrientation) {
    case dirUpward:
      NewMargin = Y;
      return std::abs(Y - M) < GripReach && X < FVertScaleWid;
    case dirDownward:
      NewMargin = H - Y;
      return std::abs(Y - (H - M)) < GripReach && X < FVertScaleWid;
    case dirLeftward:
      NewMargin = X;
      return std::abs(X - M) < GripReach && Y < FHorzScaleHgt;
    default:
      NewMargin = W - X;
      return std::abs(X - (W - M)) < GripReach && Y < FHorzScaleHgt;
  }
}

// Pan and ZoomDrag work out each new range from this snapshot, not from the previous move, so
// rounding does not build up during a long drag.
void TDendrogramModel::RecordAnchor(int X, int Y) {
  FMAnchorScrX = X;
  FMAnchorScrY = Y;
  FMAnchorObjLo = FObjLow;
  FMAnchorObjHi = FObjHigh;
  FMAnchorDistLo = FDistLow;
  FMAnchorDistHi = FDistHigh;
}

// The grip goes first: while the pointer is on it, the current mouse action gets nothing.
// OnMouseMove comes last, so its handler already finds the new margin, ranges and pointer values.
void TDendrogramModel::MouseMove(Qt::MouseButtons Buttons, int X, int Y) {
  const bool left = Buttons & Qt::LeftButton;
  int margin = 0;
  const bool grip = FMarginIsMoveable && OnGrip(X, Y, margin);
  if (FMarginIsMoveable)
    SetCursorShape(!grip ? Qt::ArrowCursor : VerticalTree() ? Qt::SplitVCursor : Qt::SplitHCursor);
  if (grip) {
    // Widths from 51 to 199 are accepted. Others are ignored rather than clamped, so the strip
    // keeps its last accepted width.
    if (left && margin > 50 && margin < 200) SetMargin(margin);
  } else {
    switch (FMouseAction) {
      case maPan:
      case maPanHoriz:
      case maPanVert:
        if (!left) {
          FLButWasDown = false;
        } else if (!FLButWasDown) {
          // MouseDown does not set the anchor; the first move with the button held does, and
          // panning starts with the move after it.
          RecordAnchor(X, Y);
          FLButWasDown = true;
        } else {
          Pan(X, Y);
        }
        break;
      case maZoomDrag:
        if (!left) {
          FLButWasDown = false;
          break;
        }
        // Leaving the plot area pauses the zoom but keeps the anchor, because FLButWasDown stays
        // set; coming back continues the same drag.
        if (!FLButWasDown)
          RecordAnchor(X, Y);
        else if (InPlotArea(X, Y))
          ZoomDrag(X, Y);
        FLButWasDown = true;
        break;
      case maZoomWind:
        if (FZoomState == zsDrawWin) DrawZoomWindow(X, Y);
        break;
      case maDragCrossH:
        if (!left) {
          FLButWasDown = false;
        } else if (InPlotArea(X, Y)) {
          // The first move inside the plot area only arms the drag, so the crosshair does not jump
          // on a single move.
          if (FLButWasDown) {
            MoveCrossHairTo(X, Y);
            if (OnCrossHairMove) OnCrossHairMove(this);
          } else {
            RecordAnchor(X, Y);
          }
          FLButWasDown = true;
        }
        break;
      default:
        break;
    }
  }
  // Outside the plot area both values keep what they last had there.
  if (InPlotArea(X, Y)) {
    FMousePosObj = PixelToObj(VerticalTree() ? X : Y);
    FMousePosDist = PixelToDist(VerticalTree() ? Y : X);
  }
  if (OnMouseMove) OnMouseMove(this, Buttons, X, Y);
}

// Outside the plot area the crosshair stays where it is and the answer is false.
bool TDendrogramModel::MoveCrossHairTo(int X, int Y) {
  if (!InPlotArea(X, Y)) return false;
  FCrossHair->SetPos(PixelToObj(VerticalTree() ? X : Y), PixelToDist(VerticalTree() ? Y : X));
  return true;
}

// The strip under the pointer decides which ranges follow it.
void TDendrogramModel::Pan(int X, int Y) {
  const int W = FWidth, H = FHeight, M = FObjMargin;
  bool inScale = false, inLabels = false;
  switch (FOrientation) {
    case dirUpward:
      inScale = X < FVertScaleWid, inLabels = Y < M;
      break;
    case dirDownward:
      inScale = X<FVertScaleWid, inLabels = Y> H - M;
      break;
    case dirLeftward:
      inScale = Y < FHorzScaleHgt, inLabels = X < M;
      break;
    default:
      inScale = Y<FHorzScaleHgt, inLabels = X> W - M;
      break;
  }
  // In the corner where the two strips meet, neither range follows the pointer.
  if (inScale && inLabels) return;
  // Over a strip the strip decides, whichever pan action is set: the labels move the object range
  // alone, the scale the distance range alone. Elsewhere maPan moves both.
  const bool moveObj = inLabels || (!inScale && FMouseAction != maPanHoriz);
  const bool moveDist = inScale || (!inLabels && FMouseAction != maPanVert);
  const int objLen = VerticalTree() ? W - FVertScaleWid : H - FHorzScaleHgt;
  const int distLen = VerticalTree() ? H - M : W - M;
  // Strips that fill the control leave no length to divide by.
  if (objLen <= 0 || distLen <= 0) return;
  const int objOff = VerticalTree() ? X - FMAnchorScrX : Y - FMAnchorScrY;
  const int distOff = VerticalTree() ? Y - FMAnchorScrY : X - FMAnchorScrX;
  // Pixels become axis units: 40 pixels on a 400 pixel axis showing 0 to 20 give 2, so the range
  // becomes -2 to 18 and the picture follows the pointer. Both ends shift by the same amount,
  // which keeps the anchored span.
  const double dO = objOff * (FObjHigh - FObjLow) / objLen;
  double dD = distOff * (FDistHigh - FDistLow) / distLen;
  // In these two orientations distance grows towards smaller pixels, so the shift changes sign.
  if (FOrientation == dirDownward || FOrientation == dirRightward) dD = -dD;
  if (moveObj) {
    FObjLow = FMAnchorObjLo - dO;
    FObjHigh = FMAnchorObjHi - dO;
  }
  if (moveDist) {
    FDistLow = FMAnchorDistLo - dD;
    FDistHigh = FMAnchorDistHi - dD;
  }
  ApplyScaleRange();
  CalcScaling();
  Paint();
  if (OnZoomPan) OnZoomPan(this);
}

// Right or up narrows a range about its centre, left or down widens it.
void TDendrogramModel::ZoomDrag(int X, int Y) {
  // A drag to the right by a quarter of the width gives 0.75, which turns 0 to 20 into 2.5 to
  // 17.5. The cast to double keeps the quotient from being cut to 0.
  const double fx = 1 - double(X - FMAnchorScrX) / FWidth;
  const double fy = 1 + double(Y - FMAnchorScrY) / FHeight;
  const double fObj = VerticalTree() ? fx : fy, fDist = VerticalTree() ? fy : fx;
  // Centre and half width come from the anchor, so moves do not compound: back at the anchor pixel
  // the factor is 1 and the anchored range returns.
  const double oc = (FMAnchorObjLo + FMAnchorObjHi) / 2, oh = (FMAnchorObjHi - FMAnchorObjLo) / 2;
  const double dc = (FMAnchorDistLo + FMAnchorDistHi) / 2,
               dh = (FMAnchorDistHi - FMAnchorDistLo) / 2;
  SetRange(oc - oh * fObj, oc + oh * fObj, dc - dh * fDist, dc + dh * fDist);
  if (OnZoomPan) OnZoomPan(this);
}

// The opposite corner stays on the plot area's side of the strips and inside the control.
void TDendrogramModel::DrawZoomWindow(int X, int Y) {
  const int W = FWidth, H = FHeight, M = FObjMargin;
  switch (FOrientation) {
    case dirUpward:
      X = std::max(X, FVertScaleWid), Y = std::max(Y, M);
      break;
    case dirDownward:
      X = std::max(X, FVertScaleWid), Y = std::min(Y, H - M);
      break;
    case dirLeftward:
      X = std::max(X, M), Y = std::max(Y, FHorzScaleHgt);
      break;
    default:
      X = std::min(X, W - M), Y = std::max(Y, FHorzScaleHgt);
      break;
  }
  // The switch limits only the sides next to the strips; this clamp catches the far edges, such as
  // X 650 in a control 600 wide.
  FWindOldCornX = std::clamp(X, 0, W);
  FWindOldCornY = std::clamp(Y, 0, H);
  if (OnOverlayChanged) OnOverlayChanged();
}

void TDendrogramModel::MouseDown(Qt::MouseButton Button, Qt::MouseButtons Buttons, int X, int Y) {
  // The handler runs before the test, so a mouse action it changes already counts for this press.
  if (OnMouseDown) OnMouseDown(this, Button, Buttons, X, Y);
  if (FMouseAction != maZoomWind || FZoomState != zsNormal || Button != Qt::LeftButton ||
      !InPlotArea(X, Y))
    return;
  FZoomState = zsDrawWin;
  // Both corners start on the same pixel, so a click without a move leaves an empty window, which
  // EndZoomWindow discards.
  FWindAnchorX = FWindOldCornX = X;
  FWindAnchorY = FWindOldCornY = Y;
  if (OnOverlayChanged) OnOverlayChanged();
}

void TDendrogramModel::MouseUp(Qt::MouseButton Button, Qt::MouseButtons Buttons, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Buttons, X, Y);
  if (FMouseAction != maZoomWind || FZoomState != zsDrawWin) return;
  // The left button zooms and the right one abandons the window; releasing another button leaves
  // it open.
  if (Button == Qt::RightButton || Button == Qt::LeftButton) EndZoomWindow(Button);
}

void TDendrogramModel::EndZoomWindow(Qt::MouseButton Button) {
  // The state goes back first, so whoever redraws the overlay already finds the window closed.
  FZoomState = zsNormal;
  if (OnOverlayChanged) OnOverlayChanged();
  if (Button != Qt::LeftButton || FWindAnchorX == FWindOldCornX || FWindAnchorY == FWindOldCornY)
    return;
  const auto obj = [&](int x, int y) { return PixelToObj(VerticalTree() ? x : y); };
  const auto dist = [&](int x, int y) { return PixelToDist(VerticalTree() ? y : x); };
  const double o1 = obj(FWindAnchorX, FWindAnchorY), o2 = obj(FWindOldCornX, FWindOldCornY);
  const double d1 = dist(FWindAnchorX, FWindAnchorY), d2 = dist(FWindOldCornX, FWindOldCornY);
  // The corners may have been drawn in either direction and the distance axis may run backwards,
  // so each pair is ordered: objects 12 and 5 give the range 5 to 12.
  SetRange(std::min(o1, o2), std::max(o1, o2), std::min(d1, d2), std::max(d1, d2));
  if (OnZoomPan) OnZoomPan(this);
}

// Works on the legs stored by the last RenderDendrogram. Among the legs whose distance span covers
// the pointer it takes the nearest along the object axis, with no limit on how far away that is.
// On a tie the lower node number wins; 0 means no leg matched.
int TDendrogramModel::FindClusterAtPos(int X, int Y) const {
  // From here X is the pixel on the distance axis and Y the one on the object axis, as in
  // TLegPixels.
  if (VerticalTree()) std::swap(X, Y);
  int best = 0;
  long long bestOff = 0;
  for (int r = 1; r < int(FClPixelCoords.size()); ++r) {
    const TLegPixels &leg = FClPixelCoords[r];
    if (!leg.Drawn || X < std::min(leg.Start, leg.End) || X > std::max(leg.Start, leg.End))
      continue;
    const long long off = std::llabs(static_cast<long long>(Y) - leg.Obj);
    if (best == 0 || off < bestOff) {
      best = r;
      bestOff = off;
    }
  }
  return best;
}
