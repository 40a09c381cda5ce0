// Cross-product matrices and class scatter matrices against numpy, with their failure rules.
#include "statistics/covariance.h"

#include "foundation/calcprogress.h"
#include "foundation/spreadsums.h"
#include "linalgfixture.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>

namespace {

class CovCorrMode : public testing::TestWithParam<int> {};

// Columns 2 to 6 are selected and the rows are given backwards, 18 before 3, so the routine has to
// accept either order. The five columns land in the top left 5 by 5 corner of result, which is
// deliberately larger and prefilled with -1.0.
TEST_P(CovCorrMode, BlockMatchesNumpy) {
  const TDouble2DArray data = LinalgBlock("cov_data");
  TDouble2DArray result(6, TDoubleArray(7, -1.0));
  ASSERT_TRUE(CalcCovCorrMatrix(data, result, 2, 6, 18, 3, GetParam()));
  const TDouble2DArray expected = LinalgBlock("cov_mode" + std::to_string(GetParam()));
  TDouble2DArray block(5);
  for (int c = 0; c < 5; ++c) block[c].assign(result[c].begin(), result[c].begin() + 5);
  // The limit is 1e-9 for modes 2 and 3, and 1e-6 for modes 0, 1 and 4.
  EXPECT_LT(MaxDifference(block, expected), 1e-9 * (GetParam() == 2 || GetParam() == 3 ? 1 : 1e3));
  // The cells just beyond the block, one in each direction, must still hold the prefill: a larger
  // result is allowed, but what lies outside the block belongs to the caller.
  EXPECT_EQ(result[5][0], -1.0);
  EXPECT_EQ(result[0][5], -1.0);
}

INSTANTIATE_TEST_SUITE_P(Modes, CovCorrMode, testing::Values(0, 1, 2, 3, 4));

TEST(CovCorr, CorrelationDiagonalIsExactlyOne) {
  const TDouble2DArray data = LinalgBlock("cov_data");
  TDouble2DArray result(7, TDoubleArray(7));
  // Zeros for all four bounds select the whole matrix. Since result starts at zero, the seven ones
  // on the diagonal must have been written by this call.
  ASSERT_TRUE(CalcCovCorrMatrix(data, result, 0, 0, 0, 0, covCorrelation));
  for (int i = 0; i < 7; ++i) EXPECT_EQ(result[i][i], 1.0);
}

TEST(CovCorr, ConstantColumnCorrelatesZero) {
  const TDouble2DArray data = {{0.1, 0.1, 0.1, 0.1}, {1, 2, 4, 3}};
  TDouble2DArray result(2, TDoubleArray(2));
  // The first column has no spread, so a plain correlation would divide zero by zero. The rule is
  // 0 against other columns and still 1 on the diagonal.
  ASSERT_TRUE(CalcCovCorrMatrix(data, result, 0, 0, 0, 0, covCorrelation));
  EXPECT_EQ(result[0][0], 1.0);
  EXPECT_EQ(result[1][1], 1.0);
  EXPECT_EQ(result[0][1], 0.0);
  EXPECT_EQ(result[1][0], 0.0);
}

TEST(CovCorr, UnknownModeGivesZeros) {
  const TDouble2DArray data = {{1, 2, 3}, {3, 1, 2}};
  TDouble2DArray result(2, TDoubleArray(2, 5.0));
  // Mode 9 lies outside the modes 0 to 4 tested above. The call still succeeds, and it overwrites
  // the 5.0 prefill with zeros instead of leaving it.
  ASSERT_TRUE(CalcCovCorrMatrix(data, result, 0, 0, 0, 0, 9));
  EXPECT_EQ(result, TDouble2DArray(2, TDoubleArray(2, 0.0)));
}

TEST(CovCorr, RefusesSmallResultAndSingleRow) {
  const TDouble2DArray data = {{1, 2, 3}, {3, 1, 2}, {0, 0, 1}};
  const TDouble2DArray untouched(3, TDoubleArray(2, 7.0));
  TDouble2DArray result = untouched;
  // Three variables need a 3 by 3 result, but the inner arrays hold two elements. The refusal has
  // to come before the first write, hence the comparison with the untouched copy.
  EXPECT_FALSE(CalcCovCorrMatrix(data, result, 0, 0, 0, 0, covCovariance));
  EXPECT_EQ(result, untouched);
  TDouble2DArray big(3, TDoubleArray(3, 7.0));
  // This result is large enough, so the refusal comes from the row range 2 to 2: one row leaves no
  // degree of freedom for a covariance.
  EXPECT_FALSE(CalcCovCorrMatrix(data, big, 0, 0, 2, 2, covCovariance));
  EXPECT_EQ(big, TDouble2DArray(3, TDoubleArray(3, 7.0)));
}

class CovProgress : public testing::Test {
 protected:
  // The callback and the abort flag are globals. The abort test installs a lambda that refers to
  // its own local counter, so it must be removed before another test computes anything.
  void TearDown() override {
    OnCalcProgress = nullptr;
    CalcAbort = false;
  }
};

TEST_F(CovProgress, TicksPerRowAndPerElement) {
  const TDouble2DArray data = LinalgBlock("cov_data");
  TDouble2DArray result(5, TDoubleArray(5));
  const double start = CalcProgressCount;
  ASSERT_TRUE(CalcCovCorrMatrix(data, result, 2, 6, 3, 18, covCovariance));
  // Rows 3 to 18 are 16 rows, and five columns have 5 * 6 / 2 = 15 distinct pairs. Covariance
  // ticks 16 times for the rows and 16 * 15 times for the elements, 256 in all; cross products
  // below lack the first 16.
  EXPECT_EQ(CalcProgressCount - start, 16 + 16 * 15);
  const double again = CalcProgressCount;
  ASSERT_TRUE(CalcCovCorrMatrix(data, result, 2, 6, 3, 18, covCrossProducts));
  EXPECT_EQ(CalcProgressCount - again, 16 * 15);
}

TEST_F(CovProgress, AbortStopsAndEarlierRequestIsCleared) {
  const TDouble2DArray data = LinalgBlock("cov_data");
  TDouble2DArray result(7, TDoubleArray(7));
  // A request left over from before the call must not stop it, so this first run succeeds. The
  // second run is stopped from inside the callback, and no tick may follow the 22nd.
  CalcAbort = true;
  EXPECT_TRUE(CalcCovCorrMatrix(data, result, 0, 0, 0, 0, covCovariance));
  int ticks = 0;
  OnCalcProgress = [&](double) {
    if (++ticks == 22) CalcAbort = true;
  };
  EXPECT_FALSE(CalcCovCorrMatrix(data, result, 0, 0, 0, 0, covCovariance));
  EXPECT_EQ(ticks, 22);
}

struct TScatterCase {
  std::string Name;
  TIntArray Classes;
  int Result;
  int NClasses;
};

class ScatterErrors : public testing::TestWithParam<TScatterCase> {};

TEST_P(ScatterErrors, ReportsClassNumberFaults) {
  const TDouble2DArray data = {{1, 2, 3}, {4, 5, 7}};
  // The start value -9 shows whether the routine got as far as setting the number of classes: the
  // wrong-length case expects it unchanged.
  int nClasses = -9;
  TIntArray count;
  TDouble2DArray means, vars, between, within;
  EXPECT_EQ(
      ClassScatterMatrices(data, GetParam().Classes, nClasses, count, means, vars, between, within),
      GetParam().Result);
  EXPECT_EQ(nClasses, GetParam().NClasses);
}

// In Gap, class 3 occurs without class 2, and in OutOfRange the numbers 0 and 4 do not fit three
// objects. Both report one class, as 1 is present and 2 is missing.
INSTANTIATE_TEST_SUITE_P(Classes, ScatterErrors,
                         testing::Values(TScatterCase{"Gap", {1, 1, 3}, -3, 1},
                                         TScatterCase{"TwoClasses", {1, 2, 2}, 0, 2},
                                         TScatterCase{"WrongLength", {1, 2}, -1, -9},
                                         TScatterCase{"OutOfRange", {0, 1, 4}, -2, 1}),
                         [](const auto &info) { return info.param.Name; });

TEST(ClassScatter, MatchesNumpy) {
  const TDouble2DArray data = LinalgBlock("scatter_data");
  TIntArray classes;
  for (double c : LinalgVector("scatter_classes")) classes.push_back(static_cast<int>(c));
  int nClasses = 0;
  TIntArray count;
  TDouble2DArray means, vars, between, within;
  ASSERT_EQ(ClassScatterMatrices(data, classes, nClasses, count, means, vars, between, within), 0);
  EXPECT_EQ(nClasses, 3);
  EXPECT_EQ(count, TIntArray({4, 3, 5}));
  EXPECT_LT(MaxDifference(means, LinalgBlock("scatter_means")), 1e-14);
  EXPECT_LT(MaxDifference(vars, LinalgBlock("scatter_vars")), 1e-14);
  EXPECT_LT(MaxDifference(between, LinalgBlock("scatter_between")), 1e-13);
  EXPECT_LT(MaxDifference(within, LinalgBlock("scatter_within")), 1e-13);
}

// Long enough for threads, with columns in fours and a rest: every element of the within-class
// scatter is the plain sum over the objects in their order, bit for bit, and both are symmetric.
TEST(ClassScatter, LongDataGiveThePlainSumsInOrder) {
  constexpr size_t vars = 7, objects = 200'000;
  TDouble2DArray data(vars, TDoubleArray(objects));
  TIntArray classes(objects);
  for (size_t o = 0; o < objects; ++o) {
    classes[o] = int(o % 3) + 1;
    for (size_t v = 0; v < vars; ++v)
      data[v][o] = std::sin(0.37 * double(o * 5 + v)) * double(v + 1);
  }
  int nClasses = 0;
  TIntArray count;
  TDouble2DArray means, varsOut, between, within;
  ASSERT_EQ(ClassScatterMatrices(data, classes, nClasses, count, means, varsOut, between, within),
            0);
  // The deviations as the routine takes them: about the grand means, then about the class means.
  TDouble2DArray u = data, classMeans(vars, TDoubleArray(3, 0.0));
  for (size_t v = 0; v < vars; ++v) {
    // The order matters for the exact comparison below: class means are taken from the already
    // centred values, because centring afterwards would round differently.
    CentreOnMean(u[v]);
    for (size_t o = 0; o < objects; ++o) classMeans[v][size_t(classes[o] - 1)] += u[v][o];
    for (size_t c = 0; c < 3; ++c) classMeans[v][c] /= count[c];
  }
  for (size_t a = 0; a < vars; ++a)
    for (size_t b = a; b < vars; ++b) {
      double sum = 0;
      for (size_t o = 0; o < objects; ++o) {
        const size_t c = size_t(classes[o] - 1);
        // Exact equality holds only if the routine adds these products in the same object order,
        // since floating-point sums depend on the order of addition.
        sum += (u[a][o] - classMeans[a][c]) * (u[b][o] - classMeans[b][c]);
      }
      EXPECT_EQ(within[a][b], sum) << a << ", " << b;
      EXPECT_EQ(within[b][a], sum) << a << ", " << b;
      EXPECT_EQ(between[b][a], between[a][b]) << a << ", " << b;
    }
}

TEST(ClassScatter, SingleObjectClassHasZeroVariance) {
  const TDouble2DArray data = {{1, 2, 6}};
  int nClasses = 0;
  TIntArray count;
  TDouble2DArray means, vars, between, within;
  ASSERT_EQ(ClassScatterMatrices(data, {1, 1, 2}, nClasses, count, means, vars, between, within),
            0);
  EXPECT_EQ(vars[0][1], 0.0);
  // Class 1 holds 1 and 2 with mean 1.5, so its variance is (0.25 + 0.25) / 1 = 0.5, with divisor
  // n - 1. That divisor would be zero for the single object of class 2.
  EXPECT_EQ(vars[0][0], 0.5);
  EXPECT_EQ(means[0], TDoubleArray({1.5, 6}));
}

}  // namespace
