// The team's steps: publication through one counter, and the helpers' three ways of waiting.
#include "statistics/jobteam.h"

#include "foundation/processors.h"
#include "matrix/workerthreads.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

namespace {

// A helper spins this long for the next step, which on a quiet machine follows within
// microseconds, then yields its core for YieldTime, then sleeps.
constexpr std::chrono::microseconds SpinTime{20}, YieldTime{200};

constexpr int CountShift = 20, StepShift = 40;
constexpr uint64_t IndexMask = (uint64_t(1) << CountShift) - 1;
constexpr uint32_t StepMask = (uint32_t(1) << (64 - StepShift)) - 1;

}  // namespace

int IdleCores() {
  const int running = RunningThreadsOnOwnProcessors();
  return running > 0 ? std::max(0, UsableProcessorCount() - running) : 0;
}

TJobTeam::TJobTeam(int Helpers) {
  for (int h = 0; h < Helpers; ++h) {
    FRunning.fetch_add(1);
    try {
      RunOnWorkerThread([this] { Help(); });
    } catch (...) {
      FRunning.fetch_sub(1);
      break;
    }
  }
}

TJobTeam::~TJobTeam() {
  FStop.store(true);
  FGeneration.fetch_add(1);
  FGeneration.notify_all();
  while (FRunning.load() > 0) sched_yield();
}

void TJobTeam::Publish(int Jobs, void *Context, TCall Call) {
  const uint32_t step = (uint32_t(FNext.load() >> StepShift) + 1) & StepMask;
  FContext = Context;
  FCall = Call;
  FDone.store(0);
  FNext.store(uint64_t(step) << StepShift | uint64_t(Jobs) << CountShift);
  FGeneration.fetch_add(1);
  if (FSleepers.load() > 0) FGeneration.notify_all();
  RunJobs(step);
  for (int spins = 0; FDone.load(std::memory_order_acquire) < Jobs; ++spins)
    if (spins < 2000)
      __builtin_ia32_pause();
    else
      sched_yield();
}

bool TJobTeam::RunJobs(uint32_t Step) {
  uint64_t next = FNext.load();
  for (;;) {
    if (uint32_t(next >> StepShift) != Step) return false;
    const int index = int(next & IndexMask), jobs = int((next >> CountShift) & IndexMask);
    if (index >= jobs) return true;
    if (!FNext.compare_exchange_weak(next, next + 1)) continue;
    // The leader keeps the step's job while one of its jobs is not done.
    FCall(FContext, index);
    FDone.fetch_add(1, std::memory_order_release);
    next = FNext.load();
  }
}

void TJobTeam::Help() {
  uint32_t seen = 0;
  for (;;) {
    const auto start = std::chrono::steady_clock::now();
    uint32_t generation = FGeneration.load();
    for (int spins = 0; generation == seen; ++spins, generation = FGeneration.load()) {
      if (spins % 64 != 63) {
        __builtin_ia32_pause();
        continue;
      }
      const auto waited = std::chrono::steady_clock::now() - start;
      if (waited < SpinTime) continue;
      if (waited < SpinTime + YieldTime) {
        sched_yield();
        continue;
      }
      FSleepers.fetch_add(1);
      FGeneration.wait(seen);
      FSleepers.fetch_sub(1);
    }
    seen = generation;
    if (FStop.load()) break;
    RunJobs(uint32_t(FNext.load() >> StepShift));
  }
  FRunning.fetch_sub(1);
}
