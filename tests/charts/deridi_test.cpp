// The chart window offscreen: size, painting start, the plot area's image and the visible axes.
#include "charts/deridi.h"
#include "tests/common/testpaths.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Checks the chart window by its numbers and by its pixels: sizes and margins are compared through
// R2M and the size of the plot area's image, and axes by counting dark pixels in a strip of the
// rendered picture. DarkPixels includes the right and bottom edges because QRect's right() and
// bottom() are the last pixels inside.
int DarkPixels(const QImage &img, const QRect &r) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += qGray(img.pixel(x, y)) < 128;
  return n;
}

// The declared margins 50/10/16/32 in place of the standard layout's 50/20/20/40.
void UseDeclaredMargins(TDEridiCore &chart) {
  chart.SetMarginRight(10);
  chart.SetMarginTop(16);
  chart.SetMarginBottom(32);
}

TEST(DEridiTest, CreatedSuppressedAtItsDefaultSize) {
  TDEridi chart;
  EXPECT_EQ(chart.Width(), 280);
  EXPECT_EQ(chart.Height(), 200);
  EXPECT_EQ(chart.width(), 280);
  EXPECT_TRUE(chart.SuppressPaint());
  chart.show();
  EXPECT_FALSE(chart.SuppressPaint());
  EXPECT_EQ(chart.TextFont(), chart.font());
}

TEST(DEridiTest, WindowResizeReachesTheMapping) {
  TDEridi chart;
  UseDeclaredMargins(chart);
  chart.show();
  chart.resize(500, 300);
  QApplication::processEvents();
  EXPECT_EQ(chart.Width(), 500);
  int x = 0, y = 0;
  chart.R2M(1, 1, 0, x, y);
  // The point (1, 0) is the lower right corner of the plot area: 500 - 10 = 490 and 300 - 32 =
  // 268.
  EXPECT_EQ(x, 490);
  EXPECT_EQ(y, 268);
  chart.resize(20, 20);  // the minimum size wins
  QApplication::processEvents();
  EXPECT_EQ(chart.width(), 140);
  EXPECT_EQ(chart.height(), 68);
}

TEST(DEridiTest, MarginsKeepThePosition) {
  QWidget parent;
  TDEridi chart(&parent);
  chart.move(30, 40);
  chart.SetMarginTop(25);
  EXPECT_EQ(chart.pos(), QPoint(30, 40));
  int x = 0, y = 0;
  chart.R2M(1, 0, 1, x, y);
  EXPECT_EQ(y, 25);
}

TEST(DEridiTest, ShowGrafAndClearGrafKeepThePlotAreaImage) {
  TDEridi chart;
  UseDeclaredMargins(chart);
  chart.MarkAt(0.5, 0.5, 1);
  chart.ShowGraf();
  // Both border pixels count: 280 - 50 - 10 + 1 = 221 and 200 - 16 - 32 + 1 = 153.
  EXPECT_EQ(chart.PlotAreaImage().size(), QSize(221, 153));
  EXPECT_EQ(chart.LastElemOnShow(), 1);
  chart.hide();
  chart.MarkAt(0.2, 0.2, 1);
  chart.ShowGraf();  // a hidden chart shows nothing
  // Still 1 although the list now holds two items.
  EXPECT_EQ(chart.LastElemOnShow(), 1);
  chart.SetMarginLeft(100);
  chart.ClearGraf();
  EXPECT_EQ(chart.PlotAreaImage().size(), QSize(171, 153));
}

TEST(DEridiTest, VisibleAxesArePainted) {
  TDEridi chart;
  UseDeclaredMargins(chart);
  chart.SetBounds(0, 0, 320, 240);
  // The strips lie just outside the plot area: the lower one starts at row 209, one below its
  // bottom edge at 208, and the left one ends at column 48, before its edge at 50.
  const QRect below(50, 240 - 32 + 1, 220, 30), left(0, 16, 49, 150);
  chart.ScalePropsY(1)->SetVisible(false);
  chart.ScalePropsX(1)->SetVisible(true);
  chart.ScalePropsX(1)->SetCaption("x");
  QImage img = chart.ToImage();
  EXPECT_GT(DarkPixels(img, below), 100);
  // Holds only while the y axis is hidden, so this check has to come before it is switched on.
  EXPECT_EQ(DarkPixels(img, left), 0);
  chart.ScalePropsY(1)->SetVisible(true);
  chart.ScalePropsY(1)->SetRangeHigh(100);
  img = chart.ToImage();
  EXPECT_GT(DarkPixels(img, left), 100);
  img.save((VareloTestOutput() + QStringLiteral("/deridi_axes.png")));
}

}  // namespace
