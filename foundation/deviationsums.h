// Means and sums of squared and crossed deviations in two passes: the second pass sums the
// deviations from the first pass's mean and corrects by their own mean, so that values with a
// large common offset and small differences keep their digits.
#pragma once

#include <algorithm>
#include <cmath>

struct TDeviationSums {
  double N = 0, MeanX = 0, MeanY = 0, Sxx = 0, Syy = 0, Sxy = 0;

  // Sample variance (divisor N - 1) of x; 0 below two values.
  double VarianceX() const { return N < 2 ? 0.0 : Sxx / (N - 1); }
  // Pearson's r, within -1..1; 0 when either has no spread.
  double Correlation() const {
    if (!(Sxx > 0 && Syy > 0)) return 0;
    return std::clamp(Sxy / std::sqrt(Sxx * Syy), -1.0, 1.0);
  }
};

// The sums of N pairs from their means' estimates cx and cy, the sums dx and dy of the deviations
// from them and the sums of the deviations' squares and products: each corrected by the mean
// deviation.
inline TDeviationSums CorrectedSums(double N, double cx, double cy, double dx, double dy,
                                    double sxx, double syy, double sxy) {
  TDeviationSums s;
  if (!(N > 0)) return s;
  s.N = N;
  s.MeanX = cx + dx / N, s.MeanY = cy + dy / N;
  s.Sxx = std::max(0.0, sxx - dx * dx / N);
  s.Syy = std::max(0.0, syy - dy * dy / N);
  s.Sxy = sxy - dx * dy / N;
  return s;
}

// The sums of the pairs that walk(visit) hands to visit(x, y); walk must give the same pairs
// both times it is called.
template <class Walk>
TDeviationSums PairDeviationSums(Walk &&walk) {
  double n = 0, sx = 0, sy = 0;
  walk([&](double x, double y) { sx += x, sy += y, n += 1; });
  if (n == 0) return {};
  const double cx = sx / n, cy = sy / n;
  double dx = 0, dy = 0, sxx = 0, syy = 0, sxy = 0;
  walk([&](double x, double y) {
    const double u = x - cx, v = y - cy;
    dx += u, dy += v;
    sxx += u * u, syy += v * v, sxy += u * v;
  });
  return CorrectedSums(n, cx, cy, dx, dy, sxx, syy, sxy);
}

// Count, mean (MeanX) and Sxx of the values that walk(visit) hands to visit(x).
template <class Walk>
TDeviationSums DeviationSums(Walk &&walk) {
  double n = 0, sum = 0;
  walk([&](double x) { sum += x, n += 1; });
  if (n == 0) return {};
  const double c = sum / n;
  double d = 0, sxx = 0;
  walk([&](double x) {
    const double u = x - c;
    d += u, sxx += u * u;
  });
  return CorrectedSums(n, c, 0, d, 0, sxx, 0, 0);
}

// The same of a plain array.
inline TDeviationSums ArrayDeviationSums(const double *x, long n) {
  return DeviationSums([&](auto visit) {
    for (long i = 0; i < n; ++i) visit(x[i]);
  });
}
