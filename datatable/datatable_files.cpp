// The readers' content exchange and announcement, whole-field numbers and the buffered line writer.
#include "datatable/datatable_files.h"

#include "datatable/datatable.h"
#include "foundation/codepage1252.h"
#include "foundation/intoverflow.h"
#include "foundation/scanning.h"
#include "foundation/stringutils.h"
#include "matrix/matrix.h"

#include <QIODevice>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

namespace {
constexpr qsizetype BlockSize = 1 << 20;
constexpr double MaxMagnitude = 1.7e308;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The parts of a plain number: sign, the digits before and after the separator, the exponent;
// Mantissa is the value of all digits while there are at most 19.
struct TPlainNumber {
  bool Negative = false;
  uint64_t Mantissa = 0;
  const char *Int = nullptr, *IntEnd = nullptr, *Frac = nullptr, *FracEnd = nullptr;
  int Exponent = 0;
};

// False when [b, e) is no plain number (the exponent has at most three digits).
bool SplitPlainNumber(const char *b, const char *e, char sep, TPlainNumber &n) {
  while (b < e && *b == ' ') ++b;
  while (e > b && e[-1] == ' ') --e;
  if (b == e || e - b > 60) return false;
  const char *p = b;
  if (*p == '+' || *p == '-') n.Negative = *p++ == '-';
  n.Int = p;
  for (; p < e && IsDigit(*p); ++p) n.Mantissa = n.Mantissa * 10 + uint64_t(*p - '0');
  n.IntEnd = n.Frac = n.FracEnd = p;
  if (p < e && *p == sep) {
    n.Frac = ++p;
    for (; p < e && IsDigit(*p); ++p) n.Mantissa = n.Mantissa * 10 + uint64_t(*p - '0');
    n.FracEnd = p;
  }
  if (n.IntEnd == n.Int && n.FracEnd == n.Frac) return false;
  if (p < e && (*p == 'e' || *p == 'E')) {
    ++p;
    const bool negative = p < e && *p == '-';
    if (p < e && (*p == '+' || *p == '-')) ++p;
    const char *digits = p;
    for (; p < e && IsDigit(*p); ++p) n.Exponent = n.Exponent * 10 + (*p - '0');
    if (p == digits || p - digits > 3) return false;
    if (negative) n.Exponent = -n.Exponent;
  }
  return p == e;
}

// Up to 19 digits whose value stays below 2^53, times a power of ten up to 10^22 either way:
// both are exact doubles, so one multiplication or division rounds exactly as from_chars does.
bool ExactNumber(const TPlainNumber &n, double &Value) {
  if ((n.IntEnd - n.Int) + (n.FracEnd - n.Frac) > 19) return false;
  const uint64_t m = n.Mantissa;
  const int e10 = n.Exponent - int(n.FracEnd - n.Frac);
  if (m > (uint64_t(1) << 53) || e10 < -22 || e10 > 22) return false;
  static constexpr double Powers[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const double v = e10 < 0 ? double(m) / Powers[-e10] : double(m) * Powers[e10];
  Value = n.Negative ? -v : v;
  return true;
}

// The plain shapes of a number: exactly when they allow it, through from_chars otherwise;
// anything unusual goes through the scanner.
bool FastNumber(const char *b, const char *e, char sep, double &Value) {
  TPlainNumber n;
  if (!SplitPlainNumber(b, e, sep, n)) return false;
  if (ExactNumber(n, Value)) return true;
  char buf[80];
  int k = 0;
  if (n.Negative) buf[k++] = '-';
  for (const char *p = n.Int; p < n.IntEnd; ++p) buf[k++] = *p;
  buf[k++] = '.';
  for (const char *p = n.Frac; p < n.FracEnd; ++p) buf[k++] = *p;
  buf[k++] = 'e';
  k = int(std::to_chars(buf + k, buf + sizeof buf, n.Exponent).ptr - buf);
  const auto [end, ec] = std::from_chars(buf, buf + k, Value);
  return ec == std::errc() && end == buf + k && std::fabs(Value) <= MaxMagnitude;
}
}  // namespace

bool ParseWholeNumber(const char *b, const char *e, int DecPChar, double &Value) {
  const char sep = DecPChar == dsComma ? ',' : '.';
  if (DecPChar != dsBoth && FastNumber(b, e, sep, Value)) return true;
  if (DecPChar == dsBoth && (FastNumber(b, e, '.', Value) || FastNumber(b, e, ',', Value)))
    return true;
  const QString text = DecodeWin1252(QByteArrayView(b, e - b));
  if (!IsValidNumber(text, true, uint8_t(DecPChar))) return false;
  int pos = 1;
  Value = ScanNumberAt(text, true, DecPChar, pos);
  for (qsizetype i = pos - 1; i < text.size(); ++i)
    if (text[i] != u' ') return false;
  return true;
}

bool ParseCellNumber(const char *b, const char *e, int DecPChar, double &Value) {
  const char *tb = b, *te = e;
  while (tb < te && *tb == ' ') ++tb;
  while (te > tb && te[-1] == ' ') --te;
  const std::string_view w(tb, size_t(te - tb));
  if (w == "+Inf" || w == "-Inf") {
    Value = w[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    return true;
  }
  if (w == "Nan") {
    Value = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  return ParseWholeNumber(b, e, DecPChar, Value);
}

bool StrictInt(const QString &Text, int &Value) {
  const QString t = StripLTBlanks(Text);
  if (!IsValidInteger(t)) return false;
  int pos = 1;
  try {
    Value = ScanIntAt(t, pos);
  } catch (const EIntOverflow &) {
    return false;
  }
  return true;
}

TDeclaredStorage TableStorage(int64_t cols, int64_t rows) {
  TDeclaredStorage storage;
  // The value matrix keeps at least one column and one row; the names count at the widest
  // records, as a file's names may all be of the longest length.
  storage.Arrays({std::max<int64_t>(cols, 1), std::max<int64_t>(rows, 1)}, sizeof(double))
      .Arrays({cols, rows}, sizeof(uint8_t))
      .Records(cols, sizeof(TVTypeSpec) + sizeof(TNameColumn::TRecord) + sizeof(int))
      .Records(rows, sizeof(TNameColumn::TRecord) + sizeof(int));
  return storage;
}

QString ScaleName(int ScaleType) {
  static const QString names[] = {QStringLiteral("Unknown"), QStringLiteral("Nominal"),
                                  QStringLiteral("Ordinal"), QStringLiteral("Interval"),
                                  QStringLiteral("Ratio")};
  return ScaleType >= 0 && ScaleType <= 4 ? names[ScaleType] : names[0];
}

bool HasNonIntervalColumn(const TDataTable &t) {
  for (int c = 1; c <= t.NrOfColumns(); ++c)
    if (t.MScaleType(c) != stInterval) return true;
  return false;
}

void TLineWriter::Line(const QString &Text) {
  FBuf += FUtf8 ? Text.toUtf8() : EncodeWin1252(Text);
  FBuf += "\r\n";
  if (FBuf.size() >= BlockSize) Flush();
}

bool TLineWriter::Flush() {
  if (FOk && !FBuf.isEmpty()) FOk = FOut.write(FBuf) == FBuf.size();
  FBuf.clear();
  return FOk;
}

void AnnounceEveryPart(TDataTable &t) {
  t.ChangedData();
  t.ChangedCellStates();
  t.ChangedAttrib();
  t.ChangedNames();
  t.ChangedSetup();
}

void TDataTable::SwapContents(TDataTable &Other) {
  std::swap(FComment, Other.FComment);
  std::swap(FRowAtt, Other.FRowAtt);
  std::swap(FColAtt, Other.FColAtt);
  std::swap(FVType, Other.FVType);
  std::swap(FCState, Other.FCState);
  swap(FColName, Other.FColName);
  swap(FRowName, Other.FRowName);
  std::swap(FNrOfCols, Other.FNrOfCols);
  std::swap(FNrOfRows, Other.FNrOfRows);
  std::swap(FNumericData->Mat, Other.FNumericData->Mat);
  FNumericData->SetMatExtentsAfterExternalMatChange();
  Other.FNumericData->SetMatExtentsAfterExternalMatChange();
}
