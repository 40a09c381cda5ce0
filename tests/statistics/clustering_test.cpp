// k-means, average-linkage centres and hierarchical clustering against scipy and sklearn.
#include "statistics/clustering.h"

#include "clusteringfixture.h"
#include "foundation/calcprogress.h"
#include "foundation/processors.h"
#include "matrix/intmatrix.h"
#include "matrix/intvector.h"
#include "matrix/vector.h"
#include "statistics/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <thread>

namespace {

// The merge table as [column][row] from 0.
TInt2DArray Columns(const TIntMatrix &m) {
  // GetVal takes column then row, both from 1, while the array counts from 0. One merge table
  // column thus becomes one inner array, which a test can compare whole.
  TInt2DArray a(m.NrOfColumns(), TIntArray(m.NrOfRows()));
  for (int c = 1; c <= m.NrOfColumns(); ++c)
    for (int r = 1; r <= m.NrOfRows(); ++r) a[c - 1][r - 1] = m.GetVal(c, r);
  return a;
}

// The name does double duty: it selects the reference lines "hier_<name>_pairs" and
// "hier_<name>_heights", and it becomes the suffix of the test's name, so it has to stay within
// letters, digits and underscores.
struct TLinkageCase {
  const char *name;  // scipy's method
  TClusterMethod method;
  TDistMode dist;
  bool squared;  // our heights are the squares of scipy's
};

class LinkageVsScipy : public testing::TestWithParam<TLinkageCase> {};

TEST_P(LinkageVsScipy, SameMergesAndHeights) {
  const TLinkageCase &c = GetParam();
  TMatrix data;
  FillRowsFrom(data, ClusteringRef("hier_data"), 3);
  const int n = data.NrOfRows();
  TIntMatrix merges;
  TVector heights, positions;
  // The return code is asserted before anything else because a failed run leaves no merge table
  // worth comparing. The 0.5 is the alpha argument, and both event arguments are left null.
  ASSERT_EQ(HierarchicalClustering(nullptr, &data, c.dist, c.method, 0.5, &merges, &heights,
                                   &positions, nullptr, nullptr),
            0);
  const TDoubleArray pairs = ClusteringRef(std::string("hier_") + c.name + "_pairs");
  const TDoubleArray ref = ClusteringRef(std::string("hier_") + c.name + "_heights");
  ASSERT_EQ(heights.NrOfElem(), n - 1);
  for (int s = 0; s < n - 1; ++s) {
    // The two merged clusters are put in ascending order first, since the table does not promise
    // it: in the tie test below, step 2 joins 5 and 3 in that order. The reference pairs are read
    // as smaller, then larger.
    const int a = std::min(merges.GetVal(1, s + 1), merges.GetVal(2, s + 1));
    const int b = std::max(merges.GetVal(1, s + 1), merges.GetVal(2, s + 1));
    EXPECT_EQ(a, int(pairs[2 * s])) << "step " << s + 1;
    EXPECT_EQ(b, int(pairs[2 * s + 1])) << "step " << s + 1;
    // Rows keep the numbers 1..n and the union made in step s (from 1) gets n + s. With three rows
    // the first union is 4 and the last is 5.
    EXPECT_EQ(merges.GetVal(3, s + 1), n + s + 1);
    const double h = heights.GetVal(s + 1);
    // Ward runs on squared Euclidean distances, so its height is rooted before it meets scipy's.
    // The other methods are compared as they come.
    EXPECT_NEAR(c.squared ? std::sqrt(h) : h, ref[s], 1e-12) << "step " << s + 1;
  }
}

// The averages are easy to swap: scipy's "average" weights by cluster size and pairs with cmUpgma,
// while its "weighted" takes the plain mean of two distances and pairs with cmAvgLink.
INSTANTIATE_TEST_SUITE_P(Methods, LinkageVsScipy,
                         testing::Values(TLinkageCase{"single", cmSingleLink, dmEuclid, false},
                                         TLinkageCase{"complete", cmCompleteLink, dmEuclid, false},
                                         TLinkageCase{"average", cmUpgma, dmEuclid, false},
                                         TLinkageCase{"weighted", cmAvgLink, dmEuclid, false},
                                         TLinkageCase{"ward", cmWard, dmEuclidSqr, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// Builds a matrix of one column with a row for each value. Mat is indexed [column][row] from 0,
// unlike GetVal and SetVal, which count from 1.
void PointsOnLine(TMatrix &m, const std::vector<double> &xs) {
  m.Resize(1, int(xs.size()));
  int r = 0;
  for (double x : xs) m.Mat[0][r++] = x;
}

TEST(HierarchicalClustering, ThreePointsGiveTheDendrogramPlaces) {
  TMatrix data;
  PointsOnLine(data, {0, 1, 5});
  TIntMatrix merges;
  TVector heights, positions;
  ASSERT_EQ(HierarchicalClustering(nullptr, &data, dmEuclid, cmSingleLink, 0, &merges, &heights,
                                   &positions, nullptr, nullptr),
            0);
  // Read by column: rows 1 and 2 merge into 4, then 4 and 3 merge into 5. Single linkage puts the
  // second height at 5 - 1 = 4, the nearer of the two gaps to the point 5.
  EXPECT_EQ(Columns(merges), (TInt2DArray{{1, 4}, {2, 3}, {4, 5}}));
  EXPECT_EQ(heights.GetVal(1), 1);
  EXPECT_EQ(heights.GetVal(2), 4);
  // The first three entries are the places of the rows, the next two those of the unions. A union
  // lies midway between its parts: (2 + 1) / 2 = 1.5 for cluster 4, then (1.5 + 3) / 2 = 2.25 for
  // cluster 5.
  const TDoubleArray expected = {2, 1, 3, 1.5, 2.25};
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(positions.GetVal(i), expected[i - 1]) << i;
}

TEST(HierarchicalClustering, TiesMergeTheFirstPairInRowOrder) {
  // Equal gaps everywhere: every step takes the lowest pair still open.
  TMatrix data;
  PointsOnLine(data, {0, 1, 2, 3});
  TIntMatrix merges;
  TVector heights, positions;
  HierarchicalClustering(nullptr, &data, dmEuclid, cmSingleLink, 0, &merges, &heights, &positions,
                         nullptr, nullptr);
  // Union 5 stands where row 2 stood, so in step 2 the pair (5, 3) comes before (3, 4), both at
  // distance 1. Union 6 then meets row 4.
  EXPECT_EQ(Columns(merges)[0], (TIntArray{1, 5, 6}));
  EXPECT_EQ(Columns(merges)[1], (TIntArray{2, 3, 4}));
}

TEST(HierarchicalClustering, UserDistanceAndProgressReports) {
  TMatrix data;
  PointsOnLine(data, {0, 10, 20});
  bool ownEventBack = false;
  // The matrix has its own distance event, which would make every distance 0. The event passed to
  // the call must take precedence, and the flag shows whether this one was called at all.
  data.OnCalcDistance = [&](QObject *, int, int, double &d) { ownEventBack = true, d = 0; };
  TIntMatrix merges;
  TVector heights, positions;
  std::vector<double> percents;
  const int rc = HierarchicalClustering(
      nullptr, &data, dmUserDef, cmCompleteLink, 0, &merges, &heights, &positions,
      [&](QObject *, double, double p) { percents.push_back(p); },
      [](QObject *, int r1, int r2, double &d) { d = r1 + r2 == 5 ? 1 : 7; });  // rows 2, 3 closest
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(merges.GetVal(1, 1), 2);
  EXPECT_EQ(merges.GetVal(2, 1), 3);
  // Complete linkage keeps the larger distance: row 1 is 7 from row 2 and 7 from row 3, so the
  // last merge is at 7.
  EXPECT_EQ(heights.GetVal(2), 7);
  // One report comes at the start and one for each of the two merges, as the step divided by the
  // number of rows, so the last report stays below 100.
  EXPECT_EQ(percents, (std::vector<double>{0, 1.0 / 3 * 100, 2.0 / 3 * 100}));
  EXPECT_FALSE(ownEventBack);
  // The matrix must get its own event back after the call, even though another one was used during
  // it.
  ASSERT_TRUE(data.OnCalcDistance);
}

TEST(HierarchicalClustering, AbortClearsTheOutputs) {
  // Equal gaps (the pair search) and gaps that all differ (single linkage's spanning tree).
  for (const std::vector<double> &xs : {std::vector<double>{0, 1, 5, 9}, {0, 1, 3, 7}}) {
    TMatrix data;
    PointsOnLine(data, xs);
    TIntMatrix merges;
    TVector heights, positions;
    // The callback lets the report at 0 percent pass and aborts at the first one above it, so the
    // run stops after merging has begun and there are partial results to clear.
    const int rc = HierarchicalClustering(
        nullptr, &data, dmEuclid, cmSingleLink, 0, &merges, &heights, &positions,
        [](QObject *, double, double p) { CalcAbort = p > 0; }, nullptr);
    // CalcAbort is global. It is reset before the checks so that a failing expectation cannot
    // leave the next calculation aborted.
    CalcAbort = false;
    EXPECT_EQ(rc, -1);
    // The outputs keep their size, n - 1 = 3 rows for four points, and hold zeros.
    for (const TIntArray &col : Columns(merges)) EXPECT_EQ(col, TIntArray(3, 0));
    EXPECT_EQ(heights.GetVal(1), 0);
    EXPECT_EQ(positions.GetVal(1), 0);
  }
}

TEST(HierarchicalClustering, AbortWhileTheDistancesAreComputedStopsBeforeTheFirstMerge) {
  // With one processor the distances would not go to threads, and the hook this test relies on to
  // abort would not be exercised in the intended phase.
  if (UsableProcessorCount() < 2) GTEST_SKIP() << "the distances need threads";
  // Enough rows that the distances are computed on threads while this one reports progress.
  TMatrix data;
  PointsOnLine(data, std::vector<double>(1500, 1.0));
  TIntMatrix merges;
  TVector heights, positions;
  std::vector<double> percents;
  const auto savedHook = OnCalcProgress;
  // The abort is raised from the global progress hook, not from the callback of the clustering,
  // because the hook is what reports while the distances are being computed.
  OnCalcProgress = [](double) { CalcAbort = true; };
  const int rc = HierarchicalClustering(
      nullptr, &data, dmEuclid, cmCompleteLink, 0, &merges, &heights, &positions,
      [&](QObject *, double, double p) { percents.push_back(p); }, nullptr);
  OnCalcProgress = savedHook;
  CalcAbort = false;
  EXPECT_EQ(rc, -1);
  // The single entry is the report at the start. A second one would mean that merging had begun
  // despite the abort.
  EXPECT_EQ(percents, std::vector<double>{0});
  for (const TIntArray &col : Columns(merges)) EXPECT_EQ(col, TIntArray(1499, 0));
  EXPECT_EQ(heights.GetVal(1), 0);
  EXPECT_EQ(positions.GetVal(1), 0);
}

TEST(HierarchicalClustering, FlexibleStrategyClampsAlpha) {
  // alpha 0.5 gives the mean of the two distances, like cmAvgLink.
  TMatrix data;
  PointsOnLine(data, {0, 1, 5, 9});
  TIntMatrix m1, m2;
  TVector h1, h2, p1, p2;
  // The 0.1 lies below the lower limit and is raised to 0.5. Both runs then give the heights 1, 4
  // and 6.5: rows 1 and 2 lie 4.5 from row 3 and 8.5 from row 4, and the mean of these is 6.5.
  HierarchicalClustering(nullptr, &data, dmEuclid, cmFlexLink, 0.1, &m1, &h1, &p1, nullptr,
                         nullptr);
  HierarchicalClustering(nullptr, &data, dmEuclid, cmAvgLink, 0, &m2, &h2, &p2, nullptr, nullptr);
  EXPECT_EQ(Columns(m1), Columns(m2));
  for (int s = 1; s <= 3; ++s) EXPECT_DOUBLE_EQ(h1.GetVal(s), h2.GetVal(s));
}

TEST(KMeans, MatchesSklearnFromTheFirstRows) {
  TMatrix data, centres;
  FillRowsFrom(data, ClusteringRef("kmeans_data"), 2);
  TIntVector memb, sizes;
  const double total = kMeansClustering(&data, 3, 0, &centres, &memb, &sizes);
  EXPECT_NEAR(total, ClusteringRef("kmeans_inertia")[0], 1e-9);
  const TDoubleArray labels = ClusteringRef("kmeans_labels");
  const TDoubleArray refCentres = ClusteringRef("kmeans_centres");
  // Cluster numbers differ between the two libraries, so labels are matched by use. The first row
  // of a label fixes its partner, and emplace leaves that pairing alone when later rows are
  // checked against it.
  std::map<int, int> ours;  // sklearn label -> our cluster
  for (int r = 0; r < data.NrOfRows(); ++r) {
    const auto [it, fresh] = ours.emplace(int(labels[r]), memb.GetVal(r + 1));
    EXPECT_EQ(it->second, memb.GetVal(r + 1)) << "row " << r + 1;
  }
  ASSERT_EQ(ours.size(), 3u);
  // The reference centres lie in one flat array, two coordinates for each sklearn label, so label
  // 2 starts at index 4.
  for (const auto &[label, k] : ours)
    for (int c = 0; c < 2; ++c)
      EXPECT_NEAR(centres.GetVal(c + 1, k), refCentres[2 * label + c], 1e-12);
  // Clusters are numbered by falling size, which is why their numbers need not follow the start
  // rows.
  EXPECT_GE(sizes.GetVal(1), sizes.GetVal(2));
  EXPECT_GE(sizes.GetVal(2), sizes.GetVal(3));
  EXPECT_EQ(sizes.GetVal(1) + sizes.GetVal(2) + sizes.GetVal(3), data.NrOfRows());
}

// Lloyd's passes written plainly: start rows 1..K, the first nearest centre, means in row order,
// until no object moves; 0-based clusters.
struct TPlainLloyd {
  std::vector<int> Memb;
  TDouble2DArray Centres;
  double Total = 0;
};
TPlainLloyd PlainLloyd(const TDouble2DArray &X, int K) {
  const size_t n = X.size(), p = X[0].size();
  const auto sqr = [p](const TDoubleArray &a, const TDoubleArray &b) {
    double s = 0;
    for (size_t c = 0; c < p; ++c) s += (a[c] - b[c]) * (a[c] - b[c]);
    return s;
  };
  TPlainLloyd r;
  r.Centres.assign(X.begin(), X.begin() + K);
  // No cluster has the number -1, so the first pass counts as a change for every object and the
  // means are computed at least once.
  r.Memb.assign(n, -1);
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t i = 0; i < n; ++i) {
      // The strict comparison keeps the lower cluster number when two centres are equally near.
      // The threaded routine must settle ties the same way for the memberships to agree.
      int best = 0;
      for (int k = 1; k < K; ++k)
        if (sqr(X[i], r.Centres[size_t(k)]) < sqr(X[i], r.Centres[size_t(best)])) best = k;
      changed |= best != r.Memb[i];
      r.Memb[i] = best;
    }
    // Leaving here keeps the centres of the previous update, which are already the means of this
    // unchanged membership.
    if (!changed) break;
    TDouble2DArray sums(size_t(K), TDoubleArray(p, 0.0));
    std::vector<int> sizes(size_t(K), 0);
    for (size_t i = 0; i < n; ++i) {
      for (size_t c = 0; c < p; ++c) sums[size_t(r.Memb[i])][c] += X[i][c];
      ++sizes[size_t(r.Memb[i])];
    }
    // A cluster without objects keeps its old centre here, whereas kMeansClustering moves it to
    // the origin. The two can be compared only on data where no cluster runs empty.
    for (int k = 0; k < K; ++k)
      if (sizes[size_t(k)] > 0)
        for (size_t c = 0; c < p; ++c)
          r.Centres[size_t(k)][c] = sums[size_t(k)][c] / sizes[size_t(k)];
  }
  // The squares are added in row order. The sum is rounded, and the test compares it for exact
  // equality, so the order of the additions matters.
  for (size_t i = 0; i < n; ++i) r.Total += sqr(X[i], r.Centres[size_t(r.Memb[i])]);
  return r;
}

TEST(KMeans, LargeDataOnThreadsEqualsPlainPasses) {
  // Whole numbers make many equal distances; the rows fill no whole number of vector blocks, and
  // there are enough of them to go to the threads.
  constexpr int n = 20011, p = 10, K = 5;
  // The seed fixes the generator, though the standard leaves the distribution's algorithm open.
  // This does no harm, as both calculations get the same numbers.
  std::mt19937 gen(78);
  std::uniform_int_distribution<int> u(0, 6);
  TDouble2DArray x(n, TDoubleArray(p));
  TMatrix data;
  data.Resize(p, n);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < p; ++c) data.SetVal(c + 1, r + 1, x[size_t(r)][size_t(c)] = u(gen));
  TMatrix centres;
  TIntVector memb, sizes;
  const double total = kMeansClustering(&data, K, 0, &centres, &memb, &sizes);
  const TPlainLloyd ref = PlainLloyd(x, K);
  EXPECT_EQ(total, ref.Total);
  std::map<int, int> ours;  // plain cluster -> ours
  for (int r = 0; r < n; ++r) {
    const auto [it, fresh] = ours.emplace(ref.Memb[size_t(r)], memb.GetVal(r + 1));
    ASSERT_EQ(it->second, memb.GetVal(r + 1)) << "row " << r + 1;
  }
  ASSERT_EQ(ours.size(), size_t(K));
  // Exact equality is fair for the centres: a column sum is a whole number of at most 6 * 20011 =
  // 120066, held exactly in a double, so both sides divide the same two numbers.
  for (const auto &[k, mine] : ours)
    for (int c = 0; c < p; ++c)
      EXPECT_EQ(centres.GetVal(c + 1, mine), ref.Centres[size_t(k)][size_t(c)]);
}

TEST(KMeans, OneClusterPerObjectEndsWithZeroTotal) {
  TMatrix data;
  PointsOnLine(data, {3, 1, 4, 10});
  TMatrix centres;
  TIntVector memb, sizes;
  // The progress counter is global and carries counts from earlier calculations, so the test looks
  // at the difference.
  const double before = CalcProgressCount;
  EXPECT_EQ(kMeansClustering(&data, 4, 0, &centres, &memb, &sizes), 0);
  // Two passes, then the two passes of the comb sort of the four equal sizes.
  EXPECT_EQ(CalcProgressCount - before, 4);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(sizes.GetVal(k), 1);
  // The centre is looked up through the membership, since the numbering of four equally large
  // clusters is not what is tested.
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(centres.GetVal(1, memb.GetVal(r)), data.GetVal(1, r));
}

TEST(KMeans, AnOldMembershipIsNotTakenAsTheAssignment) {
  // A membership of the right size that already matches the start centres must not stop the
  // passes before the centres are computed from the data.
  TMatrix data;
  PointsOnLine(data, {0, 1, 2, 10, 11, 12});
  TMatrix centres;
  TIntVector memb, sizes;
  memb.Resize(6);
  // The start centres are 0 and 1, and this membership is exactly what the first pass finds. The
  // means then become 0 and 7.2, the points 1 and 2 change sides, and the centres settle at 1 and
  // 11.
  for (int r = 1; r <= 6; ++r) memb.SetVal(r, r == 1 ? 1 : 2);
  kMeansClustering(&data, 2, 0, &centres, &memb, &sizes);
  EXPECT_EQ(sizes.GetVal(1), 3);
  EXPECT_EQ(sizes.GetVal(2), 3);
  EXPECT_EQ(centres.GetVal(1, memb.GetVal(1)), 1);
  EXPECT_EQ(centres.GetVal(1, memb.GetVal(6)), 11);
}

TEST(KMeans, AStartCentreThatWinsNothingMovesToTheOrigin) {
  // Rows 1 and 2 are equal: the second start centre gets no object in the first pass, becomes 0
  // and then takes the objects near 0.
  TMatrix data;
  PointsOnLine(data, {5, 5, 0, 1, 9, 10});
  TMatrix centres;
  TIntVector memb, sizes;
  kMeansClustering(&data, 2, 0, &centres, &memb, &sizes);
  // In the first pass all six points go to the first centre, whose mean is 5. Against 5 and 0 the
  // points 0 and 1 change over, leaving 5, 5, 9 and 10.
  EXPECT_EQ(sizes.GetVal(1), 4);
  EXPECT_EQ(sizes.GetVal(2), 2);
  EXPECT_EQ(memb.GetVal(3), memb.GetVal(4));
  EXPECT_NE(memb.GetVal(3), memb.GetVal(1));
}

TEST(KMeans, TooManyClustersRaises) {
  TMatrix data;
  PointsOnLine(data, {0, 1});
  TMatrix centres;
  TIntVector memb, sizes;
  try {
    kMeansClustering(&data, 3, 0, &centres, &memb, &sizes);
    // Reached only when the call returns without raising.
    FAIL();
  } catch (const EQKTMath2Error &e) {
    EXPECT_EQ(e.Message(),
              "kMeansClustering: number of clusters is greater than number of objects");
  }
}

TEST(KMeans, SeededStartsRepeat) {
  TMatrix data, c1, c2;
  FillRowsFrom(data, ClusteringRef("kmeans_data"), 2);
  TIntVector m1, m2, s1, s2;
  const double t1 = kMeansClusteringSeeded(&data, 3, 17, &c1, &m1, &s1);
  const double t2 = kMeansClusteringSeeded(&data, 3, 17, &c2, &m2, &s2);
  EXPECT_EQ(t1, t2);
  for (int r = 1; r <= data.NrOfRows(); ++r) EXPECT_EQ(m1.GetVal(r), m2.GetVal(r));
}

TEST(KMeans, EstimatedIterations) {
  // The estimate has a lower bound of 20, which is what such a small problem gets.
  EXPECT_EQ(EstimateKMeansIterations(10, 2, 2), 20);
  const double v = 0.18232 * std::sqrt(1e6 * 10) - 108 - 0.00092427 * 1e6 - 0.00017557 * 1e6 * 5 +
                   0.38775 * std::sqrt(1e6 * 5);
  // For these arguments v is about -467, so the bound of 20 decides here too.
  EXPECT_EQ(EstimateKMeansIterations(1000000, 10, 5), std::max(20, int(std::nearbyint(v))));
}

struct TAvgLinkCase {
  const char *name;
  std::vector<double> points;
  double centre1, centre2, meanDist;
};

class CalcAvgLinkCentersTest : public testing::TestWithParam<TAvgLinkCase> {};

TEST_P(CalcAvgLinkCentersTest, TwoCentres) {
  const TAvgLinkCase &c = GetParam();
  TMatrix data, centres;
  PointsOnLine(data, c.points);
  // A copy of the column, to show that merging works on its own storage and leaves the data as
  // they were.
  const TDoubleArray before = data.Mat[0];
  centres.Resize(1, 2);
  double meanDist = 0;
  // The rows are given as a range from 1 and the centres matrix is sized beforehand, one row for
  // each centre. With two centres the mean distance is simply the gap between them, as in 100 -
  // 5.75 = 94.25.
  CalcAvgLinkCenters(&data, 1, data.NrOfRows(), 2, &centres, meanDist);
  EXPECT_DOUBLE_EQ(centres.GetVal(1, 1), c.centre1);
  EXPECT_DOUBLE_EQ(centres.GetVal(1, 2), c.centre2);
  EXPECT_DOUBLE_EQ(meanDist, c.meanDist);
  EXPECT_EQ(data.Mat[0], before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalcAvgLinkCentersTest,
    testing::Values(
        // (0, 1) -> 0.5 of weight 2; (10, 12) -> 11; (0.5, 11) -> 5.75 of weight 4; 100 stays.
        TAvgLinkCase{"WeightedMeans", {0, 1, 10, 12, 100}, 5.75, 100, 94.25},
        // No distance cap: pairs far apart still merge.
        TAvgLinkCase{"WidelySpaced", {0, 1e6, 3e6}, 5e5, 3e6, 2.5e6}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
