// Means and sums of squared and crossed deviations in two passes: the first sums the values with
// compensation, the second sums the deviations from the first pass's mean and corrects by their
// own mean, so that values with a large common offset and small differences keep their digits.
#pragma once

#include <algorithm>
#include <cmath>

// A sum with the compensation of its rounding errors (Neumaier).
class TCompensatedSum {
 public:
  void Add(double x) {
    const double t = FSum + x;
    FError += std::fabs(FSum) >= std::fabs(x) ? (FSum - t) + x : (x - t) + FSum;
    FSum = t;
  }
  double Value() const { return FSum + FError; }

 private:
  double FSum = 0, FError = 0;
};

struct TSpreadSums {
  double N = 0, MeanX = 0, MeanY = 0, Sxx = 0, Syy = 0, Sxy = 0;

  // Sample variance (divisor N - 1) of x; 0 below two values.
  double VarianceX() const { return N < 2 ? 0.0 : Sxx / (N - 1); }
  // Pearson's r, within -1..1; 0 when either has no spread.
  double Correlation() const {
    if (!(Sxx > 0 && Syy > 0)) return 0;
    return std::clamp(Sxy / std::sqrt(Sxx * Syy), -1.0, 1.0);
  }
};

// The sums of N pairs with means mx and my from the sums dx and dy of the deviations from them and
// the sums of the deviations' squares and products, each corrected by the mean deviation.
inline TSpreadSums CorrectedSums(double N, double mx, double my, double dx, double dy, double sxx,
                                 double syy, double sxy) {
  TSpreadSums s;
  if (!(N > 0)) return s;
  s.N = N;
  s.MeanX = mx, s.MeanY = my;
  s.Sxx = std::max(0.0, sxx - dx * dx / N);
  s.Syy = std::max(0.0, syy - dy * dy / N);
  s.Sxy = sxy - dx * dy / N;
  return s;
}

// The sums of the pairs that walk(visit) hands to visit(x, y); walk must give the same pairs
// both times it is called.
template <class Walk>
TSpreadSums PairSpreadSums(Walk &&walk) {
  double n = 0;
  TCompensatedSum sx, sy;
  walk([&](double x, double y) { sx.Add(x), sy.Add(y), n += 1; });
  if (n == 0) return {};
  const double mx = sx.Value() / n, my = sy.Value() / n;
  double dx = 0, dy = 0, sxx = 0, syy = 0, sxy = 0;
  walk([&](double x, double y) {
    const double u = x - mx, v = y - my;
    dx += u, dy += v;
    sxx += u * u, syy += v * v, sxy += u * v;
  });
  return CorrectedSums(n, mx, my, dx, dy, sxx, syy, sxy);
}

// Count, mean (MeanX) and Sxx of the values that walk(visit) hands to visit(x).
template <class Walk>
TSpreadSums SpreadSums(Walk &&walk) {
  double n = 0;
  TCompensatedSum sum;
  walk([&](double x) { sum.Add(x), n += 1; });
  if (n == 0) return {};
  const double m = sum.Value() / n;
  double d = 0, sxx = 0;
  walk([&](double x) {
    const double u = x - m;
    d += u, sxx += u * u;
  });
  return CorrectedSums(n, m, 0, d, 0, sxx, 0, 0);
}

// The same of a plain array.
inline TSpreadSums ArraySpreadSums(const double *x, long n) {
  return SpreadSums([&](auto visit) {
    for (long i = 0; i < n; ++i) visit(x[i]);
  });
}

// Mean and variance (divisor n - 1) by the rule of the matrix and table statistics: the variance
// of fewer than three values is 1.
inline void MeanVarOrOne(const TSpreadSums &s, double &Mean, double &Variance) {
  Mean = s.MeanX;
  Variance = s.N < 3 ? 1.0 : s.Sxx / (s.N - 1);
}
