// Sizes that a file declares, checked before a reader allocates for them. Many formats leave
// cells out (zeros, defaults, empty texts, cells outside a block), so a small file may rightly
// declare a large size; but a few bytes must never buy gigabytes. The rule every reader follows:
// a declared size is taken when the storage it sets up stays within DeclaredStorageBudget, or
// within DeclaredStoragePerByte bytes for every byte of the source it comes from; no array holds
// more than MaxCellsFromFile cells. Anything beyond is damage, reported with the reader's code for
// bad content before anything is allocated.
#pragma once

#include <cstdint>
#include <initializer_list>

class QIODevice;

// Cell counts from files above this are refused before anything is allocated (2 GiB of doubles).
inline constexpr int64_t MaxCellsFromFile = int64_t(1) << 28;
inline constexpr int64_t DeclaredStorageBudget = int64_t(64) << 20;
inline constexpr int64_t DeclaredStoragePerByte = 64;
// What one std::vector inside another costs beyond its cells: its header and its heap block.
inline constexpr int64_t NestedArrayBytes = 40;

// The product of the factors; -1 when one is negative or the product leaves 64 bits.
int64_t SizeProduct(std::initializer_list<int64_t> factors);

// The storage a declared size sets up, added up piece by piece.
class TDeclaredStorage {
 public:
  // Cells of cellBytes in nested std::vectors of the given extents, outermost first (a matrix
  // stored by columns is {columns, rows}); every inner vector adds NestedArrayBytes.
  TDeclaredStorage &Arrays(std::initializer_list<int64_t> extents, int64_t cellBytes);
  // count records of bytesEach beside the cells (names, attributes, column descriptions).
  TDeclaredStorage &Records(int64_t count, int64_t bytesEach);
  // The bytes, -1 when a count was negative or a sum left 64 bits.
  int64_t Bytes() const { return FBytes; }
  // True when the rule above lets a source of sourceBytes bytes declare this storage.
  bool FitsSource(int64_t sourceBytes) const;

 private:
  void Add(int64_t bytes);

  int64_t FBytes = 0;
  int64_t FLargestArray = 0;
};

// The bytes between the device's position and its end; 0 for a sequential device (whose length
// cannot tell, so only the budget applies).
int64_t BytesLeft(const QIODevice &device);
