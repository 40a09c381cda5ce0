// Progress steps of the long open-array computations with a rate-limited progress hook.
#pragma once

#include <chrono>

namespace openarrays {

// Every Step adds 1 to CalcProgressCount; OnCalcProgress is called on the first step, then at most
// once per interval, and by Finish when steps were counted since the last call. Steps report
// whether CalcAbort is set, so a caller can stop at that step.
class TThrottledProgress {
 public:
  bool Step();
  void Finish();

 private:
  static constexpr std::chrono::milliseconds FInterval{50};
  std::chrono::steady_clock::time_point FLastCall{};
  bool FCalled = false;
  bool FPending = false;
};

}  // namespace openarrays
