// TNumIO2: layout, painting, keyboard and mouse over the value model.
#include "controls/numio2.h"

#include "controls/drawing/controlcolors.h"
#include "controls/drawing/pixelpaint.h"
#include "controls/numcommit.h"
#include "controls/numrange.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>

#include <cmath>

using namespace VclColors;

namespace {

// Callers work out all three positions first; an alignment that is neither left nor right takes
// the centred one.
int AlignedX(TAlignment a, int left, int right, int center) {
  return a == taLeftJustify ? left : a == taRightJustify ? right : center;
}

// Enabled texts in their colour; disabled ones engraved: white one pixel right and down, then grey.
void CaptionOut(QPainter &p, int x, int y, const QString &text, bool enabled, TColor color) {
  if (text.isEmpty()) return;
  // drawText places text by its baseline, so the ascent is added to the top edge the callers pass.
  const int base = y + p.fontMetrics().ascent();
  if (!enabled) {
    p.setPen(ToQColor(clWhite));
    p.drawText(x + 1, base + 1, text);
  }
  p.setPen(ToQColor(enabled ? color : clGray));
  p.drawText(x, base, text);
}

// The character that a key types into the buffer; null for keys that type nothing.
QChar KeyChar(const QKeyEvent &e) {
  // Works from the key code rather than the event's text, so A to F come out in upper case with or
  // without Shift. Letters past F give the null character, which keyPressEvent answers with
  // Refused().
  const int key = e.key();
  const bool keypad = e.modifiers() & Qt::KeypadModifier;
  const bool shift = e.modifiers() & Qt::ShiftModifier;
  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    // Shift with 4, 5 or 6 types a sign only outside the keypad; the other digits ignore Shift and
    // type themselves.
    if (shift && !keypad && key == Qt::Key_4) return u'$';
    if (shift && !keypad && key == Qt::Key_5) return u'%';
    if (shift && !keypad && key == Qt::Key_6) return u'&';
    return QChar(char16_t(u'0' + key - Qt::Key_0));
  }
  if (key >= Qt::Key_A && key <= Qt::Key_F) return QChar(char16_t(u'A' + key - Qt::Key_A));
  switch (key) {
    case Qt::Key_Dollar:
      return u'$';
    case Qt::Key_Percent:
      return u'%';
    case Qt::Key_Ampersand:
      return u'&';
    case Qt::Key_Plus:
      return u'+';
    case Qt::Key_Minus:
      return u'-';
    case Qt::Key_Comma:
      return u',';
    case Qt::Key_Period:
      // The keypad's point key types a comma, the one on the main block a point.
      return keypad ? u',' : u'.';
    default:
      return QChar();
  }
}

}  // namespace

TNumIO2::TNumIO2(QWidget *owner)
    : QWidget(owner),
      FButColor(clSilver),
      FGaugeColor(clNavy),
      FGaugeColorBg(clSilver),
      FGaugeColorFrm(clGray),
      FColorBoxBG(clWhite),
      FColorBoxText(clBlack),
      FColorOutBG(clBtnFace),
      FColorOutText(clBlack),
      FColBlackLine(clBlack),
      FColGrayLine(clGray),
      FColWhiteLine(clWhite),
      FColorWarnBG(0x6088FFF0),
      FColorWarnTxt(clRed) {
  resize(160, 28);
  setMinimumHeight(18);
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, mouseMoveEvent would come only while a button is held and FMouseAreaCode
  // would go stale.
  setMouseTracking(true);
  // The caret flips every 500 ms, so a full blink takes one second.
  FCaretTimer.setInterval(500);
  connect(&FCaretTimer, &QTimer::timeout, this, &TNumIO2::CaretTimerTick);
  // This starts the timer before the field has the focus; the first tick without focus hides the
  // caret and stops it again.
  RestartCaret();
  CommitNumberFieldsOnPresses();
}

// Does not fire OnChange. The methods that act for the user, SpinStep and GaugeAt, see to that
// themselves.
void TNumIO2::SetValue(double Value) {
  FModel.SetValue(Value);
  update();
}

int TNumIO2::IntegerValue() const {
  const double v = Value();
  // Written as a negated range test so that NaN, for which every comparison is false, is refused
  // along with numbers outside the 32-bit range.
  if (!(v <= 2147483647.0 && v >= -2147483648.0))
    RaiseComponentError<EQKTNumIO2Error>(this, QStringLiteral("integer overflow"));
  // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
  return int(std::nearbyint(v));
}

void TNumIO2::SetText(const QString &Value) {
  if (FModel.SetText(Value)) update();
}

void TNumIO2::Changed() {
  if (OnChange) OnChange(this);
}

// Runs at Enter and when the focus leaves. OnChange fires last, and only if the model reports a
// change, so the handler already finds the value that was taken.
void TNumIO2::Commit() {
  const TNumCommitOutcome outcome = FModel.Commit();
  // A number that was limited and a text that was refused are told alike: a beep if switched on,
  // then the note naming the range.
  if (outcome.Clamped || outcome.Refused) {
    Refused();
    TellNumberRange(this, RangeLow(), RangeHigh(), FModel.WrittenDecimals());
  }
  update();
  if (outcome.Changed) Changed();
}

void TNumIO2::SetInputFormat(TInFormat Value) {
  FModel.SetInputFormat(Value);
  update();
}

void TNumIO2::SetDecPlaceSep(TDecPSep Value) {
  FModel.SetDecPlaceSep(Value);
  update();
}

void TNumIO2::SetFixPointDecPlaces(int Value) {
  FModel.SetFixPointDecPlaces(Value);
  update();
}

void TNumIO2::SetSignificantDigits(int Value) {
  FModel.SetSignificantDigits(Value);
  update();
}

void TNumIO2::SetRangeLow(double Value) {
  FModel.SetRangeLow(Value);
  update();
}

void TNumIO2::SetRangeHigh(double Value) {
  FModel.SetRangeHigh(Value);
  update();
}

void TNumIO2::SetSelBegin(int Value) {
  FModel.SetSelBegin(Value);
  update();
}

void TNumIO2::SetSelEnd(int Value) {
  FModel.SetSelEnd(Value);
  update();
}

void TNumIO2::SelectAll() {
  FModel.SelectAll();
  update();
}

void TNumIO2::SetHeight(int Value) {
  // 18 is also the widget's minimum height, so asking for 12 gives 18. The buttons are then cut
  // down to fit the new height.
  Value = std::max(Value, 18);
  resize(width(), Value);
  FButHeight = std::min(FButHeight, Value);
  updateGeometry();
  update();
}

// Keeps the wish in FLeftSpaceSet; FitLeftSpace derives from it the FLeftSpace that layout and
// painting use. A negative value is ignored, and one wider than the widget is cut to its present
// width.
void TNumIO2::SetLeftSpace(int Value) {
  if (Value < 0) return;
  FLeftSpaceSet = std::min(Value, width());
  FitLeftSpace();
}

void TNumIO2::SetLeftText(const QString &Value) {
  if (Value == FLeftText) return;
  FLeftText = Value;
  FitLeftSpace();
}

// The space depends on the caption, the font and the wished width, so this must run after a change
// to any of them. The layout is told only when the result differs.
void TNumIO2::FitLeftSpace() {
  const int space = LeftSpaceForCaption(fontMetrics(), FLeftText, FLeftSpaceSet);
  if (space != FLeftSpace) {
    FLeftSpace = space;
    updateGeometry();
  }
  update();
}

QSize TNumIO2::sizeHint() const {
  const QFontMetrics fm = fontMetrics();
  const int bw = FButVisible ? FButWidth + FButSpace : 0;
  const int boxRight = FLeftSpace + bw + FTextBoxWidth;
  // Without a right caption, 2 pixels hold the value box's frame, which is drawn to FTextBoxWidth
  // + 2. With one, 13 pixels cover the 7 before and the 6 after it in RenderImage. A box ending at
  // 118 and a caption 20 wide give 151.
  int w = boxRight + (FRightText.isEmpty() ? 2 : fm.horizontalAdvance(FRightText) + 13);
  if (FFreezeBoxVisib) w = std::max(w, FreezeBoxX() + FFreezeBoxSize + 2);
  if (FGaugeVisib) w = std::max(w, FGaugeLeftMarg + FGaugeWidth + 2);
  // The row must hold the text with 6 spare pixels and, when shown, the buttons; the gauge's strip
  // is added below.
  const int row = std::max(fm.height() + 6, FButVisible ? FButHeight : 0);
  return {w, row + GaugeZone()};
}

void TNumIO2::SetColorScheme(TColorScheme Value) {
  if (Value == FColorScheme) return;
  FColorScheme = Value;
  // The scheme sets only the grey and white line colours of the bevels; box, text and warning
  // colours stay as they are.
  SchemeLineColors(Value, FColGrayLine, FColWhiteLine);
  update();
}

void TNumIO2::SetColorWarnBG(TColor Value) {
  FColorWarnBG = Value;
  update();
}

void TNumIO2::SetColorWarnText(TColor Value) {
  FColorWarnTxt = Value;
  update();
}

void TNumIO2::SetButWidth(int Value) {
  if (Value != FButWidth) StoreAndUpdate(this, FButWidth, std::clamp(Value, 8, 50));
}

// At least 18, but the widget's height is applied last and so wins, which keeps the buttons inside
// the field.
void TNumIO2::SetButHeight(int Value) {
  if (Value != FButHeight)
    StoreAndRelayout(FButHeight, std::min(std::max(Value, 18), height()));
}

void TNumIO2::SetButSpace(int Value) {
  if (Value != FButSpace) StoreAndUpdate(this, FButSpace, std::clamp(Value, 0, 50));
}

void TNumIO2::SetButIncrem(double Value) {
  FModel.SetButIncrem(Value);
  update();
}

// A checked box makes the field read-only. Unlike a click on the box, this does not fire OnChange.
void TNumIO2::SetFreezeBoxChecked(bool Value) {
  if (Value == FFreezeBoxChecked) return;
  FFreezeBoxChecked = Value;
  SetReadOnly(Value);
  update();
}

void TNumIO2::SetFreezeBoxSize(int Value) {
  if (Value == FFreezeBoxSize) return;
  FFreezeBoxSize = std::clamp(Value, 12, 25);
  // Centres the box in the row above the gauge: height 40, gauge 5 with margin 2 and a box of 14
  // give (40 - 5 - 2 - 1 - 14) / 2 = 9.
  FFreezeBoxTop = (height() - FGaugeHeight - FGaugeTopMarg - 1 - FFreezeBoxSize) / 2;
  update();
}

// Leaves 18 pixels for the value row: with height 40 and top margin 2, a wish of 30 becomes 20.
// The floor of 3 is applied last and wins in a field too low for both.
void TNumIO2::SetGaugeHeight(int Value) {
  if (Value != FGaugeHeight)
    StoreAndUpdate(this, FGaugeHeight, std::max(std::min(Value, height() - FGaugeTopMarg - 18), 3));
}

// Here the upper limit wins over the floor of 10, so the gauge does not pass the right edge: width
// 160 and left margin 10 allow 150.
void TNumIO2::SetGaugeWidth(int Value) {
  if (Value != FGaugeWidth)
    StoreAndUpdate(this, FGaugeWidth, std::min(std::max(Value, 10), width() - FGaugeLeftMarg));
}

// The margin gives way to the gauge's width: in a field 160 wide, a gauge of 150 leaves at most
// 10.
void TNumIO2::SetGaugeLeftMargin(int Value) {
  if (Value != FGaugeLeftMarg)
    StoreAndUpdate(this, FGaugeLeftMarg, std::max(std::min(Value, width() - FGaugeWidth), 0));
}

// Limited so that the gauge's height and a value row of 18 pixels still fit; never below 0.
void TNumIO2::SetGaugeTopMargin(int Value) {
  if (Value != FGaugeTopMarg)
    StoreAndUpdate(this, FGaugeTopMarg, std::max(std::min(Value, height() - FGaugeHeight - 18), 0));
}

void TNumIO2::SetReadOnly(bool Value) {
  if (Value == FReadOnly) return;
  FReadOnly = Value;
  // Stopping the timer alone could leave the caret standing if it was in its visible half, so it
  // is hidden as well.
  if (Value) {
    FCaretTimer.stop();
    FCaretVisib = false;
  } else {
    RestartCaret();
  }
  update();
}

void TNumIO2::SetAutoSize(bool Value) {
  if (Value == FAutoSize) return;
  FAutoSize = Value;
  // The same text height plus 6 as in sizeHint; changeEvent repeats it for a new font. Switching
  // off leaves the height as it is.
  if (Value) resize(width(), fontMetrics().height() + 6);
  update();
}

void TNumIO2::SetEnabled(bool Value) {
  FEnabled = Value;
  // Painting asks isEnabled(), which is also false while a parent widget is disabled, not
  // FEnabled.
  setEnabled(Value);
  update();
}

void TNumIO2::Assign(const TNumIO2 &Source) {
  // The model is copied whole, so this field's own pivots and increment are saved before and put
  // back after. The sizes and colours of the spin buttons and the gauge are not taken over either.
  const TDoubleArray pivots = FModel.ButtonPivots;
  const double increment = FModel.ButIncrem();
  FModel = Source.FModel;
  FModel.ButtonPivots = pivots;
  FModel.SetButIncrem(increment);
  FLeftSpaceSet = Source.FLeftSpaceSet;
  FTextBoxWidth = Source.FTextBoxWidth;
  FLeftText = Source.FLeftText;
  FRightText = Source.FRightText;
  FFrameStyle = Source.FFrameStyle;
  FFreezeBoxVisib = Source.FFreezeBoxVisib;
  FFreezeBoxSize = Source.FFreezeBoxSize;
  FFreezeBoxLeft = Source.FFreezeBoxLeft;
  FFreezeBoxTop = Source.FFreezeBoxTop;
  FFreezeBoxChecked = Source.FFreezeBoxChecked;
  FHideInputOnFreeze = Source.FHideInputOnFreeze;
  FAlignment = Source.FAlignment;
  FLTAlignment = Source.FLTAlignment;
  FRTAlignment = Source.FRTAlignment;
  FColorBoxBG = Source.FColorBoxBG;
  FColorBoxText = Source.FColorBoxText;
  FColorOutBG = Source.FColorOutBG;
  FColorOutText = Source.FColorOutText;
  FColBlackLine = Source.FColBlackLine;
  FColGrayLine = Source.FColGrayLine;
  FColWhiteLine = Source.FColWhiteLine;
  FColorScheme = Source.FColorScheme;
  FCaretVisib = Source.FCaretVisib;
  FMouseAreaCode = Source.FMouseAreaCode;
  FColorWarnBG = Source.FColorWarnBG;
  FColorWarnTxt = Source.FColorWarnTxt;
  FHideSel = Source.FHideSel;
  FHideNumInEdi = Source.FHideNumInEdi;
  FBeep = Source.FBeep;
  FReadOnly = Source.FReadOnly;
  FAutoSize = Source.FAutoSize;
  updateGeometry();
  // FLeftSpace is not copied but worked out again, because this field may have another font than
  // the source.
  FitLeftSpace();
}

void TNumIO2::CaretTimerTick() {
  if (hasFocus()) {
    FCaretVisib = !FCaretVisib;
  } else {
    // A field without the focus stops its own timer here; focusInEvent starts it again.
    FCaretTimer.stop();
    FCaretVisib = false;
  }
  update();
}

void TNumIO2::RestartCaret() {
  // Stopping first begins a fresh interval, so the caret stays visible for a full 500 ms after the
  // restart.
  FCaretTimer.stop();
  FCaretVisib = true;
  FCaretTimer.start();
  update();
}

// The height taken from the bottom of the value row, 0 when the gauge is hidden. A gauge of 5 with
// margin 2 takes 8, the extra pixel being for the lower line of its bevel.
int TNumIO2::GaugeZone() const {
  return FGaugeVisib ? FGaugeHeight + FGaugeTopMarg + 1 : 0;
}

int TNumIO2::ButtonLeft() const {
  return FLeftSpace + FTextBoxWidth + FButSpace;
}

int TNumIO2::FreezeBoxX() const {
  const int bw = FButVisible ? FButWidth + FButSpace : 0;
  return FLeftSpace + bw + FTextBoxWidth + FFreezeBoxLeft + 8;
}

// Adds the width of the first n characters to the place where the text starts, which must match
// the x used in PaintValueBox or the selection would sit beside its characters. Aligned right with
// FLeftSpace 40, box 60, text 24 and 16 pixels before n: 74 + 16 = 90.
int TNumIO2::PixelOfIndex(int n) const {
  const QFontMetrics fm = fontMetrics();
  const QString &buffer = FModel.Text();
  const int tw = fm.horizontalAdvance(buffer);
  const int pw = fm.horizontalAdvance(buffer.left(std::clamp(n, 0, int(buffer.size()))));
  return pw + AlignedX(FAlignment, FLeftSpace + 4, FLeftSpace + FTextBoxWidth - tw - 2,
                       FLeftSpace + 2 + (FTextBoxWidth - tw) / 2);
}

int TNumIO2::IndexAt(int x) const {
  const QString &buffer = FModel.Text();
  if (buffer.isEmpty()) return 0;
  const int tw = fontMetrics().horizontalAdvance(buffer);
  // Takes all characters as equally wide, so the index is an estimate where widths differ. A zero
  // average is caught below, before it is divided by.
  const int a = tw / int(buffer.size());
  if (a <= 0) return 0;
  const int d = AlignedX(FAlignment, x - FLeftSpace - 3, x - FLeftSpace - FTextBoxWidth + tw + 3,
                         x - FLeftSpace - (FTextBoxWidth - tw) / 2 - 1);
  // Adding half a character rounds to the nearest gap: with characters 8 wide, 11 pixels into the
  // text gives 1 and 13 gives 2.
  return (std::clamp(d, 0, tw) + a / 2) / a;
}

// Value box and freeze box frames: a two-line bevel inside an outline.
void TNumIO2::PaintFrame(QPainter &p, bool fill, int x1, int y1, int x2, int y2) const {
  // The filling comes from the painter's brush, so the caller must set it before the call. The
  // fill argument matters only for fsNone, where the outline takes the box colour or silver.
  const QColor brush = p.brush().color();
  QColor pen = ToQColor(FFrameStyle == fsEmbossed ? FColWhiteLine : FColGrayLine);
  if (FFrameStyle == fsNone) pen = ToQColor(fill ? FColorBoxBG : clSilver);
  if (FFrameStyle == fsNone || FFrameStyle == fsSimple) {
    PixelRectangle(p, x1, y1, x2, y2, pen, brush);
    return;
  }
  // The outline ends one pixel short to the right and below, leaving room for the second bevel
  // line.
  PixelRectangle(p, x1, y1, x2 - 1, y2 - 1, pen, brush);
  const TColor dark = FColBlackLine, light = FColWhiteLine, grey = FColGrayLine;
  // Lowered puts the dark line above and left and the light one below and right; raised swaps
  // them. Embossed uses grey for both, inside a white outline.
  const TColor ul = FFrameStyle == fsLowered ? dark : FFrameStyle == fsEmbossed ? grey : light;
  const TColor lr = FFrameStyle == fsRaised ? dark : FFrameStyle == fsEmbossed ? grey : light;
  PixelPolyline(p, {{x1 + 1, y2 - 3}, {x1 + 1, y1 + 1}, {x2 - 2, y1 + 1}}, ToQColor(ul));
  PixelPolyline(p, {{x1 + 1, y2 - 1}, {x2 - 1, y2 - 1}, {x2 - 1, y1}}, ToQColor(lr));
}

void TNumIO2::PaintButtons(QPainter &p) const {
  // Halving first keeps the two buttons equal: a height of 19 gives two of 9, and the odd row
  // stays unused.
  const int x0 = ButtonLeft(), hb = FButHeight / 2, bw = FButWidth;
  PixelRectangle(p, x0, 0, x0 + bw + 2, 2 * hb, ToQColor(clGray), ToQColor(FButColor));
  PixelLine(p, x0, hb - 1, x0 + bw + 2, hb - 1, ToQColor(clGray));
  if (FBut3D) {
    const QColor white = ToQColor(clWhite);
    PixelPolyline(p, {{x0 + 1, 2 * hb - 3}, {x0 + 1, hb}, {x0 + bw, hb}}, white);
    PixelPolyline(p, {{x0 + 1, hb - 2}, {x0 + 1, 1}, {x0 + bw, 1}}, white);
    PixelPolyline(p, {{x0 + 1, 2 * hb - 1}, {x0 + bw + 1, 2 * hb - 1}, {x0 + bw + 1, 1}},
                  ToQColor(clBlack));
  }
  const QColor arrow = ToQColor(!isEnabled() || FReadOnly ? clGray : clBlack);
  const int xc = x0 + bw / 2, up = hb / 2 - 1, down = hb / 2 + hb;
  // Each pass adds a line one pixel wider on both sides: downwards for the upper arrow, upwards
  // for the lower one, so they mirror each other.
  for (int i = 0; i < 3; ++i) {
    PixelLine(p, xc - i, up + i, xc + 2 + i, up + i, arrow);
    PixelLine(p, xc - i, down - i, xc + 2 + i, down - i, arrow);
  }
}

void TNumIO2::PaintGauge(QPainter &p) const {
  const int gl = FGaugeLeftMarg, gw = FGaugeWidth, gh = FGaugeHeight;
  // Height 40, gauge 5 and margin 2 give a top of 40 - 8 + 2 = 34.
  const int gy = height() - GaugeZone() + FGaugeTopMarg;
  const QColor frame = ToQColor(FGaugeFrameSt == fsNone ? FGaugeColorBg : FGaugeColorFrm);
  PixelRectangle(p, gl, gy, gl + gw, gy + gh, frame, ToQColor(FGaugeColorBg));
  const QColor fill = ToQColor(!isEnabled() || FReadOnly ? clGray : FGaugeColor);
  const int filled = int(std::lround(gw * FModel.GaugeFraction()));
  PixelRectangle(p, gl, gy, gl + filled, gy + gh, fill, fill);
  if (FGaugeFrameSt == fsNone) return;
  const TColor outline = FGaugeFrameSt == fsSimple     ? FGaugeColorFrm
                         : FGaugeFrameSt == fsEmbossed ? FColWhiteLine
                                                       : FColGrayLine;
  // The outline is drawn again because the filled bar has covered part of it.
  PixelRectangle(p, gl, gy, gl + gw, gy + gh, ToQColor(outline));
  if (FGaugeFrameSt == fsSimple) return;
  const TColor dark = FColBlackLine, light = FColWhiteLine, grey = FColGrayLine;
  const TColor first = FGaugeFrameSt == fsLowered    ? dark
                       : FGaugeFrameSt == fsEmbossed ? grey
                                                     : light;
  const TColor second = FGaugeFrameSt == fsRaised     ? dark
                        : FGaugeFrameSt == fsEmbossed ? grey
                                                      : light;
  PixelPolyline(p, {{gl + 1, gy + gh - 2}, {gl + 1, gy + 1}, {gl + gw - 1, gy + 1}},
                ToQColor(first));
  PixelPolyline(p, {{gl + 1, gy + gh}, {gl + gw, gy + gh}, {gl + gw, gy}}, ToQColor(second));
}

// RenderImage hands in ty, so that the number shares its line with the captions.
void TNumIO2::PaintValueBox(QPainter &p, int ty) const {
  const int ls = FLeftSpace, tbw = FTextBoxWidth, bottom = height() - GaugeZone();
  // While typed, a text that is no number yet warns too.
  const bool warn = Warning();
  // Grey wins over the warning colours: a disabled or frozen field shows no warning.
  const bool grey = !isEnabled() || FFreezeBoxChecked;
  p.setBrush(ToQColor(grey ? clSilver : warn ? FColorWarnBG : FColorBoxBG));
  PaintFrame(p, FFreezeBoxChecked, ls, 0, ls + tbw + 2, bottom);
  if (FHideNumInEdi) return;
  const QString &buffer = FModel.Text();
  const QFontMetrics fm = p.fontMetrics();
  const int tw = fm.horizontalAdvance(buffer);
  const int cw =
      fm.horizontalAdvance(buffer.left(std::clamp(FModel.CaretPos(), 0, int(buffer.size()))));
  p.save();
  // Keeps a number wider than the box from running over the frame.
  p.setClipRect(QRect(QPoint(ls + 3, 2), QPoint(ls + tbw - 2, bottom - 4)));
  p.setPen(ToQColor(grey ? clGray : warn ? FColorWarnTxt : FColorBoxText));
  const int x = AlignedX(FAlignment, ls + 4, ls + tbw - tw - 2, ls + (tbw - tw) / 2 + 2);
  p.drawText(x, ty + fm.ascent(), buffer);
  p.restore();
  // Counted from the box's left edge and one pixel left of the character that follows: aligned
  // left the text starts at 4 and the caret, before the first character, stands at 3. Outside the
  // box it is not drawn.
  const int offset = AlignedX(FAlignment, cw + 3, tbw - tw - 3 + cw, cw + (tbw - tw) / 2 + 1);
  if (FCaretVisib && offset > 0 && offset < tbw)
    PixelLine(p, ls + offset, 3, ls + offset, bottom - 3, ToQColor(clBlack));
  if (FModel.HasSelection() && (hasFocus() || !FHideSel)) {
    const int x1 = std::clamp(PixelOfIndex(FModel.SelBegin()), ls, ls + tbw);
    const int x2 = std::clamp(PixelOfIndex(FModel.SelEnd()), ls, ls + tbw);
    p.save();
    // XOR with white inverts what is already painted, so the selected digits stay readable on any
    // background; the text must therefore be drawn first.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.fillRect(QRect(x1, 3, x2 - x1, bottom - 6), Qt::white);
    p.restore();
  }
}

QImage TNumIO2::RenderImage(qreal dpr) const {
  QImage image = NewPicture(size(), dpr, ToQColor(FColorOutBG));
  QPainter p(&image);
  p.setFont(font());
  const QFontMetrics fm = p.fontMetrics();
  // Centres the text in the row above the gauge: height 28, no gauge and a text height of 16 give
  // 6.
  const int gz = GaugeZone(), th = fm.height(), ty = (height() - gz - th) / 2;
  const int bw = FButVisible ? FButWidth + FButSpace : 0;
  const bool enabled = isEnabled();
  const int lw = fm.horizontalAdvance(FLeftText);
  CaptionOut(p, AlignedX(FLTAlignment, 7, FLeftSpace - lw - 5, (FLeftSpace - lw) / 2), ty,
             FLeftText, enabled, FColorOutText);
  if (FButVisible) PaintButtons(p);
  const int rw = fm.horizontalAdvance(FRightText), rl = FLeftSpace + bw + FTextBoxWidth;
  CaptionOut(p, AlignedX(FRTAlignment, rl + 7, width() - rw - 6, (width() - rl - rw) / 2 + rl + 1),
             ty, FRightText, enabled, FColorOutText);
  if (FFreezeBoxVisib) {
    const int fx = FreezeBoxX(), fy = FFreezeBoxTop, fs = FFreezeBoxSize;
    p.setBrush(ToQColor(enabled ? FColorBoxBG : clSilver));
    PaintFrame(p, enabled, fx, fy, fx + fs, fy + fs);
    if (FFreezeBoxChecked) {
      const int cx = fx + fs / 2, cy = fy + fs / 2;
      // The tick is drawn twice, one pixel apart, for a thicker stroke.
      for (int dx = 0; dx < 2; ++dx)
        PixelPolyline(p, {{cx - 4 + dx, cy + 1}, {cx - 2 + dx, cy + 3}, {cx + 4 + dx, cy - 3}},
                      ToQColor(clBlack));
    }
  }
  if (FGaugeVisib) PaintGauge(p);
  // Painted last, so the value box covers a caption that reaches into it.
  PaintValueBox(p, ty);
  return image;
}

void TNumIO2::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.drawImage(0, 0, RenderImage(devicePixelRatioF()));
}

void TNumIO2::Refused() {
  if (FBeep) QApplication::beep();
}

void TNumIO2::keyPressEvent(QKeyEvent *event) {
  const int key = event->key();
  // Modifier keys pressed alone go to the base class before anything else, so they neither hide
  // the note nor beep.
  if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta)
    return QWidget::keyPressEvent(event);
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  // A read-only field still lets its selection be copied.
  if (FReadOnly && !(ctrl && key == Qt::Key_C)) return;
  // A note of a number taken before speaks of what is no longer being typed.
  HideNumberNote();
  TNumEditOutcome outcome;
  QClipboard *clipboard = QApplication::clipboard();
  if (ctrl) {
    // The selection must reach the clipboard before ekCut is applied.
    if ((key == Qt::Key_C || key == Qt::Key_X) && FModel.HasSelection())
      clipboard->setText(FModel.SelectedText());
    if (key == Qt::Key_X)
      outcome = FModel.ApplyKey(ekCut);
    else if (key == Qt::Key_V)
      outcome = FModel.ApplyKey(ekPaste, clipboard->text());
    else if (key == Qt::Key_A)
      FModel.SelectAll();
    else if (key != Qt::Key_C)
      Refused();
  } else {
    switch (key) {
      case Qt::Key_Backspace:
        outcome = FModel.ApplyKey(ekBackspace);
        break;
      case Qt::Key_Tab:
        focusNextChild();
        return;
      case Qt::Key_End:
        outcome = FModel.ApplyKey(ekEnd);
        break;
      case Qt::Key_Home:
        outcome = FModel.ApplyKey(ekHome);
        break;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        Commit();
        // The window's default button may act on it too.
        return event->ignore();
      // The first Escape gives back the value taken before; the next one is the window's.
      case Qt::Key_Escape:
        if (!FModel.Restore()) return event->ignore();
        update();
        return;
      case Qt::Key_Up:
      case Qt::Key_Down:
        // A field with spin buttons steps; others move the caret.
        if (FButVisible) return SpinStep(key == Qt::Key_Up);
        outcome = FModel.ApplyKey(key == Qt::Key_Up ? ekLeft : ekRight);
        break;
      case Qt::Key_Left:
        outcome = FModel.ApplyKey(ekLeft);
        break;
      case Qt::Key_Right:
        outcome = FModel.ApplyKey(ekRight);
        break;
      case Qt::Key_Delete:
        outcome = FModel.ApplyKey(ekDelete);
        break;
      default:
        if (const QChar c = KeyChar(*event); !c.isNull())
          outcome = FModel.ApplyKey(ekChar, QString(c));
        else
          Refused();
    }
  }
  // A typed text is held until it is committed; only then does the window hear of it.
  if (outcome.Rejected) Refused();
  // The note needs the refused text; a key that was only rejected leaves it empty and gets just
  // the beep.
  if (!outcome.Refused.isEmpty())
    TellRefusedKey(this, outcome.Refused, RangeLow(), RangeHigh(), FModel.WrittenDecimals());
  FCaretVisib = true;
  update();
}

// SetValue is silent, so OnChange is fired here, at each step, even if the target equals the
// present value.
void TNumIO2::SpinStep(bool up) {
  SetValue(FModel.SpinTarget(up));
  Changed();
}

void TNumIO2::GaugeAt(int x) {
  // The position becomes a fraction of the gauge: margin 10, width 100 and x 35 give 0.25. A drag
  // may run one pixel past either end, so -0.01 and 1.01 occur too.
  SetValue(FModel.GaugeTarget(double(x - FGaugeLeftMarg) / FGaugeWidth));
  // Holds OnChange back until the button is released; a drag would otherwise fire it at every
  // move.
  FValueChanged = true;
}

void TNumIO2::mousePressEvent(QMouseEvent *event) {
  const int x = event->position().toPoint().x(), y = event->position().toPoint().y();
  const int rowBottom = height() - GaugeZone();
  if (!FReadOnly) FCaretVisib = true;
  // Any mouse button places the caret, also in a read-only field; what follows is for the left
  // button only.
  if (y > 0 && y < rowBottom) FModel.PlaceCaret(IndexAt(x));
  update();
  if (event->button() != Qt::LeftButton) return;
  if (FGaugeVisib && !FReadOnly && y > rowBottom && x >= FGaugeLeftMarg &&
      x <= FGaugeLeftMarg + FGaugeWidth)
    GaugeAt(x);
  const int x0 = ButtonLeft();
  // The upper half steps up: with a button height of 28, y 14 still goes up and 15 goes down.
  if (FButVisible && !FReadOnly && x > x0 && x < x0 + FButWidth && y > 0 && y < FButHeight)
    SpinStep(y <= FButHeight / 2);
  const int fx = FreezeBoxX();
  // Not tied to FReadOnly, since a checked box makes the field read-only and a second click must
  // be able to release it.
  if (FFreezeBoxVisib && x > fx && x < fx + FFreezeBoxSize && y > FFreezeBoxTop &&
      y < FFreezeBoxTop + FFreezeBoxSize) {
    const bool checked = !FFreezeBoxChecked;
    FFreezeBoxChecked = checked;
    FHideNumInEdi = FHideInputOnFreeze && checked;
    SetReadOnly(checked);
    update();
    Changed();
  }
}

void TNumIO2::mouseMoveEvent(QMouseEvent *event) {
  const int x = event->position().toPoint().x(), y = event->position().toPoint().y();
  // 2 is right of the value box, 1 the box itself and 0 the space left of it.
  FMouseAreaCode = x > FLeftSpace + FTextBoxWidth ? 2 : x > FLeftSpace ? 1 : 0;
  if (!(event->buttons() & Qt::LeftButton)) return;
  const int rowBottom = height() - GaugeZone();
  if (y > 0 && y < rowBottom) {
    const int index = IndexAt(x);
    // Dragging beyond the selection's start moves its end, otherwise its start: with 2 to 5
    // selected, index 4 sets the end to 4 and index 1 the start to 1.
    if (index > FModel.SelBegin())
      SetSelEnd(index);
    else
      SetSelBegin(index);
  } else if (FGaugeVisib && !FReadOnly && y > rowBottom && x >= FGaugeLeftMarg - 1 &&
             x <= FGaugeLeftMarg + FGaugeWidth + 1) {
    GaugeAt(x);
    // Reports the drag as it goes, with the modifiers held; OnChange follows once at release.
    if (OnGaugeChange) OnGaugeChange(this, event->modifiers(), Value());
  }
}

void TNumIO2::mouseReleaseEvent(QMouseEvent *event) {
  // Done before the test of button and position, so a gauge drag that ends outside the field still
  // fires OnChange. The flag is cleared first, so the handler does not find it still set.
  if (FValueChanged) {
    FValueChanged = false;
    Changed();
  }
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  setFocus(Qt::MouseFocusReason);
  if (!FReadOnly) RestartCaret();
  if (OnClick) OnClick(this);
}

// A double click on the value box selects the whole number; elsewhere it counts as a second
// click (a second spin step, a second flip of the freeze box).
void TNumIO2::mouseDoubleClickEvent(QMouseEvent *event) {
  mousePressEvent(event);
  const int x = event->position().toPoint().x(), y = event->position().toPoint().y();
  if (event->button() == Qt::LeftButton && x > FLeftSpace && x < FLeftSpace + FTextBoxWidth &&
      y > 0 && y < height() - GaugeZone())
    SelectAll();
}

// The wheel steps like the spin buttons when they are shown.
void TNumIO2::wheelEvent(QWheelEvent *event) {
  const int delta = event->angleDelta().y();
  // Ignored events go on to the parent, which may scroll. A delta of 0 comes from purely
  // horizontal wheel movement.
  if (!FButVisible || FReadOnly || delta == 0) return event->ignore();
  // One event is one step, however large its delta.
  SpinStep(delta > 0);
  event->accept();
}

// Arriving by the keyboard selects the number, as in every edit field.
void TNumIO2::focusInEvent(QFocusEvent *event) {
  QWidget::focusInEvent(event);
  const Qt::FocusReason reason = event->reason();
  // A click is left out, so the caret stays where the mouse put it.
  if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
      reason == Qt::ShortcutFocusReason)
    FModel.SelectAll();
  if (!FReadOnly) RestartCaret();
}

void TNumIO2::focusOutEvent(QFocusEvent *event) {
  QWidget::focusOutEvent(event);
  // A menu over the field leaves the typing open.
  if (!FReadOnly && event->reason() != Qt::PopupFocusReason) Commit();
}

bool TNumIO2::event(QEvent *event) {
  // Accepting the override makes Qt deliver Escape as a key press instead of running a shortcut
  // bound to it, so keyPressEvent can restore the value. When nothing is being typed, the shortcut
  // keeps its turn.
  if (event->type() == QEvent::ShortcutOverride &&
      static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && FModel.Editing()) {
    event->accept();
    return true;
  }
  if (event->type() == QEvent::ToolTip &&
      ShowRangeHint(this, *static_cast<QHelpEvent *>(event), RangeLow(), RangeHigh(),
                    FModel.WrittenDecimals()))
    return true;
  return QWidget::event(event);
}

void TNumIO2::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::FontChange) return;
  // Height and caption space both come from the font's metrics, so both are worked out again.
  if (FAutoSize) resize(width(), fontMetrics().height() + 6);
  FitLeftSpace();
}
