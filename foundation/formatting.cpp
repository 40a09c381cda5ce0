// strff and the significant-digit formatters built on it.
#include "foundation/formatting.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr int MaxWidth = 255;
constexpr int MaxDecimals = 216;
constexpr int NDigits = 18;
// Above this magnitude, or at a decimal exponent of -36 and below, only the scientific form fits.
constexpr double FixedLimit = 0x1p119;
constexpr int MinFixedExp = -35;

// A field under construction: at most 255 characters of layout plus the digits of a fixed form
// (36 integer digits, a point and 216 decimals).
struct TField {
  char s[512];
  int n = 0;

  void Put(char c) { s[n++] = c; }
  void Put(const char *p, int count) {
    std::memcpy(s + n, p, count);
    n += count;
  }
  void Fill(char c, int count) {
    if (count <= 0) return;
    std::memset(s + n, c, count);
    n += count;
  }
  void TrimBlanks() {
    int lo = 0;
    while (lo < n && s[lo] == ' ') ++lo;
    while (n > lo && s[n - 1] == ' ') --n;
    std::memmove(s, s + lo, n - lo);
    n -= lo;
  }
  QString Text() const { return QString::fromLatin1(s, n); }
};

// A magnitude as 18 significant digits: d0.d1...d17 * 10^Exp; zero is all '0' with Exp 0.
struct TDigits {
  char d[NDigits];
  int Exp = 0;
};

constexpr uint64_t E17 = 100000000000000000u, E18 = 1000000000000000000u;

// q (below 10^18) as 18 digits with leading zeros, two digits at a time.
void Put18Digits(char *out, uint64_t q) {
  static const std::array<char, 200> Pairs = [] {
    std::array<char, 200> t{};
    for (int i = 0; i < 100; ++i) {
      t[2 * i] = char('0' + i / 10);
      t[2 * i + 1] = char('0' + i % 10);
    }
    return t;
  }();
  for (int pos = NDigits - 2; pos >= 0; pos -= 2, q /= 100)
    std::memcpy(out + pos, &Pairs[2 * (q % 100)], 2);
}

// The digits of q (below 10^18) followed by zeros; returns how many q has.
int SetDigits(TDigits &x, uint64_t q) {
  int len = 1;
  for (uint64_t p = 10; len < NDigits && q >= p; p *= 10) ++len;
  for (int i = len; i < NDigits; ++i) q *= 10;
  Put18Digits(x.d, q);
  return len;
}

// The exact expansion by 128-bit integer arithmetic, for magnitudes of about 1E-15 .. 1E17, which
// are nearly all that is formatted. With a = m / 2^k the 18 digits are
// m * 10^p / 2^k = m * 5^p / 2^(k - p), rounded to the nearest (ties to even); m * 5^p fits in
// 128 bits up to p = 32. False outside that range.
bool ExpandFast(double a, TDigits &x) {
  using u128 = unsigned __int128;
  static const std::array<u128, 33> Pow5 = [] {
    std::array<u128, 33> t{};
    t[0] = 1;
    for (size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 5;
    return t;
  }();
  const uint64_t bits = std::bit_cast<uint64_t>(a);
  const int biased = int(bits >> 52);
  const int k = 1075 - biased;
  if (biased == 0 || k < 1) return false;  // subnormal, or a whole number of 2^53 and more
  const uint64_t m = (bits & ((uint64_t(1) << 52) - 1)) | (uint64_t(1) << 52);
  // floor(log10(2^e)): the decimal exponent itself or one below it
  int e10 = ((biased - 1023) * 1233) >> 12;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int p = NDigits - 1 - e10;
    if (p < 0 || p > 32) return false;
    const u128 prod = u128(m) * Pow5[p];
    const int shift = k - p;
    // a shift of 0 or less leaves a whole number: exact, nothing to round
    const u128 quotient = shift > 0 ? prod >> shift : prod << -shift;
    if (quotient >= E18) {
      ++e10;
    } else if (quotient < E17) {
      --e10;
    } else {
      uint64_t q = uint64_t(quotient);
      if (shift > 0) {
        const u128 rem = prod & ((u128(1) << shift) - 1), half = u128(1) << (shift - 1);
        if (rem > half || (rem == half && (q & 1))) ++q;
      }
      if (q == E18) {
        q = E17;
        ++e10;
      }
      Put18Digits(x.d, q);
      x.Exp = e10;
      return true;
    }
  }
  return false;
}

// The correctly rounded 18-digit expansion of a (finite, not negative).
TDigits Expand(double a) {
  TDigits x;
  if (a == 0) {
    std::memset(x.d, '0', NDigits);
    return x;
  }
  if (a < 1e18 && a == std::floor(a)) {  // whole numbers, common in tables: exact and fast
    x.Exp = SetDigits(x, uint64_t(a)) - 1;
    return x;
  }
  if (ExpandFast(a, x)) return x;
  char buf[32];
  const char *end =
      std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, NDigits - 1).ptr;
  // buf: "d.ddddddddddddddddde-XX"
  x.d[0] = buf[0];
  std::memcpy(x.d + 1, buf + 2, NDigits - 1);
  int e = 0;
  for (const char *p = buf + NDigits + 3; p < end; ++p) e = e * 10 + (*p - '0');
  x.Exp = buf[NDigits + 2] == '-' ? -e : e;
  return x;
}

// Keeps the first keep digits, rounded half away from zero; keep < 0 leaves zero.
void RoundTo(TDigits &x, int keep) {
  if (keep >= NDigits) return;
  if (keep < 0) {
    std::memset(x.d, '0', NDigits);
    x.Exp = 0;
    return;
  }
  const bool up = x.d[keep] >= '5';
  std::memset(x.d + keep, '0', NDigits - keep);
  if (!up) {
    if (keep == 0) x.Exp = 0;
    return;
  }
  int i = keep - 1;
  while (i >= 0 && x.d[i] == '9') x.d[i--] = '0';
  if (i >= 0) {
    ++x.d[i];
  } else {  // 99.96 -> 100.0: the carry adds a digit in front
    x.d[0] = '1';
    ++x.Exp;
  }
}

void PutSpecial(TField &f, double r, int W) {
  const char *t = std::isnan(r) ? "Nan" : r > 0 ? "+Inf" : "-Inf";
  const int len = int(std::strlen(t));
  f.Fill(' ', std::min(W, MaxWidth) - len);
  f.Put(t, len);
}

// The digits from index first on, count of them; zeros stand before and after the 18.
void PutDigits(TField &f, const TDigits &x, int first, int count) {
  const int lo = std::clamp(first, 0, NDigits), hi = std::clamp(first + count, 0, NDigits);
  f.Fill('0', std::min(lo - first, count));
  if (hi > lo) f.Put(x.d + lo, hi - lo);
  f.Fill('0', first + count - std::max(hi, first));
}

void PutFixed(TField &f, TDigits x, bool negative, int W, int D) {
  RoundTo(x, x.Exp + D + 1);
  const int intDigits = x.Exp >= 0 ? x.Exp + 1 : 1;
  f.Fill(' ', W - (negative + intDigits + (D > 0 ? D + 1 : 0)));
  if (negative) f.Put('-');
  if (x.Exp < 0)
    f.Put('0');
  else
    PutDigits(f, x, 0, intDigits);
  if (D == 0) return;
  f.Put('.');
  PutDigits(f, x, x.Exp + 1, D);
}

void PutScientific(TField &f, TDigits x, bool negative, int W) {
  W = std::clamp(W, 10, MaxWidth);
  const int decimals = std::min(W - 9, NDigits - 1);
  RoundTo(x, decimals + 1);
  f.Fill(' ', W - (decimals + 9));
  f.Put(negative ? '-' : ' ');
  f.Put(x.d[0]);
  f.Put('.');
  f.Put(x.d + 1, decimals);
  f.Put('E');
  f.Put(x.Exp < 0 ? '-' : '+');
  const int e = std::abs(x.Exp);
  const char exp[4] = {char('0' + e / 1000), char('0' + e / 100 % 10), char('0' + e / 10 % 10),
                       char('0' + e % 10)};
  f.Put(exp, 4);
}

// The two basic layouts, W >= 0: fixed for D >= 0, scientific with four exponent digits else.
void PutPlain(TField &f, double r, int W, int D) {
  if (!std::isfinite(r)) return PutSpecial(f, r, W);
  const double a = std::fabs(r);
  const TDigits x = Expand(a);
  if (D < 0 || a > FixedLimit || (a != 0 && x.Exp < MinFixedExp))
    PutScientific(f, x, r < 0, W);
  else
    PutFixed(f, x, r < 0, std::min(W, MaxWidth), std::min(D, MaxDecimals));
}

// Scientific form of W + 2 with the exponent cut to two digits; asterisks when it needs more.
void PutExponent2(TField &f, double r, int W) {
  PutPlain(f, r, W + 2, -1);
  if (!std::isfinite(r)) return;
  char *exp = f.s + f.n - 4;
  const bool fits = exp[0] == '0' && exp[1] == '0';
  exp[0] = exp[2];
  exp[1] = exp[3];
  f.n -= 2;
  if (!fits) std::memset(f.s, '*', f.n);
}

// The four-digit exponent at the end of e cut to two digits, or three where it needs them.
void CutExponentZeros(TField &e) {
  char *exp = e.s + e.n - 4;
  const int cut = exp[1] == '0' ? 2 : 1;  // the first of the four digits is always 0
  std::memmove(exp, exp + cut, 4 - cut);
  e.n -= cut;
}

// The exponent form of PutExponent2 with the exponent cut to two digits where it has no more
// and to three otherwise: W or W + 1 characters, never asterisks.
void PutExponentWhole(TField &f, double r, int W) {
  PutPlain(f, r, W + 2, -1);
  if (std::isfinite(r)) CutExponentZeros(f);
}

// The digits a text of a (finite, not zero; x its expansion) must keep so that it reads back
// with Sig significant digits: Count digits from the one of 10^Exp on. Below 17 digits those of
// a rounded to Sig without trailing zeros; from 17 on those of the shortest text that reads back
// as a itself, which x then holds instead of the expansion.
void NeededDigits(double a, TDigits &x, int Sig, int &Count, int &Exp) {
  if (Sig < 17) {
    TDigits y = x;
    RoundTo(y, Sig);
    Count = Sig;
    while (Count > 1 && y.d[Count - 1] == '0') --Count;
    Exp = y.Exp;
    return;
  }
  char buf[32];
  const char *end = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific).ptr;
  const char *e = std::find(static_cast<const char *>(buf), end, 'e');
  Count = 0;
  std::memset(x.d, '0', NDigits);
  for (const char *p = buf; p < e; ++p)
    if (*p != '.') x.d[Count++] = *p;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), end, Exp);
  x.Exp = Exp;
}

// The exponent text E (trimmed) right-aligned in W; the blank of the sign stays in front of
// non-negative numbers, as in the other forms.
void PutAligned(TField &f, const TField &E, bool Negative, int W) {
  const int sign = Negative ? 0 : 1;
  f.Fill(' ', std::max(std::min(W, MaxWidth) - E.n - sign, 0) + sign);
  f.Put(E.s, E.n);
}

// The whole exponent form with Sig significant digits, right-aligned in W.
void PutExponentAligned(TField &f, double r, int W, int Sig) {
  TField e;
  PutExponentWhole(e, r, std::min(Sig, NDigits) + 6);
  e.TrimBlanks();
  PutAligned(f, e, r < 0, W);
}

// The fixed form with D decimals where it keeps D significant digits (one at least), else the
// whole exponent form with that many, right-aligned in W. From 17 digits on, where a text reads
// back as the number itself, no more digits than the shortest such text has, and one decimal at
// least. Zero keeps its sign.
void PutKeeping(TField &f, double r, int W, int D) {
  const double a = std::fabs(r);
  if (!std::isfinite(r)) return PutPlain(f, r, W, D);
  const int sig = std::max(D, 1);
  D = std::min(D, MaxDecimals);
  W = std::min(W, MaxWidth);
  TDigits x = Expand(a);
  if (a == 0) return PutFixed(f, x, std::signbit(r), W, sig < 17 ? D : 1);
  int count = 0, exp = 0;
  NeededDigits(a, x, sig, count, exp);
  if (a <= FixedLimit && x.Exp >= MinFixedExp && exp + D + 1 >= count)
    return PutFixed(f, x, r < 0, W, sig < 17 ? D : std::max(count - exp - 1, 1));
  if (sig < 17) return PutExponentAligned(f, r, W, sig);
  TField e;
  PutScientific(e, x, r < 0, std::max(count, 2) + 8);
  e.TrimBlanks();
  CutExponentZeros(e);
  PutAligned(f, e, r < 0, W);
}

// The integer digits a double holds: beyond them a fixed form writes zeros no data has.
constexpr int ShowingIntegerDigits = 17;

// The fixed form with D decimals where it shows Sig significant digits, else the whole exponent
// form with Sig; exponent forms (D < 0) widened to hold Sig digits.
void PutShowing(TField &f, double r, int W, int D, int Sig) {
  if (D == -2) return PutExponentWhole(f, r, std::max(W, Sig + 6));
  if (D < 0) return PutPlain(f, r, std::max(W, Sig + 8), -1);
  const double a = std::fabs(r);
  if (!std::isfinite(r) || a == 0) return PutPlain(f, r, W, D);
  const TDigits x = Expand(a);
  if (x.Exp < ShowingIntegerDigits && x.Exp >= MinFixedExp &&
      x.Exp + std::min(D, MaxDecimals) + 1 >= Sig)
    return PutFixed(f, x, r < 0, std::min(W, MaxWidth), std::min(D, MaxDecimals));
  PutExponentAligned(f, r, W, Sig);
}

void ZeroPad(TField &f) {
  int i = 0;
  while (i < f.n && f.s[i] == ' ') f.s[i++] = '0';
  if (i < f.n && f.s[i] == '-') {
    f.s[i] = '0';
    f.s[0] = '-';
  }
}

// Keeping: the forms of strffKeepingDigits.
TField StrffField(double r, int FieldWidth, int DecP, bool Keeping = false) {
  TField f;
  const int W = int(std::min<int64_t>(std::abs(int64_t(FieldWidth)), MaxWidth));
  if (DecP == -2 && Keeping)
    PutExponentWhole(f, r, W);
  else if (DecP == -2)
    PutExponent2(f, r, W);
  else if (DecP >= 0 && Keeping)
    PutKeeping(f, r, W, DecP);
  else
    PutPlain(f, r, W, DecP);
  // "+Inf" and friends keep their blanks: zeros in front of them would make no number.
  if (FieldWidth < 0 && std::isfinite(r)) ZeroPad(f);
  return f;
}

TField FormatFloatSigField(double value, int N) {
  N = std::clamp(N, 2, 16);
  if (value == 0 || std::isnan(value)) return StrffField(value, 1, N - 1);
  // log10 is exact at powers of ten, so 1000 is treated as having four integer digits.
  const double d = std::log10(std::fabs(value));
  TField f = N - 1 > d && d > -1 ? StrffField(value, 1, N - 1 - int(std::trunc(d)))
                                 : StrffField(value, N + 6, -2);
  f.TrimBlanks();
  return f;
}

// Whole: the sign of zero is kept and, from 17 digits on, no more digits are written than the
// shortest text that reads back has.
QString FitText(double value, int Width, int NSigDig, bool Whole) {
  if (Whole && (value == 0 || NSigDig >= 17) && std::isfinite(value))
    return StrffField(value, Width, value == 0 ? std::max(NSigDig - 1, 0) : NSigDig, true).Text();
  if (value == 0) return strff(value, Width, std::max(NSigDig - 1, 0));
  if (!std::isfinite(value)) return strff(value, Width, 0);
  const int L = int(std::floor(std::log10(std::fabs(value)) + 1));
  const bool exponent = NSigDig < L ? Width - 1 < L : NSigDig - Width + 3 > L;
  // A three-digit exponent is written whole: asterisks would hide a number that exists.
  if (exponent) return StrffField(value, std::max(Width, NSigDig + 6), -2, true).Text();
  return strff(value, Width, std::max(NSigDig - L, 0));
}

}  // namespace

QString strff(double r, int FieldWidth, int DecP) {
  return StrffField(r, FieldWidth, DecP).Text();
}

QString strffKeepingDigits(double r, int FieldWidth, int DecP) {
  return StrffField(r, FieldWidth, DecP, true).Text();
}

QString strffShowing(double r, int FieldWidth, int DecP) {
  TField f;
  PutShowing(f, r, int(std::min<int64_t>(std::abs(int64_t(FieldWidth)), MaxWidth)), DecP,
             ReportDigits);
  return f.Text();
}

void AppendStrff(QString &Out, double r, int FieldWidth, int DecP) {
  const TField f = StrffField(r, FieldWidth, DecP);
  Out.append(QLatin1StringView(f.s, f.n));
}

QString FormatFloatWDSigned(double r, int FieldWidth, int DecP) {
  TField f = StrffField(r, FieldWidth, DecP);
  // Negative numbers, NaN and the infinities carry their own sign already.
  if (r < 0 || !std::isfinite(r)) return f.Text();
  int blanks = 0;
  while (blanks < f.n && f.s[blanks] == ' ') ++blanks;
  if (blanks > 0) {
    f.s[blanks - 1] = '+';
  } else if (f.n > 1 && f.s[0] == '0' && f.s[1] != '.') {
    f.s[0] = '+';
  } else {
    std::memmove(f.s + 1, f.s, f.n++);
    f.s[0] = '+';
  }
  return f.Text();
}

QString FormatFloatFit(double value, int Width, int NSigDig) {
  return FitText(value, Width, NSigDig, false);
}

QString FormatFloatFitWhole(double value, int Width, int NSigDig) {
  return FitText(value, Width, NSigDig, true);
}

QString SigDigStr(double Data, int Width, int NSigDig, bool NoBlanks) {
  const QString s = FormatFloatFit(Data, Width, NSigDig);
  return NoBlanks ? s.trimmed() : s;
}

QString FormatFloatSig(double value, int N) {
  return FormatFloatSigField(value, N).Text();
}

QString FormatFloatSigComma(double value, int N, bool comma) {
  TField f = FormatFloatSigField(value, N);
  if (comma) std::replace(f.s, f.s + f.n, '.', ',');
  return f.Text();
}

void AppendStrffShowing(QString &Out, double r, int FieldWidth, int DecP) {
  TField f;
  PutShowing(f, r, int(std::min<int64_t>(std::abs(int64_t(FieldWidth)), MaxWidth)), DecP,
             ReportDigits);
  Out.append(QLatin1StringView(f.s, f.n));
}

QString PercentShowing(double Percent, int FieldWidth) {
  const double a = std::fabs(Percent);
  if (!(a >= 0.1 && a < 10)) return strffShowing(Percent, FieldWidth, 2);
  return strff(Percent, FieldWidth, a < 1 ? ReportDigits : ReportDigits - 1);
}

QString SpreadShowing(double Dev, size_t Runs, size_t Least) {
  return Runs < Least ? QStringLiteral("-") : ReportNumber(Dev, 4);
}

QString ReportNumber(double r, int DecP) {
  return strffShowing(r, 1, DecP).trimmed();
}

QString ShownNumber(double r, int MinDecimals) {
  const double a = std::fabs(r);
  if (!std::isfinite(r)) return strff(r, 1, 0);
  if (a != 0 && (a < 1e-4 || a >= 1e7)) return FormatFloatFit(r, 1, ReportDigits).trimmed();
  const int needed = a == 0 ? 0 : ReportDigits - 1 - int(std::floor(std::log10(a)));
  return strff(r, 1, std::clamp(needed, std::max(MinDecimals, 0), ReportDigits + 3));
}

QString PValueShowing(double p, int DecP) {
  return p == 0 ? QStringLiteral("< 1E-300") : ReportNumber(p, DecP);
}

QString ReportColumnNumber(double r, int FieldWidth, int DecP) {
  const QString shown = strffShowing(r, FieldWidth, DecP);
  const bool fits = !shown.contains(u'E') && shown.size() <= FieldWidth;
  return fits ? shown : FormatFloatFit(r, FieldWidth, ReportDigits);
}
