// The univariate regression's computations and texts: fits, ANOVA, Durbin-Watson, intervals,
// leverage, Lilliefors, Levene and residual moments against statsmodels and scipy
// (data/gen_univreg.py), the details report's cases, the residual histogram and the equation
// scripts line by line.
#include "explorationfixture.h"

#include "exploration/univregmodel.h"
#include "exploration/univregreport.h"
#include "exploration/univregscript.h"
#include "foundation/formatting.h"
#include "platform/pascal/pscompiler.h"
#include "platform/pascal/psexec.h"
#include "platform/pascal/psscript.h"
#include "statistics/curvefit.h"
#include "statistics/errors.h"
#include "tests/common/reportdigits.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QHash>

#include <cmath>

namespace {

// "name value..." lines of the generator.
QHash<QString, QStringList> References() {
  // If the file cannot be opened the table stays empty, and every later lookup then yields zero or
  // an empty list instead of an error.
  QHash<QString, QStringList> refs;
  QFile f((VareloTestData() + QStringLiteral("/univreg_py.txt")));
  if (!f.open(QIODevice::ReadOnly)) return refs;
  for (const QByteArray &line : f.readAll().split('\n')) {
    QStringList words = QString::fromLatin1(line).split(' ', Qt::SkipEmptyParts);
    // Skips blank lines, among them the empty piece after a final line break, and names without a
    // value, so each stored list has at least one word.
    if (words.size() < 2) continue;
    // Taking the name off leaves only the values in words. A name that occurs twice keeps the
    // values of its last line.
    const QString key = words.takeFirst();
    refs[key] = words;
  }
  return refs;
}

// The first value of Key. An unknown key gives 0, since both value() calls fall back to an empty
// default, so a misspelt key shows up as a failed comparison with 0.
double Ref(const QString &Key) {
  // Read from disk at the first call and kept for the whole run. RefList holds a second table of
  // its own.
  static const QHash<QString, QStringList> refs = References();
  return refs.value(Key).value(0).toDouble();
}

// Every value of Key in file order; an unknown key gives an empty vector, which is why the
// Theil-Sen test first asserts that there are 40 pairs.
std::vector<double> RefList(const QString &Key) {
  static const QHash<QString, QStringList> refs = References();
  std::vector<double> v;
  for (const QString &w : refs.value(Key)) v.push_back(w.toDouble());
  return v;
}

// The tolerance is a share of the expected value: with Rel = 1e-10 an expected 200 allows 2e-8. An
// expected 0 leaves no tolerance at all, so values that may lie near zero are compared with a
// plain EXPECT_NEAR instead.
void ExpectRel(double Actual, double Expected, double Rel, const char *What) {
  EXPECT_NEAR(Actual, Expected, std::fabs(Expected) * Rel) << What;
}

// The number after Label in one of Lines ("" when there is none).
double NumberAfter(const QStringList &Lines, const QString &Label) {
  // The first line that contains Label decides, and later ones are not looked at. Padding after
  // the label is trimmed and the number ends at the next blank; a word that is no number, such as
  // "(undefined)", reads as 0.
  for (const QString &l : Lines) {
    const int at = l.indexOf(Label);
    if (at < 0) continue;
    const QString rest = l.mid(at + Label.size()).trimmed();
    return rest.section(QLatin1Char(' '), 0, 0).toDouble();
  }
  // NaN rather than a number, because no comparison with NaN holds: a label missing from the
  // report makes the EXPECT_NEAR of the caller fail.
  return std::nan("");
}

// Shared state of the regression tests. UseWine or UsePairs fills Data and Stats, FitType then
// computes Fit from Stats, and the reports read all three. Entering new pairs does not touch Fit,
// so FitType has to follow before a report is asked for.
class UnivReg : public ExplorationWorld {
 protected:
  // Pairs of two wine columns entered into the curve fit.
  void UseWine(int XCol, int YCol) {
    // A failed ASSERT returns from this helper only, which is also why the helper must be void;
    // the calling test records the failure and goes on.
    ASSERT_TRUE(LoadWine(Table));
    Data.XName = Table.ColName(XCol);
    Data.YName = Table.ColName(YCol);
    Data.Pairs = CompletePairs(Table, XCol, YCol);
    Enter();
  }
  // Row numbers count from 1. The loop runs over X alone, so Y needs at least as many values.
  // Names and the Categorical flag in Data stay as they were.
  void UsePairs(const std::vector<double> &X, const std::vector<double> &Y) {
    Data.Pairs.clear();
    for (size_t i = 0; i < X.size(); ++i) Data.Pairs.push_back({int(i) + 1, X[i], Y[i]});
    Enter();
  }
  // Brings Stats in step with Data.Pairs: the fit works on Stats, while the reports are given
  // both, so the two must hold the same points. Init comes first because some tests enter a second
  // set of pairs.
  void Enter() {
    Stats.Init();
    for (const TRegPair &p : Data.Pairs) Stats.EnterStatValue(p.X, p.Y);
  }
  // Order matters to the polynomial types and Smoothing to the smoothed spline; the other tests
  // leave the defaults. Unusable data does not come back as false here but as an EQKTError, which
  // tests of refusals catch by calling FitUnivReg themselves.
  void FitType(TRegType Type, int Order = 3, double Smoothing = 0) {
    ASSERT_TRUE(FitUnivReg(Stats, Type, Order, Smoothing, Fit));
  }
  // No translation is passed, so message texts appear in the report as their bare keys, such as
  // MSG_regression, and the tests search for these keys.
  QStringList Details() { return RegressionDetails(Data, Fit, Stats); }

  TDataTable Table;
  TUnivRegData Data;
  TCurveFit Stats;
  TUnivRegFit Fit;
};

TEST_F(UnivReg, StraightLineAgreesWithOrdinaryLeastSquares) {
  UseWine(1, 13);
  FitType(rtLinear);
  ExpectRel(Fit.k1, Ref("lin.k"), 1e-10, "slope");
  ExpectRel(Fit.k0, Ref("lin.d"), 1e-10, "intercept");
  TRegAnova a;
  ASSERT_TRUE(RegressionAnova(Data, Fit, Stats, a));
  EXPECT_EQ(a.dfReg, 1);
  // The error degrees of freedom are n - 2 for a line with two coefficients, so 178 pairs are
  // expected from the wine table.
  EXPECT_EQ(a.dfErr, 176);
  // The names cross over here: the reference "ess" is the explained sum of squares and belongs to
  // SSR, while the reference "ssr" is the sum of squared residuals and belongs to SSE.
  ExpectRel(a.SSR, Ref("lin.ess"), 1e-9, "SSR");
  ExpectRel(a.SSE, Ref("lin.ssr"), 1e-9, "SSE");
  ExpectRel(a.F, Ref("lin.F"), 1e-8, "F");
  // Compared absolutely: for a reference far below 1e-12 this only demands that the computed p is
  // practically zero too.
  EXPECT_NEAR(a.p, Ref("lin.p"), 1e-12);
  TDoubleArray residuals;
  // The residuals must keep the order of the pairs, because Durbin-Watson sums the squared
  // differences of neighbours.
  for (const TRegPair &p : Data.Pairs) residuals.push_back(p.Y - CalcModelValue(Fit, Stats, p.X));
  ExpectRel(UnivRegDurbinWatson(residuals), Ref("lin.dw"), 1e-10, "Durbin-Watson");
}

// The intervals of the estimate are those of the straight line: c and h from the leverage.
TEST_F(UnivReg, EstimateIntervalsAgreeWithThePredictionFrame) {
  UseWine(1, 13);
  FitType(rtLinear);
  const QStringList lines = RegressionEstimate(Data, Fit, Stats, 13, 95);
  ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
  EXPECT_EQ(lines[0], "Function: Linear");
  EXPECT_EQ(lines[1], "x = 13.0000 ");
  EXPECT_TRUE(lines[2].startsWith("y-bar = ")) << lines[2].toStdString();
  ExpectRel(NumberAfter(lines, "y-bar = "), Ref("lin.yhat13"), 1e-7, "y at 13");
  // The half-width is cut out of the text: section 1 after "+/- " is the rest of the line, and its
  // first word is the number.
  ExpectRel(lines[2].section("+/- ", 1).section(' ', 0, 0).toDouble(), Ref("lin.mean_ci13"), 1e-5,
            "confidence half-width");
  ExpectRel(lines[3].section("+/- ", 1).section(' ', 0, 0).toDouble(), Ref("lin.obs_ci13"), 1e-5,
            "prediction half-width");
  EXPECT_TRUE(lines[3].endsWith(" (P=95.00%)")) << lines[3].toStdString();
  EXPECT_EQ(lines[4], "");
  // At the data x the squared factors are the hat values: c^2 = h_ii, h^2 - 1 = h_ii.
  const double n = double(Data.Pairs.size());
  // Two passes, because the squared deviations need the finished mean.
  double xbar = 0, sxx = 0;
  for (const TRegPair &p : Data.Pairs) xbar += p.X / n;
  for (const TRegPair &p : Data.Pairs) sxx += (p.X - xbar) * (p.X - xbar);
  // Checks the formula 1/n + (x0 - xbar)^2/sxx, computed here from the pairs, against the
  // reference hat values of rows 1 and 100. Rows count from 1, hence the index row - 1.
  for (const auto &[row, key] : {std::pair{1, "lin.h1"}, std::pair{100, "lin.h100"}}) {
    const double x0 = Data.Pairs[size_t(row - 1)].X;
    ExpectRel(1 / n + (x0 - xbar) * (x0 - xbar) / sxx, Ref(key), 1e-10, key);
  }
}

// prefix is the stem of the reference keys, so "poly3" leads to poly3.ess, poly3.ssr, poly3.F and
// poly3.p. dfReg counts the coefficients without the constant: 3 for a cubic, 1 for the models
// with a single slope.
struct TAnovaCase {
  const char *name;
  TRegType type;
  const char *prefix;
  int dfReg;
};

class UnivRegAnova : public UnivReg, public testing::WithParamInterface<TAnovaCase> {};

// The polynomial on the powers of x; the reciprocal and exponential models on their own scales.
TEST_P(UnivRegAnova, AgreesWithOrdinaryLeastSquaresOnTheWorkingScale) {
  const TAnovaCase &c = GetParam();
  UseWine(1, 13);
  FitType(c.type, 3);
  TRegAnova a;
  ASSERT_TRUE(RegressionAnova(Data, Fit, Stats, a));
  const QString p = QLatin1String(c.prefix);
  EXPECT_EQ(a.dfReg, c.dfReg);
  ExpectRel(a.SSR, Ref(p + ".ess"), 1e-7, "SSR");
  ExpectRel(a.SSE, Ref(p + ".ssr"), 1e-7, "SSE");
  ExpectRel(a.F, Ref(p + ".F"), 1e-6, "F");
  ExpectRel(a.p, Ref(p + ".p"), 1e-5, "p");
}

// Both polynomial types share the poly3 references: shifting x changes the coefficients but not
// the set of cubics that can be fitted, so fitted values, sums of squares, F and p remain the
// same.
INSTANTIATE_TEST_SUITE_P(Models, UnivRegAnova,
                         testing::Values(TAnovaCase{"Polynomial", rtPolynom, "poly3", 3},
                                         TAnovaCase{"ShiftedPolynomial", rtShiftedPoly, "poly3", 3},
                                         TAnovaCase{"Reciprocal", rtRecip, "recip", 1},
                                         TAnovaCase{"Exponential", rtExponential, "expo", 1}),
                         RowName<TAnovaCase>);

TEST_F(UnivReg, ResidualTestsAgreeWithStatsmodelsAndScipy) {
  UseWine(1, 13);
  FitType(rtLinear);
  const QStringList lines = Details();
  const QString text = lines.join('\n');
  EXPECT_NEAR(NumberAfter(lines, "LF statistic: "), Ref("res.lf"), 1e-4) << text.toStdString();
  EXPECT_NEAR(NumberAfter(lines, "   F value: "), Ref("res.leveneF"), 1e-4);
  // NumberAfter cannot reach a value in parentheses, so p is cut from the joined text: first
  // behind "F value: ", then behind the next "(p=", up to the closing bracket. Lilliefors writes
  // "(P=" with a capital, and the search distinguishes the two.
  EXPECT_NEAR(text.section("F value: ", 1).section("(p=", 1).section(')', 0, 0).toDouble(),
              Ref("res.leveneP"), 1e-4);
  EXPECT_NEAR(NumberAfter(lines, "Std.Dev. of Residuals: "), Ref("res.sd"), 1e-5);
  EXPECT_NEAR(NumberAfter(lines, "Skewness of Residuals: "), Ref("res.skew"), 1e-5);
  EXPECT_NEAR(NumberAfter(lines, "Kurtosis of Residuals: "), Ref("res.kurt"), 1e-5);
  EXPECT_NEAR(NumberAfter(lines, "Durbin-Watson Statistic: "), Ref("lin.dw"), 1e-5);
  // The approximate p values agree roughly above 0.1.
  EXPECT_NEAR(text.section("LF statistic: ", 1).section("(P=", 1).section(')', 0, 0).toDouble(),
              Ref("res.lfp"), 0.1);
}

TEST_F(UnivReg, TheilSenSlopeAndLimitsAgreeWithScipy) {
  UsePairs(RefList("syn.x"), RefList("syn.y"));
  ASSERT_EQ(Data.Pairs.size(), 40u);
  FitType(rtTheilSen);
  EXPECT_NEAR(Fit.SenSlope, Ref("ts.slope"), 1e-12);
  EXPECT_NEAR(Fit.SenSlopeLL, Ref("ts.lo"), 1e-12);
  EXPECT_NEAR(Fit.SenSlopeUL, Ref("ts.hi"), 1e-12);
  // Fixes which member is which in the line: the value at x = 2 is twice the slope plus the
  // intercept.
  EXPECT_DOUBLE_EQ(CalcModelValue(Fit, Stats, 2), 2 * Fit.SenSlope + Fit.SenIcept);
}

TEST_F(UnivReg, TheilSenSortsThePairsByX) {
  // The points lie on y = 2x but come in mixed order. Each y must move with its x: sorting x alone
  // would join x = 1 with y = 10, and the slope of 2 and intercept of 0 would be lost.
  UsePairs({5, 1, 3, 2, 4}, {10, 2, 6, 4, 8});
  FitType(rtTheilSen);
  EXPECT_DOUBLE_EQ(Fit.SenSlope, 2);
  EXPECT_NEAR(Fit.SenIcept, 0, 1e-12);
  // Two pairs are too few for this fit, which is reported by an exception and not by a false
  // result.
  UsePairs({1, 2}, {1, 2});
  EXPECT_THROW(FitUnivReg(Stats, rtTheilSen, 3, 0, Fit), EQKTError);
}

// ---- the details report

TEST_F(UnivReg, PerfectLineGivesTheHugeFAndNoSerialCorrelationText) {
  // Every point lies on y = 2x + 1, so the residual sum of squares vanishes and F grows beyond
  // bounds. The report then prints ">1E+09" with p as 0.0000.
  UsePairs({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {3, 5, 7, 9, 11, 13, 15, 17, 19, 21});
  Data.XName = "x";
  Data.YName = "y";
  FitType(rtLinear);
  const QStringList lines = Details();
  ASSERT_GE(lines.size(), 8);
  EXPECT_EQ(lines[0], "Independent variable (X): x");
  EXPECT_EQ(lines[1], "Dependent variable (Y): y");
  EXPECT_EQ(lines[2], "Applied regression type: Linear");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "   Function: y = k*x + d");
  // The expected coefficients go through strff with the same width and precision as the report, so
  // the line is compared as a whole, padding included.
  EXPECT_EQ(lines[5], "   k = " + strff(2, 12, -2));
  EXPECT_EQ(lines[6], "   d = " + strff(1, 12, -2));
  // Position of the ANOVA table. A rule of 53 dashes stands above the header, the regression row
  // two lines below it, then error and total with 10 - 2 = 8 and 10 - 1 = 9 degrees of freedom.
  // The assertion guards the index header - 1, as indexOf gives -1 for a missing line.
  const int header = int(lines.indexOf("MSG_Regr_ANOVA_Header"));
  ASSERT_GT(header, 0);
  EXPECT_EQ(lines[header - 1], QString(53, '-'));
  EXPECT_TRUE(lines[header + 2].contains("  >1E+09  0.0000")) << lines[header + 2].toStdString();
  EXPECT_TRUE(lines[header + 3].startsWith("MSG_error  8 ")) << lines[header + 3].toStdString();
  EXPECT_TRUE(lines[header + 4].startsWith("MSG_total  9 "));
  EXPECT_EQ(lines.last(), QString(53, '-'));
}

TEST_F(UnivReg, DurbinWatsonAboveTwoIsPrintedAsItIsAndJudgedByFourMinusD) {
  // Alternating residuals around a line (data/gen_univreg.py, alt.dw): d close to 4.
  std::vector<double> x, y;
  // Odd rows lie 1 above the line y = x and even rows 1 below. Residuals of exactly these values
  // would give 19 * 4 / 20 = 3.8; the fitted line tilts a little, so the exact value comes from
  // the references.
  for (int i = 1; i <= 20; ++i) {
    x.push_back(i);
    y.push_back(i + (i % 2 ? 1.0 : -1.0));
  }
  UsePairs(x, y);
  FitType(rtLinear);
  const QStringList lines = Details();
  const double d = Ref("alt.dw");
  ASSERT_GT(d, 2);
  // The line shows d itself and adds 4 - d in brackets; a small 4 - d stands for negative serial
  // correlation, hence the MSG_SERCORR line expected next.
  EXPECT_EQ(lines.filter("Durbin-Watson Statistic: ").value(0),
            "Durbin-Watson Statistic: " + strff(d, 1, 5) + " (4-d=" + strff(4 - d, 1, 5) + ")");
  EXPECT_TRUE(lines.contains("   *** MSG_SERCORR"));
  // Worked by hand: the two differences are -2 and 2, their squares sum to 8, and the squared
  // residuals sum to 3.
  EXPECT_DOUBLE_EQ(UnivRegDurbinWatson({1, -1, 1}), 8.0 / 3);
  // Residuals that are all zero would make the denominator zero; the function answers 0 instead of
  // dividing.
  EXPECT_EQ(UnivRegDurbinWatson({0, 0}), 0);
  // Tiny and huge residuals, whose squares are no doubles, give the statistic of the same near 1.
  for (const int e : {-540, 520})
    EXPECT_DOUBLE_EQ(
        UnivRegDurbinWatson({std::ldexp(1.0, e), std::ldexp(-1.0, e), std::ldexp(1.0, e)}), 8.0 / 3)
        << e;
}

// The memo does not wrap: the spline's note that every residual is zero comes in lines no wider
// than the report's rules, in the order of its words.
TEST_F(UnivReg, TheAllZeroResidualsNoteIsWrapped) {
  std::vector<double> x, y;
  for (int i = 1; i <= 30; ++i) {
    x.push_back(i);
    y.push_back(std::sin(i * 1.7));
  }
  UsePairs(x, y);
  FitType(rtNaturalSpline);
  const QString note = QStringLiteral(
      "The model passes through every point (all residuals are zero): the residual diagnostics "
      "do not apply.");
  // Only the note under test gets a real sentence. Every other key comes back unchanged, so the
  // rest of the report keeps its bare keys.
  const auto translate = [&](const QString &Key, const QStringList &) {
    return Key == QLatin1String("MSG_RESIDUALS_ALLZERO") ? note : Key;
  };
  const QStringList lines = RegressionDetails(Data, Fit, Stats, translate);
  // Finds the line on which the note begins and collects lines up to the next empty one, which
  // ends the note.
  qsizetype first = 0;
  while (first < lines.size() && !lines[first].startsWith(QStringLiteral("The model passes")))
    ++first;
  ASSERT_LT(first, lines.size()) << lines.join('\n').toStdString();
  QStringList noteLines;
  for (qsizetype i = first; i < lines.size() && !lines[i].isEmpty(); ++i) noteLines << lines[i];
  // Joining with single blanks must restore the sentence exactly, so the wrapping may break only
  // at blanks and may neither drop nor repeat a word.
  EXPECT_EQ(noteLines.join(u' '), note);
  for (const QString &line : noteLines) EXPECT_LE(line.size(), 53) << line.toStdString();
}

// Each has flag is tested in both directions: the section must appear when it is true and must be
// absent when it is false. hasDurbinWatson also covers the residual moments, which appear and
// vanish together with that statistic. smoothing has an effect only for the smoothed spline.
struct TDetailsCase {
  const char *name;
  TRegType type;
  int rows;
  bool nominalY;
  bool hasDurbinWatson, hasAnova, hasCatVars, hasFirst2000;
  const char *levene;  // a text the Levene part contains
  bool hasLillieforsVerdict = true;
  double smoothing = 0.5;
};

class UnivRegDetails : public UnivReg, public testing::WithParamInterface<TDetailsCase> {};

TEST_P(UnivRegDetails, ShowsTheSectionsOfTheCase) {
  const TDetailsCase &c = GetParam();
  std::vector<double> x, y;
  // A rising line with a sine on top: the data are the same in every run, and a fitted line or
  // parabola leaves residuals for the tests to work on.
  for (int i = 1; i <= c.rows; ++i) {
    x.push_back(i);
    y.push_back(2 + 0.5 * i + std::sin(i * 1.7) + (c.type == rtHoerl ? 3 : 0));
  }
  UsePairs(x, y);
  Data.Categorical = c.nominalY;
  FitType(c.type, 3, c.smoothing);
  const QString text = Details().join('\n');
  EXPECT_EQ(text.contains("Durbin-Watson Statistic: "), c.hasDurbinWatson) << text.toStdString();
  EXPECT_EQ(text.contains("Std.Dev. of Residuals"), c.hasDurbinWatson);
  EXPECT_EQ(text.contains("MSG_regression"), c.hasAnova);
  EXPECT_EQ(text.contains("MSG_REGR_ANOVA_CATVARS"), c.hasCatVars);
  EXPECT_EQ(text.contains("MSG_DURBINWATSON_FIRST2000"), c.hasFirst2000);
  EXPECT_TRUE(text.contains(QLatin1String(c.levene))) << text.toStdString();
  // Searches for a part of the verdict's key only; its absence means that the Lilliefors test gave
  // no verdict.
  EXPECT_EQ(text.contains("NORMAL_RESIDUALS"), c.hasLillieforsVerdict);
}

// The rows mark the limits at which the report changes. Levene needs 8 rows and reports an error
// for 7; Durbin-Watson mentions the first 2000 rows from 2001 on. A nominal y puts a message in
// place of the ANOVA, even for a spline that has none. A smoothing of 0 makes the smoothed spline
// pass through its points like the natural one, so only the all-zero message remains, while the
// default of 0.5 leaves residuals to test.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnivRegDetails,
    testing::Values(
        TDetailsCase{"SevenRowsTooLittleDataForLevene", rtLinear, 7, false, true, true, false,
                     false, "MSG_LEVENE_ERROR"},
        TDetailsCase{"EightRowsRunLevene", rtLinear, 8, false, true, true, false, false,
                     "   F value: "},
        TDetailsCase{"NominalYReplacesTheAnova", rtParabol, 30, true, true, false, true, false,
                     "F value"},
        // The spline interpolates: its zero residuals have nothing to test.
        TDetailsCase{"NominalYAlsoForASpline", rtNaturalSpline, 30, true, false, false, true, false,
                     "MSG_RESIDUALS_ALLZERO", false},
        TDetailsCase{"NaturalSplineHasNoResidualTests", rtNaturalSpline, 30, false, false, false,
                     false, false, "MSG_RESIDUALS_ALLZERO", false},
        TDetailsCase{"InterpolatingSmoothedSplineHasNoResidualTests", rtSmoothedSpline, 30, false,
                     false, false, false, false, "MSG_RESIDUALS_ALLZERO", false, 0},
        TDetailsCase{"GaussianHasNoAnova", rtGauss, 30, false, true, false, false, false,
                     "F value"},
        TDetailsCase{"HoerlHasNoAnova", rtHoerl, 30, false, true, false, false, false, "F value"},
        TDetailsCase{"SmoothedSplineHasNoAnova", rtSmoothedSpline, 30, false, true, false, false,
                     false, "F value"},
        TDetailsCase{"TheilSenHasNoDurbinWatsonNorMoments", rtTheilSen, 30, false, false, false,
                     false, false, "F value"},
        TDetailsCase{"TwoThousandAndOneRowsUseTheFirst2000", rtLinear, 2001, false, true, true,
                     false, true, "F value"}),
    RowName<TDetailsCase>);

// Below the minimum the heading still appears, followed by a message instead of a verdict. Seven
// rows, the smallest number in the cases above, do get a verdict.
TEST_F(UnivReg, FiveResidualsAreTooFewForLilliefors) {
  UsePairs({1, 2, 3, 4, 5}, {2, 3, 5, 4, 6});
  FitType(rtLinear);
  const QStringList lines = Details();
  const int at = int(lines.indexOf("Lilliefors test:"));
  ASSERT_GT(at, 0);
  EXPECT_EQ(lines.value(at + 1), "   MSG_RESIDUALS_TOOFEW");
  EXPECT_FALSE(lines.join('\n').contains("NORMAL_RESIDUALS"));
}

// The moments of a few residuals: the skewness from three, the kurtosis from four values
// (data/gen_univreg.py, few3 and few4).
struct TFewResidualsCase {
  const char *name;
  std::vector<double> y;
  const char *prefix;
};

class UnivRegFewResiduals : public UnivReg,
                            public testing::WithParamInterface<TFewResidualsCase> {};

TEST_P(UnivRegFewResiduals, MomentsAreNumbersWhereDefinedAndSaidUndefinedElse) {
  const TFewResidualsCase &c = GetParam();
  std::vector<double> x;
  // x simply counts 1, 2, 3 and so on, one for each y of the case.
  for (size_t i = 1; i <= c.y.size(); ++i) x.push_back(double(i));
  UsePairs(x, c.y);
  FitType(rtLinear);
  const QStringList lines = Details();
  const QString p = QLatin1String(c.prefix);
  const QString text = lines.join('\n');
  EXPECT_NEAR(NumberAfter(lines, "Std.Dev. of Residuals: "), Ref(p + ".sd"), 1e-5);
  EXPECT_NEAR(NumberAfter(lines, "Skewness of Residuals: "), Ref(p + ".skew"), 1e-5)
      << text.toStdString();
  // With three residuals the report must still print the kurtosis line, but with "(undefined)" in
  // place of a number.
  if (c.y.size() >= 4)
    EXPECT_NEAR(NumberAfter(lines, "Kurtosis of Residuals: "), Ref(p + ".kurt"), 1e-5);
  else
    EXPECT_TRUE(lines.contains("Kurtosis of Residuals: (undefined)")) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, UnivRegFewResiduals,
                         testing::Values(TFewResidualsCase{"Three", {1, 3, 2}, "few3"},
                                         TFewResidualsCase{"Four", {1, 3, 2, 5}, "few4"}),
                         RowName<TFewResidualsCase>);

// A parabola through three points leaves no error degrees of freedom: F and p do not exist.
TEST_F(UnivReg, AnovaWithoutErrorDegreesOfFreedomHasNoFNorP) {
  // Three points and three coefficients leave 3 - 3 = 0 error degrees of freedom. The residuals
  // are zero as in the perfect line above, but here the error mean square would be 0/0, so F must
  // not be printed as huge: F and p each read "(undefined)".
  UsePairs({1, 2, 3}, {1, 5, 2});
  FitType(rtParabol);
  const QStringList lines = Details();
  const int header = int(lines.indexOf("MSG_Regr_ANOVA_Header"));
  ASSERT_GT(header, 0);
  const QString regression = lines.value(header + 2);
  EXPECT_FALSE(regression.contains(">1E+09")) << regression.toStdString();
  EXPECT_EQ(regression.count("(undefined)"), 2) << regression.toStdString();
  EXPECT_TRUE(lines.value(header + 3).startsWith("MSG_error  0 "));
}

// Every number of the details and the estimate shows four significant digits, whatever the
// scale of the data.
struct TScaledCase {
  const char *name;
  TRegType type;
  double scale;
};

class UnivRegScaled : public UnivReg, public testing::WithParamInterface<TScaledCase> {};

TEST_P(UnivRegScaled, ReportsShowFourSignificantDigits) {
  const TScaledCase &c = GetParam();
  std::vector<double> x, y;
  for (int i = 1; i <= 30; ++i) {
    // Scaling x and y alike by s keeps a slope unchanged, but multiplies sums of squares by s^2
    // and a quadratic coefficient by 1/s. With s = 1e-4 the sums shrink by 1e-8, which a fixed
    // number of decimals would print as zeros.
    x.push_back(c.scale * i);
    y.push_back(c.scale * (2 + 0.5 * i + std::sin(i * 1.7)));
  }
  UsePairs(x, y);
  FitType(c.type, 3);
  QStringList lines = Details();
  // x[4] is the fifth data value, so the estimate lies inside the range of the data.
  lines << RegressionEstimate(Data, Fit, Stats, x[4], 95);
  // These texts contain set probability levels, not computed results, so their few digits are
  // passed along as labels.
  const QStringList labels = {"alpha=0.05", "P=95.00%", "P=95%"};
  EXPECT_EQ(ShortNumbers(lines, 4, labels), QStringList()) << lines.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Scales, UnivRegScaled,
    testing::Values(TScaledCase{"LinearSmall", rtLinear, 1e-4},
                    TScaledCase{"LinearLarge", rtLinear, 1e4},
                    TScaledCase{"ParabolaSmall", rtParabol, 1e-4},
                    TScaledCase{"ParabolaLarge", rtParabol, 1e4},
                    TScaledCase{"PolynomialSmall", rtPolynom, 1e-4},
                    TScaledCase{"PolynomialLarge", rtPolynom, 1e4},
                    TScaledCase{"TheilSenSmall", rtTheilSen, 1e-4},
                    TScaledCase{"ExponentialLarge", rtExponential, 1e4}),
    RowName<TScaledCase>);

TEST_F(UnivReg, PolynomialAndTheilSenCoefficientLines) {
  UseWine(1, 13);
  FitType(rtShiftedPoly, 3);
  QStringList lines = Details();
  EXPECT_EQ(lines[4], "   Function: y = k0+k1*(x-x0)+k2*(x-x0)^2 +k3*(x-x0)^3 ");
  EXPECT_EQ(lines[5], "   x0 = " + strff(Fit.PolyXShift, 12, -2));
  EXPECT_EQ(lines[6],
            "   k0 = " + strff(Fit.PolyK[0], 12, -2) + "   p = " + strff(Fit.Alpha[0], 1, 5));
  EXPECT_EQ(lines[9].left(8), "   k3 = ");
  EXPECT_EQ(lines[10], "");
  // The same wine pairs are fitted again; no new entry is needed, as Stats still holds them.
  FitType(rtTheilSen);
  lines = Details();
  EXPECT_EQ(lines[5], "   k = " + strff(Fit.SenSlope, 12, -2) + " [" +
                          strff(Fit.SenSlopeLL, 12, -2) + "," + strff(Fit.SenSlopeUL, 12, -2) +
                          "]");
  // On positive x the lower slope limit gives the higher intercept: printed in ascending order.
  ASSERT_GT(Fit.SenIceptLL, Fit.SenIceptUL);
  EXPECT_EQ(lines[6], "   d = " + strff(Fit.SenIcept, 12, -2) + " [" +
                          strff(Fit.SenIceptUL, 12, -2) + "," + strff(Fit.SenIceptLL, 12, -2) +
                          "]");
}

struct TTieCase {
  const char *name;
  std::vector<double> x, y;
};

class UnivRegTheilSenTies : public UnivReg, public testing::WithParamInterface<TTieCase> {};

// Pairs of equal x get the tie slope 1e99; a slope or limit it decides is refused as the straight
// line refuses a constant x.
TEST_P(UnivRegTheilSenTies, StopWithTheStraightLinesError) {
  UsePairs(GetParam().x, GetParam().y);
  // A recognisable earlier model: the check at the end shows that a refused fit does not overwrite
  // it.
  Fit.RegType = rtLinear;
  try {
    FitUnivReg(Stats, rtTheilSen, 3, 0, Fit);
    FAIL() << "no refusal, slope " << Fit.SenSlope << " [" << Fit.SenSlopeLL << ","
           << Fit.SenSlopeUL << "]";
  } catch (const EQKTError &e) {
    // The message has the form "prefix: reason"; only the part after the first colon is compared.
    EXPECT_EQ(e.Message().section(':', 1).trimmed(), "slope is infinite");
  }
  EXPECT_EQ(Fit.RegType, rtLinear);
}

// In the second case five points at x = 1 give 10 ties and three at x = 2 give 3, so 32 of the 45
// sorted slopes are finite and rank 34 falls among the ties. In the third the finite slopes are 2,
// 3 and 4, followed by three ties, so the median would average 4 and 1e99.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnivRegTheilSenTies,
    testing::Values(TTieCase{"ConstantX", {5, 5, 5, 5, 5, 5}, {1, 2, 3, 4, 5, 6}},
                    // 13 of the 45 slopes are ties: the upper limit (rank 34) is one.
                    TTieCase{"UpperLimitIsATie",
                             {1, 1, 1, 1, 1, 2, 2, 2, 3, 4},
                             {1, 2, 3, 4, 5, 2, 4, 6, 3, 5}},
                    // Three of six slopes are ties: the median is the mean of a slope and 1e99.
                    TTieCase{"HalfTheSlopesAreTies", {1, 1, 1, 2}, {1, 2, 3, 5}}),
    RowName<TTieCase>);

// ---- estimates of the other kinds

TEST_F(UnivReg, EstimatesOfSplinesTheilSenAndUndefinedValues) {
  UsePairs({1, 2, 3, 4, 5, 6}, {1, 4, 9, 16, 25, 36});
  FitType(rtNaturalSpline);
  // 7 lies beyond the last x of 6: the spline is not extended outside its data, and the message
  // takes the place of the value.
  EXPECT_EQ(RegressionEstimate(Data, Fit, Stats, 7, 95)[2], "x value out of range");
  // At a data point the spline returns the data value itself, here 3^2 = 9. Splines and Theil-Sen
  // label the estimate "y-hat", the least-squares line "y-bar".
  EXPECT_TRUE(RegressionEstimate(Data, Fit, Stats, 3, 95)[2].startsWith("y-hat = 9.0000000"));
  FitType(rtSmoothedSpline, 3, 0.25);
  EXPECT_EQ(RegressionEstimate(Data, Fit, Stats, 2, 95)[0],
            "Function: Smoothed Spline (Smoothing Factor: 0.250)");
  FitType(rtPolynom, 2);
  EXPECT_EQ(RegressionEstimate(Data, Fit, Stats, 2, 95)[0], "Function: Polynomial (order 2)");
  FitType(rtTheilSen);
  const QString ts = RegressionEstimate(Data, Fit, Stats, 2, 95)[2];
  EXPECT_TRUE(ts.startsWith("y-hat = ") && ts.endsWith("] (P=95%)")) << ts.toStdString();
  // All x of the data are positive, so the fit itself succeeds; only the estimate at -1 has no
  // logarithm.
  FitType(rtLog);
  EXPECT_EQ(RegressionEstimate(Data, Fit, Stats, -1, 95)[2], "MSG_undefined_result");
}

// ---- model values, curves and residuals

TEST_F(UnivReg, ModelValuesOutsideTheirDomainsAreUndefined) {
  // The model is filled in by hand and no pairs are entered: these types are computed from the
  // coefficients alone.
  TUnivRegFit f;
  f.k0 = 1;
  f.k1 = 2;
  f.RegType = rtLog;
  EXPECT_FALSE(ModelValueDefined(CalcModelValue(f, Stats, 0)));
  f.RegType = rtHyperbol;
  EXPECT_FALSE(ModelValueDefined(CalcModelValue(f, Stats, 0)));
  EXPECT_DOUBLE_EQ(CalcModelValue(f, Stats, 2), 2);
  f.RegType = rtRecip;
  // The denominator 1 + 2 * (-0.5) is exactly zero, the pole of the reciprocal model.
  EXPECT_FALSE(ModelValueDefined(CalcModelValue(f, Stats, -0.5)));
  EXPECT_DOUBLE_EQ(CalcModelValue(f, Stats, 1), 1.0 / 3);
  f.RegType = rtShiftedPoly;
  f.PolyOrder = 2;
  f.PolyK = {1, 2, 3};
  f.PolyXShift = 1;
  // With the shift of 1, x = 3 enters the polynomial as 2: 1 + 2 * 2 + 3 * 4 = 17.
  EXPECT_DOUBLE_EQ(CalcModelValue(f, Stats, 3), 1 + 2 * 2 + 3 * 4);
  f.RegType = rtHoerl;
  f.k0 = 2;
  f.k1 = 3;
  f.k2 = 0.5;
  // Here k1 is a base raised to x and k2 an exponent of x: 2 * 3^4 * 4^0.5 = 2 * 81 * 2 = 324.
  EXPECT_NEAR(CalcModelValue(f, Stats, 4), 2 * 81 * 2, 1e-9);
}

TEST_F(UnivReg, CurvesFollowTheirTypes) {
  TUnivRegFit f;
  f.k0 = 1;
  f.k1 = 2;
  // RegType is left at its initial value, whose curve is a straight line: the two end points are
  // enough.
  EXPECT_EQ(CurvePoints(f, Stats, -1, 1).size(), 2u);
  f.RegType = rtLog;
  const auto log = CurvePoints(f, Stats, -1, 1);
  ASSERT_FALSE(log.empty());
  // The logarithm falls without bound towards x = 0, so the curve starts with a move to a point
  // far below the plot before the computed points follow.
  EXPECT_TRUE(log[0].Move);
  EXPECT_EQ(log[0].Y, -1e100);
  EXPECT_EQ(log.size(), 1u + 100u);  // the 100 points with x > 0
  f.RegType = rtRecip;
  // The curves are computed at 201 points, that is 200 steps from -1 to 1, and one of them hits
  // the pole.
  EXPECT_EQ(CurvePoints(f, Stats, -1, 1).size(), 200u);  // the pole at x = -0.5 skipped
  f.RegType = rtParabol;
  EXPECT_EQ(CurvePoints(f, Stats, 0, 1).size(), 201u);
  f.RegType = rtExponential;
  f.k1 = 70;
  // The largest exponent decides: 70 * 10 = 700 is refused, 70 * 9.9 = 693 is accepted. Both still
  // lie below the limit of about 709 at which exp overflows a double.
  EXPECT_TRUE(ExponentialOutOfRange(f, 0, 10));
  EXPECT_FALSE(ExponentialOutOfRange(f, 0, 9.9));
}

TEST_F(UnivReg, HistogramBinsAndTheAllEqualCase) {
  // 100 and 10000 give their square roots, whereas 20, with a root of about 4.5, gives 7.
  EXPECT_EQ(ResidualBins(20), 7);
  EXPECT_EQ(ResidualBins(10000), 100);
  EXPECT_EQ(ResidualBins(100), 10);
  std::vector<TResidual> same = {{1, 0, 2.5}, {2, 0, 2.5}, {3, 0, 2.5}};
  // The bins follow from the second argument, not from the number of residuals: 20 gives 7 bins
  // although there are only three values. Equal values span no range, so it is widened by 1 on
  // both sides, 2.5 becoming 1.5 to 3.5, and all three fall into the middle bin.
  const TResidHistogram h = ResidualHistogram(same, 20);
  EXPECT_EQ(h.Min, 1.5);
  EXPECT_EQ(h.Max, 3.5);
  ASSERT_EQ(h.Counts.size(), 7u);
  EXPECT_EQ(h.Counts[3], 3);  // bin 7 div 2 + 1
  EXPECT_EQ(h.MaxCount, 3);
  // Seven bins over 0 to 7 are each 1 wide, so the maximum would compute to index 7, one past the
  // last bin, and has to be counted in bin 6.
  const TResidHistogram spread = ResidualHistogram({{1, 0, 0}, {2, 0, 1}, {3, 0, 7}}, 20);
  EXPECT_EQ(spread.Counts.front(), 1);
  EXPECT_EQ(spread.Counts.back(), 1);  // the maximum in the last bin
}

TEST_F(UnivReg, ResidualsLeaveOutUndefinedModelValues) {
  TUnivRegFit f;
  f.RegType = rtHyperbol;
  f.k0 = 1;
  f.k1 = 1;
  // The entries are row, x and y. At x = 0 the model 1 + 1/x is undefined, so that pair is
  // dropped; the others keep their own row numbers 2 and 4 instead of being renumbered. At x = 1
  // the model gives 2, so the residual of y = 3 is 1.
  const std::vector<TRegPair> pairs = {{1, 0, 5}, {2, 1, 3}, {4, 2, 1}};
  const std::vector<TResidual> r = DefinedResiduals(pairs, f, Stats);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].Row, 2);
  EXPECT_DOUBLE_EQ(r[0].E, 1);
  EXPECT_EQ(r[1].Row, 4);
}

TEST_F(UnivReg, FitsRefuseBadDataWithTheCurveFitsMessage) {
  // A single negative x is enough for the logarithmic model to refuse all the data.
  UsePairs({-1, 1, 2, 3}, {1, 2, 3, 4});
  try {
    FitUnivReg(Stats, rtLog, 3, 0, Fit);
    FAIL() << "no refusal";
  } catch (const EQKTError &e) {
    EXPECT_TRUE(e.Message().contains("x values must not be negative or zero"))
        << e.Message().toStdString();
  }
  UsePairs({1, 2}, {1, 2});
  Fit.RegType = rtLinear;
  // Two points cannot determine a polynomial of order 5.
  EXPECT_THROW(FitUnivReg(Stats, rtPolynom, 5, 0, Fit), EQKTError);
  EXPECT_EQ(Fit.RegType, rtLinear);  // the previous model stays
}

// ---- equation scripts

TUnivRegFit ScriptFit(TRegType Type) {
  // One model with coefficients for every type, each type using its own. The values are short in
  // decimal, so their printed form is exact, and the signs are mixed to show how the script joins
  // terms: a negative coefficient must bring its own minus and not follow a plus.
  TUnivRegFit f;
  f.RegType = Type;
  f.k0 = 1.5;
  f.k1 = -2.25;
  f.k2 = 0.125;
  f.PolyOrder = 3;
  f.PolyK = {1, -2, 3, 4, 0, 0, 0, 0, 0, 0, 0};
  f.PolyXShift = 2.5;
  f.SenSlope = 0.5;
  f.SenIcept = -1;
  return f;
}

// desc is the end of the caption line, formula the right-hand side of the assignment to the target
// column.
struct TScriptCase {
  const char *name;
  TRegType type;
  const char *desc;
  const char *formula;
};

class UnivRegScript : public testing::TestWithParam<TScriptCase> {};

TEST_P(UnivRegScript, WritesTheTemplateWithTheModel) {
  const TScriptCase &c = GetParam();
  // Column 2 must turn up twice, in the caption as "x = column 2" and in the script as the
  // constant XVAR.
  const QStringList lines = RegressionScript(ScriptFit(c.type), 2);
  ASSERT_EQ(lines.size(), 29);
  EXPECT_EQ(lines[0], "program RegFunc;");
  EXPECT_EQ(lines[2], "(" + QString(73, '*'));
  EXPECT_EQ(lines[7], "  #CAPTION Univariate Regression: " + QLatin1String(c.desc));
  EXPECT_EQ(lines[10], " " + QString(73, '*') + ")");
  EXPECT_EQ(lines[13], "  XVAR = 2;");
  EXPECT_EQ(
      lines[21],
      "if SelectVariables (DStore, false, [], 'Select the target variable', Selvars) = 0 then");
  EXPECT_EQ(lines[25], "    DStore.Elem[tg,i] := " + QLatin1String(c.formula) + ";");
  EXPECT_EQ(lines[26], "  DStore.ColName[tg] := '***Y***';");
  EXPECT_EQ(lines[28], "end.");
}

// The printed form of k0 = 1.5, with a blank where a minus would stand. It is a macro so that it
// can be joined to the string literals beside it.
#define W15 " 1.5000000E+00"
// Signs follow the values: the Gaussian centre of -2.25 turns the subtraction into "+2.25", while
// the positive polynomial shift keeps its minus. The parabola squares with sqr, the polynomials
// use power from the second order on. The splines have no single formula, so their script assigns
// 0.
INSTANTIATE_TEST_SUITE_P(
    Types, UnivRegScript,
    testing::Values(
        TScriptCase{"Linear", rtLinear, "straight line, x = column 2",
                    W15 "-2.2500000E+00*DStore.Elem[XVAR,i]"},
        TScriptCase{"Parabolic", rtParabol, "2nd order polynomial, x = column 2",
                    W15
                    "-2.2500000E+00*DStore.Elem[XVAR,i]+1.2500000E-01*sqr(DStore.Elem[XVAR,i])"},
        TScriptCase{"Logarithmic", rtLog, "log function, x = column 2",
                    W15 "-2.2500000E+00*ln(DStore.Elem[XVAR,i])"},
        TScriptCase{"Hyperbolic", rtHyperbol, "hyperbolic function, x = column 2",
                    W15 "-2.2500000E+00/DStore.Elem[XVAR,i]"},
        TScriptCase{"Reciprocal", rtRecip, "reciprocal function, x = column 2",
                    "1/(" W15 "-2.2500000E+00*DStore.Elem[XVAR,i])"},
        TScriptCase{"Polynomial", rtPolynom, "3th order polynomial, x = column 2",
                    " 1.0000000E+00-2.0000000E+00*DStore.Elem[XVAR,i]+3.0000000E+00*power("
                    "DStore.Elem[XVAR,i],2)+4.0000000E+00*power(DStore.Elem[XVAR,i],3)"},
        TScriptCase{"ShiftedPolynomial", rtShiftedPoly,
                    "3th order shifted polynomial, x = column 2",
                    " 1.0000000E+00-2.0000000E+00*(DStore.Elem[XVAR,i]-2.5000000E+00)"
                    "+3.0000000E+00*power(DStore.Elem[XVAR,i]-2.5000000E+00,2)"
                    "+4.0000000E+00*power(DStore.Elem[XVAR,i]-2.5000000E+00,3)"},
        TScriptCase{"Exponential", rtExponential, "exponential function, x = column 2",
                    W15 "* exp(-2.2500000E+00*DStore.Elem[XVAR,i])"},
        TScriptCase{"Gaussian", rtGauss, "Gaussian bell curve, x = column 2",
                    W15 "* exp(-sqr(DStore.Elem[XVAR,i]+2.2500000E+00)/ 1.2500000E-01)"},
        TScriptCase{"Hoerl", rtHoerl, "Hoerl function, x = column 2",
                    W15 "* exp(DStore.Elem[XVAR,i]*ln(-2.2500000E+00))*exp( 1.2500000E-01"
                        "*ln(DStore.Elem[XVAR,i]))"},
        TScriptCase{"NaturalSpline", rtNaturalSpline, "natural spline, x = column 2", "0"},
        TScriptCase{"SmoothedSpline", rtSmoothedSpline, "smoothed spline, x = column 2", "0"},
        TScriptCase{"TheilSen", rtTheilSen, "Theil-Sen line, x = column 2",
                    "-1.0000000E+00+5.0000000E-01*DStore.Elem[XVAR,i]"}),
    RowName<TScriptCase>);

// The script bindings register DStore, SelectVariables and FuncMon; these stand-ins have their
// declarations.
TEST(UnivRegScriptCompile, EveryModelsScriptCompiles) {
  // The cast relies on the types being numbered from 0 to NumRegTypes - 1 without gaps.
  for (int t = 0; t < NumRegTypes; ++t) {
    TPSScript s;
    s.Script = RegressionScript(ScriptFit(TRegType(t)), 3);
    // Declares for the compiler what the script uses of the store. In a property's text the value
    // type comes first and the index types follow. TIntArray and TDataStore must be known before
    // the functions and the variable below can name them.
    s.OnCompImport = [](TPSScript &, TPSPascalCompiler &c) {
      c.AddTypeS("TIntArray", "array of integer");
      TPsClass *store = c.AddClassN(nullptr, "TDataStore");
      store->RegisterProperty("Elem", "double integer integer", iptRW);
      store->RegisterProperty("ColName", "string integer", iptRW);
      store->RegisterProperty("NrOfRows", "integer", iptR);
    };
    // The bodies do nothing, since the test only compiles the scripts; what counts is that the
    // declarations match the calls in the script.
    s.OnCompile = [](TPSScript &sc) {
      sc.AddFunction("procedure FuncMon(OnOff: boolean);", [](TPsCall &) {});
      sc.AddFunction(
          "function SelectVariables(Data: TDataStore; MultiSel: boolean; const PreSel: array of "
          "integer; Caption: string; var SelVars: TIntArray): integer;",
          [](TPsCall &c) { c.SetInt(0); });
      sc.AddRegisteredVariable("DStore", "TDataStore");
    };
    // The run-time side of the same class: each property declared above needs its accessors under
    // the same name, and the read-only NrOfRows gets no setter.
    s.OnExecImport = [](TPSScript &, TPSExec &, TPSRuntimeClassImporter &imp) {
      auto *store = imp.Add("TDataStore");
      const TPsNative none = [](TPsCall &) {};
      store->RegisterPropertyHelper("Elem", none, none);
      store->RegisterPropertyHelper("ColName", none, none);
      store->RegisterPropertyHelper("NrOfRows", none, nullptr);
    };
    // On failure the output names the regression type and the compiler's first message.
    EXPECT_TRUE(s.Compile()) << RegTypeNames[size_t(t)] << ": "
                             << s.CompilerErrorToStr(0).toStdString();
  }
}

// The directory is dropped, a foreign extension is replaced, a missing one is added and .iscr is
// not doubled.
TEST(UnivRegScriptName, FollowsTheChosenName) {
  EXPECT_EQ(EquationScriptName("minwater.idt"), "minwater.iscr");
  EXPECT_EQ(EquationScriptName("/a/b/fit"), "fit.iscr");
  EXPECT_EQ(EquationScriptName("fit.iscr"), "fit.iscr");
}

}  // namespace
