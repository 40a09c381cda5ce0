// The tick labels of a chart's axes as painted: on narrow and wide charts, short and tall ones,
// no two labels of one axis cover each other, and each axis keeps at least two labels; margins
// grow for labels too wide for them.
#include "charts/deridi.h"
#include "charts/scale.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TTickCase {
  const char *Name;
  double XLow, XHigh, YLow, YHigh;
  int DecPlacesX;  // -2: automatic
  int MinTicks;
  int Width, Height;
};

class TickLabels : public ::testing::TestWithParam<TTickCase> {};

void ExpectApart(const std::vector<QRect> &Labels, const char *Axis) {
  EXPECT_GE(Labels.size(), 2u) << Axis;
  for (size_t i = 0; i < Labels.size(); ++i)
    for (size_t j = i + 1; j < Labels.size(); ++j)
      EXPECT_FALSE(Labels[i].intersects(Labels[j]))
          << Axis << " labels " << i << " and " << j << " of " << Labels.size();
}

TEST_P(TickLabels, NoTwoLabelsOfAnAxisCoverEachOther) {
  const TTickCase &c = GetParam();
  TDEridi chart;
  chart.SetBounds(0, 0, c.Width, c.Height);
  chart.Scale1X()->SetCaption(QStringLiteral("Component No."));
  chart.Scale1Y()->SetCaption(QStringLiteral("lg(Eigenvalue)"));
  chart.Scale1X()->SetDecPlaces(c.DecPlacesX);
  chart.Scale1X()->SetMinTicks(c.MinTicks);
  chart.Scale1Y()->SetMinTicks(c.MinTicks);
  chart.SetRange(1, c.XLow, c.YLow, c.XHigh, c.YHigh);
  ASSERT_FALSE(chart.ToImage().isNull());
  ExpectApart(chart.ScaleX(1).TickLabelRects(), "x");
  ExpectApart(chart.ScaleY(1).TickLabelRects(), "y");
  QImage picture(chart.Width(), chart.Height(), QImage::Format_RGB32);
  QPainter p(&picture);
  for (const QRect &caption : chart.TitleLayout(p).ScaleCaptions)
    for (const TScale *s : {&chart.ScaleX(1), &chart.ScaleY(1)})
      for (const QRect &label : s->TickLabelRects())
        EXPECT_FALSE(caption.intersects(label)) << "an axis caption covers a tick label";
}

INSTANTIATE_TEST_SUITE_P(
    NarrowAndWideCharts, TickLabels,
    ::testing::Values(
        TTickCase{"EigenvaluesNarrow", 0, 14, -2.7, 1.7, 0, 3, 160, 400},
        TTickCase{"EigenvaluesMiddle", 0, 14, -2.7, 1.7, 0, 3, 229, 400},
        TTickCase{"EigenvaluesWide", 0, 14, -2.7, 1.7, 0, 3, 900, 600},
        TTickCase{"LoadingsNarrow", -1, 1, -1, 1, -2, 3, 170, 170},
        TTickCase{"LoadingsWide", -1, 1, -1, 1, -2, 3, 900, 700},
        TTickCase{"ScoresByRowNarrow", 0, 180, -4.5, 4.5, -2, 3, 150, 400},
        TTickCase{"ManyTicksNarrow", -1000, 1000, -1000, 1000, -2, 20, 250, 160},
        TTickCase{"ManyTicksWide", -1000, 1000, -1000, 1000, -2, 20, 1500, 900},
        TTickCase{"SmallNumbersNarrow", 0.000125, 0.0002, 0.000125, 0.0002, -2, 5, 200, 120}),
    [](const ::testing::TestParamInfo<TTickCase> &i) { return std::string(i.param.Name); });

// A label wider than its margin: four decimals of a narrow negative range, a long negative
// integer. On either side of the plot it stays inside the chart, so no sign or digit is lost.
struct TWideLabelCase {
  const char *Name;
  double YLow, YHigh;
  TScaleLocationVert Side;
};

class WideTickLabels : public ::testing::TestWithParam<TWideLabelCase> {};

TEST_P(WideTickLabels, StayInsideTheChart) {
  const TWideLabelCase &c = GetParam();
  TDEridi chart;
  chart.SetBounds(0, 0, 500, 240);
  chart.Scale1Y()->SetScaleLocation(c.Side);
  chart.SetRange(1, 0, c.YLow, 200, c.YHigh);
  ASSERT_FALSE(chart.ToImage().isNull());
  const std::vector<QRect> &labels = chart.ScaleY(1).TickLabelRects();
  ASSERT_GE(labels.size(), 2u);
  const QFontMetrics fm(chart.Scale1Y()->Font());
  for (const QRect &label : labels) {
    EXPECT_GE(label.left(), 0);
    EXPECT_LE(label.left() + label.width(), chart.Width());
    EXPECT_GE(label.width(), fm.horizontalAdvance(QStringLiteral("-0.0000")));
  }
}

INSTANTIATE_TEST_SUITE_P(
    LeftAndRight, WideTickLabels,
    ::testing::Values(TWideLabelCase{"FourDecimalsLeft", -0.0494, -0.0406, slLeft},
                      TWideLabelCase{"FourDecimalsRight", -0.0494, -0.0406, slRight},
                      TWideLabelCase{"LongIntegersLeft", -1500000, -1000000, slLeft}),
    [](const ::testing::TestParamInfo<TWideLabelCase> &i) { return std::string(i.param.Name); });

// Exponent labels of huge and tiny ranges are wider than the layout's margin: the margin on
// their side grows, so each label lies whole in the chart and clear of the plot area, and the
// mapping follows the plot area as painted.
struct TExponentLabelCase {
  const char *Name;
  double YLow, YHigh;
  TScaleLocationVert Side;
};

class ExponentTickLabels : public ::testing::TestWithParam<TExponentLabelCase> {};

QRect PlotArea(const TDEridi &Chart) {
  return {Chart.MarginLeft(), Chart.MarginTop(),
          Chart.Width() - Chart.MarginLeft() - Chart.MarginRight() - Chart.ShadowWidth() + 1,
          Chart.Height() - Chart.MarginTop() - Chart.MarginBottom() - Chart.ShadowWidth() + 1};
}

TEST_P(ExponentTickLabels, StayWholeBesideThePlotArea) {
  const TExponentLabelCase &c = GetParam();
  TDEridi chart;
  chart.SetBounds(0, 0, 400, 300);
  chart.Scale1Y()->SetScaleLocation(c.Side);
  chart.Scale1Y()->SetMinRange(2e-100);  // about the narrowest range an axis keeps
  // Room for ordinary labels on the right as well, which the standard layout leaves on the left.
  chart.SetMarginRight(40);
  const int left = chart.MarginLeft(), right = chart.MarginRight();
  chart.SetRange(1, 0, c.YLow, 1, c.YHigh);
  ASSERT_FALSE(chart.ToImage().isNull());
  const std::vector<QRect> &labels = chart.ScaleY(1).TickLabelRects();
  ASSERT_GE(labels.size(), 2u);
  const QRect plot = PlotArea(chart), control(0, 0, chart.Width(), chart.Height());
  for (const QRect &label : labels) {
    EXPECT_TRUE(control.contains(label)) << "label cut at the chart's edge";
    EXPECT_FALSE(label.intersects(plot)) << "the plot area covers a label";
  }
  EXPECT_EQ(c.Side == slLeft ? chart.MarginRight() : chart.MarginLeft(),
            c.Side == slLeft ? right : left)
      << "the margin without a scale stays";
  int x0, y0, x1, y1;
  chart.R2M(1, 0, c.YLow, x0, y0);
  chart.R2M(1, 1, c.YHigh, x1, y1);
  EXPECT_EQ(QRect(QPoint(x0, y1), QPoint(x1, y0)), plot);
  double wx, wy;
  chart.M2R(1, plot.left(), plot.top(), wx, wy);
  EXPECT_NEAR(wx, 0, 1e-12);
  EXPECT_NEAR((wy - c.YHigh) / (c.YHigh - c.YLow), 0, 1e-12);

  // Back to an ordinary range, the margins are the layout's again.
  chart.SetRange(1, 0, 0, 1, 1);
  ASSERT_FALSE(chart.ToImage().isNull());
  EXPECT_EQ(chart.MarginLeft(), left);
  EXPECT_EQ(chart.MarginRight(), right);
}

INSTANTIATE_TEST_SUITE_P(
    HugeAndTiny, ExponentTickLabels,
    ::testing::Values(TExponentLabelCase{"HugeLeft", 1e300, 1e301, slLeft},
                      TExponentLabelCase{"HugeRight", 1e300, 1e301, slRight},
                      TExponentLabelCase{"NegativeHugeLeft", -1e301, -1e300, slLeft},
                      TExponentLabelCase{"TinyLeft", 1e-300, 9e-100, slLeft},
                      TExponentLabelCase{"NegativeTinyRight", -9e-100, -1e-300, slRight}),
    [](const ::testing::TestParamInfo<TExponentLabelCase> &i) { return std::string(i.param.Name); });

// Labels that fit leave every margin as it was set, by the layout or by the user.
TEST(TickLabelMargins, OrdinaryLabelsKeepTheMarginsSet) {
  struct TCase {
    double YLow, YHigh;
    int Left;  // 0: the layout's
  };
  for (const TCase &c : {TCase{0, 1, 0}, TCase{-1000, 1000, 0}, TCase{0, 14, 0},
                         TCase{1e300, 1e301, 120}, TCase{-4.5, 4.5, 35}}) {
    TDEridi chart;
    chart.SetBounds(0, 0, 400, 300);
    if (c.Left > 0) chart.SetMarginLeft(c.Left);
    const int left = chart.MarginLeft(), right = chart.MarginRight();
    int xBefore, yBefore;
    chart.SetRange(1, 0, c.YLow, 1, c.YHigh);
    chart.R2M(1, 0, c.YLow, xBefore, yBefore);
    ASSERT_FALSE(chart.ToImage().isNull());
    EXPECT_EQ(chart.MarginLeft(), left) << c.YLow << ".." << c.YHigh;
    EXPECT_EQ(chart.MarginRight(), right) << c.YLow << ".." << c.YHigh;
    int x, y;
    chart.R2M(1, 0, c.YLow, x, y);
    EXPECT_EQ(x, xBefore);
  }
}

}  // namespace
