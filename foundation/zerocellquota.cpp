// The zero cells that make a sparse file vouch for its declared size.
#include "foundation/zerocellquota.h"

TZeroCellQuota::TZeroCellQuota(const TDeclaredStorage &storage, int64_t cellBytes) {
  // Within the budget any file vouches; a storage beyond counting nothing can.
  if (storage.FitsSource(0) || storage.Bytes() < 0) return;
  const int64_t needed = (storage.Bytes() + DeclaredStoragePerByte - 1) / DeclaredStoragePerByte;
  // One more: a reader measures the rest of its source behind the first cell.
  FLeft = (needed + cellBytes - 1) / cellBytes + 1;
}
