// The comb sort of index ranges whose elements live elsewhere: the caller compares and exchanges.
#pragma once

#include "foundation/calcprogress.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <span>
#include <utility>
#include <vector>

// Orders positions Low..High: the gap starts at High - Low and shrinks to trunc(gap / 1.3) (at
// least 1) before each pass; a pass exchanges i and i + gap when outOfOrder(i, i + gap); passes
// end after a gap-1 pass without exchange. One progress step per pass. Not stable.
template <class OutOfOrder, class Exchange>
void CombSortBy(int Low, int High, OutOfOrder &&outOfOrder, Exchange &&exchange) {
  int gap = High - Low;
  if (gap <= 0) return;
  bool swapped;
  do {
    gap = static_cast<int>(gap / 1.3);
    if (gap < 1) gap = 1;
    swapped = false;
    for (int i = Low; i + gap <= High; ++i) {
      if (outOfOrder(i, i + gap)) {
        exchange(i, i + gap);
        swapped = true;
      }
    }
    AdvanceCalcProgress();
  } while (gap > 1 || swapped);
}

// The order in which CombSortBy leaves the keys: element k of the result is the index (into
// keys) of the key that ends at position k. Running the sort on the keys alone and moving the
// companion data once afterwards gives exactly the outcome of moving it at every exchange.
template <class Key, class OutOfOrder>
std::vector<int32_t> CombSortOrder(std::span<const Key> keys, OutOfOrder &&outOfOrder) {
  std::vector<std::pair<Key, int32_t>> work(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) work[i] = {keys[i], static_cast<int32_t>(i)};
  CombSortBy(
      0, static_cast<int>(keys.size()) - 1,
      [&](int i, int j) { return outOfOrder(work[i].first, work[j].first); },
      [&](int i, int j) { std::swap(work[i], work[j]); });
  std::vector<int32_t> order(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) order[i] = work[i].second;
  return order;
}

// The exchange test of the sorts by real keys; a NaN key (an empty cell) goes last either way.
inline bool KeyOutOfOrder(bool Ascending, double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && !std::isnan(b);
  return Ascending ? a > b : a < b;
}

// The indexes lo..hi, and extra behind them when it lies outside: the lines that a sort of a
// block moves, the key line included.
inline std::vector<int> MovedIndexes(int lo, int hi, int extra) {
  std::vector<int> v;
  for (int i = lo; i <= hi; ++i) v.push_back(i);
  if (extra < lo || extra > hi) v.push_back(extra);
  return v;
}

// data[k] := old data[order[k]] for k = 0..order.size() - 1.
template <class T>
void ApplyOrder(T *data, const std::vector<int32_t> &order) {
  std::vector<T> old(std::make_move_iterator(data), std::make_move_iterator(data + order.size()));
  for (size_t k = 0; k < order.size(); ++k) data[k] = std::move(old[order[k]]);
}
