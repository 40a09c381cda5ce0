// TMat4D: the program's four-dimensional array of reals, cells (column, row, layer, time slot).
#pragma once

#include "foundation/basetypes.h"
#include "matrix/matrixcore.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class QIODevice;
class TMatrix;
class TMat3D;
class TVector;

// Called per cell while a binary file is read: column, row, layer, time slot, value.
using TOnReadMat4DElementEvent =
    std::function<void(QObject *Sender, int ix, int iy, int il, int it, double Value)>;

// Mat[t-1][l-1][r-1][c-1] is the cell in column c, row r, layer l, time slot t (columns fastest
// in memory). Reads outside give 0, writes there do nothing. Block operations take (Low, High)
// pairs for columns, rows, layers and time slots; (0, 0) selects all. "Scan order" below means
// columns outermost, then rows, layers, time slots innermost.
class TMat4D : public TMatrixCore {
  Q_OBJECT

 public:
  // 1 x 1 x 1 x 1 holding 0.
  explicit TMat4D(QObject *owner = nullptr);

  // Public storage; a caller that replaces it calls SetMatExtentsAfterExternalMatChange().
  TDouble4DArray Mat;

  TOnReadMat4DElementEvent OnReadElement;

  int NrOfLayers() const { return FNumZ; }
  int NrOfTimeSlots() const { return FNumT; }
  // Resize with the other counts kept; a value below 1 is taken as 1.
  void SetNrOfColumns(int Value);
  void SetNrOfRows(int Value);
  void SetNrOfLayers(int Value);
  void SetNrOfTimeSlots(int Value);

  double GetVal(int Nx, int Ny, int Nz, int Nt) const {
    return InRange(Nx, Ny, Nz, Nt) ? Mat[Nt - 1][Nz - 1][Ny - 1][Nx - 1] : 0.0;
  }
  // Stores and fires OnChange inside the array; nothing outside.
  void SetVal(int Nx, int Ny, int Nz, int Nt, double Value) {
    if (!InRange(Nx, Ny, Nz, Nt)) return;
    Mat[Nt - 1][Nz - 1][Ny - 1][Nx - 1] = Value;
    Changed();
  }
  double Elem(int Nx, int Ny, int Nz, int Nt) const { return GetVal(Nx, Ny, Nz, Nt); }
  void SetElem(int Nx, int Ny, int Nz, int Nt, double Value) { SetVal(Nx, Ny, Nz, Nt, Value); }

  // Keeps the common block, new cells 0; OnChange then OnResize. False for a count below 1 or
  // the current size. EQKTMatrixError "not enough memory on heap" (unchanged) when the storage
  // cannot be had.
  bool Resize(int Nc, int Nr, int Nl, int Nt);
  // Resize, then (only when it resized) Fill(0).
  bool ResizeAndClear(int Nc, int Nr, int Nl, int Nt);
  // Size of the cell store in MiB.
  double MemoryConsumed() const;
  // Takes the counts from Mat (a level below an empty one counts 0); OnResize.
  void SetMatExtentsAfterExternalMatChange();

  // Layers and time slots as MakeValidColRange does columns.
  int MakeValidLayerRange(int &LowLayer, int &HighLayer) const;
  int MakeValidTSlotRange(int &LowTSlot, int &HighTSlot) const;

  // Address of (column, row, layer) within one time slot, the layer fastest, then the column;
  // -1 outside, -2 when a time slot has more than 2^31 - 1 cells.
  int Lin3DAddr(int ix, int iy, int il) const;
  bool ConvertLinTo3DAddr(int LinAddr, int &ix, int &iy, int &il) const;

  // Counts, DataID, cells and the four handlers of another TMat4D; no event. Any other source
  // raises the assignment error.
  void Assign(const QObject *Source);
  void AssignTo(QObject *Dest) const;
  // Size (through Resize) and cells, then OnChange once; nothing for nullptr.
  void Clone(const TMat4D *MatSource);

  // The fills do nothing without cells and fire OnChange once unless noted.
  void Fill(double value);
  void FillDiag(double value);
  // A running sum from Offset in steps of Diff in store order; no event.
  void FillSerial(double Offset, double Diff);
  // Every time slot of the layer; nothing outside.
  void FillLayer(int Layer, double value);
  // Mode 0 par1, 1 uniform in [par1, par2), 2 par1 + par2 x Gauss. 0, or -1 layer, -2 time slot,
  // -3 mode outside (the last failing check decides).
  int FillLayer(int Layer, int TimeSlot, int Mode, double par1, double par2);
  // One draw per cell in scan order from the program-wide generator.
  void FillRandomUniform(double RangeLow, double RangeHigh);
  void FillRandomGauss(double Mean, double StdDev);
  // Adds Src[c-1][r-1] to every pixel of the layer; 0, or -1 Src does not fit, -2 layer, -3 time
  // slot outside (the last failing check decides).
  int AccumulateLayer(int Layer, int TimeSlot, const TDouble2DArray &Src);

  // The first cell in scan order nearest to Value; all indices 0 without cells.
  void Find(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
            int LowTimeSlot, int HighTimeSlot, double Value, int &ColIx, int &RowIx, int &LayerIx,
            int &TimeSlotIx) const;
  // Cells with RangeLow <= value <= RangeHigh.
  int CountValues(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
                  int LowTimeslot, int HighTimeslot, double RangeLow, double RangeHigh) const;
  // One CRC-32 register per byte of a double over the layers Sample, 2 x Sample, ... (Sample at
  // most half the layers, at least 1); 64 hex digits. OnPercentDone per pixel.
  QString CRCofData() const { return CRCofData(1); }
  QString CRCofData(int Sample) const;

  // ---- Block statistics (mat4dstats.cpp); global progress per pixel ----
  double Sum(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
             int LowTimeSlot, int HighTimeSlot) const;
  double SquaredSum(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
                    int LowTimeSlot, int HighTimeSlot) const;
  // 1.7E38 and -1.7E38 when nothing is below or above those.
  void MinMax(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
              int LowTimeSlot, int HighTimeSlot, double &Minimum, double &Maximum) const;
  // Sample variance, 1 for fewer than three cells.
  void MeanVar(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
               int LowTimeSlot, int HighTimeSlot, double &Mean, double &Variance) const;
  // The cell of rank Round(n x prob / 100) (from 0, at most n - 1), prob clamped to 0..100.
  // EQKTMatrixError "not enough memory on heap" when the work array cannot be had.
  double Percentile(double prob, int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer,
                    int HighLayer, int LowTimeSlot, int HighTimeSlot) const;
  // The same over SampleSize cells drawn with replacement (all cells when SampleSize is 0 or
  // not below their number, or negative).
  double Percentile(double prob, int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer,
                    int HighLayer, int LowTimeSlot, int HighTimeSlot, int SampleSize) const;
  // The sampled form with the ties of AbundantVal counted in at their rank.
  double Percentile(double prob, int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer,
                    int HighLayer, int LowTimeSlot, int HighTimeSlot, int SampleSize,
                    double AbundantVal) const;

  // ---- Per-pixel statistics (mat4dlayers.cpp) ----
  // DestMat becomes the clamped block's columns x rows; its cell (c - LowCol + 1, r - LowRow + 1)
  // holds the reduction of pixel (c, r) over the block's layers and time slots. NThreads is
  // clamped to 1..processors; the values do not depend on it. DestMat's OnChange fires once at
  // the end (workers never call handlers).
  void MeanOfLayersToMatrix(TMatrix *DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                            int LowLayer, int HighLayer, int LowTimeSlot, int HighTimeSlot,
                            int NThreads) const;
  void MeanOfLayersToMatrix(TMatrix *DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                            int LowLayer, int HighLayer, int LowTimeSlot, int HighTimeSlot) const;
  void MaximumOfLayersToMatrix(TMatrix *DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                               int LowLayer, int HighLayer, int LowTimeSlot, int HighTimeSlot,
                               int NThreads) const;
  void MaximumOfLayersToMatrix(TMatrix *DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                               int LowLayer, int HighLayer, int LowTimeSlot,
                               int HighTimeSlot) const;
  void MinimumOfLayersToMatrix(TMatrix *DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                               int LowLayer, int HighLayer, int LowTimeSlot, int HighTimeSlot,
                               int NThreads) const;
  void MinimumOfLayersToMatrix(TMatrix *DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                               int LowLayer, int HighLayer, int LowTimeSlot,
                               int HighTimeSlot) const;
  // Population form.
  void StdDevOfLayersToMatrix(TMatrix *DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                              int LowLayer, int HighLayer, int LowTimeSlot, int HighTimeSlot,
                              int NThreads) const;
  void StdDevOfLayersToMatrix(TMatrix *DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                              int LowLayer, int HighLayer, int LowTimeSlot, int HighTimeSlot) const;

  // ---- Block copies (mat4dcopy.cpp) ----
  // The clamped source block to (DestCol, DestRow, DestLayer, DestTSlot) on, in scan order through
  // SetVal (cells outside dropped), then OnChange once more; nothing for nullptr.
  void CopyFrom(const TMat4D *MatSource, int SrcLowCol, int SrcHighCol, int SrcLowRow,
                int SrcHighRow, int SrcLowLayer, int SrcHighLayer, int SrcLowTSlot,
                int SrcHighTSlot, int DestCol, int DestRow, int DestLayer, int DestTSlot);
  // 0, or -1 time slot outside; DestMat becomes the clamped block [column][row][layer].
  int CopyTimeSlotToArray(TDouble3DArray &DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                          int LowLay, int HighLay, int TimeSlot) const;
  // The raising copies: EQKTMatrixError "specified layer beyond data range" (checked first) or
  // "specified time slot beyond data range", nothing copied; nothing for nullptr.
  void CopyTimeSlotToMat3D(TMat3D *DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                           int LowLay, int HighLay, int TimeSlot) const;
  void CopyLayerToMatrix(TMatrix *DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                         int Layer, int TimeSlot) const;
  // Source cells go to (LayLowCol + c - SrcLowCol, ...) where that pixel exists; no event.
  void CopyMatrixToLayer(const TMatrix *SrcMat, int SrcLowCol, int SrcHighCol, int SrcLowRow,
                         int SrcHighRow, int Layer, int TimeSlot, int LayLowCol, int LayLowRow);
  void CopyMat3DToTimeSlot(const TMat3D *SrcMat, int SrcLowCol, int SrcHighCol, int SrcLowRow,
                           int SrcHighRow, int SrcLowLay, int SrcHighLay, int TimeSlot, int DestCol,
                           int DestRow, int DestLayer);
  // 0, or -1 layer, -2 time slot outside; DestArray becomes the clamped block [column][row].
  int CopyLayerToArray(TDouble2DArray &DestArray, int LowCol, int HighCol, int LowRow, int HighRow,
                       int Layer, int TimeSlot) const;
  // SrcArray[i][j] through SetVal(Col + i, Row + j, ...); 0, or -1 layer, -2 time slot outside.
  int CopyArrayToLayer(const TDouble2DArray &SrcArray, int Col, int Row, int Layer, int TimeSlot);
  // A block of a 0-based [column][row][layer] array into one time slot; no event. 0, or -1 column,
  // -2 row, -3 layer bounds outside the array, -4 time slot, -5 DestCol, -6 DestRow, -7 DestLayer
  // outside this array. Reversed bounds copy nothing.
  int CopyArrayToTimeSlot(const TDouble3DArray &SrcMat, int SrcLowCol, int SrcHighCol,
                          int SrcLowRow, int SrcHighRow, int SrcLowLay, int SrcHighLay,
                          int TimeSlot, int DestCol, int DestRow, int DestLayer);
  // The elements to the layers from FirstLayer on (as many as fit); no event. 0, or -1 column,
  // -2 row, -3 first layer, -4 time slot outside.
  int CopyVectorToPixel(const TVector *Src, int Col, int Row, int FirstLayer, int TimeSlot);
  int Copy1DArrayToPixel(const TDoubleArray &Src, int Col, int Row, int FirstLayer, int TimeSlot);
  // Every layer of the pixel; 0, or -1 column, -2 row, -3 time slot outside.
  int CopyPixelTo1DArray(TDoubleArray &Dest, int Col, int Row, int TimeSlot) const;
  int CopyPixelToVector(TVector *Dest, int Col, int Row, int TimeSlot) const;

  // ---- Scaling and reshaping (mat4dreshape.cpp) ----
  // Every cell of the block times FactorArray[c-1][r-1]; bounds are checked, not clamped; no
  // event. 0, or -1 the factors do not fit, -2 columns, -3 rows, -4 layers, -5 time slots.
  int MultiplyLayersByArray(const TDouble2DArray &FactorArray, int LowCol, int HighCol, int LowRow,
                            int HighRow, int LowLayer, int HighLayer, int LowTimeSlot,
                            int HighTimeSlot);
  // The array becomes the clamped block; OnChange, OnResize.
  void Cut(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
           int LowTimeslot, int HighTimeslot);
  // Every Div-th index from Offset (reduced modulo Div) on, or the mean of each group of Div
  // (divided by the full group size, also at the far edge). Divisors below 1 count as 1,
  // negative offsets as 0. OnChange, OnResize.
  void Resample(int XDiv, int XOffset, int YDiv, int YOffset, int ZDiv, int ZOffset, int TDiv,
                int TOffset, bool Average);
  // Exchanges columns and rows; false (array unchanged) when aborted through CalcAbort.
  // EQKTMatrixError "not enough memory on heap" when the new store cannot be had.
  bool Transpose();
  // Reverse one dimension; OnChange once.
  void MirrorColumns();
  void MirrorRows();
  void MirrorLayers();
  void MirrorTimeSlots();

  // ---- Binary record files (mat4dfiles.cpp) ----
  // Time-slot ranges: a bound of 0 or less selects all, the end is cut to the last slot; a
  // reversed range is refused like a start beyond the end.
  // The writers answer a TSlotWriteResult and leave the place and the reason of a failure in
  // LastWriteFailure() (empty after a success).
  // Time slots TSlotStart..TSlotEnd in store order; swOK, swBadSlotRange start beyond the array,
  // swNotWritten the file could not be written (the previous file stays).
  int SaveBinary(const QString &FName, int TSlotStart, int TSlotEnd);
  // Adds the time slots behind those of a file of the same columns, rows and layers. swOK, or
  // swOtherSize other sizes, swBadSlotRange start beyond the array (wins over swOtherSize),
  // swNotWritten no such file, a header that does not read, or a write error. The cells go first
  // and the header's count last, so a failed append leaves a readable file.
  int AppendToBinaryFile(const QString &FName, int TSlotStart, int TSlotEnd);
  const TReadFailure &LastWriteFailure() const { return FWriteFailure; }
  // Resizes to the file's columns, rows, layers and chosen time slots and reads them. A
  // TMatBinResult: mbrOK, or mbrNoFile, mbrBadSlotRange start beyond the file, mbrBadFormat
  // format not 1, mbrBadDimensions no layers, time slots, columns or rows, mbrTooLarge more than
  // 2^31 - 1 bytes to load, mbrBadSize a file too short for its header or a read error. All checks
  // come before anything is allocated; then the old store is released before the new one is made,
  // so only one store exists at a time.
  int LoadBinary(const QString &FName, int TSlotStart, int TSlotEnd);
  int LoadBinaryNoFmtCheck(const QString &FName, int TSlotStart, int TSlotEnd);
  // True for a format 1 file with layers and time slots; outputs untouched without a file.
  bool ReadBinaryHeader(const QString &FName, int &NrColumns, int &NrRows, int &NrLayers,
                        int &NrTimeSlots, QString &DataID, int &Format) const;
  // Every cell of the chosen time slots to OnReadElement (time slots counted from 1 at
  // TSlotStart); the array is untouched. srOK, or srRefused start beyond the file or no file.
  int ReadBinary(const QString &FName, int TSlotStart, int TSlotEnd);
  // One layer of one time slot of the file into the same cells; OnChange. A TLayerReadResult:
  // lrOK, or lrBadTimeSlot, lrBadLayer, lrOtherSize other columns or rows (wins over the two
  // before), lrUnreadable no file or a read error.
  int ReadLayer(const QString &FName, int Layer, int TSlot);

  // ---- XML element (mat4dxml.cpp) ----
  // Element "matrix" (vers 1.0, dim 4, numplanes and numtimeslots, il and it on every cell): the
  // cells other than 0 and NaN in store order. An empty DataID takes the array's. Cells are read
  // through SetVal.
  bool WriteToXMLStream(QIODevice &OutStream, bool CreateHeader,
                        const QString &DataID) const override;

 private:
  bool InRange(int Nx, int Ny, int Nz, int Nt) const {
    return static_cast<unsigned>(Nx) - 1u < static_cast<unsigned>(FNCol) &&
           static_cast<unsigned>(Ny) - 1u < static_cast<unsigned>(FNRow) &&
           static_cast<unsigned>(Nz) - 1u < static_cast<unsigned>(FNumZ) &&
           static_cast<unsigned>(Nt) - 1u < static_cast<unsigned>(FNumT);
  }
  bool ReadXMLElement(TMatrixXMLSource &src, const QString &DataID) override;
  template <class Gen>
  void FillAll(Gen &&gen);
  void ReplaceStore(TDouble4DArray &&cells);
  bool WriteSlots(QIODevice &file, int TSlotStart, int TSlotEnd) const;
  int LoadBinaryFile(const QString &FName, int TSlotStart, int TSlotEnd, bool checkFormat);
  void PercentStep(int64_t k, int64_t n) const;
  void LayerStatToMatrix(int Kind, TMatrix *DestMat, int LowCol, int HighCol, int LowRow,
                         int HighRow, int LowLayer, int HighLayer, int LowTimeSlot,
                         int HighTimeSlot, int NThreads) const;

  int FNumZ = 1;
  int FNumT = 1;
  int FAuxNz = 0;
  int FAuxNt = 0;
  TReadFailure FWriteFailure;
};
