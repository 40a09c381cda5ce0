// Fingerprints of container cells: one CRC-32 register per byte position of the cell type.
#pragma once

#include "foundation/checksums.h"

#include <QString>

#include <zlib.h>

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
    constexpr size_t Block = 4096;
    std::array<std::array<uint8_t, Block>, sizeof(T)> lanes;
    for (size_t done = 0; done < count; done += Block) {
      const size_t n = std::min(Block, count - done);
      for (size_t i = 0; i < n; ++i) {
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
  std::array<uint32_t, sizeof(T)> FRegs;
};
