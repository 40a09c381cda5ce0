// Mouse gestures of the chart: scale drags, pan and zoom of the plot area, zoom windows, rubber
// bands, selection rectangles, the mouse box, crosshair and label drags and the mouse trace.
#include "charts/deridicore.h"
#include "charts/scalezoompan.h"

#include <cmath>

namespace {

// Turns mouse events into range changes, dragged objects, rectangles and trace points.
// MouseMoveMessage guards MouseMove, which picks the gesture from FMouseAction and the state left
// by earlier events. The first move with the left button held stores positions and ranges in
// TakeAnchors, and later moves compute from these anchors, so rounding does not add up. Windows
// start in MouseDown and are evaluated in FinishWindow on release; pans and drag zooms get their
// single history entry in MouseUp. The mouse box runs beside this with its own state.
constexpr int DetectBandX = 40;
// Deeper than the 40 px in which a drag on an x scale starts, so a slight drift outward does not
// stop it.
constexpr int DragBandX = 50;
constexpr int BandY = 50;

// Modes that span a rectangle from the point pressed to the point of release.
bool IsWindowMode(TMouseActMode m) {
  return m == maRubberBand || m == maZoomWind || m == maZoomWindPos || m == maSelectRect;
}

bool IsPanMode(TMouseActMode m) {
  return m == maPan || m == maPanHoriz || m == maPanVert || m == maPanGrid;
}

// Puts a and b in the order of the axis lo..hi.
void OrderLikeAxis(double lo, double hi, double &a, double &b) {
  // Axis 0..10 turns 7 and 3 into 3 and 7; the reversed axis 10..0 turns 3 and 7 into 7 and 3.
  if ((lo < hi) == (a > b)) std::swap(a, b);
}

// Shifts the anchored range aLo..aHi by share of the current range lo..hi (a factor of it on a
// logarithmic axis).
void PanAxis(bool log, double share, double aLo, double aHi, double &lo, double &hi) {
  // The current range supplies the size of the step, the anchors its origin. A share of 0.2 moves
  // 0..10 to 2..12; on a logarithmic axis a share of 0.5 multiplies 1..100 by 10, giving 10..1000.
  if (log) {
    const double f = std::exp(std::log(hi / lo) * share);
    lo = aLo * f;
    hi = aHi * f;
  } else {
    const double q = share * (hi - lo);
    lo = aLo + q;
    hi = aHi + q;
  }
}

double SnapToGrid(double v, double step, double offs) {
  // Cuts to a whole number of steps toward zero, then adds the offset: 7.6 with step 2 and offset
  // 0.5 gives 6.5. A step of 0 or less switches snapping off.
  return step > 0 ? std::trunc(v / step) * step + offs : v;
}

}  // namespace

void TDEridiCore::ResetMouse() {
  FZoomState = zsNormal;
  FMouseBoxState = msNormal;
  FLButtonWasDown = false;
  // 0 stands for no crosshair and no label picked.
  FCHNext = FTLNext = 0;
  // While this is set UpdateCursor shows the default cursor in all modes.
  FMCurFixed = true;
  FWasDblClk = false;
  FPanGridDx = FPanGridDy = 1;
  FPanGridOffsX = FPanGridOffsY = 0;
}

bool TDEridiCore::InPlotArea(int X, int Y) const {
  return X >= FRcLRim && X <= FWidth - FRcRRim - F3DRim && Y >= FRcTRim &&
         Y <= FHeight - FRcBRim - F3DRim;
}

void TDEridiCore::ClampToPlot(int &X, int &Y) const {
  // std::clamp needs a lower bound not above the upper one; std::max ensures this when the margins
  // leave no plot.
  X = std::clamp(X, FRcLRim, std::max(FRcLRim, FWidth - FRcRRim - F3DRim));
  Y = std::clamp(Y, FRcTRim, std::max(FRcTRim, FHeight - FRcBRim - F3DRim));
}

// Band of a scale across its axis, of the given depth for x scales.
namespace {
bool InBand(const TScaleProps &p, int X, int Y, int W, int H, int L, int R, int T, int B,
            int depthX) {
  // Checks the direction across the axis only, outward from the scale's position; callers check
  // along the axis. For sctYR with left margin 100 and position 50 the band covers columns 1 to
  // 49.
  const int s = p.ScalePos();
  switch (p.ScaleType()) {
    case sctXT:
      return H - B + s < Y && Y < H - B + s + depthX;
    case sctXB:
      return T - s - depthX < Y && Y < T - s;
    case sctYL:
      return W - R + s < X && X < W - R + s + BandY;
    case sctYR:
      return L - s - BandY < X && X < L - s;
  }
  return false;
}
}  // namespace

// Returns the layer for a y scale, the negated layer for an x scale and 0 for none. Where bands
// overlap, y scales win over x scales and lower layers over higher ones.
int TDEridiCore::DetectScale(int CoordX, int CoordY) const {
  const int W = FWidth, H = FHeight;
  for (int L = 1; L <= NrOfLayers; ++L) {
    const TScaleProps &p = *FScalePropsY[size_t(L - 1)];
    if (p.Visible() && FRcTRim < CoordY && CoordY < H - FRcBRim &&
        InBand(p, CoordX, CoordY, W, H, FRcLRim, FRcRRim, FRcTRim, FRcBRim, DetectBandX))
      return L;
  }
  for (int L = 1; L <= NrOfLayers; ++L) {
    const TScaleProps &p = *FScalePropsX[size_t(L - 1)];
    if (p.Visible() && FRcLRim < CoordX && CoordX < W - FRcRRim &&
        InBand(p, CoordX, CoordY, W, H, FRcLRim, FRcRRim, FRcTRim, FRcBRim, DetectBandX))
      return -L;
  }
  return 0;
}

bool TDEridiCore::InScaleDragBand(const TScaleProps &p, int X, int Y) const {
  return p.Visible() &&
         InBand(p, X, Y, FWidth, FHeight, FRcLRim, FRcRRim, FRcTRim, FRcBRim, DragBandX);
}

// Records the pointer and the ranges of all layers, affected or not, and marks the gesture as
// begun until the button is released.
void TDEridiCore::TakeAnchors(int X, int Y) {
  for (size_t i = 0; i < size_t(NrOfLayers); ++i) {
    FMAnchorScrX[i] = X;
    FMAnchorScrY[i] = Y;
    FMAnchorRcLoX[i] = FScalePropsX[i]->RangeLow();
    FMAnchorRcHiX[i] = FScalePropsX[i]->RangeHigh();
    FMAnchorRcLoY[i] = FScalePropsY[i]->RangeLow();
    FMAnchorRcHiY[i] = FScalePropsY[i]->RangeHigh();
  }
  FLButtonWasDown = true;
}

void TDEridiCore::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
  // The first press or release after a double click is swallowed, together with its event.
  if (FWasDblClk) {
    FWasDblClk = false;
    return;
  }
  if (OnMouseDown) OnMouseDown(EventSender(), Button, Shift, X, Y);
  if (FMouseBoxState == msFirstCorner) {
    // The right button cancels the box before its first corner is set; another button sets both
    // corners to this point.
    if (Button == Qt::RightButton) {
      FMouseBoxState = msNormal;
      MouseBoxEnded();
    } else {
      FMouseBoxX1 = FMouseBoxX2 = X;
      FMouseBoxY1 = FMouseBoxY2 = Y;
      FMouseBoxState = msRectDraw;
    }
  }
  if (IsWindowMode(FMouseAction) && FZoomState == zsNormal && Button == Qt::LeftButton &&
      InPlotArea(X, Y)) {
    FZoomState = zsDrawWin;
    FWindAnchorX = FWindOldCornerX = X;
    FWindAnchorY = FWindOldCornerY = Y;
  }
}

// Pan or zoom of the scales under a drag; true when a range changed.
bool TDEridiCore::DragScales(int X, int Y) {
  bool changed = false;
  const auto drag = [&](int L, TScaleProps &p, bool horiz) {
    const size_t i = size_t(L - 1);
    // Requires a scale with a mouse action, the pointer in its band and no window being drawn.
    if (p.MouseAction() == maNone || !InScaleDragBand(p, X, Y) || FZoomState != zsNormal) return;
    if (horiz ? !(FRcLRim < X && X < FWidth - FRcRRim) : !(FRcTRim < Y && Y < FHeight - FRcBRim))
      return;
    double lo, hi;
    if (!ScaleZoomPan(X, Y, FMAnchorScrX[i], FMAnchorScrY[i], FWidth, FHeight, FRcLRim, FRcRRim,
                      FRcTRim, FRcBRim, horiz ? FMAnchorRcLoX[i] : FMAnchorRcLoY[i],
                      horiz ? FMAnchorRcHiX[i] : FMAnchorRcHiY[i], p.MouseAction(), p.ScaleType(),
                      p.Logarithmic(), p.RangeLow(), p.RangeHigh(), lo, hi))
      return;
    const TScaleProps &px = *FScalePropsX[i], &py = *FScalePropsY[i];
    // The other axis is passed with its current range, so it stays as it is.
    if (horiz)
      SetLayerRangeJoined(L, lo, py.RangeLow(), hi, py.RangeHigh(), false, true);
    else
      SetLayerRangeJoined(L, px.RangeLow(), lo, px.RangeHigh(), hi, false, true);
    changed = true;
  };
  // All scales are tried, so those with overlapping bands under the pointer move together.
  for (int L = 1; L <= NrOfLayers; ++L) {
    drag(L, *FScalePropsX[size_t(L - 1)], true);
    drag(L, *FScalePropsY[size_t(L - 1)], false);
  }
  return changed;
}

void TDEridiCore::PanLayers(int X, int Y) {
  const double pw = FWidth - FRcLRim - FRcRRim - F3DRim;
  const double ph = FHeight - FRcTRim - FRcBRim - F3DRim;
  // Both sizes are divisors below.
  if (pw <= 0 || ph <= 0) return;
  const bool panX = FMouseAction != maPanVert, panY = FMouseAction != maPanHoriz;
  for (int L = 1; L <= NrOfLayers; ++L) {
    if (!GetMAffLayer(L)) continue;
    const size_t i = size_t(L - 1);
    const TScaleProps &px = *FScalePropsX[i], &py = *FScalePropsY[i];
    // The grid has equal steps, which do not fit a logarithmic axis.
    if (FMouseAction == maPanGrid && (px.Logarithmic() || py.Logarithmic())) continue;
    double xlo = px.RangeLow(), xhi = px.RangeHigh(), ylo = py.RangeLow(), yhi = py.RangeHigh();
    const double ax = FMAnchorScrX[i], ay = FMAnchorScrY[i];
    // The content follows the pointer: 100 px to the right on a 400 px plot is a share of -0.25,
    // so 0..10 becomes -2.5..7.5.
    if (panX)
      PanAxis(px.Logarithmic(), (ax - X) / pw, FMAnchorRcLoX[i], FMAnchorRcHiX[i], xlo, xhi);
    // The sign is turned round because pixel rows grow downwards while values grow upwards.
    if (panY)
      PanAxis(py.Logarithmic(), (Y - ay) / ph, FMAnchorRcLoY[i], FMAnchorRcHiY[i], ylo, yhi);
    if (FMouseAction == maPanGrid) {
      xlo = SnapToGrid(xlo, FPanGridDx, FPanGridOffsX);
      // The upper end follows from the snapped lower end and the anchored width, so snapping
      // cannot stretch the range.
      xhi = xlo + FMAnchorRcHiX[i] - FMAnchorRcLoX[i];
      ylo = SnapToGrid(ylo, FPanGridDy, FPanGridOffsY);
      yhi = ylo + FMAnchorRcHiY[i] - FMAnchorRcLoY[i];
    }
    SetLayerRangeJoined(L, xlo, ylo, xhi, yhi, false, true);
  }
}

void TDEridiCore::ZoomDragLayers(int X, int Y) {
  // Moving right or up narrows the range about its anchored centre: 100 px to the right at width
  // 400 gives 0.75, so 0..10 becomes 1.25..8.75. TakeAnchors stores the same point for all layers,
  // hence index 0.
  const double fx = 1 - double(X - FMAnchorScrX[0]) / FWidth;
  // One factor for both axes keeps the isometric proportions.
  const double fy = FIsometric ? fx : double(Y - FMAnchorScrY[0]) / FHeight + 1;
  for (int L = 1; L <= NrOfLayers; ++L) {
    if (!GetMAffLayer(L)) continue;
    const size_t i = size_t(L - 1);
    const double cx = (FMAnchorRcLoX[i] + FMAnchorRcHiX[i]) / 2;
    const double hx = (FMAnchorRcHiX[i] - FMAnchorRcLoX[i]) * fx / 2;
    const double cy = (FMAnchorRcLoY[i] + FMAnchorRcHiY[i]) / 2;
    const double hy = (FMAnchorRcHiY[i] - FMAnchorRcLoY[i]) * fy / 2;
    SetLayerRangeJoined(L, cx - hx, cy - hy, cx + hx, cy + hy, false, true);
  }
}

void TDEridiCore::DragCrossHair(int X, int Y) {
  // The first move picks a crosshair and asks whether it may be moved; later moves carry it to the
  // pointer.
  if (Armed()) {
    if (FCHNext < 1) return;
    double wx, wy;
    M2R(CrossHair(FCHNext).Layer(), X, Y, wx, wy);
    CrossHairSetPos(FCHNext, wx, wy);
    if (OnCrossHairMove) OnCrossHairMove(EventSender(), FCHNext);
    return;
  }
  FCHNext = 1;
  double best = 1.7e308;
  int bestDx = 0, bestDy = 0;
  for (int n = 1; n <= NrOfCrossHairs; ++n) {
    const TCrossHair &ch = CrossHair(n);
    const TCrossHMode m = ch.Mode();
    int cx, cy;
    R2M(ch.Layer(), ch.PosX(), ch.PosY(), cx, cy);
    const bool vert = m == chVert || m == chBoth || m == chCrossBox || m == chBox;
    const bool horiz = m == chHoriz || m == chBoth || m == chCrossBox || m == chBox;
    // A vertical line is measured sideways, a horizontal one up and down, both squared. A line the
    // mode lacks gets the start value and cannot win. With both lines crossing at (100, 50), a
    // pointer at (103, 200) counts 9, not 22500.
    for (const double d :
         {vert ? double(cx - X) * (cx - X) : 1.7e308, horiz ? double(cy - Y) * (cy - Y) : 1.7e308})
      if (d < best) {
        best = d;
        FCHNext = n;
      }
    if (FCHNext == n) {
      bestDx = X - cx;
      bestDy = Y - cy;
    }
  }
  bool allow = true;
  if (OnBeforeCrossHairMove) OnBeforeCrossHairMove(EventSender(), FCHNext, bestDx, bestDy, allow);
  // If the handler refuses, no anchors are taken, so the next move picks and asks again.
  if (allow) TakeAnchors(X, Y);
}

int TDEridiCore::NearestLabel(int X, int Y) const {
  int best = 1;
  double bestDist = 1.7e308;
  for (int n = 1; n <= NrOfTextLabels; ++n) {
    const TCustomTextLabel &tl = TextLabel(n);
    if (tl.Mode() == tlOff || !tl.Visible()) continue;
    int wx, wy;
    R2M(tl.Layer(), tl.PosX(), tl.PosY(), wx, wy);
    const TTxtLblAttachMode a = tl.AttachToData();
    // An attached coordinate is a world value and needs R2M; a free one is already in pixels.
    const double px = a == tlamXOnly || a == tlamBoth ? wx : std::round(tl.PosX());
    const double py = a == tlamYOnly || a == tlamBoth ? wy : std::round(tl.PosY());
    const double d = (px - X) * (px - X) + (py - Y) * (py - Y);
    if (d < bestDist) {
      bestDist = d;
      best = n;
    }
  }
  // Stays at 1 when no label is shown.
  return best;
}

void TDEridiCore::DragLabel(int X, int Y) {
  if (!Armed()) {
    TakeAnchors(X, Y);
    FTLNext = NearestLabel(X, Y);
    return;
  }
  TCustomTextLabel &tl = TextLabel(FTLNext);
  double wx, wy;
  M2R(tl.Layer(), X, Y, wx, wy);
  const TTxtLblAttachMode a = tl.AttachToData();
  // Stores the same unit that NearestLabel reads: world values on attached axes, pixels on free
  // ones.
  tl.SetPosX(a == tlamXOnly || a == tlamBoth ? wx : X);
  tl.SetPosY(a == tlamYOnly || a == tlamBoth ? wy : Y);
  RepaintChart();
  if (OnTextLabelMove) OnTextLabelMove(EventSender(), FTLNext);
}

void TDEridiCore::AddTracePoint(int X, int Y) {
  ClampToPlot(X, Y);
  // Once the buffer is full, further points are dropped.
  if (FNumMTrace >= MaxMTracePoints) return;
  TColoredPoint &pt = FMTrace[size_t(FNumMTrace++)];
  // Points are kept as world values of the active layer, not as pixels.
  M2R(FActiveLayer, X, Y, pt.X, pt.Y);
  pt.Flag = FMTraceInvert ? 2 : 0;
  pt.Color = FColorMTrace;
  // A new line segment exists only if the previous point did not end a stroke, which MouseUp marks
  // with flag 1.
  if (FNumMTrace >= 2 && !(FMTrace[size_t(FNumMTrace - 2)].Flag & 1)) MouseOverlayChanged();
}

void TDEridiCore::MouseMove(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X, int Y) {
  // DblClick gets no coordinates and uses these.
  FLastMouseX = X;
  FLastMouseY = Y;
  if (OnMouseMove) OnMouseMove(EventSender(), Shift, X, Y);
  const bool left = Buttons & Qt::LeftButton;
  if (FMouseBoxState == msRectDraw) {
    ClampToPlot(X, Y);
    FMouseBoxX2 = X;
    FMouseBoxY2 = Y;
    MouseOverlayChanged();
  }
  if (left) {
    if (Armed()) {
      // A drag begins on a move inside a scale's band; from the next move on the range changes.
      if (DragScales(X, Y) && OnZoomPan) OnZoomPan(EventSender());
    } else if (DetectScale(X, Y) != 0) {
      TakeAnchors(X, Y);
    }
  } else {
    // Also ends a drag whose release did not reach the chart.
    FLButtonWasDown = false;
  }
  const bool inPlot = InPlotArea(X, Y);
  const auto dragLayers = [&](void (TDEridiCore::*step)(int, int)) {
    if (!left) return;
    if (!Armed()) {
      TakeAnchors(X, Y);
    } else if (inPlot) {
      const bool saved = FSuppressPaint;
      // Painting is held until all layers have their new ranges.
      SetSuppressPaint(true);
      (this->*step)(X, Y);
      SetSuppressPaint(saved);
      if (OnZoomPan) OnZoomPan(EventSender());
    }
  };
  if (IsPanMode(FMouseAction)) {
    dragLayers(&TDEridiCore::PanLayers);
  } else if (FMouseAction == maZoomDrag) {
    dragLayers(&TDEridiCore::ZoomDragLayers);
  } else if (FMouseAction == maRubberBand && FZoomState == zsDrawWin) {
    ClampToPlot(X, Y);
    FWindOldCornerX = X;
    FWindOldCornerY = Y;
    MouseOverlayChanged();
  } else if (IsWindowMode(FMouseAction) && FZoomState == zsDrawWin) {
    int cx = X, cy = Y;
    ClampToPlot(cx, cy);
    if (FIsometric && FMouseAction != maSelectRect) {
      const int dx = cx - FWindAnchorX, dy = Y - FWindAnchorY;
      // Makes the window a square whose side is the horizontal distance. From anchor (100, 100)
      // the pointer (140, 130) gives row 140, and (140, 80) gives row 60.
      cy = dx * dy < 1 ? FWindAnchorY + FWindAnchorX - cx : FWindAnchorY + cx - FWindAnchorX;
    }
    // The derived row can lie outside the plot even when the pointer is inside.
    cy = std::clamp(cy, FRcTRim, std::max(FRcTRim, FHeight - FRcBRim - F3DRim));
    FWindOldCornerX = cx;
    FWindOldCornerY = cy;
    MouseOverlayChanged();
  } else if (FMouseAction == maDragCrossH && left && inPlot) {
    DragCrossHair(X, Y);
  } else if (FMouseAction == maDragLabel && left) {
    DragLabel(X, Y);
  } else if (FMouseAction == maDrawMTrace && FZoomState == zsNormal && left) {
    AddTracePoint(X, Y);
  }
  // Outside the plot the last position inside it is kept.
  if (inPlot) M2R(FActiveLayer, X, Y, FMousePosX, FMousePosY);
  UpdateCursor(X, Y);
}

void TDEridiCore::UpdateCursor(int X, int Y) {
  if (!InPlotArea(X, Y) || FMCurFixed) {
    SetChartCursor(ccDefault);
    return;
  }
  switch (FMouseAction) {
    case maNone:
      SetChartCursor(ccCross);
      break;
    case maPan:
    case maPanHoriz:
    case maPanVert:
    case maPanGrid:
      SetChartCursor(ccHand);
      break;
    case maZoomWind:
      SetChartCursor(ccZoomWindow);
      break;
    case maZoomDrag:
      SetChartCursor(ccZoomDrag);
      break;
    case maZoomWindPos:
      SetChartCursor(ccZoomWindowPos);
      break;
    case maRubberBand:
    case maDragCrossH:
    case maDragLabel:
    case maSelectRect:
      SetChartCursor(ccDefault);
      break;
    default:
      break;
  }
}

void TDEridiCore::FinishWindow(Qt::MouseButton Button) {
  FZoomState = zsNormal;
  MouseOverlayChanged();
  // Another button cancels the window, and one without width or height is ignored.
  if (Button != Qt::LeftButton || FWindAnchorX == FWindOldCornerX ||
      FWindAnchorY == FWindOldCornerY)
    return;
  const bool saved = FSuppressPaint;
  SetSuppressPaint(true);
  bool written = false;
  for (int L = 1; L <= NrOfLayers; ++L) {
    if (!GetMAffLayer(L)) continue;
    double ax, ay, cx, cy;
    M2R(L, FWindAnchorX, FWindAnchorY, ax, ay);
    M2R(L, FWindOldCornerX, FWindOldCornerY, cx, cy);
    // Here the corners follow the axis, whatever the drag direction. maZoomWind keeps the
    // direction: on an axis 0..10, a drag from 7 to 3 sets 7..3 and reverses it, where
    // maZoomWindPos sets 3..7.
    if (FMouseAction == maZoomWindPos || FMouseAction == maSelectRect) {
      const TScaleProps &px = *FScalePropsX[size_t(L - 1)], &py = *FScalePropsY[size_t(L - 1)];
      OrderLikeAxis(px.RangeLow(), px.RangeHigh(), ax, cx);
      OrderLikeAxis(py.RangeLow(), py.RangeHigh(), ay, cy);
    }
    if (FMouseAction == maRubberBand) {
      if (OnRubberBand) OnRubberBand(EventSender(), L, ax, ay, cx, cy);
    } else if (FMouseAction == maSelectRect) {
      if (OnSelectRect) OnSelectRect(EventSender(), L, ax, ay, cx, cy);
    } else {
      written |= SetLayerRangeJoined(L, ax, ay, cx, cy, false, false);
    }
  }
  // One entry for all layers, after the last has its range.
  if (written) PushZoomState();
  if (OnZoomPan) OnZoomPan(EventSender());
  SetSuppressPaint(saved);
}

void TDEridiCore::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
  if (FWasDblClk) {
    FWasDblClk = false;
    return;
  }
  FLButtonWasDown = false;
  if (FMouseBoxState == msRectDraw) {
    if (Button == Qt::RightButton) {
      FMouseBoxState = msNormal;
    } else {
      FMouseBoxX2 = X;
      FMouseBoxY2 = Y;
      FMouseBoxState = msFinished;
    }
    MouseOverlayChanged();
    MouseBoxEnded();
  }
  // Ends the stroke, so the next one is not joined to it.
  if (FMouseAction == maDrawMTrace && FNumMTrace > 0) FMTrace[size_t(FNumMTrace - 1)].Flag = 1;
  if (IsWindowMode(FMouseAction) && FZoomState == zsDrawWin) FinishWindow(Button);
  // The moves pushed nothing, so the whole gesture becomes one step of the history.
  if (IsPanMode(FMouseAction) || FMouseAction == maZoomDrag) PushZoomState();
  if (OnMouseUp) OnMouseUp(EventSender(), Button, Shift, X, Y);
}

void TDEridiCore::DblClick() {
  FWasDblClk = true;
  const int s = DetectScale(FLastMouseX, FLastMouseY);
  if (s != 0) {
    // Decodes DetectScale: 2 is the y scale at index 1, -3 the x scale at index 2.
    TScaleProps &p = s > 0 ? static_cast<TScaleProps &>(*FScalePropsY[size_t(s - 1)])
                           : static_cast<TScaleProps &>(*FScalePropsX[size_t(-s - 1)]);
    // Switches the scale between pan and zoom; other actions stay.
    if (p.MouseAction() == maPan)
      p.SetMouseAction(maZoom);
    else if (p.MouseAction() == maZoom)
      p.SetMouseAction(maPan);
  }
  if (OnDblClick) OnDblClick(EventSender());
}

void TDEridiCore::MouseMoveMessage(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X,
                                   int Y) {
  // A handler may cause another move event before it returns; such a nested move is dropped.
  if (FInMouseMove) return;
  FInMouseMove = true;
  try {
    MouseMove(Buttons, Shift, X, Y);
  } catch (...) {
    // Left set, the flag would block all later moves.
    FInMouseMove = false;
    throw;
  }
  FInMouseMove = false;
  if (OnMouseMoveInChart) {
    double wx, wy;
    M2R(FActiveLayer, X, Y, wx, wy);
    OnMouseMoveInChart(EventSender(), InPlotArea(X, Y), Shift, wx, wy);
  }
}

void TDEridiCore::MouseEntered() {
  if (OnMouseEnter) OnMouseEnter(EventSender());
}

void TDEridiCore::MouseLeft() {
  if (OnMouseLeave) OnMouseLeave(EventSender());
}

void TDEridiCore::BeginMouseBox() {
  // MouseDown sets the first corner, MouseUp finishes the box and TakeMouseBox fetches it.
  FMouseBoxState = msFirstCorner;
}

bool TDEridiCore::TakeMouseBox(double &xLo, double &yLo, double &xHi, double &yHi) {
  if (FMouseBoxState != msFinished) return false;
  double x1, y1, x2, y2;
  M2R(FActiveLayer, FMouseBoxX1, FMouseBoxY1, x1, y1);
  M2R(FActiveLayer, FMouseBoxX2, FMouseBoxY2, x2, y2);
  // Sorted by value even on a reversed axis, unlike OrderLikeAxis.
  xLo = std::min(x1, x2);
  xHi = std::max(x1, x2);
  yLo = std::min(y1, y2);
  yHi = std::max(y1, y2);
  // A box can be taken once; the next call returns false until another is finished.
  FMouseBoxState = msNormal;
  return true;
}

void TDEridiCore::MouseBoxAbort() {
  FMouseBoxState = msNormal;
  // Also drops a zoom window still being drawn.
  FZoomState = zsNormal;
  MouseOverlayChanged();
  MouseBoxEnded();
}
