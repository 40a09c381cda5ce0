// Where a file reader stopped and why. A reader keeps the record of its last failure beside its
// result code, so that the message a user sees names the place: "wine.asc, line 17: a row has
// 12 values, the header says 13".
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

class QIODevice;

struct TReadFailure {
  int Line = 0;         // 1-based line of a text file; 0 where the format has no lines or it is unknown
  int Field = 0;        // 1-based field, value or column in that line; 0 when unknown
  int64_t Offset = -1;  // byte offset in a binary file; -1 when unknown
  QString Reason;       // the fault in words, e.g. "a row has 12 values, the header says 13"
  // What a read that went on noticed or changed beside a fault, one remark each (e.g. texts that
  // became one value); a record of remarks alone is not set.
  QStringList Remarks;

  bool IsSet() const { return Line > 0 || Offset >= 0 || !Reason.isEmpty(); }
  void Clear() { *this = TReadFailure(); }
};

// A failure at a line (and field) of a text file.
TReadFailure TextReadFailure(int line, int field, const QString &reason);
// A failure at a byte offset of a binary file.
TReadFailure BinaryReadFailure(int64_t offset, const QString &reason);

// "<file name>, line 17, field 3: <reason>" ("byte 40" for binary files); the file name alone
// (no folder). Parts the record lacks are left out; an empty record gives an empty text.
QString ReadFailureText(const QString &fileName, const TReadFailure &failure);

// A text found in a file, for a reason: in double quotes, control characters as blanks, cut to
// 40 characters ("..." marks the cut).
QString QuotedFound(const QString &text);

// Places in text files, found again only when a reader fails. Words are runs of characters above
// the blank; a text in double quotes counts as one word.
int CountWords(QByteArrayView text);
// The failure at the word that starts at or after offset (the end of the text when none does):
// its line and, when WithField, its place among the words of that line.
TReadFailure TextReadFailureAt(QByteArrayView text, int64_t offset, const QString &reason,
                               bool WithField = true);
TReadFailure TextReadFailureAt(QStringView text, int64_t offset, const QString &reason,
                               bool WithField = true);
// The same for the contents of a file, read again; the byte offset alone when it cannot be read.
TReadFailure FileReadFailureAt(const QString &FName, int64_t offset, const QString &reason,
                               bool WithField = true);
// The same for a device that can seek (its position is kept); the byte offset alone for others.
TReadFailure DeviceReadFailureAt(QIODevice &device, int64_t offset, const QString &reason,
                                 bool WithField = true);
