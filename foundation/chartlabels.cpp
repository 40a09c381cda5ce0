// Setters, change events and copies of the chart's cross-hair, date/time label and text label.
#include "foundation/chartlabels.h"

#include <algorithm>

namespace {

// Stores value and fires, whether or not it changed.
template <class O, class T>
void StoreAndFire(O &obj, T &field, const T &value) {
  // The field is stored before the event, so a handler already reads the new value. A handler that
  // calls the same setter again recurses without end, because equal values fire too.
  field = value;
  obj.Changed();
}

// Stores value and fires only when it differs.
template <class O, class T>
void StoreIfChanged(O &obj, T &field, const T &value) {
  // This test also ends the recursion when a handler sets the same value again.
  if (field == value) return;
  field = value;
  obj.Changed();
}

}  // namespace

// Writes the fields directly, so no change event fires; a caller that needs a redraw has to
// trigger it. The handler is copied as well: this object's own OnChange is lost and later changes
// go to the handler of Source.
void TCrossHair::Assign(const TCrossHair &Source) {
  FPosX = Source.FPosX;
  FPosY = Source.FPosY;
  FColor = Source.FColor;
  FMode = Source.FMode;
  FLineType = Source.FLineType;
  FLineWid = Source.FLineWid;
  FLayer = Source.FLayer;
  OnChange = Source.OnChange;
}

void TCrossHair::Changed() {
  // Calling an empty std::function would throw, hence the test. The handler receives this object
  // as sender, also when it was copied from another one.
  if (OnChange) OnChange(this);
}

void TCrossHair::SetPosX(double value) {
  StoreAndFire(*this, FPosX, value);
}
void TCrossHair::SetPosY(double value) {
  StoreAndFire(*this, FPosY, value);
}

void TCrossHair::SetPos(double xpos, double ypos) {
  // Moving both coordinates here fires one event instead of the two that SetPosX and SetPosY would
  // cause, and none when the position stays the same. A NaN coordinate never compares equal, so it
  // fires each time.
  if (xpos == FPosX && ypos == FPosY) return;
  FPosX = xpos;
  FPosY = ypos;
  Changed();
}

void TCrossHair::SetColor(TColor value) {
  StoreAndFire(*this, FColor, value);
}
void TCrossHair::SetMode(TCrossHMode value) {
  StoreAndFire(*this, FMode, value);
}
void TCrossHair::SetLineType(TPenStyle value) {
  StoreAndFire(*this, FLineType, value);
}
void TCrossHair::SetLineWid(int value) {
  StoreAndFire(*this, FLineWid, value);
}
void TCrossHair::SetLayer(int value) {
  // Out-of-range layers are moved to the nearest end and still fire: 0 becomes 1 and 20 becomes
  // 16.
  StoreAndFire(*this, FLayer, std::clamp(value, 1, 16));
}

// As with the cross-hair, the copy is silent and takes over the handler of Source.
void TDTLabel::Assign(const TDTLabel &Source) {
  FTimeFormat = Source.FTimeFormat;
  FDateSeparator = Source.FDateSeparator;
  FTimeSeparator = Source.FTimeSeparator;
  FYearLength = Source.FYearLength;
  FMonthName = Source.FMonthName;
  FDateOrder = Source.FDateOrder;
  FDateForTime = Source.FDateForTime;
  OnChange = Source.OnChange;
}

void TDTLabel::Changed() {
  if (OnChange) OnChange(this);
}

// The time format and the date order fire on every call, whereas the other setters of this class
// fire only on a real change.
void TDTLabel::SetTimeFormat(TTimeFormat value) {
  StoreAndFire(*this, FTimeFormat, value);
}
void TDTLabel::SetDateOrder(TDateOrder value) {
  StoreAndFire(*this, FDateOrder, value);
}
void TDTLabel::SetDateSeparator(QChar value) {
  StoreIfChanged(*this, FDateSeparator, value);
}
void TDTLabel::SetTimeSeparator(QChar value) {
  StoreIfChanged(*this, FTimeSeparator, value);
}
void TDTLabel::SetYearLength(TYearLength value) {
  StoreIfChanged(*this, FYearLength, value);
}
void TDTLabel::SetMonthName(bool value) {
  StoreIfChanged(*this, FMonthName, value);
}
void TDTLabel::SetDateForTime(TDateForTime value) {
  StoreIfChanged(*this, FDateForTime, value);
}

// Fires nothing and replaces this label's handler by that of Source. The caption needs no new
// filtering when it was stored through SetCaption.
void TCustomTextLabel::Assign(const TCustomTextLabel &Source) {
  FPosX = Source.FPosX;
  FPosY = Source.FPosY;
  FLayer = Source.FLayer;
  FXShadow = Source.FXShadow;
  FYShadow = Source.FYShadow;
  FColorShadow = Source.FColorShadow;
  FAlignment = Source.FAlignment;
  FVertAlign = Source.FVertAlign;
  FAttachDat = Source.FAttachDat;
  FColorBkg = Source.FColorBkg;
  FColorBrd = Source.FColorBrd;
  FTransPar = Source.FTransPar;
  FFont = Source.FFont;
  FFontColor = Source.FFontColor;
  FCaption = Source.FCaption;
  FMode = Source.FMode;
  FVisible = Source.FVisible;
  OnChange = Source.OnChange;
}

void TCustomTextLabel::Changed() {
  if (OnChange) OnChange(this);
}

void TCustomTextLabel::SetPosX(double value) {
  StoreAndFire(*this, FPosX, value);
}
void TCustomTextLabel::SetPosY(double value) {
  StoreAndFire(*this, FPosY, value);
}

void TCustomTextLabel::SetLayer(int value) {
  // Unlike the cross-hair's setter, this one does not clamp: layer 17 leaves the old layer in
  // place and fires no event.
  if (value >= 1 && value <= 16) StoreAndFire(*this, FLayer, value);
}

void TCustomTextLabel::SetAttachToData(TTxtLblAttachMode value) {
  StoreAndFire(*this, FAttachDat, value);
}
void TCustomTextLabel::SetColorBkg(TColor value) {
  StoreAndFire(*this, FColorBkg, value);
}
void TCustomTextLabel::SetColorBorder(TColor value) {
  StoreAndFire(*this, FColorBrd, value);
}
void TCustomTextLabel::SetColorShadow(TColor value) {
  StoreAndFire(*this, FColorShadow, value);
}
// Shadow offsets are stored without a range check, so negative ones are kept as given.
void TCustomTextLabel::SetShadowDx(int value) {
  StoreAndFire(*this, FXShadow, value);
}
void TCustomTextLabel::SetShadowDy(int value) {
  StoreAndFire(*this, FYShadow, value);
}
void TCustomTextLabel::SetTransparent(bool value) {
  StoreAndFire(*this, FTransPar, value);
}
void TCustomTextLabel::SetAlignment(TAlignment value) {
  StoreAndFire(*this, FAlignment, value);
}
void TCustomTextLabel::SetVerticalAlignment(TVerticalAlignment value) {
  StoreAndFire(*this, FVertAlign, value);
}
void TCustomTextLabel::SetFont(const QFont &value) {
  StoreAndFire(*this, FFont, value);
}
void TCustomTextLabel::SetFontColor(TColor value) {
  StoreAndFire(*this, FFontColor, value);
}
void TCustomTextLabel::SetMode(TTxtLblMode value) {
  StoreAndFire(*this, FMode, value);
}
// Fires even when the visibility stays the same, so repeated calls cause repeated events.
void TCustomTextLabel::SetVisible(bool value) {
  StoreAndFire(*this, FVisible, value);
}

void TCustomTextLabel::SetCaption(const QString &value) {
  // Works on a copy, since the loop overwrites characters in place and the caller's text must stay
  // unchanged.
  QString caption = value;
  for (QChar &c : caption)
    if (c.unicode() < 32 && c != QLatin1Char('\n')) c = QLatin1Char(' ');
  StoreAndFire(*this, FCaption, caption);
}
