// Bulk edits of the chart's data list: marking, scaling, recolouring, replacing and removing.
#include "charts/deridicore.h"

#include <gtest/gtest.h>

namespace {

struct ChartEditsTest : ::testing::Test {
  TDEridiCore chart;
};

TEST_F(ChartEditsTest, MarkingByKindAndWindow) {
  chart.MoveTo(0.0, 0.0);
  chart.MarkAt(10.0, 0.0, 1);  // on the border
  chart.MarkAt(5.0, 5.0, 1);
  chart.MarkAt(11.0, 5.0, 1);
  chart.Line(5.0, 5.0, 6.0, 6.0);
  // The corners may come in any order, here with x from 10 down to 0, and points on the border
  // count as inside. The marks at 10,0 and 5,5 are hit, while the one at 11,5 keeps class 0.
  EXPECT_EQ(chart.MarkItemsInWindow(10, 0, 0, 10, tkMarkAt, 3), 2);
  EXPECT_EQ(chart.GetChartItem(1).ItemClass, 3);
  EXPECT_EQ(chart.GetChartItem(3).ItemClass, 0);
  // Neither class 255 nor the kind tkNone marks anything, so both calls report 0 items.
  EXPECT_EQ(chart.MarkItemsInWindow(0, 0, 10, 10, tkEverything, 255), 0);
  EXPECT_EQ(chart.MarkItemsInWindow(0, 0, 10, 10, tkNone, 4), 0);
  // tkNotMoveTo takes every kind but tkMoveTo: the two marks and the line inside the window give
  // 3, and the MoveTo at 0,0 is passed over although it lies inside too.
  EXPECT_EQ(chart.MarkItemsInWindow(0, 0, 10, 10, tkNotMoveTo, 4), 3);
  EXPECT_EQ(chart.GetChartItem(0).ItemClass, 0);
  chart.MarkAllItems(tkNotMoveTo, 7);
  EXPECT_EQ(chart.GetChartItem(0).ItemClass, 0);
  EXPECT_EQ(chart.GetChartItem(4).ItemClass, 7);
  chart.MarkAllItems(tkEverything, 255);  // 255 marks nothing
  EXPECT_EQ(chart.GetChartItem(4).ItemClass, 7);
  chart.MarkAllItems(tkMoveTo, 2);
  EXPECT_EQ(chart.GetChartItem(0).ItemClass, 2);
}

TEST_F(ChartEditsTest, ScalingByKind) {
  chart.Line(0.0, 0.0, 1.0, 1.0);
  chart.Ellipse(1.0, 1.0, 2, 3);
  chart.MarkErrorBar(1.0, 1.0, 2, 3, orVert, 1);
  chart.MarkErrorBar(1.0, 1.0, 2, 3, orHoriz, 1);
  chart.Text(1.0, 1.0, 8, QStringLiteral("t"), 4, 5, taLeftJustify);  // offsets are pixels
  struct Expect {
    double x, y, x2, y2;
  };
  // Compares from item 0 on, and for as many items as the list has, so a shorter list checks just
  // the leading items.
  auto check = [&](std::initializer_list<Expect> e) {
    int i = 0;
    for (const Expect &x : e) {
      const TrcChartItem it = chart.GetChartItem(i++);
      EXPECT_EQ(std::vector<double>({it.x, it.y, it.x2, it.y2}),
                std::vector<double>({x.x, x.y, x.x2, x.y2}))
          << "item " << i - 1;
    }
  };
  // The arguments are factor and offset for x, then for y, so the line's x values 0 and 1 become 1
  // and 3. An error bar scales both its lengths by the factor of its own direction: the vertical
  // one keeps 2 and 3, the horizontal one gets 4 and 6.
  chart.ScaleAllItems(2, 1, 1, 0);
  check({{1, 0, 3, 1}, {3, 1, 4, 3}, {3, 1, 2, 3}, {3, 1, 4, 6}, {3, 1, 4, 5}});
  // With y factor -3 the ellipse's half-axis 3 becomes 9, not -9, and the vertical bar's 2 and 3
  // become 6 and 9. The horizontal bar follows the x factor 1 and keeps 4 and 6.
  chart.ScaleAllItems(1, 5, -3, 0);  // half-axes and error lengths by |k|, without the offset
  check({{6, 0, 8, -3}, {8, -3, 4, 9}, {8, -3, 6, 9}, {8, -3, 4, 6}, {8, -3, 4, 5}});
  chart.ScaleItem(0, 0, 0, 0, 0);
  chart.ScaleItem(5, 0, 0, 0, 0);  // outside: ignored
  check({{0, 0, 0, 0}, {8, -3, 4, 9}});
  TrcChartItem it = chart.GetChartItem(1);
  // SetClassDefault refuses 255, but writing the whole item can still set it. This gives the
  // selective scaling below a class 255 item to find.
  it.ItemClass = 255;
  chart.SetChartItem(1, it);
  // With factor 0 and offset 1 the ellipse moves to 1,1 and its half-axes shrink to 0. The items
  // of class 0 stay as they were, so 255 does not select them.
  chart.ScaleSelectedItems(0, 1, 0, 1, 255);  // 255 is a class here
  check({{0, 0, 0, 0}, {1, 1, 0, 0}, {8, -3, 6, 9}});
}

TEST_F(ChartEditsTest, RecolouringByClass) {
  chart.MarkAt(0.0, 0.0, 1);
  chart.SetClassDefault(2);
  chart.MarkAt(0.0, 0.0, 1);
  chart.NewColorOfClassItems(0xFF, 2);
  EXPECT_EQ(chart.GetChartItem(0).Color, 0u);
  EXPECT_EQ(chart.GetChartItem(1).Color, 0xFFu);
  // Here 255 stands for every class, so the items of class 0 and class 2 are both recoloured.
  chart.NewColorOfClassItems(0xFF00, 255);
  EXPECT_EQ(chart.GetChartItem(0).Color, 0xFF00u);
  EXPECT_EQ(chart.GetChartItem(1).Color, 0xFF00u);
}

TEST_F(ChartEditsTest, ReplacingMovesTheKindCounts) {
  chart.MarkAt(0.0, 0.0, 1);
  // Reading past the end answers an item of kind tkNone.
  EXPECT_EQ(chart.GetItemParams(1).ItemKind, tkNone);
  TrcChartItem it = chart.GetItemParams(0);
  it.ItemKind = tkLine;
  // Replacing an item must take it out of the count of its old kind and add it to the new one, or
  // later removals would leave the counts wrong.
  chart.SetItemParams(0, it);
  EXPECT_EQ(chart.ItemCount(tkMarkAt), 0);
  EXPECT_EQ(chart.ItemCount(tkLine), 1);
  // None of these can be the kind of a stored item, so the replacement is refused as a whole and
  // the line stays.
  for (TrcItem k : {tkNone, tkEverything, TrcItem(24)}) {
    it.ItemKind = k;
    chart.SetItemParams(0, it);
    EXPECT_EQ(chart.GetItemParams(0).ItemKind, tkLine) << int(k);
  }
  it.ItemKind = tkMarkAt;
  chart.SetItemParams(1, it);  // outside: ignored
  EXPECT_EQ(chart.ItemCount(tkMarkAt), 0);
}

TEST_F(ChartEditsTest, RemovingSingleItems) {
  chart.MoveTo(0.0, 0.0);
  chart.DrawTo(1.0, 1.0);
  chart.MarkAt(2.0, 2.0, 1);
  chart.RemoveItem(1);
  EXPECT_EQ(chart.NumItems(), 2);
  EXPECT_EQ(chart.TypeOfFirstItem(), tkMoveTo);
  EXPECT_EQ(chart.TypeOfLastItem(), tkMarkAt);
  EXPECT_EQ(chart.ItemCount(tkLineto), 0);
  EXPECT_EQ(chart.ItemCount(tkMarkAt), 1);
  // With two items left, index 2 is just past the end. It is ignored, as is -1.
  chart.RemoveItem(2);
  chart.RemoveItem(-1);
  EXPECT_EQ(chart.NumItems(), 2);
  chart.RemoveLastItem();
  EXPECT_EQ(chart.TypeOfLastItem(), tkMoveTo);
  EXPECT_EQ(chart.ItemCount(tkMarkAt), 0);
  chart.RemoveFirstItem();  // the only item: the list is emptied
  EXPECT_EQ(chart.NumItems(), 0);
  // Emptying the list also gives its memory back, and the counts of all kinds return to 0.
  EXPECT_EQ(chart.DataList().Allocated(), 0);
  for (int k = 0; k < NrOfItemKinds; ++k) EXPECT_EQ(chart.ItemCount(k), 0) << k;
  chart.RemoveLastItem();
  EXPECT_EQ(chart.NumItems(), 0);
}

TEST_F(ChartEditsTest, RemovingByClassAndLayer) {
  // The six marks get classes 0, 1, 2, 0, 1, 2 and layers 1, 2, 1, 2, 1, 2. The last pass leaves
  // class 2 and layer 2 set for the line below.
  for (int i = 0; i < 6; ++i) {
    chart.SetClassDefault(uint8_t(i % 3));
    chart.SetActiveLayer(1 + i % 2);
    chart.MarkAt(double(i), 0.0, 1);
  }
  chart.Line(0.0, 0.0, 1.0, 1.0);  // class 2, layer 2
  // Marks 2 and 5 and the line go. The remaining marks close up in their old order, with x values
  // 0, 1, 3 and 4.
  EXPECT_EQ(chart.RemoveItemsByClass(2), 3);
  EXPECT_EQ(chart.NumItems(), 4);
  EXPECT_EQ(chart.ItemCount(tkLine), 0);
  EXPECT_EQ(chart.ItemCount(tkMarkAt), 4);
  std::vector<double> xs;
  for (int i = 0; i < chart.NumItems(); ++i) xs.push_back(chart.GetChartItem(i).x);
  EXPECT_EQ(xs, std::vector<double>({0, 1, 3, 4}));
  // Of the four marks left, 1 and 3 are on layer 2, so mark 4 moves up to index 1.
  EXPECT_EQ(chart.RemoveItemsByLayer(2), 2);
  EXPECT_EQ(chart.GetChartItem(1).x, 4);
  EXPECT_EQ(chart.RemoveItemsByLayer(9), 0);
}

TEST_F(ChartEditsTest, RemovingAnnotations) {
  chart.SetAnnoMode(true);
  chart.MarkAt(0.0, 0.0, 1);
  chart.MarkAt(1.0, 0.0, 1);
  // The index equals the count, so nothing is removed.
  chart.RemoveAnnoItem(2);
  EXPECT_EQ(chart.NumAnnos(), 2);
  chart.RemoveAnnoItem(0);
  EXPECT_EQ(chart.GetAnnoItem(0).x, 1);
  chart.RemoveAnnoItem(0);
  EXPECT_EQ(chart.NumAnnos(), 0);
  EXPECT_EQ(chart.AnnoList().Allocated(), 0);
}

TEST_F(ChartEditsTest, RemovalReachesTheSharingCharts) {
  TDEridiCore user;
  user.SetUseDataOf(&chart);
  chart.MarkAt(0.0, 0.0, 1);
  chart.Line(0.0, 0.0, 1.0, 1.0);
  chart.ShowGraf();
  chart.RemoveItem(0);
  EXPECT_EQ(user.NumItems(), 1);
  EXPECT_EQ(user.ItemCount(tkMarkAt), 0);
  // Removing through the sharing chart edits the owner's list, as there is just one list behind
  // both.
  user.RemoveItemsByClass(0);
  EXPECT_EQ(chart.NumItems(), 0);
}

TEST_F(ChartEditsTest, ClearedListTakesFiftyLongTexts) {
  for (int i = 0; i < 50; ++i)
    chart.Text(0.0, 0.0, 8, QStringLiteral("a long text number %1").arg(i));
  // The first fifty texts use up all slots for long texts. Clearing must free them, or the texts
  // added next would be stored shortened.
  chart.ClearGraf();
  for (int i = 0; i < 50; ++i)
    chart.Text(0.0, 0.0, 8, QStringLiteral("another long text %1").arg(i));
  // For a long text LWid holds its slot number counted from 1, so item 49 has slot 50.
  EXPECT_EQ(chart.GetChartItem(49).LWid, 50);
  EXPECT_EQ(chart.GetDataLongText(49), QStringLiteral("another long text 49"));
}

}  // namespace
