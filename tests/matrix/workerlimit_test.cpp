// Work that spreads over every processor spreads over those the process may use: under a narrow
// affinity mask no more workers run at once than the mask holds.
#include "foundation/processors.h"
#include "matrix/matrix.h"
#include "matrix/workpool.h"
#include "tests/common/narrowaffinity.h"

#include <gtest/gtest.h>

namespace {

TEST(WorkerLimit, AllThreadsMeansThoseOfTheAffinityMask) {
  const TNarrowAffinity two(2);
  if (two.Before() < 3) GTEST_SKIP() << "needs three processors to narrow the mask to two";
  ASSERT_TRUE(two.Ok());
  EXPECT_EQ(UsableProcessorCount(), 2);
  EXPECT_EQ(PassThreads(10'000'000, 100), 2);
  TMatrix m, square;
  m.Resize(400, 3000);
  for (int c = 1; c <= 400; ++c)
    for (int r = 1; r <= 3000; ++r) m.SetElem(c, r, (c * 7 + r * 13) % 101 - 50.0);
  MostPoolWorkersBusy();  // starts the count
  ASSERT_TRUE(m.Square(&square, 1.0));
  EXPECT_LE(MostPoolWorkersBusy(), 2);
}

}  // namespace
