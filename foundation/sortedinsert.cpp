/*
 * Inserts into lists of fixed length by shifting the tail up one place, which overwrites the last
 * element. {1, 3, 5, 7} with 4 becomes {1, 3, 4, 5}.
 */
#include "foundation/sortedinsert.h"

#include <algorithm>

namespace {
template <class T>
void InsertAt(std::span<T> Data, T Value, size_t Index) {
  // Copies from the end because the ranges overlap. Data must not be empty and Index must lie
  // inside it; both callers check this.
  std::move_backward(Data.begin() + Index, Data.end() - 1, Data.end());
  Data[Index] = Value;
}
}  // namespace

int FindInsertPos(std::span<double> Data, bool Ascending, double Value, bool AllowDuplicates) {
  if (Data.empty()) return -1;
  const int last = static_cast<int>(Data.size()) - 1;
  const auto atOrPast = [&](double d) { return Ascending ? d >= Value : d <= Value; };
  int p = 0;
  while (p < last && !atOrPast(Data[p])) ++p;
  const bool lastBefore = Ascending ? Data[last] < Value : Data[last] > Value;
  if (lastBefore || (!AllowDuplicates && Data[p] == Value)) return -1;
  InsertAt(Data, Value, p);
  return p;
}

void InsertIntoIntArray(std::span<int32_t> Values, int Value, int Index) {
  if (Index < 0 || Index >= static_cast<int>(Values.size())) return;
  InsertAt<int32_t>(Values, Value, Index);
}
