// Domain rules, neutral values and error messages of the special functions and distributions.
#include "statistics/continuousdistributions.h"
#include "statistics/discretedistributions.h"
#include "statistics/errors.h"
#include "statistics/specialfunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

// One call with its arguments bound in the lambda, and the value it must return. Name becomes the
// suffix of the gtest name, so it has to be unique in the list and made of letters, digits or
// underscores.
struct TNeutralCase {
  std::string Name;
  std::function<double()> Call;
  double Expected;
};

class NeutralValue : public testing::TestWithParam<TNeutralCase> {};

TEST_P(NeutralValue, OutOfDomainGivesStatedValue) {
  // The tolerance is absolute. For the integer results it amounts to equality, because they
  // convert to double exactly.
  EXPECT_NEAR(GetParam().Call(), GetParam().Expected, 1e-9);
}

// Some expected values follow from clamping: k = 9 of n = 4 counts as 4, giving 0.5^4 = 0.0625; k
// = -3 counts as 0, giving 0.5^2 = 0.25; fraction 1.7 counts as 1. BinomCoeff returns -1 when the
// result exceeds an int: C(34, 16) = 2203961430 does, C(33, 16) = 1166803110 still fits. The upper
// tail is strictly above k, so k = n gives 0. In the last case 0.8 of 10 are successes, leaving 2
// failures, so a sample of 5 holds at least 3 successes and k = 2 is impossible.
INSTANTIATE_TEST_SUITE_P(
    Routines, NeutralValue,
    testing::Values(
        TNeutralCase{"ErfOfZero", [] { return Erf(0); }, 0.0},
        TNeutralCase{"nIntegralAtZero", [] { return nDistriIntegral(0); }, 0.5},
        TNeutralCase{"nQuantileOfZero", [] { return nDistriQuantile(0); }, 0.0},
        TNeutralCase{"nQuantileOfOne", [] { return nDistriQuantile(1); }, 0.0},
        TNeutralCase{"IncompleteGammaAtZero", [] { return IncompleteGamma(0, 2); }, 0.0},
        TNeutralCase{"IncompleteGammaOfZeroShape", [] { return IncompleteGamma(1, 0); }, 0.0},
        TNeutralCase{"IncompleteBetaBelowZero", [] { return IncompleteBeta(-0.1, 2, 3); }, 0.0},
        TNeutralCase{"IncompleteBetaAboveOne", [] { return IncompleteBeta(1.5, 2, 3); }, 1.0},
        TNeutralCase{"IncompleteBetaAtOne", [] { return IncompleteBeta(1, 2, 3); }, 1.0},
        TNeutralCase{"LnGammaOfNegative", [] { return LnGamma(-2.5); }, 0.0},
        TNeutralCase{"LnBetaOfNegative", [] { return LnBeta(-1, 2); }, 0.0},
        TNeutralCase{"BinomCoeffKAboveN", [] { return double(BinomCoeff(5, 7)); }, 0.0},
        TNeutralCase{"BinomCoeffNegativeN", [] { return double(BinomCoeff(-1, 0)); }, 0.0},
        TNeutralCase{"BinomCoeffOverflow", [] { return double(BinomCoeff(40, 20)); }, -1.0},
        TNeutralCase{"BinomCoeffAboveLargestInt", [] { return double(BinomCoeff(34, 16)); }, -1.0},
        TNeutralCase{"BinomCoeff33Of16", [] { return double(BinomCoeff(33, 16)); }, 1166803110.0},
        TNeutralCase{"LnBinomCoeffNegativeK", [] { return LnBinomCoeff(3, -1); }, -1.0},
        TNeutralCase{"CalcFishQZeroSpread", [] { return CalcFishQ(1, 2, 0, 0); }, 1e6},
        TNeutralCase{"tQuantileOfHalf", [] { return tDistriQuantile(0.5, 10); }, 0.0},
        TNeutralCase{"tQuantileNoDf", [] { return tDistriQuantile(0.9, 0); }, 0.0},
        TNeutralCase{"Chi2DensityAtZero", [] { return Chi2DistriDensity(0, 3); }, 0.0},
        TNeutralCase{"Chi2QuantileNoDf", [] { return Chi2DistriQuantile(0.95, 0); }, 0.0},
        TNeutralCase{"FDensityAtZero", [] { return FDistriDensity(0, 3, 4); }, 0.0},
        TNeutralCase{"FIntegralAtZero", [] { return FDistriIntegral(0, 3, 4); }, 0.0},
        TNeutralCase{"FQuantileOfZero", [] { return FDistriQuantile(0, 3, 4); }, 0.0},
        TNeutralCase{"FQuantileOfOne", [] { return FDistriQuantile(1, 3, 4); }, 0.0},
        TNeutralCase{"WeibullAtZero", [] { return WeibullDistriDensity(0, 2, 1); }, 0.0},
        TNeutralCase{"WeibullNoScale", [] { return WeibullDistriDensity(1, 2, 0); }, 0.0},
        TNeutralCase{"ConfidenceNoData", [] { return ConfidenceInterval(0.05, 1, 0); }, 0.0},
        TNeutralCase{"BinomDensityKClamped", [] { return BinomDistriDensity(4, 0.5, 9); }, 0.0625},
        TNeutralCase{"BinomDensityFractionClamped", [] { return BinomDistriDensity(3, 1.7, 3); },
                     1.0},
        TNeutralCase{"BinomDensityZeroFraction", [] { return BinomDistriDensity(3, 0, 0); }, 1.0},
        TNeutralCase{"BinomIntegralNegativeK", [] { return BinomDistriIntegral(2, 0.5, -3); },
                     0.25},
        TNeutralCase{"BinomUpperTailKAtN", [] { return BinomDistriUpperTail(4, 0.3, 4); }, 0.0},
        TNeutralCase{"BinomUpperTailNegativeK", [] { return BinomDistriUpperTail(4, 0.3, -1); },
                     1.0},
        TNeutralCase{"BinomUpperTailCertain", [] { return BinomDistriUpperTail(4, 1.0, 2); }, 1.0},
        TNeutralCase{"BinomUpperTailImpossible", [] { return BinomDistriUpperTail(4, 0, 0); },
                     0.0},
        TNeutralCase{"HyperGeoKAboveSuccesses", [] { return HyperGeoDistriDensity(0.2, 10, 5, 3); },
                     0.0},
        TNeutralCase{"HyperGeoKBelowLowest", [] { return HyperGeoDistriDensity(0.8, 10, 5, 2); },
                     0.0}),
    [](const auto &info) { return info.param.Name; });

TEST(DistributionRules, OddAndMirroredFunctions) {
  // Exact equality: a negative argument may change nothing but the sign.
  for (double x : {0.1, 0.7, 1.9, 3.5}) EXPECT_EQ(Erf(-x), -Erf(x));
  EXPECT_NEAR(tDistriQuantile(0.3, 10), -tDistriQuantile(0.7, 10), 1e-12);
  EXPECT_NEAR(nDistriQuantile(0.975), 1.959963984540054, 1e-10);
}

// Each check divides by the reference and compares with 1, which makes the tolerance relative. The
// F quantile here is about 2.5e-20, so an absolute tolerance would accept even 0.
TEST(DistributionRules, SmallLowerTailsKeepTheirDigits) {
  // scipy's norm.ppf(1e-100); F(1, 1) has the quantile tan(p pi / 2)^2.
  EXPECT_NEAR(nDistriQuantile(1e-100) / -21.273453560965322, 1.0, 1e-10);
  const double t = std::tan(1e-10 * M_PI / 2);
  EXPECT_NEAR(FDistriQuantile(1e-10, 1, 1) / (t * t), 1.0, 1e-9);
}

// Near 1 the integral cannot tell close arguments apart; the upper quantiles keep their digits
// too (scipy's norm.isf(1 - p)).
TEST(DistributionRules, SmallUpperTailsKeepTheirDigits) {
  EXPECT_NEAR(nDistriQuantile(0.999999999) / 5.997807019601637, 1.0, 1e-12);
  EXPECT_NEAR(nDistriQuantile(0.999999999999999) / 7.941444487415979, 1.0, 1e-12);
  // Equality to the last bit requires the upper quantile to be the mirrored lower one at 1 - p.
  // The argument is written as 1 - 0.9999 because that difference, once rounded, is not the double
  // 0.0001.
  EXPECT_EQ(nDistriQuantile(0.9999), -nDistriQuantile(1 - 0.9999));
}

TEST(DistributionRules, BinomQuantileOfZeroIsMinusOne) {
  double actual = 0;
  // Probability 0 gives -1, one below the smallest possible count, while actual receives the
  // integral at k = 0, which is 1/1024.
  EXPECT_EQ(BinomDistriQuantile(10, 0.5, 0, actual), -1);
  EXPECT_NEAR(actual, std::pow(0.5, 10), 1e-12);
  // A probability above 1 ends at k = n, where the integral is 1.
  EXPECT_EQ(BinomDistriQuantile(10, 0.5, 1.5, actual), 10);
  EXPECT_NEAR(actual, 1.0, 1e-9);
  // The counts up to 4 add up to 386/1024, still below 0.5; adding the 252 cases of k = 5 gives
  // 638/1024, so 5 is the first to reach it.
  EXPECT_EQ(BinomDistriQuantile(10, 0.5, 0.5, actual), 5);
  EXPECT_NEAR(actual, 638.0 / 1024.0, 1e-9);
}

// The first call breaks several rules at once, and each later one mends the argument just
// reported. The messages therefore fix the order of the checks: p, then npop, then nsample against
// npop, then nsample against 1.
TEST(DistributionRules, HyperGeoRejectsBadArgumentsInOrder) {
  const auto message = [](auto call) {
    try {
      call();
    } catch (const EQKTStatisError &e) {
      return e.Message();
    }
    // No exception gives an empty string, which matches none of the expected messages, so a call
    // that wrongly succeeds fails the test.
    return QString();
  };
  EXPECT_EQ(message([] { HyperGeoDistriDensity(1.5, 0, 11, 1); }),
            "HyperGeoDistriDensity: probability p must be between 0.0 and 1.0");
  EXPECT_EQ(message([] { HyperGeoDistriDensity(0.5, 0, 11, 1); }),
            "HyperGeoDistriDensity: npop must be greater than 0");
  EXPECT_EQ(message([] { HyperGeoDistriDensity(0.5, 10, 11, 1); }),
            "HyperGeoDistriDensity: nsample must not be greater than npop");
  EXPECT_EQ(message([] { HyperGeoDistriDensity(0.5, 10, 0, 1); }),
            "HyperGeoDistriDensity: nsample must not be less than 1");
}

TEST(DistributionRules, FisherTransformRejectsBounds) {
  // The transform, half the logarithm of (1 + x) / (1 - x), is infinite at -1 and 1 and undefined
  // beyond them, so the bounds themselves are refused too.
  for (double x : {-1.0, 1.0, 2.0}) {
    try {
      FisherTransform(x);
      ADD_FAILURE() << x;
    } catch (const EQKTStatisError &e) {
      EXPECT_EQ(e.Message(), "FisherTransform: argument out of range");
    }
  }
  // exp(2 * 800) overflows a double, and a plain quotient of such exponentials would be NaN. The
  // inverse must reach its limits 1 and -1 exactly.
  EXPECT_EQ(FisherTransformInv(800), 1.0);
  EXPECT_EQ(FisherTransformInv(-800), -1.0);
}

// With parameters this large the calls must end and report failure as NaN, without an exception.
// NaN compares unequal to everything, itself included, so a caller has to test with isnan.
TEST(DistributionRules, NonConvergenceGivesNaNInsteadOfHanging) {
  EXPECT_TRUE(std::isnan(IncompleteBeta(0.5, 1e12, 1e12)));
  EXPECT_TRUE(std::isnan(IncompleteGamma(1e10, 1e10)));
  EXPECT_TRUE(std::isnan(Chi2DistriQuantile(0.5, 2000000000)));
}

}  // namespace
