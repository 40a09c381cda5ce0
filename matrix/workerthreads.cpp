#include "matrix/workerthreads.h"

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

class TWorkerThreads {
 public:
  void Post(std::function<void()> Task) {
    std::lock_guard guard(FLock);
    FTasks.push_back(std::move(Task));
    // Every idle thread not yet woken takes one queued task.
    if (FIdle >= static_cast<int>(FTasks.size()))
      FWake.notify_one();
    else
      std::thread([this] { Serve(); }).detach();
  }

 private:
  void Serve() {
    std::unique_lock lock(FLock);
    for (;;) {
      while (FTasks.empty()) {
        ++FIdle;
        FWake.wait(lock);
        --FIdle;
      }
      std::function<void()> task = std::move(FTasks.front());
      FTasks.pop_front();
      lock.unlock();
      task();
      task = nullptr;
      lock.lock();
    }
  }

  std::mutex FLock;
  std::condition_variable FWake;
  std::deque<std::function<void()>> FTasks;
  int FIdle = 0;
};

// Never destroyed: idle threads still wait on it while the program ends. A forked child (a
// script's process pool) has none of the threads, so it starts over with a set of its own.
std::atomic<TWorkerThreads *> Kept{nullptr};

TWorkerThreads &Threads() {
  static const bool once = [] {
    Kept = new TWorkerThreads;
    pthread_atfork(nullptr, nullptr, [] { Kept = new TWorkerThreads; });
    return true;
  }();
  (void)once;
  return *Kept.load();
}

}  // namespace

void RunOnWorkerThread(std::function<void()> Task) {
  Threads().Post(std::move(Task));
}
