// Stamped plot symbols: pixel for pixel what DrawChartElement paints, also cut at the edges and
// in several pens, brushes and widths; many at once through a shift and a clip.
#include "charts/markstamps.h"
#include "foundation/chartprims.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(MarkStampsTest, StampsMatchDirectDrawing) {
  TMarkStamps stamps;
  struct TPen {
    QColor pen, brush;
    int width;
  };
  for (const TPen t : {TPen{Qt::red, Qt::red, 1}, TPen{Qt::blue, Qt::yellow, 1},
                       TPen{Qt::darkGreen, Qt::darkGreen, 3}})
    for (int kind = 0; kind <= 51; ++kind)
      for (const QPoint at : {QPoint(40, 40), QPoint(41, 37), QPoint(1, 2), QPoint(79, 78)}) {
        QImage direct(80, 80, QImage::Format_RGB32), stamped(80, 80, QImage::Format_RGB32);
        direct.fill(Qt::white);
        stamped.fill(Qt::white);
        for (QImage *img : {&direct, &stamped}) {
          QPainter p(img);
          p.setPen(QPen(t.pen, t.width));
          p.setBrush(t.brush);
          if (img == &direct)
            DrawChartElement(p, uint8_t(kind), at.x(), at.y());
          else
            stamps.Draw(p, uint8_t(kind), at.x(), at.y());
        }
        EXPECT_EQ(direct, stamped)
            << kind << " at " << at.x() << "," << at.y() << " width " << t.width;
      }
}

// Many symbols on few places, pen and brush apart, through a shift and a clip: the same picture as
// drawing each in turn.
TEST(MarkStampsTest, DrawAllMatchesDrawingInTurn) {
  std::vector<QPoint> points;
  for (int i = 0; i < 3000; ++i) points.push_back({(i * 37) % 23 * 3 - 5, (i * 11) % 19 * 4 - 6});
  struct TCase {
    int kind;
    QPoint shift;
    QRect clip;  // empty: none
  };
  for (const TCase c :
       {TCase{3, {0, 0}, {}}, TCase{9, {7, 5}, {}}, TCase{7, {3, 4}, {2, 3, 40, 50}},
        TCase{25, {0, 0}, {10, 0, 80, 30}}, TCase{26, {-2, 6}, {}}}) {
    TMarkStamps stamps;
    QImage direct(80, 80, QImage::Format_RGB32), batch(80, 80, QImage::Format_RGB32);
    for (QImage *img : {&direct, &batch}) {
      img->fill(Qt::white);
      QPainter p(img);
      p.translate(c.shift);
      if (!c.clip.isEmpty()) p.setClipRect(c.clip);
      p.setPen(QPen(Qt::blue, 0));
      p.setBrush(Qt::yellow);
      if (img == &direct)
        for (const QPoint at : points) DrawChartElement(p, uint8_t(c.kind), at.x(), at.y());
      else
        ASSERT_TRUE(stamps.DrawAll(p, uint8_t(c.kind), points)) << c.kind;
    }
    EXPECT_EQ(direct, batch) << "kind " << c.kind;
  }
}

TEST(MarkStampsTest, DrawAllDeclinesWhatItCannotStamp) {
  TMarkStamps stamps;
  QImage img(40, 40, QImage::Format_RGB32);
  QPainter p(&img);
  p.setPen(QPen(Qt::blue, 0));
  p.setBrush(Qt::yellow);
  const std::vector<QPoint> points{{10, 10}, {20, 20}};
  EXPECT_FALSE(stamps.DrawAll(p, 60, points));  // a character
  p.setClipRegion(QRegion(0, 0, 10, 10) + QRegion(20, 20, 10, 10));
  EXPECT_FALSE(stamps.DrawAll(p, 3, points));
  p.setClipping(false);
  p.scale(2, 2);
  EXPECT_FALSE(stamps.DrawAll(p, 3, points));
}

}  // namespace
