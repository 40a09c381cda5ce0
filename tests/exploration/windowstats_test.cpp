// The numbers of the ANOVA, contingency, classifier metrics, distribution calculator and
// multicollinearity windows against scipy, sklearn, statsmodels and R (gen_windowstats.py/.R).
#include "explorationfixture.h"

#include "exploration/anovacalc.h"
#include "exploration/cfmetricscalc.h"
#include "exploration/contingencycalc.h"
#include "exploration/distcalc.h"
#include "exploration/vifcalc.h"
#include "foundation/formatting.h"
#include "foundation/stringutils.h"
#include "matrix/matrix.h"
#include "statistics/cfevaluator.h"
#include "statistics/discretedistributions.h"
#include "tests/common/printednumber.h"
#include "tests/common/reportdigits.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QHash>

#include <cmath>

namespace {

// Reads the two reference files into one map, keeping just the lines that split into exactly two
// parts at single blanks: a name and its number. A file that cannot be opened is skipped here and
// shows up later, when R() fails on its names. If a name stands in both files, the R file's number
// wins, since it is read last.
QHash<QString, double> WindowStatReferences() {
  QHash<QString, double> refs;
  for (const char *file : {"/windowstats_py.txt", "/windowstats_r.txt"}) {
    QFile f(VareloTestData() + QLatin1String(file));
    if (!f.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray &line : f.readAll().split('\n')) {
      const QList<QByteArray> parts = line.trimmed().split(' ');
      if (parts.size() == 2) refs[QString::fromLatin1(parts[0])] = parts[1].toDouble();
    }
  }
  return refs;
}

// The function-local static parses the files at the first call, so later tests share one map.
const QHash<QString, double> &Ref() {
  static const QHash<QString, double> refs = WindowStatReferences();
  return refs;
}

// A missing name fails the test without stopping it: value() then yields 0 and the comparisons
// that follow run against that 0. Look for the failed name first when a test reports many
// differences.
double R(const QString &name) {
  EXPECT_TRUE(Ref().contains(name)) << name.toStdString();
  return Ref().value(name);
}

// The tolerance is relative for references above 1 in size and absolute below: with Rel 1e-9, 2000
// may differ by 2e-6, while 0.01 may differ by 1e-9. So a tiny p-value is checked for being tiny,
// not for its digits. A NaN fails, because its comparison is false.
testing::AssertionResult Near(double Value, double Reference, double Rel = 1e-9) {
  if (std::fabs(Value - Reference) <= Rel * std::max(1.0, std::fabs(Reference)))
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << Value << " is not " << Reference;
}

class WindowStats : public ExplorationWorld {
 protected:
  // The data are loaded anew for each test, so the columns a test appends do not reach the next
  // one.
  void SetUp() override {
    ExplorationWorld::SetUp();
    ASSERT_TRUE(LoadWine(Wine));
  }
  // A column appended to the data: Code(row) for every row.
  template <class F>
  int AddColumn(F &&Code, TMScaleType Scale = stNominal) {
    // Columns and rows count from 1, so the new column is the last one and its number goes back to
    // the caller. The column is appended before Code runs; Code may therefore read the earlier
    // columns of Wine, but not rely on the new one.
    const int c = Wine.NrOfColumns() + 1;
    Wine.SetNrOfColumns(c);
    Wine.SetMScaleType(c, Scale);
    for (int r = 1; r <= Wine.NrOfRows(); ++r) {
      Wine.SetElem(c, r, Code(r));
      Wine.SetCellState(c, r, 0);
    }
    return c;
  }
  TDataTable Wine;
};

// ---- one-way ANOVA

TEST(AnovaGrouping, FirstGroupWithinTheToleranceInOrderOfOpening) {
  int k = 0;
  // k returns the number of groups. 1.000000001 and 1.0000000095 lie within 9.5e-9 of the first
  // key and join group 0, while 1.00001 is 1e-5 away and opens group 1. The next call separates
  // 1.5e-8 from 0, which puts the tolerance between 9.5e-9 and 1.5e-8.
  EXPECT_EQ(GroupByKeys({1.0, 1.000000001, 1.00001, 2, 1.0000000095}, k),
            (std::vector<int>{0, 0, 1, 2, 0}));
  EXPECT_EQ(k, 3);
  // 0.8e-8 is near both keys; the group opened first wins.
  EXPECT_EQ(GroupByKeys({1.5e-8, 0.0, 0.8e-8}, k), (std::vector<int>{0, 1, 0}));
}

TEST_F(WindowStats, AnovaOfTheSmallExampleAndItsGaps) {
  TDataTable t;
  t.Resize(2, 8);
  // Rows 1 to 6 form the groups {1,2}, {3,4} and {5,6} with means 1.5, 3.5 and 5.5 around 3.5.
  // Between them the sum of squares is 2*(4+0+4) = 16, within them 3*0.5 = 1.5. The two values of
  // 100 would swamp these sums if a row with a gap were counted.
  const double treat[8] = {1, 1, 2, 2, 3, 3, 3, 1}, y[8] = {1, 2, 3, 4, 5, 6, 100, 100};
  for (int r = 1; r <= 8; ++r) t.SetElem(1, r, treat[r - 1]), t.SetElem(2, r, y[r - 1]);
  t.SetIsEmpty(2, 7, true);  // an empty dependent cell
  t.SetIsEmpty(1, 8, true);  // an empty treatment cell
  const TAnovaResult r = CalcAnova(t, 1, 2, lkAbsolute);
  ASSERT_TRUE(r.Valid);
  EXPECT_EQ(r.NGroups, 3);
  EXPECT_EQ(r.NUsed, 6);
  EXPECT_EQ(r.LeftOut, 2);
  // This translator writes the parameters behind the key, so the report line proves that the count
  // of left-out rows is handed over. With an empty translator the bare keys stand in the report.
  const QStringList report = AnovaReport({}, r, [](const QString &Key, const QStringList &Params) {
    return (QStringList(Key) + Params).join(u' ');
  });
  EXPECT_TRUE(report.contains(QStringLiteral("MSG_ROWS_LEFT_OUT 2")))
      << report.join(u'\n').toStdString();
  EXPECT_DOUBLE_EQ(r.Anova.SS[0], 16);
  EXPECT_DOUBLE_EQ(r.Anova.SS[1], 1.5);
  EXPECT_DOUBLE_EQ(r.Anova.SS[2], 17.5);
  EXPECT_EQ(r.Anova.DF, (std::array<int, 3>{2, 3, 5}));
  // The mean squares are 16/2 = 8 and 1.5/3 = 0.5, hence F = 16.
  EXPECT_DOUBLE_EQ(r.Anova.F, 16);
  // The cells run from the name over SS, DF and MSS to F and p. The total row ends after its
  // degrees of freedom, and mid(4) further down picks F and p.
  const auto cells = AnovaCells(r.Anova, true, {});
  EXPECT_EQ(cells[0], (QStringList{"Treatments", "16.00", "2", "8.000", "16.00", "0.02509"}));
  EXPECT_EQ(cells[2], (QStringList{"Total", "17.50", "5"}));
  // Levene on |y - mean|: every deviation is 0.5, so no spread: the F is undefined.
  EXPECT_TRUE(r.Levene.ZeroErrorMSS);
  EXPECT_EQ(AnovaCells(r.Levene, true, {})[0].mid(4), (QStringList{"undef.", "-"}));
}

TEST_F(WindowStats, AnovaRefusals) {
  TDataTable t;
  t.Resize(2, 4);
  // Four rows with four different treatments leave 4 - 4 = 0 degrees of freedom for the error.
  for (int r = 1; r <= 4; ++r) t.SetElem(1, r, r), t.SetElem(2, r, r * r);
  EXPECT_EQ(CalcAnova(t, 1, 2, lkAbsolute).ErrorKey, "MSG_ANOVA_TOOMANYGROUPS");
  // A single treatment leaves 1 - 1 = 0 degrees of freedom between the groups.
  for (int r = 1; r <= 4; ++r) t.SetElem(1, r, 7);
  EXPECT_EQ(CalcAnova(t, 1, 2, lkAbsolute).ErrorKey, "MSG_ANOVA_NOGROUPS");
  // Column 3 does not exist in a table of two columns: the result is invalid but carries no
  // message key, unlike the other refusals.
  const TAnovaResult bad = CalcAnova(t, 3, 2, lkAbsolute);
  EXPECT_FALSE(bad.Valid);
  EXPECT_TRUE(bad.ErrorKey.isEmpty());
  // Column 1 still holds a single group here, so the expected key also shows that the scale of the
  // dependent variable is reported ahead of the group count.
  t.SetMScaleType(2, stOrdinal);
  EXPECT_EQ(CalcAnova(t, 1, 2, lkAbsolute).ErrorKey, "MSG_ANOVA_DEPVARCATEGORIAL");
  // Identical groups with constant values: an error mean square of 0 and F "infinite".
  for (int r = 1; r <= 4; ++r) t.SetElem(1, r, r % 2), t.SetElem(2, r, r % 2);
  // The scale must go back to interval first, or the ordinal refusal would return instead of a
  // result.
  t.SetMScaleType(2, stInterval);
  const TAnovaResult exact = CalcAnova(t, 1, 2, lkSquared);
  ASSERT_TRUE(exact.Valid);
  EXPECT_EQ(AnovaCells(exact.Anova, true, {})[0].mid(4), (QStringList{"infinite", "-"}));
}

TEST_F(WindowStats, AnovaOfWineByCultivarAndByClassNumbers) {
  for (int c : {1, 7, 10}) {
    const QString key = QStringLiteral("anova.%1.").arg(c);
    // Treatment 14 groups by that column and treatment 0 by the class numbers of the rows. Both
    // are held against the same references, so the two ways of grouping must agree.
    for (int treat : {14, 0}) {
      // The trace number packs both loop variables: 714 is column 7 by treatment 14, and 700 is
      // column 7 by class numbers.
      SCOPED_TRACE(c * 100 + treat);
      const TAnovaResult abs = CalcAnova(Wine, treat, c, lkAbsolute);
      ASSERT_TRUE(abs.Valid);
      EXPECT_TRUE(Near(abs.Anova.SS[0], R(key + "sstm")));
      EXPECT_TRUE(Near(abs.Anova.SS[1], R(key + "sserr")));
      EXPECT_TRUE(Near(abs.Anova.SS[2], R(key + "sstot")));
      EXPECT_TRUE(Near(abs.Anova.F, R(key + "f")));
      EXPECT_TRUE(Near(abs.Anova.p, R(key + "p"), 1e-6));
      EXPECT_TRUE(Near(abs.Levene.F, R(key + "levabs.f")));
      EXPECT_TRUE(Near(abs.Levene.p, R(key + "levabs.p"), 1e-7));
      // The squared deviations change Levene's test and not the ANOVA itself, so just the Levene
      // numbers are compared again.
      const TAnovaResult sq = CalcAnova(Wine, treat, c, lkSquared);
      EXPECT_TRUE(Near(sq.Levene.F, R(key + "levsq.f")));
      EXPECT_TRUE(Near(sq.Levene.p, R(key + "levsq.p"), 1e-7));
    }
  }
  // The arguments are the level in percent, the number of groups and the number of rows: 3 - 1 = 2
  // and 178 - 3 = 175 degrees of freedom.
  EXPECT_TRUE(Near(CriticalF(5, 3, 178), 3.0476049, 1e-6));  // F(2, 175)
  // A level of 0 percent has no finite critical value, and three rows in three groups leave no
  // error degrees of freedom. Both give NaN instead of a number.
  EXPECT_TRUE(std::isnan(CriticalF(0, 3, 178)));
  EXPECT_TRUE(std::isnan(CriticalF(5, 3, 3)));
}

TEST_F(WindowStats, AnovaReportLines) {
  // Treatment 0 makes the report name the class number as the treatment variable, although the
  // input below passes another name for it.
  const TAnovaResult r = CalcAnova(Wine, 0, 1, lkAbsolute);
  const QStringList lines =
      AnovaReport({"wine.asc", " Cultivar", true, " Alcohol", "BF_Results of the ANOVA",
                   "BF_Results of the Levene's Test", "absolute differences"},
                  r, {});
  // The lines are checked by position, so a line added to or dropped from the report's head shifts
  // the indices below.
  EXPECT_EQ(lines[0], QString(66, '='));
  EXPECT_EQ(lines[1], "MSG_ANOVA_1F");
  EXPECT_EQ(lines[5], "Treatment Variable: class number");
  EXPECT_EQ(lines[9], "BF_Results of the ANOVA");
  EXPECT_EQ(lines[10], QString(20, ' ') + "SS         DF        MSS    F-Value    p-Value");
  // The rows of the ANOVA table begin with a blank, those of the Levene table further down do not.
  // The column heads are the same for both.
  EXPECT_EQ(lines[11], " Treatments      70.79          2      35.40      135.1  3.320E-36");
  EXPECT_EQ(lines[18], "(based on the absolute differences)");
  EXPECT_EQ(lines[19], QString(20, ' ') + "SS         DF        MSS    F-Value    p-Value");
  EXPECT_TRUE(lines[20].startsWith("Treatments "));
  EXPECT_EQ(lines.last(), QString(66, '-'));
}

// ---- contingency

TEST_F(WindowStats, ContingencyTablesOfWine) {
  // The cut points come from the reference files, so both sides split the values at the same
  // place.
  const double thr1 = R("cont.thr.1"), thr7 = R("cont.thr.7");
  // The comparison adds 0 or 1, giving category 1 up to the threshold and category 2 above it.
  const int a = AddColumn([&](int r) { return 1 + (Wine.Elem(1, r) > thr1); });
  const int b = AddColumn([&](int r) { return 1 + (Wine.Elem(7, r) > thr7); });
  const double t1 = R("cont.thr.10a"), t2 = R("cont.thr.10b");
  // Two comparisons are added up: a value above neither cut gets 1, above one of them 2, above
  // both 3.
  const int c = AddColumn([&](int r) {
    const double x = Wine.Elem(10, r);
    return 1 + (x > t1) + (x > t2);
  });
  struct TCase {
    const char *name;
    int col1, col2;
  };
  for (const TCase &k : {TCase{"c2x2", a, b}, TCase{"c3x3", 14, c}}) {
    SCOPED_TRACE(k.name);
    const QString key = QStringLiteral("cont.") + k.name + '.';
    TContingencyResult res;
    ASSERT_EQ(AnalyzeContingency(Wine, k.col1, k.col2, res, {}), 0);
    // The last row and the last column of the table hold the sums, so the categories number one
    // less than the size.
    const int n1 = int(res.Table.size()) - 1, n2 = int(res.Table[0].size()) - 1;
    for (int i = 0; i < n1; ++i)
      for (int j = 0; j < n2; ++j)
        EXPECT_EQ(res.Table[i][j], R(key + QStringLiteral("n.%1.%2").arg(i + 1).arg(j + 1)));
    QHash<QString, QString> v;
    // Looking values up by label keeps these checks independent of the row order, which differs
    // between the 2 x 2 table and larger ones.
    for (const auto &[label, value] : res.Rows) v[label] = value;
    EXPECT_EQ(v["No. of Data"], "178");
    EXPECT_TRUE(Printed(v["Pearson's Chi2"], R(key + "chi2")));
    // The cell holds the statistic and its p-value together. section() takes the text behind "p="
    // and chopped(1) drops the character that closes it.
    EXPECT_TRUE(Printed(v["Pearson's Chi2"].section("p=", 1).chopped(1), R(key + "p")));
    EXPECT_TRUE(Printed(v["Cramer's V"], R(key + "cramer")));
    EXPECT_TRUE(Printed(v["Contingency Coefficient"], R(key + "pearson")));
    EXPECT_TRUE(Printed(v["Adjusted Rand Index"], R(key + "ari")));
    EXPECT_TRUE(Printed(v["Lambda (col)"], R(key + "lambda1")));
    EXPECT_TRUE(Printed(v["Lambda (row)"], R(key + "lambda2")));
    // A 2 x 2 table has six rows beyond the nine common ones: the Yates correction, Phi, the
    // probability of the table and the three of Fisher's test, 15 in all.
    if (n1 == 2) {
      EXPECT_EQ(res.Rows.size(), 15u);
      EXPECT_EQ(res.Rows[4].first, "P.'s Chi2 (Yates corr.)");
      EXPECT_TRUE(Printed(v["P.'s Chi2 (Yates corr.)"], R(key + "chi2y")));
      EXPECT_TRUE(Printed(v["P.'s Chi2 (Yates corr.)"].section("p=", 1).chopped(1), R(key + "py")));
      EXPECT_TRUE(Printed(v["Phi"], R(key + "phi")));
      EXPECT_TRUE(Printed(v["p(Contingency Table)"], R(key + "ptable")));
      // The tails run over the cell of the smallest margin, here the second row's c, so the
      // lower tail is the upper one of scipy's and R's, which count the first cell a.
      EXPECT_TRUE(Printed(v["Fisher's Exact Test, pLower"], R(key + "fisher.greater")));
      EXPECT_TRUE(Printed(v["Fisher's Exact Test, pUpper"], R(key + "fisher.less")));
      EXPECT_TRUE(Printed(v["Fisher's Exact Test, 2-tailed"], R(key + "fisher.two")));
    } else {
      EXPECT_EQ(res.Rows.size(), 9u);
    }
  }
}

TEST_F(WindowStats, ContingencyTitlesStartAtTheLowestOrdinal) {
  TDataTable t;
  t.Resize(2, 5);
  // Row 5 drops out through its empty cell below, which leaves the pairs (0,5), (0,7), (3,5) and
  // (3,7). Categories 1 and 2 of the first variable and 6 of the second then have no row but keep
  // their place in the table.
  const double v1[5] = {0, 0, 3, 3, 2}, v2[5] = {5, 7, 5, 7, 7};
  for (int r = 1; r <= 5; ++r) t.SetElem(1, r, v1[r - 1]), t.SetElem(2, r, v2[r - 1]);
  t.SetMScaleType(1, stNominal);
  t.SetMScaleType(2, stOrdinal);
  t.SetNominalID(1, 0, "<a> & b");
  t.SetElem(1, 5, 2);
  t.SetIsEmpty(2, 5, true);  // left out of every count
  TContingencyResult res;
  ASSERT_EQ(AnalyzeContingency(t, 1, 2, res, {}), 0);
  EXPECT_EQ(res.Low1, 0);
  // The titles run without gaps from the lowest to the highest category, then comes the sum. A
  // category with a name shows it unescaped; the others show their scale and number.
  EXPECT_EQ(res.ColTitles, (QStringList{"<a> & b", "nom: 1", "nom: 2", "nom: 3", "Sum"}));
  EXPECT_EQ(res.RowTitles, (QStringList{"ord: 5", "ord: 6", "ord: 7", "Sum"}));
  EXPECT_EQ(res.Table[1], (TIntArray{0, 0, 0, 0}));  // category 1 held by no row
  // The grand total in the corner counts the four complete rows.
  EXPECT_EQ(res.Table[4][3], 4);
  // The markup characters are escaped when the page is built, so the titles and rows before that
  // stage must stay raw or they would be escaped twice.
  const QString page = ResultTablePage({{"<a> & b", "1"}});
  EXPECT_TRUE(page.contains("<tr><td>&lt;a&gt; &amp; b</td><td>1</td></tr>"));
  // One category: V, C and Phi undefined.
  for (int r = 1; r <= 5; ++r) t.SetElem(1, r, 3);
  // The first variable now has one observed category, so the smaller count less one is 0 and the
  // divisor of Cramer's V vanishes.
  ASSERT_EQ(AnalyzeContingency(t, 1, 2, res, {}), 0);
  EXPECT_EQ(res.Rows[4].second, "not defined");
  EXPECT_EQ(res.Rows[5].second, "not defined");
  // The return code tells the refusals apart: -2 for a variable that is not categorial, -1 for a
  // column outside the table.
  t.SetMScaleType(2, stInterval);
  EXPECT_EQ(AnalyzeContingency(t, 1, 2, res, {}), -2);
  EXPECT_EQ(AnalyzeContingency(t, 1, 9, res, {}), -1);
}

TEST_F(WindowStats, ContingencyLeavesEmptyCategoriesOutOfTheDegreesOfFreedom) {
  // Temp x Month of R's airquality, both ordinal: Temp 56..97 has no day at 60 and 95. scipy's
  // chi2_contingency on the observed categories gives df 156 and p 3.644E-04
  // (tests/statistics/data/gen_contingency_empty.py).
  const int temp[153] = {
      67, 72, 74, 62, 56, 66, 65, 59, 61, 69, 74, 69, 66, 68, 58, 64, 66, 57, 68, 62, 59, 73,
      61, 61, 57, 58, 57, 67, 81, 79, 76, 78, 74, 67, 84, 85, 79, 82, 87, 90, 87, 93, 92, 82,
      80, 79, 77, 72, 65, 73, 76, 77, 76, 76, 76, 75, 78, 73, 80, 77, 83, 84, 85, 81, 84, 83,
      83, 88, 92, 92, 89, 82, 73, 81, 91, 80, 81, 82, 84, 87, 85, 74, 81, 82, 86, 85, 82, 86,
      88, 86, 83, 81, 81, 81, 82, 86, 85, 87, 89, 90, 90, 92, 86, 86, 82, 80, 79, 77, 79, 76,
      78, 78, 77, 72, 75, 79, 81, 86, 88, 97, 94, 96, 94, 91, 92, 93, 93, 87, 84, 80, 78, 75,
      73, 81, 76, 77, 71, 71, 78, 67, 76, 68, 82, 64, 71, 81, 69, 63, 70, 77, 75, 76, 68};
  TDataTable t;
  t.Resize(2, 153);
  t.SetColName(1, "Temp");
  t.SetColName(2, "Month");
  for (int r = 1; r <= 153; ++r) {
    t.SetElem(1, r, temp[r - 1]);
    // The rows are consecutive days from May to September, so the months end at rows 31, 61, 92,
    // 123 and 153.
    t.SetElem(2, r, r <= 31 ? 5 : r <= 61 ? 6 : r <= 92 ? 7 : r <= 123 ? 8 : 9);
  }
  t.SetMScaleType(1, stOrdinal);
  t.SetMScaleType(2, stOrdinal);
  TContingencyResult res;
  ASSERT_EQ(AnalyzeContingency(t, 1, 2, res, {}), 0);
  // 56 to 97 makes 42 categories, and the sums add one row. The two empty temperatures stay in the
  // table but leave the degrees of freedom: (40-1)*(5-1) = 156, where all 42 would give 164.
  EXPECT_EQ(res.Table.size(), 43u);
  QHash<QString, QString> v;
  for (const auto &[label, value] : res.Rows) v[label] = value;
  EXPECT_TRUE(Printed(v["Pearson's Chi2"], 222.7001780477587));
  EXPECT_EQ(v["Pearson's Chi2"].section("p=", 1).chopped(1), "3.644E-04");
  // Without a translator the note on empty categories shows its bare keys.
  EXPECT_EQ(v["MSG_CONTING_EMPTYCATEGORIES"], "MSG_CONTING_EMPTYCOUNTS");
  // The counts and names of the variables and the degrees of freedom go to the translator.
  const TTextTr tr = [](const QString &Key, const QStringList &Params) {
    return Key + ':' + Params.join('|');
  };
  ASSERT_EQ(AnalyzeContingency(t, 1, 2, res, tr), 0);
  // The note is the last row. Its parameters read: 2 empty categories of Temp, 0 of Month, 156
  // degrees of freedom.
  EXPECT_EQ(res.Rows.back().second, "MSG_CONTING_EMPTYCOUNTS:2|Temp|0|Month|156");
  // Cramer's V takes the smaller count of observed categories, here the 5 months.
  EXPECT_TRUE(Printed(res.Rows[4].second, std::sqrt(222.7001780477587 / 153 / 4)));
}

// ---- classifier metrics

class ClassifierMetrics : public WindowStats {
 protected:
  void SetUp() override {
    // The base has to load the data first, since the target column is derived from them and
    // appended to them.
    WindowStats::SetUp();
    // Class 1 becomes the positive class and the other classes together the negative one.
    Target = AddColumn([&](int r) { return Wine.Elem(14, r) == 1 ? 1 : 0; });
    ASSERT_EQ(Eval.CopyTrueFromMatrix(Target, Wine.NumericData()), 0);
    ASSERT_EQ(Eval.CopyEstFromMatrix(13, Wine.NumericData()), 0);
  }
  int Target = 0;
  TCFEvaluator Eval;
};

TEST_F(ClassifierMetrics, ConfusionMatricesAndMetricsAgainstSklearn) {
  for (int th : {680, 760, 1000}) {
    SCOPED_TRACE(th);
    const QString key = QStringLiteral("cf.%1.").arg(th);
    ASSERT_EQ(Eval.CalcConfusionMatrix(th), 0);
    // The rows are the predicted classes and the columns the actual ones: the first row holds the
    // true and the false positives. The third row and column hold the sums, so [2][2] is the
    // number of objects.
    const auto cells = ConfusionCells(Eval);
    EXPECT_EQ(cells[0][0], R(key + "tp"));
    EXPECT_EQ(cells[0][1], R(key + "fp"));
    EXPECT_EQ(cells[1][0], R(key + "fn"));
    EXPECT_EQ(cells[1][1], R(key + "tn"));
    EXPECT_EQ(cells[2][2], 178);
    QHash<QString, QString> v;
    // MetricsRows takes the area under the curve as an argument, because the evaluator at one
    // threshold does not stand for the whole curve.
    for (const auto &[label, value] : MetricsRows(Eval, R("cf.auc"), {})) v[label] = value;
    EXPECT_TRUE(Printed(v["Matthews CC"], R(key + "mcc")));
    EXPECT_TRUE(Printed(v["F1 Score"], R(key + "f1")));
    EXPECT_TRUE(Printed(v["Precision (PPV)"], R(key + "precision")));
    EXPECT_EQ(v["Threshold"], QString::number(th) + ".0000");
  }
}

TEST_F(ClassifierMetrics, APrecisionOfNoPredictedPositiveIsNotDefined) {
  // Above every Proline value nothing is predicted positive: tp + fp = 0, so the precision is
  // 0/0 (sklearn calls it ill-defined); the rates of the actual classes and F1 (0) stay numbers.
  ASSERT_EQ(Eval.CalcConfusionMatrix(1e9), 0);
  QHash<QString, QString> v;
  for (const auto &[label, value] : MetricsRows(Eval, R("cf.auc"), {})) v[label] = value;
  EXPECT_EQ(v["Precision (PPV)"], "not defined");
  EXPECT_EQ(v["True Positive Rate"], "0.0000");
  EXPECT_EQ(v["True Negative Rate"], "1.0000");
  EXPECT_EQ(v["F1 Score"], "0.0000");
}

TEST_F(ClassifierMetrics, ROCCurveAUCAndTheDefaultDiagram) {
  const TMetricsDiagram roc = CalcMetricsDiagram(Eval, mkROC, 0);
  ASSERT_TRUE(roc.Valid);
  const int n = int(R("cf.roc.count"));
  // The curve has one point more than the reference, at its end. The size is asserted because the
  // loop below indexes the points without a further check.
  ASSERT_EQ(int(roc.Points.size()), n + 1);  // and the closing point
  for (int i = 0; i < n; ++i) {
    EXPECT_TRUE(Near(roc.Points[size_t(i)].x(), R(QStringLiteral("cf.roc.fpr.%1").arg(i))));
    EXPECT_TRUE(Near(roc.Points[size_t(i)].y(), R(QStringLiteral("cf.roc.tpr.%1").arg(i))));
  }
  EXPECT_TRUE(Near(roc.AUC, R("cf.auc")));
  // The last row of the metrics is 2*AUC - 1, which maps an area of 0.5 to 0 and an area of 1 to
  // 1.
  EXPECT_EQ(MetricsRows(Eval, roc.AUC, {}).back().second, strff(2 * R("cf.auc") - 1, 1, 4));
  // The crosshair on the best ROC point: its threshold and confusion matrix.
  EXPECT_DOUBLE_EQ(roc.Threshold, ROCThreshold(roc, roc.CrossPoint));
  // CalcMetricsDiagram leaves the evaluator at the threshold of the crosshair. This has to be
  // checked before the next diagram moves it.
  EXPECT_DOUBLE_EQ(Eval.Threshold(), roc.Threshold);
  const int nearest = NearestROCPoint(roc, roc.Points[5].x() + 1e-3, roc.Points[5].y());
  // The points are compared, not their indices, so another point at the same place would be
  // accepted too.
  EXPECT_EQ(roc.Points[size_t(nearest)], roc.Points[5]);

  const TMetricsDiagram mcc = CalcMetricsDiagram(Eval, mkMatthews, 0);
  // A correlation lies between -1 and 1, so the start of -2 gives way to the first point. The
  // evaluator must end up at the maximum of the curve.
  double best = -2;
  for (const QPointF &p : mcc.Points) best = std::max(best, p.y());
  EXPECT_NEAR(Eval.MatthewsCorr(), best, 1e-12);
  EXPECT_EQ(mcc.YCaption, "Matthews Correlation Coefficient");
  // For this curve the threshold passed in is kept, both in the diagram and in the evaluator.
  const TMetricsDiagram tpr = CalcMetricsDiagram(Eval, mkTpRate, 900);
  EXPECT_EQ(tpr.Threshold, 900);
  EXPECT_EQ(Eval.Threshold(), 900);
}

TEST(ClassifierSweep, EndsAndGivesOnePointForEqualEstimates) {
  EXPECT_EQ(SweepThresholds(3, 3), (std::vector<double>{3}));
  const std::vector<double> t = SweepThresholds(0, 1);
  // About 110 thresholds from -0.05 fit steps of 0.01 that overshoot the range 0 to 1 by 5 percent
  // at both ends. Rounding may add or drop the last one, hence the allowance of 1.
  EXPECT_NEAR(double(t.size()), 110, 1);
  EXPECT_DOUBLE_EQ(t.front(), -0.05);
  TCFEvaluator e;
  e.SetNData(4);
  // Four estimates of 0.5 span no range, so the sweep must end after one threshold although both
  // classes occur.
  for (int i = 1; i <= 4; ++i) e.SetTrueData(i, i % 2), e.SetEstimData(i, 0.5);
  const TMetricsDiagram d = CalcMetricsDiagram(e, mkAccuracy, 0);
  ASSERT_TRUE(d.Valid);
  EXPECT_EQ(d.Points.size(), 1u);
}

// ---- distribution calculator

struct TDistCase {
  std::string name;
  TDistKind kind;
  // Chooses the half of the page under test: the critical value for a given alpha, or else the
  // upper tail probability of a given value.
  bool critical;
  TDistArgs args;
  const char *upper;  // reference of the result (probability half) or the upper critical value
  const char *lower;  // two-sided: the lower critical value
  int decimals;
};

class DistCalc : public testing::TestWithParam<TDistCase> {};

TEST_P(DistCalc, MatchesScipyAtThePrintedDecimals) {
  const TDistCase &c = GetParam();
  const TDistRange range = PageRange(c.kind);
  // Both halves get the x range of the page for their curve; the number compared is the one they
  // compute from the arguments.
  const TDistHalf h = c.critical ? CriticalHalf(c.kind, c.args, range.XLow, range.XHigh)
                                 : ProbabilityHalf(c.kind, c.args, range.XLow, range.XHigh);
  ASSERT_TRUE(h.Valid);
  EXPECT_TRUE(Printed(strff(h.Result, 1, c.decimals), R(c.upper)));
  // The lower reference is null for one-sided cases and for the two-sided normal and t cases,
  // whose lower critical value mirrors the upper one.
  if (c.lower) {
    EXPECT_TRUE(Printed(strff(h.Lower, 1, c.decimals), R(c.lower)));
  }
}

// SampleSize and PPercent are not set here, so the binomial cases run with the defaults of
// TDistArgs, which have to match their references for 15 trials.
TDistArgs Args(int df1, int df2, double value, double alpha = 0.05, bool two = false) {
  TDistArgs a;
  a.Df1 = df1, a.Df2 = df2, a.Value = value, a.Alpha = alpha, a.TwoSided = two;
  return a;
}

// With alpha 0.05 a one-sided critical value is the 0.95 quantile; a two-sided one splits alpha
// into the 0.975 and the 0.025 quantile. The names at the start become the names of the tests.
INSTANTIATE_TEST_SUITE_P(
    Examples, DistCalc,
    testing::Values(
        TDistCase{"NormalProb", dkNormal, false, Args(5, 5, 1), "dist.norm.sf.1", nullptr, 5},
        TDistCase{"NormalCritOne", dkNormal, true, Args(5, 5, 0), "dist.norm.ppf.95", nullptr, 5},
        TDistCase{"NormalCritTwo", dkNormal, true, Args(5, 5, 0, 0.05, true), "dist.norm.ppf.975",
                  nullptr, 5},
        TDistCase{"TProb", dkStudentT, false, Args(5, 5, 2), "dist.t5.sf.2", nullptr, 5},
        TDistCase{"TCritOne", dkStudentT, true, Args(5, 5, 0), "dist.t5.ppf.95", nullptr, 4},
        TDistCase{"TCritTwo", dkStudentT, true, Args(5, 5, 0, 0.05, true), "dist.t5.ppf.975",
                  nullptr, 4},
        TDistCase{"Chi2Prob", dkChi2, false, Args(5, 5, 2), "dist.chi5.sf.2", nullptr, 5},
        TDistCase{"Chi2CritOne", dkChi2, true, Args(5, 5, 0), "dist.chi5.ppf.95", nullptr, 4},
        TDistCase{"Chi2CritTwo", dkChi2, true, Args(5, 5, 0, 0.05, true), "dist.chi5.ppf.975",
                  "dist.chi5.ppf.025", 4},
        TDistCase{"FProb", dkF, false, Args(5, 5, 2), "dist.f55.sf.2", nullptr, 5},
        TDistCase{"FCritOne", dkF, true, Args(5, 5, 0), "dist.f55.ppf.95", nullptr, 4},
        TDistCase{"FCritTwo", dkF, true, Args(5, 5, 0, 0.05, true), "dist.f55.ppf.975",
                  "dist.f55.ppf.025", 4},
        TDistCase{"BinomProb", dkBinomial, false, Args(5, 5, 5), "dist.binom15.sf.5", nullptr, 5},
        TDistCase{"BinomCritOne", dkBinomial, true, Args(5, 5, 0), "dist.binom15.ppf.95", nullptr,
                  4},
        TDistCase{"BinomCritTwo", dkBinomial, true, Args(5, 5, 0, 0.05, true),
                  "dist.binom15.ppf.975", "dist.binom15.ppf.025", 4}),
    RowName<TDistCase>);

// The probability half's far tails keep their relative digits (scipy's sf, data/
// gen_distcalc_tails.py): 1 - the cumulative probability once gave -6.676E-011 for the binomial
// and NAN for t at 1E+09 degrees of freedom.
TEST(DistCalcTails, FarTailsKeepTheirDigits) {
  struct TCase {
    TDistKind kind;
    int n, df1, df2;
    double pPercent, value, sf;
  };
  // The tail excludes the value itself: for 15 trials at 5 percent and the value 10 it starts at
  // 11 successes, where 1365 * 0.05^11 * 0.95^4 = 5.4e-12 is already most of the sum. Parameters
  // that a distribution does not use are filled in with 5 or 50.
  const TCase cases[] = {{dkBinomial, 15, 5, 5, 5, 10, 5.52512210083008e-12},
                         {dkBinomial, 15, 5, 5, 10, 10, 9.296101000000005e-09},
                         {dkBinomial, 15, 5, 5, 12.5, 10, 9.773319220585108e-08},
                         {dkBinomial, 200, 5, 5, 10, 150, 8.925275893288859e-107},
                         {dkBinomial, 15, 5, 5, 50, 5, 0.84912109375},
                         {dkStudentT, 15, 100'000, 5, 50, 2, 0.022751481728753218},
                         {dkStudentT, 15, 10'000'000, 5, 50, 2, 0.02275014544592147},
                         {dkStudentT, 15, 1'000'000'000, 5, 50, 2, 0.022750132083156665},
                         {dkStudentT, 15, 3, 5, 50, 40, 1.719034039457927e-05},
                         {dkChi2, 15, 5, 5, 50, 400, 2.9666446590828377e-84},
                         {dkF, 15, 5, 5, 50, 300, 3.4437763611074682e-06},
                         {dkNormal, 15, 5, 5, 50, 30, 4.906713927147908e-198}};
  for (const TCase &c : cases) {
    TDistArgs a;
    a.SampleSize = c.n, a.Df1 = c.df1, a.Df2 = c.df2, a.PPercent = c.pPercent, a.Value = c.value;
    const TDistRange range = PageRange(c.kind);
    const TDistHalf h = ProbabilityHalf(c.kind, a, range.XLow, range.XHigh);
    ASSERT_TRUE(h.Valid);
    // The tolerance is purely relative. With Near() a result of 0 would pass for 8.9E-107, since
    // the tolerance there does not fall below 1e-9.
    EXPECT_NEAR(h.Result, c.sf, 1e-9 * c.sf) << c.kind << " " << c.df1 << " " << c.value;
  }
}

TEST(DistCalcCurves, RangesCapsTablesAndInvalidParameters) {
  TDistArgs a;
  a.Value = 2;
  // At the default degrees of freedom the curve ends where the page range does.
  EXPECT_EQ(ProbabilityHalf(dkChi2, a, 0, 20).Curve.X.back(), 20);
  a.Df1 = 10;
  const TDistHalf chi10 = ProbabilityHalf(dkChi2, a, 0, 20);
  // The curve is stretched to three times the degrees of freedom: 0 to 30 in steps of 0.01 makes
  // 3001 points.
  EXPECT_EQ(chi10.Curve.X.size(), 3001u);
  EXPECT_EQ(chi10.Curve.X.back(), 30);
  // The F curve starts above 0, where the density has no finite value for Df1 below 2.
  EXPECT_EQ(ProbabilityHalf(dkF, a, 0, 10).Curve.X.front(), 0.01);
  a.Df1 = 1'000'000;
  const TDistHalf huge = CriticalHalf(dkChi2, a, 0, 20);
  // Three times a million degrees of freedom at steps of 0.01 would need 300 million points. The
  // cap widens the steps instead of cutting the curve short, so it still reaches 3e6.
  EXPECT_LE(huge.Curve.X.size(), size_t(MaxDistPoints));
  EXPECT_NEAR(huge.Curve.X.back(), 3e6, 1);
  TDistArgs b;
  b.SampleSize = 1'000'000;
  b.Value = 500'000;
  const TDistHalf bin = ProbabilityHalf(dkBinomial, b, 0, 10);
  ASSERT_TRUE(bin.Valid);
  EXPECT_LE(bin.Curve.X.size(), size_t(MaxDistPoints));
  // With p = 0.5 and an even n the distribution is symmetric around n/2, so the tail above it is
  // half of what the middle value leaves: 0.5 - 0.5 * 0.000798, about 0.4996.
  EXPECT_NEAR(bin.Result, 0.5 - 0.5 * BinomDistriDensity(1'000'000, 0.5, 500'000), 1e-9);
  b.SampleSize = 15;
  b.Value = 99;  // k above n is n
  EXPECT_EQ(ProbabilityHalf(dkBinomial, b, 0, 10).Upper, 15);
  const std::vector<TDistTableRow> rows =
      DistTableRows(ProbabilityHalf(dkBinomial, b, 0, 10).Curve);
  // The rows stand for k = 0 to 15, so here the index of a row is its k.
  EXPECT_EQ(rows.size(), 16u);
  EXPECT_EQ(rows[5].Cells[0], "5.0000");
  EXPECT_EQ(rows[14].Cells[3], "3.052E-05");  // P(X > 14) = 0.5^15, the tail itself
  EXPECT_EQ(rows[15].Cells[3], "0.00000");    // nothing lies above n
  // 5.5 is equally far from rows 5 and 6; the tie goes to the lower one.
  EXPECT_EQ(NearestTableRow(rows, 5.5), 5);
  TDistArgs bad;
  // Alpha 0 and 1 would put the critical value of the normal distribution at infinity, so both
  // ends of the range are refused.
  bad.Alpha = 0;
  EXPECT_FALSE(CriticalHalf(dkNormal, bad, -5, 5).Valid);
  bad.Alpha = 1;
  EXPECT_FALSE(CriticalHalf(dkNormal, bad, -5, 5).Valid);
  bad.Value = -1;
  EXPECT_FALSE(ProbabilityHalf(dkChi2, bad, 0, 20).Valid);
  bad.Value = 1;
  bad.TextValid = false;
  EXPECT_FALSE(ProbabilityHalf(dkNormal, bad, -5, 5).Valid);
}

// The density and tail columns of the tables of the normal and the chi-square distribution
// (the first column holds the exact points of their grids): four digits down to their smallest.
TEST(DistCalcCurves, TablesShowDensitiesAndTailsWithFourDigits) {
  QStringList lines;
  TDistArgs a;
  a.Value = 1, a.Df1 = 5;
  for (TDistKind kind : {dkNormal, dkChi2}) {
    const TDistRange range = PageRange(kind);
    for (const TDistTableRow &row :
         DistTableRows(ProbabilityHalf(kind, a, range.XLow, range.XHigh).Curve))
      lines << row.Cells[1] + ' ' + row.Cells[2] + ' ' + row.Cells[3];
  }
  // The checks return the numbers that break the rule, so comparing with an empty list prints the
  // offenders when it fails.
  EXPECT_EQ(ShortNumbers(lines), QStringList());
  EXPECT_EQ(ZeroNumbers(lines), QStringList());
}

// ---- multicollinearity

class Multicollinearity : public WindowStats {
 protected:
  TVIFResult Run(const std::vector<int> &Cols, const std::vector<bool> &Incl) {
    // A flag that stays false and an empty progress callback let the calculation run through. Cols
    // and Incl are parallel: Incl[i] tells whether Cols[i] takes part.
    std::atomic<bool> abort{false};
    return CalcVIFs(Wine, Cols, Incl, abort, {});
  }
};

TEST_F(Multicollinearity, VIFsAgainstStatsmodels) {
  std::vector<int> cols;
  for (int c = 1; c <= 14; ++c) cols.push_back(c);
  std::vector<bool> all(14, true);
  // Column 14 is listed but switched off. It keeps its entry in the result, shown as a
  // placeholder, so the entries stay aligned with the columns.
  all[13] = false;
  const TVIFResult res = Run(cols, all);
  for (int c = 1; c <= 13; ++c) {
    EXPECT_EQ(res.Entries[size_t(c - 1)].State, vsValue);
    EXPECT_TRUE(Near(res.Entries[size_t(c - 1)].VIF, R(QStringLiteral("vif.all.%1").arg(c)), 1e-8));
  }
  EXPECT_EQ(VIFText(res.Entries[13], {}), "{---}");
  std::vector<bool> some(14, false);
  // A VIF depends on the other variables included, so the subset has references of its own.
  for (int c : {1, 4, 6, 7, 12}) some[size_t(c - 1)] = true;
  const TVIFResult part = Run(cols, some);
  for (int c : {1, 4, 6, 7, 12})
    EXPECT_EQ(VIFText(part.Entries[size_t(c - 1)], {}),
              RightString(strff(R(QStringLiteral("vif.some.%1").arg(c)), 1, 3), 11));
}

TEST_F(Multicollinearity, InfiniteConstantSingleAndTooMany) {
  // A column and its double determine each other completely: R squared is 1 and 1/(1 - R squared)
  // has no finite value. The constant has no variance to explain. Column 3 must still get a number
  // beside them.
  const int twice = AddColumn([&](int r) { return 2 * Wine.Elem(1, r); }, stInterval);
  const int constant = AddColumn([](int) { return 4.5; }, stInterval);
  const TVIFResult res = Run({1, twice, constant, 3}, {true, true, true, true});
  EXPECT_EQ(VIFText(res.Entries[0], {}), "infinite");
  EXPECT_EQ(VIFText(res.Entries[1], {}), "infinite");
  EXPECT_EQ(VIFText(res.Entries[2], {}), "(constant)");
  EXPECT_EQ(res.Entries[3].State, vsValue);
  // Two uncorrelated variables (a column and its square around a symmetric centre): VIF 1.
  TDataTable t;
  t.Resize(2, 5);
  // The values are -2 to 2 and their squares 4, 1, 0, 1, 4. The products cancel in the sum, so R
  // squared is 0 and the VIF 1/(1 - 0) = 1.
  for (int r = 1; r <= 5; ++r) t.SetElem(1, r, r - 3), t.SetElem(2, r, (r - 3) * (r - 3));
  std::atomic<bool> abort{false};
  const TVIFResult unc = CalcVIFs(t, {1, 2}, {true, true}, abort, {});
  EXPECT_EQ(VIFText(unc.Entries[0], {}), "      1.000");
  // A variable included alone has no others to be regressed on, so it shows a dash instead of a
  // VIF.
  EXPECT_EQ(VIFText(CalcVIFs(t, {1, 2}, {true, false}, abort, {}).Entries[0], {}), " - ");
  // With 5 objects 5 variables are too many, 4 are not.
  t.Resize(5, 5);
  EXPECT_TRUE(CalcVIFs(t, {1, 2, 3, 4, 5}, std::vector<bool>(5, true), abort, {}).TooManyVars);
  EXPECT_FALSE(CalcVIFs(t, {1, 2, 3, 4}, std::vector<bool>(4, true), abort, {}).TooManyVars);
  // Rows where an included column holds no number are left out.
  t.Resize(2, 6);
  t.SetElem(1, 6, 1000);
  t.SetIsEmpty(2, 6, true);
  EXPECT_EQ(VIFText(CalcVIFs(t, {1, 2}, {true, true}, abort, {}).Entries[1], {}), "      1.000");
  // The objects are the rows left: five complete rows are too few for five variables.
  t.Resize(5, 6);
  EXPECT_EQ(CalcVIFs(t, {1, 2}, {true, true}, abort, {}).NObjects, 5);
  EXPECT_TRUE(CalcVIFs(t, {1, 2, 3, 4, 5}, std::vector<bool>(5, true), abort, {}).TooManyVars);
}

TEST_F(Multicollinearity, AbortLeavesTheRemainingRowsAndTheReportLists) {
  std::atomic<bool> abort{false};
  int calls = 0;
  const TVIFResult res =
      CalcVIFs(Wine, {1, 2, 3, 4}, {true, true, true, true}, abort, [&](int row) {
        ++calls;
        // The callback receives the index from 0 and runs before that variable is computed. It is
        // called for 0, 1 and 2, and the flag set at 2 keeps entry 2 from being computed, while
        // the entries before it stay valid.
        if (row == 2) abort = true;
      });
  EXPECT_TRUE(res.Aborted);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(res.Entries[1].State, vsValue);
  EXPECT_EQ(res.Entries[2].State, vsNotComputed);
  const QStringList lines =
      VIFReport("/data/wine.asc", {{"   3", "Ash", "      2.186"}}, 1, 178, {});
  EXPECT_EQ(lines[2], "Data File: /data/wine.asc");
  EXPECT_EQ(lines[7], "   3  " + LeftString("Ash", 20) + "        2.186");
  // Nine variables with nine objects are too many, so the report ends with the message.
  EXPECT_EQ(VIFReport("x", {}, 9, 9, {}).last(), "MSG_VIF_toomanyvars");
  // The numbers are right-aligned in four places with a blank behind them.
  EXPECT_EQ(VarListText({3, 12}), "   3   12 ");
}

// ---- every result table at any scale

// Three groups of eight values: the ANOVA report.
QStringList ScaledAnova(double Scale) {
  TDataTable t;
  t.Resize(2, 24);
  // The treatment codes stay unscaled, so the groups are the same at any scale. The sums of
  // squares grow with the square of Scale (1e-4 gives a factor of 1e-8), while F and p do not
  // change.
  for (int r = 1; r <= 24; ++r)
    t.SetElem(1, r, 1 + r % 3), t.SetElem(2, r, Scale * (10 + r % 3 + std::sin(1.3 * r)));
  TAnovaReportInput in;
  in.DataFile = QStringLiteral("scaled.asc");
  return AnovaReport(in, CalcAnova(t, 1, 2, lkAbsolute), {});
}

// Estimates of a two-class target at 0.37 of their range: the metrics table.
QStringList ScaledMetrics(double Scale) {
  TCFEvaluator eval;
  eval.SetNData(40);
  for (int i = 1; i <= 40; ++i)
    eval.SetTrueData(i, i % 2), eval.SetEstimData(i, Scale * (i % 2 + std::sin(2.1 * i)));
  // The threshold scales with the estimates, so the confusion matrix stays the same and of the
  // metrics just the printed threshold changes.
  EXPECT_EQ(eval.CalcConfusionMatrix(Scale * 0.37), 0);
  QStringList lines;
  for (const auto &[label, value] : MetricsRows(eval, 0.8125, {})) lines << value;
  return lines;
}

// Three correlated columns: the VIF report.
QStringList ScaledVIFs(double Scale) {
  TDataTable t;
  t.Resize(3, 20);
  // A common factor cancels in R squared, so the VIFs must come out alike at any scale.
  for (int r = 1; r <= 20; ++r) {
    t.SetElem(1, r, Scale * r);
    t.SetElem(2, r, Scale * (r + 3 * std::sin(1.1 * r)));
    t.SetElem(3, r, Scale * std::cos(0.7 * r));
  }
  std::atomic<bool> abort{false};
  const TVIFResult res = CalcVIFs(t, {1, 2, 3}, {true, true, true}, abort, {});
  std::vector<TVIFReportRow> rows;
  for (int c = 1; c <= 3; ++c)
    rows.push_back({QString::number(c), t.ColName(c), VIFText(res.Entries[size_t(c - 1)], {})});
  return VIFReport(QStringLiteral("scaled.asc"), rows, 3, res.NObjects, {});
}

// Categories do not scale: a 2 x 2 table of 60 rows with a small p, and its rows.
QStringList Contingency(double) {
  // The unnamed parameter is there to fit the function pointer of TScaledTableCase.
  TDataTable t;
  t.Resize(2, 60);
  for (int c = 1; c <= 2; ++c) t.SetMScaleType(c, stNominal);
  // The 30 odd rows fall into (2,2). Of the 30 even ones the multiples of 7 (14, 28, 42, 56) go to
  // (1,2) and the other 26 to (1,1), which leaves (2,1) empty and makes p small.
  for (int r = 1; r <= 60; ++r)
    t.SetElem(1, r, 1 + r % 2), t.SetElem(2, r, 1 + (r % 2 || r % 7 == 0));
  TContingencyResult res;
  EXPECT_EQ(AnalyzeContingency(t, 1, 2, res, {}), 0);
  QStringList lines;
  for (const auto &[label, value] : res.Rows) lines << value;
  return lines;
}

struct TScaledTableCase {
  std::string name;
  // Builds the table for a scale and returns its text, so one test body covers reports of
  // different windows.
  QStringList (*Lines)(double Scale);
  double Scale;
};

class ResultTablesScaled : public testing::TestWithParam<TScaledTableCase> {};

TEST_P(ResultTablesScaled, ShowFourSignificantDigits) {
  const QStringList lines = GetParam().Lines(GetParam().Scale);
  EXPECT_EQ(ShortNumbers(lines), QStringList()) << lines.join('\n').toStdString();
  // The same table at scale 1 is the yardstick for the zeros, so the builder runs a second time.
  EXPECT_EQ(HiddenZeros(lines, GetParam().Lines(1)), QStringList())
      << lines.join('\n').toStdString();
}

// The factors 1e-4 and 1e4 push the numbers to both sides of the fixed-decimal range. The
// contingency table ignores its scale and needs one case.
INSTANTIATE_TEST_SUITE_P(Scales, ResultTablesScaled,
                         testing::Values(TScaledTableCase{"AnovaSmall", &ScaledAnova, 1e-4},
                                         TScaledTableCase{"AnovaLarge", &ScaledAnova, 1e4},
                                         TScaledTableCase{"MetricsSmall", &ScaledMetrics, 1e-4},
                                         TScaledTableCase{"MetricsLarge", &ScaledMetrics, 1e4},
                                         TScaledTableCase{"VIFSmall", &ScaledVIFs, 1e-4},
                                         TScaledTableCase{"VIFLarge", &ScaledVIFs, 1e4},
                                         TScaledTableCase{"Contingency", &Contingency, 1}),
                         RowName<TScaledTableCase>);

}  // namespace
