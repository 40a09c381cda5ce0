// Element arithmetic shared by the real and integer containers: plain for reals, overflow-checked
// for integers.
#pragma once

#include "foundation/intoverflow.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

// The integer containers raise this instead of wrapping around.
[[noreturn]] inline void RaiseIntOverflow() {
  throw EIntOverflow();
}

template <class T>
inline T CheckedAdd(T a, T b) {
  if constexpr (std::is_integral_v<T>) {
    T r;
    if (__builtin_add_overflow(a, b, &r)) RaiseIntOverflow();
    return r;
  } else {
    return a + b;
  }
}

template <class T>
inline T CheckedSub(T a, T b) {
  if constexpr (std::is_integral_v<T>) {
    T r;
    if (__builtin_sub_overflow(a, b, &r)) RaiseIntOverflow();
    return r;
  } else {
    return a - b;
  }
}

template <class T>
inline T CheckedMul(T a, T b) {
  if constexpr (std::is_integral_v<T>) {
    T r;
    if (__builtin_mul_overflow(a, b, &r)) RaiseIntOverflow();
    return r;
  } else {
    return a * b;
  }
}

template <class T>
inline T CheckedAbs(T a) {
  if constexpr (std::is_integral_v<T>) {
    if (a == std::numeric_limits<T>::min()) RaiseIntOverflow();
    return a < 0 ? -a : a;
  } else {
    return std::fabs(a);
  }
}

// The nearest 32-bit integer, halves to the even neighbour; EIntOverflow outside the range (NaN
// included).
inline int32_t CheckedRoundToInt(double x) {
  const double r = std::nearbyint(x);
  if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max()))
    RaiseIntOverflow();
  return static_cast<int32_t>(r);
}
