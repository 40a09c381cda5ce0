/*
 * Sorts doubles and 32-bit integers in both directions against std::sort, and counts the passes
 * that the sort reports through the global OnCalcProgress hook. ProgressCounter occupies that hook
 * for the scope of one test.
 */
#include "foundation/combsort.h"

#include "foundation/calcprogress.h"
#include "foundation/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {
// Counts hook calls while alive.
struct ProgressCounter {
  int calls = 0;
  double lastCount = 0;
  ProgressCounter() {
    OnCalcProgress = [this](double count) {
      ++calls;
      lastCount = count;
    };
  }
  // The hook holds a pointer to this counter, so it must be cleared before the counter is gone.
  ~ProgressCounter() { OnCalcProgress = nullptr; }
};
}  // namespace

TEST(CombSort, ReportsOnePassAtATime) {
  ProgressCounter progress;
  // The global count may already be above zero, so the test compares differences.
  const double before = CalcProgressCount;
  std::vector<double> a{3, 1, 2};
  // 3 1 2 becomes 2 1 3 at gap 2 and 1 2 3 at gap 1; a last pass without swaps ends the sort.
  CombSortDoubles(a, true);
  EXPECT_EQ(a, (std::vector<double>{1, 2, 3}));
  // gap 2 (swap), gap 1 (swaps), gap 1 (none)
  EXPECT_EQ(progress.calls, 3);
  EXPECT_EQ(CalcProgressCount - before, 3.0);
  EXPECT_EQ(progress.lastCount, double(CalcProgressCount));
}

TEST(CombSort, ShortArraysMakeNoPass) {
  ProgressCounter progress;
  std::vector<double> one{4};
  CombSortDoubles(one, true);
  std::vector<int32_t> none;
  CombSortInts(none, false);
  EXPECT_EQ(progress.calls, 0);
  EXPECT_EQ(one, std::vector<double>{4});
}

TEST(CombSort, SortsBothWays) {
  SetRandSeed(3);
  for (int n : {2, 3, 10, 97, 1000}) {
    std::vector<double> d(n);
    std::vector<int32_t> ints(n);
    for (int i = 0; i < n; ++i) {
      d[i] = Random() * 100 - 50;
      // The narrow range makes the longer arrays hold many equal values.
      ints[i] = Random(20) - 10;
    }
    std::vector<double> up = d, down = d;
    std::vector<int32_t> iup = ints, idown = ints;
    CombSortDoubles(up, true);
    CombSortDoubles(down, false);
    CombSortInts(iup, true);
    CombSortInts(idown, false);
    std::sort(d.begin(), d.end());
    std::sort(ints.begin(), ints.end());
    EXPECT_EQ(up, d) << n;
    EXPECT_EQ(iup, ints) << n;
    std::reverse(d.begin(), d.end());
    std::reverse(ints.begin(), ints.end());
    EXPECT_EQ(down, d) << n;
    EXPECT_EQ(idown, ints) << n;
  }
}
