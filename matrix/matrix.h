// TMatrix: the program's matrix of reals, cells (column, row) from 1, stored column by column.
#pragma once

#include "foundation/basetypes.h"
#include "foundation/extended80.h"
#include "foundation/largeblocks.h"
#include "matrix/matrixcore.h"
#include "matrix/vectorcore.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>

class QBuffer;
class QIODevice;
class TIntMatrix;
class TIntVector;
class TMat3D;
class TVector;

// Arithmetic and linear algebra: the norms of Norm().
enum TNormType : int { ntColwise = 0, ntRowwise = 1, ntSpectral = 2, ntFrobenius = 3 };

using TOnCalcDistanceEvent =
    std::function<void(QObject *Sender, int Row1, int Row2, double &Distance)>;

// Place of the pair i < j (0-based) of n objects in a condensed distance list (rows of the upper
// triangle one after the other).
inline size_t CondensedIndex(size_t n, size_t i, size_t j) {
  return i * n - i * (i + 1) / 2 + (j - i - 1);
}

// Mat[c-1][r-1] is the cell in column c, row r: each column is one contiguous run. Reads
// outside the size give 0, writes there do nothing; ranges are clamped instead of refused.
// Members are spread over matrix*.cpp by what they do.
class TMatrix : public TMatrixCore {
  Q_OBJECT

 public:
  explicit TMatrix(QObject *owner = nullptr);

  // ---- Files (matrixxml.cpp, matrixbinary.cpp, matrixtext.cpp) ----
  // Readers never throw: bad content gives false or the reader's code, and LastReadFailure()
  // tells the place and the reason. Writers answer whether everything was written; file saves
  // replace the target only when complete.

  // XML element "matrix" (dim 2): only cells other than 0 and NaN are listed, values always
  // with "."; the data ID (DataID() when empty) is escaped. CreateHeader adds the declaration.
  bool WriteToXMLStream(QIODevice &OutStream, bool CreateHeader,
                        const QString &DataID) const override;

  // Binary file of 4096-byte records (header, then the cells column by column as doubles);
  // OnPercentDone about a hundred times. False when the file cannot be written.
  bool SaveBinary(const QString &FName);
  // A TMatBinResult: mbrOK; mbrBadFormat format is not 1; mbrBadDimensions a layer or time-slot
  // count (wins over the format); mbrBadSize the counts are not positive or too large, or the
  // file is shorter than they announce or cannot be read; mbrNoFile. The matrix is unchanged
  // on all but a file that ends early.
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
  // A TASCResult: ascOK; the header reader's codes (ascBadRowCount also for a row count the
  // file cannot hold); ascBadRowAttribute; ascBadCell a cell that is not a number ("NAN" and
  // "###" read as NaN); ascNoFile. After a bad attribute or cell the rows up to the failing one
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

  TSortExchgEvent OnSortExchange;
  TOnCalcDistanceEvent OnCalcDistance;

  // Resize with the other count kept; 0 and negative values change nothing.
  void SetNrOfColumns(int Value);
  void SetNrOfRows(int Value);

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

  // Keeps the cells inside both sizes, new cells are 0; OnChange then OnResize. False for a
  // count below 1 or the current size. Raises EQKTMatrixError "not enough memory on heap"
  // when the storage cannot be had (the matrix is unchanged).
  bool Resize(int Nc, int Nr);
  // Resize, then (only when it resized) clear every cell.
  bool ResizeAndClear(int Nc, int Nr);
  // Takes the counts from Mat (its column count, the length of its first column); no event.
  void SetMatExtentsAfterExternalMatChange();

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
  // ---- Copies from the integer and three-dimensional matrices (matrixcopyint3d.cpp) ----
  // As CopyFrom above; the integers become reals. Either storage mode of the source is read.
  void CopyFrom(const TIntMatrix *MatSource, int SourceColLo, int SourceRowLo, int SourceColHi,
                int SourceRowHi, int DestCol, int DestRow);
  // From layer SourceLayer (clamped into the source's layers).
  void CopyFrom(const TMat3D *MatSource, int SourceColLo, int SourceRowLo, int SourceColHi,
                int SourceRowHi, int SourceLayer, int DestCol, int DestRow);
  // ---- End of the copies from the integer and three-dimensional matrices ----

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

  // ---- Arithmetic and linear algebra (matrixarith.cpp, matrixlinalg.cpp, matrixsquare.cpp) ----
  // In the formulas the matrix element in row r, column c is the cell (c, r). Sums run over
  // increasing indices. A result container may not be Self or an argument (false then).

  // Cell by cell with a matrix of the same size; OnChange. False (nothing done) for nullptr or
  // another size.
  bool Add(const TMatrix *MatB);
  bool Subtract(const TMatrix *MatB);
  void SMult(double Scalar);
  void SAdd(double Scalar);
  // MatRes := Self .* MatB, resized to Self's size; OnChange of Self.
  bool EMult(const TMatrix *MatB, TMatrix *MatRes);
  // MatRes := Self * MatB (Self's columns = MatB's rows); OnChange of Self.
  bool Multiply(const TMatrix *MatB, TMatrix *MatRes);
  // MatRes := Self * MatB' (equal column counts); OnChange of Self.
  bool MultiplyTransposed(const TMatrix *MatB, TMatrix *MatRes);
  // MatRes := Self' * MatB (equal row counts); no event of Self.
  bool TransposeAndMultiply(const TMatrix *MatB, TMatrix *MatRes) const;
  // VecRes := Self * VecB (Self's columns = VecB's elements); OnChange of Self.
  bool Multiply(const TVector *VecB, TVector *VecRes);
  // VecRes := Self' * VecB (Self's rows = VecB's elements); no event of Self.
  bool TransposeAndMultiply(const TVector *VecB, TVector *VecRes) const;
  // In place; OnChange then OnResize. Raises EQKTMatrixError "not enough memory on heap" (the
  // matrix unchanged) when the storage cannot be had.
  bool Transpose();
  // Crout inversion with scaled pivoting; false (unchanged) when singular or aborted; no event.
  bool Invert();
  // Self = MatL * MatU without pivoting (MatL unit lower triangular); false for a non-square
  // matrix, nullptr or a zero pivot.
  bool LUdecomposition(TMatrix *MatL, TMatrix *MatU) const;
  // Self = MatL * MatL' for a symmetric positive definite Self; reads the diagonal and the cells
  // below it and leaves L' in the cells above it. MatL gets the factor on and below its diagonal
  // (cells above are not written). False at the first pivot that is not positive (MatL untouched,
  // the cells above Self's diagonal may hold part of L') and for a non-square matrix.
  bool CholeskyDecomp(TMatrix *MatL);
  // With partial pivoting; 0 for a singular or non-square matrix.
  double Determinant() const;
  // 0 when not square.
  double Trace() const;
  // ntSpectral raises EQKTMatrixError "near singular covariance matrix" when the singular value
  // decomposition fails or is aborted.
  double Norm(TNormType nt) const;
  // Diagonal similarity scaling until no factor exceeds min(Tolerance, 1.05) (at most 100 passes;
  // Tolerance at least 1.000001); false when not square. No event.
  bool Balance(double Tolerance);
  // HatMat := X (X'X)^-1 X', X = Self, sized rows x rows; 0, or the code of the inversion
  // (HatMat then only resized); -1 for nullptr.
  int CalcHatMatrix(TMatrix *HatMat) const;
  // MatRes := Self' Self / Norm on a pool of NThreads workers (below 1 taken as 1; 1 runs in the
  // calling thread) that take columns; every NThreads gives the same values. CalcAbort stops it:
  // false, after every worker has ended. False for nullptr or MatRes = Self.
  bool Square(TMatrix *MatRes, double Norm, int NThreads) const;
  // With one worker per processor.
  bool Square(TMatrix *MatRes, double Norm) const;

  // ---- Statistics and normalisation (matrixstats.cpp, matrixnormalize.cpp) ----
  // Blocks are clamped with MakeValidColRange/MakeValidRowRange; a matrix without cells gives the
  // neutral result named. None of the statistics changes the matrix or fires an event.

  // Sample variance; 1 for fewer than three cells. 0 and 0 without cells.
  void MeanVar(int LowCol, int LowRow, int HighCol, int HighRow, double &Mean,
               double &Variance) const;
  // dimX: the column means; dimY: the row means; dimL, dimT: nothing. Nothing for nullptr.
  void MeanVec(TDims Dim, TVector *Means) const;
  double Sum(int LoC, int LoR, int HiC, int HiR) const;
  // 1.7E38 and -1.7E38 without cells.
  void MinMax(int LowCol, int LowRow, int HighCol, int HighRow, double &Minimum,
              double &Maximum) const;
  // The (n + 1)p rule on the sorted block; false (all 0) without cells.
  bool Quartiles(int LowCol, int LowRow, int HighCol, int HighRow, double &Q1, double &Q2,
                 double &Q3) const;
  // The cell of rank Round(n * prob / 100) (from 0, at most n - 1), prob in percent clamped to
  // 0..100; no interpolation.
  double Percentile(double prob, int LowCol, int LowRow, int HighCol, int HighRow) const;
  // The same from SampleSize cells drawn with replacement (all cells when SampleSize is 0 or not
  // below their number); 0 when the percentile falls into the drawn zeros.
  double Percentile(double prob, int LowCol, int LowRow, int HighCol, int HighRow,
                    int SampleSize) const;
  // Moment skewness and excess kurtosis on the sample deviation.
  void SkewKurt(int LowCol, int LowRow, int HighCol, int HighRow, double &Skewness,
                double &Kurtosis) const;
  // The small-sample forms; 0 and 0 below four cells.
  void SkewKurtSample(int LowCol, int LowRow, int HighCol, int HighRow, double &Skewness,
                      double &Kurtosis) const;
  // 0 when a cell is 0; a negative cell raises EQKTMatrixError.
  double GeometricMean(int LowCol, int LowRow, int HighCol, int HighRow) const;
  // A cell <= 0 raises EQKTMatrixError.
  double HarmonicMean(int LowCol, int LowRow, int HighCol, int HighRow) const;
  // Round(|LastBin - FirstBin| / BinWidth) + 1 bins from FirstBin; cells from LastBin + BinWidth
  // on (or past the last bin) are overflow. False, changing nothing, for more than 500 bins or a
  // BinWidth that is not above 0.
  bool Histogram(int LoX, int LoY, int HiX, int HiY, double FirstBin, double LastBin,
                 double BinWidth, TIntArray &Histo, int &Underflow, int &Overflow,
                 int &MaxCnt) const;
  bool Histogram(int LoX, int LoY, int HiX, int HiY, double FirstBin, double LastBin,
                 double BinWidth, TIntVector *Histo, int &Underflow, int &Overflow,
                 int &MaxCnt) const;
  // Cells with RangeLow <= x <= RangeHigh (both column bounds first).
  int CountValues(int LowCol, int HighCol, int LowRow, int HighRow, double RangeLow,
                  double RangeHigh) const;
  // Pearson correlation of the cells at the same places; 0 for up to two cells or a constant
  // matrix. Another size (or nullptr) raises EQKTMatrixError "matrices do not match".
  double Correlate(const TMatrix *OtherMat) const;
  // Each column (row) to mean 0 and deviation 1 where its variance is above 0; Means and StdDevs
  // (each may be nullptr) receive the means and deviations. OnChange once.
  void StandardizeColumns(TVector *Means, TVector *StdDevs);
  void StandardizeRows(TVector *Means, TVector *StdDevs);
  void MeanCenterColumns(TVector *Means);
  void MeanCenterRows(TVector *Means);
  // (x - median) / |median - RefQuant-th percentile| per column (row) where that spread is above
  // 0; the median is the middle cell (the upper middle of an even count).
  void QNormalizeColumns(double RefQuant, TVector *Medians, TVector *QuantDiffs);
  void QNormalizeRows(double RefQuant, TVector *Medians, TVector *QuantDiffs);
  // One statistic per column (orHoriz, over the rows listed in EdgeIx, 1-based) or per row
  // (orVert, over the listed columns); an empty EdgeIx lists all. eopMean divides by the count of
  // the other dimension of the matrix. 0; -1 without cells or for nullptr; -2 an index was
  // outside (skipped).
  int EdgeVector(TOrientation Orient, TEdgeOp EdgeOp, const TIntArray &EdgeIx, TVector *Dest) const;
  int EdgeVector(TOrientation Orient, TEdgeOp EdgeOp, TVector *Dest) const;
  // ResultArray[c-1][r-1] := cell > Threshold; returns the number of true flags.
  int Dichotomize(double Threshold, TBool2DArray &ResultArray) const;

  // ---- Sorting, searching, differencing, resampling and distances (matrixsearch.cpp,
  // matrixdist.cpp) ----
  // Objects are rows; their variables are the columns.

  // Comb sort of the rows of the block by column SortColIx, which moves along even when outside
  // the block (a key outside the matrix sorts nothing); OnSortExchange (2, i, j, LowCol, HighCol)
  // after each exchange, OnChange at the end. A block of one row is left alone.
  void SortRows(int SortColIx, bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow);
  // The same for the columns by row SortRowIx; OnSortExchange (1, i, j, LowRow, HighRow).
  void SortCols(int SortRowIx, bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow);
  // The first cell (columns outer) nearest to Value; (0, 0) without cells.
  void Find(int LowCol, int HighCol, int LowRow, int HighRow, double Value, int &ColIx,
            int &RowIx) const;
  // Binary search in a sorted column; of two equally near rows the higher; 0 for a column
  // outside the matrix.
  int FindInSortedColumn(int Col, bool ColIsAscending, double Value) const;
  // Differences of order Order down the columns (apColumns) or along the rows (apRows); the
  // matrix loses Order rows (columns). 0; -1 Order outside 1..10; -2 Order not below the count.
  int Diff(int Order, TApplyColRow Mode);
  // Self := colpct % of SrcMat's columns (in order at 100 %, else distinct at random) and
  // rowpct % of its rows (at random, with replacement when BootStrap); the index arrays (not
  // empty on entry) receive the 1-based numbers taken. 0; -3 nullptr; -5 an empty index array;
  // -1 no column or colpct > 100; -2 no row or rowpct > 100.
  int ResampleExtMat(const TMatrix *SrcMat, double colpct, double rowpct, bool BootStrap,
                     TIntArray &RndColIx, TIntArray &RndRowIx);
  // Distance or similarity of rows obj1 and obj2 (rows outside read as zeros). Jaccard and Dice
  // of two rows of zeros are 0; dmUserDef asks OnCalcDistance (0 when unassigned).
  double DistanceOfObjects(TDistMode Mode, int obj1, int obj2) const;
  // DMat (rows x rows, not resized) := the measure between all pairs of rows, diagonal 0.
  // 0; -2 DMat's column count differs from the rows; -1 its row count does; -3 nullptr.
  int CalcDistMat(TDistMode Mode, TMatrix *DMat) const;
  // The same values for the pairs i < j only (0-based), row after row: D[CondensedIndex(n, i, j)].
  void CalcCondensedDist(TDistMode Mode, TLargeDoubleArray &D) const;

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
  void CopyToVec(TVector *DestVec, bool ColumnWise, int Fixed, int First, int Last, int DestElem,
                 bool HasDestElem);
  void CopyTo1D(TDoubleArray &Dest, bool ColumnWise, int Fixed, int First, int Last,
                int DestElem) const;
  // Golub-Reinsch: Self (m x n) becomes U, V (n x n) and W (n) must have their sizes. False when
  // aborted or a value did not converge in 30 passes.
  bool DecomposeSVD(TMatrix *V, TVector *W);
  bool ReadXMLElement(TMatrixXMLSource &src, const QString &DataID) override;

  std::array<int, 2> FPrecis{15, -1};
};
