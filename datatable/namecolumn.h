// The names of a table's rows or columns, in records as wide as the longest name needs.
#pragma once

#include "datatable/datatabletypes.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// Records of one length byte and Width() characters (Windows-1252 bytes, as TDTNameBuf holds
// them). Width() is the longest name the store has had to hold, up to DTNameLength: a million
// names of a few characters cost a few bytes each, not the 51 of the longest possible one.
// Setting a longer name lays every record out anew.
class TNameColumn {
 public:
  // One record as the store moves it, whatever the width.
  using TRecord = std::array<uint8_t, DTNameLength + 1>;

  TNameColumn() = default;
  TNameColumn(const TNameColumn &Other);
  TNameColumn &operator=(const TNameColumn &Other);
  TNameColumn(TNameColumn &&Other) noexcept;
  TNameColumn &operator=(TNameColumn &&Other) noexcept;
  friend void swap(TNameColumn &a, TNameColumn &b) noexcept;

  size_t Size() const { return FSize; }
  int Width() const { return FWidth; }
  int Len(size_t i) const { return At(i)[0]; }
  const uint8_t *Bytes(size_t i) const { return At(i) + 1; }
  QString Text(size_t i) const;
  int MaxLength() const;

  // Cut to DTNameLength characters; those outside the code page become "?".
  void Set(size_t i, const QString &Text);
  // Len cut to DTNameLength.
  void SetBytes(size_t i, const uint8_t *Bytes, int Len);
  // For a writer of many names that ends with Fit(): a longer name widens the records to twice
  // the width at once, so that names growing one character at a time re-lay them out rarely.
  void SetAhead(size_t i, const QString &Text);
  // Len must not exceed Width(): the records stay where they are, so threads may fill distinct
  // records at once.
  void Store(size_t i, const uint8_t *Bytes, int Len);
  void Clear(size_t i) { At(i)[0] = 0; }

  // New records are empty; the records kept stay as they are.
  void Resize(size_t Count);
  // Count empty records of Width characters (cut to DTNameLength).
  void Reset(size_t Count, int Width);
  void Widen(int Width);
  // Narrows the records to the longest name held and gives the freed memory back.
  void Fit();

  void Swap(size_t i, size_t j);
  // The record at From goes to To, those between shift by one place.
  void Move(size_t From, size_t To);
  void Reverse();
  // Keeps the records whose flag is false, in order; the store shrinks.
  void Compact(const std::vector<bool> &Remove);
  // Record k becomes the former record Order[k], for each k of Order.
  void Reorder(const std::vector<int32_t> &Order);
  // Count records of Source from First on into the records from To on.
  void CopyFrom(size_t To, const TNameColumn &Source, size_t First, size_t Count);
  // Records First .. Last - 1 as a store of this width.
  TNameColumn Slice(size_t First, size_t Last) const;

  // The records from First on, one slot each, for a move along a permutation's cycles.
  class TSlots {
   public:
    TRecord Take(size_t i) const {
      TRecord r;
      std::memcpy(r.data(), FBase + i * FStride, FStride);
      return r;
    }
    void Move(size_t To, size_t From) const {
      std::memcpy(FBase + To * FStride, FBase + From * FStride, FStride);
    }
    void Put(size_t i, const TRecord &r) const {
      std::memcpy(FBase + i * FStride, r.data(), FStride);
    }

   private:
    friend class TNameColumn;
    TSlots(uint8_t *Base, size_t Stride) : FBase(Base), FStride(Stride) {}
    uint8_t *FBase;
    size_t FStride;
  };
  TSlots Slots(size_t First) { return TSlots(At(First), Stride()); }

 private:
  struct TFree {
    void operator()(uint8_t *p) const { std::free(p); }
  };
  size_t Stride() const { return size_t(FWidth) + 1; }
  const uint8_t *At(size_t i) const { return FData.get() + i * Stride(); }
  uint8_t *At(size_t i) { return FData.get() + i * Stride(); }
  // The block grows or shrinks from Old to New bytes: new bytes are zeroed, a failed growth
  // raises std::bad_alloc, a failed shrink keeps the larger block.
  void Reallocate(size_t Old, size_t New);

  std::unique_ptr<uint8_t[], TFree> FData;
  size_t FSize = 0;
  int FWidth = 0;
};
