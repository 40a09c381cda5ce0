// t, chi-square and F tests, Bartlett, Levene and ANOVA against scipy (R's var.test rebuilt).
#include "statistics/meantests.h"

#include "hypothesisfixture.h"
#include "matrix/intvector.h"
#include "matrix/vector.h"
#include "tests/common/scaledsamples.h"

#include <gtest/gtest.h>

#include <cmath>

// Checks each test function in three ways: against stored reference results, against the codes it
// returns for data it cannot test, and against its own results on rescaled data. The functions
// share one calling form: the return value is the p value or a negative code, and means,
// deviations, statistics and degrees of freedom come back through reference arguments. Variables
// are therefore reused from call to call, and an expectation on one of them refers to the latest
// call that wrote it. Reference rows are read by key, so the key names tie these tests to the
// fixture data.
TEST(TTests, OneSampleAgreesWithScipy) {
  for (const QJsonValue &row : HypothesisRef("ttest1").toArray()) {
    double mean, sd, t;
    int df;
    const TDoubleArray x = Doubles(row["x"]);
    const double p = Perform1SampleTTest(x, row["mu"].toDouble(), false, mean, sd, t, df);
    EXPECT_NEAR(t, row["t"].toDouble(), 1e-10);
    EXPECT_NEAR(p, row["p"].toDouble(), 1e-10);
    EXPECT_EQ(df, static_cast<int>(x.size()) - 1);
    // Setting the flag makes the test one-sided; its p is compared with half the two-sided p just
    // computed, since the fixture value is two-sided.
    EXPECT_NEAR(Perform1SampleTTest(x, row["mu"].toDouble(), true, mean, sd, t, df), p / 2, 1e-12);
  }
}

TEST(TTests, TwoSampleAgreesWithScipy) {
  for (const QJsonValue &row : HypothesisRef("ttest2").toArray()) {
    double m1, m2, s1, s2, md, sdd, t;
    int df;
    const TtTestVersion kind = row["equal"].toBool() ? ttHomoScedastic : ttHeteroScedastic;
    const double p = Perform2SampleTTest(Doubles(row["x"]), Doubles(row["y"]), kind, false, m1, m2,
                                         s1, s2, md, sdd, t, df);
    const double expected = row["t"].toDouble();
    // The pooled test keeps the sign of t, while the Welch form returns its magnitude, so the
    // reference loses its sign for that kind only.
    EXPECT_NEAR(t, kind == ttHomoScedastic ? expected : std::fabs(expected), 1e-10);
    EXPECT_NEAR(p, row["p"].toDouble(), 1e-9);
  }
  const QJsonValue rel = HypothesisRef("ttestrel");
  double m1, m2, s1, s2, md, sdd, t;
  int df;
  const double p = Perform2SampleTTest(Doubles(rel["x"]), Doubles(rel["y"]), ttPaired, false, m1,
                                       m2, s1, s2, md, sdd, t, df);
  // The paired form also returns the magnitude of t.
  EXPECT_NEAR(t, std::fabs(rel["t"].toDouble()), 1e-10);
  EXPECT_NEAR(p, rel["p"].toDouble(), 1e-10);
}

TEST(TTests, Refusals) {
  double m1, m2, s1, s2, md, sdd, t;
  int df;
  const TDoubleArray five = {1, 2, 3, 4, 5}, six = {1, 2, 3, 4, 5, 6};
  // Pairing needs samples of equal length; 5 against 6 values gives -3.
  EXPECT_EQ(Perform2SampleTTest(five, six, ttPaired, false, m1, m2, s1, s2, md, sdd, t, df), -3);
  // A sample paired with itself has only zero differences, so their deviation is 0 and t would be
  // 0 / 0. The code is -4, and sdd still reports the zero.
  EXPECT_EQ(Perform2SampleTTest(five, five, ttPaired, false, m1, m2, s1, s2, md, sdd, t, df), -4);
  EXPECT_EQ(sdd, 0);
  EXPECT_EQ(Perform2SampleTTest({1}, five, ttHomoScedastic, false, m1, m2, s1, s2, md, sdd, t, df),
            -1);
  // One constant sample still has a pooled spread; two constant samples have none.
  for (TtTestVersion kind : {ttHomoScedastic, ttHeteroScedastic}) {
    EXPECT_GT(Perform2SampleTTest({2, 2, 2}, five, kind, false, m1, m2, s1, s2, md, sdd, t, df), 0);
    EXPECT_EQ(
        Perform2SampleTTest({2, 2, 2}, {3, 3, 3}, kind, false, m1, m2, s1, s2, md, sdd, t, df), -2);
  }
  // The constant first sample does no harm here, because pairing looks at the differences 1, -1
  // and 0, which do have a spread.
  EXPECT_GT(
      Perform2SampleTTest({2, 2, 2}, {1, 3, 2}, ttPaired, false, m1, m2, s1, s2, md, sdd, t, df),
      0);
  // Means and deviations stay when the test stops.
  Perform2SampleTTest({2, 2, 2}, {3, 3, 3}, ttHomoScedastic, false, m1, m2, s1, s2, md, sdd, t, df);
  EXPECT_EQ(m1, 2);
  EXPECT_EQ(m2, 3);
  double mean, sd;
  // One value has no deviation (-1); two equal values have one, but it is zero (-2).
  EXPECT_EQ(Perform1SampleTTest({3}, 0, false, mean, sd, t, df), -1);
  EXPECT_EQ(Perform1SampleTTest({3, 3}, 0, false, mean, sd, t, df), -2);
}

TEST(Chi2Test, StandardDeviation) {
  const QJsonValue ref = HypothesisRef("chi2sd");
  double mean, sd, chi2;
  int df;
  const double p =
      Perform1SampleChi2Test(Doubles(ref["x"]), ref["sd"].toDouble(), true, mean, sd, chi2, df);
  EXPECT_NEAR(chi2, ref["chi2"].toDouble(), 1e-10);
  EXPECT_NEAR(p, ref["p"].toDouble(), 1e-10);
  // The two-sided p is twice the one-sided p, capped at 1 because a one-sided p above 0.5 would
  // otherwise double to more than a probability can be.
  EXPECT_NEAR(
      Perform1SampleChi2Test(Doubles(ref["x"]), ref["sd"].toDouble(), false, mean, sd, chi2, df),
      std::min(1.0, 2 * p), 1e-12);
  EXPECT_EQ(Perform1SampleChi2Test({1, 2}, 1, true, mean, sd, chi2, df), -1);
  // The hypothesised deviation is squared in the denominator of chi-square, so zero is refused.
  EXPECT_EQ(Perform1SampleChi2Test({1, 2, 3}, 0, true, mean, sd, chi2, df), -2);
}

TEST(FTest, AgreesWithVarTest) {
  for (const QJsonValue &row : HypothesisRef("vartest").toArray()) {
    double m1, m2, s1, s2, F;
    int df1, df2;
    const double p =
        PerformFTest(Doubles(row["x"]), Doubles(row["y"]), false, m1, m2, s1, s2, F, df1, df2);
    EXPECT_NEAR(F, row["F"].toDouble(), 1e-10);
    EXPECT_EQ(df1, row["df1"].toInt());
    EXPECT_EQ(df2, row["df2"].toInt());
    EXPECT_NEAR(p, row["p"].toDouble(), 1e-9);
  }
  double m1, m2, s1, s2, F;
  int df1, df2;
  EXPECT_EQ(PerformFTest({1, 2}, {1, 2, 3}, false, m1, m2, s1, s2, F, df1, df2), -1);
  // Both samples have the required three values, but the first has zero variance, which gives a
  // code of its own.
  EXPECT_EQ(PerformFTest({1, 1, 1}, {1, 2, 3}, false, m1, m2, s1, s2, F, df1, df2), -2);
}

TEST(VarianceTests, BartlettLeveneAnovaAgreeWithScipy) {
  const QJsonValue bart = HypothesisRef("bartlett");
  TDouble2DArray groups;
  TIntArray sizes;
  GroupsToArrays(bart["groups"], groups, sizes);
  double chi2;
  EXPECT_NEAR(BartlettTest(groups, sizes, chi2), bart["p"].toDouble(), 1e-10);
  EXPECT_NEAR(chi2, bart["chi2"].toDouble(), 1e-10);

  TVector values;
  TIntVector levels;
  // Levene and ANOVA take the data in long form: one vector with all values and a parallel vector
  // holding the group level of each.
  GroupsToVectors(HypothesisRef("levene")["groups"], values, levels);
  double F;
  EXPECT_NEAR(LeveneTest(values, levels, F), HypothesisRef("levene")["p"].toDouble(), 1e-10);
  EXPECT_NEAR(F, HypothesisRef("levene")["F"].toDouble(), 1e-10);

  double ssTm, ssErr, ssTot;
  int dfTm, dfErr, dfTot;
  // The ANOVA runs on the groups loaded for Levene, so its reference must belong to those same
  // groups. F is overwritten here.
  const double p = Anova1F(values, levels, ssTm, ssErr, ssTot, dfTm, dfErr, dfTot, F);
  EXPECT_NEAR(p, HypothesisRef("anova")["p"].toDouble(), 1e-10);
  EXPECT_NEAR(F, HypothesisRef("anova")["F"].toDouble(), 1e-10);
  // The sums of squares between and within groups must add up to the total. The 2 degrees of
  // freedom below mean three groups.
  EXPECT_NEAR(ssTm + ssErr, ssTot, 1e-9);
  EXPECT_EQ(dfTm, 2);
  EXPECT_EQ(dfTot, values.NrOfElem() - 1);
}

namespace {
// Loads values and group levels. Both vectors are resized before the raw copy through Values(),
// and the two lists may differ in length, which the -4 cases rely on.
void Fill(TVector &v, TIntVector &g, std::initializer_list<double> x,
          std::initializer_list<int> l) {
  v.Resize(static_cast<int>(x.size()));
  g.Resize(static_cast<int>(l.size()));
  std::copy(x.begin(), x.end(), v.Values());
  std::copy(l.begin(), l.end(), g.Values());
}
}  // namespace

TEST(VarianceTests, GroupCodes) {
  TVector v;
  TIntVector g;
  double F, a, b, c;
  int d1, d2, d3;
  // A single level leaves nothing to compare (-1). Below, four levels for four values leave 4 - 4
  // = 0 error degrees of freedom (-2).
  Fill(v, g, {1, 2, 3, 4}, {1, 1, 1, 1});
  EXPECT_EQ(Anova1F(v, g, a, b, c, d1, d2, d3, F), -1);
  Fill(v, g, {1, 2, 3, 4}, {1, 2, 3, 4});
  EXPECT_EQ(Anova1F(v, g, a, b, c, d1, d2, d3, F), -2);
  Fill(v, g, {1, 2, 3, 4}, {1, 2, 3});
  EXPECT_EQ(Anova1F(v, g, a, b, c, d1, d2, d3, F), -4);
  EXPECT_EQ(LeveneTest(v, g, F), -4);
  // The groups differ but have no spread inside, so F would be a division by zero: p is 0 and F
  // takes a fixed large value instead of infinity.
  Fill(v, g, {0.1, 0.1, 0.3, 0.3}, {1, 1, 2, 2});
  EXPECT_EQ(Anova1F(v, g, a, b, c, d1, d2, d3, F), 0);
  EXPECT_EQ(F, 1.7e38);
  // The centres are 2 and 6, so all four absolute deviations are 1. Levene's test compares these
  // deviations, and without any spread among them it stops with -3 and F = 0.
  Fill(v, g, {1, 3, 5, 7}, {1, 1, 2, 2});
  EXPECT_EQ(LeveneTest(v, g, F), -3);
  EXPECT_EQ(F, 0);
  TDouble2DArray groups = {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 6}};
  double chi2;
  EXPECT_EQ(BartlettTest(groups, {5, 6}, chi2), -2);
  EXPECT_EQ(BartlettTest(groups, {6}, chi2), -1);
}

// One-way ANOVA of groups near a large offset: each result keeps all but one of the digits a
// corrected two-pass computation keeps.
class OffsetAnova : public testing::TestWithParam<int> {};

TEST_P(OffsetAnova, KeepsTheDigitsOfTwoCorrectedPasses) {
  const QJsonObject c = OffsetsRef("anova").toArray()[GetParam()].toObject();
  TVector values;
  TIntVector levels;
  const QJsonArray centres = c["centres"].toArray();
  const int n = c["perGroup"].toInt();
  values.Resize(n * int(centres.size()));
  levels.Resize(values.NrOfElem());
  for (int j = 0, at = 0; j < int(centres.size()); ++j)
    for (int i = 0; i < n; ++i, ++at) {
      // Each group runs centre, centre - 1, centre + 1, centre - 1 and so on; with five values per
      // group the mean is exactly the centre.
      const int digit = centres[j].toInt() + (i == 0 ? 0 : i % 2 == 1 ? -1 : 1);
      // The number is assembled as decimal text and converted once, so it is the double nearest to
      // the intended decimal. Adding the digit to a large offset could round a second time.
      values.Values()[at] = (c["prefix"].toString() + QString::number(digit)).toDouble();
      levels.Values()[at] = j + 1;
    }
  double ssTm, ssErr, ssTot, F;
  int dfTm, dfErr, dfTot;
  ASSERT_GE(Anova1F(values, levels, ssTm, ssErr, ssTot, dfTm, dfErr, dfTot, F), 0);
  const QJsonObject ref = c["refDigits"].toObject();
  const std::pair<const char *, double> got[] = {
      {"ssb", ssTm}, {"ssw", ssErr}, {"msw", ssErr / dfErr}, {"F", F}};
  for (const auto &[key, value] : got) {
    const double exact = c[key].toDouble();
    // Counts the correct decimal digits as the negative log of the relative error: an error of
    // 1e-9 gives 9, which passes against a reference of up to 10. An exact result gives infinity
    // and passes too.
    const double digits = -std::log10(std::fabs(value - exact) / std::fabs(exact));
    EXPECT_GE(digits, ref[key].toDouble() - 1) << key << " " << value << " exact " << exact;
  }
}

// The range yields indices 0, 1 and 2. The name function looks up the same array entry as the test
// body, and googletest needs these names to be unique.
INSTANTIATE_TEST_SUITE_P(Data, OffsetAnova, testing::Range(0, 3), [](const auto &info) {
  return OffsetsRef("anova").toArray()[info.param].toObject()["name"].toString().toStdString();
});

// Squares of values near 1e-160 fall below the normal doubles, of values near 1e300 beyond the
// largest: the deviation and the statistics still come out as the scaled ones.
TEST(TTests, FarFromOneTheStatisticsAreTheScaledOnes) {
  const TDoubleArray x = TwelveValues();
  double mean0, sd0, t0, chi0;
  int df;
  const double p0 = Perform1SampleTTest(x, 3.0, false, mean0, sd0, t0, df);
  Perform1SampleChi2Test(x, 0.5, false, mean0, sd0, chi0, df);
  for (const double f : FarScales()) {
    SCOPED_TRACE(f);
    const TDoubleArray y = Times(x, f);
    double mean, sd, t, chi;
    // The hypothesised mean is scaled with the data. Mean and deviation then scale by f, while t
    // and p are ratios that must not change.
    const double p = Perform1SampleTTest(y, 3.0 * f, false, mean, sd, t, df);
    EXPECT_TRUE(ScaledNear(mean, mean0, f));
    EXPECT_TRUE(ScaledNear(sd, sd0, f));
    EXPECT_NEAR(t, t0, 1e-12 * std::fabs(t0));
    EXPECT_NEAR(p, p0, 1e-12);
    Perform1SampleChi2Test(y, 0.5 * f, false, mean, sd, chi, df);
    EXPECT_TRUE(ScaledNear(sd, sd0, f));
    EXPECT_NEAR(chi, chi0, 1e-12 * chi0);
    double m1, m2, s1, s2, md, sdd;
    Perform2SampleTTest(y, Times(TwelvePartners(), f), ttPaired, false, m1, m2, s1, s2, md, sdd,
                        t, df);
    // The first sample is the same y as above, so its deviation must match the one-sample result.
    EXPECT_TRUE(ScaledNear(s1, sd0, f));
    EXPECT_GT(sdd, 0);
  }
}

// The pooled and Welch deviations and the F ratio of two samples far from 1: the variances would
// underflow near 1e-160 and overflow near 1e300.
TEST(MeanTests, TwoSamplesFarFromOneGiveTheUnscaledStatistics) {
  const TDoubleArray x = TwelveValues(), y = Times(TwelvePartners(), 1.25);
  const TtTestVersion versions[] = {ttHomoScedastic, ttHeteroScedastic};
  double m1, m2, s1, s2, md, sdd0[2], t0[2], p0[2], f0, fp0;
  int df;
  for (int v = 0; v < 2; ++v)
    p0[v] = Perform2SampleTTest(x, y, versions[v], false, m1, m2, s1, s2, md, sdd0[v], t0[v], df);
  // Both degrees of freedom go into one variable because they are not used.
  fp0 = PerformFTest(x, y, false, m1, m2, s1, s2, f0, df, df);
  // Uses s1 and s2 as the F test just left them for the unscaled samples.
  const double nu0 = WelchDegreesOfFreedom(12, s1, 12, s2);
  for (const double f : FarScales()) {
    SCOPED_TRACE(f);
    const TDoubleArray a = Times(x, f), b = Times(y, f);
    for (int v = 0; v < 2; ++v) {
      double sdd, t;
      const double p =
          Perform2SampleTTest(a, b, versions[v], false, m1, m2, s1, s2, md, sdd, t, df);
      EXPECT_NEAR(t, t0[v], 1e-12 * std::fabs(t0[v])) << v;
      EXPECT_NEAR(p, p0[v], 1e-12) << v;
      if (versions[v] == ttHomoScedastic) EXPECT_TRUE(ScaledNear(sdd, sdd0[v], f));
    }
    // Here s1 and s2 come from the last t test on the scaled samples. The formula has fourth
    // powers of the deviations above and below the line, so the scale cancels, though near 1e-160
    // such a power alone would vanish.
    EXPECT_NEAR(WelchDegreesOfFreedom(12, s1, 12, s2), nu0, 1e-12 * nu0);
    double F;
    EXPECT_NEAR(PerformFTest(a, b, false, m1, m2, s1, s2, F, df, df), fp0, 1e-12);
    EXPECT_NEAR(F, f0, 1e-12 * f0);
  }
}
