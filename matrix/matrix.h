// TMatrix: the program's matrix of reals, cells (column, row) from 1, stored column by column.
#pragma once

#include "foundation/basetypes.h"
#include "matrix/vectorcore.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>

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
  std::array<int, 2> FPrecis{15, -1};
};
