// TSLine: constructions, evaluation, error texts and clipping.
#include "statistics/sline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Tests TSLine through its setters, constructions and queries, with the line held as A x + B y + C
// = 0. Calls that have no finite or valid result must throw EQKTSLineError, and this helper runs
// such a call and compares the whole message text. A call that throws nothing is recorded as a
// failure without ending the test. Constructions and intersections that can fail return false
// instead, and the tests then check that the line or the outputs kept their values.
void ExpectSLineError(const std::function<void()> &call, const char *msg) {
  try {
    call();
    ADD_FAILURE() << "no error, expected " << msg;
  } catch (const EQKTSLineError &e) {
    EXPECT_EQ(e.Message(), QString::fromLatin1(msg));
  }
}

}  // namespace

TEST(SLine, NewLineIsTheXAxis) {
  TSLine line;
  EXPECT_EQ(line.Slope(), 0);
  EXPECT_EQ(line.Intercept(), 0);
  EXPECT_EQ(line.Direction(), 0);
  EXPECT_FALSE(line.SubstituteInf());
}

TEST(SLine, ParametersAAndBMustNotBothBeZero) {
  TSLine line;
  // A new line has A = 0 and B = 1, so B is the one that may not become zero. The refused setter
  // must leave the old value, and A has to be set to 2 before B can go to 0.
  line.SetParA(0);
  ExpectSLineError([&] { line.SetParB(0); }, "parameter A and B must not both be zero");
  EXPECT_EQ(line.ParB(), 1);
  line.SetParA(2);
  line.SetParB(0);
  ExpectSLineError([&] { line.SetParA(0); }, "parameter A and B must not both be zero");
  EXPECT_EQ(line.ParA(), 2);
}

TEST(SLine, SlopeInterceptFormAndEvaluation) {
  TSLine line;
  line.LineFromSlopeIcpt(2, 1);
  EXPECT_EQ(line.CalcY(3), 7);
  EXPECT_EQ(line.CalcX(7), 3);
  double k = 0, d = 0;
  line.CalcKDForm(k, d);
  EXPECT_EQ(k, 2);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(line.Slope(), 2);
  EXPECT_EQ(line.Intercept(), 1);
  // The sign tells the side: (2 * 0 - 1 * 0 + 1) / sqrt(5) is positive for the origin, while (0,
  // 2) above the line gives -1 / sqrt(5).
  EXPECT_NEAR(line.Distance(0, 0), 1 / std::sqrt(5.0), 1e-15);  // (A, B) = (2, -1) points below
  EXPECT_NEAR(line.Distance(0, 2), -1 / std::sqrt(5.0), 1e-15);
}

TEST(SLine, VerticalAndHorizontalLinesRaiseOrSubstitute) {
  TSLine vertical;
  ASSERT_TRUE(vertical.LineFrom2Points(2, 0, 2, 5));
  ExpectSLineError([&] { vertical.Slope(); }, "slope is infinite");
  ExpectSLineError([&] { vertical.Intercept(); },
                   "cannot calculate intercept (line is parallel to y axis)");
  ExpectSLineError([&] { vertical.CalcY(1); }, "cannot calculate y");
  double k, d;
  ExpectSLineError([&] { vertical.CalcKDForm(k, d); },
                   "cannot convert to k-d-form if ParB is zero");
  // With the substitution on, the same call returns a huge number instead of throwing.
  vertical.SetSubstituteInf(true);
  EXPECT_GT(std::fabs(vertical.CalcY(1)), 1e99);
  TSLine horizontal;
  ExpectSLineError([&] { horizontal.CalcX(1); }, "cannot calculate x");
}

TEST(SLine, ConstructionsThroughPoints) {
  TSLine line;
  // Two equal points fix no direction; the line stays the x axis.
  EXPECT_FALSE(line.LineFrom2Points(1, 1, 1, 1));
  EXPECT_EQ(line.ParB(), 1);
  ASSERT_TRUE(line.LineFrom2Points(0, 1, 2, 5));  // y = 2x + 1
  EXPECT_DOUBLE_EQ(line.Slope(), 2);
  EXPECT_DOUBLE_EQ(line.Intercept(), 1);

  TSLine through;
  through.LineThroughPoint(1, 1, std::numbers::pi / 4);
  EXPECT_NEAR(through.CalcY(3), 3, 1e-14);
  EXPECT_NEAR(through.Direction(), std::numbers::pi / 4, 1e-15);

  TSLine normal, parallel;
  normal.NormalLine(0, 1, line);
  EXPECT_NEAR(normal.Slope(), -0.5, 1e-15);
  EXPECT_NEAR(normal.CalcY(0), 1, 1e-15);
  parallel.ParallelLine(0, 0, line);
  EXPECT_DOUBLE_EQ(parallel.Slope(), 2);
  EXPECT_DOUBLE_EQ(parallel.Intercept(), 0);
  EXPECT_NEAR(line.AngleBetweenLines(normal), std::numbers::pi / 2, 1e-15);
  EXPECT_NEAR(line.AngleBetweenLines(parallel), 0, 1e-15);
}

TEST(SLine, Intersections) {
  TSLine a, b;
  a.LineFromSlopeIcpt(1, 0);
  b.LineFromSlopeIcpt(-1, 2);
  double x = -9, y = -9;
  ASSERT_TRUE(a.InterSection(b, x, y));
  EXPECT_DOUBLE_EQ(x, 1);
  EXPECT_DOUBLE_EQ(y, 1);
  b.LineFromSlopeIcpt(1, 5);
  // Parallel lines must leave x and y alone, so both get a marker value first.
  x = y = -9;
  EXPECT_FALSE(a.InterSection(b, x, y));
  EXPECT_EQ(x, -9);
  EXPECT_EQ(y, -9);
}

// A line keeps its orientation: pi and 0 describe the same points, yet Direction must give back
// the angle put in, over the full turn. The slope alone could not tell them apart.
TEST(SLine, DirectionCoversAllQuadrants) {
  const double pi = std::numbers::pi;
  const struct {
    double angle;
  } cases[] = {{0.3}, {pi / 2}, {2.0}, {pi}, {4.0}, {3 * pi / 2}, {5.5}};
  for (const auto &c : cases) {
    TSLine line;
    line.LineThroughPoint(0, 0, c.angle);
    EXPECT_NEAR(line.Direction(), c.angle, 1e-12) << c.angle;
  }
}

TEST(SLine, ClipBoxReturnsTwoDistinctCrossings) {
  TSLine diagonal;
  diagonal.LineFromSlopeIcpt(1, 0);
  double x1, y1, x2, y2;
  // Each of the two corners lies on two sides of the box, so equal crossings must not be returned
  // as the pair.
  ASSERT_TRUE(diagonal.ClipBox(0, 0, 10, 10, x1, y1, x2, y2));
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(y1, 0);
  EXPECT_EQ(x2, 10);
  EXPECT_EQ(y2, 10);
  // Clipping must not leave the line's substitution setting switched on.
  EXPECT_FALSE(diagonal.SubstituteInf());

  TSLine vertical;
  vertical.LineFrom2Points(4, 0, 4, 1);
  ASSERT_TRUE(vertical.ClipBox(0, 0, 10, 10, x1, y1, x2, y2));
  EXPECT_NEAR(x1, 4, 1e-12);
  EXPECT_EQ(y1, 0);
  EXPECT_NEAR(x2, 4, 1e-12);
  EXPECT_EQ(y2, 10);

  TSLine corner;  // touches the box in one corner only
  corner.LineFromSlopeIcpt(-1, 0);
  // A single touching point still counts as a hit and is returned twice.
  ASSERT_TRUE(corner.ClipBox(0, 0, 10, 10, x1, y1, x2, y2));
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(x2, 0);
  EXPECT_EQ(y2, 0);

  TSLine outside;
  outside.LineFromSlopeIcpt(0, 20);
  EXPECT_FALSE(outside.ClipBox(0, 0, 10, 10, x1, y1, x2, y2));
}
