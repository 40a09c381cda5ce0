/*
 * Pins down the numeric helpers at the places where they are easiest to get wrong: saturation,
 * table ends, zero, NaN and the limits of 32-bit integers. Table lookup runs as a parameterized
 * suite of named cases, while its malformed tables are tried in a loop that compares the exception
 * text. The other helpers are called directly or from small local tables. Two ways of handling bad
 * input appear side by side: some functions return 0, others raise.
 */
#include "foundation/numerics.h"

#include "foundation/errors.h"
#include "foundation/intoverflow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Squash, SigmoidAndSaturation) {
  EXPECT_EQ(Squash(0, 0, 1, 1), 0);
  EXPECT_NEAR(Squash(1, 0, 1, 1), std::tanh(1.0), 1e-15);
  EXPECT_NEAR(Squash(20, 0, 1, 1), 1, 1e-15);
  EXPECT_EQ(Squash(150, 0, 1, 1), 1);    // e = -300: saturated
  EXPECT_EQ(Squash(-150, 0, 1, 1), -1);  // e = 300
  // (13 - 3) * 0.5 / 4 = 1.25 goes into tanh. The second argument shifts the centre, the third is
  // the slope there, and the fourth is the limit the result approaches.
  EXPECT_DOUBLE_EQ(Squash(13, 3, 0.5, 4), 4 * std::tanh(10 * 0.5 / 4));
}

struct InterpolCase {
  const char *name;
  TDoubleArray x, y;
  bool extrapolate;
  double arg, expected;
};

void PrintTo(const InterpolCase &c, std::ostream *os) {
  *os << c.name;
}

class InterpolXYTableTest : public testing::TestWithParam<InterpolCase> {};

TEST_P(InterpolXYTableTest, Interpolates) {
  const InterpolCase &c = GetParam();
  // The table is passed as two columns, all X values first and then all Y values, not as a list of
  // pairs.
  EXPECT_DOUBLE_EQ(InterpolXYTable({c.x, c.y}, c.extrapolate, c.arg), c.expected);
}

// Outside the pivots the flag decides: 15 in the table 0..10 gives 150 with extrapolation and 0
// without. The end pivots themselves count as inside. Extrapolation continues the nearest segment,
// so for X = 5 the last slope (11 - 10) / (3 - 1) = 0.5 gives 11 + 2 * 0.5 = 12. X may also fall,
// and a surplus Y is ignored.
INSTANTIATE_TEST_SUITE_P(
    Tables, InterpolXYTableTest,
    testing::Values(InterpolCase{"Inside", {0, 10}, {0, 100}, false, 2.5, 25},
                    InterpolCase{"AfterLastExtrapolated", {0, 10}, {0, 100}, true, 15, 150},
                    InterpolCase{"AfterLastCut", {0, 10}, {0, 100}, false, 15, 0},
                    InterpolCase{"AtLast", {0, 10}, {0, 100}, false, 10, 100},
                    InterpolCase{"AtLastExtrapolating", {0, 10}, {0, 100}, true, 10, 100},
                    InterpolCase{"BeforeFirstExtrapolated", {0, 10}, {0, 100}, true, -1, -10},
                    InterpolCase{"BeforeFirstCut", {0, 10}, {0, 100}, false, -1, 0},
                    InterpolCase{"AtFirst", {0, 10}, {5, 100}, false, 0, 5},
                    InterpolCase{"AtInnerPivot", {0, 1, 3}, {0, 7, 9}, false, 1, 7},
                    InterpolCase{"SecondSegment", {0, 1, 3}, {0, 10, 30}, false, 2, 20},
                    InterpolCase{"OuterSegmentsExtrapolate", {0, 1, 3}, {0, 10, 11}, true, 5, 12},
                    InterpolCase{"Descending", {30, 20, 10}, {3, 2, 1}, false, 15, 1.5},
                    InterpolCase{"DescendingFirstSegment", {30, 20, 10}, {3, 2, 1}, false, 25, 2.5},
                    InterpolCase{"DescendingBeyondStart", {30, 20, 10}, {3, 2, 1}, true, 40, 4},
                    InterpolCase{"DescendingBeyondEnd", {30, 20, 10}, {3, 2, 1}, false, 5, 0},
                    InterpolCase{"MoreYThanX", {0, 10}, {0, 100, 7}, false, 5, 50}),
    [](const testing::TestParamInfo<InterpolCase> &info) { return std::string(info.param.name); });

// Ordered comparisons with NaN are false, so it lies neither before, inside nor after the pivots.
// The result has to be NaN, not the 0 used for a cut-off argument.
TEST(InterpolXYTable, NaNArgumentGivesNaN) {
  EXPECT_TRUE(std::isnan(InterpolXYTable({{0, 10}, {0, 1}}, true, std::nan(""))));
}

TEST(InterpolXYTable, BadTablesRaise) {
  const QString rows = "InterpolXYTable: pivot array must contain at least 2 rows";
  const QString cols = "InterpolXYTable: pivot array must contain 2 columns";
  struct Row {
    TDouble2DArray table;
    QString message;
  };
  // Each inner list is a column, so {{1}, {2}} has two columns but one row. The checks run in the
  // order rows, columns, length of Y, and a table with several defects reports the first.
  const Row cases[] = {
      {{}, rows},
      {{{1}, {2}}, rows},
      {{{1}, {2}, {3}}, rows},  // rows are checked first
      {{{1, 2}}, cols},
      {{{1, 2}, {3, 4}, {5, 6}}, cols},
      {{{1, 2, 3}, {3, 4}}, "InterpolXYTable: pivot array must contain a Y value for every X"},
  };
  for (const Row &r : cases) {
    try {
      InterpolXYTable(r.table, true, 1.5);
      // Reached only if no exception came; without it an accepted bad table would pass unnoticed.
      ADD_FAILURE() << r.message.toStdString();
    } catch (const EQKTMath1Error &e) {
      EXPECT_EQ(e.Message(), r.message);
    }
  }
}

// The 0 for an invalid argument looks the same as the logarithm of 1, so a caller that must tell
// them apart has to test the argument first.
TEST(CheckedFunctions, InvalidArgumentsGiveZero) {
  EXPECT_EQ(Log10Checked(1000), 3);
  EXPECT_EQ(Log10Checked(1e-5), -5);
  EXPECT_EQ(Log10Checked(0), 0);
  EXPECT_EQ(Log10Checked(-10), 0);
  EXPECT_DOUBLE_EQ(Tangent(M_PI / 4), 1);
  EXPECT_EQ(Tangent(0), 0);
  EXPECT_GT(Tangent(M_PI / 2), 1e15);  // cos is not exactly 0 there
}

TEST(BinaryExponent, OfFiniteNonZeroValuesAndZeroElsewhere) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  // The exponent e satisfies 2^e <= |x| < 2^(e+1): 0.75 = 1.5 * 2^-1 gives -1. The smallest
  // denormal gives its true exponent -1074. Zero, infinities and NaN share the result 0 with x =
  // 1.
  const struct {
    double x;
    int e;
  } cases[] = {{1, 0},
               {0.75, -1},
               {-8, 3},
               {3e300, 998},
               {std::numeric_limits<double>::denorm_min(), -1074},
               {0, 0},
               {-0.0, 0},
               {inf, 0},
               {-inf, 0},
               {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const auto &c : cases) EXPECT_EQ(BinaryExponent(c.x), c.e) << c.x;
}

// Zero counts as positive, even with its sign bit set. IsInRange includes both bounds and takes
// them in either order; NaN is in no range.
TEST(SignAndRange, Basics) {
  EXPECT_EQ(SignAsInt(0), 1);
  EXPECT_EQ(SignAsInt(-0.0), 1);
  EXPECT_EQ(SignAsInt(-1e-300), -1);
  EXPECT_EQ(SignAsInt(7), 1);
  EXPECT_TRUE(IsInRange(2, 1, 3));
  EXPECT_TRUE(IsInRange(2, 3, 1));
  EXPECT_TRUE(IsInRange(1, 3, 1));
  EXPECT_TRUE(IsInRange(3, 3, 1));
  EXPECT_FALSE(IsInRange(3.5, 3, 1));
  EXPECT_FALSE(IsInRange(0.5, 1, 3));
  EXPECT_FALSE(IsInRange(std::nan(""), 1, 3));
}

TEST(FloorCeil, RoundsTowardTheSide) {
  struct Row {
    double x;
    int floor, ceil;
  };
  const Row rows[] = {{-2.5, -3, -2},
                      {2.0, 2, 2},
                      {2.5, 2, 3},
                      {3.5, 3, 4},
                      {-0.1, -1, 0},
                      {0.0, 0, 0},
                      {1e-300, 0, 1},
                      {-3.0, -3, -3},
                      {2147483647.5, 2147483647, 0},
                      {-2147483648.5, 0, -2147483648}};
  for (const Row &r : rows) {
    // 2147483647.5 still has a valid floor but its ceiling needs 2147483648, so that half of the
    // row is skipped and its 0 is only a filler. The next guard does the same for the floor of
    // -2147483648.5.
    if (r.x < 2147483647.0) {
      EXPECT_EQ(CeilInt(r.x), r.ceil) << r.x;
    }
    if (r.x > -2147483648.0) {
      EXPECT_EQ(FloorInt(r.x), r.floor) << r.x;
    }
  }
}

// What must fit is the rounded result, not the argument: -2147483648.5 raises in FloorInt, though
// the table above accepts its ceiling. Both limits themselves are still valid.
TEST(FloorCeil, LeavingThe32BitRangeRaises) {
  EXPECT_THROW(CeilInt(2147483647.5), EIntOverflow);
  EXPECT_THROW(FloorInt(-2147483648.5), EIntOverflow);
  EXPECT_THROW(FloorInt(1e10), EIntOverflow);
  EXPECT_THROW(CeilInt(-1e10), EIntOverflow);
  EXPECT_THROW(FloorInt(std::numeric_limits<double>::infinity()), EIntOverflow);
  EXPECT_THROW(CeilInt(std::nan("")), EIntOverflow);
  EXPECT_EQ(FloorInt(-2147483648.0), -2147483648);
  EXPECT_EQ(CeilInt(2147483647.0), 2147483647);
  // The same call is already required to throw above; this block adds the message and shows that
  // the error can be caught as EQKTError.
  try {
    FloorInt(1e10);
  } catch (const EQKTError &e) {
    EXPECT_EQ(e.Message(), "Integer overflow");
  }
}
