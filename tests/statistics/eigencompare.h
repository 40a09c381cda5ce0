// Eigen decompositions compared: with another solver within the bounds any two backward-stable
// solvers keep, or bit for bit with another run of ours.
#pragma once

#include "foundation/basetypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// A backward-stable solver of a symmetric matrix of order n and largest value L finds each value
// within a small multiple of n eps L of the exact one, and the vector of a value a gap g away
// from all others within that multiple / g (the sine of its angle); the vectors of close values
// are fixed only as the space they span, which lies as close for the gap between its values and
// the rest. The factor holds two solvers on any BLAS kernel with room to spare.
inline double EigenRounding(int n) {
  return 8.0 * n * std::numeric_limits<double>::epsilon();
}

// What is left of each of z's vectors k0 .. k1-1 after its projection onto the space of want's
// (column-major, n rows): the longest rest.
inline double LeftOutsideSubspace(const TDoubleArray &z, const TDoubleArray &want, int n, int k0,
                                  int k1) {
  double worst = 0.0;
  for (int k = k0; k < k1; ++k) {
    std::vector<double> rest(z.begin() + size_t(k) * n, z.begin() + size_t(k + 1) * n);
    for (int m = k0; m < k1; ++m) {
      const double *u = &want[size_t(m) * n];
      double dot = 0.0;
      for (int r = 0; r < n; ++r) dot += u[r] * z[size_t(k) * n + r];
      for (int r = 0; r < n; ++r) rest[size_t(r)] -= dot * u[r];
    }
    double norm = 0.0;
    for (double x : rest) norm += x * x;
    worst = std::max(worst, std::sqrt(norm));
  }
  return worst;
}

// The distance of vector k of z, up to its sign, from vector k of want.
inline double DistanceUpToSign(const TDoubleArray &z, const TDoubleArray &want, int n, int k) {
  const double *u = &want[size_t(k) * n], *v = &z[size_t(k) * n];
  double dot = 0.0;
  for (int r = 0; r < n; ++r) dot += u[r] * v[r];
  const double sign = dot < 0.0 ? -1.0 : 1.0;
  double norm = 0.0;
  for (int r = 0; r < n; ++r) norm += (sign * v[r] - u[r]) * (sign * v[r] - u[r]);
  return std::sqrt(norm);
}

// Values within 1e-12 of the largest; each vector within EigenRounding (largest / gap + 1) of
// want's, gap its value's distance from the others. Values closer together than a gap that keeps
// that bound within 1e-10 form a cluster, compared as the space its vectors span, with the gap
// between the cluster and the other values.
inline void ExpectSameEigenpairs(const TDoubleArray &w, const TDoubleArray &z,
                                 const TDoubleArray &wantW, const TDoubleArray &want, int n) {
  const double largest = std::max(std::fabs(wantW[0]), std::fabs(wantW[size_t(n) - 1]));
  for (int k = 0; k < n; ++k)
    ASSERT_NEAR(w[size_t(k)], wantW[size_t(k)], 1e-12 * largest) << "value " << k;
  const double rounding = EigenRounding(n), apart = rounding * largest / 1e-10;
  const double none = std::numeric_limits<double>::infinity();
  for (int k0 = 0, k1 = 1; k0 < n; k0 = k1++) {
    while (k1 < n && wantW[size_t(k1)] - wantW[size_t(k1 - 1)] < apart) ++k1;
    const double below = k0 > 0 ? wantW[size_t(k0)] - wantW[size_t(k0 - 1)] : none,
                 above = k1 < n ? wantW[size_t(k1)] - wantW[size_t(k1 - 1)] : none;
    const double bound = rounding * (largest / std::min(below, above) + 1.0);
    if (k1 - k0 > 1)
      EXPECT_LE(LeftOutsideSubspace(z, want, n, k0, k1), bound)
          << "values " << k0 << " .. " << k1 - 1;
    else
      EXPECT_LE(DistanceUpToSign(z, want, n, k0), bound) << "vector " << k0;
  }
}

// Values w and vectors z bit for bit those wanted; the first difference is reported.
inline void ExpectSameBits(const TDoubleArray &w, const TDoubleArray &z, const TDoubleArray &wantW,
                           const TDoubleArray &want, int n) {
  for (int k = 0; k < n; ++k) ASSERT_EQ(w[size_t(k)], wantW[size_t(k)]) << "value " << k;
  for (size_t i = 0; i < z.size(); ++i)
    ASSERT_EQ(z[i], want[i]) << "vector " << i / n << ", row " << i % n;
}
