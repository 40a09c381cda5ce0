#include "matrix/workpool.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VARELO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARELO_ASAN 1
#endif
#endif

namespace {

// Every job once, whatever the thread count, also for pools started inside a job (the kept
// threads are busy then, so the inner pool needs threads of its own).
TEST(WorkPool, EveryJobRunsOnceAlsoInNestedPools) {
  for (int threads : {1, 3, 8}) {
    std::vector<std::atomic<int>> runs(40);
    TWorkPool outer(8, [&](int i) {
      TWorkPool inner(5, [&](int j) { ++runs[size_t(5 * i + j)]; });
      EXPECT_TRUE(inner.Run(threads, false));
    });
    EXPECT_TRUE(outer.Run(threads, false));
    for (size_t k = 0; k < runs.size(); ++k) EXPECT_EQ(runs[k].load(), 1) << threads << " " << k;
  }
}

TEST(WorkPool, AFailedJobFailsTheRun) {
  TWorkPool pool(20, [](int i) {
    if (i == 7) throw 1;
  });
  EXPECT_FALSE(pool.Run(4, false));
}

// A forked child has none of the parent's kept threads: its pools must still run (a hang here is
// ended by the alarm and fails the test).
TEST(WorkPool, RunsInAForkedChild) {
#ifdef VARELO_ASAN
  // AddressSanitizer's allocator (clang 14) is not made safe for fork: a parent thread that
  // allocates as the process forks leaves its lock taken in the child, whose first malloc hangs.
  GTEST_SKIP() << "fork under AddressSanitizer";
#endif
  TWorkPool warm(16, [](int) {});
  ASSERT_TRUE(warm.Run(4, false));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(20);
    std::atomic<int> done{0};
    TWorkPool pool(16, [&](int) { ++done; });
    _exit(pool.Run(4, false) && done == 16 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
