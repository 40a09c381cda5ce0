// Pieces shared by the file readers and writers of the containers: numbers read in free format
// from an 8-bit text file, names of ASC files, the ASC header lines, custom-data escaping, size
// checks and the reals of stream blocks.
#pragma once

#include "foundation/extended80.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QIODevice;
class TTextFile;
class TTextWriter;

// Skips every character up to code 32, then takes at most 64 characters above it and converts
// them with "." and an optional exponent. At the end of the file the value is 0 and the result
// true; a token that does not convert is consumed and gives false (value unchanged).
bool ReadTextReal(TTextFile &F, double &value);
// The same for a decimal integer in the 32-bit range; the end of the file gives 0.
bool ReadTextInt(TTextFile &F, int &value);

// Consumes one name of an ASC file: a blank-delimited word or a text in double quotes.
void SkipASCName(TTextFile &F);
// A cell word of an ASC file: "NAN" and "###" are missing values (NaN); anything else must be a
// number with "." and an optional exponent (false otherwise, value unchanged).
bool ASCWordToReal(const QString &word, double &value);
// The layout an ASC header announces.
struct TASCLayout {
  int NFeat = 0;
  int NObj = 0;
  bool ClInf = false;
  bool NamFeat = false;
  bool NamObj = false;
  bool NominalVars = false;
};
// Reads the header (Comment receives line 1) and leaves F open behind it: 0, -8 the file does not
// exist, the header reader's codes -1..-4, or -2 when the file cannot hold the announced cells.
int OpenASCFile(const QString &FName, QString &Comment, TASCLayout &layout, TTextFile &F);
// Skips the column names, then reads the rows, handing each cell to store(column, row, value):
// 0, -5 a row attribute that is not a number, -6 a cell that is not a number; lastRow is the
// row being read when it ended.
int ReadASCBody(TTextFile &F, const TASCLayout &layout, int &lastRow,
                const std::function<void(int, int, double)> &store);
// Lines 1 to 4: the comment on one line (DefaultTitle when empty), the counts, the four flags,
// all FALSE.
void WriteASCHeader(TTextWriter &out, const QString &Comment, const QString &DefaultTitle,
                    int NCols, int NRows);

// The length of a file, 0 when it cannot be found.
int64_t FileLength(const QString &FName);
// True when count values (at least one character each) can stand in a file of fileLength bytes
// and count stays below the limit of cells read from files.
bool CountFitsFile(int64_t count, int64_t fileLength);

// EncodeHTMLEntities, and control characters as numeric references, so that a custom-data key
// or value, or an XML data ID, stays on its line; DecodeHTMLEntities reverses both.
QString EncodeForOneLine(const QString &text);

// Appends n reals of the given width.
void AppendReals(QByteArray &bytes, const double *values, int64_t n, TRealWidth width);
// The real at p (width bytes).
double RealAt(const char *p, TRealWidth width);
// Reads up to count reals into dest (resized to what was read); the number read.
int64_t ReadReals(QIODevice &stream, std::vector<double> &dest, int64_t count, TRealWidth width);
// A bound of a stream block: a real rounded to the nearest integer (halves to even). False when
// it cannot be read or is no finite value in the 32-bit range.
bool ReadStreamBound(QIODevice &stream, TRealWidth width, int &value);
// True when count reals of width bytes are a sane amount and (for a device with a size) stand
// between the position and the end.
bool StreamHolds(const QIODevice &stream, int64_t count, TRealWidth width);
