// Helpers of the TMatrix and TIntMatrix statistics and searches: a clamped block of cells and the
// walk over it, the moment sums and quartile rule they share, and the delivery of results into a
// vector.
#pragma once

#include "foundation/combsort.h"
#include "foundation/errors.h"
#include "foundation/openarrays_stats.h"
#include "foundation/random.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"

#include <cmath>
#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>

// 1-based bounds, clamped into the matrix and put in order.
struct TCellBlock {
  int LowCol = 1, HighCol = 0, LowRow = 1, HighRow = 0;

  int Cols() const { return HighCol - LowCol + 1; }
  int Rows() const { return HighRow - LowRow + 1; }
  int64_t Count() const { return int64_t(Cols()) * Rows(); }
};

// False (an empty block) when the matrix has no cells in its table.
template <class M>
bool ClampBlock(const M &m, int LowCol, int LowRow, int HighCol, int HighRow, TCellBlock &b) {
  b = TCellBlock();
  if (m.Mat.empty() || m.NrOfColumns() < 1 || m.NrOfRows() < 1) return false;
  m.MakeValidColRange(LowCol, HighCol);
  m.MakeValidRowRange(LowRow, HighRow);
  b = TCellBlock{LowCol, HighCol, LowRow, HighRow};
  return true;
}

// visit(x) for every cell of the block, columns outer and rows inner.
template <class M, class F>
void ForEachCell(const M &m, const TCellBlock &b, F &&visit) {
  for (int c = b.LowCol - 1; c < b.HighCol; ++c) {
    const auto *column = m.Mat[c].data();
    for (int r = b.LowRow - 1; r < b.HighRow; ++r) visit(column[r]);
  }
}

// The cells of the block in that order; EQKTMatrixError "not enough memory on heap" when the list
// cannot be had.
template <class M>
auto BlockValues(const M &m, const TCellBlock &b) {
  std::vector<std::decay_t<decltype(m.Mat[0][0])>> values;
  try {
    values.reserve(static_cast<size_t>(b.Count()));
  } catch (const std::exception &) {
    RaiseComponentError<EQKTMatrixError>(&m, MsgNotEnoughMemory);
  }
  ForEachCell(m, b, [&](auto x) { values.push_back(x); });
  return values;
}

// SampleSize cells drawn at random (with replacement) from the block, from the program-wide
// generator; EQKTMatrixError "not enough memory on heap" when the list cannot be had.
template <class M>
auto DrawBlockSample(const M &m, const TCellBlock &b, int SampleSize) {
  std::vector<std::decay_t<decltype(m.Mat[0][0])>> drawn;
  try {
    drawn.resize(SampleSize);
  } catch (const std::bad_alloc &) {
    RaiseComponentError<EQKTMatrixError>(&m, MsgNotEnoughMemory);
  }
  for (auto &x : drawn) {
    const int c = b.LowCol - 1 + Random(b.Cols());
    x = m.Mat[c][b.LowRow - 1 + Random(b.Rows())];
  }
  return drawn;
}

// Dest gets the values' count and the values; one OnChange of Dest. Nothing for nullptr.
inline void StoreValues(TVector *Dest, const TDoubleArray &values) {
  if (!Dest || values.empty()) return;
  Dest->Resize(static_cast<int>(values.size()));
  Dest->StoreRun(1, values.data(), static_cast<int64_t>(values.size()));
  Dest->Changed();
}

// Count and the sums of the powers of the deviations from the mean of the values that
// walk(visit) hands to visit, in two passes.
struct TCentredSums {
  double N = 0, D1 = 0, D2 = 0, D3 = 0, D4 = 0;
};

template <class Walk>
TCentredSums DeviationSumsOf(Walk &&walk) {
  TCentredSums s;
  double sum = 0;
  walk([&](double x) { sum += x, s.N += 1; });
  const double mean = sum / s.N;
  walk([&](double x) {
    const double d = x - mean, d2 = d * d;
    s.D1 += d;
    s.D2 += d2;
    s.D3 += d2 * d;
    s.D4 += d2 * d2;
  });
  return s;
}

// Moment skewness and excess kurtosis on the sample deviation; the plain sums D3 and D4 for fewer
// than two values or no deviation.
inline void MomentSkewKurt(const TCentredSums &s, double &Skewness, double &Kurtosis) {
  Skewness = s.D3;
  Kurtosis = s.D4;
  if (s.N < 2) return;
  const double sd = std::sqrt((s.D2 - s.D1 * s.D1 / s.N) / (s.N - 1));
  if (sd == 0) return;
  Skewness = s.D3 / s.N / (sd * sd * sd);
  Kurtosis = s.D4 / s.N / (sd * sd * sd * sd) - 3;
}

// The small-sample corrections of S and K for n values; 0 and 0 below four.
inline void SampleSkewKurt(double n, double S, double K, double &Skewness, double &Kurtosis) {
  Skewness = Kurtosis = 0;
  if (n < 4) return;
  Kurtosis = n * n * (n + 1) * (K + 3) / ((n - 1) * (n - 2) * (n - 3)) -
             3 * (n - 1) * (n - 1) / ((n - 2) * (n - 3));
  Skewness = n * n * S / ((n - 1) * (n - 2));
}

// The quartile rule on an ascending list s(1..n), n >= 1: k = trunc((n + 1)p), the first value for
// k = 0, the last for k >= n, else s(k) + (s(k + 1) - s(k)) frac((n + 1)p).
template <class T>
double QuartileOfSorted(const std::vector<T> &s, double p) {
  const int n = static_cast<int>(s.size());
  const double pos = (n + 1) * p;
  const int k = static_cast<int>(std::trunc(pos));
  if (k == 0) return s[0];
  if (k >= n) return s[n - 1];
  return double(s[k - 1]) + (double(s[k]) - double(s[k - 1])) * (pos - k);
}

// The three quartiles of an ascending list by that rule.
template <class T>
void QuartilesOfSorted(const std::vector<T> &s, double &Q1, double &Q2, double &Q3) {
  Q1 = QuartileOfSorted(s, 0.25);
  Q2 = QuartileOfSorted(s, 0.5);
  Q3 = QuartileOfSorted(s, 0.75);
}

inline void SortAscending(TDoubleArray &v) { CombSortDoubles(v, true); }
inline void SortAscending(TIntArray &v) { CombSortInts(v, true); }

// Quartiles of a matrix block by that rule, on a sorted copy of its cells; false (all 0) when
// the matrix has no cells.
template <class M>
bool BlockQuartiles(const M &m, int LowCol, int LowRow, int HighCol, int HighRow, double &Q1,
                    double &Q2, double &Q3) {
  Q1 = Q2 = Q3 = 0;
  TCellBlock b;
  if (!ClampBlock(m, LowCol, LowRow, HighCol, HighRow, b)) return false;
  auto s = BlockValues(m, b);
  SortAscending(s);
  QuartilesOfSorted(s, Q1, Q2, Q3);
  return true;
}

// The geometric mean of the clamped block; 0 without cells or when a cell is 0, EQKTMatrixError
// for a negative cell.
template <class M>
double BlockGeometricMean(const M &m, int LowCol, int LowRow, int HighCol, int HighRow) {
  TCellBlock b;
  if (!ClampBlock(m, LowCol, LowRow, HighCol, HighRow, b)) return 0;
  double logs = 0;
  bool zero = false;
  ForEachCell(m, b, [&](auto x) {
    if (x < 0)
      RaiseComponentError<EQKTMatrixError>(
          &m, QStringLiteral("negative argument passed to GeometricMean"));
    if (x == 0)
      zero = true;
    else
      logs += std::log(double(x));
  });
  return zero ? 0 : std::exp(logs / b.Rows() / b.Cols());
}

// The harmonic mean of the clamped block; 0 without cells, EQKTMatrixError for a cell that is
// not above 0.
template <class M>
double BlockHarmonicMean(const M &m, int LowCol, int LowRow, int HighCol, int HighRow) {
  TCellBlock b;
  if (!ClampBlock(m, LowCol, LowRow, HighCol, HighRow, b)) return 0;
  double recips = 0;
  ForEachCell(m, b, [&](auto x) {
    if (!(x > 0))
      RaiseComponentError<EQKTMatrixError>(
          &m, QStringLiteral("negative or zero argument passed to HarmonicMean"));
    recips += 1.0 / x;
  });
  return static_cast<double>(b.Count()) / recips;
}

// The cell of rank Round(n * prob / 100) among the cells of the clamped block (see
// PercentileVector); 0 without cells.
template <class M>
double BlockPercentile(const M &m, double prob, int LowCol, int LowRow, int HighCol, int HighRow) {
  TCellBlock b;
  if (!ClampBlock(m, LowCol, LowRow, HighCol, HighRow, b)) return 0;
  auto values = BlockValues(m, b);
  if constexpr (std::is_same_v<decltype(values), TDoubleArray>)
    return PercentileVector(prob, values);
  else
    return PercentileVector(prob, TDoubleArray(values.begin(), values.end()));
}
