// A pool of worker threads that share numbered jobs while the calling thread reports progress.
#pragma once

#include "foundation/calcprogress.h"
#include "foundation/processors.h"
#include "matrix/workerthreads.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

// Threads for a pass over Cells cells split into Jobs jobs: one below a million cells, where
// threads cost more than they save, otherwise one per core up to eight and the jobs.
inline int PassThreads(int64_t Cells, int Jobs) {
  return Cells < 1'000'000
             ? 1
             : std::clamp(UsableProcessorCount(), 1, std::clamp(Jobs, 1, 8));
}

// The workers of every pool running now, and the most that ran at once since the last look.
inline std::atomic<int> PoolWorkersBusy{0}, PoolWorkersMost{0};
// The most pool workers that ran at once since the last call, which starts the count anew: what
// a computation really spread over.
inline int MostPoolWorkersBusy() {
  return PoolWorkersMost.exchange(PoolWorkersBusy.load());
}

// Runs Job(0 .. Jobs - 1) on up to NThreads threads, as steps of a computation that reports its
// own progress: the waiting caller reports none. On one thread the jobs run on the caller. False
// when a job failed.
inline bool RunQuietJobs(int Jobs, int NThreads, const std::function<void(int)> &Job);

// Workers take the next job index until none is left or the caller stops them, on threads kept
// for the purpose. The caller calls the progress hook every ProgressInterval (and, when asked,
// watches CalcAbort); the last worker to end or a failed job wakes it at once. Waking it after
// every job would cost a switch of threads per job.
// The jobs must write disjoint data, so the results do not depend on the number of threads.
class TWorkPool {
 public:
  TWorkPool(int nJobs, std::function<void(int)> job) : FN(nJobs), FJob(std::move(job)) {}

  // False when aborted or when a job failed; every worker has ended when it returns.
  bool Run(int nThreads, bool watchAbort) {
    std::unique_lock lock(FLock);
    FRunning = nThreads;
    lock.unlock();
    for (int t = 0; t < nThreads; ++t) {
      try {
        RunOnWorkerThread([this, watchAbort] {
          // Counted off before the pool hears of the end: the next pool's workers may start then.
          const int busy = ++PoolWorkersBusy;
          for (int most = PoolWorkersMost.load();
               busy > most && !PoolWorkersMost.compare_exchange_weak(most, busy);) {
          }
          Work(watchAbort);
          --PoolWorkersBusy;
          // Under the lock: once the count is 0, Run may return and the pool go.
          std::lock_guard guard(FLock);
          if (--FRunning == 0) FWake.notify_one();
        });
      } catch (...) {
        // No thread could be started: the ones running must end before the pool goes.
        lock.lock();
        FStop = true;
        FRunning -= nThreads - t;
        FWake.wait(lock, [this] { return FRunning == 0; });
        throw;
      }
    }
    bool aborted = false;
    lock.lock();
    for (;;) {
      lock.unlock();
      NotifyCalcProgress();
      aborted = watchAbort && CalcAbort.load();
      lock.lock();
      if (aborted || FFailed || FRunning == 0) break;
      FWake.wait_for(lock, ProgressInterval);
    }
    FStop = true;
    FWake.wait(lock, [this] { return FRunning == 0; });
    lock.unlock();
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
      std::lock_guard guard(FLock);
      ++FDone;
      if (!ok) {
        FFailed = true;
        FWake.notify_one();
        return;
      }
    }
  }

  const int FN;
  const std::function<void(int)> FJob;
  std::atomic<int> FNext{0};
  std::atomic<bool> FStop{false};
  int FDone = 0, FRunning = 0;
  bool FFailed = false;
  std::mutex FLock;
  std::condition_variable FWake;
};

inline bool RunQuietJobs(int Jobs, int NThreads, const std::function<void(int)> &Job) {
  if (Jobs <= 0) return true;
  if (NThreads <= 1 || Jobs == 1) {
    try {
      for (int i = 0; i < Jobs; ++i) Job(i);
    } catch (...) {
      return false;
    }
    return true;
  }
  const TQuietCalcProgress quiet;
  TWorkPool pool(Jobs, Job);
  return pool.Run(std::min(NThreads, Jobs), false);
}
