// Progress counter, progress hook and abort flag shared by every long computation.
#pragma once

#include <atomic>
#include <functional>

// Grows for the whole run, never reset; a progress display reads it relative to its start value.
// Worker threads may add to it (it is atomic) but never call the hook.
extern std::atomic<double> CalcProgressCount;

// Called in the computing thread with the new count after an increase; empty when no display is
// open.
extern std::function<void(double Count)> OnCalcProgress;

// Set by the abort button; long routines that watch it stop at their next step and report failure.
extern std::atomic<bool> CalcAbort;

// Adds amount to the counter and calls the hook. Caller's (user-interface) thread only.
void AdvanceCalcProgress(double amount = 1.0);

// Calls the hook with the current count, e.g. after worker threads have added to it; nothing on a
// thread where a TQuietCalcProgress lives.
void NotifyCalcProgress();

// While one lives on a thread, the steps of the routines it runs only add to the counter and never
// call the hook: for worker threads of a routine that reports its progress itself.
class TQuietCalcProgress {
 public:
  TQuietCalcProgress();
  ~TQuietCalcProgress();
  TQuietCalcProgress(const TQuietCalcProgress &) = delete;
  TQuietCalcProgress &operator=(const TQuietCalcProgress &) = delete;

 private:
  bool FWasQuiet;
};
