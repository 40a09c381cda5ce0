// TMatrix ordering and searching: the block sorts (matrixsort.h), nearest cell, binary search in a
// sorted column, differences, random resampling of another matrix.
#include "matrix/matrix.h"

#include "foundation/openarrays_sort.h"
#include "matrix/matrixblock.h"
#include "matrix/matrixsort.h"
#include "matrix/sortedsearch.h"

#include <algorithm>
#include <cmath>

namespace {
// Sorts, searches, differences and resamples the cells. The sorts and the sorted-column search are
// passed on to shared routines, while Find scans a clamped block itself. Diff and ResampleExtMat
// replace the contents and size of this matrix, then call Changed before Resized. Found positions
// are 1-based, with 0 for no result.
constexpr double BigDistance = 1.7E308;
constexpr int MaxDiffOrder = 10;
}  // namespace

void TMatrix::SortRows(int SortColIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                       int HighRow) {
  SortMatrixRows(*this, SortColIx, Ascending, LowCol, LowRow, HighCol, HighRow);
}

void TMatrix::SortCols(int SortRowIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                       int HighRow) {
  SortMatrixCols(*this, SortRowIx, Ascending, LowCol, LowRow, HighCol, HighRow);
}

void TMatrix::Find(int LowCol, int HighCol, int LowRow, int HighRow, double Value, int &ColIx,
                   int &RowIx) const {
  ColIx = RowIx = 0;
  TCellBlock b;
  if (!ClampBlock(*this, LowCol, LowRow, HighCol, HighRow, b)) return;
  double best = BigDistance;
  for (int c = b.LowCol; c <= b.HighCol; ++c)
    for (int r = b.LowRow; r <= b.HighRow; ++r) {
      const double d = std::fabs(Mat[c - 1][r - 1] - Value);
      // The strict comparison keeps the first of equally near cells in column order. NaN cells
      // cannot win, so a block of nothing else leaves both indexes at 0.
      if (d < best) best = d, ColIx = c, RowIx = r;
    }
}

int TMatrix::FindInSortedColumn(int Col, bool ColIsAscending, double Value) const {
  if (Col < 1 || Col > FNCol || FNRow < 1) return 0;
  return FindNearestInSorted(Mat[Col - 1].data(), FNRow, ColIsAscending, Value);
}

int TMatrix::Diff(int Order, TApplyColRow Mode) {
  if (Order < 1 || Order > MaxDiffOrder) return -1;
  const bool down = Mode == apColumns;
  // Each pass uses up one row or column, so at least one must remain: 5 rows allow Order 4 at
  // most.
  if (Order >= (down ? FNRow : FNCol)) return -2;
  for (int pass = 0; pass < Order; ++pass) {
    if (down) {
      // Works in place because cell k + 1 is read before its own turn to be overwritten. 1, 4, 9,
      // 16 becomes 3, 5, 7 and then 2, 2; the leftover tail is cut off by Resize below.
      for (TDoubleArray &column : Mat)
        for (int k = 0; k + 1 < FNRow; ++k) column[k] = column[k + 1] - column[k];
    } else {
      for (int k = 0; k + 1 < FNCol; ++k)
        for (int r = 0; r < FNRow; ++r) Mat[k][r] = Mat[k + 1][r] - Mat[k][r];
    }
  }
  Resize(down ? FNCol : FNCol - Order, down ? FNRow - Order : FNRow);
  Changed();
  Resized();
  return 0;
}

int TMatrix::ResampleExtMat(const TMatrix *SrcMat, double colpct, double rowpct, bool BootStrap,
                            TIntArray &RndColIx, TIntArray &RndRowIx) {
  if (!SrcMat) return -3;
  // Sampling into a separate array leaves this matrix untouched on failure and lets SrcMat be this
  // matrix itself.
  TDouble2DArray cells(1);
  const int result =
      ResampleMatrix(SrcMat->Mat, cells, colpct, rowpct, BootStrap, RndColIx, RndRowIx);
  if (result != 0) return result;
  const int nc = static_cast<int>(cells.size()), nr = static_cast<int>(cells[0].size());
  Resize(nc, nr);
  for (int c = 0; c < nc; ++c)
    for (int r = 0; r < nr; ++r) SetVal(c + 1, r + 1, cells[c][r]);
  Changed();
  Resized();
  return 0;
}
