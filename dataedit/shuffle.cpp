// Random reordering of rows or columns.
#include "dataedit/shuffle.h"

#include "datatable/datatable.h"
#include "foundation/random.h"

#include <algorithm>
#include <numeric>
#include <utility>

// Shuffles a table by drawing a permutation of its 1-based row or column numbers and letting the
// table apply it; a count of zero or less gives an empty permutation.
TIntArray RandomPermutation(int n) {
  TIntArray order(static_cast<size_t>(std::max(n, 0)));
  std::iota(order.begin(), order.end(), 1);
  for (int i = n - 1; i > 0; --i) std::swap(order[size_t(i)], order[size_t(Random(i + 1))]);
  return order;
}

void ShuffleTable(TDataTable &Table, bool Columns) {
  if (Columns)
    Table.PermuteColumns(RandomPermutation(Table.NrOfColumns()));
  else
    Table.PermuteRows(RandomPermutation(Table.NrOfRows()));
}
