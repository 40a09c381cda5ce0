// TMeter: the picture.
#include "controls/drawing/controlcolors.h"
#include "controls/drawing/pixelpaint.h"
#include "controls/meter.h"
#include "foundation/formatting.h"

#include <QPainter>

#include <cmath>
#include <numbers>

using namespace VclColors;

namespace {

// Paints the gauge into an image that paintEvent then copies to the widget. RenderImage fixes the
// order: background, band, scale, caption, needles, then the rims and anchor that hide what sticks
// out, lamps and frame. Positions come from FScale, whose drawing angles grow counter-clockwise as
// QPainter's do, so arcs and pies run from the higher value to the lower. The geometry has to be
// computed before painting; while the radius is 0 or less the picture stays blank.
constexpr double Deg = std::numbers::pi / 180;

// Start and span (degrees, counter-clockwise) of the arc of box that runs counter-clockwise from
// the ray through a to the ray through b.
void ArcAngles(const QRect &box, QPoint a, QPoint b, double &start, double &span) {
  const QPointF c = QRectF(box).center();
  // Screen y grows downwards, so it is subtracted the other way round to get angles that grow
  // counter-clockwise.
  start = std::atan2(c.y() - a.y(), a.x() - c.x()) / Deg;
  const double end = std::atan2(c.y() - b.y(), b.x() - c.x()) / Deg;
  // The added 720 keeps the remainder from going negative: from 135 to 45 degrees gives 630, so
  // 270; from 45 to 135 gives 810, so 90.
  span = std::fmod(end - start + 720.0, 360.0);
}

void DrawArc(QPainter &p, const QRect &box, QPoint a, QPoint b, const QColor &pen) {
  double start, span;
  ArcAngles(box, a, b, start, span);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawArc(box, RoundInt(start * 16), RoundInt(span * 16));
}

void DrawPie(QPainter &p, const QRect &box, QPoint a, QPoint b, const QColor &color) {
  double start, span;
  ArcAngles(box, a, b, start, span);
  p.setPen(color);
  p.setBrush(color);
  p.drawPie(box, RoundInt(start * 16), RoundInt(span * 16));
}

// The box from (x1, y1) to (x2, y2) without its right and bottom edge.
QRect Box(int x1, int y1, int x2, int y2) {
  return QRect(x1, y1, x2 - x1, y2 - y1);
}

}  // namespace

void TMeter::PaintBackground(QPainter &p) const {
  const int W = width(), H = height();
  if (FBakGndFName.isEmpty()) {
    p.fillRect(0, 0, W, H, ToQColor(FColorBakG));
    return;
  }
  // A null image has width and height 0; at least 1 keeps the tile counts below from dividing by
  // 0.
  const int pw = std::max(1, AuxBGBmp.width()), ph = std::max(1, AuxBGBmp.height());
  switch (FBGFillMode) {
    case bfSimple:
      PixelRectangle(p, 0, 0, W, H, Qt::black, Qt::white);
      p.drawImage(0, 0, AuxBGBmp);
      break;
    case bfStretch:
      p.drawImage(QRect(0, 0, W, H), AuxBGBmp);
      break;
    case bfTile:
      // Dividing W - 1 avoids a surplus column: width 80 with tiles of 40 gives 79 / 40 = 1, so
      // tiles at 0 and 40.
      for (int i = 0; i <= (W - 1) / pw; ++i)
        for (int j = 0; j <= (H - 1) / ph; ++j) p.drawImage(i * pw, j * ph, AuxBGBmp);
      break;
  }
}

void TMeter::PaintScaleBand(QPainter &p) const {
  const TMeterScale &s = FScale;
  const double R = s.Radius;
  const int R4 = RoundInt(R + 4), Rin = RoundInt((100 - FScaleBakWidth) * R / 100);
  const int CX = s.CenterX, CY = s.CenterY;
  const QRect box = Box(CX - R4, CY - R4, CX + R4 + 1, CY + R4);
  // Takes the higher value first, since it has the smaller drawing angle. On a 90 degree scale
  // from 0 to 100, the band from 25 down to 0 runs from 112.5 to 135 degrees; swapped arguments
  // would fill the other 337.5.
  auto band = [&](double from, double to, TColor color) {
    const double a1 = s.DrawAngle(from), a2 = s.DrawAngle(to);
    if (std::abs(a1 - a2) * Deg <= 1e-6) return;
    DrawPie(p, box, s.At(a1, R), s.At(a2, R), ToQColor(color));
  };
  band(FLowThreshold, s.Min, FColorBakGLow);
  band(FHighThreshold, FLowThreshold, FColorBakGNorm);
  band(s.Max, FHighThreshold, FColorBakGHigh);
  // Pies reach to the centre, so a disc in the background colour cuts them down to a ring. It also
  // covers the background inside it, so scale and needles have to be painted later.
  p.setPen(ToQColor(FColorBakG));
  p.setBrush(ToQColor(FColorBakG));
  p.drawEllipse(Box(CX - Rin, CY - Rin, CX + Rin + 1, CY + Rin));
}

void TMeter::PaintScale(QPainter &p) const {
  const TMeterScale &s = FScale;
  const double R = s.Radius;
  const QColor pen = ToQColor(FColorScale);
  if (FScaleLine) {
    const int r = RoundInt(R);
    DrawArc(p, Box(s.CenterX - r, s.CenterY - r, s.CenterX + r + 1, s.CenterY + r),
            s.At(s.DrawAngle(s.Max), R), s.At(s.DrawAngle(s.Min), R), pen);
  }
  std::vector<std::pair<double, bool>> longTicks;
  std::vector<double> shortTicks;
  ScaleTicks(longTicks, shortTicks);
  auto tick = [&](double v, double length) {
    const double phi = s.DrawAngle(v);
    const QPoint a = s.At(phi, R), b = s.At(phi, R - length);
    PixelLine(p, a.x(), a.y(), b.x(), b.y(), pen);
  };
  for (double v : shortTicks) tick(v, 4);
  const QFontMetricsF probe(p.font());
  const QString maxText = strff(s.Max, 1, FDecPlaces);
  // Half the size of the upper limit's text plus 15 pixels moves the labels inwards. Their centres
  // lie on an ellipse, not a circle, as texts need more room sideways than upright.
  const double wOff = probe.horizontalAdvance(maxText) / 2 + 15, hOff = probe.height() / 2 + 15;
  p.setFont(font());
  const QFontMetrics fm = p.fontMetrics();
  for (const auto &[v, labelled] : longTicks) {
    tick(v, 8);
    if (!labelled) continue;
    const double phi = s.DrawAngle(v) * Deg;
    const int cx = RoundInt(std::cos(phi) * (R - wOff) + s.CenterX);
    const int cy = RoundInt(s.CenterY - std::sin(phi) * (R - hOff));
    QString text = strff(v, 1, FDecPlaces);
    // The position is worked out anew after the call because the handler may have changed the text
    // and so its width; the pen is set again as the handler had the painter.
    if (OnBeforeDrawScaleLabel)
      OnBeforeDrawScaleLabel(const_cast<TMeter *>(this), p, text,
                             cx - fm.horizontalAdvance(text) / 2, cy - fm.height() / 2);
    if (text.isEmpty()) continue;
    p.setPen(pen);
    p.drawText(cx - fm.horizontalAdvance(text) / 2, cy - fm.height() / 2 + fm.ascent(), text);
  }
}

void TMeter::PaintNeedle(QPainter &p, double value, const TNeedleLayout &n) const {
  const TMeterScale &s = FScale;
  // DrawAngle does not clip, so a value outside the limits would turn the needle past the end of
  // the scale.
  const double phi = s.DrawAngle(value) * Deg, h = n.HeadAngle() * Deg;
  const double L = n.PercentNeedleLength() * (s.Radius - 4) * 0.01;
  const int CX = s.CenterX, CY = s.CenterY;
  const int Tx = RoundInt(CX + std::cos(phi) * L), Ty = RoundInt(CY - std::sin(phi) * L);
  // Half the thickness at right angles to the needle. Pointing straight up with thickness 4, hs is
  // 2 and hc is 0, so the shaft runs from CX - 2 to CX + 2.
  const double hs = std::sin(phi) * n.Thickness() / 2, hc = std::cos(phi) * n.Thickness() / 2;
  const double hsz = n.HeadSize(), mid = n.HeadMidLeng();
  // The outline goes barb, tip, barb, down one side of the shaft to the centre and back up the
  // other side.
  const QPoint pts[7] = {
      {RoundInt(Tx - std::cos(phi + h / 2) * hsz), RoundInt(Ty + std::sin(phi + h / 2) * hsz)},
      {Tx, Ty},
      {RoundInt(Tx - std::cos(phi - h / 2) * hsz), RoundInt(Ty + std::sin(phi - h / 2) * hsz)},
      {RoundInt(Tx - hs - std::cos(phi) * mid), RoundInt(Ty - hc + std::sin(phi) * mid)},
      {RoundInt(CX - hs), RoundInt(CY - hc)},
      {RoundInt(CX + hs), RoundInt(CY + hc)},
      {RoundInt(Tx + hs - std::cos(phi) * mid), RoundInt(Ty + hc + std::sin(phi) * mid)}};
  // Drawn first so the needle covers it; save and restore confine the shift to the shadow.
  if (n.ShadowDx() != 0 || n.ShadowDy() != 0) {
    p.save();
    p.translate(-n.ShadowDx(), -n.ShadowDy());
    p.setPen(ToQColor(n.ShadowColor()));
    p.setBrush(ToQColor(n.ShadowColor()));
    p.drawPolygon(pts, 7);
    p.restore();
  }
  p.setPen(ToQColor(n.ColorOutline()));
  p.setBrush(ToQColor(n.ColorBody()));
  p.drawPolygon(pts, 7);
}

void TMeter::PaintAnchor(QPainter &p) const {
  const int W = width(), H = height(), CX = FScale.CenterX, CY = FScale.CenterY, AS = FSizeAnchor;
  const QColor white = Qt::white, grey = ToQColor(clGray), cover = ToQColor(FColorCover);
  const int l = FSRim - 1, r = W - FSRim, b = H - FBRim, t = FTRim;
  auto bevel = [&] {
    PixelPolyline(p, {{l, b}, {r, b}, {r, t}}, white);
    PixelPolyline(p, {{r, t}, {l, t}, {l, b}}, grey);
  };
  const QRect box = Box(CX - AS, CY - AS, CX + AS, CY + AS);
  if (!FAnchorCovrd) {
    bevel();
  } else if (!FACoverFName.isEmpty()) {
    bevel();
    // The conversion gives the copy an alpha channel, so writing 0 makes a pixel transparent;
    // AuxACBmp itself stays as it is.
    QImage picture = AuxACBmp.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (qAlpha(AuxACMaskBmp.pixel(x, y)) == 0) picture.setPixel(x, y, 0);
    p.drawImage(CX - picture.width() / 2, CY - picture.height() / 2, picture);
  } else if (FMeterLayout >= mlCirc270) {
    // From 270 degrees up the centre lies well above the bottom rim, so the anchor is a full disc,
    // lit from the top left.
    p.setPen(cover);
    p.setBrush(cover);
    p.drawEllipse(box);
    bevel();
    DrawArc(p, box, {CX + AS, CY - AS}, {CX - AS, CY + AS}, white);
    DrawArc(p, box, {CX - AS, CY + AS}, {CX + AS, CY - AS}, grey);
  } else {
    // In the smaller sweeps the geometry puts the centre 8 pixels above the bottom rim. The anchor
    // becomes a half disc on a block that joins the rim, and the bevel is opened there to run
    // round it.
    DrawPie(p, box, {W, CY}, {0, CY}, cover);
    p.fillRect(Box(CX - AS, CY, CX + AS, b), cover);
    PixelLine(p, CX + AS - 1, CY, CX + AS - 1, b, grey);
    PixelPolyline(p, {{CX + AS - 1, b}, {r, b}, {r, t}}, white);
    PixelPolyline(p, {{r, t}, {l, t}, {l, b}}, grey);
    PixelPolyline(p, {{l, b}, {CX - AS, b}, {CX - AS, CY - 1}}, white);
    DrawArc(p, box, {W, CY}, {0, CY}, white);
    // Painted over the white arc to shade its right-hand 45 degrees.
    DrawArc(p, box, {CX + AS, CY}, {CX + AS, CY - AS}, grey);
  }
}

void TMeter::PaintLamp(QPainter &p, int L, int T, bool on) const {
  PixelRectangle(p, L, T, L + 10, T + 10, Qt::black, ToQColor(on ? FLimWatActCol : FLimWatPsvCol));
  PixelPolyline(p, {{L + 1, T + 9}, {L + 9, T + 9}, {L + 9, T}}, Qt::white);
  PixelPolyline(p, {{L + 2, T + 8}, {L + 8, T + 8}, {L + 8, T + 1}}, ToQColor(clSilver));
  PixelPolyline(p, {{L + 1, T + 8}, {L + 1, T + 1}, {L + 9, T + 1}}, ToQColor(clGray));
}

void TMeter::PaintFrame(QPainter &p) const {
  const int W = width(), H = height();
  const QColor grey = ToQColor(FColGrayLine), light = ToQColor(FColWhiteLine);
  // The first colour takes the left and top edges, the second the right and bottom ones; swapping
  // them turns raised into lowered.
  auto bevel = [&](const QColor &first, const QColor &second) {
    PixelPolyline(p, {{0, H - 1}, {0, 0}, {W - 1, 0}}, first);
    PixelPolyline(p, {{W - 1, 0}, {W - 1, H - 1}, {0, H - 1}}, second);
  };
  auto groove = [&](const QColor &outer, const QColor &inner) {
    PixelPolyline(p, {{0, 0}, {W - 2, 0}, {W - 2, H - 2}, {0, H - 2}, {0, 0}}, outer);
    PixelPolyline(p, {{1, H - 3}, {1, 1}, {W - 2, 1}}, inner);
    PixelPolyline(p, {{1, H - 1}, {W - 1, H - 1}, {W - 1, 0}}, inner);
  };
  switch (FFrameStyle) {
    case fsNone:
      break;
    case fsSimple:
      PixelPolyline(p, {{0, H - 1}, {0, 0}, {W - 1, 0}, {W - 1, H - 1}, {0, H - 1}},
                    ToQColor(FColorBakG));
      break;
    case fsLowered:
      bevel(grey, light);
      break;
    case fsRaised:
      bevel(light, grey);
      break;
    case fsEmbossed:
      groove(light, grey);
      break;
    case fsEngraved:
      groove(grey, light);
      break;
  }
}

QImage TMeter::RenderImage(qreal dpr) const {
  const int W = width(), H = height();
  QImage image = NewPicture(size(), dpr, Qt::white);
  if (FScale.Radius <= 0) return image;
  QPainter p(&image);
  p.setFont(font());
  PaintBackground(p);
  if (FScaleBkVis) PaintScaleBand(p);
  if (FScaleVis) PaintScale(p);
  p.setFont(FFontCaption);
  p.setPen(Qt::black);
  const QFontMetrics fm = p.fontMetrics();
  p.drawText(FScale.CenterX - fm.horizontalAdvance(FCaption) / 2,
             FScale.CenterY - RoundInt(FScale.Radius / 3) - fm.height() / 2 + fm.ascent(),
             FCaption);
  bool needleDrawn = false;
  if (OnBeforeDrawNeedle) OnBeforeDrawNeedle(const_cast<TMeter *>(this), p, needleDrawn);
  if (!needleDrawn) {
    p.setRenderHint(QPainter::Antialiasing, true);
    // The second needle comes first so that the main one lies on top.
    if (FNeedle2Layout.Visible()) PaintNeedle(p, FValue2, FNeedle2Layout);
    PaintNeedle(p, FValue, FNeedleLayout);
    p.setRenderHint(QPainter::Antialiasing, false);
  }
  // The rims come after the needles to cover parts of band, shadow or needle that reach into them.
  // The left rim stops one pixel early, where PaintAnchor draws the bevel line.
  const QColor cover = ToQColor(FColorCover);
  for (const QRect &rim : {Box(0, 0, FSRim - 1, H), Box(0, 0, W, FTRim), Box(W - FSRim, 0, W, H),
                           Box(0, H - FBRim, W, H)})
    p.fillRect(rim, cover);
  PaintAnchor(p);
  if (FLimWatHighOn) PaintLamp(p, W - FSRim - 18, FTRim + 8, FOFL);
  if (FLimWatLowOn) PaintLamp(p, FSRim + 8, FTRim + 8, FUFL);
  if (OnMeterRendered) OnMeterRendered(const_cast<TMeter *>(this), p);
  PaintFrame(p);
  return image;
}

void TMeter::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.drawImage(0, 0, RenderImage(devicePixelRatioF()));
}
