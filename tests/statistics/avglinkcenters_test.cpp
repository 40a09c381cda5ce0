// The average-linkage centre search against a scan of all pairs in row order (the order the
// search must keep): the same merges, ties and row replacement on data full of equal distances.
#include "foundation/calcprogress.h"
#include "foundation/random.h"
#include "statistics/clustering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Every merge joins the first closest pair in row order; the last active row takes the place of
// the second one.
void AllPairsCenters(const TMatrix &Data, int NumCenters, std::vector<std::vector<double>> &Rows,
                     double &MeanDist) {
  const int p = Data.NrOfColumns();
  // Rows holds one vector per observation, while Data.Mat is indexed by column first, so the copy
  // swaps the indexes.
  Rows.assign(size_t(Data.NrOfRows()), std::vector<double>(size_t(p)));
  for (int r = 0; r < Data.NrOfRows(); ++r)
    for (int c = 0; c < p; ++c) Rows[size_t(r)][size_t(c)] = Data.Mat[size_t(c)][size_t(r)];
  // Squared distances order the pairs just as true distances do, so the root is taken only for the
  // mean at the end.
  const auto dist = [&](int i, int j) {
    double s = 0;
    for (int c = 0; c < p; ++c) {
      const double d = Rows[size_t(i)][size_t(c)] - Rows[size_t(j)][size_t(c)];
      s += d * d;
    }
    return s;
  };
  // Each weight is the number of observations merged into that row.
  std::vector<double> w(Rows.size(), 1.0);
  int a = int(Rows.size());
  while (a > NumCenters) {
    int bi = -1, bj = -1;
    double best = std::numeric_limits<double>::infinity();
    // The strict comparison keeps the first of several equal pairs. For points 0, 1 and 2 on a
    // line, (0,1) and (1,2) are equally close, and (0,1) is merged.
    for (int i = 0; i < a; ++i)
      for (int j = i + 1; j < a; ++j)
        if (dist(i, j) < best) {
          best = dist(i, j);
          bi = i;
          bj = j;
        }
    // The new centre is the weighted mean: weight 2 at 1 and weight 1 at 4 give (2 + 4) / 3 = 2.
    for (int c = 0; c < p; ++c)
      Rows[size_t(bi)][size_t(c)] =
          (w[bi] * Rows[size_t(bi)][size_t(c)] + w[bj] * Rows[size_t(bj)][size_t(c)]) /
          (w[bi] + w[bj]);
    w[bi] += w[bj];
    // Row and weight must move together. If bj is already the last active row, both copies change
    // nothing.
    Rows[size_t(bj)] = Rows[size_t(a - 1)];
    w[bj] = w[a - 1];
    --a;
  }
  Rows.resize(size_t(a));
  MeanDist = 0;
  for (int k = 0; k < a; ++k) {
    // With a single centre this stays infinite, which is why the test compares the mean only for k
    // > 1.
    double nearest = std::numeric_limits<double>::infinity();
    for (int j = 0; j < a; ++j)
      if (j != k) nearest = std::min(nearest, dist(k, j));
    MeanDist += std::sqrt(nearest) / a;
  }
}

TEST(AvgLinkCenters, SameMergesAsTheScanOfAllPairsOnTiedData) {
  SetRandSeed(80);
  for (const int grid : {2, 3, 7}) {
    TMatrix data;
    data.Resize(3, 60);
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 60; ++r) data.Mat[c][r] = std::floor(Random() * grid);
    for (const int k : {1, 5, 17, 59}) {
      std::vector<std::vector<double>> want;
      double wantMean = 0;
      AllPairsCenters(data, k, want, wantMean);
      TMatrix centres;
      centres.Resize(3, k);
      double mean = 0;
      CalcAvgLinkCenters(&data, 1, 60, k, &centres, mean);
      // The comparison is exact, so a different choice among tied pairs or another row order shows
      // up at once.
      for (int h = 0; h < k; ++h)
        for (int c = 0; c < 3; ++c)
          ASSERT_EQ(centres.Mat[c][h], want[size_t(h)][size_t(c)])
              << "grid " << grid << ", " << k << " centres, centre " << h;
      if (k > 1) {
        EXPECT_NEAR(mean, wantMean, 1e-12) << grid << " " << k;
      }
    }
  }
}

TEST(AvgLinkCenters, CountsOneStepPerMergeAndStopsOnAbort) {
  TMatrix data, centres;
  data.Resize(2, 30);
  for (int r = 0; r < 30; ++r) data.Mat[0][r] = data.Mat[1][r] = r * r;
  centres.Resize(2, 4);
  double mean = 0;
  // The counter is cumulative, so only differences count: going from 30 rows to 4 centres takes 26
  // merges.
  const double before = CalcProgressCount.load();
  CalcAvgLinkCenters(&data, 1, 30, 4, &centres, mean);
  EXPECT_EQ(CalcProgressCount.load() - before, 26);
  CalcAbort = true;
  const double atAbort = CalcProgressCount.load();
  CalcAvgLinkCenters(&data, 1, 30, 4, &centres, mean);
  // The flag is global and would stop later searches if it stayed set.
  CalcAbort = false;
  EXPECT_EQ(CalcProgressCount.load(), atAbort);
}

}  // namespace
