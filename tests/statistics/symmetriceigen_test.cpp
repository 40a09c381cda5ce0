// The divide-and-conquer solver taken step by step, with its back-transformation on threads,
// against one call of LAPACK's dsyevd: the same bits for every thread count.
#include "statistics/symmetriceigen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

// A symmetric matrix with well spread eigenvalues, column-major, times Scale.
TDoubleArray TestMatrix(int n, double Scale) {
  TDoubleArray a(size_t(n) * n);
  for (int c = 0; c < n; ++c)
    for (int r = 0; r <= c; ++r)
      a[size_t(c) * n + r] = a[size_t(r) * n + c] =
          Scale * (std::sin(0.37 * (r + 1) * (c + 1)) + (r == c ? 0.01 * r : 0.0));
  return a;
}

struct TEigenCase {
  std::string Name;
  int N, Threads;
  double Scale;
};

void PrintTo(const TEigenCase &c, std::ostream *os) {
  *os << c.Name;
}

class SymmetricEigenSteps : public ::testing::TestWithParam<TEigenCase> {};

TEST_P(SymmetricEigenSteps, GiveTheBitsOfOneDsyevdCall) {
  const TEigenCase &c = GetParam();
  TDoubleArray want = TestMatrix(c.N, c.Scale), wantW(size_t(c.N));
  ASSERT_TRUE(DsyevdInOneCall(want, c.N, wantW));
  TDoubleArray a = TestMatrix(c.N, c.Scale), w(size_t(c.N));
  ASSERT_TRUE(SymmetricEigen(a, c.N, w, c.Threads));
  for (int k = 0; k < c.N; ++k) ASSERT_EQ(w[size_t(k)], wantW[size_t(k)]) << "value " << k;
  for (size_t i = 0; i < a.size(); ++i)
    ASSERT_EQ(a[i], want[i]) << "vector " << i / c.N << ", row " << i % c.N;
}

// Below 128 one call; above it the steps, on one thread, on a few (blocks of unequal width) and on
// more than the columns allow; scaled up and down as dsyevd scales outside 2^-485 .. 2^485.
INSTANTIATE_TEST_SUITE_P(Orders, SymmetricEigenSteps,
                         ::testing::Values(TEigenCase{"Small", 40, 4, 1.0},
                                           TEigenCase{"OneThread", 200, 1, 1.0},
                                           TEigenCase{"ThreeThreads", 301, 3, 1.0},
                                           TEigenCase{"ManyThreads", 130, 16, 1.0},
                                           TEigenCase{"Tiny", 150, 4, 1e-300},
                                           TEigenCase{"Huge", 150, 4, 1e300}),
                         [](const auto &info) { return info.param.Name; });

TEST(SymmetricEigen, OneByOne) {
  TDoubleArray a = {-2.5}, w(1);
  ASSERT_TRUE(SymmetricEigen(a, 1, w, 4));
  EXPECT_EQ(w[0], -2.5);
  EXPECT_EQ(a[0], 1.0);
}

}  // namespace
