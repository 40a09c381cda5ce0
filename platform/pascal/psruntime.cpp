// Variant arithmetic, conversions and number texts of the VrloPascal engine.
#include "platform/pascal/psruntime.h"

#include "platform/pascal/pscall.h"
#include "platform/pascal/psformat.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// Evaluates operators on tagged values whose kinds are known only at run time. PsDynBinary settles
// the operand kinds in a fixed order (set membership, sets, chars, Null, objects, strings,
// integers) and ends in real arithmetic, drawing its operands through Num and IntOf. PsConvert,
// PsFitToType and PsValueToText bring a single value to a wanted kind. Failed operations throw
// EPsScriptError, while the two text parsers answer with a bool that their callers turn into such
// an error.
[[noreturn]] void VariantError() {
  throw EPsScriptError("EVariantError", "Invalid variant operation");
}

bool IsTextual(const TPsValue &v) {
  return v.K == vkString || v.K == vkChar;
}
bool IsIntegral(const TPsValue &v) {
  return v.K == vkInt || v.K == vkBool;
}

QString Text(const TPsValue &v) {
  return v.K == vkChar ? QString(QChar(char16_t(v.I))) : v.S;
}

// A Variant holding a Char converts like the one-character string it is.
double Num(const TPsValue &v) {
  switch (v.K) {
    case vkReal:
      return v.R;
    case vkInt:
    case vkBool:
      return double(v.I);
    case vkEmpty:
      return 0;
    case vkChar:
    case vkString: {
      double x;
      if (PsTryStrToFloat(Text(v), x)) return x;
      throw EPsScriptError("EVariantError",
                           "Could not convert variant of type (String) into type (Double)");
    }
    default:
      VariantError();
  }
}

// Reals round to nearest with halves away from zero: 2.5 gives 3, -2.5 gives -3. Text must be a
// whole number, so '2.5' fails here although Num accepts it. Empty counts as 0, Null throws.
int64_t IntOf(const TPsValue &v) {
  if (v.K == vkReal) return int64_t(std::llround(v.R));
  if (IsTextual(v)) {
    int64_t i;
    if (PsTryStrToInt(Text(v), i)) return i;
    throw EPsScriptError("EVariantError",
                         "Could not convert variant of type (String) into type (Integer)");
  }
  if (v.K == vkEmpty) return 0;
  if (v.K == vkInt || v.K == vkBool) return v.I;
  VariantError();
}

// c is a three-way result: negative, zero or positive. The default branch serves doGe, so callers
// must pass comparison operators only.
TPsValue Compare(TPsDynOp op, int c) {
  switch (op) {
    case doEq:
      return TPsValue::Bool(c == 0);
    case doNe:
      return TPsValue::Bool(c != 0);
    case doLt:
      return TPsValue::Bool(c < 0);
    case doLe:
      return TPsValue::Bool(c <= 0);
    case doGt:
      return TPsValue::Bool(c > 0);
    default:
      return TPsValue::Bool(c >= 0);
  }
}

// Both operands must have a block, which PsDynBinary checks. <= and >= test for subsets: [1,2] <=
// [1,2,3] holds because no bit of x lies outside y.
TPsValue SetOp(TPsDynOp op, const TPsValue &a, const TPsValue &b) {
  TPsValue r;
  r.K = vkBlock;
  r.B = std::make_shared<TPsBlock>();
  r.B->ByValue = true;
  const auto &x = a.B->Bits, &y = b.B->Bits;
  switch (op) {
    case doAdd:
      r.B->Bits = x | y;
      return r;
    case doSub:
      r.B->Bits = x & ~y;
      return r;
    case doMul:
      r.B->Bits = x & y;
      return r;
    case doEq:
      return TPsValue::Bool(x == y);
    case doNe:
      return TPsValue::Bool(x != y);
    case doLe:
      return TPsValue::Bool((x & ~y).none());
    case doGe:
      return TPsValue::Bool((y & ~x).none());
    default:
      VariantError();
  }
}

}  // namespace

TPsValue PsDynBinary(TPsDynOp op, const TPsValue &a, const TPsValue &b) {
  if (op == doIn) {
    if (b.K != vkBlock || !b.B) VariantError();
    // An ordinal outside 0..255 is simply not a member; the range check keeps such a number from
    // reaching the bit test.
    return TPsValue::Bool(a.I >= 0 && a.I < 256 && b.B->Bits.test(size_t(a.I)));
  }
  if (a.K == vkBlock && b.K == vkBlock && a.B && b.B) return SetOp(op, a, b);
  // a Char takes part as a one-character string: '5' + 3 is 8, '5' = 5 holds
  if (a.K == vkChar || b.K == vkChar) {
    // The recursion goes one level deep, since neither operand is a Char the second time.
    return PsDynBinary(op, a.K == vkChar ? TPsValue::Str(Text(a)) : a,
                       b.K == vkChar ? TPsValue::Str(Text(b)) : b);
  }
  // = and <> compare only the kinds, so Null = Null is True and Null = 0 is False. Every other
  // operator reaching this point, ordering included, yields Null.
  if (a.K == vkNull || b.K == vkNull) {
    if (op == doEq) return TPsValue::Bool(a.K == b.K);
    if (op == doNe) return TPsValue::Bool(a.K != b.K);
    TPsValue n;
    n.K = vkNull;
    return n;
  }
  if (a.K == vkObject || b.K == vkObject || a.K == vkProc || b.K == vkProc) {
    if (op == doEq) return TPsValue::Bool(a.I == b.I);
    if (op == doNe) return TPsValue::Bool(a.I != b.I);
    VariantError();
  }
  // Strings compare as text, so '10' < '9' is True. Operators not handled here fall through to the
  // numeric code: '7' - '2' gives the real 5.
  if (a.K == vkString && b.K == vkString) {
    if (op == doAdd) return TPsValue::Str(a.S + b.S);
    if (op >= doEq && op <= doGe) return Compare(op, a.S.compare(b.S));
  }
  bool bothInt = (IsIntegral(a) || a.K == vkEmpty) && (IsIntegral(b) || b.K == vkEmpty);
  // Two Booleans keep a Boolean result; a Boolean paired with an integer goes on to the bitwise
  // code below.
  if (a.K == vkBool && b.K == vkBool && (op == doAnd || op == doOr || op == doXor)) {
    bool x = a.I != 0, y = b.I != 0;
    return TPsValue::Bool(op == doAnd ? x && y : op == doOr ? x || y : x != y);
  }
  if (op >= doEq && op <= doGe) {
    if (bothInt) return Compare(op, a.I < b.I ? -1 : a.I > b.I ? 1 : 0);
    double x = Num(a), y = Num(b);
    // Without this test NaN would be neither less nor greater and so pass as equal; now only <>
    // holds for it.
    if (std::isnan(x) || std::isnan(y)) return TPsValue::Bool(op == doNe);
    return Compare(op, x < y ? -1 : x > y ? 1 : 0);
  }
  // Must come before the integer branch, because / gives a real even for two integers: 7 / 2 is
  // 3.5.
  if (op == doDivide) return TPsValue::Real(Num(a) / Num(b));
  bool intOp = op == doIntDiv || op == doMod || op == doAnd || op == doOr || op == doXor ||
               op == doShl || op == doShr;
  // These operators force integers even from reals and text: 7.6 div 2 becomes 8 div 2, which is
  // 4.
  if (bothInt || intOp) {
    int64_t x = IntOf(a), y = IntOf(b);
    switch (op) {
      case doAdd:
        // Computed unsigned so that overflow wraps; in signed arithmetic it would be undefined
        // behaviour.
        return TPsValue::Int(int64_t(uint64_t(x) + uint64_t(y)));
      case doSub:
        return TPsValue::Int(int64_t(uint64_t(x) - uint64_t(y)));
      case doMul:
        return TPsValue::Int(int64_t(uint64_t(x) * uint64_t(y)));
      case doIntDiv:
      case doMod:
        if (y == 0) throw EPsScriptError("EDivByZero", "Division by zero");
        // The lowest int64 divided by -1 does not fit and can trap, so the quotient is a wrapping
        // negation and the remainder 0.
        if (y == -1) return TPsValue::Int(op == doMod ? 0 : int64_t(0 - uint64_t(x)));
        return TPsValue::Int(op == doIntDiv ? x / y : x % y);
      case doAnd:
        return TPsValue::Int(x & y);
      case doOr:
        return TPsValue::Int(x | y);
      case doXor:
        return TPsValue::Int(x ^ y);
      case doShl:
        // The count is taken modulo 64, so a shift by 64 leaves x unchanged. The right shift below
        // fills with zeros: -1 shr 63 is 1.
        return TPsValue::Int(int64_t(uint64_t(x) << (y & 63)));
      case doShr:
        return TPsValue::Int(int64_t(uint64_t(x) >> (y & 63)));
      default:
        break;
    }
  }
  double x = Num(a), y = Num(b);
  switch (op) {
    case doAdd:
      return TPsValue::Real(x + y);
    case doSub:
      return TPsValue::Real(x - y);
    case doMul:
      return TPsValue::Real(x * y);
    default:
      VariantError();
  }
}

// Text always gives a real. Integers are negated unsigned, so the lowest int64 wraps to itself.
TPsValue PsDynNeg(const TPsValue &a) {
  if (a.K == vkReal) return TPsValue::Real(-a.R);
  if (IsTextual(a)) return TPsValue::Real(-Num(a));
  return TPsValue::Int(int64_t(0 - uint64_t(IntOf(a))));
}

// Logical for a Boolean, bitwise for the rest: not 5 is -6.
TPsValue PsDynNot(const TPsValue &a) {
  if (a.K == vkBool) return TPsValue::Bool(a.I == 0);
  return TPsValue::Int(~IntOf(a));
}

TPsValue PsConvert(const TPsValue &v, TPsConv cv) {
  switch (cv) {
    case cvInt: {
      if (v.K == vkReal) {
        // The bound lies just under 2^63 (about 9.223e18), so what passes fits the int64 that
        // llround returns; NaN and infinities are refused as well.
        if (!std::isfinite(v.R) || std::fabs(v.R) >= 9.2e18)
          throw EPsScriptError("EVariantError", "Invalid variant type conversion");
        return TPsValue::Int(int64_t(std::llround(v.R)));
      }
      return TPsValue::Int(IntOf(v));
    }
    case cvOrd:
      // The Char '5' gives its code 53 here, while cvInt reads it as text and gives 5.
      return TPsValue::Int(v.K == vkChar ? v.I : IntOf(v));
    case cvReal:
      return TPsValue::Real(Num(v));
    case cvBool:
      if (IsTextual(v)) {
        QString t = Text(v);
        if (t.compare("true", Qt::CaseInsensitive) == 0) return TPsValue::Bool(true);
        if (t.compare("false", Qt::CaseInsensitive) == 0) return TPsValue::Bool(false);
        throw EPsScriptError("EVariantError",
                             "Could not convert variant of type (String) into type (Boolean)");
      }
      // A real is tested directly, because IntOf would round 0.3 to 0 and make it False.
      return TPsValue::Bool(v.K == vkReal ? v.R != 0 : IntOf(v) != 0);
    case cvString:
      return TPsValue::Str(PsValueToText(v));
    case cvChar:
      if (v.K == vkChar) return v;
      if (v.K == vkString) {
        if (v.S.size() != 1)
          throw EPsScriptError("EVariantError", "Invalid variant type conversion");
        return TPsValue::Char(v.S[0].unicode());
      }
      // The code is cut to 16 bits: 65601 becomes 65, 'A'.
      return TPsValue::Char(IntOf(v) & 0xFFFF);
    case cvOpenArray: {
      TPsValue r;
      r.K = vkBlock;
      if (v.B) {
        // The index base is changed on a clone, so the source array keeps its own bounds.
        r.B = PsCloneBlock(v.B);
        r.B->Low = 0;
        r.B->ByValue = false;
      }
      return r;
    }
  }
  return v;
}

// Changes v in place and, unlike PsConvert, replaces a value it cannot fit with a zero or empty
// one instead of raising an error.
void PsFitToType(TPsValue &v, const TPsType *t) {
  switch (t->Kind) {
    case TPsKind::Real:
      if (v.K != vkReal) v = TPsValue::Real(v.K == vkInt || v.K == vkChar ? double(v.I) : 0.0);
      return;
    case TPsKind::String:
      if (v.K == vkChar) v = TPsValue::Str(QString(QChar(char16_t(v.I))));
      if (v.K != vkString) v = TPsValue::Str(QString(""));
      // A MaxLength of 0 means no limit.
      if (t->MaxLength > 0 && v.S.size() > t->MaxLength) v.S.truncate(t->MaxLength);
      return;
    default: {
      // Truncates toward zero: 2.9 becomes 2, where PsConvert with cvInt gives 3.
      int64_t i = v.K == vkReal ? int64_t(v.R) : v.I;
      TPsVKind k = t->Kind == TPsKind::Boolean ? vkBool : t->Kind == TPsKind::Char ? vkChar : vkInt;
      if (k == vkBool) i = i != 0;
      // Wraps to the declared size: 300 stored in an isUInt8 becomes 44.
      if (t->Kind == TPsKind::Integer) i = PsNarrow(i, t->IntSize);
      if (v.K == k && v.I == i) return;
      v = TPsValue(k, i);
    }
  }
}

// Blocks, objects and routine values have no text and throw.
QString PsValueToText(const TPsValue &v) {
  switch (v.K) {
    case vkInt:
      return QString::number(v.I);
    case vkReal:
      return PsFloatToStr(v.R);
    case vkBool:
      return v.I ? "True" : "False";
    case vkChar:
      return QString(QChar(char16_t(v.I)));
    case vkString:
      return v.S;
    case vkEmpty:
    case vkNull:
      return QString("");
    default:
      throw EPsScriptError("EVariantError", "Invalid variant type conversion");
  }
}

bool PsTryStrToFloat(const QString &s, double &x) {
  std::string t = s.trimmed().toStdString();
  if (t.empty()) return false;
  const char *b = t.data(), *e = t.data() + t.size();
  // from_chars does not accept a leading plus, so it is skipped first.
  if (*b == '+') ++b;
  auto r = std::from_chars(b, e, x);
  // The whole text must be consumed: '1.5x' is refused. x is meaningful only when the result is
  // true.
  return r.ec == std::errc() && r.ptr == e;
}

// Takes decimal or $ hexadecimal: '$1F' is 31 and '-$10' is -16. Trailing characters or a number
// beyond int64 give false.
bool PsTryStrToInt(const QString &s, int64_t &v) {
  QString t = s.trimmed();
  bool ok = false;
  if (t.startsWith('$')) {
    v = t.mid(1).toLongLong(&ok, 16);
  } else if (t.startsWith("-$")) {
    v = -t.mid(2).toLongLong(&ok, 16);
  } else {
    std::string u = t.toStdString();
    const char *b = u.data(), *e = u.data() + u.size();
    if (b != e && *b == '+') ++b;
    auto r = std::from_chars(b, e, v);
    ok = !u.empty() && r.ec == std::errc() && r.ptr == e;
  }
  return ok;
}
