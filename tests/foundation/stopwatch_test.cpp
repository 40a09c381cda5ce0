// The stopwatch and the rate limiter on the monotonic clock.
#include "foundation/stopwatch.h"
#include "foundation/ratelimiter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(Stopwatch, RunsFromProgramStartAndRestarts) {
  EXPECT_GE(StopwatchSeconds(), 0.0);
  std::this_thread::sleep_for(20ms);
  const double sinceStart = StopwatchSeconds();
  EXPECT_GE(sinceStart, 0.02);
  StartStopwatch();
  const double afterRestart = StopwatchSeconds();
  EXPECT_GE(afterRestart, 0.0);
  EXPECT_LT(afterRestart, sinceStart);
}

// Each test runs in its own process, so this is the first call after start-up.
TEST(RateLimiter, FirstCallPassesThenWaitsForTheInterval) {
  EXPECT_TRUE(IntervalElapsed(1));
  EXPECT_FALSE(IntervalElapsed(1));
  EXPECT_FALSE(IntervalElapsed(-1));
  std::this_thread::sleep_for(20ms);
  EXPECT_TRUE(IntervalElapsed(-0.01));
  EXPECT_FALSE(IntervalElapsed(0.01));
}

}  // namespace
