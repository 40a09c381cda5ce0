/*
 * Converts between an index 0..31 and its single-bit code, shifting unsigned so that bit 31 works,
 * and exchanges byte blocks.
 */
#include "foundation/bincoding.h"

#include <algorithm>
#include <bit>

int DecodeBin(int ix) {
  if (ix < 0 || ix > 31) return 0;
  return static_cast<int32_t>(uint32_t{1} << ix);
}

int EncodeBin(int value) {
  // Handled apart because countr_zero would give 32.
  if (value == 0) return 31;
  return std::countr_zero(static_cast<uint32_t>(value));
}

void SwapBytes(void *A, void *B, uint16_t Count) {
  auto *a = static_cast<uint8_t *>(A);
  std::swap_ranges(a, a + Count, static_cast<uint8_t *>(B));
}
