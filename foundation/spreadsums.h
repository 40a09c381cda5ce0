// Means and sums of squared and crossed deviations in two passes: the first sums the values with
// compensation, the second sums the deviations from the first pass's mean and corrects by their
// own mean, so that values with a large common offset and small differences keep their digits.
// Values far from 1 are scaled by a power of two (exact) before they are squared, so that their
// squares neither overflow nor underflow: the spread of huge and tiny data keeps every digit.
#pragma once

#include "foundation/numerics.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

// The exponent k whose 2^-k brings values up to Largest in magnitude near 1; 0 for values whose
// squares and fourth powers stay normal doubles, so ordinary data keep their sums as they are.
inline int MomentScale(double Largest) {
  Largest = std::fabs(Largest);
  if (Largest == 0 || !std::isfinite(Largest)) return 0;
  const int k = std::ilogb(Largest);
  return std::abs(k) > 240 ? k : 0;
}

// Multiplies v by the power of two that brings its largest magnitude near 1 (exact), so that
// its squares and products neither overflow nor underflow; returns the exponent k of 2^-k.
inline int ScaleNearOne(std::vector<double> &v) {
  double largest = 0;
  for (const double x : v) largest = std::max(largest, std::fabs(x));
  const int k = MomentScale(largest);
  if (k != 0)
    for (double &x : v) x = std::ldexp(x, -k);
  return k;
}

// The same for the columns of a table, all by one power of two.
inline int ScaleNearOne(std::vector<std::vector<double>> &columns) {
  double largest = 0;
  for (const std::vector<double> &c : columns)
    for (const double x : c) largest = std::max(largest, std::fabs(x));
  const int k = MomentScale(largest);
  if (k != 0)
    for (std::vector<double> &c : columns)
      for (double &x : c) x = std::ldexp(x, -k);
  return k;
}

// The square root of the sum of the squares of v over Divisor (a residual standard error), taken
// of v brought near 1 by a power of two, so that no square overflows or underflows.
inline double RootOfSquaresOver(std::vector<double> v, double Divisor) {
  const int k = ScaleNearOne(v);
  double squares = 0;
  for (const double x : v) squares += x * x;
  return std::ldexp(std::sqrt(squares / Divisor), k);
}

struct TSpreadSums {
  // Sxx, Syy and Sxy in the data's units: they overflow or underflow at the extremes, the members
  // below do not.
  double N = 0, MeanX = 0, MeanY = 0, Sxx = 0, Syy = 0, Sxy = 0;
  // The same sums of x·2^-KX and y·2^-KY.
  double Uxx = 0, Uyy = 0, Uxy = 0;
  int KX = 0, KY = 0;

  // Sample variance (divisor N - 1) of x; 0 below two values.
  double VarianceX() const { return N < 2 ? 0.0 : std::ldexp(Uxx / (N - 1), 2 * KX); }
  // Sample standard deviations (divisor N - 1); 0 below two values.
  double StdDevX() const { return N < 2 ? 0.0 : std::ldexp(std::sqrt(Uxx / (N - 1)), KX); }
  double StdDevY() const { return N < 2 ? 0.0 : std::ldexp(std::sqrt(Uyy / (N - 1)), KY); }
  // Sample covariance (divisor N - 1); 0 below two pairs.
  double Covariance() const { return N < 2 ? 0.0 : std::ldexp(Uxy / (N - 1), KX + KY); }
  // The least-squares slope of y on x; 0 when x has no spread.
  double Slope() const { return Uxx > 0 ? std::ldexp(Uxy / Uxx, KY - KX) : 0.0; }
  // Pearson's r, within -1..1; 0 when either has no spread.
  double Correlation() const {
    if (!(Uxx > 0 && Uyy > 0)) return 0;
    return std::clamp(Uxy / std::sqrt(Uxx * Uyy), -1.0, 1.0);
  }
};

// The sums of N pairs with means mx and my from the sums dx and dy of the deviations from them and
// the sums of the deviations' squares and products, each corrected by the mean deviation; the
// deviations were taken of x·2^-kx and y·2^-ky.
inline TSpreadSums CorrectedSums(double N, double mx, double my, double dx, double dy, double sxx,
                                 double syy, double sxy, int kx = 0, int ky = 0) {
  TSpreadSums s;
  if (!(N > 0)) return s;
  s.N = N;
  s.MeanX = mx, s.MeanY = my;
  s.KX = kx, s.KY = ky;
  s.Uxx = std::max(0.0, sxx - dx * dx / N);
  s.Uyy = std::max(0.0, syy - dy * dy / N);
  s.Uxy = sxy - dx * dy / N;
  s.Sxx = std::ldexp(s.Uxx, 2 * kx);
  s.Syy = std::ldexp(s.Uyy, 2 * ky);
  s.Sxy = std::ldexp(s.Uxy, kx + ky);
  return s;
}

// Count, mean and scale of values seen one at a time: the mean from the compensated sum, or,
// where that sum overflows, from the sum of the scaled values that rescan(visit) hands again.
class TMeanOfValues {
 public:
  void Add(double x) {
    FSum.Add(x), FN += 1;
    if (std::fabs(x) > FLargest) FLargest = std::fabs(x);
  }
  double N() const { return FN; }
  int Scale() const { return MomentScale(FLargest); }
  template <class Rescan>
  double Mean(Rescan &&rescan) const {
    if (FN == 0) return 0;
    const double m = FSum.Value() / FN;
    if (std::isfinite(m) || !std::isfinite(FLargest)) return m;
    const int k = BinaryExponent(FLargest);
    TCompensatedSum scaled;
    rescan([&](double x) { scaled.Add(std::ldexp(x, -k)); });
    return std::ldexp(scaled.Value() / FN, k);
  }

 private:
  TCompensatedSum FSum;
  double FN = 0, FLargest = 0;
};

// The sums of the pairs that walk(visit) hands to visit(x, y); walk must give the same pairs
// every time it is called.
template <class Walk>
TSpreadSums PairSpreadSums(Walk &&walk) {
  TMeanOfValues sx, sy;
  walk([&](double x, double y) { sx.Add(x), sy.Add(y); });
  const double n = sx.N();
  if (n == 0) return {};
  const double mx = sx.Mean([&](auto take) { walk([&](double x, double) { take(x); }); });
  const double my = sy.Mean([&](auto take) { walk([&](double, double y) { take(y); }); });
  const int kx = sx.Scale(), ky = sy.Scale();
  const double fx = std::ldexp(1.0, -kx), fy = std::ldexp(1.0, -ky);
  const double cx = mx * fx, cy = my * fy;
  double dx = 0, dy = 0, sxx = 0, syy = 0, sxy = 0;
  walk([&](double x, double y) {
    const double u = x * fx - cx, v = y * fy - cy;
    dx += u, dy += v;
    sxx += u * u, syy += v * v, sxy += u * v;
  });
  return CorrectedSums(n, mx, my, dx, dy, sxx, syy, sxy, kx, ky);
}

// Count, mean (MeanX) and Sxx of the values that walk(visit) hands to visit(x).
template <class Walk>
TSpreadSums SpreadSums(Walk &&walk) {
  TMeanOfValues sum;
  walk([&](double x) { sum.Add(x); });
  const double n = sum.N();
  if (n == 0) return {};
  const double m = sum.Mean(walk);
  const int k = sum.Scale();
  const double f = std::ldexp(1.0, -k), c = m * f;
  double d = 0, sxx = 0;
  walk([&](double x) {
    const double u = x * f - c;
    d += u, sxx += u * u;
  });
  return CorrectedSums(n, m, 0, d, 0, sxx, 0, 0, k, 0);
}

// The same of a plain array.
inline TSpreadSums ArraySpreadSums(const double *x, long n) {
  return SpreadSums([&](auto visit) {
    for (long i = 0; i < n; ++i) visit(x[i]);
  });
}

// The mean of values in two parts: the first pass's mean and the mean of the differences from it,
// both of the values times 2^-K (huge values are scaled by a power of two, so no difference
// overflows). Less(x) takes x about the mean so that far from the origin it keeps its digits:
// x - mean alone carries the mean's rounding, half a unit of the values' size.
struct TTwoPartMean {
  double N = 0, Centre = 0, Shift = 0;
  int K = 0;
  double Mean() const { return std::ldexp(Centre + Shift, K); }
  // Ordinary data (K = 0) skip the scaling: a call of ldexp per value tripled the time.
  double Less(double x) const {
    return K ? std::ldexp((std::ldexp(x, -K) - Centre) - Shift, K) : (x - Centre) - Shift;
  }
};

// The two-part mean of the values that walk(visit) hands to visit(x); walk must give the same
// values every time it is called.
template <class Walk>
TTwoPartMean TwoPartMean(Walk &&walk) {
  TMeanOfValues sum;
  walk([&](double x) { sum.Add(x); });
  TTwoPartMean m;
  if (sum.N() == 0) return m;
  m.N = sum.N();
  m.K = sum.Scale();
  m.Centre = std::ldexp(sum.Mean(walk), -m.K);
  TCompensatedSum d;
  walk([&](double x) { d.Add((m.K ? std::ldexp(x, -m.K) : x) - m.Centre); });
  m.Shift = d.Value() / m.N;
  return m;
}

// The same of a plain array.
inline TTwoPartMean ArrayTwoPartMean(const double *x, long n) {
  return TwoPartMean([&](auto visit) {
    for (long i = 0; i < n; ++i) visit(x[i]);
  });
}

// Takes the values about their mean in two parts and returns the mean.
inline double CentreOnMean(std::vector<double> &v) {
  const TTwoPartMean m = ArrayTwoPartMean(v.data(), long(v.size()));
  for (double &x : v) x = m.Less(x);
  return m.Mean();
}

// Mean and variance (divisor n - 1) by the rule of the matrix and table statistics: the variance
// of fewer than three values is 1.
inline void MeanVarOrOne(const TSpreadSums &s, double &Mean, double &Variance) {
  Mean = s.MeanX;
  Variance = s.N < 3 ? 1.0 : s.VarianceX();
}
// The standard deviation by the same rule: 1 below three values.
inline double StdDevOrOne(const TSpreadSums &s) {
  return s.N < 3 ? 1.0 : s.StdDevX();
}
