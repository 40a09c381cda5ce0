// TOnOffBut: state, groups, mouse and painting of the toggle button.
#include "controls/onoffbut.h"

#include "controls/drawing/controlcolors.h"
#include "controls/drawing/pixelpaint.h"
#include "foundation/chartprims.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

using namespace VclColors;

namespace {

// The default user glyphs: a cross when off, a circle when on, grey when disabled.
QImage DefaultUserGlyph(bool on, bool enabled) {
  QImage img(20, 20, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised memory, so it is cleared before only the lines of the glyph
  // are drawn.
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setPen(enabled ? Qt::black : Qt::gray);
  if (on) {
    p.drawEllipse(QRect(5, 5, 10, 10));
  } else {
    p.drawLine(0, 0, 19, 19);
    p.drawLine(19, 0, 0, 19);
  }
  return img;
}

// The glyph colour 0xEBBEEB becomes see-through.
QImage WithTransparency(QImage img) {
  // ARGB32 stores plain, unpremultiplied 32-bit pixels, which makes both the QRgb cast below and
  // the exact colour comparison valid.
  img = img.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = qRgb(0xEB, 0xBE, 0xEB);
  for (int y = 0; y < img.height(); ++y) {
    auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
    // The mask drops the alpha byte, so a pixel of the key colour matches at any opacity; writing
    // 0 makes it fully transparent.
    for (int x = 0; x < img.width(); ++x)
      if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF)) line[x] = 0;
  }
  return img;
}

}  // namespace

// LoadGlyphs runs with the default style oobsColSlideLR, whose 60x36 sheet gives a 30x18 glyph, so
// the glyph size is known before any Center call divides up the space around it.
TOnOffBut::TOnOffBut(QWidget *owner)
    : QWidget(owner),
      FColorBakG(clBtnFace),
      FColBlackLine(clBlack),
      FColGrayLine(0x808080),
      FColWhiteLine(0xFFFFFF) {
  for (int on = 0; on < 2; ++on)
    for (int enabled = 0; enabled < 2; ++enabled)
      FUserImg[on][enabled] = DefaultUserGlyph(on, enabled);
  LoadGlyphs();
  resize(100, 50);
}

// In a group (index not 0) without FAllowAllOff, switching off is refused; such a button goes off
// only when another one of its group goes on. FOnOff is stored before NotifyGroup because the
// other buttons read it from the sender.
void TOnOffBut::SetOnOff(bool Value) {
  if (Value == FOnOff || (FGroupIndex != 0 && !FAllowAllOff && !Value)) return;
  FOnOff = Value;
  update();
  if (FOnOff) NotifyGroup();
}

// The lower-case setEnabled is Qt's own; RenderImage asks isEnabled() and not FEnabled, so both
// have to be set.
void TOnOffBut::SetEnabled(bool Value) {
  FEnabled = Value;
  setEnabled(Value);
  update();
}

// The order matters: LoadGlyphs sets the glyph size of the new style, and Center computes the
// offsets from it.
void TOnOffBut::SetButtonStyle(TOnOffButStyle Value) {
  FButStyle = Value;
  LoadGlyphs();
  if (FAutoCenter) Center();
  update();
}

void TOnOffBut::SetAutoCenter(bool Value) {
  if (Value == FAutoCenter) return;
  FAutoCenter = Value;
  if (Value) Center();
  update();
}

// The offset is capped at the widget's width, so 150 in a button 100 wide is stored as 100.
void TOnOffBut::SetLeftSpace(int Value) {
  if (Value < 0 || Value == FLeftSpace) return;
  if (FAutoCenter)
    Center();
  else
    FLeftSpace = std::min(Value, width());
  update();
}

void TOnOffBut::SetTopSpace(int Value) {
  if (Value < 0 || Value == FTopSpace) return;
  if (FAutoCenter)
    Center();
  else
    FTopSpace = std::min(Value, height());
  update();
}

// Joining a group while on switches the others of that group off, and each of them takes over this
// button's FAllowAllOff.
void TOnOffBut::SetGroupIndex(int Value) {
  FGroupIndex = Value;
  NotifyGroup();
}

void TOnOffBut::SetAllowAllOff(bool Value) {
  FAllowAllOff = Value;
  NotifyGroup();
}

// The state is written directly, since SetOnOff would refuse to switch off a grouped button
// without FAllowAllOff.
void TOnOffBut::SetMode(TOOButMode Value) {
  FMode = Value;
  if (Value == oobmSpeedBut) FOnOff = false;
  update();
}

void TOnOffBut::SetColorScheme(TColorScheme Value) {
  FColorScheme = Value;
  SchemeLineColors(Value, FColGrayLine, FColWhiteLine);
  update();
}

void TOnOffBut::SetUserGlyph(const QImage &Img) {
  FButStyle = oobsUser;
  const QImage img = WithTransparency(Img);
  // Integer halves: a 40x40 picture gives four 20x20 glyphs, and an odd last column or row is
  // dropped. Column 0 goes to index on = 1 and row 0 to enabled = 1, the layout that GlyphSheet
  // draws too.
  FGlyphWidth = img.width() / 2;
  FGlyphHeight = img.height() / 2;
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 2; ++col)
      FUserImg[col == 0][row == 0] =
          img.copy(col * FGlyphWidth, row * FGlyphHeight, FGlyphWidth, FGlyphHeight);
}

bool TOnOffBut::LoadUserGlyph(const QString &FName) {
  QImage img;
  // At least two pixels each way are needed, or a quarter of the picture would be empty.
  if (!img.load(FName) || img.width() < 2 || img.height() < 2) return false;
  SetUserGlyph(img);
  return true;
}

void TOnOffBut::Assign(const TOnOffBut &Source) {
  FLeftSpace = Source.FLeftSpace;
  FTopSpace = Source.FTopSpace;
  FAutoCenter = Source.FAutoCenter;
  FLeftText = Source.FLeftText;
  FTopText = Source.FTopText;
  FBottomText = Source.FBottomText;
  FRightText = Source.FRightText;
  FLTAlignment = Source.FLTAlignment;
  FTTAlignment = Source.FTTAlignment;
  FBTAlignment = Source.FBTAlignment;
  FRTAlignment = Source.FRTAlignment;
  FFrameStyle = Source.FFrameStyle;
  FColorBakG = Source.FColorBakG;
  FColBlackLine = Source.FColBlackLine;
  FColGrayLine = Source.FColGrayLine;
  FColWhiteLine = Source.FColWhiteLine;
  FColorScheme = Source.FColorScheme;
  FOnOff = Source.FOnOff;
  FUserImg = Source.FUserImg;
  FButStyle = Source.FButStyle;
  FMouseAction = Source.FMouseAction;
  FColorTxt = Source.FColorTxt;
  FGlyphWidth = Source.FGlyphWidth;
  FGlyphHeight = Source.FGlyphHeight;
  FTransParent = Source.FTransParent;
  // Comes last because it also asks for the repaint that shows all the fields copied above. The
  // glyph size was copied along with the style, so LoadGlyphs is not needed.
  SetEnabled(Source.FEnabled);
}

// The drawn styles take their sheet's glyph size; the user style keeps the size it has.
void TOnOffBut::LoadGlyphs() {
  if (FButStyle == oobsUser) {
    if (FGlyphWidth == 0) {
      FGlyphWidth = FUserImg[1][1].width();
      FGlyphHeight = FUserImg[1][1].height();
    }
    return;
  }
  // The sheet holds two glyphs across and two down, so one glyph is half of it each way: 60x36
  // becomes 30x18.
  const QSize sheet = GlyphSheetSize(FButStyle);
  FGlyphWidth = sheet.width() / 2;
  FGlyphHeight = sheet.height() / 2;
}

// For example, a 30x18 glyph in a 100x50 button gets a left space of 35 and a top space of 16.
void TOnOffBut::Center() {
  FLeftSpace = (width() - FGlyphWidth) / 2;
  FTopSpace = (height() - FGlyphHeight) / 2;
}

// Index 0 means no group, and without a parent there are no siblings to tell. The list found
// includes this button itself, which GroupNotification skips.
void TOnOffBut::NotifyGroup() {
  if (FGroupIndex == 0 || !parentWidget()) return;
  for (TOnOffBut *b : parentWidget()->findChildren<TOnOffBut *>(Qt::FindDirectChildrenOnly))
    b->GroupNotification(FGroupIndex, this);
}

// FOnOff is cleared directly because SetOnOff would refuse it without FAllowAllOff. The receiver
// sends nothing on, so one change makes one round through the group. A negative index is never
// matched.
void TOnOffBut::GroupNotification(int groupIndex, TOnOffBut *sender) {
  if (sender == this || FGroupIndex < 0 || FGroupIndex != groupIndex) return;
  if (FOnOff && sender->FOnOff) {
    FOnOff = false;
    update();
  }
  FAllowAllOff = sender->FAllowAllOff;
}

// Decides for press and release alike, each at its own position: oomaPlain takes the whole widget,
// oomaFocused only the glyph's area, oomaNone nothing.
bool TOnOffBut::MouseActs(const QPoint &pos, Qt::MouseButton button) const {
  if (button != Qt::LeftButton || FMouseAction == oomaNone) return false;
  if (FMouseAction == oomaPlain) return true;
  return pos.x() > FLeftSpace && pos.x() < FLeftSpace + FGlyphWidth && pos.y() > FTopSpace &&
         pos.y() < FTopSpace + FGlyphHeight;
}

void TOnOffBut::mousePressEvent(QMouseEvent *event) {
  QWidget::mousePressEvent(event);
  if (!MouseActs(event->position().toPoint(), event->button())) return;
  // A lit button of a group without FAllowAllOff stays lit when pressed; the release still calls
  // OnClick.
  if (FGroupIndex != 0 && FOnOff && !FAllowAllOff) return;
  FOnOff = !FOnOff;
  update();
  if (FOnOff) NotifyGroup();
}

void TOnOffBut::mouseReleaseEvent(QMouseEvent *event) {
  QWidget::mouseReleaseEvent(event);
  if (!MouseActs(event->position().toPoint(), event->button())) return;
  // A speed button is off again before OnClick runs, so a handler reading OnOff() gets false; a
  // normal button shows the state the press left.
  if (FMode == oobmSpeedBut) {
    FOnOff = false;
    update();
  }
  if (OnClick) OnClick(this);
}

void TOnOffBut::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // A button without a parent keeps its offsets when resized, even with FAutoCenter.
  if (FAutoCenter && parentWidget()) Center();
  update();
}

QSize TOnOffBut::minimumSizeHint() const {
  const QFontMetrics fm(font());
  const auto room = [&fm](const QString &s, int margin) {
    return s.isEmpty() ? 0 : fm.horizontalAdvance(s) + margin;
  };
  // The margins match RenderImage: a left text keeps 4 pixels to the edge and 3 to the glyph, a
  // right one 4 on both sides. A centred glyph needs the wider side twice: glyph 30 and a left
  // text of 40 give 30 + 2 * 47 = 124.
  const int left = room(FLeftText, 7), right = room(FRightText, 8);
  const int across = FAutoCenter ? FGlyphWidth + 2 * std::max(left, right)
                                 : std::max(FLeftSpace, left) + FGlyphWidth + right;
  const int width = std::max({across, room(FTopText, 8), room(FBottomText, 8), FGlyphWidth + 2});
  // Text height plus the 4 pixel gap to the glyph and 1 pixel at the edge.
  const int up = FTopText.isEmpty() ? 1 : fm.height() + 5;
  const int down = FBottomText.isEmpty() ? 1 : fm.height() + 5;
  const int height = FAutoCenter ? FGlyphHeight + 2 * std::max(up, down)
                                 : std::max(FTopSpace, up) + FGlyphHeight + down;
  return {width, height};
}

QImage TOnOffBut::RenderImage(qreal dpr) const {
  const QColor fill = FTransParent ? QColor(Qt::transparent) : ToQColor(FColorBakG);
  QImage image = NewPicture(size(), dpr, fill);
  QPainter p(&image);
  p.setFont(font());
  const QFontMetrics fm = p.fontMetrics();
  const int h = fm.height(), LS = FLeftSpace, TS = FTopSpace, GW = FGlyphWidth, GH = FGlyphHeight,
            W = width();
  const bool enabled = isEnabled();
  auto text = [&](const QString &s, TAlignment a, int left, int right, int center, int y) {
    if (s.isEmpty()) return;
    const int x = a == taLeftJustify ? left : a == taRightJustify ? right : center;
    const int base = y + fm.ascent();
    // An enabled text gets its own background unless transparent. A disabled one is drawn in white
    // one pixel down and right first, so that the grey text lies over it and looks engraved.
    if (enabled) {
      if (!FTransParent) p.fillRect(QRect(x, y, fm.horizontalAdvance(s), h), fill);
      p.setPen(ToQColor(FColorTxt));
    } else {
      p.setPen(Qt::white);
      p.drawText(x + 1, base + 1, s);
      p.setPen(ToQColor(0x808080));
    }
    p.drawText(x, base, s);
  };
  auto width = [&](const QString &s) { return fm.horizontalAdvance(s); };
  // Centres the side texts on the glyph's height: glyph 18 and text 14 put them 2 pixels below its
  // top space.
  const int sideY = TS + (GH - h) / 2;
  // With a left space of 35 and a text 20 wide, x is 4 left-justified, 12 right-justified and 7
  // centred.
  text(FLeftText, FLTAlignment, 4, LS - width(FLeftText) - 3, (LS - width(FLeftText)) / 2, sideY);
  text(FRightText, FRTAlignment, LS + GW + 4, W - 4 - width(FRightText),
       LS + GW + 1 + (W - LS - GW - width(FRightText)) / 2, sideY);
  text(FTopText, FTTAlignment, 4, W - 4 - width(FTopText), LS + (GW - width(FTopText)) / 2,
       TS - h - 4);
  text(FBottomText, FBTAlignment, 4, W - 4 - width(FBottomText), LS + (GW - width(FBottomText)) / 2,
       TS + GH + 4);
  const QRect glyph(LS + 1, TS + 1, GW, GH);
  if (FButStyle == oobsUser)
    p.drawImage(glyph, FUserImg[FOnOff][enabled]);
  else
    DrawGlyph(p, FButStyle, glyph, FOnOff, enabled);
  // The frame is drawn last, over any text or glyph that reaches the border.
  DrawFrame(p, FFrameStyle, 0, 0, W - 1, height() - 1, 0xFFFFFF, 0xC0C0C0, 0x808080, 0, 0);
  return image;
}

void TOnOffBut::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.drawImage(0, 0, RenderImage(devicePixelRatioF()));
}
