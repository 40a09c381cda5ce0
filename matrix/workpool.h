// A pool of worker threads that share numbered jobs while the calling thread reports progress.
#pragma once

#include "foundation/calcprogress.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Workers take the next job index until none is left or the caller stops them; each finished job
// wakes the caller, who calls the progress hook every round (and, when asked, watches CalcAbort).
// The jobs must write disjoint data, so the results do not depend on the number of threads.
class TWorkPool {
 public:
  TWorkPool(int nJobs, std::function<void(int)> job) : FN(nJobs), FJob(std::move(job)) {}

  // False when aborted or when a job failed; every worker has ended when it returns.
  bool Run(int nThreads, bool watchAbort) {
    std::vector<std::jthread> workers;
    workers.reserve(nThreads);
    for (int t = 0; t < nThreads; ++t)
      workers.emplace_back([this, watchAbort] { Work(watchAbort); });
    bool aborted = false;
    std::unique_lock lock(FLock);
    for (;;) {
      lock.unlock();
      NotifyCalcProgress();
      aborted = watchAbort && CalcAbort.load();
      lock.lock();
      if (aborted || FFailed || FDone == FN) break;
      FWake.wait_for(lock, ProgressInterval);
    }
    FStop = true;
    lock.unlock();
    workers.clear();
    NotifyCalcProgress();
    return !aborted && !FFailed && FDone == FN;
  }

 private:
  // How often the waiting caller calls the progress hook while no job finishes.
  static constexpr std::chrono::milliseconds ProgressInterval{50};

  void Work(bool watchAbort) {
    for (;;) {
      if (FStop.load() || (watchAbort && CalcAbort.load())) return;
      const int i = FNext.fetch_add(1);
      if (i >= FN) return;
      bool ok = true;
      try {
        FJob(i);
      } catch (...) {
        ok = false;
      }
      {
        std::lock_guard guard(FLock);
        ++FDone;
        FFailed |= !ok;
      }
      FWake.notify_one();
      if (!ok) return;
    }
  }

  const int FN;
  const std::function<void(int)> FJob;
  std::atomic<int> FNext{0};
  std::atomic<bool> FStop{false};
  int FDone = 0;
  bool FFailed = false;
  std::mutex FLock;
  std::condition_variable FWake;
};
