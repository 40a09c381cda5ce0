// The result codes of the readers of ASC files (header reader, data table, matrices, vectors),
// whose numbers callers and scripts keep, and the places of their failures.
#pragma once

enum TASCResult : int {
  ascOK = 0,
  ascBadColumnCount = -1,   // header line 2: no whole number above 0 (or more than the data hold)
  ascBadRowCount = -2,      // header line 3: no whole number above 0 (or more than the data hold)
  ascBadFlag = -3,          // header line 4: a flag that is neither TRUE nor FALSE
  ascNotOpened = -4,        // the file cannot be opened
  ascBadRowAttribute = -5,  // a row attribute that is not a number
  ascBadCell = -6,          // a cell that is not a number nor a marker
  ascNoClipboardText = -7,  // tables: the clipboard holds no text
  ascNotOneColumn = -7,     // vectors: the file has more than one column
  ascNoFile = -8,           // the file does not exist
  ascBadVarTypes = -9       // tables: a damaged or unended <VARTYPES> block
};

#include "foundation/readfailure.h"

// The failure of a row value of an ASC body (text from its start; rows of leading values, the
// attribute and the name, then columns cells) that failed at the word at or after offset at:
// "<what> is "x", expected <expected>", or "the data end inside row <row> of <rows>". When the
// rows stand one to a line, a short or long row makes a later word fail: the first line from
// bodyStart on, up to the failing one, whose words do not make a row is then named instead,
// "a row has 12 values, the header says 13" (lines without words are passed over).
TReadFailure ASCValueFailure(QByteArrayView text, int64_t bodyStart, int64_t at, int leading,
                             int columns, int row, int rows, const QString &what,
                             const QString &expected);
// The same for a file, read again (offsets are its bytes).
TReadFailure ASCValueFailure(const QString &FName, int64_t bodyStart, int64_t at, int leading,
                             int columns, int row, int rows, const QString &what,
                             const QString &expected);
