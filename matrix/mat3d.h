// TMat3D: the program's three-dimensional array of reals, cells (column, row, layer) from 1.
#pragma once

#include "foundation/basetypes.h"
#include "matrix/matrixcore.h"

#include <QObject>
#include <QString>

class QIODevice;
class TMatrix;

// Mat[x-1][y-1][z-1] is the cell in column x, row y, layer z; all three counts are at least 1.
// Reads outside give 0, writes there do nothing. Block operations take their bounds per
// dimension as (Low, High) pairs: columns, rows, layers; (0, 0) selects all.
class TMat3D : public TMatrixCore {
  Q_OBJECT

 public:
  // 1 x 1 x 1 holding 0.
  explicit TMat3D(QObject *owner = nullptr);

  // Public storage; a caller that replaces it calls SetMatExtentsAfterExternalMatChange().
  TDouble3DArray Mat;

  int NrOfLayers() const { return FNumZ; }
  // Resize with the other counts kept; a value below 1 is taken as 1.
  void SetNrOfColumns(int Value);
  void SetNrOfRows(int Value);
  void SetNrOfLayers(int Value);

  double GetVal(int Nx, int Ny, int Nz) const {
    return InRange(Nx, Ny, Nz) ? Mat[Nx - 1][Ny - 1][Nz - 1] : 0.0;
  }
  // Stores and fires OnChange inside the array; nothing outside.
  void SetVal(int Nx, int Ny, int Nz, double Value) {
    if (!InRange(Nx, Ny, Nz)) return;
    Mat[Nx - 1][Ny - 1][Nz - 1] = Value;
    Changed();
  }
  double Elem(int Nx, int Ny, int Nz) const { return GetVal(Nx, Ny, Nz); }
  void SetElem(int Nx, int Ny, int Nz, double Value) { SetVal(Nx, Ny, Nz, Value); }

  // Keeps the common block, new cells 0; OnChange then OnResize. False for a count below 1 or
  // the current size. EQKTMatrixError "not enough memory on heap" (unchanged) when the storage
  // cannot be had.
  bool Resize(int Nc, int Nr, int Nl);
  // Resize, then (only when it resized) Fill(0).
  bool ResizeAndClear(int Nc, int Nr, int Nl);
  // Takes the counts from Mat (which must not be empty); no event.
  void SetMatExtentsAfterExternalMatChange();

  // Layers as MakeValidColRange does columns.
  int MakeValidLayerRange(int &LowLayer, int &HighLayer) const;

  // Fills fire OnChange once.
  void Fill(double value);
  void FillDiag(double value);
  // One draw per cell from the program-wide generator, columns outer, layers inner.
  void FillRandomUniform(double RangeLow, double RangeHigh);
  void FillRandomGauss(double Mean, double StdDev);
  // A running sum from Offset in steps of Diff, the layer index fastest; no event.
  void FillSerial(double Offset, double Diff);

  // The first cell (columns outer, layers inner) nearest to Value; (0, 0, 0) without cells.
  void Find(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
            double Value, int &ColIx, int &RowIx, int &LayerIx) const;
  // Extremes of the block; 1.7E38 and -1.7E38 when nothing is examined. Advances the global
  // progress every (columns x rows of the block / 100 + 1) (column, row) pairs.
  void MinMax(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
              double &Minimum, double &Maximum) const;
  // Sample variance, 1 for fewer than three cells; progress as MinMax.
  void MeanVar(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
               double &Mean, double &Variance) const;
  // The cell of rank Round(n * prob / 100) (from 0, at most n - 1), prob clamped to 0..100.
  double Percentile(double prob, int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer,
                    int HighLayer) const;
  // The same over SampleSize cells drawn with replacement from the program-wide generator (all
  // cells when SampleSize is 0 or not below their number).
  double Percentile(double prob, int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer,
                    int HighLayer, int SampleSize) const;

  // Size and cells (OnChange per cell, then once more); nothing for nullptr.
  void Clone(const TMat3D *MatSource);
  // The clamped block of one layer into DestMat, resized to the block. A layer outside raises
  // EQKTMatrixError "specified layer beyond data range"; nothing for nullptr.
  void CopyLayerToMatrix(TMatrix *DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                         int Layer) const;
  // SrcMat's cells SrcLowCol..SrcHighCol x SrcLowRow..SrcHighRow (as given) to the layer from
  // (LayLowCol, LayLowRow) on, those outside the array skipped; OnChange once. A layer outside
  // raises as above; nothing for nullptr.
  void CopyMatrixToLayer(const TMatrix *SrcMat, int SrcLowCol, int SrcHighCol, int SrcLowRow,
                         int SrcHighRow, int Layer, int LayLowCol, int LayLowRow);
  // One CRC-32 register per byte of a double, columns outer, layers inner; 64 hex digits.
  QString CRCofData() const;

  // ---- Files (mat3dfiles.cpp) ----
  // XML element "matrix" (dim 3, numplanes, iz on every cell): the cells other than 0 and NaN,
  // layer by layer, row by row, column by column. An empty DataID takes the array's.
  bool WriteToXMLStream(QIODevice &OutStream, bool CreateHeader,
                        const QString &DataID) const override;
  // Record file of format 1 with a layer count: the cells as doubles, the column index fastest,
  // then the row, then the layer; OnPercentDone as it goes.
  bool SaveBinary(const QString &FName);
  // A TMatBinResult: mbrOK, mbrNoFile, mbrBadFormat not format 1, mbrBadDimensions time slots
  // or no layers, mbrBadSize a size the file cannot hold or a file that ends early (the array
  // keeps the header's size and the cells read).
  // Cells are stored without per-cell events; OnChange at the end.
  int LoadBinary(const QString &FName);
  // True only for a format 1 file with layers and without time slots.
  bool ReadBinaryHeader(const QString &FName, int &NrColumns, int &NrRows, int &NrLayers,
                        int &NrTimeSlots, QString &DataID, int &Format) const;

 private:
  bool ReadXMLElement(TMatrixXMLSource &src, const QString &DataID) override;
  bool InRange(int Nx, int Ny, int Nz) const {
    return static_cast<unsigned>(Nx) - 1u < static_cast<unsigned>(FNCol) &&
           static_cast<unsigned>(Ny) - 1u < static_cast<unsigned>(FNRow) &&
           static_cast<unsigned>(Nz) - 1u < static_cast<unsigned>(FNumZ);
  }
  template <class Gen>
  void FillAll(Gen &&gen);

  int FNumZ = 1;
  int FAuxNz = 0;
};
