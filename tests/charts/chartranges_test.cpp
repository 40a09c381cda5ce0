// Ranges set by code, autorange with margin and minimum range, equal ranges, confinement, joined
// layers and the zoom history of the chart core.
#include "charts/deridicore.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The fields stand in the order in which SetRange takes its bounds, both low ones first.
struct Range {
  double xLo, yLo, xHi, yHi;
};

Range RangeOf(const TDEridiCore &c, int L) {
  return {c.ScalePropsX(L)->RangeLow(), c.ScalePropsY(L)->RangeLow(), c.ScalePropsX(L)->RangeHigh(),
          c.ScalePropsY(L)->RangeHigh()};
}

void ExpectRange(const TDEridiCore &c, int L, Range r, double tol = 1e-9) {
  const Range a = RangeOf(c, L);
  EXPECT_NEAR(a.xLo, r.xLo, tol);
  EXPECT_NEAR(a.yLo, r.yLo, tol);
  EXPECT_NEAR(a.xHi, r.xHi, tol);
  EXPECT_NEAR(a.yHi, r.yHi, tol);
}

TEST(ChartRangesTest, SetRangeOfAllLayersAndDegenerateRanges) {
  TDEridiCore c;
  c.SetRange(0, 0, 0, 10, 5);
  // Layer 0 addresses all layers at once.
  for (int L = 1; L <= NrOfLayers; ++L) ExpectRange(c, L, {0, 0, 10, 5});
  c.SetRange(1, 3, 3, 3, 3);
  // Equal bounds are moved apart by half of 1e-10 each, so the range keeps a width above zero. The
  // tolerance must be far below that shift; the usual 1e-9 would hide it.
  ExpectRange(c, 1, {3 - 0.5e-10, 3 - 0.5e-10, 3 + 0.5e-10, 3 + 0.5e-10}, 1e-13);
}

TEST(ChartRangesTest, LogarithmicAxisKeepsALowBoundOfZeroOut) {
  TDEridiCore c;
  c.SetRange(1, 1, 0, 100, 1);
  c.ScalePropsX(1)->SetLogarithmic(true);
  // Zero has no logarithm: the low bound stays at the earlier 1, while the new high bound of 1000
  // is taken.
  c.SetRange(1, 0, 0, 1000, 1);
  EXPECT_EQ(c.ScalePropsX(1)->RangeLow(), 1);
  EXPECT_EQ(c.ScalePropsX(1)->RangeHigh(), 1000);
}

// The margin and the minimum range are percentages, handed to AutoRange as they stand. The last
// four fields are the expected bounds, x before y, unlike the order in Range.
struct AutoCase {
  const char *name;
  std::vector<double> xs, ys;
  bool logX;
  double margin, minRange;
  double xLo, xHi, yLo, yHi;
};

class AutoRangeTest : public ::testing::TestWithParam<AutoCase> {};

TEST_P(AutoRangeTest, FitsTheLayer) {
  const AutoCase &t = GetParam();
  TDEridiCore c;
  if (t.logX) {
    // The range of a new chart starts at 0, so positive bounds come first, before the axis turns
    // logarithmic.
    c.SetRange(1, 1, 0, 10, 1);
    c.ScalePropsX(1)->SetLogarithmic(true);
  }
  for (size_t i = 0; i < t.xs.size(); ++i) c.MarkAt(t.xs[i], t.ys[i], 1);
  c.AutoRange(1, t.margin, t.minRange);
  ExpectRange(c, 1, {t.xLo, t.yLo, t.xHi, t.yHi}, 1e-9);
}

// Equal bounds move apart by 1 each, so 2 and 2 become 1 and 3. On a logarithmic axis the margin
// is a share of the decades: 1 to 100 spans two, 10 percent is 0.2, giving 10^-0.2 to 10^2.2. The
// minimum range is a percentage of the centre: for 100 to 101 that is 50.25, more than the width
// of 1, and each bound moves out by it, to 49.75 and 151.25. A negative centre gives a negative
// minimum, which the width already exceeds.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoRangeTest,
    ::testing::Values(AutoCase{"EqualYBoundsMoveApart", {1, 5}, {2, 2}, false, 0, 0, 1, 5, 1, 3},
                      AutoCase{"EmptyLayer", {}, {}, false, 0, 0, -1, 1, -1, 1},
                      AutoCase{
                          "LinearMargin", {0, 100}, {0, 100}, false, 10, 0, -10, 110, -10, 110},
                      AutoCase{"LogMargin",
                               {1, 100},
                               {0, 1},
                               true,
                               10,
                               0,
                               std::pow(10, -0.2),
                               std::pow(10, 2.2),
                               -0.1,
                               1.1},
                      // Both ends of a logarithmic axis move by the same share of its decades.
                      AutoCase{"LogMarginWidensBothEnds",
                               {1, 100},
                               {0, 1},
                               true,
                               5,
                               0,
                               std::pow(100, -0.05),
                               100 * std::pow(100, 0.05),
                               -0.05,
                               1.05},
                      AutoCase{"MinRangeOfTheCentre",
                               {100, 101},
                               {100, 101},
                               false,
                               0,
                               50,
                               49.75,
                               151.25,
                               49.75,
                               151.25},
                      AutoCase{"NegativeCentreNeverWidens",
                               {-101, -100},
                               {-101, -100},
                               false,
                               0,
                               50,
                               -101,
                               -100,
                               -101,
                               -100}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ChartRangesTest, ExtentCoversSecondPointsHalfAxesAndErrorBars) {
  TDEridiCore c;
  c.Line(1.0, 2.0, 3.0, 4.0);
  c.Ellipse(10, 10, 2, 3);
  c.MarkErrorBar(5, 5, 1, 20, orVert, 1);
  // Items in relative pixels have no world position; if this one counted, the high bounds would be
  // 1000.
  c.MoveToRelPix(1000, 1000);
  double xLo, yLo, xHi, yHi;
  // The bounds come from different items: xLo = 1 and yLo = 2 from the line, xHi = 10 + 2 from the
  // ellipse's half-axis, yHi = 5 + 20 from the upper error bar.
  c.FindLayerExtent(1, 0, 0, xLo, yLo, xHi, yHi);
  EXPECT_EQ(xLo, 1);
  EXPECT_EQ(xHi, 12);
  EXPECT_EQ(yLo, 2);
  EXPECT_EQ(yHi, 25);
  c.FindLayerExtent(2, 10, 10, xLo, yLo, xHi, yHi);
  // An empty layer gives zeros, and the margin of 10 percent adds nothing to them.
  EXPECT_EQ(xLo, 0);
  EXPECT_EQ(yHi, 0);
}

TEST(ChartRangesTest, AllLayersFitVisibleOnesWithoutHistory) {
  TDEridiCore c;
  c.MarkAt(0.0, 0.0, 1);
  c.MarkAt(10.0, 20.0, 1);
  c.SetActiveLayer(2);
  c.MarkAt(5.0, 5.0, 1);
  c.MarkAt(7.0, 9.0, 1);
  c.SetLayerVisib(2, false);
  // The newest history entry is read before and after, to show that fitting all layers does not
  // add one.
  TRectDouble before;
  ASSERT_TRUE(c.GetZoomStackEntry(1, 0, before));
  c.AutoRange(0, 5);
  ExpectRange(c, 1, {-0.5, -1, 10.5, 21});
  // Layer 2 is hidden and keeps its first range from 0 to 1.
  ExpectRange(c, 2, {0, 0, 1, 1});
  TRectDouble after;
  c.GetZoomStackEntry(1, 0, after);
  EXPECT_EQ(after.Right, before.Right);
  c.AutoRangeXOnly(0, 5);
  // Fitting x alone does reach the hidden layer: 5 to 7 with 5 percent of 2 on each side gives 4.9
  // to 7.1.
  ExpectRange(c, 2, {4.9, 0, 7.1, 1});
}

TEST(ChartRangesTest, SingleLayerXOnlyKeepsYAndSwitchesIsometricOff) {
  TDEridiCore c;
  c.MarkAt(2.0, 50.0, 1);
  c.MarkAt(4.0, 60.0, 1);
  c.SetIsometric(true);
  c.AutoRangeXOnly(1, 0);
  // A range fitted on one axis alone would not keep both scales equal, so the isometric mode is
  // given up.
  EXPECT_FALSE(c.Isometric());
  EXPECT_EQ(c.ScalePropsX(1)->RangeLow(), 2);
  EXPECT_EQ(c.ScalePropsX(1)->RangeHigh(), 4);
  c.AutoRangeYOnly(1, 0);
  ExpectRange(c, 1, {2, 50, 4, 60});
}

TEST(ChartRangesTest, EqualRangeTakesTheUnion) {
  TDEridiCore c;
  c.SetRange(1, 0, 0, 10, 1);
  c.SetRange(2, -5, 2, 3, 8);
  c.SetRange(3, 100, 100, 200, 200);
  // The union of 0 to 10 and -5 to 3 is -5 to 10. The number 99 is no layer and is passed over; y
  // stays as it was on both layers.
  c.SetEqualRangeXOnly({1, 2, 99});
  ExpectRange(c, 1, {-5, 0, 10, 1});
  ExpectRange(c, 2, {-5, 2, 10, 8});
  c.SetEqualRange({1, 2});
  ExpectRange(c, 1, {-5, 0, 10, 8});
  // Layer 3 is not in the list and stays as it was.
  ExpectRange(c, 3, {100, 100, 200, 200});
}

TEST(ChartRangesTest, JoinedLayersFollowTheirMaster) {
  TDEridiCore c;
  c.JointLayers().SetXControlledBy(2, 1);
  c.SetRange(2, 5, 5, 6, 6);
  // The x range of layer 2 belongs to layer 1, so the new 5 to 6 is dropped and the master's high
  // bound of 1 stays. Its y range is free and does change.
  EXPECT_EQ(c.ScalePropsX(2)->RangeHigh(), 1);
  EXPECT_EQ(c.ScalePropsY(2)->RangeHigh(), 6);
  c.SetRange(1, 0, 0, 50, 1);
  EXPECT_EQ(c.ScalePropsX(2)->RangeHigh(), 50);
}

TEST(ChartRangesTest, ZoomHistoryAfterSeventeenRanges) {
  TDEridiCore c;
  c.ClearZoomHistory();
  TRectDouble e;
  // Clearing leaves one entry, the current range, so a step back has somewhere to go.
  ASSERT_TRUE(c.GetZoomStackEntry(1, 0, e));
  EXPECT_EQ(e.Right, 1);
  for (int i = 1; i <= 17; ++i) c.SetRange(1, i, 0, i + 1, 1);
  c.SetRange(1, 50, 0, 60, 1);
  c.ZoomHistory(-1);
  EXPECT_EQ(c.ScalePropsX(1)->RangeLow(), 17);
  c.SetRange(1, 50, 0, 60, 1);
  c.ZoomHistory(-15);
  // By steps of one entry the history reads 50, 50, 17, 16 and so on, with 4 fifteen steps back.
  // The first 50 is still there: setting a range after a step back does not remove the entry
  // stepped over.
  EXPECT_EQ(c.ScalePropsX(1)->RangeLow(), 4);
  // A positive step is ignored and leaves the range alone.
  c.ZoomHistory(1);
  EXPECT_EQ(c.ScalePropsX(1)->RangeLow(), 4);
  TRectDouble keep{7, 7, 7, 7};
  // An entry that does not exist gives false and leaves the rectangle untouched.
  EXPECT_FALSE(c.GetZoomStackEntry(1, 1, keep));
  EXPECT_EQ(keep.Left, 7);
}

TEST(ChartRangesTest, ZoomHistoryRestoresTheLatestPush) {
  TDEridiCore c;
  c.ClearZoomHistory();
  for (int i = 1; i <= 17; ++i) c.SetRange(1, i, 0, i + 1, 1);
  c.ZoomHistory(0);
  EXPECT_EQ(c.ScalePropsX(1)->RangeLow(), 17);
  c.ZoomHistory(-15);
  // Fifteen steps back from 17 is 2, counted from the newest entry.
  EXPECT_EQ(c.ScalePropsX(1)->RangeLow(), 2);
}

TEST(ChartRangesTest, DetectScaleFindsTheAxisBands) {
  TDEridiCore c;
  c.SetBounds(0, 0, 400, 300);
  // The sign tells the axis and the number the layer: 1 is the y scale of layer 1, in the left
  // margin, and -1 its x scale, below the plot. Inside the plot the result is 0.
  EXPECT_EQ(c.DetectScale(30, 150), 1);
  EXPECT_EQ(c.DetectScale(200, 300 - 30), -1);
  EXPECT_EQ(c.DetectScale(200, 150), 0);
  // A scale that is not shown cannot be hit, so the same place now gives 0.
  c.ScalePropsY(1)->SetVisible(false);
  EXPECT_EQ(c.DetectScale(30, 150), 0);
}

TEST(ChartRangesTest, ScalePropsWritesCopyIntoTheLayer) {
  TDEridiCore c;
  TScalePropsHoriz p;
  p.SetRangeLow(-3);
  p.SetRangeHigh(3);
  p.SetCaption("copied");
  c.SetScalePropsX(2, p);
  // There are 16 layers; the write to 17 is ignored.
  c.SetScalePropsX(17, p);
  EXPECT_EQ(c.Scale2X()->RangeHigh(), 3);
  EXPECT_EQ(c.ScaleX(2).Caption(), "copied");
  EXPECT_EQ(c.Scale1X()->Caption(), "");
  int x = 0, y = 0;
  c.R2M(2, 0, 0, x, y);
  // Zero is the middle of -3 to 3, so it must map to the middle of the plot. This shows that the
  // copied range also reaches the conversion to pixels.
  EXPECT_EQ(x, c.MarginLeft() + (c.Width() - c.MarginLeft() - c.MarginRight()) / 2);
}

TEST(ChartRangesTest, LoadedEndsTheLoadingState) {
  TDEridiCore c;
  c.SetRange(1, 1, 0, 100, 1);
  c.ScalePropsX(1)->SetLogarithmic(true);
  c.Loaded();
  // The last layer is checked, since Loaded must end the state for all of them.
  EXPECT_FALSE(c.ScalePropsX(16)->NotYetLoaded());
  // The axis goes back to linear first, because a logarithmic one would not take the low bound of
  // -5.
  c.ScalePropsX(1)->SetLogarithmic(false);
  c.SetRange(1, -5, 0, 5, 1);
  c.ScalePropsX(1)->SetLogarithmic(true);  // refused now: the range is not positive
  EXPECT_FALSE(c.ScalePropsX(1)->Logarithmic());
}

}  // namespace

// Every history entry holds all layers: a change of several layers is one step back.
TEST(ChartRangesTest, OneHistoryEntryPerChangeOfSeveralLayers) {
  TDEridiCore c;
  c.ClearZoomHistory();
  // Changes 16 layers in one call; with an entry for each layer, a single step back would not
  // bring all of them back to 0.
  c.SetRange(0, 0, 0, 10, 10);
  c.SetRange(0, 20, 20, 30, 30);
  c.ZoomHistory(-1);
  for (int L : {1, 2, 16}) EXPECT_EQ(c.ScalePropsX(L)->RangeLow(), 0) << L;
  c.JointLayers().SetXControlledBy(2, 1);
  // Layer 2 follows its master in x, so this call changes two layers and still makes one entry.
  // The step back from 60 restores 40 in both.
  c.SetRange(1, 40, 0, 50, 1);
  c.SetRange(1, 60, 0, 70, 1);
  c.ZoomHistory(-1);
  EXPECT_EQ(c.ScalePropsX(1)->RangeLow(), 40);
  EXPECT_EQ(c.ScalePropsX(2)->RangeLow(), 40);
}
