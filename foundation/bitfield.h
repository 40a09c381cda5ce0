// TBitFld, a resizable set of flags packed eight to a byte, and the logical operations on such
// sets.
#pragma once

#include "foundation/basetypes.h"
#include "foundation/checksums.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// Ordinals are used by scripts and the data table's cell states: never reorder.
enum TLogicOp : int { loAND = 0, loOR = 1, loXOR = 2, loANDNot = 3, loORNot = 4, loXORNot = 5 };

// "AND", "OR", "XOR", "ANDNOT", "ORNOT", "XORNOT", indexed by TLogicOp.
extern const std::array<QString, 6> LogicOpNames;

// Bits 0..Size() inclusive: a field of Size s holds s + 1 bits. Bit ix is bit ix mod 8 (the least
// significant first) of byte ix div 8; the storage is Size div 8 + 2 bytes. The bits above Size in
// the last used byte and the extra byte are kept clear by every operation, so equal sets give
// equal hashes and growing never brings back old bits. Indices outside 0..Size() read as false
// and are ignored by the setters. Random operations draw from the program-wide generator.
class TBitFld : public QObject {
  Q_OBJECT

 public:
  // Size 1000, all bits clear. Raises EQKTDStructError "not enough memory on heap".
  explicit TBitFld(QObject *owner = nullptr);

  int Size() const { return FSize; }
  // Negative values and the current size are ignored; existing bits are kept, new ones are clear.
  // Raises EQKTDStructError "not enough memory on heap" when the storage cannot grow.
  void SetSize(int Value);

  bool Bit(int ix) const { return GetBit(ix); }
  bool GetBit(int ix) const;
  void SetBit(int ix, bool value);
  void ToggleBit(int ix);

  void Clear();
  int CountTrueBits() const;
  // -1 when no bit is set.
  int FirstTrueBit() const;
  // A uniformly chosen index among the bits in the state PreCondition; -1 when there is none.
  int SelectRandomBit(bool PreCondition) const;
  // Exactly Round(0.01 * p * Size) random bits set, p = Percent limited to 0..100.
  void RandomFill(double Percent);
  // Exactly NBits random bits set, NBits limited to 0..Size + 1.
  void RandomFill(int NBits);
  void Invert();
  // Bytewise with a field of the same Size; another size or nullptr changes nothing.
  void CombineWith(const TBitFld *SecondBArray, TLogicOp Operation);
  // The indices whose bit equals State, ascending.
  void MakeListOfBits(TIntArray &BitList, bool State) const;
  // SHA-1 of the storage bytes 0 .. Size div 8.
  TSHACode Hash() const;

  // Size and bits of Source; nothing for nullptr.
  void Clone(const TBitFld *Source);
  // From a TBitFld; any other source raises std::invalid_argument.
  void Assign(const QObject *Source);
  // Dest.Assign(this) for a TBitFld; else std::invalid_argument.
  void AssignTo(QObject *Dest) const;

 private:
  int LastByte() const { return FSize / 8; }
  // The bits of the last used byte that belong to the field.
  uint8_t LastByteMask() const { return uint8_t(0xFFu >> (7 - FSize % 8)); }
  // The wanted-state bits of byte i that belong to the field.
  uint8_t WantedBits(int i, bool state) const;
  int CountWanted(bool state) const;
  void ClearSpareBits();
  void ResizeStorage(size_t bytes);
  void FillExactly(int n);

  int FSize = 1000;
  std::vector<uint8_t> FBitArray;
};
