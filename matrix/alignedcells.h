// Arrays of doubles that start on a 64-byte boundary (a cache line, the widest vector load), left
// uninitialised for the code that fills them.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

struct TAlignedDelete {
  void operator()(double *p) const { ::operator delete[](p, std::align_val_t(64)); }
};
using TAlignedCells = std::unique_ptr<double[], TAlignedDelete>;

inline TAlignedCells NewAlignedCells(size_t n) {
  return TAlignedCells(new (std::align_val_t(64)) double[n]);
}
