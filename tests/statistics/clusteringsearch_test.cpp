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

// The steps of HierarchicalClustering; a failed run gives none.
TSteps Clustered(TMatrix &data, TDistMode Mode, const TSearchCase &c,
                 const TOnCalcDistanceEvent &DistEvent = nullptr) {
  TIntMatrix merges;
  TVector heights, positions;
  TSteps out;
  if (HierarchicalClustering(nullptr, &data, Mode, c.method, c.alpha, &merges, &heights, &positions,
                             nullptr, DistEvent) != 0)
    return out;
  for (int s = 1; s < data.NrOfRows(); ++s) {
    out.first.push_back(merges.GetVal(1, s));
    out.second.push_back(merges.GetVal(2, s));
    out.heights.push_back(heights.GetVal(s));
  }
  return out;
}

void ExpectSameSteps(const TSteps &got, const TSteps &want) {
  ASSERT_EQ(got.first.size(), want.first.size());
  for (size_t s = 0; s < want.first.size(); ++s) {
    ASSERT_EQ(got.first[s], want.first[s]) << "step " << s + 1;
    ASSERT_EQ(got.second[s], want.second[s]) << "step " << s + 1;
    ASSERT_EQ(got.heights[s], want.heights[s]) << "step " << s + 1;
  }
}

const TSearchCase kCases[] = {{"single", cmSingleLink, dmEuclid, 0, true},
                              {"complete", cmCompleteLink, dmManhattan, 0, true},
                              {"ward", cmWard, dmEuclidSqr, 0, true},
                              {"average", cmAvgLink, dmEuclid, 0, true},
                              {"flexible", cmFlexLink, dmManhattan, 0.7, true},
                              {"upgma", cmUpgma, dmEuclidSqr, 0, true},
                              {"jaccard", cmUpgma, dmJaccard, 0, true},
                              {"dice", cmCompleteLink, dmDice, 0, true},
                              {"single_scattered", cmSingleLink, dmEuclid, 0, false},
                              {"single_manhattan", cmSingleLink, dmManhattan, 0, false},
                              {"single_jaccard", cmSingleLink, dmJaccard, 0, false},
                              {"single_dice", cmSingleLink, dmDice, 0, false},
                              {"ward_scattered", cmWard, dmEuclidSqr, 0, false},
                              {"upgma_scattered", cmUpgma, dmEuclid, 0, false}};

std::string CaseName(const testing::TestParamInfo<TSearchCase> &info) {
  return info.param.name;
}

class ClusteringSearch : public testing::TestWithParam<TSearchCase> {};

TEST_P(ClusteringSearch, SameStepsAsTheFullSearch) {
  const TSearchCase &c = GetParam();
  TMatrix data;
  FillPoints(data, 150, c.ties);
  const TSteps want = FullSearch(data, c.dist, c.method, std::clamp(c.alpha, 0.5, 1.0));
  ExpectSameSteps(Clustered(data, c.dist, c), want);
}

INSTANTIATE_TEST_SUITE_P(Methods, ClusteringSearch, testing::ValuesIn(kCases), CaseName);

// Enough rows for the distances to be computed on threads, against the same distances asked of
// a user's measure, which are computed on the calling thread.
class ClusteringThreads : public testing::TestWithParam<TSearchCase> {};

TEST_P(ClusteringThreads, SameStepsAsTheDistancesOfTheCallingThread) {
  const TSearchCase &c = GetParam();
  TMatrix data, copy;
  FillPoints(data, 1500, c.ties);
  FillPoints(copy, 1500, c.ties);
  const TSteps want = Clustered(data, dmUserDef, c, [&](QObject *, int r1, int r2, double &d) {
    d = copy.DistanceOfObjects(c.dist, r1, r2);
  });
  ExpectSameSteps(Clustered(data, c.dist, c), want);
}

INSTANTIATE_TEST_SUITE_P(Methods, ClusteringThreads, testing::ValuesIn(kCases), CaseName);

}  // namespace
