// Queries over the chart's lists: search and count filters, layers in use, extents, the lasso,
// nearest-item edge cases, the annotation hit test and items that are not finite.
#include "charts/deridi.h"

#include <QImage>

#include <cmath>
#include <limits>

#include "plaingeometry.h"

#include <gtest/gtest.h>

namespace {

struct ChartQueriesTest : ::testing::Test {
  // Marks (tag, class, layer) at (i, i).
  void Marks(std::initializer_list<std::tuple<int, int, int>> marks) {
    int i = 0;
    // Tag, class and layer are settings of the chart that each new item takes over. Tag and class
    // keep their last values after the call, so an item added later has those of the last mark;
    // the layer alone goes back to 1.
    for (auto [tag, cls, layer] : marks) {
      chart.SetDataTag(tag);
      chart.SetClassDefault(uint8_t(cls));
      chart.SetActiveLayer(layer);
      chart.MarkAt(double(i), double(i), 1);
      ++i;
    }
    chart.SetActiveLayer(1);
  }
  TDEridiCore chart;
};

TEST_F(ChartQueriesTest, SearchByTagClassAndKind) {
  Marks({{0x12, 1, 1}, {0x22, 2, 1}, {0x13, 2, 1}});
  // Item 3 takes over tag 0x13 and class 2 from the last mark, which is why the search for a line
  // of class 1 finds nothing.
  chart.Line(0.0, 0.0, 1.0, 1.0);
  // The tag is compared in the bits of the mask, and class 255 stands for any class. Tag 0x02
  // under 0x0F matches 0x12 and 0x22, so the start index decides which is found. Tag 0x10 under
  // 0xF0 with class 2 skips item 0 for its class and item 1 for its tag and finds item 2. A start
  // outside 0 to 3 gives -1.
  struct Case {
    int start, tag;
    uint32_t mask;
    int cls;
    TrcItem kind;
    int expect;
  } cases[] = {
      {0, 0, 0, 255, tkEverything, 0},
      {2, 0, 0, 255, tkEverything, 2},
      {4, 0, 0, 255, tkEverything, -1},
      {-1, 0, 0, 255, tkEverything, -1},
      {0, 0x02, 0x0F, 255, tkMarkAt, 0},
      {1, 0x02, 0x0F, 255, tkMarkAt, 1},
      {0, 0x10, 0xF0, 2, tkEverything, 2},
      {0, 0, 0, 255, tkLine, 3},
      {0, 0, 0, 1, tkLine, -1},
      {0, 0x99, 0xFF, 255, tkEverything, -1},
  };
  for (const Case &c : cases)
    EXPECT_EQ(chart.SearchDataItem(c.start, c.tag, c.mask, c.cls, c.kind), c.expect)
        << c.start << " " << c.tag << " " << c.cls;
  chart.RemoveLastItem();
  chart.RemoveLastItem();
  chart.RemoveLastItem();
  chart.RemoveLastItem();
  // With all four items gone, index 0 is itself out of the list, so the search must not touch it.
  EXPECT_EQ(chart.SearchDataItem(0, 0, 0, 255, tkEverything), -1);
}

TEST_F(ChartQueriesTest, AnnotationSearchAndCounts) {
  chart.SetAnnoMode(true);
  Marks({{1, 3, 1}, {2, 3, 1}, {3, 4, 1}});
  chart.SetClassDefault(0);
  chart.Text(0.0, 0.0, 10, QStringLiteral("t"));
  chart.SetAnnoMode(false);
  // The marks and the text went to the annotations, and NumItems counts the data alone. The
  // annotation indexes start at 0 again, so the text is number 3.
  EXPECT_EQ(chart.NumItems(), 0);
  EXPECT_EQ(chart.SearchAnnoItem(0, 0, 0, 4, tkEverything), 2);
  EXPECT_EQ(chart.SearchAnnoItem(0, 0, 0, 255, tkText), 3);
  EXPECT_EQ(chart.CountAnnos(0, 0, 3, tkEverything), 2);
  EXPECT_EQ(chart.CountAnnos(2, 0xFF, 255, tkMarkAt), 1);
  // A class named twice is counted twice: two annotations of class 3 make 2 + 2 = 4. For {3, 4}
  // the sum is 2 + 1 = 3, and an empty list gives 0.
  EXPECT_EQ(chart.CountAnnoByClass({3, 3}), 4);
  EXPECT_EQ(chart.CountAnnoByClass({3, 4}), 3);
  EXPECT_EQ(chart.CountAnnoByClass({}), 0);
}

TEST_F(ChartQueriesTest, UsedLayers) {
  EXPECT_EQ(chart.FindUsedLayers(), 0u);
  Marks({{0, 0, 1}, {0, 0, 3}, {0, 0, 16}, {0, 0, 3}});
  // Bit n stands for layer n, so bit 0 stays clear and layer 16 needs a seventeenth bit. Layer 3
  // is used twice and sets its bit once.
  EXPECT_EQ(chart.FindUsedLayers(), (1u << 1) | (1u << 3) | (1u << 16));
}

TEST_F(ChartQueriesTest, MinMaxSkipsRelativeItemsAndUsesSecondPoints) {
  chart.MarkAt(1.0, 1.0, 1);
  chart.Line(2.0, 2.0, 8.0, 3.0);
  chart.DrawToRelPix(9, 9);  // relative pixels: never counted
  double a, b, c, d;
  // Layer 0 takes in all layers. The points are (1, 1), (2, 2) and (8, 3), the last being the
  // line's second end; the results come as the two minima and then the two maxima.
  chart.FindMinMax(0, 10, 10, 0, 0, a, b, c, d);  // bounds in either order
  EXPECT_EQ(std::vector<double>({a, b, c, d}), std::vector<double>({1, 1, 8, 3}));
  chart.FindMinMax(0, 1, 1, 10, 10, a, b, c, d);  // strictly inside: (1, 1) is out
  EXPECT_EQ(std::vector<double>({a, b, c, d}), std::vector<double>({2, 2, 8, 3}));
  // Nothing lies on layer 2, so the start values come back, with the minima above the maxima. A
  // caller can tell from this that no point was found.
  chart.FindMinMax(2, 0, 0, 10, 10, a, b, c, d);
  EXPECT_EQ(std::vector<double>({a, b, c, d}),
            std::vector<double>({1.7e308, 1.7e308, -1.7e308, -1.7e308}));
}

TEST_F(ChartQueriesTest, DataExtentIsTheLayerExtent) {
  double a = 1, b = 1, c = 1, d = 1;
  chart.FindDataExtent(1, a, b, c, d, 10, 0);
  // A layer without items gives four zeros and overwrites what the variables held.
  EXPECT_EQ(std::vector<double>({a, b, c, d}), std::vector<double>({0, 0, 0, 0}));
  chart.MarkAt(0.0, 10.0, 1);
  chart.MarkAt(10.0, 20.0, 1);
  double xLo, yLo, xHi, yHi;
  chart.FindLayerExtent(1, 10, 0, xLo, yLo, xHi, yHi);
  chart.FindDataExtent(1, a, b, c, d, 10, 0);
  // The two methods return the same numbers in different orders: FindDataExtent pairs the bounds
  // by axis, FindLayerExtent gives both low ones first. With a margin of 10 percent, x from 0 to
  // 10 becomes -1 to 11 and y from 10 to 20 becomes 9 to 21.
  EXPECT_EQ(std::vector<double>({a, b, c, d}), std::vector<double>({xLo, xHi, yLo, yHi}));
  EXPECT_EQ(std::vector<double>({a, b, c, d}), std::vector<double>({-1, 11, 9, 21}));
}

TEST_F(ChartQueriesTest, EncircledMarksAndTextsNumberedFromOne) {
  chart.MarkAt(1.0, 1.0, 1);
  chart.MarkAt(2.0, 1.0, 1);
  chart.MarkAt(9.0, 9.0, 1);
  chart.Line(1.5, 1.2, 1.6, 1.3);  // lines are never collected
  chart.Text(1.5, 1.5, 8, QStringLiteral("in"));
  // Longer than the result and filled with other values, to show that the old content is replaced
  // and the array shortened.
  TIntArray list{7, 7, 7, 7, 7, 7, 7};
  // Inside means x + y < 4 for positive x and y: the first two marks and the text have sums of 2,
  // 3 and 3, the mark at (9, 9) is out.
  const TPDblArray triangle{{0, 0}, {4, 0}, {0, 4}};
  EXPECT_EQ(chart.FindEncircledData(triangle, list), 3);
  // The numbers are indexes plus one: the text is the fifth item. The line at index 3 is left out
  // although it lies inside.
  EXPECT_EQ(list, TIntArray({1, 2, 5}));
  EXPECT_EQ(chart.FindEncircledData({}, list), 0);
  EXPECT_TRUE(list.empty());
}

TEST_F(ChartQueriesTest, NearestEdgeCases) {
  double dist = 0;
  EXPECT_EQ(chart.FindNearestItemReal(0, 0, tkEverything, 255, dist), -1);
  // Without a hit the distance is the root of the start value 1.7e308, since the search compares
  // squares. The search along an axis takes no root and gives 1.7e308 itself.
  EXPECT_EQ(dist, std::sqrt(1.7e308));
  chart.MarkAt(1.0, 0.0, 1);
  chart.MarkAt(-1.0, 0.0, 1);  // same distance: the lower index wins
  EXPECT_EQ(chart.FindNearestItemReal(0, 0, tkEverything, 255, dist), 0);
  EXPECT_EQ(dist, 1);
  EXPECT_EQ(chart.FindNearestItemReal(0, 0, tkNone, 255, dist), -1);
  EXPECT_EQ(chart.FindNearestItemScreen(0, 0, tkNone, 255, dist), -1);
  EXPECT_EQ(chart.FindNearestItemAlongAxis(0, atZAxis, tkEverything, 255, dist), -1);
  EXPECT_EQ(chart.FindNearestItemAlongAxis(0, atXAxis, tkNone, 255, dist), -1);
  EXPECT_EQ(dist, 1.7e308);
  // Along the x axis the query at -1 meets the second mark exactly, so the distance is 0.
  EXPECT_EQ(chart.FindNearestItemAlongAxis(-1, atXAxis, tkEverything, 255, dist), 1);
  EXPECT_EQ(dist, 0);
}

// Items read from a file may hold infinities or NaN: they are searched without turning them into
// pixels and drawn never.
TEST_F(ChartQueriesTest, ItemsThatAreNotFinite) {
  TCustomDEridi window;
  window.MarkAt(0.5, 0.5, 1);
  window.MarkAt(0.5, 0.5, 1);
  window.Line(0.0, 0.0, 1.0, 1.0);
  const double nan = std::numeric_limits<double>::quiet_NaN(),
               inf = std::numeric_limits<double>::infinity();
  // The item is changed in a copy and written back, since the drawing methods do not give access
  // to a single field.
  TrcChartItem it = window.GetChartItem(0);
  it.x = nan;
  window.SetChartItem(0, it);
  it = window.GetChartItem(2);
  it.y2 = inf;
  window.SetChartItem(2, it);
  double dist = 0;
  // Item 0 has a NaN and the line an infinite end, which leaves item 1 as the one candidate. The
  // search along the y axis skips the line too, although its first point is finite.
  EXPECT_EQ(window.FindNearestItemScreen(0.5, 0.5, tkEverything, 255, dist), 1);
  EXPECT_EQ(window.FindNearestItemReal(0.5, 0.5, tkEverything, 255, dist), 1);
  EXPECT_EQ(window.FindNearestItemAlongAxis(0.5, atYAxis, tkLine, 255, dist), -1);
  window.SetAnnoMode(true);
  window.Rectangle(nan, 0.0, 1.0, 1.0);
  EXPECT_EQ(window.FindNearestAnnoElem(0.5, 0.5, tkEverything, 255, false, dist), -1);
  // Rendering with these items must come through and give an image.
  const QImage img = window.ToImage();
  EXPECT_FALSE(img.isNull());
  int x, y;
  // NaN has no pixel, and converting it to int is undefined in C++; R2M gives 0 for both
  // coordinates.
  window.R2M(1, nan, nan, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

struct AnnoHitCase {
  const char *name;
  std::function<void(TDEridiCore &)> add;
  double mx, my;
  double dist;  // in pixels, or the ellipse's world measure's root
};

class AnnoHitTest : public ::testing::TestWithParam<AnnoHitCase> {};

// Layer 1 maps x pixel = x + 50 and y pixel = 168 - y: one world unit is one pixel.
TEST_P(AnnoHitTest, DistanceToTheDrawnShape) {
  TCustomDEridi chart;
  SetPlainGeometry(chart);
  chart.SetRange(1, 0, 0, 220, 152);
  chart.SetAnnoMode(true);
  // Takes index 0, so the item under test has index 1. The filter tkNotMoveTo must pass over it
  // even where it is nearer.
  chart.MoveTo(0.0, 0.0);  // never considered
  GetParam().add(chart);
  double dist = -1;
  EXPECT_EQ(chart.FindNearestAnnoElem(GetParam().mx, GetParam().my, tkNotMoveTo, 255, false, dist),
            1);
  EXPECT_NEAR(dist, GetParam().dist, 1e-9);
}

// The distances can be checked by hand. Mark: offsets 3 and 4 give 5. Bar: its right side at 20
// plus a depth of 10 is 30, so 33 is 3 away. Error bar: it reaches up 20 to 70, so 65 is beside it
// at distance 4. Line with offset: pixels count downwards, so -5 lifts it from 10 to 15, and 18 is
// 3 away. Ellipse: half-axes 5 and 3 put the foci 4 from the centre; the distances to them are 13
// and 5, and the result is the root of 18 - 10.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AnnoHitTest,
    ::testing::Values(
        AnnoHitCase{"mark", [](TDEridiCore &c) { c.MarkAt(10.0, 10.0, 1); }, 13, 14, 5},
        AnnoHitCase{"line", [](TDEridiCore &c) { c.Line(10.0, 10.0, 50.0, 10.0); }, 30, 17, 7},
        AnnoHitCase{"arrow end", [](TDEridiCore &c) { c.Arrow(10.0, 10.0, 50.0, 10.0, 5); }, 53, 14,
                    5},
        AnnoHitCase{"inside rect", [](TDEridiCore &c) { c.Rectangle(10.0, 10.0, 50.0, 40.0); }, 20,
                    20, 0},
        AnnoHitCase{"beside rect", [](TDEridiCore &c) { c.Rectangle(10.0, 10.0, 50.0, 40.0); }, 60,
                    20, 10},
        AnnoHitCase{"bar's depth", [](TDEridiCore &c) { c.Bar3D(10.0, 10.0, 20.0, 20.0, 10, 0); },
                    33, 15, 3},
        AnnoHitCase{"rect in pixels", [](TDEridiCore &c) { c.RectangleRelPix(100.0, 100.0, 5, 5); },
                    100, 110, 5},
        AnnoHitCase{"vertical error bar",
                    [](TDEridiCore &c) { c.MarkErrorBar(50.0, 50.0, 10, 20, orVert, 1); }, 54, 65,
                    4},
        AnnoHitCase{"line with offset",
                    [](TDEridiCore &c) { c.LineOffset(10.0, 10.0, 50.0, 10.0, 0, -5); }, 30, 18, 3},
        AnnoHitCase{"vertical cursor", [](TDEridiCore &c) { c.CursorVert(70.0); }, 61, 5, 9},
        AnnoHitCase{"horizontal cursor", [](TDEridiCore &c) { c.CursorHoriz(70.0); }, 5, 76, 6},
        AnnoHitCase{"ellipse, world measure", [](TDEridiCore &c) { c.Ellipse(100.0, 50.0, 5, 3); },
                    109, 50, std::sqrt(std::hypot(9 + 4, 0) + std::hypot(9 - 4, 0) - 10)},
        AnnoHitCase{"arc inside its angles",
                    [](TDEridiCore &c) { c.Arc(100.0, 50.0, 10, 10, -1, 1); }, 115, 50, 5}),
    [](const auto &info) {
      // Googletest accepts letters, digits and underscores in these names, so other characters are
      // replaced: "bar's depth" becomes bar_s_depth.
      std::string n = info.param.name;
      for (char &ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(AnnoHitText, TextBoxAndTheRenderTextEvent) {
  TCustomDEridi chart;
  chart.SetRange(1, 0, 0, 100, 100);
  chart.SetAnnoMode(true);
  chart.Text(50.0, 50.0, 10, QStringLiteral("x"));
  chart.MarkAt(80.0, 50.0, 1);
  int px, py;
  chart.R2M(1, 50, 50, px, py);
  double dist = -1;
  EXPECT_EQ(chart.FindNearestAnnoElem(50, 50, tkEverything, 255, false, dist), 0);
  EXPECT_EQ(dist, 0);
  // A long text from the event widens the box until it covers the mark's place.
  chart.OnBeforeRenderText = [](QObject *, QString &t, int, bool anno) {
    // The hit test must measure the text as the event leaves it. With 200 wide letters in place of
    // the "x", the box reaches (70, 50), 20 units from the text's position.
    if (anno) t = QString(200, u'W');
  };
  EXPECT_EQ(chart.FindNearestAnnoElem(70, 50, tkText, 255, false, dist), 0);
  EXPECT_EQ(dist, 0);
}

}  // namespace
