// Value operations shared by the executer and the compiler's constant folding.
#pragma once

#include "platform/pascal/psprogram.h"
#include "platform/pascal/pstypes.h"
#include "platform/pascal/psvalue.h"

#include <QString>

// Arithmetic, logic and comparison on tagged values (Variant semantics); raises EPsScriptError.
TPsValue PsDynBinary(TPsDynOp op, const TPsValue &a, const TPsValue &b);
TPsValue PsDynNeg(const TPsValue &a);
TPsValue PsDynNot(const TPsValue &a);
// Conversion of a tagged value to the kind cv; raises EPsScriptError when it cannot.
TPsValue PsConvert(const TPsValue &v, TPsConv cv);
inline int64_t PsNarrow(int64_t v, int size) {
  switch (size) {
    case isInt8:
      return int8_t(v);
    case isUInt8:
      return uint8_t(v);
    case isInt16:
      return int16_t(v);
    case isUInt16:
      return uint16_t(v);
    case isInt32:
      return int32_t(v);
    case isUInt32:
      return uint32_t(v);
    default:
      return v;
  }
}
// Width an integer of size operates at in shl and shr: Int64 at 64 bits, Cardinal and LongWord at
// 32 unsigned, every other integer at 32 signed (narrower ones are widened first, as on the
// original platform).
inline uint8_t PsShiftSize(int size) {
  return size == isInt64 || size == isUInt32 ? uint8_t(size) : uint8_t(isInt32);
}
// x shl n or x shr n at the width of PsShiftSize; the count is taken modulo the width.
inline int64_t PsShift(bool left, int64_t x, int64_t n, int shiftSize) {
  if (shiftSize == isInt64) {
    auto u = uint64_t(x);
    return int64_t(left ? u << (n & 63) : u >> (n & 63));
  }
  auto u = uint32_t(x);
  uint32_t r = left ? u << (n & 31) : u >> (n & 31);
  return shiftSize == isUInt32 ? int64_t(r) : int64_t(int32_t(r));
}
// Brings a value a native stored to the declared scalar type t: an integer stored for a real, a
// real for an integer, an integer for a Boolean, a char for a string; narrow integers wrap,
// string[n] is cut.
void PsFitToType(TPsValue &v, const TPsType *t);
// Text of a value as a Variant-to-string conversion gives it.
QString PsValueToText(const TPsValue &v);
// Accepts an optional sign, digits with "." and an exponent; false on anything else.
bool PsTryStrToFloat(const QString &s, double &x);
bool PsTryStrToInt(const QString &s, int64_t &v);
