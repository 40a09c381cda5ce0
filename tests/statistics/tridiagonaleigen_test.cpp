// The divide-and-conquer tridiagonal solver with its merges on threads, against one dstedc call:
// the same values and vectors within rounding, and the same bits on every number of threads.
#include "statistics/tridiagonaleigen.h"

#include "tests/statistics/eigencompare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>

namespace {

// Random: d and e uniform in (-1, 1); Toeplitz: 2 on the diagonal, -1 beside it; Glued: copies of
// Wilkinson's W21+ coupled by 1e-10, whose values come in close pairs and in clusters of one copy
// each; Split: random with exact zeros that cut blocks of 1, 30, 1, 200 and 150 rows; Graded:
// elements falling by 10^-6 down the diagonal; Repeated: three values on the diagonal coupled by
// 1e-6, so that most merges deflate.
enum class TBand { Random, Toeplitz, Glued, Split, Graded, Repeated };

struct TBandCase {
  std::string Name;
  TBand Band;
  int N;
  double Scale;
};

void PrintTo(const TBandCase &c, std::ostream *os) {
  *os << c.Name;
}

void MakeBand(const TBandCase &c, TDoubleArray &d, TDoubleArray &e) {
  const int n = c.N;
  d.assign(size_t(n), 0.0);
  e.assign(size_t(n), 0.0);
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  for (int i = 0; i < n; ++i) {
    double &di = d[size_t(i)], &ei = e[size_t(i)];
    switch (c.Band) {
      case TBand::Random:
      case TBand::Split:
        di = uniform(random);
        ei = uniform(random);
        break;
      case TBand::Toeplitz:
        di = 2.0;
        ei = -1.0;
        break;
      case TBand::Glued:
        di = std::abs(10 - i % 21);
        ei = i % 21 == 20 ? 1e-10 : 1.0;
        break;
      case TBand::Graded:
        di = std::pow(10.0, -6.0 * i / n);
        ei = 0.5 * di;
        break;
      case TBand::Repeated:
        di = i % 3;
        ei = 1e-6 * uniform(random);
        break;
    }
  }
  if (c.Band == TBand::Split)
    for (int cut : {0, 30, 31, 231, 381}) e[size_t(cut)] = 0.0;
  for (double &x : d) x *= c.Scale;
  for (double &x : e) x *= c.Scale;
}

class TridiagonalEigen : public ::testing::TestWithParam<TBandCase> {};

TEST_P(TridiagonalEigen, MatchesOneDstedcCall) {
  const TBandCase &c = GetParam();
  TDoubleArray wantD, wantE, d, e, z;
  MakeBand(c, wantD, wantE);
  MakeBand(c, d, e);
  TDoubleArray want(size_t(c.N) * c.N);
  ASSERT_TRUE(DstedcInOneCall(c.N, wantD.data(), wantE.data(), want.data(), c.N));
  ASSERT_TRUE(TridiagonalEigenOnThreads(c.N, d, e, z, 8));
  ExpectSameEigenpairs(d, z, wantD, want, c.N);
}

TEST_P(TridiagonalEigen, GivesTheSameBitsOnEveryThreadCount) {
  const TBandCase &c = GetParam();
  TDoubleArray wantD, wantE, want;
  MakeBand(c, wantD, wantE);
  ASSERT_TRUE(TridiagonalEigenOnThreads(c.N, wantD, wantE, want, 1));
  for (int threads : {2, 3, 8}) {
    TDoubleArray d, e, z;
    MakeBand(c, d, e);
    ASSERT_TRUE(TridiagonalEigenOnThreads(c.N, d, e, z, threads));
    SCOPED_TRACE(::testing::Message() << threads << " threads");
    ExpectSameBits(d, z, wantD, want, c.N);
  }
}

// One dstedc call up to 96 rows; one merge just above; merges of uneven halves down several
// levels, the last ones shared; heavy deflation; blocks of every size; extreme scales.
INSTANTIATE_TEST_SUITE_P(Bands, TridiagonalEigen,
                         ::testing::Values(TBandCase{"OneCall", TBand::Random, 90, 1.0},
                                           TBandCase{"OneMerge", TBand::Random, 97, 1.0},
                                           TBandCase{"Random", TBand::Random, 500, 1.0},
                                           TBandCase{"Uneven", TBand::Random, 1001, 1.0},
                                           TBandCase{"Toeplitz", TBand::Toeplitz, 300, 1.0},
                                           TBandCase{"Glued", TBand::Glued, 21 * 30, 1.0},
                                           TBandCase{"Split", TBand::Split, 600, 1.0},
                                           TBandCase{"Graded", TBand::Graded, 400, 1.0},
                                           TBandCase{"Repeated", TBand::Repeated, 450, 1.0},
                                           TBandCase{"Tiny", TBand::Random, 300, 1e-300},
                                           TBandCase{"Huge", TBand::Random, 300, 1e300}),
                         [](const auto &info) { return info.param.Name; });

}  // namespace
