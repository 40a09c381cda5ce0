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
// Brings a value a native stored to the declared scalar type t: an integer stored for a real, a real
// for an integer, an integer for a Boolean, a char for a string; narrow integers wrap, string[n] is
// cut.
void PsFitToType(TPsValue &v, const TPsType *t);
// Text of a value as a Variant-to-string conversion gives it.
QString PsValueToText(const TPsValue &v);
// Shortest form with 15 significant digits: "3.5", "1E20", "1.5E-7".
QString PsFloatToStr(double x);
// Accepts an optional sign, digits with "." and an exponent; false on anything else.
bool PsTryStrToFloat(const QString &s, double &x);
bool PsTryStrToInt(const QString &s, int64_t &v);
