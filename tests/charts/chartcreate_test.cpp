// Copying charts into each other and the end of a chart that shares its data.
#include "charts/deridi.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ChartCreateTest, AssignCopiesListsSettingsAndLayers) {
  TDEridi src;
  // 2500 items exceed two blocks of 1000, so the copied list must have room for 3000 and all its
  // items, not just a first block.
  for (int i = 0; i < 2500; ++i) src.MarkAt(double(i), 1.0, 2);
  src.SetCaption("source");
  src.SetChartColor(0x123456);
  src.SetRange(3, -1, -2, 5, 6);
  src.SetStandardLayout(rcl_X1Bottom_Y2Both);
  src.AddTextLabel(1, 1, 0, "label", 0);
  src.CrossHairSetup(2, 0xFF, chVert, psSolid, 1);
  src.SetMinDupMarkDist(3);
  src.SetMouseCursorFixed(false);
  src.SetPanGridDx(0.5);
  TDEridi dst;
  dst.Assign(src);
  EXPECT_EQ(dst.NumItems(), 2500);
  EXPECT_EQ(dst.DataList().Allocated(), 3000);
  // The counts per kind are kept beside the list, so they have to be copied with it.
  EXPECT_EQ(dst.ItemCount(tkMarkAt), 2500);
  EXPECT_EQ(dst.Caption(), "source");
  EXPECT_EQ(dst.ChartColor(), 0x123456u);
  EXPECT_EQ(dst.ScalePropsX(3)->RangeHigh(), 5);
  EXPECT_EQ(dst.ScalePropsY(2)->ScaleLocation(), slRight);
  EXPECT_EQ(dst.MarginRight(), 50);
  EXPECT_EQ(dst.TextLabel(1).Caption(), "label");
  EXPECT_EQ(dst.CrossHair(2).Mode(), chVert);
  EXPECT_EQ(dst.MinDupMarkDist(), 3);
  EXPECT_FALSE(dst.MouseCursorFixed());
  EXPECT_EQ(dst.PanGridDx(), 0.5);
  // The copy is the destination's own: neither list follows the other afterwards.
  dst.MarkAt(0.0, 0.0, 1);
  EXPECT_EQ(src.NumItems(), 2500);
  src.ScalePropsX(3)->SetRangeHigh(9);
  EXPECT_EQ(dst.ScalePropsX(3)->RangeHigh(), 5);
}

TEST(ChartCreateTest, AssignedScalesDrawOnTheDestination) {
  TDEridi src;
  src.SetBounds(0, 0, 300, 220);
  src.ScalePropsX(1)->SetCaption("x axis");
  TDEridi dst;
  dst.SetBounds(0, 0, 300, 220);
  dst.Assign(src);
  // This picture is taken before the source changes and serves as the reference for the second
  // one.
  const QImage a = dst.ToImage();
  src.ScalePropsX(1)->SetVisible(false);
  // Drawing the source again makes it use its now hidden scale. If the copied scales still drew
  // through the source, the destination's next picture would differ.
  src.ToImage();
  EXPECT_EQ(dst.ToImage(), a);
  EXPECT_EQ(dst.ScaleX(1).Caption(), "x axis");
}

TEST(ChartCreateTest, AssignLeavesTheSharingLinksOfTheSource) {
  TDEridi master, user, dst;
  user.SetUseDataOf(&master);
  master.MarkAt(1.0, 1.0, 1);
  // The user chart shows the master's item. The copy receives that item but not the link, so the
  // master still counts one user.
  dst.Assign(user);
  EXPECT_EQ(dst.UseDataOf(), nullptr);
  EXPECT_EQ(master.DataUsersNum(), 1);
  EXPECT_EQ(dst.NumItems(), 1);
}

TEST(ChartCreateTest, DestroyedChartsLeaveTheirPartners) {
  auto master = std::make_unique<TDEridi>();
  auto user = std::make_unique<TDEridi>();
  user->SetUseDataOf(master.get());
  master->MarkAt(1.0, 1.0, 1);
  master->ShowGraf();
  // The user goes first and must sign off from the master, because the master's next MarkAt and
  // ShowGraf would otherwise reach a destroyed chart.
  user.reset();
  EXPECT_EQ(master->DataUsersNum(), 0);
  master->MarkAt(2.0, 2.0, 1);
  master->ShowGraf();
  auto user2 = std::make_unique<TDEridi>();
  user2->SetUseDataOf(master.get());
  // Now the master goes first. Its user is unlinked but keeps the two items, and can then add a
  // third to a list of its own.
  master.reset();
  EXPECT_EQ(user2->UseDataOf(), nullptr);
  EXPECT_EQ(user2->NumItems(), 2);
  user2->MarkAt(3.0, 3.0, 1);
  user2->ShowGraf();
  EXPECT_EQ(user2->NumItems(), 3);
}

TEST(ChartCreateTest, PaintingWaitsForTheWindow) {
  TDEridi c;
  int replays = 0;
  // The hook counts how often the data is replayed. After ResetComp painting is suppressed again,
  // so the forced repaint must leave the count at 0.
  c.OnBeforeRenderData = [&](QObject *, QPainter &, int, int) { ++replays; };
  EXPECT_TRUE(c.SuppressPaint());
  c.show();
  EXPECT_FALSE(c.SuppressPaint());
  c.ResetComp();
  EXPECT_TRUE(c.SuppressPaint());
  c.repaint();
  EXPECT_EQ(replays, 0);
}

}  // namespace
