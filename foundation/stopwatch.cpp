// The program-wide stopwatch on the steady clock.
#include "foundation/stopwatch.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point gStart = Clock::now();

}  // namespace

void StartStopwatch() {
  gStart = Clock::now();
}

double StopwatchSeconds() {
  return std::chrono::duration<double>(Clock::now() - gStart).count();
}
