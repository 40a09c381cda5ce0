// TDataTable cell statistics, transformations, covariance, contingency tables and queries.
#include "datatable/datatable.h"

#include "foundation/calcprogress.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "tablehelpers.h"
#include "tests/common/scaledsamples.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// Reads the reference file anew on each call. The function returns a value, so it can't use
// ASSERT: a file that doesn't open is recorded as a failure and the caller goes on with an empty
// object.
QJsonObject Fixture() {
  QFile f((VareloTestData() + QStringLiteral("/cellstats.json")));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return QJsonDocument::fromJson(f.readAll()).object();
}

// A value that is no array gives an empty list, and an entry that is no number reads as 0.
TDoubleArray Doubles(const QJsonValue &v) {
  TDoubleArray out;
  for (const QJsonValue &x : v.toArray()) out.push_back(x.toDouble());
  return out;
}

// One interval column holding the values.
void OneColumn(TDataTable &t, const TDoubleArray &values) {
  // The column must exist at its full length before the values are copied in.
  t.Resize(1, static_cast<int>(values.size()));
  t.CopyDataColumnFromArray(1, values);
}
}  // namespace

TEST(DataTableStats, SelectionsHonourStatesAndScales) {
  // Column 1 interval 4, 6, empty(8); column 2 nominal 1, 2, 3; column 3 ratio 1, NaN(5), 2.
  TDataTable t;
  SetColumns(t, {{4, 6, 8}, {1, 2, 3}, {1, 5, 2}});
  t.SetIsEmpty(1, 3, true);
  t.SetMScaleType(2, stNominal);
  t.SetMScaleType(3, stRatio);
  t.SetCellState(3, 2, 0x01);
  t.SetIsImputed(3, 3, true);
  // Zeros select all cells. Numbers are counted in the interval and ratio columns only: 4 and 6,
  // then 1 and the imputed 2. The valid cells add the three nominal ones, which makes 7.
  EXPECT_EQ(t.CountNumCells(0, 0, 0, 0), 4);
  EXPECT_EQ(t.CountValidCells(0, 0, 0, 0), 7);
  EXPECT_EQ(t.CountEmptyCells(0, 0, 0, 0), 1);
  EXPECT_EQ(t.CountImputedCells(0, 0, 0, 0), 1);
  int n;
  // 4 + 6 + 1 + 2 = 13; the empty 8, the 5 marked as no number and the nominal column stay out.
  EXPECT_EQ(t.SumOfNumCells(0, 0, 0, 0, n), 13.0);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(t.SumOfSquaredNumCells(1, 0, 1, 0, n), 52.0);
  double mean, var;
  EXPECT_EQ(t.MeanVarOfNumCells(1, 0, 1, 0, mean, var), 2);
  EXPECT_EQ(mean, 5.0);
  EXPECT_EQ(var, 1.0);
  // Clearing the empty flag brings back the stored 8. The mean becomes 6 and the variance (4 + 0 +
  // 4) / 2 = 4.
  t.SetIsEmpty(1, 3, false);
  EXPECT_EQ(t.MeanVarOfNumCells(1, 0, 1, 0, mean, var), 3);
  EXPECT_EQ(mean, 6.0);
  EXPECT_EQ(var, 4.0);
  // A nominal column has no number cells, so the count and the mean are 0.
  EXPECT_EQ(t.MeanVarOfNumCells(2, 0, 2, 0, mean, var), 0);
  EXPECT_EQ(mean, 0.0);
}

TEST(DataTableStats, MarkedSelectionsLookAtTheBitsFromFourUp) {
  TDataTable t;
  SetColumns(t, {{4, 6, 8}, {1.4, 2, 9}});
  t.SetMScaleType(2, stOrdinal);
  t.SetCellState(1, 1, 0x40);
  t.SetCellState(1, 2, 0x41);
  t.SetCellState(1, 3, 0x80);
  t.SetCellState(2, 1, 0x40);
  int n;
  // The 4 and the 8 add up to 12. The 6 is marked but its state 0x41 also has the bit for no
  // number, and the marked 1.4 stands in an ordinal column.
  EXPECT_EQ(t.SumOfMarkedCells(0, 0, 0, 0, 0xC0, n), 12.0);
  EXPECT_EQ(n, 2);
  // The mask 0x03 holds only the two lowest bits, which are no marks, so nothing is selected even
  // though cell (1, 2) has one of them set.
  EXPECT_EQ(t.SumOfMarkedCells(0, 0, 0, 0, 0x03, n), 0.0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(t.SumOfSquaredMarkedCells(0, 0, 0, 0, 0x40, n), 16.0);
  double mean, var, lo, hi;
  EXPECT_EQ(t.MeanVarOfMarkedCells(0, 0, 0, 0, 0x80, mean, var), 1);
  EXPECT_EQ(mean, 8.0);
  // Marked extremes include the ordinal column (raw), the number-cell extremes do not.
  EXPECT_EQ(t.MinMaxOfMarkedCells(0, 0, 0, 0, 0x40, lo, hi), 2);
  EXPECT_EQ(lo, 1.4);
  EXPECT_EQ(hi, 4.0);
  EXPECT_EQ(t.MinMaxOfNumCells(0, 0, 0, 0, lo, hi), 2);
  EXPECT_EQ(lo, 4.0);
  EXPECT_EQ(hi, 8.0);
  // Valid cells include the ordinal column, read rounded: 1.4 counts as 1, which is the minimum
  // here, while the marked extremes above gave 1.4 itself. The 6 is left out, so five cells
  // remain.
  EXPECT_EQ(t.MinMaxOfValidCells(0, 0, 0, 0, lo, hi), 5);
  EXPECT_EQ(lo, 1.0);
  EXPECT_EQ(hi, 9.0);
  // With no number cells both results keep the start values of the search. The minimum then lies
  // above the maximum, and the count of 0 is what tells a caller not to use them.
  EXPECT_EQ(t.MinMaxOfNumCells(2, 0, 2, 0, lo, hi), 0);
  EXPECT_EQ(lo, 1.7e38);
  EXPECT_EQ(hi, -1.7e38);
}

// The search's start values stand only for no cells: cells beyond them give their own extremes.
TEST(DataTableStats, ExtremesBeyondTheStartValues) {
  // Even 1e39 lies beyond the start value 1.7e38, so a search that merely compared with it would
  // return 1.7e38 as the minimum. For the negative scale the order turns round: 3 * scale is the
  // smallest.
  for (const double scale : {1e300, -1e300, 1e39}) {
    TDataTable t;
    t.Resize(1, 3);
    for (int r = 1; r <= 3; ++r) t.SetElem(1, r, r * scale);
    double lo = 0, hi = 0;
    EXPECT_EQ(t.MinMaxOfNumCells(1, 1, 1, 3, lo, hi), 3);
    EXPECT_EQ(lo, std::min(scale, 3 * scale)) << scale;
    EXPECT_EQ(hi, std::max(scale, 3 * scale)) << scale;
    // The summary finds its extremes separately from the call above and has to agree with it.
    const TNumCellsSummary s = t.SummaryOfNumCells(1, 1, 1, 3);
    EXPECT_EQ(s.Minimum, lo) << scale;
    EXPECT_EQ(s.Maximum, hi) << scale;
  }
}

// A block of more than a million cells is scanned in runs on threads: the extremes, their count
// and which of 0 and -0 comes first are those of one scan column after column.
TEST(DataTableStats, ExtremesOfALargeBlockAreThoseOfOneScan) {
  // Row 1,150,000 lies behind 2^20 = 1,048,576, so the empty cell falls into a later run than the
  // first rows.
  constexpr int rows = 1'200'000, emptyRow = 1'150'000;
  TDataTable t;
  t.Resize(3, rows);
  TDoubleArray waves(rows), halves(rows), zeros(rows);
  for (int r = 1; r <= rows; ++r) {
    // The peak in row 1,100,000 lifts the maximum well above the sine's range of -10 to 10. It too
    // lies behind row 2^20, so a result taken from the first run alone would miss it.
    waves[r - 1] = std::sin(r * 0.001) * 10 + (r == 1'100'000 ? 50 : 0);
    // The values run from 0.5 to 6.5. Rounding halves to even turns these ends into 0 and 6.
    halves[r - 1] = r % 7 + 0.5;
    // The run from row 2^20 + 1 on starts with the other zero.
    zeros[r - 1] = (r % 2 == 1) != (r > (1 << 20)) ? 0.0 : -0.0;
  }
  // Both values would be the minimum of their column if they counted: -99 lies in the empty cell,
  // and -1e-300 in row 7, which is marked below as no number.
  waves[emptyRow - 1] = -99;
  zeros[6] = -1e-300;
  t.CopyDataColumnFromArray(1, waves);
  t.CopyDataColumnFromArray(2, halves);
  t.CopyDataColumnFromArray(3, zeros);
  t.SetMScaleType(2, stOrdinal);
  t.SetIsEmpty(1, emptyRow, true);
  t.SetCellState(3, 7, csNaN);
  // The expected extremes come from a plain loop over the same values, with the empty row left
  // out.
  double wantLo = 1.7e38, wantHi = -1.7e38;
  for (int r = 1; r <= rows; ++r)
    if (r != emptyRow) {
      wantLo = std::min(wantLo, waves[r - 1]);
      wantHi = std::max(wantHi, waves[r - 1]);
    }
  double lo, hi;
  // Two columns of 1,200,000 cells less the empty one. The ordinal column only reaches from 0 to
  // 6, so both extremes come from the first column.
  EXPECT_EQ(t.MinMaxOfValidCells(1, 1, 2, rows, lo, hi), 2 * rows - 1);
  EXPECT_EQ(lo, wantLo);
  EXPECT_EQ(hi, wantHi);
  // The ordinal column reads its values rounded, halves to even.
  EXPECT_EQ(t.MinMaxOfValidCells(2, 1, 2, rows, lo, hi), rows);
  EXPECT_EQ(lo, 0.0);
  EXPECT_EQ(hi, 6.0);
  // 0 and -0 compare equal, so only the sign bit shows which one was kept. Row 1 holds 0 and row 2
  // holds -0, so starting one row later must change the sign of the result.
  EXPECT_EQ(t.MinMaxOfValidCells(3, 1, 3, rows, lo, hi), rows - 1);
  EXPECT_EQ(lo, 0.0);
  EXPECT_FALSE(std::signbit(lo));
  EXPECT_EQ(t.MinMaxOfValidCells(3, 2, 3, rows, lo, hi), rows - 2);
  EXPECT_TRUE(std::signbit(lo));
  EXPECT_TRUE(std::signbit(hi));
}

TEST(DataTableStats, GeometricAndHarmonicMeans) {
  TDataTable t;
  OneColumn(t, {1, 4, 0});
  t.setObjectName("data");
  int n;
  // A zero among the values makes the geometric mean 0, and n counts just the other two.
  EXPECT_EQ(t.GeometricMeanOfNumCells(0, 0, 0, 0, n), 0.0);
  EXPECT_EQ(n, 2);
  // Rows 1 and 2 hold 1 and 4: the geometric mean is the root of 4, and the harmonic mean 2 / (1 +
  // 0.25) = 1.6.
  EXPECT_DOUBLE_EQ(t.GeometricMeanOfNumCells(1, 1, 1, 2, n), 2.0);
  EXPECT_DOUBLE_EQ(t.HarmonicMeanOfNumCells(1, 1, 1, 2, n), 1.6);
  // The message carries the object name set above, so the error is caught here to compare its
  // whole text. FAIL reports the case in which nothing is thrown.
  try {
    t.HarmonicMeanOfNumCells(0, 0, 0, 0, n);
    FAIL() << "no error";
  } catch (const EQKTMatrixError &e) {
    EXPECT_EQ(e.Message(), "Component \"data\": negative or zero argument passed to HarmonicMean");
  }
  OneColumn(t, {1, -1});
  EXPECT_THROW(t.GeometricMeanOfNumCells(0, 0, 0, 0, n), EQKTMatrixError);
  // With both cells empty even the -1 raises no error: the means are 0 with a count of 0.
  t.SetIsEmpty(1, 1, true);
  t.SetIsEmpty(1, 2, true);
  EXPECT_EQ(t.GeometricMeanOfNumCells(0, 0, 0, 0, n), 0.0);
  EXPECT_EQ(t.HarmonicMeanOfNumCells(0, 0, 0, 0, n), 0.0);
  EXPECT_EQ(n, 0);
}

TEST(DataTableStats, QuartilesAndPercentilesOfTheStatedExamples) {
  TDataTable t;
  double q1, q2, q3;
  int n;
  OneColumn(t, {4, 2, 1, 3});
  // Quartiles take position p(n + 1) among the sorted values: 0.25 * 5 = 1.25 lies a quarter of
  // the way from 1 to 2.
  EXPECT_TRUE(t.QuartilesOfNumCells(0, 0, 0, 0, q1, q2, q3, n));
  EXPECT_EQ((TDoubleArray{q1, q2, q3}), (TDoubleArray{1.25, 2.5, 3.75}));
  // Percentiles use another rule, position 1 + p(n - 1): 1 + 0.25 * 3 = 1.75. The 25th percentile
  // therefore differs from the first quartile of the same cells, 1.25.
  EXPECT_EQ(t.PercentileOfNumCells(25, 0, 0, 0, 0, n), 1.75);
  EXPECT_EQ(t.PercentileOfNumCells(100, 0, 0, 0, 0, n), 4.0);
  // Percentages outside 0 to 100 are held at the ends and give the largest or smallest value.
  EXPECT_EQ(t.PercentileOfNumCells(150, 0, 0, 0, 0, n), 4.0);
  EXPECT_EQ(t.PercentileOfNumCells(-5, 0, 0, 0, 0, n), 1.0);
  // For two values the outer positions, 0.75 and 2.25, lie outside the list and are held at its
  // ends, 1 and 2.
  OneColumn(t, {2, 1});
  t.QuartilesOfNumCells(0, 0, 0, 0, q1, q2, q3, n);
  EXPECT_EQ((TDoubleArray{q1, q2, q3}), (TDoubleArray{1, 1.5, 2}));
  OneColumn(t, {1, 2, 3});
  t.QuartilesOfNumCells(0, 0, 0, 0, q1, q2, q3, n);
  EXPECT_EQ((TDoubleArray{q1, q2, q3}), (TDoubleArray{1, 2, 3}));
  // State 0x02 makes all cells empty. The call still returns true, so only n = 0 tells this from
  // quartiles that really are 0.
  t.SetAllCellStates(0x02);
  EXPECT_TRUE(t.QuartilesOfNumCells(0, 0, 0, 0, q1, q2, q3, n));
  EXPECT_EQ((TDoubleArray{q1, q2, q3, double(n)}), (TDoubleArray{0, 0, 0, 0}));
  EXPECT_EQ(t.PercentileOfNumCells(50, 0, 0, 0, 0, n), 0.0);
}

TEST(DataTableStats, MarkedQuartilesAndPercentiles) {
  TDataTable t;
  // The unmarked 10 would shift every result. Without it the marked cells are 1 to 4, and the
  // values are those of the unmarked example above.
  OneColumn(t, {10, 1, 2, 3, 4});
  for (int r = 2; r <= 5; ++r) t.SetCellState(1, r, 0x40);
  double q1, q2, q3;
  int n;
  EXPECT_TRUE(t.QuartilesOfMarkedCells(0, 0, 0, 0, q1, q2, q3, 0x40, n));
  EXPECT_EQ(n, 4);
  EXPECT_EQ(q2, 2.5);
  EXPECT_EQ(t.PercentileOfMarkedCells(25, 0, 0, 0, 0, 0x40, n), 1.75);
}

TEST(DataTableStats, QuantilesAgreeWithNumpy) {
  const QJsonArray cases = Fixture()["quantiles"].toArray();
  // Without this check a missing or empty reference list would let the loop run zero times and the
  // test pass.
  ASSERT_FALSE(cases.isEmpty());
  for (const QJsonValue &c : cases) {
    const TDoubleArray values = Doubles(c["values"]), quartiles = Doubles(c["quartiles"]);
    const TDoubleArray probs = Doubles(c["probs"]), percentiles = Doubles(c["percentiles"]);
    TDataTable t;
    OneColumn(t, values);
    double q1, q2, q3;
    int n;
    t.QuartilesOfNumCells(0, 0, 0, 0, q1, q2, q3, n);
    // Names the sample by its size in each failure message of this round.
    SCOPED_TRACE(values.size());
    EXPECT_NEAR(q1, quartiles[0], 1e-12);
    EXPECT_NEAR(q2, quartiles[1], 1e-12);
    EXPECT_NEAR(q3, quartiles[2], 1e-12);
    for (size_t i = 0; i < probs.size(); ++i)
      EXPECT_NEAR(t.PercentileOfNumCells(probs[i], 0, 0, 0, 0, n), percentiles[i], 1e-12)
          << probs[i];
  }
}

TEST(DataTableStats, CovarianceModesAgreeWithNumpy) {
  const QJsonObject cov = Fixture()["covar"].toObject();
  const QJsonArray columns = cov["columns"].toArray();
  const int p = columns.size();
  TDataTable t;
  t.Resize(p, Doubles(columns[0]).size());
  for (int c = 0; c < p; ++c) t.CopyDataColumnFromArray(c + 1, Doubles(columns[c]));
  TMatrix m;
  // CalcCovar fills a matrix the caller has sized, with one row and one column for each table
  // column.
  m.Resize(p, p);
  const char *keys[] = {"mode0", "mode1", "mode2", "", "mode4"};
  for (int mode : {0, 1, 2, 3, 4}) {
    ASSERT_TRUE(t.CalcCovar(&m, 1, p, 1, t.NrOfRows(), mode));
    // Mode 3 is compared with values derived from mode 2: the squares of the correlations, with 1
    // on the diagonal.
    const QJsonArray ref = cov[mode == 3 ? "mode2" : keys[mode]].toArray();
    for (int i = 0; i < p; ++i)
      for (int j = 0; j < p; ++j) {
        double want = ref[i].toArray()[j].toDouble();
        if (mode == 3) want = i == j ? 1 : want * want;
        EXPECT_NEAR(m.GetVal(i + 1, j + 1), want, 1e-10) << mode << " " << i << " " << j;
      }
  }
}

TEST(DataTableStats, CovarianceUsesRowsWhereBothCellsHoldNumbers) {
  TDataTable t;
  SetColumns(t, {{1, 2, 3, 4}, {1, 2, 3, 4}, {2, 4, 6, 9}});
  TMatrix m;
  m.Resize(3, 3);
  // The two columns are equal, so their correlation is exactly 1.
  EXPECT_TRUE(t.CalcCovar(&m, 1, 2, 1, 4, 2));
  EXPECT_EQ(m.GetVal(1, 2), 1.0);
  EXPECT_EQ(m.GetVal(2, 2), 1.0);
  TMatrix small;
  small.Resize(2, 2);
  // Three columns don't fit into a 2 x 2 matrix; the call refuses with false.
  EXPECT_FALSE(t.CalcCovar(&small, 1, 3, 1, 4, 1));
  // An empty cell drops its row from the pair and from the pair's means.
  t.SetIsEmpty(2, 4, true);
  EXPECT_TRUE(t.CalcCovar(&m, 1, 2, 1, 4, 1));
  // Column 1 paired with itself keeps all four rows: mean 2.5, squares 2.25 + 0.25 + 0.25 + 2.25 =
  // 5, divided by 3. Paired with column 2 it has rows 1 to 3 only, with mean 2, and the covariance
  // is 2 / 2 = 1.
  EXPECT_DOUBLE_EQ(m.GetVal(1, 1), 5.0 / 3.0);
  EXPECT_DOUBLE_EQ(m.GetVal(1, 2), 1.0);
  // One usable row gives 0 instead of dividing by zero; unknown modes give 0.
  EXPECT_TRUE(t.CalcCovar(&m, 1, 2, 4, 4, 0));
  EXPECT_EQ(m.GetVal(1, 2), 0.0);
  // An unknown mode is no failure: the call returns true and the matrix holds 0.
  EXPECT_TRUE(t.CalcCovar(&m, 1, 2, 1, 4, 9));
  EXPECT_EQ(m.GetVal(1, 1), 0.0);
}

// Each pair of columns with gaps over its own complete rows and about their means, against R's
// cov(use = "pairwise") (gen_pairwise_cov.R).
TEST(DataTableStats, CovarianceOfColumnsWithGapsIsPairwise) {
  // NaN marks the gaps in the lists of this test only. The loop below sets those cells empty,
  // which is what leaves them out of the sums.
  const double gap = NAN;
  const std::vector<std::vector<double>> columns = {
      {2.1, 2.6, gap, 3.0, 3.2, 3.3, 3.5, gap, 3.9, 4.0, 4.3, 4.6},
      {1.8, 3.1, 2.4, gap, 2.9, 3.9, 3.2, 4.4, 3.5, 4.9, gap, 4.8},
      {5, 3, 4, 6, gap, 2, 7, 1, 8, 3, 5, gap}};
  // The matrix is symmetric, and each entry rests on its own set of rows. That is why a single
  // list of complete rows for all three columns would give other numbers.
  const double want[3][3] = {{0.59833333333333316, 0.7114285714285713, 0.2767857142857143},
                             {0.7114285714285713, 1.0365555555555557, -1.0000000000000002},
                             {0.2767857142857143, -1.0000000000000002, 4.9333333333333336}};
  TDataTable t;
  SetColumns(t, {columns[0], columns[1], columns[2]});
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 12; ++r)
      if (std::isnan(columns[size_t(c - 1)][size_t(r - 1)])) t.SetIsEmpty(c, r, true);
  TMatrix m;
  m.Resize(3, 3);
  ASSERT_TRUE(t.CalcCovar(&m, 1, 3, 1, 12, 1));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(m.GetVal(i + 1, j + 1), want[i][j], 1e-14) << i << ' ' << j;
}

TEST(DataTableStats, CovarianceStopsOnAbort) {
  TDataTable t;
  SetColumns(t, {{1, 2, 3}, {3, 1, 2}});
  TMatrix m;
  m.Resize(2, 2);
  // The progress callback is the way in for a user's abort: it sets the flag in the middle of the
  // calculation, and CalcCovar must then return false.
  OnCalcProgress = [](double) { CalcAbort = true; };
  EXPECT_FALSE(t.CalcCovar(&m, 1, 2, 1, 3, 1));
  // Callback and flag are global. Left set, they would stop calculations in the tests that follow.
  OnCalcProgress = nullptr;
  CalcAbort = false;
}

TEST(DataTableStats, ContingencyTableOfTheStatedExample) {
  TDataTable t;
  SetColumns(t, {{1, 1, 2}, {1, 2, 2}});
  t.SetMScaleType(1, stNominal);
  t.SetMScaleType(2, stNominal);
  TInt2DArray tab;
  EXPECT_EQ(t.CreateContingencyTable(1, 2, 0, 0, tab), 0);
  // Column 1 gives the lines and column 2 the columns of the table. The cell pairs are (1, 1), (1,
  // 2) and (2, 2); the last entry of each line and the last line hold the sums, with the total 3
  // in the corner.
  EXPECT_EQ(tab, (TInt2DArray{{1, 1, 2}, {0, 1, 1}, {1, 2, 3}}));
}

TEST(DataTableStats, ContingencyTableCountsOrdinalZero) {
  // Identifiers handed out by AddNominalID start at ordinal 0: entry 0 stands for the lowest.
  TDataTable t;
  SetColumns(t, {{0, 0, 1, 7, 1}, {2, 2, 3, 2, 200}});
  t.SetMScaleType(1, stNominal);
  t.SetMScaleType(2, stOrdinal);
  t.SetIsEmpty(1, 4, true);
  TInt2DArray tab;
  int low1, low2;
  // The 200 gives the code -3, but the table is still filled from the other rows. The pairs
  // counted are (0, 2) twice and (1, 3); the row with the empty 7 is left out.
  EXPECT_EQ(t.CreateContingencyTable(1, 2, 0, 0, tab, low1, low2), -3);
  // The lowest values tell which category entry 0 stands for: 0 in the first column, 2 in the
  // second.
  EXPECT_EQ(low1, 0);
  EXPECT_EQ(low2, 2);
  EXPECT_EQ(tab, (TInt2DArray{{2, 0, 2}, {0, 1, 1}, {2, 1, 3}}));
  t.SetIsEmpty(2, 5, true);  // the 200 no longer counts as a value
  EXPECT_EQ(t.CreateContingencyTable(1, 2, 0, 0, tab), 0);
  EXPECT_EQ(tab, (TInt2DArray{{2, 0, 2}, {0, 1, 1}, {2, 1, 3}}));
  // The codes tell the refusals apart: -1 for a column that doesn't exist, -2 for one whose scale
  // isn't categorial.
  EXPECT_EQ(t.CreateContingencyTable(1, 3, 0, 0, tab), -1);
  t.SetMScaleType(2, stRatio);
  EXPECT_EQ(t.CreateContingencyTable(1, 2, 0, 0, tab), -2);
}

TEST(DataTableStats, CategoryCounts) {
  TDataTable t;
  SetColumns(t, {{0, 2.4, 2, 151, -1}});
  TIntArray ords{42};
  // An interval column has no categories: the result is 0 and the caller's array stays untouched,
  // which the 42 shows.
  EXPECT_EQ(t.ScanForCatValues(1, 0, 0, ords), 0);
  EXPECT_EQ(ords, (TIntArray{42}));
  t.SetMScaleType(1, stOrdinal);
  // The array has an entry for each category from 0 to 150. 2.4 is rounded and counts with the 2;
  // 151 and -1 fall outside, so two different categories remain.
  EXPECT_EQ(t.ScanForCatValues(1, 0, 0, ords), 2);
  ASSERT_EQ(ords.size(), 151u);
  EXPECT_EQ(ords[0], 1);
  EXPECT_EQ(ords[2], 2);
  EXPECT_EQ(t.ScanForCatValues(2, 0, 0, ords), -1);
}

TEST(DataTableTransform, StandardizeAndCentreColumns) {
  TDataTable t;
  SetColumns(t, {{1, 2, 3, 99}, {5, 5, 5, 5}, {1, 2, 3, 4}});
  // The 99 is stored but empty. It must neither enter the mean and deviation nor be changed
  // itself.
  t.SetIsEmpty(1, 4, true);
  t.SetMScaleType(3, stNominal);
  TVector means, sds;
  means.Resize(3);
  // This vector has no place for the third column, so the call must write only as many deviations
  // as fit.
  sds.Resize(2);
  TTableLog log;
  log.Watch(t);
  t.StandardizeNumCellColumns(&means, &sds);
  EXPECT_EQ(log.Take(), "D");
  // Mean 2 and deviation 1 turn 1, 2, 3 into -1, 0, 1. The constant second column has deviation 0
  // and is left as it is rather than divided by it.
  EXPECT_EQ(ColumnOf(t, 1), (std::vector<double>{-1, 0, 1, 99}));
  EXPECT_EQ(ColumnOf(t, 2), (std::vector<double>{5, 5, 5, 5}));
  EXPECT_EQ(ColumnOf(t, 3), (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(means.GetVal(1), 2.0);
  EXPECT_EQ(means.GetVal(2), 5.0);
  // The nominal column is skipped: its values stay and its mean is given as 0.
  EXPECT_EQ(means.GetVal(3), 0.0);
  EXPECT_EQ(sds.GetVal(1), 1.0);
  EXPECT_EQ(sds.GetVal(2), 0.0);
  t.SetMScaleType(3, stInterval);
  // Column 2 is now 1, 5, 5, 5 with mean 4, and column 3 takes part since it has become an
  // interval column with mean 2.5.
  t.SetElem(2, 1, 1);
  t.MeanCenterNumCellColumns(nullptr);
  EXPECT_EQ(ColumnOf(t, 2), (std::vector<double>{-3, 1, 1, 1}));
  EXPECT_EQ(ColumnOf(t, 3), (std::vector<double>{-1.5, -0.5, 0.5, 1.5}));
  // A single number has no spread to divide by; it comes out as 0.
  SetColumns(t, {{4}, {6}});
  t.StandardizeNumCellColumns(nullptr, nullptr);
  EXPECT_EQ(ColumnOf(t, 1), (std::vector<double>{0}));
}

// Far from 1 the squares of the values underflow or overflow: the mean, the deviation and the
// standardised values are still the scaled ones; a variance beyond the largest double is +Inf,
// never 0.
TEST(DataTableTransform, FarFromOneTheDeviationAndTheScoresAreTheScaledOnes) {
  TDataTable plain;
  SetColumns(plain, {TwelveValues()});
  double mean0, var0, sd0;
  // The reference values are taken before the table is standardised, because that overwrites the
  // cells they are computed from.
  plain.MeanVarOfNumCells(1, 0, 1, 0, mean0, var0);
  plain.MeanStdDevOfNumCells(1, 0, 1, 0, mean0, sd0);
  plain.StandardizeNumCellColumns(nullptr, nullptr);
  for (const double f : FarScales()) {
    SCOPED_TRACE(f);
    TDataTable t;
    SetColumns(t, {Times(TwelveValues(), f)});
    double mean, var, sd;
    EXPECT_EQ(t.MeanVarOfNumCells(1, 0, 1, 0, mean, var), 12);
    EXPECT_TRUE(ScaledNear(mean, mean0, f));
    // The variance grows with the square of the factor and can pass the largest double where the
    // deviation still fits. Infinity is then the expected variance, while the deviation below is
    // checked for every factor.
    if (std::isfinite(var0 * f * f))
      EXPECT_TRUE(ScaledNear(var, var0, f * f, 1e-12));
    else
      EXPECT_EQ(var, HUGE_VAL);
    t.MeanStdDevOfNumCells(1, 0, 1, 0, mean, sd);
    EXPECT_TRUE(ScaledNear(sd, sd0, f));
    TVector means, sds;
    means.Resize(1);
    sds.Resize(1);
    t.StandardizeNumCellColumns(&means, &sds);
    EXPECT_TRUE(ScaledNear(sds.GetVal(1), sd0, f));
    // Scores don't depend on the factor, so they are compared directly with those of the unscaled
    // table.
    for (int r = 1; r <= 12; ++r) EXPECT_NEAR(t.Elem(1, r), plain.Elem(1, r), 1e-13);
  }
}

// The same of rows: the twelve values stand in one row.
TEST(DataTableTransform, FarFromOneTheRowDeviationsAndScoresAreTheScaledOnes) {
  // Builds the table for one factor. The second row holds only ones, so it has no spread, whatever
  // the factor.
  const auto row = [](double f) {
    auto t = std::make_unique<TDataTable>();
    t->Resize(12, 2);
    for (int c = 1; c <= 12; ++c) {
      t->SetElem(c, 1, TwelveValues()[size_t(c - 1)] * f);
      t->SetElem(c, 2, 1.0);
    }
    return t;
  };
  const auto plain = row(1);
  TVector means0, sds0, means, sds;
  // One entry for each of the two rows. The reference vectors are filled once, before the loop;
  // the other two are overwritten for every factor.
  for (TVector *v : {&means0, &sds0, &means, &sds}) v->Resize(2);
  plain->StandardizeNumCellRows(&means0, &sds0);
  for (const double f : FarScales()) {
    SCOPED_TRACE(f);
    const auto t = row(f);
    t->StandardizeNumCellRows(&means, &sds);
    EXPECT_TRUE(ScaledNear(means.GetVal(1), means0.GetVal(1), f));
    EXPECT_TRUE(ScaledNear(sds.GetVal(1), sds0.GetVal(1), f));
    for (int c = 1; c <= 12; ++c) EXPECT_NEAR(t->Elem(c, 1), plain->Elem(c, 1), 1e-13);
  }
}

// r and r² of the correlation table far from 1, without and with a gap in a column.
TEST(DataTableTransform, FarFromOneTheCorrelationTableIsTheUnscaledOne) {
  // Both columns get the same factor, which cancels out of a correlation, so the table for factor
  // 1 gives the expected values.
  const auto table = [](double f, bool gap) {
    auto t = std::make_unique<TDataTable>();
    SetColumns(*t, {Times(TwelveValues(), f), Times(TwelvePartners(), f)});
    // The gap takes row 5 out of the pair, so the columns no longer share the same set of rows.
    if (gap) t->SetIsEmpty(2, 5, true);
    return t;
  };
  for (const bool gap : {false, true})
    for (const int mode : {2, 3}) {
      TMatrix want;
      want.Resize(2, 2);
      ASSERT_TRUE(table(1, gap)->CalcCovar(&want, 1, 2, 1, 12, mode));
      for (const double f : FarScales()) {
        SCOPED_TRACE(testing::Message() << f << (gap ? " with a gap, mode " : ", mode ") << mode);
        TMatrix got;
        got.Resize(2, 2);
        ASSERT_TRUE(table(f, gap)->CalcCovar(&got, 1, 2, 1, 12, mode));
        EXPECT_NEAR(got.Elem(1, 2), want.Elem(1, 2), 1e-13);
        // The diagonal is demanded to be exactly 1, with no tolerance, even for the column with
        // the gap.
        EXPECT_EQ(got.Elem(2, 2), 1.0);
      }
    }
}

TEST(DataTableTransform, StandardizeAndCentreRows) {
  TDataTable t;
  SetColumns(t, {{1, 3}, {2, 3}, {3, 3}, {7, 8}});
  t.SetIsEmpty(4, 1, true);
  t.SetMScaleType(4, stUnknown);
  t.SetIsEmpty(4, 1, false);
  TVector means, sds;
  means.Resize(2);
  sds.Resize(2);
  t.StandardizeNumCellRows(&means, &sds);
  // Row 1: mean 2, sd 1 from the interval columns; the unknown-scale column is rescaled too.
  EXPECT_EQ(t.Elem(1, 1), -1.0);
  // The mean and deviation come from 1, 2, 3 alone: (7 - 2) / 1 = 5.
  EXPECT_EQ(t.Elem(4, 1), 5.0);
  // Row 2 has 3 in all interval columns. With deviation 0 it isn't rescaled.
  EXPECT_EQ(t.Elem(1, 2), 3.0);
  EXPECT_EQ(means.GetVal(1), 2.0);
  EXPECT_EQ(sds.GetVal(2), 0.0);
  // Row 2 still holds 3, 3, 3 and 8, so centring subtracts 3 and the last cell becomes 5.
  t.MeanCenterNumCellRows(&means);
  EXPECT_EQ(means.GetVal(2), 3.0);
  EXPECT_EQ(t.Elem(4, 2), 5.0);
}

TEST(DataTableTransform, RowTransformsRefuseCategorialColumns) {
  TDataTable t;
  SetColumns(t, {{1, 2}, {3, 4}});
  t.SetMScaleType(2, stOrdinal);
  t.setObjectName("t");
  TTableLog log;
  log.Watch(t);
  // The refusal has to come before the first cell is written: after both errors the log is empty,
  // the values are the old ones and the change handler is still in place.
  try {
    t.StandardizeNumCellRows(nullptr, nullptr);
    FAIL() << "no error";
  } catch (const EQKTDataTableError &e) {
    EXPECT_EQ(e.Message(),
              "Component \"t\": standardization of rows is not possible with "
              "nominal or ordinal variables");
  }
  EXPECT_THROW(t.MeanCenterNumCellRows(nullptr), EQKTDataTableError);
  EXPECT_EQ(log.Take(), "");
  EXPECT_EQ(ColumnOf(t, 1), (std::vector<double>{1, 2}));
  EXPECT_TRUE(t.OnChange);
}

TEST(DataTableQueries, ConstantAndDichotomous) {
  TDataTable t;
  SetColumns(t, {{5, 2, 5, 2}, {5, 2, 7, 2}, {3, 3, 3, 3}});
  double v1, v2;
  // The two values come back in ascending order, not in the order found: the column starts with 5,
  // yet v1 is 2.
  EXPECT_TRUE(t.CheckDichotomousColumn(1, v1, v2));
  EXPECT_EQ(v1, 2.0);
  EXPECT_EQ(v2, 5.0);
  // 5, 2 and 7 are one value too many, and the constant third column is one too few.
  EXPECT_FALSE(t.CheckDichotomousColumn(2, v1, v2));
  EXPECT_FALSE(t.IsDichotomousColumn(3));
  EXPECT_TRUE(t.IsConstantColumn(3, v1));
  EXPECT_EQ(v1, 3.0);
  EXPECT_FALSE(t.IsConstantColumn(1));
  // Column 4 doesn't exist and so isn't constant. Row 4 does exist and holds 2, 2, 3.
  EXPECT_FALSE(t.IsConstantColumn(4));
  EXPECT_FALSE(t.IsConstantRow(4));
  // Together with the 3 already in column 3, row 1 now holds three equal values.
  t.SetElem(2, 1, 3);
  t.SetElem(1, 1, 3);
  EXPECT_TRUE(t.IsConstantRow(1, v1));
  // A single row can't hold two different values.
  t.Resize(3, 1);
  EXPECT_FALSE(t.CheckDichotomousColumn(1, v1, v2));
}

TEST(DataTableQueries, DichotomousNumbersSkipCellsWithoutNumbers) {
  TDataTable t;
  SetColumns(t, {{5, 2, 5, 7, 2}, {1, 1, 1, 1, 1}, {4, 0, 0, 9, 0}});
  double v1 = 1, v2 = 1;
  EXPECT_FALSE(t.CheckDichotomousColumn(1, v1, v2));
  // Emptying the 7 leaves 5 and 2, which makes the column dichotomous.
  t.SetIsEmpty(1, 4, true);  // the 7
  ASSERT_TRUE(t.CheckDichotomousColumn(1, v1, v2));
  EXPECT_EQ(v1, 2.0);
  EXPECT_EQ(v2, 5.0);
  // A refusal also resets the results: v1 held 2 from the call before and must now be 0.
  EXPECT_FALSE(t.CheckDichotomousColumn(2, v1, v2));
  EXPECT_EQ(v1, 0.0);
  EXPECT_FALSE(t.CheckDichotomousColumn(3, v1, v2));
  // The numbers left are 4 and 9. If the emptied cells still counted with their 0, there would be
  // three values.
  for (int r : {2, 3, 5}) t.SetIsEmpty(3, r, true);  // empty cells read as 0
  ASSERT_TRUE(t.CheckDichotomousColumn(3, v1, v2));
  EXPECT_EQ(v2, 9.0);
  EXPECT_FALSE(t.CheckDichotomousColumn(9, v1, v2));
}

// The column 4, 4, (empty), 4 is constant whatever the empty cell stores; a text cell is left out
// too, and a line without a number is not constant.
TEST(DataTableQueries, ConstantLinesSkipCellsWithoutNumbers) {
  // The empty cells hold 0 in one round and 1e300 in the other; neither may influence a result.
  for (const double stored : {0.0, 1e300}) {
    TDataTable t;
    SetColumns(t, {{4, 4, stored, 4}, {4, 7, 4, 4}, {stored, stored, stored, stored}});
    t.SetIsEmpty(1, 3, true);
    // The 7 is the only value in column 2 that differs, so the column is constant only if this
    // cell is skipped.
    t.SetCellState(2, 2, csNaN);
    for (int r = 1; r <= 4; ++r) t.SetIsEmpty(3, r, true);
    double v = -1;
    ASSERT_TRUE(t.IsConstantColumn(1, v));
    EXPECT_EQ(v, 4.0);
    EXPECT_TRUE(t.IsConstantColumn(2));
    // Column 3 has nothing but empty cells, and equal stored contents don't make it constant.
    EXPECT_FALSE(t.IsConstantColumn(3));
    t.SetElem(2, 3, 4);
    ASSERT_TRUE(t.IsConstantRow(3, v)) << stored;  // 4, 4 and the empty cell
    EXPECT_EQ(v, 4.0);
    EXPECT_TRUE(t.IsConstantRow(2));  // 4, text and the empty cell: 4 alone counts
    // Setting the value and clearing the empty flag makes the 5 count beside the 4, so row 2 is no
    // longer constant.
    t.SetElem(3, 2, 5);
    t.SetIsEmpty(3, 2, false);
    EXPECT_FALSE(t.IsConstantRow(2));
  }
}

TEST(DataTableQueries, AttributeLevelsExtremesAndScaleLevels) {
  TDataTable t;
  t.Resize(4, 5);
  // Only 3 and 9 count as levels. -1 and 256 lie outside the range, though the search for extremes
  // further down does find the -1.
  const int att[5] = {3, 9, 9, -1, 256};
  for (int r = 1; r <= 5; ++r) t.SetRowAttrib(r, att[r - 1]);
  EXPECT_EQ(t.RowAttribLevels(), 2);
  // The column attributes haven't been set yet; all are equal and make one level.
  EXPECT_EQ(t.ColAttribLevels(), 1);
  int ix;
  // The 9 stands in rows 2 and 3, and the index returned is that of the first.
  EXPECT_EQ(t.MaxRowAttrib(1, 4, ix), 9);
  EXPECT_EQ(ix, 2);
  EXPECT_EQ(t.MinRowAttrib(0, 0, ix), -1);
  EXPECT_EQ(ix, 4);
  t.SetColAttrib(3, -2);
  EXPECT_EQ(t.MinColAttrib(0, 0, ix), -2);
  // The range is column 2 alone, so the -2 in column 3 plays no part and the index is 2, counted
  // from the table's start.
  EXPECT_EQ(t.MaxColAttrib(2, 2, ix), 0);
  EXPECT_EQ(ix, 2);
  t.SetMScaleType(2, stUnknown);
  t.SetMScaleType(3, stOrdinal);
  EXPECT_EQ(t.FindHighestMLevel(2, 3), stOrdinal);
  // A range with nothing but an unknown scale gives nominal as its highest level, while the lowest
  // level below does report unknown.
  EXPECT_EQ(t.FindHighestMLevel(2, 2), stNominal);
  EXPECT_EQ(t.FindLowestMLevel(0, 0), stUnknown);
  t.SetMScaleType(4, stRatio);
  EXPECT_EQ(t.FindLowestMLevel(4, 4), stRatio);
}

TEST(DataTableSerialize, StacksTheColumns) {
  TDataTable t;
  SetColumns(t, {{1, 2, 3}, {4, 5, 6}});
  t.SetColName(1, "alpha");
  t.SetColName(2, "beta");
  t.SetRowName(2, "two");
  t.SetRowAttrib(3, 7);
  t.SetCellState(2, 1, 0x40);
  TTableLog log;
  log.Watch(t);
  // Cell (c, r) of the three-row table goes to row (c - 1) * 3 + r: the second column's first
  // value, 4, lands in row 4. Three columns in front tell where each value came from.
  t.Serialize(true, true);
  EXPECT_EQ(t.NrOfColumns(), 4);
  EXPECT_EQ(t.NrOfRows(), 6);
  // The source column is kept as a nominal identifier from 0, whose text joins the column number
  // and name.
  EXPECT_EQ(ColumnOf(t, 1), (std::vector<double>{0, 0, 0, 1, 1, 1}));
  EXPECT_EQ(t.ElemNominal(1, 1), "1:alpha");
  EXPECT_EQ(t.ElemNominal(1, 4), "2:beta");
  EXPECT_EQ(ColumnOf(t, 2), (std::vector<double>{1, 1, 1, 2, 2, 2}));
  EXPECT_EQ(ColumnOf(t, 3), (std::vector<double>{1, 2, 3, 1, 2, 3}));
  EXPECT_EQ(ColumnOf(t, 4), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(t.ColName(1), "(column)");
  EXPECT_EQ(t.ColName(2), "(col. index)");
  EXPECT_EQ(t.ColName(3), "(row index)");
  EXPECT_EQ(t.ColName(4), "(data)");
  EXPECT_EQ(t.MScaleType(1), stNominal);
  EXPECT_EQ(t.MScaleType(4), stInterval);
  // Names and attributes of the rows repeat for each stacked column: row 5 is row 2 of the second
  // column, row 6 its row 3.
  EXPECT_EQ(t.RowName(5), "two");
  EXPECT_EQ(t.RowAttrib(6), 7);
  // A cell's state travels with its value, so the index columns of the same row stay unmarked.
  EXPECT_EQ(t.CellState(4, 4), 0x40);
  EXPECT_EQ(t.CellState(2, 4), 0);
  // Each kind of change is reported once for the whole rebuild.
  EXPECT_EQ(log.Take(), "RDCSNA");
  // Without the extra columns just the data remain: 4 columns of 6 rows become one column of 24.
  t.Serialize(false, false);
  EXPECT_EQ(t.NrOfColumns(), 1);
  EXPECT_EQ(t.NrOfRows(), 24);
}

// Values with a large common offset and small differences: the column and row statistics and
// the correlation are those of the differences, the offset added back to the means.
class OffsetCells : public testing::TestWithParam<double> {};

TEST_P(OffsetCells, GiveTheStatisticsOfTheDifferences) {
  const double offset = GetParam();
  const TDoubleArray k1 = {1, 2, 1, 2, 3, 1, 2, 2, 3, 1}, k2 = {2, 1, 1, 3, 3, 2, 2, 1, 3, 2};
  // The list is taken by value, so k1 and k2 keep the small numbers for the reference table.
  const auto shifted = [offset](TDoubleArray k) {
    for (double &v : k) v += offset;
    return k;
  };
  TDataTable small, large, rows;
  SetColumns(small, {k1, k2});
  SetColumns(large, {shifted(k1), shifted(k2)});
  TMatrix rSmall, rLarge;
  rSmall.Resize(2, 2);
  rLarge.Resize(2, 2);
  ASSERT_TRUE(small.CalcCovar(&rSmall, 1, 2, 1, 10, 2));
  ASSERT_TRUE(large.CalcCovar(&rLarge, 1, 2, 1, 10, 2));
  // A shift doesn't change a correlation. Squares of values near 1e12 are about 1e24, where a
  // double no longer resolves differences of 1, so sums of raw squares would lose the result.
  EXPECT_NEAR(rLarge.GetVal(1, 2), rSmall.GetVal(1, 2), 1e-13);
  std::vector<TDoubleArray> byRow(10);
  for (int c = 1; c <= 2; ++c) {
    double m0, v0, m1, v1;
    small.MeanVarOfNumCells(c, 0, c, 0, m0, v0);
    large.MeanVarOfNumCells(c, 0, c, 0, m1, v1);
    // The mean must be exactly the rounded sum of offset and small mean, while the variance gets a
    // tolerance relative to its size.
    EXPECT_EQ(m1, offset + m0) << c;
    EXPECT_NEAR(v1, v0, 1e-13 * v0) << c;
    EXPECT_EQ(large.SummaryOfNumCells(c, 0, c, 0).Mean, m1) << c;
    // The cells are read back from the large table, so the rows hold the very same doubles as the
    // columns did.
    for (int r = 0; r < 10; ++r) byRow[size_t(r)].push_back(large.Elem(c, r + 1));
  }
  // The same values as the two rows of a table.
  rows.Resize(10, 2);
  for (int c = 1; c <= 10; ++c) rows.CopyDataColumnFromArray(c, byRow[size_t(c - 1)]);
  TVector means, sds;
  means.Resize(2);
  sds.Resize(2);
  rows.StandardizeNumCellRows(&means, &sds);
  for (int r = 1; r <= 2; ++r) {
    double m0, v0;
    // Row r of the new table holds what column r of the small one does, apart from the offset, so
    // that column gives the expected mean and deviation.
    small.MeanVarOfNumCells(r, 0, r, 0, m0, v0);
    EXPECT_EQ(means.GetVal(r), offset + m0) << r;
    EXPECT_NEAR(sds.GetVal(r), std::sqrt(v0), 1e-13) << r;
  }
}

// Test names may hold only letters, digits and underscores, so the offsets are spelled out. The
// list runs parallel to the values below: a new offset needs its name at the same place, or the
// index runs past the end.
std::string OffsetName(const testing::TestParamInfo<double> &info) {
  const char *names[] = {"Plus1e12", "Minus1e12", "Plus1e8", "None"};
  return names[info.index];
}

// Offset 0 is the control: both tables then hold the same values.
INSTANTIATE_TEST_SUITE_P(Offsets, OffsetCells, testing::Values(1e12, -1e12, 1e8, 0.0), OffsetName);
