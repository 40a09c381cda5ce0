// Where a file reader stopped and why. A reader keeps the record of its last failure beside its
// result code, so that the message a user sees names the place: "wine.asc, line 17: a row has
// 12 values, the header says 13".
#pragma once

#include <QString>

#include <cstdint>

struct TReadFailure {
  int Line = 0;         // 1-based line of a text file; 0 where the format has no lines or it is unknown
  int Field = 0;        // 1-based field, value or column in that line; 0 when unknown
  int64_t Offset = -1;  // byte offset in a binary file; -1 when unknown
  QString Reason;       // the fault in words, e.g. "a row has 12 values, the header says 13"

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
