// Fixed-length decimal and hex texts, the lossless hex form of reals and metric prefixes.
#include "foundation/numtotext.h"

#include "foundation/errors.h"
#include "foundation/formatting.h"
#include "foundation/numerics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

const char HexDigits[] = "0123456789ABCDEF";

// 0 .. 15, or -1 for a character that is no hex digit.
int HexValue(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  return -1;
}

// The digits of Text (no sign, no blanks) in base 10 or 16; false when there are none, one is
// not a digit, or the value exceeds limit.
bool ParseDigits(QStringView Text, int base, uint64_t limit, uint64_t &value) {
  if (Text.isEmpty()) return false;
  value = 0;
  for (QChar c : Text) {
    const int d = HexValue(c);
    if (d < 0 || d >= base) return false;
    value = value * base + d;
    if (value > limit) return false;
  }
  return true;
}

}  // namespace

QString Decimal(int x, int dp) {
  const int n = std::max(dp & 0xFF, 1);
  uint32_t u = x < 0 ? 0u - uint32_t(x) : uint32_t(x);
  QString s(n, u'0');
  for (int i = n - 1; i >= 0 && u != 0; --i, u /= 10) s[i] = QChar(u'0' + u % 10);
  return x < 0 ? u'-' + s : s;
}

QString Hex(int x, int dp) {
  const int n = std::clamp(dp & 0xFF, 1, 16);
  const uint32_t u = uint32_t(x);
  QString s(n, u'0');
  for (int i = 0; i < std::min(n, 8); ++i) s[n - 1 - i] = QChar(HexDigits[(u >> (4 * i)) & 15]);
  return s;
}

QString DoubleToHex(double x) {
  const uint64_t bits = std::bit_cast<uint64_t>(x);
  QString s(16, u'0');
  for (int i = 0; i < 16; ++i) s[15 - i] = QChar(HexDigits[(bits >> (4 * i)) & 15]);
  return s;
}

double HexToDouble(const QString &Text) {
  return HexToDouble(Text, 1);
}

double HexToDouble(const QString &Text, int Mode) {
  uint64_t bits = 0;
  if (Text.size() != 16 || !ParseDigits(Text, 16, std::numeric_limits<uint64_t>::max(), bits))
    throw EQKTError(RoutineErrorMessage(QStringLiteral("HexToDouble"),
                                        QStringLiteral("invalid hex string \"") + Text + u'"'));
  if (Mode == 0) {  // the first pair came from the lowest address: reverse the byte order
    uint64_t swapped = 0;
    for (int i = 0; i < 8; ++i) swapped = swapped << 8 | (bits >> (8 * i) & 0xFF);
    bits = swapped;
  }
  return std::bit_cast<double>(bits);
}

int StrToIntOrDefault(const QString &Text, int Default) {
  QStringView t = QStringView(Text).trimmed();
  const bool negative = t.startsWith(u'-');
  if (negative || t.startsWith(u'+')) t = t.mid(1);
  uint64_t value = 0;
  if (t.startsWith(u'$') || t.startsWith(u"0x", Qt::CaseInsensitive)) {
    // hex texts give the 32-bit pattern, so "$FFFFFFFF" is -1
    if (!ParseDigits(t.mid(t[0] == u'$' ? 1 : 2), 16, 0xFFFFFFFFu, value)) return Default;
    const int32_t pattern = int32_t(uint32_t(value));
    return negative ? int32_t(0u - uint32_t(pattern)) : pattern;
  }
  const uint64_t limit = negative ? 2147483648u : 2147483647u;
  if (!ParseDigits(t, 10, limit, value)) return Default;
  return negative ? int32_t(0u - uint32_t(value)) : int32_t(value);
}

QString FormatWithSIPrefix(double x, int Digits) {
  Digits = std::clamp(Digits, -9, 9);
  const int d = std::max(std::abs(Digits) - 1, 0);
  if (x == 0) return strff(0, 1, d);
  if (!std::isfinite(x)) return strff(x, 1, 0);
  const double e = std::fabs(x);
  const int f = FloorInt(std::log10(e));
  const int g = std::clamp(FloorInt(std::log10(e) / 3), -6, 4);
  // powers of 1000 are exact in double; scaling down by multiplying keeps 0.00123 at 1.23
  static const double powers[] = {1.0, 1e3, 1e6, 1e9, 1e12, 1e15, 1e18};
  const double scaled = g >= 0 ? e / powers[g] : e * powers[-g];
  QString s = strff(scaled, 1, std::max(0, d - (f - 3 * g)));
  if (g != 0) {
    const QChar letter = QChar::fromLatin1("afpnum kMGT"[g + 6]);
    const qsizetype point = s.indexOf(u'.');
    if (Digits < 0 && point >= 0)
      s[point] = letter;
    else
      s += letter;
  }
  return x < 0 ? u'-' + s : s;
}

QString FormatFloatWDMath(double x, int Width, int Decimals) {
  return strff(x, std::max(Width, 0), Decimals);
}
