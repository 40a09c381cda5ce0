// The failure places of ASC bodies.
#include "foundation/ascresult.h"

#include "foundation/codepage1252.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

// Turns a failed read of an ASC body into a place and a reason. The file form of ASCValueFailure
// reads the bytes again and passes them to the text form, which words the reason from what stands
// at the failing offset. ASCBodyFailure then looks for a line, up to the failing one, whose word
// count does not fit the header, and reports that instead, since one missing value shifts all
// later ones.
TReadFailure ASCBodyFailure(QByteArrayView text, int64_t bodyStart, int64_t at, int leading,
                            int columns, const QString &reason) {
  const TReadFailure word = TextReadFailureAt(text, at, reason);
  const qsizetype n = text.size();
  // Clamped because the text can be shorter than the offset: a file that cannot be reopened
  // arrives here empty.
  qsizetype p = qsizetype(std::clamp<int64_t>(bodyStart, 0, n));
  for (int line = 1 + int(std::count(text.begin(), text.begin() + p, '\n'));
       p < n && line <= word.Line; ++line) {
    const char *b = text.data() + p;
    const char *lf = static_cast<const char *>(std::memchr(b, '\n', size_t(n - p)));
    const qsizetype len = lf ? lf - b : n - p;
    const int words = CountWords(QByteArrayView(b, len));
    // With 2 leading words and 13 columns a line needs 15 words; one with 14 is reported as having
    // 12 values.
    if (words != 0 && words != leading + columns) {
      const int values = std::max(words - leading, 0);
      return TextReadFailure(
          line, 0,
          QStringLiteral("a row has %1 %2, the header says %3")
              .arg(values)
              .arg(values == 1 ? QStringLiteral("value") : QStringLiteral("values"))
              .arg(columns));
    }
    // After a last line without line feed this gives n + 1, which also ends the loop.
    p += len + 1;
  }
  return word;
}

// The word at or after offset, quoted; empty at the end of the text.
QString ASCWordAt(QByteArrayView text, int64_t offset) {
  // Bytes up to 32 count as blanks; the unsigned casts keep letters above 127 from looking
  // negative and being skipped as blanks.
  qsizetype p = qsizetype(std::clamp<int64_t>(offset, 0, text.size()));
  while (p < text.size() && uint8_t(text[p]) <= 32) ++p;
  qsizetype e = p;
  while (e < text.size() && uint8_t(text[e]) > 32) ++e;
  return p == e ? QString() : QuotedFound(DecodeWin1252(text.sliced(p, e - p)));
}

}  // namespace

TReadFailure ASCValueFailure(QByteArrayView text, int64_t bodyStart, int64_t at, int leading,
                             int columns, int row, int rows, const QString &what,
                             const QString &expected) {
  const QString found = ASCWordAt(text, at);
  const QString reason = found.isEmpty()
                             ? QStringLiteral("the data end inside row %1 of %2").arg(row).arg(rows)
                             : QStringLiteral("%1 is %2, expected %3").arg(what, found, expected);
  return ASCBodyFailure(text, bodyStart, at, leading, columns, reason);
}

TReadFailure ASCValueFailure(const QString &FName, int64_t bodyStart, int64_t at, int leading,
                             int columns, int row, int rows, const QString &what,
                             const QString &expected) {
  QFile file(FName);
  const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  return ASCValueFailure(QByteArrayView(bytes), bodyStart, at, leading, columns, row, rows, what,
                         expected);
}
