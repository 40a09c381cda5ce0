// TMat4D construction, size, ranges, addresses, copies, fills, searches and fingerprint.
#include "matrix/mat4d.h"

#include "foundation/errors.h"
#include "foundation/openarrays_copy.h"
#include "foundation/random.h"
#include "foundation/randomdraws.h"
#include "matrix/cellcrc.h"
#include "matrix/mat4dblock.h"
#include "matrix/rangeclamp.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace {
// Keeps a four-dimensional block of doubles as nested vectors, time slot outermost and column
// innermost, together with four counts that must agree with the nesting. Callers use indices from
// 1; the code subtracts 1 on each access to Mat. Resize builds a new store, copies the common part
// and swaps it in, and the setters, ResizeAndClear and Clone all rely on it. Find and CountValues
// clamp their bounds to a block first and then let Walk4D visit its cells. Methods that change
// cells or size mostly report through Changed() and Resized(), but only after store and counts
// agree again.
bool IsIn(int v, int count) {
  return v >= 1 && v <= count;
}

}  // namespace

TMat4D::TMat4D(QObject *owner)
    : TMatrixCore(owner), Mat(1, TDouble3DArray(1, TDouble2DArray(1, TDoubleArray(1, 0.0)))) {}

// Resize refuses counts below 1, so the value is raised first: SetNrOfColumns(-5) leaves one
// column instead of being ignored. The other three setters do the same.
void TMat4D::SetNrOfColumns(int Value) {
  Resize(std::max(Value, 1), FNRow, FNumZ, FNumT);
}

void TMat4D::SetNrOfRows(int Value) {
  Resize(FNCol, std::max(Value, 1), FNumZ, FNumT);
}

void TMat4D::SetNrOfLayers(int Value) {
  Resize(FNCol, FNRow, std::max(Value, 1), FNumT);
}

void TMat4D::SetNrOfTimeSlots(int Value) {
  Resize(FNCol, FNRow, FNumZ, std::max(Value, 1));
}

bool TMat4D::Resize(int Nc, int Nr, int Nl, int Nt) {
  if (Nc <= 0 || Nr <= 0 || Nl <= 0 || Nt <= 0 ||
      (Nc == FNCol && Nr == FNRow && Nl == FNumZ && Nt == FNumT))
    return false;
  // The new store is made while the old one is still in place, so an exception here leaves cells
  // and counts untouched. Both stores exist until the move below.
  TDouble4DArray cells = NewStore4D(*this, Nc, Nr, Nl, Nt);
  // The limits come from the vectors themselves, not from the counts, so an empty or uneven Mat is
  // copied without reading past an end. Going from 3 to 5 time slots copies 3 and leaves the last
  // 2 at zero.
  const size_t nt = std::min(cells.size(), Mat.size());
  for (size_t t = 0; t < nt; ++t) {
    const size_t nl = std::min(cells[t].size(), Mat[t].size());
    for (size_t l = 0; l < nl; ++l) {
      const size_t nr = std::min(cells[t][l].size(), Mat[t][l].size());
      for (size_t r = 0; r < nr; ++r)
        std::copy_n(Mat[t][l][r].begin(), std::min(cells[t][l][r].size(), Mat[t][l][r].size()),
                    cells[t][l][r].begin());
    }
  }
  Mat = std::move(cells);
  // The counts are set before the events, so a handler already sees the new size.
  FNCol = Nc;
  FNRow = Nr;
  FNumZ = Nl;
  FNumT = Nt;
  Changed();
  Resized();
  return true;
}

// A request for the current size returns false and keeps the old values; call Fill(0) to clear in
// that case.
bool TMat4D::ResizeAndClear(int Nc, int Nr, int Nl, int Nt) {
  if (!Resize(Nc, Nr, Nl, Nt)) return false;
  Fill(0);
  return true;
}

double TMat4D::MemoryConsumed() const {
  // Dividing first turns the whole product into double, so large counts cannot overflow int. 1024
  // columns x 1024 rows x 1 x 1 gives 8 MiB.
  return FNCol / 1048576.0 * FNRow * FNumZ * FNumT * 8;
}

void TMat4D::SetMatExtentsAfterExternalMatChange() {
  // The first entry of each level sets the count, and an empty level makes the counts below it 0
  // instead of reading a missing entry.
  FNumT = static_cast<int>(Mat.size());
  FNumZ = FNumT ? static_cast<int>(Mat[0].size()) : 0;
  FNRow = FNumZ ? static_cast<int>(Mat[0][0].size()) : 0;
  FNCol = FNRow ? static_cast<int>(Mat[0][0][0].size()) : 0;
  // A ragged replacement would let reads run past a short entry: pad those with zeros.
  for (TDouble3DArray &slot : Mat) {
    // Added layers start empty and are filled with rows and zeros by the loops below. Entries
    // longer than the first are not cut; InRange keeps their surplus out of reach.
    if (static_cast<int>(slot.size()) < FNumZ) slot.resize(FNumZ);
    for (TDouble2DArray &layer : slot) {
      if (static_cast<int>(layer.size()) < FNRow) layer.resize(FNRow);
      for (TDoubleArray &row : layer)
        if (static_cast<int>(row.size()) < FNCol) row.resize(FNCol, 0.0);
    }
  }
  Resized();
}

int TMat4D::MakeValidLayerRange(int &LowLayer, int &HighLayer) const {
  return ClampRangeToCount(LowLayer, HighLayer, FNumZ, false);
}

int TMat4D::MakeValidTSlotRange(int &LowTSlot, int &HighTSlot) const {
  return ClampRangeToCount(LowTSlot, HighTSlot, FNumT, false);
}

int TMat4D::Lin3DAddr(int ix, int iy, int il) const {
  // Computed in double because the int product could itself overflow. This test comes first, so an
  // oversized time slot gives -2 even for indices outside.
  if (double(FNCol) * FNRow * FNumZ > 2147483647.0) return -2;
  if (Mat.empty() || !IsIn(ix, FNCol) || !IsIn(iy, FNRow) || !IsIn(il, FNumZ)) return -1;
  // With 4 columns and 3 layers, column 2, row 3, layer 1 gives ((2 * 4) + 1) * 3 + 0 = 27.
  return ((iy - 1) * FNCol + (ix - 1)) * FNumZ + (il - 1);
}

bool TMat4D::ConvertLinTo3DAddr(int LinAddr, int &ix, int &iy, int &il) const {
  // A count of 0 makes the product 0, so every address is refused here before the divisions below
  // could divide by zero.
  if (Mat.empty() || LinAddr < 0 || int64_t(LinAddr) >= int64_t(FNCol) * FNRow * FNumZ)
    return false;
  // Undoes Lin3DAddr. For 27 with 4 columns and 3 layers: 27 % 3 + 1 = layer 1, 27 / 3 = 9, 9 % 4
  // + 1 = column 2, 9 / 4 + 1 = row 3.
  il = LinAddr % FNumZ + 1;
  ix = (LinAddr / FNumZ) % FNCol + 1;
  iy = (LinAddr / FNumZ) / FNCol + 1;
  return true;
}

void TMat4D::Assign(const QObject *Source) {
  const auto *src = qobject_cast<const TMat4D *>(Source);
  // RaiseAssignError must not return, since src is dereferenced further down.
  if (!src) RaiseAssignError(Source ? Source->metaObject()->className() : "nil", "TMat4D");
  if (src == this) return;
  Mat = src->Mat;
  FNCol = src->FNCol;
  FNRow = src->FNRow;
  FNumZ = src->FNumZ;
  FNumT = src->FNumT;
  FDataID = src->FDataID;
  // The handlers replace those of this array, so anything connected here before is lost.
  OnChange = src->OnChange;
  OnResize = src->OnResize;
  OnPercentDone = src->OnPercentDone;
  OnReadElement = src->OnReadElement;
}

void TMat4D::AssignTo(QObject *Dest) const {
  auto *dest = qobject_cast<TMat4D *>(Dest);
  if (!dest) RaiseAssignError("TMat4D", Dest ? Dest->metaObject()->className() : "nil");
  dest->Assign(this);
}

void TMat4D::Clone(const TMat4D *MatSource) {
  if (!MatSource) return;
  if (MatSource != this) {
    // The result is not used: false may mean equal sizes, which is fine, or a source with a count
    // of 0. The comparison below tells them apart. When the size does change, Resize fires its own
    // events before the closing Changed().
    Resize(MatSource->FNCol, MatSource->FNRow, MatSource->FNumZ, MatSource->FNumT);
    // A source without cells leaves nothing to copy.
    if (MatSource->Mat.empty() || FNCol != MatSource->FNCol || FNRow != MatSource->FNRow ||
        FNumZ != MatSource->FNumZ || FNumT != MatSource->FNumT) {
      Changed();
      return;
    }
    const TBlock4D all{1, FNCol, 1, FNRow, 1, FNumZ, 1, FNumT};
    Walk4D(*MatSource, all, true,
           [this](int x, int y, int z, int t, double v) { Mat[t - 1][z - 1][y - 1][x - 1] = v; });
  }
  Changed();
}

// Calls gen once per cell, columns outermost and time slots innermost, which is not the memory
// order. The random fills depend on this: swapping the loops would put the same draws into
// different cells.
template <class Gen>
void TMat4D::FillAll(Gen &&gen) {
  if (Mat.empty()) return;
  for (int x = 1; x <= FNCol; ++x)
    for (int y = 1; y <= FNRow; ++y)
      for (int z = 1; z <= FNumZ; ++z)
        for (int t = 1; t <= FNumT; ++t) Mat[t - 1][z - 1][y - 1][x - 1] = gen();
  Changed();
}

void TMat4D::Fill(double value) {
  if (Mat.empty()) return;
  if (value == 0) {
    // Releases the old store before the new zeroed one is requested, so the two do not exist
    // together. References into Mat do not survive a Fill(0).
    Mat = TDouble4DArray();
    Mat = NewStore4D(*this, FNCol, FNRow, FNumZ, FNumT);
  } else {
    for (TDouble3DArray &slot : Mat)
      for (TDouble2DArray &layer : slot)
        for (TDoubleArray &row : layer) std::fill(row.begin(), row.end(), value);
  }
  Changed();
}

void TMat4D::FillDiag(double value) {
  if (Mat.empty()) return;
  // Stops at the smallest count: a 5 x 4 x 3 x 2 array gets two cells, (1,1,1,1) and (2,2,2,2).
  for (int i = 0; i < std::min({FNCol, FNRow, FNumZ, FNumT}); ++i) Mat[i][i][i][i] = value;
  Changed();
}

void TMat4D::FillSerial(double Offset, double Diff) {
  Fill4DArraySerial(Mat, Offset, Diff);
}

void TMat4D::FillLayer(int Layer, double value) {
  if (Mat.empty() || !IsIn(Layer, FNumZ)) return;
  for (TDouble3DArray &slot : Mat)
    for (TDoubleArray &row : slot[Layer - 1]) std::fill(row.begin(), row.end(), value);
  Changed();
}

int TMat4D::FillLayer(int Layer, int TimeSlot, int Mode, double par1, double par2) {
  if (Mat.empty()) return 0;
  int res = 0;
  // Later checks overwrite earlier ones, so a bad layer with a bad mode answers -3. Any failure
  // returns before a cell is touched.
  if (!IsIn(Layer, FNumZ)) res = -1;
  if (!IsIn(TimeSlot, FNumT)) res = -2;
  if (Mode < 0 || Mode > 2) res = -3;
  if (res != 0) return res;
  TDouble2DArray &layer = Mat[TimeSlot - 1][Layer - 1];
  // Column by column, the row running fastest, one draw per cell.
  for (int x = 0; x < FNCol; ++x)
    for (int y = 0; y < FNRow; ++y)
      layer[y][x] = Mode == 0   ? par1
                    : Mode == 1 ? par1 + Random() * (par2 - par1)
                                : par1 + par2 * RandomGauss();
  Changed();
  return 0;
}

void TMat4D::FillRandomUniform(double RangeLow, double RangeHigh) {
  // With bounds 10 and 20, a draw of 0.25 gives 12.5.
  FillAll([&] { return RangeLow + Random() * (RangeHigh - RangeLow); });
}

void TMat4D::FillRandomGauss(double Mean, double StdDev) {
  FillAll([&] { return Mean + StdDev * RandomGauss(); });
}

int TMat4D::AccumulateLayer(int Layer, int TimeSlot, const TDouble2DArray &Src) {
  int res = 0;
  if (Mat.empty() || static_cast<int>(Src.size()) != FNCol ||
      static_cast<int>(Src[0].size()) != FNRow)
    res = -1;
  if (!IsIn(Layer, FNumZ)) res = -2;
  if (!IsIn(TimeSlot, FNumT)) res = -3;
  if (res != 0) return res;
  // Every entry must hold the rows, not only the first, or the reads would run past it.
  for (const TDoubleArray &column : Src)
    if (static_cast<int>(column.size()) < FNRow) return -1;
  // All of Src has been checked by now, so a refusal leaves the layer unchanged. Src is indexed
  // [column][row] but the layer [row][column], hence the swapped indices below.
  TDouble2DArray &layer = Mat[TimeSlot - 1][Layer - 1];
  for (int x = 0; x < FNCol; ++x)
    for (int y = 0; y < FNRow; ++y) layer[y][x] += Src[x][y];
  Changed();
  return 0;
}

void TMat4D::Find(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
                  int LowTimeSlot, int HighTimeSlot, double Value, int &ColIx, int &RowIx,
                  int &LayerIx, int &TimeSlotIx) const {
  ColIx = RowIx = LayerIx = TimeSlotIx = 0;
  if (Mat.empty()) return;
  double best = 1.7E308;
  const TBlock4D b = ClampBlock4D(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                                  LowTimeSlot, HighTimeSlot);
  Walk4D(*this, b, false, [&](int x, int y, int z, int t, double v) {
    const double d = std::fabs(v - Value);
    // The strict comparison keeps the first of equally near cells: for Value 2, a 1 met before a 3
    // wins. A NaN cell fails the comparison and is passed over; if there are only such cells, the
    // indices stay 0.
    if (d < best) best = d, ColIx = x, RowIx = y, LayerIx = z, TimeSlotIx = t;
  });
}

int TMat4D::CountValues(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer,
                        int HighLayer, int LowTimeslot, int HighTimeslot, double RangeLow,
                        double RangeHigh) const {
  if (Mat.empty()) return 0;
  const TBlock4D b = ClampBlock4D(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                                  LowTimeslot, HighTimeslot);
  int count = 0;
  Walk4D(*this, b, false, [&](int, int, int, int, double v) {
    // Both ends count. NaN cells fail the test, and RangeLow above RangeHigh gives 0.
    if (RangeLow <= v && v <= RangeHigh) ++count;
  });
  return count;
}

QString TMat4D::CRCofData(int Sample) const {
  // The cap ensures that at least two layers are covered when there are two or more: with 10
  // layers, Sample 8 becomes 5 and takes layers 5 and 10. A single layer gives 0, which the next
  // line raises to 1.
  Sample = std::min(Sample, FNumZ / 2);
  if (Sample <= 0) Sample = 1;
  TCellCRC<double> crc;
  if (Mat.empty()) return crc.Text();
  const int64_t n = int64_t(FNCol) * FNRow;
  int64_t k = 0;
  // The checksum depends on the order of the cells, so changing this nesting would change the text
  // for the same data.
  for (int x = 0; x < FNCol; ++x)
    for (int y = 0; y < FNRow; ++y) {
      for (int l = Sample; l <= FNumZ; l += Sample)
        for (int t = 0; t < FNumT; ++t) crc.Add(&Mat[t][l - 1][y][x], 1);
      PercentStep(++k, n);
    }
  return crc.Text();
}

void TMat4D::PercentStep(int64_t k, int64_t n) const {
  // Reports on every (n / 100)th pixel: each 10th for n = 1000, and each one below 200. The max
  // keeps the divisor from being 0 when n is under 100.
  if (OnPercentDone && k % std::max<int64_t>(1, n / 100) == 0)
    OnPercentDone(const_cast<TMat4D *>(this), static_cast<int>(std::nearbyint(100.0 * k / n)));
}

// Takes over a finished store, which must have at least one entry at every level and equal lengths
// within each level: the counts are read from the first entries and nothing is padded.
void TMat4D::ReplaceStore(TDouble4DArray &&cells) {
  Mat = std::move(cells);
  FNumT = static_cast<int>(Mat.size());
  FNumZ = static_cast<int>(Mat[0].size());
  FNRow = static_cast<int>(Mat[0][0].size());
  FNCol = static_cast<int>(Mat[0][0][0].size());
  Changed();
  Resized();
}
