// Text placement, painting and settings of the rotated label.
#include "charts/rotlab.h"

#include "foundation/chartprims.h"
#include "foundation/colors.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <cmath>
#include <numbers>

namespace {
// Draws a caption turned around a reference point. Setters pass through Store or their own
// comparison, so OnRefresh runs only when a value really differs. Painting turns the reference
// point into the text origin with RotatedTextOffset, then moves and rotates the canvas there. With
// FAutoCenter on, Center supplies the reference point on a resize with a parent and in the
// position setters.
TColor SystemColor(QPalette::ColorRole role) {
  return QColorToTColor(QGuiApplication::palette().color(role));
}
}  // namespace

// The reference point lies at mid-height of the text, at its left end, middle or right end. The
// offset is this point, rotated and negated, with y running down. Centred with hw 30, hh 10 and 90
// degrees it is (-10, 30): the text starts below the point and runs upward.
QPoint RotatedTextOffset(TAlignment Alignment, int Angle, int hw, int hh) {
  const double r = Angle / 180.0 * std::numbers::pi, c = std::cos(r), s = std::sin(r);
  switch (Alignment) {
    case taLeftJustify:
      return {int(std::lround(-hh * s)), int(std::lround(-hh * c))};
    case taRightJustify:
      return {int(std::lround(-2 * hw * c - hh * s)), int(std::lround(2 * hw * s - hh * c))};
    default:
      return {int(std::lround(-hw * c - hh * s)), int(std::lround(hw * s - hh * c))};
  }
}

TRotLab::TRotLab(QObject *owner) : QObject(owner) {
  FBgColor = SystemColor(QPalette::Button);
  FFont = QFont(QStringLiteral("Arial"));
  FFont.setPointSize(11);
}

// Writes the fields directly instead of using the setters, so there is one refresh for all of them
// and the position is taken over even with FAutoCenter on.
void TRotLab::Assign(const TRotLab &Source) {
  FAutoCenter = Source.FAutoCenter;
  FFrameStyle = Source.FFrameStyle;
  FTextAngle = Source.FTextAngle;
  FTextPosX = Source.FTextPosX;
  FTextPosY = Source.FTextPosY;
  FAntiAlias = Source.FAntiAlias;
  if (OnRefresh) OnRefresh(false);
}

void TRotLab::DoDrawText(QPainter &Canvas) const {
  QFont font = FFont;
  font.setStyleStrategy(FAntiAlias ? QFont::PreferAntialias : QFont::NoAntialias);
  Canvas.setFont(font);
  Canvas.setBrush(Qt::NoBrush);
  // Measuring for the canvas's device keeps the offset matched to its resolution.
  const QFontMetrics fm(font, Canvas.device());
  const QPoint o = RotatedTextOffset(FAlignment, FTextAngle, fm.horizontalAdvance(FCaption) / 2,
                                     fm.height() / 2);
  auto write = [&](int x, int y, TColor color) {
    Canvas.save();
    Canvas.translate(x, y);
    // QPainter turns clockwise for positive angles, hence the minus sign. The translation must
    // come first, so that the text turns about its own origin.
    Canvas.rotate(-FTextAngle);
    Canvas.setPen(TColorToQColor(color));
    Canvas.drawText(0, fm.ascent(), FCaption);
    Canvas.restore();
  };
  const int x = FTextPosX + o.x(), y = FTextPosY + o.y();
  if (!FEnabled) {
    // A disabled label gets a light copy one pixel down and right, with the dark text over it; the
    // reverse order would cover the dark text.
    write(x + 1, y + 1, SystemColor(QPalette::Light));
    write(x, y, SystemColor(QPalette::Dark));
  } else {
    write(x, y, FFontColor);
  }
}

void TRotLab::Paint(QPainter &Canvas) const {
  if (!FVisible) return;
  if (!FTransparent) Canvas.fillRect(QRect(0, 0, FWidth, FHeight), TColorToQColor(FBgColor));
  DoDrawText(Canvas);
  // The frame comes last, so text reaching the edge does not cover it.
  DrawFrame(Canvas, FFrameStyle, 0, 0, FWidth - 1, FHeight - 1, 0xFFFFFF, 0xC0C0C0, 0x808080, 0, 0);
}

void TRotLab::Refresh() {
  if (OnRefresh) OnRefresh(!FTransparent);
}

void TRotLab::Center() {
  FTextPosX = FWidth / 2;
  FTextPosY = FHeight / 2;
}

// Shared by the setters that need no more than a comparison, an assignment and a refresh. An equal
// value causes no repaint.
template <class T>
void TRotLab::Store(T &field, const T &value) {
  if (field == value) return;
  field = value;
  Refresh();
}

void TRotLab::Resized(int AWidth, int AHeight, bool HasParent) {
  FWidth = std::max(AWidth, 0);
  FHeight = std::max(AHeight, 0);
  // The centre depends on the new size, so this follows the size fields and precedes the refresh.
  if (HasParent && FAutoCenter) Center();
  Refresh();
}

void TRotLab::SetCaption(const QString &value) {
  Store(FCaption, value);
}
void TRotLab::SetFont(const QFont &value) {
  Store(FFont, value);
}
void TRotLab::SetFontColor(TColor value) {
  Store(FFontColor, value);
}
void TRotLab::SetEnabled(bool value) {
  Store(FEnabled, value);
}
void TRotLab::SetVisible(bool value) {
  Store(FVisible, value);
}
void TRotLab::SetAlignment(TAlignment value) {
  Store(FAlignment, value);
}
void TRotLab::SetAntiAlias(bool value) {
  Store(FAntiAlias, value);
}
void TRotLab::SetColor(TColor value) {
  Store(FBgColor, value);
}
void TRotLab::SetFrameStyle(TFrameStyle value) {
  Store(FFrameStyle, value);
}
void TRotLab::SetTextAngle(int value) {
  Store(FTextAngle, value);
}
void TRotLab::SetTransparent(bool value) {
  Store(FTransparent, value);
}

void TRotLab::SetAutoCenter(bool value) {
  if (value == FAutoCenter) return;
  FAutoCenter = value;
  // Switching it on moves the point at once; switching it off leaves the point where it is.
  if (value) Center();
  Refresh();
}

void TRotLab::SetPosX(int value) {
  if (value == FTextPosX) return;
  if (FAutoCenter)
    Center();
  else
    FTextPosX = value;
  Refresh();
}

void TRotLab::SetPosY(int value) {
  if (value == FTextPosY) return;
  if (FAutoCenter)
    Center();
  else
    FTextPosY = value;
  Refresh();
}
