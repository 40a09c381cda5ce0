// Storage, size, events, fills and copies of TVectorOf.
#include "matrix/vectorcore.h"

#include "foundation/errors.h"
#include "foundation/largeblocks.h"
#include "matrix/cellcrc.h"
#include "matrix/checkedarith.h"
#include "matrix/rangeclamp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>

// Keeps the cells of a vector together with their count, empty mark and event handlers, and moves
// data between vectors and arrays. Resize is where the count changes to a new size, and it refuses
// sizes below 1. Copies of contiguous cells go through StoreRun, which clips them to the vector
// but fires no event, so its callers finish with Changed(). Assign takes over the source's
// handlers as well as its data, whereas Clone and the copies keep the handlers of the destination.
void RaiseAssignError(const char *SourceClass, const char *DestClass) {
  throw std::invalid_argument(std::string("Cannot assign a ") + SourceClass + " to a " + DestClass);
}

namespace {
// From this size on, 262144 reals or 524288 integers, Resize reserves through ReserveLarge.
constexpr size_t LongVectorBytes = size_t(2) << 20;
}

// Starts with one zero cell rather than none; FillSerial writes FVec[0] without a test and relies
// on there being a cell.
template <class T>
TVectorOf<T>::TVectorOf(QObject *owner) : QObject(owner), FVec(1, T(0)) {}

template <class T>
void TVectorOf<T>::Assign(const QObject *Source) {
  const auto *src = dynamic_cast<const TVectorOf *>(Source);
  // The cast establishes the element type; the second test also demands that the source's class is
  // this object's class or derived from it. No OnChange fires after the copy.
  if (!src || !Source->metaObject()->inherits(metaObject()))
    RaiseAssignError(Source ? Source->metaObject()->className() : "nil", metaObject()->className());
  if (src == this) return;
  FVec = src->FVec;
  FNElem = src->FNElem;
  FIsEmpty = src->FIsEmpty;
  OnChange = src->OnChange;
  OnSortExchange = src->OnSortExchange;
}

template <class T>
void TVectorOf<T>::AssignTo(QObject *Dest) const {
  auto *dest = dynamic_cast<TVectorOf *>(Dest);
  // The same test seen from the other side: this object must be of the destination's class or a
  // descendant, so the check repeated inside Assign passes.
  if (!dest || !metaObject()->inherits(Dest->metaObject()))
    RaiseAssignError(metaObject()->className(), Dest ? Dest->metaObject()->className() : "nil");
  dest->Assign(this);
}

template <class T>
void TVectorOf<T>::SetNrOfElem(int value) {
  if (value >= 1 && value != FNElem) Resize(value);
}

// An unchanged size returns true without an event. Elements that remain keep their values and
// added ones are 0.
template <class T>
bool TVectorOf<T>::Resize(int NE) {
  if (NE == FNElem) return true;
  if (NE < 1) return false;
  try {
    // A long vector lies in huge pages: its first writes, which map the memory, cost more than
    // the writes themselves. Growing step by step still doubles the room.
    if (size_t(NE) > FVec.capacity() && size_t(NE) * sizeof(T) >= LongVectorBytes)
      ReserveLarge(FVec, std::max(size_t(NE), 2 * FVec.capacity()));
    FVec.resize(NE, T(0));
  } catch (const std::bad_alloc &) {
    RaiseComponentError<EQKTVectorError>(this, QStringLiteral("not enough memory"));
  }
  if (NE < FNElem) FVec.shrink_to_fit();
  // The count follows only after the cells exist, so a failed allocation leaves the old count in
  // force, and it is set before Changed() so that a listener reads the new size.
  FNElem = NE;
  Changed();
  return true;
}

template <class T>
int TVectorOf<T>::MakeValidElemRange(int &LowElem, int &HighElem) const {
  return ClampRangeToCount(LowElem, HighElem, FNElem, false);
}

template <class T>
void TVectorOf<T>::Changed() {
  if (OnChange) OnChange(this);
}

template <class T>
void TVectorOf<T>::SortExchanged(int i, int j) {
  if (OnSortExchange) OnSortExchange(this, 0, i, j, 0, 0);
}

template <class T>
void TVectorOf<T>::Clear() {
  std::fill(FVec.begin(), FVec.end(), T(0));
  FIsEmpty = true;
  Changed();
}

template <class T>
void TVectorOf<T>::Fill(T value) {
  std::fill(FVec.begin(), FVec.end(), value);
  FIsEmpty = false;
  Changed();
}

template <class T>
void TVectorOf<T>::FillSerial(T Offset, T Diff) {
  T v = Offset;
  FVec[0] = v;
  // Each element is the previous one plus Diff, 5, 8, 11 for Offset 5 and Diff 3, so with reals
  // the rounding errors add up along the vector.
  for (int i = 1; i < FNElem; ++i) FVec[i] = v = CheckedAdd(v, Diff);
  FIsEmpty = false;
  Changed();
}

template <class T>
double TVectorOf<T>::Leng() const {
  double s = 0;
  for (const T x : FVec) s += static_cast<double>(x) * static_cast<double>(x);
  return std::sqrt(s);
}

template <class T>
QString TVectorOf<T>::CRCofData() const {
  TCellCRC<T> crc;
  crc.Add(FVec.data(), FVec.size());
  return crc.Text();
}

// Copies the part of the run that falls inside the vector. With DestElem -1, count 5 and ten
// elements, first is 1 and last is 3, so src[2] to src[4] land in elements 1 to 3. An empty
// overlap or a count of 0 returns false and leaves the empty mark as it was.
template <class T>
bool TVectorOf<T>::StoreRun(int64_t DestElem, const T *src, int64_t count) {
  const int64_t first = std::max<int64_t>(DestElem, 1);
  const int64_t last = std::min<int64_t>(DestElem + count - 1, FNElem);
  if (last < first) return false;
  // A copy within one vector can have overlapping source and destination, which memmove allows and
  // memcpy does not.
  std::memmove(FVec.data() + (first - 1), src + (first - DestElem),
               static_cast<size_t>(last - first + 1) * sizeof(T));
  FIsEmpty = false;
  return true;
}

template <class T>
void TVectorOf<T>::Clone(const TVectorOf *VecSource) {
  if (!VecSource) return;
  // When the sizes differ this already fires OnChange, before the new values are in place; the
  // call at the end fires it again.
  Resize(VecSource->FNElem);
  StoreRun(1, VecSource->FVec.data(), VecSource->FNElem);
  Changed();
}

template <class T>
int TVectorOf<T>::CopyFrom(const TVectorOf *Src, int SrcElemLo, int SrcElemHi, int DestElem) {
  if (!Src) return -1;
  // The bounds 0, 0 take the whole source and skip the check of DestElem, leaving StoreRun to clip
  // whatever does not fit.
  if (SrcElemLo == 0 && SrcElemHi == 0) {
    SrcElemLo = 1;
    SrcElemHi = Src->FNElem;
  } else {
    int res = 0;
    if (SrcElemLo < 1 || SrcElemLo > Src->FNElem || SrcElemHi < 1 || SrcElemHi > Src->FNElem)
      res = -2;
    // Tested last so that -3 wins when both the source bounds and the destination are bad.
    if (DestElem < 1 || DestElem > FNElem) res = -3;
    if (res != 0) return res;
    if (SrcElemHi < SrcElemLo) std::swap(SrcElemLo, SrcElemHi);
  }
  StoreRun(DestElem, Src->FVec.data() + (SrcElemLo - 1), int64_t(SrcElemHi) - SrcElemLo + 1);
  Changed();
  return 0;
}

template <class T>
int TVectorOf<T>::CopyFrom(const TElemArray &Src, int SrcElemLo, int SrcElemHi, int DestElem) {
  if (Src.empty()) return -1;
  const int len = static_cast<int>(Src.size());
  // Array bounds count from 0, yet 0, 0 still means the whole array, not its first element alone.
  if (SrcElemLo == 0 && SrcElemHi == 0) {
    SrcElemHi = len - 1;
  } else {
    if (DestElem < 1 || DestElem > FNElem) return -3;
    if (SrcElemLo < 0 || SrcElemLo >= len || SrcElemHi < 0 || SrcElemHi >= len) return -2;
    if (SrcElemHi < SrcElemLo) std::swap(SrcElemLo, SrcElemHi);
  }
  StoreRun(DestElem, Src.data() + SrcElemLo, int64_t(SrcElemHi) - SrcElemLo + 1);
  Changed();
  return 0;
}

template <class T>
void TVectorOf<T>::CopyFrom2DArrayRow(const TElem2DArray &SrcArray, int Row, int FirstCol,
                                      int LastCol, int DestElem) {
  if (SrcArray.empty() || SrcArray[0].empty()) return;
  Row = std::clamp(Row, 0, static_cast<int>(SrcArray[0].size()) - 1);
  const int lastIx = static_cast<int>(SrcArray.size()) - 1;
  FirstCol = std::clamp(FirstCol, 0, lastIx);
  LastCol = std::clamp(LastCol, 0, lastIx);
  if (LastCol < FirstCol) std::swap(FirstCol, LastCol);
  // Leaves when the run misses the vector altogether. For columns 2 to 5, DestElem -3 would end at
  // element 0 and is refused, while -2 still puts the last column into element 1.
  if (DestElem > FNElem || DestElem <= FirstCol - LastCol) return;
  for (int c = FirstCol; c <= LastCol; ++c) {
    const int64_t e = int64_t(DestElem) + (c - FirstCol);
    // The arrays are indexed by column first and columns may differ in length; one too short for
    // Row is passed over and its element keeps its value.
    if (e < 1 || e > FNElem || Row >= static_cast<int>(SrcArray[c].size())) continue;
    FVec[e - 1] = SrcArray[c][Row];
    FIsEmpty = false;
  }
  Changed();
}

template <class T>
void TVectorOf<T>::CopyFrom2DArrayColumn(const TElem2DArray &SrcArray, int Col, int FirstRow,
                                         int LastRow, int DestElem) {
  if (SrcArray.empty() || SrcArray[0].empty()) return;
  Col = std::clamp(Col, 0, static_cast<int>(SrcArray.size()) - 1);
  const int lastIx = static_cast<int>(SrcArray[0].size()) - 1;
  FirstRow = std::clamp(FirstRow, 0, lastIx);
  LastRow = std::clamp(LastRow, 0, lastIx);
  if (LastRow < FirstRow) std::swap(FirstRow, LastRow);
  if (DestElem > FNElem || DestElem <= FirstRow - LastRow) return;
  const TElemArray &column = SrcArray[Col];
  // LastRow was clamped to the first column's length, but this column may be shorter: rows 4 to 9
  // of a column with 8 cells leave 4 to copy.
  const int avail = std::min<int>(LastRow, static_cast<int>(column.size()) - 1) - FirstRow + 1;
  if (avail > 0) StoreRun(DestElem, column.data() + FirstRow, avail);
  Changed();
}

template <class T>
void TVectorOf<T>::CopyToArray(TElemArray &DestArray, int LowElem, int HighElem,
                               int DestElem) const {
  MakeValidElemRange(LowElem, HighElem);
  DestElem = std::max(DestElem, 0);
  const int count = HighElem - LowElem + 1;
  // The array is grown or cut to end with the last copied value, while cells before DestElem stay.
  // Elements 3 to 5 at DestElem 2 give a size of 5.
  DestArray.resize(static_cast<size_t>(DestElem) + count);
  std::copy_n(FVec.data() + (LowElem - 1), count, DestArray.data() + DestElem);
}

template <class T>
void TVectorOf<T>::CopyToArray(TElem2DArray &DestArray, int LowElem, int HighElem, int DestCol,
                               int DestRow, bool AsColumn) const {
  if (DestArray.empty()) return;
  MakeValidElemRange(LowElem, HighElem);
  DestCol = std::clamp(DestCol, 0, static_cast<int>(DestArray.size()) - 1);
  DestRow = std::clamp(DestRow, 0, std::max<int>(static_cast<int>(DestArray[0].size()) - 1, 0));
  for (int i = LowElem; i <= HighElem; ++i) {
    const int64_t c = AsColumn ? DestCol : int64_t(DestCol) + (i - LowElem);
    const int64_t r = AsColumn ? int64_t(DestRow) + (i - LowElem) : DestRow;
    // This array is not resized: a row stops at the last column, and cells beyond the end of a
    // column are dropped.
    if (c >= static_cast<int64_t>(DestArray.size())) break;
    TElemArray &column = DestArray[c];
    if (r < static_cast<int64_t>(column.size())) column[r] = FVec[i - 1];
  }
}

template class TVectorOf<double>;
template class TVectorOf<int32_t>;
