// The tick labels of a chart's axes as painted: on narrow and wide charts, short and tall ones,
// no two labels of one axis cover each other, and each axis keeps at least two labels.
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

}  // namespace
