// The regression calculation against statsmodels and scikit-learn (gen_wine_mlr.py), its input
// check and its edge cases.
#include "regression/mlrcalc.h"

#include "foundation/calcprogress.h"
#include "regressionfixture.h"
#include "statistics/continuousdistributions.h"

#include <cmath>

namespace {

// Checks the regression calculation from table to result: a data table is filled, TakeMLRSetup
// gathers the chosen columns, and CalcMLR's result is compared with reference numbers or with
// values that follow from the data. The wine suite runs one test body over several TFitCase
// entries, whose name is also the prefix of the reference keys. Smaller tests cover data far from
// zero, fits through the origin, two-valued targets, collinear descriptors, empty rows and an
// aborted run. CheckMLRInput and MLRCalcAllowed are tested on the table alone, without a fit.
struct TFitCase {
  const char *name;
  int target;
  bool origin, discriminant;
};

class MLRWine : public testing::TestWithParam<TFitCase> {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes the framework skip the test body, so no test compares against
    // missing data.
    ASSERT_TRUE(LoadWineWithCultivarOne(Data));
    Ref = ReadReference("wine_mlr.txt");
    ASSERT_FALSE(Ref.isEmpty());
  }
  // Joins case and quantity into a key such as "const_coeffs". A missing key gives an empty
  // vector, which the size check on the coefficients reports.
  std::vector<double> R(const char *what) const {
    return Ref.value(QLatin1String(GetParam().name) + u'_' + QLatin1String(what));
  }
  TDataTable Data;
  QMap<QString, std::vector<double>> Ref;
};

TEST_P(MLRWine, MatchesTheReference) {
  const TFitCase &c = GetParam();
  ASSERT_TRUE(CheckMLRInput(Data, WineDescriptors, c.target).Passed());
  const TMLRSetup s = TakeMLRSetup(Data, WineDescriptors, c.target, c.origin, c.discriminant);
  const TMLRResult r = CalcMLR(s);
  ASSERT_TRUE(r.Valid);
  const int k = int(WineDescriptors.size());
  // Residual degrees of freedom: the rows less k slopes less r.ofs, which is 0 for a fit through
  // the origin.
  const int df = s.Rows - k - r.ofs;
  const double sd = std::sqrt(r.SSE / df);
  const std::vector<double> coeffs = R("coeffs"), se = R("stderr"), t = R("t"), p = R("p");
  ASSERT_EQ(r.vecX.size(), coeffs.size());
  for (size_t j = 0; j < coeffs.size(); ++j) {
    EXPECT_NEAR(r.vecX[j], coeffs[j], 1e-9 * (1 + std::fabs(coeffs[j]))) << j;
    // VecdX holds the standard error without the residual standard deviation, so it is multiplied
    // by sd here and t below divides by both.
    EXPECT_NEAR(r.VecdX[j] * sd, se[j], 1e-9 * se[j]) << j;
    const double tj = r.vecX[j] / sd / r.VecdX[j];
    EXPECT_NEAR(tj, t[j], 1e-8 * (1 + std::fabs(t[j]))) << j;
    // Two-sided p value. The 1e-8 is needed for tiny p: 1 minus an integral near 1 resolves only
    // about 1e-16, so for p = 1e-12 the relative part alone, 1e-18, could not be met.
    EXPECT_NEAR(2 * (1 - tDistriIntegral(std::fabs(tj), df)), p[j], 1e-8 + 1e-6 * p[j]) << j;
  }
  // The squared correlation of actual and estimated values has its own reference, since through
  // the origin it differs from the R2 checked next.
  EXPECT_NEAR(r.RXY * r.RXY, R("r2")[0], 1e-10);
  // Without a constant the uncentred form, as statsmodels gives it.
  const double r2 = RSquared(r, r.ofs);
  EXPECT_NEAR(r2, R("rsquared")[0], 1e-10);
  EXPECT_NEAR(AdjustedRSquared(r2, int(s.UsedRows.size()), k, r.ofs), R("rsquared")[1], 1e-10);
  EXPECT_NEAR(r.FStatistic, R("F")[0], 1e-8 * R("F")[0]);
  EXPECT_NEAR(r.DurbinWatson, R("dw")[0], 1e-10);
  const std::vector<double> cooks = R("cooks");
  ASSERT_EQ(cooks.size(), size_t(s.Rows));
  for (size_t i = 0; i < cooks.size(); ++i) EXPECT_NEAR(r.CooksDist[i], cooks[i], 1e-9) << i;
  if (c.discriminant) {
    EXPECT_NEAR(r.AUC, Ref.value(QStringLiteral("discrim_auc"))[0], 1e-9);
    EXPECT_NEAR(r.MCC, Ref.value(QStringLiteral("discrim_best_mcc"))[0], 0.02);
    EXPECT_EQ(r.DichoV1, 0);
    EXPECT_EQ(r.DichoV2, 1);
    EXPECT_EQ(r.OptThresh, r.ThreshMMC);
  }
}

INSTANTIATE_TEST_SUITE_P(Wine, MLRWine,
                         testing::Values(TFitCase{"const", WineProline, false, false},
                                         TFitCase{"origin", WineProline, true, false},
                                         TFitCase{"discrim", WineCultivarOne, false, true}),
                         RowName<TFitCase>);

// Longley's six descriptors with and without a constant (data/gen_longley.py, statsmodels'
// OLSInfluence): each model divides by its own parameter count, 7 and 6.
TEST(MLRCalc, LongleyCooksDistancesWithAndWithoutAConstant) {
  QMap<QString, std::vector<double>> ref;
  TDataTable t;
  ASSERT_TRUE(LoadLongley(t, ref));
  for (const bool origin : {false, true}) {
    // Columns 1 to 6 are the descriptors and column 7 is the target; table columns count from 1.
    const TMLRResult r = CalcMLR(TakeMLRSetup(t, {1, 2, 3, 4, 5, 6}, 7, origin, false));
    ASSERT_TRUE(r.Valid);
    const std::vector<double> &cooks = ref[origin ? "mlr.origin.cooks" : "mlr.const.cooks"];
    ASSERT_EQ(cooks.size(), r.CooksDist.size());
    for (size_t i = 0; i < cooks.size(); ++i)
      EXPECT_NEAR(r.CooksDist[i], cooks[i], 1e-7 * cooks[i]) << origin << " " << i;
  }
}

// Descriptors and target about a billion with spreads of a few units (data/gen_far_mlr.R, R's lm
// about the means): a design with its column of ones as it stands is collinear to the digits of
// a double, so the fit is made about the means and the constant recovered from them.
TEST(MLRCalc, FarFromTheOriginMatchesLmAboutTheMeans) {
  const QMap<QString, std::vector<double>> ref = ReadReference("far_mlr.txt");
  ASSERT_FALSE(ref.isEmpty());
  TDataTable t;
  FillTable(t, {ref["x1"], ref["x2"], ref["y"]});
  const TMLRSetup s = TakeMLRSetup(t, {1, 2}, 3, false, false);
  const TMLRResult r = CalcMLR(s);
  ASSERT_TRUE(r.Valid);
  EXPECT_FALSE(r.NearSingular);
  const double sigma = ref["sigma"][0];
  // Uncentred squares would be near 1e18, where neighbouring doubles lie 128 apart, so a spread of
  // a few units would vanish in them and these tolerances could not be met.
  EXPECT_NEAR(r.StdError, sigma, 1e-12 * sigma);
  for (size_t j = 0; j < 3; ++j) {
    EXPECT_NEAR(r.vecX[j], ref["coeffs"][j], 1e-12 * std::fabs(ref["coeffs"][j])) << j;
    EXPECT_NEAR(r.VecdX[j] * sigma, ref["stderr"][j], 1e-12 * ref["stderr"][j]) << j;
  }
  EXPECT_NEAR(r.RXY * r.RXY, ref["r2"][0], 1e-13);
  EXPECT_NEAR(r.FStatistic, ref["F"][0], 1e-11 * ref["F"][0]);
  for (size_t i = 0; i < 12; ++i) {
    // Near a billion doubles lie about 1.2e-7 apart. Residuals good to 1e-13 therefore cannot come
    // from subtracting rounded estimates of that size.
    EXPECT_NEAR(r.Residuals[i], ref["residuals"][i], 1e-13) << i;
    EXPECT_NEAR(r.CooksDist[i], ref["cooks"][i], 1e-12 * ref["cooks"][i]) << i;
  }
}

TEST(MLRCalc, ResidualsAreEstimateMinusActual) {
  TDataTable t;
  // The fitted line is -2 + 2x, so the last estimate is 8 and its residual 8 - 10 = -2.
  FillTable(t, {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 10}});
  const TMLRResult r = CalcMLR(TakeMLRSetup(t, {1}, 2, false, false));
  ASSERT_TRUE(r.Valid);
  EXPECT_LT(r.Residuals[4], 0);  // the actual 10 lies above its estimate
  EXPECT_NEAR(r.EstY[4] - 10, r.Residuals[4], 1e-12);
}

TEST(MLRCalc, TargetAsDescriptorFitsExactly) {
  TDataTable t;
  FillTable(t, {{1, 2, 3, 4, 5}, {2, 1, 4, 3, 6}});
  const TMLRCheck check = CheckMLRInput(t, {1, 2}, 2);
  EXPECT_TRUE(check.Passed());
  // The target among the descriptors is reported by a flag but is no error. The fit can then give
  // that column the coefficient 1 and the others 0.
  EXPECT_TRUE(check.TargetAmongDescriptors);
  const TMLRResult r = CalcMLR(TakeMLRSetup(t, {1, 2}, 2, false, false));
  ASSERT_TRUE(r.Valid);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(r.Residuals[size_t(i)], 0, 1e-12);
}

TEST(MLRCalc, ThroughOriginHasNoConstantColumn) {
  TDataTable t;
  FillTable(t, {{1, 2, 3, 4}, {2.1, 3.9, 6.2, 7.8}});
  const TMLRResult r = CalcMLR(TakeMLRSetup(t, {1}, 2, true, false));
  ASSERT_TRUE(r.Valid);
  EXPECT_EQ(r.ofs, 0);
  EXPECT_EQ(r.vecX.size(), 1u);
  // Nothing is lost to a mean, so the total degrees of freedom are all 4 rows and not 3.
  EXPECT_EQ(r.dftotal, 4);
  const MLRMod m = MLRModelOfResult(t, TakeMLRSetup(t, {1}, 2, true, false), r);
  EXPECT_EQ(GetMLRConstant(m), 0.0);
}

TEST(MLRCalc, DiscriminantValuesAreLowerFirst) {
  TDataTable t;
  FillTable(t, {{1, 2, 3, 4, 5, 6, 7, 8}, {2, 2, 5, 2, 5, 5, 2, 5}});
  const TMLRResult r = CalcMLR(TakeMLRSetup(t, {1}, 2, false, true));
  ASSERT_TRUE(r.Valid);
  EXPECT_EQ(r.DichoV1, 2);
  EXPECT_EQ(r.DichoV2, 5);
}

TEST(MLRCalc, DichotomyCountsOnlyCellsHoldingNumbers) {
  TDataTable t;
  FillTable(t, {{5, 2, 5, 7, 2}, {1, 1, 1, 1, 1}});
  // With the 7 counted, column 1 would hold three values; without it only 2 and 5 remain.
  t.SetCellState(1, 4, 2);  // the 7 is an empty cell
  bool complain = false;
  EXPECT_FALSE(MLRCalcAllowed(t, true, 1, 1, 0, complain));
  EXPECT_TRUE(complain);
  EXPECT_TRUE(MLRCalcAllowed(t, true, 1, 1, 1, complain));
  EXPECT_FALSE(complain);
  EXPECT_TRUE(MLRCalcAllowed(t, false, 1, 1, 2, complain));
  EXPECT_FALSE(MLRCalcAllowed(t, false, 0, 1, 2, complain));
}

TEST(MLRCalc, AnAbortedRunIsInvalid) {
  TDataTable t;
  FillTable(t, {{1, 2, 3, 4, 5}, {1, 3, 2, 5, 4}});
  // The flag is raised before the call, so CalcMLR has to respect one that is already set. It is
  // global and is lowered before the check, or later tests in the same process would be aborted
  // too.
  CalcAbort = true;
  const TMLRResult r = CalcMLR(TakeMLRSetup(t, {1}, 2, false, false));
  CalcAbort = false;
  EXPECT_FALSE(r.Valid);
}

// One input and the message expected for it; an empty error means that the check passes.
struct TCheckCase {
  const char *name;
  std::vector<int> descriptors;
  int target;
  std::vector<std::pair<int, int>> emptyCells;  // (column, row)
  const char *error;
  QStringList params;
};

class MLRInputCheck : public testing::TestWithParam<TCheckCase> {};

TEST_P(MLRInputCheck, GivesItsMessage) {
  const TCheckCase &c = GetParam();
  TDataTable t;
  FillTable(t, {{1, 2, 3, 4}, {2, 1, 4, 3}, {3, 1, 2, 5}, {5, 4, 3, 1}});
  for (auto [col, row] : c.emptyCells) t.SetCellState(col, row, 2);
  const TMLRCheck check = CheckMLRInput(t, c.descriptors, c.target);
  EXPECT_EQ(check.ErrorKey, QLatin1String(c.error));
  EXPECT_EQ(check.ErrorParams, c.params);
}

// A fit needs two rows more than descriptors: four rows allow 2, hence the parameters "2" and "3"
// when three are chosen, and one descriptor needs 3 rows. "Passes" and "RowsEmptyInBoth" sit
// exactly on that limit. In "OneObjectTwoDescriptors" column 1 alone is empty in three rows, yet
// the row count is reported and not the unequal cells, which fixes the order of the checks.
INSTANTIATE_TEST_SUITE_P(
    Cases, MLRInputCheck,
    testing::Values(
        TCheckCase{"NoDescriptor", {}, 4, {}, "MSG_MLR_NODESCRIPTOR", {}},
        TCheckCase{
            "FourObjectsThreeDescriptors", {1, 2, 3}, 4, {}, "MSG_MLR_TOOMANYVARS", {"2", "3"}},
        TCheckCase{"TwoObjectsOneDescriptor",
                   {1},
                   4,
                   {{1, 1}, {4, 1}, {1, 2}, {4, 2}},
                   "MSG_MLR_TOOFEWROWS",
                   {"2", "1", "3"}},
        TCheckCase{"OneObjectTwoDescriptors",
                   {1, 2},
                   4,
                   {{1, 1}, {1, 2}, {1, 3}},
                   "MSG_MLR_TOOFEWROWS",
                   {"1", "2", "4"}},
        TCheckCase{"NoTarget", {1}, 0, {}, "MSG_MLR_NOTARGET", {}},
        TCheckCase{
            "EmptyTargetBesideANumber", {1}, 4, {{4, 2}}, "MSG_MLR_NONEQUALROWS", {"r2", "v4"}},
        TCheckCase{
            "EmptyDescriptorBesideANumber", {2}, 4, {{2, 3}}, "MSG_MLR_NONEQUALROWS", {"r3", "v2"}},
        TCheckCase{"RowsEmptyInBoth", {1}, 4, {{1, 2}, {4, 2}}, "", {}},
        TCheckCase{"Passes", {1, 2}, 4, {}, "", {}}),
    RowName<TCheckCase>);

TEST(MLRCalc, RowsWithoutTargetKeepZeroEstimates) {
  TDataTable t;
  FillTable(t, {{1, 2, 3, 4, 5, 6}, {1.5, 2.1, 2.9, 4.2, 5.1, 5.8}});
  t.SetCellState(1, 3, 2);
  t.SetCellState(2, 3, 2);
  const TMLRSetup s = TakeMLRSetup(t, {1}, 2, false, false);
  // UsedRows holds row numbers from 1, while the result's vectors count from 0 and keep a place
  // for the skipped row: row 3 is index 2 below.
  EXPECT_EQ(s.UsedRows, (std::vector<int>{1, 2, 4, 5, 6}));
  EXPECT_EQ(s.TargetEmptyCells, 1);
  const TMLRResult r = CalcMLR(s);
  ASSERT_TRUE(r.Valid);
  EXPECT_FALSE(r.Used[2]);
  EXPECT_EQ(r.EstY[2], 0);
  EXPECT_EQ(r.CooksDist[2], 0);
}

}  // namespace

namespace {

TEST(MLRCalc, NearSingularDesignKeepsCooksDistancesOfTheFit) {
  TDataTable t;
  // The second descriptor is twice the first, so it adds nothing to the fit; the result stays
  // valid but is flagged.
  FillTable(t, {{1, 2, 3, 4, 5, 6}, {2, 4, 6, 8, 10, 12}, {1.1, 2.3, 2.8, 4.5, 4.9, 6.4}});
  const TMLRResult twice = CalcMLR(TakeMLRSetup(t, {1, 2}, 3, false, false));
  const TMLRResult once = CalcMLR(TakeMLRSetup(t, {1}, 3, false, false));
  ASSERT_TRUE(twice.Valid);
  EXPECT_TRUE(twice.NearSingular);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(twice.EstY[i], once.EstY[i], 1e-9);
    // The same leverages; k + 1 and the residual mean square count the descriptors chosen.
    EXPECT_NEAR(twice.CooksDist[i] * 4, once.CooksDist[i] * 2, 1e-9) << i;
  }
}

}  // namespace
