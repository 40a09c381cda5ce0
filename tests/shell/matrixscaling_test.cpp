// TransformMatrixData against numpy for every mode and type, the flags, the edge cases of each
// type, progress, abort and the single announcement.
#include "shell/matrixscaling.h"

#include "datatable/datatable.h"
#include "foundation/calcprogress.h"
#include "foundation/numerics.h"
#include "foundation/openarrays_rescale.h"
#include "foundation/spreadsums.h"
#include "matrix/matrix.h"
#include "tests/common/testpaths.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numeric>

namespace {

// Runs TransformMatrixData on small and long tables and compares the cells and the returned flags
// with what is expected. The expected values come from a numpy text file, from short rows worked
// out by hand, or from statistics the test takes itself. The call changes its table in place, so a
// test that needs the old values clones the table or computes from it beforehand. The progress
// count and the abort flag are global: tests measure the count as a difference and clear the flag
// again after using it.
struct TScalingCase {
  int Mode, Type;
  double A, B;
  int Flags;
  TDouble2DArray Rows;  // [row][column]
};

// Table is the input shared by all cases, and each case's Rows hold that table after its own mode
// and type. Tests must clone Table, since the transformation would overwrite it for the others.
struct TScalingFixture {
  TDataTable Table;
  std::vector<TScalingCase> Cases;
};

std::vector<double> Numbers(const QByteArray &line) {
  std::vector<double> v;
  for (const QByteArray &w : line.trimmed().split(' ')) v.push_back(w.toDouble());
  return v;
}

// matrixscaling.txt, written by data/gen_matrixscaling.py.
const TScalingFixture &Fixture() {
  // Read once, at the first call, and kept for all tests that follow.
  static const std::unique_ptr<TScalingFixture> f = [] {
    auto owned = std::make_unique<TScalingFixture>();
    TScalingFixture &fx = *owned;
    QFile file((VareloSourceDir() + QStringLiteral("/tests/shell/data/matrixscaling.txt")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The first word of this line is skipped. The same holds for the scale line, where column c is
    // simply word c.
    const QList<QByteArray> head = lines[0].split(' ');
    const int cols = head[1].toInt(), rows = head[2].toInt();
    fx.Table.Resize(cols, rows);
    const QList<QByteArray> scales = lines[1].split(' ');
    for (int c = 1; c <= cols; ++c)
      fx.Table.SetMScaleType(c, static_cast<TMScaleType>(scales[c].toInt()));
    for (int r = 1; r <= rows; ++r) {
      const std::vector<double> v = Numbers(lines[1 + r]), s = Numbers(lines[1 + rows + r]);
      for (int c = 1; c <= cols; ++c) {
        fx.Table.SetElem(c, r, v[c - 1]);
        fx.Table.SetCellState(c, r, static_cast<uint8_t>(s[c - 1]));
      }
    }
    // The cases start after the two heading lines and the two blocks of rows. Each takes one line
    // of parameters and rows lines of results. The condition asks for a case's last line to exist,
    // so the empty piece after the final newline starts no case.
    for (qsizetype i = 2 + 2 * rows; i + rows < lines.size(); i += rows + 1) {
      const QList<QByteArray> w = lines[i].split(' ');
      TScalingCase c{w[1].toInt(),    w[2].toInt(), w[3].toDouble(),
                     w[4].toDouble(), w[5].toInt(), {}};
      for (int r = 1; r <= rows; ++r) c.Rows.push_back(Numbers(lines[i + r]));
      fx.Cases.push_back(c);
    }
    return owned;
  }();
  return *f;
}

// Columns and rows are numbered from 1: OneTo(3) is {1, 2, 3}.
TIntArray OneTo(int n) {
  TIntArray items(n);
  std::iota(items.begin(), items.end(), 1);
  return items;
}

TEST(MatrixScaling, EveryModeAndTypeAsNumpy) {
  const TScalingFixture &fx = Fixture();
  // Six modes by eight types. An incomplete last case is dropped without a word while reading, and
  // this count is what reveals it.
  ASSERT_EQ(fx.Cases.size(), 48u);
  for (const TScalingCase &c : fx.Cases) {
    TDataTable t;
    t.Clone(&fx.Table);
    const TIntArray items = OneTo(c.Mode == sgRows ? t.NrOfRows() : t.NrOfColumns());
    EXPECT_EQ(TransformMatrixData(c.Mode, c.Type, items, c.A, c.B, t), c.Flags)
        << "mode " << c.Mode << " type " << c.Type;
    for (int r = 1; r <= t.NrOfRows(); ++r)
      for (int col = 1; col <= t.NrOfColumns(); ++col) {
        const double want = c.Rows[r - 1][col - 1];
        // The tolerance is absolute up to a magnitude of 1 and relative above it: for 250 it is
        // 2.5e-10.
        EXPECT_NEAR(t.NumericData()->Elem(col, r), want, 1e-12 * std::max(1.0, std::fabs(want)))
            << "mode " << c.Mode << " type " << c.Type << " cell " << col << "," << r;
        // The transformation changes values only; marks and empty states must come through as they
        // were.
        EXPECT_EQ(t.CellState(col, r), fx.Table.CellState(col, r));
      }
  }
}

// Fills t as a one-column (or one-row) table of interval values.
void Fill(TDataTable &t, const std::vector<double> &v, bool AsRow = false) {
  const int n = static_cast<int>(v.size());
  // The table gets exactly one column or one row, so item 1 covers all of it in either layout.
  AsRow ? t.Resize(n, 1) : t.Resize(1, n);
  for (int i = 1; i <= n; ++i) AsRow ? t.SetElem(i, 1, v[i - 1]) : t.SetElem(1, i, v[i - 1]);
}

// Goes column by column. For a table of one column or one row this is the order in which Fill took
// the values, so the result compares directly with the input.
std::vector<double> Values(const TDataTable &t) {
  std::vector<double> v;
  for (int c = 1; c <= t.NrOfColumns(); ++c)
    for (int r = 1; r <= t.NrOfRows(); ++r) v.push_back(t.Elem(c, r));
  return v;
}

// One call on a single column or row. A and B mean something different for each type, such as a
// target sum, the two ends of a range, or origin and slope. Name becomes part of the test's name.
struct TEdgeCase {
  const char *Name;
  std::vector<double> In;
  bool AsRow;
  int Mode, Type;
  double A, B;
  int Flags;
  std::vector<double> Out;
};

class MatrixScalingEdges : public testing::TestWithParam<TEdgeCase> {};

TEST_P(MatrixScalingEdges, GiveTheValuesAndFlags) {
  const TEdgeCase &c = GetParam();
  TDataTable t;
  Fill(t, c.In, c.AsRow);
  // The item is passed for the invalid mode too, so that case shows the mode alone is enough to
  // leave the values as they are.
  const TIntArray items = OneTo(1);
  EXPECT_EQ(TransformMatrixData(c.Mode, c.Type, items, c.A, c.B, t), c.Flags);
  const std::vector<double> got = Values(t);
  ASSERT_EQ(got.size(), c.Out.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.Out[i], 1e-14) << i;
}

// For {1, 3} the mean is 2 and the sample variance (1 + 1) / (2 - 1) = 2, so the standardised
// values are -1 and 1 divided by this root.
const double Sqrt2 = std::sqrt(2.0);

// Wherever a flag is expected, the values come back unchanged; an unknown mode or type changes
// nothing either but gives no flag. Some results traced: {1, 1, 2} has the sum 4, so a target of
// 100 multiplies by 25. In {2, 4, 6} the middle value maps to (4 - 2) / (6 - 2) = 0.5. For {1, 2,
// 3, 4, 5} and 75 the median is 3 and the percentile 4, so the spread is 1 and 1 becomes -2.
INSTANTIATE_TEST_SUITE_P(
    Types, MatrixScalingEdges,
    testing::Values(
        TEdgeCase{"CentringOneTwoThree", {1, 2, 3}, false, sgColumns, 0, 0, 0, 0, {-1, 0, 1}},
        TEdgeCase{"TwoValuesUseTheirSampleVariance",
                  {1, 3},
                  false,
                  sgColumns,
                  1,
                  0,
                  0,
                  0,
                  {-1 / Sqrt2, 1 / Sqrt2}},
        TEdgeCase{"OneValueIsOnlyCentred", {5}, false, sgColumns, 1, 0, 0, 0, {0}},
        // Far from the origin and near 1e-157: the mean's rounding and raw squares cost digits.
        TEdgeCase{"CentringFarFromTheOrigin",
                  {0x1p30 + 1, 0x1p30 + 2, 0x1p30 + 4},
                  false,
                  sgColumns,
                  0,
                  0,
                  0,
                  0,
                  {-4.0 / 3, -1.0 / 3, 5.0 / 3}},
        TEdgeCase{"TwoValuesFarFromTheOrigin",
                  {0x1p30 + 1, 0x1p30 + 3},
                  false,
                  sgColumns,
                  1,
                  0,
                  0,
                  0,
                  {-1 / Sqrt2, 1 / Sqrt2}},
        TEdgeCase{"TwoTinyValues",
                  {0x1p-520, 0x3p-520},
                  true,
                  sgRows,
                  1,
                  0,
                  0,
                  0,
                  {-1 / Sqrt2, 1 / Sqrt2}},
        TEdgeCase{"ConstantHasNoVariance", {2, 2, 2}, false, sgColumns, 1, 0, 0, 0x08, {2, 2, 2}},
        TEdgeCase{"ConstantSumOfARow", {1, 1, 2}, true, sgRows, 2, 100, 0, 0, {25, 25, 50}},
        TEdgeCase{"SumZero", {-1, 1}, false, sgColumns, 2, 100, 0, 0x02, {-1, 1}},
        TEdgeCase{"SquareSumZero", {0, 0}, false, sgColumns, 3, 1, 0, 0x02, {0, 0}},
        TEdgeCase{"NegativeSquareSum", {1, 2}, false, sgColumns, 3, -1, 0, 0x80, {1, 2}},
        TEdgeCase{"MaxAmplitude", {-4, 2}, false, sgColumns, 4, 2, 0, 0, {-2, 1}},
        TEdgeCase{"MaxAmplitudeOfZeros", {0, 0}, false, sgColumns, 4, 2, 0, 0x10, {0, 0}},
        TEdgeCase{"RangeMapsMinimumToA", {2, 4, 6}, false, sgColumns, 5, 0, 1, 0, {0, 0.5, 1}},
        TEdgeCase{"RangeReversed", {2, 4, 6}, false, sgColumns, 5, 1, 0, 0, {1, 0.5, 0}},
        TEdgeCase{"RangeZero", {3, 3}, false, sgColumns, 5, 0, 1, 0x04, {3, 3}},
        TEdgeCase{
            "QNormalisation", {1, 2, 3, 4, 5}, false, sgColumns, 6, 75, 0, 0, {-2, -1, 0, 1, 2}},
        TEdgeCase{"QOfHundred", {1, 2, 3}, false, sgColumns, 6, 100, 0, 0x20, {1, 2, 3}},
        TEdgeCase{"QOfZero", {1, 2, 3}, false, sgColumns, 6, 0, 0, 0x20, {1, 2, 3}},
        TEdgeCase{"QSpreadZero", {1, 1, 1}, false, sgColumns, 6, 75, 0, 0x08, {1, 1, 1}},
        TEdgeCase{"SquashAtTheOriginAndFarAbove", {2, 500}, false, sgColumns, 7, 2, 1, 0, {0, 1}},
        TEdgeCase{"ModeAboveFive", {1, 2}, false, 6, 0, 0, 0, 0, {1, 2}},
        TEdgeCase{"TypeAboveSeven", {1, 2}, false, sgColumns, 8, 0, 0, 0, {1, 2}}),
    [](const testing::TestParamInfo<TEdgeCase> &info) { return std::string(info.param.Name); });

// The fixture's table plus 2^30 is centred and standardised as the same values without it, in
// every mode; a cell a mode leaves alone keeps its shift.
TEST(MatrixScaling, CentringKeepsItsDigitsFarFromTheOrigin) {
  constexpr double shift = 0x1p30;
  const TScalingFixture &fx = Fixture();
  for (const int mode : {sgColumns, sgRows, sgTable, sgMarkedColumns, sgMarkedRows, sgMarkedTable})
    for (const int type : {sctMeanCenter, sctStandardize}) {
      TDataTable plain, shifted;
      plain.Clone(&fx.Table);
      shifted.Clone(&fx.Table);
      for (int c = 1; c <= fx.Table.NrOfColumns(); ++c)
        for (int r = 1; r <= fx.Table.NrOfRows(); ++r) {
          shifted.NumericData()->Mat[c - 1][r - 1] += shift;
          // Doubles just above 2^30 lie 2^-22 apart, so adding the shift rounds the value. Taking
          // the shift off again gives the plain table the same rounded value. With the unrounded
          // one the inputs could differ by about 1e-7, far more than the 1e-9 allowed below.
          plain.NumericData()->Mat[c - 1][r - 1] = shifted.NumericData()->Elem(c, r) - shift;
        }
      const TIntArray items = OneTo(mode == sgRows ? plain.NrOfRows() : plain.NrOfColumns());
      // Each call transforms its own table, and the shift must not alter the flags.
      EXPECT_EQ(TransformMatrixData(mode, type, items, 0, 0, shifted),
                TransformMatrixData(mode, type, items, 0, 0, plain));
      for (int c = 1; c <= plain.NrOfColumns(); ++c)
        for (int r = 1; r <= plain.NrOfRows(); ++r) {
          const double got = shifted.NumericData()->Elem(c, r),
                       want = plain.NumericData()->Elem(c, r);
          // A cell left alone differs by exactly the shift and is accepted here. A transformed
          // cell has lost the shift and must agree directly.
          if (got != want + shift)
            EXPECT_NEAR(got, want, 1e-9)
                << "mode " << mode << " type " << type << " cell " << c << "," << r;
        }
    }
}

TEST(MatrixScaling, SquashIsTanhAroundTheOrigin) {
  std::vector<double> x;
  // 121 values from -15 to 15. Steps of 0.25 are exact in binary, and 1.5, the origin used below,
  // is one of them.
  for (int i = -60; i <= 60; ++i) x.push_back(i * 0.25);
  for (const double slope : {0.5, -2.0, 30.0}) {
    TDataTable t;
    Fill(t, x);
    // A is the origin and B the slope. The negative slope turns the curve over, and 30 drives
    // nearly all values to -1 or 1.
    EXPECT_EQ(TransformMatrixData(sgColumns, 7, OneTo(1), 1.5, slope, t), 0);
    for (size_t i = 0; i < x.size(); ++i)
      EXPECT_NEAR(t.Elem(1, static_cast<int>(i) + 1), std::tanh(slope * (x[i] - 1.5)), 1e-15)
          << x[i] << " slope " << slope;
  }
}

// Long columns are mapped in runs of rows on several threads: every cell as the map gives it
// alone, marked-only modes leaving the other cells alone, and the run boundaries covered once.
TEST(MatrixScaling, LongColumnsMapEveryCellOnce) {
  constexpr int rows = 200001;
  for (const int mode : {sgColumns, sgMarkedColumns}) {
    TDataTable t;
    t.Resize(2, rows);
    for (int r = 1; r <= rows; ++r) {
      t.SetElem(1, r, std::sin(0.37 * r) * 3);
      t.SetElem(2, r, r % 17 - 8.0);
      // The two columns carry different marks at different intervals, and either mark makes a cell
      // count as marked.
      if (r % 3 == 0) t.SetCellState(1, r, csMarkA);
      if (r % 5 == 0) t.SetCellState(2, r, csMarkB);
    }
    TDataTable before;
    // Taken before the call, since the expected value of each cell is computed from its old one.
    before.Clone(&t);
    EXPECT_EQ(TransformMatrixData(mode, sctSquash, OneTo(2), 0.25, 1.5, t), 0);
    for (int c = 1; c <= 2; ++c)
      for (int r = 1; r <= rows; ++r) {
        const bool mapped = mode == sgColumns || (t.CellState(c, r) & (csMarkA | csMarkB));
        const double x = before.Elem(c, r);
        // The comparison is exact, so a cell mapped twice or by a slightly different formula
        // fails. ASSERT ends the test at the first bad cell instead of reporting up to 400002 of
        // them.
        ASSERT_EQ(t.Elem(c, r), mapped ? Squash(x, 0.25, 1.5, 1) : x) << c << "," << r;
      }
  }
}

// Long columns take their statistics several at a time: each column's map as the table's own
// mean (in two parts) and deviation of that column give it when the columns are done one after
// another, a column named twice mapped again from its new values, and an abort after a column's
// step leaving the later columns as they were.
class MatrixScalingManyLongColumns : public ::testing::Test {
 protected:
  static constexpr int Cols = 11, Rows = 70001;
  // Also called from within a test to restore the table between two types, so it has to set
  // everything anew.
  void SetUp() override {
    T.Resize(Cols, Rows);
    for (int c = 1; c <= Cols; ++c)
      for (int r = 1; r <= Rows; ++r) T.SetElem(c, r, std::sin(0.37 * r + c) * c + 0.1 * c);
    // The nominal column is to be skipped with a flag, and the empty cell must stay out of its
    // column's mean and deviation.
    T.SetMScaleType(5, stNominal);
    T.SetCellState(2, 9, csEmpty);
  }
  // The map of each item in turn, from the table's statistics of the column at that moment.
  void Expected(int Type, const TIntArray &Items, TDataTable &Want) const {
    // Works on a clone and takes the statistics anew for each item. A column named a second time
    // is therefore mapped from the values its first turn left behind.
    Want.Clone(&T);
    for (const int c : Items) {
      // Numbers that are no column, and categorial columns, are passed over without a change.
      if (c < 1 || c > Cols || Want.IsCategorial(c)) continue;
      double mean = 0, sd = 0;
      Want.MeanStdDevOfNumCells(c, 1, c, Rows, mean, sd);
      std::vector<double> numbers;
      for (int r = 1; r <= Rows; ++r)
        if (Want.IsNumber(c, r)) numbers.push_back(Want.Elem(c, r));
      // The mean is subtracted in its two parts, and the division by sd comes after that. The
      // tests compare for exact equality, so neither the formula nor the order of its steps can be
      // altered here alone.
      const TTwoPartMean centre = ArrayTwoPartMean(numbers.data(), long(numbers.size()));
      // Runs over every row, so the value held in the empty cell is mapped along with the rest,
      // although it had no share in the mean.
      for (int r = 1; r <= Rows; ++r) {
        const double x = centre.Less(Want.Elem(c, r));
        Want.SetElem(c, r, Type == sctMeanCenter ? x : x / sd);
      }
    }
  }
  TDataTable T;
};

TEST_F(MatrixScalingManyLongColumns, MapEachColumnAsOneAfterAnother) {
  // Columns 3 and 1 are named twice, 12 is beyond the last column and 5 is nominal.
  const TIntArray items = {1, 2, 3, 4, 5, 6, 7, 3, 8, 9, 10, 11, 12, 1};
  for (const int type : {sctMeanCenter, sctStandardize}) {
    // The previous type has changed T in place, so the table is filled again.
    SetUp();
    TDataTable want;
    Expected(type, items, want);
    // The flag comes from the nominal column; the item 12 adds none.
    EXPECT_EQ(TransformMatrixData(sgColumns, type, items, 0, 0, T), sfCategorial) << type;
    for (int c = 1; c <= Cols; ++c)
      for (int r = 1; r <= Rows; ++r)
        ASSERT_EQ(T.Elem(c, r), want.Elem(c, r)) << type << ": " << c << "," << r;
  }
}

TEST_F(MatrixScalingManyLongColumns, AbortLeavesTheLaterColumns) {
  TDataTable want;
  // The expected table has only its first two columns centred.
  Expected(sctMeanCenter, {1, 2}, want);
  const double before = CalcProgressCount.load();
  // Asks for the abort once two steps have been counted since the start, which is after the second
  // column. The starting count is captured by value, as earlier tests have already moved the
  // global counter.
  OnCalcProgress = [before](double count) {
    if (count - before >= 2) CalcAbort = true;
  };
  EXPECT_EQ(TransformMatrixData(sgColumns, sctMeanCenter, OneTo(Cols), 0, 0, T), sfAborted);
  // Handler and flag are reset before the comparisons: a failing ASSERT leaves the test at once,
  // and what remained set would abort the tests after it.
  OnCalcProgress = nullptr;
  CalcAbort = false;
  for (int c = 1; c <= Cols; ++c)
    for (int r = 1; r <= Rows; ++r) ASSERT_EQ(T.Elem(c, r), want.Elem(c, r)) << c << "," << r;
}

TEST(MatrixScaling, QNormalisationUsesTheTablesPercentiles) {
  for (const double q : {0.5, 10.0, 33.3, 75.0, 99.9}) {
    TDataTable t;
    t.Resize(2, 2001);
    for (int r = 1; r <= 2001; ++r) {
      // The division is between integers, so 2001 rows share the values 0 to 76.
      t.SetElem(1, r, (r * 7919 % 613) / 8);  // ties
      t.SetElem(2, r, std::sin(0.37 * r));
    }
    int n = 0;
    // The percentiles and the sample cell are read before the call, which overwrites the table
    // they come from.
    const double median = t.PercentileOfNumCells(50, 0, 0, 0, 0, n);
    // The absolute value keeps the spread positive for percentages below 50 as well.
    const double spread = std::fabs(median - t.PercentileOfNumCells(q, 0, 0, 0, 0, n));
    const double x = t.Elem(2, 17);
    EXPECT_EQ(TransformMatrixData(sgTable, 6, {}, q, 0, t), 0);
    EXPECT_DOUBLE_EQ(t.Elem(2, 17), (x - median) / spread) << q;
  }
}

TEST(MatrixScaling, SumOfSquaresOfTheWholeTableIsA) {
  TDataTable t;
  t.Resize(3, 4);
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 4; ++r) t.SetElem(c, r, c * 1.5 - r);
  t.SetMScaleType(2, stNominal);
  const double nominal = t.Elem(2, 3);
  EXPECT_EQ(TransformMatrixData(sgTable, 3, {}, 1, 0, t), sfCategorial);
  double q = 0;
  // The nominal column is left out of the sum. Before the call the squares of column 1 add up to 9
  // and those of column 3 to 21, so each value is divided by the root of 30.
  for (int c : {1, 3})
    for (int r = 1; r <= 4; ++r) q += t.Elem(c, r) * t.Elem(c, r);
  EXPECT_NEAR(q, 1, 1e-15);
  EXPECT_EQ(t.Elem(2, 3), nominal);
}

TEST(MatrixScaling, MarkedRowsChangeOnlyTheirMarkedCells) {
  TDataTable t;
  t.Resize(3, 3);
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 3; ++r) t.SetElem(c, r, c + 10 * r);
  // The marked cells hold 21 and 23, whose mean is 22, so they become -1 and 1. The unmarked 22
  // between them stays.
  t.SetCellState(1, 2, csMarkA);
  t.SetCellState(3, 2, csMarkB);
  // No items are given: in this mode the cells to change are found by their marks.
  EXPECT_EQ(TransformMatrixData(sgMarkedRows, 0, {}, 0, 0, t), 0);
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 3; ++r) {
      const double want = r == 2 && c != 2 ? (c == 1 ? -1 : 1) : c + 10 * r;
      EXPECT_EQ(t.Elem(c, r), want) << c << "," << r;
    }
}

TEST(MatrixScaling, EmptyItemsChangeNothing) {
  TDataTable t;
  Fill(t, {1, 2});
  EXPECT_EQ(TransformMatrixData(sgColumns, 0, {}, 0, 0, t), 0);
  EXPECT_EQ(TransformMatrixData(sgRows, 0, {}, 0, 0, t), 0);
  t.SetMScaleType(1, stOrdinal);
  // For rows the ordinal column is reported even though no row is named; for columns the next call
  // names it.
  EXPECT_EQ(TransformMatrixData(sgRows, 0, {}, 0, 0, t), sfCategorial);
  EXPECT_EQ(TransformMatrixData(sgColumns, 0, {1}, 0, 0, t), sfCategorial);
  EXPECT_EQ(Values(t), (std::vector<double>{1, 2}));
}

TEST(MatrixScaling, AnnouncesOneChangeAndReportsItsSteps) {
  TDataTable t;
  t.Resize(4, 50);
  for (int c = 1; c <= 4; ++c)
    for (int r = 1; r <= 50; ++r) t.SetElem(c, r, c * r);
  int announced = 0, handlers = 0;
  QObject::connect(&t, &TDataTable::Changed, [&] { ++announced; });
  // The signal and the handler are counted separately. Each may fire just once, although fifty
  // rows are transformed.
  t.OnChange = [&](QObject *) { ++handlers; };
  const double before = CalcProgressCount.load();
  EXPECT_EQ(TransformMatrixData(sgRows, 1, OneTo(50), 0, 0, t), 0);
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(handlers, 1);
  // The steps predicted beforehand must equal the progress actually counted, or a progress display
  // would end early or overrun.
  EXPECT_EQ(CalcProgressCount.load() - before, TransformMatrixDataSteps(sgRows, OneTo(50), t));
  // Every row counts as a step here though no cell is marked. The marked table below takes one
  // step per column.
  EXPECT_EQ(TransformMatrixDataSteps(sgMarkedRows, {}, t), 50);
  EXPECT_EQ(TransformMatrixDataSteps(sgMarkedTable, {}, t), 4);
}

TEST(MatrixScaling, AbortStopsBeforeTheNextGroup) {
  TDataTable t;
  Fill(t, {1, 2, 3});
  // The flag is already set when the call begins, so the call must respect it rather than clear it
  // on entry.
  CalcAbort = true;
  EXPECT_EQ(TransformMatrixData(sgColumns, 0, OneTo(1), 0, 0, t), sfAborted);
  CalcAbort = false;
  EXPECT_EQ(Values(t), (std::vector<double>{1, 2, 3}));
}

}  // namespace
