// Pieces shared by the file readers and writers of the containers: numbers read in free format
// from an 8-bit text file, names of ASC files, the ASC header lines, custom-data escaping, size
// checks and the reals of stream blocks.
#pragma once

#include "foundation/ascresult.h"
#include "foundation/basetypes.h"
#include "foundation/declaredsize.h"
#include "foundation/errors.h"
#include "foundation/extended80.h"
#include "foundation/matrixbinfile.h"
#include "foundation/textfile.h"
#include "foundation/textwriter.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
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
// Reads the header (Comment receives line 1) and leaves F open behind it: ascOK, ascNoFile, the
// header reader's codes, or ascBadRowCount when the file cannot hold the announced cells.
// failure receives the place and the reason of any other code.
int OpenASCFile(const QString &FName, QString &Comment, TASCLayout &layout, TTextFile &F,
                TReadFailure &failure);
// Skips the column names, then reads the rows, handing each cell to store(column, row, value):
// ascOK, ascBadRowAttribute, ascBadCell (failure then tells where); lastRow is the row being
// read when it ended.
int ReadASCBody(TTextFile &F, const TASCLayout &layout, int &lastRow,
                const std::function<void(int, int, double)> &store, TReadFailure &failure);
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

// The number of cells of the block lo1..hi1 x lo2..hi2 (0 for a reversed range; the largest
// int64_t when the count does not fit).
int64_t BlockCells(int lo1, int hi1, int lo2, int hi2);

// The reasons of the block readers (text block file, stream block). The bounds come in the order
// LoR, HiR, LoC, HiC; k counts them from 0.
QString BlockBoundNotRead(int k);
QString BlockTooLarge(int64_t cells);
QString BlockMisfit(int HiR, int HiC, int NrOfRows, int NrOfColumns);
// The failure of a file that cannot be opened.
TReadFailure FileNotOpened();
// The failures of a stream block reader without a stream, and of a stream that ends inside the
// cells (at its position).
TReadFailure NoStream();
TReadFailure StreamEndsInCells(const QIODevice &stream);

// The block "<CUSTDATA>", one line "<key>value</key>" per key (keys and values escaped),
// "</CUSTDATA>".
void WriteCustData(TTextWriter &out, const TStr2DArray &CustData);
// The pairs of the block behind the rows (two entries, keys and values), empty without a block.
TStr2DArray ReadCustData(TTextFile &F);

// Resize of a matrix for a reader to a size declared by a source of sourceBytes bytes: false
// when the source cannot vouch for the storage (declaredsize.h) or it cannot be had. Counts
// below 1 leave the matrix as it is.
template <class M>
bool ResizeFromFile(M &m, int Nc, int Nr, int64_t sourceBytes) {
  const int64_t cellBytes = sizeof(m.GetVal(1, 1));
  if (!TDeclaredStorage()
           .Arrays({std::max(Nc, 0), std::max(Nr, 0)}, cellBytes)
           .FitsSource(sourceBytes))
    return false;
  try {
    m.Resize(Nc, Nr);
  } catch (const EQKTError &) {
    return false;
  }
  return true;
}

// Writes an ASC file of an nc x nr matrix: the header (DefaultTitle when Comment is empty), one
// line per row with a tab before each cellText(c, r) (1-based), and the custom-data block when
// CustData has two rows and keys. 0, -1 the file was not written, -2 CustData has entries but not
// exactly two rows.
template <class CellText>
int WriteASCFile(const QString &FName, const QString &Comment, const QString &DefaultTitle, int nc,
                 int nr, const TStr2DArray &CustData, CellText &&cellText) {
  const bool saved = SaveTextFile(FName, [&](TTextWriter &out) {
    WriteASCHeader(out, Comment, DefaultTitle, nc, nr);
    QString line;
    for (int r = 1; r <= nr; ++r) {
      line.clear();
      for (int c = 1; c <= nc; ++c) line += u'\t' + cellText(c, r);
      out.WriteLn(line);
    }
    if (CustData.size() == 2 && !CustData[0].empty()) WriteCustData(out, CustData);
  });
  if (!saved) return -1;
  return (!CustData.empty() && CustData.size() != 2) ? -2 : 0;
}

// The failure of a size from a header that cannot be had.
TReadFailure ASCSizeFailure(const TASCLayout &layout);

// Reads an ASC file into m (sized to the header, then to the rows read), handing each cell to
// store(c, r, value); CustData (when given) receives the custom-data block. The codes of
// OpenASCFile and ReadASCBody; failure receives the place of a failure, or is cleared.
template <class M, class Store>
int ReadASCFile(M &m, const QString &FName, QString &Comment, TStr2DArray *CustData,
                TReadFailure &failure, Store &&store) {
  failure.Clear();
  TASCLayout layout;
  TTextFile F;
  const int opened = OpenASCFile(FName, Comment, layout, F, failure);
  if (opened != ascOK) return opened;
  if (!ResizeFromFile(m, layout.NFeat, layout.NObj, FileLength(FName))) {
    failure = ASCSizeFailure(layout);
    return ascBadRowCount;
  }
  int lastRow = 0;
  const int result = ReadASCBody(F, layout, lastRow, store, failure);
  m.SetNrOfRows(result != ascOK ? lastRow : layout.NObj);
  m.SetNrOfColumns(layout.NFeat);
  if (CustData) *CustData = ReadCustData(F);
  return result;
}

// Reads a text block file ("LoR HiR", "LoC HiC", then the values row by row) into m, resized to
// HiC x HiR first when AdjustMatrixSize. readCell(F, c, r) reads and stores one value. True when
// the block fits m; OnChange and OnResize then (also when it does not fit). False without events
// for a file that cannot be opened, a bad header or a block the file cannot hold. failure
// receives the place and the reason of a false, or is cleared.
template <class M, class ReadCell>
bool ReadTextBlockFile(M &m, const QString &FileName, bool AdjustMatrixSize, TReadFailure &failure,
                       ReadCell &&readCell) {
  failure.Clear();
  TTextFile F;
  if (!F.Open(FileName)) {
    failure = FileNotOpened();
    return false;
  }
  int bounds[4] = {0, 0, 0, 0};
  for (int k = 0; k < 4; ++k) {
    const int64_t at = F.Pos();
    if (!ReadTextInt(F, bounds[k])) {
      F.Close();
      failure = FileReadFailureAt(FileName, at, BlockBoundNotRead(k));
      return false;
    }
  }
  const auto [LoR, HiR, LoC, HiC] = bounds;
  const int64_t cells = BlockCells(LoR, HiR, LoC, HiC);
  if (!CountFitsFile(cells, FileLength(FileName)) ||
      (AdjustMatrixSize && !ResizeFromFile(m, HiC, HiR, FileLength(FileName)))) {
    failure = TextReadFailure(1, 0, BlockTooLarge(cells));
    return false;
  }
  const bool result = m.NrOfRows() >= HiR && m.NrOfColumns() >= HiC;
  if (!result)
    failure = TextReadFailure(1, 0, BlockMisfit(HiR, HiC, m.NrOfRows(), m.NrOfColumns()));
  // a reversed range of columns would leave the rows to run empty
  if (result && cells > 0)
    for (int r = LoR; r <= HiR; ++r)
      for (int c = LoC; c <= HiC; ++c) readCell(F, c, r);
  m.Changed();
  m.Resized();
  return result;
}

// Writes a text block file: "LoR HiR", "LoC HiC", then one line per row with cellText(c, r) and a
// blank for each column. False when the file could not be written (the previous one is kept).
template <class CellText>
bool WriteTextBlockFile(const QString &FileName, int LoC, int LoR, int HiC, int HiR,
                        CellText &&cellText) {
  return SaveTextFile(FileName, [&](TTextWriter &out) {
    out.WriteLn(QStringLiteral("%1 %2").arg(LoR).arg(HiR));
    out.WriteLn(QStringLiteral("%1 %2").arg(LoC).arg(HiC));
    QString line;
    for (int r = LoR; r <= HiR; ++r) {
      line.clear();
      for (int c = LoC; c <= HiC; ++c) line += cellText(c, r) + u' ';
      out.WriteLn(line);
    }
  });
}
