// Plane distances: rectangle regions, segment ends, ellipse quadrants against a dense sampling.
#include "foundation/geometry.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <numbers>

namespace {

struct RectCase {
  const char *name;
  QPoint p;
  int dist;
};

// GoogleTest finds this overload through the type's namespace and prints the case name in messages
// instead of a dump of the bytes.
void PrintTo(const RectCase &c, std::ostream *os) {
  *os << c.name;
}

class DistPointToRectTest : public ::testing::TestWithParam<RectCase> {};

TEST_P(DistPointToRectTest, Regions) {
  // QRect built from two points includes both, so right() and bottom() are 20. Distances count
  // from there: x = 25 is 5 away, and x = 20 is still inside.
  const QRect r(QPoint(10, 10), QPoint(20, 20));
  EXPECT_EQ(DistPointToRect(GetParam().p, r), GetParam().dist);
}

// Beyond a corner the straight distance counts, as a whole number: (0,0) is 14.14 from (10,10) and
// gives 14, while (23,24) is 3 and 4 off and gives exactly 5.
INSTANTIATE_TEST_SUITE_P(
    Geometry, DistPointToRectTest,
    ::testing::Values(RectCase{"Inside", {15, 15}, 0}, RectCase{"Above", {15, 5}, 5},
                      RectCase{"Below", {15, 27}, 7}, RectCase{"Right", {25, 15}, 5},
                      RectCase{"LeftEdge", {10, 15}, 0}, RectCase{"RightEdge", {20, 15}, 0},
                      RectCase{"TopLeftCorner", {0, 0}, 14}, RectCase{"OnTopLineLeft", {5, 10}, 5},
                      RectCase{"BottomRightCorner", {23, 24}, 5}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Geometry, DistPointToSegment) {
  const TPointDouble a{0, 0}, b{2, 0};
  EXPECT_DOUBLE_EQ(DistPointToSegment({0, 1}, a, b), 1);
  EXPECT_DOUBLE_EQ(DistPointToSegment({3, 0}, a, b), 1);
  // Past an end the nearest point is that end, not the foot on the extended line: from (-3,4) to a
  // it is 5, whereas the line itself is only 4 away.
  EXPECT_DOUBLE_EQ(DistPointToSegment({-3, 4}, a, b), 5);
  EXPECT_DOUBLE_EQ(DistPointToSegment({1, -2}, a, b), 2);
  // With both ends equal the segment has no direction; the distance to that single point, 5 from
  // offsets 3 and 4, must still come out.
  EXPECT_DOUBLE_EQ(DistPointToSegment({4, 5}, {1, 1}, {1, 1}), 5);
}

struct EllipseCase {
  const char *name;
  TPointDouble p;
  double cx, cy, ax, ay;
};

void PrintTo(const EllipseCase &c, std::ostream *os) {
  *os << c.name;
}

class DistPointToEllipseTest : public ::testing::TestWithParam<EllipseCase> {};

// The nearest point lies on the ellipse, and no sampled point of the ellipse is nearer.
TEST_P(DistPointToEllipseTest, AgreesWithSampling) {
  const EllipseCase &c = GetParam();
  TPointDouble n;
  const double d = DistPointToEllipse(c.p, n, c.cx, c.cy, c.ax, c.ay);
  const double ex = (n.X - c.cx) / c.ax, ey = (n.Y - c.cy) / c.ay;
  EXPECT_NEAR(ex * ex + ey * ey, 1, 1e-9);
  EXPECT_NEAR(d, std::hypot(n.X - c.p.X, n.Y - c.p.Y), 1e-9);
  // A sample lies on the ellipse, so it cannot be nearer than the true minimum; d may exceed best
  // only by rounding. The sampled minimum is slightly too large, by an error that shrinks with the
  // square of the angle step, hence the wider 1e-6 below.
  double best = INFINITY;
  const int steps = 200000;
  for (int i = 0; i < steps; ++i) {
    const double t = 2 * std::numbers::pi * i / steps;
    best = std::min(
        best, std::hypot(c.cx + c.ax * std::cos(t) - c.p.X, c.cy + c.ay * std::sin(t) - c.p.Y));
  }
  EXPECT_LE(d, best + 1e-12);
  EXPECT_NEAR(d, best, 1e-6);
}

// Points inside on the major axis are the delicate ones: from (1,0) with half-axes 4 and 2, the
// nearest points lie off the axis at x = 16/12 = 1.33, about 1.91 away, not at the vertex 3 away.
// Two mirrored points are then equally near, and the test accepts either.
INSTANTIATE_TEST_SUITE_P(
    Geometry, DistPointToEllipseTest,
    ::testing::Values(EllipseCase{"OutsideFirstQuadrant", {3, 3}, 0, 0, 4, 2},
                      EllipseCase{"InsideThirdQuadrant", {-1.5, -0.5}, 0, 0, 4, 2},
                      EllipseCase{"InsideOnMajorAxis", {1, 0}, 0, 0, 4, 2},
                      EllipseCase{"OutsideOnMajorAxisNegative", {-7, 0}, 0, 0, 4, 2},
                      EllipseCase{"TallEllipseShifted", {12, -3}, 10, 2, 1.5, 6},
                      EllipseCase{"TallInsideOnAxis", {10, 3}, 10, 2, 1.5, 6},
                      EllipseCase{"Circle", {5, 5}, 1, 1, 2, 2}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Geometry, DistPointToEllipseOnAxes) {
  TPointDouble n;
  EXPECT_DOUBLE_EQ(DistPointToEllipse({0, 5}, n, 0, 0, 4, 2), 3);
  EXPECT_DOUBLE_EQ(n.X, 0);
  EXPECT_DOUBLE_EQ(n.Y, 2);
  EXPECT_DOUBLE_EQ(DistPointToEllipse({10, 0}, n, 0, 0, 4, 2), 6);
  EXPECT_DOUBLE_EQ(n.X, 4);
  EXPECT_DOUBLE_EQ(n.Y, 0);
  EXPECT_DOUBLE_EQ(DistPointToEllipse({4, 0}, n, 0, 0, 4, 2), 0);
  // Here the vertical half-axis is the longer one, so the roles of the axes swap: from -9 to the
  // vertex at -4 is 5.
  EXPECT_DOUBLE_EQ(DistPointToEllipse({0, -9}, n, 0, 0, 2, 4), 5);
  EXPECT_DOUBLE_EQ(n.Y, -4);
}

}  // namespace
