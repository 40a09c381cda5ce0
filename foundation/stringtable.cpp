// TStringArray storage: the text pool, cell addresses, attributes, and row and column edits.
#include "foundation/stringtable.h"

#include "foundation/assignment.h"
#include "foundation/codepage1252.h"
#include "foundation/errors.h"
#include "foundation/platformtext.h"
#include "foundation/stringutils.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace {

// Keeps a table of short texts as 32-bit addresses into a pool of fixed blocks. An address holds a
// block number from 1 up and an offset, and 0 means no text; at the offset stand a length byte and
// the text. Callers name rows by sorted position, which Phys turns into a physical row through
// FSortIx, so a sort changes index entries only, until CommitSorting moves the cells. Each stored
// text belongs to one cell, which Store and GarbageCollection rely on. Replaced texts may leave
// dead bytes until GarbageCollection packs the blocks.
constexpr int PoolSize = 32768;
constexpr int MaxBlocks = 65535;
constexpr int MaxShortString = 255;

uint32_t MakeAddr(int block, int offset) {
  // Block 2 and offset 5 give 0x00020005; both parts fit 16 bits, as offsets stay below 32768 and
  // block numbers stop at 65535.
  return (uint32_t(block) << 16) | uint32_t(offset);
}

}  // namespace

TStringArray::TStringArray(QObject *owner) : QObject(owner) {
  try {
    Reallocate(1, 1);
    OneEmptyBlock();
  } catch (const std::bad_alloc &) {
    throw EQKTDStructError(
        QStringLiteral("Class TStringArray: failed to initialize (out of memory)"));
  }
}

void TStringArray::OneEmptyBlock() {
  FStgPool.clear();
  FStgPool.push_back(std::make_unique<TStringPool>());
  FFirstFree.assign(1, 1);
  FNumPoolAddr = 1;
}

void TStringArray::IdentitySort() {
  for (size_t i = 0; i < FSortIx.size(); ++i) FSortIx[i] = int32_t(i + 1);
}

// Builds storage for Nc columns and Nr rows, keeping what both dimensions reach.
bool TStringArray::Reallocate(int Nc, int Nr) {
  const int step = std::max(FAllocRowsBy, 1);
  // Rounds up to whole steps: with a step of 10, 25 rows allocate 30, and 30 rows also 30.
  const int alloc = step * ((Nr - 1) / step + 1);
  const int keepRows = std::min(FNRow, Nr);
  std::vector<std::vector<uint32_t>> poi(size_t(Nc) + 1, std::vector<uint32_t>(size_t(alloc), 0));
  std::vector<uint8_t> rowAttrib(size_t(alloc), 0), colAttrib(size_t(Nc), 0);
  for (size_t c = 0; c < poi.size() && c < FPoiArray.size(); ++c)
    std::copy_n(FPoiArray[c].begin(), std::min<size_t>(keepRows, FPoiArray[c].size()),
                poi[c].begin());
  std::copy_n(FRowAttrib.begin(), std::min<size_t>(keepRows, FRowAttrib.size()), rowAttrib.begin());
  std::copy_n(FColAttrib.begin(), std::min<size_t>(Nc, FColAttrib.size()), colAttrib.begin());
  // This is the last allocation; the moves below cannot throw, so running out of memory leaves the
  // old cells in place. The sort order is not kept: IdentitySort returns the rows to physical
  // order.
  FSortIx.assign(size_t(alloc), 0);
  FPoiArray = std::move(poi);
  FRowAttrib = std::move(rowAttrib);
  FColAttrib = std::move(colAttrib);
  FNCol = Nc;
  FNRow = Nr;
  FRAllocated = alloc;
  IdentitySort();
  return true;
}

// Sizes what Reallocate would build without allocating it; the spare rows from FAllocRowsBy and
// the text pool are not counted.
TDeclaredStorage TStringArray::DeclaredStorage(int64_t Nc, int64_t Nr) {
  // a pool index per cell of columns 0..Nc; attribute and sort index per row; attribute per column
  TDeclaredStorage storage;
  storage.Arrays({Nc + 1, Nr}, sizeof(uint32_t))
      .Records(Nr, sizeof(uint8_t) + sizeof(int32_t))
      .Records(Nc, sizeof(uint8_t));
  return storage;
}

bool TStringArray::Resize(int Nc, int Nr) {
  if (Nc == FNCol && Nr == FNRow) return true;
  if (Nc < 1 || Nr < 1) return false;
  bool ok = true;
  if (Nc != FNCol || Nr > FRAllocated) {
    try {
      ok = Reallocate(Nc, Nr);
    } catch (const std::bad_alloc &) {
      ok = false;
    }
  } else {
    // Clears the rows between the two counts in either direction, so going from 5 rows to 3 and
    // back to 5 gives empty rows 4 and 5. These are physical rows, whatever the sort order was.
    for (int p = std::min(FNRow, Nr) + 1; p <= std::max(FNRow, Nr); ++p) EmptyRow(p);
    FNRow = Nr;
    IdentitySort();
  }
  Changed();
  return ok;
}

// Grows the allocation to hold Nr rows, keeping every value and the sort index.
void TStringArray::EnsureRows(int Nr) {
  if (Nr <= FRAllocated) return;
  const int step = std::max(FAllocRowsBy, 1);
  FRAllocated = step * ((Nr - 1) / step + 1);
  for (auto &col : FPoiArray) col.resize(size_t(FRAllocated), 0);
  FRowAttrib.resize(size_t(FRAllocated), 0);
  FSortIx.resize(size_t(FRAllocated), 0);
}

void TStringArray::EmptyRow(int phys) {
  for (int c = 0; c <= FNCol; ++c) Addr(c, phys) = 0;
  FRowAttrib[size_t(phys - 1)] = 0;
}

// Goes through Resize, so the sort order is reset; InsertRow keeps it.
int TStringArray::AddRow() {
  Resize(FNCol, FNRow + 1);
  return FNRow;
}

void TStringArray::Clear() {
  for (auto &col : FPoiArray) std::fill(col.begin(), col.end(), 0u);
  std::fill(FRowAttrib.begin(), FRowAttrib.end(), uint8_t(0));
  std::fill(FColAttrib.begin(), FColAttrib.end(), uint8_t(0));
  IdentitySort();
  OneEmptyBlock();
}

void TStringArray::Fill(const QString &s) {
  if (s.isEmpty()) return Clear();
  for (int p = 1; p <= FNRow; ++p)
    for (int c = 0; c <= FNCol; ++c) Store(c, p, s);
  Changed();
}

void TStringArray::Changed() {
  if (OnChange) OnChange(this);
}

QString TStringArray::TextAt(uint32_t addr) const {
  if (addr == 0) return QString();
  const TStringPool &block = *FStgPool[size_t((addr >> 16) - 1)];
  const int offset = int(addr & 0xFFFF);
  const int len = block[size_t(offset)];
  return DecodeWin1252(QByteArrayView(block.data() + offset + 1, len));
}

// Overwrites in place when the old text is not shorter; else first fit over the blocks.
void TStringArray::Store(int c, int phys, const QString &s) {
  // The cut at 255 characters keeps the length within its one byte.
  const QByteArray bytes = EncodeWin1252(QStringView(s).left(MaxShortString));
  const int L = int(bytes.size());
  uint32_t &addr = Addr(c, phys);
  if (addr != 0) {
    TStringPool &block = *FStgPool[size_t((addr >> 16) - 1)];
    const int offset = int(addr & 0xFFFF);
    if (block[size_t(offset)] >= L) {
      // The spare bytes are forgotten: a text of 10 characters replaced by one of 4 and then by
      // one of 8 takes a new place.
      block[size_t(offset)] = uint8_t(L);
      std::copy_n(bytes.constData(), L, block.begin() + offset + 1);
      return;
    }
  }
  // A text needs L + 1 bytes, so 255 characters still fit at offset 32512 and fill the block
  // exactly. A new block has 32767 free bytes and takes any text.
  int b = 0;
  while (b < FNumPoolAddr && L >= PoolSize - FFirstFree[size_t(b)]) ++b;
  if (b == FNumPoolAddr) {
    if (FNumPoolAddr >= MaxBlocks)
      throw EQKTDStructError(QStringLiteral("Class TStringArray: text pool exhausted"));
    FStgPool.push_back(std::make_unique<TStringPool>());
    FFirstFree.push_back(1);
    ++FNumPoolAddr;
  }
  TStringPool &block = *FStgPool[size_t(b)];
  const int offset = FFirstFree[size_t(b)];
  block[size_t(offset)] = uint8_t(L);
  std::copy_n(bytes.constData(), L, block.begin() + offset + 1);
  FFirstFree[size_t(b)] += L + 1;
  // Set last, so a throw above leaves the cell with its old text.
  addr = MakeAddr(b + 1, offset);
}

// One block at a time, so that only one block image is held beside the pool.
void TStringArray::GarbageCollection() {
  std::vector<std::vector<uint32_t *>> cellsOfBlock(static_cast<size_t>(FNumPoolAddr));
  for (int c = 0; c <= FNCol; ++c)
    for (int p = 1; p <= FNRow; ++p)
      if (uint32_t &addr = Addr(c, p)) cellsOfBlock[(addr >> 16) - 1].push_back(&addr);
  // Cells come in column order, not offset order, so packing inside the block itself could
  // overwrite texts still to be copied. Texts of 2 and 3 characters land at offsets 1 and 4, and
  // free space then starts at 8. Blocks are packed singly, not merged.
  TStringPool image;
  for (size_t b = 0; b < cellsOfBlock.size(); ++b) {
    int next = 1;
    for (uint32_t *addr : cellsOfBlock[b]) {
      const int from = int(*addr & 0xFFFF), len = (*FStgPool[b])[size_t(from)] + 1;
      std::copy_n(FStgPool[b]->begin() + from, len, image.begin() + next);
      *addr = MakeAddr(int(b) + 1, next);
      next += len;
    }
    std::copy_n(image.begin(), next, FStgPool[b]->begin());
    FFirstFree[b] = next;
  }
}

QString TStringArray::GetString(int c, int r) const {
  return ValidCell(c, r) ? TextAt(Addr(c, Phys(r))) : QString();
}

void TStringArray::SetString(int c, int r, const QString &s) {
  if (!ValidCell(c, r)) return;
  Store(c, Phys(r), s);
  Changed();
}

double TStringArray::GetAsNumber(int c, int r) const {
  const QString text = GetString(c, r);
  const QString t = ReplaceCharInString(text.trimmed(), u',', u'.');
  if (t.isEmpty()) return 0;
  double v = 0;
  if (!TextToFloat(t, v))
    throw EQKTDStructError(
        QStringLiteral("Class TStringArray: invalid numeric string: [%1,%2]: ").arg(c).arg(r) +
        text);
  return v;
}

int TStringArray::GetAsInteger(int c, int r) const {
  constexpr double limit = std::numeric_limits<int32_t>::max();
  const double v = GetAsNumber(c, r);
  // Clamped before the conversion, which is undefined for a double outside the range of int;
  // nearbyint by default takes halves to even, 2.5 to 2 and 3.5 to 4.
  if (v < -limit) return -int(limit);
  if (v > limit) return int(limit);
  return int(std::nearbyint(v));
}

uint8_t TStringArray::GetRowAttrib(int r) const {
  return r >= 1 && r <= FNRow ? FRowAttrib[size_t(Phys(r) - 1)] : 0;
}

void TStringArray::SetRowAttrib(int r, uint8_t b) {
  if (r < 1 || r > FNRow) return;
  // Attributes are kept by physical row, so they stay with their row when the sort order changes.
  FRowAttrib[size_t(Phys(r) - 1)] = b;
  Changed();
}

uint8_t TStringArray::GetColAttrib(int c) const {
  return c >= 1 && c <= FNCol ? FColAttrib[size_t(c - 1)] : 0;
}

void TStringArray::SetColAttrib(int c, uint8_t b) {
  if (c < 1 || c > FNCol) return;
  FColAttrib[size_t(c - 1)] = b;
  Changed();
}

namespace {

bool BlankText(const QString &s) {
  // Empty text counts as blank, a TAB does not.
  return std::all_of(s.begin(), s.end(), [](QChar ch) { return ch == u' '; });
}

}  // namespace

bool TStringArray::ColumnEmpty(int ACol) const {
  for (int r = 1; r <= FNRow; ++r)
    if (!BlankText(GetString(ACol, r))) return false;
  return true;
}

bool TStringArray::RowEmpty(int ARow) const {
  for (int c = 1; c <= FNCol; ++c)
    if (!BlankText(GetString(c, ARow))) return false;
  return true;
}

void TStringArray::InsertRow(int r) {
  if (r < 1 || r > FNRow) return;
  const int p = Phys(r);
  // Not Resize, which would reset the sort order; the extra row must exist before the shifts write
  // to it.
  EnsureRows(FNRow + 1);
  for (auto &col : FPoiArray) {
    std::copy_backward(col.begin() + (p - 1), col.begin() + FNRow, col.begin() + FNRow + 1);
    col[size_t(p - 1)] = 0;
  }
  std::copy_backward(FRowAttrib.begin() + (p - 1), FRowAttrib.begin() + FNRow,
                     FRowAttrib.begin() + FNRow + 1);
  FRowAttrib[size_t(p - 1)] = 0;
  // With FSortIx 3,1,2 and r = 2, p is 1: the entries become 4,2,3 and then, with the new row in
  // place, 4,1,2,3. Raising comes first, or the new entry would be raised too.
  for (int i = 0; i < FNRow; ++i)
    if (FSortIx[size_t(i)] >= p) ++FSortIx[size_t(i)];
  std::copy_backward(FSortIx.begin() + (r - 1), FSortIx.begin() + FNRow,
                     FSortIx.begin() + FNRow + 1);
  FSortIx[size_t(r - 1)] = p;
  ++FNRow;
  Changed();
}

void TStringArray::RemoveRow(int r) {
  if (r < 1 || r > FNRow) return;
  const int p = Phys(r);
  if (FNRow > 1) {
    for (auto &col : FPoiArray)
      std::copy(col.begin() + p, col.begin() + FNRow, col.begin() + p - 1);
    std::copy(FRowAttrib.begin() + p, FRowAttrib.begin() + FNRow, FRowAttrib.begin() + p - 1);
    // Unless the last physical row was the one removed, its addresses now also stand in the row
    // before it, and two cells must not share one text.
    EmptyRow(FNRow);
    std::copy(FSortIx.begin() + r, FSortIx.begin() + FNRow, FSortIx.begin() + r - 1);
    --FNRow;
    // FSortIx 3,1,2 without its second entry is 3,2; closing the gap at physical row 1 gives 2,1.
    for (int i = 0; i < FNRow; ++i)
      if (FSortIx[size_t(i)] > p) --FSortIx[size_t(i)];
  } else {
    EmptyRow(p);
  }
  Changed();
}

void TStringArray::CopyRow(int Source, int Target) {
  if (Source < 1 || Source > FNRow || Target < 1 || Target > FNRow || Source == Target) return;
  const int ps = Phys(Source), pt = Phys(Target);
  for (int c = 0; c <= FNCol; ++c) {
    // The text is copied, not its address: an in-place overwrite by Store would otherwise change
    // both rows.
    const uint32_t from = Addr(c, ps);
    if (from == 0)
      Addr(c, pt) = 0;
    else
      Store(c, pt, TextAt(from));
  }
  FRowAttrib[size_t(pt - 1)] = FRowAttrib[size_t(ps - 1)];
  Changed();
}

void TStringArray::InsertColumn(int c) {
  if (c < 1 || c > FNCol) return;
  if (!Resize(FNCol + 1, FNRow)) return;
  // The new, empty last column moves to c.
  std::rotate(FPoiArray.begin() + c, FPoiArray.end() - 1, FPoiArray.end());
  std::rotate(FColAttrib.begin() + (c - 1), FColAttrib.end() - 1, FColAttrib.end());
  Changed();
}

void TStringArray::RemoveColumn(int c) {
  if (c < 1 || c > FNCol) return;
  if (FNCol == 1) {
    std::fill(FPoiArray[1].begin(), FPoiArray[1].end(), 0u);
    FColAttrib[0] = 0;
    Changed();
    return;
  }
  // The column goes to the end, where Resize cuts it off; Resize also resets the sort order.
  std::rotate(FPoiArray.begin() + c, FPoiArray.begin() + c + 1, FPoiArray.end());
  std::rotate(FColAttrib.begin() + (c - 1), FColAttrib.begin() + c, FColAttrib.end());
  Resize(FNCol - 1, FNRow);
}

void TStringArray::UnSort() {
  IdentitySort();
  Changed();
}

void TStringArray::CommitSorting() {
  for (auto &col : FPoiArray) {
    std::vector<uint32_t> moved(col.size(), 0);
    // FSortIx 3,1,2 turns the rows a,b,c into c,a,b. The sorted view stays the same, but UnSort
    // can no longer bring back the earlier order. FSortIx must be a permutation: a repeated entry
    // would give two cells one text and lose a row.
    for (int i = 0; i < FNRow; ++i) moved[size_t(i)] = col[size_t(FSortIx[size_t(i)] - 1)];
    col = std::move(moved);
  }
  std::vector<uint8_t> attrib(FRowAttrib.size(), 0);
  for (int i = 0; i < FNRow; ++i) attrib[size_t(i)] = FRowAttrib[size_t(FSortIx[size_t(i)] - 1)];
  FRowAttrib = std::move(attrib);
  IdentitySort();
}

int TStringArray::GetSortOrder(int ix) const {
  return ix >= 1 && ix <= FNRow ? Phys(ix) : -1;
}

void TStringArray::SetSortOrder(int ix, int position) {
  // Entries are set singly with no check for repeats, so a caller must end with each of 1..FNRow
  // present once.
  if (ix >= 1 && ix <= FNRow && position >= 1 && position <= FNRow)
    FSortIx[size_t(ix - 1)] = position;
}

void TStringArray::Assign(const QObject *Source) {
  const TStringArray *src = &AssignSourceAs<TStringArray>(Source);
  // Without this, clearing the pool below would destroy the blocks that are to be copied.
  if (src == this) return;
  FNCol = src->FNCol;
  FNRow = src->FNRow;
  FAllocRowsBy = src->FAllocRowsBy;
  FRAllocated = src->FRAllocated;
  FNumPoolAddr = src->FNumPoolAddr;
  FFirstFree = src->FFirstFree;
  FPoiArray = src->FPoiArray;
  FSortIx = src->FSortIx;
  FStgPool.clear();
  // Blocks are copied in the same order, so the addresses taken over above stay valid in this
  // table.
  for (const auto &block : src->FStgPool) FStgPool.push_back(std::make_unique<TStringPool>(*block));
  FRowAttrib = src->FRowAttrib;
  FColAttrib = src->FColAttrib;
  OnChange = src->OnChange;
  OnPercentDone = src->OnPercentDone;
  OnBeforeSortExchange = src->OnBeforeSortExchange;
}

void TStringArray::AssignTo(QObject *Dest) const {
  AssignDestAs<TStringArray>(Dest).Assign(this);
}
