// Value types of the data table: measurement scales, fixed 8-bit names and the column record.
#pragma once

#include "foundation/errors.h"

#include <QString>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

class QObject;

// Ordinals are stored in data files: never reorder.
enum TMScaleType : uint8_t {
  stUnknown = 0,
  stNominal = 1,
  stOrdinal = 2,
  stInterval = 3,
  stRatio = 4
};

inline constexpr int DTNameLength = 50;
inline constexpr int NominalIDLength = 10;
inline constexpr int MaxNominalOrdinal = 150;
inline constexpr int NrOfNominalSlots = MaxNominalOrdinal + 1;

// Cell-state bits.
inline constexpr uint8_t csNaN = 0x01;
inline constexpr uint8_t csEmpty = 0x02;
inline constexpr uint8_t csWriteProtected = 0x10;
inline constexpr uint8_t csImputed = 0x20;
inline constexpr uint8_t csMarkA = 0x40;
inline constexpr uint8_t csMarkB = 0x80;
inline constexpr uint8_t csNotNumber = csNaN | csEmpty;

class EQKTDataTableError : public EQKTError {
  using EQKTError::EQKTError;
};

using TDataTableResizeEvent =
    std::function<void(QObject *Sender, int OldColumns, int OldRows, int NewColumns, int NewRows)>;

// The parts of a table that one announcement to its listeners covers.
enum TTableChangeKind : unsigned {
  tcData = 0x01,        // values (OnChange)
  tcSetup = 0x02,       // comment, scales, identifiers, structure (OnChangeSetup)
  tcNames = 0x04,       // row or column names (OnChangeNames)
  tcCellStates = 0x08,  // state bytes (OnChangeCellState)
  tcAttrib = 0x10,      // row or column attributes (OnChangeAttrib)
  tcSize = 0x20,        // the numbers of columns or rows (OnResize)
  // The whole contents were replaced at once: a file read, Clone, a take-over.
  tcWhole = 0x40
};

// One announcement: what changed and, with tcSize, the size before (the new one is the table's).
struct TTableChange {
  unsigned What = 0;
  int OldColumns = 0;
  int OldRows = 0;
};

// A Windows-1252 text of at most N characters held in place, so that a million row names cost
// no allocation of their own.
template <int N>
struct TFixedStr8 {
  uint8_t Len = 0;
  std::array<char, N> Ch{};

  bool IsEmpty() const { return Len == 0; }
  const uint8_t *Bytes() const { return reinterpret_cast<const uint8_t *>(Ch.data()); }
  // Keeps the first N characters; characters outside the code page become "?".
  void Set(const QString &text);
  void SetAscii(const char *text, int len) {
    Len = static_cast<uint8_t>(len < N ? len : N);
    std::memcpy(Ch.data(), text, Len);
  }
  QString Text() const;
  bool operator==(const TFixedStr8 &o) const {
    return Len == o.Len && std::memcmp(Ch.data(), o.Ch.data(), Len) == 0;
  }
};

using TDTNameBuf = TFixedStr8<DTNameLength>;
using TNominalIDBuf = TFixedStr8<NominalIDLength>;

// Byte-wise order by code, a prefix before the longer text; with IgnoreCase A-Z count as a-z.
int CompareFixedStr8(const uint8_t *a, int la, const uint8_t *b, int lb, bool IgnoreCase);

// The nominal identifiers of one column, indexed by the ordinal. Most columns hold none, so the
// slots are allocated with the first identifier: a table transposed to a million columns would
// otherwise carry 1.7 KB of empty slots per column.
class TNominalIDs {
 public:
  TNominalIDs() = default;
  TNominalIDs(const TNominalIDs &o)
      : FSlots(o.FSlots ? std::make_unique<TSlots>(*o.FSlots) : nullptr) {}
  TNominalIDs &operator=(const TNominalIDs &o) {
    if (this != &o) FSlots = o.FSlots ? std::make_unique<TSlots>(*o.FSlots) : nullptr;
    return *this;
  }
  TNominalIDs(TNominalIDs &&) noexcept = default;
  TNominalIDs &operator=(TNominalIDs &&) noexcept = default;

  const TNominalIDBuf &operator[](int Ord) const { return FSlots ? (*FSlots)[Ord] : EmptyID; }
  void Set(int Ord, const TNominalIDBuf &ID) {
    if (!FSlots) {
      if (ID.IsEmpty()) return;
      FSlots = std::make_unique<TSlots>();
    }
    (*FSlots)[Ord] = ID;
  }
  void Clear() { FSlots.reset(); }
  // The allocated slots; none while the column has no identifier.
  const TNominalIDBuf *begin() const { return FSlots ? FSlots->data() : nullptr; }
  const TNominalIDBuf *end() const { return FSlots ? FSlots->data() + NrOfNominalSlots : nullptr; }

 private:
  using TSlots = std::array<TNominalIDBuf, NrOfNominalSlots>;
  static inline const TNominalIDBuf EmptyID{};
  std::unique_ptr<TSlots> FSlots;
};

// Scale and nominal identifiers of one column.
struct TVTypeSpec {
  TMScaleType MScaleType = stInterval;
  TNominalIDs IDs;
};

extern template struct TFixedStr8<DTNameLength>;
extern template struct TFixedStr8<NominalIDLength>;
