// The reduction to tridiagonal form on a team of threads: the same bits on every team size, and
// a tridiagonal matrix similar to the input (its trace and Frobenius norm kept, and Q' A Q = T
// for the reflectors it stores).
#include "statistics/tridiagonalreduction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

TDoubleArray TestMatrix(int n) {
  TDoubleArray a(size_t(n) * n);
  for (int c = 0; c < n; ++c)
    for (int r = 0; r <= c; ++r)
      a[size_t(c) * n + r] = a[size_t(r) * n + c] =
          std::cos(0.23 * (r + 2) * (c + 1)) + (r == c ? 0.5 : 0.0);
  return a;
}

struct TReductionCase {
  std::string Name;
  int N, SerialBelow;
};

void PrintTo(const TReductionCase &c, std::ostream *os) {
  *os << c.Name;
}

struct TReduced {
  TDoubleArray A, D, E, Tau;
};

TReduced Reduce(const TReductionCase &c, int Threads) {
  TReduced r{TestMatrix(c.N), TDoubleArray(size_t(c.N)), TDoubleArray(size_t(c.N)),
             TDoubleArray(size_t(c.N))};
  EXPECT_TRUE(TridiagonaliseOnThreads(r.A, c.N, r.D, r.E, r.Tau, Threads, c.SerialBelow));
  return r;
}

// Q' A Q with Q = H(n-1) ... H(1) from the stored reflectors, applied as H(i) A H(i) one by one.
TDoubleArray Transformed(const TReduced &r, int n) {
  TDoubleArray a = TestMatrix(n), v(a.size() / size_t(n)), p(v.size());
  for (int i = n - 1; i >= 1; --i) {
    // H(i) = I - tau v v', v(i) = 1 (0-based row i-1), v above it in column i of r.A.
    std::fill(v.begin(), v.end(), 0.0);
    for (int k = 0; k < i - 1; ++k) v[size_t(k)] = r.A[size_t(i) * n + k];
    v[size_t(i - 1)] = 1.0;
    const double tau = r.Tau[size_t(i - 1)];
    // a := H a H = a - tau v (a v)' - tau (a v) v' + tau^2 (v' a v) v v'.
    double vav = 0.0;
    for (int row = 0; row < n; ++row) {
      double s = 0.0;
      for (int k = 0; k < n; ++k) s += a[size_t(k) * n + row] * v[size_t(k)];
      p[size_t(row)] = s;
      vav += v[size_t(row)] * s;
    }
    for (int col = 0; col < n; ++col)
      for (int row = 0; row < n; ++row)
        a[size_t(col) * n + row] += -tau * v[size_t(row)] * p[size_t(col)] -
                                    tau * p[size_t(row)] * v[size_t(col)] +
                                    tau * tau * vav * v[size_t(row)] * v[size_t(col)];
  }
  return a;
}

class TridiagonalReduction : public ::testing::TestWithParam<TReductionCase> {};

TEST_P(TridiagonalReduction, GivesTheSameBitsOnEveryTeamSize) {
  const TReductionCase &c = GetParam();
  const TReduced one = Reduce(c, 1);
  for (int threads : {2, 3, 8}) {
    const TReduced r = Reduce(c, threads);
    for (int k = 0; k < c.N; ++k) {
      ASSERT_EQ(r.D[size_t(k)], one.D[size_t(k)]) << "d " << k << ", threads " << threads;
      if (k + 1 < c.N) {
        ASSERT_EQ(r.E[size_t(k)], one.E[size_t(k)]) << "e " << k << ", threads " << threads;
        ASSERT_EQ(r.Tau[size_t(k)], one.Tau[size_t(k)]) << "tau " << k << ", threads " << threads;
      }
    }
    for (int col = 1; col < c.N; ++col)
      for (int row = 0; row < col; ++row)
        ASSERT_EQ(r.A[size_t(col) * c.N + row], one.A[size_t(col) * c.N + row])
            << "reflector " << col << ", row " << row << ", threads " << threads;
  }
}

TEST_P(TridiagonalReduction, StoresReflectorsThatTransformTheMatrixIntoItsResult) {
  const TReductionCase &c = GetParam();
  const int n = c.N;
  const TReduced r = Reduce(c, 4);
  const TDoubleArray t = Transformed(r, n);
  for (int col = 0; col < n; ++col)
    for (int row = 0; row < n; ++row) {
      const double want = row == col       ? r.D[size_t(col)]
                          : row + 1 == col ? r.E[size_t(row)]
                          : col + 1 == row ? r.E[size_t(col)]
                                           : 0.0;
      ASSERT_NEAR(t[size_t(col) * n + row], want, 1e-11) << "row " << row << ", column " << col;
    }
}

// Shared throughout (SerialBelow 1), handed to dsytrd after some panels, and dsytrd alone;
// orders that end the panels of 32 and the chunks of 64 rows anywhere.
INSTANTIATE_TEST_SUITE_P(Orders, TridiagonalReduction,
                         ::testing::Values(TReductionCase{"Shared", 97, 1},
                                           TReductionCase{"SharedLong", 203, 1},
                                           TReductionCase{"ThenSerial", 161, 70},
                                           TReductionCase{"SerialOnly", 90, 1024}),
                         [](const auto &info) { return info.param.Name; });

}  // namespace
