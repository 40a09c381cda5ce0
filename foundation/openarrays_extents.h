// Extents and index checks shared by the open-array routines.
#pragma once

#include <cstddef>
#include <vector>

namespace openarrays {

template <class T>
int NrColsOf(const std::vector<std::vector<T>> &a) {
  return static_cast<int>(a.size());
}

// The row count is the length of the first column. A table with a later column shorter than the
// first counts as having no rows, so that no routine reads or writes past a column's end.
template <class T>
int NrRowsOf(const std::vector<std::vector<T>> &a) {
  if (a.empty()) return 0;
  const size_t nr = a[0].size();
  for (const auto &col : a)
    if (col.size() < nr) return 0;
  return static_cast<int>(nr);
}

template <class T>
bool IsEmpty2D(const std::vector<std::vector<T>> &a) {
  return NrRowsOf(a) == 0;
}

// True when 0 <= index < n.
inline bool InRange(int index, int n) {
  return index >= 0 && index < n;
}

template <class T>
bool InRangeOf(int index, const std::vector<T> &v) {
  return InRange(index, static_cast<int>(v.size()));
}

}  // namespace openarrays
