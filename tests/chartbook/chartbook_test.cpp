// The chartbook's page layout and its script handle, driven without scripts.
#include "chartbook_helpers.h"

#include "charts/scaleprops.h"
#include "scripting/chartbook/chartbooklayout.h"
#include "scripting/library/scriptstate.h"

#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>

namespace {

TEST(ChartbookLayout, EveryWishCombinationGivesItsSevenSwitches) {
  struct Case {
    bool C, T, M;
    const char *Switches;  // chart, chart splitter, table, table at top, memo, panel, tab
  };
  // The string lists the switches in the order of got below: "1110011" for chart and table has the
  // chart, its splitter, the table, the panel and the tab on. With nothing wished the memo switch
  // stays on, but the tab is off and hides the page.
  const Case cases[] = {
      {false, false, false, "0000100"}, {false, false, true, "0000111"},
      {false, true, false, "0010011"},  {false, true, true, "0011111"},
      {true, false, false, "1000001"},  {true, false, true, "1100111"},
      {true, true, false, "1110011"},   {true, true, true, "1111111"},
  };
  for (const Case &k : cases) {
    const TChartbookLayout l = ChartbookLayoutTable(k.C, k.T, k.M);
    const bool got[] = {l.Chart, l.ChartSplitter, l.Table, l.TableAtTop, l.Memo, l.Panel, l.Tab};
    std::string s;
    for (bool b : got) s += b ? '1' : '0';
    EXPECT_EQ(s, k.Switches) << k.C << k.T << k.M;
  }
}

TEST_F(ChartbookTest, ConfiguringWithNothingWishedHidesThePage) {
  TChartBook &b = Form->ChartBook();
  // Shown first, so that the hiding below is a real change. Page 3 is tab index 2.
  ASSERT_EQ(b.Configure(3, true, true, true, 200, 100), 0);
  EXPECT_TRUE(Form->PG->isTabVisible(2));
  EXPECT_EQ(b.Configure(3, false, false, false, 200, 100), 0);
  EXPECT_FALSE(Form->PG->isTabVisible(2));
  EXPECT_TRUE(Form->isVisible());
}

// With a chart shown, the width 250 goes to the text panel at its right; the height 100 is not
// checked.
TEST_F(ChartbookTest, ChartAndMemoStandSideBySideWithThePanelAtItsWidth) {
  ASSERT_EQ(Form->ChartBook().Configure(2, true, false, true, 250, 100), 0);
  Form->PG->setCurrentIndex(1);
  Settle();
  const TFrmChart::TPage &p = Form->Page(2);
  EXPECT_TRUE(p.DEridi->isVisible());
  EXPECT_TRUE(p.MemoView->isVisible());
  EXPECT_FALSE(p.RLTable->isVisible());
  EXPECT_EQ(p.PnlText->width(), 250);
  EXPECT_LT(p.DEridi->geometry().right(), p.PnlText->geometry().left());
}

// Without a chart the table takes its height, 120, from the last argument.
TEST_F(ChartbookTest, TableDocksAtTheTopAboveTheMemoWhenNoChartShows) {
  ASSERT_EQ(Form->ChartBook().Configure(1, false, true, true, 250, 120), 0);
  Settle();
  const TFrmChart::TPage &p = Form->Page(1);
  EXPECT_FALSE(p.DEridi->isVisible());
  EXPECT_EQ(p.RLTable->height(), 120);
  // The fixture's window is 800 wide; 600 leaves room for borders yet lies far above the 250 asked
  // for.
  EXPECT_LT(p.RLTable->geometry().bottom(), p.MemoView->geometry().top());
  // the memo width has no effect: the panel fills the page
  EXPECT_GT(p.PnlText->width(), 600);
}

TEST_F(ChartbookTest, PageIndexesOutsideTheBookFallBackOrAreRefused) {
  TChartBook &b = Form->ChartBook();
  EXPECT_EQ(b.Configure(0, true, true, true, 200, 100), -1);
  EXPECT_EQ(b.Configure(9, true, true, true, 200, 100), -1);
  EXPECT_TRUE(Form->isVisible());
  // The refused calls have shown none of the eight pages.
  for (int i = 1; i <= 8; ++i) EXPECT_FALSE(Form->PG->isTabVisible(i - 1));
  // Reading with 0, 9 or -3 gives the objects of page 1, the same as index 1 itself.
  for (int i : {0, 9, -3, 1}) {
    EXPECT_EQ(b.GetChart(i), &Chart(1)) << i;
    EXPECT_EQ(b.GetTable(i), &Table(1)) << i;
    EXPECT_EQ(b.GetMemo(i), Form->Page(1).Memo.get()) << i;
  }
  EXPECT_EQ(b.GetChart(5), &Chart(5));
  // Index 9 names no page; the call just has to pass without harm to the captions that follow.
  b.SetTabCaption(9, QStringLiteral("x"));
  b.SetTabCaption(4, QStringLiteral("Results"));
  EXPECT_EQ(b.GetTabCaption(4), u"Results");
}

// Foreign objects and null leave a page as it was, while an object of another page of the same
// window is taken: page 2 then hands out the chart of page 5.
TEST_F(ChartbookTest, OnlyTheWindowsOwnObjectsCanBeWrittenToAPage) {
  TChartBook &b = Form->ChartBook();
  TDEridi foreign;
  TReportListView foreignTable;
  TScriptMemo foreignMemo;
  b.SetChart(2, &foreign);
  b.SetTable(2, &foreignTable);
  b.SetMemo(2, &foreignMemo);
  b.SetChart(2, nullptr);
  EXPECT_EQ(b.GetChart(2), &Chart(2));
  EXPECT_EQ(b.GetTable(2), &Table(2));
  EXPECT_EQ(b.GetMemo(2), Form->Page(2).Memo.get());
  b.SetChart(2, &Chart(5));
  b.SetTable(2, &Table(6));
  b.SetMemo(2, Form->Page(7).Memo.get());
  // Writing does not fall back to page 1 as reading does; if it did, GetChart(1) would give the
  // chart of page 3 below.
  b.SetChart(0, &Chart(3));
  EXPECT_EQ(b.GetChart(2), &Chart(5));
  EXPECT_EQ(b.GetTable(2), &Table(6));
  EXPECT_EQ(b.GetMemo(2), Form->Page(7).Memo.get());
  EXPECT_EQ(b.GetChart(1), &Chart(1));
}

TEST_F(ChartbookTest, ResetHidesThePagesAndDisablesTheChartButtons) {
  TChartBook &b = Form->ChartBook();
  b.Configure(4, true, false, false, 200, 100);
  Form->PG->setCurrentIndex(3);
  EXPECT_TRUE(Form->ChartButtons[TFrmChart::cbPan]->isEnabled());
  // Moves the chart away from the action that Reset sets, so that the check for maDragCrossH
  // proves a change. The table text, in contrast, has to survive.
  Chart(4).SetMouseAction(maPan);
  Table(4).SetElem(1, 1, QStringLiteral("kept"));
  b.Reset();
  EXPECT_FALSE(Form->PG->isTabVisible(3));
  for (auto which : {TFrmChart::cb11, TFrmChart::cbZoomOut, TFrmChart::cbZoomIn,
                     TFrmChart::cbZoomWind, TFrmChart::cbPan, TFrmChart::cbDragCursor})
    EXPECT_FALSE(Form->ChartButtons[which]->isEnabled());
  EXPECT_EQ(Chart(4).MouseAction(), maDragCrossH);
  EXPECT_EQ(Chart(4).CrossHair(1).Mode(), chBoth);
  EXPECT_EQ(Chart(4).ScalePropsX(7)->MouseAction(), maPan);
  EXPECT_EQ(Table(4).GetElem(1, 1), u"kept");
  // a page with a visible chart brings the buttons back
  b.Configure(4, true, false, false, 200, 100);
  // Called directly to bring the buttons in line with the page; the checked drag button matches
  // the maDragCrossH left by Reset.
  Form->PGChange();
  EXPECT_TRUE(Form->ChartButtons[TFrmChart::cbZoomIn]->isEnabled());
  EXPECT_TRUE(Form->ChartButtons[TFrmChart::cbDragCursor]->isChecked());
}

TEST_F(ChartbookTest, ChartButtonsSetTheMouseActionOfTheActivePage) {
  Form->ChartBook().Configure(1, true, false, false, 200, 100);
  Form->PGChange();
  Form->ChartButtons[TFrmChart::cbZoomWind]->click();
  EXPECT_EQ(Chart(1).MouseAction(), maZoomWindPos);
  Form->ChartButtons[TFrmChart::cbZoomDrag]->click();
  EXPECT_EQ(Chart(1).MouseAction(), maZoomDrag);
  Chart(1).SetRange(1, 0, 0, 10, 10);
  Form->ChartButtons[TFrmChart::cbZoomOut]->click();
  // Zooming out moves the low end of 0 .. 10 down by 1.5, which is 15 percent of the width.
  EXPECT_DOUBLE_EQ(Chart(1).ScalePropsX(1)->RangeLow(), -1.5);
}

TEST_F(ChartbookTest, ConfigureAndResizeWriteTheirTraceLines) {
  Output.Clear();
  const QString script = QStringLiteral(
      "begin\n"
      "  ChartBook.Resize(640, 480);\n"
      "  ChartBook.Configure(2, true, false, true, 250, 120);\n"
      "  ChartBook.Configure(12, false, true, false, 3, 4);\n"
      "end.");
  RunOk(script);
  // The trace leaves out the page number and ends with the result, so the refused page 12 still
  // gets its line, with -1.
  EXPECT_EQ(Output.Lines(), QStringList({"Chartbook.Resize([640,480]);",
                                         "Chartbook.Configure(TRUE,FALSE,TRUE,[250,120]): 0",
                                         "Chartbook.Configure(FALSE,TRUE,FALSE,[3,4]): -1"}));
  EXPECT_EQ(Form->width(), 640);
  Output.Clear();
  // The same script run with false as second argument has to leave the output empty.
  RunOk(script, false);
  EXPECT_TRUE(Output.Lines().isEmpty());
}

}  // namespace
