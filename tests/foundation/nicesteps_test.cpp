/*
 * Checks how CalcNiceSteps picks round tick positions for a range. A table of named cases supplies
 * a range and a wished number of intervals, and one parameterized body compares first tick, step
 * and minor count with the row. A separate test uses values so large that the step is lost in
 * rounding.
 */
#include "foundation/nicesteps.h"

#include <gtest/gtest.h>

#include <cmath>

struct NiceCase {
  const char *name;
  int intervals;
  double start, end;
  double firstTick, step;
  int numMinor;
};

void PrintTo(const NiceCase &c, std::ostream *os) {
  *os << c.name;
}

class CalcNiceStepsTest : public testing::TestWithParam<NiceCase> {};

TEST_P(CalcNiceStepsTest, GivesRoundSteps) {
  const NiceCase &c = GetParam();
  // No row expects these values, so an output that CalcNiceSteps leaves unset fails the
  // comparison.
  double firstTick = -999, step = -999;
  uint16_t numMinor = 999;
  CalcNiceSteps(c.intervals, firstTick, step, c.start, c.end, numMinor);
  EXPECT_DOUBLE_EQ(step, c.step);
  EXPECT_NEAR(firstTick, c.firstTick, 1e-12 * std::max(1.0, std::abs(c.firstTick)));
  EXPECT_EQ(numMinor, c.numMinor);
}

// The target step is range / intervals: 100 / 4 = 25 becomes 20, 9.9 / 1 becomes 5, and a target
// of exactly 2 becomes 1. A falling range gets a negative step.
INSTANTIATE_TEST_SUITE_P(
    Ranges, CalcNiceStepsTest,
    testing::Values(NiceCase{"ZeroToSeven", 5, 0, 7, 0, 1, 5},
                    NiceCase{"ZeroToHundred", 4, 0, 100, 0, 20, 4},
                    NiceCase{"ZeroToNinePointNine", 1, 0, 9.9, 0, 5, 5},
                    NiceCase{"ExactDecade", 10, 0, 1, 0, 0.1, 5},
                    NiceCase{"ExactDecadeAbove", 5, 0, 0.5, 0, 0.1, 5},
                    NiceCase{"TargetTwoRoundsDown", 5, 3.3, 13.3, 4, 1, 5},
                    NiceCase{"NegativeStart", 5, -7, 0, -7, 1, 5},
                    NiceCase{"NegativeFraction", 4, -7.3, 12, -6, 2, 4},
                    NiceCase{"Descending", 4, 100, 0, 100, -20, 4},
                    NiceCase{"DescendingNegative", 5, -3.5, -13.5, -4, -1, 5},
                    NiceCase{"LargeValues", 5, 1234567, 2345678, 1400000, 200000, 4},
                    NiceCase{"TickWithinTolerance", 5, 0.0005, 7, 0, 1, 5},
                    NiceCase{"NoIntervalsShortRange", 0, 2.5, 8, 3, 1, 5},
                    NiceCase{"NoIntervalsLongRange", 0, -2.5, 80, -2, 1, 1},
                    NiceCase{"EmptyRange", 5, 4.25, 4.25, 4.25, 0, 1}),
    [](const testing::TestParamInfo<NiceCase> &info) { return std::string(info.param.name); });

// A step far below the resolution at the range start must not hang the tick search.
TEST(CalcNiceSteps, TinyStepFarFromZeroEnds) {
  double firstTick, step;
  uint16_t numMinor;
  const double start = 1e20 + 3 * 16384;  // 16384 apart from its neighbours
  // 65536 / 10 = 6553.6 leads to step 5000. That is less than half the spacing of 16384, so start
  // + step rounds back to start.
  CalcNiceSteps(10, firstTick, step, start, start + 65536, numMinor);
  EXPECT_EQ(step, 5000);
  EXPECT_LE(std::abs(firstTick - start), 16384);
}
