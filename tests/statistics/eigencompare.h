// Eigen decompositions compared with a reference: within rounding, or bit for bit.
#pragma once

#include "foundation/basetypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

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

// Values within 1e-12 of the largest; a vector whose value lies more than 1e-8 of the largest
// from its neighbours within 1e-10 (up to its sign), the vectors of closer values as a subspace.
inline void ExpectSameEigenpairs(const TDoubleArray &w, const TDoubleArray &z,
                                 const TDoubleArray &wantW, const TDoubleArray &want, int n) {
  const double largest = std::max(std::fabs(wantW[0]), std::fabs(wantW[size_t(n) - 1]));
  for (int k = 0; k < n; ++k)
    ASSERT_NEAR(w[size_t(k)], wantW[size_t(k)], 1e-12 * largest) << "value " << k;
  for (int k0 = 0, k1 = 1; k0 < n; k0 = k1++) {
    while (k1 < n && wantW[size_t(k1)] - wantW[size_t(k1 - 1)] <= 1e-8 * largest) ++k1;
    if (k1 - k0 > 1) {
      EXPECT_LE(LeftOutsideSubspace(z, want, n, k0, k1), 1e-10) << "values " << k0 << " .. " << k1;
      continue;
    }
    const double *u = &want[size_t(k0) * n], *v = &z[size_t(k0) * n];
    double dot = 0.0;
    for (int r = 0; r < n; ++r) dot += u[r] * v[r];
    const double sign = dot < 0.0 ? -1.0 : 1.0;
    for (int r = 0; r < n; ++r) ASSERT_NEAR(sign * v[r], u[r], 1e-10) << "vector " << k0;
  }
}

// Values w and vectors z bit for bit those wanted; the first difference is reported.
inline void ExpectSameBits(const TDoubleArray &w, const TDoubleArray &z, const TDoubleArray &wantW,
                           const TDoubleArray &want, int n) {
  for (int k = 0; k < n; ++k) ASSERT_EQ(w[size_t(k)], wantW[size_t(k)]) << "value " << k;
  for (size_t i = 0; i < z.size(); ++i)
    ASSERT_EQ(z[i], want[i]) << "vector " << i / n << ", row " << i % n;
}
