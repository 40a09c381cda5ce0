// The chart's titles laid out on a picture: the chart caption never covers a scale caption and
// stays inside the chart at any width and standard layout, and keeps its anchor and full text
// where there is room.
#include "charts/deridi.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>

namespace {

// Chart in Layout at Width with a long caption and captions on both axes, its titles laid out
// on a picture of its size.
TChartTitles TitlesAt(TDEridi &Chart, int Width, TrcLayout Layout = rcl_X1Bottom_Y1Left) {
  Chart.SetStandardLayout(Layout);
  Chart.SetBounds(0, 0, Width, 400);
  Chart.SetCaption(QStringLiteral("Information content of the components"));
  Chart.Scale1X()->SetCaption(QStringLiteral("Component No."));
  Chart.Scale1Y()->SetCaption(QStringLiteral("lg(Eigenvalue)"));
  QImage picture(Chart.Width(), Chart.Height(), QImage::Format_RGB32);
  QPainter p(&picture);
  return Chart.TitleLayout(p);
}

struct TTitleCase {
  const char *Name;
  TrcLayout Layout;
  int Width;
};

class ChartTitles : public ::testing::TestWithParam<TTitleCase> {};

TEST_P(ChartTitles, TheCaptionKeepsClearOfTheScaleCaptionsInsideTheChart) {
  TDEridi chart;
  const TChartTitles t = TitlesAt(chart, GetParam().Width, GetParam().Layout);
  ASSERT_GE(t.ScaleCaptions.size(), 2u);
  if (t.Caption.isEmpty()) {
    EXPECT_TRUE(t.CaptionRect.isEmpty());
    return;
  }
  EXPECT_TRUE(QRect(0, 0, chart.Width(), chart.Height()).contains(t.CaptionRect));
  for (const QRect &s : t.ScaleCaptions) EXPECT_FALSE(t.CaptionRect.intersects(s));
}

INSTANTIATE_TEST_SUITE_P(
    LayoutsAndWidths, ChartTitles,
    ::testing::Values(TTitleCase{"OneYAxisNarrow", rcl_X1Bottom_Y1Left, 229},
                      TTitleCase{"OneYAxisSmallest", rcl_X1Bottom_Y1Left, 150},
                      TTitleCase{"OneYAxisMiddle", rcl_X1Bottom_Y1Left, 330},
                      TTitleCase{"OneYAxisWide", rcl_X1Bottom_Y1Left, 900},
                      TTitleCase{"TwoYAxesNarrow", rcl_X1Bottom_Y2Left, 250},
                      TTitleCase{"YBothSidesNarrow", rcl_X1Bottom_Y2Both, 229},
                      TTitleCase{"XAndYBothSides", rcl_X2Both_Y2Both, 260},
                      TTitleCase{"XAndYBothSidesWide", rcl_X2Both_Y2Both, 900}),
    [](const ::testing::TestParamInfo<TTitleCase> &i) { return std::string(i.param.Name); });

TEST(ChartTitlesWithRoom, TheCaptionIsWholeAndEndsAtThePlotsRightEdge) {
  TDEridi chart;
  const TChartTitles t = TitlesAt(chart, 900);
  EXPECT_EQ(t.Caption, chart.Caption());
  EXPECT_EQ(t.CaptionRect.right() + 1, chart.Width() - chart.MarginRight() - chart.ShadowWidth());
}

TEST(ChartTitlesWithRoom, ACaptionWithoutRoomIsTrimmedNotDropped) {
  TDEridi chart;
  const TChartTitles t = TitlesAt(chart, 229);
  EXPECT_TRUE(t.Caption.startsWith(QLatin1String("Info"))) << t.Caption.toStdString();
  EXPECT_TRUE(t.Caption.endsWith(QLatin1String("..."))) << t.Caption.toStdString();
}

}  // namespace
