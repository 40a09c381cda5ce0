// TDataTable nominal identifiers and the two checksum texts.
#include "datatable/datatable.h"

#include "datatable/datatable_internal.h"
#include "foundation/checksums.h"
#include "foundation/formatting.h"

#include <array>

namespace {
// Keeps each column's nominal identifiers in a fixed set of slots, where the slot index is the
// ordinal a cell stores as its number. Lookup by text gives the ordinal, writing an unknown text
// takes the first free slot, and reading a cell turns its number back into text. The second half
// condenses the table's descriptive parts, or its cell states, into a text of eight interleaved
// CRC-32 values.
TNominalIDBuf IDBuf(const QString &text) {
  TNominalIDBuf id;
  id.Set(text);
  return id;
}

// Eight CRC-32 registers; the byte at position p (from 1) goes to register p mod 8.
class TLaneCRC {
 public:
  TLaneCRC() { FLanes.fill(0xFFFFFFFFu); }
  void Add(int pos, uint8_t b) { FLanes[pos & 7] = CRC32UpdateByte(b, FLanes[pos & 7]); }
  // Bytes at positions 1..n.
  void AddRun(const uint8_t *s, int n) {
    // Local copies of the registers let eight bytes advance per round. Position 8 wraps to
    // register 0, so s[k + 7] goes to l0.
    uint32_t l0 = FLanes[0], l1 = FLanes[1], l2 = FLanes[2], l3 = FLanes[3];
    uint32_t l4 = FLanes[4], l5 = FLanes[5], l6 = FLanes[6], l7 = FLanes[7];
    int k = 0;
    for (; k + 8 <= n; k += 8) {
      l1 = CRC32UpdateByte(s[k], l1);
      l2 = CRC32UpdateByte(s[k + 1], l2);
      l3 = CRC32UpdateByte(s[k + 2], l3);
      l4 = CRC32UpdateByte(s[k + 3], l4);
      l5 = CRC32UpdateByte(s[k + 4], l5);
      l6 = CRC32UpdateByte(s[k + 5], l6);
      l7 = CRC32UpdateByte(s[k + 6], l7);
      l0 = CRC32UpdateByte(s[k + 7], l0);
    }
    FLanes = {l0, l1, l2, l3, l4, l5, l6, l7};
    // k is a multiple of 8 here, so the tail continues with register 1: with n = 10, s[8] is
    // position 9 and goes to register 1.
    for (; k < n; ++k) Add(k + 1, s[k]);
  }
  QString Text() const {
    QString s;
    // The final inversion undoes the starting value, so a register that received no byte prints as
    // 00000000.
    for (const uint32_t l : FLanes) s += QString::asprintf("%08X", l ^ 0xFFFFFFFFu);
    return s;
  }

 private:
  std::array<uint32_t, 8> FLanes;
};
}  // namespace

// Col must already be checked by the caller; -1 means all slots are taken.
int TDataTable::FirstFreeNominalSlot(int Col) const {
  const auto &ids = FVType[Col - 1].IDs;
  for (int o = 0; o < NrOfNominalSlots; ++o)
    if (ids[o].IsEmpty()) return o;
  return -1;
}

int TDataTable::OrdinalOfNominalID(int Col, const QString &ID, bool IgnoreCase) const {
  if (!InCols(Col) || ID.isEmpty() || !IsCategorial(Col)) return -1;
  const TNominalIDBuf id = IDBuf(ID);
  const auto &ids = FVType[Col - 1].IDs;
  for (int o = 0; o < NrOfNominalSlots; ++o)
    if (CompareFixedStr8(ids[o].Bytes(), ids[o].Len, id.Bytes(), id.Len, IgnoreCase) == 0) return o;
  return -1;
}

int TDataTable::AddNominalID(int Col, const QString &MScaleID) {
  if (!InCols(Col)) return -1;
  // The search ignores case, so an identifier differing only in case returns the existing ordinal
  // and announces nothing.
  const int known = OrdinalOfNominalID(Col, MScaleID, true);
  if (known >= 0) return known;
  const int slot = FirstFreeNominalSlot(Col);
  // Leaving before the scale type is set keeps a full column unchanged.
  if (slot < 0) return -1;
  FVType[Col - 1].MScaleType = stNominal;
  FVType[Col - 1].IDs.Set(slot, IDBuf(MScaleID));
  ChangedSetup();
  return slot;
}

QString TDataTable::NominalID(int Col, int Ord) const {
  if (!InCols(Col) || Ord < 0 || Ord > MaxNominalOrdinal || !IsCategorial(Col)) return QString();
  return FVType[Col - 1].IDs[Ord].Text();
}

void TDataTable::SetNominalID(int Col, int Ord, const QString &Value) {
  if (!InCols(Col) || Ord < 0 || Ord > MaxNominalOrdinal) return;
  // An empty text frees the slot whatever the column's scale; other texts are stored only in
  // categorial columns.
  if (Value.isEmpty())
    FVType[Col - 1].IDs.Set(Ord, TNominalIDBuf());
  else if (IsCategorial(Col))
    FVType[Col - 1].IDs.Set(Ord, IDBuf(Value));
  ChangedSetup();
}

void TDataTable::ClearNominalIDs(int Col) {
  if (!InCols(Col)) return;
  FVType[Col - 1].IDs.Clear();
  ChangedSetup();
}

int TDataTable::CountNominalIDs(int Col) const {
  if (!InCols(Col)) return 0;
  int n = 0;
  for (const TNominalIDBuf &id : FVType[Col - 1].IDs) n += id.IsEmpty() ? 0 : 1;
  return n;
}

QString TDataTable::ElemNominal(int ACol, int ARow) const {
  if (!InTable(ACol, ARow) || !IsCategorial(ACol) || !IsNumber(ACol, ARow)) return QString();
  const double v = ElemOf(ACol, ARow);
  // The cast drops the fraction, so 2.7 reads slot 2. Numbers outside the slot range are shown as
  // digits instead, cut to the identifier length.
  if (v >= 0 && v <= MaxNominalOrdinal) return FVType[ACol - 1].IDs[static_cast<int>(v)].Text();
  return strff(v, 1, 0).left(NominalIDLength);
}

void TDataTable::SetElemNominal(int ACol, int ARow, const QString &Value) {
  if (!InTable(ACol, ARow)) return;
  int v = OrdinalOfNominalID(ACol, Value, true);
  if (v < 0) {
    // Unlike AddNominalID, which returns -1, a full column raises an error here, before the cell
    // is written.
    v = FirstFreeNominalSlot(ACol);
    if (v < 0)
      RaiseComponentError<EQKTDataTableError>(this, "number of available nominal values exceeded");
    FVType[ACol - 1].IDs.Set(v, IDBuf(Value));
  }
  Values(ACol)[ARow - 1] = v;
  ChangedData();
}

// The order of the parts determines the result, as the registers carry over from one to the next.
// Positions restart at 1 for each name and identifier, and only the low byte of each comment
// character and attribute counts.
QString TDataTable::CRCofNamesAndAttributes() const {
  TLaneCRC crc;
  for (int k = 1; k <= FComment.size(); ++k)
    crc.Add(k, static_cast<uint8_t>(FComment[k - 1].unicode()));
  for (size_t c = 0; c < FColName.Size(); ++c) crc.AddRun(FColName.Bytes(c), FColName.Len(c));
  for (int c = 1; c <= FNrOfCols; ++c) crc.Add(c, static_cast<uint8_t>(FColAtt[c - 1]));
  for (size_t r = 0; r < FRowName.Size(); ++r) crc.AddRun(FRowName.Bytes(r), FRowName.Len(r));
  for (int r = 1; r <= FNrOfRows; ++r) crc.Add(r, static_cast<uint8_t>(FRowAtt[r - 1]));
  for (int c = 1; c <= FNrOfCols; ++c) crc.Add(c, FVType[c - 1].MScaleType);
  for (const TVTypeSpec &v : FVType)
    for (const TNominalIDBuf &id : v.IDs) crc.AddRun(id.Bytes(), id.Len);
  return crc.Text();
}

QString TDataTable::CRCofCellStates() const {
  TLaneCRC crc;
  // Each column restarts at position 1, so row 9 shares register 1 with row 1.
  for (int c = 0; c < FNrOfCols; ++c) crc.AddRun(FCState[c].data(), FNrOfRows);
  return crc.Text();
}
