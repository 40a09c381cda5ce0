// Plot symbols stamped pixel by pixel into images.
#include "charts/markstamps.h"
#include "foundation/chartprims.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Draws plot symbols by copying cached pixels instead of running the painter for each one. Stamp
// renders a symbol once into a transparent square and stores its visible pixels as offsets from
// the centre. Draw writes one symbol and falls back to DrawChartElement where a stamp cannot be
// used. DrawAll writes a whole series, or returns false with nothing drawn, leaving the drawing to
// its caller. Both write straight into the image's memory, so the canvas state is tested first.
constexpr int Half = 32;

// Direct writes bypass the painter, so transforms, clipping, other composition modes and other
// pixel layouts are ruled out. The device type is tested before the cast to QImage.
bool Stampable(QPainter &Canvas) {
  if (!Canvas.device() || Canvas.device()->devType() != QInternal::Image) return false;
  const QImage::Format f = static_cast<QImage *>(Canvas.device())->format();
  return (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
          f == QImage::Format_ARGB32_Premultiplied) &&
         Canvas.transform().type() == QTransform::TxNone && !Canvas.hasClipping() &&
         Canvas.compositionMode() == QPainter::CompositionMode_SourceOver &&
         Canvas.brush().style() == Qt::SolidPattern && Canvas.pen().style() == Qt::SolidLine;
}

// The image pixels a painter that Stampable accepts reaches: Area in image pixels, Shift from the
// painter's coordinates to them. False for a transform beyond whole-pixel shifts or a clip that
// is not one rectangle.
bool BatchTarget(QPainter &Canvas, QRect &Area, QPoint &Shift) {
  // Unlike Stampable, this accepts whole-pixel shifts, since they only offset the target.
  const QTransform t = Canvas.deviceTransform();
  if (t.type() > QTransform::TxTranslate || t.dx() != std::trunc(t.dx()) ||
      t.dy() != std::trunc(t.dy()) || Canvas.opacity() != 1.0 ||
      Canvas.compositionMode() != QPainter::CompositionMode_SourceOver ||
      Canvas.testRenderHint(QPainter::Antialiasing) || !Canvas.device() ||
      Canvas.device()->devType() != QInternal::Image)
    return false;
  QImage &img = *static_cast<QImage *>(Canvas.device());
  const QImage::Format f = img.format();
  // A shared image is refused because bits() would first copy its pixels.
  if ((f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 &&
       f != QImage::Format_ARGB32_Premultiplied) ||
      img.devicePixelRatio() != 1.0 || !img.isDetached() ||
      Canvas.brush().style() != Qt::SolidPattern || Canvas.pen().style() != Qt::SolidLine)
    return false;
  Shift = QPoint(int(t.dx()), int(t.dy()));
  Area = img.rect();
  if (Canvas.hasClipping()) {
    const QRegion clip = Canvas.clipRegion();
    if (clip.rectCount() > 1) return false;
    // The clip is in the painter's coordinates and must be shifted before it can be intersected
    // with image pixels.
    Area &= clip.boundingRect().translated(Shift);
  }
  return true;
}

}  // namespace

const TMarkStamps::TStamp &TMarkStamps::Stamp(QPainter &Canvas, uint8_t Kind) {
  const QPen &pen = Canvas.pen();
  // Key layout: kind in bits 0-7, pen width in 8-15, pen colour in 16-39, brush colour in 40-63.
  const uint64_t key = uint64_t(Kind) | uint64_t(pen.width() & 0xFF) << 8 |
                       uint64_t(pen.color().rgb() & 0xFFFFFF) << 16 |
                       uint64_t(Canvas.brush().color().rgb() & 0xFFFFFF) << 40;
  auto it = FStamps.find(key);
  if (it != FStamps.end()) return it->second;
  QImage img(2 * Half, 2 * Half, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  {
    QPainter p(&img);
    p.setPen(pen);
    p.setBrush(Canvas.brush());
    DrawChartElement(p, Kind, Half, Half);
  }
  TStamp s;
  // Stays true only if each stored pixel is fully opaque and off the border, so that overwriting
  // can replace blending.
  s.Exact = true;
  for (int y = 0; y < img.height(); ++y) {
    const auto *line = reinterpret_cast<const uint32_t *>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const uint32_t a = line[x] >> 24;
      if (a == 0) continue;
      // A symbol reaching the stamp's border may be cut: draw it directly.
      if (a != 255 || x == 0 || y == 0 || x == img.width() - 1 || y == img.height() - 1)
        s.Exact = false;
      // Offsets run from -32 to 31: column 40 of the stamp becomes dx = 8.
      s.Pixels.push_back({int16_t(x - Half), int16_t(y - Half), line[x]});
    }
  }
  return FStamps.emplace(key, std::move(s)).first->second;
}

void TMarkStamps::Draw(QPainter &Canvas, uint8_t Kind, int X, int Y) {
  if (Kind > 51 || !Stampable(Canvas)) {
    DrawChartElement(Canvas, Kind, X, Y);
    return;
  }
  const TStamp &s = Stamp(Canvas, Kind);
  if (!s.Exact) {
    DrawChartElement(Canvas, Kind, X, Y);
    return;
  }
  QImage &img = *static_cast<QImage *>(Canvas.device());
  const int w = img.width(), h = img.height();
  uchar *bits = img.bits();
  const qsizetype bpl = img.bytesPerLine();
  for (const TPixel &p : s.Pixels) {
    const int x = X + p.dx, y = Y + p.dy;
    if (x < 0 || y < 0 || x >= w || y >= h) continue;
    reinterpret_cast<uint32_t *>(bits + y * bpl)[x] = p.argb;
  }
}

// An entry counts as taken only while it holds the current round, so a new round frees the whole
// array without clearing it.
bool TMarkStamps::Claim(std::vector<uint32_t> &Marks, size_t Index) {
  if (Marks[Index] == FRound) return false;
  Marks[Index] = FRound;
  return true;
}

// Stamps overwrite: going backwards, the last symbol at a pixel is the one written there.
bool TMarkStamps::DrawAll(QPainter &Canvas, uint8_t Kind, const std::vector<QPoint> &Points) {
  QRect area;
  QPoint shift;
  if (Kind > 51 || !BatchTarget(Canvas, area, shift)) return false;
  const TStamp &s = Stamp(Canvas, Kind);
  if (!s.Exact) return false;
  if (area.isEmpty()) return true;
  const int w = area.width(), h = area.height();
  const size_t n = size_t(w) * size_t(h);
  // Zero is reserved for untouched entries: when the counter wraps or the area outgrows the
  // arrays, both are reset and counting restarts at 1.
  if (++FRound == 0 || FCovered.size() < n) {
    FCovered.assign(std::max(n, FCovered.size()), 0);
    FPlaced.assign(FCovered.size(), 0);
    FRound = 1;
  }
  QImage &img = *static_cast<QImage *>(Canvas.device());
  uchar *bits = img.bits() + area.top() * img.bytesPerLine() + area.left() * 4;
  const qsizetype bpl = img.bytesPerLine();
  for (auto p = Points.rbegin(); p != Points.rend(); ++p) {
    // With a shift of 5 and the area's left edge at 10, a point at x = 7 lands in column 2.
    const int X = p->x() + shift.x() - area.left(), Y = p->y() + shift.y() - area.top();
    // A repeated point would add nothing and is skipped. Centres outside the area have no entry
    // but may still reach in with some pixels.
    if (X >= 0 && Y >= 0 && X < w && Y < h && !Claim(FPlaced, size_t(Y) * w + X)) continue;
    for (const TPixel &q : s.Pixels) {
      const int x = X + q.dx, y = Y + q.dy;
      // The bounds must come first, as Claim indexes without checking.
      if (x < 0 || y < 0 || x >= w || y >= h || !Claim(FCovered, size_t(y) * w + x)) continue;
      reinterpret_cast<uint32_t *>(bits + y * bpl)[x] = q.argb;
    }
  }
  return true;
}
