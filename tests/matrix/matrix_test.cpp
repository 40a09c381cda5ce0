// TMatrix core: size, access, events, fills, structure and copies.
#include "matrix/matrix.h"

#include "foundation/random.h"
#include "matrix/vector.h"
#include "testhelpers.h"

#include <gtest/gtest.h>

namespace {
// A matrix whose cell (c, r) holds 10 * c + r.
void FillNumbered(TMatrix &m, int nc, int nr) {
  // Mat is indexed by column, then row. The codes are unique for up to ten rows; beyond that they
  // repeat, as (1, 11) and (2, 1) both hold 21.
  m.Resize(nc, nr);
  for (int c = 1; c <= nc; ++c)
    for (int r = 1; r <= nr; ++r) m.Mat[c - 1][r - 1] = 10 * c + r;
}
}  // namespace

// Reads outside the matrix give 0 and writes outside are dropped without an event. Callers can
// therefore probe neighbours without checking bounds first.
TEST(MatrixCore, NewMatrixIsOneCellOfZero) {
  TMatrix m;
  TEventLog log;
  log.Watch(m);
  EXPECT_EQ(m.NrOfColumns(), 1);
  EXPECT_EQ(m.NrOfRows(), 1);
  EXPECT_EQ(m.Elem(1, 1), 0.0);
  EXPECT_EQ(m.Elem(0, 1), 0.0);
  EXPECT_EQ(m.Elem(2, 1), 0.0);
  // This is the lowest int, written as a difference because 2147483648 does not fit an int.
  // Computing row - 1 from it in int would overflow, so the bounds check has to come first.
  EXPECT_EQ(m.Elem(1, -2147483647 - 1), 0.0);
  m.SetElem(2, 1, 5);
  m.SetElem(1, 0, 5);
  EXPECT_EQ(log.events, "");
  m.SetElem(1, 1, 5);
  EXPECT_EQ(m.Elem(1, 1), 5.0);
  EXPECT_EQ(log.events, "C");
  EXPECT_EQ(m.Precision(1), 15);
  EXPECT_EQ(m.Precision(2), -1);
  EXPECT_TRUE(m.DataID().isEmpty());
}

TEST(MatrixCore, ResizeKeepsCellsAndFiresChangeThenResize) {
  TMatrix m;
  FillNumbered(m, 2, 2);
  TEventLog log;
  log.Watch(m);
  EXPECT_TRUE(m.Resize(3, 2));
  EXPECT_EQ(log.events, "CR");
  EXPECT_EQ(m.Elem(2, 2), 22.0);
  EXPECT_EQ(m.Elem(3, 1), 0.0);
  EXPECT_EQ(m.Mat.size(), 3u);
  // An unchanged size and a size below 1 are both answered with false, leaving the cells and the
  // event log as they were.
  EXPECT_FALSE(m.Resize(3, 2));
  EXPECT_FALSE(m.Resize(0, 5));
  EXPECT_FALSE(m.Resize(5, -1));
  EXPECT_EQ(log.events, "CR");
  // Columns shrink while rows grow: 12 in the surviving column stays, row 3 is new and zero, and
  // the dropped second column reads as outside.
  EXPECT_TRUE(m.Resize(1, 3));
  EXPECT_EQ(m.Elem(1, 2), 12.0);
  EXPECT_EQ(m.Elem(1, 3), 0.0);
  EXPECT_EQ(m.Elem(2, 1), 0.0);
  // This must hold before Mat[0] is read on the next line.
  ASSERT_EQ(m.Mat.size(), 1u);
  EXPECT_EQ(m.Mat[0].size(), 3u);
}

// Growing to a million cells and more, where the new columns are made on threads.
struct LargeResizeRow {
  std::string name;
  int fromCols, fromRows, toCols, toRows;
};

// GoogleTest finds this overload through the type of its argument and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const LargeResizeRow &row, std::ostream *os) {
  *os << row.name;
}

class MatrixLargeResize : public testing::TestWithParam<LargeResizeRow> {};

// A cell keeps its number if it lies inside both the old and the new size, and must be zero
// otherwise.
TEST_P(MatrixLargeResize, KeepsItsCellsAndZerosTheNewOnes) {
  const LargeResizeRow &row = GetParam();
  TMatrix m;
  FillNumbered(m, row.fromCols, row.fromRows);
  // Memory freed just before, which the new columns may reuse, holds no zeros.
  {
    TMatrix junk;
    FillNumbered(junk, row.toCols, row.toRows);
  }
  ASSERT_TRUE(m.Resize(row.toCols, row.toRows));
  ASSERT_EQ(int(m.Mat.size()), row.toCols);
  // Mismatches are counted and checked once, which avoids more than a million separate
  // expectations per case.
  int wrong = 0;
  for (int c = 1; c <= row.toCols; ++c) {
    // Elem answers 0 for a missing cell, which would pass for a new one, so the length of the
    // column is checked on its own.
    wrong += int(m.Mat[c - 1].size()) != row.toRows;
    for (int r = 1; r <= row.toRows; ++r) {
      const bool kept = c <= row.fromCols && r <= row.fromRows;
      wrong += m.Elem(c, r) != (kept ? 10.0 * c + r : 0.0);
    }
  }
  EXPECT_EQ(wrong, 0);
}

// The targets hold 1.5, 1.8 and 1.6 million cells. The first case just adds columns; the other two
// also lengthen the existing ones, which must keep their leading cells.
INSTANTIATE_TEST_SUITE_P(Cases, MatrixLargeResize,
                         testing::Values(LargeResizeRow{"ManyNewColumns", 3, 1000, 1500, 1000},
                                         LargeResizeRow{"LongerAndNewColumns", 3, 10, 9, 200000},
                                         LargeResizeRow{"FromOneCell", 1, 1, 4, 400000}),
                         [](const auto &info) { return info.param.name; });

// Setting one count leaves the other alone. A count of zero or less is ignored, so the matrix
// cannot be emptied this way.
TEST(MatrixCore, CountSettersIgnoreZeroAndNegative) {
  TMatrix m;
  FillNumbered(m, 2, 3);
  m.SetNrOfRows(-4);
  m.SetNrOfColumns(0);
  EXPECT_EQ(m.NrOfColumns(), 2);
  EXPECT_EQ(m.NrOfRows(), 3);
  m.SetNrOfColumns(4);
  EXPECT_EQ(m.NrOfColumns(), 4);
  EXPECT_EQ(m.NrOfRows(), 3);
  m.SetNrOfRows(1);
  EXPECT_EQ(m.Elem(2, 1), 21.0);
  EXPECT_EQ(m.NrOfRows(), 1);
}

TEST(MatrixCore, ResizeAndClearOnlyWhenTheSizeChanges) {
  TMatrix m;
  FillNumbered(m, 2, 2);
  TEventLog log;
  log.Watch(m);
  // With the size unchanged nothing is cleared, despite the name: the numbers stay and no event
  // fires.
  EXPECT_FALSE(m.ResizeAndClear(2, 2));
  EXPECT_EQ(m.Elem(1, 1), 11.0);
  EXPECT_EQ(log.events, "");
  EXPECT_TRUE(m.ResizeAndClear(3, 3));
  // The full sequence is pinned, so a change in the steps inside ResizeAndClear that listeners can
  // notice shows here.
  EXPECT_EQ(log.events, "CRCCR");
  EXPECT_EQ(m.Elem(1, 1), 0.0);
}

// One call of a range function on a 6 x 6 matrix. The flag chooses the row or the column version,
// and wantResult is -1 if the bounds count as adjusted, else 0. The two versions differ for
// reversed bounds: 5, 2 becomes 2, 5 in both, but just the row version reports it. The pair 0, 0
// stands for the whole range and is no adjustment, while 0, 3 is one.
struct RangeCase {
  const char *name;
  bool rows;
  int lo, hi;
  int wantLo, wantHi, wantResult;
};

class MatrixRange : public testing::TestWithParam<RangeCase> {};

TEST_P(MatrixRange, Clamps) {
  const RangeCase &c = GetParam();
  TMatrix m;
  m.Resize(6, 6);
  // The functions change their arguments in place, so copies are passed and the case itself stays
  // constant.
  int lo = c.lo, hi = c.hi;
  const int res = c.rows ? m.MakeValidRowRange(lo, hi) : m.MakeValidColRange(lo, hi);
  EXPECT_EQ(lo, c.wantLo);
  EXPECT_EQ(hi, c.wantHi);
  EXPECT_EQ(res, c.wantResult);
}

INSTANTIATE_TEST_SUITE_P(Cases, MatrixRange,
                         testing::Values(RangeCase{"ColsWhole", false, 0, 0, 1, 6, 0},
                                         RangeCase{"ColsReversedIsNoAdjustment", false, 5, 2, 2, 5,
                                                   0},
                                         RangeCase{"RowsReversedCounts", true, 5, 2, 2, 5, -1},
                                         RangeCase{"ColsOutside", false, -3, 99, 1, 6, -1},
                                         RangeCase{"RowsOutside", true, -3, 99, 1, 6, -1},
                                         RangeCase{"RowsInside", true, 2, 4, 2, 4, 0},
                                         RangeCase{"ColsLowZeroOnly", false, 0, 3, 1, 3, -1},
                                         RangeCase{"RowsBothBeyond", true, 8, 9, 6, 6, -1}),
                         [](const auto &info) { return std::string(info.param.name); });

// Values are held to the range -1 to 25. The index is held to its range too: 0 lands in place 1
// and 5 in place 2.
TEST(MatrixCore, PrecisionIsClamped) {
  TMatrix m;
  m.SetFPrecis(1, 40);
  EXPECT_EQ(m.GetFPrecis(1), 25);
  m.SetFPrecis(2, -7);
  EXPECT_EQ(m.GetFPrecis(2), -1);
  m.SetFPrecis(0, 8);
  EXPECT_EQ(m.GetFPrecis(0), 8);
  EXPECT_EQ(m.GetFPrecis(1), 8);
  m.SetFPrecis(5, 3);
  EXPECT_EQ(m.GetFPrecis(2), 3);
}

TEST(MatrixCore, ExternalMatChangeTakesTheExtents) {
  TMatrix m;
  TEventLog log;
  log.Watch(m);
  m.Mat = TDouble2DArray(3, TDoubleArray(5, 1.5));
  // The third column now has two cells, yet the row count stays 5. Elem must therefore check the
  // length of the column itself, and reads the gap at (3, 5) as 0.
  m.Mat[2].resize(2);
  m.SetMatExtentsAfterExternalMatChange();
  EXPECT_EQ(m.NrOfColumns(), 3);
  EXPECT_EQ(m.NrOfRows(), 5);
  EXPECT_EQ(m.Elem(3, 5), 0.0);
  EXPECT_EQ(m.Elem(3, 2), 1.5);
  // This route can leave a 0 x 0 matrix, which Resize refuses to make. The fills that follow must
  // cope with having no first column, and fire nothing.
  m.Mat.clear();
  m.SetMatExtentsAfterExternalMatChange();
  EXPECT_EQ(m.NrOfColumns(), 0);
  EXPECT_EQ(m.NrOfRows(), 0);
  EXPECT_EQ(m.Elem(1, 1), 0.0);
  m.Fill(3);
  m.FillDiag(3);
  EXPECT_EQ(log.events, "");
}

TEST(MatrixCore, AssignCopiesEverythingCloneOnlyCells) {
  TMatrix a;
  FillNumbered(a, 3, 2);
  a.SetDataID("abc");
  a.SetFPrecis(1, 9);
  int heard = 0;
  a.OnChange = [&](QObject *) { ++heard; };
  TMatrix b;
  // Assign takes the handler along with the cells, the id and the precision, but does not call it.
  // The later SetVal on b therefore raises the counter that was set up on a, while the cells of a
  // stay their own.
  b.Assign(&a);
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(b.NrOfColumns(), 3);
  EXPECT_EQ(b.Elem(3, 2), 32.0);
  EXPECT_EQ(b.DataID(), "abc");
  EXPECT_EQ(b.Precision(1), 9);
  b.SetVal(1, 1, 0);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(a.Elem(1, 1), 11.0);

  TMatrix c;
  TEventLog log;
  log.Watch(c);
  c.Clone(&a);
  EXPECT_EQ(log.events, "CRCR");
  EXPECT_EQ(c.Elem(2, 1), 21.0);
  EXPECT_TRUE(c.DataID().isEmpty());
  EXPECT_EQ(c.Precision(1), 15);
  // The clone did not take the handler of a, so heard stays at 1 and the change goes to the log of
  // c.
  c.SetVal(1, 1, 1);
  EXPECT_EQ(heard, 1);
  c.Clone(nullptr);
  // The fifth letter comes from the SetVal above; cloning from null adds none.
  EXPECT_EQ(log.events, "CRCRC");

  TMatrix d;
  a.AssignTo(&d);
  EXPECT_EQ(d.Elem(3, 2), 32.0);
  TVector v;
  // A vector is no matrix, so both directions of the copy refuse it with an exception rather than
  // a return value.
  EXPECT_THROW(d.Assign(&v), std::invalid_argument);
  EXPECT_THROW(d.AssignTo(&v), std::invalid_argument);
}

TEST(MatrixCore, RemoveColumnsAndRows) {
  TMatrix m;
  FillNumbered(m, 3, 3);
  TEventLog log;
  log.Watch(m);
  EXPECT_FALSE(m.RemoveRow(0));
  EXPECT_FALSE(m.RemoveColumn(4));
  // The columns behind the gap move up, so the old column 3 (31, 32, 33) becomes column 2.
  EXPECT_TRUE(m.RemoveColumn(2));
  EXPECT_EQ(log.events, "CR");
  EXPECT_EQ(m.NrOfColumns(), 2);
  EXPECT_EQ(m.Elem(2, 1), 31.0);
  EXPECT_TRUE(m.RemoveRow(1));
  EXPECT_EQ(m.NrOfRows(), 2);
  EXPECT_EQ(m.Elem(1, 1), 12.0);
  EXPECT_EQ(m.Elem(2, 2), 33.0);
  EXPECT_TRUE(m.RemoveColumn(1));
  // The last column cannot be removed, and the same goes for the last row below. What remains is
  // the cell that began at column 3, row 2.
  EXPECT_FALSE(m.RemoveColumn(1));
  EXPECT_TRUE(m.RemoveRow(2));
  EXPECT_FALSE(m.RemoveRow(1));
  EXPECT_EQ(m.Elem(1, 1), 32.0);
}

// The operations build on each other, so the value 32 can be followed. It goes from (3, 2) to (1,
// 2) by the column exchange, to (1, 1) by the row exchange, to (3, 1) by mirroring the columns and
// to (3, 3) by mirroring the rows.
TEST(MatrixCore, ExchangeAndMirrorFireOnce) {
  TMatrix m;
  FillNumbered(m, 3, 3);
  TEventLog log;
  log.Watch(m);
  m.ExchangeColumns(1, 3);
  EXPECT_EQ(m.Elem(1, 2), 32.0);
  EXPECT_EQ(m.Elem(3, 2), 12.0);
  m.ExchangeRows(1, 2);
  EXPECT_EQ(m.Elem(1, 1), 32.0);
  EXPECT_EQ(m.Elem(2, 2), 21.0);
  m.MirrorColumns();
  EXPECT_EQ(m.Elem(3, 1), 32.0);
  EXPECT_EQ(m.Elem(2, 1), 22.0);
  m.MirrorRows();
  EXPECT_EQ(m.Elem(3, 3), 32.0);
  EXPECT_EQ(m.Elem(3, 2), 31.0);
  EXPECT_EQ(log.events, "CCCC");
  // Indices outside the matrix are ignored and fire no event.
  m.ExchangeColumns(0, 9);
  EXPECT_EQ(log.events, "CCCC");
}

TEST(MatrixFill, WholeBlockAndDiagonal) {
  TMatrix m;
  m.Resize(4, 3);
  TEventLog log;
  log.Watch(m);
  m.Fill(2);
  // Fill takes the column pair first, then the row pair: columns 2 to 9 are cut to 2 to 4, and
  // rows 0 to 2 to 1 to 2.
  m.Fill(2, 9, 0, 2, 7);
  m.FillDiag(-1);
  EXPECT_EQ(log.events, "CCC");
  // The outer index is the column. The diagonal ends at (3, 3) because there are just three rows,
  // so column 4 keeps 7, 7, 2.
  const double want[4][3] = {{-1, 2, 2}, {7, -1, 2}, {7, 7, -1}, {7, 7, 2}};
  for (int c = 1; c <= 4; ++c)
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(m.Elem(c, r), want[c - 1][r - 1]) << c << "," << r;
}

TEST(MatrixFill, SerialRunsDownTheColumnsWithoutAnEvent) {
  TMatrix m;
  m.Resize(2, 11);
  TEventLog log;
  log.Watch(m);
  m.FillSerial(1, 0.1);
  EXPECT_EQ(log.events, "");
  EXPECT_EQ(m.Elem(1, 1), 1.0);
  // The expected value is built by repeated addition, since 1 + 10 * 0.1 may round differently in
  // the last bit. The running sum carries on into column 2 without restarting.
  double run = 1;
  for (int r = 2; r <= 11; ++r) run += 0.1;
  EXPECT_EQ(m.Elem(1, 11), run);
  EXPECT_EQ(m.Elem(2, 1), run + 0.1);
}

TEST(MatrixFill, RandomDrawsColumnByColumn) {
  TMatrix m;
  m.Resize(3, 4);
  SetRandSeed(11);
  m.FillRandomUniform(2, 5, 3, 4, -1, 1);
  // The same seed replays the same draws. The comparison holds just if the fill takes one draw per
  // cell, rows inside columns, and skips the cells outside the block; column bound 5 is cut to 3.
  SetRandSeed(11);
  for (int c = 2; c <= 3; ++c)
    for (int r = 3; r <= 4; ++r) EXPECT_EQ(m.Elem(c, r), -1 + 2 * Random());
  EXPECT_EQ(m.Elem(1, 3), 0.0);
  EXPECT_EQ(m.Elem(2, 2), 0.0);
  m.FillRandomUniform(10, 20);
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 4; ++r) {
      EXPECT_GE(m.Elem(c, r), 10.0);
      EXPECT_LT(m.Elem(c, r), 20.0);
    }
}

TEST(MatrixCopy, FromMatrixClampsTheSourceAndDropsOutside) {
  TMatrix src, m;
  FillNumbered(src, 3, 3);
  m.Resize(3, 3);
  TEventLog log;
  log.Watch(m);
  // The source bounds are two corners, (2, 2) and (9, 3), unlike the pairs of Fill. Column 9 is
  // cut to 3, so 22 lands at the target (2, 1) and 33 at (3, 2).
  m.CopyFrom(&src, 2, 2, 9, 3, 2, 1);
  EXPECT_EQ(log.events, "C");
  EXPECT_EQ(m.Elem(2, 1), 22.0);
  EXPECT_EQ(m.Elem(3, 2), 33.0);
  EXPECT_EQ(m.Elem(1, 1), 0.0);
  // (0, 0) selects the first column and row only.
  m.CopyFrom(&src, 0, 0, 0, 0, 1, 3);
  EXPECT_EQ(m.Elem(1, 3), 11.0);
  m.CopyFrom(static_cast<const TMatrix *>(nullptr), 1, 1, 1, 1, 1, 1);
  EXPECT_EQ(log.events, "CC");
  // Overlapping copy inside one matrix reads the cells as they were.
  FillNumbered(m, 3, 3);
  // Copying in place column by column would put 11 into (2, 2) before that cell is read for (3,
  // 3), which must get the old 22. Source row 3 would land in row 4 and is dropped.
  m.CopyFrom(&m, 1, 1, 2, 3, 2, 2);
  EXPECT_EQ(m.Elem(2, 2), 11.0);
  EXPECT_EQ(m.Elem(2, 3), 12.0);
  EXPECT_EQ(m.Elem(3, 3), 22.0);
  EXPECT_EQ(m.Elem(3, 1), 31.0);
}

TEST(MatrixCopy, FromVectorAlongRowOrColumn) {
  TVector v;
  v.Resize(3);
  for (int i = 1; i <= 3; ++i) v.SetVal(i, i);
  TMatrix m;
  m.Resize(3, 3);
  TEventLog log;
  log.Watch(m);
  // By default the vector runs down the column. Starting at row 2, its third value would fall on
  // row 4 and is dropped.
  m.CopyFromVec(&v, 0, 0, 1, 2);
  EXPECT_EQ(m.Elem(1, 2), 1.0);
  EXPECT_EQ(m.Elem(1, 3), 2.0);
  m.CopyFromVec(&v, 2, 3, 2, 1, false);
  EXPECT_EQ(m.Elem(2, 1), 2.0);
  EXPECT_EQ(m.Elem(3, 1), 3.0);
  // With dimL the cell (1, 1) keeps its 0, yet the call still fires a change. A null vector fires
  // none.
  m.CopyFromVec(dimL, &v, 0, 0, 1, 1);
  EXPECT_EQ(m.Elem(1, 1), 0.0);
  EXPECT_EQ(log.events, "CCC");
  m.CopyFromVec(dimX, nullptr, 0, 0, 1, 1);
  EXPECT_EQ(log.events, "CCC");
}

TEST(MatrixCopy, FromOneDimensionalArray) {
  TMatrix m;
  m.Resize(2, 4);
  TEventLog log;
  log.Watch(m);
  // Array positions count from zero and matrix positions from one: elements 2 and 3 go to rows 3
  // and 4, where row 1 is the start and the offset in the array is kept.
  EXPECT_EQ(m.CopyFromArray(TDoubleArray{10, 20, 30, 40}, 2, 3, 1, 1, true), 0);
  EXPECT_EQ(m.Elem(1, 3), 30.0);
  EXPECT_EQ(m.Elem(1, 4), 40.0);
  EXPECT_EQ(m.Elem(1, 2), 0.0);
  EXPECT_EQ(log.events, "C");
  // The bounds 0, 0 mean the whole array here. The value 7 would need a third column and is
  // dropped.
  EXPECT_EQ(m.CopyFromArray(TIntArray{5, 6, 7}, 0, 0, 1, 2, false), 0);
  EXPECT_EQ(m.Elem(1, 2), 5.0);
  EXPECT_EQ(m.Elem(2, 2), 6.0);
  EXPECT_EQ(m.CopyFromArray(TDoubleArray{}, 0, 0, 1, 1, true), -1);
  // Bounds outside the array give -4, a start outside the matrix gives -5, and an empty array
  // gives -1. Refusals fire nothing, as the final log shows.
  EXPECT_EQ(m.CopyFromArray(TDoubleArray{1, 2}, 0, 2, 1, 1, true), -4);
  EXPECT_EQ(m.CopyFromArray(TDoubleArray{1, 2}, -1, 1, 1, 1, true), -4);
  EXPECT_EQ(m.CopyFromArray(TDoubleArray{1, 2}, 0, 1, 3, 1, true), -5);
  EXPECT_EQ(log.events, "CC");
}

TEST(MatrixCopy, FromTwoDimensionalArray) {
  TMatrix m;
  m.Resize(3, 3);
  const TDouble2DArray src{{1, 2}, {3, 4}};
  EXPECT_EQ(m.CopyFromArray(src, 0, 0, 0, 0, 2, 2), 0);
  EXPECT_EQ(m.Elem(2, 2), 1.0);
  EXPECT_EQ(m.Elem(3, 3), 4.0);
  EXPECT_EQ(m.CopyFromArray(TInt2DArray{{9, 8}, {7, 6}}, 1, 1, 1, 1, 1, 1), 0);
  EXPECT_EQ(m.Elem(2, 2), 6.0);
  // The first index runs from 1 down to 0. These bounds are neither swapped nor refused: the call
  // returns 0 and copies nothing.
  EXPECT_EQ(m.CopyFromArray(src, 1, 0, 0, 1, 1, 1), 0);
  EXPECT_EQ(m.Elem(1, 1), 0.0);
  EXPECT_EQ(m.CopyFromArray(TDouble2DArray{}, 0, 0, 0, 0, 1, 1), -1);
  EXPECT_EQ(m.CopyFromArray(TDouble2DArray{{}}, 0, 0, 0, 0, 1, 1), -1);
  // The bounds are two corners, so the third number is the upper first index (error -2) and the
  // fourth the upper second index (error -3).
  EXPECT_EQ(m.CopyFromArray(src, 0, 0, 2, 0, 1, 1), -2);
  EXPECT_EQ(m.CopyFromArray(src, 0, 0, 1, 5, 1, 1), -3);
  EXPECT_EQ(m.CopyFromArray(src, 0, 0, 0, 0, 1, 4), -5);
  // Ragged sources give what they have.
  EXPECT_EQ(m.CopyFromArray(TDouble2DArray{{1, 2, 3}, {5}}, 0, 0, 0, 0, 1, 1), 0);
  EXPECT_EQ(m.Elem(2, 1), 5.0);
  // The second source column has one element, so the 6 from the earlier copy remains below the new
  // 5.
  EXPECT_EQ(m.Elem(2, 2), 6.0);
}

TEST(MatrixCopy, ToTwoDimensionalArray) {
  TMatrix m;
  FillNumbered(m, 4, 4);
  TDouble2DArray dest(3, TDoubleArray(3, -1));
  // Reversed columns 4 and 2 are taken as 2 to 4, giving 21, 31, 41. Reversed rows, as in the call
  // with 4 and 2 below, are refused with -3.
  EXPECT_EQ(m.CopyToArray(dest, 4, 1, 2, 1, 0, 0), 0);
  EXPECT_EQ(dest[0][0], 21.0);
  EXPECT_EQ(dest[2][0], 41.0);
  EXPECT_EQ(dest[0][1], -1.0);
  EXPECT_EQ(m.CopyToArray(dest, 1, 4, 1, 2, 0, 0), -3);
  EXPECT_EQ(m.CopyToArray(dest, 1, 1, 5, 1, 0, 0), -2);
  EXPECT_EQ(m.CopyToArray(dest, 0, 0, 0, 0, 3, 0), -4);
  TDouble2DArray none;
  EXPECT_EQ(m.CopyToArray(none, 0, 0, 0, 0, 0, 0), -1);
  // The whole matrix is cut to what fits from (1, 1) on.
  EXPECT_EQ(m.CopyToArray(dest, 0, 0, 0, 0, 1, 1), 0);
  EXPECT_EQ(dest[1][1], 11.0);
  EXPECT_EQ(dest[2][2], 22.0);
  m.SetVal(1, 1, 2.5);
  m.SetVal(1, 2, 3.5);
  m.SetVal(2, 1, -2.5);
  TInt2DArray idest(2, TIntArray(2, 0));
  EXPECT_EQ(m.CopyToArray(idest, 0, 0, 0, 0, 0, 0), 0);
  // Halves go to the even neighbour: 2.5 to 2, 3.5 to 4 and -2.5 to -2.
  EXPECT_EQ(idest[0][0], 2);
  EXPECT_EQ(idest[0][1], 4);
  EXPECT_EQ(idest[1][0], -2);
}

TEST(MatrixCopy, DuplicateDataAsArray) {
  TMatrix m;
  FillNumbered(m, 2, 3);
  TDouble2DArray dest;
  EXPECT_EQ(m.DuplicateDataAsArray(dest), -1);
  EXPECT_TRUE(dest.empty());
  // The target needs at least one column to be accepted, even an empty one. It is then resized to
  // 2 x 3 to match the matrix.
  dest.resize(1);
  EXPECT_EQ(m.DuplicateDataAsArray(dest), 0);
  ASSERT_EQ(dest.size(), 2u);
  EXPECT_EQ(dest[1].size(), 3u);
  EXPECT_EQ(dest[1][2], 23.0);
}

TEST(MatrixCopy, ColumnAndRowToVector) {
  TMatrix m;
  FillNumbered(m, 4, 5);
  TVector v;
  v.Resize(10);
  // The vector starts with nines to show that the copy also sets the elements it does not fill to
  // 0, all with a single event.
  v.Fill(9);
  TEventLog log;
  log.Watch(v);
  m.CopyColToVec(&v, 2, 1, 3);
  EXPECT_EQ(log.events, "C");
  EXPECT_EQ(v.Elem(1), 21.0);
  EXPECT_EQ(v.Elem(3), 23.0);
  for (int i = 4; i <= 10; ++i) EXPECT_EQ(v.Elem(i), 0.0);
  // Row 9 is cut to the last row, 5. Its values 15, 25, 35 fill positions 8 to 10 and the fourth,
  // 45, falls off the end.
  m.CopyRowToVec(&v, 9, 0, 0, 8);
  EXPECT_EQ(v.Elem(7), 0.0);
  EXPECT_EQ(v.Elem(8), 15.0);
  EXPECT_EQ(v.Elem(10), 35.0);
  // A start of 11 lies past the end, and five values from -4 on end at position 0. With no overlap
  // the vector is left alone, not even cleared.
  m.CopyColToVec(&v, 1, 1, 5, 11);
  m.CopyColToVec(&v, 1, 1, 5, -4);
  EXPECT_EQ(v.Elem(10), 35.0);
  // The five values take positions -2 to 2, so the first three are lost and 14 and 15 arrive at 1
  // and 2.
  m.CopyColToVec(&v, 1, 1, 5, -2);
  EXPECT_EQ(v.Elem(1), 14.0);
  EXPECT_EQ(v.Elem(2), 15.0);
  EXPECT_EQ(v.Elem(3), 0.0);
  TVector shortVec;
  shortVec.Resize(2);
  m.CopyColToVec(&shortVec, 3, 0, 0);
  EXPECT_EQ(shortVec.Elem(2), 32.0);
  m.CopyColToVec(nullptr, 1, 1, 1);
}

TEST(MatrixCopy, ColumnAndRowToPlainArray) {
  TMatrix m;
  FillNumbered(m, 3, 4);
  TDoubleArray a(5, 7);
  // The start position in a plain array counts from zero, so 3 is the fourth element, while the
  // column and its rows 2 to 3 still count from one.
  m.CopyColTo1DArray(a, 2, 2, 3, 3);
  EXPECT_EQ(a, (TDoubleArray{0, 0, 0, 22, 23}));
  // Starting at -1 drops the 11, so 21 and 31 open the array. The next call starts at 5, just past
  // the end, and changes nothing.
  m.CopyRowTo1DArray(a, 1, 0, 0, -1);
  EXPECT_EQ(a, (TDoubleArray{21, 31, 0, 0, 0}));
  m.CopyRowTo1DArray(a, 1, 0, 0, 5);
  EXPECT_EQ(a[0], 21.0);
  TDoubleArray none;
  m.CopyColTo1DArray(none, 1, 0, 0, 0);
  EXPECT_TRUE(none.empty());
}
