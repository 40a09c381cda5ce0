// TMeter: defaults, value, range and threshold rules, pictures, geometry and mouse.
#include "controls/meter.h"

#include "controls/drawing/controlcolors.h"
#include "foundation/nicesteps.h"

#include <QFileInfo>
#include <QMouseEvent>

#include <cmath>

using namespace VclColors;

// Keeps the state of a meter with two needles and works out its tick values. The setters hold
// values and thresholds within FScale, update the FOFL and FUFL flags, call the hooks and request
// a repaint. ComputeMeterGeometry must run again whenever size or layout changes, as pixel
// conversion relies on the geometry it puts in FScale. Needle layouts report changes through
// OnChange; Assign takes that hook away while it copies the fields and then calls it once, so the
// owner hears of one change instead of eleven.
void TNeedleLayout::Assign(const TNeedleLayout &s) {
  const auto keep = std::move(OnChange);
  OnChange = nullptr;
  SetColorBody(s.FColorFill);
  SetColorOutline(s.FColorLine);
  SetHeadSize(s.FSize1);
  SetThickness(s.FThickness);
  SetPercentNeedleLength(s.FPctNeedleLeng);
  SetHeadAngle(s.FAngle1);
  SetHeadMidLeng(s.FBackShift1);
  SetShadowDx(s.FShadowDx);
  SetShadowDy(s.FShadowDy);
  SetShadowColor(s.FShadowColor);
  SetVisible(s.FVisible);
  OnChange = keep;
  if (OnChange) OnChange();
}

TMeter::TMeter(QWidget *owner)
    : QWidget(owner),
      FLimWatActCol(clRed),
      FLimWatPsvCol(clGray),
      FColorScale(clNavy),
      FColorBakG(clWhite),
      FColorCover(clBtnFace),
      FColGrayLine(clGray),
      FColWhiteLine(clWhite),
      FColorBakGLow(clLime),
      FColorBakGNorm(0x0080FF),
      FColorBakGHigh(clRed),
      FFontCaption(font()) {
  for (TNeedleLayout *n : {&FNeedleLayout, &FNeedle2Layout}) {
    n->SetPercentNeedleLength(100);
    n->SetColorOutline(clBlack);
    n->SetColorBody(clSilver);
    n->SetShadowColor(clGray);
    n->SetHeadSize(20);
    n->SetHeadMidLeng(20);
    n->SetHeadAngle(30);
    // Attached after the defaults are set; from here on a change to a needle's look repaints the
    // meter.
    n->OnChange = [this] { update(); };
  }
  FNeedleLayout.SetVisible(true);
  resize(297, 209);
  // A hidden widget gets its resize event only when it is shown, so the geometry is computed here
  // for use before that.
  ComputeMeterGeometry(FScale, FMeterLayout, 297, 209, 0, 0, 0);
  for (QImage *bmp : {&AuxBGBmp, &AuxACBmp, &AuxACMaskBmp}) {
    *bmp = QImage(10, 10, QImage::Format_RGB32);
    bmp->fill(Qt::white);
  }
  // Without tracking, move events arrive only while a button is held, and OnMouseMoveInMeter would
  // miss plain hovering.
  setMouseTracking(true);
}

void TMeter::StoreValue(double &field, double v, const TNeedleLayout &layout) {
  if (v == field) return;
  field = FScale.Clip(v);
  // Both needles share these flags, so they describe the value stored last; for a hidden needle
  // both stay off.
  FOFL = FUFL = false;
  if (layout.Visible()) {
    // The thresholds belong to the outer zones: with 20 and 80, a value of 80 is an overflow, 20
    // an underflow and 50 normal. If both are equal, overflow wins because it is tested first.
    if (field >= FHighThreshold) {
      FOFL = true;
      if (OnOverFlow) OnOverFlow(this);
    } else if (field > FLowThreshold) {
      if (OnNormalRange) OnNormalRange(this);
    } else {
      FUFL = true;
      if (OnUnderFlow) OnUnderFlow(this);
    }
  }
  if (&field == &FValue || layout.Visible()) update();
}

void TMeter::SetValue(double v) {
  StoreValue(FValue, v, FNeedleLayout);
}
void TMeter::SetValueSec(double v) {
  StoreValue(FValue2, v, FNeedle2Layout);
}

void TMeter::SetMeterMinValue(double v) {
  if ((FScale.Logarithmic && v < MinLogMeterValue) || v == FScale.Min) return;
  FScale.Min = v;
  // Keeps the range from collapsing: on a scale of 0 to 100, a minimum of 120 moves the maximum to
  // 121, and values and thresholds below 120 rise to it.
  if (FScale.Max <= v) FScale.Max = v + 1;
  for (double *x : {&FValue, &FValue2, &FLowThreshold, &FHighThreshold}) *x = std::max(*x, v);
  update();
}

void TMeter::SetMeterMaxValue(double v) {
  if ((FScale.Logarithmic && v < MinLogMeterValue) || v == FScale.Max) return;
  FScale.Max = v;
  // A logarithmic scale must stay above zero, so a maximum of 0.5 gives a minimum of 0.05 there,
  // but -0.5 on a linear scale.
  if (v <= FScale.Min) FScale.Min = FScale.Logarithmic && v - 1 <= 0 ? v / 10 : v - 1;
  for (double *x : {&FValue, &FValue2, &FLowThreshold, &FHighThreshold}) *x = std::min(*x, v);
  update();
}

void TMeter::SetLogarithmic(bool v) {
  if (v == FScale.Logarithmic) return;
  // Stays linear when either limit is too small for a logarithm.
  FScale.Logarithmic = v && FScale.Min > MinLogMeterValue && FScale.Max > MinLogMeterValue;
  update();
}

void TMeter::SetThresholdLow(double v) {
  if ((FScale.Logarithmic && v < MinLogMeterValue) || v == FLowThreshold) return;
  FLowThreshold = FScale.Clip(v);
  // A low threshold set above the high one takes it along: 90 against 80 leaves both at 90.
  FHighThreshold = std::max(FHighThreshold, FLowThreshold);
  FUFL = false;
  // The first needle's value is judged again at once, so the hook can fire without a new value.
  if (FValue <= FLowThreshold) {
    FUFL = true;
    if (OnUnderFlow) OnUnderFlow(this);
  }
  update();
}

void TMeter::SetThresholdHigh(double v) {
  if ((FScale.Logarithmic && v < MinLogMeterValue) || v == FHighThreshold) return;
  FHighThreshold = FScale.Clip(v);
  FLowThreshold = std::min(FLowThreshold, FHighThreshold);
  FOFL = false;
  if (FValue >= FHighThreshold) {
    FOFL = true;
    if (OnOverFlow) OnOverFlow(this);
  }
  update();
}

void TMeter::SetMeterLayout(TMeterLayout v) {
  if (v == FMeterLayout) return;
  FMeterLayout = v;
  ComputeMeterGeometry(FScale, v, width(), height(), FTRim, FSRim, FBRim);
  update();
}

void TMeter::SetColorScheme(TColorScheme v) {
  if (v == FColorScheme) return;
  FColorScheme = v;
  SchemeLineColors(v, FColGrayLine, FColWhiteLine);
  update();
}

void TMeter::SetBackGroundImg(const QString &v) {
  // Cleared first, so the name stays empty when the file is missing or cannot be loaded.
  FBakGndFName.clear();
  if (QFileInfo(v).isFile() && AuxBGBmp.load(v)) FBakGndFName = v;
  update();
}

void TMeter::SetAnchorImage(const QString &v) {
  FACoverFName.clear();
  if (QFileInfo(v).isFile() && AuxACBmp.load(v)) {
    FACoverFName = v;
    // Pixels of the picture's first colour-table entry (or black) become transparent.
    const QImage gray = AuxACBmp.convertToFormat(QImage::Format_Indexed8);
    // Carries opacity only: each pixel ends up fully transparent or opaque black.
    AuxACMaskBmp = QImage(AuxACBmp.size(), QImage::Format_ARGB32);
    for (int y = 0; y < gray.height(); ++y)
      for (int x = 0; x < gray.width(); ++x)
        AuxACMaskBmp.setPixel(x, y, gray.pixelIndex(x, y) == 0 ? 0 : 0xFF000000);
  }
  update();
}

void TMeter::ConvertToPixelCoords(double value, double pctradius, int &X, int &Y) const {
  const QPoint pt = FScale.PixelOf(value, pctradius);
  X = pt.x();
  Y = pt.y();
}

void TMeter::resizeEvent(QResizeEvent *event) {
  ComputeMeterGeometry(FScale, FMeterLayout, width(), height(), FTRim, FSRim, FBRim);
  QWidget::resizeEvent(event);
}

void TMeter::mouseMoveEvent(QMouseEvent *event) {
  QWidget::mouseMoveEvent(event);
  const QPoint pt = event->position().toPoint();
  double value = 0;
  const bool within = ConvertPixelToValue(pt.x(), pt.y(), value);
  if (OnMouseMoveInMeter) OnMouseMoveInMeter(this, within, event->modifiers(), value);
}

void TMeter::ScaleTicks(std::vector<std::pair<double, bool>> &Long,
                        std::vector<double> &Short) const {
  Long.clear();
  Short.clear();
  const double Min = FScale.Min, Max = FScale.Max;
  double F = 0, S = 0;
  uint16_t N = 1;
  CalcNiceSteps(FNrTicks, F, S, Min, Max, N);
  // Written this way round so that a step that is not a number also stops here.
  if (!(S > 0)) return;
  const double s = S / N;
  // The bounds keep a degenerate range from looping for ever.
  constexpr int MaxTicks = 10000;
  if (FShortTicks)
    for (int i = 0; i < MaxTicks; ++i) {
      // Starts one long step before F to catch short ticks below the first long one. With Min = 5,
      // F = 10, S = 10 and N = 5, the values 0, 2 and 4 are dropped and 6 and 8 kept; 10 is left
      // to the long ticks.
      const double v = F - S + i * s;
      if (v >= Min && std::abs(std::fmod((v - F) / S, 1.0)) > 1e-5 &&
          std::abs(std::fmod((v - F) / S, 1.0)) < 1 - 1e-5)
        Short.push_back(v);
      // The small tolerance keeps a tick that rounding has pushed just past Max.
      if (F - S + (i + 1) * s - Max > 0.001 * s) break;
    }
  // Decade ticks need a range of at least a factor of ten; a narrower logarithmic scale uses the
  // even steps.
  const bool logDecades = FScale.Logarithmic && Min > 0 && std::abs(std::log10(Max / Min)) >= 1;
  if (!logDecades) {
    for (int i = 0; i < MaxTicks; ++i) {
      Long.push_back({F + i * S, true});
      if (F + (i + 1) * S - Max > 0.001 * S) break;
    }
    return;
  }
  // The factor just below 1 lets ticks exactly on a limit survive rounding. For 1 to 100, b
  // becomes 0.1; the values 0.1 to 0.9 are dropped, then 1 to 9, 10 to 90 and 100 are kept, with
  // the flag set for 1, 2, 5, 10, 20, 50 and 100.
  const double b = std::pow(10.0, std::floor(std::log10(0.999999999 * Min)));
  for (double m = 1; m * 0.999999999 * b <= Max && m < 1e300; m *= 10)
    for (int i = 1; i <= 9; ++i) {
      const double v = i * b * m;
      if (v / 0.999999999 > Min && i * 0.999999999 * b * m < Max)
        Long.push_back({v, i == 1 || i == 2 || i == 5});
    }
}
