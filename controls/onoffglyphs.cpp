// Vector drawings of the toggle button's glyphs.
#include "controls/onoffglyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {

// Colours of a glyph; a disabled glyph is a light grey of each colour's brightness.
struct TTone {
  bool enabled;
  QColor operator()(const QColor &c) const {
    if (enabled) return c;
    // Maps brightness 0..255 to 150..235: black becomes 150, white 235 and the grey 64 becomes
    // 171. Glyph parts stay distinguishable when disabled, and the alpha is kept.
    const int g = 150 + qGray(c.rgb()) * 85 / 255;
    return QColor(g, g, g, c.alpha());
  }
};

const QColor Dark(64, 64, 64), Frame(96, 96, 96), Face(212, 208, 200), Navy(0, 0, 128);

QPen PenOf(const QColor &c, qreal w) {
  return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A lamp: a shaded disc, bright when lit, with a small highlight.
void Lamp(QPainter &p, const QRectF &r, const QColor &lit, bool on, const TTone &t) {
  // An unlit lamp keeps its hue at about a third of the brightness. The tone is applied after the
  // shading, so a disabled lamp still shows whether it is on.
  const QColor base = on ? lit : lit.darker(300);
  // The bright centre sits a fifth of the size up and left of the middle, as if lit from there. A
  // lamp 20 wide gets a shift of 4, a radius of 14 and an outline of about 1.4.
  QRadialGradient g(r.center() - QPointF(r.width() / 5, r.height() / 5), r.width() * 0.7);
  g.setColorAt(0, t(on ? base.lighter(170) : base.lighter(130)));
  g.setColorAt(1, t(base));
  p.setPen(PenOf(t(Dark), std::max(1.0, r.width() / 14)));
  p.setBrush(g);
  p.drawEllipse(r);
}

void CheckBox(QPainter &p, const QRectF &r, bool on, const TTone &t) {
  // The inset leaves room for the outline inside the clip rectangle that DrawGlyph sets. A 16x16
  // glyph gets a box 13 wide.
  const QRectF box = r.adjusted(1.5, 1.5, -1.5, -1.5);
  p.setPen(PenOf(t(Frame), 1));
  p.setBrush(t(Qt::white));
  p.drawRect(box);
  if (!on) return;
  const qreal w = box.width(), h = box.height();
  p.setPen(PenOf(t(Qt::black), std::max(1.5, w / 6)));
  p.setBrush(Qt::NoBrush);
  // Start, low corner and end of the tick as fractions of the box, so that it scales. In a 13
  // pixel box they lie at about (2.6, 6.8), (5.5, 9.8) and (10.4, 3.3).
  const QPointF pts[] = {box.topLeft() + QPointF(w * 0.2, h * 0.52),
                         box.topLeft() + QPointF(w * 0.42, h * 0.75),
                         box.topLeft() + QPointF(w * 0.8, h * 0.25)};
  p.drawPolyline(pts, 3);
}

void RadioButton(QPainter &p, const QRectF &r, bool on, const TTone &t) {
  const QRectF ring = r.adjusted(1.5, 1.5, -1.5, -1.5);
  p.setPen(PenOf(t(Frame), 1));
  p.setBrush(t(Qt::white));
  p.drawEllipse(ring);
  if (!on) return;
  p.setPen(Qt::NoPen);
  p.setBrush(t(Qt::black));
  // The dot is inset by 23 percent on each side, leaving 54 percent of the ring: about 5.9 of 11
  // pixels in a 14 pixel glyph.
  const qreal d = ring.width() * 0.23;
  p.drawEllipse(ring.adjusted(d, d, -d, -d));
}

// A slot with a knob at the "on" end (top or right) or the "off" end.
void Slider(QPainter &p, const QRectF &r, bool on, bool vertical, const QColor &track,
            const TTone &t) {
  // Sizes are taken along and across the travel, so one set of factors serves both directions. A
  // horizontal 30x18 glyph gets a groove about 6.1 thick and a knob 12.6 long.
  const qreal shortSide = vertical ? r.width() : r.height();
  const qreal longSide = vertical ? r.height() : r.width();
  const qreal slot = shortSide * 0.34, knob = longSide * 0.42;
  QRectF groove = vertical ? QRectF(r.center().x() - slot / 2, r.top() + 2, slot, r.height() - 4)
                           : QRectF(r.left() + 2, r.center().y() - slot / 2, r.width() - 4, slot);
  p.setPen(PenOf(t(Dark), 1));
  p.setBrush(t(track));
  p.drawRoundedRect(groove, slot / 2, slot / 2);
  // The knob keeps 1 pixel to the end it rests at: in the 30 wide glyph its left edge is at 1 when
  // off and at 30 - 1 - 12.6 = 16.4 when on. It is painted after the groove to cover it, still
  // with the groove's dark outline pen.
  QRectF k =
      vertical
          ? QRectF(r.left() + 1, on ? r.top() + 1 : r.bottom() - 1 - knob, r.width() - 2, knob)
          : QRectF(on ? r.right() - 1 - knob : r.left() + 1, r.top() + 1, knob, r.height() - 2);
  QLinearGradient g(k.topLeft(), vertical ? k.bottomLeft() : k.topRight());
  g.setColorAt(0, t(Qt::white));
  g.setColorAt(1, t(Face.darker(115)));
  p.setBrush(g);
  p.drawRoundedRect(k, 2, 2);
  p.setPen(PenOf(t(Frame), 1));
  // Three grip lines across the direction of travel, a fifth of the knob apart and centred on it.
  for (int i = -1; i <= 1; ++i) {
    const QPointF c = k.center() + (vertical ? QPointF(0, i * knob / 5) : QPointF(i * knob / 5, 0));
    if (vertical)
      p.drawLine(QPointF(k.left() + 3, c.y()), QPointF(k.right() - 3, c.y()));
    else
      p.drawLine(QPointF(c.x(), k.top() + 3), QPointF(c.x(), k.bottom() - 3));
  }
}

// A filled arrow pointing by angle (0 right, 90 up).
void Arrow(QPainter &p, const QRectF &r, int angle, const TTone &t) {
  // The translation and rotation are undone by the restore at the end; otherwise they would shift
  // whatever is drawn next.
  p.save();
  p.translate(r.center());
  // QPainter turns clockwise for positive angles because y grows downwards. The minus makes 90
  // point up: the tip at (s, 0) lands at (0, -s).
  p.rotate(-angle);
  // Half the shorter side less a margin for the outline: a 25x25 glyph gives s = 11, so the head
  // spans 22 and the shaft is 8.8 thick. The points start at the tip and go round the shape.
  const qreal s = std::min(r.width(), r.height()) / 2 - 1.5;
  const QPointF pts[] = {{s, 0},        {0, -s},      {0, -s * 0.4}, {-s, -s * 0.4},
                         {-s, s * 0.4}, {0, s * 0.4}, {0, s}};
  p.setPen(PenOf(t(Navy.darker(150)), 1));
  p.setBrush(t(QColor(40, 80, 200)));
  p.drawPolygon(pts, 7);
  p.restore();
}

void TrafficLight(QPainter &p, const QRectF &r, bool on, const TTone &t) {
  const QRectF housing = r.adjusted(r.width() * 0.22, 1, -r.width() * 0.22, -1);
  p.setPen(PenOf(t(Qt::black), 1));
  p.setBrush(t(QColor(48, 48, 48)));
  p.drawRoundedRect(housing, 3, 3);
  // Two lamps and three equal gaps fill the height. In a 31x31 glyph the housing is about 17.4
  // wide and 29 high, so d is about 13.4 and each gap about 0.8.
  const qreal d = housing.width() - 4, gap = (housing.height() - 2 * d) / 3;
  // The red lamp gets the inverted state, so exactly one of the two is lit.
  Lamp(p, QRectF(housing.left() + 2, housing.top() + gap, d, d), QColor(230, 30, 20), !on, t);
  Lamp(p, QRectF(housing.left() + 2, housing.top() + 2 * gap + d, d, d), QColor(20, 200, 60), on,
       t);
}

void BeveledLed(QPainter &p, const QRectF &r, bool on, const TTone &t) {
  const QRectF outer = r.adjusted(0.5, 0.5, -0.5, -0.5);
  // White at the top left running to dark at the bottom right makes the rim look raised; the lamp
  // is then drawn inside it, 16 percent of the glyph's width further in.
  QLinearGradient bevel(outer.topLeft(), outer.bottomRight());
  bevel.setColorAt(0, t(Qt::white));
  bevel.setColorAt(1, t(QColor(90, 90, 90)));
  p.setPen(Qt::NoPen);
  p.setBrush(bevel);
  p.drawEllipse(outer);
  const qreal d = r.width() * 0.16;
  Lamp(p, outer.adjusted(d, d, -d, -d), QColor(60, 230, 40), on, t);
}

void Smiley(QPainter &p, const QRectF &r, bool on, const QColor &face, const TTone &t) {
  const QRectF head = r.adjusted(1, 1, -1, -1);
  const qreal w = head.width();
  p.setPen(PenOf(t(Qt::black), std::max(1.0, w / 16)));
  p.setBrush(t(face));
  p.drawEllipse(head);
  p.setBrush(t(Qt::black));
  p.setPen(Qt::NoPen);
  const qreal eye = w * 0.12;
  p.drawEllipse(QPointF(head.left() + w * 0.33, head.top() + w * 0.36), eye / 2, eye * 0.7);
  p.drawEllipse(QPointF(head.left() + w * 0.67, head.top() + w * 0.36), eye / 2, eye * 0.7);
  p.setPen(PenOf(t(Qt::black), std::max(1.2, w / 12)));
  p.setBrush(Qt::NoBrush);
  // Qt measures arcs in sixteenths of a degree, counterclockwise from the right. On draws 200 to
  // 340 degrees, the lower part of the ellipse and so a smile; off draws 20 to 160, the upper part
  // and so a frown. The frown's rectangle lies lower because its curve is at the top of it.
  const QRectF mouth(head.left() + w * 0.25, head.top() + (on ? w * 0.35 : w * 0.62), w * 0.5,
                     w * 0.35);
  p.drawArc(mouth, on ? 200 * 16 : 20 * 16, 140 * 16);
}

void Bulb(QPainter &p, const QRectF &r, bool on, const TTone &t) {
  const qreal w = r.width(), h = r.height();
  // Both sides come from the width, which keeps the glass round in a glyph higher than wide. In a
  // 39x49 glyph it is about 29.6 across.
  const QRectF glass(r.left() + w * 0.12, r.top() + 1, w * 0.76, w * 0.76);
  // The base starts 1 pixel inside the glass, which is painted later and hides the joint. The
  // height left over puts the base's lower edge 3 pixels above the glyph's bottom.
  const QRectF base(r.left() + w * 0.33, glass.bottom() - 1, w * 0.34, h - glass.height() - 3);
  p.setPen(PenOf(t(Dark), 1));
  QLinearGradient metal(base.topLeft(), base.topRight());
  metal.setColorAt(0, t(QColor(150, 150, 150)));
  metal.setColorAt(0.5, t(QColor(235, 235, 235)));
  metal.setColorAt(1, t(QColor(120, 120, 120)));
  p.setBrush(metal);
  p.drawRoundedRect(base, 2, 2);
  for (int i = 1; i <= 3; ++i) {
    const qreal y = base.top() + base.height() * i / 4;
    p.drawLine(QPointF(base.left(), y), QPointF(base.right(), y));
  }
  QRadialGradient g(glass.center() - QPointF(w / 8, w / 8), glass.width() * 0.7);
  g.setColorAt(0, t(on ? QColor(255, 255, 220) : QColor(250, 250, 250)));
  g.setColorAt(1, t(on ? QColor(255, 200, 0) : QColor(190, 190, 200)));
  p.setBrush(g);
  p.drawEllipse(glass);
  p.setPen(PenOf(t(on ? QColor(200, 100, 0) : Frame), std::max(1.0, w / 26)));
  p.setBrush(Qt::NoBrush);
  const QPointF c = glass.center();
  // The filament goes up from near the bottom of the glass, across its centre and down again.
  p.drawPolyline(QPolygonF({{c.x() - w * 0.1, glass.bottom() - 2},
                            {c.x() - w * 0.1, c.y()},
                            {c.x() + w * 0.1, c.y()},
                            {c.x() + w * 0.1, glass.bottom() - 2}}));
}

// A raised button face with a lamp at one side.
void LampBar(QPainter &p, const QRectF &r, bool on, bool lampLeft, const QColor &lit,
             const TTone &t) {
  const QRectF face = r.adjusted(0.5, 0.5, -0.5, -0.5);
  QLinearGradient g(face.topLeft(), face.bottomLeft());
  g.setColorAt(0, t(Qt::white));
  g.setColorAt(1, t(Face.darker(120)));
  p.setPen(PenOf(t(Frame), 1));
  p.setBrush(g);
  p.drawRoundedRect(face, 3, 3);
  // The lamp keeps the same distance to its side as to top and bottom. With a face 47x15, d is 9.3
  // and that distance 2.85, so x is 3.35 with the lamp left and 35.35 with it right.
  const qreal d = face.height() * 0.62;
  const qreal x =
      lampLeft ? face.left() + (face.height() - d) / 2 : face.right() - (face.height() + d) / 2;
  Lamp(p, QRectF(x, face.center().y() - d / 2, d, d), lit, on, t);
  // Lamp has left its own pen and brush in the painter, so the pen is set again for the two lines
  // that fill the side without the lamp.
  p.setPen(PenOf(t(Frame), 1));
  const qreal from = lampLeft ? x + d + 4 : face.left() + 4;
  const qreal to = lampLeft ? face.right() - 4 : x - 4;
  // The step of 2 gives only -1 and 1: one line above and one below the middle, without one
  // through it.
  for (int i = -1; i <= 1; i += 2) {
    const qreal y = face.center().y() + i * face.height() / 6;
    p.drawLine(QPointF(from, y), QPointF(to, y));
  }
}

void Star(QPainter &p, const QRectF &r, bool on, const TTone &t) {
  QPolygonF star;
  const qreal ro = std::min(r.width(), r.height()) / 2 - 1.5, ri = ro * 0.45;
  // Ten corners, 36 degrees apart, alternate between the outer and inner radius, starting with a
  // tip straight up. The sine is negated because y grows downwards. A 24x24 glyph gives radii of
  // 10.5 and about 4.7.
  for (int i = 0; i < 10; ++i) {
    const qreal a = M_PI / 2 + i * M_PI / 5, rr = i % 2 ? ri : ro;
    star << r.center() + QPointF(rr * std::cos(a), -rr * std::sin(a));
  }
  p.setPen(PenOf(t(QColor(140, 100, 0)), 1.2));
  // Off leaves the star unfilled, so the background shows through its outline.
  p.setBrush(on ? QBrush(t(QColor(255, 200, 0))) : QBrush(Qt::NoBrush));
  p.drawPolygon(star);
}

void Power(QPainter &p, const QRectF &r, bool on, const TTone &t) {
  const QRectF ring =
      r.adjusted(r.width() * 0.18, r.height() * 0.18, -r.width() * 0.18, -r.height() * 0.18);
  const QColor c = t(on ? QColor(0, 170, 60) : QColor(120, 120, 120));
  p.setPen(PenOf(c, std::max(1.5, r.width() / 9)));
  p.setBrush(Qt::NoBrush);
  // From 120 degrees the arc runs 300 counterclockwise and ends at 60, leaving a gap of 60 degrees
  // at the top for the upright stroke.
  p.drawArc(ring, 120 * 16, 300 * 16);
  p.drawLine(QPointF(r.center().x(), r.top() + r.height() * 0.1), r.center());
}

void PlusMinus(QPainter &p, const QRectF &r, bool on, const TTone &t) {
  const QRectF disc = r.adjusted(1.5, 1.5, -1.5, -1.5);
  p.setPen(PenOf(t(Dark), 1));
  p.setBrush(t(on ? QColor(70, 160, 255) : Face));
  p.drawEllipse(disc);
  const qreal a = disc.width() * 0.28;
  p.setPen(PenOf(t(on ? Qt::white : Qt::black), std::max(1.5, disc.width() / 8)));
  // The horizontal bar is drawn in both states; on adds the vertical one and turns the minus into
  // a plus.
  p.drawLine(disc.center() - QPointF(a, 0), disc.center() + QPointF(a, 0));
  if (on) p.drawLine(disc.center() - QPointF(0, a), disc.center() + QPointF(0, a));
}

void Heart(QPainter &p, const QRectF &r, bool on, const TTone &t) {
  const qreal w = r.width() - 4, h = r.height() - 4, x = r.left() + 2, y = r.top() + 2;
  // The path starts at the bottom tip, runs up the left lobe to the notch and back down the right
  // one. The control points mirror each other about the middle (-0.1 and 1.1, 0.05 and 0.95), so
  // change them in pairs. In a 24x24 glyph the tip is at (12, 22) and the notch at (12, 7.6).
  QPainterPath path(QPointF(x + w / 2, y + h));
  path.cubicTo(x - w * 0.1, y + h * 0.55, x + w * 0.05, y - h * 0.05, x + w / 2, y + h * 0.28);
  path.cubicTo(x + w * 0.95, y - h * 0.05, x + w * 1.1, y + h * 0.55, x + w / 2, y + h);
  p.setPen(PenOf(t(QColor(150, 0, 30)), 1.2));
  p.setBrush(on ? QBrush(t(QColor(220, 20, 60))) : QBrush(Qt::NoBrush));
  p.drawPath(path);
}

void SquareLamp(QPainter &p, const QRectF &r, bool on, const TTone &t) {
  const QRectF box = r.adjusted(2, 2, -2, -2);
  // A radius of 0.7 times the width is about half the diagonal of a square, so the outer colour is
  // reached just at the corners.
  QRadialGradient g(box.center(), box.width() * 0.7);
  g.setColorAt(0, t(on ? QColor(160, 210, 255) : QColor(120, 120, 130)));
  g.setColorAt(1, t(on ? QColor(0, 90, 220) : QColor(60, 60, 70)));
  p.setPen(PenOf(t(Qt::black), 1));
  p.setBrush(g);
  p.drawRoundedRect(box, box.width() / 5, box.width() / 5);
}

}  // namespace

// Sizes are for a whole sheet of two by two glyphs, and callers halve them. Keep both numbers
// even, or the halves lose a pixel. Styles without a case of their own get 24x24 glyphs.
QSize GlyphSheetSize(TOnOffButStyle Style) {
  switch (Style) {
    case oobsCheckbox:
      return {32, 32};
    case oobsRadioBut:
    case oobsLedRedGreen:
      return {28, 28};
    case oobsSlideTB:
    case oobsColSlideTB:
      return {36, 60};
    case oobsSlideLR:
    case oobsColSlideLR:
      return {60, 36};
    case oobsArrowTopRgt:
    case oobsArrowUpDown:
    case oobsArrowLeftRight:
      return {50, 50};
    case oobsTrafficLPed:
      return {62, 62};
    case oobsBeveledLed:
      return {34, 34};
    case oobsSmileyYellow:
    case oobsSmileyRedGrn:
      return {36, 36};
    case oobsBulb:
      return {78, 98};
    case oobsButLamp:
      return {98, 48};
    case oobsHDLeft:
    case oobsHDRight:
      return {96, 32};
    case oobsUser:
      // There is no drawn sheet for this style; LoadGlyphs takes the size from the user's pictures
      // and returns before asking here.
      return {};
    default:
      return {48, 48};
  }
}

void DrawGlyph(QPainter &p, TOnOffButStyle Style, const QRectF &r, bool on, bool enabled) {
  const TTone t{enabled};
  // The painter is the caller's: the drawing functions change pen, brush, clip and hints freely,
  // and the restore at the end brings them back. The clip keeps outlines and round line ends
  // inside the glyph's rectangle.
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setClipRect(r);
  switch (Style) {
    case oobsCheckbox:
      CheckBox(p, r, on, t);
      break;
    case oobsRadioBut:
      RadioButton(p, r, on, t);
      break;
    case oobsSlideTB:
    case oobsSlideLR:
      Slider(p, r, on, Style == oobsSlideTB, QColor(70, 70, 70), t);
      break;
    case oobsColSlideTB:
    case oobsColSlideLR:
      Slider(p, r, on, Style == oobsColSlideTB, on ? QColor(30, 190, 60) : QColor(220, 40, 30), t);
      break;
    case oobsLedRedGreen:
      // This lamp is lit in both states; only its colour tells on from off.
      Lamp(p, r.adjusted(1, 1, -1, -1), on ? QColor(30, 210, 50) : QColor(255, 40, 30), true, t);
      break;
    case oobsArrowTopRgt:
      Arrow(p, r, on ? 90 : 0, t);
      break;
    case oobsArrowUpDown:
      Arrow(p, r, on ? 90 : 270, t);
      break;
    case oobsArrowLeftRight:
      Arrow(p, r, on ? 180 : 0, t);
      break;
    case oobsTrafficLPed:
      TrafficLight(p, r, on, t);
      break;
    case oobsBeveledLed:
      BeveledLed(p, r, on, t);
      break;
    case oobsSmileyYellow:
      Smiley(p, r, on, QColor(255, 220, 0), t);
      break;
    case oobsSmileyRedGrn:
      Smiley(p, r, on, on ? QColor(60, 200, 70) : QColor(235, 60, 50), t);
      break;
    case oobsBulb:
      Bulb(p, r, on, t);
      break;
    case oobsButLamp:
      LampBar(p, r, on, true, QColor(255, 170, 0), t);
      break;
    case oobsHDLeft:
    case oobsHDRight:
      LampBar(p, r, on, Style == oobsHDLeft, QColor(255, 40, 30), t);
      break;
    case oobsUser1:
      SquareLamp(p, r, on, t);
      break;
    case oobsUser2:
      Power(p, r, on, t);
      break;
    case oobsUser3:
      Star(p, r, on, t);
      break;
    case oobsUser4:
      PlusMinus(p, r, on, t);
      break;
    case oobsUser5:
      Heart(p, r, on, t);
      break;
    // Nothing to draw: TOnOffBut paints the user's pictures itself.
    case oobsUser:
      break;
  }
  p.restore();
}

QImage GlyphSheet(TOnOffButStyle Style, qreal dpr) {
  const QSize size = GlyphSheetSize(Style);
  // The image has size * dpr real pixels, while the painter works in logical ones once the ratio
  // is set. At dpr 2 a 60x36 sheet is 120x72 pixels, yet its glyphs are still placed as 30x18.
  QImage sheet(size * dpr, QImage::Format_ARGB32_Premultiplied);
  sheet.setDevicePixelRatio(dpr);
  sheet.fill(Qt::transparent);
  QPainter p(&sheet);
  const qreal w = size.width() / 2, h = size.height() / 2;
  // The left column is on and the top row enabled, the same order in which SetUserGlyph cuts up a
  // picture.
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 2; ++col)
      DrawGlyph(p, Style, QRectF(col * w, row * h, w, h), col == 0, row == 0);
  return sheet;
}
