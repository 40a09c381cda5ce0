// The chart's world-to-pixel mapping per layer, its scale layout and resize, the range core and
// the zoom history.
#include "charts/charterrors.h"
#include "charts/deridicore.h"

#include <algorithm>
#include <cmath>

// Converts between world values and pixels with a factor and an offset per layer and axis, and
// keeps ranges, drawn scales and these numbers in step. The property objects hold the ranges; a
// change is written there, copied to the drawn scales by ApplyScaleProps and turned into factors
// by CalcTransformParams, in that order. Range changes go through SetLayerRangeJoined, which
// carries them on to joined layers. PushZoomState records the ranges of all layers in a ring that
// ZoomHistory reads back. Layer numbers start at 1, the arrays at 0.
TScalePropsHoriz *TDEridiCore::ScalePropsX(int sclix) const {
  return FScalePropsX[LayerOk(sclix) ? sclix - 1 : 0].get();
}

TScalePropsVert *TDEridiCore::ScalePropsY(int sclix) const {
  return FScalePropsY[LayerOk(sclix) ? sclix - 1 : 0].get();
}

// The type names the edge of the scale that touches the plot: sctYR stands left of it, sctYL
// right, sctXB above and sctXT below. The margin across the axis puts that edge ScalePos pixels
// outside the plot. With width 400, left margin 100 and position 50, sctYR gets a right margin of
// 349 and so ends at column 50.
void TDEridiCore::ApplyScaleProps(TScale &Scale, const TScaleProps &Props) const {
  Scale.SetScaleType(Props.ScaleType());
  const int pos = Props.ScalePos();
  switch (Props.ScaleType()) {
    case sctXB:
      Scale.SetMarginBottom(pos + FHeight - FRcTRim - 1);
      break;
    case sctXT:
      Scale.SetMarginTop(pos + FHeight - FRcBRim - F3DRim);
      break;
    case sctYL:
      Scale.SetMarginLeft(pos + FWidth - FRcRRim - F3DRim);
      break;
    case sctYR:
      Scale.SetMarginRight(pos + FWidth - FRcLRim - 1);
      break;
  }
  Scale.SetRange(Props.RangeLow(), Props.RangeHigh());
  Scale.SetVisible(Props.Visible());
  Scale.SetCaption(Props.Caption());
  Scale.SetCaptionPosX(Props.CaptionPosX());
  Scale.SetCaptionPosY(Props.CaptionPosY());
  Scale.SetCaptionAlignment(Props.CaptionAlignment());
  Scale.SetCaptionAnchor(Props.CaptionAnchor());
  Scale.SetColorScale(Props.ColorScale());
  Scale.SetDecPlaces(Props.DecPlaces());
  Scale.SetLogarithmic(Props.Logarithmic());
  Scale.SetLabelType(Props.LabelType());
  Scale.SetShortTicks(Props.ShortTicks());
  Scale.SetMinTicks(Props.MinTicks());
  Scale.SetScaleInscript(Props.ScaleInscript());
  Scale.SetUserTickText(Props.UserTickText());
  Scale.SetFont(Props.Font());
  Scale.SetFontColor(Props.FontColor());
  // The settings only: the scale keeps its own change handler.
  TDTLabel &df = Scale.DateFormat();
  const TNotifyEvent handler = df.OnChange;
  df.Assign(Props.DateFormat());
  df.OnChange = handler;
}

void TDEridiCore::ApplyAllScaleProps() {
  for (int i = 0; i < NrOfLayers; ++i) {
    ApplyScaleProps(*FScalesX[i], *FScalePropsX[i]);
    ApplyScaleProps(*FScalesY[i], *FScalePropsY[i]);
  }
}

// Size and the margins along the axis of every scale, so its pixels coincide with the plot's.
void TDEridiCore::LayoutScales() {
  for (int i = 0; i < NrOfLayers; ++i) {
    TScale &sx = *FScalesX[i], &sy = *FScalesY[i];
    sx.SetBounds(Left(), Top(), FWidth, FHeight);
    sy.SetBounds(Left(), Top(), FWidth, FHeight);
    sx.SetMarginLeft(FRcLRim);
    // The -1 keeps the plot's last column, FWidth - FRcRRim - F3DRim, inside the scale: at width
    // 400, margin 20 and no shadow the margin is 19 and the last column 380.
    sx.SetMarginRight(FRcRRim + F3DRim - 1);
    sy.SetMarginTop(FRcTRim);
    sy.SetMarginBottom(FRcBRim + F3DRim - 1);
  }
}

void TDEridiCore::ScalePropsChanged() {
  // Range writes made by the chart itself set this flag and update the scales on their own.
  if (FInScaleSync) return;
  const bool saved = FSuppressPaint;
  FSuppressPaint = true;
  try {
    ApplyAllScaleProps();
    for (int L = 1; L <= NrOfLayers; ++L) {
      const TScaleProps &px = *FScalePropsX[L - 1], &py = *FScalePropsY[L - 1];
      // Sends each layer's range through the joining rules, so followers take over a changed
      // range; no history entry is made.
      SetLayerRangeJoined(L, px.RangeLow(), py.RangeLow(), px.RangeHigh(), py.RangeHigh(), false,
                          false);
    }
  } catch (...) {
    // A logarithmic axis with a bound of 0 or less throws on the way here; without the reset the
    // chart would stay unpainted.
    FSuppressPaint = saved;
    throw;
  }
  FSuppressPaint = saved;
  RepaintChart();
}

// Keeps the centre of y and fits its span to the x span by the plot's proportions. For x 0..10, a
// plot of 400 by 200 and equal aspect factors, half is 10 * 200 / 400 / 2 = 2.5, so a y centre of
// 3 gives 0.5..5.5.
void TDEridiCore::IsometricRange(double xLo, double xHi, double &yLo, double &yHi) const {
  const double c = (yHi + yLo) / 2;
  const double half = (xHi - xLo) * (FHeight - FRcTRim - FRcBRim - F3DRim + 1) /
                      (FWidth - FRcLRim - FRcRRim - F3DRim + 1) * Fyasp / Fxasp / 2;
  yHi = c + half;
  yLo = c - half;
}

void TDEridiCore::IsometricRecentre(int Layer) {
  TScaleProps &px = *FScalePropsX[Layer - 1], &py = *FScalePropsY[Layer - 1];
  double yLo = py.RangeLow(), yHi = py.RangeHigh();
  IsometricRange(px.RangeLow(), px.RangeHigh(), yLo, yHi);
  FInScaleSync = true;
  py.SetRangeHigh(yHi);
  py.SetRangeLow(yLo);
  FInScaleSync = false;
}

void TDEridiCore::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  const bool saved = FSuppressPaint;
  FSuppressPaint = true;
  FLeft = ALeft;
  FTop = ATop;
  // Leaves at least 20 px of plot height and 80 px of width: margins of 50 and 20 without shadow
  // turn a requested width of 100 into 150.
  FHeight = std::max(AHeight, FRcTRim + FRcBRim + F3DRim + 20);
  FWidth = std::max(AWidth, FRcLRim + FRcRRim + F3DRim + 80);
  LayoutPlotArea();
  SetSuppressPaint(saved);
}

// The isometric step comes first because it changes the y ranges that the scales and the transform
// then read.
void TDEridiCore::LayoutPlotArea() {
  for (int L = 1; L <= NrOfLayers; ++L)
    if (FIsometric) IsometricRecentre(L);
  LayoutScales();
  ApplyAllScaleProps();
  CalcTransformParams();
}

bool TDEridiCore::FitRimsToLabels() {
  // Two pixels clear of the control's edge, as horizontal labels keep.
  constexpr int EdgeGap = 2;
  // Starting from the requested margins, not those in effect, lets the margins shrink again when
  // labels get narrower.
  int left = FSetLRim, right = FSetRRim;
  for (int L = 1; L <= NrOfLayers; ++L) {
    const TScale &s = *FScalesY[L - 1];
    if (!s.Visible()) continue;
    int widest = 0;
    for (const QRect &r : s.TickLabelRects()) widest = std::max(widest, r.width());
    if (widest == 0) continue;
    const int need = FScalePropsY[L - 1]->ScalePos() + VertTickLabelGap + widest + EdgeGap;
    // sctYR labels stand in the left margin, the others in the right one, where the shadow's width
    // already adds to the room.
    if (s.ScaleType() == sctYR)
      left = std::max(left, need);
    else
      right = std::max(right, need - F3DRim);
  }
  // False tells the caller that nothing moved and the layout still holds.
  if (left == FRcLRim && right == FRcRRim) return false;
  FRcLRim = left;
  FRcRRim = right;
  LayoutPlotArea();
  return true;
}

void TDEridiCore::SetIsometric(bool value) {
  // Acts on the change from off to on alone; switching off leaves the ranges as they are.
  const bool switchedOn = value && !FIsometric;
  FIsometric = value;
  if (!switchedOn) return;
  for (int L = 1; L <= NrOfLayers; ++L) IsometricRecentre(L);
  ApplyAllScaleProps();
  PushZoomState();
  CalcTransformParams();
  RepaintChart();
}

namespace {
void StoreRim(int &field, int value) {
  field = value;
}
}  // namespace

void TDEridiCore::SetMarginLeft(int value) {
  StoreRim(FRcLRim, value);
  // Remembered apart from FRcLRim, which FitRimsToLabels may widen.
  FSetLRim = value;
  SetBounds(Left(), Top(), FWidth, FHeight);
}
void TDEridiCore::SetMarginRight(int value) {
  StoreRim(FRcRRim, value);
  FSetRRim = value;
  SetBounds(Left(), Top(), FWidth, FHeight);
}
void TDEridiCore::SetMarginTop(int value) {
  StoreRim(FRcTRim, value);
  SetBounds(Left(), Top(), FWidth, FHeight);
}
void TDEridiCore::SetMarginBottom(int value) {
  StoreRim(FRcBRim, value);
  SetBounds(Left(), Top(), FWidth, FHeight);
}
void TDEridiCore::SetShadowWidth(int value) {
  StoreRim(F3DRim, std::clamp(value, 0, 32));
  SetBounds(Left(), Top(), FWidth, FHeight);
}

namespace {
// k and d of one axis mapping lo to pixel a and hi to pixel b (b - a = span > 0).
void AxisTransform(double lo, double hi, bool log, double a, double b, double &k, double &d) {
  // A pixel is k * v + d, with v replaced by its natural logarithm on a logarithmic axis. The
  // range 0..10 on pixels 50..380 gives k = 33 and d = 50, so 5 lands on 215. For y the low end
  // has the larger pixel, which makes k negative on an ascending axis.
  if (log) {
    if (lo <= 0 || hi <= 0)
      throw EQKTDEridiError(QStringLiteral("Logarithmic axis must not be negative."));
    lo = std::log(lo);
    hi = std::log(hi);
  }
  k = (b - a) / (hi - lo);
  d = (a * hi - b * lo) / (hi - lo);
}
}  // namespace

void TDEridiCore::CalcTransformParams() {
  if (FLoading) return;
  const int pw = FWidth - FRcLRim - FRcRRim - F3DRim;
  const int ph = FHeight - FRcTRim - FRcBRim - F3DRim;
  for (int i = 0; i < NrOfLayers; ++i) {
    const TScaleProps &px = *FScalePropsX[i], &py = *FScalePropsY[i];
    // With no plot width left, k = 0 and d at half the control's width stand for one constant
    // position.
    if (pw <= 0) {
      FCpkx[i] = 0;
      FCpdx[i] = FWidth / 2.0;
    } else {
      AxisTransform(px.RangeLow(), px.RangeHigh(), px.Logarithmic(), FRcLRim,
                    FWidth - FRcRRim - F3DRim, FCpkx[i], FCpdx[i]);
    }
    if (ph <= 0) {
      FCpky[i] = 0;
      FCpdy[i] = FHeight / 2.0;
    } else {
      AxisTransform(py.RangeLow(), py.RangeHigh(), py.Logarithmic(), FHeight - FRcBRim - F3DRim,
                    FRcTRim, FCpky[i], FCpdy[i]);
    }
  }
}

TLayerPixelMap TDEridiCore::PixelMap(int Layer) const {
  const int i = ClampLayer(Layer) - 1;
  const TScaleProps &px = *FScalePropsX[i], &py = *FScalePropsY[i];
  TLayerPixelMap m;
  m.kx = FCpkx[i];
  m.dx = FCpdx[i];
  m.ky = FCpky[i];
  m.dy = FCpdy[i];
  m.LogX = px.Logarithmic();
  m.LogY = py.Logarithmic();
  // The control's edge on the side of the axis's low end, which swaps when the range runs
  // downwards.
  m.LowPixelX = px.RangeHigh() >= px.RangeLow() ? 0 : FWidth;
  m.LowPixelY = py.RangeHigh() >= py.RangeLow() ? FHeight : 0;
  return m;
}

void TDEridiCore::R2M(int Layer, double xin, double yin, int &xout, int &yout) const {
  const TLayerPixelMap m = PixelMap(Layer);
  xout = m.MapX(xin);
  yout = m.MapY(yin);
}

void TDEridiCore::M2R(int Layer, int xin, int yin, double &xout, double &yout) const {
  const int i = ClampLayer(Layer) - 1;
  // Undoes k * v + d: with k = 33 and d = 50 pixel 215 gives 5 again. Pixels outside the plot are
  // extrapolated, not clamped.
  xout = (xin - FCpdx[i]) / FCpkx[i];
  yout = (yin - FCpdy[i]) / FCpky[i];
  if (FScalePropsX[i]->Logarithmic()) xout = std::exp(xout);
  if (FScalePropsY[i]->Logarithmic()) yout = std::exp(yout);
}

void TDEridiCore::GetTransformParams(int Layer, double &kx, double &dx, double &ky,
                                     double &dy) const {
  // On a logarithmic axis the factors apply to the natural logarithm of a value.
  const int i = ClampLayer(Layer) - 1;
  kx = FCpkx[i];
  dx = FCpdx[i];
  ky = FCpky[i];
  dy = FCpdy[i];
}

double TDEridiCore::TickPos(const TScale &s, const TScaleProps &p, int ix) const {
  const int n = s.NumTicks();
  if (ix < 1 || ix > n) return 0;
  // On a reversed axis the count runs from the other end: of 5 ticks, ix 1 reads tick 5. Numbers
  // outside 1..n give 0.
  if (p.RangeLow() > p.RangeHigh()) ix = n - ix + 1;
  return s.GetTickPos(ix);
}

double TDEridiCore::GetTickPosX(int ix) const {
  return TickPos(ScaleX(FActiveLayer), *ScalePropsX(FActiveLayer), ix);
}

double TDEridiCore::GetTickPosY(int ix) const {
  return TickPos(ScaleY(FActiveLayer), *ScalePropsY(FActiveLayer), ix);
}

namespace {
bool IsPanMode(TMouseActMode m, bool xAxis) {
  return m == maPan || m == maPanGrid || m == (xAxis ? maPanHoriz : maPanVert);
}

// Keeps lo..hi inside clo..chi, shifting the window in the pan modes and cutting it otherwise.
void Confine(double &lo, double &hi, double clo, double chi, bool pan) {
  // The width is taken before any cut so that a pan can keep it. Within 0..20 the window -2..8
  // becomes 0..10 in a pan mode and 0..8 otherwise. The two middle tests also serve reversed axes:
  // 25..5 is cut to 20..5.
  const double w = hi - lo;
  if (lo < clo) {
    lo = clo;
    if (pan) hi = lo + w;
  }
  if (lo > chi) {
    lo = chi;
    if (pan) hi = lo + w;
  }
  if (hi < clo) {
    hi = clo;
    if (pan) lo = hi - w;
  }
  if (hi > chi) {
    hi = chi;
    if (pan) lo = hi - w;
  }
}

// Writes lo..hi into a property object unless it is too narrow; on a logarithmic axis only
// bounds from 1e-100 on. True when a bound was written.
bool StoreAxisRange(TScaleProps &p, double lo, double hi) {
  // The 1% tolerance accepts a range that misses the minimum by rounding: at a minimum of 1, 0.995
  // passes and 0.98 is refused.
  if (0.99 * p.MinRange() > std::abs(hi - lo)) return false;
  bool written = false;
  if (!p.Logarithmic() || lo >= 1e-100) {
    p.SetRangeLow(lo);
    written = true;
  }
  if (!p.Logarithmic() || hi >= 1e-100) {
    p.SetRangeHigh(hi);
    written = true;
  }
  return written;
}
}  // namespace

bool TDEridiCore::ApplyLayerRange(int Layer, double xLo, double yLo, double xHi, double yHi,
                                  bool PushZoom, bool Confine_) {
  if (!LayerOk(Layer)) return false;
  // Four zeros in FZoomRange mean that no limit is set.
  const bool confine = Confine_ && std::any_of(FZoomRange.begin(), FZoomRange.end(),
                                               [](double v) { return v != 0; });
  if (confine) {
    Confine(xLo, xHi, FZoomRange[0], FZoomRange[2], IsPanMode(FMouseAction, true));
    Confine(yLo, yHi, FZoomRange[1], FZoomRange[3], IsPanMode(FMouseAction, false));
  }
  TScaleProps &px = *FScalePropsX[Layer - 1], &py = *FScalePropsY[Layer - 1];
  const bool wasSyncing = FInScaleSync;
  FInScaleSync = true;
  const bool wx = StoreAxisRange(px, xLo, xHi);
  const bool wy = StoreAxisRange(py, yLo, yHi);
  FInScaleSync = wasSyncing;
  // The flag kept ScalePropsChanged out, so the drawn scales are updated here.
  ApplyScaleProps(*FScalesX[Layer - 1], px);
  ApplyScaleProps(*FScalesY[Layer - 1], py);
  if (PushZoom && (wx || wy)) PushZoomState();
  CalcTransformParams();
  return wx || wy;
}

bool TDEridiCore::SetLayerRangeJoined(int Layer, double xLo, double yLo, double xHi, double yHi,
                                      bool PushZoom, bool Confine_) {
  if (!LayerOk(Layer)) return false;
  const bool saved = FSuppressPaint;
  FSuppressPaint = true;
  const TJointLayers &jl = *FJointLayers;
  // An axis controlled by another layer keeps its current range; the requested values for it are
  // dropped.
  if (jl.XControlledBy(Layer) != Layer) {
    xLo = FScalePropsX[Layer - 1]->RangeLow();
    xHi = FScalePropsX[Layer - 1]->RangeHigh();
  }
  if (jl.YControlledBy(Layer) != Layer) {
    yLo = FScalePropsY[Layer - 1]->RangeLow();
    yHi = FScalePropsY[Layer - 1]->RangeHigh();
  }
  // One history entry holds every layer: the followers are stored first, then pushed once.
  bool written = false;
  try {
    written = ApplyLayerRange(Layer, xLo, yLo, xHi, yHi, false, Confine_);
    for (int j = 1; j <= NrOfLayers; ++j) {
      if (j == Layer || (jl.XControlledBy(j) != Layer && jl.YControlledBy(j) != Layer)) continue;
      // Each axis is read from its own controller; an axis that controls itself gets its own range
      // back.
      const TScaleProps &mx = *FScalePropsX[jl.XControlledBy(j) - 1];
      const TScaleProps &my = *FScalePropsY[jl.YControlledBy(j) - 1];
      written |= ApplyLayerRange(j, mx.RangeLow(), my.RangeLow(), mx.RangeHigh(), my.RangeHigh(),
                                 false, false);
    }
  } catch (...) {
    FSuppressPaint = saved;
    throw;
  }
  if (PushZoom && written) PushZoomState();
  SetSuppressPaint(saved);
  return written;
}

void TDEridiCore::ConfineZoomRange(double xLo, double yLo, double xHi, double yHi) {
  // Only stores the limits as xLo, yLo, xHi, yHi; the current ranges stay until the next confined
  // change.
  FZoomRange = {xLo, yLo, xHi, yHi};
}

// FZStackPoi is the slot, counted from 1, that is written next. It is shared by all layers and
// wraps from ZoomStackDepth to 1, overwriting the oldest entry.
void TDEridiCore::PushZoomState() {
  for (int i = 0; i < NrOfLayers; ++i)
    FZoomStack[i][FZStackPoi - 1] = {FScalePropsX[i]->RangeLow(), FScalePropsY[i]->RangeHigh(),
                                     FScalePropsX[i]->RangeHigh(), FScalePropsY[i]->RangeLow()};
  FZStackPoi = FZStackPoi % ZoomStackDepth + 1;
}

void TDEridiCore::ZoomHistory(int Index) {
  if (Index < -15 || Index > 0) return;
  // Index 0 is the latest entry, -1 the one before. With FZStackPoi 3 they give slots 1 and 0,
  // counted from 0; -2 gives -1, which the second remainder wraps to the last slot, since C++
  // keeps the sign.
  const int e = ((Index + FZStackPoi - 2) % ZoomStackDepth + ZoomStackDepth) % ZoomStackDepth;
  for (int L = 1; L <= NrOfLayers; ++L) {
    const TRectDouble &r = FZoomStack[L - 1][e];
    // All zeros mark a slot that was never filled.
    if (r.Left == 0 && r.Top == 0 && r.Right == 0 && r.Bottom == 0) continue;
    // Nothing is pushed, so stepping through the history does not change it.
    SetLayerRangeJoined(L, r.Left, r.Bottom, r.Right, r.Top, false, false);
  }
  RepaintChart();
}

void TDEridiCore::ClearZoomHistory() {
  for (auto &layer : FZoomStack) layer.fill(TRectDouble{});
  FZStackPoi = 1;
  // The current ranges become the first entry, so that index 0 has something to restore.
  PushZoomState();
}

TRectDouble TDEridiCore::ZoomStack(int Layer, int Entry) const {
  // Entry is a slot of the ring counted from 1, not an age as in ZoomHistory.
  if (!LayerOk(Layer) || Entry < 1 || Entry > ZoomStackDepth) return {};
  return FZoomStack[Layer - 1][Entry - 1];
}
