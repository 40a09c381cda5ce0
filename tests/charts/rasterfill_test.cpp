// Polygons, lines and polylines written into scanlines against QPainter's aliased output: inside
// the image lines and outlined polygons come out pixel for pixel the same; where a shape leaves
// the image a pixel may move along an edge, and where a polyline turns back within a pixel or
// two, its last pixels may differ. Without outline, pixel centres that lie exactly on an edge
// may fall either way.
#include "charts/rasterfill.h"
#include "rastercompare.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr int W = 120, H = 90;
constexpr TColor Red = 0x0000FF, Black = 0;

enum TShape { shLine, shPolyline, shOutlined, shFilled };

// Qt's drawing and ours of the shape through the points.
void DrawBoth(TShape Shape, const std::vector<QPoint> &q, QImage &Ref, QImage &Own) {
  const int n = int(q.size());
  Ref = DrawnPicture(QSize(W, H), false, [&](QPainter &p) {
    p.setPen(Shape == shFilled ? QPen(Qt::NoPen) : QPen(Qt::red, 0));
    p.setBrush(Qt::black);
    if (Shape == shLine) p.drawLine(q[0], q[1]);
    if (Shape == shPolyline) p.drawPolyline(q.data(), n);
    if (Shape == shOutlined || Shape == shFilled) p.drawPolygon(q.data(), n);
  });
  Own = DrawnPicture(QSize(W, H), false, [&](QPainter &p) {
    TRasterCanvas c(*TRasterCanvas::Target(p));
    if (Shape == shLine) c.Line(q[0], q[1], Red);
    if (Shape == shPolyline) c.Polyline(q.data(), n, Red);
    if (Shape == shOutlined || Shape == shFilled) c.FillPolygon(q.data(), n, Black);
    if (Shape == shOutlined) c.PolygonOutline(q.data(), n, Red);
  });
}

std::vector<QPoint> RandomPoints(QRandomGenerator &g, int n, QRect area) {
  std::vector<QPoint> q(n);
  for (QPoint &p : q) {
    // one draw after the other: the order of a call's arguments is the compiler's
    p.setX(area.left() + int(g.bounded(area.width())));
    p.setY(area.top() + int(g.bounded(area.height())));
  }
  return q;
}

TEST(RasterFillTest, ShapesMatchQPainter) {
  struct TCase {
    TShape shape;
    int points;
    QRect area;
    int reach;  // 0: exact
  };
  const QRect inside(0, 0, W, H), small(40, 30, 5, 5), around(-30, -30, W + 60, H + 60);
  const std::vector<TCase> cases{
      {shLine, 2, inside, 0},     {shLine, 2, small, 0},      {shPolyline, 6, inside, 1},
      {shPolyline, 6, small, 2},  {shOutlined, 4, inside, 0}, {shOutlined, 4, small, 0},
      {shOutlined, 3, inside, 0}, {shLine, 2, around, 1},     {shPolyline, 6, around, 1},
      {shOutlined, 4, around, 1},
  };
  QRandomGenerator g(7);
  for (const TCase &t : cases)
    for (int i = 0; i < 300; ++i) {
      const std::vector<QPoint> q = RandomPoints(g, t.points, t.area);
      QImage ref, own;
      DrawBoth(t.shape, q, ref, own);
      QString points;
      for (const QPoint &p : q) points += QStringLiteral(" %1,%2").arg(p.x()).arg(p.y());
      if (t.reach == 0)
        ASSERT_TRUE(own == ref) << t.shape << points.toStdString();
      else
        ASSERT_TRUE(SameUpToEdges(own, ref, t.reach)) << t.shape << points.toStdString();
    }
}

// The polygon's own closing point repeated at its end: the outline turns at the first point as
// that of the polygon without it does.
TEST(RasterFillTest, OutlinesEndingWhereTheyStartMatchQPainter) {
  const std::vector<std::vector<QPoint>> cases{
      {{42, 32}, {41, 31}, {40, 31}, {42, 32}},
      {{10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 10}},
      {{60, 20}, {20, 25}, {50, 70}, {60, 20}},
      {{20, 60}, {21, 40}, {22, 60}, {20, 60}},
  };
  for (const std::vector<QPoint> &q : cases) {
    QImage ref, own;
    DrawBoth(shOutlined, q, ref, own);
    EXPECT_TRUE(own == ref) << q[0].x() << "," << q[0].y() << " " << q[1].x() << "," << q[1].y();
  }
}

TEST(RasterFillTest, DegenerateShapesAndFarPoints) {
  const std::vector<std::pair<TShape, std::vector<QPoint>>> cases{
      {shLine, {{10, 10}, {10, 10}}},
      {shPolyline, {{10, 10}, {10, 10}, {20, 15}, {20, 15}}},
      {shOutlined, {{10, 10}, {10, 10}, {10, 10}, {10, 10}}},
      {shOutlined, {{10, 10}, {30, 10}, {30, 10}, {10, 10}}},
      {shOutlined, {{10, 10}, {50, 50}, {10, 50}, {50, 10}}},  // crossing itself
      {shFilled, {{10, 10}, {50, 20}, {40, 60}, {5, 45}}},
      {shFilled, {{10, 10}, {50, 10}, {50, 40}, {10, 40}}},
      {shLine, {{-2000000000, 40}, {2000000000, 50}}},
      {shOutlined, {{-30000, -30000}, {30000, -29000}, {60, 30000}, {-29000, 45}}},
  };
  for (const auto &[shape, q] : cases) {
    QImage ref, own;
    DrawBoth(shape, q, ref, own);
    EXPECT_TRUE(SameUpToEdges(own, ref)) << shape << " " << q[0].x() << "," << q[1].x();
  }
}

TEST(RasterFillTest, OnlyPlainImagePaintersAreWrittenDirectly) {
  QImage rgb(10, 10, QImage::Format_RGB32), indexed(10, 10, QImage::Format_Indexed8);
  struct TCase {
    QImage *img;
    std::function<void(QPainter &)> setup;
    bool direct;
  };
  const std::vector<TCase> cases{
      {&rgb, [](QPainter &) {}, true},
      {&indexed, [](QPainter &) {}, false},
      {&rgb, [](QPainter &p) { p.scale(2, 2); }, false},
      {&rgb, [](QPainter &p) { p.setClipRect(0, 0, 5, 5); }, false},
      {&rgb, [](QPainter &p) { p.setOpacity(0.5); }, false},
      {&rgb, [](QPainter &p) { p.setRenderHint(QPainter::Antialiasing); }, false},
      {&rgb, [](QPainter &p) { p.setCompositionMode(QPainter::RasterOp_SourceXorDestination); },
       false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    QPainter p(cases[i].img);
    cases[i].setup(p);
    EXPECT_EQ(TRasterCanvas::Target(p) != nullptr, cases[i].direct) << i;
  }
}

}  // namespace
