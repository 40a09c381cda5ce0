// The repaint throttle of progress displays.
#include "controls/repaintthrottle.h"

#include <chrono>

TRepaintThrottle::TRepaintThrottle(int64_t IntervalMs, TClock Clock)
    : FInterval(IntervalMs), FClock(std::move(Clock)) {
  if (!FClock)
    FClock = [] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::steady_clock::now().time_since_epoch())
          .count();
    };
}

bool TRepaintThrottle::Due() {
  const int64_t now = FClock();
  int64_t last = FLast.load();
  if (last != Never && now - last < FInterval) return false;
  // Of several threads asking at once only one wins the interval.
  return FLast.compare_exchange_strong(last, now);
}
