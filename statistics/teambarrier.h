// A barrier for a fixed team of threads that meet thousands of times a second.
#pragma once

#include <atomic>

// Every member calls Wait; the last to arrive releases the others. A waiting member spins for a
// few microseconds, which covers the usual wait on a quiet machine, and then sleeps on the
// generation counter, so that on a loaded machine it gives its core to the member it waits for
// instead of taking the core from it.
class TTeamBarrier {
 public:
  explicit TTeamBarrier(int Members) : FMembers(Members) {}

  void Wait() {
    const unsigned generation = FGeneration.load();
    if (FArrived.fetch_add(1) == FMembers - 1) {
      FArrived.store(0);
      FGeneration.fetch_add(1);
      if (FSleepers.load() > 0) FGeneration.notify_all();
      return;
    }
    for (int i = 0; i < SpinRounds; ++i) {
      if (FGeneration.load(std::memory_order_acquire) != generation) return;
      __builtin_ia32_pause();
    }
    FSleepers.fetch_add(1);
    while (FGeneration.load() == generation) FGeneration.wait(generation);
    FSleepers.fetch_sub(1);
  }

 private:
  static constexpr int SpinRounds = 4000;

  const int FMembers;
  std::atomic<int> FArrived{0}, FSleepers{0};
  std::atomic<unsigned> FGeneration{0};
};
