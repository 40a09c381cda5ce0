// The processors the process may use: the control group's quota texts, and the affinity mask.
#include "foundation/processors.h"

#include <sched.h>

#include <gtest/gtest.h>

namespace {

TEST(Processors, QuotaTextsGiveWholeProcessorsRoundedUp) {
  const struct {
    const char *Text;
    int Processors;  // 0: no limit
  } cpuMax[] = {
      {"max 100000\n", 0},  {"150000 100000\n", 2}, {"50000 100000", 1}, {"400000 100000\n", 4},
      {"100000 100000", 1}, {"", 0},                {"garbage", 0},     {"0 100000", 0},
      {"1 0", 0},           {"-5 100000", 0},
  };
  for (const auto &c : cpuMax) EXPECT_EQ(CpuMaxProcessors(c.Text), c.Processors) << c.Text;
  const struct {
    const char *Quota, *Period;
    int Processors;
  } cfs[] = {
      {"-1\n", "100000\n", 0}, {"250000\n", "100000\n", 3}, {"", "", 0}, {"20000", "100000", 1}};
  for (const auto &c : cfs)
    EXPECT_EQ(CfsQuotaProcessors(c.Quota, c.Period), c.Processors) << c.Quota;
  EXPECT_EQ(ProcessorLimit(15, {0, 7, 0}), 7);
  EXPECT_EQ(ProcessorLimit(4, {0, 7}), 4);
  EXPECT_EQ(ProcessorLimit(0, {}), 1);
  EXPECT_EQ(ProcessorLimit(15, {2, 3}), 2);
}

// A narrower affinity mask is seen at once; the count never exceeds the mask.
TEST(Processors, FollowTheAffinityMask) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  const int before = UsableProcessorCount();
  EXPECT_LE(before, CPU_COUNT(&all));
  EXPECT_GE(before, 1);
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(UsableProcessorCount(), 1);
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(UsableProcessorCount(), before);
}

}  // namespace
