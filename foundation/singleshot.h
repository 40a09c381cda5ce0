// Restartable single-shot timers behind an interface, so that a debounce runs on the event loop
// in the program and on a clock the test moves in tests.
#pragma once

#include <functional>
#include <memory>

class TSingleShot {
 public:
  virtual ~TSingleShot() = default;
  // (Re)starts the countdown of Ms milliseconds; OnTimeout runs once when it ends.
  virtual void Start(int Ms) = 0;
  virtual void Stop() = 0;
  virtual bool IsActive() const = 0;

  std::function<void()> OnTimeout;
};

using TSingleShotFactory = std::function<std::unique_ptr<TSingleShot>()>;

// A timer of the current factory: the event loop's (QTimer) unless a test put in its own.
std::unique_ptr<TSingleShot> NewSingleShot();
// An empty factory restores the event loop's timers. Timers made before keep running as they are.
void SetSingleShotFactory(TSingleShotFactory Factory);
