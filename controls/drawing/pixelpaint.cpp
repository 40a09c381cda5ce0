// Whole-pixel drawing of the controls' pictures.
#include "controls/drawing/pixelpaint.h"

#include <QPainter>

#include <algorithm>

// Paints lines, outlines and blank pictures on whole logical pixels, with outlines built from
// polylines and polylines from single lines that omit their end point, so a joint is painted once,
// by the line that starts there.
void PixelLine(QPainter &p, int x1, int y1, int x2, int y2, const QColor &color) {
  if (y1 == y2 && x1 != x2) {
    // Running backwards, the start pixel still counts and the end doesn't: from 5 to 2 the row
    // starts at min(5, 3) = 3 and is 3 wide, covering 3, 4 and 5.
    p.fillRect(QRect(std::min(x1, x2 + 1), y1, std::abs(x2 - x1), 1), color);
  } else if (x1 == x2 && y1 != y2) {
    p.fillRect(QRect(x1, std::min(y1, y2 + 1), 1, std::abs(y2 - y1)), color);
  } else if (x1 != x2) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(color, 1.0, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(x1 + 0.5, y1 + 0.5), QPointF(x2 + 0.5, y2 + 0.5));
    p.restore();
  }
}

void PixelPolyline(QPainter &p, std::initializer_list<QPoint> points, const QColor &color) {
  const QPoint *prev = nullptr;
  for (const QPoint &pt : points) {
    if (prev) PixelLine(p, prev->x(), prev->y(), pt.x(), pt.y(), color);
    prev = &pt;
  }
}

void PixelRectangle(QPainter &p, int x1, int y1, int x2, int y2, const QColor &pen,
                    const QColor &brush) {
  if (x2 <= x1 || y2 <= y1) return;
  if (brush.isValid()) p.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), brush);
  // The path returns to its first corner, so the omitted end point is already painted. Corners (0,
  // 0) and (4, 3) cover 4 by 3 pixels.
  PixelPolyline(p, {{x1, y1}, {x2 - 1, y1}, {x2 - 1, y2 - 1}, {x1, y2 - 1}, {x1, y1}}, pen);
}

QImage NewPicture(QSize size, qreal dpr, const QColor &color) {
  QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
  // Lets painters use logical coordinates: 100 by 20 at ratio 2 has 200 by 40 real pixels.
  image.setDevicePixelRatio(dpr);
  image.fill(color);
  return image;
}
