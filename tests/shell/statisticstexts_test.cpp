// Univariate passes against numpy/scipy, the cell selectors, and the memo, HTML and bivariate
// blocks.
#include "shell/statisticstexts.h"

#include "datatable/datatable.h"
#include "foundation/formatting.h"
#include "matrix/vector.h"
#include "shell/commdata.h"
#include "shell/protocolreport.h"
#include "shellfixture.h"
#include "statistics/normalitytests.h"
#include "tests/common/reportdigits.h"
#include "tests/common/rowname.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QTextStream>

#include <cmath>
#include <random>

namespace {

// Fills small tables with known numbers, runs the first and then the second pass into one
// TUnivariateResult, and compares it with reference values or with the memo and HTML texts made
// from it. The bivariate formatters take the table itself and need no passes. Value supplies the
// numbers: 37 and 101 have no common factor, so 101 different multiples of 0.25 come in mixed
// order before they repeat, for example 9.25 for i = 1 and 2.5 for i = 3. UnivDenseEst is a global
// that decides whether a mode is estimated, so tests that depend on it set it first.
double Value(int i) {
  return ((37 * i) % 101) / 4.0;
}

// The fields stand in the order of the columns in the data file, because References fills them by
// position. h95 is the half width of the 95 % interval of the mean; pskew and pkurt are p values.
struct Reference {
  int n;
  double sum, mean, var, popsd, skew, kurt, q1, q2, q3, h95, pskew, pkurt;
};

std::vector<Reference> References() {
  QFile f((VareloSourceDir() + QStringLiteral("/tests/shell/data/univariate.txt")));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  std::vector<Reference> refs;
  for (const QByteArray &line : f.readAll().split('\n')) {
    const QList<QByteArray> v = line.split(' ');
    // Skips lines without all 13 fields, such as the empty piece that split() leaves after a final
    // line break.
    if (v.size() < 13) continue;
    refs.push_back({int(v[0].toDouble()), v[1].toDouble(), v[2].toDouble(), v[3].toDouble(),
                    v[4].toDouble(), v[5].toDouble(), v[6].toDouble(), v[7].toDouble(),
                    v[8].toDouble(), v[9].toDouble(), v[10].toDouble(), v[11].toDouble(),
                    v[12].toDouble()});
  }
  return refs;
}

void ExpectNear(double got, double want, const char *what, int n) {
  // The tolerance is relative for large values and never less than 1e-9: a wanted 1e6 may be off
  // by 1e-3, a wanted 0.01 by 1e-9.
  EXPECT_NEAR(got, want, 1e-9 * std::max(1.0, std::fabs(want))) << what << " n=" << n;
}

void Compare(const TUnivariateResult &r, const Reference &ref) {
  ExpectNear(r.NumData, ref.n, "n", ref.n);
  ExpectNear(r.Sum, ref.sum, "sum", ref.n);
  ExpectNear(r.Mean, ref.mean, "mean", ref.n);
  ExpectNear(r.Variance, ref.var, "var", ref.n);
  ExpectNear(r.StdDev, std::sqrt(ref.var), "sd", ref.n);
  // The result has no population deviation, so it is derived from the variance, which divides by n
  // - 1. With n = 5 and a variance of 2.5 this is sqrt(4 * 2.5 / 5) = sqrt(2).
  ExpectNear(std::sqrt((r.NumData - 1) * r.Variance / r.NumData), ref.popsd, "popsd", ref.n);
  ExpectNear(r.Skewness, ref.skew, "skew", ref.n);
  ExpectNear(r.Kurtosis, ref.kurt, "kurt", ref.n);
  ExpectNear(r.Q1, ref.q1, "q1", ref.n);
  ExpectNear(r.Q2, ref.q2, "q2", ref.n);
  ExpectNear(r.Q3, ref.q3, "q3", ref.n);
  // The p values are compared with an absolute and wider tolerance than the moments.
  EXPECT_NEAR(r.PSkewness, ref.pskew, 1e-6) << "pskew n=" << ref.n;
  EXPECT_NEAR(r.PKurtosis, ref.pkurt, 1e-6) << "pkurt n=" << ref.n;
}

class Statistics : public ShellWorld {};

TEST_F(Statistics, ColumnAndRowPassesMatchTheReference) {
  for (const Reference &ref : References()) {
    TDataTable col, row;
    col.Resize(2, ref.n);
    row.Resize(ref.n, 2);
    for (int i = 1; i <= ref.n; ++i) {
      col.SetElem(1, i, Value(i));
      col.SetElem(2, i, 1e6);  // the other column is not visited
      // The row table is the transposed one with the values in row 2, so a pass that mixed up
      // columns and rows would miss them.
      row.SetElem(i, 2, Value(i));
    }
    TUnivariateResult r;
    CalcColumnStatsPass1(1, -1, col, r);
    CalcColumnStatsPass2(1, -1, col, r);
    Compare(r, ref);
    // The same result is used again, so the first pass must reset what the column passes left in
    // it.
    CalcRowStatsPass1(2, row, r);
    CalcRowStatsPass2(2, row, r);
    Compare(r, ref);
    // A single value has no interval around its mean. Entry 4 of the memo is the line of the mean.
    if (ref.n > 1) {
      QStringList memo;
      FormatUnivariateStats(memo, 1, 3, r);
      const QString h = strff(ref.h95, 1, 5);
      EXPECT_TRUE(memo[4].contains("+/-" + h + " [P=95 %]")) << memo[4].toStdString();
    }
  }
}

// A long column of normal draws with empty cells: the moments' tests (p values well inside
// (0, 1)) and the quartiles are those of its number cells, bit for bit, read as Elem reads them
// (rounded in a nominal column).
TEST_F(Statistics, ColumnPassesGiveTheTestsAndQuartilesOfTheirNumbers) {
  constexpr int n = 100000;
  for (const TMScaleType scale : {stInterval, stNominal}) {
    TDataTable t;
    t.Resize(1, n);
    t.SetMScaleType(1, scale);
    TDoubleArray numbers;
    // The seed is fixed, but the standard library is free in how it forms normal draws. The
    // expected values are therefore computed from the same numbers and not stored.
    std::mt19937_64 draws(102);
    std::normal_distribution<double> normal(3, 40);
    for (int i = 1; i <= n; ++i) {
      // The cell gets its number before it is marked empty, so a pass that ignored the mark would
      // count it. Of 100000 cells, 7692 are emptied and 92308 remain.
      t.SetElem(1, i, normal(draws));
      if (i % 13 == 0)
        t.SetIsEmpty(1, i, true);
      else
        numbers.push_back(t.Elem(1, i));
    }
    TUnivariateResult r;
    CalcColumnStatsPass1(1, -1, t, r);
    CalcColumnStatsPass2(1, -1, t, r);
    ASSERT_EQ(r.NumData, double(numbers.size()));
    // Added in row order, since the comparison is exact and the rounding of a floating-point sum
    // depends on its order.
    double sum = 0;
    for (const double x : numbers) sum += x;
    EXPECT_EQ(r.Sum, sum);
    double m = 0, gamma = 0, z = 0;
    // Guards the exact comparisons below: p values that had sunk to 0 would agree without showing
    // anything.
    EXPECT_GT(r.PKurtosis, 1e-3);
    EXPECT_EQ(r.PSkewness, CalcAndTestSkewness(numbers, false, m, gamma, z));
    EXPECT_EQ(r.PKurtosis, CalcAndTestKurtosis(numbers, false, m, gamma, z));
    TVector v;
    // Values() is written through directly, so the vector needs its full size before the copy.
    v.Resize(int(numbers.size()));
    std::copy(numbers.begin(), numbers.end(), v.Values());
    double q1, q2, q3;
    v.Quartiles(0, 0, q1, q2, q3);
    EXPECT_EQ(std::vector<double>({r.Q1, r.Q2, r.Q3}), std::vector<double>({q1, q2, q3}));
  }
}

// A positive selector is the number of a column or row, 0 takes all cells, and -1 to -4 choose by
// marks: A, B, either, both. A classNr of -1 means rows of every class; rows tells which pair of
// passes is run.
struct SelectorRow {
  std::string name;
  bool rows;
  int selector, classNr;
  double n, sum;
};

// Unlike Statistics this fixture does not derive from ShellWorld: the passes work on the table
// they are given.
class Selectors : public testing::TestWithParam<SelectorRow> {};

// Values 10 c + r in 3 columns and 4 rows; cell (2, 3) empty; row 4 of class 1; marks A on
// (1, 1) and (3, 2), B on (3, 2) and (2, 4).
TEST_P(Selectors, TakeTheirCellsOnly) {
  const SelectorRow &p = GetParam();
  TDataTable t;
  t.Resize(3, 4);
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 4; ++r) t.SetElem(c, r, 10 * c + r);
  t.SetIsEmpty(2, 3, true);
  t.SetRowAttrib(4, 1);
  t.SetCellState(1, 1, csMarkA);
  // The marks are bits that can be combined. Cell (3, 2) carries both, so it counts for A and for
  // B but just once for either of them.
  t.SetCellState(3, 2, csMarkA | csMarkB);
  t.SetCellState(2, 4, csMarkB);
  TUnivariateResult r;
  if (p.rows) {
    CalcRowStatsPass1(p.selector, t, r);
    CalcRowStatsPass2(p.selector, t, r);
  } else {
    CalcColumnStatsPass1(p.selector, p.classNr, t, r);
    CalcColumnStatsPass2(p.selector, p.classNr, t, r);
  }
  EXPECT_EQ(r.NumData, p.n);
  EXPECT_DOUBLE_EQ(r.Sum, p.sum);
}

// The twelve cells add up to 50 + 90 + 130 = 270, and the empty cell takes away its 23. Either
// mark gives 11 + 32 + 24 from three cells, not four. Row 3 loses its middle cell and keeps 13 +
// 33. A column, row or class that does not exist gives no values and no error.
INSTANTIATE_TEST_SUITE_P(Cases, Selectors,
                         testing::Values(SelectorRow{"AllCells", false, 0, -1, 11, 270 - 23},
                                         SelectorRow{"MarkA", false, -1, -1, 2, 11 + 32},
                                         SelectorRow{"MarkB", false, -2, -1, 2, 32 + 24},
                                         SelectorRow{"EitherMark", false, -3, -1, 3, 11 + 32 + 24},
                                         SelectorRow{"BothMarks", false, -4, -1, 1, 32},
                                         SelectorRow{"ColumnWithEmptyCell", false, 2, -1, 3,
                                                     21 + 22 + 24},
                                         SelectorRow{"ColumnOfOneClass", false, 2, 1, 1, 24},
                                         SelectorRow{"ClassWithoutRows", false, 1, 5, 0, 0},
                                         SelectorRow{"Row", true, 3, -1, 2, 13 + 33},
                                         SelectorRow{"RowsMarkA", true, -1, -1, 2, 11 + 32},
                                         SelectorRow{"ColumnOutside", false, 9, -1, 0, 0},
                                         SelectorRow{"RowOutside", true, 5, -1, 0, 0}),
                         RowName<SelectorRow>);

// Both passes over one column of the values.
TUnivariateResult StatsOf(const std::vector<double> &Values) {
  TDataTable t;
  t.Resize(1, int(Values.size()));
  // Table rows count from 1, the vector from 0.
  for (size_t i = 0; i < Values.size(); ++i) t.SetElem(1, int(i + 1), Values[i]);
  TUnivariateResult r;
  CalcColumnStatsPass1(1, -1, t, r);
  CalcColumnStatsPass2(1, -1, t, r);
  return r;
}

TUnivariateResult OneValue() {
  return StatsOf({2.5});
}

// The result itself holds plain zeros for the spread and shape of one value. It is the formatter
// that turns them into "not defined", judging by the count, as the memo test below shows.
TEST_F(Statistics, OneValueHasNoSpreadAndIsItsOwnQuartiles) {
  const TUnivariateResult r = OneValue();
  EXPECT_EQ(r.Variance, 0);
  EXPECT_EQ(r.Skewness, 0);
  EXPECT_EQ(r.Kurtosis, 0);
  EXPECT_EQ(r.Q1, 2.5);
  EXPECT_EQ(r.Q3, 2.5);
  EXPECT_EQ(r.Minimum, 2.5);
}

TEST_F(Statistics, MemoLinesOfOneIntervalValue) {
  // With the density estimate off the mode line reads "not estimated".
  UnivDenseEst = false;
  QStringList memo;
  FormatUnivariateStats(memo, 1, 3, OneValue());
  // One value has no spread and no shape: not 0, but not defined.
  EXPECT_EQ(memo, QStringList({"No. of Data: 1", "Minimum: 2.50000", "Maximum: 2.50000",
                               "Sum: 2.50000", "Mean: 2.50000", "Std. Dev.: not defined",
                               "Variance: not defined", "S.E. Mean: not defined",
                               "Quartiles: Q1 = 2.50000", "Q2:2.50000 (Median)", "Q3:2.50000",
                               "Mode: not estimated", "Skewness: not defined",
                               "Kurtosis: not defined"}));
}

TEST_F(Statistics, WhatEachCountLeavesUndefined) {
  UnivDenseEst = false;
  struct TCase {
    std::vector<double> values;
    const char *undefined;  // the labels that read "not defined"
  };
  // Equal values have a spread of 0 but no skewness or kurtosis (scipy gives nan); skewness
  // needs three values, kurtosis four.
  const TCase cases[] = {{{4, 4, 4, 4, 4}, "Skewness: Kurtosis: "},
                         {{1, 2}, "Skewness: Kurtosis: "},
                         {{1, 2, 4}, "Kurtosis: "},
                         {{1, 2, 4, 8}, ""}};
  for (const TCase &c : cases) {
    QStringList memo;
    FormatUnivariateStats(memo, 1, 3, StatsOf(c.values));
    // Collects the labels of the undefined lines. "not defined" has 11 characters, so cutting them
    // off leaves, for example, "Skewness: " with its blank, which is why the expected texts end in
    // one.
    QString undefined;
    for (const QString &line : memo)
      if (line.endsWith(": not defined")) undefined += line.chopped(11);
    EXPECT_EQ(undefined, c.undefined) << c.values.size();
  }
}

TEST_F(Statistics, MemoByScale) {
  const TUnivariateResult r = OneValue();
  QStringList nominal, ordinal;
  // The third argument is the scale: 1 for nominal prints only the count, 2 for ordinal adds the
  // extremes, quartiles and mode, and 3 for interval prints everything.
  FormatUnivariateStats(nominal, 1, 1, r);
  EXPECT_EQ(nominal, QStringList({"No. of Data: 1"}));
  FormatUnivariateStats(ordinal, 1, 2, r);
  EXPECT_EQ(ordinal, QStringList({"No. of Data: 1", "Minimum: 2.50000", "Maximum: 2.50000",
                                  "Quartiles: Q1 = 2.50000", "Q2:2.50000 (Median)", "Q3:2.50000",
                                  "Mode: not estimated"}));
  QStringList none;
  // Without data each label gets a dash and the three quartile lines shrink to one, so the list
  // has 12 entries instead of 14. Code that picks lines by index must allow for that.
  FormatUnivariateStats(none, 0, 4, TUnivariateResult{});
  EXPECT_EQ(none, QStringList({"No. of Data: 0", "Minimum: -", "Maximum: -", "Sum: -", "Mean: -",
                               "Std. Dev.: -", "Variance: -", "S.E. Mean: -", "Quartiles: -",
                               "Mode: -", "Skewness: -", "Kurtosis: -"}));
}

TEST_F(Statistics, PValuesAppearFromEightAndTwentyValues) {
  // The counts stand on both sides of the two limits: 7 and 8 for skewness, 19 and 20 for
  // kurtosis. Entries 12 and 13 are these two lines in the full list of 14.
  for (int n : {7, 8, 19, 20}) {
    TDataTable t;
    t.Resize(1, n);
    for (int i = 1; i <= n; ++i) t.SetElem(1, i, Value(i));
    TUnivariateResult r;
    CalcColumnStatsPass1(1, -1, t, r);
    CalcColumnStatsPass2(1, -1, t, r);
    QStringList memo;
    FormatUnivariateStats(memo, 1, 3, r);
    EXPECT_EQ(memo[12].contains("p[H0:symmetric]="), n >= 8) << n;
    EXPECT_EQ(memo[13].contains("p[H0:mesokurtic]="), n >= 20) << n;
  }
}

// Gives the statistics of the first n test values times Scale, so results at different scales can
// be compared with those at scale 1.
TUnivariateResult ScaledValues(double Scale, int n) {
  TDataTable t;
  t.Resize(1, n);
  for (int i = 1; i <= n; ++i) t.SetElem(1, i, Value(i) * Scale);
  TUnivariateResult r;
  CalcColumnStatsPass1(1, -1, t, r);
  CalcColumnStatsPass2(1, -1, t, r);
  return r;
}

// Values near the ends of the double range keep their spread and shape: only the variance and
// the sums of powers may leave the range.
TEST_F(Statistics, HugeAndTinyValuesKeepTheirSpreadAndShape) {
  const TUnivariateResult plain = ScaledValues(1, 25);
  // At 1e300 the squares already overflow, at 1e150 the third powers do, and at 1e-300 the squares
  // vanish to 0. The negative scale mirrors the data as well.
  for (double scale : {1e300, -1e300, 1e150, 1e-300, 1e-306}) {
    const TUnivariateResult r = ScaledValues(scale, 25);
    // Purely relative, since a fixed tolerance would mean nothing for values between 1e-306 and
    // 1e300.
    const auto near = [&](double got, double want, const char *what) {
      EXPECT_NEAR(got, want, 1e-12 * std::fabs(want)) << what << " at " << scale;
    };
    near(r.Mean, plain.Mean * scale, "mean");
    near(r.StdDev, plain.StdDev * std::fabs(scale), "sd");
    // Mirroring the data turns the sign of the skewness, while the deviation and the kurtosis keep
    // theirs.
    near(r.Skewness, plain.Skewness * (scale < 0 ? -1 : 1), "skewness");
    near(r.Kurtosis, plain.Kurtosis, "kurtosis");
    near(r.PSkewness, plain.PSkewness, "p skewness");
    near(r.PKurtosis, plain.PKurtosis, "p kurtosis");
    QStringList memo;
    FormatUnivariateStats(memo, 1, 3, r);
    for (int line : {4, 5, 7, 12, 13})
      EXPECT_FALSE(memo[line].contains("Inf") || memo[line].contains("Nan")) << memo[line].toStdString();
  }
}

TEST_F(Statistics, TheMeanOfNumbersNearTheLargestDoubleIsFinite) {
  TDataTable t;
  t.Resize(1, 3);
  // The values are 1.5, 1.6 and 1.7 times 1e308. Their sum of 4.8e308 is beyond the largest
  // double, about 1.8e308, so the mean cannot come from a plain sum.
  for (int i = 1; i <= 3; ++i) t.SetElem(1, i, (1.4 + 0.1 * i) * 1e308);
  TUnivariateResult r;
  CalcColumnStatsPass1(1, -1, t, r);
  CalcColumnStatsPass2(1, -1, t, r);
  EXPECT_NEAR(r.Mean, 1.6e308, 1e-12 * 1.6e308);
  EXPECT_NEAR(r.StdDev, 0.1e308, 1e-12 * 0.1e308);
}

TEST_F(Statistics, TheMeanOfZerosAndNaNIsNaN) {
  // The extremes are 0, which gives no scale for a second sum.
  TDataTable t;
  t.Resize(1, 2);
  t.SetElem(1, 1, 0);
  t.SetElem(1, 2, std::nan(""));
  TUnivariateResult r;
  // The first pass alone already gives the mean.
  CalcColumnStatsPass1(1, -1, t, r);
  EXPECT_EQ(r.NumData, 2);
  // NaN is counted as a value but does not become an extreme, so the maximum stays 0 while the
  // mean shows the NaN.
  EXPECT_EQ(r.Maximum, 0);
  EXPECT_TRUE(std::isnan(r.Mean));
}

TEST_F(Statistics, HtmlBlocks) {
  UnivDenseEst = false;
  const QString start = "<table align=center border=0 cellspacing=1 cellpadding=4>";
  const QString one = FormatUnivariateStatsHtml(6, OneValue());
  EXPECT_TRUE(one.startsWith(start + "<tr><td>No. of Data</td><td>1</td></tr>"));
  EXPECT_TRUE(one.contains("<tr><td></td><td>Q2=2.50000 (Median)</td></tr>"));
  EXPECT_TRUE(one.contains("<tr><td>Std. Dev.</td><td>not defined</td></tr>"));
  // The five are deviation, variance, standard error, skewness and kurtosis.
  EXPECT_EQ(one.count("not defined"), 5);
  EXPECT_TRUE(one.contains("<tr><td>Mode</td><td>(not estimated)</td></tr>"));
  EXPECT_TRUE(one.endsWith("</table>"));
  const QString none = FormatUnivariateStatsHtml(1, TUnivariateResult{});
  // Each row but the count gets a dash; the quartiles share one row here, so there is no Q2.
  EXPECT_EQ(none.count("<td>-</td>"), 11);
  EXPECT_FALSE(none.contains("Q2"));
}

TEST_F(Statistics, DensityGivesTheMode) {
  UnivDenseEst = true;
  TDataTable t;
  t.Resize(1, 200);
  // 150 values crowd between 3.001 and 3.15 and 50 lie far off between 151 and 200. The mean is
  // about 46, so even the wide tolerance of 2 tells the mode from it.
  for (int i = 1; i <= 200; ++i) t.SetElem(1, i, i <= 150 ? 3 + i * 1e-3 : i);
  TUnivariateResult r;
  CalcColumnStatsPass1(1, -1, t, r);
  CalcColumnStatsPass2(1, -1, t, r);
  EXPECT_NEAR(r.Mode, 3.1, 2.0);
  UnivDenseEst = false;
}

// Column 1 = i, column 2 = 2 i + 1, column 3 nominal.
TDataTable &PairTable(TDataTable &t, int n) {
  t.Resize(3, n);
  for (int i = 1; i <= n; ++i) {
    t.SetElem(1, i, i);
    t.SetElem(2, i, 2 * i + 1);
  }
  t.SetMScaleType(3, stNominal);
  return t;
}

TEST_F(Statistics, BivariateColumnsAndRows) {
  TDataTable t;
  PairTable(t, 5);
  // A column paired with itself gives no text, and neither does a pair with a nominal column.
  EXPECT_TRUE(FormatBivariateStatsHtml(1, 1, t).isEmpty());
  EXPECT_TRUE(FormatBivariateStatsHtml(1, 3, t).isEmpty());
  const QString s = FormatBivariateStatsHtml(1, 2, t);
  EXPECT_TRUE(s.startsWith("Bivariate Descriptors - Variables: C-1 / C-2<p><b>All Data:</b><br>"));
  EXPECT_TRUE(s.contains("<tr><td>No. of Data Pairs</td><td>5</td></tr>"));
  EXPECT_TRUE(s.contains("<tr><td>Pearson's Correlation</td><td>1.00000</td></tr>"));
  EXPECT_TRUE(s.contains("<tr><td>Kendall's Tau</td><td>1.00000 (p="));
  // The fit returns the slope 2 and the offset 1 that PairTable put in.
  EXPECT_TRUE(s.contains("k = 2.00000<br>d = 1.00000<br>r<sup>2</sup> = 1.00000"));
  EXPECT_FALSE(s.contains("Marked Data Only"));
  // Pearson's correlation needs interval data, so one ordinal column is enough to drop it.
  t.SetMScaleType(2, stOrdinal);
  EXPECT_FALSE(FormatBivariateStatsHtml(1, 2, t).contains("Pearson"));
  EXPECT_TRUE(FormatBivariateStatsHtmlRows(2, 2, t).isEmpty());
  EXPECT_TRUE(FormatBivariateStatsHtmlRows(1, 2, t).startsWith(
      "Bivariate Descriptors - Rows: R-1 / R-2<p>"));
}

// Below three pairs Kendall's tau is 0 without a p value.
TEST_F(Statistics, BivariateKendallWithoutPValueForTwoPairs) {
  TDataTable t;
  PairTable(t, 2);
  EXPECT_TRUE(FormatBivariateStatsHtml(1, 2, t).contains(
      "<tr><td>Kendall's Tau</td><td>0.00000 (p=n/a)</td></tr>"));
}

TEST_F(Statistics, BivariateLimitsKendallForColumnsOnly) {
  TDataTable t;
  // The message takes the place of the results that would be costly with 2001 pairs. The row
  // version below handles the same number without it.
  PairTable(t, 2001);
  EXPECT_EQ(FormatBivariateStatsHtml(1, 2, t).count("too many data"), 2);
  TDataTable rows;
  rows.Resize(2001, 2);
  for (int i = 1; i <= 2001; ++i) {
    rows.SetElem(i, 1, i);
    // The second row falls as the first rises, so all pairs are discordant and gamma is exactly
    // -1.
    rows.SetElem(i, 2, -i);
  }
  const QString s = FormatBivariateStatsHtmlRows(1, 2, rows);
  EXPECT_FALSE(s.contains("too many data"));
  EXPECT_TRUE(s.contains("<tr><td>Kruskal's Gamma</td><td>-1.00000</td></tr>"));
}

TEST_F(Statistics, MarkedSectionNeedsThreePairs) {
  TDataTable t;
  PairTable(t, 6);
  // The marks are in column 3, outside the analysed pair: a mark anywhere in the row selects its
  // pair. A and B count alike, which gives two pairs, rows 1 and 4.
  t.SetCellState(3, 1, csMarkA);
  t.SetCellState(3, 4, csMarkB);
  QString s = FormatBivariateStatsHtml(1, 2, t);
  // Cut off at the heading, so that the section for all data cannot satisfy the checks.
  const QString marked = s.mid(s.indexOf("Marked Data Only"));
  EXPECT_TRUE(marked.contains("<td>No. of Data Pairs</td><td>2</td>"));
  EXPECT_FALSE(marked.contains("Spearman"));
  // Row 6 is the third marked pair, and with it the fit appears in the marked section.
  t.SetCellState(1, 6, csMarkA);
  s = FormatBivariateStatsHtml(1, 2, t);
  EXPECT_TRUE(s.mid(s.indexOf("Marked Data Only"))
                  .contains("r<sup>2</sup> = 1.00000<br>k = 2.00000<br>d = 1.00000"));
}

TEST_F(Statistics, ConstantXGivesTheNotAvailableFit) {
  TDataTable t;
  t.Resize(2, 3);
  // Only column 2 is filled. Column 1 keeps the same value in all its cells, so no slope can be
  // computed.
  for (int i = 1; i <= 3; ++i) t.SetElem(2, i, i);
  EXPECT_TRUE(
      FormatBivariateStatsHtml(1, 2, t).contains("k = n/a<br>d = n/a<br>r<sup>2</sup> = n/a"));
  TDataTable r;
  r.Resize(3, 2);
  for (int i = 1; i <= 3; ++i) r.SetElem(i, 2, i);
  EXPECT_TRUE(FormatBivariateStatsHtmlRows(1, 2, r).contains("~ (undefined)"));
}

// Every number of the memo lines, of the bivariate blocks and of the report window's report of
// two columns shows four significant digits, whatever the scale of the data: two columns (and
// their rows) of 30 values, some marked.
enum TScaledBlock { sbMemo, sbColumns, sbRows, sbReport };

// name becomes part of the test name through RowName, so each row needs a different one.
struct TScaledBlockCase {
  std::string name;
  TScaledBlock Block;
  double Scale;
};

// Takes the parameter through WithParamInterface because the base class is already ShellWorld.
class StatisticsScaled : public ShellWorld, public testing::WithParamInterface<TScaledBlockCase> {};

// Builds the same pairs once as columns and once as rows and returns the lines of the chosen
// block. The shape of the data does not depend on Scale, so calls with different scales differ
// only in the size of their numbers.
QStringList ScaledTexts(TScaledBlock Block, double Scale) {
  TDataTable cols, rows;
  cols.Resize(2, 30);
  rows.Resize(30, 2);
  for (int i = 1; i <= 30; ++i) {
    const double x = Scale * (2 + 0.5 * i + std::sin(1.7 * i)), y = Scale * std::cos(0.9 * i);
    cols.SetElem(1, i, x), cols.SetElem(2, i, y), rows.SetElem(i, 1, x), rows.SetElem(i, 2, y);
    // Marks every third pair, ten in all, which is enough for the marked section to show its full
    // set of numbers.
    if (i % 3 == 0) cols.SetCellState(1, i, csMarkA), rows.SetCellState(i, 1, csMarkA);
  }
  if (Block == sbReport) return XYProtocolLines(1, 2, cols);
  if (Block != sbMemo)
    return HtmlTextLines(Block == sbColumns ? FormatBivariateStatsHtml(1, 2, cols)
                                            : FormatBivariateStatsHtmlRows(1, 2, rows));
  TUnivariateResult r;
  CalcColumnStatsPass1(1, -1, cols, r);
  CalcColumnStatsPass2(1, -1, cols, r);
  QStringList lines;
  FormatUnivariateStats(lines, 1, 4, r);
  return lines;
}

TEST_P(StatisticsScaled, TextsShowFourSignificantDigits) {
  const TScaledBlockCase &c = GetParam();
  const QStringList lines = ScaledTexts(c.Block, c.Scale);
  // The text of the confidence level is passed as an exception, because its 95 is a fixed label
  // with two digits and not a result.
  EXPECT_EQ(ShortNumbers(lines, 4, {"[P=95 %]"}), QStringList()) << lines.join('\n').toStdString();
  // The second list is the same block at scale 1, to tell a zero that comes from scaling from one
  // that belongs to the data.
  EXPECT_EQ(HiddenZeros(lines, ScaledTexts(c.Block, 1)), QStringList())
      << lines.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Scales, StatisticsScaled,
                         testing::Values(TScaledBlockCase{"MemoSmall", sbMemo, 1e-4},
                                         TScaledBlockCase{"MemoLarge", sbMemo, 1e4},
                                         TScaledBlockCase{"ColumnsSmall", sbColumns, 1e-4},
                                         TScaledBlockCase{"ColumnsLarge", sbColumns, 1e4},
                                         TScaledBlockCase{"RowsSmall", sbRows, 1e-4},
                                         TScaledBlockCase{"ReportSmall", sbReport, 1e-4},
                                         TScaledBlockCase{"ReportLarge", sbReport, 1e4}),
                         RowName<TScaledBlockCase>);

}  // namespace
