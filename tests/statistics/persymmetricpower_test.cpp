// Powers of persymmetric matrices on half their elements against plain long double powers: the
// serial path, the work pool's path, tiles with and without a remainder, the rescaling, and the
// progress steps they count.
#include "statistics/persymmetricpower.h"

#include "foundation/calcprogress.h"
#include "statistics/normalitytests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>

namespace {

using TLongSquare = std::vector<long double>;

// Lower Hessenberg like the Kolmogorov matrix (zero above the superdiagonal), made persymmetric
// by copying every element above the anti-diagonal to its mirror image.
TSquare Persymmetric(int m, double scale, uint64_t seed) {
  std::mt19937_64 engine(seed);
  std::uniform_real_distribution<double> value(0.1, 1.0);
  TSquare h(size_t(m) * m, 0.0);
  for (int i = 0; i < m; ++i)
    for (int j = 0; j <= std::min(m - 1, i + 1); ++j) h[size_t(i) * m + j] = scale * value(engine);
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < m; ++j)
      if (i + j > m - 1) h[size_t(i) * m + j] = h[size_t(m - 1 - j) * m + (m - 1 - i)];
  return h;
}

TLongSquare Power(const TSquare &h, int m, int n) {
  TLongSquare p(h.begin(), h.end());
  for (int step = 1; step < n; ++step) {
    TLongSquare next(p.size(), 0.0L);
    for (int i = 0; i < m; ++i)
      for (int k = 0; k < m; ++k)
        for (int j = 0; j < m; ++j) next[size_t(i) * m + j] += p[size_t(i) * m + k] * h[size_t(k) * m + j];
    p = std::move(next);
  }
  return p;
}

struct TPowerCase {
  const char *Name;
  int M, N;
  double Scale;
};

class PersymmetricPowers : public testing::TestWithParam<TPowerCase> {};

TEST_P(PersymmetricPowers, MatchThePlainPower) {
  const TPowerCase &c = GetParam();
  const TSquare h = Persymmetric(c.M, c.Scale, 17);
  int e = -1;
  const double counted = CalcProgressCount.load();
  const TSquare q = PersymmetricPower(h, c.M, c.N, e);
  ASSERT_EQ(q.size(), h.size());
  // Relative: the shared counter is large by now and rounds what it adds; a wrong count would
  // miss by a job's share at least.
  const double steps = PersymmetricPowerSteps(c.M, c.N);
  EXPECT_NEAR(CalcProgressCount.load() - counted, steps, 1e-6 * steps)
      << "the progress steps announced are the steps counted";
  const TLongSquare ref = Power(h, c.M, c.N);
  long double largest = 0;
  for (long double x : ref) largest = std::max(largest, std::fabs(x));
  for (size_t i = 0; i < q.size(); ++i)
    ASSERT_NEAR(double(q[i] * std::pow(10.0L, e) / largest), double(ref[i] / largest), 1e-12)
        << i;
  if (c.Scale > 1) EXPECT_GT(e, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PersymmetricPowers,
    testing::Values(TPowerCase{"FirstPower", 7, 1, 1}, TPowerCase{"SerialOddPower", 9, 13, 0.3},
                    TPowerCase{"SerialWithTiles", 70, 6, 0.1},
                    TPowerCase{"PoolWithRemainder", 101, 5, 0.05},
                    TPowerCase{"PoolRescaled", 130, 9, 1e20}),
    [](const testing::TestParamInfo<TPowerCase> &info) { return std::string(info.param.Name); });

TEST(PersymmetricPower, AbortLeavesNoResult) {
  const TSquare h = Persymmetric(120, 0.1, 3);
  int e = 0;
  CalcAbort = true;
  EXPECT_TRUE(PersymmetricPower(h, 120, 4, e).empty());
  CalcAbort = false;
  EXPECT_EQ(PersymmetricPower(h, 120, 4, e).size(), h.size());
}

// The products sum every element's terms in one fixed order, so the bits of a power stay those
// of every earlier build: elements of a power through the pool (tiles, their remainders and the
// mirrored half) and an exact Kolmogorov-Smirnov p value, as this order gave them.
TEST(PersymmetricPower, KeepsTheBitsOfItsSummationOrder) {
  const int m = 203;
  const TSquare h = Persymmetric(m, 0.02, 5);
  int e = 0;
  const TSquare q = PersymmetricPower(h, m, 21, e);
  ASSERT_EQ(q.size(), h.size());
  const std::pair<int, double> kept[] = {
      {0, 0x1.2ee72d8431328p-105},           {7, 0x1.9f67e8150ef5ap-111},
      {5 * m + 20, 0x1.0f58322dce668p-124},  {100 * m + 101, 0x1.5494de40a052ap-95},
      {150 * m + 3, 0x1.637370a4441c4p-49},  {150 * m + 50, 0x1.b42112db21dap-58},
      {200 * m + 150, 0x1.8ce21c881e798p-72}, {m * m - 1, 0x1.2ee72d8431328p-105}};
  for (const auto &[ix, value] : kept) EXPECT_EQ(q[size_t(ix)], value) << ix;
  EXPECT_EQ(e, 0);
  EXPECT_EQ(KSPValue(20000, 0.009), 0x1.3ee2ace637e78p-4);
}

}  // namespace
