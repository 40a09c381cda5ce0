// Lets at most one repaint through per interval of a clock, however often it is asked; safe to
// ask from any thread, never blocks.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>

class TRepaintThrottle {
 public:
  using TClock = std::function<int64_t()>;  // milliseconds, never decreasing

  // The default clock is the steady clock of the machine.
  explicit TRepaintThrottle(int64_t IntervalMs = 50, TClock Clock = {});

  // True when the interval has passed since the last true answer (the first call is true).
  bool Due();
  void Reset() { FLast.store(Never); }
  void SetClock(TClock Clock) { FClock = std::move(Clock); }

 private:
  static constexpr int64_t Never = std::numeric_limits<int64_t>::min();
  int64_t FInterval;
  TClock FClock;
  std::atomic<int64_t> FLast{Never};
};
