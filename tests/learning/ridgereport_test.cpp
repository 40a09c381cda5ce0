// The ridge report: the whole text of the wine fits in both modes against golden files, and the
// lines that differ from the regression report or follow the edge cases.
#include "foundation/formatting.h"
#include "learning/ridgecalc.h"
#include "regression/mlrreport.h"
#include "tests/common/testpaths.h"
#include "tests/regression/regressionfixture.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace {

// Produces the ridge report as text and checks it whole or line by line. Report runs the chain
// from setup through CalcRidge and an optional change of the result to MLRReport, with NamesOf
// supplying the names; LineStarting then picks single lines. The golden cases compare every byte,
// the line cases compare literals, and the Longley cases build the expected lines from reference
// figures with the program's own number formatting. Message keys stand in for translated texts, so
// no expectation depends on a language.
TMLRReportNames NamesOf(const TDataTable &t, const std::vector<int> &cols, int target) {
  TMLRReportNames n;
  n.DataFileName = QStringLiteral("wine.asc");
  n.TargetName = t.ColName(target);
  for (int c : cols) n.DescriptorNames.push_back(t.ColName(c));
  for (int r = 1; r <= t.NrOfRows(); ++r) n.RowNames.push_back(t.RowName(r));
  return n;
}

// The report of a fit; Change may alter the result before it is written.
QString Report(const TDataTable &t, const std::vector<int> &cols, int target, bool standardized,
               double lambda, const std::function<void(TRidgeResult &)> &Change = {}) {
  const TMLRSetup s = TakeMLRSetup(t, cols, target, standardized, false);
  TRidgeResult r = CalcRidge(s, lambda);
  // An invalid fit gives an empty text, so a caller looking for a certain line or the golden bytes
  // fails instead of reading figures of a failed calculation.
  if (!r.Valid) return {};
  // The change comes after the fit and before the writing, so a case can force a figure its data
  // would not give, or just read one.
  if (Change) Change(r);
  // MLRReport gets a pointer to this local, which lives until the text is returned.
  const TRidgeReportPart part{lambda};
  return MLRReport(s, r, NamesOf(t, cols, target),
                   MakeReportTexts([](const QString &key) { return key; }), {}, &part);
}

// The first match wins, so Start must carry enough leading blanks to tell a table row from other
// lines. Without a match the result is empty.
QString LineStarting(const QString &text, const QString &start) {
  for (const QString &l : text.split(QStringLiteral("\r\n")))
    if (l.startsWith(start)) return l;
  return {};
}

class RidgeReportGolden : public testing::TestWithParam<bool> {};

TEST_P(RidgeReportGolden, MatchesTheGoldenText) {
  TDataTable t;
  ASSERT_TRUE(LoadWineWithCultivarOne(t));
  const QString text = Report(t, WineDescriptors, WineProline, GetParam(), 0.1);
  const QString name = QStringLiteral("wine_ridge_report_%1.txt").arg(GetParam() ? "std" : "raw");
  // The new text is written before the golden file is opened, so a missing or differing golden
  // still leaves it on disk for comparison.
  QDir().mkpath(VareloTestOutput());
  QFile out((VareloTestOutput() + QStringLiteral("/")) + name);
  // Without the text flag the line ends stay CR LF on every platform, as the byte comparison below
  // needs.
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(text.toLatin1());
  QFile golden((VareloTestData() + QStringLiteral("/")) + name);
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << name.toStdString();
  EXPECT_EQ(text.toLatin1(), golden.readAll()) << "see test-output/" << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Wine, RidgeReportGolden, testing::Bool(),
                         [](const auto &info) { return info.param ? "std" : "raw"; });

// Start finds the line and Line is its full expected text. An empty Change leaves the fit
// untouched.
struct TLineCase {
  const char *Name;
  bool Standardized;
  std::function<void(TRidgeResult &)> Change;
  const char *Start, *Line;
};

class RidgeReportLines : public testing::TestWithParam<TLineCase> {};

TEST_P(RidgeReportLines, ShowTheirCase) {
  const TLineCase &c = GetParam();
  TDataTable t;
  std::vector<double> x1, x2, y;
  // The remainders keep the data repeatable without making the columns proportional: i = 4 gives
  // x1 = 4, x2 = 28 % 11 = 6 and y = 2 + 2 * 0.3 = 2.6.
  for (int i = 1; i <= 20; ++i) {
    x1.push_back(i);
    x2.push_back((i * 7) % 11);
    y.push_back(0.5 * i + ((i * 3) % 5) * 0.3);
  }
  FillTable(t, {x1, x2, y});
  // Row 4 is emptied in all three columns. That leaves 19 rows, and less two slopes and the
  // constant the 16 degrees of freedom expected in both modes.
  t.SetCellState(3, 4, 2);
  t.SetCellState(1, 4, 2);
  t.SetCellState(2, 4, 2);
  const QString text = Report(t, {1, 2}, 3, c.Standardized, 0.25, c.Change);
  EXPECT_EQ(LineStarting(text, QLatin1String(c.Start)), QLatin1String(c.Line));
}

// The inner lambda copies d because it is called long after this call has ended.
const auto DW = [](double d) { return [d](TRidgeResult &r) { r.DurbinWatson = d; }; };

// Above 2 the statistic is also shown as its distance from 4: 2.5 gives 1.5. At 3.9 that distance
// is 0.1, and this small value brings up the serial correlation message.
INSTANTIATE_TEST_SUITE_P(
    Cases, RidgeReportLines,
    testing::Values(
        TLineCase{"Title", false, {}, "Ridge Regression", "Ridge Regression: wine.asc"},
        TLineCase{
            "Lambda", false, {}, "Ridge Parameter", "Ridge Parameter ...............: 0.2500"},
        TLineCase{
            "DegreesWithConstant", false, {}, "Degrees of", "Degrees of Freedom ............: 16"},
        TLineCase{
            "DegreesStandardized", true, {}, "Degrees of", "Degrees of Freedom ............: 16"},
        TLineCase{"StandardizedConstant",
                  true,
                  {},
                  "     -  INTERCEPT",
                  "     -  INTERCEPT      0.0000000E+00   (standardized coefficients)"},
        TLineCase{"EmptyTarget", false, {}, "    4 ", "    4 r4             (empty cells)"},
        TLineCase{"ObjectTable", false, {}, "Results of", "Results of regression:"},
        TLineCase{"DurbinWatsonAboveTwo", false, DW(2.5), "Durbin-Watson",
                  "Durbin-Watson Statistic: 2.50000 (4-d=1.50000)"},
        TLineCase{"DurbinWatsonJudgedByFourMinusD", false, DW(3.9), "   *** ",
                  "   *** MSG_SERCORR"}),
    [](const auto &info) { return std::string(info.param.Name); });

// The NIST Longley data (tests/regression/data/gen_longley.py): at lambda 0 the constant's
// standard error, t and p of statsmodels' least squares, above 0 those of the ridge problem; the
// adjusted r2 and the Durbin-Watson statistic d.
class RidgeReportLongley : public testing::TestWithParam<double> {};

TEST_P(RidgeReportLongley, ConstantAndFitFiguresAgreeWithTheReference) {
  QMap<QString, std::vector<double>> ref;
  TDataTable t;
  ASSERT_TRUE(LoadLongley(t, ref));
  const double lambda = GetParam();
  const QString text = Report(t, {1, 2, 3, 4, 5, 6}, 7, false, lambda);
  const QString tag = lambda == 0 ? QStringLiteral("ridge0") : QStringLiteral("ridge0.01");
  const QStringList constant =
      LineStarting(text, QStringLiteral("     -  INTERCEPT")).split(u' ', Qt::SkipEmptyParts);
  // The split line must have seven parts before it is indexed: the coefficient is at 2, the
  // standard error at 4, t at 5 and p at 6.
  ASSERT_EQ(constant.size(), 7) << constant.join(u' ').toStdString();
  const std::vector<double> &c = ref[tag + ".const"];
  // Coefficient and standard error are parsed back and compared within the printed precision; t
  // and p are compared as text, which checks their rounding as well.
  EXPECT_NEAR(constant[2].toDouble(), c[0], 1e-7 * std::fabs(c[0]));
  EXPECT_NEAR(constant[4].toDouble(), c[1], 1e-7 * c[1]);
  EXPECT_EQ(constant[5], strff(c[2], 1, 3));
  EXPECT_EQ(constant[6], strffShowing(c[3], 1, 4).trimmed());
  EXPECT_EQ(LineStarting(text, QStringLiteral("Adjusted Quality")),
            "Adjusted Quality of Fit .......: " + strffShowing(ref[tag + ".r2adj"][0], 1, 4));
  const double d = ref[tag + ".dw"][0];
  // The bracket is expected only for d above 2; d = 2.25 would add " (4-d=1.75000)".
  EXPECT_EQ(LineStarting(text, QStringLiteral("Durbin-Watson Statistic")),
            "Durbin-Watson Statistic: " + strffShowing(d, 1, 5) +
                (d > 2 ? " (4-d=" + strffShowing(4 - d, 1, 5) + ")" : QString()));
}

// Test names may hold only letters, digits and underscores, so 0.01 needs a word.
INSTANTIATE_TEST_SUITE_P(Lambda, RidgeReportLongley, testing::Values(0.0, 0.01),
                         [](const auto &info) { return info.param == 0 ? "zero" : "hundredth"; });

// At lambda 0 both modes print statsmodels' least squares with a constant on Longley: 9
// degrees of freedom, the residuals' deviation, F of the centred sums and the descriptors' t
// (the standardized mode once took uncentred sums and 10 degrees of freedom).
TEST(RidgeReport, LambdaZeroIsLeastSquaresWithAConstantInBothModes) {
  QMap<QString, std::vector<double>> ref;
  TDataTable t;
  ASSERT_TRUE(LoadLongley(t, ref));
  // The entries of fit are, in order, the degrees of freedom, the deviation of the residuals, F
  // and its p value.
  const std::vector<double> &fit = ref["mlr.fit"], &tValues = ref["mlr.t"];
  for (const bool standardized : {false, true}) {
    SCOPED_TRACE(standardized);
    const QString text = Report(t, {1, 2, 3, 4, 5, 6}, 7, standardized, 0);
    EXPECT_EQ(LineStarting(text, QStringLiteral("Degrees of")),
              "Degrees of Freedom ............: " + QString::number(int(fit[0])));
    EXPECT_EQ(LineStarting(text, QStringLiteral("Standard Dev. of Residuals")),
              "Standard Dev. of Residuals ....: " + strffShowing(fit[1], 1, 4));
    EXPECT_EQ(LineStarting(text, QStringLiteral("F-Statistic")),
              "F-Statistic ...................: " + strff(fit[2], 1, 3) + " (p=" +
                  strffShowing(fit[3], 1, 4).trimmed() + ")");
    // The degrees of freedom of the variance table sit right-aligned in four characters from
    // position 13: 16 rows less six slopes and the constant leave 9.
    EXPECT_EQ(LineStarting(text, QStringLiteral("    Residual ")).mid(13, 4), "   9");
    for (int j = 0; j < 6; ++j) {
      // A descriptor's row starts with its number right-aligned in six characters and two blanks.
      // The t value is then counted from the end of the line, where only p follows it.
      const QStringList line = LineStarting(text, strff(j + 1, 6, 0) + "  ")
                                   .split(u' ', Qt::SkipEmptyParts);
      ASSERT_GE(line.size(), 6);
      EXPECT_EQ(line[line.size() - 2], strffShowing(tValues[size_t(j)], 1, 3).trimmed()) << j;
    }
  }
}

TEST(RidgeReport, AdjustedQualityAndNoAIC) {
  TDataTable t;
  ASSERT_TRUE(LoadWineWithCultivarOne(t));
  double r2 = 0;
  // The hook only reads r2 here; the fit stays as it was.
  const QString text = Report(t, WineDescriptors, WineProline, false, 0.1,
                              [&](TRidgeResult &r) { r2 = r.RXY * r.RXY; });
  // With 178 rows and 4 descriptors, an r2 of 0.7 would give 0.7 - 0.3 * 4 / 173 = 0.6931.
  const double adjusted = r2 - (1 - r2) * 4 / (178.0 - 4 - 1);
  EXPECT_EQ(
      LineStarting(text, QStringLiteral("Adjusted Quality")),
      QStringLiteral("Adjusted Quality of Fit .......: ") + QString::number(adjusted, 'f', 4));
  EXPECT_TRUE(LineStarting(text, QStringLiteral("AIC")).isEmpty());
}

}  // namespace
