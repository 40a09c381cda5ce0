// Nearest rows and local estimates against sklearn, and the list rules.
#include "statistics/nnestimation.h"

#include "clusteringfixture.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void Query(int q, TVector &v) {
  const TDoubleArray all = ClusteringRef("knn_queries");
  v.Resize(2);
  v.SetVal(1, all[2 * q]);
  v.SetVal(2, all[2 * q + 1]);
}

TEST(FindNearestRows, MatchesSklearnNeighbours) {
  TMatrix train, result;
  FillRowsFrom(train, ClusteringRef("knn_train"), 2);
  const TDoubleArray dist = ClusteringRef("knn_dist"), index = ClusteringRef("knn_index");
  for (int q = 0; q < 6; ++q) {
    TVector point;
    Query(q, point);
    FindNearestRows(5, &train, 1, train.NrOfRows(), &point, &result);
    for (int j = 0; j < 5; ++j) {
      EXPECT_EQ(result.GetVal(1, j + 1), index[5 * q + j]) << q << " " << j;
      EXPECT_NEAR(result.GetVal(2, j + 1), dist[5 * q + j], 1e-12);
    }
  }
}

TEST(FindNearestRows, ListRules) {
  TMatrix data, result;
  data.Resize(1, 150);
  for (int r = 1; r <= 150; ++r) data.SetVal(1, r, r % 3);  // many equal distances
  TVector point;
  point.Resize(1);
  FindNearestRows(150, &data, 1, 150, &point, &result);
  EXPECT_EQ(result.NrOfRows(), 100);
  // The 50 rows at distance 0 come first, the later row before the earlier.
  EXPECT_EQ(result.GetVal(1, 1), 150);
  EXPECT_EQ(result.GetVal(1, 50), 3);
  EXPECT_EQ(result.GetVal(2, 51), 1);
  EXPECT_EQ(result.GetVal(1, 51), 148);
  // Rows outside first..last are never taken: of rows 4..8 (values 1, 2, 0, 1, 2) row 6 is
  // nearest, then row 7 before row 4.
  FindNearestRows(3, &data, 4, 8, &point, &result);
  EXPECT_EQ(result.GetVal(1, 1), 6);
  EXPECT_EQ(result.GetVal(1, 2), 7);
  EXPECT_EQ(result.GetVal(1, 3), 4);
}

struct TEstimateCase {
  const char *name;
  int mode;
  double smoothing;
  double expected;
};

class EstimateByNearestNbTest : public testing::TestWithParam<TEstimateCase> {};

// Values 1, 2, 4, 8 on a line at 1, 2, 3, 4 (distances 1..4 from 0, mean 2.5).
TEST_P(EstimateByNearestNbTest, Modes) {
  const TEstimateCase &c = GetParam();
  TMatrix data;
  data.Resize(1, 4);
  TVector values, point;
  values.Resize(4);
  for (int r = 1; r <= 4; ++r) {
    data.SetVal(1, r, r);
    values.SetVal(r, std::pow(2.0, r - 1));
  }
  point.Resize(1);
  double estimate = -99, meanDist = 0;
  EstimateByNearestNb(&data, &values, 4, c.mode, c.smoothing, &point, estimate, meanDist);
  EXPECT_NEAR(estimate, c.expected, 1e-12);
  EXPECT_DOUBLE_EQ(meanDist, 2.5);
}

double Gauss(double s) {
  double sw = 0, swv = 0;
  for (int j = 1; j <= 4; ++j) {
    const double w = std::exp(-std::pow(s * j / 2.5, 2));
    sw += w;
    swv += w * std::pow(2.0, j - 1);
  }
  return swv / sw;
}

INSTANTIATE_TEST_SUITE_P(
    All, EstimateByNearestNbTest,
    testing::Values(TEstimateCase{"Gaussian", 0, 0.7, Gauss(0.7)},
                    TEstimateCase{"Average", 1, 1, 3.75}, TEstimateCase{"Median", 2, 1, 3},
                    // weights 1 - d / 3: 2/3, 1/3, 0, 0
                    TEstimateCase{"Linear", 3, 1.2, (2.0 / 3 + 2.0 / 3) / 1.0},
                    TEstimateCase{"LinearNoWeight", 3, 0.1, 0},
                    // 2^(x-1) is not quadratic: least squares through the four points at x = 0
                    TEstimateCase{"Quadratic", 4, 1, 1.75}, TEstimateCase{"Other", 9, 1, -99}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(EstimateByNearestNb, MatchesSklearnMean) {
  TMatrix train;
  FillRowsFrom(train, ClusteringRef("knn_train"), 2);
  const TDoubleArray v = ClusteringRef("knn_values"), ref = ClusteringRef("knn_mean");
  TVector values;
  values.Resize(int(v.size()));
  for (size_t i = 0; i < v.size(); ++i) values.SetVal(int(i) + 1, v[i]);
  for (int q = 0; q < 6; ++q) {
    TVector point;
    Query(q, point);
    double estimate = 0, meanDist = 0;
    EstimateByNearestNb(&train, &values, 5, 1, 1, &point, estimate, meanDist);
    EXPECT_NEAR(estimate, ref[q], 1e-12);
  }
}

// Many points at once (on worker threads, over the tree) against one call per point, on a grid
// full of equal distances over a few blocks of the linear search; the points carry as many
// elements as the data have columns or more. Scaled down, the squares of the distances lose
// digits or vanish.
TEST(EstimateByNearestNbs, SameAsOneCallPerPoint) {
  struct TShape {
    int columns, elements;
    double scale = 1;
  };
  for (const TShape shape : {TShape{2, 3}, TShape{1, 1}, TShape{2, 2}, TShape{4, 4}, TShape{5, 5},
                             TShape{2, 2, 1e-155}, TShape{3, 4, 1e-160}}) {
    TMatrix data, points;
    data.Resize(shape.columns, 2100);
    TVector values;
    values.Resize(2100);
    for (int r = 1; r <= 2100; ++r) {
      for (int c = 1; c <= shape.columns; ++c)
        data.SetVal(c, r, shape.scale * ((r * (2 * c + 5)) % (10 + c)));
      values.SetVal(r, std::sin(r));
    }
    points.Resize(shape.elements, 300);
    for (int r = 1; r <= 300; ++r)
      for (int c = 1; c <= shape.elements; ++c)
        points.SetVal(c, r, shape.scale * (c > shape.columns ? r % 3 : (r % (31 - 4 * c)) * 0.5));
    for (int mode = 0; mode <= 4; ++mode)
      for (int k : {1, 7, 40}) {
        TVector estimates, meanDists;
        EstimateByNearestNbs(&data, &values, k, mode, 0.8, &points, &estimates, &meanDists);
        ASSERT_EQ(estimates.NrOfElem(), 300);
        for (int r = 1; r <= 300; ++r) {
          TVector point;
          point.Resize(shape.elements);
          for (int c = 1; c <= shape.elements; ++c) point.SetVal(c, points.GetVal(c, r));
          double estimate = 0, meanDist = 0;
          EstimateByNearestNb(&data, &values, k, mode, 0.8, &point, estimate, meanDist);
          const std::string where = (shape.scale == 1 ? "" : "scaled, ") +
                                    std::to_string(shape.columns) + " columns, " +
                                    std::to_string(shape.elements) + " elements, mode " +
                                    std::to_string(mode) + ", k " + std::to_string(k) + ", " +
                                    std::to_string(r);
          // The local quadratic of the scaled points is singular: not a number on both sides.
          const auto same = [](double a, double b) {
            return a == b || (std::isnan(a) && std::isnan(b));
          };
          ASSERT_PRED2(same, estimates.GetVal(r), estimate) << where;
          ASSERT_PRED2(same, meanDists.GetVal(r), meanDist) << where;
        }
      }
  }
}

}  // namespace

// The progress of the batch form counts every point once; a false answer stops the points not
// yet begun, which keep their values, and the batch answers false.
TEST(EstimateByNearestNbs, ProgressCountsAndStops) {
  TMatrix data, points;
  data.Resize(2, 500);
  TVector values;
  values.Resize(500);
  for (int r = 1; r <= 500; ++r) {
    data.SetVal(1, r, r % 17);
    data.SetVal(2, r, r % 23);
    values.SetVal(r, r);
  }
  points.Resize(2, 2000);
  for (int r = 1; r <= 2000; ++r) {
    points.SetVal(1, r, r % 13);
    points.SetVal(2, r, r % 19);
  }
  TVector estimates, meanDists;
  std::atomic<int> calls{0}, highest{0};
  EXPECT_TRUE(
      EstimateByNearestNbs(&data, &values, 5, 1, 1, &points, &estimates, &meanDists, [&](int Done) {
        ++calls;
        int h = highest;
        while (Done > h && !highest.compare_exchange_weak(h, Done)) {
        }
        return true;
      }));
  EXPECT_EQ(calls, 2000);
  EXPECT_EQ(highest, 2000);
  TVector stopped, stoppedDists;
  std::atomic<int> begun{0};
  EXPECT_FALSE(EstimateByNearestNbs(&data, &values, 5, 1, 1, &points, &stopped, &stoppedDists,
                                    [&](int Done) {
                                      ++begun;
                                      return Done < 10;
                                    }));
  int left = 0;
  for (int r = 1; r <= 2000; ++r) left += stopped.GetVal(r) == 0 ? 1 : 0;
  EXPECT_GE(left, 2000 - begun);
}
