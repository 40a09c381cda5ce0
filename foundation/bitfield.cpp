// TBitFld: counting, random choice and filling work on whole bytes wherever they can.
#include "foundation/bitfield.h"

#include "foundation/assignment.h"
#include "foundation/errors.h"
#include "foundation/random.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>

const std::array<QString, 6> LogicOpNames = {QStringLiteral("AND"),   QStringLiteral("OR"),
                                             QStringLiteral("XOR"),   QStringLiteral("ANDNOT"),
                                             QStringLiteral("ORNOT"), QStringLiteral("XORNOT")};

namespace {

// The NOT forms also set bits that are clear in both operands, including spare ones, so the caller
// has to clear those afterwards. For a = 1100 and b = 1010 in binary, loANDNot gives 0100.
uint8_t Combine(uint8_t a, uint8_t b, TLogicOp op) {
  switch (op) {
    case loAND:
      return a & b;
    case loOR:
      return a | b;
    case loXOR:
      return a ^ b;
    case loANDNot:
      return a & uint8_t(~b);
    case loORNot:
      return a | uint8_t(~b);
    case loXORNot:
      return a ^ uint8_t(~b);
  }
  return a;
}

}  // namespace

TBitFld::TBitFld(QObject *owner) : QObject(owner) {
  // With the initial Size 1000 this is 127 bytes: bits 0..1000 occupy bytes 0..125, and one extra
  // byte follows.
  ResizeStorage(size_t(FSize / 8 + 2));
}

void TBitFld::ResizeStorage(size_t bytes) {
  try {
    FBitArray.resize(bytes, 0);
  } catch (const std::bad_alloc &) {
    RaiseComponentError<EQKTDStructError>(this, MsgNotEnoughMemory);
  }
}

void TBitFld::SetSize(int Value) {
  if (Value < 0 || Value == FSize) return;
  // Storage changes before FSize, so a failed allocation leaves the old size and bits in force.
  // ClearSpareBits needs the new FSize and therefore comes last.
  ResizeStorage(size_t(Value / 8 + 2));
  FSize = Value;
  ClearSpareBits();
}

void TBitFld::ClearSpareBits() {
  // For Size 10 the last used byte is 1 and the mask 0x07, which keeps bits 8..10; byte 2 is then
  // zeroed.
  FBitArray[LastByte()] &= LastByteMask();
  std::fill(FBitArray.begin() + LastByte() + 1, FBitArray.end(), uint8_t(0));
}

bool TBitFld::GetBit(int ix) const {
  // ix equal to FSize is valid, since the field holds FSize + 1 bits.
  if (ix < 0 || ix > FSize) return false;
  return (FBitArray[ix / 8] >> (ix % 8)) & 1;
}

void TBitFld::SetBit(int ix, bool value) {
  if (ix < 0 || ix > FSize) return;
  const uint8_t mask = uint8_t(1u << (ix % 8));
  if (value)
    FBitArray[ix / 8] |= mask;
  else
    FBitArray[ix / 8] &= uint8_t(~mask);
}

void TBitFld::ToggleBit(int ix) {
  if (ix < 0 || ix > FSize) return;
  FBitArray[ix / 8] ^= uint8_t(1u << (ix % 8));
}

void TBitFld::Clear() {
  std::fill(FBitArray.begin(), FBitArray.end(), uint8_t(0));
}

// Inverting the byte lets clear bits be counted and searched as ones. Without the mask, the spare
// bits of the last byte would then pass for clear members of the field.
uint8_t TBitFld::WantedBits(int i, bool state) const {
  const uint8_t b = state ? FBitArray[i] : uint8_t(~FBitArray[i]);
  return i == LastByte() ? uint8_t(b & LastByteMask()) : b;
}

int TBitFld::CountWanted(bool state) const {
  int count = 0;
  for (int i = 0; i <= LastByte(); ++i) count += std::popcount(WantedBits(i, state));
  return count;
}

int TBitFld::CountTrueBits() const {
  return CountWanted(true);
}

int TBitFld::FirstTrueBit() const {
  for (int i = 0; i <= LastByte(); ++i)
    if (const uint8_t b = WantedBits(i, true)) return 8 * i + std::countr_zero(b);
  return -1;
}

int TBitFld::SelectRandomBit(bool PreCondition) const {
  const int k = CountWanted(PreCondition);
  if (k < 1) return -1;
  // rest is the number of wanted bits to pass over. With wanted bits 1, 4 and 9 and rest 2, byte 0
  // uses up both, and byte 1 yields 8 + 1 = 9.
  int rest = Random(k);
  for (int i = 0; i <= LastByte(); ++i) {
    uint8_t b = WantedBits(i, PreCondition);
    const int n = std::popcount(b);
    if (rest >= n) {
      rest -= n;
      continue;
    }
    for (; rest > 0; --rest) b &= uint8_t(b - 1);  // drops the lowest wanted bit
    return 8 * i + std::countr_zero(b);
  }
  return -1;
}

// Sparse targets set bits in a clear field, dense ones clear bits in a full field.
void TBitFld::FillExactly(int n) {
  const bool sparse = n <= FSize / 2;
  std::fill(FBitArray.begin(), FBitArray.end(), sparse ? uint8_t(0) : uint8_t(0xFF));
  ClearSpareBits();
  // For Size 9 and n = 7 the field starts full and 10 - 7 = 3 bits are cleared.
  const int changes = sparse ? n : FSize + 1 - n;
  for (int done = 0; done < changes;) {
    // Every bit alike: rounding Random() * FSize gave the two end bits half the chance.
    const int ix = Random(FSize + 1);
    // A draw that hits an already changed bit is repeated. As at most half of the bits are
    // changed, repeats stay few and the loop can finish.
    if (GetBit(ix) != sparse) {
      SetBit(ix, sparse);
      ++done;
    }
  }
}

void TBitFld::RandomFill(double Percent) {
  const double p = std::clamp(Percent, 0.0, 100.0);
  // Halves round to even in the default rounding mode: 50 percent of Size 5 is 2.5 and sets 2
  // bits. The base is Size, not Size + 1, so 100 percent leaves one bit clear.
  FillExactly(int(std::nearbyint(0.01 * p * FSize)));
}

// The argument's type picks the overload: RandomFill(50) sets 50 bits, RandomFill(50.0) half of
// Size.
void TBitFld::RandomFill(int NBits) {
  FillExactly(std::clamp(NBits, 0, FSize + 1));
}

void TBitFld::Invert() {
  for (int i = 0; i <= LastByte(); ++i) FBitArray[i] = uint8_t(~FBitArray[i]);
  // Inverting whole bytes has also set the spare bits, which would alter Hash.
  ClearSpareBits();
}

void TBitFld::CombineWith(const TBitFld *SecondBArray, TLogicOp Operation) {
  if (!SecondBArray || SecondBArray->FSize != FSize) return;
  for (int i = 0; i <= LastByte(); ++i)
    FBitArray[i] = Combine(FBitArray[i], SecondBArray->FBitArray[i], Operation);
  ClearSpareBits();
}

void TBitFld::MakeListOfBits(TIntArray &BitList, bool State) const {
  BitList.clear();
  BitList.reserve(size_t(State ? CountWanted(true) : CountWanted(false)));
  for (int i = 0; i <= LastByte(); ++i)
    for (uint8_t b = WantedBits(i, State); b; b &= uint8_t(b - 1))
      BitList.push_back(8 * i + std::countr_zero(b));
}

TSHACode TBitFld::Hash() const {
  TSHA1Context ctx;
  SHA1Init(ctx);
  // Size itself is not hashed, so empty fields of Size 8 and 9, both two bytes long, give the same
  // digest.
  SHA1Update(ctx, FBitArray.data(), LastByte() + 1);
  TSHACode digest;
  SHA1Final(ctx, digest);
  return digest;
}

void TBitFld::Clone(const TBitFld *Source) {
  if (!Source || Source == this) return;
  // The bits are copied before the size, so a failed allocation leaves the field as it was.
  FBitArray = Source->FBitArray;
  FSize = Source->FSize;
}

void TBitFld::Assign(const QObject *Source) {
  Clone(&AssignSourceAs<TBitFld>(Source));
}

void TBitFld::AssignTo(QObject *Dest) const {
  AssignDestAs<TBitFld>(Dest).Assign(this);
}
