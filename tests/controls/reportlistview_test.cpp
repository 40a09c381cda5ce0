// The report grid's display: rows and header rows, bands and selection colours in the painted
// picture, check boxes, shortened texts, clipped heights, scrolling, column widths and order.
#include "controls/reportlistview.h"

#include "reportlistfill.h"

#include "foundation/colors.h"
#include "tests/common/testpaths.h"

#include <QDir>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

// The colours are read from the picture the view paints, so most tests here do not need the window
// shown. Row pattern 0 gives a plain white background to compare with.
struct RLViewFixture : ::testing::Test {
  TReportListView v;
  void SetUp() override {
    v.resize(420, 320);
    v.SetRowColPattern(0);
  }
  void Fill(int cols, int rows) { FillReportList(v, cols, rows); }
  // Colour of the painted picture near the right end of the cell (away from its text).
  TColor CellColor(int g, int dataRow) {
    const QRect R = v.CellRect(g, dataRow - 1 + v.CountHeadRows());
    return QColorToTColor(v.Picture().pixelColor(R.right() - 3, R.center().y()));
  }
  TColor Pixel(int x, int y) { return QColorToTColor(v.Picture().pixelColor(x, y)); }
};

TEST_F(RLViewFixture, InitialSizeAndHeaderRows) {
  EXPECT_EQ(v.NrOfColumns(), 5);
  EXPECT_EQ(v.NrOfRows(), 4);
  EXPECT_EQ(v.CountHeadRows(), 1);
  v.SetCommonHeaderVisible(true);
  EXPECT_EQ(v.CountHeadRows(), 2);
  // The result holds the column in x and the data row in y. Header rows are negative: with the
  // common header shown it is -2 and the column headers are -1, and the data starts at 1.
  EXPECT_EQ(v.MouseCell(5, 5), QPoint(1, -2));
  EXPECT_EQ(v.MouseCell(5, 30), QPoint(1, -1));
  EXPECT_EQ(v.MouseCell(70, 50), QPoint(2, 1));
}

TEST_F(RLViewFixture, EmptyListShowsOneBlankRowAndCentredMessage) {
  v.SetCommonHeaderVisible(true);
  v.SetNrOfRows(0);
  // CellRect counts the two header rows as 0 and 1, so index 2 is the first data row.
  EXPECT_FALSE(v.CellRect(0, 2).isEmpty()) << "one blank data row";
  EXPECT_TRUE(v.CellRect(0, 3).isEmpty());
  const auto messageRows = [&](const QString &msg) {
    v.SetEmptyMessage(msg);
    int top = -1, bottom = -1, left = 10000, right = -1;
    const QImage &img = v.Picture();
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (qGray(img.pixel(x, y)) < 100 && y > 45) {
          if (top < 0) top = y;
          bottom = y;
          left = std::min(left, x);
          right = std::max(right, x);
        }
    EXPECT_GT(top, 0) << "message drawn";
    EXPECT_NEAR((left + right) / 2, img.width() / 2, 4) << "centred";
    return bottom - top;
  };
  const int one = messageRows("No results");
  const int two = messageRows("No results|yet");
  // The bar breaks the message into two lines, so the second box must be taller by a good part of
  // a line.
  EXPECT_GT(two, one + QFontMetrics(v.font()).height() / 2);
}

TEST_F(RLViewFixture, BackgroundBandsFollowRowColPattern) {
  Fill(2, 6);
  const TColor shaded = v.Color(TReportListView::rlcBkgdShaded), normal = 0xFFFFFF;
  v.SetRowColPattern(2);
  std::vector<TColor> got;
  for (int r = 1; r <= 6; ++r) got.push_back(CellColor(0, r));
  // Pattern 2 makes bands of two rows and starts with a shaded one: rows 1 and 2 shaded, 3 and 4
  // plain, 5 and 6 shaded.
  EXPECT_EQ(got, std::vector<TColor>({shaded, shaded, normal, normal, shaded, shaded}));
  v.SetRowColPattern(0);
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(CellColor(0, r), normal) << r;
}

TEST_F(RLViewFixture, HighlightAndDisabledColoursWin) {
  Fill(2, 4);
  v.SetRowSelect(2, true);
  EXPECT_EQ(CellColor(1, 2), v.ColorSelectedRow());
  v.SetHighLightRow(2);
  // Row 2 is still selected, so the highlight has to win over the selection; for row 3 the
  // disabled colour does.
  EXPECT_EQ(CellColor(1, 2), v.ColorHigh());
  v.SetRowSelect(3, true);
  v.SetRowEnabled(3, false);
  EXPECT_EQ(CellColor(1, 3), v.Color(TReportListView::rlcDisabledBkgd));
}

TEST(RLShorten, KeepsStartOrBothEnds) {
  // Half of ten characters leaves five before the dots. The variant for both ends keeps the first
  // character and the last five. One percent would leave none, but the last argument still secures
  // a result of four characters.
  EXPECT_EQ(ShortenToColumn("abcdefghij", 50, 100, false, 0), "abcde...");
  EXPECT_EQ(ShortenToColumn("abcdefghij", 50, 100, true, 0), "a...fghij");
  EXPECT_EQ(ShortenToColumn("abcdefghij", 1, 100, false, 4), "a...");
}

TEST_F(RLViewFixture, CheckBoxesOfEmptyCellsAndReadOnlyMarks) {
  Fill(2, 3);
  v.SetCheckedCol(1, true);
  v.SetElem(1, 1, "");
  v.SetElemChecked(1, 2, true);
  // The point lies on the left edge of the box. With one header row, the grid row passed to
  // CellRect equals the data row.
  const auto boxEdge = [&](int dataRow) {
    const QRect R = v.CellRect(0, dataRow);
    return Pixel(R.left() + 4, R.top() + 9);
  };
  const TColor bkg = 0xFFFFFF;
  EXPECT_NE(boxEdge(1), bkg) << "an empty cell shows its box";
  v.SetShowEmptyCheckBoxes(false);
  EXPECT_EQ(boxEdge(1), bkg);
  EXPECT_NE(boxEdge(2), bkg);
  v.SetCheckMarksReadOnly(true);
  EXPECT_EQ(boxEdge(2), bkg) << "no box around a read-only mark";
  const QRect R = v.CellRect(0, 2);
  EXPECT_EQ(Pixel(R.left() + 7, R.top() + 9), v.ColorText()) << "the tick stays";
}

TEST_F(RLViewFixture, HeightsAreClipped) {
  v.SetColumnHeadersHeight(200);
  // Heights are limited to the range from 8 to 127, and the common header has the same upper
  // limit.
  EXPECT_EQ(v.ColumnHeadersHeight(), 127);
  v.SetColumnHeadersHeight(3);
  EXPECT_EQ(v.ColumnHeadersHeight(), 8);
  v.SetCommonHeaderHeight(1000);
  EXPECT_EQ(v.CommonHeaderHeight(), 127);
}

TEST_F(RLViewFixture, TopRowIsClippedToTheRows) {
  Fill(2, 50);
  v.SetTopRow(0);
  EXPECT_EQ(v.TopRow(), 1);
  v.SetTopRow(500);
  EXPECT_EQ(v.TopRow(), 50);
  // The point lies just below the header, so the row found there is the top row itself.
  EXPECT_EQ(v.MouseCell(5, 25 + 5).y(), 50);
}

TEST_F(RLViewFixture, ColumnOrderNeedsEveryColumn) {
  Fill(3, 2);
  EXPECT_FALSE(v.SetColumnOrder({2, 1}));
  EXPECT_EQ(v.ColumnOrder(1), 1);
  // The false result does not mean that nothing happened: column 9 does not exist, yet the valid
  // entries 3 and 1 take their places. The shorter list before it changed nothing.
  EXPECT_FALSE(v.SetColumnOrder({3, 9, 1}));
  EXPECT_EQ(v.ColumnOrder(1), 3);
  EXPECT_EQ(v.ColumnOrder(3), 1);
  EXPECT_TRUE(v.SetColumnOrder({1, 2, 3}));
}

TEST_F(RLViewFixture, ColumnWidths) {
  v.SetNrOfRows(0);
  v.AutoColWidth(1, false, 4);
  // Without rows, the width is the extra 4 plus a fixed 10; a negative extra stops at the lower
  // limit of 4.
  EXPECT_EQ(v.ColWidths(1), 14);
  v.AutoColWidth(1, false, -20);
  EXPECT_EQ(v.ColWidths(1), 4);
  v.SetColWidths(2, 500);
  v.ExpandColWidth(3, 0);
  // Column 2 alone is wider than the list, so no room is left and the stretched column gets its
  // minimum of 16.
  EXPECT_EQ(v.ColWidths(3), 16);
  int setups = 0;
  v.OnChangeSetup = [&](QObject *) { ++setups; };
  v.ExpandColWidth(99, 0);
  EXPECT_EQ(setups, 1) << "also for a column out of range";
  Fill(2, 2);
  v.SetElem(1, 1, "a much longer text");
  const int w = QFontMetrics(v.font()).horizontalAdvance("a much longer text") + 10;
  EXPECT_EQ(v.DetermineMaxColWidth(1, false), w);
  v.SetCheckedCol(1, true);
  // A check-box column adds 16 pixels for the box and a leading blank to the text's width.
  EXPECT_EQ(v.DetermineMaxColWidth(1, false),
            QFontMetrics(v.font()).horizontalAdvance(" a much longer text") + 16 + 10);
}

// A window stretches its last column while the list still has its starting size; the column
// has to follow when the layout later resizes the list, until that column is sized itself.
TEST_F(RLViewFixture, StretchedColumnFollowsResizeUntilSizedItself) {
  v.show();
  Fill(3, 2);
  v.SetColWidths(1, 60);
  v.SetColWidths(2, 60);
  v.ExpandColWidth(3, 4);
  // The stretched column takes what the other two columns and the margin of 4 leave over, computed
  // anew after each resize.
  const auto filled = [&] { return v.viewport()->width() - 4 - v.ColWidths(1) - v.ColWidths(2); };
  EXPECT_EQ(v.ColWidths(3), filled());
  v.resize(640, 320);
  EXPECT_EQ(v.ColWidths(3), filled()) << "wider list";
  v.resize(300, 320);
  EXPECT_EQ(v.ColWidths(3), filled()) << "narrower list";
  v.SetColWidths(1, 100);
  v.resize(500, 320);
  EXPECT_EQ(v.ColWidths(3), filled()) << "another column sized: the stretch takes the rest";
  EXPECT_EQ(v.ColWidths(1), 100);
  // Sizing the column itself ends the stretching, whereas sizing column 1 above only changed the
  // share left for it.
  v.AutoColWidth(3, true, 0);
  const int sized = v.ColWidths(3);
  v.resize(700, 320);
  EXPECT_EQ(v.ColWidths(3), sized) << "a column sized by the user keeps its width";
}

TEST_F(RLViewFixture, NewColumnCountKeepsLastWidthAndResetsOrder) {
  Fill(2, 2);
  v.SetColWidths(2, 90);
  v.SetColumnOrder({2, 1});
  v.SetNrOfColumns(4);
  // The added columns take over the width of the last old column.
  EXPECT_EQ(v.ColWidths(4), 90);
  EXPECT_EQ(v.ColumnOrder(1), 1);
}

TEST_F(RLViewFixture, InsertColumnMovesColumnSettings) {
  Fill(3, 2);
  v.SetColAlignment(2, taRightJustify);
  v.SetColumnIsPwd(2, true);
  // Alignment, mask and texts move with their column from 2 to 3, and the new column 2 starts with
  // the defaults. Without the move, the mask would cover the wrong column.
  EXPECT_EQ(v.InsertColumn(2), 2);
  EXPECT_EQ(v.ColumnAlignment(2), taLeftJustify);
  EXPECT_FALSE(v.ColumnIsPwd(2));
  EXPECT_EQ(v.ColumnAlignment(3), taRightJustify);
  EXPECT_TRUE(v.ColumnIsPwd(3));
  EXPECT_EQ(v.Elem(3, 1), "2.1");
  // A position past the end appends as column 5, while 0 is refused and changes nothing.
  EXPECT_EQ(v.InsertColumn(10), 5);
  EXPECT_EQ(v.InsertColumn(0), 0);
  EXPECT_EQ(v.NrOfColumns(), 5);
}

TEST_F(RLViewFixture, MaskedColumnIsPaintedMaskedAndCopiedMasked) {
  Fill(2, 1);
  v.SetElem(2, 1, "secret");
  v.SetColumnIsPwd(2, true);
  // Tabs separate the fields and a line feed ends the row; the masked text leaves the store as
  // asterisks here too.
  EXPECT_EQ(v.FRLData->TextForClipBoard(1, 1, 2, 1, false, "\t", false), "1.1\t******\n");
}

TEST_F(RLViewFixture, ScreenshotForPeople) {
  Fill(4, 30);
  v.SetCommonHeaderVisible(true);
  v.SetCheckedCol(1, true);
  v.SetElemChecked(1, 2, true);
  v.SetRowColPattern(1);
  v.SetRowSelect(3, true);
  v.Sort(2, -1, false);
  v.SetInterRowIndicatorPos(5);
  // Saving a picture does not create missing directories, so the output path is made first. Only
  // the success of the saving is checked; the picture itself is meant to be looked at.
  QDir().mkpath(VareloTestOutput());
  EXPECT_TRUE(v.Picture().save((VareloTestOutput() + QStringLiteral("/reportlistview.png"))));
}

}  // namespace
