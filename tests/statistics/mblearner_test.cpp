// The memory-based learner: neighbour search, local models, contingency table, and the k-d tree
// lists checked against the linear search.
#include "statistics/mblearner.h"

#include "clusteringfixture.h"
#include "datatable/datatable.h"
#include "foundation/random.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Columns: x1, x2 independent, y target; objects on the rows.
void FillLearner(TMemBasedLearner &l, const std::vector<std::array<double, 3>> &rows) {
  l.ModelData->Resize(3, int(rows.size()));
  // The array indices count from 0 and the table from 1: rows[0][2] lands in column 3, row 1.
  for (size_t r = 0; r < rows.size(); ++r)
    for (int c = 0; c < 3; ++c) l.ModelData->SetElem(c + 1, int(r) + 1, rows[r][c]);
  l.SetVarType(1, mblVarIndep);
  l.SetVarType(2, mblVarIndep);
  l.SetVarType(3, mblVarTarget);
}

// Keeps the neighbour lists of the latest OnModelApplied call and counts the calls. The handler
// captures this object's address, so the object must stay in place and alive while the learner can
// still fire it.
struct TApplied {
  TIntArray nix;
  TDoubleArray dist;
  int calls = 0;
  void Attach(TMemBasedLearner &l) {
    l.OnModelApplied = [this](QObject *, int, const TIntArray &n, const TDoubleArray &d, int) {
      nix = n, dist = d, ++calls;
    };
  }
};

TEST(TMemBasedLearner, Defaults) {
  TMemBasedLearner l;
  EXPECT_EQ(l.ModelName(), "undefined");
  EXPECT_EQ(l.NumNearestNb(), 3);
  EXPECT_EQ(l.LocalModel(), mblLMAverage);
  EXPECT_EQ(l.DistMode(), mblDistEuclid);
  EXPECT_EQ(l.ScalingMode(), mblUnscaled);
  EXPECT_EQ(l.VarType(9), mblVarIgnore);
}

TEST(TMemBasedLearner, NumNearestNbLimits) {
  TMemBasedLearner l;
  // The neighbour count is limited by the number of objects and by 100, whichever is smaller: 500
  // becomes 40 with 40 rows and 100 with 300 rows. At the lower end 0 is raised to 1.
  l.ModelData->Resize(2, 40);
  l.SetNumNearestNb(500);
  EXPECT_EQ(l.NumNearestNb(), 40);
  l.ModelData->Resize(2, 300);
  l.SetNumNearestNb(500);
  EXPECT_EQ(l.NumNearestNb(), 100);
  l.SetNumNearestNb(0);
  EXPECT_EQ(l.NumNearestNb(), 1);
}

TEST(TMemBasedLearner, VarTypesAndCounts) {
  TMemBasedLearner l;
  FillLearner(l, {{0, 0, 0}, {1, 1, 1}});
  EXPECT_EQ(l.CountIndependentVars(), 2);
  EXPECT_EQ(l.CountTargetVars(), 1);
  l.SetVarType(2, TMBLVarType(0x82));  // masked to 7 bits
  EXPECT_EQ(l.VarType(2), mblVarTarget);
  l.SetAllVars(mblVarIgnore);
  EXPECT_EQ(l.CountIndependentVars() + l.CountTargetVars(), 0);
}

TEST(TMemBasedLearner, ApplyModelRefusals) {
  TMemBasedLearner l;
  FillLearner(l, {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}});
  TApplied seen;
  seen.Attach(l);
  // Two elements do not match the three columns. The call is refused before any neighbour list is
  // reported, yet the sample is still zeroed.
  TDoubleArray wrong = {1, 2};
  EXPECT_EQ(l.ApplyModel(wrong, 0, 0), -3);
  EXPECT_EQ(wrong, (TDoubleArray{0, 0}));
  EXPECT_EQ(seen.calls, 0);
  l.SetNumNearestNb(3);
  TDoubleArray s = {0.1, 0.1, 9};
  EXPECT_EQ(l.ApplyModel(s, 0, 7), -2);
  EXPECT_EQ(s, (TDoubleArray{0, 0, 0}));
  // This refusal comes after the neighbour search, so the handler has fired although no estimate
  // was made, and the query coordinates are zeroed along with the target.
  EXPECT_EQ(seen.calls, 1);
  // The lists have a fixed length of 100. Three objects cannot fill the fourth entry, so it holds
  // object 0 and the largest double as its distance.
  EXPECT_EQ(seen.nix.size(), 100u);
  EXPECT_EQ(seen.nix[3], 0);
  EXPECT_EQ(seen.dist[3], std::numeric_limits<double>::max());
}

TEST(TMemBasedLearner, ExclusionAndTies) {
  TMemBasedLearner l;
  // Objects 2 and 4 lie at distance 1 from the query, object 5 at 0.
  FillLearner(l, {{5, 5, 0}, {1, 0, 0}, {4, 4, 0}, {-1, 0, 0}, {0, 0, 0}, {9, 9, 0}});
  TApplied seen;
  seen.Attach(l);
  l.SetNumNearestNb(2);
  TDoubleArray s = {0, 0, 0};
  // The second argument names the object to leave out. Object 5 equals the query and would
  // otherwise come first at distance 0.
  l.ApplyModel(s, 5, 0);
  EXPECT_EQ(seen.nix[0], 4);  // the later of the two equal ones first
  EXPECT_EQ(seen.nix[1], 2);
  // Five entries cover the five objects that remain, so the excluded one cannot hide further down
  // the list.
  for (int j = 0; j < 5; ++j) EXPECT_NE(seen.nix[j], 5);
}

struct TLocalCase {
  const char *name;
  TMBLLocalModel model;
  double expected;
};

class LocalModels : public testing::TestWithParam<TLocalCase> {};

// The query (0, 0) has its 4 nearest at distances 1, 2, 3, 4 with y = 2x1 + 3x2 + 1.
TEST_P(LocalModels, Estimates) {
  TMemBasedLearner l;
  // The fifth object lies at sqrt(800), about 28.3, and is not among the four neighbours. The
  // average is (3 + 7 - 5 - 11) / 4 = -1.5, and the regression recovers the plane, whose value at
  // the origin is 1.
  FillLearner(l, {{1, 0, 3}, {0, 2, 7}, {-3, 0, -5}, {0, -4, -11}, {20, 20, 101}});
  l.SetNumNearestNb(4);
  l.SetLocalModel(GetParam().model);
  TDoubleArray s = {0, 0, 0};
  const int rc = l.ApplyModel(s, 0, 0);
  EXPECT_LE(rc, 0);
  EXPECT_NEAR(s[2], GetParam().expected, 1e-9);
}

// Works out the Gaussian-weighted mean independently of the learner. The mean distance is about
// 7.66 and sigma about 11.59, so the weights exp(-(d / sigma)^2) fall from about 0.993 at distance
// 1 to 0.888 at distance 4. There is no factor 2 in the exponent. The fifth object affects sigma
// but gets no weight of its own.
double GaussExpected() {
  // sigma: sample deviation of all five distances (1, 2, 3, 4, sqrt(800)).
  const double d[5] = {1, 2, 3, 4, std::sqrt(800.0)};
  double m = 0, q = 0;
  for (double x : d) m += x;
  m /= 5;
  for (double x : d) q += (x - m) * (x - m);
  const double sigma = std::sqrt(q / 4);
  const double y[4] = {3, 7, -5, -11};
  double sw = 0, swy = 0;
  for (int j = 0; j < 4; ++j) {
    const double w = std::exp(-std::pow(d[j] / sigma, 2));
    sw += w, swy += w * y[j];
  }
  return swy / sw;
}

INSTANTIATE_TEST_SUITE_P(
    All, LocalModels,
    testing::Values(TLocalCase{"Average", mblLMAverage, -1.5},
                    TLocalCase{"Gauss", mblLMWgtGauss, GaussExpected()},
                    // sd of y over all five is large: every neighbour counts all four, nearest wins
                    TLocalCase{"Majority", mblLMMajority, 3},
                    TLocalCase{"Regression", mblLMRegress, 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TMemBasedLearner, MatchesSklearnAverage) {
  TMemBasedLearner l;
  const TDoubleArray x = ClusteringRef("knn_train"), y = ClusteringRef("knn_values");
  std::vector<std::array<double, 3>> rows;
  // The coordinates are stored flat as pairs, so object i has its two at 2i and 2i + 1; the
  // queries below use the same layout.
  for (size_t i = 0; i < y.size(); ++i) rows.push_back({x[2 * i], x[2 * i + 1], y[i]});
  FillLearner(l, rows);
  l.SetNumNearestNb(5);
  const TDoubleArray q = ClusteringRef("knn_queries"), ref = ClusteringRef("knn_mean");
  for (int i = 0; i < 6; ++i) {
    TDoubleArray s = {q[2 * i], q[2 * i + 1], 0};
    ASSERT_EQ(l.ApplyModel(s, 0, 0), 0);
    EXPECT_NEAR(s[2], ref[i], 1e-12);
  }
}

TEST(TMemBasedLearner, MahalanobisUsesTheTrainingCovariance) {
  TMemBasedLearner l;
  // The means are 2 and 2.2, the sums of squares 10 and 14.8 and the sum of products 6. Divided by
  // n - 1 = 4 they give the covariances 2.5, 3.7 and 1.5 used below, with determinant 9.25 - 2.25
  // = 7.
  FillLearner(l, {{0, 0, 0}, {2, 1, 0}, {1, 3, 0}, {4, 2, 0}, {3, 5, 0}});
  l.SetDistMode(mblDistMahalanobis);
  l.SetNumNearestNb(1);
  TApplied seen;
  seen.Attach(l);
  TDoubleArray s = {1, 1, 0};
  ASSERT_EQ(l.ApplyModel(s, 0, 0), 0);
  // Covariance of the columns (2.5, 1.5; 1.5, 3.7), inverted by hand.
  const double a = 2.5, b = 1.5, c = 3.7, det = a * c - b * b;
  auto mahal = [&](double dx, double dy) {
    return std::sqrt((c * dx * dx - 2 * b * dx * dy + a * dy * dy) / det);
  };
  const double xs[5] = {0, 2, 1, 4, 3}, ys[5] = {0, 1, 3, 2, 5};
  for (int j = 0; j < 5; ++j) {
    // The list reaches beyond the one neighbour asked for, so all five distances can be checked.
    // Each is compared with the object the list names, and the order is tested separately. Object
    // 1 at (0, 0) gives sqrt((3.7 - 3 + 2.5) / 7), about 0.676.
    const int obj = seen.nix[j];
    EXPECT_NEAR(seen.dist[j], mahal(1 - xs[obj - 1], 1 - ys[obj - 1]), 1e-12);
    if (j > 0) {
      EXPECT_LE(seen.dist[j - 1], seen.dist[j]);
    }
  }
  // Collinear independent columns have no inverse covariance: refused, not Euclidean.
  for (int r = 1; r <= 5; ++r) l.ModelData->SetElem(2, r, 2 * l.ModelData->Elem(1, r));
  // The table was changed after a successful call, so the refusal also shows that the earlier
  // covariance is not reused.
  TDoubleArray s2 = {1, 1, 5};
  EXPECT_EQ(l.ApplyModel(s2, 0, 0), -4);
  EXPECT_EQ(s2, (TDoubleArray{0, 0, 0}));
  EXPECT_FALSE(l.CalcNNOfModelData());
}

TEST(TMemBasedLearner, StandardisedConstantColumnIsOnlyCentred) {
  TMemBasedLearner l;
  FillLearner(l, {{0, 7, 0}, {2, 7, 0}, {4, 7, 0}});
  l.SetScalingMode(mblStandardized);
  l.SetNumNearestNb(1);
  TApplied seen;
  seen.Attach(l);
  TDoubleArray s = {2, 8, 0};
  l.ApplyModel(s, 0, 0);
  // Column 1: sd 2, so (2 - 2) / 2 - (2 - 2) / 2 = 0; column 2: (8 - 7) - 0 = 1.
  EXPECT_EQ(seen.nix[0], 2);
  EXPECT_DOUBLE_EQ(seen.dist[0], 1);
  // Objects 1 and 3 are both one standard deviation away in column 1 and 1 away in column 2, hence
  // sqrt(1 + 1).
  EXPECT_DOUBLE_EQ(seen.dist[1], std::sqrt(2.0));
}

// The tree lists against the linear search of ApplyModel, on a grid full of equal distances.
class TreeAgainstLinear : public testing::TestWithParam<TMBLDistMode> {};

TEST_P(TreeAgainstLinear, SameListsAndTies) {
  // A fixed seed gives the same points, and so the same ties, on each run.
  SetRandSeed(42);
  TMemBasedLearner l;
  std::vector<std::array<double, 3>> rows;
  for (int i = 0; i < 700; ++i) rows.push_back({double(Random(12)), double(Random(9)), 0});
  FillLearner(l, rows);
  l.SetDistMode(GetParam());
  ASSERT_TRUE(l.CalcNNOfModelData());
  TApplied seen;
  seen.Attach(l);
  for (int o = 1; o <= 700; o += 37) {
    // The object's own coordinates are the query and nothing is excluded, because the tree lists
    // count an object among its own neighbours too.
    TDoubleArray s = {rows[o - 1][0], rows[o - 1][1], 0};
    l.ApplyModel(s, 0, 0);
    for (int k = 1; k <= 100; ++k) {
      // Objects and distances must agree exactly, without a tolerance. Both searches therefore
      // have to compute distances with the same arithmetic and break ties in the same order, or
      // equal points would swap places.
      ASSERT_EQ(l.kNNOfModelData(k, o), seen.nix[k - 1]) << o << " " << k;
      ASSERT_EQ(l.kNNDistOfModelData(k, o), seen.dist[k - 1]);
    }
  }
  // Neighbour 101 and object 701 are each one past the valid range, and -1 reports that.
  EXPECT_EQ(l.kNNOfModelData(101, 1), -1);
  EXPECT_EQ(l.kNNOfModelData(1, 701), -1);
}

INSTANTIATE_TEST_SUITE_P(Modes, TreeAgainstLinear,
                         testing::Values(mblDistEuclid, mblDistManhattan, mblDistMahalanobis));

TEST(TMemBasedLearner, ContingencyTableFromTheLowestClass) {
  TMemBasedLearner l;
  // Classes 2, 3, 4 in three tight groups on a line.
  l.ModelData->Resize(2, 9);
  for (int r = 1; r <= 9; ++r) {
    // The integer division puts the groups at 1 to 3, 104 to 106 and 207 to 209, so the two
    // nearest neighbours of any object belong to its own class.
    l.ModelData->SetElem(1, r, (r - 1) / 3 * 100 + r);
    l.ModelData->SetElem(2, r, 2 + (r - 1) / 3);
  }
  l.SetVarType(1, mblVarIndep);
  l.ModelData->SetMScaleType(2, stNominal);
  TInt2DArray tab;
  ASSERT_EQ(l.CalcContingencyTable(2, 2, tab), 0);
  // Three classes and a row and column of totals make four, and index 0 stands for the lowest
  // class, 2. Neighbours are counted, not objects: 3 objects with 2 neighbours each give 6 per
  // class and 18 overall.
  ASSERT_EQ(tab.size(), 4u);
  EXPECT_EQ(tab[0], (TIntArray{6, 0, 0, 6}));
  EXPECT_EQ(tab[1], (TIntArray{0, 6, 0, 6}));
  EXPECT_EQ(tab[3], (TIntArray{6, 6, 6, 18}));
  EXPECT_EQ(l.CalcContingencyTable(1, 2, tab), -2);
  // A class value of 0 is refused with -4, and a column holding one single class, as set up next,
  // with -3.
  l.ModelData->SetElem(2, 1, 0);
  EXPECT_EQ(l.CalcContingencyTable(2, 2, tab), -4);
  for (int r = 1; r <= 9; ++r) l.ModelData->SetElem(2, r, 5);
  EXPECT_EQ(l.CalcContingencyTable(2, 2, tab), -3);
}

}  // namespace
