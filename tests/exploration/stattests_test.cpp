// The statistical tests without their window: collecting and pairing the blocks, heading clicks,
// and the reports of each test on the edge cases that decide their lines.
#include "exploration/stattests.h"
#include "datatable/datatable.h"
#include "exploration/stattestblocks.h"
#include "exploration/stattestruns.h"
#include "explorationfixture.h"
#include "foundation/formatting.h"
#include "foundation/stringutils.h"
#include "tests/common/reportdigits.h"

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
  // Starting at 1 keeps one row even when every column is empty.
  size_t rows = 1;
  for (const TColumn &c : Columns) rows = std::max(rows, c.size());
  t.Resize(static_cast<int>(Columns.size()), static_cast<int>(rows));
  for (int c = 1; c <= t.NrOfColumns(); ++c)
    for (int r = 1; r <= t.NrOfRows(); ++r) {
      const TColumn &col = Columns[c - 1];
      const bool has = r <= static_cast<int>(col.size());
      // A short column is filled up with zeros flagged csEmpty, so the table stays rectangular.
      // Table columns and rows count from 1, the vectors from 0.
      t.SetElem(c, r, has ? col[r - 1] : 0);
      t.SetCellState(c, r, has ? 0 : csEmpty);
    }
  return table;
}

// Adds the mark to the state instead of replacing it. Flags such as csEmpty survive, and marking a
// cell of A with csMarkB makes it belong to both blocks. To take a mark away, tests call
// SetCellState themselves.
void Mark(TDataTable &t, int Col, int FirstRow, int LastRow, uint8_t Mark) {
  for (int r = FirstRow; r <= LastRow; ++r) t.SetCellState(Col, r, t.CellState(Col, r) | Mark);
}

// The column of values of A (column 1) and B (column 2), each fully marked.
std::unique_ptr<TDataTable> Blocks(const TColumn &A, const TColumn &B) {
  // The marks cover all rows of the table, including the empty cells that fill up the shorter
  // column. Blocks({1, 2, 3}, {}) therefore has a block B of three marked cells and no values, and
  // blocks of unequal length still lie over the same rows.
  auto t = Table({A, B});
  Mark(*t, 1, 1, t->NrOfRows(), csMarkA);
  Mark(*t, 2, 1, t->NrOfRows(), csMarkB);
  return t;
}

// Every key with its parameters after it, so that the numbers of a message show.
QString KeyAndParams(const QString &Key, const QStringList &Params) {
  return (QStringList(Key) + Params).join(u' ');
}

// Runs a test as its button would, but without a window. Run ends before this returns, so Data may
// be a temporary table. Without a Translate function the message keys themselves stand in the
// lines, which is what most checks look for.
TStatTestResult RunTest(const char *Button, const TDataTable &Data, double Ref = 0,
                        bool MarkOutliers = false, TTranslate Translate = {}) {
  const TStatTestDef *def = FindStatTest(QLatin1String(Button));
  EXPECT_NE(def, nullptr) << Button;
  TStatTestInput input;
  input.Translate = std::move(Translate);
  input.Data = &Data;
  input.RefValue = Ref;
  input.MarkOutliers = MarkOutliers;
  return def->Run(input);
}

// The text after ": " of the Nth line (from 0) whose label, trimmed, is Label; "?" when none.
QString Value(const QStringList &Lines, const QString &Label, int Nth = 0) {
  for (const QString &line : Lines) {
    // Splits at the first ": " and trims only the label, so leading blanks of a value stay and
    // expected texts must contain them. Nth goes down only on a line whose label matches, because
    // && stops before it otherwise: Nth = 1 skips the first match and returns the second.
    const qsizetype colon = line.indexOf(QStringLiteral(": "));
    if (colon >= 0 && line.left(colon).trimmed() == Label && Nth-- == 0) return line.mid(colon + 2);
  }
  return QStringLiteral("?");
}

int Count(const QStringList &Lines, const QString &Text) {
  int n = 0;
  // Adds 1 for each line that contains the text, however often it occurs there. A key that is the
  // beginning of a longer one would match both.
  for (const QString &line : Lines) n += line.contains(Text);
  return n;
}

// n values with mean 0 and sample standard deviation Sd.
TColumn Spread(int n, double Sd) {
  // The steps i - (n - 1) / 2 lie evenly around 0, and the factor brings their standard deviation
  // to Sd. Spread(3, 2) starts from -1, 0, 1 with ss = 2 and gives -2, 0, 2. It needs n of at
  // least 2, as the divisor is n - 1.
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
  // The empty cell with value 2 leaves A and counts as left out, while the csNaN flag on the cell
  // with value 6 does not exclude it. A becomes 1, 3, 5, 6 with mean 15 / 4 = 3.75. Both marked
  // cells of column 2 belong to B as well, hence an overlap of 2.
  t.SetCellState(1, 2, csMarkA | csEmpty);
  t.SetCellState(2, 3, csMarkA | csMarkB | csNaN);
  const TStatBlocks b = CollectBlockData(t);
  ASSERT_EQ(b.Count(1), 4);
  EXPECT_EQ(b.Values(1), (TDoubleArray{1, 3, 5, 6}));
  EXPECT_EQ(b.Values(2), (TDoubleArray{5, 6}));
  EXPECT_EQ(b.OverlapCount, 2);
  // Count, Values and StatsOf take 1 for A and 2 for B, whereas LeftOut counts from 0.
  EXPECT_EQ(b.LeftOut[0], 1);
  EXPECT_EQ(b.LeftOut[1], 0);
  EXPECT_DOUBLE_EQ(b.StatsOf(1).Mean, 3.75);
  EXPECT_GT(b.StatsOf(1).StdDev, 0);
  EXPECT_EQ(b.StatsOf(2).StdDev, 0);  // fewer than three values
}

// A case lists strips of cells within one column; a block lying in a row is therefore made of
// several strips of one cell each.
struct TLayoutCase {
  const char *name;
  std::vector<std::array<int, 4>> marks;  // column, first row, last row, mark
  TPairLayout layout;
};

class PairLayout : public testing::TestWithParam<TLayoutCase> {};

TEST_P(PairLayout, OfTheMarks) {
  // Every cell of the 5 by 9 table holds a number, so the marks alone decide the layout.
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

// ColumnsWithAGap lacks B in row 5, so A has five cells and B four. DifferentRows has four cells
// each but in rows 1-4 and 2-5, so equal counts are not enough. Two single cells in one row count
// as two columns. A single shared cell, row 7 of column 2, already makes an overlap.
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

TEST(StatBlocks, PairsFollowTheCellsOfAWhereBothHoldNumbers) {
  auto table = Table({{1, 2, 3, 4, 5}, {9, 9, 9, 9, 9}, {5, 7, 9, 11, 13}});
  TDataTable &t = *table;
  Mark(t, 1, 1, 5, csMarkA);
  Mark(t, 3, 1, 5, csMarkB);
  // Both gaps keep their marks, so the layout still matches and only the pairs are dropped. B
  // lacks row 2 and A lacks row 4, which leaves rows 1, 3 and 5 and two pairs left out, one for
  // each side. The unmarked column between the blocks plays no part.
  t.SetCellState(3, 2, csMarkB | csEmpty);
  t.SetCellState(1, 4, csMarkA | csEmpty);
  const TBlockPairs p = FormPairs(t, CheckPairLayout(t, CollectBlockData(t)));
  EXPECT_EQ(p.A, (TDoubleArray{1, 3, 5}));
  EXPECT_EQ(p.B, (TDoubleArray{5, 9, 13}));
  EXPECT_EQ(p.LeftOut, 2);
}

// Temp against Ozone of the first eleven days of airquality: three of them lack Ozone.
constexpr double NoValue = -1;
// Rows 5, 9 and 10 lack Ozone, so eight complete pairs remain. NoValue can stand for a gap because
// -1 occurs in neither column as a measurement.
const TColumn AirTemp = {57, 62, 64, 60, 66, 66, 65, 69, 71, 79, 74};
const TColumn AirOzone = {41, 16, 12, 38, NoValue, 28, 23, 14, NoValue, NoValue, 9};

// A and B side by side, cells of NoValue empty but marked.
std::unique_ptr<TDataTable> GappedBlocks(const TColumn &A, const TColumn &B) {
  auto t = Blocks(A, B);
  for (int c = 1; c <= 2; ++c)
    for (int r = 1; r <= t->NrOfRows(); ++r)
      if (t->Elem(c, r) == NoValue) t->SetCellState(c, r, t->CellState(c, r) | csEmpty);
  return t;
}

// The pairs of A and B where neither is NoValue.
std::array<TColumn, 2> CompletePairs(const TColumn &A, const TColumn &B) {
  std::array<TColumn, 2> pairs;
  for (size_t i = 0; i < A.size(); ++i)
    if (A[i] != NoValue && B[i] != NoValue) pairs[0].push_back(A[i]), pairs[1].push_back(B[i]);
  return pairs;
}

// ozoneFirst puts the column with the gaps into A instead of B, so that gaps are tried on either
// side. The labels must be spelled as in the report concerned: one writes "deg. of freedom",
// another "deg. freedom".
struct TGapCase {
  const char *name;
  const char *button;
  bool ozoneFirst;
  std::vector<const char *> labels;  // the lines that must equal those of the complete pairs
};

class PairedTestWithGaps : public testing::TestWithParam<TGapCase> {};

TEST_P(PairedTestWithGaps, ComputesOnTheCompletePairsAndSaysHowManyWereLeftOut) {
  const TGapCase &c = GetParam();
  const TColumn &a = c.ozoneFirst ? AirOzone : AirTemp, &b = c.ozoneFirst ? AirTemp : AirOzone;
  const auto complete = CompletePairs(a, b);
  // The same data twice: once with gaps, once with the incomplete rows removed beforehand. Equal
  // values prove that the test drops whole pairs and not single cells. The reference 0.2 goes to
  // every button and lies inside the -1 to 1 that the correlation accepts.
  const TStatTestResult gapped = RunTest(c.button, *GappedBlocks(a, b), 0.2, false, KeyAndParams);
  const TStatTestResult full = RunTest(c.button, *Blocks(complete[0], complete[1]), 0.2);
  ASSERT_TRUE(gapped.ErrorKey.isEmpty()) << gapped.ErrorKey.toStdString();
  for (const char *label : c.labels) {
    // Value returns "?" for a label it does not find, so without this check a misspelled label
    // would compare "?" with "?" and pass.
    EXPECT_NE(Value(full.Report.Lines, label), "?") << label;
    EXPECT_EQ(Value(gapped.Report.Lines, label), Value(full.Report.Lines, label)) << label;
  }
  EXPECT_EQ(Count(gapped.Report.Lines, "MSG_PAIRS_LEFT_OUT 3"), 1);
  EXPECT_EQ(Count(full.Report.Lines, "MSG_PAIRS_LEFT_OUT"), 0);
  EXPECT_EQ(gapped.ChartPoints, full.ChartPoints);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PairedTestWithGaps,
    testing::Values(
        TGapCase{"MatchedT",
                 "SBMatchedP",
                 false,
                 {"No. of Data", "Mean of Group B (blue)", "t-statistic", "deg. of freedom"}},
        TGapCase{"MatchedTOzoneFirst",
                 "SBMatchedP",
                 true,
                 {"No. of Data", "Mean of Group A (red)", "t-statistic", "deg. of freedom"}},
        TGapCase{"Wilcoxon",
                 "SButWilcoxonPairDiff",
                 false,
                 {"No. of Data", "No. of different pairs", "W-statistic"}},
        TGapCase{"Correlation",
                 "SButCorr",
                 false,
                 {"No. of Data", "est. corr. coeff.", "t-statistic", "deg. freedom"}},
        TGapCase{"CorrelationOzoneFirst",
                 "SButCorr",
                 true,
                 {"No. of Data", "est. corr. coeff.", "t-statistic", "deg. freedom"}},
        TGapCase{"Chi2Frequencies",
                 "SbutChi2TestFq",
                 false,
                 {"no. of bins", "chi2-statistic", "deg. of freedom"}}),
    RowName<TGapCase>);

TEST(MeansReport, MatchedPairsWithGapsAgreeWithScipy) {
  // scipy.stats.ttest_rel and pearsonr on the eight complete pairs.
  const QStringList t = RunTest("SBMatchedP", *GappedBlocks(AirTemp, AirOzone)).Report.Lines;
  EXPECT_EQ(Value(t, "No. of Data"), "8");
  EXPECT_EQ(Value(t, "t-statistic"), "7.1992");
  EXPECT_EQ(Value(t, "deg. of freedom"), "7");
  const QStringList r = RunTest("SButCorr", *GappedBlocks(AirOzone, AirTemp), 0).Report.Lines;
  EXPECT_EQ(Value(r, "est. corr. coeff."), "-0.7722");
}

TEST(NormalityReport, DifferencesOfTheCompletePairs) {
  for (const char *button : {"SBKolmogSmirnov", "SButShapiroWilk"}) {
    const QStringList l =
        RunTest(button, *GappedBlocks(AirTemp, AirOzone), 0, false, KeyAndParams).Report.Lines;
    // The sections follow in the order A, B, differences, so index 2 reads the count of the
    // differences.
    EXPECT_EQ(Value(l, "No. of Data", 2), "8") << button;
    EXPECT_EQ(Count(l, "MSG_PAIRS_LEFT_OUT 3"), 1) << button;
  }
}

// The tests of two samples say how many empty cells of each block they left out.
TEST(TwoSampleReports, SayHowManyEmptyCellsWereLeftOut) {
  int gaps = 0;
  // The count is taken from the data, so the expected line follows the column if it changes. The
  // assertion keeps the test from passing on a column without gaps.
  for (double v : AirOzone) gaps += v == NoValue ? 1 : 0;
  ASSERT_GT(gaps, 0);
  const QString line = QStringLiteral("MSG_CELLS_LEFT_OUT ") + QString::number(gaps);
  for (const char *button :
       {"SB2samplettest", "SBWelchTest", "SB2SampleUTest", "SButMedianTest", "SB2SampleFTest",
        "SButSiegelTukey", "SBKolmogSmirnov", "SButShapiroWilk"}) {
    const QStringList l =
        RunTest(button, *GappedBlocks(AirTemp, AirOzone), 0, false, KeyAndParams).Report.Lines;
    // Only Ozone in block B has gaps, so exactly one block reports them. The second run, on two
    // full columns, proves that the line is missing when nothing was left out.
    EXPECT_EQ(Count(l, line), 1) << button << ": " << l.join(u'\n').toStdString();
    EXPECT_EQ(Count(RunTest(button, *Blocks(AirTemp, AirTemp), 0, false, KeyAndParams).Report.Lines,
                    "MSG_CELLS_LEFT_OUT"),
              0)
        << button;
  }
}

TEST(StatBlocks, HeadingClicksCycleTheMarksOfALine) {
  auto table = Table({{1, 2, 3}, {4, 5, 6}});
  TDataTable &t = *table;
  t.SetCellState(1, 3, csNaN);
  // Four clicks on the same heading go from unmarked through A, B and both back to unmarked. The
  // mask 0xC0 picks out the two mark bits, so the csNaN flag in row 3 does not disturb the
  // comparison.
  const uint8_t expected[] = {csMarkA, csMarkB, csMarkA | csMarkB, 0};
  for (uint8_t marks : expected) {
    THeadingClick click;
    ASSERT_TRUE(HeadingClickOf(t, 2, 0, click));  // the heading of data column 1
    ApplyHeadingMarks(t, click);
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(t.CellState(1, r) & 0xC0, marks);
    EXPECT_EQ(t.CellState(2, 1), 0);
  }
  EXPECT_EQ(t.CellState(1, 3), csNaN);  // the other bits stay
  // A click on a row's name marks that row across the data columns, starting at A again because
  // the cycle above ended without marks.
  THeadingClick click;
  ASSERT_TRUE(HeadingClickOf(t, 0, 2, click));  // the name of row 2
  ApplyHeadingMarks(t, click);
  EXPECT_EQ(t.CellState(1, 2) & 0xC0, csMarkA);
  EXPECT_EQ(t.CellState(2, 2) & 0xC0, csMarkA);
  // Grid column 0 holds the row names, column 1 the classes, and the data start at column 2. The
  // class heading is accepted as a click but yields column 0 and row 0, while a click inside the
  // data is no heading click.
  ASSERT_TRUE(HeadingClickOf(t, 1, 0, click));  // the class column's heading changes nothing
  EXPECT_EQ(click.Col + click.Row, 0);
  EXPECT_FALSE(HeadingClickOf(t, 2, 2, click));
}

TEST(StatBlocks, ClassGroupsInTheOrderTheClassesAppear) {
  auto table = Table({{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}});
  TDataTable &t = *table;
  // The classes first appear in the order 3, 1, 2, and the groups keep that order. Class 3 has
  // rows 1 and 3, where both columns are marked, read row by row: 1, 6, 3, 8. Class 1 gets 2, 7
  // and 5, as column 2 is marked only down to row 3, and class 2 gets the single 4.
  const int classes[] = {3, 1, 3, 2, 1};
  for (int r = 1; r <= 5; ++r) t.SetRowAttrib(r, classes[r - 1]);
  Mark(t, 1, 1, 5, csMarkA);
  Mark(t, 2, 1, 3, csMarkA);
  const TClassGroups g = GroupByClass(t, 1, 3);
  EXPECT_EQ(g.Sizes, (TIntArray{4, 3, 1}));
  EXPECT_EQ(g.Values[0], (TDoubleArray{1, 6, 3, 8}));
  // Without cells of block B there are still three groups, each of size 0.
  EXPECT_EQ(GroupByClass(t, 2, 3).Sizes, (TIntArray{0, 0, 0}));
}

TEST(StatTests, EveryButtonOfTheTableIsFoundAndHasAGroup) {
  for (const TStatTestDef &def : StatTests()) {
    // Comparing addresses means that the search returns the entry of the table itself and that no
    // two entries share a button name: with a duplicate, one of the two would not be found as
    // itself.
    EXPECT_EQ(FindStatTest(QLatin1String(def.Button)), &def);
    EXPECT_LT(def.Group, static_cast<int>(StatTestGroups().size()));
  }
  // An empty result means the need is met, otherwise it is a message key. One cell without marks
  // fails bnEither. Two values in A alone meet bnEither and bnMoreThanOne, but not bnBoth.
  const TStatBlocks none = CollectBlockData(*Table({{1}}));
  EXPECT_EQ(BlockNeedError(bnEither, none), "MSG_NEEDMOREDATA");
  const TStatBlocks onlyA = CollectBlockData(*Blocks({1, 2}, {}));
  EXPECT_TRUE(BlockNeedError(bnEither, onlyA).isEmpty());
  EXPECT_TRUE(BlockNeedError(bnMoreThanOne, onlyA).isEmpty());
  EXPECT_FALSE(BlockNeedError(bnBoth, onlyA).isEmpty());
}

TEST(MeansReport, OneSampleWithoutDifferenceAndBlockBEmpty) {
  // The mean of 1 to 5 equals the reference 3, so t is 0 and the one-sided p is 0.5, with 5 - 1 =
  // 4 degrees of freedom. B has marks but no values and therefore gets no section.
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
  // Two values are too few, so A's section ends with the limit and prints no degrees of freedom.
  // It does not stop B, whose three values supply the first such line.
  const TStatTestResult r = RunTest("SBtTest", *Blocks({1, 2}, {1, 2, 4}), 0);
  EXPECT_EQ(Count(r.Report.Lines, "MSG_DATABELOWLIMIT"), 1);
  EXPECT_EQ(Value(r.Report.Lines, "deg. freedom"), "2");  // B's section
}

TEST(MeansReport, TwoSample) {
  // The means are 2 and 5 and both spreads 1, so t = -3 / sqrt(1/3 + 1/3) = -3.6742 with 3 + 3 - 2
  // = 4 degrees of freedom.
  const QStringList l = RunTest("SB2samplettest", *Blocks({1, 2, 3}, {4, 5, 6})).Report.Lines;
  EXPECT_EQ(Value(l, "pooled stdv."), "1.0000");
  EXPECT_EQ(Value(l, "t-statistic"), "-3.6742");
  EXPECT_EQ(Value(l, "deg. freedom"), "4");
  EXPECT_EQ(Value(l, "p(t), 1-sided"), "1.066E-02");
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

// Without any spread, t depends on the difference alone: a difference gives "infinite" and "-" for
// p, no difference gives 0 and 0.5. For pairs it is the spread of the differences that counts, so
// 1, 2, 3, 4 against 0, 1, 2, 3 is infinite although both blocks vary. One constant sample is
// computed normally, here with equal means of 2.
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
        TInfiniteCase{"NoDifferences", "SBMatchedP", {1, 2, 3}, {1, 2, 3}, "0.0000", "0.5000"},
        TInfiniteCase{
            "WelchConstantSamples", "SBWelchTest", {2, 2, 2}, {3, 3, 3, 3}, "infinite", "-"},
        TInfiniteCase{
            "WelchEqualConstants", "SBWelchTest", {2, 2, 2}, {2, 2, 2, 2}, "0.0000", "0.5000"},
        // One constant sample still has a spread of the difference.
        TInfiniteCase{
            "WelchOneConstantSample", "SBWelchTest", {2, 2, 2}, {1, 3, 2}, "0.0000", "0.5000"}),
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
  // Cell (2, 4) lacks its mark B while its partner (1, 4) has mark A. The parameters name the
  // unmarked cell first with its column, row and block, then the partner. The heading is already
  // in the report at this point, but ShowReport stays false.
  EXPECT_EQ(r.ErrorKey, "MSG_PAIR_UNMARKED_CELL");
  EXPECT_EQ(r.ErrorParams,
            (QStringList{t.ColName(2), t.RowName(4), "B", t.ColName(1), t.RowName(4), "A"}));
  EXPECT_TRUE(r.Report.Started());
  EXPECT_FALSE(r.ShowReport);
  EXPECT_EQ(r.Report.Lines.first(), "MSG_matchedttestresults");
  // Giving the missing cell both marks repairs the pairing but puts it into A and B at once, so
  // the refusal changes to the overlap.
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
  // The values 1 to 11 have squares about their mean that sum to 110. Divided by the reference
  // variance 11 this gives 10, with 10 degrees of freedom. The reference is a standard deviation,
  // hence the root, and a reference of 0 is refused.
  const QStringList l = RunTest("SBChiSquare", *Blocks(v, {}), std::sqrt(11.0)).Report.Lines;
  EXPECT_EQ(Value(l, "X2-statistic"), "10.0000");
  EXPECT_EQ(Value(l, "deg. freedom"), "10");
  EXPECT_EQ(Value(l, "p(X2), 1-sided"), "0.4405");  // 1 - r, r just above 0.5
  EXPECT_EQ(RunTest("SBChiSquare", *Blocks(v, {}), 0).ErrorKey, "MSG_STDDEVLESS0");
}

TEST(VariancesReport, FTestTakesTheLargerVarianceAsNumerator) {
  const TColumn one = Spread(10, 1), two = Spread(10, 2);
  // Both orders must give F = 4 / 1. With the variances in the order of the blocks, the second
  // pass would give 0.25.
  for (const auto &[a, b] : {std::pair{two, one}, std::pair{one, two}}) {
    const QStringList l = RunTest("SB2SampleFTest", *Blocks(a, b)).Report.Lines;
    EXPECT_EQ(Value(l, "F-statistic"), "4.0000");
    EXPECT_EQ(Value(l, "deg. freedom (numerator)"), "9");
    EXPECT_EQ(Value(l, "deg. freedom (denominator)"), "9");
  }
}

TEST(VariancesReport, FTestWithOneOrTwoConstantSamples) {
  // B has the larger variance and becomes the numerator with 8 - 1 = 7 degrees of freedom; the
  // constant A gives the denominator 9 and a variance of zero, so F is infinite. With two constant
  // blocks no ratio exists, and the report carries an error line.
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
  // Each class has ten rows, so counts above 10 have no further effect and a count of 0 leaves the
  // class without marked cells in that block.
  const int perClass = 10;
  auto table = Table({TColumn(3 * perClass), TColumn(3 * perClass)});
  TDataTable &t = *table;
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < perClass; ++i) {
      const int r = k * perClass + i + 1;
      t.SetRowAttrib(r, k + 1);
      // i * 7 % 10 runs through 0 to 9 once each in mixed order, and the factor k + 1 widens the
      // spread from class to class. Column 2 repeats the same squares in each class.
      t.SetElem(1, r, (i * 7 % 10) * (k + 1));
      t.SetElem(2, r, i * i);
      if (i < ACounts[k]) Mark(t, 1, r, r, csMarkA);
      if (i < BCounts[k]) Mark(t, 2, r, r, csMarkB);
    }
  return table;
}

TEST(VariancesReport, BartlettGroupsAndWarnings) {
  // All of A's groups have at least six values, while B's third group has none, so the warning
  // about small groups appears once. Three classes give the two degrees of freedom behind 5.9915.
  const QStringList l = RunTest("SbutBartlett", *ClassTable({8, 7, 9}, {8, 8, 0})).Report.Lines;
  EXPECT_EQ(Value(l, "Group Sizes"), "8,7,9");
  EXPECT_NE(Value(l, "Chi-Square statistic"), "?");
  EXPECT_EQ(Value(l, "Group Sizes", 1), "8,8,0");
  EXPECT_EQ(Count(l, "MSG_LT6_OBSERVATIONS"), 1);
  EXPECT_EQ(Value(l, "0.05"), "5.9915");  // two degrees of freedom
  // Blocks sets no classes, so there are no groups to compare. The table after it has classes but
  // no marks and is refused for lack of data.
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
  // Six characters hold the statistic with four decimals and cut off the p text behind it. The
  // Lilliefors values agree because each block is standardized by its own mean and spread. The KS
  // test compares with a fixed distribution, so the tenfold values of B fit far worse than those
  // of A.
  EXPECT_EQ(Value(l, "LF-statistic").left(6), Value(l, "LF-statistic", 1).left(6));
  EXPECT_TRUE(Value(l, "KS-statistic").endsWith(" (p > 0.2)"));
  EXPECT_TRUE(Value(l, "KS-statistic", 1).endsWith(" (p = 4.931E-03)"));  // as A's text
  EXPECT_EQ(Count(l, "Differences of Block A and B"), 1);  // two columns over the same rows
  EXPECT_EQ(Value(l, "No. of Data", 2), "12");
}

TEST(NormalityReport, TheLargestDistanceKeepsItsSmallP) {
  // Ozone of August in R's airquality: every value lies beyond 8.3 standard deviations, so
  // D = 1. Its p is the asymptotic formula's, with the exponent (scipy's first-order
  // kstwobign.sf(sqrt(26)) gives 5.2E-23); it once read 0.0000.
  const TColumn august = {39, 9,  16, 78, 35, 66, 122, 89,  110, 44, 28,  65, 22,
                          59, 23, 31, 44, 21, 9,  45,  168, 73,  76, 118, 84, 85};
  const QStringList l = RunTest("SBKolmogSmirnov", *Blocks(august, {})).Report.Lines;
  // For n = 26 the bracket is about 2.1192, times 26 about 55.10, and p = 2 exp(-55.10), about
  // 2.355E-24. The literal text below is checked as well, since the first comparison passes
  // ReportNumber on both sides and would not notice an error in it.
  const double n = 26, p = 2 * std::exp(-(2.000071 + 0.331 / std::sqrt(n) + 1.409 / n) * n);
  EXPECT_EQ(Value(l, "KS-statistic"), "1.0000 (p = " + ReportNumber(p, 4) + ")");
  EXPECT_EQ(ReportNumber(p, 4), "2.355E-24");
}

TEST(NormalityReport, ABlockOfOneValue) {
  // Column 1 is filled up with four marked empty cells, which do not count, so N is 1. The section
  // gives the mean and a spread of zero, then ends with the limit, and B is still tested.
  const TStatTestResult r = RunTest("SBKolmogSmirnov", *Blocks({4}, {1, 2, 3, 4, 6}));
  const QStringList &l = r.Report.Lines;
  EXPECT_EQ(Value(l, "No. of Data"), "1");
  EXPECT_EQ(Value(l, "Mean"), "4.0000");
  EXPECT_EQ(Value(l, "Std. Dev."), "0.0000");
  EXPECT_EQ(Count(l, "MSG_DATABELOWLIMIT"), 1);
  EXPECT_EQ(Value(l, "No. of Data", 1), "5");
  // Five values are too few for the Lilliefors p value.
  EXPECT_TRUE(Value(l, "LF-statistic").endsWith(" (p = -)"))
      << Value(l, "LF-statistic").toStdString();
  EXPECT_EQ(Count(l, "Differences"), 0);
}

TEST(OutlierReport, VarianceAndQuartileLimits) {
  // Quartiles use the position p (n + 1): 2.75 lies between 11 and 12 and gives 11.75, 8.25 gives
  // 17.25. The range of 5.5 times 1.5 is 8.25, hence the limits 3.5 and 25.5. With mean 18.6 and
  // deviation 14.77385 the upper 2.5s limit is 55.5346 and the 4s limit 77.6954.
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
  // 60 lies outside the 2.5s limits and the quartile limits but inside the 4s limits, so the
  // columns read yes, -, yes. The list's count compares whole lines, so the widths must agree as
  // well.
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
  // The pairs are column and row. Outliers of block B get mark A too, and ResetMarks tells the
  // caller that the old marks of both blocks go.
  EXPECT_EQ(r.MarkA, (std::vector<std::pair<int, int>>{{1, 10}, {2, 10}}));
}

TEST(OutlierReport, DeanDixon) {
  // The Q value is the gap to the nearest neighbour over the range: (100 - 2) / (100 - 1) =
  // 0.9899. Further down, 101 values exceed the test's upper limit and give a message instead.
  TStatTestResult r = RunTest("SButDixon", *Blocks({1, 2, 100}, {}));
  const QStringList &l = r.Report.Lines;
  EXPECT_EQ(Value(l, "data matrix cell"), "[1,3]");
  EXPECT_EQ(Value(l, "data value"), "100.0");
  EXPECT_EQ(Value(l, "test statistic"), "0.9899");  // 98 / 99
  EXPECT_EQ(Count(l, "critical Q-values"), 1);
  EXPECT_EQ(Count(l, "tested data (N=3):"), 1);
  TColumn many(101);
  for (int i = 0; i < 101; ++i) many[i] = i;
  EXPECT_EQ(Count(RunTest("SButDixon", *Blocks(many, {})).Report.Lines, "MSG_DATABETW3AND100"), 1);
}

TEST(OutlierReport, DeanDixonMarksOnlyTheLastBlocksOutlier) {
  // Each block's result replaces the marks of the one before. B has no outlier, so the 100 found
  // in A leaves no mark, although ResetMarks is still set. With the blocks exchanged, the outlier
  // of B remains.
  TStatTestResult r = RunTest("SButDixon", *Blocks({1, 2, 3, 2, 100}, {1, 2, 3, 4, 5}), 0, true);
  EXPECT_TRUE(r.ResetMarks);
  EXPECT_TRUE(r.MarkA.empty());
  EXPECT_EQ(Count(r.Report.Lines, "no outliers found"), 1);
  r = RunTest("SButDixon", *Blocks({1, 2, 3, 4, 5}, {1, 2, 3, 2, 100}), 0, true);
  EXPECT_EQ(r.MarkA, (std::vector<std::pair<int, int>>{{2, 5}}));
}

TEST(OutlierReport, TestedDataFiveToALine) {
  const QStringList l = RunTest("SButDixon", *Blocks({1, 2, 3, 4, 5, 6, 7}, {})).Report.Lines;
  // The first rule of 59 dashes opens the list. Its first line has five values, each followed by
  // ", ", so the line also ends with one; the last line joins the remaining two without a trailing
  // separator.
  const qsizetype at = l.indexOf(QString(59, u'-'));
  ASSERT_GE(at, 0);
  EXPECT_EQ(l[at + 1].count(", "), 5);
  EXPECT_TRUE(l[at + 1].endsWith(", "));
  EXPECT_EQ(l[at + 2], FormatFloatFit(6, 10, 4) + ", " + FormatFloatFit(7, 10, 4));
  EXPECT_EQ(l[at + 3], QString(59, u'-'));
}

// pKind is the message key that tells how p was obtained, exactly or with the correction for ties.
struct TUCase {
  const char *name;
  TColumn a, b;
  QString U, p;
  const char *pKind;
};

class UTest : public testing::TestWithParam<TUCase> {};

TEST_P(UTest, Reports) {
  // Separated blocks of three give U = 0 and the exact p = 2 / C(6, 3) = 0.1. One against one
  // gives 2 / C(2, 1) = 1. A value that occurs in both blocks adds one half to U, hence 0.5 for
  // the tied 3.
  const QStringList l = RunTest("SB2SampleUTest", *Blocks(GetParam().a, GetParam().b)).Report.Lines;
  EXPECT_EQ(Value(l, "U-statistic"), GetParam().U);
  EXPECT_EQ(Count(l, "p-value (2-sided): " + GetParam().p), 1);
  EXPECT_EQ(Count(l, GetParam().pKind), 1);
}

// Tied values take R's wilcox.test(exact = FALSE): 0.1212 for the ties below.
INSTANTIATE_TEST_SUITE_P(
    Cases, UTest,
    testing::Values(TUCase{"Separated", {1, 2, 3}, {4, 5, 6}, "0", "0.1000", "MSG_UTEST_P_EXACT"},
                    TUCase{"Ties", {1, 2, 3}, {3, 5, 6}, "0.5", "0.1212", "MSG_UTEST_P_TIES"},
                    TUCase{"OneAgainstOne", {1}, {2}, "0", "1.0000", "MSG_UTEST_P_EXACT"}),
    RowName<TUCase>);

TEST(RankReport, AboveTheExactLimitTheUTestSaysSo) {
  // One block of 301 values is enough to pass the limit, however small the other is; the report
  // then prints the message and no U.
  const QStringList l = RunTest("SB2SampleUTest", *Blocks(TColumn(301, 1.0), {1, 2})).Report.Lines;
  EXPECT_EQ(Count(l, "MSG_UTEST_ABOVE_LIMIT"), 1);
  EXPECT_EQ(Value(l, "U-statistic"), "?");
}

TEST(MeansReport, WelchDegreesOfFreedom) {
  // Constant blocks: nA + nB - 2; else Welch's, with its decimals.
  EXPECT_EQ(
      Value(RunTest("SBWelchTest", *Blocks({2, 2, 2}, {3, 3, 3, 3})).Report.Lines, "deg. freedom"),
      "5.000");
  // vA/nA = 1/3, vB/nB = 2/3: t = 2, nu = 1 / ((1/9)/2 + (4/9)/5) = 90/13 = 6.923.
  const QStringList l = RunTest("SBWelchTest", *Blocks({1, 2, 3}, Spread(6, 2))).Report.Lines;
  EXPECT_EQ(Value(l, "deg. freedom"), "6.923");
  EXPECT_EQ(Value(l, "t-statistic"), "2.0000");
  // scipy.stats.t.ppf(0.95, 90 / 13); at 6 df it would be 1.9432.
  EXPECT_EQ(Value(l, "0.05"), QString(strff(1.897750483600226, 1, 4)));
  // Block A with two values is below the limit, although B has enough; the message comes once for
  // the test, not per block.
  EXPECT_EQ(
      Count(RunTest("SBWelchTest", *Blocks({1, 2}, {1, 2, 3})).Report.Lines, "MSG_DATABELOWLIMIT"),
      1);
}

TEST(GoodnessReport, BinsOfThePooledSpread) {
  // -30, 30 and 17 zeros: m = 0, s = 10, bins of width 3 from -30; m + 3s is index 20.
  TBinCounts bins = PooledBinCounts({-30, 30}, TColumn(17, 0.0));
  EXPECT_EQ(bins.Observed[0], 1);
  EXPECT_EQ(bins.Observed[20], 1);
  EXPECT_EQ(bins.Expected[10], 17);
  // With 32 values s is about 2.5E+08, so both far values lie almost 4 s from the mean, outside
  // the bins. They are counted in the first and the last bin instead of being lost or written past
  // the ends.
  bins = PooledBinCounts({-1e9, 1e9}, TColumn(30, 0.0));
  EXPECT_EQ(bins.Observed[0], 1);
  EXPECT_EQ(bins.Observed[20], 1);
  // Equal values give a spread and a bin width of zero; they all go to the last bin, index 20, so
  // the bin is not found by dividing by the width.
  bins = PooledBinCounts({5, 5}, {5, 5, 5});
  EXPECT_EQ(bins.Observed[20], 2);
  EXPECT_EQ(bins.Expected[20], 3);
}

// A "?" stands for a line that the report must not contain, since Value returns it for a missing
// label.
struct TBinnedCase {
  const char *name;
  TColumn a, b;
  QString data, merged, chi2;
  int belowLimit, fewGroups;  // how often each refusal line appears
};

class BinnedTest : public testing::TestWithParam<TBinnedCase> {};

TEST_P(BinnedTest, Reports) {
  const TBinnedCase &c = GetParam();
  const QStringList l = RunTest("SButChi2Test", *Blocks(c.a, c.b)).Report.Lines;
  EXPECT_EQ(Value(l, "no. of data"), c.data);
  EXPECT_EQ(Value(l, "no. of merged bins"), c.merged);
  EXPECT_EQ(Value(l, "chi2-statistic"), c.chi2);
  EXPECT_EQ(Count(l, "MSG_DATAPAIRSBELOWLIMIT"), c.belowLimit);
  EXPECT_EQ(Count(l, "MSG_CHI2_FEWGROUPS"), c.fewGroups);
  // Without a statistic the table of critical values has to be missing too.
  if (c.chi2 == "?") {
    EXPECT_EQ(Count(l, "critical chi2-values:"), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BinnedTest,
    testing::Values(
        // Equal values all land in the last bin: one group, no degree of freedom.
        TBinnedCase{"AllEqualValuesMakeOneGroup", {4, 4, 4}, {4, 4}, "5", "?", "?", 0, 1},
        // Five expected values never reach the six a group needs before it closes.
        TBinnedCase{
            "FiveAgainstFiveMakeOneGroup", {1, 2, 3, 4, 5}, {2, 3, 4, 5, 6}, "10", "?", "?", 0, 1},
        TBinnedCase{"ThreePooledValuesPassTheCount", {1, 2}, {3}, "3", "?", "?", 0, 1},
        TBinnedCase{"TwoPooledValuesAreTooFew", {1}, {2}, "2", "?", "?", 1, 0},
        // Twelve expected values spread evenly form two groups of six.
        TBinnedCase{"TwoGroupsGiveOneDegreeOfFreedom",
                    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
                    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
                    "24",
                    "2",
                    "0.0000",
                    0,
                    0}),
    RowName<TBinnedCase>);

struct TFrequencyCase {
  const char *name;
  TColumn a, b;
  QString bins, merged, chi2;
};

class FrequencyTest : public testing::TestWithParam<TFrequencyCase> {};

TEST_P(FrequencyTest, Reports) {
  const QStringList l = RunTest("SbutChi2TestFq", *Blocks(GetParam().a, GetParam().b)).Report.Lines;
  EXPECT_EQ(Value(l, "no. of bins"), GetParam().bins);
  EXPECT_EQ(Value(l, "no. of merged bins"), GetParam().merged);
  EXPECT_EQ(Value(l, "chi2-statistic"), GetParam().chi2);
}

// In the second case the groups observe 12, 6, 6 against 6, 6, 6. With the expected counts brought
// to the observed total of 24 they are 8 each, and chi2 = (16 + 4 + 4) / 8 = 3. Two bins are too
// few, and a block B of zeros offers nothing to compare with; both end without a statistic.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrequencyTest,
    testing::Values(
        // 2.5 and 3.5 become 2 and 4, the expected counts exactly.
        TFrequencyCase{"HalvesToEven", {2.5, 3.5, 6}, {2, 4, 6}, "3", "2", "0.0000"},
        // A zero expected bin joins the group before it: groups {6, 0}, {6}, {6}.
        TFrequencyCase{
            "ZeroExpectedJoinsThePreviousGroup", {6, 6, 6, 6}, {6, 0, 6, 6}, "4", "3", "3.0000"},
        TFrequencyCase{"TooFewBins", {1, 2}, {2, 1}, "2", "?", "?"},
        TFrequencyCase{"NothingExpected", {1, 2, 3}, {0, 0, 0}, "3", "?", "?"}),
    RowName<TFrequencyCase>);

TEST(GoodnessReport, AnUnderflowingPIsNotShownAsZero) {
  // chi2 about 1.7E+07 on 2 degrees of freedom: the upper tail underflows the double.
  const QStringList l =
      RunTest("SbutChi2TestFq", *Blocks({10000, 6, 6}, {6, 6, 10000})).Report.Lines;
  // The first bin alone adds (10000 - 6)^2 / 6, about 1.66E+07. The report gives a bound where the
  // computed p has become 0.
  EXPECT_EQ(Value(l, "p(chi2), 1-sided"), "< 1E-300");
}

TEST(GoodnessReport, FrequenciesNeedPairsTheBinnedTestDoesNot) {
  // A in column 1, rows 1-3; B in row 4, columns 1-3.
  auto table = Table({{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}});
  TDataTable &t = *table;
  // A stands in a column and B in a row, three cells each. The counts agree, but no cell has a
  // partner, which the frequency test needs for its bins. The binned test pools the values and
  // runs on the same marks.
  Mark(t, 1, 1, 3, csMarkA);
  for (int c = 1; c <= 3; ++c) Mark(t, c, 4, 4, csMarkB);
  const TStatTestResult fq = RunTest("SbutChi2TestFq", t);
  EXPECT_EQ(fq.ErrorKey, "MSG_ROWCOLS_DONOTMATCH");
  EXPECT_FALSE(fq.ShowReport);
  EXPECT_TRUE(RunTest("SButChi2Test", t).ShowReport);
  EXPECT_EQ(RunTest("SbutChi2TestFq", *Blocks({1, 2, 3}, {1, 2, 3})).ErrorKey, "");
}

// These checks need only the table and no reference value, so a refusal can come before the user
// is asked for one. Passed() tells that nothing stands in the way; otherwise Key and Params make
// up the message.
TEST(CorrelationReport, StartErrorsComeBeforeTheQuestion) {
  // three values in each block: the refusal says the test needs four
  const TInputRefusal few = CorrelationStartError(*Blocks({1, 2, 3}, {1, 2, 3}));
  EXPECT_EQ(few.Key, "MSG_CORR_NEEDMOREDATA");
  EXPECT_EQ(few.Params, (QStringList{"3", "3"}));
  EXPECT_TRUE(CorrelationStartError(*Blocks({1, 2, 3, 4}, {1, 2, 3, 5})).Passed());  // df = 2
  auto table = Blocks({1, 2, 3, 4, 5}, {1, 2, 3, 4, 5});
  table->SetCellState(2, 5, csEmpty);  // B's marks no longer follow A's
  const TInputRefusal unmarked = CorrelationStartError(*table);
  EXPECT_EQ(unmarked.Key, "MSG_PAIR_UNMARKED_EMPTY");
  EXPECT_EQ(unmarked.Params, (QStringList{table->ColName(2), table->RowName(5), "B",
                                          table->ColName(1), table->RowName(5), "A"}));
  table = Blocks({1, 2, 3, 4, 5}, {1, 2, 3, 4, 5});
  table->SetCellState(1, 3, 0);  // a number without its mark A
  const TInputRefusal number = CorrelationStartError(*table);
  EXPECT_EQ(number.Key, "MSG_PAIR_UNMARKED_CELL");
  EXPECT_EQ(number.Params, (QStringList{table->ColName(1), table->RowName(3), "A",
                                        table->ColName(2), table->RowName(3), "B"}));
  table = Blocks({1, 2, 3, 4, 5}, {1, 2, 3, 4, 5});
  // Cell (1, 5) keeps its mark A and gets B in addition, which makes the blocks overlap.
  Mark(*table, 1, 5, 5, csMarkB);
  EXPECT_EQ(CorrelationStartError(*table).Key, "MSG_test_exact_overlap");
  const TStatTestDef *def = FindStatTest(QStringLiteral("SButCorr"));
  ASSERT_NE(def, nullptr);
  // The general StartError has to lead to the same refusal for this button as the correlation's
  // own check.
  EXPECT_EQ(StartError(*def, *Blocks({1, 2, 3}, {1, 2, 3})).Key, "MSG_CORR_NEEDMOREDATA");
  EXPECT_EQ(def->Ask, riCorrelation);
}

struct TCorrCase {
  const char *name;
  TColumn a, b;
  double r0;
  QString r, t, p, df;
};

class CorrelationTest : public testing::TestWithParam<TCorrCase> {};

TEST_P(CorrelationTest, Reports) {
  const TCorrCase &c = GetParam();
  const TStatTestResult result = RunTest("SButCorr", *Blocks(c.a, c.b), c.r0);
  const QStringList &l = result.Report.Lines;
  EXPECT_EQ(Value(l, "est. corr. coeff."), c.r);
  EXPECT_EQ(Value(l, "t-statistic"), c.t);
  EXPECT_EQ(Value(l, "p(t), 1-sided"), c.p);
  EXPECT_EQ(Value(l, "deg. freedom"), c.df);
  // The chart gets one point for each pair, and its caption repeats the coefficient exactly as the
  // report writes it.
  EXPECT_EQ(result.ChartPoints.size(), c.a.size());
  EXPECT_EQ(result.ChartCaption, "r = " + c.r);
}

// The divisor of t contains 1 - r^2, which is zero for r = 1 and r = -1, so these report
// "infinite" and "-" instead of dividing. In the first case the deviations cancel to r = 0, equal
// to the reference, so t is 0 and p is 0.5. The degrees of freedom are n - 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, CorrelationTest,
    testing::Values(
        TCorrCase{
            "AtTheReference", {1, 2, 3, 4}, {1, -1, -1, 1}, 0, "0.0000", "0.0000", "0.5000", "2"},
        TCorrCase{"ExactlyOne", {1, 2, 3, 4}, {2, 4, 6, 8}, 0.3, "1.0000", "infinite", "-", "2"},
        TCorrCase{
            "ExactlyMinusOne", {1, 2, 3, 4}, {8, 6, 4, 2}, -0.3, "-1.0000", "infinite", "-", "2"},
        // r = 0.8: t = sqrt(3) 0.3 / sqrt(0.75 0.36).
        TCorrCase{"AgainstAHalf",
                  {1, 2, 3, 4, 5},
                  {1, 3, 2, 5, 4},
                  0.5,
                  "0.8000",
                  "1.0000",
                  "0.1955",
                  "3"}),
    RowName<TCorrCase>);

TEST(CorrelationReport, RefusedReferencesAndConstantValues) {
  // A reference of 1, -1 or beyond makes 1 - r0^2 zero or negative, so it is refused before a
  // report is started. Constant values in B are found later, inside the report, and give an error
  // line there without a statistic.
  for (double r0 : {1.0, -1.0, 1.5}) {
    const TStatTestResult r = RunTest("SButCorr", *Blocks({1, 2, 3, 4}, {1, 3, 2, 4}), r0);
    EXPECT_EQ(r.ErrorKey, "MSG_WRONGRVALUE");
    EXPECT_EQ(r.ErrorParams, QStringList{ReportNumber(r0, 3)});
    EXPECT_FALSE(r.Report.Started());
  }
  const TStatTestResult r = RunTest("SButCorr", *Blocks({1, 2, 3, 4}, {5, 5, 5, 5}), 0);
  EXPECT_EQ(Count(r.Report.Lines, "***** ERROR *****"), 1);
  EXPECT_EQ(Count(r.Report.Lines, "MSG_STDDEVEQU0"), 1);
  EXPECT_EQ(Value(r.Report.Lines, "t-statistic"), "?");
}

TColumn Zeros(int n) {
  return TColumn(n, 0.0);
}

TEST(GrubbsReport, OutlierCellValueAndCriticalValues) {
  TColumn v = Zeros(20);
  v[4] = -10;  // the first of the two farthest values in column order
  v[11] = 10;
  // The mean is 0 and the squares sum to 200, so s = sqrt(200 / 19) and the statistic is 10 / s =
  // sqrt(19 / 2), about 3.08. Both far values are equally distant; the first one, in row 5, is
  // reported and marked.
  const TStatTestResult r = RunTest("SButGrubbs", *Blocks(v, {}), 0, true);
  const QStringList &l = r.Report.Lines;
  EXPECT_EQ(Value(l, "data matrix cell"), "[1,5]");
  EXPECT_EQ(Value(l, "data value"), "-10.00");  // four significant digits
  EXPECT_EQ(Value(l, "test statistic"), ReportNumber(std::sqrt(19 / 2.0), 3));
  EXPECT_EQ(Count(l, "critical Q-values: "), 1);
  EXPECT_EQ(Count(l, "tested data (N=20)"), 1);
  EXPECT_TRUE(r.ResetMarks);
  EXPECT_EQ(r.MarkA, (std::vector<std::pair<int, int>>{{1, 5}}));
}

TEST(GrubbsReport, LimitsEqualValuesAndMarksWithoutOutlier) {
  // When both blocks are below the minimum, the run fails as a whole and names the needed count,
  // 4. If only one is too small, its section gives the limit and the other is still tested.
  EXPECT_EQ(RunTest("SButGrubbs", *Blocks({1, 2, 3}, {1, 2, 3})).ErrorParams, QStringList{"4"});
  TStatTestResult r = RunTest("SButGrubbs", *Blocks({1, 2, 3}, TColumn(6, 2.0)), 0, true);
  EXPECT_EQ(Count(r.Report.Lines, "MSG_DATABELOWLIMIT"), 1);
  EXPECT_EQ(Count(r.Report.Lines, "no outliers found"), 1);  // B: all equal
  // Marking was asked for, so the old marks go even though no outlier was found and no new mark is
  // set. Without the request, further down, they stay.
  EXPECT_TRUE(r.ResetMarks);
  EXPECT_TRUE(r.MarkA.empty());
  r = RunTest("SButGrubbs", *Blocks({1, 2, 3, 4}, {}));
  EXPECT_EQ(Count(r.Report.Lines, "no outliers found"), 1);  // four values are tested
  EXPECT_FALSE(r.ResetMarks);
}

TEST(GrubbsReport, TwelveValuesListedFiveToALine) {
  TColumn v(12);
  for (int i = 0; i < 12; ++i) v[i] = i;
  const QStringList l = RunTest("SButGrubbs", *Blocks(v, {})).Report.Lines;
  // Twelve values make two full lines of five, each ending with a separator, and a last line of
  // two without one. The closing rule and an empty line follow.
  const qsizetype at = l.indexOf(QString(59, u'-'));
  ASSERT_GE(at, 0);
  EXPECT_EQ(l[at - 1], "tested data (N=12)");
  EXPECT_TRUE(l[at + 1].endsWith(", "));
  EXPECT_TRUE(l[at + 2].endsWith(", "));
  EXPECT_EQ(l[at + 3], FormatFloatFit(10, 10, 4) + ", " + FormatFloatFit(11, 10, 4));
  EXPECT_EQ(l[at + 4], QString(59, u'-'));
  EXPECT_EQ(l[at + 5], "");
}

TEST(MedianReport, SeparatedBlocksAndTheExactP) {
  TColumn a(20), b(20);
  // All of a lies above the common median and all of b below it. The table 20 0 / 0 20 gives chi2
  // = 40, and with the Yates correction 40 (400 - 20)^2 / 400^2 = 36.1, which is the second line
  // of that name.
  for (int i = 0; i < 20; ++i) a[i] = 100 + i, b[i] = i;
  const QStringList l = RunTest("SButMedianTest", *Blocks(a, b)).Report.Lines;
  EXPECT_EQ(Value(l, "Median"), "109.50000");
  EXPECT_EQ(Value(l, "IQR"), "10.50000");
  EXPECT_EQ(Value(l, "Deg. Freedom"), "1");
  EXPECT_EQ(Value(l, "Chi2-statistic"), "40.0000");
  EXPECT_EQ(Value(l, "p(Exact)"), "1.451E-11");  // 2 / C(40, 20)
  EXPECT_EQ(Value(l, "Chi2-statistic", 1), "36.1000");
  EXPECT_EQ(Count(l, "  0.001:   "), 1);
}

TEST(MedianReport, YatesStopsAtZeroAndLimits) {
  // The table 2 2 / 2 3: |ad - bc| = 2 < N/2; scipy's median_test with correction gives 0 and 1.
  QStringList l = RunTest("SButMedianTest", *Blocks({1, 2, 8, 9}, {3, 4, 5, 7, 10})).Report.Lines;
  // The correction takes N / 2 = 4.5 from the distance 2 and must stop at zero. Squaring the -2.5
  // instead would give a statistic above 0 and a p below 1.
  EXPECT_EQ(Value(l, "Chi2-statistic", 1), "0.0000");
  EXPECT_EQ(Value(l, "p(Chi2)", 1), "1.0000");
  // All values equal: no value above the median, no Yates lines, nothing significant.
  l = RunTest("SButMedianTest", *Blocks({2, 2, 2}, {2, 2, 2})).Report.Lines;
  EXPECT_EQ(Value(l, "p(Chi2)"), "1.0000");
  EXPECT_EQ(Value(l, "p(Exact)"), "1.0000");
  EXPECT_EQ(Count(l, "MSG_YATESCORR"), 0);
  l = RunTest("SButMedianTest", *Blocks({1, 2}, {1, 2, 3})).Report.Lines;
  EXPECT_EQ(Count(l, "MSG_DATABELOWLIMIT"), 1);
  EXPECT_EQ(Value(l, "Chi2-statistic"), "?");
}

// pairs is the number of pairs whose values differ; W is the rank sum of the positive differences,
// or "?" when the report must not give one.
struct TWilcoxonCase {
  const char *name;
  TColumn a, b;
  QString pairs, W;
};

class WilcoxonTest : public testing::TestWithParam<TWilcoxonCase> {};

TEST_P(WilcoxonTest, Reports) {
  const QStringList l =
      RunTest("SButWilcoxonPairDiff", *Blocks(GetParam().a, GetParam().b)).Report.Lines;
  EXPECT_EQ(Value(l, "No. of different pairs"), GetParam().pairs);
  EXPECT_EQ(Value(l, "W-statistic"), GetParam().W);
}

TColumn Range(int n, double Step = 1) {
  TColumn v(n);
  for (int i = 0; i < n; ++i) v[i] = (i + 1) * Step;
  return v;
}

// Ten positive differences give 1 + ... + 10 = 55. In the tied case the ranks of 1, 2 and 4 are
// shared as 3, 6 and 8.5, so the positive ones sum to 3 + 6 + 6 + 10 + 8.5 + 8.5 + 3 = 45. Eight
// differing pairs still get a W, and seven do not.
INSTANTIATE_TEST_SUITE_P(
    Cases, WilcoxonTest,
    testing::Values(
        TWilcoxonCase{"AllPositive", Range(10), Zeros(10), "10", "55"},
        // d = -1 .. -7, then 8, 9, 10: ranks 8, 9, 10 counted from the smallest |d|.
        TWilcoxonCase{
            "ThreeLargestPositive", {-1, -2, -3, -4, -5, -6, -7, 8, 9, 10}, Zeros(10), "10", "27"},
        // Tied |d| on a common offset, one equal pair; R's wilcox.test gives V = 45.
        TWilcoxonCase{"TiesOnAnOffset",
                      {101, 99, 102, 98, 102, 105, 99.5, 104, 104, 101, 100},
                      TColumn(11, 100),
                      "10",
                      "45"},
        // Two equal pairs are left out: eight pairs remain.
        TWilcoxonCase{"EqualPairsLeftOut",
                      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                      {1, 2, 0, 0, 0, 0, 0, 0, 0, 0},
                      "8",
                      "36"},
        TWilcoxonCase{"SevenPairs", Range(7), Zeros(7), "7", "?"}),
    RowName<TWilcoxonCase>);

TEST(RankReport, SignedRanksShareTiesAndTheReportLines) {
  // The ranks come back in the order of the pairs. The differences -5 and 5 share ranks 2 and 3 as
  // 2.5 each, and W leaves out the one that belongs to the negative difference.
  const TSignedRanks s = SignedRanks({10, 9, 8, -5, 5, 1}, Zeros(6));
  EXPECT_EQ(s.Ranks, (TDoubleArray{6, 5, 4, 2.5, 2.5, 1}));
  EXPECT_DOUBLE_EQ(s.W, 6 + 5 + 4 + 2.5 + 1);
  const TStatTestResult r = RunTest("SButWilcoxonPairDiff", *Blocks(Range(10), Zeros(10)));
  const QStringList &l = r.Report.Lines;
  EXPECT_EQ(l[0], "MSG_matched_wilcoxonsrtestresults");
  EXPECT_EQ(Value(l, "Median of Differences (A-B)"), "5.50000");
  EXPECT_EQ(Value(l, "Median of Group A (red)"), "5.50000");
  EXPECT_EQ(Value(l, "Interquartile Range, Group A"), "5.50000");
  EXPECT_EQ(l.filter(QStringLiteral("  0.0005: ")).size(), 1);
  EXPECT_EQ(Count(l, "MSG_DATAPAIRSBELOWLIMIT"), 0);
  auto table = Blocks(Range(10), Zeros(10));
  // State 0 removes mark B from a cell that holds a number. Unlike the matched t-test, this one
  // refuses before it has written a line of its report.
  table->SetCellState(2, 3, 0);
  const TStatTestResult refused = RunTest("SButWilcoxonPairDiff", *table);
  EXPECT_EQ(refused.ErrorKey, "MSG_PAIR_UNMARKED_CELL");
  EXPECT_FALSE(refused.Report.Started());
}

TEST(RankReport, SiegelTukey) {
  // One value against one gives U = 0 with p = 0.5, where the U test above reports its two-sided
  // 1.0000. Above the size limit the error message takes the place of the critical values.
  QStringList l = RunTest("SButSiegelTukey", *Blocks({1}, {2})).Report.Lines;
  EXPECT_EQ(Value(l, "U-statistic"), "0");
  EXPECT_EQ(Count(l, "p-value: 0.5000"), 1);
  EXPECT_EQ(Count(l, "critical U-values"), 1);
  l = RunTest("SButSiegelTukey", *Blocks(Range(301), {1, 2})).Report.Lines;
  EXPECT_EQ(Count(l, "MSG_SiegelTukey_Error"), 1);
  EXPECT_EQ(Count(l, "critical U-values"), 0);
}

TEST(NormalityReport, ShapiroWilkSections) {
  // Paired blocks of three values: A, B and their differences, each with W and p(W).
  QStringList l = RunTest("SButShapiroWilk", *Blocks({1, 2, 4}, {0, 3, 3})).Report.Lines;
  EXPECT_EQ(l[0], "MSG_shapirowilktestresults");
  EXPECT_EQ(l[1], "");
  EXPECT_EQ(Count(l, "W-statistic"), 3);
  EXPECT_EQ(Count(l, "p(W)"), 3);
  EXPECT_EQ(Value(l, "No. of Data", 2), "3");
  // Three values: W = (a (x3 - x1))^2 / SS with a = 1/sqrt(2), so 4.5 / (42/9) for 1, 2, 4.
  EXPECT_EQ(Value(l, "W-statistic"), "0.9643");
  // Not paired: no section of differences.
  auto table = Blocks({1, 2, 4}, {0, 3, 3, 5});
  l = RunTest("SButShapiroWilk", *table).Report.Lines;
  EXPECT_EQ(Count(l, "Differences of Block A and B"), 0);
}

TEST(NormalityReport, ShapiroWilkSmallAndConstantBlocks) {
  auto table = Blocks({7, 8}, {1, 2});
  table->SetCellState(1, 2, csMarkA | csEmpty);  // an empty marked cell is not counted
  QStringList l = RunTest("SButShapiroWilk", *table).Report.Lines;
  EXPECT_EQ(Value(l, "No. of Data"), "1");
  EXPECT_EQ(Value(l, "Mean"), "0.0000");
  EXPECT_EQ(Value(l, "Std. Dev."), "0.0000");
  EXPECT_EQ(Value(l, "Mean", 1), "1.5000");
  EXPECT_EQ(Value(l, "Std. Dev.", 1), "0.7071");
  EXPECT_EQ(Count(l, "MSG_DATABELOWLIMIT"), 2);
  // A constant block has no sum of squares to divide by; the report gives W = 1 and p = 1 for it.
  l = RunTest("SButShapiroWilk", *Blocks({3, 3, 3, 3}, {})).Report.Lines;
  EXPECT_EQ(Value(l, "W-statistic"), "1.0000");
  EXPECT_EQ(Value(l, "p(W)"), "1.0000");
}

TEST(MomentReport, BlocksBelowTwentyAndSymmetricData) {
  // Both tests need 20 values. Two blocks of 19 fail with that number as parameter, while a single
  // short block only ends its own section and leaves one z-statistic. Twenty equal values pass the
  // count but have no variance.
  for (const char *button : {"SButTestSkewness", "SButTestKurtosis"}) {
    EXPECT_EQ(RunTest(button, *Blocks(Range(19), Range(19))).ErrorParams, QStringList{"20"});
    QStringList l = RunTest(button, *Blocks(Range(20), Range(20))).Report.Lines;
    EXPECT_EQ(Count(l, "z-statistic"), 2) << button;
    l = RunTest(button, *Blocks(Range(19), Range(20))).Report.Lines;
    EXPECT_EQ(Count(l, "MSG_DATABELOWLIMIT"), 1) << button;
    EXPECT_EQ(Count(l, "z-statistic"), 1) << button;
    l = RunTest(button, *Blocks(TColumn(20, 1.0), {})).Report.Lines;
    EXPECT_EQ(Count(l, "MSG_ZEROVARIANCE"), 1) << button;
  }
  // 1 to 21 lie symmetrically about 11, so the third moment, the skewness and z are 0 and the
  // two-sided p is 1.
  const QStringList l = RunTest("SButTestSkewness", *Blocks(Range(21), {})).Report.Lines;
  EXPECT_EQ(Value(l, "3th moment"), "0.0000");
  EXPECT_EQ(Value(l, "skewness"), "0.0000");
  EXPECT_EQ(Value(l, "z-statistic"), "0.0000");
  EXPECT_EQ(Value(l, "p"), "1.0000");
  EXPECT_EQ(Value(l, "0.05"), "1.9600");
}

// Every number of every test's report shows four significant digits, whatever the scale of the
// data: 24 pairs with an outlier in A, two classes, each test run on them scaled.
struct TScaledTestCase {
  const TStatTestDef *def;
  double scale;
};

class StatTestScaled : public testing::TestWithParam<TScaledTestCase> {};

std::unique_ptr<TDataTable> ScaledBlocks(double Scale) {
  TColumn a, b;
  for (int i = 1; i <= 24; ++i) {
    // The last value of A, 45, is the outlier, as the others stay below about 23. The sine and
    // cosine avoid round numbers.
    a.push_back(Scale * (i == 24 ? 45 : 10 + 0.5 * i + std::sin(1.3 * i)));
    b.push_back(Scale * (11 + 0.45 * i + std::cos(0.7 * i)));
  }
  auto t = Blocks(a, b);
  // Odd rows get class 2 and even rows class 1, twelve each, so the test that compares classes has
  // groups to work on.
  for (int r = 1; r <= t->NrOfRows(); ++r) t->SetRowAttrib(r, 1 + r % 2);
  return t;
}

// A reference mean or standard deviation carries the unit of the data and must grow with it,
// otherwise the scaled run would test another hypothesis. A correlation has no unit and stays 0.3.
double ScaledReference(TRefInput Ask, double Scale) {
  switch (Ask) {
    case riMean:
      return 12 * Scale;
    case riStdDev:
      return 3 * Scale;
    case riCorrelation:
      return 0.3;
    case riNone:
      break;
  }
  return 0;
}

// The report's lines and the chart's caption on the data scaled.
QStringList ScaledReport(const TStatTestDef &Def, double Scale) {
  TStatTestInput input;
  // input holds only a plain pointer, so the table has to live in a variable until Run has ended.
  auto data = ScaledBlocks(Scale);
  input.Data = data.get();
  input.RefValue = ScaledReference(Def.Ask, Scale);
  input.Translate = KeyAndParams;
  const TStatTestResult result = Def.Run(input);
  EXPECT_TRUE(result.ErrorKey.isEmpty()) << result.ErrorKey.toStdString();
  // The caption is added as a last line so that its numbers are checked like those of the report.
  return result.Report.Lines + QStringList(result.ChartCaption);
}

TEST_P(StatTestScaled, ReportShowsFourSignificantDigits) {
  const TScaledTestCase &c = GetParam();
  const QStringList lines = ScaledReport(*c.def, c.scale);
  // The levels that head the rows of the tables of critical values, and limits named in labels.
  QStringList labels = {"(p > 0.2)", "+/- 2.5s", "+/- 4.0s", "2.5*s", "4.0*s"};
  for (const char *level : {"0.0005", "0.001", "0.002", "0.0025", "0.005", "0.01", "0.02", "0.025",
                            "0.05", "0.1", "0.10", "0.15", "0.20"})
    for (int width : {5, 6, 7}) labels << "  " + QString(level).leftJustified(width) + ":";
  for (const char *level : {"0.001", "0.002", "0.005", "0.010", "0.020", "0.050", "0.100"})
    labels << "   " + QString(level) + "  ";
  EXPECT_EQ(ShortNumbers(lines, 4, labels), QStringList()) << lines.join('\n').toStdString();
  // The report on unscaled data is the reference for this check, so both runs must use the same
  // labels.
  EXPECT_EQ(HiddenZeros(lines, ScaledReport(*c.def, 1), labels), QStringList())
      << lines.join('\n').toStdString();
}

std::vector<TScaledTestCase> ScaledTestCases() {
  std::vector<TScaledTestCase> cases;
  // The cases keep pointers to the entries, so the table that StatTests() returns must outlive the
  // registration of the tests.
  for (const TStatTestDef &def : StatTests()) {
    // Frequencies are counts, which do not scale.
    if (def.Run == &RunChi2FrequencyTest) {
      // Scaled by 1e-4 the frequencies would round to zero, so this test runs once at scale 1.
      cases.push_back({&def, 1});
      continue;
    }
    for (double scale : {1e-4, 1e4}) cases.push_back({&def, scale});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Scales, StatTestScaled, testing::ValuesIn(ScaledTestCases()),
                         [](const testing::TestParamInfo<TScaledTestCase> &info) {
                           const double scale = info.param.scale;
                           // GoogleTest needs a different name for each case, made of letters,
                           // digits and underscores. The button name comes first, and the suffix
                           // separates the two scales of one test.
                           return std::string(info.param.def->Button) + (scale < 1   ? "Small"
                                                                         : scale > 1 ? "Large"
                                                                                     : "Counts");
                         });

}  // namespace
