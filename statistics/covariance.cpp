// Cross-product matrices of data blocks and class scatter matrices.
#include "statistics/covariance.h"

#include "foundation/calcprogress.h"
#include "foundation/largeblocks.h"
#include "foundation/processors.h"
#include "foundation/spreadsums.h"
#include "matrix/alignedcells.h"
#include "matrix/matrix.h"
#include "matrix/workpool.h"
#include "statistics/columndots.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <thread>

namespace {

double SqrDistance(const double *x, const double *y, size_t n) {
  double s = 0;
  for (size_t r = 0; r < n; ++r) s += (x[r] - y[r]) * (x[r] - y[r]);
  return s;
}

// The mean of a column (summed in row order) and its variance about it; a constant column gets
// its value as the exact mean, so that it centres to zeros. Centred, when given, receives the
// centred values. Scaled takes the deviations times the power of two that brings them near 1
// (var then of those), for the correlations, which do not change with it: the squares of tiny
// or huge data would underflow or overflow.
void ColumnMoments(const double *x, size_t n, double &mean, double &var, double *centred,
                   bool Scaled) {
  mean = 0;
  for (size_t r = 0; r < n; ++r) mean += x[r];
  mean /= n;
  if (std::all_of(x, x + n, [&](double v) { return v == x[0]; })) mean = x[0];
  double largest = 0;
  if (Scaled)
    for (size_t r = 0; r < n; ++r) largest = std::max(largest, std::fabs(x[r] - mean));
  const double f = std::ldexp(1.0, -MomentScale(largest));
  double s = 0;
  for (size_t r = 0; r < n; ++r) s += (x[r] - mean) * f * ((x[r] - mean) * f);
  var = s / (n - 1);
  if (centred)
    for (size_t r = 0; r < n; ++r) centred[r] = (x[r] - mean) * f;
}

// Clamps a 1-based range to 1..size, (0, 0) meaning all, and orders it. Empty for size 0.
void ValidRange(int &low, int &high, int size) {
  if (low == 0 && high == 0) {
    low = 1;
    high = size;
    return;
  }
  low = std::clamp(low, 1, std::max(size, 1));
  high = std::clamp(high, 1, std::max(size, 1));
  if (low > high) std::swap(low, high);
}

// The value of element (i, k) in Mode from the dot product of the (centred) columns.
double ElementOfDot(int Mode, double dot, double div, const TDoubleArray &vars, size_t i,
                    size_t k) {
  switch (Mode) {
    case covCrossProducts:
    case covCovariance:
      return dot / div;
    case covCorrelation:
    case covSqrCorrelation: {
      double s = std::sqrt(vars[i] * vars[k]);
      if (s == 0.0) s = 1e-38;
      const double v = dot / s / div;
      if (Mode == covSqrCorrelation) return v * v;
      return i == k ? 1.0 : v;
    }
    default:
      return 0.0;
  }
}

// Rows First .. First + Count - 1 of the lower triangle, written to Out[i][k], k <= i (p columns
// of p values); MirrorLower fills the other half.
void ElementRows(const std::vector<const double *> &cols, size_t n, int Mode,
                 const TDoubleArray &vars, size_t First, int Count, double *const *Out) {
  const size_t width = First + Count;
  const double div = static_cast<double>(n - 1);
  TDoubleArray rows(Count * width);
  if (Mode == covSqrDifferences) {
    for (int a = 0; a < Count; ++a)
      for (size_t k = 0; k <= First + a; ++k)
        rows[a * width + k] = SqrDistance(cols[First + a], cols[k], n) / div;
  } else if (Mode >= covCrossProducts && Mode <= covSqrCorrelation) {
    ColumnDotRows(cols, n, First, Count, rows.data());
    for (int a = 0; a < Count; ++a)
      for (size_t k = 0; k <= First + a; ++k)
        rows[a * width + k] = ElementOfDot(Mode, rows[a * width + k], div, vars, First + a, k);
  }
  for (int a = 0; a < Count; ++a) std::copy_n(&rows[a * width], First + a + 1, Out[First + a]);
}

// Out[k][i] = Out[i][k] for k < i, in square blocks so that both halves are read and written a
// cache line at a time; blocks of columns on the threads when Parallel.
void MirrorLower(const std::vector<double *> &Out, bool Parallel, int Threads) {
  constexpr size_t Block = 64;
  const size_t p = Out.size(), blocks = (p + Block - 1) / Block;
  const auto column = [&](int b) {
    const size_t i0 = b * Block, i1 = std::min(p, i0 + Block);
    for (size_t k0 = 0; k0 < i1; k0 += Block)
      for (size_t i = i0; i < i1; ++i)
        for (size_t k = k0; k < std::min(i, k0 + Block); ++k) Out[k][i] = Out[i][k];
  };
  if (!Parallel) {
    for (size_t b = 0; b < blocks; ++b) column(static_cast<int>(b));
    return;
  }
  TWorkPool pool(static_cast<int>(blocks), column);
  pool.Run(std::min(Threads, static_cast<int>(blocks)), false);
}

// The means, variances and (modes up to the squared correlation) centred copies of the columns,
// on the threads when Parallel. Progress: one tick per row, all at once when parallel.
void Moments(const std::vector<const double *> &Columns, size_t n, int Mode, bool Parallel,
             int Threads, TDoubleArray &means, TDoubleArray &vars, TAlignedCells &centred,
             std::vector<const double *> &cols) {
  const size_t p = Columns.size();
  const bool centre = Mode <= covSqrCorrelation;
  means.assign(p, 0.0);
  vars.assign(p, 0.0);
  // The copies in one block, each column on cache lines of its own, so that the tiles' loads
  // never straddle two lines. Not cleared: each column's job writes its copy, so that the
  // threads share the page faults.
  const size_t stride = (n + 7) / 8 * 8;
  if (centre) {
    centred = NewAlignedCells(stride * p);
    for (size_t i = 0; i < p; ++i) cols[i] = centred.get() + i * stride;
  }
  const auto column = [&](int i) {
    ColumnMoments(Columns[i], n, means[i], vars[i], centre ? centred.get() + i * stride : nullptr,
                  Mode == covCorrelation || Mode == covSqrCorrelation);
  };
  if (!Parallel) {
    for (size_t i = 0; i < p; ++i) column(static_cast<int>(i));
    for (size_t r = 0; r < n; ++r) AdvanceCalcProgress();
    return;
  }
  TWorkPool pool(static_cast<int>(p), column);
  pool.Run(std::min(Threads, static_cast<int>(p)), false);
  AdvanceCalcProgress(static_cast<double>(n));
}

// Below this many multiplications the rows run one by one in the calling thread.
constexpr double ParallelWork = 4e6;

// Modes on column pointers of n values each into the p columns Out (p values each). Progress: n
// per element, handed on once per row of elements. On an abort the rows not reached hold zeros.
bool CovCorrOfColumns(const std::vector<const double *> &Columns, size_t n, int Mode,
                      const std::vector<double *> &Out) {
  const size_t p = Columns.size();
  const int threads = UsableProcessorCount();
  const bool parallel = threads > 1 && 0.5 * n * p * p >= ParallelWork;
  TDoubleArray means, vars;
  TAlignedCells centred;
  std::vector<const double *> cols = Columns;
  if (Mode > 0) Moments(Columns, n, Mode, parallel, threads, means, vars, centred, cols);
  // Element (i, k), k <= i, is written by row i's job; rows not done are cleared, then the upper
  // half is mirrored.
  std::vector<char> done(p, 0);
  const auto finish = [&](bool ok) {
    if (!ok)
      for (size_t i = 0; i < p; ++i)
        if (!done[i]) std::fill_n(Out[i], i + 1, 0.0);
    MirrorLower(Out, parallel, threads);
    return ok;
  };
  if (!parallel) {
    for (size_t i = 0; i < p; ++i) {
      if (CalcAbort) break;
      ElementRows(cols, n, Mode, vars, i, 1, Out.data());
      done[i] = 1;
      AdvanceCalcProgress(static_cast<double>(n) * (i + 1));
    }
    return finish(!CalcAbort);
  }
  // Groups of rows, the longest first so that the threads finish together.
  const size_t group = ColumnDotRowsAtOnce();
  const int blocks = static_cast<int>((p + group - 1) / group);
  TWorkPool pool(blocks, [&](int job) {
    const size_t first = group * static_cast<size_t>(blocks - 1 - job);
    const int count = static_cast<int>(std::min(group, p - first));
    ElementRows(cols, n, Mode, vars, first, count, Out.data());
    std::fill_n(done.begin() + first, count, 1);
    // Rows first + 1 .. first + count hold that many elements each.
    CalcProgressCount.fetch_add(static_cast<double>(n) * count * (2 * first + count + 1) / 2);
  });
  return finish(pool.Run(threads, true));
}

// The checked block of Data: its column pointers (rows FirstRow..) and the number of rows n; false
// when the result (ResultCols x ResultRows) has no room or the block is too small.
bool BlockColumns(const TDouble2DArray &Data, int FirstCol, int LastCol, int FirstRow, int LastRow,
                  size_t ResultCols, size_t ResultRows, std::vector<const double *> &cols,
                  size_t &n) {
  const int nc = static_cast<int>(Data.size());
  const int nr = nc ? static_cast<int>(Data[0].size()) : 0;
  ValidRange(FirstCol, LastCol, nc);
  ValidRange(FirstRow, LastRow, nr);
  const size_t p = nc ? LastCol - FirstCol + 1 : 0;
  n = nr ? LastRow - FirstRow + 1 : 0;
  cols.clear();
  if (ResultCols < p || ResultRows < p || p == 0 || n < 2) return false;
  for (int c = FirstCol; c <= LastCol; ++c)
    if (static_cast<int>(Data[c - 1].size()) < LastRow) return false;
  cols.resize(p);
  for (size_t i = 0; i < p; ++i) cols[i] = Data[FirstCol - 1 + i].data() + (FirstRow - 1);
  return true;
}

}  // namespace

bool CovCorrOfBlock(const TDouble2DArray &Data, int FirstCol, int LastCol, int FirstRow,
                    int LastRow, int Mode, size_t ResultCols, size_t ResultRows, TDoubleArray &Out,
                    size_t &p) {
  CalcAbort = false;
  std::vector<const double *> cols;
  size_t n = 0;
  const bool fits =
      BlockColumns(Data, FirstCol, LastCol, FirstRow, LastRow, ResultCols, ResultRows, cols, n);
  p = cols.size();
  if (!fits) return false;
  ReserveLarge(Out, p * p);
  Out.assign(p * p, 0.0);
  std::vector<double *> out(p);
  for (size_t i = 0; i < p; ++i) out[i] = Out.data() + i * p;
  return CovCorrOfColumns(cols, n, Mode, out);
}

bool CalcCovCorrMatrix(const TDouble2DArray &Data, TDouble2DArray &Result, int FirstCol,
                       int LastCol, int FirstRow, int LastRow, int Mode) {
  CalcAbort = false;
  size_t rows = Result.empty() ? 0 : Result[0].size();
  for (const TDoubleArray &c : Result) rows = std::min(rows, c.size());
  std::vector<const double *> cols;
  size_t n = 0;
  if (!BlockColumns(Data, FirstCol, LastCol, FirstRow, LastRow, Result.size(), rows, cols, n))
    return false;
  // Written straight into the result's columns.
  std::vector<double *> out(cols.size());
  for (size_t i = 0; i < cols.size(); ++i) out[i] = Result[i].data();
  return CovCorrOfColumns(cols, n, Mode, out);
}

bool CalcCovCorrMatrix(const TMatrix *DataMat, TMatrix *ResultMat, int FirstCol, int LastCol,
                       int FirstRow, int LastRow, int Mode) {
  if (!DataMat || !ResultMat) return false;
  const bool ok =
      CalcCovCorrMatrix(DataMat->Mat, ResultMat->Mat, FirstCol, LastCol, FirstRow, LastRow, Mode);
  // CalcAbort was cleared at the start: set now, it stopped a partial write.
  if (ok || CalcAbort) ResultMat->Changed();
  return ok;
}

int ClassScatterMatrices(const TDouble2DArray &InData, const TIntArray &ClassVec, int &NClasses,
                         TIntArray &ClCnt, TDouble2DArray &ClMeans, TDouble2DArray &ClVars,
                         TDouble2DArray &SBetwCl, TDouble2DArray &SWithinCl) {
  const size_t nv = InData.size();
  const size_t no = nv ? InData[0].size() : ClassVec.size();
  if (ClassVec.size() != no) return -1;
  for (const TDoubleArray &v : InData)
    if (v.size() != no) return -1;
  ClCnt.assign(no, 0);
  NClasses = 0;
  int result = 0;
  for (int32_t c : ClassVec) {
    if (c < 1 || static_cast<size_t>(c) > no)
      result = -2;
    else
      ++ClCnt[c - 1];
  }
  while (static_cast<size_t>(NClasses) < no && ClCnt[NClasses] > 0) ++NClasses;
  if (result == 0 && std::any_of(ClCnt.begin() + NClasses, ClCnt.end(), [](int k) { return k; }))
    result = -3;
  if (result != 0) return result;
  ClCnt.resize(NClasses);
  ClMeans.assign(nv, TDoubleArray(NClasses, 0.0));
  ClVars.assign(nv, TDoubleArray(NClasses, 0.0));
  // The deviations from the class means once per variable, side by side in huge pages; the
  // scatter is symmetric.
  TLargeDoubleArray devs(nv * no);
  const auto dev = [&](size_t a) { return devs.data() + a * no; };
  // Each variable is taken about its grand mean, which comes back into the class means at the
  // end: far from the origin the class means themselves carry the rounding of their size. The
  // variables write apart from each other, so they are shared among threads.
  TDoubleArray grand(nv, 0.0);
  const auto variable = [&](int ji) {
    const size_t j = size_t(ji);
    TDoubleArray u = InData[j];
    grand[j] = CentreOnMean(u);
    TDoubleArray &means = ClMeans[j], &vars = ClVars[j];
    for (size_t o = 0; o < no; ++o) means[ClassVec[o] - 1] += u[o];
    for (int c = 0; c < NClasses; ++c) means[c] /= ClCnt[c];
    double *d = dev(j);
    for (size_t o = 0; o < no; ++o) {
      d[o] = u[o] - means[ClassVec[o] - 1];
      vars[ClassVec[o] - 1] += d[o] * d[o];
    }
    for (int c = 0; c < NClasses; ++c) vars[c] = ClCnt[c] > 1 ? vars[c] / (ClCnt[c] - 1) : 0.0;
  };
  if (!RunQuietJobs(int(nv), PassThreads(int64_t(nv) * int64_t(no), int(nv)), variable))
    throw std::bad_alloc();
  SBetwCl.assign(nv, TDoubleArray(nv, 0.0));
  SWithinCl.assign(nv, TDoubleArray(nv, 0.0));
  const auto store = [&](size_t a, size_t b, double within) {
    double between = 0.0;
    for (int c = 0; c < NClasses; ++c) between += ClCnt[c] * ClMeans[a][c] * ClMeans[b][c];
    SBetwCl[a][b] = SBetwCl[b][a] = between;
    SWithinCl[a][b] = SWithinCl[b][a] = within;
  };
  // Row a of the scatter, four columns at a time: each sum still runs over the objects in order,
  // as one sum at a time would, but the four do not wait for each other's additions.
  const auto row = [&](int ai) {
    const size_t a = size_t(ai);
    const double *da = dev(a);
    size_t b = a;
    for (; b + 4 <= nv; b += 4) {
      const double *d0 = dev(b), *d1 = dev(b + 1), *d2 = dev(b + 2), *d3 = dev(b + 3);
      double w0 = 0.0, w1 = 0.0, w2 = 0.0, w3 = 0.0;
      for (size_t o = 0; o < no; ++o) {
        const double x = da[o];
        w0 += x * d0[o];
        w1 += x * d1[o];
        w2 += x * d2[o];
        w3 += x * d3[o];
      }
      store(a, b, w0);
      store(a, b + 1, w1);
      store(a, b + 2, w2);
      store(a, b + 3, w3);
    }
    for (; b < nv; ++b) {
      const double *db = dev(b);
      double within = 0.0;
      for (size_t o = 0; o < no; ++o) within += da[o] * db[o];
      store(a, b, within);
    }
  };
  // Rows write apart from each other, so the values are the same on any number of threads; no
  // row can fail.
  const int rows = int(nv);
  RunQuietJobs(rows, PassThreads(int64_t(nv) * int64_t(nv + 1) / 2 * int64_t(no), rows), row);
  for (size_t j = 0; j < nv; ++j)
    for (double &m : ClMeans[j]) m += grand[j];
  return 0;
}
