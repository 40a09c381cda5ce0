// TIntMatrix: the program's matrix of 32-bit integers (counts, class tables, masks), cells
// (column, row) from 1, stored densely column by column or sparsely as a sorted element list.
#pragma once

#include "foundation/basetypes.h"
#include "matrix/matrixcore.h"
#include "matrix/vectorcore.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <vector>

class QBuffer;
class QIODevice;
class TIntVector;
class TVector;

// One stored element of a sparse matrix.
struct TSpMatElemInt {
  int32_t colidx;
  int32_t rowidx;
  int32_t value;
};

// Dense: Mat[c-1][r-1] is the cell in column c, row r, and reads outside the size give 0, writes
// there do nothing. Sparse: SpMat holds the elements ordered by column, then row; cells without an
// element read 0, and writing grows the matrix. Integer sums and products raise EIntOverflow
// instead of wrapping. Members that read Mat directly see nothing of a sparse matrix (convert
// with SparseToArray first). Members are spread over intmatrix*.cpp by what they do.
class TIntMatrix : public TMatrixCore {
  Q_OBJECT

 public:
  // Dense 1 x 1 holding 0.
  explicit TIntMatrix(QObject *owner = nullptr);
  // Sparse without elements, 0 x 0; the element list grows in steps of AllocBy (at least 1).
  // The owner (or the caller, without one) frees it.
  static TIntMatrix *CreateSparse(QObject *owner, int AllocBy);

  // Public dense storage; a caller that replaces it calls SetMatExtentsAfterExternalMatChange().
  TInt2DArray Mat;
  // The elements of the sparse mode: exactly SparseNumElem() entries.
  std::vector<TSpMatElemInt> SpMat;

  TSortExchgEvent OnSortExchange;

  // Resize with the other count kept; 0 and negative values change nothing.
  void SetNrOfColumns(int Value);
  void SetNrOfRows(int Value);

  bool IsSparse() const { return FIsSparse; }
  int AllocBy() const { return FAllocBy; }
  // Element slots counted in steps of AllocBy, as a file or caller sees them; the list itself
  // grows geometrically, so that writing n elements in order costs O(n).
  int NumAllocated() const { return FNumAllocated; }
  int SparseNumElem() const { return static_cast<int>(SpMat.size()); }
  int SparseLowCol() const { return FSparseLowCol; }
  int SparseHighCol() const { return FSparseHighCol; }
  int SparseLowRow() const { return FSparseLowRow; }
  int SparseHighRow() const { return FSparseHighRow; }

  int GetVal(int Nc, int Nr) const;
  // Dense: stores inside the matrix and fires OnChange, nothing outside. Sparse: any Nc, Nr >= 1
  // stores (0 too), inserting in order; the size becomes the bounds of the elements; OnChange.
  void SetVal(int Nc, int Nr, int Value);
  int Elem(int Nc, int Nr) const { return GetVal(Nc, Nr); }
  void SetElem(int Nc, int Nr, int Value) { SetVal(Nc, Nr, Value); }

  // Dense: keeps the common block, new cells 0, OnResize then OnChange. Sparse: drops the
  // elements outside and pulls the bounds in; no event. False for a count below 1 or the current
  // size. EQKTMatrixError "not enough memory on heap" when the storage cannot be had.
  bool Resize(int Nc, int Nr);
  // Resize, then (only when it resized) Fill(0), OnChange, OnResize.
  bool ResizeAndClear(int Nc, int Nr);
  // Takes the counts from Mat; no event.
  void SetMatExtentsAfterExternalMatChange();

  // Mode switches; each fires OnResize only. SparseToArray sizes the table to the bounds of the
  // elements (1 x 1 without elements).
  void ArrayToSparse(int AllocBy);
  void SparseToArray();
  // Both modes; OnChange then OnResize; always true.
  bool Transpose();
  // Size and content of a matrix in the same mode; nothing for nullptr or another mode.
  void Clone(const TIntMatrix *MatSource);

  // Dense only (false for a sparse matrix): false when the index is outside or only one column
  // (row) is left.
  bool RemoveColumn(int col);
  bool RemoveRow(int row);
  // Dense; indices outside the matrix are ignored. OnChange.
  void MirrorColumns();
  void MirrorRows();
  void ExchangeColumns(int c1, int c2);
  void ExchangeRows(int r1, int r2);

  // Dense: every cell. Sparse: every element takes a non-zero value; 0 empties the list. OnChange.
  void Fill(int value);
  // Dense blocks written directly; OnChange.
  void Fill(int LowCol, int HighCol, int LowRow, int HighRow, int value);
  void FillDiag(int value);
  // Offset, Offset + Diff, ... column by column; EIntOverflow when the last value does not fit.
  // No event.
  void FillSerial(int Offset, int Diff);
  // Cells of the block with RangeLow <= x <= RangeHigh.
  int CountValues(int LowCol, int HighCol, int LowRow, int HighRow, int RangeLow,
                  int RangeHigh) const;
  // Cells of the block with (x & Bitmask) == 0.
  int CountMaskedZeros(int LowCol, int HighCol, int LowRow, int HighRow, uint32_t Bitmask) const;
  // ResultArray[c-1][r-1] := cell > Threshold; the number of true entries.
  int Dichotomize(int Threshold, TBool2DArray &ResultArray) const;
  // The first cell (columns outer) nearest to Value; (0, 0) without a table.
  void Find(int LowCol, int HighCol, int LowRow, int HighRow, int Value, int &ColIx,
            int &RowIx) const;
  // Binary search in a sorted column; of two equally near rows the higher; 0 for a column
  // outside the matrix.
  int FindInSortedColumn(int Col, bool ColIsAscending, int Value) const;

  // The integer forms of the TMatrix copies. Reads go through GetVal except where noted, writes
  // into the matrix through SetVal (OnChange per cell).
  void CopyRowToVec(TIntVector *DestVec, int Row, int FirstCol, int LastCol) const;
  // Reads the dense table.
  void CopyRowToVec(TIntVector *DestVec, int Row, int FirstCol, int LastCol, int DestElem) const;
  void CopyColToVec(TIntVector *DestVec, int Col, int FirstRow, int LastRow) const;
  void CopyColToVec(TIntVector *DestVec, int Col, int FirstRow, int LastRow, int DestElem) const;
  void CopyColTo1DArray(TIntArray &Dest, int Col, int FirstRow, int LastRow, int DestElem) const;
  void CopyRowTo1DArray(TIntArray &Dest, int Row, int FirstCol, int LastCol, int DestElem) const;
  // Into an existing [column][row] array, cut to what fits; reads the dense table. 0, or -1 empty
  // Dest, -2 bad column range, -3 bad row range, -4 destination outside Dest.
  int CopyToArray(TDouble2DArray &Dest, int SrcColLo, int SrcRowLo, int SrcColHi, int SrcRowHi,
                  int DestCol, int DestRow) const;
  int CopyToArray(TInt2DArray &Dest, int SrcColLo, int SrcRowLo, int SrcColHi, int SrcRowHi,
                  int DestCol, int DestRow) const;
  // -1 when Dest is empty on entry; otherwise Dest becomes a copy of the table and 0.
  int DuplicateDataAsArray(TInt2DArray &Dest) const;
  // Array index 0 lands on (Col, Row); reals are rounded half to even. 0, or -1 empty array,
  // -4 bad range, -5 (Col, Row) outside.
  int CopyFromArray(const TDoubleArray &Src, int FirstElem, int LastElem, int Col, int Row,
                    bool AsColumn);
  int CopyFromArray(const TIntArray &Src, int FirstElem, int LastElem, int Col, int Row,
                    bool AsColumn);
  // Src[c][r] lands on (Col + c, Row + r). 0, or -1 empty, -2 bad column range, -3 bad row range,
  // -5 (Col, Row) outside.
  int CopyFromArray(const TDouble2DArray &Src, int SrcColLo, int SrcRowLo, int SrcColHi,
                    int SrcRowHi, int Col, int Row);
  int CopyFromArray(const TInt2DArray &Src, int SrcColLo, int SrcRowLo, int SrcColHi, int SrcRowHi,
                    int Col, int Row);
  // Source bounds clamped into the source ((0, 0) selects its first column/row); OnChange per
  // cell, then once more. Nothing for nullptr.
  void CopyFrom(const TIntMatrix *MatSource, int SourceColLo, int SourceRowLo, int SourceColHi,
                int SourceRowHi, int DestCol, int DestRow);

  // ---- Arithmetic and statistics (intmatrixstats.cpp, intmatrixarith.cpp) ----
  // Blocks are (LowCol, LowRow, HighCol, HighRow), clamped with MakeValid...Range. Members that
  // read the table give their neutral result for a sparse matrix unless a sparse case is named.

  // Sparse: the stored elements inside the block. EIntOverflow when the sum leaves 32 bits.
  int Sum(int LoC, int LoR, int HiC, int HiR) const;
  // Dense square: the diagonal; sparse with equal element bounds: the elements on the diagonal;
  // 0 otherwise.
  int Trace() const;
  // Exact extremes of the block (sparse: of its stored elements); 2147483647 and -2147483647 when
  // nothing is examined.
  void MinMax(int LowCol, int LowRow, int HighCol, int HighRow, int &Minimum, int &Maximum) const;
  // Sample variance; 1 for fewer than three cells. Sparse cells through GetVal.
  void MeanVar(int LowCol, int LowRow, int HighCol, int HighRow, double &Mean,
               double &Variance) const;
  // dimX: column means; dimY: row means; other dimensions and nullptr: nothing.
  void MeanVec(TDims Dim, TVector *Means) const;
  // 0 when a cell is 0; a negative cell raises EQKTMatrixError.
  double GeometricMean(int LowCol, int LowRow, int HighCol, int HighRow) const;
  // A cell <= 0 raises EQKTMatrixError.
  double HarmonicMean(int LowCol, int LowRow, int HighCol, int HighRow) const;
  // Population skewness and excess kurtosis (sparse cells through GetVal).
  void SkewKurt(int LowCol, int LowRow, int HighCol, int HighRow, double &Skewness,
                double &Kurtosis) const;
  // Sample-corrected; 0 and 0 below four cells.
  void SkewKurtSample(int LowCol, int LowRow, int HighCol, int HighRow, double &Skewness,
                      double &Kurtosis) const;
  // The (n + 1)p rule on the sorted block; false (all 0) without a table.
  bool Quartiles(int LowCol, int LowRow, int HighCol, int HighRow, double &Q1, double &Q2,
                 double &Q3) const;
  // The cell of rank Round(n * prob / 100) (from 0, at most n - 1), prob clamped to 0..100.
  double Percentile(double prob, int LowCol, int LowRow, int HighCol, int HighRow) const;
  // The same over SampleSize cells drawn with replacement from the program-wide generator (all
  // cells when SampleSize is 0 or not below their number).
  double Percentile(double prob, int LowCol, int LowRow, int HighCol, int HighRow,
                    int SampleSize) const;

  // Dense Self; MatB dense of the same size, or sparse with its elements inside Self. OnChange.
  bool Add(const TIntMatrix *MatB);
  // Dense, equal sizes; OnChange.
  bool Subtract(const TIntMatrix *MatB);
  void SMult(int Scalar);
  void SAdd(int Scalar);
  // The products of dense matrices (false for nullptr, a sparse operand or sizes that do not
  // fit); a result is computed whole before MatRes is resized and written through SetVal.
  // MatRes := Self .* MatB; OnChange of Self.
  bool EMult(const TIntMatrix *MatB, TIntMatrix *MatRes);
  // MatRes := Self * MatB; OnChange of Self.
  bool Multiply(const TIntMatrix *MatB, TIntMatrix *MatRes);
  // VecRes := Self * VecB; OnChange of Self.
  bool Multiply(const TIntVector *VecB, TIntVector *VecRes);
  // MatRes := Self * MatB'; OnChange of Self.
  bool MultiplyTransposed(const TIntMatrix *MatB, TIntMatrix *MatRes);
  // MatRes := Self' * MatB; no event of Self.
  bool TransposeAndMultiply(const TIntMatrix *MatB, TIntMatrix *MatRes) const;
  // VecRes := Self' * VecB; no event of Self.
  bool TransposeAndMultiply(const TIntVector *VecB, TIntVector *VecRes) const;
  // One statistic per row (orVert, over the columns in EdgeIx) or per column (orHoriz, over the
  // rows in EdgeIx); indexes count from 0, an empty EdgeIx lists all. 0; -1 without a table or
  // for nullptr; -2 an index was outside (skipped).
  int EdgeVector(TOrientation Orient, TEdgeOp EdgeOp, const TIntArray &EdgeIx, TVector *Dest) const;
  void EdgeVector(TOrientation Orient, TEdgeOp EdgeOp, TVector *Dest) const;
  // Comb sorts of a dense block, as TMatrix's; a sparse matrix is left alone.
  void SortRows(int SortColIx, bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow);
  void SortCols(int SortRowIx, bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow);
  // One CRC-32 register per byte of a cell over the table, 32 hex digits.
  QString CRCofData() const;

  // ---- Files (intmatrixxml.cpp, intmatrixfiles.cpp) ----
  // Readers never throw: bad content gives false or the reader's code, what was stored before
  // the fault stays, and LastReadFailure() tells the place and the reason. Writers answer false
  // (or -1) when the file could not be written; files are saved through a temporary file, so a
  // failed save keeps the previous one.

  // XML element "matrix" (dim 2): the cells other than 0, row by row, in plain decimal (both
  // modes, through GetVal). An empty DataID takes the matrix's.
  bool WriteToXMLStream(QIODevice &OutStream, bool CreateHeader,
                        const QString &DataID) const override;
  // Record file of format 2: the header, then the cells column by column as 32-bit integers
  // (a sparse matrix writes its whole nominal size); OnPercentDone as it goes.
  bool SaveBinary(const QString &FName);
  // A TMatBinResult: mbrOK, mbrNoFile, mbrBadFormat not format 2, mbrBadDimensions layers or
  // time slots, mbrBadSize a size the file cannot hold or a file that ends early. Each cell is
  // stored with SetVal.
  int LoadBinary(const QString &FName);
  // True only for a format 2 file without layers and time slots.
  bool ReadBinaryHeader(const QString &FName, int &NrColumns, int &NrRows, QString &DataID,
                        int &Format) const;
  // Text block: "LoR HiR", "LoC HiC", then one line per row, each value followed by a blank.
  bool StoreOnFile(int LoC, int LoR, int HiC, int HiR, const QString &FileName) const;
  // True when the block fits (after the resize to HiC x HiR when asked); unreadable values are
  // skipped. OnChange, OnResize. False, without events, for a file that cannot be opened, bounds
  // that do not read or a block the file cannot hold.
  bool LoadFromFile(const QString &FileName, bool AdjustMatrixSize);
  // Stream block: LoR, HiR, LoC, HiC, then the cells row by row, all 32-bit integers. The QBuffer
  // form creates an open buffer (owned by the caller) when OutStream is nullptr.
  bool SaveToStream(QBuffer *&OutStream, int LoC, int LoR, int HiC, int HiR) const;
  bool SaveToStream(QIODevice *OutStream, int LoC, int LoR, int HiC, int HiR) const;
  // False for nullptr or a short header (no events), for a block beyond the stream, for a block
  // that does not fit (OnChange and OnResize still fire) and for a value that could not be read.
  bool LoadFromStream(QIODevice *InStream, bool AdjustMatrixSize);
  // ASC file with integer cells: 0, -1 not written, -2 CustData has entries but not two rows.
  int ExportAsASC(const QString &FName, const QString &Comment) const;
  int ExportAsASC(const QString &FName, const QString &Comment, const TStr2DArray &CustData) const;
  // A TASCResult: ascOK, ascNoFile, the header reader's code, ascBadRowAttribute, ascBadCell
  // (rows then end at the failing one). "NAN" and "###" store 0; reals are rounded half to even and
  // clamped into the 32-bit range.
  int ImportASC(const QString &FName, QString &Comment);
  int ImportASC(const QString &FName, QString &Comment, TStr2DArray &CustData);
  // The "QKT_sparse_matrix" text file; a dense matrix writes the one line "this matrix is not a
  // sparse matrix" and gives false.
  bool StoreSparseMat(const QString &FileName) const;
  // Stores every "[c,r]=v" line with SetVal (neither clears nor switches the mode); true when the
  // announced count matched the element lines and every line held "=".
  bool LoadSparseMat(const QString &FileName);

 private:
  bool ReadXMLElement(TMatrixXMLSource &src, const QString &DataID) override;
  bool InRange(int Nc, int Nr) const {
    return static_cast<unsigned>(Nc) - 1u < static_cast<unsigned>(FNCol) &&
           static_cast<unsigned>(Nr) - 1u < static_cast<unsigned>(FNRow) && !Mat.empty();
  }
  // Position of the first element not before (Nc, Nr).
  size_t SparseLowerBound(int Nc, int Nr) const;
  void ClearSparseList();
  void WidenBounds(int Nc, int Nr);
  template <class A>
  int CopyFrom1D(const A &Src, int FirstElem, int LastElem, int Col, int Row, bool AsColumn);
  template <class A>
  int CopyFrom2D(const A &Src, int SrcColLo, int SrcRowLo, int SrcColHi, int SrcRowHi, int Col,
                 int Row);
  void CopyToVec(TIntVector *DestVec, bool ColumnWise, int Fixed, int First, int Last, int DestElem,
                 bool HasDestElem) const;
  void CopyTo1D(TIntArray &Dest, bool ColumnWise, int Fixed, int First, int Last,
                int DestElem) const;

  bool FIsSparse = false;
  int FNumAllocated = 0;
  int FAllocBy = 1;
  int FSparseLowCol = 2147483647;
  int FSparseHighCol = 1;
  int FSparseLowRow = 2147483647;
  int FSparseHighRow = 1;
};
