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

// A source block bound of the matrix copies: clamped into 1..count (the (0, 0) rule does not
// apply), then put in order.
inline void ClampSourceBounds(int &lo, int &hi, int count) {
  lo = lo < 1 ? 1 : (lo > count ? count : lo);
  hi = hi < 1 ? 1 : (hi > count ? count : hi);
  if (hi < lo) std::swap(lo, hi);
}

// The checks of a copy from a 0-based array of len elements: 0, or -1 empty, -4 a bound outside
// (after (0, 0) became the whole array), -5 the destination cell outside. Puts the bounds in order.
inline int CheckArraySource(int len, int &First, int &Last, bool destInside) {
  if (len <= 0) return -1;
  if (First == 0 && Last == 0) Last = len - 1;
  if (First < 0 || First >= len || Last < 0 || Last >= len) return -4;
  if (!destInside) return -5;
  if (Last < First) std::swap(First, Last);
  return 0;
}

// The same for a [column][row] array of nc x nr: 0, or -1 empty, -2 a column bound outside, -3 a
// row bound outside, -5 the destination cell outside. Reversed bounds stay (they copy nothing).
inline int CheckArraySource2D(int nc, int nr, int &ColLo, int &RowLo, int &ColHi, int &RowHi,
                              bool destInside) {
  if (nc <= 0 || nr <= 0) return -1;
  if (ColLo == 0 && ColHi == 0) ColHi = nc - 1;
  if (RowLo == 0 && RowHi == 0) RowHi = nr - 1;
  if (ColLo < 0 || ColLo >= nc || ColHi < 0 || ColHi >= nc) return -2;
  if (RowLo < 0 || RowLo >= nr || RowHi < 0 || RowHi >= nr) return -3;
  return destInside ? 0 : -5;
}

// The message of an Assign between classes that do not fit: "Cannot assign a X to a Y".
[[noreturn]] void RaiseAssignError(const char *SourceClass, const char *DestClass);
