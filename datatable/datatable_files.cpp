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
#include <utility>

namespace {
constexpr qsizetype BlockSize = 1 << 20;
constexpr double MaxMagnitude = 1.7e308;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The plain shapes of a number go through from_chars; anything unusual through the scanner.
bool FastNumber(const char *b, const char *e, char sep, double &Value) {
  while (b < e && *b == ' ') ++b;
  while (e > b && e[-1] == ' ') --e;
  if (b == e || e - b > 60) return false;
  char buf[64];
  int n = 0;
  const char *p = b;
  if (*p == '+' || *p == '-') {
    if (*p == '-') buf[n++] = '-';
    ++p;
  }
  int digits = 0;
  for (; p < e && IsDigit(*p); ++p, ++digits) buf[n++] = *p;
  if (p < e && *p == sep) {
    buf[n++] = '.';
    for (++p; p < e && IsDigit(*p); ++p, ++digits) buf[n++] = *p;
  }
  if (digits == 0) return false;
  if (p < e && (*p == 'e' || *p == 'E')) {
    buf[n++] = 'e';
    ++p;
    if (p < e && (*p == '+' || *p == '-')) buf[n++] = *p++;
    int expDigits = 0;
    for (; p < e && IsDigit(*p); ++p, ++expDigits) buf[n++] = *p;
    if (expDigits == 0 || expDigits > 3) return false;
  }
  if (p != e) return false;
  const auto [end, ec] = std::from_chars(buf, buf + n, Value);
  return ec == std::errc() && end == buf + n && std::fabs(Value) <= MaxMagnitude;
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
  // the value matrix keeps at least one column and one row
  storage.Arrays({std::max<int64_t>(cols, 1), std::max<int64_t>(rows, 1)}, sizeof(double))
      .Arrays({cols, rows}, sizeof(uint8_t))
      .Records(cols, sizeof(TVTypeSpec) + sizeof(TDTNameBuf) + sizeof(int))
      .Records(rows, sizeof(TDTNameBuf) + sizeof(int));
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
  FBuf += EncodeWin1252(Text);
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
  std::swap(FColName, Other.FColName);
  std::swap(FRowName, Other.FRowName);
  std::swap(FNrOfCols, Other.FNrOfCols);
  std::swap(FNrOfRows, Other.FNrOfRows);
  std::swap(FNumericData->Mat, Other.FNumericData->Mat);
  FNumericData->SetMatExtentsAfterExternalMatChange();
  Other.FNumericData->SetMatExtentsAfterExternalMatChange();
}
