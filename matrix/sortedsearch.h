// Binary search for the nearest value in a sorted run, shared by TVectorOf and TMatrix.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

// Position (1-based) of Value in x[0..n), sorted ascending or descending, or of the nearer of the
// two values around it; of two equally near ones the higher position. n must be at least 1.
// Integer distances are taken in 64 bits, so that the extremes of the type compare exactly.
template <class T>
int FindNearestInSorted(const T *x, int n, bool Ascending, T Value) {
  int lo = 1, hi = n;
  while (hi - lo >= 2) {
    const int mid = (lo + hi) / 2;
    const T xm = x[mid - 1];
    if (xm == Value) return mid;
    if (Ascending ? Value > xm : Value < xm)
      lo = mid;
    else
      hi = mid;
  }
  using D = std::conditional_t<std::is_integral_v<T>, int64_t, T>;
  const D dlo = std::abs(D(x[lo - 1]) - D(Value));
  const D dhi = std::abs(D(x[hi - 1]) - D(Value));
  return dlo < dhi ? lo : hi;
}
