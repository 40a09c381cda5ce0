// The check of a reader's failure record shared by the reader tests: its line, field and words of
// its reason.
#pragma once

#include "foundation/readfailure.h"

#include <QByteArray>

#include <gtest/gtest.h>

// A damaged text and where its reader must fail: the code, line, field and words of the reason.
struct TFaultCase {
  const char *name;
  QByteArray text;
  int code, line, field;
  const char *reason;
};

// Success when failure is at line and field (0: none) and its reason contains reason.
inline ::testing::AssertionResult FailsAt(const TReadFailure &failure, int line, int field,
                                          const char *reason) {
  if (failure.Line == line && failure.Field == field &&
      failure.Reason.contains(QLatin1String(reason)))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "line " << failure.Line << ", field " << failure.Field << ": \""
         << failure.Reason.toStdString() << "\"; expected line " << line << ", field " << field
         << ", a reason with \"" << reason << "\"";
}

// The same for a binary file: the byte offset instead of line and field.
inline ::testing::AssertionResult FailsAtByte(const TReadFailure &failure, int64_t offset,
                                              const char *reason) {
  if (failure.Line == 0 && failure.Offset == offset &&
      failure.Reason.contains(QLatin1String(reason)))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "byte " << failure.Offset << ", line " << failure.Line << ": \""
         << failure.Reason.toStdString() << "\"; expected byte " << offset << ", a reason with \""
         << reason << "\"";
}
