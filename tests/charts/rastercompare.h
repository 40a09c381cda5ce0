// Pictures written into scanlines against QPainter's: a painter clipped to the whole image draws
// the same picture through QPainter alone. They may differ by a pixel along edges, never in
// colour.
#pragma once

#include <QImage>
#include <QPainter>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>

// Draws on a fresh white image, through QPainter when Clipped.
inline QImage DrawnPicture(QSize Size, bool Clipped, const std::function<void(QPainter &)> &Draw) {
  QImage img(Size, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  if (Clipped) p.setClipRect(QRect(QPoint(0, 0), Size));
  Draw(p);
  return img;
}

// Every pixel where a and b differ finds its colour within Reach pixels in the other picture, and
// both pictures use the same colours.
inline testing::AssertionResult SameUpToEdges(const QImage &a, const QImage &b, int Reach = 1) {
  if (a.size() != b.size()) return testing::AssertionFailure() << "sizes differ";
  auto near = [Reach](const QImage &img, int x, int y, QRgb c) {
    for (int dy = -Reach; dy <= Reach; ++dy)
      for (int dx = -Reach; dx <= Reach; ++dx)
        if (img.valid(x + dx, y + dy) && img.pixel(x + dx, y + dy) == c) return true;
    return false;
  };
  QSet<QRgb> ca, cb;
  int differ = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
      ca.insert(pa);
      cb.insert(pb);
      if (pa == pb) continue;
      ++differ;
      if (!near(b, x, y, pa) || !near(a, x, y, pb))
        return testing::AssertionFailure()
               << "pixel " << x << "," << y << " is " << QString::number(pa, 16).toStdString()
               << " and " << QString::number(pb, 16).toStdString();
    }
  if (ca != cb) return testing::AssertionFailure() << "the colours differ";
  return testing::AssertionSuccess() << differ << " pixels differ along edges";
}
