/*
 * Turns an offset into a line and field by scanning the text from its start, and builds failure
 * records and their message. The byte, string, file and device entry points meet in FailureAt,
 * which both text types share through CodeOf. A file that cannot be opened, or a device that
 * cannot seek, yields a record with the offset alone.
 */
#include "foundation/readfailure.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>

namespace {

constexpr qsizetype MaxFoundLength = 40;

uint32_t CodeOf(char c) {
  // Through uint8_t, because bytes above 127 would be negative where char is signed and then
  // convert to huge codes.
  return uint8_t(c);
}
uint32_t CodeOf(QChar c) {
  return c.unicode();
}

template <class Text>
int WordsIn(Text text, qsizetype from, qsizetype to) {
  int words = 0;
  bool inWord = false, quoted = false;
  for (qsizetype i = from; i < to; ++i) {
    const uint32_t c = CodeOf(text[i]);
    // A quote mark is itself above the blank, so both marks belong to the word and blanks between
    // them do not split it.
    if (c == '"') quoted = !quoted;
    const bool wordChar = quoted || c > 32;
    if (wordChar && !inWord) ++words;
    inWord = wordChar;
  }
  return words;
}

// The place of the word at or after offset; Text is a QByteArrayView or a QStringView.
template <class Text>
TReadFailure FailureAt(Text text, int64_t offset, const QString &reason, bool WithField) {
  const auto code = [&](qsizetype i) { return CodeOf(text[i]); };
  const qsizetype n = text.size();
  // An offset outside the text counts as its start or its end.
  qsizetype p = qsizetype(std::clamp<int64_t>(offset, 0, n));
  while (p < n && code(p) <= 32) ++p;
  const bool atEnd = p == n;
  // A failure at the end of a text that ends with a line end belongs to the last line.
  const qsizetype last = atEnd && p > 0 && code(p - 1) == '\n' ? p - 1 : p;
  int line = 1;
  qsizetype lineStart = 0;
  for (qsizetype i = 0; i < last; ++i)
    if (code(i) == '\n') {
      ++line;
      lineStart = i + 1;
    }
  // The words before p on its line, plus one: in "a b c" offset 4 gives 2 + 1 = 3. At the end of
  // the text no word is left to number, so the field stays 0.
  const int field = WithField && !atEnd ? WordsIn(text, lineStart, p) + 1 : 0;
  return TextReadFailure(line, field, reason);
}

}  // namespace

TReadFailure TextReadFailure(int line, int field, const QString &reason) {
  TReadFailure f;
  f.Line = line;
  f.Field = field;
  f.Reason = reason;
  return f;
}

TReadFailure BinaryReadFailure(int64_t offset, const QString &reason) {
  TReadFailure f;
  f.Offset = offset;
  f.Reason = reason;
  return f;
}

QString ReadFailureText(const QString &fileName, const TReadFailure &failure) {
  if (!failure.IsSet()) return QString();
  QStringList place;
  const QString name = QFileInfo(fileName).fileName();
  if (!name.isEmpty()) place << name;
  if (failure.Line > 0) place << QStringLiteral("line %1").arg(failure.Line);
  if (failure.Field > 0) place << QStringLiteral("field %1").arg(failure.Field);
  if (failure.Offset >= 0) place << QStringLiteral("byte %1").arg(failure.Offset);
  const QString where = place.join(QStringLiteral(", "));
  if (failure.Reason.isEmpty()) return where;
  return where.isEmpty() ? failure.Reason : where + QStringLiteral(": ") + failure.Reason;
}

QString QuotedFound(const QString &text) {
  QString shown = text.left(MaxFoundLength);
  for (QChar &c : shown)
    if (c.unicode() < 32) c = u' ';
  // Tests the full text, since shown is already cut: 41 characters give 40 and the dots.
  if (text.size() > MaxFoundLength) shown += QStringLiteral("...");
  return u'"' + shown + u'"';
}

int CountWords(QByteArrayView text) {
  return WordsIn(text, 0, text.size());
}

TReadFailure TextReadFailureAt(QByteArrayView text, int64_t offset, const QString &reason,
                               bool WithField) {
  return FailureAt(text, offset, reason, WithField);
}

TReadFailure TextReadFailureAt(QStringView text, int64_t offset, const QString &reason,
                               bool WithField) {
  return FailureAt(text, offset, reason, WithField);
}

TReadFailure FileReadFailureAt(const QString &FName, int64_t offset, const QString &reason,
                               bool WithField) {
  QFile file(FName);
  if (!file.open(QIODevice::ReadOnly)) return BinaryReadFailure(offset, reason);
  return TextReadFailureAt(QByteArrayView(file.readAll()), offset, reason, WithField);
}

TReadFailure DeviceReadFailureAt(QIODevice &device, int64_t offset, const QString &reason,
                                 bool WithField) {
  const qint64 pos = device.pos();
  if (device.isSequential() || !device.seek(0)) return BinaryReadFailure(offset, reason);
  const QByteArray bytes = device.readAll();
  // readAll has moved the device to its end, so the caller's position is put back.
  device.seek(pos);
  return TextReadFailureAt(QByteArrayView(bytes), offset, reason, WithField);
}
