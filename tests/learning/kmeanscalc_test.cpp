// The k-means window's calculations against scikit-learn's KMeans started from the routine's own
// start centres and numpy's distances (data/gen_kmeans.py), and the best of several starts.
#include "learning/kmeanscalc.h"

#include "datatable/datatable.h"
#include "foundation/random.h"
#include "matrix/matrix.h"
#include "tests/regression/regressionfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

// Runs k-means on the wine data and checks cluster sums, members, centres and centre distances
// against stored references, then checks the search over several starts. KMeansData turns the wine
// table into a matrix, KMeansRun clusters it from one seed, and KMeansOptimize keeps the best of
// several runs. Seeds come from one shared generator, so a test that repeats a search has to reset
// it with SetRandSeed first. The reference file is read once, on first use, and kept for later
// cases.
const QMap<QString, std::vector<double>> &KMeansRef() {
  static const QMap<QString, std::vector<double>> ref = ReadReference("kmeans_ref.txt");
  return ref;
}

std::vector<int> Constituents() {
  std::vector<int> c(13);
  std::iota(c.begin(), c.end(), 1);
  return c;
}

struct TCase {
  // Suffix of the reference keys: "raw_k3" selects inertia_raw_k3, labels_raw_k3, centers_raw_k3
  // and dist_raw_k3, so it has to agree with Standardize and K.
  const char *Tag;
  bool Standardize;
  int K;
};

class KMeansReference : public testing::TestWithParam<TCase> {};

TEST_P(KMeansReference, MatchesSklearnFromTheFirstRows) {
  const TCase &c = GetParam();
  TDataTable wine;
  ASSERT_TRUE(LoadWineWithCultivarOne(wine));
  const std::unique_ptr<TMatrix> data = KMeansData(wine, Constituents(), c.Standardize);
  // Seed 0 starts from rows 1..K, as sklearn's init does here.
  const TKMeansResult r = KMeansRun(*data, c.K, 0);
  const QString tag = QLatin1String(c.Tag);
  EXPECT_NEAR(r.SumSq, KMeansRef().value("inertia_" + tag)[0], 1e-9 * r.SumSq);
  const std::vector<double> labels = KMeansRef().value("labels_" + tag);
  ASSERT_EQ(r.Members.size(), labels.size());
  // Cluster numbers are compared without relabelling, which works because both sides start from
  // the same rows in the same order.
  for (size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(r.Members[i], int(labels[i])) << i;
  const std::vector<double> centers = KMeansRef().value("centers_" + tag);
  const std::vector<double> dist = KMeansRef().value("dist_" + tag);
  const TDouble2DArray table = KMeansDistanceTable(*data, r);
  ASSERT_EQ(int(r.Centers.size()), c.K);
  // Both references are flat, row by row: centre 1, variable 2 is at 1 * 13 + 2 = 15, and with K =
  // 3 the distance from centre 2 to centre 1 is at 2 * 3 + 1 = 7.
  for (int a = 0; a < c.K; ++a) {
    for (int v = 0; v < 13; ++v)
      EXPECT_NEAR(r.Centers[a][v], centers[a * 13 + v],
                  1e-9 * std::max(1.0, std::fabs(centers[a * 13 + v])));
    for (int b = 0; b < c.K; ++b)
      EXPECT_NEAR(table[a][b], dist[a * c.K + b], 1e-9 * std::max(1.0, dist[a * c.K + b]));
  }
  EXPECT_EQ(std::accumulate(r.Sizes.begin(), r.Sizes.end(), 0), 178);
}

INSTANTIATE_TEST_SUITE_P(Wine, KMeansReference,
                         testing::Values(TCase{"raw_k3", false, 3}, TCase{"raw_k5", false, 5},
                                         TCase{"std_k3", true, 3}, TCase{"std_k5", true, 5}));

TEST(KMeansOptimize, TriesRepeatsMinusOneStartsAndRepeatsTheBest) {
  TDataTable wine;
  ASSERT_TRUE(LoadWineWithCultivarOne(wine));
  const std::unique_ptr<TMatrix> data = KMeansData(wine, Constituents(), true);
  SetRandSeed(4711);
  std::vector<int> percents;
  const TKMeansResult best = KMeansOptimize(*data, 4, 5, {}, [&](int p) { percents.push_back(p); });
  EXPECT_EQ(best.Tries, 4);
  // Five repeats give four starts; the percents equal 100 * (i + 1) / 6 cut to whole numbers for i
  // = 1 to 4.
  EXPECT_EQ(percents, (std::vector<int>{33, 50, 66, 83}));
  // The same draws again: no start does better than the result.
  SetRandSeed(4711);
  for (int i = 0; i < 4; ++i) {
    const int seed = KMeansSeed();
    EXPECT_GE(KMeansRun(*data, 4, seed).SumSq, best.SumSq);
  }
  const TKMeansResult again = KMeansRun(*data, 4, best.Seed);
  EXPECT_EQ(again.Members, best.Members);
  EXPECT_EQ(again.SumSq, best.SumSq);
  int asked = 0;
  // The third question is the first answered with true, so two starts have counted by then.
  const TKMeansResult aborted = KMeansOptimize(*data, 4, 20, [&] { return ++asked > 2; });
  EXPECT_EQ(aborted.Tries, 2);
  // Aborted before any start: the seed drawn first is run.
  const TKMeansResult none = KMeansOptimize(*data, 4, 20, [] { return true; });
  EXPECT_EQ(none.Tries, 0);
  EXPECT_EQ(none.Members.size(), size_t(data->NrOfRows()));
  EXPECT_GT(none.SumSq, 0);
}

// The starts run side by side, yet seeds, result and the generator afterwards are those of the
// starts one after another.
TEST(KMeansOptimize, StartsSideBySideGiveTheStartsOneAfterAnother) {
  TDataTable wine;
  ASSERT_TRUE(LoadWineWithCultivarOne(wine));
  const std::unique_ptr<TMatrix> data = KMeansData(wine, Constituents(), true);
  constexpr int repeats = 12, k = 5;
  SetRandSeed(99);
  // This seed is drawn and dropped because KMeansOptimize also draws one before its starts, kept
  // for an abort before the first of them.
  KMeansSeed();
  TKMeansResult want;
  for (int i = 1; i < repeats; ++i) {
    TKMeansResult r = KMeansRun(*data, k, KMeansSeed());
    // The strict comparison keeps the earlier of two equal sums, so the seed check below also
    // fixes how ties are settled.
    if (i == 1 || r.SumSq < want.SumSq) want = std::move(r);
  }
  // The next draw shows where the generator stands after 1 + 11 seeds; a search drawing more or
  // fewer would shift it.
  const int nextDraw = Random(1000);
  SetRandSeed(99);
  const TKMeansResult got = KMeansOptimize(*data, k, repeats);
  EXPECT_EQ(Random(1000), nextDraw);
  EXPECT_EQ(got.Tries, repeats - 1);
  EXPECT_EQ(got.Seed, want.Seed);
  EXPECT_EQ(got.SumSq, want.SumSq);
  EXPECT_EQ(got.Members, want.Members);
  EXPECT_EQ(got.Sizes, want.Sizes);
  EXPECT_EQ(got.Centers, want.Centers);
}

TEST(KMeansRun, MoreClustersThanObjectsRaises) {
  TMatrix m;
  m.SetNrOfColumns(1);
  m.SetNrOfRows(2);
  // Seed 0 takes rows 1 to K as start centres, and a third row does not exist here.
  EXPECT_ANY_THROW(KMeansRun(m, 3, 0));
}

}  // namespace
