// TNumLab: painting of the numeric label.
#include "controls/numlab.h"

#include "controls/drawing/controlcolors.h"
#include "controls/drawing/pixelpaint.h"
#include "foundation/chartprims.h"

#include <QMouseEvent>
#include <QPainter>

using namespace VclColors;

// Draws a framed value box between two captions into an off-screen image and then copies that
// image to the widget. No text is kept ready: every rendering of a label that isn't empty formats
// the stored value anew, hands it to the OnBeforeDisplay handler and measures it against the box.
// Changes that can move the box or alter the size hint end in Relayout, by way of FitLeftSpace
// when the left caption's room is affected. Mouse moves are sorted by the same left space and box
// width that painting uses.
TNumLab::TNumLab(QWidget *owner)
    : QWidget(owner),
      FColorLabBakG(clBtnFace),
      FColorLabText(clBlack),
      FColorOutBakG(clBtnFace),
      FColorOutText(clBlack),
      FColBlackLine(clBlack),
      FColGrayLine(clGray),
      FColWhiteLine(clWhite) {
  resize(160, 28);
  // Without tracking, moves would arrive only while a button is held and the area code would go
  // stale on plain hovering.
  setMouseTracking(true);
}

void TNumLab::SetPrecision(int Value) {
  if (Value != FFormat.Precision && Value >= 0)
    StoreAndUpdate(this, FFormat.Precision, std::min(Value, 15));
}

void TNumLab::SetLeftSpace(int Value) {
  if (Value < 0) return;
  // The wish is kept apart from the effective FLeftSpace, so the space can return to it once a
  // long caption gets shorter. The cap uses the width at the time of the call.
  FLeftSpaceSet = std::min(Value, width());
  FitLeftSpace();
}

void TNumLab::SetLabelWidth(int Value) {
  if (Value == FLabWidth) return;
  FLabWidth = Value;
  Relayout();
}

void TNumLab::SetLeftText(const QString &Value) {
  if (Value == FLeftText) return;
  FLeftText = Value;
  FitLeftSpace();
}

void TNumLab::SetRightText(const QString &Value) {
  if (Value == FRightText) return;
  FRightText = Value;
  Relayout();
}

void TNumLab::FitLeftSpace() {
  // Depends on the font, the left text and the set space, so a change to any of the three has to
  // come through here.
  FLeftSpace = LeftSpaceForCaption(fontMetrics(), FLeftText, FLeftSpaceSet);
  Relayout();
}

void TNumLab::Relayout() {
  updateGeometry();
  update();
}

QSize TNumLab::sizeHint() const {
  const QFontMetrics fm = fontMetrics();
  // The 13 pixels are the gap of 7 before a left-justified right caption plus the margin of 6
  // after a right-justified one, as in RenderImage.
  const int right = FRightText.isEmpty() ? 2 : fm.horizontalAdvance(FRightText) + 13;
  return {FLeftSpace + FLabWidth + right, fm.height() + 6};
}

void TNumLab::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) FitLeftSpace();
}

void TNumLab::SetColorScheme(TColorScheme Value) {
  if (Value == FColorScheme) return;
  FColorScheme = Value;
  SchemeLineColors(Value, FColGrayLine, FColWhiteLine);
  update();
}

void TNumLab::SetEnabled(bool Value) {
  FEnabled = Value;
  setEnabled(Value);
  update();
}

void TNumLab::Assign(const TNumLab &Source) {
  // The whole format is copied and the three settings that belong to this label are then put back.
  const TNumLabFormat keep = FFormat;
  FFormat = Source.FFormat;
  FFormat.Comma = keep.Comma;
  FFormat.ForcePlusSign = keep.ForcePlusSign;
  FFormat.DTFormat = keep.DTFormat;
  FLeftSpaceSet = Source.FLeftSpaceSet;
  FEmpty = Source.FEmpty;
  FLabWidth = Source.FLabWidth;
  FLeftText = Source.FLeftText;
  FRightText = Source.FRightText;
  FFrameStyle = Source.FFrameStyle;
  FAlignment = Source.FAlignment;
  FLTAlignment = Source.FLTAlignment;
  FRTAlignment = Source.FRTAlignment;
  FLabValue = Source.FLabValue;
  FTransParent = Source.FTransParent;
  FColorLabBakG = Source.FColorLabBakG;
  FColorLabText = Source.FColorLabText;
  FColorOutBakG = Source.FColorOutBakG;
  FColorOutText = Source.FColorOutText;
  FColBlackLine = Source.FColBlackLine;
  FColGrayLine = Source.FColGrayLine;
  FColWhiteLine = Source.FColWhiteLine;
  FColorScheme = Source.FColorScheme;
  // The effective left space is recomputed, not copied, because the font is not taken over and the
  // caption may need a different width here.
  FitLeftSpace();
}

QString TNumLab::DisplayedText() const {
  QString text = NumLabValueText(FLabValue, FFormat);
  // The handler runs before the width test, so a text it lengthens can still be replaced by the
  // indicator.
  if (OnBeforeDisplay) OnBeforeDisplay(const_cast<TNumLab *>(this), text);
  // With the default box of 80, texts up to 74 pixels wide are shown. The indicator itself is not
  // measured; the clip in RenderImage cuts it if need be.
  if (FFormat.DisplayType != dtState && fontMetrics().horizontalAdvance(text) > FLabWidth - 6)
    text = FFormat.OverflowIndicator;
  return text;
}

QImage TNumLab::RenderImage(qreal dpr) const {
  const int H = height(), W = width(), ls = FLeftSpace, lw = FLabWidth;
  QImage image = NewPicture(size(), dpr, ToQColor(FTransParent ? clWhite : FColorOutBakG));
  QPainter p(&image);
  p.setFont(font());
  const QFontMetrics fm = p.fontMetrics();
  const int ty = (H - fm.height()) / 2, base = ty + fm.ascent();
  // isEnabled is also false when a parent is disabled, which FEnabled would not tell.
  const bool enabled = isEnabled();
  auto caption = [&](const QString &text, int x, int lightShift) {
    if (enabled) {
      p.setPen(ToQColor(FColorOutText));
      p.drawText(x, base, text);
      return;
    }
    // A disabled caption looks engraved: the white copy, one pixel lower and shifted sideways,
    // must come first so that the gray one lies over it.
    p.setPen(ToQColor(clWhite));
    p.drawText(x + lightShift, base + 1, text);
    p.setPen(ToQColor(clGray));
    p.drawText(x, base, text);
  };
  const int leftW = fm.horizontalAdvance(FLeftText), rightW = fm.horizontalAdvance(FRightText);
  const int lx = FLTAlignment == taLeftJustify    ? 7
                 : FLTAlignment == taRightJustify ? ls - leftW - 5
                                                  : (ls - leftW) / 2;
  caption(FLeftText, lx, 1);
  // With a width of 160, left space 35, box 80 and a caption 20 wide, x is 122 for left, 134 for
  // right and 128 for centered.
  const int rx = FRTAlignment == taLeftJustify    ? ls + lw + 7
                 : FRTAlignment == taRightJustify ? W - rightW - 6
                                                  : (W - ls - lw - rightW) / 2 + ls + lw + 1;
  caption(FRightText, rx, FRTAlignment == taRightJustify ? -1 : 1);
  DrawFrame(p, FFrameStyle, ls + 1, 0, ls + lw, H - 2, clWhite, clSilver, 0x808080, clBlack,
            clBlack);
  if (!FEmpty) {
    // Both corners are inclusive, so the area is FLabWidth - 4 wide and stays inside the frame.
    const QRect clip(QPoint(ls + 3, 2), QPoint(ls + lw - 2, H - 4));
    p.fillRect(clip, ToQColor(FColorLabBakG));
    const QString text = DisplayedText();
    const int w = fm.horizontalAdvance(text);
    const int x = FAlignment == taLeftJustify    ? ls + 4
                  : FAlignment == taRightJustify ? ls + lw - w - 2
                                                 : ls + (lw - w) / 2 + 2;
    // Set only after the captions and the frame are drawn, since they lie outside it; it keeps
    // long state texts off the frame.
    p.setClipRect(clip);
    p.setPen(ToQColor(enabled ? FColorLabText : clBtnShadow));
    p.drawText(x, base, text);
  }
  // Painting has to end before the pixels are changed directly below.
  p.end();
  if (FTransParent) {
    // White lets the parent through, as the picture is combined with it by AND.
    const QRect box(QPoint(int((ls + 2) * dpr), int(2 * dpr)),
                    QPoint(int((ls + lw) * dpr) - 1, int((H - 2) * dpr) - 1));
    // The loop runs over device pixels, hence the scaled box: at ratio 2 with left space 35 and
    // box 80 it spans columns 74 to 229. Only opaque pure white is cleared, so blended glyph edges
    // stay.
    for (int y = 0; y < image.height(); ++y) {
      auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x)
        if (line[x] == 0xFFFFFFFF && !box.contains(x, y)) line[x] = 0;
    }
  }
  return image;
}

void TNumLab::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.drawImage(0, 0, RenderImage(devicePixelRatioF()));
}

void TNumLab::mouseMoveEvent(QMouseEvent *event) {
  const int x = event->position().toPoint().x();
  // With left space 35 and box 80, x up to 35 gives 0, 36 to 115 gives 1 and anything beyond gives
  // 2.
  FMouseAreaCode = x > FLeftSpace + FLabWidth ? 2 : x > FLeftSpace ? 1 : 0;
  QWidget::mouseMoveEvent(event);
}
