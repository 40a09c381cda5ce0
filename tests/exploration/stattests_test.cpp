// The statistical tests without their window: collecting and pairing the blocks, heading clicks,
// and the reports of each test on the edge cases that decide their lines.
#include "exploration/stattests.h"
#include "datatable/datatable.h"
#include "exploration/stattestblocks.h"
#include "explorationfixture.h"
#include "foundation/formatting.h"
#include "foundation/stringutils.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using TColumn = std::vector<double>;

// Columns of values (rows 1..n of the longest; shorter columns leave empty cells), class 0.
std::unique_ptr<TDataTable> Table(const std::vector<TColumn> &Columns) {
  auto table = std::make_unique<TDataTable>();
  TDataTable &t = *table;
  size_t rows = 1;
  for (const TColumn &c : Columns) rows = std::max(rows, c.size());
  t.Resize(static_cast<int>(Columns.size()), static_cast<int>(rows));
  for (int c = 1; c <= t.NrOfColumns(); ++c)
    for (int r = 1; r <= t.NrOfRows(); ++r) {
      const TColumn &col = Columns[c - 1];
      const bool has = r <= static_cast<int>(col.size());
      t.SetElem(c, r, has ? col[r - 1] : 0);
      t.SetCellState(c, r, has ? 0 : csEmpty);
    }
  return table;
}

void Mark(TDataTable &t, int Col, int FirstRow, int LastRow, uint8_t Mark) {
  for (int r = FirstRow; r <= LastRow; ++r) t.SetCellState(Col, r, t.CellState(Col, r) | Mark);
}

// The column of values of A (column 1) and B (column 2), each fully marked.
std::unique_ptr<TDataTable> Blocks(const TColumn &A, const TColumn &B) {
  auto t = Table({A, B});
  Mark(*t, 1, 1, t->NrOfRows(), csMarkA);
  Mark(*t, 2, 1, t->NrOfRows(), csMarkB);
  return t;
}

TStatTestResult RunTest(const char *Button, const TDataTable &Data, double Ref = 0,
                        bool MarkOutliers = false) {
  const TStatTestDef *def = FindStatTest(QLatin1String(Button));
  EXPECT_NE(def, nullptr) << Button;
  TStatTestInput input;
  input.Data = &Data;
  input.RefValue = Ref;
  input.MarkOutliers = MarkOutliers;
  return def->Run(input);
}

// The text after ": " of the Nth line (from 0) whose label, trimmed, is Label; "?" when none.
QString Value(const QStringList &Lines, const QString &Label, int Nth = 0) {
  for (const QString &line : Lines) {
    const qsizetype colon = line.indexOf(QStringLiteral(": "));
    if (colon >= 0 && line.left(colon).trimmed() == Label && Nth-- == 0) return line.mid(colon + 2);
  }
  return QStringLiteral("?");
}

int Count(const QStringList &Lines, const QString &Text) {
  int n = 0;
  for (const QString &line : Lines) n += line.contains(Text);
  return n;
}

// n values with mean 0 and sample standard deviation Sd.
TColumn Spread(int n, double Sd) {
  TColumn v(n);
  double ss = 0;
  for (int i = 0; i < n; ++i) v[i] = i - (n - 1) / 2.0, ss += v[i] * v[i];
  for (double &x : v) x *= Sd / std::sqrt(ss / (n - 1));
  return v;
}

TEST(StatBlocks, CollectsMarkedCellsThatAreNotEmpty) {
  auto table = Table({{1, 2, 3}, {4, 5, 6}});
  TDataTable &t = *table;
  Mark(t, 1, 1, 3, csMarkA);
  Mark(t, 2, 2, 3, csMarkA | csMarkB);
  t.SetCellState(1, 2, csMarkA | csEmpty);
  t.SetCellState(2, 3, csMarkA | csMarkB | csNaN);
  const TStatBlocks b = CollectBlockData(t);
  ASSERT_EQ(b.Count(1), 4);
  EXPECT_EQ(b.Values(1), (TDoubleArray{1, 3, 5, 6}));
  EXPECT_EQ(b.Values(2), (TDoubleArray{5, 6}));
  EXPECT_EQ(b.OverlapCount, 2);
  EXPECT_DOUBLE_EQ(b.StatsOf(1).Mean, 3.75);
  EXPECT_GT(b.StatsOf(1).StdDev, 0);
  EXPECT_EQ(b.StatsOf(2).StdDev, 0);  // fewer than three values
}

struct TLayoutCase {
  const char *name;
  std::vector<std::array<int, 4>> marks;  // column, first row, last row, mark
  TPairLayout layout;
};

class PairLayout : public testing::TestWithParam<TLayoutCase> {};

TEST_P(PairLayout, OfTheMarks) {
  auto table = Table(std::vector<TColumn>(5, TColumn(9, 1.0)));
  TDataTable &t = *table;
  for (const auto &[c, r1, r2, m] : GetParam().marks) Mark(t, c, r1, r2, static_cast<uint8_t>(m));
  EXPECT_EQ(CheckPairLayout(t, CollectBlockData(t)).Layout, GetParam().layout);
}

std::vector<std::array<int, 4>> RowMarks(int Row, int FirstCol, int LastCol, int Mark) {
  std::vector<std::array<int, 4>> marks;
  for (int c = FirstCol; c <= LastCol; ++c) marks.push_back({c, Row, Row, Mark});
  return marks;
}

std::vector<std::array<int, 4>> Join(std::vector<std::array<int, 4>> a,
                                     const std::vector<std::array<int, 4>> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PairLayout,
    testing::Values(
        TLayoutCase{"TwoColumns", {{2, 3, 7, csMarkA}, {5, 3, 7, csMarkB}}, plTwoColumns},
        TLayoutCase{"ColumnsWithAGap",
                    {{2, 3, 7, csMarkA}, {5, 3, 4, csMarkB}, {5, 6, 7, csMarkB}},
                    plNoMatch},
        TLayoutCase{"TwoRows", Join(RowMarks(1, 1, 4, csMarkA), RowMarks(9, 1, 4, csMarkB)),
                    plTwoRows},
        TLayoutCase{"SingleCellsOfOneRow", {{1, 4, 4, csMarkA}, {3, 4, 4, csMarkB}}, plTwoColumns},
        TLayoutCase{"Overlap", {{2, 3, 7, csMarkA}, {2, 7, 9, csMarkB}}, plOverlap},
        TLayoutCase{"DifferentRows", {{2, 1, 4, csMarkA}, {3, 2, 5, csMarkB}}, plNoMatch}),
    RowName<TLayoutCase>);

TEST(StatBlocks, PairsFollowTheCellsOfA) {
  auto table = Table({{1, 2, 3, 4}, {9, 9, 9, 9}, {5, 7, 9, 11}});
  TDataTable &t = *table;
  Mark(t, 1, 1, 4, csMarkA);
  Mark(t, 3, 1, 4, csMarkB);
  t.SetCellState(3, 2, csMarkB | csEmpty);  // B's emptiness is not consulted
  const TBlockPairs p = FormPairs(t, CheckPairLayout(t, CollectBlockData(t)));
  EXPECT_EQ(p.A, (TDoubleArray{1, 2, 3, 4}));
  EXPECT_EQ(p.B, (TDoubleArray{5, 7, 9, 11}));
}

TEST(StatBlocks, HeadingClicksCycleTheMarksOfALine) {
  auto table = Table({{1, 2, 3}, {4, 5, 6}});
  TDataTable &t = *table;
  t.SetCellState(1, 3, csNaN);
  const uint8_t expected[] = {csMarkA, csMarkB, csMarkA | csMarkB, 0};
  for (uint8_t marks : expected) {
    THeadingClick click;
    ASSERT_TRUE(HeadingClickOf(t, 2, 0, click));  // the heading of data column 1
    ApplyHeadingMarks(t, click);
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(t.CellState(1, r) & 0xC0, marks);
    EXPECT_EQ(t.CellState(2, 1), 0);
  }
  EXPECT_EQ(t.CellState(1, 3), csNaN);  // the other bits stay
  THeadingClick click;
  ASSERT_TRUE(HeadingClickOf(t, 0, 2, click));  // the name of row 2
  ApplyHeadingMarks(t, click);
  EXPECT_EQ(t.CellState(1, 2) & 0xC0, csMarkA);
  EXPECT_EQ(t.CellState(2, 2) & 0xC0, csMarkA);
  ASSERT_TRUE(HeadingClickOf(t, 1, 0, click));  // the class column's heading changes nothing
  EXPECT_EQ(click.Col + click.Row, 0);
  EXPECT_FALSE(HeadingClickOf(t, 2, 2, click));
}

TEST(StatBlocks, ClassGroupsInTheOrderTheClassesAppear) {
  auto table = Table({{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}});
  TDataTable &t = *table;
  const int classes[] = {3, 1, 3, 2, 1};
  for (int r = 1; r <= 5; ++r) t.SetRowAttrib(r, classes[r - 1]);
  Mark(t, 1, 1, 5, csMarkA);
  Mark(t, 2, 1, 3, csMarkA);
  const TClassGroups g = GroupByClass(t, 1, 3);
  EXPECT_EQ(g.Sizes, (TIntArray{4, 3, 1}));
  EXPECT_EQ(g.Values[0], (TDoubleArray{1, 6, 3, 8}));
  EXPECT_EQ(GroupByClass(t, 2, 3).Sizes, (TIntArray{0, 0, 0}));
}

TEST(StatTests, EveryButtonOfTheTableIsFoundAndHasAGroup) {
  for (const TStatTestDef &def : StatTests()) {
    EXPECT_EQ(FindStatTest(QLatin1String(def.Button)), &def);
    EXPECT_LT(def.Group, static_cast<int>(StatTestGroups().size()));
  }
  const TStatBlocks none = CollectBlockData(*Table({{1}}));
  EXPECT_EQ(BlockNeedError(bnEither, none), "MSG_NEEDMOREDATA");
  const TStatBlocks onlyA = CollectBlockData(*Blocks({1, 2}, {}));
  EXPECT_TRUE(BlockNeedError(bnEither, onlyA).isEmpty());
  EXPECT_TRUE(BlockNeedError(bnMoreThanOne, onlyA).isEmpty());
  EXPECT_FALSE(BlockNeedError(bnBoth, onlyA).isEmpty());
}

TEST(MeansReport, OneSampleWithoutDifferenceAndBlockBEmpty) {
  const TStatTestResult r = RunTest("SBtTest", *Blocks({1, 2, 3, 4, 5}, {}), 3);
  const QStringList &l = r.Report.Lines;
  EXPECT_TRUE(r.ShowReport);
  EXPECT_EQ(r.Report.Picture(), "explain_1sttest.bmp");
  EXPECT_EQ(l[0], "MSG_1sttestresults");
  EXPECT_EQ(Value(l, "t-statistic"), "0.0000");
  EXPECT_EQ(Value(l, "p(t), 1-sided"), "0.5000");
  EXPECT_EQ(Value(l, "deg. freedom"), "4");
  EXPECT_EQ(Value(l, "reference value my0"), "3.0000");
  EXPECT_EQ(Count(l, "Data of Block B"), 0);
  EXPECT_EQ(Value(l, "0.05"), QString(strff(2.131847, 1, 4)));
}

TEST(MeansReport, OneSampleBlockOfTwoValuesEndsWithTheLimit) {
  const TStatTestResult r = RunTest("SBtTest", *Blocks({1, 2}, {1, 2, 4}), 0);
  EXPECT_EQ(Count(r.Report.Lines, "MSG_DATABELOWLIMIT"), 1);
  EXPECT_EQ(Value(r.Report.Lines, "deg. freedom"), "2");  // B's section
}

TEST(MeansReport, TwoSample) {
  const QStringList l = RunTest("SB2samplettest", *Blocks({1, 2, 3}, {4, 5, 6})).Report.Lines;
  EXPECT_EQ(Value(l, "pooled stdv."), "1.0000");
  EXPECT_EQ(Value(l, "t-statistic"), "-3.6742");
  EXPECT_EQ(Value(l, "deg. freedom"), "4");
  EXPECT_EQ(Value(l, "p(t), 1-sided"), "0.0107");
}

struct TInfiniteCase {
  const char *name;
  const char *button;
  TColumn a, b;
  QString t, p;
};

class ZeroSpread : public testing::TestWithParam<TInfiniteCase> {};

TEST_P(ZeroSpread, GivesInfiniteOrZero) {
  const QStringList l =
      RunTest(GetParam().button, *Blocks(GetParam().a, GetParam().b)).Report.Lines;
  EXPECT_EQ(Value(l, "t-statistic"), GetParam().t);
  EXPECT_EQ(Value(l, "p(t), 1-sided"), GetParam().p);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZeroSpread,
    testing::Values(
        TInfiniteCase{
            "TwoConstantSamples", "SB2samplettest", {2, 2, 2}, {3, 3, 3}, "infinite", "-"},
        TInfiniteCase{
            "TwoEqualConstants", "SB2samplettest", {2, 2, 2}, {2, 2, 2}, "0.0000", "0.5000"},
        TInfiniteCase{
            "OneConstantSample", "SB2samplettest", {2, 2, 2}, {1, 3, 2}, "0.0000", "0.5000"},
        TInfiniteCase{
            "EqualDifferences", "SBMatchedP", {1, 2, 3, 4}, {0, 1, 2, 3}, "infinite", "-"},
        TInfiniteCase{"NoDifferences", "SBMatchedP", {1, 2, 3}, {1, 2, 3}, "0.0000", "0.5000"}),
    RowName<TInfiniteCase>);

TEST(MeansReport, MatchedPairs) {
  const QStringList l = RunTest("SBMatchedP", *Blocks({1, 3, 2, 5}, {0, 1, 2, 1})).Report.Lines;
  EXPECT_EQ(Value(l, "No. of Data"), "4");
  EXPECT_EQ(Value(l, "Mean of differences"), "1.75000");
  EXPECT_EQ(Value(l, "Mean of Group A (red)"), "2.75000");
  EXPECT_EQ(Value(l, "Mean of Group B (blue)"), "1.00000");
  EXPECT_EQ(Value(l, "deg. of freedom"), "3");
  // d = 1, 2, 0, 4: mean 1.75, sd 1.7078, t = 2.0494.
  EXPECT_EQ(Value(l, "t-statistic"), "2.0494");
}

TEST(MeansReport, MatchedPairsThatDoNotMatchStartTheReportWithoutShowingIt) {
  auto table = Table({{1, 2, 3, 4}, {1, 2, 3, 4}});
  TDataTable &t = *table;
  Mark(t, 1, 1, 4, csMarkA);
  Mark(t, 2, 1, 3, csMarkB);
  TStatTestResult r = RunTest("SBMatchedP", t);
  EXPECT_EQ(r.ErrorKey, "MSG_ROWCOLS_DONOTMATCH");
  EXPECT_TRUE(r.Report.Started());
  EXPECT_FALSE(r.ShowReport);
  EXPECT_EQ(r.Report.Lines.first(), "MSG_matchedttestresults");
  Mark(t, 2, 4, 4, csMarkB | csMarkA);
  r = RunTest("SBMatchedP", t);
  EXPECT_EQ(r.ErrorKey, "MSG_test_exact_overlap");
  EXPECT_EQ(Count(r.Report.Lines, "MSG_MARKED_BOTHAB"), 1);
}

TEST(MeansReport, TooFewPairs) {
  const TStatTestResult r = RunTest("SBMatchedP", *Blocks({1, 2}, {2, 1}));
  EXPECT_EQ(Count(r.Report.Lines, "MSG_DATAPAIRSBELOWLIMIT"), 1);
  EXPECT_EQ(Value(r.Report.Lines, "t-statistic"), "?");
}

TEST(VariancesReport, ChiSquareOfTheReferenceSpread) {
  const TColumn v = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  const QStringList l = RunTest("SBChiSquare", *Blocks(v, {}), std::sqrt(11.0)).Report.Lines;
  EXPECT_EQ(Value(l, "X2-statistic"), "10.0000");
  EXPECT_EQ(Value(l, "deg. freedom"), "10");
  EXPECT_EQ(Value(l, "p(X2), 1-sided"), "0.4405");  // 1 - r, r just above 0.5
  EXPECT_EQ(RunTest("SBChiSquare", *Blocks(v, {}), 0).ErrorKey, "MSG_STDDEVLESS0");
}

TEST(VariancesReport, FTestTakesTheLargerVarianceAsNumerator) {
  const TColumn one = Spread(10, 1), two = Spread(10, 2);
  for (const auto &[a, b] : {std::pair{two, one}, std::pair{one, two}}) {
    const QStringList l = RunTest("SB2SampleFTest", *Blocks(a, b)).Report.Lines;
    EXPECT_EQ(Value(l, "F-statistic"), "4.0000");
    EXPECT_EQ(Value(l, "deg. freedom (numerator)"), "9");
    EXPECT_EQ(Value(l, "deg. freedom (denominator)"), "9");
  }
}

TEST(VariancesReport, FTestWithOneOrTwoConstantSamples) {
  QStringList l = RunTest("SB2SampleFTest", *Blocks(TColumn(10, 5.0), Spread(8, 1))).Report.Lines;
  EXPECT_EQ(Value(l, "F-statistic"), "infinite");
  EXPECT_EQ(Value(l, "p(F), 1-sided"), "-");
  EXPECT_EQ(Value(l, "deg. freedom (numerator)"), "7");
  EXPECT_EQ(Value(l, "deg. freedom (denominator)"), "9");
  l = RunTest("SB2SampleFTest", *Blocks(TColumn(4, 5.0), TColumn(3, 1.0))).Report.Lines;
  EXPECT_EQ(Count(l, "***** ERROR *****"), 1);
  EXPECT_EQ(Count(l, "MSG_STDDEVEQU0"), 1);
}

// Rows of classes 1, 2, 3 (Sizes[k] rows each); column 1 marked A in the first ACounts[k] rows of
// each class, column 2 marked B in the first BCounts[k].
std::unique_ptr<TDataTable> ClassTable(const std::array<int, 3> &ACounts,
                                       const std::array<int, 3> &BCounts) {
  const int perClass = 10;
  auto table = Table({TColumn(3 * perClass), TColumn(3 * perClass)});
  TDataTable &t = *table;
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < perClass; ++i) {
      const int r = k * perClass + i + 1;
      t.SetRowAttrib(r, k + 1);
      t.SetElem(1, r, (i * 7 % 10) * (k + 1));
      t.SetElem(2, r, i * i);
      if (i < ACounts[k]) Mark(t, 1, r, r, csMarkA);
      if (i < BCounts[k]) Mark(t, 2, r, r, csMarkB);
    }
  return table;
}

TEST(VariancesReport, BartlettGroupsAndWarnings) {
  const QStringList l = RunTest("SbutBartlett", *ClassTable({8, 7, 9}, {8, 8, 0})).Report.Lines;
  EXPECT_EQ(Value(l, "Group Sizes"), "8,7,9");
  EXPECT_NE(Value(l, "Chi-Square statistic"), "?");
  EXPECT_EQ(Value(l, "Group Sizes", 1), "8,8,0");
  EXPECT_EQ(Count(l, "MSG_LT6_OBSERVATIONS"), 1);
  EXPECT_EQ(Value(l, "0.05"), "5.9915");  // two degrees of freedom
  auto oneClass = Blocks({1, 2, 3}, {});
  EXPECT_EQ(RunTest("SbutBartlett", *oneClass).ErrorKey, "MSG_NOATTGROUPS_DEFINED");
  EXPECT_EQ(RunTest("SbutBartlett", *ClassTable({0, 0, 0}, {0, 0, 0})).ErrorKey,
            "MSG_NEEDMOREDATA");
}

TEST(NormalityReport, StandardizingMakesTheLillieforsStatisticScaleFree) {
  const TColumn z = {-1.2, 0.3, 0.8, -0.4, 1.9, -0.1, 0.6, -2.1, 0.05, 1.1, -0.7, 0.2};
  TColumn z10;
  for (double v : z) z10.push_back(10 * v);
  const QStringList l = RunTest("SBKolmogSmirnov", *Blocks(z, z10)).Report.Lines;
  EXPECT_EQ(Value(l, "LF-statistic").left(6), Value(l, "LF-statistic", 1).left(6));
  EXPECT_TRUE(Value(l, "KS-statistic").endsWith(" (p > 0.2)"));
  EXPECT_TRUE(Value(l, "KS-statistic", 1).contains(" (p=0.0"));  // B's text has no blanks
  EXPECT_EQ(Count(l, "Differences of Block A and B"), 1);        // two columns over the same rows
  EXPECT_EQ(Value(l, "No. of Data", 2), "12");
}

TEST(NormalityReport, ABlockOfOneValue) {
  const TStatTestResult r = RunTest("SBKolmogSmirnov", *Blocks({4}, {1, 2, 3, 4, 6}));
  const QStringList &l = r.Report.Lines;
  EXPECT_EQ(Value(l, "No. of Data"), "1");
  EXPECT_EQ(Value(l, "Mean"), "4.0000");
  EXPECT_EQ(Value(l, "Std. Dev."), "0.0000");
  EXPECT_EQ(Count(l, "MSG_DATABELOWLIMIT"), 1);
  EXPECT_EQ(Value(l, "No. of Data", 1), "5");
  // Five values are too few for the Lilliefors p value.
  EXPECT_TRUE(Value(l, "LF-statistic").endsWith(" (p=-)"))
      << Value(l, "LF-statistic").toStdString();
  EXPECT_EQ(Count(l, "Differences"), 0);
}

TEST(OutlierReport, VarianceAndQuartileLimits) {
  const TColumn v = {10, 11, 12, 13, 14, 15, 16, 17, 18, 60};
  const TStatTestResult r = RunTest("SBVarIRQ", *Blocks(v, {}));
  const QStringList &l = r.Report.Lines;
  EXPECT_TRUE(r.Report.Picture().isEmpty());
  EXPECT_EQ(Value(l, "Mean"), "18.60000");
  EXPECT_EQ(Value(l, "Std. Dev."), "14.77385");
  EXPECT_EQ(Value(l, "1st Quartile"), "11.75000");
  EXPECT_EQ(Value(l, "2nd Quartile"), "14.50000");
  EXPECT_EQ(Value(l, "3rd Quartile"), "17.25000");
  EXPECT_EQ(Value(l, "Limits for +/- 2.5s"), "-18.3346 ... 55.5346");
  EXPECT_EQ(Value(l, "Limits for +/- 4.0s"), "-40.4954 ... 77.6954");
  EXPECT_EQ(Value(l, "Limits for iqr"), "  3.5000 ... 25.5000");
  const QString line = RightString(QStringLiteral("[1,10]"), 9) + u' ' + FormatFloatFit(60, 10, 4) +
                       "    yes " + "     -  " + "    yes ";
  EXPECT_EQ(l.count(line), 1) << line.toStdString();
  EXPECT_EQ(Count(l, "1 outliers found"), 1);
  EXPECT_FALSE(r.ResetMarks);
}

TEST(OutlierReport, MarkingLeavesMarkAOnTheOutliersOfBothBlocks) {
  const TStatTestResult r = RunTest(
      "SBVarIRQ",
      *Blocks({10, 11, 12, 13, 14, 15, 16, 17, 18, 60}, {1, 2, 1, 2, 1, 2, 1, 2, 1, -50}), 0, true);
  EXPECT_TRUE(r.ResetMarks);
  EXPECT_EQ(r.MarkA, (std::vector<std::pair<int, int>>{{1, 10}, {2, 10}}));
}

TEST(OutlierReport, DeanDixon) {
  TStatTestResult r = RunTest("SButDixon", *Blocks({1, 2, 100}, {}));
  const QStringList &l = r.Report.Lines;
  EXPECT_EQ(Value(l, "data matrix cell"), "[1,3]");
  EXPECT_EQ(Value(l, "data value"), "100.0");
  EXPECT_EQ(Value(l, "test statistic"), "0.990");
  EXPECT_EQ(Count(l, "critical Q-values"), 1);
  EXPECT_EQ(Count(l, "tested data (N=3):"), 1);
  TColumn many(101);
  for (int i = 0; i < 101; ++i) many[i] = i;
  EXPECT_EQ(Count(RunTest("SButDixon", *Blocks(many, {})).Report.Lines, "MSG_DATABETW3AND100"), 1);
}

TEST(OutlierReport, DeanDixonMarksOnlyTheLastBlocksOutlier) {
  TStatTestResult r = RunTest("SButDixon", *Blocks({1, 2, 3, 2, 100}, {1, 2, 3, 4, 5}), 0, true);
  EXPECT_TRUE(r.ResetMarks);
  EXPECT_TRUE(r.MarkA.empty());
  EXPECT_EQ(Count(r.Report.Lines, "no outliers found"), 1);
  r = RunTest("SButDixon", *Blocks({1, 2, 3, 4, 5}, {1, 2, 3, 2, 100}), 0, true);
  EXPECT_EQ(r.MarkA, (std::vector<std::pair<int, int>>{{2, 5}}));
}

TEST(OutlierReport, TestedDataFiveToALine) {
  const QStringList l = RunTest("SButDixon", *Blocks({1, 2, 3, 4, 5, 6, 7}, {})).Report.Lines;
  const qsizetype at = l.indexOf(QString(59, u'-'));
  ASSERT_GE(at, 0);
  EXPECT_EQ(l[at + 1].count(", "), 5);
  EXPECT_TRUE(l[at + 1].endsWith(", "));
  EXPECT_EQ(l[at + 2], FormatFloatFit(6, 10, 4) + ", " + FormatFloatFit(7, 10, 4));
  EXPECT_EQ(l[at + 3], QString(59, u'-'));
}

struct TUCase {
  const char *name;
  TColumn a, b;
  QString U, p;
};

class UTest : public testing::TestWithParam<TUCase> {};

TEST_P(UTest, Reports) {
  const QStringList l = RunTest("SB2SampleUTest", *Blocks(GetParam().a, GetParam().b)).Report.Lines;
  EXPECT_EQ(Value(l, "U-statistic"), GetParam().U);
  EXPECT_EQ(Count(l, "p-value (2-sided): " + GetParam().p), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, UTest,
                         testing::Values(TUCase{"Separated", {1, 2, 3}, {4, 5, 6}, "0.0", "0.1000"},
                                         TUCase{"Ties", {1, 2, 3}, {3, 5, 6}, "0.5", ""},
                                         TUCase{"OneAgainstOne", {1}, {2}, "0.0", ""}),
                         RowName<TUCase>);

TEST(RankReport, AboveTheExactLimitTheUTestSaysSo) {
  const QStringList l = RunTest("SB2SampleUTest", *Blocks(TColumn(301, 1.0), {1, 2})).Report.Lines;
  EXPECT_EQ(Count(l, "MSG_UTEST_ABOVE_LIMIT"), 1);
  EXPECT_EQ(Value(l, "U-statistic"), "?");
}

}  // namespace
