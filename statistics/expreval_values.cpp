// The token table, the value conversions and the operators and functions of the evaluator.
#include "foundation/numerics.h"
#include "foundation/random.h"
#include "foundation/randomdraws.h"
#include "foundation/scanning.h"
#include "foundation/spreadsums.h"
#include "statistics/continuousdistributions.h"
#include "statistics/expreval_program.h"
#include "statistics/expreval_realfunctions.h"

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Supplies the vocabulary and the arithmetic of an expression evaluator. Names are looked up as
// tokens, and each token has a rank and a class. The classes for nullary, unary, binary and list
// tokens match the four functions that compute results from TMexValue operands. Operands carry a
// kind (integer, truth value, fixed point, real or text), which decides how they combine and what
// kind comes out. Failures are reported through an error reference that is set on failure but not
// cleared here, so it must be zero before a call and checked before the result is used. The codes
// are turned into messages at the end.
struct TNameEntry {
  const char16_t *Name;
  TMexToken Token;
};

// In lookup order.
constexpr std::array<TNameEntry, 33> Names = {{
    {u"sin", mtSin},         {u"cos", mtCos},       {u"tan", mtTan},     {u"arcsin", mtArcSin},
    {u"arccos", mtArcCos},   {u"arctan", mtArcTan}, {u"abs", mtAbs},     {u"sign", mtSign},
    {u"sqrt", mtSqrt},       {u"sqr", mtSqr},       {u"round", mtRound}, {u"ndint", mtNdInt},
    {u"ndquant", mtNdQuant}, {u"nddens", mtNdDens}, {u"sum", mtSum},     {u"mean", mtMean},
    {u"var", mtVar},         {u"pi", mtPi},         {u"true", mtTrue},   {u"false", mtFalse},
    {u"exp", mtExp},         {u"ln", mtLn},         {u"lg", mtLg},       {u"gauss", mtGauss},
    {u"rand", mtRand},       {u"frac", mtFrac},     {u"int", mtInt},     {u"max", mtMax},
    {u"min", mtMin},         {u"and", mtAnd},       {u"not", mtNot},     {u"or", mtOr},
    {u"xor", mtXor},
}};

// Nearest integer with halves to the even neighbour, limited to the 64-bit range (NaN gives 0).
int64_t RoundInt64(double x) {
  if (std::isnan(x)) return 0;
  const double r = std::nearbyint(x);
  // The bound is 2^63, since the largest int64_t has no exact double. Converting a double at or
  // beyond it to int64_t is undefined, so both limits must be tested before the cast.
  if (r >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
  if (r <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
  return int64_t(r);
}

// True counts as -1, the value with all bits set, so that it agrees with AsInt. Text is not parsed
// here but falls to the default branch and reads R, so text operands must go through
// MexConvertText first.
double AsReal(const TMexValue &v) {
  switch (v.Kind) {
    case TMexValue::vkInt:
      return double(v.I);
    case TMexValue::vkBool:
      return v.B ? -1.0 : 0.0;
    default:
      return v.R;
  }
}

// Integer view of a truth value (-1, 0) or a number.
int64_t AsInt(const TMexValue &v) {
  switch (v.Kind) {
    case TMexValue::vkInt:
      return v.I;
    case TMexValue::vkBool:
      return v.B ? -1 : 0;
    default:
      // Reals and fixed point values round rather than truncate: 2.5 gives 2 and 3.5 gives 4.
      return RoundInt64(v.R);
  }
}

bool IsIntegral(const TMexValue &v) {
  return v.Kind == TMexValue::vkInt || v.Kind == TMexValue::vkBool;
}

// Sums, differences and products: integers stay integers (wrapping), fixed point stays fixed
// point unless a real takes part.
TMexValue Arithmetic(TMexToken t, const TMexValue &a, const TMexValue &b) {
  if (IsIntegral(a) && IsIntegral(b)) {
    // Unsigned arithmetic makes overflow wrap, where signed overflow would be undefined. Truth
    // values take part as -1 and 0, so true + true is -2.
    const uint64_t x = uint64_t(AsInt(a)), y = uint64_t(AsInt(b));
    return TMexValue::Int(int64_t(t == mtPlus ? x + y : t == mtMinus ? x - y : x * y));
  }
  const double x = AsReal(a), y = AsReal(b);
  const double r = t == mtPlus ? x + y : t == mtMinus ? x - y : x * y;
  const bool real = a.Kind == TMexValue::vkReal || b.Kind == TMexValue::vkReal;
  // A fixed point result is rounded back to four decimals: 0.3333 * 0.3333 = 0.11108889 becomes
  // 1110.8889, then 1111, then 0.1111. An integer paired with a fixed point value also ends here,
  // while one real operand skips the rounding.
  return real ? TMexValue::Real(r) : TMexValue::Fixed(std::round(r * 1e4) / 1e4);
}

bool Compare(TMexToken t, const TMexValue &a, const TMexValue &b) {
  // Two integral operands are compared as 64-bit integers, because doubles merge neighbours above
  // 2^53: 9007199254740993 and 9007199254740992 would read as equal. Truth values compare as -1
  // and 0, so true is less than false.
  const bool ints = IsIntegral(a) && IsIntegral(b);
  const int64_t i = AsInt(a), j = AsInt(b);
  const double x = AsReal(a), y = AsReal(b);
  switch (t) {
    case mtGT:
      return ints ? i > j : x > y;
    case mtGE:
      return ints ? i >= j : x >= y;
    case mtLT:
      return ints ? i < j : x < y;
    case mtLE:
      return ints ? i <= j : x <= y;
    case mtEQ:
      return ints ? i == j : x == y;
    default:
      return ints ? i != j : x != y;
  }
}

// Two truth values give a truth value; any other pair is combined bit by bit as integers. True and
// 6 gives -1 & 6 = 6, because true has all bits set. Text is converted here, since MexBinary
// passes these operands on before its own conversion.
TMexValue Logical(TMexToken t, const TMexValue &a, const TMexValue &b) {
  if (a.Kind == TMexValue::vkBool && b.Kind == TMexValue::vkBool)
    return TMexValue::Bool(t == mtAnd ? a.B && b.B : t == mtOr ? a.B || b.B : a.B != b.B);
  TMexValue x = a, y = b;
  MexConvertText(x);
  MexConvertText(y);
  const int64_t i = AsInt(x), j = AsInt(y);
  return TMexValue::Int(t == mtAnd ? i & j : t == mtOr ? i | j : i ^ j);
}

TMexValue Power(double a, double b, int &error) {
  // Tested before the zero base, so 0 to the power 0 gives 1. Both tests also keep a zero base
  // away from the logarithm below.
  if (b == 0) return TMexValue::Int(1);
  if (a == 0) return TMexValue::Int(0);
  if (a > 0) return TMexValue::Real(std::exp(b * std::log(a)));
  // A negative base needs a whole exponent, and a NaN exponent fails this test too.
  if (b != std::trunc(b)) {
    error = 113;
    return {};
  }
  const double r = std::exp(b * std::log(-a));
  // The magnitude comes from the logarithm of -a and the sign from the parity of b: for -2 and 3,
  // exp(3 ln 2) is about 8 and the odd exponent makes it -8. Comparing with != 0 matters because
  // -3 % 2 is -1 in C++.
  return TMexValue::Real(RoundInt64(b) % 2 != 0 ? -r : r);
}

TMexValue Modulo(double a, double b, int &error) {
  // Both operands are rounded first, so a divisor of 0.4 becomes 0 and raises error 112, while 7.6
  // modulo 3 is 8 % 3 = 2. The remainder takes the sign of a: -7 modulo 3 gives -1.
  const int64_t d = std::clamp<int64_t>(RoundInt64(b), INT32_MIN, INT32_MAX);
  if (d < 1) {
    error = 112;
    return {};
  }
  return TMexValue::Int(RoundInt64(a) % d);
}

}  // namespace

// The order differs from that of C++: comparisons, or, xor and modulo rank 3, above the products
// at 2 and the sums at 1, and the binary and ranks 6.
int MexPrecedence(TMexToken t) {
  switch (t) {
    case mtRParen:
      return 9;
    case mtPlus:
    case mtMinus:
      return 1;
    case mtTimes:
    case mtDivide:
      return 2;
    case mtModulo:
    case mtGT:
    case mtGE:
    case mtLT:
    case mtLE:
    case mtEQ:
    case mtNE:
    case mtOr:
    case mtXor:
    case mtMax:
      return 3;
    case mtUnaryMinus:
    case mtUnaryPlus:
    case mtNot:
      return 4;
    case mtPower:
      return 5;
    case mtSum:
    case mtMean:
    case mtVar:
    case mtMin:
    case mtPi:
    case mtTrue:
    case mtFalse:
    case mtGauss:
    case mtAnd:
      return 6;
    case mtValue:
    case mtStart:
    case mtComma:
    case mtLParen:
      return 0;
    default:
      // A token without a case of its own also lands here, so a new operator needs a case unless
      // rank 5 suits it.
      return 5;  // the one-argument functions
  }
}

// The groups must stay in step with the switches of MexNullary, MexUnary, MexBinary and MexList. A
// token not listed counts as unary.
TMexClass MexClass(TMexToken t) {
  switch (t) {
    case mtValue:
    case mtStart:
    case mtLParen:
    case mtRParen:
      return mcNone;
    case mtComma:
      return mcComma;
    case mtPi:
    case mtTrue:
    case mtFalse:
    case mtGauss:
      return mcNullary;
    case mtSum:
    case mtMean:
    case mtVar:
    case mtMax:
    case mtMin:
      return mcList;
    case mtPlus:
    case mtMinus:
    case mtTimes:
    case mtDivide:
    case mtModulo:
    case mtPower:
    case mtGT:
    case mtGE:
    case mtLT:
    case mtLE:
    case mtEQ:
    case mtNE:
    case mtAnd:
    case mtOr:
    case mtXor:
      return mcBinary;
    default:
      return mcUnary;
  }
}

// The comparison is case-sensitive against lower-case names, so the caller lowers the name first.
// A result of mtValue means that no function or operator has this name.
TMexToken MexFunctionOfName(const QString &lowerName) {
  for (const TNameEntry &e : Names)
    if (lowerName == QStringView(e.Name)) return e.Token;
  return mtValue;
}

bool MexFromVariant(const QVariant &v, TMexValue &out) {
  // On an invalid or null variant, out keeps its former content.
  if (!v.isValid() || v.isNull()) return false;
  switch (v.typeId()) {
    case QMetaType::Bool:
      out = TMexValue::Bool(v.toBool());
      break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
      out = TMexValue::Int(v.toLongLong());
      break;
    case QMetaType::QString:
      out = TMexValue();
      out.Kind = TMexValue::vkText;
      out.S = v.toString();
      break;
    default:
      // Types not listed end up as reals, among them the unsigned 64-bit integer, whose upper half
      // would not fit the signed integer kind.
      out = TMexValue::Real(v.toDouble());
      break;
  }
  return true;
}

// Fixed point and real values both leave as doubles, so a fixed point value sent back through
// MexFromVariant returns as a real.
QVariant MexToVariant(const TMexValue &v) {
  switch (v.Kind) {
    case TMexValue::vkInt:
      return QVariant(qlonglong(v.I));
    case TMexValue::vkBool:
      return QVariant(v.B);
    case TMexValue::vkText:
      return QVariant(v.S);
    default:
      return QVariant(v.R);
  }
}

// Text turns into a real even when it spells a whole number, so "2" + 1 is computed as a real sum.
// Values of other kinds pass unchanged.
void MexConvertText(TMexValue &v) {
  if (v.Kind != TMexValue::vkText) return;
  int pos = 1;
  v = TMexValue::Real(ScanNumberAt(v.S, true, dsBoth, pos));
}

TMexValue MexNullary(TMexToken t) {
  switch (t) {
    case mtPi:
      return TMexValue::Real(std::numbers::pi);
    case mtTrue:
      return TMexValue::Bool(true);
    case mtFalse:
      return TMexValue::Bool(false);
    default:
      // Drawn anew on each call, so unlike the constants above the result must not be computed
      // once and reused.
      return TMexValue::Real(RandomGauss());
  }
}

TMexValue MexUnary(TMexToken t, const TMexValue &v, int &error) {
  // Returns before the conversion, so text under a unary plus stays text.
  if (t == mtUnaryPlus) return v;
  TMexValue xv = v;
  MexConvertText(xv);
  const double x = AsReal(xv);
  switch (t) {
    case mtUnaryMinus:
      // Negation keeps the real or fixed point kind. Integral values are negated in unsigned
      // arithmetic, which wraps for the smallest int64_t, and a truth value becomes an integer:
      // -true is 1.
      if (xv.Kind == TMexValue::vkReal || xv.Kind == TMexValue::vkFixed)
        xv.R = -xv.R;
      else
        xv = TMexValue::Int(int64_t(0 - uint64_t(AsInt(xv))));
      return xv;
    case mtNot:
      if (xv.Kind == TMexValue::vkBool) return TMexValue::Bool(!xv.B);
      // The bitwise complement fits true as -1, since ~0 is -1. A real is rounded first, so 2.5
      // gives ~2 = -3.
      return TMexValue::Int(~AsInt(xv));
    case mtSign:
      return TMexValue::Fixed(x < 0 ? -1 : 1);
    case mtRound:
      return TMexValue::Int(RoundInt64(x));
    case mtRand:
      return TMexValue::Real(x * (0.5 - Random()));
    default:
      return TMexValue::Real(MexRealUnary(t, x, error));
  }
}

TMexValue MexBinary(TMexToken t, const TMexValue &av, const TMexValue &bv, int &error) {
  if (t == mtAnd || t == mtOr || t == mtXor) return Logical(t, av, bv);
  TMexValue a = av, b = bv;
  MexConvertText(a);
  MexConvertText(b);
  switch (t) {
    case mtPlus:
    case mtMinus:
    case mtTimes:
      return Arithmetic(t, a, b);
    case mtDivide:
      // Catches zero of every numeric kind, false included. The quotient is real even for two
      // integers: 7 / 2 gives 3.5.
      if (AsReal(b) == 0) {
        error = 111;
        return {};
      }
      return TMexValue::Real(AsReal(a) / AsReal(b));
    case mtModulo:
      return Modulo(AsReal(a), AsReal(b), error);
    case mtPower:
      return Power(AsReal(a), AsReal(b), error);
    default:
      // Tokens without a case above are taken as comparisons, and Compare treats those it does not
      // list as "not equal".
      return TMexValue::Bool(Compare(t, a, b));
  }
}

// The first operand arrives apart from the rest, as top, so the count is list.size() + 1 and an
// empty list still means one value. The work is done in doubles, so integer arguments also give a
// real result.
TMexValue MexList(TMexToken t, const TMexValue &top, const std::vector<TMexValue> &list,
                  int &error) {
  double run = AsReal(top), sum = run;
  for (const TMexValue &e : list) {
    const double v = AsReal(e);
    sum += v;
    if ((t == mtMax && v > run) || (t == mtMin && v < run)) run = v;
  }
  const double n = double(list.size()) + 1;
  switch (t) {
    case mtSum:
      return TMexValue::Real(sum);
    case mtMean:
      return TMexValue::Real(sum / n);
    case mtVar:
      // The error does not stop the calculation: the division by zero below still runs in floating
      // point, so the caller has to look at error and not at the value.
      if (list.empty()) error = 111;  // n - 1 = 0
      return TMexValue::Real(SpreadSums([&](auto visit) {
                               visit(AsReal(top));
                               for (const TMexValue &e : list) visit(AsReal(e));
                             }).Sxx /
                             (n - 1));
    default:
      return TMexValue::Real(run);
  }
}

// The name is used by code 101 alone. Codes that share a text still tell apart where the failure
// arose.
QString MexErrorText(int error, const QString &name) {
  switch (error) {
    case 101:
      return QStringLiteral("undefined variable \"%1\"").arg(name);
    case 102:
    case 121:
      return QStringLiteral("operator stack underflow");
    case 103:
    case 119:
      return QStringLiteral("variable stack overflow");
    case 104:
      return QStringLiteral("invalid argument of arcsin");
    case 105:
      return QStringLiteral("invalid argument of arccos");
    case 106:
      return QStringLiteral("invalid argument of normal distribution quantile");
    case 107:
    case 108:
      return QStringLiteral("invalid argument of logarithm");
    case 109:
      return QStringLiteral("invalid argument of square root");
    case 110:
      return QStringLiteral("variable stack underflow");
    case 111:
      return QStringLiteral("division by zero");
    case 112:
      return QStringLiteral("modulo argument must not be zero or negative");
    case 113:
      return QStringLiteral("non-integer power of negative number cannot be calculated");
    case 114:
      return QStringLiteral("list stack overflow");
    case 115:
      return QStringLiteral("unmatched parantheses");
    case 116:
      return QStringLiteral("empty expression");
    case 118:
    case 120:
    case 122:
      return QStringLiteral("operator stack overflow");
    default:
      return QStringLiteral("syntax error");  // 117, 123
  }
}

// Selects the errors caused by operand values, such as a bad logarithm argument or a zero divisor.
// Code 110 is left out of the range because it is a stack underflow, so new codes must be placed
// with these bounds in mind.
bool MexIsDomainError(int error) {
  return (error >= 104 && error <= 109) || (error >= 111 && error <= 113);
}
