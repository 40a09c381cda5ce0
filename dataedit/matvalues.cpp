// Conversion of stored MAT values to doubles, one loop per kind so that each stays simple.
#include "dataedit/matvalues.h"

#include "foundation/largeblocks.h"

namespace {

template <class T>
void ConvertAs(const char *Src, int64_t Count, bool Swap, double *Dest) {
  if constexpr (std::is_same_v<T, double>) {
    if (!Swap) {
      // an empty column may have no storage at all, which memcpy must not see
      if (Count > 0) std::memcpy(Dest, Src, size_t(Count) * sizeof(double));
      return;
    }
  }
  for (int64_t i = 0; i < Count; ++i)
    Dest[i] = double(MatNumber<T>(Src + i * int64_t(sizeof(T)), Swap));
}

}  // namespace

int MatNumKindSize(TMatNumKind Kind) {
  static constexpr int sizes[] = {1, 1, 2, 2, 4, 4, 4, 8, 8, 8};
  return sizes[Kind];
}

void ConvertMatValues(const char *Src, int64_t Count, TMatNumKind Kind, bool Swap, double *Dest) {
  switch (Kind) {
    case mnkInt8:
      return ConvertAs<int8_t>(Src, Count, Swap, Dest);
    case mnkUInt8:
      return ConvertAs<uint8_t>(Src, Count, Swap, Dest);
    case mnkInt16:
      return ConvertAs<int16_t>(Src, Count, Swap, Dest);
    case mnkUInt16:
      return ConvertAs<uint16_t>(Src, Count, Swap, Dest);
    case mnkInt32:
      return ConvertAs<int32_t>(Src, Count, Swap, Dest);
    case mnkUInt32:
      return ConvertAs<uint32_t>(Src, Count, Swap, Dest);
    case mnkSingle:
      return ConvertAs<float>(Src, Count, Swap, Dest);
    case mnkDouble:
      return ConvertAs<double>(Src, Count, Swap, Dest);
    case mnkInt64:
      return ConvertAs<int64_t>(Src, Count, Swap, Dest);
    case mnkUInt64:
      return ConvertAs<uint64_t>(Src, Count, Swap, Dest);
  }
}

TDoubleArray MatValueArray(const char *Src, int64_t Count, TMatNumKind Kind, bool Swap) {
  // Element data lie on 8-byte boundaries of the mapped file or the inflated buffer.
  // A large column is written here first: in huge pages it faults a few times, not per 4 KB.
  TDoubleArray values;
  ReserveLarge(values, size_t(Count));
  if (Kind == mnkDouble && !Swap && reinterpret_cast<uintptr_t>(Src) % alignof(double) == 0) {
    const auto *first = reinterpret_cast<const double *>(Src);
    values.assign(first, first + Count);
    return values;
  }
  values.resize(size_t(Count));
  ConvertMatValues(Src, Count, Kind, Swap, values.data());
  return values;
}
