// Reordering the rows or the columns of a table by a permutation, everything moving along.
#include "datatable/datatable_internal.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <thread>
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
  // The columns are independent: long tables share them among threads while this one moves the
  // names and attributes.
  std::atomic<int> next{1};
  const auto columns = [&] {
    std::vector<double> values;
    std::vector<uint8_t> states;
    for (int c = next++; c <= FNrOfCols; c = next++) {
      Gather(Values(c), Order, values);
      Gather(States(c), Order, states);
    }
  };
  const int64_t cells = int64_t(FNrOfRows) * FNrOfCols;
  const int helpers = cells < 1'000'000 ? 0
                                        : std::clamp(int(std::thread::hardware_concurrency()) - 1,
                                                     0, std::min(FNrOfCols, 8));
  std::vector<std::thread> pool;
  for (int t = 0; t < helpers; ++t) pool.emplace_back(columns);
  std::vector<int> attribs;
  Gather(FRowAtt.data(), Order, attribs);
  std::vector<TDTNameBuf> names;
  Gather(FRowName.data(), Order, names);
  columns();
  for (std::thread &t : pool) t.join();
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
