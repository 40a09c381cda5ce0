// The worked examples of the regression and component pages: every number an example gives is
// the text that the window's own calculation prints for the bundled sample data (the numbers
// recomputed with numpy agree).
#include "matrix/matrix.h"
#include "regression/mlrcalc.h"
#include "regression/mlrreport.h"
#include "regression/pcacalc.h"
#include "regression/pcrcalc.h"
#include "regression/plscalc.h"
#include "regression/varselcalc.h"
#include "shell/commdata.h"

#include "regressionfixture.h"
#include "tests/common/helpexamples.h"
#include "tests/common/rowname.h"

#include "datatable/grid/gridtext.h"
#include "foundation/formatting.h"

namespace helpexamples {

constexpr int Alcohol = 1, Proline = 13, TotalPhenols = 6, Flavanoids = 7, Proanthocyanins = 9,
              OD280 = 12, Measured = 13;

// The report of the fit of Target on Columns (the discriminant mode for a 0/1 target).
QString MLRExampleReport(const std::vector<int> &columns, int Target, bool Discriminant) {
  TDataTable data;
  EXPECT_TRUE(LoadWineWithCultivarOne(data));
  const TMLRSetup setup = TakeMLRSetup(data, columns, Target, false, Discriminant);
  const TMLRResult result = CalcMLR(setup);
  TMLRReportNames names;
  names.TargetName = data.ColName(Target);
  for (int c : columns) names.DescriptorNames.push_back(data.ColName(c));
  for (int r = 1; r <= data.NrOfRows(); ++r) names.RowNames.push_back(data.RowName(r));
  return MLRReport(setup, result, names, MakeReportTexts([](const QString &Key) { return Key; }));
}

// Flavanoids on Total phenols, OD280/OD315 and Proanthocyanins.
QStringList MLRNumbers() {
  const QString report =
      MLRExampleReport({TotalPhenols, OD280, Proanthocyanins}, Flavanoids, false);
  const auto field = [&](const char *Label) {
    return Captured(report, QLatin1String(Label) + QStringLiteral(" \\.+: (.*)$")).trimmed();
  };
  // A coefficient line: number, name, value, "+/-", standard error, t, p.
  const auto coefficient = [&](const char *Name, int Field) {
    return Captured(report, QStringLiteral("^\\s+\\S+\\s+") + QLatin1String(Name) +
                                QStringLiteral("\\S*\\s+(.*)$"))
        .split(u' ', Qt::SkipEmptyParts)
        .value(Field);
  };
  return {field("Quality of Fit"),
          field("Adjusted Quality of Fit"),
          field("Standard Dev. of Residuals"),
          field("F-Statistic"),
          coefficient("Total phenol", 0),
          coefficient("Total phenol", 3),
          coefficient("OD280/OD315", 0),
          coefficient("OD280/OD315", 3),
          coefficient("Proanthocyan", 0),
          coefficient("Proanthocyan", 3),
          coefficient("INTERCEPT", 0),
          Captured(report, "Durbin-Watson Statistic: (\\S+)")};
}

// The estimate of row 1 as the applied model appends it: the report's estimate, shown by the
// data editor with its 3 decimals.
QStringList AppliedEstimate() {
  const QString report =
      MLRExampleReport({TotalPhenols, OD280, Proanthocyanins}, Flavanoids, false);
  const QString estimate = Captured(report, "^\\s+1 W001\\s+\\S+\\s+(\\S+)");
  return {FormatGridNumber(estimate.toDouble(), 1, 3)};
}

// The fit chart's r-sqr of Flavanoids on the first 1, 2, 3, 5 and 12 components of the other
// measured columns, standardized.
QStringList PCRNumbers() {
  TDataTable data;
  EXPECT_TRUE(LoadWineWithCultivarOne(data));
  TPCARun run;
  for (int c = 1; c <= Measured; ++c)
    if (c != Flavanoids) run.Columns.push_back(c);
  EXPECT_TRUE(CalcPCARun(PCAWorkMatrix(data, run.Columns), run));
  TMatrix scores;
  const TPCRInput in = PCRInputOf(data, run, Flavanoids, scores);
  QStringList printed;
  for (int k : {1, 2, 3, 5, 12}) {
    const TPCRResult fit = CalcPCR(in, k);
    printed << strff(fit.RXY * fit.RXY, 1, 6);
  }
  return printed;
}

// The two-class discriminant of the Barolo wines by Alcohol, Proline and Flavanoids.
QStringList DiscriminantNumbers() {
  const QString report = MLRExampleReport({Alcohol, Proline, Flavanoids}, WineCultivarOne, true);
  return {Captured(report, "^AUC \\.+: (\\S+)")};
}

// The explained variance of the 13 measured columns: the shares of PC-1 and PC-2, then the
// cumulative shares of the summary rows Rows (from 1).
QStringList PCANumbers(int Scaling, const std::vector<int> &Rows) {
  TDataTable data;
  EXPECT_TRUE(LoadWineWithCultivarOne(data));
  TPCARun run;
  for (int c = 1; c <= Measured; ++c) run.Columns.push_back(c);
  run.Scaling = Scaling;
  EXPECT_TRUE(CalcPCARun(PCAWorkMatrix(data, run.Columns), run));
  InstallPCARun(std::move(run));
  const std::vector<TPCASummaryRow> summary = PCASummaryRows();
  PCAValid = false;  // no analysis is left behind for the other tests
  QStringList printed;
  printed << summary[0].Share.trimmed() << summary[1].Share.trimmed();
  for (int r : Rows) printed << summary[r - 1].Cumulative.trimmed();
  return printed;
}

// The factor summary of Flavanoids on the other 12 measured columns, standardized.
QStringList PLSNumbers() {
  TDataTable data;
  EXPECT_TRUE(LoadWineWithCultivarOne(data));
  std::vector<int> predictors;
  for (int c = 1; c <= Measured; ++c)
    if (c != Flavanoids) predictors.push_back(c);
  const TPLSSetup setup = TakePLSSetup(data, predictors, {Flavanoids}, 4, scmStandardize, false);
  const TPLSResult result = CalcPLS(setup);
  const std::vector<TFactorSummaryRow> rows = FactorSummary(*result.Model, 4);
  return {rows[0].PctX.trimmed(), rows[0].PctY.trimmed(), rows[1].CumY.trimmed(),
          rows[2].CumY.trimmed(), rows[3].CumY.trimmed()};
}

// The r2 the model tab of the applicator shows for the saved model of the MLR example.
QStringList SavedModelNumbers() {
  TDataTable data;
  EXPECT_TRUE(LoadWineWithCultivarOne(data));
  const TMLRSetup setup =
      TakeMLRSetup(data, {TotalPhenols, OD280, Proanthocyanins}, Flavanoids, false, false);
  const MLRMod model = MLRModelOfResult(data, setup, CalcMLR(setup));
  return {GetMLRTargetName(model), SigDigStr(model.RSqr, 10, 5, true)};
}

// Forward selection for Flavanoids by RMS, Cultivar excluded: the first two variables and the r2
// of the first step as the list shows it.
QStringList ForwardSelectionNumbers() {
  TDataTable data;
  EXPECT_TRUE(LoadWineWithCultivarOne(data));
  std::vector<bool> excluded(size_t(data.NrOfColumns()), false);
  for (int c : {Flavanoids, 14, 15}) excluded[size_t(c - 1)] = true;
  const TVarSelProblem problem = VarSelProblemOf(data, Flavanoids, {}, excluded, false);
  bool aborted = false;
  const std::vector<TVarSelRow> rows = RunVarSelSearch(problem, vssForward, 0, 0, {}, aborted);
  if (rows.size() < 2) return {QStringLiteral("fewer than two steps")};
  return {data.ColName(rows[0].Columns.back()), rows[0].Cells.value(6).trimmed(),
          data.ColName(rows[1].Columns.back())};
}

INSTANTIATE_TEST_SUITE_P(
    Pages, HelpExamples,
    testing::Values(
        TExampleRow{"MultipleRegression", "mlr_calc_model",
                    "Quality of Fit {}, Adjusted Quality of Fit {}, Standard Dev. of Residuals {}, "
                    "F-Statistic {}; the coefficients are {} (t = {}), {} (t = {}), {} (t = {}) "
                    "and the intercept {}. The Durbin-Watson statistic, {},",
                    MLRNumbers},
        TExampleRow{"Components", "pca_ui",
                    "the first two components hold {} % and {} % of the variance ({} % "
                    "together), the first five {} %.",
                    [] {
                      return PCANumbers(pcaStandardize, {2, 5});
                    }},
        TExampleRow{"TourComponents", "guided_tour",
                    "the first two components explain {} % and {} % of the variance.",
                    [] { return PCANumbers(pcaStandardize, {}); }},
        TExampleRow{"AppliedRegression", "mlr_apply_model",
                    "0.86473·2.80 + 0.46486·3.92 + 0.26067·2.29 − 1.58415 = {} (as the data "
                    "editor shows it, with three decimals).",
                    AppliedEstimate},
        TExampleRow{"ComponentRegression", "pcr",
                    "With 1 PC the fit chart reads r-sqr = {}; the second component adds almost "
                    "nothing ({}), the third raises it to {}, five give {} and all twelve {} —",
                    PCRNumbers},
        TExampleRow{"TwoClassDiscriminant", "lda_calc_model",
                    "Alcohol, Proline and Flavanoids as descriptors: the AUC is {} —",
                    DiscriminantNumbers},
        TExampleRow{"PartialLeastSquares", "pls_create_model",
                    "Factor 1 explains {} % of X and {} % of Y; two factors explain {} % of Y, "
                    "three {} %, four {} %",
                    PLSNumbers},
        TExampleRow{"ComponentsUnscaled", "pca_ui", "With \"no scaling\" PC-1 would hold {} %",
                    [] { return PCANumbers(pcaNoScaling, {}).mid(0, 1); }},
        TExampleRow{"SavedModel", "loading_mlb_files",
                    "after loading the Model tab shows the target {}, r2 {} and the three "
                    "variables with their coefficients.",
                    SavedModelNumbers},
        TExampleRow{"ForwardSelection", "mlr_variable_selection",
                    "Forward Selection with the criterion RMS and Start: {} enters first (r2 {}, "
                    "as in the [simple regression](simple_regression.md)), then {}.",
                    ForwardSelectionNumbers}),
    RowName<TExampleRow>);

}  // namespace helpexamples
