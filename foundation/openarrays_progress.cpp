/*
 * Counts the steps of long computations, passes them to the hook at a limited rate and reports
 * aborts.
 */
#include "foundation/openarrays_progress.h"

#include "foundation/calcprogress.h"

namespace openarrays {

bool TThrottledProgress::Step() {
  CalcProgressCount.fetch_add(1.0, std::memory_order_relaxed);
  FPending = true;
  if (OnCalcProgress) {
    const auto now = std::chrono::steady_clock::now();
    if (!FCalled || now - FLastCall >= FInterval) {
      FCalled = true;
      FLastCall = now;
      FPending = false;
      NotifyCalcProgress();
    }
  }
  return CalcAbort.load(std::memory_order_relaxed);
}

void TThrottledProgress::Finish() {
  // FCalled stays false until a step has reached the hook, so nothing is notified before.
  if (FPending && FCalled) NotifyCalcProgress();
  FPending = false;
}

}  // namespace openarrays
