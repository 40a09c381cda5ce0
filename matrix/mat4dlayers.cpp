// TMat4D per-pixel statistics over layers and time slots, on a pool of worker threads.
#include "matrix/mat4d.h"

#include "foundation/processors.h"
#include "foundation/spreadsums.h"
#include "matrix/mat4dblock.h"
#include "matrix/matrix.h"
#include "matrix/workpool.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace {
// The public methods hand these over as the plain int Kind, and LayerStatToMatrix casts it back
// without a check, so a new kind also needs its case in ReduceRow.
enum TLayerStat { lsMean, lsMaximum, lsMinimum, lsStdDev };
// Start of a running minimum and, negated, of a running maximum. A pixel that holds nothing but
// NaN keeps this start value, because comparisons with NaN are false.
constexpr double NoMinimum = 1.7E38;

int CPUCount() {
  return UsableProcessorCount();
}

// One row of the block: every pixel's values, layers outer and time slots inner, each pixel with
// its own sums, so the order of additions per pixel is fixed whoever reduces the row. Writes only
// the row's cells of dest.
void ReduceRow(const TDouble4DArray &mat, const TBlock4D &b, TLayerStat kind, int r,
               TDouble2DArray &dest) {
  // Block bounds are 1-based and inclusive: columns 3 to 7 give w = 5, and the store is read from
  // index 2.
  const int w = b.X1 - b.X0 + 1;
  const double start = kind == lsMaximum ? -NoMinimum : kind == lsMinimum ? NoMinimum : 0.0;
  // s holds the running sum, the running extreme or the sum of scaled deviations, depending on
  // kind. q and f stay empty except for lsStdDev, so no other case may index them.
  TDoubleArray s(w, start), q(kind == lsStdDev ? w : 0, 0.0), f(q.size(), 0.0);
  // The deviations from each pixel's first value keep the digits of a large common offset; each
  // pixel's are taken times the power of two that brings its values near 1, so that their
  // squares neither overflow nor underflow.
  const double *first = mat[b.T0 - 1][b.Z0 - 1][r - 1].data() + (b.X0 - 1);
  // A separate pass over all layers and slots, since one factor must serve every value of a pixel
  // and its largest magnitude is known only at the end.
  if (kind == lsStdDev) {
    for (int z = b.Z0; z <= b.Z1; ++z)
      for (int t = b.T0; t <= b.T1; ++t) {
        const double *v = mat[t - 1][z - 1][r - 1].data() + (b.X0 - 1);
        for (int i = 0; i < w; ++i) f[i] = std::max(f[i], std::fabs(v[i]));
      }
    // From here on f holds each pixel's factor and no longer its magnitude. A power of two changes
    // only the exponent, so scaling normally adds no rounding of its own.
    for (double &x : f) x = std::ldexp(1.0, -MomentScale(x));
  }
  for (int z = b.Z0; z <= b.Z1; ++z)
    for (int t = b.T0; t <= b.T1; ++t) {
      const double *v = mat[t - 1][z - 1][r - 1].data() + (b.X0 - 1);
      // The kind is chosen once per run of w cells, which keeps the loops over the pixels free of
      // that test.
      switch (kind) {
        case lsMean:
          for (int i = 0; i < w; ++i) s[i] += v[i];
          break;
        case lsMaximum:
          for (int i = 0; i < w; ++i)
            if (v[i] > s[i]) s[i] = v[i];
          break;
        case lsMinimum:
          for (int i = 0; i < w; ++i)
            if (v[i] < s[i]) s[i] = v[i];
          break;
        case lsStdDev:
          for (int i = 0; i < w; ++i) {
            // Leaving the factor aside, the values 1000001, 1000002 and 1000003 give d = 0, 1 and
            // 2, hence s = 3 and q = 5, small numbers in place of squares near 1E12.
            const double d = v[i] * f[i] - first[i] * f[i];
            s[i] += d, q[i] += d * d;
          }
          break;
      }
    }
  // The cast comes first so that the product is formed in double and not in int. Layers 2 to 4
  // with slots 1 to 5 give 15 values per pixel.
  const double nTotal = double(b.Z1 - b.Z0 + 1) * (b.T1 - b.T0 + 1);
  for (int i = 0; i < w; ++i) {
    double value = s[i];
    if (kind == lsMean) value = s[i] / nTotal;
    if (kind == lsStdDev) {
      // The divisor is the full count, not the count less one. A deviation grows in proportion to
      // its values, so dividing by f brings it back to the original units.
      value = std::sqrt(CorrectedSums(nTotal, 0, 0, s[i], 0, q[i], 0, 0).Uxx / nTotal) / f[i];
    }
    // dest is indexed column first and from 0, unlike the store with its column last. In a block
    // starting at column 3 and row 5, column 4 of row 7 goes to dest[1][2].
    dest[i][r - b.Y0] = value;
  }
}
}  // namespace

// Rows are the unit of work (a row's cells lie side by side in the store); each adds its share
// of 100 to the progress counter.
void TMat4D::LayerStatToMatrix(int Kind, TMatrix *DestMat, int LowCol, int HighCol, int LowRow,
                               int HighRow, int LowLayer, int HighLayer, int LowTimeSlot,
                               int HighTimeSlot, int NThreads) const {
  // With no destination or an empty store nothing happens: DestMat keeps its old size and cells,
  // and Changed is not called.
  if (!DestMat || Mat.empty()) return;
  const TBlock4D b = ClampBlock4D(*this, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                                  LowTimeSlot, HighTimeSlot);
  const int rows = b.Y1 - b.Y0 + 1;
  // The size must be settled before any worker starts, as the rows are written straight into
  // DestMat->Mat without further checks.
  DestMat->Resize(b.X1 - b.X0 + 1, rows);
  DestMat->Fill(0);
  const auto kind = static_cast<TLayerStat>(Kind);
  const double share = 100.0 / rows;
  // At least one thread, and no more than there are processors or rows: a request for 16 on 8
  // processors with 5 rows gives 5, and a request for 0 gives 1.
  const int threads = std::min({std::max(NThreads, 1), CPUCount(), rows});
  if (threads == 1) {
    for (int r = b.Y0; r <= b.Y1; ++r) {
      ReduceRow(Mat, b, kind, r, DestMat->Mat);
      AdvanceCalcProgress(share);
    }
  } else {
    // Work item i counts from 0 and stands for row b.Y0 + i. The lambda refers to b, kind and
    // share on this stack frame, so the workers must be done before the function returns.
    TWorkPool pool(rows, [&](int i) {
      ReduceRow(Mat, b, kind, b.Y0 + i, DestMat->Mat);
      // Several workers report at once, and an atomic addition keeps their shares from overwriting
      // one another.
      CalcProgressCount.fetch_add(share);
    });
    pool.Run(threads, false);
  }
  // Called once, on the calling thread, after the last row has been written.
  DestMat->Changed();
}

void TMat4D::MeanOfLayersToMatrix(TMatrix *DestMat, int LowCol, int HighCol, int LowRow,
                                  int HighRow, int LowLayer, int HighLayer, int LowTimeSlot,
                                  int HighTimeSlot, int NThreads) const {
  LayerStatToMatrix(lsMean, DestMat, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                    LowTimeSlot, HighTimeSlot, NThreads);
}

// Without NThreads the request is one thread per usable processor, which LayerStatToMatrix still
// lowers to the number of rows.
void TMat4D::MeanOfLayersToMatrix(TMatrix *DestMat, int LowCol, int HighCol, int LowRow,
                                  int HighRow, int LowLayer, int HighLayer, int LowTimeSlot,
                                  int HighTimeSlot) const {
  LayerStatToMatrix(lsMean, DestMat, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                    LowTimeSlot, HighTimeSlot, CPUCount());
}

// NaN values are passed over, since they never compare greater than the running maximum; in a mean
// they would make the whole pixel NaN.
void TMat4D::MaximumOfLayersToMatrix(TMatrix *DestMat, int LowCol, int HighCol, int LowRow,
                                     int HighRow, int LowLayer, int HighLayer, int LowTimeSlot,
                                     int HighTimeSlot, int NThreads) const {
  LayerStatToMatrix(lsMaximum, DestMat, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                    LowTimeSlot, HighTimeSlot, NThreads);
}

void TMat4D::MaximumOfLayersToMatrix(TMatrix *DestMat, int LowCol, int HighCol, int LowRow,
                                     int HighRow, int LowLayer, int HighLayer, int LowTimeSlot,
                                     int HighTimeSlot) const {
  LayerStatToMatrix(lsMaximum, DestMat, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                    LowTimeSlot, HighTimeSlot, CPUCount());
}

void TMat4D::MinimumOfLayersToMatrix(TMatrix *DestMat, int LowCol, int HighCol, int LowRow,
                                     int HighRow, int LowLayer, int HighLayer, int LowTimeSlot,
                                     int HighTimeSlot, int NThreads) const {
  LayerStatToMatrix(lsMinimum, DestMat, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                    LowTimeSlot, HighTimeSlot, NThreads);
}

void TMat4D::MinimumOfLayersToMatrix(TMatrix *DestMat, int LowCol, int HighCol, int LowRow,
                                     int HighRow, int LowLayer, int HighLayer, int LowTimeSlot,
                                     int HighTimeSlot) const {
  LayerStatToMatrix(lsMinimum, DestMat, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                    LowTimeSlot, HighTimeSlot, CPUCount());
}

// Reads every value twice, once for the pixel's scale and once for the sums, where the other
// statistics need one pass.
void TMat4D::StdDevOfLayersToMatrix(TMatrix *DestMat, int LowCol, int HighCol, int LowRow,
                                    int HighRow, int LowLayer, int HighLayer, int LowTimeSlot,
                                    int HighTimeSlot, int NThreads) const {
  LayerStatToMatrix(lsStdDev, DestMat, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                    LowTimeSlot, HighTimeSlot, NThreads);
}

void TMat4D::StdDevOfLayersToMatrix(TMatrix *DestMat, int LowCol, int HighCol, int LowRow,
                                    int HighRow, int LowLayer, int HighLayer, int LowTimeSlot,
                                    int HighTimeSlot) const {
  LayerStatToMatrix(lsStdDev, DestMat, LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
                    LowTimeSlot, HighTimeSlot, CPUCount());
}
