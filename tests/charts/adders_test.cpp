// The drawing operations: the record each adder writes, the drawing state it copies, list growth,
// annotation mode and the showing and clearing of the lists.
#include "charts/deridicore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// A core that counts its paint requests.
struct CountingChart : TDEridiCore {
  int repaints = 0;
  int shows = 0;
  // -1 stands for "not called yet", as a real call passes an item index of 0 or more.
  int firstShown = -1;
  // Suppressed painting would keep requests from being counted. Lifting the suppression can itself
  // ask for a repaint, so tests that compare exact repaint counts set the counter to zero first.
  CountingChart() { SetSuppressPaint(false); }
  void Repaint() override { ++repaints; }
  // Records the call and draws nothing; first is the index of the first item to be shown.
  void ShowPlotArea(int first, bool) override {
    ++shows;
    firstShown = first;
  }
};

// One adder call and the fields its record must have afterwards. The drawing state is the same for
// each case and is set in the test.
struct AdderCase {
  const char *name;
  // The lambdas take the chart as auto, and the types of their literals pick the overload: 10 is a
  // pixel position, 10.0 a world coordinate. Changing a literal from one form to the other changes
  // the case that is tested.
  std::function<void(TDEridiCore &)> add;
  TrcItem kind;
  TCoordMode mode;
  double x, y, x2, y2;
  int32_t lwid;  // -1: not written by the adder
  bool fill;     // FillColor written
  bool transp;   // Transp written
  int32_t p1, p2, p3;
};

// Differs from 0, so a record that received the fill colour can be told from one that was left
// alone.
constexpr TColor Fill = 0x123456;

class AdderTest : public ::testing::TestWithParam<AdderCase> {};

TEST_P(AdderTest, WritesItsRecord) {
  const AdderCase &c = GetParam();
  TDEridiCore chart;
  // The state is set to distinctive values before the adder runs, so a field that is not copied,
  // or is copied from the wrong setting, shows up in the comparison.
  chart.SetDataColor(0x0000FF);
  chart.SetFillColor(Fill);
  chart.SetPenStyle(psDash);
  chart.SetLineWidth(3);
  chart.SetClassDefault(7);
  chart.SetDataTag(99);
  chart.SetActiveLayer(4);
  chart.SetTransparentItems(true);
  chart.SetTextBkStyle(tbSolid);
  c.add(chart);
  ASSERT_EQ(chart.NumItems(), 1);
  const TrcChartItem it = chart.GetChartItem(0);
  EXPECT_EQ(it.ItemKind, c.kind);
  EXPECT_EQ(it.CoordMode, c.mode);
  EXPECT_EQ(it.Layer, 4);
  EXPECT_EQ(it.ItemClass, 7);
  EXPECT_EQ(it.Color, 0x0000FFu);
  EXPECT_EQ(it.PenStyle, psDash);
  EXPECT_EQ(it.Tag, 99);
  EXPECT_EQ(it.x, c.x);
  EXPECT_EQ(it.y, c.y);
  EXPECT_EQ(it.x2, c.x2);
  EXPECT_EQ(it.y2, c.y2);
  // The line width is set to 3 above, so an adder that should leave the field alone but copies the
  // width gives 3 where 0 is expected.
  EXPECT_EQ(it.LWid, c.lwid < 0 ? 0 : c.lwid);
  EXPECT_EQ(it.FillColor, c.fill ? Fill : 0);
  EXPECT_EQ(it.Transp, c.transp);
  EXPECT_EQ(it.Param1, c.p1);
  EXPECT_EQ(it.Param2, c.p2);
  EXPECT_EQ(it.Param3, c.p3);
  EXPECT_EQ(chart.ItemCount(c.kind), 1);
}

// Angles are stored as integers in units of 1e-8 radian. Pi becomes 314159265, which still fits a
// 32-bit integer.
const int PiE8 = int(std::nearbyint(std::numbers::pi * 1e8));

// The literals decide the coordinate mode: MoveTo(10, 2.5) has x in pixels and y in world units,
// giving cmXScreenYWorld. Bar3D stores its last argument in Param1 and the one before in Param2,
// and a negative angle becomes 0. Arc limits 4.0 to pi, while -1.5 is kept as -150000000. Text
// with the offset 0, 0 writes a plain tkText; the offset 3, 0 makes it tkTextOfs with the offset
// in x2 and y2. RectFrame expects width 1 although 3 is set.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AdderTest,
    ::testing::Values(
        AdderCase{"MoveToWorld", [](auto &c) { c.MoveTo(1.5, 2.5); }, tkMoveTo, cmAllWorld, 1.5,
                  2.5, 0, 0, 3, false, false, 0, 0, 0},
        AdderCase{"MoveToPixels", [](auto &c) { c.MoveTo(10, 20); }, tkMoveTo, cmAllScreen, 10, 20,
                  0, 0, 3, false, false, 0, 0, 0},
        AdderCase{"MoveToXPixels", [](auto &c) { c.MoveTo(10, 2.5); }, tkMoveTo, cmXScreenYWorld,
                  10, 2.5, 0, 0, 3, false, false, 0, 0, 0},
        AdderCase{"DrawToYPixels", [](auto &c) { c.DrawTo(2.5, 10); }, tkLineto, cmXWorldYScreen,
                  2.5, 10, 0, 0, 3, true, false, 0, 0, 0},
        AdderCase{"MoveToRelPix", [](auto &c) { c.MoveToRelPix(4, -5); }, tkMoveRelPix, cmAllWorld,
                  4, -5, 0, 0, 3, false, false, 0, 0, 0},
        AdderCase{"DrawToRelPix", [](auto &c) { c.DrawToRelPix(4, -5); }, tkLineRelPix, cmAllWorld,
                  4, -5, 0, 0, 3, true, false, 0, 0, 0},
        AdderCase{"DrawToRelPixOrig", [](auto &c) { c.DrawToRelPix(1.0, 2.0, 4, -5); },
                  tkLineRelPixOrig, cmAllWorld, 1, 2, 4, -5, 3, true, false, 0, 0, 0},
        AdderCase{"LineWorld", [](auto &c) { c.Line(1.0, 2.0, 3.0, 4.0); }, tkLine, cmAllWorld, 1,
                  2, 3, 4, 3, true, false, 0, 0, 0},
        AdderCase{"LineMainWorld", [](auto &c) { c.Line(1.0, 2.0, 3, 4); }, tkLine,
                  cmWorldMainScreenSec, 1, 2, 3, 4, 3, true, false, 0, 0, 0},
        AdderCase{"LineMainScreen", [](auto &c) { c.Line(1, 2, 3.0, 4.0); }, tkLine,
                  cmScreenMainWorldSec, 1, 2, 3, 4, 3, true, false, 0, 0, 0},
        AdderCase{"LineOffset", [](auto &c) { c.LineOffset(1, 2, 3, 4, 5, 6); }, tkLineOffs,
                  cmAllWorld, 1, 2, 3, 4, 3, true, false, 5, 6, 0},
        AdderCase{"Arrow", [](auto &c) { c.Arrow(1.0, 2.0, 3.0, 4.0, 8); }, tkArrow, cmAllWorld, 1,
                  2, 3, 4, 3, true, true, 8, 0, 0},
        AdderCase{"ArrowXPixels", [](auto &c) { c.Arrow(1, 2.0, 3, 4.0, 8); }, tkArrow,
                  cmXScreenYWorld, 1, 2, 3, 4, 3, true, true, 8, 0, 0},
        AdderCase{"DoubleArrowYPixels", [](auto &c) { c.DoubleArrow(1.0, 2, 3.0, 4, 8); },
                  tkDoubleArrow, cmXWorldYScreen, 1, 2, 3, 4, 3, true, true, 8, 0, 0},
        AdderCase{"RectanglePixels", [](auto &c) { c.Rectangle(1, 2, 3, 4); }, tkRect, cmAllScreen,
                  1, 2, 3, 4, 3, true, true, 0, 0, 0},
        AdderCase{"RectangleRelPix", [](auto &c) { c.RectangleRelPix(1.0, 2.0, 5, 6); },
                  tkRectRelPix, cmAllWorld, 1, 2, 0, 0, 3, true, true, 5, 6, 0},
        AdderCase{"RectFrame",
                  [](auto &c) { c.RectFrame(1.0, 2.0, 3.0, 4.0, fsRaised, 0x111111, 0x222222); },
                  tkRectFrame, cmAllWorld, 1, 2, 3, 4, 1, true, false, 0, 0, 0},
        AdderCase{"Bar3D", [](auto &c) { c.Bar3D(1, 2, 3, 4, 10, 30); }, tk3DBar, cmAllWorld, 1, 2,
                  3, 4, 3, true, false, 30, 10, 0},
        AdderCase{"Bar3DNegativeAngle", [](auto &c) { c.Bar3D(1, 2, 3, 4, 10, -30); }, tk3DBar,
                  cmAllWorld, 1, 2, 3, 4, 3, true, false, 0, 10, 0},
        AdderCase{"Ellipse", [](auto &c) { c.Ellipse(1, 2, 3, 4); }, tkEllipse, cmAllWorld, 1, 2, 3,
                  4, 3, true, true, 0, 0, 0},
        AdderCase{"ArcClampsAngles", [](auto &c) { c.Arc(1, 2, 3, 4, 4.0, -1.5); }, tkArc,
                  cmAllWorld, 1, 2, 3, 4, 3, true, true, PiE8, -150000000, 0},
        AdderCase{"MarkAt", [](auto &c) { c.MarkAt(1.0, 2.0, 12); }, tkMarkAt, cmAllWorld, 1, 2, 0,
                  0, 3, false, false, 0, 0, 12},
        AdderCase{"MarkAtPixels", [](auto &c) { c.MarkAt(1, 2, 12); }, tkMarkAt, cmAllScreen, 1, 2,
                  0, 0, 3, false, false, 0, 0, 12},
        AdderCase{"MarkErrorBar", [](auto &c) { c.MarkErrorBar(1, 2, 0.5, 0.7, orHoriz, 5); },
                  tkMarkEBar, cmAllWorld, 1, 2, 0.5, 0.7, 3, false, false, 1, 0, 5},
        AdderCase{"Text", [](auto &c) { c.Text(1.0, 2.0, 12, "abc"); }, tkText, cmAllWorld, 1, 2, 0,
                  0, -1, true, false, 12, tbSolid, taCenter},
        AdderCase{"TextNoOffset", [](auto &c) { c.Text(1.0, 2.0, 12, "abc", 0, 0, taLeftJustify); },
                  tkText, cmAllWorld, 1, 2, 0, 0, -1, true, false, 12, tbSolid, taLeftJustify},
        AdderCase{"TextOffset", [](auto &c) { c.Text(1.0, 2.0, 12, "abc", 3, 0, taRightJustify); },
                  tkTextOfs, cmAllWorld, 1, 2, 3, 0, -1, true, false, 12, tbSolid, taRightJustify},
        AdderCase{"TextXPixels", [](auto &c) { c.Text(1, 2.0, 12, "abc"); }, tkText,
                  cmXScreenYWorld, 1, 2, 0, 0, -1, true, false, 12, tbSolid, taCenter},
        AdderCase{"CursorVert", [](auto &c) { c.CursorVert(2.5); }, tkCursorVert, cmAllWorld, 2.5,
                  0, 0, 0, 3, true, false, 0, 0, 0},
        AdderCase{"CursorHorizPixels", [](auto &c) { c.CursorHoriz(7); }, tkCursorHoriz,
                  cmAllScreen, 0, 7, 0, 0, 3, true, false, 0, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// Covers the three fields that the table of cases has no columns for. The two colours differ, so
// exchanging them would be noticed.
TEST(AdderStateTest, FrameColoursAndStyleOfRectFrame) {
  TDEridiCore chart;
  chart.RectFrame(1, 2, 3, 4, fsEngraved, 0x111111, 0x222222);
  const TrcChartItem it = chart.GetChartItem(0);
  EXPECT_EQ(it.FrameStyle, fsEngraved);
  EXPECT_EQ(it.ShadowColor, 0x111111u);
  EXPECT_EQ(it.HiLightColor, 0x222222u);
}

// The first text has exactly 15 characters and the second 16, one on either side of the limit. For
// the longer one LWid becomes 1, the record keeps the first 15 characters and the whole text is
// fetched separately. This is why the text cases in the table expect LWid 0 despite a line width
// of 3.
TEST(AdderStateTest, TextsUpToFifteenCharactersStayInTheRecord) {
  TDEridiCore chart;
  chart.Text(0.0, 0.0, 8, "fifteen chars!!");
  chart.Text(0.0, 0.0, 8, "sixteen chars ok");
  EXPECT_EQ(chart.GetChartItem(0).LWid, 0);
  EXPECT_EQ(chart.GetChartItem(1).LWid, 1);
  EXPECT_EQ(chart.GetChartItem(1).Text.ToString(), "sixteen chars o");
  EXPECT_EQ(chart.GetDataLongText(1), "sixteen chars ok");
}

// The item keeps colour 0, which applied when it was added; a record copies the state and does not
// refer to it.
TEST(AdderStateTest, LaterStateChangesDoNotTouchItems) {
  TDEridiCore chart;
  chart.MarkAt(1.0, 1.0, 1);
  chart.SetDataColor(0xFF);
  EXPECT_EQ(chart.GetChartItem(0).Color, 0u);
}

TEST(AdderStateTest, CapacityGrowsByAllocSize) {
  TDEridiCore chart;
  // Fills the first block to its last place, so the next mark is the one that forces the list to
  // grow.
  for (int i = 0; i < 1000; ++i) chart.MarkAt(double(i), 0.0, 1);
  EXPECT_EQ(chart.DataList().Allocated(), 1000);
  chart.MarkAt(1000.0, 0.0, 1);
  EXPECT_EQ(chart.DataList().Allocated(), 2000);
  ASSERT_EQ(chart.NumItems(), 1001);
  // Checks that growing kept the earlier items and their order. The ASSERT stops at the first
  // wrong item instead of reporting up to a thousand.
  for (int i = 0; i < 1001; ++i) ASSERT_EQ(chart.GetChartItem(i).x, i);
  EXPECT_EQ(chart.ItemCount(tkMarkAt), 1001);
}

// Annotations live in a list of their own: they do not add to the item counts, and ClearGraf
// empties the data list and leaves them standing.
TEST(AdderStateTest, AnnotationModeAppendsToTheAnnotations) {
  CountingChart chart;
  chart.SetAnnoMode(true);
  chart.MarkAt(1.0, 1.0, 1);
  EXPECT_EQ(chart.NumAnnos(), 1);
  EXPECT_EQ(chart.NumItems(), 0);
  EXPECT_EQ(chart.ItemCount(tkMarkAt), 0);
  chart.SetAnnoMode(false);
  chart.MarkAt(2.0, 2.0, 1);
  // The calls so far may have asked for repaints; from here the counter belongs to ClearGraf
  // alone, which must not ask for one.
  chart.repaints = 0;
  chart.ClearGraf();
  EXPECT_EQ(chart.repaints, 0);
  EXPECT_EQ(chart.NumItems(), 0);
  EXPECT_EQ(chart.NumAnnos(), 1);
  EXPECT_EQ(chart.GetAnnoItem(0).x, 1);
  // ClearGraf gives the storage back too and does not merely set the number of items to 0.
  EXPECT_EQ(chart.DataList().Allocated(), 0);
  EXPECT_EQ(chart.ItemCount(tkNone), 0);
}

// LastElemOnShow counts the items already shown and so is also the index of the first new one.
// After two marks it is 2; the third mark has index 2, and that is what ShowGrafNewOnly passes on
// before the count becomes 3. ClearGraf must bring it back to 0, or the next items would be taken
// for shown ones.
TEST(ShowGrafTest, ShowsAllThenOnlyTheNewItems) {
  CountingChart chart;
  chart.MarkAt(1.0, 1.0, 1);
  chart.MarkAt(2.0, 2.0, 1);
  chart.ShowGraf();
  EXPECT_EQ(chart.shows, 1);
  EXPECT_EQ(chart.firstShown, 0);
  EXPECT_EQ(chart.LastElemOnShow(), 2);
  chart.MarkAt(3.0, 3.0, 1);
  chart.ShowGrafNewOnly();
  EXPECT_EQ(chart.firstShown, 2);
  EXPECT_EQ(chart.LastElemOnShow(), 3);
  chart.ClearGraf();
  EXPECT_EQ(chart.LastElemOnShow(), 0);
}

TEST(ShowGrafTest, WithoutAutoRedrawTheWholeChartRepaints) {
  CountingChart chart;
  chart.SetAutoRedraw(false);
  // Leaves out repaints caused by the constructor or by switching the automatic redraw off.
  chart.repaints = 0;
  chart.ShowGraf();
  EXPECT_EQ(chart.repaints, 1);
  EXPECT_EQ(chart.shows, 0);
}

// Counts 1 for the active layer, 2 for hiding layer 3 and 3 for hiding class 5. Hiding the layer a
// second time and storing a colour add nothing.
TEST(ShowGrafTest, SettingsThatRepaint) {
  CountingChart chart;
  chart.repaints = 0;
  chart.SetActiveLayer(2);
  chart.SetLayerVisib(3, false);
  chart.SetLayerVisib(3, false);  // unchanged: no repaint
  chart.SetClassVisib(5, false);
  chart.SetDataColor(0xFF);  // a plain store
  EXPECT_EQ(chart.repaints, 3);
  chart.SetSuppressPaint(true);
  // Would normally ask for a repaint; while painting is suppressed the count has to stay at 3.
  chart.ClearAnnotations();
  EXPECT_EQ(chart.repaints, 3);
  chart.SetSuppressPaint(false);
  // Lifting the suppression asks for one repaint, which makes up for what was held back.
  EXPECT_EQ(chart.repaints, 4);
}

}  // namespace
