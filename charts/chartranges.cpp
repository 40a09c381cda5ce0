// Ranges of the chart's layers set by code, fitted to the data items, made equal across layers,
// and the scale under a pixel.
#include "charts/deridicore.h"

#include <cmath>

namespace {

// Start value for a running minimum and, negated, for a running maximum, so that the first real
// coordinate replaces both.
constexpr double Huge = 1.7e308;

// Widens lo..hi by m (a fraction) of its length, on a logarithmic axis of its decades. A
// logarithmic axis with a bound that is not positive takes r = hi.
void ApplyMargin(double &lo, double &hi, double m, bool log) {
  // With m = 0.1 a linear 0..10 becomes -1..11. A logarithmic 1..100 has r = 100 and becomes about
  // 0.63..158.5, a tenth of its two decades at either end.
  if (!log) {
    const double d = hi - lo;
    lo -= m * d;
    hi += m * d;
    return;
  }
  const double r = lo > 0 && hi > 0 ? hi / lo : hi;
  if (r <= 0) return;
  lo *= std::pow(r, -m);
  hi *= std::pow(r, m);
}

// M is a fraction of the range's centre, not of its length. With M = 0.1 the range 100..102 has g
// = 10.1, which exceeds the length 2, and becomes 89.9..112.1. The pair 0..0 has g = 0 and stays
// equal, so SeparateEqual is still needed afterwards.
void ApplyMinRange(double &lo, double &hi, double M) {
  const double g = M * (lo + hi) / 2;
  if (g > std::abs(hi - lo)) {
    lo -= g;
    hi += g;
  }
}

// Turns 5..5 into 4..6, so that the scale gets a length other than zero.
void SeparateEqual(double &lo, double &hi) {
  if (lo != hi) return;
  lo -= 1;
  hi += 1;
}

}  // namespace

// Margin and MinRange are percentages. A layer without usable items yields 0 for the four results,
// which SeparateEqual then turns into -1..1 in FitLayer.
void TDEridiCore::FindLayerExtent(int Layer, double Margin, double MinRange, double &xLo,
                                  double &yLo, double &xHi, double &yHi) const {
  double x0 = Huge, y0 = Huge, x1 = -Huge, y1 = -Huge;
  auto add = [&](double x, double y) {
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
  };
  bool any = false;
  for (int i = 0; i < FData.Count(); ++i) {
    const TrcChartItem &it = FData[i];
    // The relative kinds hold pixel offsets instead of positions, so they must not influence the
    // range.
    if (it.Layer != Layer || it.ItemKind == tkMoveRelPix || it.ItemKind == tkLineRelPix) continue;
    if (it.ItemKind == tkNone || it.ItemKind >= NrOfItemKinds || !ItemIsFinite(it)) continue;
    any = true;
    // Here x2 and y2 are half the width and height: a centre at 10 with x2 = 3 contributes 7 and
    // 13.
    if (it.ItemKind == tkEllipse || it.ItemKind == tkArc) {
      add(it.x - it.x2, it.y - it.y2);
      add(it.x + it.x2, it.y + it.y2);
    } else if (it.ItemKind == tkMarkEBar) {
      add(it.x, it.y);
      // A Param1 other than 0 means a horizontal bar. In both directions x2 is the length towards
      // the low end and y2 the length towards the high end, which is why y2 is added to x here.
      if (it.Param1 != 0) {
        add(it.x - std::abs(it.x2), it.y);
        add(it.x + std::abs(it.y2), it.y);
      } else {
        add(it.x, it.y - std::abs(it.x2));
        add(it.x, it.y + std::abs(it.y2));
      }
    } else {
      add(it.x, it.y);
      if (HasSecondPoint(it.ItemKind)) add(it.x2, it.y2);
    }
  }
  if (!any) {
    xLo = yLo = xHi = yHi = 0;
    return;
  }
  const int L = ClampLayer(Layer);
  ApplyMargin(x0, x1, Margin / 100, ScalePropsX(L)->Logarithmic());
  ApplyMargin(y0, y1, Margin / 100, ScalePropsY(L)->Logarithmic());
  // Comes after the margin, so the minimum is tested against the length already widened.
  ApplyMinRange(x0, x1, MinRange / 100);
  ApplyMinRange(y0, y1, MinRange / 100);
  xLo = x0;
  yLo = y0;
  xHi = x1;
  yHi = y1;
}

bool TDEridiCore::SetLayerRange(int Layer, double xLo, double yLo, double xHi, double yHi,
                                bool PushZoom, bool Confine) {
  if (!LayerOk(Layer)) return false;
  const TScaleProps &px = *FScalePropsX[Layer - 1], &py = *FScalePropsY[Layer - 1];
  // Parts equal bounds before they reach the scale. On a logarithmic axis 10..10 becomes about
  // 9.09..11, by a factor so that positive bounds stay positive; a linear axis moves each bound by
  // half its MinRange.
  auto widen = [](const TScaleProps &p, double &lo, double &hi) {
    if (lo != hi) return;
    if (p.Logarithmic()) {
      hi *= 1.1;
      lo /= 1.1;
    } else {
      lo -= p.MinRange() / 2;
      hi += p.MinRange() / 2;
    }
  };
  widen(px, xLo, xHi);
  widen(py, yLo, yHi);
  // The argument order changes here to both x bounds, then both y bounds.
  if (FIsometric) IsometricRange(xLo, xHi, yLo, yHi);
  return SetLayerRangeJoined(Layer, xLo, yLo, xHi, yHi, PushZoom, Confine);
}

void TDEridiCore::SetRange(int Layer, double xLo, double yLo, double xHi, double yHi) {
  if (Layer == 0) {
    // One history entry for all layers, so one step back undoes the whole change.
    bool written = false;
    // The compound assignment still calls SetLayerRange after an earlier layer has succeeded. A
    // short-circuiting || would leave the remaining layers unset.
    for (int L = 1; L <= NrOfLayers; ++L)
      written |= SetLayerRange(L, xLo, yLo, xHi, yHi, false, false);
    if (written) PushZoomState();
  } else {
    SetLayerRange(Layer, xLo, yLo, xHi, yHi, true, false);
  }
  RedrawIfAuto();
}

// One layer: extent with margin and minimum range, equal bounds apart, isometric correction when
// both axes are fitted, the other axis kept.
void TDEridiCore::FitLayer(int Layer, double Margin, double MinRange, bool fitX, bool fitY) {
  if (!LayerOk(Layer)) return;
  double xLo, yLo, xHi, yHi;
  FindLayerExtent(Layer, Margin, MinRange, xLo, yLo, xHi, yHi);
  // Margin and minimum range are already in, so this catches just what they left equal, such as an
  // empty layer or a single point at 0.
  SeparateEqual(xLo, xHi);
  SeparateEqual(yLo, yHi);
  const TScaleProps &px = *FScalePropsX[Layer - 1], &py = *FScalePropsY[Layer - 1];
  if (!fitX) {
    xLo = px.RangeLow();
    xHi = px.RangeHigh();
  }
  if (!fitY) {
    yLo = py.RangeLow();
    yHi = py.RangeHigh();
  }
  if (FIsometric) IsometricRange(xLo, xHi, yLo, yHi);
  SetLayerRangeJoined(Layer, xLo, yLo, xHi, yHi, true, false);
}

// All layers: extents without margin, then per layer the margin (only a positive one), confined
// and without history; each axis takes the extent of its controlling layer.
void TDEridiCore::FitAllLayers(double Margin, double MinRange, bool fitX, bool fitY,
                               bool visibleOnly) {
  std::array<std::array<double, 4>, NrOfLayers> ext{};
  for (int L = 1; L <= NrOfLayers; ++L) {
    // The order within e is xLo, yLo, xHi, yHi. Hidden layers are measured too, as another layer
    // may take its extent from them.
    auto &e = ext[size_t(L - 1)];
    FindLayerExtent(L, 0, 0, e[0], e[1], e[2], e[3]);
  }
  for (int L = 1; L <= NrOfLayers; ++L) {
    if (visibleOnly && !FLayerVisib[size_t(L - 1)]) continue;
    auto &e = ext[size_t(L - 1)];
    // Unlike in FitLayer, equal bounds are parted before the margin: with a Margin of 10, 5..5
    // becomes 4..6 and then 3.8..6.2.
    SeparateEqual(e[0], e[2]);
    SeparateEqual(e[1], e[3]);
    if (Margin > 0) {
      ApplyMargin(e[0], e[2], Margin / 100, FScalePropsX[size_t(L - 1)]->Logarithmic());
      ApplyMargin(e[1], e[3], Margin / 100, FScalePropsY[size_t(L - 1)]->Logarithmic());
      ApplyMinRange(e[0], e[2], MinRange / 100);
      ApplyMinRange(e[1], e[3], MinRange / 100);
    }
  }
  // Needs its own loop, because a controlling layer may have a higher number than L and its
  // widened extent must be ready by then.
  for (int L = 1; L <= NrOfLayers; ++L) {
    if (visibleOnly && !FLayerVisib[size_t(L - 1)]) continue;
    const auto &ex = ext[size_t(FJointLayers->XControlledBy(L) - 1)];
    const auto &ey = ext[size_t(FJointLayers->YControlledBy(L) - 1)];
    const TScaleProps &px = *FScalePropsX[size_t(L - 1)], &py = *FScalePropsY[size_t(L - 1)];
    ApplyLayerRange(L, fitX ? ex[0] : px.RangeLow(), fitY ? ey[1] : py.RangeLow(),
                    fitX ? ex[2] : px.RangeHigh(), fitY ? ey[3] : py.RangeHigh(), false, true);
  }
}

// Single layers of the one-axis forms switch Isometric off.
void TDEridiCore::FitAxes(int Layer, double Margin, double MinRange, bool fitX, bool fitY) {
  if (Layer == 0) {
    // The last argument makes the two-axis form skip hidden layers, while the one-axis forms
    // include them.
    FitAllLayers(Margin, MinRange, fitX, fitY, fitX && fitY);
  } else {
    // Must precede FitLayer, whose isometric correction could otherwise alter the axis that is to
    // be kept.
    if (!fitX || !fitY) FIsometric = false;
    FitLayer(Layer, Margin, MinRange, fitX, fitY);
  }
  RedrawIfAuto();
}

void TDEridiCore::AutoRange(int Layer, double Margin, double MinRange) {
  FitAxes(Layer, Margin, MinRange, true, true);
}
void TDEridiCore::AutoRangeXOnly(int Layer, double Margin, double MinRange) {
  FitAxes(Layer, Margin, MinRange, true, false);
}
void TDEridiCore::AutoRangeYOnly(int Layer, double Margin, double MinRange) {
  FitAxes(Layer, Margin, MinRange, false, true);
}

void TDEridiCore::EqualRange(const std::set<int> &Layers, bool eqX, bool eqY) {
  // The first loop gathers the union of the ranges and the second writes it: 0..10 and 5..20 both
  // become 0..20. Writing while gathering would mix changed ranges into the union. Numbers refused
  // by LayerOk are passed over.
  double xLo = Huge, yLo = Huge, xHi = -Huge, yHi = -Huge;
  bool any = false;
  for (int L : Layers) {
    if (!LayerOk(L)) continue;
    any = true;
    xLo = std::min(xLo, FScalePropsX[size_t(L - 1)]->RangeLow());
    xHi = std::max(xHi, FScalePropsX[size_t(L - 1)]->RangeHigh());
    yLo = std::min(yLo, FScalePropsY[size_t(L - 1)]->RangeLow());
    yHi = std::max(yHi, FScalePropsY[size_t(L - 1)]->RangeHigh());
  }
  if (!any) return;
  for (int L : Layers) {
    if (!LayerOk(L)) continue;
    const TScaleProps &px = *FScalePropsX[size_t(L - 1)], &py = *FScalePropsY[size_t(L - 1)];
    SetLayerRange(L, eqX ? xLo : px.RangeLow(), eqY ? yLo : py.RangeLow(),
                  eqX ? xHi : px.RangeHigh(), eqY ? yHi : py.RangeHigh(), true, false);
  }
}

void TDEridiCore::SetEqualRange(const std::set<int> &Layers) {
  EqualRange(Layers, true, true);
}
void TDEridiCore::SetEqualRangeXOnly(const std::set<int> &Layers) {
  EqualRange(Layers, true, false);
}
void TDEridiCore::SetEqualRangeYOnly(const std::set<int> &Layers) {
  EqualRange(Layers, false, true);
}

bool TDEridiCore::GetZoomStackEntry(int Layer, int StackIx, TRectDouble &r) const {
  if (!LayerOk(Layer) || StackIx < -15 || StackIx > 0) return false;
  // The slots form a ring counted from 1, and StackIx 0 is the slot just before FZStackPoi. With
  // FZStackPoi = 3, StackIx 0 gives slot 2, and -2 gives 0, which wraps to slot ZoomStackDepth. On
  // false, r is left untouched.
  int e = FZStackPoi + StackIx - 1;
  if (e < 1) e += ZoomStackDepth;
  r = FZoomStack[size_t(Layer - 1)][size_t(e - 1)];
  return true;
}

// The band of each visible axis outside the plot area, from the plot's edge outwards past its
// ScalePos; y scales are looked at first.
void TDEridiCore::CopyScaleProps(TScaleProps &Dest, const TScaleProps &Source) {
  // Dest keeps its own handlers, for the scale and for its date format, whatever Assign does with
  // them; otherwise later changes might not reach this chart.
  const TNotifyEvent h = Dest.OnChange, hd = Dest.DateFormat().OnChange;
  Dest.Assign(Source);
  Dest.OnChange = h;
  Dest.DateFormat().OnChange = hd;
}

void TDEridiCore::SetScalePropsX(int sclix, const TScaleProps &Props) {
  if (!LayerOk(sclix)) return;
  CopyScaleProps(*FScalePropsX[size_t(sclix - 1)], Props);
  ScalePropsChanged();
}

void TDEridiCore::SetScalePropsY(int sclix, const TScaleProps &Props) {
  if (!LayerOk(sclix)) return;
  CopyScaleProps(*FScalePropsY[size_t(sclix - 1)], Props);
  ScalePropsChanged();
}

void TDEridiCore::Loaded() {
  // The loading state ends first, for the chart and then its scales. The scale properties are
  // applied next, the transform is computed after them, and painting comes last because it depends
  // on both.
  FLoading = false;
  for (int i = 0; i < NrOfLayers; ++i) {
    FScalePropsX[size_t(i)]->SetLoaded();
    FScalePropsY[size_t(i)]->SetLoaded();
  }
  ApplyAllScaleProps();
  CalcTransformParams();
  RepaintChart();
}
