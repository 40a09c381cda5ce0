// The processors the process may use: the control group's quota texts, and the affinity mask.
#include "foundation/processors.h"

#include "tests/common/narrowaffinity.h"

#include <gtest/gtest.h>

#include <string>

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

// The state and the last processor of a thread from its stat line, whatever its command's name.
TEST(Processors, ThreadStatLines) {
  const std::string tail =
      " 31234 31234 29188 0 -1 4194304 99 0 0 0 0 0 0 0 20 0 1 0 2139657 3133440 395 "
      "18446744073709551615 93872364814336 93872364834217 140725514161136 0 0 0 0 0 0 0 0 0 17 13 "
      "0 0 0 0 0";
  const struct {
    std::string Line;
    bool Read;
    char State;
    int Processor;
  } lines[] = {
      {"31236 (cat) R" + tail, true, 'R', 13},
      {"7 (Web Content) S" + tail, true, 'S', 13},
      {"8 (a) (b) ) R" + tail, true, 'R', 13},
      {"9 (short) R 1 2 3", false, 0, 0},
      {"no name R" + tail, false, 0, 0},
      {"10 (x) RS" + tail, false, 0, 0},
      {"", false, 0, 0},
  };
  for (const auto &c : lines) {
    char state = 0;
    int processor = -1;
    ASSERT_EQ(ThreadStateAndProcessor(c.Line, state, processor), c.Read) << c.Line;
    if (!c.Read) continue;
    EXPECT_EQ(state, c.State) << c.Line;
    EXPECT_EQ(processor, c.Processor) << c.Line;
  }
}

// Under a mask of one processor, at most the threads on it are counted, this one included.
TEST(Processors, RunningThreadsOnANarrowMask) {
  EXPECT_GE(RunningThreadsOnOwnProcessors(), 1);
  int running = 0;
  {
    const TNarrowAffinity one(1);
    ASSERT_TRUE(one.Ok());
    running = RunningThreadsOnOwnProcessors();
  }
  EXPECT_GE(running, 1);
}

// A narrower affinity mask is seen at once; the count never exceeds the mask.
TEST(Processors, FollowTheAffinityMask) {
  const int before = UsableProcessorCount();
  EXPECT_GE(before, 1);
  {
    const TNarrowAffinity one(1);
    ASSERT_TRUE(one.Ok());
    EXPECT_LE(before, one.Before());
    EXPECT_EQ(UsableProcessorCount(), 1);
  }
  EXPECT_EQ(UsableProcessorCount(), before);
}

}  // namespace
