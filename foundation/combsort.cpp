/*
 * Sorts doubles and 32-bit integers in place by exchanges over a shrinking gap, both through one
 * template. The direction picks the comparison; it must be strict, since exchanging equal elements
 * would keep the loop from ending.
 */
#include "foundation/combsort.h"

#include "foundation/calcprogress.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {
template <class T, class OutOfOrder>
void CombSort(std::span<T> Data, OutOfOrder outOfOrder) {
  const size_t n = Data.size();
  if (n <= 1) return;
  size_t gap = n;
  bool swapped;
  do {
    // Ten elements get the gaps 7, 5, 3, 2, 1, then 1 again until a pass exchanges nothing.
    gap = std::max<size_t>(1, static_cast<size_t>(gap / 1.3));
    swapped = false;
    for (size_t i = 0; i + gap < n; ++i) {
      if (outOfOrder(Data[i], Data[i + gap])) {
        std::swap(Data[i], Data[i + gap]);
        swapped = true;
      }
    }
    AdvanceCalcProgress();
  } while (gap > 1 || swapped);
}

template <class T>
void CombSortDirected(std::span<T> Data, bool Ascending) {
  if (Ascending)
    CombSort(Data, std::greater<T>());
  else
    CombSort(Data, std::less<T>());
}
}  // namespace

void CombSortDoubles(std::span<double> Data, bool Ascending) {
  CombSortDirected(Data, Ascending);
}

void CombSortInts(std::span<int32_t> Data, bool Ascending) {
  CombSortDirected(Data, Ascending);
}
