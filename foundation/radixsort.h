// Sorting by 64-bit unsigned keys in passes over their digits, and the keys of real numbers.
#pragma once

#include "foundation/largeblocks.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

// The bits of v as an unsigned number of the same order (-0 before +0). NaN has no place in it.
inline uint64_t OrderedBits(double v) {
  uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  return (u >> 63) != 0 ? ~u : u | (uint64_t(1) << 63);
}

inline double FromOrderedBits(uint64_t u) {
  u = (u >> 63) != 0 ? u & ~(uint64_t(1) << 63) : ~u;
  double v;
  std::memcpy(&v, &u, sizeof v);
  return v;
}

// Stable sort by keys, 11 bits at a time from the lowest: the caller counts every key's digits
// (while it builds the items, saving a pass), then Sort orders the items. A digit all keys share
// costs no pass, as with values of one sign and similar size.
class TRadixDigits {
 public:
  void Count(uint64_t Key) {
    for (int p = 0; p < Passes; ++p) ++FCounts[size_t(p) * Bins + Digit(Key, p)];
  }
  // Items holds the keys counted, each once; Other is scratch of any content.
  template <class T>
  void Sort(std::vector<std::pair<uint64_t, T>> &Items,
            std::vector<std::pair<uint64_t, T>> &Other) {
    const size_t m = Items.size();
    if (m == 0) return;
    ReserveLarge(Other, m);
    Other.resize(m);
    for (int p = 0; p < Passes; ++p) {
      uint32_t *c = FCounts.data() + size_t(p) * Bins;
      if (c[Digit(Items[0].first, p)] == m) continue;
      uint32_t sum = 0;
      for (int d = 0; d < Bins; ++d) sum += std::exchange(c[d], sum);
      for (const auto &e : Items) Other[c[Digit(e.first, p)]++] = e;
      Items.swap(Other);
    }
  }

 private:
  static constexpr int Bits = 11, Passes = 6, Bins = 1 << Bits;
  static size_t Digit(uint64_t Key, int Pass) { return (Key >> (Pass * Bits)) & (Bins - 1); }

  std::array<uint32_t, size_t(Passes) * Bins> FCounts{};
};
