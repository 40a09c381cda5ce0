// The axis scale's settings, mapping, redraw rule, assignment and drag handling.
#include "charts/scale.h"

#include "charts/scalezoompan.h"
#include "foundation/colors.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace {

// A colour of the desktop's palette, which stands for the system colours of the platform.
TColor SystemColor(QPalette::ColorRole role) {
  return QColorToTColor(QGuiApplication::palette().color(role));
}

}  // namespace

void ResetScaleDateFormat(TDTLabel &DateFormat) {
  DateFormat.SetTimeFormat(tfHHMMSS);
  DateFormat.SetDateSeparator(QLatin1Char('-'));
  DateFormat.SetTimeSeparator(QLatin1Char(':'));
  DateFormat.SetYearLength(ylYYYY);
  DateFormat.SetMonthName(true);
  DateFormat.SetDateForTime(dtOnePerDay);
  DateFormat.SetDateOrder(doDDMMYY);
}

TScale::TScale(QObject *owner) : TPaintedPanel(owner, 400, 400) {
  FSuppressPaint = true;
  ResetComp();
}

void TScale::ResetComp() {
  // The fields are set directly, not through the setters, so the reset causes no redraw. Painting
  // stays suppressed afterwards until the caller lifts it or uses ForcePaint.
  FSuppressPaint = true;
  FLButtonWasDown = false;
  FMAnchorX = FMAnchorY = 0;
  FMAnchorWorldLow = FMAnchorWorldHigh = 0;
  // Until Loaded runs, SetLogarithmic takes the flag without checking the range.
  FNotYetLoaded = true;
  FFrameStyle = fsLowered;
  FColorFG = 0;
  FColorBG = SystemColor(QPalette::Button);
  FColBlackLine = 0;
  FColGrayLine = 0x808080;
  FColWhiteLine = 0xFFFFFF;
  FColorScheme = csBWG;
  OnScaleTickDrawn = nullptr;
  OnBeforeTickLabel = nullptr;
  OnZoomPan = nullptr;
  OnBeforeScaleRendered = nullptr;
  OnAfterScaleRendered = nullptr;
  FAxLog = false;
  FTransf_k = 1;
  FTransf_d = 0;
  FRangeHigh = 100;
  FRangeLow = 0;
  FShortTicks = true;
  FTickCount = 0;
  FNumTicks = 3;
  FDecPlaces = -2;
  FDrawBaseLine = true;
  FTransparent = false;
  FLabelType = ftNum;
  FMarginTop = FMarginBottom = FMarginRight = FMarginLeft = 20;
  FIsHelper = false;
  FLblPosX = FLblPosY = 4;
  FLblAlign = taCenter;
  FLblAnchor = uaSclTopLft;
  FMouseAction = maNone;
  FUserTicktext.clear();
  FScaleInscript.clear();
  FUnitLabel.clear();
  FForeignCv = nullptr;
  FForCvPosX = FForCvPosY = 0;
  FScaleType = sctXB;
  // The handler is detached while the defaults go in; otherwise a changed setting would call
  // RefreshScale in the middle of the reset.
  FDTFormat.OnChange = nullptr;
  ResetScaleDateFormat(FDTFormat);
  FDTFormat.OnChange = [this](QObject *Sender) { Changed(Sender); };
  CalcScaleTransform();
}

void TScale::Assign(const TScale &Source) {
  AssignPanel(Source);
  FColorBG = Source.FColorBG;
  FColorFG = Source.FColorFG;
  OnScaleTickDrawn = Source.OnScaleTickDrawn;
  OnBeforeTickLabel = Source.OnBeforeTickLabel;
  FAxLog = Source.FAxLog;
  FTransf_k = Source.FTransf_k;
  FTransf_d = Source.FTransf_d;
  FRangeHigh = Source.FRangeHigh;
  FRangeLow = Source.FRangeLow;
  FShortTicks = Source.FShortTicks;
  FTickCount = Source.FTickCount;
  FNumTicks = Source.FNumTicks;
  FDecPlaces = Source.FDecPlaces;
  FDrawBaseLine = Source.FDrawBaseLine;
  FTransparent = Source.FTransparent;
  FLabelType = Source.FLabelType;
  FDTFormat.Assign(Source.FDTFormat);
  FLblPosX = Source.FLblPosX;
  FLblPosY = Source.FLblPosY;
  FUserTicktext = Source.FUserTicktext;
  FScaleInscript = Source.FScaleInscript;
  // Copied together with FTickCount, so GetTickPos answers with the source's ticks until this
  // scale is painted itself.
  FScaleTickPos = Source.FScaleTickPos;
  FUnitLabel = Source.FUnitLabel;
  FLblAnchor = Source.FLblAnchor;
  FLblAlign = Source.FLblAlign;
  FForCvPosX = Source.FForCvPosX;
  FForCvPosY = Source.FForCvPosY;
  FScaleType = Source.FScaleType;
  FIsHelper = Source.FIsHelper;
  OnBeforeScaleRendered = Source.OnBeforeScaleRendered;
  OnAfterScaleRendered = Source.OnAfterScaleRendered;
  // Suppression is taken over too: after a suppressed source, this scale stays unpainted until
  // that is lifted.
  FSuppressPaint = Source.FSuppressPaint;
  RefreshScale();
}

void TScale::Loaded() {
  // The flag must drop first, because CalcScaleTransform and Paint both return at once while it is
  // set.
  FLoading = false;
  CalcScaleTransform();
  FNotYetLoaded = false;
  RefreshScale();
}

void TScale::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  FLeft = ALeft;
  FTop = ATop;
  FWidth = std::max(AWidth, 0);
  FHeight = std::max(AHeight, 0);
  CalcScaleTransform();
  RefreshScale();
}

void TScale::SetFontColor(TColor value) {
  FFontColor = value;
  RefreshScale();
}

// Chooses k and d so that the range ends fall on the first and last pixel between the margins. It
// must run after a change of range, size, margin, orientation or log flag, since both conversions
// rely on its result. A width of 400 with margins of 20 and a range of 0 to 100 gives n = 359, k =
// 3.59 and d = 20, so 0 lies at 20 and 100 at 379.
void TScale::CalcScaleTransform() {
  if (FLoading || FRangeHigh == FRangeLow) return;
  const bool horiz = Horizontal();
  const int n =
      horiz ? FWidth - FMarginLeft - FMarginRight - 1 : FHeight - FMarginTop - FMarginBottom - 1;
  // The margins leave no room, so k = 0 sends the values to the middle of the control instead of
  // mapping them backwards with a negative n.
  if (n <= 0) {
    FTransf_k = 0;
    FTransf_d = (horiz ? FWidth : FHeight) / 2;
    return;
  }
  double lo = FRangeLow, hi = FRangeHigh;
  if (FAxLog) {
    // A bound of zero or less has no logarithm; the previous mapping stays in force.
    if (lo <= 0 || hi <= 0) return;
    lo = std::log(lo);
    hi = std::log(hi);
  }
  if (horiz) {
    FTransf_k = n / (hi - lo);
    FTransf_d = FMarginLeft - lo * FTransf_k;
  } else {
    // Pixels count downwards, so the divisor is turned round and the high end lands on the top
    // margin. Height 400, margins of 20 and 0 to 100 give k = -3.59 and d = 379.
    FTransf_k = n / (lo - hi);
    FTransf_d = FMarginTop - hi * FTransf_k;
  }
}

int TScale::ConvertToPixelCoords(double Value) const {
  double p;
  if (!FAxLog) {
    p = FTransf_k * Value + FTransf_d;
  } else if (Value > 1e-100) {
    p = FTransf_k * std::log(Value) + FTransf_d;
  } else {
    // Too small for a logarithm: the value goes to the control's edge on the low side of the axis,
    // which a reversed range swaps.
    const bool normal = FRangeHigh >= FRangeLow;
    if (Horizontal())
      p = normal ? 0 : FWidth;
    else
      p = normal ? FHeight : 0;
  }
  // The limit comes before the cast, because converting a double outside the range of int is
  // undefined.
  return int(std::nearbyint(std::clamp(p, -2147483647.0, 2147483647.0)));
}

double TScale::ConvertPixelToScale(int PixelCoord) const {
  const double u = (PixelCoord - FTransf_d) / FTransf_k;
  return FAxLog ? std::exp(u) : u;
}

void TScale::UseForeignCanvas(QPainter *ForeignCv, int x, int y) {
  FForeignCv = ForeignCv;
  FForCvPosX = x;
  FForCvPosY = y;
}

void TScale::ForcePaint() {
  // Suppression is lifted for this one refresh only, so a host can draw a suppressed scale while
  // later setter calls still leave it unpainted.
  const bool saved = FSuppressPaint;
  FSuppressPaint = false;
  RefreshScale();
  FSuppressPaint = saved;
}

void TScale::Changed(QObject *) {
  RefreshScale();
}

// An opaque scale or a helper paints at once; a transparent scale of its own lets its window
// draw the parent's background first.
void TScale::RefreshScale() {
  if (!FTransparent || FIsHelper)
    Paint();
  else if (OnImageChanged)
    OnImageChanged();
}

double TScale::GetTickPos(int ix) const {
  if (ix < 1 || ix > FTickCount) return 0;
  return FScaleTickPos[ix - 1];
}

void TScale::RecordTick(double pos) {
  // PaintAxis sizes the list before ticks are recorded. Once it is full, further ticks are still
  // drawn but not kept, so FTickCount never passes ScaleTickListSize.
  if (FTickCount < ScaleTickListSize) FScaleTickPos[FTickCount++] = pos;
}

void TScale::SetRange(double LowVal, double HighVal) {
  FRangeLow = LowVal;
  // Equal bounds would leave the mapping nothing to divide by, so 5 and 5 become 5 to 6. A
  // reversed range is kept as given.
  FRangeHigh = LowVal == HighVal ? LowVal + 1 : HighVal;
  CalcScaleTransform();
  RefreshScale();
}

void TScale::SetRangeLow(double value) {
  FRangeLow = value;
  // The bound being set wins and the other gives way: low = 100 on a range of 0 to 100 gives 100
  // to 101. SetRangeHigh does the same downwards.
  if (FRangeLow == FRangeHigh) FRangeHigh = value + 1;
  CalcScaleTransform();
  RefreshScale();
}

void TScale::SetRangeHigh(double value) {
  FRangeHigh = value;
  if (FRangeLow == FRangeHigh) FRangeLow = value - 1;
  CalcScaleTransform();
  RefreshScale();
}

namespace {
void StoreMargin(int &field, int value) {
  field = std::max(value, 0);
}
}  // namespace

void TScale::SetMarginTop(int value) {
  StoreMargin(FMarginTop, value);
  CalcScaleTransform();
  RefreshScale();
}
void TScale::SetMarginBottom(int value) {
  StoreMargin(FMarginBottom, value);
  CalcScaleTransform();
  RefreshScale();
}
void TScale::SetMarginLeft(int value) {
  StoreMargin(FMarginLeft, value);
  CalcScaleTransform();
  RefreshScale();
}
void TScale::SetMarginRight(int value) {
  StoreMargin(FMarginRight, value);
  CalcScaleTransform();
  RefreshScale();
}

void TScale::SetScaleType(TScaleType value) {
  if (value == FScaleType) return;
  FScaleType = value;
  CalcScaleTransform();
  RefreshScale();
}

void TScale::SetDecPlaces(int value) {
  // Not merely a count of digits: at 0 NumericLabel blanks numbers that are not whole, and at -2
  // LogLabel strips trailing zeros.
  FDecPlaces = std::clamp(value, -3, 12);
  CalcScaleTransform();
  RefreshScale();
}

void TScale::SetMinTicks(int value) {
  // 0 is a setting of its own, for which LinearTicks does not widen the step to make room for
  // labels. Other values are limited, so 1 becomes 2 and 15 becomes 10.
  FNumTicks = value == 0 ? 0 : std::clamp(value, 2, 10);
  RefreshScale();
}

void TScale::SetLogarithmic(bool value) {
  // While loading, the range may still follow, so the flag is accepted as it comes. Later, a
  // request with an unfit range or date labels turns the logarithmic axis off.
  FAxLog = value && (FNotYetLoaded ||
                     (FRangeLow >= 1e-100 && FRangeHigh >= 1e-100 && FLabelType != ftDateTime));
  CalcScaleTransform();
  RefreshScale();
}

void TScale::SetLabelType(TFigType value) {
  FLabelType = value;
  if (value == ftDateTime) {
    FAxLog = false;
    CalcScaleTransform();
  }
  // This overwrites the user's setting, and choosing another label type later does not bring it
  // back.
  if (value == ftTime) FDecPlaces = 4;
  RefreshScale();
}

void TScale::SetDateFormat(const TDTLabel &value) {
  FDTFormat.Assign(value);
  RefreshScale();
}

namespace {
// Stores value when it differs and reports whether it did.
template <class T>
bool Differs(T &field, const T &value) {
  if (field == value) return false;
  field = value;
  return true;
}
}  // namespace

void TScale::SetShortTicks(bool value) {
  if (Differs(FShortTicks, value)) RefreshScale();
}
void TScale::SetColorBackGnd(TColor value) {
  if (Differs(FColorBG, value)) RefreshScale();
}
void TScale::SetColorScale(TColor value) {
  if (Differs(FColorFG, value)) RefreshScale();
}
void TScale::SetIsHelperComponent(bool value) {
  if (Differs(FIsHelper, value)) RefreshScale();
}

void TScale::SetCaption(const QString &value) {
  FUnitLabel = value;
  RefreshScale();
}
void TScale::SetUserTickText(const QString &value) {
  FUserTicktext = value;
  RefreshScale();
}
void TScale::SetScaleInscript(const QString &value) {
  FScaleInscript = value;
  RefreshScale();
}
void TScale::SetShowBaseLine(bool value) {
  FDrawBaseLine = value;
  RefreshScale();
}
void TScale::SetTransparent(bool value) {
  FTransparent = value;
  RefreshScale();
}
void TScale::SetCaptionPosX(int value) {
  FLblPosX = value;
  RefreshScale();
}
void TScale::SetCaptionPosY(int value) {
  FLblPosY = value;
  RefreshScale();
}
void TScale::SetCaptionAlignment(TAlignment value) {
  FLblAlign = value;
  RefreshScale();
}
void TScale::SetCaptionAnchor(TScaleUnitAnchor value) {
  FLblAnchor = value;
  RefreshScale();
}
void TScale::SetForeignCanvasPosX(int value) {
  FForCvPosX = value;
  RefreshScale();
}
void TScale::SetForeignCanvasPosY(int value) {
  FForCvPosY = value;
  RefreshScale();
}

void TScale::MouseMove(bool LeftButtonDown, int X, int Y) {
  if (!LeftButtonDown) return;
  // Along the axis the pointer must be between the margins; across it the whole control counts. A
  // move outside is ignored but keeps the anchor, so the drag goes on when the pointer returns.
  const bool inside = Horizontal()
                          ? FMarginLeft < X && X < FWidth - FMarginRight && 0 < Y && Y < FHeight
                          : 0 < X && X < FWidth && FMarginTop < Y && Y < FHeight - FMarginBottom;
  if (!inside) return;
  // The first move with the button held only records where the drag began and the range at that
  // time; the range changes from the second move on.
  if (!FLButtonWasDown) {
    FMAnchorX = X;
    FMAnchorY = Y;
    FMAnchorWorldLow = FRangeLow;
    FMAnchorWorldHigh = FRangeHigh;
    FLButtonWasDown = true;
    return;
  }
  double lo = 0, hi = 0;
  if (!ScaleZoomPan(X, Y, FMAnchorX, FMAnchorY, FWidth, FHeight, FMarginLeft, FMarginRight,
                    FMarginTop, FMarginBottom, FMAnchorWorldLow, FMAnchorWorldHigh, FMouseAction,
                    FScaleType, FAxLog, FRangeLow, FRangeHigh, lo, hi))
    return;
  // SetRange runs with painting suppressed. The earlier state is back before OnZoomPan fires, so
  // its handler finds the new range in place.
  const bool saved = FSuppressPaint;
  FSuppressPaint = true;
  SetRange(lo, hi);
  SetSuppressPaint(saved);
  if (OnZoomPan) OnZoomPan(this);
}

void TScale::MouseUp() {
  FLButtonWasDown = false;
}

void TScale::DblClick() {
  if (FMouseAction == maPan)
    FMouseAction = maZoom;
  else if (FMouseAction == maZoom)
    FMouseAction = maPan;
}
