// Twelve values and twelve pairs for the tests that run a statistic on data scaled far from 1:
// multiplied by 1e-160 or 1e150 every statistic is the scaled statistic (r, t and p the same).
#pragma once

#include <cmath>
#include <vector>

inline const std::vector<double> &TwelveValues() {
  static const std::vector<double> v = {2.1, 2.6, 2.8, 3.0, 3.2, 3.3,
                                        3.5, 3.7, 3.9, 4.0, 4.3, 4.6};
  return v;
}
// Partners of TwelveValues, r about 0.85.
inline const std::vector<double> &TwelvePartners() {
  static const std::vector<double> v = {1.8, 3.1, 2.4, 3.6, 2.9, 3.9,
                                        3.2, 4.4, 3.5, 4.9, 4.1, 4.8};
  return v;
}

inline std::vector<double> Times(const std::vector<double> &v, double Factor) {
  std::vector<double> out;
  for (const double x : v) out.push_back(x * Factor);
  return out;
}

// The factors the scaled tests run with: tiny (squares below the normal doubles), huge (squares
// beyond the largest double) and powers of two (exact).
inline const std::vector<double> &FarScales() {
  static const std::vector<double> f = {1e-160, 1e150, 1e300, std::ldexp(1.0, -520),
                                        std::ldexp(1.0, 500)};
  return f;
}

// Within the rounding that multiplying by a decimal factor adds (exact for powers of two).
inline bool ScaledNear(double Got, double Unscaled, double Factor, double Rel = 1e-13) {
  const double want = Unscaled * Factor;
  return std::fabs(Got - want) <= Rel * std::fabs(want);
}
