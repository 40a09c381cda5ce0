// The range rule shared by the containers: (0, 0) is everything, other bounds are clamped.
#pragma once

#include <utility>

// Sets (0, 0) to (1, count) and gives 0. Otherwise clamps both bounds into 1..count and puts
// them in order; gives -1 when a bound was clamped (or, with exchangeCounts, exchanged), else 0.
inline int ClampRangeToCount(int &lo, int &hi, int count, bool exchangeCounts) {
  if (lo == 0 && hi == 0) {
    lo = 1;
    hi = count;
    return 0;
  }
  bool adjusted = false;
  if (lo < 1) lo = 1, adjusted = true;
  if (lo > count) lo = count, adjusted = true;
  if (hi < 1) hi = 1, adjusted = true;
  if (hi > count) hi = count, adjusted = true;
  if (hi < lo) std::swap(lo, hi), adjusted |= exchangeCounts;
  return adjusted ? -1 : 0;
}

// The message of an Assign between classes that do not fit: "Cannot assign a X to a Y".
[[noreturn]] void RaiseAssignError(const char *SourceClass, const char *DestClass);
