// TProgBar: the picture.
#include "controls/drawing/controlcolors.h"
#include "controls/drawing/pixelpaint.h"
#include "controls/progbar/progbar.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Bars far beyond the range are cut well outside any control.
constexpr double MaxBarLength = 1e6;

// Draws the whole bar into an image, which the paint event then copies to the widget. The value is
// first turned into a length L in pixels out of the available length E, and the bar and its grid
// are drawn from that. Layers go from back to front: margin colour, background, picture, bar,
// grid, inner frame, outer frame and text, so changing the order changes what is hidden. Right and
// bottom bounds are exclusive in the frame and margin arithmetic.
struct TFrameColors {
  QColor black, grey, white, margin;
};

// Draws a frame two pixels wide, except for fsSimple with one and fsNone with nothing. The bounds
// x2 and y2 lie one past the last pixel, so a widget of 300 x 28 is passed as 0, 0, 300, 28.
void DrawBarFrame(QPainter &p, TFrameStyle style, int x1, int y1, int x2, int y2,
                  const TFrameColors &c) {
  auto outline = [&](int a1, int b1, int a2, int b2, const QColor &color) {
    PixelPolyline(p, {{a1, b1}, {a2 - 1, b1}, {a2 - 1, b2 - 1}, {a1, b2 - 1}, {a1, b1}}, color);
  };
  auto bevel = [&](const QColor &dark, const QColor &light) {
    PixelPolyline(p, {{x1 + 1, y2 - 3}, {x1 + 1, y1 + 1}, {x2 - 1, y1 + 1}}, dark);
    PixelPolyline(p, {{x1 + 1, y2 - 1}, {x2 - 1, y2 - 1}, {x2 - 1, y1}}, light);
    // Drawn last because the dark line crosses the column x2 - 2, which belongs to the grey
    // outline.
    outline(x1, y1, x2 - 1, y2 - 1, c.grey);
  };
  switch (style) {
    case fsNone:
      return;
    case fsSimple:
      outline(x1, y1, x2, y2, c.grey);
      return;
    case fsLowered:
      bevel(c.black, c.white);
      break;
    case fsRaised:
      bevel(c.white, c.black);
      break;
    case fsEmbossed:
      // Two outlines shifted by one pixel; the second wins where they cross.
      outline(x1 + 1, y1 + 1, x2, y2, c.grey);
      outline(x1, y1, x2 - 1, y2 - 1, c.white);
      break;
    case fsEngraved:
      outline(x1 + 1, y1 + 1, x2, y2, c.white);
      outline(x1, y1, x2 - 1, y2 - 1, c.grey);
      break;
  }
  // The shifted lines leave the bottom left and top right corners out of the shape, so these get
  // the margin colour. fsSimple returns earlier because its outline runs through both corners.
  p.fillRect(x1, y2 - 1, 1, 1, c.margin);
  p.fillRect(x2 - 1, y1, 1, 1, c.margin);
}

}  // namespace

// Needs E > 0, which RenderImage checks, since the gradient divides by E. For a gradient, an L of
// zero or less draws nothing.
void TProgBar::PaintBar(QPainter &p, int L, int E) const {
  const int W = width(), H = height();
  const int left = FMarginLeft, right = W - FMarginRight, top = FMarginTop,
            bottom = H - FMarginBottom;
  if (!FColorGrad) {
    const QColor c = ToQColor(FBarColorArray[0]);
    switch (FDirection) {
      case dirRightward:
        PixelRectangle(p, left, top, left + L, bottom, c, c);
        break;
      case dirLeftward:
        PixelRectangle(p, right - L, top, right, bottom, c, c);
        break;
      case dirUpward:
        PixelRectangle(p, left, bottom - L, right, bottom, c, c);
        break;
      case dirDownward:
        PixelRectangle(p, left, top, right, top + L, c, c);
        break;
    }
    return;
  }
  // The table index of the bar's tip when the table spans E; cgmMove adds the difference to 1023
  // so that the tip gets the last colour.
  const int shift = RoundInt((L - 1) * 1023.0 / E);
  for (int i = 0; i < L; ++i) {
    int k = FColorMapMode == cgmStretch ? RoundInt(i * 1023.0 / L) : RoundInt(i * 1023.0 / E);
    if (FColorMapMode == cgmMove) k += 1023 - shift;
    // A bar longer than E would leave the table: with E = 100, pixel 150 in cgmCover gives 1535,
    // which becomes 1023.
    const QColor c = ToQColor(FBarColorArray[std::clamp(k, 0, NrOfBarColors - 1)]);
    switch (FDirection) {
      case dirRightward:
        PixelLine(p, left + i, top, left + i, bottom, c);
        break;
      // The bound right is exclusive, so the first line is at right - 1.
      case dirLeftward:
        PixelLine(p, right - 1 - i, top, right - 1 - i, bottom, c);
        break;
      case dirUpward:
        PixelLine(p, left, bottom - 1 - i, right, bottom - 1 - i, c);
        break;
      case dirDownward:
        PixelLine(p, left, top + i, right, top + i, c);
        break;
    }
  }
}

void TProgBar::PaintGrid(QPainter &p, int L) const {
  // Besides hiding a grid too dense to see, this keeps the loops finite, as a step of 0 would
  // never end.
  if (FGridDist < 2) return;
  const int W = width(), H = height();
  const int left = FMarginLeft, right = W - FMarginRight, top = FMarginTop,
            bottom = H - FMarginBottom;
  const QColor c = ToQColor(FColorGrid);
  switch (FDirection) {
    case dirRightward:
      // Lines start at the base of the bar and stop at its tip: L = 50 and a distance of 20 give
      // lines at 0, 20 and 40 from the left margin.
      for (int x = left; x <= left + L; x += FGridDist) PixelLine(p, x, top, x, bottom, c);
      break;
    case dirLeftward:
      for (int x = right; x >= right - L; x -= FGridDist) PixelLine(p, x, top, x, bottom, c);
      break;
    case dirUpward:
      for (int y = bottom - 1; y >= bottom - L; y -= FGridDist) PixelLine(p, left, y, right, y, c);
      break;
    case dirDownward:
      for (int y = top; y <= top + L; y += FGridDist) PixelLine(p, left, y, right, y, c);
      break;
  }
}

void TProgBar::PaintText(QPainter &p) const {
  // Must come before fontMetrics, which measures with the painter's current font.
  p.setFont(font());
  const QString text = ValueText();
  const QFontMetrics fm = p.fontMetrics();
  const int hw = fm.horizontalAdvance(text) / 2, hh = fm.height() / 2;
  const double a = FTextAngle * std::numbers::pi / 180;
  // Distance along the text from its start to the anchor point.
  const int k = FAlignment == taLeftJustify ? 0 : FAlignment == taCenter ? hw : 2 * hw;
  // Finds the top left corner of the text so that the anchor lands on the text position after the
  // rotation. With position 14, 14, hw = 20, hh = 8 and centring, angle 0 gives -6, 6 and angle 90
  // gives 6, 34.
  const int x = FTextPosX + RoundInt(-k * std::cos(a) - hh * std::sin(a));
  const int y = FTextPosY + RoundInt(k * std::sin(a) - hh * std::cos(a));
  p.save();
  p.translate(x, y);
  // Qt turns clockwise for positive angles, hence the minus sign.
  p.rotate(-FTextAngle);
  p.setPen(palette().color(QPalette::WindowText));
  // drawText takes the baseline, so the ascent moves the top of the text to the origin.
  p.drawText(0, fm.ascent(), text);
  p.restore();
}

QImage TProgBar::RenderImage(qreal dpr) const {
  const int W = width(), H = height();
  QImage image = NewPicture(size(), dpr, ToQColor(FColorMargin));
  QPainter p(&image);
  // A QRect made from two points includes both, hence the - 1: a 300 x 28 widget with margins of 4
  // has an inner area of 292 x 20.
  const QRect inner(QPoint(FMarginLeft, FMarginTop),
                    QPoint(W - FMarginRight - 1, H - FMarginBottom - 1));
  p.fillRect(inner, ToQColor(FColorBakG));
  // The picture is scaled to the inner area; the background colour shows through where it is
  // transparent.
  if (!FBakGndFile.isEmpty() && !AuxBmp.isNull()) p.drawImage(inner, AuxBmp);
  const bool across = FDirection == dirLeftward || FDirection == dirRightward;
  const int E = across ? W - FMarginLeft - FMarginRight : H - FMarginTop - FMarginBottom;
  const double range = FProgMax - FProgMin;
  // With E = 292 and a value of 10 in 0..100 this gives 29.2, so L is 29.
  const double length = range != 0.0 ? E * (FProgValue - FProgMin) / range : 0.0;
  // NaN and infinity count as 0, and the clamp keeps the number small enough for an int before
  // rounding.
  const int L =
      std::isfinite(length) ? RoundInt(std::clamp(length, -MaxBarLength, MaxBarLength)) : 0;
  if (E > 0) PaintBar(p, L, E);
  PaintGrid(p, L);
  const TFrameColors colors{ToQColor(FColBlackLine), ToQColor(FColGrayLine),
                            ToQColor(FColWhiteLine), ToQColor(FColorMargin)};
  DrawBarFrame(p, FInnerFrameSt, FMarginLeft, FMarginTop, W - FMarginRight, H - FMarginBottom,
               colors);
  DrawBarFrame(p, FOuterFrameSt, 0, 0, W, H, colors);
  if (FShowValue) PaintText(p);
  return image;
}

void TProgBar::paintEvent(QPaintEvent *) {
  if (!isVisible()) return;
  QPainter p(this);
  // The picture is made at the widget's own pixel ratio, so it stays sharp on scaled screens.
  p.drawImage(0, 0, RenderImage(devicePixelRatioF()));
}
