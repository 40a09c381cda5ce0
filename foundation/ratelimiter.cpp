// The rate limiter on the steady clock.
#include "foundation/ratelimiter.h"

#include <chrono>
#include <cmath>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;

// Time of the last true answer; none before the first call.
std::optional<Clock::time_point> gLastElapsed;

}  // namespace

bool IntervalElapsed(double Seconds) {
  const Clock::time_point now = Clock::now();
  if (gLastElapsed &&
      std::abs(Seconds) >= std::chrono::duration<double>(now - *gLastElapsed).count())
    return false;
  gLastElapsed = now;
  return true;
}
