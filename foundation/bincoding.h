// Single-bit codes of small indices, and exchange helpers.
#pragma once

#include <cstdint>
#include <utility>

// 2^ix for 0 <= ix <= 31 (bit 31 gives the smallest 32-bit integer), else 0.
int DecodeBin(int ix);

// Index 0..31 of the lowest set bit of value taken as unsigned; 31 for 0.
int EncodeBin(int value);

// Exchanges Count bytes between the memory blocks A and B (which must not overlap).
void SwapBytes(void *A, void *B, uint16_t Count);

inline void SwapInts(int32_t &A, int32_t &B) {
  std::swap(A, B);
}
inline void SwapDoubles(double &A, double &B) {
  std::swap(A, B);
}
// Extended reals are doubles in this build.
inline void SwapExtendeds(double &A, double &B) {
  std::swap(A, B);
}
inline void SwapInt64s(int64_t &A, int64_t &B) {
  std::swap(A, B);
}
