// The marking button and its four glyphs.
#include "exploration/markbutton.h"

#include "foundation/colors.h"
#include "shell/commdata.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Keeps a marking mode from 0 to 3 in a checkable tool button and redraws the icon whenever the
// mode changes. Clicks arrive through nextCheckState and program changes through SetMarkMode; both
// end in ShowGlyph, which paints the mode with Glyph. MouseAction turns the same mode into the
// chart's mouse action.
constexpr int GlyphSize = 20;

}  // namespace

TMarkButton::TMarkButton(QWidget *parent) : QToolButton(parent) {
  setCheckable(true);
  setAutoRaise(true);
  setIconSize(QSize(GlyphSize, GlyphSize));
  ShowGlyph();
}

void TMarkButton::SetMarkMode(int Mode) {
  FMarkMode = Mode >= 0 && Mode <= 3 ? Mode : 0;
  ShowGlyph();
  setChecked(true);
}

TMouseActMode TMarkButton::MouseAction() const {
  return FMarkMode == 2 || FMarkMode == 3 ? maDrawMTrace : maSelectRect;
}

// The base version is not called, since it would release a pressed button. Only the mode moves on,
// 3 wrapping to 0; an unpressed button keeps its mode.
void TMarkButton::nextCheckState() {
  if (isChecked()) {
    FMarkMode = (FMarkMode + 1) % 4;
    ShowGlyph();
    return;
  }
  setChecked(true);
}

void TMarkButton::resizeEvent(QResizeEvent *event) {
  QToolButton::resizeEvent(event);
  ShowGlyph();
}

void TMarkButton::ShowGlyph() {
  setIcon(QIcon(QPixmap::fromImage(Glyph(FMarkMode, GlyphSize))));
}

QImage TMarkButton::Glyph(int Mode, int Size) {
  QImage img(Size, Size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor colour = TColorToQColor(MarkedDataColors[Mode == 1 || Mode == 3 ? 1 : 0]);
  const double s = Size;
  // Three data points, two of them inside the outline.
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  for (const QPointF pt :
       {QPointF(0.40 * s, 0.45 * s), QPointF(0.62 * s, 0.60 * s), QPointF(0.85 * s, 0.15 * s)})
    p.drawEllipse(pt, s / 14, s / 14);
  // The width is a tenth of the size but at least 1, so small glyphs keep a visible outline.
  QPen pen(colour, std::max(1.0, s / 10));
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  if (Mode == 2 || Mode == 3) {
    QPainterPath lasso;
    lasso.moveTo(0.15 * s, 0.45 * s);
    lasso.cubicTo(0.10 * s, 0.10 * s, 0.75 * s, 0.20 * s, 0.85 * s, 0.55 * s);
    lasso.cubicTo(0.95 * s, 0.90 * s, 0.30 * s, 0.95 * s, 0.15 * s, 0.45 * s);
    p.drawPath(lasso);
  } else {
    pen.setStyle(Qt::DashLine);
    // The painter holds its own copy of the pen, so the dashed style needs a second setPen.
    p.setPen(pen);
    p.drawRect(QRectF(0.15 * s, 0.25 * s, 0.65 * s, 0.60 * s));
  }
  return img;
}
