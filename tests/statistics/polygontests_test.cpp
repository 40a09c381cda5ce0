// Point in polygon against matplotlib.path, boundary points and the extent.
#include "statistics/polygontests.h"

#include "clusteringfixture.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

TPDblArray ToPolygon(const TDoubleArray &xy) {
  TPDblArray p;
  for (size_t i = 0; i + 1 < xy.size(); i += 2) p.push_back({xy[i], xy[i + 1]});
  return p;
}

TEST(IsPointInPolygon, MatchesMatplotlibAwayFromTheBoundary) {
  const TPDblArray poly = ToPolygon(ClusteringRef("poly"));
  const TPDblArray pts = ToPolygon(ClusteringRef("poly_points"));
  const TDoubleArray inside = ClusteringRef("poly_inside");
  ASSERT_EQ(pts.size(), inside.size());
  for (size_t i = 0; i < pts.size(); ++i)
    EXPECT_EQ(IsPointInPolygon(poly, pts[i].X, pts[i].Y), inside[i] != 0) << i;
}

TEST(IsPointInPolygon, BoundaryPointsAreOutside) {
  const TPDblArray poly = {{0, 0}, {6, 0}, {6, 5}, {3, 2}, {0, 5}};
  const TPointDouble onBoundary[] = {{0, 0}, {3, 0}, {6, 2.5}, {3, 2}, {1.5, 3.5}, {0, 1}};
  for (const TPointDouble &p : onBoundary)
    EXPECT_FALSE(IsPointInPolygon(poly, p.X, p.Y)) << p.X << " " << p.Y;
  EXPECT_TRUE(IsPointInPolygon(poly, 3, 1));
  EXPECT_TRUE(IsPointInPolygon(poly, 1, 3.5));  // in the left lobe
  EXPECT_FALSE(IsPointInPolygon(poly, 1, 4));   // on the edge from (3, 2) to (0, 5)
  EXPECT_FALSE(IsPointInPolygon(poly, 3, 4));   // in the notch
  EXPECT_FALSE(IsPointInPolygon({}, 0, 0));
}

// The index answers as the plain test, on and off the boundary, for a star of many edges with
// vertices on a grid (so grid points hit vertices and edges), for a flat polygon and for one
// with non-finite vertices.
TEST(PolygonIndex, AnswersAsThePlainTest) {
  TPDblArray star;
  for (int i = 0; i < 400; ++i) {
    const double r = i % 2 ? 20 : 50, a = i * 3.14159265358979 / 200;
    star.push_back({std::round(r * std::cos(a)), std::round(r * std::sin(a))});
  }
  const std::vector<TPDblArray> polygons = {
      star,     {{0, 0}, {6, 0}, {6, 5}, {3, 2}, {0, 5}}, {{0, 1}, {4, 1}, {2, 1}},
      {{0, 0}}, {{0, 0}, {HUGE_VAL, 0}, {0, 3}},          {}};
  for (const TPDblArray &poly : polygons) {
    const TPolygonIndex index(poly);
    for (double y = -55; y <= 55; y += 0.5)
      for (double x = -55; x <= 55; x += 0.5)
        ASSERT_EQ(index.Contains(x, y), IsPointInPolygon(poly, x, y))
            << poly.size() << " " << x << " " << y;
    EXPECT_FALSE(index.Contains(NAN, 0));
  }
}

TEST(PolygonExtent, SpansAllPoints) {
  double x0, y0, x1, y1;
  PolygonExtent({{2, 3}, {-1, 7}, {4, -2}}, x0, y0, x1, y1);
  EXPECT_EQ(x0, -1);
  EXPECT_EQ(y0, -2);
  EXPECT_EQ(x1, 4);
  EXPECT_EQ(y1, 7);
}

}  // namespace
