// The divide-and-conquer solver with its steps on threads, against one call of LAPACK's dsyevd:
// the same values and vectors within rounding, and the same bits for every thread count, also
// when OpenBLAS was told to use threads of its own.
#include "statistics/symmetriceigen.h"

#include "tests/statistics/eigencompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

extern "C" void openblas_set_num_threads(int num_threads);
extern "C" int openblas_get_num_threads();

namespace {

enum class TShape { Spread, LowRank, Diagonal, Tridiagonal, Blocks };

// A symmetric n x n matrix, column-major, times Scale:
// Spread: well separated eigenvalues; LowRank: X'X of 20 random rows, so that all but 20
// eigenvalues are zero; Diagonal and Tridiagonal: every reflector has nothing to annihilate;
// Blocks: two blocks without coupling, one a thousand times smaller, with a zero column between.
TDoubleArray TestMatrix(TShape Shape, int n, double Scale) {
  TDoubleArray a(size_t(n) * n, 0.0);
  const auto set = [&](int r, int c, double x) {
    a[size_t(c) * n + r] = a[size_t(r) * n + c] = Scale * x;
  };
  std::mt19937_64 random(17);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  switch (Shape) {
    case TShape::Spread:
      for (int c = 0; c < n; ++c)
        for (int r = 0; r <= c; ++r)
          set(r, c, std::sin(0.37 * (r + 1) * (c + 1)) + (r == c ? 0.01 * r : 0.0));
      break;
    case TShape::LowRank: {
      const int rows = 20;
      std::vector<double> x(size_t(rows) * n);
      for (double &v : x) v = uniform(random);
      for (int c = 0; c < n; ++c)
        for (int r = 0; r <= c; ++r) {
          double s = 0.0;
          for (int k = 0; k < rows; ++k) s += x[size_t(r) * rows + k] * x[size_t(c) * rows + k];
          set(r, c, s);
        }
      break;
    }
    case TShape::Diagonal:
      for (int c = 0; c < n; ++c) set(c, c, (c * 37) % n + 1.0);
      break;
    case TShape::Tridiagonal:
      for (int c = 0; c < n; ++c) {
        set(c, c, 2.0 + 0.001 * c);
        if (c > 0) set(c - 1, c, -1.0);
      }
      break;
    case TShape::Blocks:
      for (int c = 0; c < n; ++c)
        for (int r = 0; r <= c; ++r) {
          const bool first = c < n / 2, zero = c == n / 2 || r == n / 2;
          if ((r < n / 2) != first || zero) continue;
          set(r, c, (first ? 1.0 : 1e-3) * (uniform(random) + (r == c ? 2.0 * c / n : 0.0)));
        }
      break;
  }
  return a;
}

struct TEigenCase {
  std::string Name;
  TShape Shape;
  int N, Threads;
  double Scale;
  // Columns from which the reduction is shared among the threads.
  int SharedFrom = 1;
};

void PrintTo(const TEigenCase &c, std::ostream *os) {
  *os << c.Name;
}

class SymmetricEigenSteps : public ::testing::TestWithParam<TEigenCase> {};

TEST_P(SymmetricEigenSteps, MatchOneDsyevdCall) {
  const TEigenCase &c = GetParam();
  TDoubleArray want = TestMatrix(c.Shape, c.N, c.Scale), wantW(size_t(c.N));
  ASSERT_TRUE(DsyevdInOneCall(want, c.N, wantW));
  TDoubleArray z = TestMatrix(c.Shape, c.N, c.Scale), w(size_t(c.N));
  ASSERT_TRUE(SymmetricEigen(z, c.N, w, c.Threads, c.SharedFrom));
  ExpectSameEigenpairs(w, z, wantW, want, c.N);
}

TEST_P(SymmetricEigenSteps, GiveTheSameBitsOnEveryThreadCount) {
  const TEigenCase &c = GetParam();
  TDoubleArray want = TestMatrix(c.Shape, c.N, c.Scale), wantW(size_t(c.N));
  ASSERT_TRUE(SymmetricEigen(want, c.N, wantW, 1, c.SharedFrom));
  for (int threads : {2, 3, c.Threads}) {
    TDoubleArray a = TestMatrix(c.Shape, c.N, c.Scale), w(size_t(c.N));
    ASSERT_TRUE(SymmetricEigen(a, c.N, w, threads, c.SharedFrom));
    SCOPED_TRACE(::testing::Message() << threads << " threads");
    ExpectSameBits(w, a, wantW, want, c.N);
  }
}

// Below 128 one dsyevd call; above it the steps, with the reduction shared from column 1 unless
// said otherwise: orders that end panels and chunks of rows anywhere, more threads than chunks,
// a reduction handed to dsytrd half-way or not shared at all, matrices whose reflectors vanish or
// whose values cluster, scaled up and down as dsyevd scales outside 2^-485 .. 2^485, and an order
// whose back-transformation takes wider blocks of columns.
INSTANTIATE_TEST_SUITE_P(
    Orders, SymmetricEigenSteps,
    ::testing::Values(TEigenCase{"Small", TShape::Spread, 40, 4, 1.0},
                      TEigenCase{"BelowSteps", TShape::Spread, 127, 4, 1.0},
                      TEigenCase{"Spread", TShape::Spread, 200, 8, 1.0},
                      TEigenCase{"SharedHalfWay", TShape::Spread, 263, 8, 1.0, 130},
                      TEigenCase{"NotShared", TShape::Spread, 200, 8, 1.0, 1024},
                      TEigenCase{"UnevenChunks", TShape::Spread, 301, 5, 1.0},
                      TEigenCase{"ManyThreads", TShape::Spread, 130, 16, 1.0},
                      TEigenCase{"LowRank", TShape::LowRank, 150, 4, 1.0, 70},
                      TEigenCase{"Diagonal", TShape::Diagonal, 160, 4, 1.0},
                      TEigenCase{"Tridiagonal", TShape::Tridiagonal, 140, 4, 1.0},
                      TEigenCase{"Blocks", TShape::Blocks, 257, 6, 1.0},
                      TEigenCase{"Tiny", TShape::Spread, 150, 4, 1e-300},
                      TEigenCase{"Huge", TShape::Spread, 150, 4, 1e300},
                      TEigenCase{"LowRankUnshared", TShape::LowRank, 500, 8, 1.0, 1024},
                      TEigenCase{"WideBackBlocks", TShape::LowRank, 1100, 8, 1.0, 1024}),
    [](const auto &info) { return info.param.Name; });

// OpenBLAS cuts a call's matrices by the number of its own threads: a number set elsewhere must
// not reach the solver's calls.
TEST(SymmetricEigen, RunsOpenBlasOnTheCallingThreadWhateverItWasSetTo) {
  const int n = 300;
  TDoubleArray want = TestMatrix(TShape::Spread, n, 1.0), wantW(static_cast<size_t>(n));
  ASSERT_TRUE(SymmetricEigen(want, n, wantW, 1));
  openblas_set_num_threads(8);
  TDoubleArray a = TestMatrix(TShape::Spread, n, 1.0), w(static_cast<size_t>(n));
  const bool solved = SymmetricEigen(a, n, w, 3);
  const int blasThreads = openblas_get_num_threads();
  openblas_set_num_threads(1);
  ASSERT_TRUE(solved);
  EXPECT_EQ(blasThreads, 1);
  ExpectSameBits(w, a, wantW, want, n);
}

TEST(SymmetricEigen, OneByOne) {
  TDoubleArray a = {-2.5}, w(1);
  ASSERT_TRUE(SymmetricEigen(a, 1, w, 4));
  EXPECT_EQ(w[0], -2.5);
  EXPECT_EQ(a[0], 1.0);
}

}  // namespace
