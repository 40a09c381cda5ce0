// TMat3D construction, size, fills, searches, block statistics, layer copies and fingerprint.
#include "matrix/mat3d.h"

#include "foundation/calcprogress.h"
#include "foundation/errors.h"
#include "foundation/openarrays_copy.h"
#include "foundation/openarrays_stats.h"
#include "foundation/random.h"
#include "foundation/randomdraws.h"
#include "foundation/spreadsums.h"
#include "matrix/cellcrc.h"
#include "matrix/matrix.h"
#include "matrix/rangeclamp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

namespace {
// Start value of MinMax, which stays in place when no cell is compared.
constexpr double NoMinimum = 1.7E38;

// 1-based bounds of a block, clamped into the array and put in order.
struct TBlock3D {
  int X0, X1, Y0, Y1, Z0, Z1;
  // The cast makes the whole product 64-bit: 2000 x 2000 x 2000 cells are 8e9, too many for an
  // int.
  int64_t Count() const { return int64_t(X1 - X0 + 1) * (Y1 - Y0 + 1) * (Z1 - Z0 + 1); }
};

// The bounds are taken by value and corrected in place, so the caller's variables stay as they
// are. Callers test for an empty Mat first.
TBlock3D ClampBlock3D(const TMat3D &m, int LowCol, int HighCol, int LowRow, int HighRow,
                      int LowLayer, int HighLayer) {
  m.MakeValidColRange(LowCol, HighCol);
  m.MakeValidRowRange(LowRow, HighRow);
  m.MakeValidLayerRange(LowLayer, HighLayer);
  return {LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer};
}

// visit(x, y, z, value) over the block, columns outer, layers inner. With progress, the global
// counter advances at every s-th (column, row) pair, s = columns x rows / 100 + 1.
template <class F>
void Walk3D(const TMat3D &m, const TBlock3D &b, bool progress, F &&visit) {
  const int64_t pairs = int64_t(b.X1 - b.X0 + 1) * (b.Y1 - b.Y0 + 1);
  // The + 1 avoids a step of 0 and keeps the number of advances below 100: 50 x 50 pairs give step
  // 26 and 96 advances, 30 pairs give step 1 and 30 advances.
  const int64_t step = pairs / 100 + 1;
  int64_t count = 0;
  for (int x = b.X0; x <= b.X1; ++x)
    for (int y = b.Y0; y <= b.Y1; ++y) {
      // The pointer holds for a whole run of layers, so visit must not resize the array.
      const double *run = m.Mat[x - 1][y - 1].data();
      for (int z = b.Z0; z <= b.Z1; ++z) visit(x, y, z, run[z - 1]);
      if (progress && ++count % step == 0) AdvanceCalcProgress();
    }
}

TDoubleArray BlockValues3D(const TMat3D &m, const TBlock3D &b) {
  TDoubleArray values;
  try {
    // Reserving up front puts a shortage of memory here, where it becomes a component error, and
    // spares the later push_back calls any reallocation. A count beyond the vector's limit throws
    // length_error instead of bad_alloc, hence the wide catch.
    values.reserve(static_cast<size_t>(b.Count()));
  } catch (const std::exception &) {
    RaiseComponentError<EQKTMatrixError>(&m, MsgNotEnoughMemory);
  }
  Walk3D(m, b, false, [&](int, int, int, double v) { values.push_back(v); });
  return values;
}

void CheckLayer(const TMat3D &m, int Layer) {
  if (Layer < 1 || Layer > m.NrOfLayers())
    RaiseComponentError<EQKTMatrixError>(&m, QStringLiteral("specified layer beyond data range"));
}
}  // namespace

// A new array holds a single zero cell, so Mat is not empty from the start.
TMat3D::TMat3D(QObject *owner)
    : TMatrixCore(owner), Mat(1, TDouble2DArray(1, TDoubleArray(1, 0.0))) {}

// Values below 1 are taken as 1, because Resize refuses them. The setters for rows and layers do
// the same.
void TMat3D::SetNrOfColumns(int Value) {
  Resize(std::max(Value, 1), FNRow, FNumZ);
}

void TMat3D::SetNrOfRows(int Value) {
  Resize(FNCol, std::max(Value, 1), FNumZ);
}

void TMat3D::SetNrOfLayers(int Value) {
  Resize(FNCol, FNRow, std::max(Value, 1));
}

// Keeps the cells common to the old and new size and sets the others to 0. Returns false, without
// any notification, for a size below 1 or an unchanged one.
bool TMat3D::Resize(int Nc, int Nr, int Nl) {
  if (Nc <= 0 || Nr <= 0 || Nl <= 0 || (Nc == FNCol && Nr == FNRow && Nl == FNumZ)) return false;
  TDouble3DArray cells;
  try {
    // The new cells are built beside the old ones, so the array is still intact if memory runs
    // out. Both exist for a while, which raises the peak demand.
    cells.assign(Nc, TDouble2DArray(Nr, TDoubleArray(Nl, 0.0)));
  } catch (const std::exception &) {
    RaiseComponentError<EQKTMatrixError>(this, MsgNotEnoughMemory);
  }
  // The copy limits come from Mat itself and not from the stored extents. Going from 3 x 3 x 3 to
  // 5 x 2 x 3 keeps columns 1 to 3 and rows 1 to 2; columns 4 and 5 stay 0.
  const int nx = std::min<int>(Nc, static_cast<int>(Mat.size()));
  for (int x = 0; x < nx; ++x) {
    const int ny = std::min<int>(Nr, static_cast<int>(Mat[x].size()));
    for (int y = 0; y < ny; ++y)
      std::copy_n(Mat[x][y].begin(), std::min<int>(Nl, static_cast<int>(Mat[x][y].size())),
                  cells[x][y].begin());
  }
  // Cells and extents are all in place before Changed and Resized run, so whatever reacts to them
  // sees a consistent array.
  Mat = std::move(cells);
  FNCol = Nc;
  FNRow = Nr;
  FNumZ = Nl;
  Changed();
  Resized();
  return true;
}

// Clears only if Resize did something: with an unchanged size the cells stay and the result is
// false.
bool TMat3D::ResizeAndClear(int Nc, int Nr, int Nl) {
  if (!Resize(Nc, Nr, Nl)) return false;
  Fill(0);
  return true;
}

// To be called after Mat has been replaced directly. The extents are taken from the first column
// and its first run, with 0 for whatever is empty.
void TMat3D::SetMatExtentsAfterExternalMatChange() {
  FNCol = static_cast<int>(Mat.size());
  FNRow = FNCol ? static_cast<int>(Mat[0].size()) : 0;
  FNumZ = FNRow ? static_cast<int>(Mat[0][0].size()) : 0;
  // A ragged replacement would let reads run past a short run: pad those with zeros.
  for (TDouble2DArray &column : Mat) {
    // The added runs are empty at first; the loop below brings them to FNumZ zeros. Columns longer
    // than the first are not cut.
    if (static_cast<int>(column.size()) < FNRow) column.resize(FNRow);
    for (TDoubleArray &run : column)
      if (static_cast<int>(run.size()) < FNumZ) run.resize(FNumZ, 0.0);
  }
}

int TMat3D::MakeValidLayerRange(int &LowLayer, int &HighLayer) const {
  return ClampRangeToCount(LowLayer, HighLayer, FNumZ, false);
}

// Calls gen once per cell, layers innermost, so random fills use their draws in a fixed order.
// Changed comes once at the end instead of once per cell.
template <class Gen>
void TMat3D::FillAll(Gen &&gen) {
  if (Mat.empty()) return;
  for (TDouble2DArray &column : Mat)
    for (TDoubleArray &run : column)
      for (double &v : run) v = gen();
  Changed();
}

void TMat3D::Fill(double value) {
  FillAll([value] { return value; });
}

void TMat3D::FillDiag(double value) {
  if (Mat.empty()) return;
  // The diagonal ends with the smallest extent: an array of 4 x 3 x 5 gets 3 cells.
  for (int i = 0; i < std::min({FNCol, FNRow, FNumZ}); ++i) Mat[i][i][i] = value;
  Changed();
}

void TMat3D::FillRandomUniform(double RangeLow, double RangeHigh) {
  // Maps Random() linearly onto the range, with one draw per cell.
  FillAll([&] { return RangeLow + Random() * (RangeHigh - RangeLow); });
}

void TMat3D::FillRandomGauss(double Mean, double StdDev) {
  FillAll([&] { return RandomGauss() * StdDev + Mean; });
}

void TMat3D::FillSerial(double Offset, double Diff) {
  Fill3DArraySerial(Mat, Offset, Diff);
}

// Gives the 1-based position of the cell nearest to Value, the first one met on a tie. All three
// indices stay 0 if nothing was found; a NaN cell is never chosen, as its comparison is false.
void TMat3D::Find(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
                  double Value, int &ColIx, int &RowIx, int &LayerIx) const {
  ColIx = RowIx = LayerIx = 0;
  if (Mat.empty()) return;
  double best = 1.7E308;
  const TBlock3D b = ClampBlock3D(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer);
  Walk3D(*this, b, false, [&](int x, int y, int z, double v) {
    const double d = std::fabs(v - Value);
    if (d < best) best = d, ColIx = x, RowIx = y, LayerIx = z;
  });
}

// An empty array leaves Minimum above Maximum. NaN cells fail both comparisons and are ignored.
// The walk advances the global progress counter, as in MeanVar.
void TMat3D::MinMax(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
                    double &Minimum, double &Maximum) const {
  Minimum = NoMinimum;
  Maximum = -NoMinimum;
  if (Mat.empty()) return;
  const TBlock3D b = ClampBlock3D(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer);
  Walk3D(*this, b, true, [&](int, int, int, double v) {
    if (v < Minimum) Minimum = v;
    if (v > Maximum) Maximum = v;
  });
}

// Both results are 0 for an empty array. The cells are passed as a walk, so the block is not
// copied.
void TMat3D::MeanVar(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
                     double &Mean, double &Variance) const {
  Mean = Variance = 0;
  if (Mat.empty()) return;
  const TBlock3D b = ClampBlock3D(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer);
  const TSpreadSums s = SpreadSums(
      [&](auto visit) { Walk3D(*this, b, true, [&](int, int, int, double v) { visit(v); }); });
  MeanVarOrOne(s, Mean, Variance);
}

// A rank at or beyond the end of the list (prob near 100) gives the largest cell.
double TMat3D::Percentile(double prob, int LowCol, int HighCol, int LowRow, int HighRow,
                          int LowLayer, int HighLayer) const {
  if (Mat.empty()) return 0;
  const TBlock3D b = ClampBlock3D(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer);
  return PercentileVector(prob, BlockValues3D(*this, b));
}

// Draws cells independently, so one cell can be drawn more than once. A SampleSize below 1, or not
// below the cell count, uses the whole block instead.
double TMat3D::Percentile(double prob, int LowCol, int HighCol, int LowRow, int HighRow,
                          int LowLayer, int HighLayer, int SampleSize) const {
  if (Mat.empty()) return 0;
  const TBlock3D b = ClampBlock3D(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer);
  if (SampleSize <= 0 || SampleSize >= b.Count())
    return PercentileVector(prob, BlockValues3D(*this, b));
  TDoubleArray drawn;
  try {
    drawn.resize(SampleSize);
  } catch (const std::bad_alloc &) {
    RaiseComponentError<EQKTMatrixError>(this, MsgNotEnoughMemory);
  }
  for (double &v : drawn) {
    // Random(n) serves as an offset from 0 to n - 1: for columns 3 to 5 the index is 2 +
    // Random(3), that is 2 to 4. Column, row and layer are drawn in separate statements, so the
    // order of the draws is fixed.
    const int x = b.X0 - 1 + Random(b.X1 - b.X0 + 1);
    const int y = b.Y0 - 1 + Random(b.Y1 - b.Y0 + 1);
    v = Mat[x][y][b.Z0 - 1 + Random(b.Z1 - b.Z0 + 1)];
  }
  return PercentileVector(prob, drawn);
}

// A null source or the array itself is ignored. The result of Resize is not needed: it is false
// for equal sizes, and the cells are then simply overwritten.
void TMat3D::Clone(const TMat3D *MatSource) {
  if (!MatSource || MatSource == this) return;
  Resize(MatSource->FNCol, MatSource->FNRow, MatSource->FNumZ);
  for (int x = 1; x <= FNCol; ++x)
    for (int y = 1; y <= FNRow; ++y)
      for (int z = 1; z <= FNumZ; ++z) SetVal(x, y, z, MatSource->GetVal(x, y, z));
  Changed();
}

// DestMat is resized to the clamped block, whose first cell lands at column 1, row 1; a block from
// column 3 to 5 fills columns 1 to 3. A bad layer raises an error before DestMat is touched.
void TMat3D::CopyLayerToMatrix(TMatrix *DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                               int Layer) const {
  if (!DestMat) return;
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  CheckLayer(*this, Layer);
  DestMat->Resize(HighCol - LowCol + 1, HighRow - LowRow + 1);
  for (int c = LowCol; c <= HighCol; ++c)
    for (int r = LowRow; r <= HighRow; ++r)
      DestMat->SetVal(c - LowCol + 1, r - LowRow + 1, GetVal(c, r, Layer));
}

// Places a block of SrcMat with its low corner at LayLowCol, LayLowRow. Parts that fall outside
// the layer are dropped without an error, while a bad layer raises one.
void TMat3D::CopyMatrixToLayer(const TMatrix *SrcMat, int SrcLowCol, int SrcHighCol, int SrcLowRow,
                               int SrcHighRow, int Layer, int LayLowCol, int LayLowRow) {
  if (!SrcMat) return;
  CheckLayer(*this, Layer);
  for (int c = SrcLowCol; c <= SrcHighCol; ++c)
    for (int r = SrcLowRow; r <= SrcHighRow; ++r) {
      // With SrcLowCol 2 and LayLowCol 5, source column 4 goes to column 7. The sum is 64-bit so
      // that large offsets reach the range test unwrapped.
      const int64_t x = int64_t(c) + LayLowCol - SrcLowCol;
      const int64_t y = int64_t(r) + LayLowRow - SrcLowRow;
      if (x >= 1 && x <= FNCol && y >= 1 && y <= FNRow)
        Mat[x - 1][y - 1][Layer - 1] = SrcMat->GetVal(c, r);
    }
  // The cells were written straight into Mat, so the change is announced once here.
  Changed();
}

// Feeds every run of layers into one checksum, columns outermost, so the result depends on the
// order of the cells as well as on their values.
QString TMat3D::CRCofData() const {
  TCellCRC<double> crc;
  for (const TDouble2DArray &column : Mat)
    for (const TDoubleArray &run : column) crc.Add(run.data(), run.size());
  return crc.Text();
}
