/*
 * Adds to a shared atomic counter and reports it through a hook, unless a guard object has
 * silenced the calling thread.
 */
#include "foundation/calcprogress.h"

std::atomic<double> CalcProgressCount{0.0};
std::function<void(double Count)> OnCalcProgress;
std::atomic<bool> CalcAbort{false};

void AdvanceCalcProgress(double amount) {
  CalcProgressCount.fetch_add(amount, std::memory_order_relaxed);
  NotifyCalcProgress();
}

namespace {
thread_local bool QuietThread = false;
}  // namespace

void NotifyCalcProgress() {
  if (!QuietThread && OnCalcProgress)
    OnCalcProgress(CalcProgressCount.load(std::memory_order_relaxed));
}

TQuietCalcProgress::TQuietCalcProgress() : FWasQuiet(QuietThread) {
  QuietThread = true;
}

TQuietCalcProgress::~TQuietCalcProgress() {
  // Restoring the earlier state instead of false lets guards nest.
  QuietThread = FWasQuiet;
}
