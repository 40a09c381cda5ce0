/*
 * Finds the element of a given rank without sorting the whole range. Each round of
 * SelectKthSmallest lets Partition put one pivot at its final index, then keeps only the side that
 * can hold k. The variant with ties removes the tied values first and corrects the rank for them,
 * so a value that occurs very often costs no partitioning.
 */
#include "foundation/selection.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {
// Partitions Data[First..Last] around its middle element; gives the pivot's final index.
int Partition(std::span<double> Data, int First, int Last) {
  std::swap(Data[First], Data[(First + Last) / 2]);
  const double pivot = Data[First];
  int i = First + 1;
  while (i <= Last && Data[i] < pivot) ++i;
  // Before each step Data[First+1..i-1] is below the pivot and Data[i..j-1] is not, so index i - 1
  // is where the pivot belongs.
  for (int j = i; j <= Last; ++j)
    if (Data[j] < pivot) std::swap(Data[i++], Data[j]);
  std::swap(Data[First], Data[i - 1]);
  return i - 1;
}
}  // namespace

double SelectKthSmallest(std::span<double> Data, int k, int First, int Last) {
  First = std::max(First, 0);
  Last = std::min(Last, static_cast<int>(Data.size()) - 1);
  if (Last < First) return 0;
  const double found = Data[First];
  if (std::all_of(Data.begin() + First + 1, Data.begin() + Last + 1,
                  [found](double v) { return v == found; }))
    return found;
  for (;;) {
    const int d = Partition(Data, First, Last);
    if (k == d) return Data[k];
    if (k < d) {
      // Only a k below the range can reach its first element: stop instead of looping forever.
      if (d == First) return found;
      Last = d;
    } else {
      First = d + 1;
      if (Last < First) return found;
    }
  }
}

double SelectKthSmallestWithTies(std::span<const double> Data, int k, double TieValue, int First) {
  std::vector<double> others;
  others.reserve(Data.size());
  int below = 0;
  for (double v : Data) {
    if (v == TieValue) continue;
    others.push_back(v);
    if (v < TieValue) ++below;
  }
  const int m = static_cast<int>(others.size());
  const int ties = static_cast<int>(Data.size()) - m;
  if (k < below) return SelectKthSmallest(others, k, First, m - 1);
  if (k < below + ties) return TieValue;
  // With {3, 0, 5, 0, -1}, TieValue 0 and k = 3, below is 1 and ties is 2; rank 1 of {3, 5, -1}
  // gives 3.
  return SelectKthSmallest(others, k - ties, First, m - 1);
}
