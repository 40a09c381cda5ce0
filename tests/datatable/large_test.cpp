// A table of a million rows by twenty columns: bulk copies, sorting and checksums stay exact and
// announce once per call.
#include "datatable/datatable.h"

#include "foundation/random.h"
#include "matrix/matrix.h"
#include "tablehelpers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
constexpr int Cols = 20, Rows = 1000000;
}

TEST(DataTableLarge, MillionRowsCopySortAndChecksum) {
  TDataTable t;
  TTableLog log;
  log.Watch(t);
  t.Resize(Cols, Rows);
  EXPECT_EQ(log.Take(), "R");
  EXPECT_EQ(t.RowName(Rows), "R-1000000");

  // Column 1 random keys, column c = c * key, column 20 the original row number.
  SetRandSeed(4711);
  TDoubleArray key(Rows), col(Rows);
  for (double &k : key) k = Random();
  t.CopyDataColumnFromArray(1, key);
  for (int c = 2; c < Cols; ++c) {
    for (int r = 0; r < Rows; ++r) col[r] = c * key[r];
    t.CopyDataColumnFromArray(c, col);
  }
  for (int r = 0; r < Rows; ++r) col[r] = r + 1;
  t.CopyDataColumnFromArray(Cols, col);
  EXPECT_EQ(log.Take(), std::string(Cols, 'D'));
  t.SetCellStates(1, 1, 1, Rows / 2, 0x40, loOR);
  EXPECT_EQ(log.Take(), "C");
  const QString crcBefore = t.CRCofCellStates();

  t.SortRows(1, true, 0, 0, 0, 0, true);
  EXPECT_EQ(log.Take(), "DNA");
  const TMatrix *m = t.NumericData();
  EXPECT_TRUE(std::is_sorted(m->Mat[0].begin(), m->Mat[0].end()));
  std::sort(key.begin(), key.end());
  EXPECT_EQ(m->Mat[0], key);
  for (int r = 1; r <= Rows; r += 9973) {
    const int from = static_cast<int>(t.Elem(Cols, r));
    EXPECT_EQ(t.Elem(7, r), 7 * t.Elem(1, r));
    EXPECT_EQ(t.RowName(r), QString("R-%1").arg(from));
    EXPECT_EQ(t.CellState(1, r), from <= Rows / 2 ? 0x40 : 0);
  }
  EXPECT_EQ(t.CountMarkedCellsInColumn(1, 0x40), Rows / 2);
  EXPECT_NE(t.CRCofCellStates(), crcBefore);

  TMatrix copy;
  copy.Resize(Cols, Rows);
  EXPECT_EQ(t.CopyDataToMatrix(&copy, 0, 0, 0, 0, 1, 1), 0);
  EXPECT_EQ(copy.Mat, m->Mat);
  t.CopyDataFromMatrix(&copy, 1, 0, 1, 0, 2, 1);
  EXPECT_EQ(log.Take(), "D");
  EXPECT_EQ(m->Mat[1], key);

  // Sorting back by the original row numbers restores the marks' checksum.
  t.SortRows(Cols, true, 0, 0, 0, 0, true);
  EXPECT_EQ(t.CRCofCellStates(), crcBefore);
  EXPECT_EQ(t.RowName(1), "R-1");

  // New columns of a million cells get their states beside the values; the kept ones stay.
  t.Resize(Cols + 2, Rows);
  EXPECT_EQ(t.CountMarkedCellsInColumn(1, 0x40), Rows / 2);
  for (int c = Cols + 1; c <= Cols + 2; ++c) {
    EXPECT_FALSE(t.IfColHasCellState(c, 0xFF)) << c;
    EXPECT_EQ(t.Elem(c, Rows), 0) << c;
    EXPECT_EQ(t.ColName(c), QString("C-%1").arg(c));
  }
  EXPECT_EQ(t.Elem(7, Rows), 7 * t.Elem(1, Rows));
}
