// Row and column comb sorts of TMatrix and TIntMatrix blocks.
#include "matrix/matrixsort.h"

#include "foundation/combsortby.h"
#include "matrix/intmatrix.h"
#include "matrix/matrix.h"

#include <algorithm>
#include <functional>
#include <span>

// Sorts the rows or columns of a clamped block by one key line. With a listener, the row sort
// swaps cells pair by pair and reports each exchange; without one, it works out the final order
// from the key column and applies it to one column after another. The column sort swaps pairs in
// both cases.
template <class TM>
void SortMatrixRows(TM &M, int SortColIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                    int HighRow) {
  if (SortColIx < 1 || SortColIx > M.NrOfColumns()) return;
  M.MakeValidColRange(LowCol, HighCol);
  M.MakeValidRowRange(LowRow, HighRow);
  if (HighRow - LowRow <= 0) return;
  // The key column has to be among the moved ones: the exchanging sort compares live key cells,
  // and unmoved keys would no longer belong to their rows.
  const std::vector<int> cols = MovedIndexes(LowCol, HighCol, SortColIx);
  using T = typename decltype(M.Mat)::value_type::value_type;
  auto &key = M.Mat[SortColIx - 1];
  if (M.OnSortExchange) {
    CombSortBy(
        LowRow, HighRow,
        [&](int i, int j) { return KeyOutOfOrder(Ascending, key[i - 1], key[j - 1]); },
        [&](int i, int j) {
          for (int c : cols) std::swap(M.Mat[c - 1][i - 1], M.Mat[c - 1][j - 1]);
          M.OnSortExchange(&M, 2, i, j, LowCol, HighCol);
        });
  } else {
    // The order is complete before any column is rearranged, since the key column is rearranged
    // too. Rows 3 to 7 give a span of 5 cells from index 2.
    const auto order = CombSortOrder<T>(
        std::span<const T>(key.data() + LowRow - 1, HighRow - LowRow + 1),
        [&](T a, T b) { return KeyOutOfOrder(Ascending, a, b); });
    for (int c : cols) ApplyOrder(M.Mat[c - 1].data() + LowRow - 1, order);
  }
  M.Changed();
}

template <class TM>
void SortMatrixCols(TM &M, int SortRowIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                    int HighRow) {
  if (SortRowIx < 1 || SortRowIx > M.NrOfRows()) return;
  M.MakeValidColRange(LowCol, HighCol);
  M.MakeValidRowRange(LowRow, HighRow);
  if (HighCol - LowCol <= 0) return;
  const bool keyOutside = SortRowIx < LowRow || SortRowIx > HighRow;
  auto exchangeCols = [&](int i, int j) {
    std::swap_ranges(M.Mat[i - 1].begin() + LowRow - 1, M.Mat[i - 1].begin() + HighRow,
                     M.Mat[j - 1].begin() + LowRow - 1);
    // A key row inside the block was already exchanged by the range swap; swapping it again would
    // undo that.
    if (keyOutside) std::swap(M.Mat[i - 1][SortRowIx - 1], M.Mat[j - 1][SortRowIx - 1]);
  };
  auto outOfOrder = [&](int i, int j) {
    return KeyOutOfOrder(Ascending, M.Mat[i - 1][SortRowIx - 1], M.Mat[j - 1][SortRowIx - 1]);
  };
  CombSortBy(LowCol, HighCol, outOfOrder, [&](int i, int j) {
    exchangeCols(i, j);
    if (M.OnSortExchange) M.OnSortExchange(&M, 1, i, j, LowRow, HighRow);
  });
  M.Changed();
}

// The bodies are in this file, not the header, so a further matrix type needs its own two
// instantiations here.
template void SortMatrixRows(TMatrix &, int, bool, int, int, int, int);
template void SortMatrixCols(TMatrix &, int, bool, int, int, int, int);
template void SortMatrixRows(TIntMatrix &, int, bool, int, int, int, int);
template void SortMatrixCols(TIntMatrix &, int, bool, int, int, int, int);
