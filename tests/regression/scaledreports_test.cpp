// The reports and result lists of the PCA, PCR, PLS and variable selection on data scaled by 1e-4
// and 1e4: every number shows at least four significant digits.
#include "datatable/datatable.h"
#include "foundation/random.h"
#include "matrix/matrix.h"
#include "regression/pcacalc.h"
#include "regression/pcareport.h"
#include "regression/pcrcalc.h"
#include "regression/plscalc.h"
#include "regression/plsclassif.h"
#include "regression/plscrossval.h"
#include "regression/varselcalc.h"
#include "regression/varselreport.h"
#include "regressionfixture.h"
#include "shell/componentprojection.h"
#include "tests/common/reportdigits.h"
#include "tests/common/rowname.h"

#include <atomic>
#include <cmath>

namespace {

// 30 rows: three descriptors, a noisy target near a plane in them (no p value underflows to 0), a
// 0/1 class; all but the class multiplied by Scale.
void FillScaledRegressionTable(TDataTable &Table, double Scale) {
  std::vector<std::vector<double>> cols(5);
  for (int i = 1; i <= 30; ++i) {
    const double a = std::cos(0.9 * i), b = std::sin(1.3 * i);
    cols[0].push_back(Scale * i);
    cols[1].push_back(Scale * a);
    cols[2].push_back(Scale * b);
    // A plane in the three descriptors plus 3 * sin(1.7 * i) as the noise. Scale multiplies the
    // whole sum, so the fit stays the same and only the size of the numbers changes.
    cols[3].push_back(Scale * (2 + 0.5 * i - 0.3 * a + 0.1 * b + 3 * std::sin(1.7 * i)));
    // The class is taken from the unscaled values and is the same for each Scale; the added sine
    // keeps it from depending on the second descriptor alone.
    cols[4].push_back(double(a + 0.2 * std::sin(2.3 * i) > 0));
  }
  FillTable(Table, cols);
}

// The covariances of the three descriptors.
TPCARun ScaledComponents(const TDataTable &T) {
  TPCARun run;
  run.Columns = {1, 2, 3};
  // Centering leaves the spread as it is, so the eigenvalues change with the square of the scale:
  // by 1e-8 for 1e-4 and by 1e8 for 1e4. Standardized columns would hide the scale from the
  // report.
  run.Scaling = pcaMeanCentering;
  // An ASSERT cannot be used here, because it returns without a value.
  EXPECT_TRUE(CalcPCARun(PCAWorkMatrix(T, run.Columns), run));
  return run;
}

QStringList ScaledPCALines(const TDataTable &T) {
  TPCARun run = ScaledComponents(T);
  TMatrix scores;
  ProjectOntoLoadings(*T.NumericData(), scores, run.Scaling, run.Eigen, run.Columns);
  TPCAReportInput in;
  in.Eigen = &run.Eigen;
  in.VarNames = {QStringLiteral("x1"), QStringLiteral("x2"), QStringLiteral("x3")};
  for (int r = 1; r <= T.NrOfRows(); ++r) in.RowNames.push_back(T.RowName(r));
  in.Scores = &scores;
  QStringList lines = CreatePCAProtocString(in, u' ', u'.').split(QStringLiteral("\r\n"));
  // The run is moved away, so this has to follow the report, whose input points to run.Eigen.
  // PCASummaryRows takes no argument and reads the installed run, so it has to come after.
  InstallPCARun(std::move(run));
  for (const TPCASummaryRow &row : PCASummaryRows())
    lines << row.Number + u' ' + row.Share + u' ' + row.Cumulative;
  return lines;
}

QStringList ScaledPCRLines(const TDataTable &T) {
  // Declared before the input, which refers to it and is used until the report is written.
  TMatrix scores;
  const TPCRInput in = PCRInputOf(T, ScaledComponents(T), 4, scores);
  TPCRReportNames names;
  names.TargetColumn = 4;
  names.Columns = {1, 2, 3};
  names.ColumnNames = {"x1", "x2", "x3"};
  return PCRReport(in, CalcPCR(in, 2), names, TReportTexts()).split(QStringLiteral("\r\n"));
}

QStringList ScaledPLSLines(const TDataTable &T) {
  const TPLSSetup setup = TakePLSSetup(T, {1, 2, 3}, {4}, 2, scmCenter, false);
  const TPLSResult r = CalcPLS(setup);
  QStringList lines = PLSProtocol(*r.Model, QString(), QString()).split(QStringLiteral("\r\n"));
  // The rows of the summary list are added to the protocol, so the digits of both are checked.
  for (const TFactorSummaryRow &row : FactorSummary(*r.Model, 2))
    lines << row.Factor + u' ' + row.PctX + u' ' + row.CumX + u' ' + row.PctY + u' ' + row.CumY;
  return lines;
}

// Chooses the response, the class in column 5 or the target in column 4. As a template argument
// the choice leaves both variants with the same signature as the other report functions, so they
// fit the table of cases.
template <bool Discriminant>
QStringList ScaledCrossValidationLines(const TDataTable &T) {
  SetRandSeed(11);
  const TPLSSetup setup =
      TakePLSSetup(T, {1, 2, 3}, {Discriminant ? 5 : 4}, 1, scmCenter, Discriminant);
  // Four repetitions, because below three the factor line shows a dash in place of a deviation and
  // there would be no digits to check.
  const TCvdSettings s{5, 4, 1, 3, 30};  // test size, repetitions, first factor, sizes
  auto model = NewPLSModel(setup);
  TPLSCrossValidation cv(s, 1);
  QStringList lines;
  // Has to be set before the run, which reports each finished factor through it.
  cv.OnFactorDone = [&](const TCvdListRow &row, bool) { lines << CvdProtocolFactorLine(row); };
  std::atomic<bool> abort{false};
  cv.Run(*model, abort);
  const auto same = [](const QString &key) { return key; };
  return lines + CvdProtocolTail(same, cv, {QStringLiteral("y")}, Discriminant);
}

QStringList ScaledPLSDAMetricLines(const TDataTable &T) {
  // Only the descriptors carry the scale here; the response is the 0/1 class.
  const TPLSResult r = CalcPLS(TakePLSSetup(T, {1, 2, 3}, {5}, 2, scmCenter, true));
  TDoubleArray actual;
  for (int i = 1; i <= T.NrOfRows(); ++i) actual.push_back(T.Elem(5, i));
  return MetricsTexts(PLSMetrics(actual, r.YHat[0]));
}

QStringList ScaledVarSelLines(const TDataTable &T) {
  std::vector<bool> excluded(5, false);
  // The flags count from 0: this takes out columns 4 and 5, the target and the class, and leaves
  // the three descriptors to the search.
  excluded[3] = excluded[4] = true;
  const TVarSelProblem p = VarSelProblemOf(T, 4, {}, excluded, false);
  bool aborted = false;
  const std::vector<TVarSelRow> rows = RunVarSelSearch(p, vssForward, 0, 0.02, {}, aborted);
  const TReportTexts tr;
  const std::vector<QString> names = {"x1", "x2", "x3", "y", "c"};
  // Joins two reports: the survey of collinearity among the descriptors and the table of the
  // search, with its best row chosen by the same method as the search.
  return VarSelSurveyLines(tr, p, 4, CollinearitySurvey(p, {}), names) +
         VarSelTableLines(tr, vssForward,
                          {"Model Variables", "RMS", "min|t|", "AIC", "BIC", "F", "r2"}, rows,
                          ChooseBestVarSelRow(vssForward, rows, p.n), {}, {});
}

class RegressionReportsScaled : public testing::TestWithParam<TScaledReport> {};

TEST_P(RegressionReportsScaled, ShowFourSignificantDigits) {
  TDataTable t;
  FillScaledRegressionTable(t, GetParam().scale);
  const QStringList lines = GetParam().lines(t);
  // An empty report has no number with too few digits and would pass the check below.
  ASSERT_GT(lines.size(), 3);
  EXPECT_EQ(ScaledReportFindings(GetParam(), lines), QStringList())
      << lines.join(u'\n').toStdString();
}

// Small and large stand for the factors 1e-4 and 1e4. The last member is set for the discriminant
// reports, whose response stays 0 or 1 at either scale.
INSTANTIATE_TEST_SUITE_P(
    Scales, RegressionReportsScaled,
    testing::Values(TScaledReport{"PCASmall", 1e-4, ScaledPCALines},
                    TScaledReport{"PCALarge", 1e4, ScaledPCALines},
                    TScaledReport{"PCRSmall", 1e-4, ScaledPCRLines},
                    TScaledReport{"PCRLarge", 1e4, ScaledPCRLines},
                    TScaledReport{"PLSSmall", 1e-4, ScaledPLSLines},
                    TScaledReport{"PLSLarge", 1e4, ScaledPLSLines},
                    TScaledReport{"CrossValidationSmall", 1e-4, ScaledCrossValidationLines<false>},
                    TScaledReport{"CrossValidationLarge", 1e4, ScaledCrossValidationLines<false>},
                    TScaledReport{"DiscriminantCrossValidationSmall", 1e-4,
                                  ScaledCrossValidationLines<true>, true},
                    TScaledReport{"DiscriminantMetricsLarge", 1e4, ScaledPLSDAMetricLines, true},
                    TScaledReport{"VariableSelectionSmall", 1e-4, ScaledVarSelLines},
                    TScaledReport{"VariableSelectionLarge", 1e4, ScaledVarSelLines}),
    RowName<TScaledReport>);

}  // namespace
