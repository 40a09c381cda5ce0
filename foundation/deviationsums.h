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

// The sums of the pairs that walk(visit) hands to visit(x, y); walk must give the same pairs
// both times it is called.
template <class Walk>
TDeviationSums PairDeviationSums(Walk &&walk) {
  TDeviationSums s;
  double sx = 0, sy = 0;
  walk([&](double x, double y) { sx += x, sy += y, s.N += 1; });
  if (s.N == 0) return s;
  const double cx = sx / s.N, cy = sy / s.N;
  double dx = 0, dy = 0;
  walk([&](double x, double y) {
    const double u = x - cx, v = y - cy;
    dx += u, dy += v;
    s.Sxx += u * u, s.Syy += v * v, s.Sxy += u * v;
  });
  s.MeanX = cx + dx / s.N, s.MeanY = cy + dy / s.N;
  s.Sxx = std::max(0.0, s.Sxx - dx * dx / s.N);
  s.Syy = std::max(0.0, s.Syy - dy * dy / s.N);
  s.Sxy -= dx * dy / s.N;
  return s;
}

// Count, mean (MeanX) and Sxx of the values that walk(visit) hands to visit(x).
template <class Walk>
TDeviationSums DeviationSums(Walk &&walk) {
  TDeviationSums s;
  double sum = 0;
  walk([&](double x) { sum += x, s.N += 1; });
  if (s.N == 0) return s;
  const double c = sum / s.N;
  double d = 0;
  walk([&](double x) {
    const double u = x - c;
    d += u, s.Sxx += u * u;
  });
  s.MeanX = c + d / s.N;
  s.Sxx = std::max(0.0, s.Sxx - d * d / s.N);
  return s;
}

// The same of a plain array.
inline TDeviationSums ArrayDeviationSums(const double *x, long n) {
  return DeviationSums([&](auto visit) {
    for (long i = 0; i < n; ++i) visit(x[i]);
  });
}
