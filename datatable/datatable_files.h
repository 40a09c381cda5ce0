// Helpers shared by the table's file formats: whole-field number reading on bytes and a
// buffered Windows-1252 line writer.
#pragma once

#include "foundation/declaredsize.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class QIODevice;
class TDataTable;

// Data, cell states, attributes, names and setup, in this order (the readers' announcement).
void AnnounceEveryPart(TDataTable &t);

// The most cells a table file may declare or need; readers refuse larger ones before allocating.
inline constexpr int64_t MaxFileCells = int64_t(1) << 28;

// The storage of a table of cols x rows: values, states, and the records of columns and rows.
TDeclaredStorage TableStorage(int64_t cols, int64_t rows);

// True when the bytes [b, e) are one number of the program's syntax (blanks before, sign,
// digits, decimal separator of DecPChar, exponent) followed by blanks only; Value receives it.
bool ParseWholeNumber(const char *b, const char *e, int DecPChar, double &Value);

// ParseWholeNumber, and the forms the data-file writers give the infinities and NaN ("+Inf",
// "-Inf", "Nan"), blanks around them allowed.
bool ParseCellNumber(const char *b, const char *e, int DecPChar, double &Value);

// Collects lines, each ended by CR LF, as Windows-1252 (or UTF-8) and writes them in large
// blocks.
class TLineWriter {
 public:
  explicit TLineWriter(QIODevice &Out, bool Utf8 = false) : FOut(Out), FUtf8(Utf8) {}
  void Line(const QString &Text);
  // False when any write failed.
  bool Flush();

 private:
  QIODevice &FOut;
  bool FUtf8;
  QByteArray FBuf;
  bool FOk = true;
};

// An optionally signed decimal integer, blanks around it allowed; false for anything else or a
// value beyond 32 bits.
bool StrictInt(const QString &Text, int &Value);

// "Unknown", "Nominal", "Ordinal", "Interval", "Ratio" by TMScaleType ordinal; "Unknown" for
// values outside.
QString ScaleName(int ScaleType);

// Whether a column has another scale than interval (the files then list the scales).
bool HasNonIntervalColumn(const TDataTable &t);
