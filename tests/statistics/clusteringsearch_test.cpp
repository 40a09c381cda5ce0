// The hierarchical clustering against a plain search of all pairs at every step, on data full of
// equal distances: the same merges in the same order, the same heights to the bit.
#include "statistics/clustering.h"

#include "matrix/intmatrix.h"
#include "matrix/vector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct TSteps {
  std::vector<int> first, second;
  std::vector<double> heights;
};

// Every step merges the smallest distance, of equal ones the first pair (i < j) in row order;
// the union takes j's place.
TSteps FullSearch(const TMatrix &Data, TDistMode Mode, TClusterMethod Method, double alpha) {
  const int n = Data.NrOfRows();
  std::vector<std::vector<double>> d(n, std::vector<double>(n));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) d[i][j] = Data.DistanceOfObjects(Mode, i + 1, j + 1);
  std::vector<bool> active(n, true);
  std::vector<int> number(n), size(n, 1);
  for (int i = 0; i < n; ++i) number[i] = i + 1;
  TSteps out;
  for (int s = 1; s < n; ++s) {
    int u = -1, v = -1;
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j)
        if (active[i] && active[j] && (u < 0 || d[i][j] < d[u][v])) u = i, v = j;
    const double duv = d[u][v];
    for (int k = 0; k < n; ++k)
      if (active[k] && k != u && k != v)
        d[k][v] = d[v][k] =
            LanceWilliams(Method, alpha, d[k][u], d[k][v], duv, size[u], size[v], size[k]);
    out.first.push_back(number[u]);
    out.second.push_back(number[v]);
    out.heights.push_back(duv);
    number[v] = n + s;
    size[v] += size[u];
    active[u] = false;
  }
  return out;
}

struct TSearchCase {
  const char *name;
  TClusterMethod method;
  TDistMode dist;
  double alpha;
  bool ties;  // grid points; else scattered ones, with one point twice
};

// Points on a small integer grid, many of them twice, have ties at every distance.
void FillPoints(TMatrix &data, int n, bool ties) {
  data.Resize(3, n);
  for (int r = 0; r < n; ++r) {
    data.Mat[0][r] = ties ? (r * 7) % 5 : std::sin(0.37 * r);
    data.Mat[1][r] = ties ? (r * 11) % 4 : std::cos(1.91 * r);
    data.Mat[2][r] = ties ? (r * r) % 3 : std::sin(0.05 * r * r);
  }
  if (!ties)
    for (int col = 0; col < 3; ++col) data.Mat[col][77] = data.Mat[col][12];
}

class ClusteringSearch : public testing::TestWithParam<TSearchCase> {};

TEST_P(ClusteringSearch, SameStepsAsTheFullSearch) {
  const TSearchCase &c = GetParam();
  const int n = 150;
  TMatrix data;
  FillPoints(data, n, c.ties);
  const TSteps want = FullSearch(data, c.dist, c.method, std::clamp(c.alpha, 0.5, 1.0));
  TIntMatrix merges;
  TVector heights, positions;
  ASSERT_EQ(HierarchicalClustering(nullptr, &data, c.dist, c.method, c.alpha, &merges, &heights,
                                   &positions, nullptr, nullptr),
            0);
  for (int s = 0; s < n - 1; ++s) {
    ASSERT_EQ(merges.GetVal(1, s + 1), want.first[s]) << "step " << s + 1;
    ASSERT_EQ(merges.GetVal(2, s + 1), want.second[s]) << "step " << s + 1;
    ASSERT_EQ(heights.GetVal(s + 1), want.heights[s]) << "step " << s + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Methods, ClusteringSearch,
    testing::Values(TSearchCase{"single", cmSingleLink, dmEuclid, 0, true},
                    TSearchCase{"complete", cmCompleteLink, dmManhattan, 0, true},
                    TSearchCase{"ward", cmWard, dmEuclidSqr, 0, true},
                    TSearchCase{"average", cmAvgLink, dmEuclid, 0, true},
                    TSearchCase{"flexible", cmFlexLink, dmManhattan, 0.7, true},
                    TSearchCase{"upgma", cmUpgma, dmEuclidSqr, 0, true},
                    TSearchCase{"jaccard", cmUpgma, dmJaccard, 0, true},
                    TSearchCase{"dice", cmCompleteLink, dmDice, 0, true},
                    TSearchCase{"single_scattered", cmSingleLink, dmEuclid, 0, false},
                    TSearchCase{"single_manhattan", cmSingleLink, dmManhattan, 0, false},
                    TSearchCase{"single_jaccard", cmSingleLink, dmJaccard, 0, false},
                    TSearchCase{"single_dice", cmSingleLink, dmDice, 0, false},
                    TSearchCase{"ward_scattered", cmWard, dmEuclidSqr, 0, false},
                    TSearchCase{"upgma_scattered", cmUpgma, dmEuclid, 0, false}),
    [](const auto &info) { return std::string(info.param.name); });

// Enough rows for the distances to be computed on threads, against the same distances asked of
// a user's measure, which are computed on the calling thread.
class ClusteringThreads : public testing::TestWithParam<TSearchCase> {};

TEST_P(ClusteringThreads, SameStepsAsTheDistancesOfTheCallingThread) {
  const TSearchCase &c = GetParam();
  const int n = 1500;
  TMatrix data;
  FillPoints(data, n, c.ties);
  TMatrix copy;
  FillPoints(copy, n, c.ties);
  TIntMatrix merges[2];
  TVector heights[2], positions[2];
  ASSERT_EQ(HierarchicalClustering(nullptr, &data, c.dist, c.method, c.alpha, &merges[0],
                                   &heights[0], &positions[0], nullptr, nullptr),
            0);
  ASSERT_EQ(HierarchicalClustering(nullptr, &data, dmUserDef, c.method, c.alpha, &merges[1],
                                   &heights[1], &positions[1], nullptr,
                                   [&](QObject *, int r1, int r2, double &d) {
                                     d = copy.DistanceOfObjects(c.dist, r1, r2);
                                   }),
            0);
  for (int s = 1; s < n; ++s) {
    ASSERT_EQ(merges[0].GetVal(1, s), merges[1].GetVal(1, s)) << "step " << s;
    ASSERT_EQ(merges[0].GetVal(2, s), merges[1].GetVal(2, s)) << "step " << s;
    ASSERT_EQ(heights[0].GetVal(s), heights[1].GetVal(s)) << "step " << s;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Methods, ClusteringThreads,
    testing::Values(TSearchCase{"single", cmSingleLink, dmEuclid, 0, true},
                    TSearchCase{"complete", cmCompleteLink, dmManhattan, 0, true},
                    TSearchCase{"ward", cmWard, dmEuclidSqr, 0, true},
                    TSearchCase{"average", cmAvgLink, dmEuclid, 0, true},
                    TSearchCase{"flexible", cmFlexLink, dmManhattan, 0.7, true},
                    TSearchCase{"upgma_scattered", cmUpgma, dmEuclid, 0, false}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
