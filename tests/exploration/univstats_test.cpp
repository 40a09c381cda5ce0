// The univariate statistics pages without the window: frequency runs and percentile lines (the
// wine columns against numpy, data/gen_univstats.py), the descriptor blocks with their limit and
// the marked groups, and the box tables.
#include "exploration/univstats.h"
#include "datatable/datatable.h"
#include "explorationfixture.h"
#include "foundation/formatting.h"
#include "tests/common/reportdigits.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// Stands in for the translator so that expected texts can be written in plain English. It cuts a
// leading BF_ from the key and returns the rest as the text, then puts each parameter in place of
// its numbered placeholder.
const TTranslate Plain = [](const QString &Key, const QStringList &Params) {
  QString s = Key.startsWith(QLatin1String("BF_")) ? Key.mid(3) : Key;
  // This key holds no placeholder of its own, so one is added here; without it the column number
  // and name passed as the parameter would be lost and the block titles could not be checked.
  if (s == "Data of column") s += " <%1%>";
  // The arg call replaces only the inner %1, so i = 0 searches for <%1%> and i = 1 for <%2%>.
  for (int i = 0; i < Params.size(); ++i) s.replace(QString("<%%1%>").arg(i + 1), Params[i]);
  return s;
};

// One input for FrequencyRuns, in ascending order, with the runs it must give. Each run lists its
// value, its count and its end, which is the number of values up to and including that run: for 1,
// 1, 2, 2, 3 the ends are 2, 4 and 5.
struct TRunCase {
  std::string name;
  TDoubleArray Sorted;
  std::vector<TFrequencyRun> Runs;
};

class FrequencyRunCases : public testing::TestWithParam<TRunCase> {};

TEST_P(FrequencyRunCases, RunsOfEqualValues) {
  const std::vector<TFrequencyRun> runs = FrequencyRuns(GetParam().Sorted);
  // Stops the test on a different number of runs, since the loop indexes both lists by the same i.
  ASSERT_EQ(runs.size(), GetParam().Runs.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_DOUBLE_EQ(runs[i].Value, GetParam().Runs[i].Value) << i;
    EXPECT_EQ(runs[i].Count, GetParam().Runs[i].Count) << i;
    EXPECT_EQ(runs[i].End, GetParam().Runs[i].End) << i;
  }
}

// The two tolerance cases belong together. 1.00001 still joins the run that began at 1, and the
// run shows its last value. 1.000016 lies only 0.000008 above its neighbour but 0.000016 above the
// run's first value, so it opens a new run; comparing neighbours instead would let a slow drift
// merge into one run.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrequencyRunCases,
    testing::Values(
        TRunCase{"Pairs", {1, 1, 2, 2, 3}, {{1, 2, 2}, {2, 2, 4}, {3, 1, 5}}},
        TRunCase{"NearlyEqualShowTheLast", {1, 1.000005, 1.00001, 2}, {{1.00001, 3, 3}, {2, 1, 4}}},
        TRunCase{"ToleranceFromTheRunsFirst",
                 {1, 1.000008, 1.000016},
                 {{1.000008, 2, 2}, {1.000016, 1, 3}}},
        TRunCase{"Zeros", {-1, 0, 0, 0}, {{-1, 1, 1}, {0, 3, 4}}},
        TRunCase{"Single", {7.5}, {{7.5, 1, 1}}}, TRunCase{"Empty", {}, {}}),
    RowName<TRunCase>);

// Fixes the layout of one block, on which the wine test below builds: ten percentile lines at 4 to
// 13, each pairing p with p + 50, the table head at 16 and one line per run from 17 on. One run
// therefore gives 18 lines.
TEST(FrequencyBlock, SingleValueFillsEveryPercentileAndOneLine) {
  QStringList lines;
  AppendFrequencyBlock(lines, {12.345}, Plain);
  EXPECT_EQ(lines[1], "No. of Data: 1");
  EXPECT_EQ(lines[4], "       5:  1.235E+01     55:   1.235E+01");
  EXPECT_EQ(lines[13], "      50:  1.235E+01    100:   1.235E+01");
  EXPECT_EQ(lines[16], "       Value    Count     %     cumul-%");
  EXPECT_EQ(lines[17], "       12.345      1  100.000   100.00");
  EXPECT_EQ(lines.size(), 18);
  lines.clear();
  AppendFrequencyBlock(lines, {0, 0, 1, 1, 2}, Plain);
  EXPECT_TRUE(lines[4].startsWith("       5: 0.000      "));
  EXPECT_EQ(lines[17], "       0.0000      2   40.000    40.00");
  EXPECT_EQ(lines[19], "       2.0000      1   20.000   100.00");
  // Shares below 1 % (cumulative ones below 10 %) take the decimals of four digits.
  lines.clear();
  TDoubleArray values(400);
  for (int i = 0; i < 400; ++i) values[size_t(i)] = 1 + i / 2;
  AppendFrequencyBlock(lines, values, Plain);
  EXPECT_EQ(lines[17], "       1.0000      2   0.5000   0.5000");
  EXPECT_EQ(lines[36], "       20.000      2   0.5000    10.00");
}

// Splits each line at spaces into a leading key and the fields after it. If the file can't be
// opened the list is empty, which the caller's check for 12 records turns into a failure.
std::vector<std::pair<QString, QStringList>> ReadRecords() {
  QFile f((VareloSourceDir() + QStringLiteral("/tests/exploration/data/univstats_py.txt")));
  std::vector<std::pair<QString, QStringList>> records;
  if (!f.open(QIODevice::ReadOnly)) return records;
  QTextStream in(&f);
  while (!in.atEnd()) {
    QStringList parts = in.readLine().split(' ');
    const QString key = parts.takeFirst();
    records.emplace_back(key, parts);
  }
  return records;
}

// Loads the wine table anew for each test, so a test may mark or empty cells without affecting the
// others. A failed load is fatal here, and the test body is then not run.
class UnivWine : public ExplorationWorld {
 protected:
  void SetUp() override {
    ExplorationWorld::SetUp();
    ASSERT_TRUE(LoadWine(FWine));
  }
  TDataTable FWine;
};

TEST_F(UnivWine, PercentilesAndRunsMatchNumpy) {
  const auto records = ReadRecords();
  ASSERT_EQ(records.size(), 12u);
  // Four records describe one column: its number, the 20 percentiles from 5 to 100, the distinct
  // values and their counts. Twelve records thus cover three columns.
  for (size_t i = 0; i < records.size(); i += 4) {
    const int col = records[i].second[0].toInt();
    SCOPED_TRACE(col);
    const QStringList pct = records[i + 1].second, values = records[i + 2].second,
                      counts = records[i + 3].second;
    TUnivStatsRequest request;
    request.Columns = {col};
    const QStringList lines = FrequencyLines(FWine, request, Plain);
    // Five lines come before the frequency block, so its indexes shift by 5: the title is at 4,
    // the percentiles start at 9 and the runs at 22. The 18 lines of a block already include one
    // run, hence the - 1.
    ASSERT_EQ(lines.size(), 3 + 2 + 18 - 1 + values.size());
    EXPECT_EQ(lines[4],
              "Data of column " + QString::number(col) + " (" + FWine.ColName(col) + "):");
    for (int p = 1; p <= 10; ++p) {
      const QString &line = lines[8 + p];
      // The left half of line p shows percentile 5p, stored at p - 1, and the right half shows 50
      // + 5p, stored at p + 9. The character positions follow the fixed layout of the line.
      EXPECT_EQ(line.mid(10, 12).trimmed(), FormatFloatFit(pct[p - 1].toDouble(), 1, 4).trimmed());
      EXPECT_EQ(line.mid(29).trimmed(), FormatFloatFit(pct[p + 9].toDouble(), 1, 4).trimmed());
    }
    int cumul = 0;
    for (int v = 0; v < values.size(); ++v) {
      const QStringList cells = lines[22 + v].simplified().split(' ');
      EXPECT_DOUBLE_EQ(cells[0].toDouble(), values[v].toDouble()) << v;
      EXPECT_EQ(cells[1], counts[v]) << v;
      cumul += counts[v].toInt();
      // The page rounds the share, so the comparison allows 5e-4 of it, the largest relative error
      // of rounding to four significant digits (0.0005 on 1.000).
      const double share = cumul * 100.0 / 178;  // at four significant digits at least
      EXPECT_NEAR(cells[3].toDouble(), share, 5e-4 * share) << v;
    }
  }
}

TEST_F(UnivWine, DescriptorBlocksStopAtTwentyWithTheWarning) {
  // With classes, a column gives four blocks, one for all rows and one for each of the three wine
  // classes. Five columns reach the limit of 20 exactly and give no warning; six would need 24, so
  // the list is cut and the warning appears.
  const struct {
    int Columns;
    bool Classified;
    int Blocks;
    bool Warning;
  } cases[] = {
      {14, false, 14, false}, {5, true, 20, false}, {6, true, 20, true}, {1, true, 4, false}};
  for (const auto &c : cases) {
    TUnivStatsRequest request;
    request.Classified = c.Classified;
    for (int k = 1; k <= c.Columns; ++k) request.Columns.push_back(k);
    const QString html = UnivariateDescriptorsHtml(FWine, request, Plain);
    EXPECT_EQ(html.count("Data of column"), c.Blocks) << c.Columns;
    EXPECT_EQ(html.contains("WARNING: list truncated"), c.Warning) << c.Columns;
  }
  TUnivStatsRequest classes;
  classes.Classified = true;
  classes.Columns = {2};
  const QString html = UnivariateDescriptorsHtml(FWine, classes, Plain);
  EXPECT_LT(html.indexOf("(\"Malic acid\"):"), html.indexOf("(\"Malic acid\"), class 1:"));
  EXPECT_LT(html.indexOf(", class 2:"), html.indexOf(", class 3:"));
  EXPECT_TRUE(UnivariateDescriptorsHtml(FWine, TUnivStatsRequest{}, Plain)
                  .contains("no variables selected"));
}

TEST_F(UnivWine, MarkedGroupsAppearOnlyWithTheirMarks) {
  TUnivStatsRequest request;
  request.MarkedData = true;
  EXPECT_TRUE(UnivariateDescriptorsHtml(FWine, request, Plain).contains("no data marked"));
  EXPECT_EQ(FrequencyLines(FWine, request, Plain).last(), "no data marked for calculation");
  FWine.SetCellState(1, 3, csMarkB);
  FWine.SetCellState(2, 3, csMarkB);
  QString html = UnivariateDescriptorsHtml(FWine, request, Plain);
  EXPECT_TRUE(html.contains("Data marked as type B (clblue)"));
  // Also rules out the combined groups, whose titles contain the same words, while only B marks
  // exist.
  EXPECT_FALSE(html.contains("type A"));
  // One cell with both marks brings all four groups into being: A has 1 cell, B has 3, either mark
  // 3 and both marks 1.
  FWine.SetCellState(1, 4, csMarkA | csMarkB);
  html = UnivariateDescriptorsHtml(FWine, request, Plain);
  const int a = html.indexOf("type A (clred)"), b = html.indexOf("type B (clblue)"),
            any = html.indexOf("type A or B"), both = html.indexOf("type A and B");
  EXPECT_TRUE(a >= 0 && a < b && b < any && any < both);
  TDataTable boxes;
  FillMarkedBoxes(boxes, FWine);
  // The table is as long as the largest group; shorter groups leave cells without a number at the
  // end, which the count below skips.
  ASSERT_EQ(boxes.NrOfRows(), 3);
  const int filled[4] = {3, 1, 3, 1};
  for (int c = 1; c <= 4; ++c) {
    int n = 0;
    for (int r = 1; r <= 3; ++r) n += boxes.IsNumber(c, r) ? 1 : 0;
    EXPECT_EQ(n, filled[c - 1]) << c;
  }
  EXPECT_EQ(boxes.ColName(4), "A and B");
}

// The descriptors and frequencies of a column, and of the marked cells, count the cells they
// left out for holding no number.
TEST_F(UnivWine, PagesSayHowManyCellsWithoutANumberWereLeftOut) {
  TUnivStatsRequest request;
  request.Columns = {1};
  EXPECT_FALSE(UnivariateDescriptorsHtml(FWine, request, Plain).contains("MSG_CELLS_WITHOUT"));
  FWine.SetIsEmpty(1, 3, true);
  // Gives a marked cell that holds no number. Together with the emptied cell in row 3, column 1
  // now has two different kinds of cell to leave out.
  FWine.SetCellState(1, 5, csNaN | csMarkA);
  const QString line = QStringLiteral("MSG_CELLS_WITHOUT_NUMBER_LEFT_OUT");
  // The sentence must come once for the block, not once per cell left out.
  EXPECT_EQ(UnivariateDescriptorsHtml(FWine, request, Plain).count(line), 1);
  EXPECT_TRUE(FrequencyLines(FWine, request, Plain).contains(line));
  request.MarkedData = true;
  // Adds a marked cell that does hold a number, so the A group has data to describe beside the
  // cell it leaves out.
  FWine.SetCellState(2, 5, csMarkA);
  EXPECT_EQ(UnivariateDescriptorsHtml(FWine, request, Plain).count(line), 1);
  EXPECT_TRUE(FrequencyLines(FWine, request, Plain).contains(line));
}

TEST_F(UnivWine, ClassBoxesFollowTheirVariable) {
  TUnivStatsRequest request;
  request.Classified = true;
  request.Columns = {1, 4};
  TDataTable boxes;
  // Returns the number of classes. Each variable takes 1 + 3 neighbouring boxes, the whole column
  // first, so two variables fill 8 columns: box 3 is class 2 of the first variable and box 6 is
  // class 1 of the second.
  EXPECT_EQ(FillColumnBoxes(boxes, FWine, request), 3);
  ASSERT_EQ(boxes.NrOfColumns(), 8);
  EXPECT_EQ(boxes.ColName(6), "Alcalinity of ash.1");
  int inClass2 = 0;
  for (int r = 1; r <= 178; ++r) inClass2 += boxes.IsNumber(3, r) ? 1 : 0;
  EXPECT_EQ(inClass2, 71);
  const std::array<TColor, 3> marks = {1, 2, 3};
  // With three classes the colours repeat every four boxes, so 1 and 5 are whole columns and share
  // the grey. Marked boxes take their colour from marks, and without classes or marks the colour
  // passed in (7) is used.
  EXPECT_EQ(UnivBoxBodyColor(1, false, 3, 7, marks), 0xE9E9E9u);
  EXPECT_EQ(UnivBoxBodyColor(5, false, 3, 7, marks), 0xE9E9E9u);
  EXPECT_EQ(UnivBoxBodyColor(6, false, 3, 7, marks), 0xEEC2BCu);
  EXPECT_EQ(UnivBoxBodyColor(3, true, 0, 7, marks), 2u);
  EXPECT_EQ(UnivBoxBodyColor(2, false, 0, 7, marks), 7u);
  // The table still holds eight columns from the call above; an empty selection must clear them.
  request.Columns.clear();
  FillColumnBoxes(boxes, FWine, request);
  EXPECT_EQ(boxes.NrOfColumns(), 0);
}

// Every number of the descriptor and frequency pages shows four significant digits, whatever the
// scale of the data: two columns of 30 values in two classes, some cells marked A and B.
struct TUnivScaledCase {
  std::string name;
  bool Marked;
  bool Frequencies;
  double Scale;
};

class UnivStatsScaled : public testing::TestWithParam<TUnivScaledCase> {};

// Takes the scale apart from the case, so that the same page can also be built at scale 1 for
// comparison.
QStringList ScaledPage(const TUnivScaledCase &c, double Scale) {
  TDataTable t;
  t.Resize(2, 30);
  for (int r = 1; r <= 30; ++r) {
    t.SetElem(1, r, Scale * (2 + 0.5 * r + std::sin(1.7 * r)));
    t.SetElem(2, r, Scale * (7 - 0.2 * r + std::cos(0.9 * r)));
    t.SetRowAttrib(r, 1 + r % 2);
    // Only column 1 is marked: the ten rows divisible by 3 get A, and of the others the five
    // divisible by 4 get B. Rows 12 and 24 go to A, so no cell has both marks.
    t.SetCellState(1, r, r % 3 == 0 ? csMarkA : r % 4 == 0 ? csMarkB : 0);
  }
  TUnivStatsRequest request;
  request.MarkedData = c.Marked;
  request.Classified = !c.Marked;
  request.Columns = {1, 2};
  return c.Frequencies ? FrequencyLines(t, request, Plain)
                       : HtmlTextLines(UnivariateDescriptorsHtml(t, request, Plain));
}

TEST_P(UnivStatsScaled, PagesShowFourSignificantDigits) {
  const TUnivScaledCase &c = GetParam();
  const QStringList lines = ScaledPage(c, c.Scale);
  // The confidence level of the mean's interval is a label.
  EXPECT_EQ(ShortNumbers(lines, 4, {"[P=95 %]"}), QStringList()) << lines.join('\n').toStdString();
  // The page at scale 1 serves as the reference for the scaled one.
  EXPECT_EQ(HiddenZeros(lines, ScaledPage(c, 1)), QStringList()) << lines.join('\n').toStdString();
  EXPECT_FALSE(lines.join('\n').contains(u'*')) << lines.join('\n').toStdString();
}

// The extreme scales test the arithmetic as well as the format: at 1e300 a plain square exceeds
// the range of a double, and at 1e-150 a third power falls to zero.
INSTANTIATE_TEST_SUITE_P(Scales, UnivStatsScaled,
                         testing::Values(TUnivScaledCase{"ColumnsSmall", false, false, 1e-4},
                                         TUnivScaledCase{"ColumnsLarge", false, false, 1e4},
                                         TUnivScaledCase{"MarkedSmall", true, false, 1e-4},
                                         TUnivScaledCase{"MarkedLarge", true, false, 1e4},
                                         TUnivScaledCase{"FrequenciesSmall", false, true, 1e-4},
                                         TUnivScaledCase{"FrequenciesLarge", false, true, 1e4},
                                         TUnivScaledCase{"MarkedFrequenciesSmall", true, true,
                                                         1e-4},
                                         TUnivScaledCase{"ColumnsHuge", false, false, 1e300},
                                         TUnivScaledCase{"ColumnsTiny", false, false, 1e-150},
                                         TUnivScaledCase{"FrequenciesHuge", false, true, 1e300},
                                         TUnivScaledCase{"FrequenciesTiny", false, true, 1e-300}),
                         RowName<TUnivScaledCase>);

}  // namespace
