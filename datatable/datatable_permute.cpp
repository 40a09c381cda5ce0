// Reordering the rows or the columns of a table by a permutation, everything moving along.
#include "datatable/datatable_internal.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <vector>

namespace {

// Order holds each of 1..n once.
bool IsPermutation(const TIntArray &Order, int n) {
  if (static_cast<int>(Order.size()) != n) return false;
  std::vector<bool> seen(static_cast<size_t>(n), false);
  for (int ix : Order) {
    if (ix < 1 || ix > n || seen[static_cast<size_t>(ix - 1)]) return false;
    seen[static_cast<size_t>(ix - 1)] = true;
  }
  return true;
}

template <class T>
void Gather(T *data, const TIntArray &Order, std::vector<T> &scratch) {
  const size_t n = Order.size();
  scratch.assign(std::make_move_iterator(data), std::make_move_iterator(data + n));
  for (size_t k = 0; k < n; ++k) data[k] = std::move(scratch[static_cast<size_t>(Order[k] - 1)]);
}

// Everything moved: values, states, attributes, names and the setup.
void AnnounceReordering(TDataTable &t) {
  t.ChangedData();
  t.ChangedCellStates();
  t.ChangedAttrib();
  t.ChangedNames();
  t.ChangedSetup();
}

}  // namespace

bool TDataTable::PermuteRows(const TIntArray &Order) {
  if (!IsPermutation(Order, FNrOfRows)) return false;
  TTableUpdate once(*this);
  // Column 0 stands for the row headings, which move beside the columns.
  std::vector<int> columns(static_cast<size_t>(FNrOfCols) + 1);
  std::iota(columns.begin(), columns.end(), 0);
  ForEachColumn(columns, int64_t(FNrOfRows) * FNrOfCols, [&](int c) {
    if (c == 0) {
      std::vector<int> attribs;
      Gather(FRowAtt.data(), Order, attribs);
      std::vector<TDTNameBuf> names;
      Gather(FRowName.data(), Order, names);
      return;
    }
    std::vector<double> values;
    std::vector<uint8_t> states;
    Gather(Values(c), Order, values);
    Gather(States(c), Order, states);
  });
  AnnounceReordering(*this);
  return true;
}

bool TDataTable::PermuteColumns(const TIntArray &Order) {
  if (!IsPermutation(Order, FNrOfCols)) return false;
  TTableUpdate once(*this);
  std::vector<TDoubleArray> columns;
  Gather(FNumericData->Mat.data(), Order, columns);
  std::vector<std::vector<uint8_t>> states;
  Gather(FCState.data(), Order, states);
  std::vector<int> attribs;
  Gather(FColAtt.data(), Order, attribs);
  std::vector<TDTNameBuf> names;
  Gather(FColName.data(), Order, names);
  std::vector<TVTypeSpec> types;
  Gather(FVType.data(), Order, types);
  AnnounceReordering(*this);
  return true;
}
