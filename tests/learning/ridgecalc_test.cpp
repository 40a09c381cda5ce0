// The ridge calculation, its trace and cross validation and its stored model against
// scikit-learn, numpy, statsmodels and scipy (data/gen_ridge.py), and the input check's cases.
#include "learning/ridgecalc.h"

#include "datatable/datatable.h"
#include "foundation/random.h"
#include "regression/mlbfile.h"
#include "tests/regression/regressionfixture.h"
#include "tests/common/testpaths.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>

namespace {

// Fits ridge models from a TMLRSetup and holds the results against reference vectors looked up by
// key. Small builders fill a table with the wine, collinear or Longley data and take the setup
// from it; CalcRidge, RidgeTrace or RidgeCrossValidate runs on that setup, and ExpectClose
// compares most vectors. The RidgeModes cases run once standardized and once raw, and the mode's
// tag selects both the reference keys and the golden model. Stored-model cases pass the result
// through a file before checking it. The main reference map is read once, on first use, and shared
// by the cases.
const QMap<QString, std::vector<double>> &RidgeRef() {
  static const QMap<QString, std::vector<double>> ref = ReadReference("ridge_ref.txt");
  return ref;
}

// QMap::value yields an empty vector for an absent key, so the expectation names the key and a
// misspelt one is not mistaken for a wrong calculation.
std::vector<double> RidgeRefOf(const char *Name) {
  const std::vector<double> v = RidgeRef().value(QLatin1String(Name));
  EXPECT_FALSE(v.empty()) << Name;
  return v;
}

// The tolerance is relative above magnitude one and absolute below it: with RelTol 1e-9 an
// expected 1000 allows 1e-6, an expected 0.001 allows 1e-9. A size mismatch leaves only this
// helper; the calling test goes on.
void ExpectClose(const std::vector<double> &Actual, const std::vector<double> &Expected,
                 double RelTol, const char *What) {
  ASSERT_EQ(Actual.size(), Expected.size()) << What;
  for (size_t i = 0; i < Actual.size(); ++i)
    EXPECT_NEAR(Actual[i], Expected[i], RelTol * std::max(1.0, std::fabs(Expected[i])))
        << What << " [" << i << "]";
}

// The table ends with this function, so a case that also needs its names or cells loads the table
// itself and takes the setup there.
TMLRSetup WineSetup(bool Standardized) {
  TDataTable table;
  EXPECT_TRUE(LoadWineWithCultivarOne(table));
  return TakeMLRSetup(table, WineDescriptors, WineProline, Standardized, false);
}

// Columns are numbered from one: the first three are descriptors, the fourth is the target. The
// caller owns the table and may go on using it.
TMLRSetup CollinearSetup(TDataTable &Table) {
  FillTable(Table, {RidgeRefOf("collinear_x1"), RidgeRefOf("collinear_x2"),
                    RidgeRefOf("collinear_x3"), RidgeRefOf("collinear_y")});
  return TakeMLRSetup(Table, {1, 2, 3}, 4, false, false);
}

// Tag is spliced into names, so "std" leads to the key "wine_std_coeffs" and to the file
// ridge_wine_std.mlb; renaming it means renaming those too.
struct TModeCase {
  const char *Tag;
  bool Standardized;
};

class RidgeModes : public testing::TestWithParam<TModeCase> {};

TEST_P(RidgeModes, FitMatchesSklearnAndStatsmodels) {
  const TModeCase c = GetParam();
  const std::string tag = std::string("wine_") + c.Tag;
  const auto ref = [&](const char *what) { return RidgeRefOf((tag + what).c_str()); };
  const TMLRSetup setup = WineSetup(c.Standardized);
  const TRidgeResult r = CalcRidge(setup, 0.1);
  ASSERT_TRUE(r.Valid);
  EXPECT_EQ(r.ofs, 1);  // both modes fit a constant
  ExpectClose(r.vecX, ref("_coeffs"), 1e-9, "coefficients");
  ExpectClose(r.EstY, ref("_est"), 1e-9, "estimates");
  ExpectClose(r.CooksDist, ref("_cooks"), 1e-7, "Cook's distances");
  // F has no upper bound and gets a relative tolerance. Durbin-Watson lies between 0 and 4 and r2
  // between 0 and 1, so fixed ones do there. RXY is squared first, which leaves its sign
  // unchecked.
  EXPECT_NEAR(r.FStatistic, ref("_F")[0], 1e-7 * ref("_F")[0]);
  EXPECT_NEAR(r.DurbinWatson, ref("_dw")[0], 1e-9);
  EXPECT_NEAR(r.RXY * r.RXY, ref("_r2")[0], 1e-10);
  // The residuals are taken about the means: the estimate less the target, within the rounding of
  // the estimate.
  for (size_t i = 0; i < setup.UsedRows.size(); ++i) {
    // Two index systems meet here: UsedRows holds table rows counted from one, Residuals and EstY
    // are indexed by table row from zero, and setup.Y by position among the used rows. If
    // UsedRows[i] is 5, the estimate is EstY[4] but the target is still Y[i].
    const size_t row = size_t(setup.UsedRows[i] - 1);
    EXPECT_NEAR(r.Residuals[row], r.EstY[row] - setup.Y[i], 1e-15 * std::fabs(r.EstY[row]));
  }
}

TEST_P(RidgeModes, TraceMatchesSklearnAndScipyAtEveryLambda) {
  const TModeCase c = GetParam();
  const std::string tag = std::string("wine_") + c.Tag;
  const std::vector<TRidgeTracePoint> trace = RidgeTrace(WineSetup(c.Standardized), 3);
  const std::vector<double> coeffs = RidgeRefOf((tag + "_trace_coeffs").c_str());
  const std::vector<double> pvalues = RidgeRefOf((tag + "_trace_p").c_str());
  // The reference is one flat list with four coefficients per lambda, so point k owns entries 4k
  // to 4k+3. The loop below flattens the trace in the same order.
  ASSERT_EQ(trace.size() * 4, coeffs.size());
  std::vector<double> b, p;
  for (const TRidgeTracePoint &t : trace) {
    ASSERT_TRUE(t.Ok);
    b.insert(b.end(), t.Coeffs.begin(), t.Coeffs.end());
    p.insert(p.end(), t.PValues.begin(), t.PValues.end());
  }
  ExpectClose(b, coeffs, 1e-9, "trace coefficients");
  // P values can span many powers of ten, so their logarithms are compared; 1e-4 in log10 is a
  // relative difference of about 0.023 %.
  for (size_t i = 0; i < p.size(); ++i)
    EXPECT_NEAR(std::log10(p[i]), std::log10(pvalues[i]), 1e-4) << i;
}

INSTANTIATE_TEST_SUITE_P(Both, RidgeModes,
                         testing::Values(TModeCase{"std", true}, TModeCase{"raw", false}),
                         [](const auto &info) { return std::string(info.param.Tag); });

TEST(RidgeCalc, LambdaZeroIsLeastSquaresOfTheStandardizedProblem) {
  const TRidgeResult r = CalcRidge(WineSetup(true), 0.0);
  ASSERT_TRUE(r.Valid);
  ExpectClose(r.vecX, RidgeRefOf("wine_ols_coeffs"), 1e-9, "OLS coefficients");
}

// At lambda 0 the raw mode is least squares with a constant: its leverages and so its Cook's
// distances are the regression window's and statsmodels' (a leverage without the constant
// column put them up to 60 % low and reordered the most influential rows).
// The standardized mode fits the constant as the target's mean: its mean square takes that
// degree of freedom too, so both modes give the same distances.
TEST(RidgeCalc, LambdaZeroGivesTheCooksDistancesOfLeastSquares) {
  // One raw regression serves as yardstick for both modes, because without a penalty the scaling
  // of the descriptors changes neither estimates nor leverages.
  const TMLRResult mlr = CalcMLR(WineSetup(false));
  ASSERT_TRUE(mlr.Valid);
  for (bool standardized : {false, true}) {
    const TRidgeResult r = CalcRidge(WineSetup(standardized), 0.0);
    ASSERT_TRUE(r.Valid) << standardized;
    // The program's own regression is matched more tightly than the outside reference, but only
    // the latter would notice an error that both calculations share.
    ExpectClose(r.CooksDist, mlr.CooksDist, 1e-9, "regression window");
    ExpectClose(r.CooksDist, RidgeRefOf("wine_ols_cooks"), 1e-7, "statsmodels");
  }
}

// Longley: 16 rows, six descriptors on large offsets.
TEST(RidgeCalc, LambdaZeroGivesTheCooksDistancesOfLeastSquaresOnLongley) {
  QMap<QString, std::vector<double>> ref;
  TDataTable t;
  ASSERT_TRUE(LoadLongley(t, ref));
  for (bool standardized : {false, true}) {
    const TRidgeResult r = CalcRidge(TakeMLRSetup(t, {1, 2, 3, 4, 5, 6}, 7, standardized, false), 0);
    ASSERT_TRUE(r.Valid) << standardized;
    ExpectClose(r.CooksDist, RidgeRefOf("longley_ols_cooks"), 1e-7, "statsmodels");
  }
}

// Descriptors and target about a billion with spreads of a few units (the regression tests'
// gen_far_mlr.R, R's lm about the means): at lambda 0 both modes are least squares, their
// residuals and t values those of lm, and the raw mode's constant with its standard error too.
TEST(RidgeCalc, LambdaZeroFarFromTheOriginIsLmAboutTheMeans) {
  const QMap<QString, std::vector<double>> ref = ReadReference("../../regression/data/far_mlr.txt");
  ASSERT_FALSE(ref.isEmpty());
  TDataTable t;
  FillTable(t, {ref["x1"], ref["x2"], ref["y"]});
  const std::vector<double> &b = ref["coeffs"], &se = ref["stderr"];
  for (const bool standardized : {false, true}) {
    const TMLRSetup s = TakeMLRSetup(t, {1, 2}, 3, standardized, false);
    const TRidgeResult r = CalcRidge(s, 0);
    ASSERT_TRUE(r.Valid) << standardized;
    // RidgeCoeffTest counts descriptors from zero, and b and se keep the constant last, at index
    // 2. The tolerance carries the sign of b[j], so the reference slopes must be positive.
    for (int j = 0; j < 2; ++j)
      EXPECT_NEAR(RidgeCoeffTest(s, r, j).t, b[j] / se[j], 1e-11 * b[j] / se[j]) << j;
    // Near a billion neighbouring doubles are about 1.2e-7 apart, so an estimate less a target at
    // full size could not meet 1e-12; the residuals have to come from centred values.
    for (size_t i = 0; i < 12; ++i)
      EXPECT_NEAR(r.Residuals[i], ref["residuals"][i], 1e-12) << standardized << " " << i;
    // The standardized mode's constant is the mean of the targets and not lm's intercept, so the
    // constant is compared in the raw mode only.
    if (standardized) continue;
    EXPECT_NEAR(r.vecX[2], b[2], 1e-12 * std::fabs(b[2]));
    EXPECT_NEAR(r.VecdX[2] * r.StdError, se[2], 1e-12 * se[2]);
  }
}

TEST(RidgeCalc, CollinearDataAgainstSklearn) {
  TDataTable table;
  const TRidgeResult r = CalcRidge(CollinearSetup(table), 0.05);
  ASSERT_TRUE(r.Valid);
  // Coefficients get a wider tolerance than estimates: with nearly collinear columns they react
  // far more to rounding than the fitted values do.
  ExpectClose(r.vecX, RidgeRefOf("collinear_raw_coeffs"), 1e-8, "coefficients");
  ExpectClose(r.EstY, RidgeRefOf("collinear_raw_est"), 1e-9, "estimates");
}

TEST(RidgeCalc, ConstantOfTheStandardizedModeIsTheMeanOfTheUsedTargets) {
  TDataTable table;
  FillTable(table, {{1, 2, 3, 4, 5, 6}, {2, 1, 4, 3, 6, 7}, {3, 5, 4, 8, 9, 0}});
  // Row 6 is marked in all three columns and drops out of the fit. The constant is then 29 / 5 =
  // 5.8; with the row's target of 0 counted it would be 29 / 6, about 4.83.
  table.SetCellState(3, 6, 0x01);
  table.SetCellState(1, 6, 0x01);
  table.SetCellState(2, 6, 0x01);
  const TRidgeResult r = CalcRidge(TakeMLRSetup(table, {1, 2}, 3, true, false), 0.3);
  ASSERT_TRUE(r.Valid);
  EXPECT_DOUBLE_EQ(r.vecX[2], (3 + 5 + 4 + 8 + 9) / 5.0);
  EXPECT_FALSE(r.Used[5]);
  // Result vectors keep the table's length, so an unused row still has its place and holds zeros
  // there.
  EXPECT_EQ(r.EstY[5], 0.0);
  EXPECT_EQ(r.CooksDist[5], 0.0);
}

TEST(RidgeGrid, IsThe157ValuesOfTheTranscription) {
  ExpectClose(RidgeLambdaGrid(), RidgeRefOf("grid"), 1e-15, "grid");
  EXPECT_EQ(RidgeLambdaGrid().size(), 157u);
}

TEST(RidgeTrace, DoesNotDependOnTheNumberOfThreads) {
  TDataTable table;
  const TMLRSetup setup = CollinearSetup(table);
  const auto one = RidgeTrace(setup, 1), many = RidgeTrace(setup, 8);
  ASSERT_EQ(one.size(), many.size());
  for (size_t k = 0; k < one.size(); ++k) {
    // Exact equality is intended: the thread count may change who computes a point, but not one
    // bit of it.
    EXPECT_EQ(one[k].Coeffs, many[k].Coeffs);
    EXPECT_EQ(one[k].PValues, many[k].PValues);
  }
}

TEST(RidgeCrossValidation, LeaveOneOutMatchesSklearnAtEveryLambda) {
  TDataTable table;
  const TMLRSetup setup = CollinearSetup(table);
  const std::vector<double> expected = RidgeRefOf("collinear_cv");
  ASSERT_EQ(expected.size(), RidgeLambdaGrid().size());
  for (size_t k = 0; k < expected.size(); ++k) {
    // The third argument is the number of objects left out, the fourth the number of runs. Leaving
    // out one object involves no random choice, so five requested runs give a single RMSEP and a
    // deviation of 0.
    const TRidgeCVPoint point = RidgeCrossValidate(setup, RidgeLambdaGrid()[k], 1, 5);
    ASSERT_EQ(point.RMSEPs.size(), 1u);
    EXPECT_NEAR(point.Mean, expected[k], 1e-9 * expected[k]) << k;
    EXPECT_EQ(point.StdDev, 0.0);
  }
}

TEST(RidgeCrossValidation, DeviationNeedsThreeRunsAndAbortStopsWithinARun) {
  TDataTable table;
  const TMLRSetup setup = CollinearSetup(table);
  // Groups of three are drawn at random, so a fixed seed makes the positive deviation below
  // repeatable.
  SetRandSeed(75);
  EXPECT_EQ(RidgeCrossValidate(setup, 0.1, 3, 2).StdDev, 0.0);
  EXPECT_GT(RidgeCrossValidate(setup, 0.1, 3, 4).StdDev, 0.0);
  // The abort is asked before every run and after every test object: one that comes early in
  // the third run drops that run and keeps the two done.
  int perRun = 0;
  // This callback never aborts; it only counts how often one complete run asks.
  RidgeCrossValidate(setup, 0.1, 3, 1, [&] { return ++perRun < 0; });
  int asked = 0;
  // If a run asks 21 times, calls 1 to 42 belong to two full runs, call 43 comes before the third
  // and call 44, the first to answer true, falls inside it.
  const TRidgeCVPoint aborted =
      RidgeCrossValidate(setup, 0.1, 3, 10, [&] { return ++asked > 2 * perRun + 1; });
  EXPECT_EQ(aborted.RMSEPs.size(), 2u);
}

// Estimates by the applicator's formula from a stored model.
double Apply(const MLRMod &m, const TDataTable &Data, const std::vector<int> &Columns, int Row) {
  double est = GetMLRConstant(m);
  for (int i = 1; i <= m.NrVars; ++i) {
    double x = Data.Elem(Columns[size_t(i - 1)], Row);
    // Standardized coefficients expect standardized values: with a stored mean of 10 and variance
    // of 4, a cell of 14 enters as 2. Raw coefficients take the cell as it is.
    if (m.StdCoeffs != 0) {
      double mean = 0, var = 1;
      GetMLRVarMeanVar(m, i, mean, var);
      x = (x - mean) / std::sqrt(var);
    }
    est += GetMLRCoeff(m, i) * x;
  }
  return est;
}

// Going through a file makes the callers' checks cover writing and reading too. The temporary
// folder vanishes on return, so the model must be read before that.
MLRMod StoredAndRead(const MLRMod &Model) {
  QTemporaryDir dir;
  QString error;
  EXPECT_TRUE(SaveMLRModel(Model, dir.filePath("m.mlb"), error)) << error.toStdString();
  MLRMod read;
  EXPECT_TRUE(LoadMLRModel(read, dir.filePath("m.mlb")));
  return read;
}

TEST_P(RidgeModes, StoredModelMatchesTheGoldenFile) {
  const TModeCase c = GetParam();
  TDataTable table;
  ASSERT_TRUE(LoadWineWithCultivarOne(table));
  const TMLRSetup setup = TakeMLRSetup(table, WineDescriptors, WineProline, c.Standardized, false);
  const TRidgeResult r = CalcRidge(setup, 0.1);
  ASSERT_TRUE(r.Valid);
  const MLRMod saved = StoredAndRead(RidgeModelOfResult(table, setup, r));
  MLRMod golden;
  ASSERT_TRUE(LoadMLRModel(
      golden, (VareloTestData() + QStringLiteral("/ridge_wine_%1.mlb")).arg(QLatin1String(c.Tag))));
  EXPECT_EQ(saved.NrVars, golden.NrVars);
  EXPECT_EQ(saved.NrObj, golden.NrObj);
  EXPECT_EQ(saved.Lambda, 0.1);
  EXPECT_EQ(saved.StdCoeffs, golden.StdCoeffs);
  EXPECT_FALSE(saved.IsLDA);
  for (auto [a, b] : {std::pair{saved.RSqr, golden.RSqr},
                      {saved.StdDev, golden.StdDev},
                      {saved.FStat, golden.FStat}})
    EXPECT_NEAR(a, b, 1e-8 * std::fabs(b));
  ExpectClose(saved.Coeffs, golden.Coeffs, 1e-9, "coefficients");
  // The loop includes NrVars itself, since names and statistics have one entry more than there are
  // descriptors.
  for (int i = 0; i <= saved.NrVars; ++i) {
    EXPECT_EQ(saved.VarNames[size_t(i)], golden.VarNames[size_t(i)]);
    ExpectClose({saved.VarStats[size_t(i)].begin(), saved.VarStats[size_t(i)].end()},
                {golden.VarStats[size_t(i)].begin(), golden.VarStats[size_t(i)].end()}, 1e-9,
                "statistics");
  }
}

TEST_P(RidgeModes, AppliedModelReproducesTheEstimatesAlsoWithAnOrdinalDescriptor) {
  const TModeCase c = GetParam();
  TDataTable table;
  ASSERT_TRUE(LoadWineWithCultivarOne(table));
  // The scale type is changed before the setup and the model are taken from the table, so both see
  // the ordinal descriptor.
  table.SetMScaleType(WineDescriptors[1], stOrdinal);
  const TMLRSetup setup = TakeMLRSetup(table, WineDescriptors, WineProline, c.Standardized, false);
  const TRidgeResult r = CalcRidge(setup, 0.1);
  ASSERT_TRUE(r.Valid);
  const MLRMod saved = StoredAndRead(RidgeModelOfResult(table, setup, r));
  for (int row = 1; row <= table.NrOfRows(); ++row)
    EXPECT_NEAR(Apply(saved, table, WineDescriptors, row), r.EstY[size_t(row - 1)], 1e-8) << row;
}

}  // namespace
