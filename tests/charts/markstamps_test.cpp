// Stamped plot symbols: pixel for pixel what DrawChartElement paints, also cut at the edges and
// in several pens, brushes and widths.
#include "charts/markstamps.h"
#include "foundation/chartprims.h"

#include <QPainter>

#include <gtest/gtest.h>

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

}  // namespace
