// p values far out in the tails against mpmath: the distributions' tails down to about 1e-307 and
// the tests of means, variances, contingency tables and normality at extreme statistics.
#include "statistics/contingency.h"
#include "statistics/continuousdistributions.h"
#include "statistics/curvefit.h"
#include "statistics/meantests.h"
#include "statistics/normalitytests.h"
#include "statistics/ranktests.h"
#include "statistics/serialcorr.h"

#include "hypothesisfixture.h"
#include "matrix/intvector.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace {

// Relative error a p value far out in the tail may have.
constexpr double PTolerance = 1e-12;

// The deviation is measured against the expected value, so expected must not be 0. With NaN the
// bounds checked by EXPECT_LE fail as well, because every ordered comparison with NaN is false.
double RelError(double value, double expected) {
  return std::fabs(value - expected) / std::fabs(expected);
}

using TTailCall = std::function<double(const QJsonArray &)>;

// An index past the end or an element that is not a number reads as 0, as QJsonValue falls back to
// its default.
double Arg(const QJsonArray &a, int i) {
  return a[i].toDouble();
}
// toInt falls back to 0 for a number that is not whole, so a reference row giving 2.5 degrees of
// freedom would run with 0.
int IntArg(const QJsonArray &a, int i) {
  return a[i].toInt();
}

// Binds the function name in a reference row to a wrapper that unpacks the row's arguments: the
// statistic first, then the degrees of freedom. A function added to the reference data needs an
// entry here, or the distribution test stops at its row.
const std::map<QString, TTailCall> &TailRoutines() {
  // Built once, on the first call. Later calls return the same map, which lets the test compare an
  // iterator from one call with end() from another.
  static const std::map<QString, TTailCall> routines = {
      {"nDistriUpperTail", [](const QJsonArray &a) { return nDistriUpperTail(Arg(a, 0)); }},
      {"nDistriIntegral", [](const QJsonArray &a) { return nDistriIntegral(Arg(a, 0)); }},
      {"tDistriUpperTail",
       [](const QJsonArray &a) { return tDistriUpperTail(Arg(a, 0), Arg(a, 1)); }},
      {"tDistriIntegral",
       [](const QJsonArray &a) { return tDistriIntegral(Arg(a, 0), IntArg(a, 1)); }},
      {"Chi2DistriUpperTail",
       [](const QJsonArray &a) { return Chi2DistriUpperTail(Arg(a, 0), IntArg(a, 1)); }},
      {"Chi2DistriIntegral",
       [](const QJsonArray &a) { return Chi2DistriIntegral(Arg(a, 0), IntArg(a, 1)); }},
      {"FDistriUpperTail",
       [](const QJsonArray &a) { return FDistriUpperTail(Arg(a, 0), IntArg(a, 1), IntArg(a, 2)); }},
      {"FDistriIntegral",
       [](const QJsonArray &a) { return FDistriIntegral(Arg(a, 0), IntArg(a, 1), IntArg(a, 2)); }},
  };
  return routines;
}

TEST(DistributionTails, KeepTheirDigitsDownToTheSmallestNormalDouble) {
  const QJsonArray rows = TailsRef("distributions").toArray();
  // An empty list would let the loop pass without checking anything.
  ASSERT_FALSE(rows.isEmpty());
  std::map<QString, double> worst;
  for (const QJsonValue &row : rows) {
    const QString name = row["f"].toString();
    const auto routine = TailRoutines().find(name);
    ASSERT_NE(routine, TailRoutines().end()) << name.toStdString();
    const QJsonArray args = row["args"].toArray();
    const double expected = row["p"].toDouble(), value = routine->second(args);
    const double error = RelError(value, expected);
    // The first access creates the entry with 0. A NaN error leaves the maximum as it was, since
    // std::max finds no greater value, and shows up in the check below instead.
    worst[name] = std::max(worst[name], error);
    EXPECT_LE(error, PTolerance) << name.toStdString() << " at " << args[0].toDouble() << " gives "
                                 << value << " expected " << expected;
    // Ordinary p values keep all but their last digits.
    if (expected > 1e-15) {
      // The stricter of the two bounds changes at p = 0.01, where 1e-12 * p equals 1e-14. At p =
      // 0.5 the relative bound alone would still let 5e-13 pass.
      EXPECT_LE(std::fabs(value - expected), 1e-14);
    }
  }
  // The largest error of each function goes into the test report as a property, so that a loss of
  // digits can be seen before it reaches the tolerance.
  for (const auto &[name, error] : worst)
    RecordProperty(name.toStdString(), QString::number(error, 'g', 3).toStdString());
}

void ExpectP(double p, const QJsonValue &expected, const char *what) {
  EXPECT_LE(RelError(p, expected.toDouble()), PTolerance)
      << what << " gives " << p << " expected " << expected.toDouble();
}

// Checked apart from p, and ten times tighter, to tell a wrong statistic from a wrong tail. Far
// out, p magnifies errors: for a normal tail at z = 30 a relative error in z grows about z * z =
// 900 times in p.
void ExpectStatistic(double value, const QJsonValue &expected, const char *what) {
  EXPECT_LE(RelError(value, expected.toDouble()), 1e-13) << what;
}

TEST(TestTails, AnovaAndLevene) {
  for (const char *name : {"anova", "levene"}) {
    const QJsonValue ref = TailsRef(name);
    TVector values;
    TIntVector levels;
    GroupsToVectors(ref["groups"], values, levels);
    // Both are set in either branch: p from the return value, F through the reference.
    double F, p;
    // The conversion to std::string makes this a comparison of text; two const char pointers would
    // be compared by address.
    if (std::string(name) == "anova") {
      double ssTm, ssErr, ssTot;
      int dfTm, dfErr, dfTot;
      p = Anova1F(values, levels, ssTm, ssErr, ssTot, dfTm, dfErr, dfTot, F);
    } else {
      p = LeveneTest(values, levels, F);
    }
    ExpectStatistic(F, ref["F"], name);
    ExpectP(p, ref["p"], name);
  }
}

TEST(TestTails, PooledAndWelchT) {
  for (const QJsonValue &row : TailsRef("ttest").toArray()) {
    double m1, m2, s1, s2, md, sdd, t;
    int df;
    const TDoubleArray x = Doubles(row["x"]), y = Doubles(row["y"]);
    // The second call below writes into the same variables, so t and p of the pooled test have to
    // be checked before it runs.
    double p = Perform2SampleTTest(x, y, ttHomoScedastic, false, m1, m2, s1, s2, md, sdd, t, df);
    ExpectStatistic(t, row["pooled_t"], "pooled t");
    ExpectP(p, row["pooled_p"], "pooled t");
    p = Perform2SampleTTest(x, y, ttHeteroScedastic, false, m1, m2, s1, s2, md, sdd, t, df);
    ExpectStatistic(t, row["welch_t"], "Welch t");
    ExpectP(p, row["welch_p"], "Welch t");
  }
}

TEST(TestTails, VarianceRatioAndBartlett) {
  const QJsonValue f = TailsRef("ftest");
  double m1, m2, s1, s2, F;
  int df1, df2;
  const double p =
      PerformFTest(Doubles(f["x"]), Doubles(f["y"]), false, m1, m2, s1, s2, F, df1, df2);
  ExpectStatistic(F, f["F"], "F test");
  ExpectP(p, f["p"], "F test");

  const QJsonValue b = TailsRef("bartlett");
  TDouble2DArray groups;
  TIntArray sizes;
  GroupsToArrays(b["groups"], groups, sizes);
  double chi2;
  // The call fills chi2 while the arguments are evaluated, so this check has to come before the
  // one on chi2.
  ExpectP(BartlettTest(groups, sizes, chi2), b["p"], "Bartlett");
  ExpectStatistic(chi2, b["chi2"], "Bartlett");
}

TEST(TestTails, ContingencyTables) {
  for (const QJsonValue &row : TailsRef("contingency").toArray()) {
    TInt2DArray table;
    for (const QJsonValue &r : row["table"].toArray()) {
      // Opens an empty row that the inner loop fills through back().
      table.emplace_back();
      for (const QJsonValue &c : r.toArray()) table.back().push_back(c.toInt());
    }
    double chi2, p;
    // A return value other than 0 ends the whole test here, before chi2 and p are read.
    ASSERT_EQ(Chi2OfContTab(table, chi2, p), 0);
    ExpectStatistic(chi2, row["chi2"], "chi-square");
    ExpectP(p, row["p"], "chi-square");
    // Rows without a Yates reference are checked for the plain statistic only. The Yates call
    // reuses chi2 and p, so it must follow the checks above.
    if (row["yates_p"].isUndefined()) continue;
    ASSERT_EQ(Chi2OfContTabYates(table, chi2, p), 0);
    ExpectStatistic(chi2, row["yates_chi2"], "Yates");
    ExpectP(p, row["yates_p"], "Yates");
  }
}

TEST(TestTails, ShapiroWilk) {
  for (const QJsonValue &row : TailsRef("shapiro").toArray()) {
    const int n = row["n"].toInt();
    const double w = row["w"].toDouble();
    ExpectP(ShapiroWilkPValue(w, n, 0), row["p"], "Shapiro-Wilk");
    // This sum says little about a small p, since 1e-30 vanishes beside 1. It ties the two
    // functions together for ordinary values, while the relative check above covers the tail.
    EXPECT_NEAR(ShapiroWilkPValue(w, n, 0) + ShapiroWilkIntegral(w, n, 0), 1.0, 1e-15);
  }
  // A sample far from normal: its p value is the upper tail of its W, not 1 - integral.
  TDoubleArray x;
  // The values run from 1.1 to e^30, about 1e13, so a few of the largest dominate the variance and
  // W becomes small.
  for (int i = 1; i <= 300; ++i) x.push_back(std::exp(i / 10.0));
  double pW = 0, W = 0;
  ASSERT_EQ(ShapiroWilkTest(x, 0, pW, W), 0);
  EXPECT_GT(pW, 0.0);
  EXPECT_LT(pW, 1e-20);
  // Exact equality is meant: the test has to get its p value from this same function with the W it
  // reports and n = 300.
  EXPECT_EQ(pW, ShapiroWilkPValue(W, 300, 0));
}

// The other tests with a p value from a continuous distribution: each at a statistic whose p value
// is far below what 1 - integral can hold. Expected is the upper tail of the statistic the test
// reports, or NaN where the test does not report it.
struct TFarTail {
  // Becomes the last part of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  std::string Name;
  // Returns the p value first and the expected one second. The statistics are computed when the
  // test runs, not when the cases are registered.
  std::function<std::pair<double, double>()> Run;
};

// The wobble factor repeats -2, 0, 2, -1, 1, which sums to 0 over five values. It gives a sample a
// small spread that is the same on every run, so that a step of 0 still leaves a variance to
// divide by.
TDoubleArray Ramp(int n, double step, double wobble) {
  TDoubleArray x;
  for (int i = 0; i < n; ++i) x.push_back(10 + step * i + wobble * ((i * 7) % 5 - 2));
  return x;
}

class FarTail : public testing::TestWithParam<TFarTail> {};

TEST_P(FarTail, IsTheUpperTailOfTheStatistic) {
  const auto [p, expected] = GetParam().Run();
  EXPECT_GT(p, 0.0);
  // Doubles just below 1 are 1.1e-16 apart, so 1 - integral yields either 0 or at least that much.
  // Neither fits between this bound and the one above.
  EXPECT_LT(p, 1e-18);
  if (!std::isnan(expected)) {
    EXPECT_LE(RelError(p, expected), 1e-15);
  }
}

// NaN does not equal itself, so the test has to recognise it with isnan.
const double NoStatistic = std::nan("");

INSTANTIATE_TEST_SUITE_P(
    Tests, FarTail,
    testing::Values(
        TFarTail{"OneSampleT",
                 [] {
                   // The eight values have mean 10 and a standard deviation of about 0.016, which
                   // puts t near 1760 with 7 degrees of freedom. The factor 2 makes the tail
                   // two-sided and relies on t being positive.
                   double mean, sd, t;
                   int df;
                   const double p =
                       Perform1SampleTTest(Ramp(8, 0, 0.01), 0, false, mean, sd, t, df);
                   return std::pair(p, 2 * tDistriUpperTail(t, df));
                 }},
        TFarTail{"OneSampleChi2",
                 [] {
                   double mean, sd, chi2;
                   int df;
                   const double p =
                       Perform1SampleChi2Test(Ramp(30, 1, 0), 2, true, mean, sd, chi2, df);
                   return std::pair(p, Chi2DistriUpperTail(chi2, df));
                 }},
        TFarTail{"CorrelationTest",
                 [] {
                   double r, p;
                   // The wobble in the second ramp keeps the points slightly off a line, so r
                   // stays below 1 and p above 0.
                   CorrTest(Ramp(50, 1, 0), Ramp(50, 2, 0.001), 0, r, p);
                   return std::pair(p, NoStatistic);
                 }},
        TFarTail{"Friedman",
                 [] {
                   TMatrix m;
                   m.Resize(4, 40);
                   for (int r = 1; r <= 40; ++r)
                     for (int c = 1; c <= 4; ++c) m.SetVal(c, r, c * 10 + r % 3);
                   double chi2;
                   const double p = FriedmanTest(m, chi2);
                   return std::pair(p, Chi2DistriUpperTail(chi2, 3));
                 }},
        TFarTail{"Runs",
                 [] {
                   TBoolArray alternating;
                   // Strict alternation makes 200 runs where chance would give about 101.
                   for (int i = 0; i < 200; ++i) alternating.push_back(i % 2 == 0);
                   double p;
                   RunsTest(alternating, p);
                   return std::pair(p, NoStatistic);
                 }},
        TFarTail{"Skewness",
                 [] {
                   TDoubleArray x;
                   // Values from about 1 to 22026 with a long right tail make z positive, as
                   // doubling its upper tail requires.
                   for (int i = 1; i <= 300; ++i) x.push_back(std::exp(i / 30.0));
                   double m3, gamma, z;
                   const double p = CalcAndTestSkewness(x, false, m3, gamma, z);
                   return std::pair(p, 2 * nDistriUpperTail(z));
                 }},
        TFarTail{
            "Chi2DistComp",
            [] {
              double chi2, p;
              int df, nObs, nExp;
              PerformChi2DistComp({400, 10, 10, 10}, {100, 100, 100, 100}, chi2, p, df, nObs, nExp);
              return std::pair(p, Chi2DistriUpperTail(chi2, df));
            }},
        TFarTail{"PolynomialCoefficient",
                 [] {
                   TCurveFit fit;
                   // The wobble of 0 to 0.04 leaves residuals; on an exact line the standard error
                   // of the slope would vanish. The p value returned is the one for the slope.
                   for (int i = 0; i < 40; ++i) fit.EnterStatValue(i, 3 * i + 0.01 * ((i * 7) % 5));
                   TDoubleArray k, alpha;
                   double quality;
                   bool nearSingular;
                   fit.CalcPolyFit(1, k, alpha, quality, nearSingular);
                   return std::pair(alpha[1], NoStatistic);
                 }}),
    [](const auto &info) { return info.param.Name; });

}  // namespace
