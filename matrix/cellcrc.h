// Fingerprints of container cells: one CRC-32 register per byte position of the cell type.
#pragma once

#include "foundation/checksums.h"

#include <QString>

#include <array>
#include <cstdint>
#include <cstring>

// Register j is the CRC-32 of the byte string formed by byte j (little-endian) of every cell.
template <class T>
class TCellCRC {
 public:
  TCellCRC() { FRegs.fill(0xFFFFFFFFu); }

  void Add(const T *cells, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      uint8_t b[sizeof(T)];
      std::memcpy(b, cells + i, sizeof(T));
      for (size_t j = 0; j < sizeof(T); ++j) FRegs[j] = CRC32UpdateByte(b[j], FRegs[j]);
    }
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
