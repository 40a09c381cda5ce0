// Setters, reset and copy of the chart's axis property objects.
#include "charts/scaleprops.h"

#include <algorithm>
#include <cmath>

namespace {
// The field is written before Changed, so the handler reads the new value. Nothing is compared
// with the old one: storing an equal value notifies as well.
template <class T>
void Store(TScaleProps &p, T &field, const T &value) {
  field = value;
  p.Changed();
}
}  // namespace

TScaleProps::TScaleProps(QObject *owner) : QObject(owner) {
  // The derived part does not exist yet while this runs, so the base defaults are set here; the
  // derived constructors then call their own ResetComp.
  TScaleProps::ResetComp();
}

void TScaleProps::ResetComp() {
  FNotYetLoaded = true;
  // Cleared before the format is reset, so that whatever the reset changes in it reaches no
  // handler.
  FDTFormat.OnChange = nullptr;
  ResetScaleDateFormat(FDTFormat);
  FCaption.clear();
  FCaptionPosX = FCaptionPosY = 0;
  FCaptAlign = taCenter;
  FCaptAnchor = uaSclTopLft;
  FColorScale = 0;
  // Dropped with the settings: after a reset the owner has to connect its handler again to hear of
  // changes.
  OnChange = nullptr;
  FDecPlaces = -2;
  FLogAx = false;
  FLabelType = ftNum;
  FFont = QFont();
  FFontColor = 0;
  FMinTicks = 3;
  FRangeLow = 0;
  FRangeHigh = 1;
  FShortTicks = true;
  FScaleInscript.clear();
  FScaleType = sctXT;
  FScalePosX = FScalePosY = 0;
  FMinRngDiff = 1e-10;
  FMouseAction = maNone;
  FUserTickText.clear();
  FVisible = false;
}

void TScaleProps::Assign(const TScaleProps &Source) {
  FCaption = Source.FCaption;
  FCaptionPosX = Source.FCaptionPosX;
  FCaptionPosY = Source.FCaptionPosY;
  FCaptAlign = Source.FCaptAlign;
  FCaptAnchor = Source.FCaptAnchor;
  FColorScale = Source.FColorScale;
  // Taken over before SetFont at the end, so the notification there goes to the source's handler,
  // with this object as sender and the other fields already copied.
  OnChange = Source.OnChange;
  FDTFormat.Assign(Source.FDTFormat);
  FDecPlaces = Source.FDecPlaces;
  FLogAx = Source.FLogAx;
  FLabelType = Source.FLabelType;
  FMinTicks = Source.FMinTicks;
  FNotYetLoaded = Source.FNotYetLoaded;
  // Both ends are copied directly; through the setters the first one could push the other away or
  // be refused on a logarithmic axis.
  FRangeLow = Source.FRangeLow;
  FRangeHigh = Source.FRangeHigh;
  FShortTicks = Source.FShortTicks;
  FScaleInscript = Source.FScaleInscript;
  FScaleType = Source.FScaleType;
  FScalePosX = Source.FScalePosX;
  FScalePosY = Source.FScalePosY;
  FMinRngDiff = Source.FMinRngDiff;
  FUserTickText = Source.FUserTickText;
  FVisible = Source.FVisible;
  // The font is assigned last and notifies, as an owned font's change handler does.
  FFontColor = Source.FFontColor;
  SetFont(Source.FFont);
}

void TScaleProps::Changed() {
  if (OnChange) OnChange(this);
}

void TScaleProps::SetCaption(const QString &value) {
  Store(*this, FCaption, value);
}
void TScaleProps::SetCaptionPosX(int value) {
  Store(*this, FCaptionPosX, value);
}
void TScaleProps::SetCaptionPosY(int value) {
  Store(*this, FCaptionPosY, value);
}
void TScaleProps::SetCaptionAlignment(TAlignment value) {
  Store(*this, FCaptAlign, value);
}
void TScaleProps::SetCaptionAnchor(TScaleUnitAnchor value) {
  Store(*this, FCaptAnchor, value);
}
void TScaleProps::SetColorScale(TColor value) {
  Store(*this, FColorScale, value);
}
void TScaleProps::SetShortTicks(bool value) {
  Store(*this, FShortTicks, value);
}
void TScaleProps::SetScaleInscript(const QString &value) {
  Store(*this, FScaleInscript, value);
}
void TScaleProps::SetUserTickText(const QString &value) {
  Store(*this, FUserTickText, value);
}
void TScaleProps::SetVisible(bool value) {
  Store(*this, FVisible, value);
}
void TScaleProps::SetMinTicks(int value) {
  Store(*this, FMinTicks, value);
}
void TScaleProps::SetScaleType(TScaleType value) {
  // The type also decides Horizontal(), hence which of the two stored positions ScalePos reads;
  // neither position is converted.
  Store(*this, FScaleType, value);
}
void TScaleProps::SetFont(const QFont &value) {
  Store(*this, FFont, value);
}
void TScaleProps::SetFontColor(TColor value) {
  Store(*this, FFontColor, value);
}
void TScaleProps::SetDecPlaces(int value) {
  Store(*this, FDecPlaces, std::clamp(value, -3, 12));
}

void TScaleProps::SetDateFormat(const TDTLabel &value) {
  FDTFormat.Assign(value);
  Changed();
}

void TScaleProps::SetLogarithmic(bool value) {
  // A refused request stores false instead of keeping the old state. After loading, the default
  // range 0..1 is refused because its low end is below 1e-100; during loading the flag is taken
  // unchecked.
  FLogAx = value && (FNotYetLoaded ||
                     (FRangeLow >= 1e-100 && FRangeHigh >= 1e-100 && FLabelType != ftDateTime));
  Changed();
}

void TScaleProps::SetLabelType(TFigType value) {
  FLabelType = value;
  if (value == ftDateTime) FLogAx = false;
  // Overwrites the decimals set before, and going back to another label type does not restore
  // them.
  if (value == ftTime) FDecPlaces = 4;
  Changed();
}

void TScaleProps::SetRangeLow(double value) {
  // An end that comes too close pushes the other one away: with a minimum of 1 and the range 0..5,
  // a low end of 4.5 gives 4.5..5.5. The distance is absolute, so a low end well above the high
  // one is kept as a reversed range.
  if (std::abs(FRangeHigh - value) < FMinRngDiff) {
    FRangeLow = value;
    FRangeHigh = value + FMinRngDiff;
  } else if (!(FLogAx && value < 1e-100)) {
    FRangeLow = value;
  }
  Changed();
}

void TScaleProps::SetRangeHigh(double value) {
  if (std::abs(FRangeLow - value) < FMinRngDiff) {
    FRangeHigh = value;
    FRangeLow = value - FMinRngDiff;
  } else if (!(FLogAx && value < 1e-100)) {
    // On a logarithmic axis a value below 1e-100 skips this line: the old end stays, yet Changed
    // still fires.
    FRangeHigh = value;
  }
  Changed();
}

void TScaleProps::SetMinRange(double value) {
  if (value <= 1e-100) return;
  FMinRngDiff = value;
  // The range is already wide enough, so just the minimum is stored and no notification goes out.
  if (std::abs(FRangeHigh - FRangeLow) >= value) return;
  // Widens evenly about the centre: 2..3 with a minimum of 4 becomes 0.5..4.5.
  const double c = (FRangeLow + FRangeHigh) / 2;
  FRangeLow = c - value / 2;
  FRangeHigh = c + value / 2;
  Changed();
}

int TScaleProps::ScalePos() const {
  // A horizontal axis is shifted up or down, so its distance is the y position; a vertical one
  // uses x.
  return Horizontal() ? FScalePosY : FScalePosX;
}

void TScaleProps::SetScalePos(int value) {
  (Horizontal() ? FScalePosY : FScalePosX) = value;
  Changed();
}

TScalePropsHoriz::TScalePropsHoriz(QObject *owner) : TScaleProps(owner) {
  TScalePropsHoriz::ResetComp();
}

void TScalePropsHoriz::ResetComp() {
  FScaleLoc = slBottom;
  TScaleProps::ResetComp();
}

void TScalePropsHoriz::SetScaleLocation(TScaleLocationHoriz value) {
  FScaleLoc = value;
  // Notifies through SetScaleType, after the location is stored. The link is one-way: calling
  // SetScaleType directly leaves the location as it was.
  SetScaleType(value == slTop ? sctXB : sctXT);
}

TScalePropsVert::TScalePropsVert(QObject *owner) : TScaleProps(owner) {
  TScalePropsVert::ResetComp();
}

void TScalePropsVert::ResetComp() {
  FScaleLoc = slLeft;
  TScaleProps::ResetComp();
}

void TScalePropsVert::SetScaleLocation(TScaleLocationVert value) {
  FScaleLoc = value;
  SetScaleType(value == slLeft ? sctYR : sctYL);
}
