// The chart's display list: element access, per-kind counts, long texts, layer and class flags.
#include "charts/deridicore.h"

#include <gtest/gtest.h>

namespace {

// Exercises the chart's item list without a window, through the core class alone. Drawing calls
// such as MarkAt and Text append items, which the tests then read, overwrite or remove by an index
// that starts at 0. Texts longer than 15 characters are kept in a separate table, and the item's
// LWid holds the slot number. Data items and annotations have separate tables, with SetAnnoMode
// choosing where a drawing call goes.
struct DisplayListTest : ::testing::Test {
  TDEridiCore chart;
};

TEST_F(DisplayListTest, FreshChart) {
  EXPECT_EQ(chart.NumItems(), 0);
  EXPECT_EQ(chart.NumAnnos(), 0);
  EXPECT_EQ(chart.TypeOfFirstItem(), tkNone);
  EXPECT_EQ(chart.TypeOfLastItem(), tkNone);
  // The entry for tkNone is 1 even in an empty list, so the loop below starts after it.
  EXPECT_EQ(chart.ItemCount(tkNone), 1);
  for (int k = 1; k < NrOfItemKinds; ++k) EXPECT_EQ(chart.ItemCount(k), 0) << k;
  EXPECT_EQ(chart.AllocSize(), 1000);
  EXPECT_EQ(chart.ActiveLayer(), 1);
  EXPECT_TRUE(chart.GetMAffLayer(1));
  EXPECT_FALSE(chart.GetMAffLayer(2));
  EXPECT_TRUE(chart.GetLayerVisib(16));
  EXPECT_TRUE(chart.GetClassVisib(255));
}

TEST_F(DisplayListTest, ReadingAndWritingOutsideTheList) {
  chart.MarkAt(1.0, 2.0, 3);
  TrcChartItem probe;
  probe.x = 42;
  probe.ItemKind = tkLine;
  // NumItems() is one past the last valid index, so this read is already outside the list.
  const TrcChartItem got = chart.GetChartItem(chart.NumItems(), probe);
  EXPECT_EQ(got.ItemKind, tkNone);
  EXPECT_EQ(got.x, 42);  // the other fields stay as passed
  chart.SetChartItem(1, probe);
  EXPECT_EQ(chart.NumItems(), 1);
  EXPECT_EQ(chart.GetChartItem(-1).ItemKind, tkNone);
  chart.SetChartItem(0, probe);
  EXPECT_EQ(chart.GetChartItem(0).x, 42);
  // Item 0 is now a tkLine, yet the count still shows the tkMarkAt that was appended.
  EXPECT_EQ(chart.ItemCount(tkMarkAt), 1);  // writing leaves the counts alone
}

TEST_F(DisplayListTest, LongTextSlots) {
  chart.Text(0.0, 0.0, 10, "short");
  chart.SetDataLongText(0, "sixteen chars ok");
  TrcChartItem it = chart.GetChartItem(0);
  // The item itself keeps the first 15 of the 16 characters; the full text comes from the slot.
  EXPECT_EQ(it.Text.ToString(), "sixteen chars o");
  EXPECT_EQ(it.LWid, 1);
  EXPECT_EQ(chart.GetDataLongText(0), "sixteen chars ok");
  chart.SetDataLongText(0, "another long text here");
  // A second long text for the same item overwrites slot 1 instead of taking a new one.
  EXPECT_EQ(chart.GetChartItem(0).LWid, 1);
  EXPECT_EQ(chart.DataList().NumLongTexts(), 1);
  chart.SetDataLongText(0, "fifteen chars!!");
  // Exactly 15 characters fit into the item, so LWid returns to 0, which means no slot.
  EXPECT_EQ(chart.GetChartItem(0).LWid, 0);
  EXPECT_EQ(chart.GetDataLongText(0), "fifteen chars!!");
  chart.SetDataLongText(0, "a long text once more");
  EXPECT_EQ(chart.GetChartItem(0).LWid, 2);  // the first slot is not given back
}

TEST_F(DisplayListTest, LongTextsOnlyForTextItems) {
  chart.MarkAt(1.0, 1.0, 1);
  chart.SetDataLongText(0, "a text that is long enough");
  EXPECT_EQ(chart.GetDataLongText(0), "");
  EXPECT_EQ(chart.DataList().NumLongTexts(), 0);
  EXPECT_EQ(chart.GetDataLongText(5), "");
}

TEST_F(DisplayListTest, FiftyFirstLongTextStaysAbbreviated) {
  for (int i = 0; i < 51; ++i)
    chart.Text(0.0, 0.0, 8, QStringLiteral("long text number %1").arg(i));
  const TrcChartItem last = chart.GetChartItem(50);
  // The 50 slots went to items 0 to 49; item 50 gets none and keeps only its first 15 characters.
  EXPECT_EQ(last.LWid, 0);
  EXPECT_EQ(chart.GetDataLongText(50), "long text numbe");
  EXPECT_EQ(chart.GetDataLongText(49), "long text number 49");
}

TEST_F(DisplayListTest, AnnotationLongTextsAreTheirOwn) {
  chart.SetAnnoMode(true);
  chart.Text(0.0, 0.0, 8, "annotation text long");
  chart.SetAnnoMode(false);
  EXPECT_EQ(chart.GetAnnoLongText(0), "annotation text long");
  EXPECT_EQ(chart.AnnoList().NumLongTexts(), 1);
  EXPECT_EQ(chart.DataList().NumLongTexts(), 0);
  chart.ClearAnnotations();
  EXPECT_EQ(chart.AnnoList().NumLongTexts(), 0);
}

TEST_F(DisplayListTest, SettingsOutsideTheirRangeAreIgnored) {
  chart.SetAllocSize(0);
  EXPECT_EQ(chart.AllocSize(), 1000);
  chart.SetAllocSize(1000001);
  EXPECT_EQ(chart.AllocSize(), 1000);
  // The upper limit itself is accepted, while 0 and 1000001 leave the old value in place.
  chart.SetAllocSize(1000000);
  EXPECT_EQ(chart.AllocSize(), 1000000);
  chart.SetMAffLayer(17, true);
  EXPECT_FALSE(chart.GetMAffLayer(17));
  chart.SetActiveLayer(17);
  EXPECT_EQ(chart.ActiveLayer(), 1);
  // 255 is refused as a default class although GetClassVisib accepts it; 254 is the highest
  // default.
  chart.SetClassDefault(255);
  EXPECT_EQ(chart.ClassDefault(), 0);
  chart.SetClassDefault(254);
  EXPECT_EQ(chart.ClassDefault(), 254);
  EXPECT_FALSE(chart.GetLayerVisib(0));
  EXPECT_FALSE(chart.GetClassVisib(256));
}

TEST_F(DisplayListTest, RemoveItemAdjustsItsKindCount) {
  chart.MoveTo(0.0, 0.0);
  chart.DrawTo(1.0, 1.0);
  chart.MarkAt(2.0, 2.0, 1);
  chart.RemoveItem(1);
  EXPECT_EQ(chart.NumItems(), 2);
  EXPECT_EQ(chart.ItemCount(tkLineto), 0);
  // Later items move down by one, so the mark takes index 1 from the removed line.
  EXPECT_EQ(chart.GetChartItem(1).ItemKind, tkMarkAt);
  EXPECT_EQ(chart.TypeOfFirstItem(), tkMoveTo);
  EXPECT_EQ(chart.TypeOfLastItem(), tkMarkAt);
  chart.RemoveItem(7);
  EXPECT_EQ(chart.NumItems(), 2);
}

TEST_F(DisplayListTest, ItemAfterARemovalCarriesNothingOfTheRemovedOne) {
  chart.MarkAt(0.0, 0.0, 1);
  chart.Text(1.0, 2.0, 10, "leftover", 3, 4, taLeftJustify);
  chart.Rectangle(1.0, 2.0, 5.0, 6.0);
  chart.RemoveLastItem();
  chart.RemoveLastItem();
  chart.MarkAt(7.0, 8.0, 3);
  chart.MarkAt(9.0, 9.0, 3);
  // The two new marks occupy the places of the removed text and rectangle. Text, size and offset
  // fields at index 1 and the second corner at index 2 must have been reset, since MarkAt supplies
  // none of them.
  const TrcChartItem it = chart.GetChartItem(1), second = chart.GetChartItem(2);
  EXPECT_EQ(it.Text.ToString(), "");
  EXPECT_EQ(it.Param1, 0);
  EXPECT_EQ(it.Param2, 0);
  EXPECT_EQ(it.Param3, 3);
  EXPECT_EQ(second.x2, 0);
  EXPECT_EQ(second.y2, 0);
}

TEST_F(DisplayListTest, MouseTraceOutsideGivesTheEndFlag) {
  EXPECT_EQ(chart.NumMTracePoints(), 0);
  EXPECT_EQ(chart.GetMTracePoint(1).Flag, 0xFFFF);
  EXPECT_EQ(chart.MouseTraceColor(), 0xFFFFFFu);
  EXPECT_TRUE(chart.MouseTraceInvert());
}

TEST(ItemTextTest, EightBitShortString) {
  TItemText t;
  t.Assign(QString::fromUtf8("Grüße €uro and more"));
  // Length counts one byte per character, up to 15; in UTF-8 the umlaut, the sharp s and the euro
  // sign would take more.
  EXPECT_EQ(t.Length, 15);
  EXPECT_EQ(uint8_t(t.Chars[2]), 0xFC);  // ü in Windows-1252
  EXPECT_EQ(uint8_t(t.Chars[6]), 0x80);  // €
  EXPECT_EQ(t.ToString(), QString::fromUtf8("Grüße €uro and "));
}

}  // namespace
