// Sparse files leave their zero cells out, yet a reader takes a declared size only when its file
// vouches for the storage (declaredsize.h): a sparse writer writes enough zero cells all the same
// that whatever it writes reads back.
#pragma once

#include "foundation/declaredsize.h"

#include <cstdint>

// The zero cells a writer still writes, each at least cellBytes long: Take() is true for the
// first ones it is asked about.
class TZeroCellQuota {
 public:
  TZeroCellQuota(const TDeclaredStorage &storage, int64_t cellBytes);
  bool Take() {
    if (FLeft <= 0) return false;
    --FLeft;
    return true;
  }

 private:
  int64_t FLeft = 0;
};
