// PLS-DA results: band counts at and beyond the threshold, the band labels, the ROC curve with
// its operating point, and the metrics grid against R's fitted values of the three cultivars.
#include "regression/plsclassif.h"

#include "datatable/datatable.h"
#include "regression/plscalc.h"
#include "regressionfixture.h"

#include <algorithm>

// Checks how PLS-DA estimates become class decisions and quality figures. Short hand-made vectors
// fix the rules for ties and thresholds in CountBand, PLSROCCurve and PLSMetrics. The wine test
// takes the longer path: a table with one 0/1 column per cultivar goes through TakePLSSetup and
// CalcPLS, and each response's fitted values then go to PLSMetrics and CountBand. Metrics are read
// by their position in Values, so the tests pin that order along with the numbers.
TEST(PLSClassif, BandCounts) {
  struct TCase {
    const char *Name;
    TDoubleArray Actual, Estimate;
    double Threshold;
    TBandCounts Expected;
  } cases[] = {
      {"estimates at the threshold are right for both classes",
       {1, 1, 0, 0},
       {0.5, 0.7, 0.5, 0.2},
       0.5,
       {0, 2, 0, 2}},
      {"wrong on both sides", {1, 0, 1, 0}, {0.1, 0.9, 0.6, 0.4}, 0.5, {1, 1, 1, 1}},
      // A threshold at or above 1 keeps the class 1 objects positive.
      {"threshold above one", {1, 1, 0}, {1.3, 1.1, 0.4}, 1.2, {1, 1, 0, 1}},
      {"threshold below zero", {0, 0, 1}, {-0.3, -0.1, 0.9}, -0.2, {0, 1, 1, 1}},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    // An estimate equal to the threshold is credited to the object's own class. With the threshold
    // -0.2, the class 0 estimates -0.3 and -0.1 give one true and one false positive side: -0.3 is
    // a true negative, -0.1 a false positive.
    const TBandCounts n = CountBand(c.Actual, c.Estimate, c.Threshold);
    EXPECT_EQ(n.FalseNeg, c.Expected.FalseNeg);
    EXPECT_EQ(n.TruePos, c.Expected.TruePos);
    EXPECT_EQ(n.FalsePos, c.Expected.FalsePos);
    EXPECT_EQ(n.TrueNeg, c.Expected.TrueNeg);
  }
}

TEST(PLSClassif, BandLabelBreaksAtPointsBeforeLettersAndDigits) {
  const std::pair<const char *, const char *> cases[] = {{"Class.A", "Class\nA"},
                                                         {"x.-1", "x.-1"},
                                                         {"a.b.2", "a\nb\n2"},
                                                         {"end.", "end."},
                                                         {"plain", "plain"}};
  for (const auto &[in, out] : cases)
    EXPECT_EQ(BandLabel(QLatin1String(in)), QLatin1String(out)) << in;
}

TEST(PLSClassif, ROCPointsAndOperatingPoint) {
  // The estimates are out of order (0.5 before 0.4), so the classes have to move along with them
  // when the curve is sorted.
  const TDoubleArray actual = {0, 1, 0, 1, 1}, est = {0.1, 0.5, 0.4, 0.8, 0.9};
  const TPLSROC roc = PLSROCCurve(actual, est, 0.5);
  ASSERT_EQ(roc.Points[0].size(), 5u);
  // Sorted: 0.1 (neg), 0.4 (neg), 0.5 (pos), 0.8 (pos), 0.9 (pos).
  EXPECT_DOUBLE_EQ(roc.Points[0][0], 0.5);
  // Each point takes its own estimate as the threshold and counts what lies strictly above it. At
  // 0.1 that is one of the two negatives and all three positives, hence (0.5, 1).
  EXPECT_DOUBLE_EQ(roc.Points[1][0], 1.0);
  EXPECT_DOUBLE_EQ(roc.Points[0][2], 0.0);
  // Above 0.5 lie 0.8 and 0.9, two of the three positives.
  EXPECT_DOUBLE_EQ(roc.Points[1][2], 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(roc.Points[1][4], 0.0);
  // The positive at the threshold counts as predicted negative.
  EXPECT_DOUBLE_EQ(roc.OperatingTP, 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(roc.OperatingFP, 0.0);
}

TEST(PLSClassif, PerfectSeparation) {
  // All nine pairs of a positive and a negative are in the right order, so the AUC is 9/9.
  const TPLSMetrics m = PLSMetrics({0, 0, 1, 1, 0, 1}, {0.1, 0.2, 0.8, 0.9, 0.3, 0.7});
  ASSERT_TRUE(m.Valid);
  EXPECT_DOUBLE_EQ(m.Values[7], 1.0);  // AUC
  EXPECT_DOUBLE_EQ(m.Values[5], 1.0);  // Gini
  EXPECT_DOUBLE_EQ(m.Values[1], 1.0);  // TP rate
  EXPECT_DOUBLE_EQ(m.Values[2], 0.0);  // FP rate
  EXPECT_DOUBLE_EQ(m.Values[8], 1.0);  // MCC
  const QStringList lines = MetricsClipboardText(m).split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 11);
  EXPECT_EQ(lines[7], QStringLiteral("AUC\t1.0000"));
  EXPECT_EQ(lines[9], QStringLiteral("BM Informedness\t1.0000"));
}

TEST(PLSClassif, CultivarsAgainstR) {
  TDataTable wine;
  ASSERT_TRUE(LoadWineWithCultivarOne(wine));
  const int n = wine.NrOfRows();
  // Column 15 is written again in the loop and columns 16 and 17 are new, giving one class column
  // for each cultivar.
  wine.SetNrOfColumns(17);
  for (int k = 1; k <= 3; ++k) {
    wine.SetColName(14 + k, QStringLiteral("Cultivar.%1").arg(k));
    for (int r = 1; r <= n; ++r) {
      wine.SetElem(14 + k, r, wine.Elem(14, r) == k ? 1.0 : 0.0);
      wine.SetCellState(14 + k, r, 0);
    }
  }
  const auto ref = ReadReference("wine_pls.txt");
  const TPLSSetup s =
      TakePLSSetup(wine, {1, 2, 3, 6, 7, 8, 9, 10, 11, 12}, {15, 16, 17}, 4, scmCenter, true);
  ASSERT_TRUE(CheckPLSInput(wine, s.Predictors, s.Responses, true).Passed());
  const TPLSResult r = CalcPLS(s);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k + 1);
    // The reference holds the fitted values response after response: with 178 rows, the second
    // cultivar starts at index 178.
    for (int i = 0; i < n; ++i)
      ASSERT_NEAR(r.YHat[size_t(k)][size_t(i)], ref["da_fitted"][size_t(k * n + i)], 1e-9);
    const TPLSMetrics m = PLSMetrics(s.Y[size_t(k)], r.YHat[size_t(k)]);
    ASSERT_TRUE(m.Valid);
    EXPECT_NEAR(m.Values[7], ref["da_auc"][size_t(k)], 1e-12);
    EXPECT_NEAR(m.Values[5], 2 * m.Values[7] - 1, 1e-12);
    // The rates belong to the grid's threshold.
    const TBandCounts c = CountBand(s.Y[size_t(k)], r.YHat[size_t(k)], m.Values[0]);
    EXPECT_NEAR(m.Values[1], double(c.TruePos) / (c.TruePos + c.FalseNeg), 1e-12);
    EXPECT_NEAR(m.Values[2], double(c.FalsePos) / (c.FalsePos + c.TrueNeg), 1e-12);
    // Values[4] and Values[3] are the complements of the true and false positive rates.
    EXPECT_NEAR(m.Values[1] + m.Values[4], 1.0, 1e-12);
    EXPECT_NEAR(m.Values[2] + m.Values[3], 1.0, 1e-12);
    // The AUC does not depend on the order of the rows.
    TDoubleArray ya = s.Y[size_t(k)], ye = r.YHat[size_t(k)];
    // Both vectors are reversed together, so each estimate keeps its class.
    std::reverse(ya.begin(), ya.end());
    std::reverse(ye.begin(), ye.end());
    EXPECT_DOUBLE_EQ(PLSMetrics(ya, ye).Values[7], m.Values[7]);
  }
}

TEST(PLSClassif, TiedEstimatesCountHalf) {
  // One positive and one negative tied: half a pair.
  const TPLSMetrics m = PLSMetrics({0, 1, 0, 1}, {0.2, 0.5, 0.5, 0.9});
  ASSERT_TRUE(m.Valid);
  // Of the four pairs three are ordered right and one is tied: 3.5 / 4 = 0.875.
  EXPECT_DOUBLE_EQ(m.Values[7], 0.875);
  // The same objects with the tied positive first: a ranking that broke ties by input order would
  // give different areas for the two calls.
  const TPLSMetrics swapped = PLSMetrics({1, 0, 0, 1}, {0.5, 0.5, 0.2, 0.9});
  EXPECT_DOUBLE_EQ(swapped.Values[7], 0.875);
}
