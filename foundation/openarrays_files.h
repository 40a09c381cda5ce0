// Plain [column][row] tables in the binary matrix file (the same file TMatrix::SaveBinary writes)
// and in a small text form with a comment line.
#pragma once

#include "foundation/basetypes.h"

#include <QString>

struct TReadFailure;

// The result codes of LoadMatrixBin.
enum TMatrixBinResult : int {
  lmbOK = 0,
  lmbRefused = -1,    // a layer or time-slot count, or (CheckFormat) a format other than 1
  lmbUnreadable = -2  // unreadable, negative or too large counts, or shorter than announced
};

// Columns as many as Data has, rows as its first column (shorter columns are filled up with 0);
// the data ID cut to 255 characters. False, leaving any previous file as it was, for an empty
// table or when the file cannot be written.
bool SaveMatrixBin(const QString &FName, const TDouble2DArray &Data, const QString &DataID);

// A TMatrixBinResult: lmbOK read; lmbRefused header refused (a layer or time-slot count, or with
// CheckFormat a format other than 1); lmbUnreadable the file cannot be read, its counts are
// negative or too large, or it is shorter than they announce. Mat and DataID change only on
// lmbOK. Cells of format 2 read as doubles when CheckFormat is false. failure (when given)
// receives the place and the reason of a failure, or is cleared.
int LoadMatrixBin(const QString &FName, TDouble2DArray &Mat, QString &DataID, bool CheckFormat,
                  TReadFailure *failure = nullptr);

// Lines "1", the comment without control characters, "<columns> <rows>", then one line per row of
// 23-character scientific values, each followed by a blank; CR LF line ends. 0 written; -1 empty
// Data or FName (nothing touched); -2 the file could not be written (a previous file stays).
int WriteMatrixTextFile(const QString &FName, const TDouble2DArray &Data, const QString &Comment);
