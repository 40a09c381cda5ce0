// TIntMatrix structural operations, fills, counts and searches.
#include "matrix/intmatrix.h"

#include "foundation/openarrays_copy.h"
#include "matrix/sortedsearch.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// visit(c, r, x) (0-based) for every cell of the clamped block of the dense table.
template <class M, class F>
void ForEachIntCell(M &m, int LowCol, int HighCol, int LowRow, int HighRow, F &&visit) {
  // Leaves before the clamping when there is no cell, since no valid range exists then.
  if (m.Mat.empty() || m.NrOfColumns() < 1 || m.NrOfRows() < 1) return;
  m.MakeValidColRange(LowCol, HighCol);
  m.MakeValidRowRange(LowRow, HighRow);
  // The 1-based inclusive bounds become 0-based indices: columns 2 to 4 visit indices 1, 2 and 3.
  // Cells go column by column, which decides ties in Find.
  for (int c = LowCol - 1; c < HighCol; ++c)
    for (int r = LowRow - 1; r < HighRow; ++r) visit(c, r, m.Mat[c][r]);
}
}  // namespace

// The column is rotated to the end and then cut off by Resize: removing column 2 of A B C D gives
// A C D B, then A C D. The last remaining column cannot be removed.
bool TIntMatrix::RemoveColumn(int col) {
  if (FIsSparse || col < 1 || col > FNCol || FNCol <= 1) return false;
  std::rotate(Mat.begin() + (col - 1), Mat.begin() + col, Mat.end());
  return Resize(FNCol - 1, FNRow);
}

// As RemoveColumn, but the rotation is done inside each column, because the table is stored by
// columns.
bool TIntMatrix::RemoveRow(int row) {
  if (FIsSparse || row < 1 || row > FNRow || FNRow <= 1) return false;
  for (TIntArray &column : Mat)
    std::rotate(column.begin() + (row - 1), column.begin() + row, column.end());
  return Resize(FNCol, FNRow - 1);
}

void TIntMatrix::MirrorColumns() {
  std::reverse(Mat.begin(), Mat.end());
  Changed();
}

void TIntMatrix::MirrorRows() {
  for (TIntArray &column : Mat) std::reverse(column.begin(), column.end());
  Changed();
}

// Swaps the column arrays themselves, so no cell is copied. Changed is called even when an index
// is out of range and nothing moved.
void TIntMatrix::ExchangeColumns(int c1, int c2) {
  if (InRange(c1, 1) && InRange(c2, 1)) std::swap(Mat[c1 - 1], Mat[c2 - 1]);
  Changed();
}

void TIntMatrix::ExchangeRows(int r1, int r2) {
  if (InRange(1, r1) && InRange(1, r2))
    for (TIntArray &column : Mat) std::swap(column[r1 - 1], column[r2 - 1]);
  Changed();
}

// In a sparse matrix only stored elements take the value; cells without an element stay 0. Filling
// with 0 therefore empties the list instead of storing zeros.
void TIntMatrix::Fill(int value) {
  if (FIsSparse) {
    if (value == 0)
      ClearSparseList();
    else
      for (TSpMatElemInt &e : SpMat) e.value = value;
  } else {
    if (Mat.empty()) return;
    for (TIntArray &column : Mat) std::fill(column.begin(), column.end(), value);
  }
  Changed();
}

void TIntMatrix::Fill(int LowCol, int HighCol, int LowRow, int HighRow, int value) {
  if (Mat.empty()) return;
  ForEachIntCell(*this, LowCol, HighCol, LowRow, HighRow, [&](int, int, int &x) { x = value; });
  Changed();
}

void TIntMatrix::FillDiag(int value) {
  if (Mat.empty()) return;
  // The shorter side ends the diagonal, so a matrix that is not square is filled as far as both
  // indices exist.
  for (int i = 0; i < std::min(FNCol, FNRow); ++i) Mat[i][i] = value;
  Changed();
}

void TIntMatrix::FillSerial(int Offset, int Diff) {
  Fill2DIntArraySerial(Mat, Offset, Diff);
}

// Both ends of the value range are included; a range with RangeLow above RangeHigh counts nothing.
int TIntMatrix::CountValues(int LowCol, int HighCol, int LowRow, int HighRow, int RangeLow,
                            int RangeHigh) const {
  int count = 0;
  ForEachIntCell(*this, LowCol, HighCol, LowRow, HighRow,
                 [&](int, int, int x) { count += RangeLow <= x && x <= RangeHigh; });
  return count;
}

// Counts cells that have none of the mask bits set. With mask 6, the value 9 counts (binary 1001
// against 0110) and 4 does not. A mask of 0 counts every cell of the block.
int TIntMatrix::CountMaskedZeros(int LowCol, int HighCol, int LowRow, int HighRow,
                                 uint32_t Bitmask) const {
  int count = 0;
  ForEachIntCell(*this, LowCol, HighCol, LowRow, HighRow,
                 [&](int, int, int x) { count += (static_cast<uint32_t>(x) & Bitmask) == 0; });
  return count;
}

// ResultArray is rebuilt to the nominal size with every entry false, then indexed from 0. A cell
// equal to Threshold stays false.
int TIntMatrix::Dichotomize(int Threshold, TBool2DArray &ResultArray) const {
  ResultArray.assign(FNCol, TBoolArray(FNRow, false));
  int count = 0;
  ForEachIntCell(*this, 0, 0, 0, 0, [&](int c, int r, int x) {
    if (x > Threshold) ResultArray[c][r] = true, ++count;
  });
  return count;
}

// Finds the cell nearest to Value, not just an exact match. Both indices stay 0 when there is no
// cell to visit.
void TIntMatrix::Find(int LowCol, int HighCol, int LowRow, int HighRow, int Value, int &ColIx,
                      int &RowIx) const {
  ColIx = RowIx = 0;
  double best = 1.7E308;
  ForEachIntCell(*this, LowCol, HighCol, LowRow, HighRow, [&](int c, int r, int x) {
    // The difference is taken in double, as 2147483647 - (-1) would overflow an int. The strict
    // comparison keeps the first of equally near cells.
    const double d = std::fabs(double(x) - Value);
    if (d < best) best = d, ColIx = c + 1, RowIx = r + 1;
  });
}

// A result of 0 also stands for a column that does not exist. The column must really be sorted in
// the stated direction.
int TIntMatrix::FindInSortedColumn(int Col, bool ColIsAscending, int Value) const {
  if (!InRange(Col, 1)) return 0;
  return FindNearestInSorted(Mat[Col - 1].data(), FNRow, ColIsAscending, Value);
}
