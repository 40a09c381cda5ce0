#include "foundation/calcprogress.h"

std::atomic<double> CalcProgressCount{0.0};
std::function<void(double Count)> OnCalcProgress;
std::atomic<bool> CalcAbort{false};

void AdvanceCalcProgress(double amount) {
  CalcProgressCount.fetch_add(amount, std::memory_order_relaxed);
  NotifyCalcProgress();
}

void NotifyCalcProgress() {
  if (OnCalcProgress)
    OnCalcProgress(CalcProgressCount.load(std::memory_order_relaxed));
}
