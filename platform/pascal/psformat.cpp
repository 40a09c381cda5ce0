// Number texts built from the exact decimal expansion of a double (std::to_chars), independent of
// the C locale.
#include "platform/pascal/psformat.h"

#include "platform/pascal/pscall.h"
#include "platform/pascal/psruntime.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// |x| = 0.Digits * 10^Point; Digits has no leading or trailing zeros and is empty for zero.
struct TDecimal {
  bool Negative = false;
  // 123.45 is kept as "12345" with Point 3, 0.03125 as "3125" with Point -1.
  std::string Digits;
  int Point = 0;
};

// Beyond these a double has no further digits: its exact expansion is shorter.
constexpr int kMaxDecimals = 1100;
constexpr int kMaxSignificant = 800;

// Dropping zeros at the end leaves the value alone, as Point counts from the front.
void StripTrailingZeros(TDecimal &d) {
  while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
}

// The exact expansion of a finite x: x = M * 2^E with M odd has -E decimals when E < 0.
TDecimal Exact(double x) {
  TDecimal d;
  d.Negative = std::signbit(x);
  x = std::fabs(x);
  // Zero leaves early with no digits; the steps below need a digit other than zero to exist.
  if (x == 0) return d;
  int e = 0;
  // frexp gives a fraction from 0.5 up to 1, and a double has at most 53 significant bits, so the
  // scaled value is a whole number and the cast loses nothing.
  auto mantissa = uint64_t(std::ldexp(std::frexp(x, &e), 53));
  // Moves the mantissa's trailing zero bits into the exponent. For 0.375, frexp gives 0.75 and e =
  // -1, the mantissa is 3 * 2^51, and lowExp = -1 - 53 + 51 = -3: three decimals.
  int lowExp = e - 53 + std::countr_zero(mantissa);
  int decimals = lowExp < 0 ? -lowExp : 0;
  // The extra 330 hold the integer part, at most 309 digits, and the point.
  std::string buf(size_t(decimals) + 330, '\0');
  auto r =
      std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed, decimals);
  std::string s(buf.data(), r.ptr);
  size_t dot = s.find('.');
  std::string intPart = s.substr(0, dot);
  if (intPart == "0") intPart.clear();
  d.Point = int(intPart.size());
  d.Digits = intPart + (dot == std::string::npos ? std::string() : s.substr(dot + 1));
  size_t lead = d.Digits.find_first_not_of('0');
  // Zeros right after the point move into Point: 0.03125 has the digits "03125", which become
  // "3125" with Point -1.
  d.Digits.erase(0, lead);
  d.Point -= int(lead);
  StripTrailingZeros(d);
  return d;
}

// Keeps the first n digits, rounding half away from zero; n <= 0 keeps none.
void RoundAt(TDecimal &d, int n) {
  if (int(d.Digits.size()) <= n) return;
  // With n = 0 the first digit still decides: 0.5 rounded to no decimals becomes "1" with Point 1.
  // A negative n lies at least one place further left, where the value is below half and vanishes.
  bool up = n >= 0 && d.Digits[size_t(n)] >= '5';
  d.Digits.resize(size_t(std::max(n, 0)));
  if (!up) {
    StripTrailingZeros(d);
    return;
  }
  while (!d.Digits.empty() && d.Digits.back() == '9') d.Digits.pop_back();
  if (d.Digits.empty()) {
    d.Digits.assign(1, '1');  // 9.99 -> 10
    ++d.Point;
  } else {
    // The nines removed above turned to zeros, which are not stored: "199" rounded up is "2" with
    // the same Point.
    ++d.Digits.back();
  }
}

TDecimal Significant(double x, int digits) {
  TDecimal d = Exact(x);
  RoundAt(d, std::min(digits, kMaxSignificant));
  return d;
}

// Places outside the stored digits read as zero, so callers can ask for more digits than exist.
char DigitAt(const TDecimal &d, int place) {
  return place >= 0 && place < int(d.Digits.size()) ? d.Digits[size_t(place)] : '0';
}

std::string NotFinite(double x) {
  return std::isnan(x) ? "NAN" : x > 0 ? "INF" : "-INF";
}

// "-ddd.ddd" with exactly decimals fraction digits.
std::string Fixed(double x, int decimals) {
  if (!std::isfinite(x)) return NotFinite(x);
  decimals = std::min(decimals, kMaxDecimals);
  TDecimal d = Exact(x);
  // Digits are counted from the first significant one, so the cut lies Point places further than
  // the number of decimals: 123.456 with 2 decimals keeps 5 digits.
  RoundAt(d, d.Point + decimals);
  std::string s = d.Negative ? "-" : "";
  // Values below 1 have no integer digits and need a zero before the point.
  if (d.Point <= 0 || d.Digits.empty()) s += '0';
  for (int i = 0; i < d.Point && !d.Digits.empty(); ++i) s += DigitAt(d, i);
  if (decimals > 0) s += '.';
  for (int i = 0; i < decimals; ++i) s += DigitAt(d, d.Point + i);
  return s;
}

// Decimal exponent of the first digit.
int Exponent(const TDecimal &d) {
  return d.Digits.empty() ? 0 : d.Point - 1;
}

// "d.dddE+ddd" with prec significant digits, the exponent with at least three digits.
std::string Scientific(double x, int prec) {
  if (!std::isfinite(x)) return NotFinite(x);
  prec = std::clamp(prec, 1, kMaxSignificant);
  TDecimal d = Significant(x, prec);
  std::string s = d.Negative ? "-" : "";
  s += DigitAt(d, 0);
  if (prec > 1) s += '.';
  for (int i = 1; i < prec; ++i) s += DigitAt(d, i);
  int e = Exponent(d);
  std::string ex = std::to_string(std::abs(e));
  // Pads the exponent to three places: 12345 with prec 3 gives 1.23E+004.
  return s + "E" + (e < 0 ? "-" : "+") + std::string(ex.size() < 3 ? 3 - ex.size() : 0, '0') + ex;
}

// prec significant digits without trailing zeros, fixed unless the exponent is at least prec or
// below -5; plusSign writes "E+20" instead of "E20".
std::string General(double x, int prec, bool plusSign) {
  if (!std::isfinite(x)) return NotFinite(x);
  TDecimal d = Significant(x, prec);
  if (d.Digits.empty()) return "0";
  std::string s = d.Negative ? "-" : "";
  // Taken after rounding, which can raise it: 999999.5 with prec 6 rounds to 1E6 and so switches
  // to the exponent form.
  int e = Exponent(d);
  int n = int(d.Digits.size());
  if (e >= prec || e < -5) {
    s += d.Digits[0];
    if (n > 1) s.append(".").append(d.Digits, 1);
    return s + "E" + (e < 0 ? "-" : plusSign ? "+" : "") + std::to_string(std::abs(e));
  }
  // Here e is -1 to -5, and -e - 1 zeros follow the point: 0.00012 has e = -4 and gets three.
  if (e < 0) return s + "0." + std::string(size_t(-e - 1), '0') + d.Digits;
  for (int i = 0; i <= e; ++i) s += DigitAt(d, i);
  if (n > e + 1) s.append(".").append(d.Digits, size_t(e + 1));
  return s;
}

[[noreturn]] void Bad(const QString &fmt) {
  throw EPsScriptError("EConvertError",
                       QString("Format '%1' invalid or incompatible with argument").arg(fmt));
}

// Takes plain text with an optional sign and fraction and groups only the integer digits:
// -1234567.5 becomes -1,234,567.5.
std::string Grouped(const std::string &fixed) {
  size_t start = fixed[0] == '-' ? 1 : 0;
  size_t dot = fixed.find('.');
  if (dot == std::string::npos) dot = fixed.size();
  std::string intPart = fixed.substr(start, dot - start), out;
  for (size_t i = 0; i < intPart.size(); ++i) {
    // Counts the digits still to come, so groups are formed from the right and no comma leads the
    // number.
    if (i > 0 && (intPart.size() - i) % 3 == 0) out += ',';
    out += intPart[i];
  }
  return fixed.substr(0, start) + out + fixed.substr(dot);
}

double NumArg(const TPsValue &v, const QString &fmt) {
  if (v.K == vkReal) return v.R;
  if (v.K == vkInt) return double(v.I);
  Bad(fmt);
}

}  // namespace

QString PsFloatToStr(double x) {
  return QString::fromStdString(General(x, 15, false));
}

// Each specifier is read as index, minus sign, width, precision and type letter, in this order.
// next is the argument to be used next, and a star takes one as well.
QString PsFormat(const QString &fmt, const std::vector<TPsValue> &args) {
  QString out;
  size_t next = 0;
  for (int i = 0; i < fmt.size(); ++i) {
    if (fmt[i] != '%') {
      out += fmt[i];
      continue;
    }
    if (++i >= fmt.size()) Bad(fmt);
    if (fmt[i] == '%') {
      out += '%';
      continue;
    }
    // Reads digits or a star at position i and moves past them. The result tells "no number" apart
    // from an explicit 0, so the callers can apply their own defaults.
    auto number = [&](int &value) {
      if (fmt[i] == '*') {
        if (next >= args.size() || args[next].K != vkInt) Bad(fmt);
        value = int(args[next++].I);
        ++i;
        return true;
      }
      bool any = false;
      value = 0;
      while (i < fmt.size() && fmt[i].isDigit()) {
        value = value * 10 + fmt[i].digitValue();
        ++i;
        any = true;
      }
      return any;
    };
    int width = -1, prec = -1, n = 0;
    bool left = false;
    // "index:" ahead; otherwise the number (or the star's argument) is the width, read below
    int save = i;
    size_t saveNext = next;
    if (number(n) && i < fmt.size() && fmt[i] == ':') {
      // An index moves the running position, so specifiers after it go on from there: after %0:s a
      // plain %s takes argument 1.
      next = size_t(n);
      ++i;
    } else {
      // Both positions are rewound, since a star may already have consumed an argument that
      // belongs to the width.
      i = save;
      next = saveNext;
    }
    if (i < fmt.size() && fmt[i] == '-') {
      left = true;
      ++i;
    }
    if (!number(width)) width = -1;
    if (i < fmt.size() && fmt[i] == '.') {
      ++i;
      // A point without digits means precision 0, not the default of the type.
      if (!number(prec)) prec = 0;
    }
    if (i >= fmt.size() || next >= args.size()) Bad(fmt);
    const TPsValue &a = args[next++];
    QChar type = fmt[i].toLower();
    std::string s;
    if (type == 'd' || type == 'u' || type == 'x') {
      if (a.K != vkInt) Bad(fmt);
      int64_t v = a.I;
      if (type == 'x') {
        // Negative numbers show their 64-bit two's complement: -1 gives sixteen F.
        s = QString::number(quint64(v), 16).toUpper().toStdString();
      } else {
        // 'u' keeps only the low 32 bits, so -1 prints as 4294967295.
        s = std::to_string(type == 'u' ? int64_t(uint32_t(v)) : v);
      }
      // The sign is set aside so that zeros from the precision go between it and the digits: %.3d
      // of -5 gives -005.
      bool neg = !s.empty() && s[0] == '-';
      std::string digits = neg ? s.substr(1) : s;
      while (prec > 0 && int(digits.size()) < prec) digits = "0" + digits;
      s = (neg ? "-" : "") + digits;
    } else if (type == 'f' || type == 'n' || type == 'm') {
      s = Fixed(NumArg(a, fmt), prec < 0 ? 2 : prec);
      if (type != 'f' && std::isfinite(NumArg(a, fmt))) s = Grouped(s);
    } else if (type == 'e') {
      s = Scientific(NumArg(a, fmt), prec < 0 ? 15 : prec);
    } else if (type == 'g') {
      s = General(NumArg(a, fmt), prec < 0 ? 15 : std::clamp(prec, 1, kMaxSignificant), true);
    } else if (type == 's') {
      QString t;
      if (a.K == vkString || a.K == vkChar || a.K == vkBool) {
        t = PsValueToText(a);
      } else {
        Bad(fmt);
      }
      // For text the precision is a maximum length.
      if (prec >= 0) t = t.left(prec);
      s = t.toStdString();
    } else if (type == 'p') {
      s = QString::number(quint64(a.I), 16).toUpper().rightJustified(8, '0').toStdString();
    } else {
      Bad(fmt);
    }
    QString piece = QString::fromStdString(s);
    // Width only pads; a longer text is never cut.
    if (width > piece.size())
      piece = left ? piece.leftJustified(width) : piece.rightJustified(width);
    out += piece;
  }
  return out;
}

QString PsFormatFloat(const QString &fmt, double x) {
  if (fmt.isEmpty()) return PsFloatToStr(x);
  int dot = int(fmt.indexOf('.'));
  QString intPat = dot < 0 ? fmt : fmt.left(dot), fracPat = dot < 0 ? QString() : fmt.mid(dot + 1);
  // Both placeholders allow a decimal, but only '0' forces one: "0.0##" shows one to three. The
  // number is rounded to the maximum first, then zeros at the end are dropped down to the minimum.
  int maxDec = int(fracPat.count('0') + fracPat.count('#'));
  int minDec = int(fracPat.count('0'));
  int minInt = int(intPat.count('0'));
  if (!std::isfinite(x)) return QString::fromStdString(NotFinite(x));
  std::string s = Fixed(x, maxDec);
  bool neg = s[0] == '-';
  if (neg) s.erase(0, 1);
  size_t p = s.find('.');
  std::string ip = p == std::string::npos ? s : s.substr(0, p);
  std::string fp = p == std::string::npos ? "" : s.substr(p + 1);
  while (int(fp.size()) > minDec && !fp.empty() && fp.back() == '0') fp.pop_back();
  while (ip.size() > 1 && ip[0] == '0' && int(ip.size()) > minInt) ip.erase(0, 1);
  // without a '0' before the point a zero integer part shows nothing, a zero value no digit
  if (minInt == 0 && ip == "0") ip.clear();
  while (int(ip.size()) < minInt) ip = "0" + ip;
  std::string res = ip;
  // A comma anywhere in the integer pattern turns on grouping by thousands: "#,##0.00" shows
  // 1234.5 as 1,234.50.
  if (intPat.contains(',')) res = Grouped(ip);
  if (!fp.empty()) res += "." + fp;
  // Decided on the rounded text, so -0.001 with "0.00" shows 0.00 without a minus sign.
  bool zero = res.find_first_not_of("0.,") == std::string::npos;
  if (neg && !zero) res = "-" + res;
  return QString::fromStdString(res);
}
