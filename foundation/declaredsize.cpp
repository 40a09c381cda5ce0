// The storage estimate of declared sizes and the rule that bounds it.
#include "foundation/declaredsize.h"

#include <QIODevice>

#include <algorithm>

// Adds up the bytes that declared sizes would take and weighs the total against the length of
// their source. SizeProduct turns a negative factor or an overflow into -1, Add makes that -1
// stick in FBytes, and FitsSource refuses it, so a caller can chain Arrays and Records and test
// once at the end.
int64_t SizeProduct(std::initializer_list<int64_t> factors) {
  int64_t product = 1;
  for (const int64_t f : factors)
    if (f < 0 || __builtin_mul_overflow(product, f, &product)) return -1;
  return product;
}

void TDeclaredStorage::Add(int64_t bytes) {
  if (FBytes < 0) return;
  if (bytes < 0 || __builtin_add_overflow(FBytes, bytes, &FBytes)) FBytes = -1;
}

TDeclaredStorage &TDeclaredStorage::Arrays(std::initializer_list<int64_t> extents,
                                           int64_t cellBytes) {
  // The vectors of each level sit inside the one above: the product of the extents before it.
  int64_t outer = 1;
  size_t level = 0;
  for (const int64_t extent : extents) {
    // Extents {3, 5} with 8-byte cells add 3 * 40 bytes here and 15 * 8 below, 240 in all.
    if (level++ > 0) Add(SizeProduct({outer, NestedArrayBytes}));
    outer = outer < 0 ? -1 : SizeProduct({outer, extent});
  }
  Add(SizeProduct({outer, cellBytes}));
  if (FLargestArray >= 0) FLargestArray = outer < 0 ? -1 : std::max(FLargestArray, outer);
  return *this;
}

TDeclaredStorage &TDeclaredStorage::Records(int64_t count, int64_t bytesEach) {
  Add(SizeProduct({count, bytesEach}));
  return *this;
}

bool TDeclaredStorage::FitsSource(int64_t sourceBytes) const {
  if (FBytes < 0 || FLargestArray < 0 || FLargestArray > MaxCellsFromFile) return false;
  if (FBytes <= DeclaredStorageBudget) return true;
  const int64_t vouched = SizeProduct({std::max<int64_t>(sourceBytes, 0), DeclaredStoragePerByte});
  // A negative product can only be an overflow here, thus more than FBytes can hold.
  return vouched < 0 || FBytes <= vouched;
}

int64_t BytesLeft(const QIODevice &device) {
  if (device.isSequential()) return 0;
  return std::max<qint64>(device.size() - device.pos(), 0);
}
