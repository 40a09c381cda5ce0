// TNameColumn: the records, their widening and narrowing, and the moves of whole records.
#include "datatable/namecolumn.h"

#include "foundation/codepage1252.h"
#include "foundation/largeblocks.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {
TDTNameBuf Encoded(const QString &Text) {
  TDTNameBuf name;
  name.Set(Text);
  return name;
}

// Zeroed memory straight from the system for a large block, so that its pages are mapped as
// the names are written, in huge pages where whole ones fit.
uint8_t *Zeroed(size_t Bytes) {
  if (Bytes == 0) return nullptr;
  void *p = std::calloc(Bytes, 1);
  if (!p) throw std::bad_alloc();
  AdviseHugePages(p, Bytes);
  return static_cast<uint8_t *>(p);
}
}  // namespace

// The block is sized with Other's stride because FData is initialised before FWidth, when this
// object's own Stride() can't be used yet. An empty source yields a null block, hence the test
// before the copy.
TNameColumn::TNameColumn(const TNameColumn &Other)
    : FData(Zeroed(Other.FSize * Other.Stride())), FSize(Other.FSize), FWidth(Other.FWidth) {
  if (FData) std::memcpy(FData.get(), Other.FData.get(), FSize * Stride());
}

TNameColumn &TNameColumn::operator=(const TNameColumn &Other) {
  if (this != &Other) {
    TNameColumn copy(Other);
    swap(*this, copy);
  }
  return *this;
}

TNameColumn::TNameColumn(TNameColumn &&Other) noexcept {
  swap(*this, Other);
}

TNameColumn &TNameColumn::operator=(TNameColumn &&Other) noexcept {
  swap(*this, Other);
  return *this;
}

void swap(TNameColumn &a, TNameColumn &b) noexcept {
  std::swap(a.FData, b.FData);
  std::swap(a.FSize, b.FSize);
  std::swap(a.FWidth, b.FWidth);
}

QString TNameColumn::Text(size_t i) const {
  return DecodeWin1252(QByteArrayView(Bytes(i), Len(i)));
}

int TNameColumn::MaxLength() const {
  int m = 0;
  for (size_t i = 0; i < FSize; ++i) m = std::max(m, Len(i));
  return m;
}

void TNameColumn::Set(size_t i, const QString &Text) {
  const TDTNameBuf name = Encoded(Text);
  SetBytes(i, name.Bytes(), name.Len);
}

// Bytes must not point into this store: Widen may move the block before Store reads from it.
void TNameColumn::SetBytes(size_t i, const uint8_t *Bytes, int Len) {
  Len = std::min(Len, DTNameLength);
  Widen(Len);
  Store(i, Bytes, Len);
}

void TNameColumn::SetAhead(size_t i, const QString &Text) {
  const TDTNameBuf name = Encoded(Text);
  // Width 10 and a name of 11 characters give width 20; Widen cuts the doubled width to
  // DTNameLength.
  if (name.Len > FWidth) Widen(std::max(int(name.Len), 2 * FWidth));
  Store(i, name.Bytes(), name.Len);
}

void TNameColumn::Store(size_t i, const uint8_t *Bytes, int Len) {
  uint8_t *r = At(i);
  r[0] = uint8_t(Len);
  if (Len > 0) std::memcpy(r + 1, Bytes, size_t(Len));
}

void TNameColumn::Reallocate(size_t Old, size_t New) {
  if (New == 0) {
    FData.reset();
    return;
  }
  // When realloc succeeds, the old block is no longer ours, so the pointer is released before the
  // new one is taken over; reset alone would free the old address again. On failure the old block
  // stays valid and owned.
  void *p = std::realloc(FData.get(), New);
  if (!p) {
    if (New > Old) throw std::bad_alloc();
    return;
  }
  (void)FData.release();
  FData.reset(static_cast<uint8_t *>(p));
  if (New <= Old) return;
  AdviseHugePages(p, New);
  std::memset(FData.get() + Old, 0, New - Old);
}

void TNameColumn::Resize(size_t Count) {
  Reallocate(FSize * Stride(), Count * Stride());
  FSize = Count;
}

void TNameColumn::Reset(size_t Count, int Width) {
  Width = std::clamp(Width, 0, DTNameLength);
  FData.reset(Zeroed(Count * (size_t(Width) + 1)));
  FSize = Count;
  FWidth = Width;
}

void TNameColumn::Widen(int Width) {
  Width = std::min(Width, DTNameLength);
  if (Width <= FWidth) return;
  const size_t from = Stride(), to = size_t(Width) + 1;
  // Width 3 to 5 turns strides of 4 into 6: record 2 moves from byte 8 to byte 12, and record 0
  // stays put. The block has to grow before the moves, and FWidth changes after them.
  Reallocate(FSize * from, FSize * to);
  uint8_t *base = FData.get();
  // From the back: each record goes to a place at or after its own, beyond those still to go.
  for (size_t i = FSize; i-- > 1;) std::memmove(base + i * to, base + i * from, from);
  FWidth = Width;
}

void TNameColumn::Fit() {
  const int width = MaxLength();
  if (width >= FWidth) return;
  const size_t from = Stride(), to = size_t(width) + 1;
  uint8_t *base = FData.get();
  // From the front: each record goes to a place at or before its own, behind those gone.
  for (size_t i = 1; i < FSize; ++i) std::memmove(base + i * to, base + i * from, to);
  FWidth = width;
  // Shrinking comes last, since cutting the block earlier would lose records not yet moved
  // forward.
  Reallocate(FSize * from, FSize * to);
}

void TNameColumn::Swap(size_t i, size_t j) {
  if (i != j) std::swap_ranges(At(i), At(i) + Stride(), At(j));
}

// In A B C D, moving record 1 to 3 gives A C D B, and moving 3 to 1 gives A D B C.
void TNameColumn::Move(size_t From, size_t To) {
  if (From < To)
    std::rotate(At(From), At(From + 1), At(To + 1));
  else if (From > To)
    std::rotate(At(To), At(From), At(From + 1));
}

void TNameColumn::Reverse() {
  for (size_t i = 0; i < FSize / 2; ++i) Swap(i, FSize - 1 - i);
}

void TNameColumn::Compact(const std::vector<bool> &Remove) {
  size_t k = 0;
  for (size_t i = 0; i < FSize; ++i) {
    // Records beyond the end of Remove have no flag and are kept.
    if (i < Remove.size() && Remove[i]) continue;
    if (k != i) std::memcpy(At(k), At(i), Stride());
    ++k;
  }
  Resize(k);
}

void TNameColumn::Reorder(const std::vector<int32_t> &Order) {
  // Reading from a copy keeps the records intact that an earlier k has already overwritten. Order
  // may be shorter than the store, whose remaining records then stay, but must not be longer.
  const TNameColumn old(*this);
  for (size_t k = 0; k < Order.size(); ++k) std::memcpy(At(k), old.At(size_t(Order[k])), Stride());
}

void TNameColumn::CopyFrom(size_t To, const TNameColumn &Source, size_t First, size_t Count) {
  if (Count == 0) return;
  // Equal widths allow one block move, which may overlap when Source is this store. Otherwise each
  // name is set singly, and a longer one widens this store on the way.
  if (Source.FWidth == FWidth) {
    std::memmove(At(To), Source.At(First), Count * Stride());
    return;
  }
  for (size_t k = 0; k < Count; ++k)
    SetBytes(To + k, Source.Bytes(First + k), Source.Len(First + k));
}

TNameColumn TNameColumn::Slice(size_t First, size_t Last) const {
  TNameColumn slice;
  // Last must not be below First, or the unsigned difference wraps round.
  slice.Reset(Last - First, FWidth);
  slice.CopyFrom(0, *this, First, Last - First);
  return slice;
}
