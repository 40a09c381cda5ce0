// Fingerprints of container cells: one CRC-32 register per byte position of the cell type.
#pragma once

#include "foundation/checksums.h"

#include <QString>

#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

// Register j is the CRC-32 of the byte string formed by byte j (little-endian) of every cell.
template <class T>
class TCellCRC {
 public:
  TCellCRC() { FRegs.fill(0xFFFFFFFFu); }

  // The cells are split into their byte positions a block at a time, and each position's bytes
  // go through zlib's CRC-32, which is the same function, only faster than one table step a byte.
  void Add(const T *cells, size_t count) {
    TLanes lanes;
    for (size_t done = 0; done < count; done += Block) {
      const size_t n = std::min(Block, count - done);
      size_t i = 0;
#if defined(__SSE2__)
      if constexpr (sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8)
        for (; i + 16 <= n; i += 16)
          Transpose16(reinterpret_cast<const uint8_t *>(cells + done + i), lanes, i);
#endif
      for (; i < n; ++i) {
        uint8_t b[sizeof(T)];
        std::memcpy(b, cells + done + i, sizeof(T));
        for (size_t j = 0; j < sizeof(T); ++j) lanes[j][i] = b[j];
      }
      for (size_t j = 0; j < sizeof(T); ++j)
        FRegs[j] = ~uint32_t(crc32(~FRegs[j], lanes[j].data(), uInt(n)));
    }
  }

  // As if the Count cells that Next (started afresh) took had been added here.
  void Append(const TCellCRC &Next, size_t Count) {
    for (size_t j = 0; j < sizeof(T); ++j)
      FRegs[j] = ~uint32_t(crc32_combine(~FRegs[j], ~Next.FRegs[j], z_off_t(Count)));
  }

  // The complemented registers as 8 upper-case hex digits each, register 0 first.
  QString Text() const {
    QString s;
    for (const uint32_t r : FRegs) s += QString::asprintf("%08X", r ^ 0xFFFFFFFFu);
    return s;
  }

 private:
  static constexpr size_t Block = 4096;
  using TLanes = std::array<std::array<uint8_t, Block>, sizeof(T)>;

#if defined(__SSE2__)
  // The bytes of 16 cells into the lanes at At, in registers: a round of byte interleaves of
  // register i with register i + R/2 rotates the bits of each byte's address (cell, byte
  // position) by one, and four rounds turn cell * sizeof(T) + j into j * 16 + cell.
  static void Transpose16(const uint8_t *Src, TLanes &Lanes, size_t At) {
    constexpr size_t R = sizeof(T);
    __m128i r[R], t[R];
    for (size_t k = 0; k < R; ++k)
      r[k] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(Src + 16 * k));
    for (int round = 0; round < 4; ++round) {
      for (size_t k = 0; k < R / 2; ++k) {
        t[2 * k] = _mm_unpacklo_epi8(r[k], r[k + R / 2]);
        t[2 * k + 1] = _mm_unpackhi_epi8(r[k], r[k + R / 2]);
      }
      std::copy(t, t + R, r);
    }
    for (size_t j = 0; j < R; ++j)
      _mm_storeu_si128(reinterpret_cast<__m128i *>(Lanes[j].data() + At), r[j]);
  }
#endif

  std::array<uint32_t, sizeof(T)> FRegs;
};
