// The watch over one Python run on the user-interface thread: the program-wide abort flag (the
// progress window's Abort, a window's own abort button) interrupts the script, and a run that is
// a computation of its own shows the progress window once it has lasted half a second.
#pragma once

#include "shell/calcprogressdisplay.h"

#include <QTimer>

#include <functional>
#include <optional>

class TPythonRunWatch {
 public:
  static constexpr int PollMs = 20, WindowDelayMs = 500;

  // Interrupt stops the script; it is called once, at the first sight of CalcAbort. A run made
  // while no calculation runs (the editor, a VrloPascal script, a script button) is a calculation
  // of its own: it clears CalcAbort at its start and end and marks CalculationRunning meanwhile,
  // and its display's end says in the status bar whether it was aborted. A run inside another
  // calculation (an AdaBoost fit) leaves all that to it: a set flag stops the run at once.
  explicit TPythonRunWatch(std::function<void()> Interrupt);
  ~TPythonRunWatch();
  TPythonRunWatch(const TPythonRunWatch &) = delete;
  TPythonRunWatch &operator=(const TPythonRunWatch &) = delete;

 private:
  std::function<void()> FInterrupt;
  bool FOwn;
  QTimer FPoll, FLater;
  // The status bar's display for the whole run and the window's from WindowDelayMs on.
  std::optional<TCalcProgressDisplay> FStatus, FWindow;
};
