#include "foundation/openarrays_rescale.h"

#include "foundation/numerics.h"
#include "foundation/openarrays_extents.h"
#include "foundation/openarrays_stats.h"
#include "foundation/spreadsums.h"

#include <algorithm>
#include <cmath>

using openarrays::InRange;
using openarrays::IsEmpty2D;
using openarrays::NrColsOf;
using openarrays::NrRowsOf;

namespace {
constexpr double TooSmall = 1E-15;

// Elements First..Last of a vector.
struct TVectorRange {
  TDoubleArray &A;
  int First, Last;

  template <class F>
  void ForEach(F f) {
    for (int i = First; i <= Last; ++i) f(A[i]);
  }
  int MeanVar(double &mean, double &var) { return MeanVarOf1DArray(A, First, Last, mean, var); }
  int MinMax(double &mn, double &mx) {
    int i1, i2;
    return MinMaxVector(A, First, Last, mn, mx, i1, i2);
  }
};

// The cells of a block, columns outer.
struct TMatrixBlock {
  TDouble2DArray &A;
  int LowCol, LowRow, HighCol, HighRow;

  template <class F>
  void ForEach(F f) {
    for (int c = LowCol; c <= HighCol; ++c)
      for (int r = LowRow; r <= HighRow; ++r) f(A[c][r]);
  }
  int MeanVar(double &mean, double &var) {
    return MeanVarOf2DArray(A, LowCol, LowRow, HighCol, HighRow, mean, var);
  }
  int MinMax(double &mn, double &mx) {
    int c1, r1, c2, r2;
    return MinMaxOf2DArrayRange(A, LowCol, LowRow, HighCol, HighRow, mn, mx, c1, r1, c2, r2);
  }
};

template <class Cells>
double SumOf(Cells &cells, bool squares) {
  double s = 0;
  cells.ForEach([&](double &x) { s += squares ? x * x : x; });
  return s;
}

template <class Cells>
void Scale(Cells &cells, double offset, double divisor) {
  cells.ForEach([&](double &x) { x = (x - offset) / divisor; });
}

template <class Cells>
int Standardize(Cells &cells, double &Par1, double &Par2) {
  double mean, var;
  int result = cells.MeanVar(mean, var);
  if (var < TooSmall) {
    result = -5;
  } else {
    // About the mean as CentreCells takes it: far from the origin x - mean loses digits.
    mean = CentreCells(cells);
    Scale(cells, 0.0, std::sqrt(var));
  }
  Par1 = mean;
  Par2 = std::sqrt(var);
  return result;
}

template <class Cells>
int ConstSum(Cells &cells, bool squares, double &Par1, double &Par2) {
  const double s = SumOf(cells, squares);
  int result = 0;
  if (squares ? s < TooSmall || Par1 < 0 : std::abs(s) < TooSmall) {
    result = -6;
  } else if (squares) {
    const double f = std::sqrt(Par1 / s);
    cells.ForEach([&](double &x) { x = x * f; });
  } else {
    const double target = Par1;
    cells.ForEach([&](double &x) { x = x / s * target; });
  }
  Par1 = s;
  Par2 = 0;
  return result;
}

template <class Cells>
int MaxAbs(Cells &cells, double &Par1, double &Par2) {
  double mn, mx;
  cells.MinMax(mn, mx);
  const double m = std::max(std::abs(mn), std::abs(mx));
  int result = 0;
  if (m < TooSmall) {
    result = -8;
  } else {
    const double target = Par1;
    cells.ForEach([&](double &x) { x = x / m * target; });
  }
  Par1 = m;
  Par2 = 0;
  return result;
}

template <class Cells>
int Range(Cells &cells, double &Par1, double &Par2) {
  double mn, mx;
  cells.MinMax(mn, mx);
  const double d = mx - mn;
  int result = 0;
  if (std::abs(d) < TooSmall) {
    result = -7;
  } else {
    // From the minimum (to Par2): a large common offset of the values costs no digits.
    const double span = Par1 - Par2, low = Par2;
    cells.ForEach([&](double &x) { x = low + (x - mn) * span / d; });
  }
  Par1 = mn;
  Par2 = mx;
  return result;
}

// The median is the middle element (the 50th percentile by the rank rule would be the largest of
// three values); the spread is its distance to the Par1-th percentile.
template <class Cells>
int QNormalize(Cells &cells, double &Par1, double &Par2) {
  if (!(Par1 > 50 && Par1 < 100)) return -9;
  TDoubleArray work;
  cells.ForEach([&](double &x) { work.push_back(x); });
  const double q = PercentileVectorRange(work, 0, static_cast<int>(work.size()) - 1, Par1);
  const double m = MedianOf1DArray(work);
  const double spread = std::abs(m - q);
  int result = 0;
  if (spread < TooSmall)
    result = -5;
  else
    Scale(cells, m, spread);
  Par1 = m;
  Par2 = spread;
  return result;
}

// The values less their mean, taken so that far from the origin they keep their digits.
template <class Cells>
double CentreCells(Cells &cells) {
  TDoubleArray v;
  cells.ForEach([&](double &x) { v.push_back(x); });
  const double mean = CentreOnMean(v);
  size_t i = 0;
  cells.ForEach([&](double &x) { x = v[i++]; });
  return mean;
}

template <class Cells>
int RescaleNearOne(Cells &cells, TRescaleMode mode, double &Par1, double &Par2) {
  switch (mode) {
    case sctMeanCenter:
      Par1 = CentreCells(cells);
      Par2 = 0;
      return 0;
    case sctStandardize:
      return Standardize(cells, Par1, Par2);
    case sctConstSum:
      return ConstSum(cells, false, Par1, Par2);
    case sctConstSquaredSum:
      return ConstSum(cells, true, Par1, Par2);
    case sctMaxAbs:
      return MaxAbs(cells, Par1, Par2);
    case sctRange:
      return Range(cells, Par1, Par2);
    case sctQNormalize:
      return QNormalize(cells, Par1, Par2);
    case sctSquash: {
      const double offset = Par1, slope = Par2;
      cells.ForEach([&](double &x) { x = Squash(x, offset, slope, 1.0); });
      return 0;
    }
    case sctUndefined:
      return 0;
  }
  return 0;
}

// Values far from 1 are rescaled as the same values near 1 times a power of two (exact): the
// thresholds of "too small" are then those of the data's own size, and no sum of squares
// underflows or overflows. The parameters handed back return to the data's unit; the targets
// given are not in it (the results are the same for the data times any factor).
template <class Cells>
int Rescale(Cells cells, TRescaleMode mode, double &Par1, double &Par2) {
  double largest = 0;
  cells.ForEach([&](double &x) { largest = std::max(largest, std::abs(x)); });
  const int k = mode == sctSquash || mode == sctUndefined ? 0 : MomentScale(largest);
  if (k == 0) return RescaleNearOne(cells, mode, Par1, Par2);
  cells.ForEach([&](double &x) { x = std::ldexp(x, -k); });
  const int result = RescaleNearOne(cells, mode, Par1, Par2);
  // Centred values and values left as they were return to the data's unit; the others are in
  // the targets' unit or have none.
  if (mode == sctMeanCenter || result != 0) cells.ForEach([&](double &x) { x = std::ldexp(x, k); });
  if (result == -9) return result;  // the parameters are untouched
  Par1 = std::ldexp(Par1, mode == sctConstSquaredSum ? 2 * k : k);
  Par2 = std::ldexp(Par2, k);
  return result;
}

// The Euclidean length of every vector (columns when byColumns, else rows), from its values
// divided by its largest magnitude: the squares of tiny or huge values neither underflow nor
// overflow.
TDoubleArray Lengths(const TDouble2DArray &a, bool byColumns) {
  const int nc = NrColsOf(a), nr = NrRowsOf(a);
  TDoubleArray largest(byColumns ? nc : nr, 0.0), s(largest.size(), 0.0);
  for (int c = 0; c < nc; ++c)
    for (int r = 0; r < nr; ++r) {
      double &l = largest[byColumns ? c : r];
      l = std::max(l, std::abs(a[c][r]));
    }
  for (int c = 0; c < nc; ++c)
    for (int r = 0; r < nr; ++r) {
      const size_t i = byColumns ? c : r;
      if (largest[i] > 0) s[i] += (a[c][r] / largest[i]) * (a[c][r] / largest[i]);
    }
  for (size_t i = 0; i < s.size(); ++i) s[i] = largest[i] * std::sqrt(s[i]);
  return s;
}

int Normalize(TDouble2DArray &a, bool byColumns) {
  if (IsEmpty2D(a)) return -1;
  const TDoubleArray s = Lengths(a, byColumns);
  const int nc = NrColsOf(a), nr = NrRowsOf(a);
  for (int c = 0; c < nc; ++c)
    for (int r = 0; r < nr; ++r) {
      const double len = s[byColumns ? c : r];
      if (len != 0) a[c][r] /= len;
    }
  return std::find(s.begin(), s.end(), 0.0) == s.end() ? 0 : -1;
}

// Each column (row) about its mean, taken so that far from the origin it keeps its digits.
void MeanCenter(TDouble2DArray &data, TDoubleArray &means, bool byColumns) {
  if (IsEmpty2D(data)) return;
  const int nc = NrColsOf(data), nr = NrRowsOf(data);
  TDoubleArray m(byColumns ? nc : nr, 0.0);
  for (int i = 0; i < int(m.size()); ++i) {
    TDoubleArray v;
    for (int j = 0; j < (byColumns ? nr : nc); ++j)
      v.push_back(byColumns ? data[i][j] : data[j][i]);
    m[i] = CentreOnMean(v);
    for (int j = 0; j < (byColumns ? nr : nc); ++j) (byColumns ? data[i][j] : data[j][i]) = v[j];
  }
  if (!means.empty()) means = std::move(m);
}
}  // namespace

int NormalizeColumns(TDouble2DArray &Arr) {
  return Normalize(Arr, true);
}

int NormalizeRows(TDouble2DArray &Arr) {
  return Normalize(Arr, false);
}

void MeanCenterColumnsOfMatrix(TDouble2DArray &Data, TDoubleArray &means) {
  MeanCenter(Data, means, true);
}

void MeanCenterRowsOfMatrix(TDouble2DArray &Data, TDoubleArray &means) {
  MeanCenter(Data, means, false);
}

int RescaleVector(TDoubleArray &Arr, int First, int Last, TRescaleMode Mode, double &Par1,
                  double &Par2) {
  if (Arr.empty()) return -3;
  const int n = static_cast<int>(Arr.size());
  if (First == 0 && Last == 0) Last = n - 1;
  First = std::clamp(First, 0, n - 1);
  Last = std::clamp(Last, 0, n - 1);
  if (Last < First) std::swap(First, Last);
  return Rescale(TVectorRange{Arr, First, Last}, Mode, Par1, Par2);
}

int RescaleMatrix(TDouble2DArray &Arr, int LowCol, int LowRow, int HighCol, int HighRow,
                  TRescaleMode Mode, double &Par1, double &Par2) {
  if (IsEmpty2D(Arr)) return -3;
  const int nc = NrColsOf(Arr), nr = NrRowsOf(Arr);
  int result = 0;
  if (!InRange(LowCol, nc) || !InRange(HighCol, nc) || HighCol < LowCol) result = -1;
  if (!InRange(LowRow, nr) || !InRange(HighRow, nr) || HighRow < LowRow) result = -2;
  if (result != 0) return result;
  if (LowCol == 0 && HighCol == 0) HighCol = nc - 1;
  if (LowRow == 0 && HighRow == 0) HighRow = nr - 1;
  return Rescale(TMatrixBlock{Arr, LowCol, LowRow, HighCol, HighRow}, Mode, Par1, Par2);
}

int DiscretizeMatrix(TDouble2DArray &Data, int NLevels, double InLow, double InHigh, double OutLow,
                     double OutHigh) {
  if (!(InLow < InHigh)) return -2;
  if (NLevels < 3) return -1;
  const double w = (InHigh - InLow) / (NLevels - 2.0);
  const double t = (OutHigh - OutLow) / (NLevels - 1.0);
  // A value just below InHigh may round into the top bin; it stays on the highest inner level.
  const double topBin = NLevels - 3.0;
  for (auto &col : Data)
    for (double &x : col) {
      if (x <= InLow)
        x = OutLow;
      else if (x >= InHigh)
        x = OutHigh;
      else
        x = OutLow + t * (std::min(std::floor((x - InLow) / w), topBin) + 1);
    }
  return 0;
}
