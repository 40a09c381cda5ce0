// The watch over a Python run: the poll of the abort flag and the run's own progress display.
#include "scripting/python/pythonrunwatch.h"

#include "foundation/calcprogress.h"
#include "shell/commdata.h"

TPythonRunWatch::TPythonRunWatch(std::function<void()> Interrupt)
    : FInterrupt(std::move(Interrupt)), FOwn(!CalculationRunning) {
  if (FOwn) {
    CalculationRunning = true;
    CalcAbort = false;
    AbortCalculation = false;
    FStatus.emplace(false);
    FLater.setSingleShot(true);
    QObject::connect(&FLater, &QTimer::timeout, [this] { FWindow.emplace(true); });
    FLater.start(WindowDelayMs);
  }
  // The timers fire while the run waits for the interpreter thread in an event loop.
  QObject::connect(&FPoll, &QTimer::timeout, [this] {
    if (!CalcAbort) return;
    FPoll.stop();
    FInterrupt();
  });
  FPoll.start(PollMs);
}

TPythonRunWatch::~TPythonRunWatch() {
  FWindow.reset();
  FStatus.reset();
  if (!FOwn) return;
  // An abort request belongs to this run only.
  CalcAbort = false;
  CalculationRunning = false;
}
