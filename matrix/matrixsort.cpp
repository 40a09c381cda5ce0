// TMatrix ordering and searching: comb sorts of rows and columns with exchange events, nearest
// cell, binary search in a sorted column, differences, random resampling of another matrix.
#include "matrix/matrix.h"

#include "foundation/openarrays_sort.h"
#include "matrix/matrixblock.h"
#include "matrix/sortedsearch.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double BigDistance = 1.7E308;
constexpr int MaxDiffOrder = 10;

// Comb sort (shrink factor 1.3) of the lines lo..hi by key(i); exchange(i, j) swaps two lines.
template <class Key, class Exchange>
void CombSortLines(int lo, int hi, bool ascending, Key key, Exchange exchange) {
  int gap = hi - lo;
  if (gap <= 0) return;
  bool exchanged;
  do {
    gap = std::max(static_cast<int>(std::trunc(gap / 1.3)), 1);
    exchanged = false;
    for (int i = lo; i + gap <= hi; ++i) {
      const double a = key(i), b = key(i + gap);
      if (ascending ? a > b : !(a >= b)) {
        exchange(i, i + gap);
        exchanged = true;
      }
    }
  } while (gap > 1 || exchanged);
}
}  // namespace

void TMatrix::SortRows(int SortColIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                       int HighRow) {
  TCellBlock b;
  if (SortColIx < 1 || SortColIx > FNCol) return;
  if (!ClampBlock(*this, LowCol, LowRow, HighCol, HighRow, b) || b.Rows() < 2) return;
  const bool keyOutside = SortColIx < b.LowCol || SortColIx > b.HighCol;
  TDoubleArray &keys = Mat[SortColIx - 1];
  auto exchange = [&](int i, int j) {
    for (int c = b.LowCol - 1; c < b.HighCol; ++c) std::swap(Mat[c][i - 1], Mat[c][j - 1]);
    if (keyOutside) std::swap(keys[i - 1], keys[j - 1]);
    if (OnSortExchange) OnSortExchange(this, 2, i, j, b.LowCol, b.HighCol);
  };
  CombSortLines(
      b.LowRow, b.HighRow, Ascending, [&](int i) { return keys[i - 1]; }, exchange);
  Changed();
}

void TMatrix::SortCols(int SortRowIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                       int HighRow) {
  TCellBlock b;
  if (SortRowIx < 1 || SortRowIx > FNRow) return;
  if (!ClampBlock(*this, LowCol, LowRow, HighCol, HighRow, b) || b.Cols() < 2) return;
  const bool keyOutside = SortRowIx < b.LowRow || SortRowIx > b.HighRow;
  const int key = SortRowIx - 1;
  auto exchange = [&](int i, int j) {
    TDoubleArray &ci = Mat[i - 1], &cj = Mat[j - 1];
    std::swap_ranges(ci.begin() + (b.LowRow - 1), ci.begin() + b.HighRow,
                     cj.begin() + (b.LowRow - 1));
    if (keyOutside) std::swap(ci[key], cj[key]);
    if (OnSortExchange) OnSortExchange(this, 1, i, j, b.LowRow, b.HighRow);
  };
  CombSortLines(
      b.LowCol, b.HighCol, Ascending, [&](int i) { return Mat[i - 1][key]; }, exchange);
  Changed();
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
  if (Order >= (down ? FNRow : FNCol)) return -2;
  for (int pass = 0; pass < Order; ++pass) {
    if (down) {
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
