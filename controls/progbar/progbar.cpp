// TProgBar: properties, colour table, timer and painting.
#include "controls/progbar/progbar.h"

#include "controls/drawing/controlcolors.h"
#include "controls/drawing/pixelpaint.h"
#include "foundation/colors.h"
#include "foundation/formatting.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace VclColors;

// Keeps the state of the bar and hands the drawing to the paint code: setters store a field and
// request a repaint, and painting later reads the fields. The two end colours are the source of
// the colour table, whose inner entries are interpolated between them. One timer serves two
// phases, a first wait of the start interval and then ticks at the repeat interval, with FIsStart
// telling which is running. A tick adds the step to the value and then calls the handler. Assign
// copies the look from another bar but leaves the timer alone.
TProgBar::TProgBar(QWidget *owner)
    : QWidget(owner),
      FColorMargin(clSilver),
      FColorBakG(clSilver),
      FColorGrid(clBlack),
      FColBlackLine(clBlack),
      FColGrayLine(clGray),
      FColWhiteLine(clWhite) {
  // Both ends of the table must be set before FillColorTable, which interpolates between them.
  resize(300, 28);
  FBarColorArray[0] = clBlue;
  FBarColorArray[NrOfBarColors - 1] = clRed;
  FillColorTable();
  // Only a placeholder: RenderImage draws no picture while FBakGndFile is empty.
  AuxBmp = QImage(10, 10, QImage::Format_RGB32);
  AuxBmp.fill(Qt::white);
  FTimer.setSingleShot(false);
  // The lambda makes a virtual call at each timeout, so an override of TimerTick in a derived
  // class is reached.
  connect(&FTimer, &QTimer::timeout, this, [this] { TimerTick(); });
}

void TProgBar::SetRange(double min, double max) {
  // Equal limits are accepted; RenderImage then takes the bar length as 0 instead of dividing by
  // the range.
  if (min >= max) std::swap(min, max);
  FProgMin = min;
  FProgMax = max;
  update();
}

// Entry i gets the fraction i / 1023 of the way, so entry 512 lies at about 0.5005. Entries 0 and
// 1023 are left as they are, while inner entries set through SetBarColorElem are overwritten.
void TProgBar::FillColorTable() {
  for (int i = 1; i < NrOfBarColors - 1; ++i)
    FBarColorArray[i] = InterpolateColor(FBarColorArray[0], FBarColorArray[NrOfBarColors - 1],
                                         double(i) / (NrOfBarColors - 1));
}

void TProgBar::SetColorMin(TColor Value) {
  FBarColorArray[0] = Value;
  FillColorTable();
  update();
}

void TProgBar::SetColorMax(TColor Value) {
  FBarColorArray[NrOfBarColors - 1] = Value;
  FillColorTable();
  update();
}

TColor TProgBar::GetBarColorElem(int ix) const {
  return ix >= 0 && ix < NrOfBarColors ? FBarColorArray[ix] : clBlack;
}

void TProgBar::SetBarColorElem(int ix, TColor value) {
  if (ix >= 0 && ix < NrOfBarColors) FBarColorArray[ix] = value;
}

void TProgBar::SetColorScheme(TColorScheme Value) {
  if (Value == FColorScheme) return;
  FColorScheme = Value;
  // The black line colour is not passed, so a scheme change leaves FColBlackLine as it is.
  SchemeLineColors(Value, FColGrayLine, FColWhiteLine);
  update();
}

void TProgBar::SetBackGroundImg(const QString &Value) {
  if (Value.isEmpty()) {
    FBakGndFile.clear();
  } else {
    // Loading into a local image keeps the former picture and its name together when the file
    // cannot be read.
    QImage picture;
    if (picture.load(Value)) {
      AuxBmp = picture;
      FBakGndFile = Value;
    }
  }
  update();
}

void TProgBar::SetTextVisible(bool Value) {
  FShowValue = Value;
  update();
}

void TProgBar::SetTextPosX(int Value) {
  // The limit is the width at the time of the call; a later resize does not adjust the stored
  // position.
  FTextPosX = std::clamp(Value, 0, width());
  update();
}

void TProgBar::SetTextPosY(int Value) {
  FTextPosY = std::clamp(Value, 0, height());
  update();
}

void TProgBar::SetTextDecPlaces(int Value) {
  FTextDecPlaces = std::clamp(Value, -2, 10);
  update();
}

void TProgBar::SetTextAngle(int Value) {
  FTextAngle = std::clamp(Value, 0, 360);
  update();
}

void TProgBar::StartWithStartInterval() {
  // The phase is recorded even when auto-increment is off; the timer itself starts only when it is
  // enabled.
  FIsStart = true;
  FTimer.stop();
  if (FStartIv > 0 && FTimerEnabled) FTimer.start(FStartIv);
}

void TProgBar::StartWithRepeatInterval() {
  FIsStart = false;
  FTimer.stop();
  if (FRepeatIv > 0 && FTimerEnabled) FTimer.start(FRepeatIv);
}

void TProgBar::SetAutoInc(bool Value) {
  // Enabling a bar that is already enabled must not restart its current wait.
  if (Value == FTimerEnabled) return;
  FTimerEnabled = Value;
  if (Value)
    StartWithStartInterval();
  else
    FTimer.stop();
}

void TProgBar::SetAutoIncStep(double Value) {
  if (Value != 0.0) FAutoIncStep = Value;
}

void TProgBar::SetStartInterval(int Value) {
  Value = std::max(Value, 10);
  if (Value == FStartIv) return;
  FStartIv = Value;
  StartWithStartInterval();
}

void TProgBar::SetRepeatInterval(int Value) {
  Value = std::max(Value, 10);
  if (Value == FRepeatIv) return;
  FRepeatIv = Value;
  StartWithRepeatInterval();
}

// A running timer is restarted in the repeat phase. To get the start interval first, set the
// handler before calling SetAutoInc(true).
void TProgBar::SetOnAutoInc(TNotifyEvent handler) {
  FOnAutoInc = std::move(handler);
  StartWithRepeatInterval();
}

void TProgBar::TimerTick() {
  // The switch to the repeat interval comes before the handler, so a handler that calls
  // SetAutoInc(false) has the last word.
  if (FIsStart) StartWithRepeatInterval();
  FProgValue += FAutoIncStep;
  update();
  // A failing handler must not stop the timer or leave the event loop.
  try {
    if (FOnAutoInc) FOnAutoInc(this);
  } catch (const std::exception &e) {
    qWarning("%s", e.what());
  }
}

void TProgBar::Assign(const TProgBar &Source) {
  FOuterFrameSt = Source.FOuterFrameSt;
  FInnerFrameSt = Source.FInnerFrameSt;
  FProgValue = Source.FProgValue;
  FColorMargin = Source.FColorMargin;
  FColBlackLine = Source.FColBlackLine;
  FColGrayLine = Source.FColGrayLine;
  FColWhiteLine = Source.FColWhiteLine;
  FColorScheme = Source.FColorScheme;
  FProgMax = Source.FProgMax;
  FProgMin = Source.FProgMin;
  FDirection = Source.FDirection;
  FBarColorArray = Source.FBarColorArray;
  // A deep copy, so the two bars share no pixel data.
  AuxBmp = Source.AuxBmp.copy();
  FColorBakG = Source.FColorBakG;
  FColorGrad = Source.FColorGrad;
  FColorGrid = Source.FColorGrid;
  FGridDist = Source.FGridDist;
  FColorMapMode = Source.FColorMapMode;
  FMarginLeft = Source.FMarginLeft;
  FMarginRight = Source.FMarginRight;
  FMarginTop = Source.FMarginTop;
  FMarginBottom = Source.FMarginBottom;
  FBakGndFile = Source.FBakGndFile;
  FTextPosX = Source.FTextPosX;
  FTextPosY = Source.FTextPosY;
  FTextDecPlaces = Source.FTextDecPlaces;
  FTextAngle = Source.FTextAngle;
  FAlignment = Source.FAlignment;
  OnShowValue = Source.OnShowValue;
  FShowValue = Source.FShowValue;
  update();
}

QString TProgBar::ValueText() const {
  // Settings -1 and -2 change places before they reach strff; 0 to 10 pass unchanged.
  const int d = FTextDecPlaces == -1 ? -2 : FTextDecPlaces == -2 ? -1 : FTextDecPlaces;
  QString text = strff(FProgValue, 1, d);
  // The handler may replace the text. PaintText calls this method, so the handler also runs during
  // painting.
  if (OnShowValue) OnShowValue(const_cast<TProgBar *>(this), text);
  return text;
}
