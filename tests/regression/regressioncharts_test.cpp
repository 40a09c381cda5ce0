// The result charts drawn into a chart core: bins of the residual histogram, the two-class
// counts at the threshold, Cook's bars in their colours, the coefficient chart's caption and the
// items' classes and tags, the residual caption of tiny data.
#include "regression/regressioncharts.h"

#include "charts/deridicore.h"
#include "regression/mlrcalc.h"
#include "regressionfixture.h"

namespace {

struct TBinCase {
  const char *name;
  int rows, bins;
};

class HistogramBinCount : public testing::TestWithParam<TBinCase> {};

TEST_P(HistogramBinCount, IsTheRootOfTheRowsWithin7And100) {
  // The root of 178 is 13.3, cut to 13. The root of 30 is 5.5 and is raised to 7; that of 20000 is
  // 141 and is lowered to 100.
  EXPECT_EQ(HistogramBins(GetParam().rows), GetParam().bins);
}

INSTANTIATE_TEST_SUITE_P(Rows, HistogramBinCount,
                         testing::Values(TBinCase{"Thirty", 30, 7}, TBinCase{"Hundred", 100, 10},
                                         TBinCase{"Wine", 178, 13},
                                         TBinCase{"TwentyThousand", 20000, 100}),
                         RowName<TBinCase>);

TEST(ResidualHistogram, EqualResidualsFallIntoTheFirstBin) {
  // The lowest and the highest value are equal, so the bin width is 0 and cannot be used to find a
  // bin.
  const std::vector<int> counts = HistogramCounts({0.5, 0.5, 0.5}, 0.5, 0.5, 7);
  EXPECT_EQ(counts[0], 3);
  EXPECT_EQ(counts[1], 0);
}

TEST(ResidualHistogram, TheLargestValueStaysInTheLastBin) {
  // The bins are (10 - 0) / 5 = 2 wide: 0 and 1 fall into the first, 2 and 3 into the second. The
  // value 10 would come to index 5, one past the end, and is kept in bin 4.
  const std::vector<int> counts = HistogramCounts({0, 1, 2, 3, 10}, 0, 10, 5);
  EXPECT_EQ(counts, (std::vector<int>{2, 2, 0, 0, 1}));
}

TEST(ClassCounts, AnEstimateAtTheThresholdIsRightForBothClasses) {
  // (row, actual, estimate): classes 0 and 1, threshold 0.5.
  const std::vector<TRowPoint> points = {{1, 1, 0.5}, {2, 0, 0.5}, {3, 1, 0.9},
                                         {4, 0, 0.1}, {5, 1, 0.2}, {6, 0, 0.7}};
  // Rows 1 and 3 are right for class 1 and row 5 is too low; rows 2 and 4 are right for class 0
  // and row 6 is too high. Rows 1 and 2 share the estimate 0.5, yet both count as right.
  const TClassCounts c = CountClasses(points, 0, 1, 0.5);
  EXPECT_EQ(c.UpperHigh, 2);
  EXPECT_EQ(c.UpperLow, 1);
  EXPECT_EQ(c.LowerLow, 2);
  EXPECT_EQ(c.LowerHigh, 1);
}

TEST(CooksChart, BarsAboveTheThresholdAreRed) {
  TDEridiCore chart;
  chart.SetBounds(0, 0, 400, 300);
  DrawCooksChart(chart, {{1, 1, 0.1}, {2, 2, 0.6}, {3, 3, 0.3}}, 3, 0.25, true);
  ASSERT_EQ(chart.NumItems(), 3);
  // Red is the lowest byte of a TColor.
  const TColor red = 0x0000FF;
  EXPECT_NE(chart.GetChartItem(0).Color, red);
  EXPECT_EQ(chart.GetChartItem(1).Color, red);
  EXPECT_EQ(chart.GetChartItem(2).Color, red);
  // Items count from 0, but the tag carries the row number of the point.
  EXPECT_EQ(chart.GetChartItem(1).Tag, 2);
  EXPECT_EQ(chart.GetChartItem(1).ItemClass, DataItemClass);
  // The axis reaches two units beyond the first and last row: 1 - 2 and 3 + 2.
  EXPECT_DOUBLE_EQ(chart.ScaleX(1).RangeLow(), -1);
  EXPECT_DOUBLE_EQ(chart.ScaleX(1).RangeHigh(), 5);
}

TEST(CoefficientChart, CaptionOnlyWithAConstant) {
  TDEridiCore chart;
  chart.SetBounds(0, 0, 400, 300);
  DrawCoefficientChart(chart, {1.5, -2}, {"a", "b"}, QString());
  EXPECT_TRUE(chart.Caption().isEmpty());
  EXPECT_EQ(chart.NumItems(), 2);
  // The tag is the coefficient's place counted from 1, so the second bar has tag 2.
  EXPECT_EQ(chart.GetChartItem(1).Tag, 2);
  // Drawn again into the same chart, which must now take the new caption.
  DrawCoefficientChart(chart, {1.5, -2}, {"a", "b"}, "Intercept: 3.0000");
  EXPECT_EQ(chart.Caption(), "Intercept: 3.0000");
}

// numpy: the residual deviation of the line through these points is 1.63590662208773e-06.
TEST(ResidualChart, TheCaptionKeepsFourDigitsOfATinyDeviation) {
  TDataTable t;
  FillTable(t, {{1, 2, 3, 4, 5, 6}, {2.1e-5, 3.9e-5, 6.2e-5, 7.8e-5, 10.1e-5, 12.0e-5}});
  const TMLRSetup s = TakeMLRSetup(t, {1}, 2, false, false);
  const TMLRResult r = CalcMLR(s);
  ASSERT_TRUE(r.Valid);
  TDEridiCore chart;
  chart.SetBounds(0, 0, 400, 300);
  DrawResultResiduals(chart, {&t, 0, {}}, s, r, 0, true);
  // With four fixed decimals a deviation of 1.6359E-06 would read 0.0000; the exponent form keeps
  // the digits.
  EXPECT_EQ(chart.Caption(), "s=1.636E-06");
}

TEST(FitChart, PointsAreDataAndTheLineADecoration) {
  TDEridiCore chart;
  chart.SetBounds(0, 0, 400, 300);
  DrawFitChart(chart, {}, {{4, 1, 1.2}, {7, 2, 1.8}}, true, "x", "y");
  // Two points and the line, which comes last; the tags are the row numbers 4 and 7, not the
  // places in the list.
  ASSERT_EQ(chart.NumItems(), 3);
  EXPECT_EQ(chart.GetChartItem(0).Tag, 4);
  EXPECT_EQ(chart.GetChartItem(0).ItemClass, DataItemClass);
  EXPECT_EQ(chart.GetChartItem(2).ItemClass, DecorationClass);
}

// The ROC curve of the windows that draw one starts at (0, 0), passes every point in order and,
// in the forest's chart, ends at (1, 1); the others show the points alone.
struct TROCCase {
  const char *name;
  TROCCurve Curve;
  std::vector<QPointF> Line;
};

class ROCChartCurve : public testing::TestWithParam<TROCCase> {};

TEST_P(ROCChartCurve, JoinsThePointsAsTheWindowAsks) {
  TDEridiCore chart;
  chart.SetBounds(0, 0, 400, 300);
  // False positive rates first, then true positive rates: the points are (0.5, 1), (0.2, 0.8) and
  // (0, 0.4).
  const TDouble2DArray roc = {{0.5, 0.2, 0.0}, {1.0, 0.8, 0.4}};
  DrawROCChart(chart, roc, 1, "ROC", "fp", "tp", GetParam().Curve);
  int marks = 0;
  TColor blue = 0;
  for (int i = 0; i < chart.NumItems(); ++i) {
    const TrcChartItem item = chart.GetChartItem(i);
    if (item.ItemKind != tkMarkAt || item.ItemClass != DataItemClass) continue;
    // The curve has the colour of its marks, so the first data mark tells which polyline to look
    // for.
    if (++marks == 1) blue = item.Color;
  }
  EXPECT_EQ(marks, 4) << "three points and the best one";
  EXPECT_EQ(PolylineOf(chart, blue), GetParam().Line);
}

// With marks alone there is no line in that colour, and the expected polyline is empty.
INSTANTIATE_TEST_SUITE_P(
    Windows, ROCChartCurve,
    testing::Values(TROCCase{"MarksOnly", rcMarks, {}},
                    TROCCase{"FromTheOrigin", rcFromOrigin, {{0, 0}, {0.5, 1}, {0.2, 0.8}, {0, 0.4}}},
                    TROCCase{"OnToTheCorner",
                             rcOriginToCorner,
                             {{0, 0}, {0.5, 1}, {0.2, 0.8}, {0, 0.4}, {1, 1}}}),
    RowName<TROCCase>);

}  // namespace
