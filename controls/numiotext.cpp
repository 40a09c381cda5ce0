// Number texts of the numeric inputs.
#include "controls/numiotext.h"

#include "foundation/decimalseparator.h"
#include "foundation/formatting.h"
#include "foundation/intoverflow.h"
#include "foundation/scanning.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// 99 lies above every radix used here, so callers need only test for a digit below their radix.
int DigitOf(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  return 99;
}

// Digits of 2^bits at pos, accumulated in 32 bits.
int ScanRadixAt(const QString &text, int bits, int &pos) {
  // pos counts from 1 and ends on the first character not used. "1F" with 4 bits gives 1, then 31,
  // and leaves pos at 3.
  const int len = int(text.size());
  pos = std::max(pos, 1);
  while (pos < len && text[pos - 1] == u' ') ++pos;
  uint32_t value = 0;
  for (; pos <= len && DigitOf(text[pos - 1]) < (1 << bits); ++pos)
    value = (value << bits) | uint32_t(DigitOf(text[pos - 1]));
  // The top bit becomes the sign, so "FFFFFFFF" reads as -1, the counterpart of RadixText, which
  // writes -1 that way.
  return int32_t(value);
}

// The text fully used by a scanner: its position ends behind the last character.
template <class Scan>
bool UsesAll(const QString &text, double &number, Scan scan) {
  // Positions count from 1, so a full scan ends at size + 1: binary "102" stops at 3 instead of 4
  // and fails.
  int pos = 1;
  number = scan(pos);
  return pos == text.size() + 1;
}

// itExp while typing: a trailing "e", "e-" or "e+" is not yet part of the number.
QString WithoutOpenExponent(const QString &text) {
  // Looks for a small "e" only; the caller has lowered the text. "1.5e-" becomes "1.5", while
  // "1.5e-3" stays whole.
  const qsizetype e = text.indexOf(u'e');
  if (e < 0) return text;
  const QString after = text.mid(e + 1);
  if (after.isEmpty() || after == u"-" || after == u"+") return text.left(e);
  return text;
}

// The radix formats of a prefix character; itExp for any other.
TInFormat DynamicFormat(QChar prefix) {
  // itExp doubles as the answer for "no radix prefix", which callers test for.
  return prefix == u'$' ? itHex : prefix == u'%' ? itBin : prefix == u'&' ? itOct : itExp;
}

int RadixOf(TInFormat Format) {
  return Format == itHex ? 16 : Format == itOct ? 8 : 2;
}

QString ExpText(double Value, int Width) {
  // A star in the result is taken to mean that the number did not fit, and a second, wider form is
  // used.
  const QString two = strff(Value, Width, -2);
  return two.contains(u'*') ? strff(Value, Width + 2, -1) : two;
}

}  // namespace

// The modes work like bits: 1 admits the point, 2 the comma, 3 both. Any other setting follows
// DecimalSeparator().
int SeparatorMode(TDecPSep sep) {
  switch (sep) {
    case dsDot:
      return 1;
    case dsComma:
      return 2;
    case dsBoth:
      return 3;
    default:
      return DecimalSeparator() == u'.' ? 1 : 2;
  }
}

QChar SeparatorChar(TDecPSep sep) {
  // dsBoth names no single character, so it gets DecimalSeparator() as well.
  return sep == dsComma ? QChar(u',') : sep == dsDot ? QChar(u'.') : DecimalSeparator();
}

int ScanOctAt(const QString &text, int &pos) {
  return ScanRadixAt(text, 3, pos);
}
int ScanBinAt(const QString &text, int &pos) {
  return ScanRadixAt(text, 1, pos);
}

QString RadixText(int64_t Value, int BitsPerDigit, int Digits) {
  static const char16_t digits[] = u"0123456789ABCDEF";
  // Only the low 32 bits are written, negative numbers in two's complement. 255 with 4 bits and 8
  // digits gives "000000FF"; digits beyond the width are dropped.
  uint32_t u = uint32_t(uint64_t(Value) & 0xFFFFFFFFu);
  QString s(std::max(Digits, 1), u'0');
  for (qsizetype i = s.size() - 1; i >= 0 && u != 0; --i) {
    s[i] = QChar(digits[u & ((1u << BitsPerDigit) - 1)]);
    u >>= BitsPerDigit;
  }
  return s;
}

// Converting a NaN or a double outside the target range to an integer is undefined, so these cases
// are settled first. In the default rounding mode halves go to the even number: 2.5 gives 2.
int64_t RoundToInt64(double x) {
  if (std::isnan(x)) return 0;
  // The constant is 2^63, as the largest int64_t has no exact double; hence >= and not >.
  if (x >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
  if (x <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
  return int64_t(std::nearbyint(x));
}

bool IsRadixText(const QString &text, int radix) {
  return !text.isEmpty() &&
         std::all_of(text.begin(), text.end(), [radix](QChar c) { return DigitOf(c) < radix; });
}

// Accepts unfinished texts such as "-" or "1.", but not an empty one. "-1,5" in mode 2 runs
// through the states 1, 3, 2, 4.
bool IsPartialDecimal(const QString &text, int mode) {
  if (text.isEmpty()) return false;
  int state = 0;  // 0 start, 1 after sign, 2 after separator, 3 integer digits, 4 decimals
  for (const QChar c : text) {
    const bool digit = c >= u'0' && c <= u'9';
    const bool point = c == u'.' || c == u',';
    const bool separator = (c == u'.' && mode != 2) || (c == u',' && mode != 1);
    if (point && !separator) return false;
    if (c == u'+' || c == u'-') {
      if (state != 0) return false;
      state = 1;
    } else if (digit) {
      // Digits after a separator are decimals (4), all others belong to the integer part (3).
      state = state >= 2 && state != 3 ? 4 : 3;
    } else if (separator) {
      if (state == 2 || state == 4) return false;
      state = 2;
    } else {
      return false;
    }
  }
  return true;
}

bool IsInt32Text(const QString &text) {
  if (!IsValidInteger(text)) return false;
  const bool negative = text[0] == u'-';
  int64_t value = 0;
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') continue;
    value = value * 10 + (c.unicode() - u'0');
    // Tested after each digit, so a long text cannot overflow the 64-bit sum. The negative side
    // reaches one further: "-2147483648" passes, "2147483648" does not.
    if (value > int64_t(INT32_MAX) + (negative ? 1 : 0)) return false;
  }
  return true;
}

QString NumIO2ValueText(double Value, TInFormat Format, int SigDig, int DecP) {
  switch (Format) {
    case itExp:
      return ExpText(Value, SigDig + 6);
    case itFloat:
    case itFixPoint:
      return strff(Value, 1, DecP);
    case itHex:
      // The widths 8, 11 and 32 are the digits that 32 bits need in each radix.
      return RadixText(RoundToInt64(Value), 4, 8);
    case itOct:
      return RadixText(RoundToInt64(Value), 3, 11);
    case itBin:
      return RadixText(RoundToInt64(Value), 1, 32);
    default:
      // itDynamic comes here too, so a value typed as "$FF" is written back as "255".
      return QString::number(RoundToInt64(Value));
  }
}

double NumIO2TextValue(const QString &text, TInFormat Format) {
  int pos = 1;
  switch (Format) {
    case itInt:
      return IsValidInteger(text) ? ScanNumberAt(text, false, 1, pos) : 0.0;
    case itHex:
      return ScanHexAt(text, pos);
    case itOct:
      return ScanOctAt(text, pos);
    case itBin:
      return ScanBinAt(text, pos);
    case itDynamic: {
      if (text.isEmpty()) return 0;
      const TInFormat radix = DynamicFormat(text[0]);
      // The prefix is cut off and the rest read in its radix; the call goes no deeper, since the
      // format is then a fixed one.
      if (radix != itExp) return NumIO2TextValue(text.mid(1), radix);
      return ScanNumberAt(text, true, 3, pos);
    }
    default:
      return ScanNumberAt(text, true, 3, pos);
  }
}

bool NumIO2CheckValidity(const QString &text, TInFormat Format, int Mode, int DecP) {
  switch (Format) {
    case itExp:
      return IsValidNumber(text, true, uint8_t(Mode));
    case itFloat:
      return IsPartialDecimal(text, Mode);
    case itFixPoint:
      return IsPartialDecimal(text, Mode) && text.indexOf(u'.') + 1 == text.size() - DecP;
    case itInt:
      return IsInt32Text(text);
    case itHex:
    case itOct:
    case itBin:
      return IsRadixText(text, RadixOf(Format));
    default: {
      if (text.isEmpty()) return false;
      const TInFormat radix = DynamicFormat(text[0]);
      if (radix != itExp) return IsRadixText(text.mid(1), RadixOf(radix));
      return IsValidNumber(text, true, uint8_t(Mode));
    }
  }
}

// Leading spaces are dropped, but a space inside or behind the number refuses the text. Number may
// hold a partial result when the answer is false.
bool NumIOTextCheck(const QString &text, TInFormat Format, int Mode, double &Number) {
  Number = 0;
  if (text.isEmpty()) return false;
  QString s = text;
  while (!s.isEmpty() && s[0] == u' ') s.remove(0, 1);
  if (s.contains(u' ')) return false;
  s = s.toLower();
  // Spaces alone pass here with Number 0; NumCompleteText turns them away beforehand because they
  // hold no digit.
  if (s.isEmpty()) return true;
  if (Format == itDynamic) Format = DynamicFormat(s[0]);
  switch (Format) {
    case itExp:
      s = WithoutOpenExponent(s);
      return UsesAll(s, Number, [&](int &pos) { return ScanNumberAt(s, true, Mode, pos); });
    case itFloat:
    case itFixPoint:
      return UsesAll(s, Number, [&](int &pos) { return ScanNumberAt(s, false, Mode, pos); });
    case itInt:
      try {
        return UsesAll(s, Number, [&](int &pos) { return double(ScanIntAt(s, pos)); });
      } catch (const EIntOverflow &) {
        return false;
      }
    default: {
      // The prefix is optional in the fixed radix formats: in itHex "$ff" and "ff" both give 255.
      const QChar prefix = Format == itHex ? u'$' : Format == itOct ? u'&' : u'%';
      if (s.startsWith(prefix)) s.remove(0, 1);
      const int bits = Format == itHex ? 4 : Format == itOct ? 3 : 1;
      return UsesAll(s, Number, [&](int &pos) { return double(ScanRadixAt(s, bits, pos)); });
    }
  }
}

bool NumCompleteText(const QString &text, TInFormat Format, int Mode, double &Number) {
  Number = 0;
  // A sign or a point alone scans to its end, but holds no number yet.
  if (std::none_of(text.begin(), text.end(), [](QChar c) { return DigitOf(c) < 16; })) return false;
  // Read as a double, so a long integer does not end in EIntOverflow and count as no number;
  // Commit can then limit it to the range.
  if (Format == itInt && IsValidInteger(text)) {
    int pos = 1;
    Number = ScanNumberAt(text, false, 1, pos);
    return true;
  }
  return NumIOTextCheck(text, Format, Mode, Number);
}

bool NumTypingText(const QString &text, TInFormat Format, int Mode) {
  double number = 0;
  // Asks whether one more digit would complete the text: "-", "1." and "1e-" pass as "-0", "1.0"
  // and "1e-0", while "1.2." fails. Empty passes so that the field can be cleared.
  return text.isEmpty() || NumCompleteText(text + u'0', Format, Mode, number);
}

// Rounding to the written decimals can carry a number over a limit. With High 1.006 and two
// decimals, 1.006 would be written as 1.01, so 1.00 is returned; at the low end it steps up
// likewise. Otherwise the value comes back unrounded.
double InsideWhenWritten(double Value, double Low, double High, int Decimals) {
  if (Decimals < 0) return Value;
  const double unit = std::pow(10.0, Decimals);
  const double written = std::nearbyint(Value * unit) / unit;
  if (written > High) return std::floor(High * unit) / unit;
  if (written < Low) return std::ceil(Low * unit) / unit;
  return Value;
}

TNumTaken TakeNumber(const QString &text, TInFormat Format, int Mode, double Low, double High,
                     int Decimals) {
  TNumTaken taken;
  double number = 0;
  // An infinite result counts as no number instead of being limited to the range.
  if (text.trimmed().isEmpty() || !NumCompleteText(text, Format, Mode, number) ||
      !std::isfinite(number))
    return taken;
  taken.IsNumber = true;
  taken.Value = InsideWhenWritten(std::clamp(number, Low, High), Low, High, Decimals);
  // Also true when a number inside the range had to step inward to be written, as 1.006 to 1.00.
  taken.Clamped = taken.Value != number;
  return taken;
}

// Unlike NumIO2ValueText, this writes itDynamic in exponent form and itFloat with 8 decimals
// whatever DecP says.
QString NumIOValueText(double Value, TInFormat Format, int DecP) {
  switch (Format) {
    case itExp:
    case itDynamic:
      return ExpText(Value, 12);
    case itFloat:
      return strff(Value, 1, 8);
    case itFixPoint:
      return strff(Value, 1, DecP);
    case itInt:
      return strff(Value, 1, 0);
    default:
      // Only the radix formats get here, and they use neither digits nor decimals, hence the
      // zeros.
      return NumIO2ValueText(Value, Format, 0, 0);
  }
}
