// A team of helper threads that share the numbered jobs of the steps a leading thread runs one
// after another, thousands of times a second.
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

// The thread that makes the team leads it: Share publishes a step's jobs, runs them itself
// beside whichever helpers are free, and returns once all are done. A helper waits for the
// next step spinning briefly, then yielding its core, then asleep; a helper that is late or
// not running at all holds nothing up, since the jobs go to whoever comes. The jobs of one step
// must write disjoint data, so the results do not depend on who ran them.
// The cores of the process's own that run nothing at this moment (from the kernel's count of
// running threads on them, the caller's included), 0 when it cannot be read. A team of more helpers than that would wait for
// helpers that wait for a core.
int IdleCores();

class TJobTeam {
 public:
  // Up to Helpers threads besides the leader (fewer when no more can be started).
  explicit TJobTeam(int Helpers);
  ~TJobTeam();
  TJobTeam(const TJobTeam &) = delete;
  TJobTeam &operator=(const TJobTeam &) = delete;

  // Jobs: fewer than 2^20. Steps too short to gain from sharing (Alone) run on the leader.
  template <class Job>
  void Share(int Jobs, Job &&job, bool Alone = false) {
    if (Alone)
      for (int i = 0; i < Jobs; ++i) job(i);
    else
      Publish(Jobs, &job, [](void *f, int i) { (*static_cast<Job *>(f))(i); });
  }

 private:
  using TCall = void (*)(void *, int);

  void Publish(int Jobs, void *Context, TCall Call);
  // Runs jobs of the step Step until none is left; false when that step is over.
  bool RunJobs(uint32_t Step);
  void Help();

  // The step's number (bits 40 ..), its number of jobs (bits 20 .. 39) and the next job's index.
  // The counters that change with every job or step lie on cache lines of their own.
  alignas(64) std::atomic<uint64_t> FNext{0};
  alignas(64) std::atomic<int> FDone{0};
  alignas(64) std::atomic<uint32_t> FGeneration{0};
  alignas(64) std::atomic<int> FSleepers{0}, FRunning{0};
  std::atomic<bool> FStop{false};
  void *FContext = nullptr;
  TCall FCall = nullptr;
};
