// The regression report: the whole text of the wine fits against golden files, and its edge
// cases as a table.
#include "regression/mlrreport.h"

#include "foundation/formatting.h"

#include "regressionfixture.h"
#include "tests/common/reportdigits.h"
#include "tests/common/rowname.h"
#include "tests/common/testpaths.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace {

// Tests the text of the regression report. Report runs a table through TakeMLRSetup, CalcMLR and
// MLRReport with the names from NamesOf, and the tests then compare the whole text or pick single
// lines by how they start. Texts are looked up with a function that returns the key itself, so
// messages appear as keys such as MSG_SERCORR and no language file plays a part. Where a test
// needs the numbers as well as the text, it makes the setup and the result itself.
TReportTexts Untranslated() {
  return MakeReportTexts([](const QString &key) { return key; });
}

// Descriptor names follow the order of cols, which has to be the order given to TakeMLRSetup. Row
// names cover the whole table, including rows left out of the fit, because the report lists those
// too.
TMLRReportNames NamesOf(const TDataTable &t, const std::vector<int> &cols, int target) {
  TMLRReportNames n;
  n.DataFileName = QStringLiteral("wine.asc");
  n.TargetName = t.ColName(target);
  for (int c : cols) n.DescriptorNames.push_back(t.ColName(c));
  for (int r = 1; r <= t.NrOfRows(); ++r) n.RowNames.push_back(t.RowName(r));
  return n;
}

// An invalid fit gives an empty text, in which LineStarting finds nothing, so a comparison with an
// expected line fails.
QString Report(const TDataTable &t, const std::vector<int> &cols, int target, bool origin,
               bool discriminant) {
  const TMLRSetup s = TakeMLRSetup(t, cols, target, origin, discriminant);
  const TMLRResult r = CalcMLR(s);
  return r.Valid ? MLRReport(s, r, NamesOf(t, cols, target), Untranslated()) : QString();
}

QStringList Lines(const QString &text) {
  return text.split(QStringLiteral("\r\n"));
}

// Gives the first match, or an empty string. Leading spaces belong to start and help to tell table
// rows from other lines with the same word.
QString LineStarting(const QString &text, const QString &start) {
  for (const QString &l : Lines(text))
    if (l.startsWith(start)) return l;
  return {};
}

struct TGoldenCase {
  const char *name;
  int target;
  bool origin, discriminant;
};

class MLRReportGolden : public testing::TestWithParam<TGoldenCase> {};

TEST_P(MLRReportGolden, MatchesTheGoldenText) {
  const TGoldenCase &c = GetParam();
  TDataTable t;
  ASSERT_TRUE(LoadWineWithCultivarOne(t));
  const QString text = Report(t, WineDescriptors, c.target, c.origin, c.discriminant);
  const QString name = QStringLiteral("wine_report_%1.txt").arg(QLatin1String(c.name));
  QDir().mkpath(VareloTestOutput());
  // The text is written out before the comparison, so after a mismatch the new report can be
  // compared with the golden file.
  QFile out((VareloTestOutput() + QStringLiteral("/")) + name);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(text.toLatin1());
  // Neither file is opened in text mode, so the bytes are compared as they are, with the CR LF
  // line ends of the report.
  QFile golden((VareloTestData() + QStringLiteral("/")) + name);
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << name.toStdString();
  EXPECT_EQ(text.toLatin1(), golden.readAll()) << "see test-output/" << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Wine, MLRReportGolden,
                         testing::Values(TGoldenCase{"const", WineProline, false, false},
                                         TGoldenCase{"origin", WineProline, true, false},
                                         TGoldenCase{"discrim", WineCultivarOne, false, true}),
                         RowName<TGoldenCase>);

TEST(MLRReport, DurbinWatsonAboveTwoIsJudgedByFourMinusD) {
  TDataTable t;
  // Alternating residuals give a statistic near 4: 4 - d lies below the lower bound.
  FillTable(t, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 3, 2, 4, 3, 5, 4, 6, 5, 7}});
  // The fitted line is about 1 + 0.545x and its residuals change sign at every row: d comes to
  // about 3.69 and 4 - d to 0.31.
  const QString text = Report(t, {1}, 2, false, false);
  const QString line = LineStarting(text, QStringLiteral("Durbin-Watson Statistic"));
  ASSERT_TRUE(line.contains(QStringLiteral(" (4-d="))) << line.toStdString();
  EXPECT_TRUE(Lines(text).contains(QStringLiteral("   *** MSG_SERCORR")));
}

// The NIST Longley data (data/gen_longley.py, statsmodels): the adjusted r2 by n - k - 1, the
// Durbin-Watson statistic d itself (it lies above 2), the constant's standard error and t.
TEST(MLRReport, LongleyAgreesWithStatsmodels) {
  QMap<QString, std::vector<double>> ref;
  TDataTable t;
  ASSERT_TRUE(LoadLongley(t, ref));
  const QString text = Report(t, {1, 2, 3, 4, 5, 6}, 7, false, false);
  EXPECT_EQ(LineStarting(text, QStringLiteral("Adjusted Quality")),
            "Adjusted Quality of Fit .......: " + strff(ref["mlr.r2adj"][0], 1, 4));
  const double d = ref["mlr.dw"][0];
  EXPECT_EQ(LineStarting(text, QStringLiteral("Durbin-Watson Statistic")),
            "Durbin-Watson Statistic: " + strff(d, 1, 5) + " (4-d=" + strff(4 - d, 1, 5) + ")");
  // Splitting at spaces gives the dash, the label, the coefficient, a separator, the standard
  // error, t and p. The count is asserted first because the fields are then read by position.
  const QStringList constant =
      LineStarting(text, QStringLiteral("     -  INTERCEPT")).split(u' ', Qt::SkipEmptyParts);
  ASSERT_EQ(constant.size(), 7) << constant.join(u' ').toStdString();
  const std::vector<double> &c = ref["mlr.const"];
  // Read back as a number, as the printed text carries fewer digits than the reference; t and p
  // are compared as text.
  EXPECT_NEAR(constant[2].toDouble(), c[0], 1e-7 * std::fabs(c[0]));
  EXPECT_NEAR(constant[4].toDouble(), c[1], 1e-7 * c[1]);
  EXPECT_EQ(constant[5], strff(c[2], 1, 3));
  EXPECT_EQ(constant[6], strffShowing(c[3], 1, 4).trimmed());
}

// The NIST no-intercept designs through the origin (data/gen_noint.py, statsmodels): the
// report, the fit chart's caption and a saved model give the uncentred R2, where the squared
// correlation of actual and estimated values would be 1 and 0.75.
class NoIntercept : public testing::TestWithParam<const char *> {};

TEST_P(NoIntercept, GivesTheUncentredRSquared) {
  const QMap<QString, std::vector<double>> ref = ReadReference("noint.txt");
  const QString tag = QLatin1String(GetParam());
  ASSERT_FALSE(ref.isEmpty());
  TDataTable t;
  FillTable(t, {ref[tag + ".x"], ref[tag + ".y"]});
  const TMLRSetup s = TakeMLRSetup(t, {1}, 2, true, false);
  const TMLRResult r = CalcMLR(s);
  ASSERT_TRUE(r.Valid);
  // A const QMap returns the vector by value; binding it to a const reference keeps that temporary
  // alive to the end of the test. The first entry is R2, the second the adjusted R2.
  const std::vector<double> &want = ref[tag + ".rsquared"];
  EXPECT_NEAR(RSquared(r, 0), want[0], 1e-13);
  EXPECT_NEAR(MLRModelOfResult(t, s, r).RSqr, want[0], 1e-13);
  const QString text = MLRReport(s, r, NamesOf(t, {1}, 2), Untranslated());
  EXPECT_EQ(LineStarting(text, QStringLiteral("Quality of Fit")),
            "Quality of Fit ................: " + strff(want[0], 1, 4));
  EXPECT_EQ(LineStarting(text, QStringLiteral("Adjusted Quality")),
            "Adjusted Quality of Fit .......: " + strff(want[1], 1, 4));
}

// The parameter serves as test name and as prefix of the reference keys, so it may hold only
// characters the framework accepts in a name.
INSTANTIATE_TEST_SUITE_P(Nist, NoIntercept, testing::Values("noint1", "noint2"),
                         [](const auto &info) { return std::string(info.param); });

// Data scaled by 1e150 and more (a response far from 0 whose squares overflow) or by 1e-150:
// the sums of squares are those of the unscaled data times the square of the scale, finite, and
// the report prints them in exponent form.
struct THugeAnova {
  const char *name;
  double Offset, Scale;
};

class MLRReportAnovaScaled : public testing::TestWithParam<THugeAnova> {};

TEST_P(MLRReportAnovaScaled, IsTheUnscaledOneTimesTheSquaredScale) {
  std::vector<std::vector<double>> columns = {{1, 2, 3, 4, 5, 6, 7},
                                              {1.1, 2.3, 2.8, 4.4, 4.9, 6.2, 7.1}};
  // Shifted before the unscaled table is filled, so both fits see the same offset and differ in
  // scale alone.
  for (double &v : columns[1]) v += GetParam().Offset;
  TDataTable plain;
  FillTable(plain, columns);
  const TMLRResult p = CalcMLR(TakeMLRSetup(plain, {1}, 2, false, false));
  ASSERT_TRUE(p.Valid);
  {
    const double scale = GetParam().Scale;
    std::vector<std::vector<double>> scaled = columns;
    for (auto &c : scaled)
      for (double &v : c) v *= scale;
    TDataTable t;
    FillTable(t, scaled);
    const TMLRSetup s = TakeMLRSetup(t, {1}, 2, false, false);
    const TMLRResult r = CalcMLR(s);
    ASSERT_TRUE(r.Valid);
    // The squares are 1e300, 1e-300 and 1e304, all within the range of a double, so dividing by
    // them below loses nothing.
    const double square = scale * scale;
    for (const auto &[got, unscaled] :
         {std::pair{r.SSR, p.SSR}, {r.SSE, p.SSE}, {r.SST, p.SST}, {r.MSE, p.MSE}}) {
      EXPECT_TRUE(std::isfinite(got));
      EXPECT_NEAR(got / square, unscaled, 1e-9 * unscaled);
    }
    // F is a ratio of mean squares, so the scale cancels and it has to stay the same.
    EXPECT_NEAR(r.FStatistic, p.FStatistic, 1e-9 * p.FStatistic);
    const QString text = MLRReport(s, r, NamesOf(t, {1}, 2), Untranslated());
    const QString residual = LineStarting(text, QStringLiteral("    Residual"));
    EXPECT_FALSE(residual.contains(u'*')) << residual.toStdString();
    // The label has no capital E of its own, so one found here comes from the exponent of a
    // number.
    EXPECT_TRUE(residual.contains(u'E')) << residual.toStdString();
    EXPECT_FALSE(LineStarting(text, QStringLiteral("  Regression")).contains(u'*'));
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, MLRReportAnovaScaled,
                         testing::Values(THugeAnova{"Near1e150", 0, 1e150},
                                         THugeAnova{"Near1eMinus150", 0, 1e-150},
                                         THugeAnova{"FarFromZeroNear1e152", 1000, 1e152}),
                         RowName<THugeAnova>);

TEST(MLRReport, TooFewRowsGiveNoDurbinWatson) {
  TDataTable t;
  FillTable(t, {{1, 2, 3}, {1.2, 1.9, 3.3}});
  const QString text = Report(t, {1}, 2, false, false);
  // This line has to be present as well: the check after it would also hold for an empty report.
  EXPECT_TRUE(Lines(text).contains(QStringLiteral("Cannot calculate Durbin-Watson Statistic")));
  EXPECT_TRUE(LineStarting(text, QStringLiteral("Durbin-Watson Statistic")).isEmpty());
}

TEST(MLRReport, ExactFitPrintsTildesWithZeroP) {
  TDataTable t;
  // The target is exactly 2x + 1. No residual variance is left to divide by, so F has no finite
  // value to print and its p is 0.
  FillTable(t, {{1, 2, 3, 4, 5, 6}, {3, 5, 7, 9, 11, 13}});
  const QString text = Report(t, {1}, 2, false, false);
  EXPECT_EQ(LineStarting(text, QStringLiteral("F-Statistic")),
            QStringLiteral("F-Statistic ...................: ~~~~~~ (p=0.0000)"));
  EXPECT_TRUE(
      LineStarting(text, QStringLiteral("  Regression")).endsWith(QStringLiteral("~~~~~~")));
}

TEST(MLRReport, ThroughOriginPrintsTheFixedIntercept) {
  TDataTable t;
  FillTable(t, {{1, 2, 3, 4, 5}, {2.1, 3.9, 6.2, 7.8, 10.1}});
  const QString text = Report(t, {1}, 2, true, false);
  EXPECT_EQ(
      LineStarting(text, QStringLiteral("     -  INTERCEPT")),
      QStringLiteral("     -  INTERCEPT      0.0000000E+00   (model forced through the origin)"));
  // Five rows less one slope; no constant is taken off.
  EXPECT_EQ(LineStarting(text, QStringLiteral("Degrees of Freedom")),
            QStringLiteral("Degrees of Freedom ............: 4"));
}

TEST(MLRReport, EmptyTargetRowsAreListed) {
  TDataTable t;
  FillTable(t, {{1, 2, 3, 4, 5, 6}, {1.5, 2.1, 2.9, 4.2, 5.1, 5.8}});
  t.SetCellState(1, 3, 2);
  t.SetCellState(2, 3, 2);
  const QString text = Report(t, {1}, 2, false, false);
  EXPECT_EQ(LineStarting(text, QStringLiteral("    3 ")),
            QStringLiteral("    3 r3             (empty cells)"));
  // Six rows less the empty one, less slope and constant: 6 - 1 - 2 = 3.
  EXPECT_EQ(LineStarting(text, QStringLiteral("Degrees of Freedom")),
            QStringLiteral("Degrees of Freedom ............: 3"));
}

struct TScaledCase {
  const char *name;
  double scale;
  bool origin, discriminant;
};

class MLRReportScaled : public testing::TestWithParam<TScaledCase> {};

TEST_P(MLRReportScaled, ShowsFourSignificantDigits) {
  const TScaledCase &c = GetParam();
  std::vector<double> x1, x2, y;
  for (int i = 1; i <= 30; ++i) {
    x1.push_back(c.scale * i);
    x2.push_back(c.scale * std::cos(i * 0.9));
    // The discriminant target is 1 in every third row and is not scaled. Otherwise dividing x2 by
    // the scale restores the cosine, so the response is the same curve at each scale, multiplied
    // by it.
    y.push_back(c.discriminant ? double(i % 3 == 0)
                               : c.scale * (2 + 0.5 * i - 0.3 * x2.back() / c.scale +
                                            0.2 * std::sin(i * 1.7)));
  }
  TDataTable t;
  FillTable(t, {x1, x2, y});
  const QStringList lines = Lines(Report(t, {1, 2}, 3, c.origin, c.discriminant));
  // An empty report would hold no short number either and would pass the next check, so a minimum
  // length is required first.
  ASSERT_GT(lines.size(), 40);
  // Expects no number with fewer than four significant digits; alpha=0.05 is a fixed label and is
  // exempt.
  EXPECT_EQ(ShortNumbers(lines, 4, {QStringLiteral("alpha=0.05")}), QStringList())
      << lines.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Scales, MLRReportScaled,
                         testing::Values(TScaledCase{"ConstantSmall", 1e-4, false, false},
                                         TScaledCase{"ConstantLarge", 1e4, false, false},
                                         TScaledCase{"OriginSmall", 1e-4, true, false},
                                         TScaledCase{"OriginLarge", 1e4, true, false},
                                         TScaledCase{"DiscriminantSmall", 1e-4, false, true},
                                         TScaledCase{"DiscriminantLarge", 1e4, false, true}),
                         RowName<TScaledCase>);

TEST(MLRReport, ResidualDecimalsFollowTheSpread) {
  // A wider spread gives fewer decimals: 1 gives 4, 100 gives 2, and two million gives 0 rather
  // than a negative count. Equal residuals have spread 0, which sets no scale, and still get 4.
  EXPECT_EQ(ResidualDecimals(-0.5, 0.5), 4);
  EXPECT_EQ(ResidualDecimals(-50, 50), 2);
  EXPECT_EQ(ResidualDecimals(-1e6, 1e6), 0);
  EXPECT_EQ(ResidualDecimals(-1e-5, 1e-5), 7);
  EXPECT_EQ(ResidualDecimals(0.25, 0.25), 4);  // all residuals equal
}

}  // namespace
