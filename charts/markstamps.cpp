// Plot symbols stamped pixel by pixel into images.
#include "charts/markstamps.h"
#include "foundation/chartprims.h"

#include <QPainter>

namespace {

constexpr int Half = 32;

bool Stampable(QPainter &Canvas) {
  if (!Canvas.device() || Canvas.device()->devType() != QInternal::Image) return false;
  const QImage::Format f = static_cast<QImage *>(Canvas.device())->format();
  return (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
          f == QImage::Format_ARGB32_Premultiplied) &&
         Canvas.transform().type() == QTransform::TxNone && !Canvas.hasClipping() &&
         Canvas.compositionMode() == QPainter::CompositionMode_SourceOver &&
         Canvas.brush().style() == Qt::SolidPattern && Canvas.pen().style() == Qt::SolidLine;
}

}  // namespace

const TMarkStamps::TStamp &TMarkStamps::Stamp(QPainter &Canvas, uint8_t Kind) {
  const QPen &pen = Canvas.pen();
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
  s.Exact = true;
  for (int y = 0; y < img.height(); ++y) {
    const auto *line = reinterpret_cast<const uint32_t *>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const uint32_t a = line[x] >> 24;
      if (a == 0) continue;
      // A symbol reaching the stamp's border may be cut: draw it directly.
      if (a != 255 || x == 0 || y == 0 || x == img.width() - 1 || y == img.height() - 1)
        s.Exact = false;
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
