// Contingency tables, Fisher's exact test and association measures against scipy and sklearn.
#include "statistics/contingency.h"
#include "modelsfixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The rows of a block (columns of the fixture are the table's columns) with margins.
TInt2DArray WithMargins(const TInt2DArray &t) {
  // The extra last column takes the row sums, the extra last row the column sums and the corner
  // the total. {{10, 2}, {3, 5}} becomes {{10, 2, 12}, {3, 5, 8}, {13, 7, 20}}.
  const size_t R = t.size(), C = t[0].size();
  TInt2DArray m(R + 1, TIntArray(C + 1, 0));
  for (size_t i = 0; i < R; ++i)
    for (size_t j = 0; j < C; ++j) {
      m[i][j] = t[i][j];
      m[i][C] += t[i][j], m[R][j] += t[i][j], m[R][C] += t[i][j];
    }
  return m;
}

// Turns the fixture's [column][row] order into the [row][column] order of the tables, without
// margins.
TInt2DArray TableBlock(const std::string &name) {
  const TDouble2DArray b = ModelsBlock(name);
  TInt2DArray t(b[0].size(), TIntArray(b.size()));
  for (size_t j = 0; j < b.size(); ++j)
    for (size_t i = 0; i < b[j].size(); ++i) t[i][j] = static_cast<int>(b[j][i]);
  return t;
}

struct TChi2Case {
  const char *name;
  int (*routine)(const TInt2DArray &, double &, double &);
  const char *table, *result;
  // One result line can serve two cases: yates_result has the corrected chi2 and p at 0 and 1, and
  // the uncorrected pair at 2 and 3.
  int offset;  // of chi2 and p in the result block
};

class Chi2Reference : public testing::TestWithParam<TChi2Case> {};

TEST_P(Chi2Reference, MatchesScipy) {
  const TChi2Case &c = GetParam();
  double chi2 = 0, p = 0;
  EXPECT_EQ(c.routine(WithMargins(TableBlock(c.table)), chi2, p), 0);
  const TDoubleArray ref = ModelsVector(c.result);
  EXPECT_NEAR(chi2, ref[c.offset], 1e-12);
  EXPECT_NEAR(p, ref[c.offset + 1], 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, Chi2Reference,
    testing::Values(TChi2Case{"Plain3x4", Chi2OfContTab, "chi2_table", "chi2_result", 0},
                    TChi2Case{"Plain2x2", Chi2OfContTab, "yates_table", "yates_result", 2},
                    TChi2Case{"Yates2x2", Chi2OfContTabYates, "yates_table", "yates_result", 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Chi2OfContTab, Refusals) {
  double chi2 = 0, p = 0;
  // A table with a single column is refused with -1. The corrected test also gives -1 for anything
  // but 2 x 2, and -2 when a margin is zero, which the plain test accepts.
  EXPECT_EQ(Chi2OfContTab(WithMargins({{4}, {6}}), chi2, p), -1);
  EXPECT_EQ(chi2, 0.0);
  EXPECT_EQ(Chi2OfContTabYates(WithMargins({{0, 0}, {3, 5}}), chi2, p), -2);
  EXPECT_EQ(p, 0.0);
  EXPECT_EQ(Chi2OfContTabYates(WithMargins({{1, 2, 3}, {3, 5, 1}}), chi2, p), -1);
}

TEST(Chi2OfContTab, EmptyCategoriesTakeNoDegreesOfFreedom) {
  // scipy's chi2_contingency of the observed 2 x 2 part (data/gen_contingency_empty.py).
  const TInt2DArray t = WithMargins({{3, 0, 2}, {0, 0, 0}, {1, 0, 4}});
  // Row 2 and column 2 are empty, so {{3, 2}, {1, 4}} remains with one degree of freedom. Its chi2
  // is 10 * (12 - 2)^2 / (5 * 5 * 4 * 6) = 1.667.
  EXPECT_EQ(ContTabDegreesOfFreedom(t), 1);
  double chi2 = 0, p = 0;
  ASSERT_EQ(Chi2OfContTab(t, chi2, p), 0);
  EXPECT_NEAR(chi2, 1.6666666666666665, 1e-14);
  EXPECT_NEAR(p, 0.1967056024589432, 1e-14);
  // A single observed category leaves nothing to test.
  ASSERT_EQ(Chi2OfContTab(WithMargins({{3, 4}, {0, 0}}), chi2, p), 0);
  EXPECT_EQ(ContTabDegreesOfFreedom(WithMargins({{3, 4}, {0, 0}})), 0);
  EXPECT_EQ(chi2, 0);
  EXPECT_EQ(p, 1);
  EXPECT_EQ(ContTabDegreesOfFreedom(WithMargins({{4}, {6}})), 0);
}

TEST(Prob2x2Contingency, CodesAndValue) {
  double prob = 1;
  EXPECT_EQ(Prob2x2Contingency({{3, 1}, {1, 3}}, prob), 0);
  // With all margins 4, the probability of this one table is C(4,3) * C(4,1) / C(8,4) = 16/70.
  EXPECT_NEAR(prob, 16.0 / 70.0, 1e-14);
  EXPECT_EQ(Prob2x2Contingency({{1000, 1}, {0, 0}}, prob), -2);
  EXPECT_EQ(Prob2x2Contingency({{3, -1}, {1, 3}}, prob), -3);
  EXPECT_EQ(Prob2x2Contingency({{3, 1, 1}, {1, 3, 1}}, prob), -1);
  // The first call left 16/70 in prob, so the zero shows that a refused table resets the result.
  EXPECT_EQ(prob, 0.0);
}

TEST(FisherExactTest, MatchesScipy) {
  // Each row of the block is one table: four cells, the two-sided p and then scipy's lower and
  // upper tails.
  const TDouble2DArray f = ModelsBlock("fisher");
  for (size_t k = 0; k < f[0].size(); ++k) {
    const int a = int(f[0][k]), b = int(f[1][k]), c = int(f[2][k]), d = int(f[3][k]);
    double low = 0, high = 0, two = 0;
    ASSERT_EQ(FisherExactTest({{a, b}, {c, d}}, low, high, two), 0);
    EXPECT_NEAR(two, f[4][k], 1e-12) << k;
    // Rows before the last enumerate the cell a (a column or the first row is the smallest
    // margin); the last enumerates c, so its lower tail is scipy's upper one.
    const bool onA = k + 1 < f[0].size();
    EXPECT_NEAR(low, onA ? f[5][k] : f[6][k], 1e-12) << k;
    EXPECT_NEAR(high, onA ? f[6][k] : f[5][k], 1e-12) << k;
  }
}

TEST(FisherExactTest, SymmetricTableSumsEquallyProbableTables) {
  double low = 0, high = 0, two = 0;
  EXPECT_EQ(FisherExactTest({{3, 1}, {1, 3}}, low, high, two), 0);
  // The cell a can be 0 to 4 with weights 1, 16, 36, 16 and 1 out of 70. Up to 3 they add to 69,
  // from 3 on to 17.
  EXPECT_NEAR(low, 69.0 / 70.0, 1e-14);
  EXPECT_NEAR(high, 17.0 / 70.0, 1e-14);
  // The two-sided value adds every table no more probable than the observed one: 1 + 16 + 16 + 1 =
  // 34. The table with a = 1 has the same probability and must be counted despite rounding.
  EXPECT_NEAR(two, 34.0 / 70.0, 1e-14);
  EXPECT_EQ(FisherExactTest({{600, 1}, {400, 1}}, low, high, two), -2);
  EXPECT_EQ(two, 0.0);
}

TEST(AdjustedRandIx, MatchesSklearnAndPerfectAgreement) {
  const TDouble2DArray labels = ModelsBlock("ari_labels");
  TInt2DArray t(3, TIntArray(4, 0));
  // Cross-tabulates two labelings of the same objects; the labels serve directly as indices from
  // 0.
  for (size_t k = 0; k < labels[0].size(); ++k) ++t[int(labels[0][k])][int(labels[1][k])];
  EXPECT_NEAR(AdjustedRandIx(WithMargins(t)), ModelsVector("ari_value")[0], 1e-12);
  EXPECT_DOUBLE_EQ(AdjustedRandIx(WithMargins({{4, 0, 0}, {0, 7, 0}, {0, 0, 2}})), 1.0);
}

TEST(GoodmanLambda, ValuesAndInconsistentMargins) {
  double lr = -1, lc = -1;
  EXPECT_EQ(GoodmanLambda(WithMargins({{10, 2}, {3, 5}}), lr, lc), 0);
  // The row maxima are 10 and 5 and the largest column total is 13, so lr is (15 - 13) / (20 -
  // 13). With the largest row total 12, lc is (15 - 12) / (20 - 12).
  EXPECT_NEAR(lr, 2.0 / 7.0, 1e-15);
  EXPECT_NEAR(lc, 3.0 / 8.0, 1e-15);
  TInt2DArray bad = WithMargins({{10, 2}, {3, 5}});
  // The first row adds up to 12, so a margin of 11 contradicts the cells.
  bad[0][2] = 11;
  EXPECT_EQ(GoodmanLambda(bad, lr, lc), -1);
  EXPECT_EQ(lr, 0.0);
  EXPECT_EQ(lc, 0.0);
  // All objects fall in one column, so the denominator of lr is 20 - 13 in the first table but 13
  // - 13 = 0 here, and lr is set to 0.
  EXPECT_EQ(GoodmanLambda(WithMargins({{10, 0}, {3, 0}}), lr, lc), 0);
  EXPECT_EQ(lr, 0.0);
}

TEST(PerformChi2DistComp, PoolingAndCodes) {
  double chi2 = -1, p = -1;
  int df = 0, no = 0, ne = 0;
  EXPECT_EQ(PerformChi2DistComp({5, 8, 7, 9}, {5, 8, 7, 9}, chi2, p, df, no, ne), 0);
  EXPECT_EQ(chi2, 0.0);
  EXPECT_NEAR(p, 1.0, 1e-15);
  EXPECT_EQ(PerformChi2DistComp({2, 3, 10, 1}, {3, 4, 8, 1}, chi2, p, df, no, ne), 0);
  // The first two classes are pooled to 5 against 7, giving 4/7; 10 against 8 gives 0.5 and the
  // last class nothing. Three classes are left, hence two degrees of freedom, for which p is
  // exp(-chi2 / 2).
  EXPECT_NEAR(chi2, 4.0 / 7.0 + 0.5, 1e-15);
  EXPECT_EQ(df, 2);
  EXPECT_NEAR(p, std::exp(-chi2 / 2), 1e-9);
  EXPECT_EQ(no, 16);
  EXPECT_EQ(PerformChi2DistComp({1, 2}, {1}, chi2, p, df, no, ne), -1);
  // The lengths differ here as well, yet the code is -2: the empty input takes precedence.
  EXPECT_EQ(PerformChi2DistComp({}, {1}, chi2, p, df, no, ne), -2);
  EXPECT_EQ(PerformChi2DistComp({0, 0}, {1, 2}, chi2, p, df, no, ne), -3);
}

TEST(CorrTest, MatchesScipyPearson) {
  const TDouble2DArray data = ModelsBlock("mlr_data");
  const TDoubleArray ref = ModelsVector("pearson_result");
  double r = 0, p = 0;
  EXPECT_EQ(CorrTest(data[2], data[3], 0.0, r, p), 0);
  EXPECT_NEAR(r, ref[0], 1e-13);
  // CorrTest gives a one-sided p, scipy a two-sided one.
  EXPECT_NEAR(2 * p, ref[1], 1e-10);
  EXPECT_EQ(CorrTest(data[2], data[3], 1.5, r, p), -3);
  EXPECT_EQ(CorrTest({1, 2}, {1, 2}, 0.0, r, p), -1);
  EXPECT_EQ(PearsonCorrCoeff({1, 2, 3}, {1, 2}, r), -2);
  EXPECT_EQ(CorrTest({1, 2, 3}, {2, 4, 6}, 0.5, r, p), 0);
  // A perfect correlation makes the denominator of t zero; the result is an infinite t and p = 0,
  // not an error.
  EXPECT_EQ(p, 0.0);
  double t = 0;
  EXPECT_EQ(CorrTest({1, 2, 3}, {2, 4, 6}, 0.5, r, t, p), 0);
  EXPECT_TRUE(std::isinf(t) && t > 0);
  // r = 0.8 of five pairs against 0.5: t = sqrt(3) * 0.3 / sqrt(0.75 * 0.36).
  EXPECT_EQ(CorrTest({1, 2, 3, 4, 5}, {1, 3, 2, 5, 4}, 0.5, r, t, p), 0);
  EXPECT_NEAR(r, 0.8, 1e-14);
  // The same pairs near a large common offset.
  const double o = 1e12;
  // Squares near 1e24 are far beyond the 53 bits of a double, so sums of raw products would lose
  // the differences of 1 to 4. The result holds only if deviations from the means are used.
  EXPECT_EQ(
      PearsonCorrCoeff({o + 1, o + 2, o + 3, o + 4, o + 5}, {o + 1, o + 3, o + 2, o + 5, o + 4}, r),
      0);
  EXPECT_NEAR(r, 0.8, 1e-14);
  // This t still comes from the CorrTest call above, as PearsonCorrCoeff does not set one.
  EXPECT_NEAR(t, std::sqrt(3.0) * 0.3 / std::sqrt(0.75 * 0.36), 1e-12);
}

TEST(Chi2OfContTabYates, StopsAtZero) {
  // |ad - bc| = 3 < N/2 = 5.5: R and scipy give 0 and p = 1.
  double chi2 = -1, p = -1;
  // The corrected difference would be 3 - 5.5 = -2.5, and squaring it would give a positive chi2,
  // so it is cut off at zero first.
  EXPECT_EQ(Chi2OfContTabYates(WithMargins({{3, 2}, {3, 3}}), chi2, p), 0);
  EXPECT_EQ(chi2, 0);
  EXPECT_EQ(p, 1);
}

TEST(CalcMCC, ValuesAndLargeCounts) {
  EXPECT_DOUBLE_EQ(CalcMCC(5, 0, 5, 0), 1.0);
  // One of the sums in the denominator is zero here, and the result is defined as 0.
  EXPECT_EQ(CalcMCC(0, 0, 5, 0), 0.0);
  // (9e18 - 1e18) / 16e18 = 0.5. The counts exceed 32 bits and the product of the four sums,
  // 2.56e38, exceeds 64 bits, so it cannot be formed in whole numbers of that size.
  EXPECT_NEAR(CalcMCC(3000000000, 1000000000, 3000000000, 1000000000), 0.5, 1e-15);
}

}  // namespace
