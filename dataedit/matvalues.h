// Numbers of the MAT files in either byte order, and the conversion of stored values to doubles.
#pragma once

#include "foundation/basetypes.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

// The kinds of stored numbers both MAT levels use.
enum TMatNumKind : int {
  mnkInt8,
  mnkUInt8,
  mnkInt16,
  mnkUInt16,
  mnkInt32,
  mnkUInt32,
  mnkSingle,
  mnkDouble,
  mnkInt64,
  mnkUInt64
};

int MatNumKindSize(TMatNumKind Kind);

// The number of type T at p, its bytes reversed when Swap.
template <class T>
T MatNumber(const char *p, bool Swap) {
  char b[sizeof(T)];
  if (Swap) {
    for (unsigned i = 0; i < sizeof(T); ++i) b[i] = p[sizeof(T) - 1 - i];
  } else {
    std::memcpy(b, p, sizeof(T));
  }
  T v;
  std::memcpy(&v, b, sizeof(T));
  return v;
}

// Count values of the kind at Src, converted by value (uint64 as unsigned) into Dest.
void ConvertMatValues(const char *Src, int64_t Count, TMatNumKind Kind, bool Swap, double *Dest);

// The same values as a new array; native-order doubles are copied once, without filling the
// array first.
TDoubleArray MatValueArray(const char *Src, int64_t Count, TMatNumKind Kind, bool Swap);
