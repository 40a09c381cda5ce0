// The 2D data designer's writing of points into tables and its zoom step.
#include "dataedit/designerdata.h"
#include "datatable/datatable.h"

#include <gtest/gtest.h>

namespace {

// Point i lies at (i, -i), so x and y can be told apart by sign. With the default, odd points get
// class 2 and even ones class 1.
TDesignerPoints Points(int n, int Class = 1) {
  TDesignerPoints p;
  for (int i = 1; i <= n; ++i) p.push_back({double(i), -double(i), Class + i % 2});
  return p;
}

// A cell's value names its place: 208 is column 2, row 8. Cells left alone by the designer are
// recognised by it.
void ThreeByEight(TDataTable &t) {
  t.Resize(3, 8);
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 8; ++r) t.SetElem(c, r, 100 * c + r);
}

}  // namespace

TEST(DesignerData, ReplaceGivesTwoNamedColumnsAndClasses) {
  TDataTable t;
  ThreeByEight(t);
  TDesignerPoints p = {{0.5, 1.5, 2}, {1, 2, 2}, {3, 4, 2}};
  // The old 3 x 8 size must not survive: the table takes its size from the points, with x in
  // column 1, y in column 2 and the class as the row's class.
  ReplaceWithDesign(t, p);
  ASSERT_EQ(t.NrOfColumns(), 2);
  ASSERT_EQ(t.NrOfRows(), 3);
  EXPECT_EQ(t.ColName(1), QStringLiteral("DDC-1"));
  EXPECT_EQ(t.ColName(2), QStringLiteral("DDC-2"));
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(t.RowName(r), QStringLiteral("R-%1").arg(r));
    EXPECT_EQ(t.RowAttrib(r), 2);
  }
  EXPECT_EQ(t.Elem(2, 1), 1.5);
  EXPECT_EQ(t.MScaleType(1), stInterval);
}

TEST(DesignerData, AppendFiveAndTwelvePointsToThreeByEight) {
  struct TCase {
    int N, Rows;
    // The one rectangle of cells that is expected to be empty after appending; all others must
    // hold numbers.
    int EmptyFromRow, EmptyToRow, EmptyFromCol, EmptyToCol;
  };
  // Five points are fewer than the 8 rows, so the new columns 4 and 5 stay empty in rows 6 to 8.
  // Twelve points make the table grow, and the old columns 1 to 3 are empty in rows 9 to 12.
  const TCase cases[] = {{5, 8, 6, 8, 4, 5}, {12, 12, 9, 12, 1, 3}};
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.N);
    TDataTable t;
    ThreeByEight(t);
    t.SetRowName(2, QStringLiteral("kept"));
    AppendDesign(t, Points(c.N));
    ASSERT_EQ(t.NrOfColumns(), 5);
    ASSERT_EQ(t.NrOfRows(), c.Rows);
    EXPECT_EQ(t.ColName(4), QStringLiteral("DDC-4"));
    EXPECT_EQ(t.ColName(5), QStringLiteral("DDC-5"));
    EXPECT_EQ(t.RowName(2), QStringLiteral("kept"));
    // Point 3 is (3, -3) with class 2; its y goes to the last column and its class to row 3.
    EXPECT_EQ(t.Elem(5, 3), -3);
    EXPECT_EQ(t.RowAttrib(3), 2);
    for (int r = 1; r <= c.Rows; ++r)
      for (int col = 1; col <= 5; ++col) {
        const bool empty = r >= c.EmptyFromRow && r <= c.EmptyToRow && col >= c.EmptyFromCol &&
                           col <= c.EmptyToCol;
        EXPECT_EQ(t.IsEmpty(col, r), empty) << col << ":" << r;
      }
  }
}

TEST(DesignerData, OverwriteKeepsSizeAndMarksAndClearsEmptyBits) {
  TDataTable t;
  ThreeByEight(t);
  t.SetCellState(3, 1, csEmpty | csMarkA);
  t.SetCellState(1, 2, csNaN);
  // The x values go to column 3 and the y values to column 1. The table keeps its 8 rows, so
  // points 9 and 10 are dropped.
  OverwriteWithDesign(t, Points(10), 3, 1);
  EXPECT_EQ(t.NrOfColumns(), 3);
  EXPECT_EQ(t.NrOfRows(), 8);
  EXPECT_EQ(t.ColName(3), QStringLiteral("DDC-3"));
  EXPECT_EQ(t.ColName(1), QStringLiteral("DDC-1"));
  EXPECT_EQ(t.Elem(3, 8), 8);
  EXPECT_EQ(t.Elem(1, 8), -8);
  EXPECT_EQ(t.Elem(2, 8), 208);
  // Only the empty bit is cleared by the new number; the mark belongs to the cell and stays.
  EXPECT_EQ(t.CellState(3, 1), csMarkA);
  EXPECT_TRUE(t.IsNumber(1, 2));
  EXPECT_EQ(t.RowName(8), QStringLiteral("R-8"));
  TDataTable shorter;
  ThreeByEight(shorter);
  // With fewer points than rows, the rows from 3 on keep their old values.
  OverwriteWithDesign(shorter, Points(2), 1, 2);
  EXPECT_EQ(shorter.Elem(1, 3), 103);
  EXPECT_EQ(shorter.RowName(3), QStringLiteral("R-3"));  // the table's own default name
}

TEST(DesignerData, SlotCellsGetStateZero) {
  TDataTable slot;
  slot.Resize(4, 4);
  // All cells start out empty and marked, so any state carried over from the old slot would show
  // up below.
  slot.SetAllCellStates(csEmpty | csMarkB);
  StoreDesignInSlot(slot, Points(3));
  ASSERT_EQ(slot.NrOfColumns(), 2);
  ASSERT_EQ(slot.NrOfRows(), 3);
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(slot.CellState(1, r), 0);
    EXPECT_EQ(slot.CellState(2, r), 0);
  }
  EXPECT_EQ(slot.ColName(2), QStringLiteral("DDC-2"));
}

TEST(DesignerData, ZoomOutDoublesAboutTheCentre) {
  double lo = -1, hi = 1;
  ZoomOutByTwo(lo, hi);
  EXPECT_EQ(lo, -2);
  EXPECT_EQ(hi, 2);
  ZoomOutByTwo(lo, hi);
  EXPECT_EQ(lo, -4);
  EXPECT_EQ(hi, 4);
  // Doubling a range of width 0 would leave it at 0, so it is opened to a width of 1 about its
  // centre: 3 to 3 becomes 2.5 to 3.5.
  double a = 3, b = 3;
  ZoomOutByTwo(a, b);
  EXPECT_EQ(a, 2.5);
  EXPECT_EQ(b, 3.5);
  EXPECT_EQ(DesignerComment(QDateTime(QDate(2026, 12, 16), QTime(8, 5))),
            QStringLiteral("2026-12-16 08:05<br>Data created by 2D data designer."));
}
