// TMatrix: the program's matrix of reals, cells (column, row) from 1, stored column by column.
#pragma once

#include "foundation/basetypes.h"
#include "foundation/extended80.h"
#include "matrix/vectorcore.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>

class QBuffer;
class QFile;
class QIODevice;
class TTextFile;
class TVector;

using TOnCalcDistanceEvent =
    std::function<void(QObject *Sender, int Row1, int Row2, double &Distance)>;

// Mat[c-1][r-1] is the cell in column c, row r: each column is one contiguous run. Reads
// outside the size give 0, writes there do nothing; ranges are clamped instead of refused.
// Members are spread over matrix*.cpp by what they do.
class TMatrix : public QObject {
  Q_OBJECT

 public:
  explicit TMatrix(QObject *owner = nullptr);

  // ---- Files (matrixxml.cpp, matrixbinary.cpp, matrixtext.cpp) ----
  // Readers never throw: bad content gives false or the reader's code. Writers answer whether
  // everything was written; file saves replace the target only when complete.

  // XML element "matrix" (dim 2): only cells other than 0 and NaN are listed, values always
  // with "."; the data ID (DataID() when empty) is escaped. CreateHeader adds the declaration.
  bool WriteToXMLStream(QIODevice &OutStream, bool CreateHeader, const QString &DataID) const;
  bool WriteToOpenXMLFile(QFile &F, bool CreateHeader, const QString &DataID) const;
  bool SaveAsXMLFile(const QString &FName, const QString &DataID) const;
  // Reads the next matrix element of dim 2 (with the given id, compared without case, unless
  // DataID is empty) from the current position; the size applies with the first cell, cells not
  // listed keep their values. False when no element is found (nothing changes), or on an unknown
  // tag, a size beyond the file limit or the end of the input before "</matrix>" (cells read so
  // far stay). OnChange and OnResize fire once an element was found.
  bool ReadFromXMLStream(QIODevice &InStream, const QString &DataID);
  bool ReadFromOpenXMLFile(TTextFile &F, const QString &DataID);
  bool LoadFromXMLFile(const QString &FName, const QString &DataID);

  // Binary file of 4096-byte records (header, then the cells column by column as doubles);
  // OnPercentDone about a hundred times. False when the file cannot be written.
  bool SaveBinary(const QString &FName);
  // 0 read; -1 format is not 1; -2 a layer or time-slot count (wins over -1); -3 the counts are
  // not positive or too large, or the file is shorter than they announce or cannot be read;
  // -5 the file does not exist. The matrix is unchanged on -1, -2, -5 and on a bad header.
  int LoadBinary(const QString &FName);
  // False (outputs untouched) when the file is missing or shorter than a header; else the
  // outputs, and true when it is a file of doubles without layers or time slots.
  bool ReadBinaryHeader(const QString &FName, int &NrColumns, int &NrRows, QString &DataID,
                        int &Format) const;

  // Plain text block: "LoR HiR", "LoC HiC", then rows of strff(cell, Precision(1),
  // Precision(2)) each followed by a blank. Bounds are clamped; false when not written.
  bool StoreOnFile(int LoC, int LoR, int HiC, int HiR, const QString &FileName) const;
  // Reads that block; AdjustMatrixSize resizes to HiC x HiR first. False when the file cannot
  // be opened, its bounds do not read, the block does not fit the matrix or the bounds announce
  // more cells than the file can hold. Tokens that do not convert leave their cells unchanged.
  bool LoadFromFile(const QString &FileName, bool AdjustMatrixSize);
  // AutoDetect: a table of numbers, columns counted in the first line, rows as lines.
  bool LoadFromFile(const QString &FileName, bool AdjustMatrixSize, bool AutoDetect);

  // ASC file: 0 written, -1 not written; -2 CustData has entries but not exactly two (the
  // matrix part is written all the same). Keys and values of the custom data are escaped.
  int ExportAsASC(const QString &FName, int Precision, const QString &Comment) const;
  int ExportAsASC(const QString &FName, int Precision, const QString &Comment,
                  const TStr2DArray &CustData) const;
  // 0 read; -1..-4 the header reader's codes (-2 also for a row count the file cannot hold);
  // -5 a row attribute that is not a number; -6 a cell that is not a number ("NAN" and "###"
  // read as NaN); -8 the file does not exist. After -5 or -6 the rows up to the failing one
  // stay. CustData receives the decoded custom-data pairs (keys in lower case).
  int ImportASC(const QString &FName, QString &Comment);
  int ImportASC(const QString &FName, QString &Comment, TStr2DArray &CustData);

  // Stream block: LoR, HiR, LoC, HiC, then the cells row by row, all reals of Width bytes.
  // The QBuffer form creates an open buffer (owned by the caller) when OutStream is nullptr;
  // the other form refuses nullptr. False when not every byte was written.
  bool SaveToStream(QBuffer *&OutStream, int LoC, int LoR, int HiC, int HiR,
                    TRealWidth Width = rwDouble) const;
  bool SaveToStream(QIODevice *OutStream, int LoC, int LoR, int HiC, int HiR,
                    TRealWidth Width = rwDouble) const;
  // False without events for nullptr, bounds that do not read or a block larger than the rest
  // of the stream; false after the events when the block does not fit the matrix.
  bool LoadFromStream(QIODevice *InStream, bool AdjustMatrixSize, TRealWidth Width = rwDouble);
  // ---- end of files ----

  // Public storage. A caller that replaces or resizes it calls
  // SetMatExtentsAfterExternalMatChange() before anything else.
  TDouble2DArray Mat;

  TNotifyEvent OnChange;
  TNotifyEvent OnResize;
  TSortExchgEvent OnSortExchange;
  TOnCalcDistanceEvent OnCalcDistance;
  TOnPercentDoneEvent OnPercentDone;

  int NrOfColumns() const { return FNCol; }
  int NrOfRows() const { return FNRow; }
  // Resize with the other count kept; 0 and negative values change nothing.
  void SetNrOfColumns(int Value);
  void SetNrOfRows(int Value);
  const QString &DataID() const { return FDataID; }
  void SetDataID(const QString &Value) { FDataID = Value; }

  double GetVal(int Nc, int Nr) const { return InRange(Nc, Nr) ? Mat[Nc - 1][Nr - 1] : 0.0; }
  // Stores and fires OnChange inside the matrix; nothing outside.
  void SetVal(int Nc, int Nr, double Value) {
    if (!InRange(Nc, Nr)) return;
    Mat[Nc - 1][Nr - 1] = Value;
    Changed();
  }
  double Elem(int Nc, int Nr) const { return GetVal(Nc, Nr); }
  void SetElem(int Nc, int Nr, double Value) { SetVal(Nc, Nr, Value); }

  // ix 1 (or less): field width; ix 2 (or more): decimal places, -1 for the exponent form.
  int GetFPrecis(int ix) const { return FPrecis[ix > 1 ? 1 : 0]; }
  // Clamped to -1..25.
  void SetFPrecis(int ix, int value);
  int Precision(int ix) const { return GetFPrecis(ix); }
  void SetPrecision(int ix, int value) { SetFPrecis(ix, value); }

  void Changed();
  void Resized();

  // Keeps the cells inside both sizes, new cells are 0; OnChange then OnResize. False for a
  // count below 1 or the current size. Raises EQKTMatrixError "not enough memory on heap"
  // when the storage cannot be had (the matrix is unchanged).
  bool Resize(int Nc, int Nr);
  // Resize, then (only when it resized) clear every cell.
  bool ResizeAndClear(int Nc, int Nr);
  // Takes the counts from Mat (its column count, the length of its first column); no event.
  void SetMatExtentsAfterExternalMatChange();

  // (0, 0) selects all; other bounds are clamped and put in order. -1 when a bound was
  // clamped; the row form also counts an exchange of reversed bounds.
  int MakeValidColRange(int &LowCol, int &HighCol) const;
  int MakeValidRowRange(int &LowRow, int &HighRow) const;

  // Complete copy of another TMatrix (size, cells, DataID, precision, all five events); no
  // event. Any other source raises std::invalid_argument.
  void Assign(const QObject *Source);
  void AssignTo(QObject *Dest) const;
  // Size and cells only; nothing for nullptr.
  void Clone(const TMatrix *MatSource);
  // One CRC-32 register per byte of a double over all cells, 64 hex digits; empty for no cells.
  QString CRCofData() const;

  // False when the index is outside or only one column (row) is left.
  bool RemoveColumn(int col);
  bool RemoveRow(int row);
  // Indices must lie inside the matrix.
  void ExchangeColumns(int c1, int c2);
  void ExchangeRows(int r1, int r2);
  void MirrorColumns();
  void MirrorRows();

  // Fills write the columns directly and fire OnChange once.
  void Fill(double value);
  void Fill(int LowCol, int HighCol, int LowRow, int HighRow, double value);
  void FillDiag(double value);
  // One draw per cell, column by column, rows fastest.
  void FillRandomUniform(double RangeLow, double RangeHigh);
  void FillRandomUniform(int LowCol, int HighCol, int LowRow, int HighRow, double RangeLow,
                         double RangeHigh);
  void FillRandomGauss(double Mean, double StdDev);
  void FillRandomGauss(int LowCol, int HighCol, int LowRow, int HighRow, double Mean,
                       double StdDev);
  // A running sum from Offset in steps of Diff, column by column, rows fastest; fires nothing.
  void FillSerial(double Offset, double Diff);

  // Copies into the matrix write the cells that fall inside it and fire OnChange once.
  // Source block bounds are clamped into the source ((0, 0) selects its first column/row).
  void CopyFrom(const TMatrix *MatSource, int SourceColLo, int SourceRowLo, int SourceColHi,
                int SourceRowHi, int DestCol, int DestRow);
  // dimX along a row, dimY down a column, dimL and dimT copy nothing.
  void CopyFromVec(TDims Dim, const TVector *Src, int FirstElem, int LastElem, int DestCol,
                   int DestRow);
  void CopyFromVec(const TVector *Src, int FirstElem, int LastElem, int DestCol, int DestRow);
  void CopyFromVec(const TVector *Src, int FirstElem, int LastElem, int DestCol, int DestRow,
                   bool AsColumn);
  // Array index 0 lands on (Col, Row). 0, or -1 empty array, -4 bad range, -5 (Col, Row) outside.
  int CopyFromArray(const TDoubleArray &Src, int FirstElem, int LastElem, int Col, int Row,
                    bool AsColumn);
  int CopyFromArray(const TIntArray &Src, int FirstElem, int LastElem, int Col, int Row,
                    bool AsColumn);
  // Src[c][r] lands on (Col + c, Row + r). 0, or -1 empty, -2 bad column range, -3 bad row
  // range, -5 (Col, Row) outside.
  int CopyFromArray(const TDouble2DArray &Src, int SrcColLo, int SrcRowLo, int SrcColHi,
                    int SrcRowHi, int Col, int Row);
  int CopyFromArray(const TInt2DArray &Src, int SrcColLo, int SrcRowLo, int SrcColHi, int SrcRowHi,
                    int Col, int Row);
  // Into an existing [column][row] array, cut to what fits. 0, or -1 empty Dest, -2 bad column
  // range, -3 bad row range, -4 destination outside Dest. The integer form rounds half to even.
  int CopyToArray(TDouble2DArray &Dest, int SrcColLo, int SrcRowLo, int SrcColHi, int SrcRowHi,
                  int DestCol, int DestRow) const;
  int CopyToArray(TInt2DArray &Dest, int SrcColLo, int SrcRowLo, int SrcColHi, int SrcRowHi,
                  int DestCol, int DestRow) const;
  // -1 when Dest is empty on entry; otherwise Dest becomes a copy of all cells and 0.
  int DuplicateDataAsArray(TDouble2DArray &Dest) const;
  // The vector is zeroed, then receives the rows (columns) from element 1 or DestElem on.
  void CopyColToVec(TVector *DestVec, int Col, int FirstRow, int LastRow);
  void CopyColToVec(TVector *DestVec, int Col, int FirstRow, int LastRow, int DestElem);
  void CopyRowToVec(TVector *DestVec, int Row, int FirstCol, int LastCol);
  void CopyRowToVec(TVector *DestVec, int Row, int FirstCol, int LastCol, int DestElem);
  // Dest (shared with the caller) is zeroed, then receives the rows (columns) from DestElem on.
  void CopyColTo1DArray(TDoubleArray &Dest, int Col, int FirstRow, int LastRow, int DestElem) const;
  void CopyRowTo1DArray(TDoubleArray &Dest, int Row, int FirstCol, int LastCol, int DestElem) const;

 private:
  bool InRange(int Nc, int Nr) const {
    return static_cast<unsigned>(Nc) - 1u < static_cast<unsigned>(FNCol) &&
           static_cast<unsigned>(Nr) - 1u < static_cast<unsigned>(FNRow);
  }
  template <class Gen>
  void FillBlock(int LowCol, int HighCol, int LowRow, int HighRow, Gen &&gen);
  template <class A>
  int CopyFrom1D(const A &Src, int FirstElem, int LastElem, int Col, int Row, bool AsColumn);
  template <class A>
  int CopyFrom2D(const A &Src, int SrcColLo, int SrcRowLo, int SrcColHi, int SrcRowHi, int Col,
                 int Row);
  template <class A>
  int CopyTo2D(A &Dest, int SrcColLo, int SrcRowLo, int SrcColHi, int SrcRowHi, int DestCol,
               int DestRow) const;
  void CopyToVec(TVector *DestVec, bool ColumnWise, int Fixed, int First, int Last, int DestElem,
                 bool HasDestElem);
  void CopyTo1D(TDoubleArray &Dest, bool ColumnWise, int Fixed, int First, int Last,
                int DestElem) const;

  int FNCol = 1;
  int FNRow = 1;
  QString FDataID;
  // The XML reader over a line-and-tag source (matrixxml.cpp).
  template <class Source>
  bool ReadXML(Source &src, const QString &DataID);
  // XML reading state: the announced size, applied at the first cell element.
  int FAuxCol = 0;
  int FAuxRow = 0;
  bool FirstCell = false;
  std::array<int, 2> FPrecis{15, -1};
};
