// TDataTable bulk copies to and from arrays, vectors and matrices.
#include "datatable/datatable.h"

#include "matrix/intvector.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "tablehelpers.h"

#include <gtest/gtest.h>

namespace {
// Column c, row r holds 10 * c + r; 4 columns, 10 rows.
void Numbered(TDataTable &t, int nc = 4, int nr = 10) {
  t.Resize(nc, nr);
  // Writes straight into the zero-based storage, column index first, so the table must have its
  // size by now. Column 2, row 3 goes to Mat[1][2] as 23. With at most 10 rows no two cells share
  // a value, so a wrong cell shows up in the result.
  for (int c = 1; c <= nc; ++c)
    for (int r = 1; r <= nr; ++r) t.NumericData()->Mat[c - 1][r - 1] = 10 * c + r;
}

// Element 1 of the vector becomes index 0 of the result, and integers become doubles, so both
// vector types compare with the same expected list.
template <class V>
std::vector<double> VectorValues(const V &v) {
  return std::vector<double>(v.Values(), v.Values() + v.NrOfElem());
}
}  // namespace

TEST(DataTableCopies, WholeColumnsAndRowsReadRawValues) {
  TDataTable t;
  Numbered(t, 2, 3);
  t.SetMScaleType(1, stNominal);
  // 1.6 in a nominal column tells the two ways of reading apart: the whole-column and whole-row
  // copies return 1.6, the part copy at the end returns 2.
  t.SetElem(1, 1, 1.6);
  TDoubleArray a;
  EXPECT_EQ(t.CopyDataColumnToArray(1, a), 0);
  EXPECT_EQ(a, (TDoubleArray{1.6, 12, 13}));
  // The same array goes from three elements to two here, so the whole-row copy sets the size
  // itself. The part copies instead keep the size they are given.
  EXPECT_EQ(t.CopyDataRowToArray(2, a), 0);
  EXPECT_EQ(a, (TDoubleArray{12, 22}));
  EXPECT_EQ(t.CopyDataColumnToArray(3, a), -1);
  EXPECT_EQ(t.CopyDataRowToArray(0, a), -1);
  TVector v;
  EXPECT_EQ(t.CopyDataColumnToVector(2, &v), 0);
  EXPECT_EQ(VectorValues(v), (std::vector<double>{21, 22, 23}));
  EXPECT_EQ(t.CopyDataRowToVector(1, &v), 0);
  EXPECT_EQ(VectorValues(v), (std::vector<double>{1.6, 21}));
  // The part copies read as Elem does: rounded in the nominal column.
  TDoubleArray part(1);
  EXPECT_EQ(t.CopyDataColumnToArray(part, 1, 1, 1, 0), 0);
  EXPECT_EQ(part[0], 2.0);
}

TEST(DataTableCopies, DuplicateDataAsArrayNeedsANonEmptyArray) {
  TDataTable t;
  Numbered(t, 2, 3);
  TDouble2DArray d;
  EXPECT_EQ(t.DuplicateDataAsArray(d), -1);
  EXPECT_TRUE(d.empty());
  // One element is enough to be accepted; the call then resizes the array to 2 columns of 3 rows.
  d.assign(1, TDoubleArray(1));
  EXPECT_EQ(t.DuplicateDataAsArray(d), 0);
  EXPECT_EQ(d, (TDouble2DArray{{11, 12, 13}, {21, 22, 23}}));
}

struct TPartCase {
  const char *name;
  int col, first, last, destElem, result;
  std::vector<double> expected;  // the destination of 5 elements (arrays from 0, vectors from 1)
};

class DataTablePartOfColumn : public testing::TestWithParam<TPartCase> {};

TEST_P(DataTablePartOfColumn, IntoArraysAndVectors) {
  const TPartCase &p = GetParam();
  TDataTable t;
  Numbered(t);
  // The fill of -1 shows which slots were written, and that a refused call leaves the destination
  // untouched.
  TDoubleArray a(5, -1);
  EXPECT_EQ(t.CopyDataColumnToArray(a, p.col, p.first, p.last, p.destElem), p.result);
  TIntArray ia(5, -1);
  EXPECT_EQ(t.CopyDataColumnToArray(ia, p.col, p.first, p.last, p.destElem), p.result);
  EXPECT_EQ(a, p.expected);
  EXPECT_EQ(TDoubleArray(ia.begin(), ia.end()), p.expected);
  // The vectors take the same case one index higher.
  TVector v;
  v.Resize(5);
  v.Fill(-1);
  TIntVector iv;
  iv.Resize(5);
  iv.Fill(-1);
  EXPECT_EQ(t.CopyDataColumnToVector(&v, p.col, p.first, p.last, p.destElem + 1), p.result);
  EXPECT_EQ(t.CopyDataColumnToVector(&iv, p.col, p.first, p.last, p.destElem + 1), p.result);
  EXPECT_EQ(VectorValues(v), p.expected);
  EXPECT_EQ(VectorValues(iv), p.expected);
}

// Rows 1 to 10 from slot 3 of 5 leave room for 11 and 12 only, and the cut still returns 0. Rows 4
// to 2 are read as 2 to 4, in ascending order. First and last both 0 mean the whole column, but 0
// paired with 11 is a bad row. Slot 5 is one past the end of a five-element array, as is slot 6
// for the vectors.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataTablePartOfColumn,
    testing::Values(TPartCase{"CutAtTheEnd", 1, 1, 10, 3, 0, {-1, -1, -1, 11, 12}},
                    TPartCase{"ReversedRows", 2, 4, 2, 0, 0, {22, 23, 24, -1, -1}},
                    TPartCase{"AllRows", 3, 0, 0, 1, 0, {-1, 31, 32, 33, 34}},
                    TPartCase{"BadColumn", 5, 1, 2, 0, -1, {-1, -1, -1, -1, -1}},
                    TPartCase{"BadRow", 1, 0, 11, 0, -2, {-1, -1, -1, -1, -1}},
                    TPartCase{"BadDestination", 1, 1, 2, 5, -3, {-1, -1, -1, -1, -1}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DataTableCopies, PartOfColumnRulesForVectorsAndRows) {
  TDataTable t;
  Numbered(t);
  TVector v;
  v.Resize(5);
  EXPECT_EQ(t.CopyDataColumnToVector(&v, 1, 1, 10, 3), 0);
  EXPECT_EQ(VectorValues(v), (std::vector<double>{0, 0, 11, 12, 13}));
  // The cast names the vector type, which a bare nullptr cannot do.
  EXPECT_EQ(t.CopyDataColumnToVector(static_cast<TVector *>(nullptr), 1, 1, 10, 3), -4);
  TDoubleArray empty;
  // Slot 0 does not exist in an empty array either, yet the result is -4 and not the -3 of a bad
  // slot.
  EXPECT_EQ(t.CopyDataColumnToArray(empty, 1, 1, 1, 0), -4);
  TDoubleArray row(3);
  // Columns 0 to 0 mean all four, cut to the three slots of the array.
  EXPECT_EQ(t.CopyDataRowToArray(row, 2, 0, 0, 0), 0);
  EXPECT_EQ(row, (TDoubleArray{12, 22, 32}));
  TIntArray irow(2);
  // 2.5 reaches the integer array as 2; rounding halves up would give 3.
  t.SetElem(1, 2, 2.5);
  EXPECT_EQ(t.CopyDataRowToArray(irow, 2, 1, 2, 0), 0);
  EXPECT_EQ(irow, (TIntArray{2, 22}));
  TIntVector iv;
  iv.Resize(2);
  EXPECT_EQ(t.CopyDataRowToVector(&iv, 2, 2, 1, 1), 0);
  EXPECT_EQ(VectorValues(iv), (std::vector<double>{2, 22}));
  TVector rv;
  rv.Resize(4);
  // For rows the codes follow the argument order: -1 is a bad row and -2 a bad column, the reverse
  // of the column copies.
  EXPECT_EQ(t.CopyDataRowToVector(&rv, 3, 1, 5, 1), -2);
  EXPECT_EQ(t.CopyDataRowToVector(&rv, 11, 1, 2, 1), -1);
}

struct TSliceCase {
  const char *name;
  int first, last, step, result;
  TDoubleArray values;
};

class DataTableSlices : public testing::TestWithParam<TSliceCase> {};

TEST_P(DataTableSlices, EveryStepthRawValue) {
  const TSliceCase &p = GetParam();
  TDataTable t;
  Numbered(t);
  // A successful slice has to replace this old element, not append to it.
  TDoubleArray d{-7};
  EXPECT_EQ(t.SliceCol(1, p.first, p.last, p.step, d), p.result);
  // After an error code only the result is checked; the content of the array is left open.
  if (p.result >= 0) {
    EXPECT_EQ(d, p.values);
  }
}

// A result of zero or more is the number of values. Step 3 over rows 2 to 9 takes rows 2, 5 and 8.
// The reversed range also starts at row 2; counting down from 9 would give 19, 16 and 13. When
// both the row and the step are bad, the code for the step is returned.
INSTANTIATE_TEST_SUITE_P(Cases, DataTableSlices,
                         testing::Values(TSliceCase{"Step3", 2, 9, 3, 3, {12, 15, 18}},
                                         TSliceCase{"Reversed", 9, 2, 3, 3, {12, 15, 18}},
                                         TSliceCase{"OneRow", 4, 4, 5, 1, {14}},
                                         TSliceCase{"StepZero", 2, 9, 0, -3, {}},
                                         TSliceCase{"RowOutside", 0, 9, 1, -2, {}},
                                         TSliceCase{"LaterCodeWins", 0, 9, 0, -3, {}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DataTableCopies, SliceRowAndBadColumn) {
  TDataTable t;
  Numbered(t);
  TDoubleArray d;
  EXPECT_EQ(t.SliceRow(3, 1, 4, 2, d), 2);
  EXPECT_EQ(d, (TDoubleArray{13, 33}));
  EXPECT_EQ(t.SliceCol(9, 1, 2, 1, d), -1);
}

TEST(DataTableCopies, BlockIntoMatrixCodesAndCut) {
  TDataTable t;
  Numbered(t);
  TMatrix m;
  m.Resize(3, 3);
  int changes = 0;
  // Counts notifications: the refused calls must cause none, and the block copy exactly one,
  // although it writes several cells.
  m.OnChange = [&](QObject *) { ++changes; };
  EXPECT_EQ(t.CopyDataToMatrix(nullptr, 1, 1, 1, 1, 1, 1), -1);
  EXPECT_EQ(t.CopyDataToMatrix(&m, 1, 5, 1, 2, 1, 1), -3);
  EXPECT_EQ(t.CopyDataToMatrix(&m, 1, 1, 5, 1, 1, 1), -2);
  EXPECT_EQ(t.CopyDataToMatrix(&m, 1, 1, 1, 1, 4, 1), -4);
  EXPECT_EQ(changes, 0);
  // The arguments run column, row, column, row, so this is columns 4 to 2, taken as 2 to 4, and
  // rows 1 to 10. From (2, 2) in a 3 by 3 matrix only columns 2 and 3 with rows 1 and 2 fit, which
  // puts 21 at (2, 2) and 32 at (3, 3).
  EXPECT_EQ(t.CopyDataToMatrix(&m, 4, 1, 2, 10, 2, 2), 0);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(m.GetVal(1, 1), 0.0);
  EXPECT_EQ(m.GetVal(2, 2), 21.0);
  EXPECT_EQ(m.GetVal(3, 3), 32.0);
}

TEST(DataTableCopies, BlockIntoArrays) {
  TDataTable t;
  Numbered(t);
  t.NumericData()->Mat[0][0] = 2.5;
  TDouble2DArray d(2, TDoubleArray(2, 0));
  EXPECT_EQ(t.CopyDataToArray(d, 1, 1, 5, 1, 0, 0), -2);
  EXPECT_EQ(t.CopyDataToArray(d, 1, 1, 1, 1, 0, 2), -4);
  // Four zeros select the whole table. Starting at d[1] leaves room for one column of two rows, so
  // only 2.5 and 12 arrive.
  EXPECT_EQ(t.CopyDataToArray(d, 0, 0, 0, 0, 1, 0), 0);
  EXPECT_EQ(d, (TDouble2DArray{{0, 0}, {2.5, 12}}));
  TInt2DArray i(2, TIntArray(3, 0));
  EXPECT_EQ(t.CopyDataToArray(i, 1, 1, 2, 2, 0, 1), 0);
  EXPECT_EQ(i, (TInt2DArray{{0, 2, 12}, {0, 21, 22}}));
  // The outer array has one element but its inner array is empty, and that counts as no
  // destination.
  TInt2DArray empty(1);
  EXPECT_EQ(t.CopyDataToArray(empty, 1, 1, 1, 1, 0, 0), -1);
}

TEST(DataTableCopies, CellsToVectorTakesSelectedNumberCells) {
  TDataTable t;
  Numbered(t, 2, 3);
  t.SetCellState(1, 1, 0x40);
  // 0x42 contains the selection bit 0x40 but also 0x02, the bit of an empty cell, so this cell is
  // left out under both masks below.
  t.SetCellState(1, 2, 0x42);
  t.SetCellState(2, 3, 0x40);
  t.SetCellState(2, 2, 0x01);
  TVector v;
  EXPECT_EQ(t.CopyCellsToVector(0, 0, 0, 0, 0x40, &v), 2);
  EXPECT_EQ(VectorValues(v), (std::vector<double>{11, 23}));
  // 0xFF also takes the cells whose state was not set here, 13 and 21. The cells with 0x01 and
  // 0x02 stay out, and the values come column by column.
  EXPECT_EQ(t.CopyCellsToVector(0, 0, 0, 0, 0xFF, &v), 4);
  EXPECT_EQ(VectorValues(v), (std::vector<double>{11, 13, 21, 23}));
  EXPECT_EQ(t.CopyCellsToVector(2, 1, 2, 2, 0x80, &v), 0);
}

TEST(DataTableCopies, WholeColumnsAndRowsIntoTheTableAnnounceOnce) {
  TDataTable t;
  t.Resize(3, 4);
  t.SetCellState(1, 2, 0x02);
  TTableLog log;
  log.Watch(t);
  // Six values for four rows: the last two are dropped without an error, and the log holds a
  // single event for the whole column.
  EXPECT_EQ(t.CopyDataColumnFromArray(1, {1, 2, 3, 4, 5, 6}), 0);
  EXPECT_EQ(log.Take(), "D");
  EXPECT_EQ(ColumnOf(t, 1), (std::vector<double>{1, 2, 3, 4}));
  // The copy writes the value 2 into this cell but leaves its state alone, so it still counts as
  // empty.
  EXPECT_TRUE(t.IsEmpty(1, 2));
  EXPECT_EQ(t.CopyDataRowFromArray(4, {7, 8}), 0);
  EXPECT_EQ(t.Elem(2, 4), 8.0);
  EXPECT_EQ(t.Elem(3, 4), 0.0);
  TVector v;
  v.Resize(3);
  v.FillSerial(1, 1);
  // A source shorter than the column leaves the remaining rows as they were, here 0 in row 4.
  EXPECT_EQ(t.CopyDataColumnFromVector(3, &v), 0);
  EXPECT_EQ(ColumnOf(t, 3), (std::vector<double>{1, 2, 3, 0}));
  EXPECT_EQ(t.CopyDataRowFromVector(1, &v), 0);
  EXPECT_EQ(t.Elem(3, 1), 3.0);
  EXPECT_EQ(t.CopyDataColumnFromArray(4, {1}), -1);
  EXPECT_EQ(t.CopyDataRowFromVector(0, &v), -1);
}

TEST(DataTableCopies, FromVectorsAndArraysDropCellsOutside) {
  TDataTable t;
  t.Resize(3, 5);
  TVector v;
  v.Resize(10);
  v.FillSerial(1, 1);
  TTableLog log;
  log.Watch(t);
  // Elements 0 to 0 mean the whole vector, and true runs it down the column. From row 3 of 5 only
  // 1, 2 and 3 fit.
  EXPECT_EQ(t.CopyDataFromVector(&v, 0, 0, 2, 3, true), 0);
  EXPECT_EQ(log.Take(), "D");
  EXPECT_EQ(ColumnOf(t, 2), (std::vector<double>{0, 0, 1, 2, 3}));
  // False runs along the row. The reversed range 5 to 4 is read as 4 to 5.
  EXPECT_EQ(t.CopyDataFromVector(&v, 5, 4, 2, 1, false), 0);
  EXPECT_EQ(t.Elem(2, 1), 4.0);
  EXPECT_EQ(t.Elem(3, 1), 5.0);
  EXPECT_EQ(t.CopyDataFromVector(static_cast<TVector *>(nullptr), 1, 1, 1, 1, true), -1);
  EXPECT_EQ(t.CopyDataFromVector(&v, 1, 11, 1, 1, true), -4);
  EXPECT_EQ(t.CopyDataFromVector(&v, 1, 2, 4, 1, true), -5);
  TIntVector iv;
  iv.Resize(2);
  iv.FillSerial(-3, 1);
  EXPECT_EQ(t.CopyDataFromVector(&iv, 0, 0, 1, 5, true), 0);
  EXPECT_EQ(t.Elem(1, 5), -3.0);
  // Array elements count from 0, so 1 to 2 picks 8 and 7; in a vector the same range would start
  // at the first element.
  EXPECT_EQ(t.CopyDataFromArray(TDoubleArray{9, 8, 7}, 1, 2, 1, 1, true), 0);
  EXPECT_EQ(t.Elem(1, 1), 8.0);
  EXPECT_EQ(t.Elem(1, 2), 7.0);
  EXPECT_EQ(t.CopyDataFromArray(TIntArray{6}, 0, 0, 3, 5, false), 0);
  EXPECT_EQ(t.Elem(3, 5), 6.0);
  EXPECT_EQ(t.CopyDataFromArray(TDoubleArray{}, 0, 0, 1, 1, true), -1);
  EXPECT_EQ(t.CopyDataFromArray(TIntArray{1}, 0, 1, 1, 1, true), -4);
}

TEST(DataTableCopies, FromTwoDimensionalArrays) {
  TDataTable t;
  t.Resize(3, 3);
  const TDouble2DArray src{{1, 2}, {3, 4}};
  EXPECT_EQ(t.CopyDataFromArray(src, 0, 0, 0, 0, 2, 2), 0);
  EXPECT_EQ(t.Elem(2, 2), 1.0);
  EXPECT_EQ(t.Elem(3, 3), 4.0);
  EXPECT_EQ(t.CopyDataFromArray(src, 1, 1, 1, 1, 1, 1), 0);
  EXPECT_EQ(t.Elem(1, 1), 4.0);
  // A reversed range is not swapped here: the call returns 0, but the cell keeps its 4 from the
  // copy before.
  EXPECT_EQ(t.CopyDataFromArray(src, 1, 0, 0, 0, 1, 1), 0);
  EXPECT_EQ(t.Elem(1, 1), 4.0);
  EXPECT_EQ(t.CopyDataFromArray(TDouble2DArray{}, 0, 0, 0, 0, 1, 1), -1);
  // Index 2 is one past the end of either dimension: -2 reports the outer one, and -3 in the next
  // call the inner one.
  EXPECT_EQ(t.CopyDataFromArray(src, 0, 0, 2, 1, 1, 1), -2);
  EXPECT_EQ(t.CopyDataFromArray(src, 0, 0, 1, 2, 1, 1), -3);
  EXPECT_EQ(t.CopyDataFromArray(src, 0, 0, 1, 1, 4, 1), -5);
  EXPECT_EQ(t.CopyDataFromArray(TInt2DArray{{7}}, 0, 0, 0, 0, 3, 1), 0);
  EXPECT_EQ(t.Elem(3, 1), 7.0);
}

TEST(DataTableCopies, FromMatrixNormalisesTheSourceBlock) {
  TDataTable t;
  t.Resize(3, 3);
  TMatrix m;
  m.Resize(2, 2);
  m.Mat = {{1, 2}, {3, 4}};
  EXPECT_EQ(t.CopyDataFromMatrix(&m, 0, 0, 0, 0, 0, 1), -1);
  EXPECT_EQ(t.CopyDataFromMatrix(nullptr, 0, 0, 0, 0, 1, 1), -1);
  EXPECT_EQ(t.CopyDataFromMatrix(&m, 0, 0, 0, 0, 3, 3), 0);
  EXPECT_EQ(t.Elem(3, 3), 1.0);
  // Unlike the arrays, a matrix block with reversed corners is put in order, so (2, 2) to (1, 1)
  // copies all four cells.
  EXPECT_EQ(t.CopyDataFromMatrix(&m, 2, 2, 1, 1, 1, 1), 0);
  EXPECT_EQ(t.Elem(2, 2), 4.0);
  // The table's own matrix, shifted onto itself.
  EXPECT_EQ(t.CopyDataFromMatrix(t.NumericData(), 1, 1, 2, 2, 2, 2), 0);
  EXPECT_EQ(t.Elem(3, 3), 4.0);
  EXPECT_EQ(t.Elem(2, 2), 1.0);
}
