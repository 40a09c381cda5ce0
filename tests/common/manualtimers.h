// Single-shot timers on a clock the test moves: while a TManualTimers lives, every timer the
// program makes runs on it, so a debounce is tested without waiting.
#pragma once

#include "foundation/singleshot.h"

#include <algorithm>
#include <memory>
#include <vector>

class TManualTimers {
 public:
  TManualTimers() : FClock(std::make_shared<TClock>()) {
    SetSingleShotFactory([clock = FClock] { return std::make_unique<TTimer>(clock); });
  }
  // Timers that outlive the clock stand still.
  ~TManualTimers() {
    SetSingleShotFactory(nullptr);
    for (TTimer *t : FClock->Timers) t->Active = false;
  }
  TManualTimers(const TManualTimers &) = delete;
  TManualTimers &operator=(const TManualTimers &) = delete;

  // Moves the clock on by Ms milliseconds; every timer whose countdown ends on the way runs, in
  // the order of its end.
  void Advance(int Ms) {
    const long long target = FClock->Now + Ms;
    for (;;) {
      TTimer *next = nullptr;
      for (TTimer *t : FClock->Timers)
        if (t->Active && t->Due <= target && (!next || t->Due < next->Due)) next = t;
      if (!next) break;
      FClock->Now = next->Due;
      next->Active = false;
      if (next->OnTimeout) next->OnTimeout();
    }
    FClock->Now = target;
  }

 private:
  struct TTimer;
  struct TClock {
    long long Now = 0;
    std::vector<TTimer *> Timers;
  };
  struct TTimer : TSingleShot {
    explicit TTimer(std::shared_ptr<TClock> Clock) : FClock(std::move(Clock)) {
      FClock->Timers.push_back(this);
    }
    ~TTimer() override {
      auto &all = FClock->Timers;
      all.erase(std::remove(all.begin(), all.end(), this), all.end());
    }
    void Start(int Ms) override {
      Active = true;
      Due = FClock->Now + Ms;
    }
    void Stop() override { Active = false; }
    bool IsActive() const override { return Active; }

    std::shared_ptr<TClock> FClock;
    bool Active = false;
    long long Due = 0;
  };
  std::shared_ptr<TClock> FClock;
};
