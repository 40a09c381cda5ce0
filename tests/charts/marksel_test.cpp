// Plot-symbol selector: grid layout, hidden symbols, selection limits, highlight, clicks through
// the window (with hidden symbols) and a screenshot of the grid.
#include "charts/marksel.h"
#include "charts/markselcontrol.h"
#include "foundation/colors.h"
#include "tests/common/testpaths.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Pixels are converted to TColor so that they compare directly with the selector's colour
// properties.
TColor At(const QImage &img, QPoint p) {
  return QColorToTColor(img.pixelColor(p));
}

TEST(MarkSelTest, DefaultGridOfTwentyNinePixelCells) {
  TMarkSel m;
  m.Paint();
  // Eight columns and six rows of 29 pixels make 232 x 174, and 4 more pixels are added each way.
  EXPECT_EQ(m.Image().size(), QSize(236, 178));
  EXPECT_EQ(m.MarkCoords(0), QPoint(14, 14));
  EXPECT_EQ(m.MarkCoords(9), QPoint(43, 43));
  // Symbol 51 is 6 * 8 + 3, so it falls in column 3 of row 6, while the visible rows are 0 to 5.
  EXPECT_EQ(m.MarkCoords(51), QPoint(14 + 29 * 3, 14 + 29 * 6));  // below the last row
  EXPECT_EQ(m.NearestMark(45, 40), 9);
}

TEST(MarkSelTest, HiddenSymbolsLeaveNoGap) {
  TMarkSel m;
  m.Paint();
  const QPoint fifth = m.MarkCoords(5);
  m.SetVis(5, false);
  EXPECT_FALSE(m.GetVis(5));
  // The symbols after a hidden one move up, so 6 takes the cell that 5 had.
  EXPECT_EQ(m.MarkCoords(6), fifth);
  m.SetVis(0, false);  // symbol 0 stays
  EXPECT_TRUE(m.GetVis(0));
  EXPECT_TRUE(m.GetVis(-3));
  m.HideAllMarks();
  EXPECT_TRUE(m.GetVis(0));
  EXPECT_FALSE(m.GetVis(51));
  // Symbol 0 is the last one left and is found from any distance.
  EXPECT_EQ(m.NearestMark(200, 150), 0);
  m.ShowAllMarks();
  EXPECT_TRUE(m.GetVis(51));
}

TEST(MarkSelTest, SettingsOutsideTheirRangesAreIgnored) {
  TMarkSel m;
  struct TCase {
    int value, selected;
  };
  for (const TCase c : {TCase{52, 7}, TCase{-2, 7}, TCase{0, 0}, TCase{-1, -1}}) {
    // Starting from 7 each time shows a refused value as an unchanged 7. The value -1 is accepted
    // and means no selection.
    m.SetSelected(7);
    m.SetSelected(c.value);
    EXPECT_EQ(m.Selected(), c.selected) << c.value;
  }
  m.SetNrOfColumns(0);
  EXPECT_EQ(m.NrOfColumns(), 8);
  m.SetNrOfColumns(52);
  EXPECT_EQ(m.NrOfColumns(), 8);
  m.SetNrOfRows(51);
  EXPECT_EQ(m.NrOfRows(), 51);
}

TEST(MarkSelTest, SelectedCellIsMarkedAndTheHighlightFollowsTheMouse) {
  TMarkSel m;
  m.SetSelected(9);
  const QPoint a = m.MarkCoords(9);
  // The cell reaches about 14 pixels from its centre, so an offset of 8 shows its background
  // beside the symbol.
  EXPECT_EQ(At(m.Image(), a + QPoint(-8, -8)), m.ColorSelBG());
  m.MouseMove(a.x() + 29, a.y());  // over symbol 10
  EXPECT_EQ(m.HighlightedMark(), 10);
  EXPECT_EQ(At(m.Image(), m.MarkCoords(10) + QPoint(-8, -8)), m.ColorHiLiteBG());
  // Moving on must also restore the cell that loses the highlight.
  m.MouseMove(a.x(), a.y());
  EXPECT_EQ(m.HighlightedMark(), 9);
  EXPECT_EQ(At(m.Image(), m.MarkCoords(10) + QPoint(-8, -8)), m.ColorBackGnd());
  m.Paint();  // a full redraw drops the highlight
  EXPECT_EQ(At(m.Image(), a + QPoint(-8, -8)), m.ColorSelBG());
}

TEST(MarkSelTest, DisabledSelectorIsGreyAndIgnoresTheMouse) {
  TMarkSel m;
  m.SetEnabled(false);
  m.Paint();
  EXPECT_EQ(At(m.Image(), QPoint(100, 100)), 0xC0C0C0u);
  // An enabled selector has symbol 9 at this point.
  m.LeftButtonUp(43, 43);
  EXPECT_EQ(m.Selected(), -1);
}

struct MarkSelWindowTest : ::testing::Test {
  TMarkSelControl w;
  std::vector<int> clicks, dblClicks;
  void SetUp() override {
    w.Model().OnMarkClick = [this](QObject *, int, int, int mark) { clicks.push_back(mark); };
    w.Model().OnMarkDblClick = [this](QObject *, int, int, int mark) { dblClicks.push_back(mark); };
    w.show();
    // Mouse events need an exposed window. A failed assertion here also skips the test body.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  }
};

TEST_F(MarkSelWindowTest, ClicksPickTheNearestVisibleSymbol) {
  // The order of the cells is now 0, 5, 6, 7 and so on. The second cell holds 5, and the tenth, at
  // (43, 43), holds 13.
  for (int i = 1; i <= 4; ++i) w.Model().SetVis(i, false);
  QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(43, 14));  // the second cell
  EXPECT_EQ(w.Model().Selected(), 5);
  QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(16, 12));
  EXPECT_EQ(w.Model().Selected(), 0);
  QTest::mouseDClick(&w, Qt::LeftButton, {}, QPoint(43, 43));
  EXPECT_EQ(dblClicks, std::vector<int>({13}));
  EXPECT_EQ(clicks.front(), 5);
  EXPECT_EQ(w.Model().Selected(), 13);
  w.Model().HideAllMarks();
  QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(200, 150));
  EXPECT_EQ(w.Model().Selected(), 0);
  EXPECT_EQ(clicks.back(), 0);
}

TEST_F(MarkSelWindowTest, ScreenshotOfTheSymbolGrid) {
  w.Model().SetSelected(9);
  // The mouse rests on 20 while 9 is selected, so the picture shows both kinds of marking.
  QTest::mouseMove(&w, w.Model().MarkCoords(20));
  QApplication::processEvents();
  const QImage img = w.grab().toImage();
  EXPECT_EQ(img.size(), QSize(236, 178));
  img.scaled(472, 356).save((VareloTestOutput() + QStringLiteral("/marksel_grid.png")));
}

}  // namespace
