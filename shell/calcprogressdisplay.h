// The progress display of long computations: the percentage in the main window's status bar and
// on the meter of the progress window, with the Abort button kept usable.
#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

// StepsDone · 100 / ProgressTotal; 0 when no total is set.
double CalcProgressPercent(double StepsDone);
// The percentage with one decimal and " %", e.g. "25.0 %".
QString CalcProgressText(double StepsDone);

// Installed by the main window: shows the percentage and its text.
inline std::function<void(double Percent, const QString &Text)> OnShowCalcProgress;
// Installed by the main window: shows (true) or hides the progress window.
inline std::function<void(bool Visible)> OnShowCalcProgressWindow;

// The progress report of a computation. In the user-interface thread it shows the report, lets
// the event queue run once (so that Abort can be pressed) and turns a pressed Abort into
// AbortCalculation; from any other thread it posts the report and never runs the queue.
void ShowCalcProgress(double StepsDone);

// The progress display of one long computation while it lives: the percentage in the status bar
// and, with Window, the one progress window of the program (windows with a bar and an Abort
// button of their own go without). Displays made while another lives share the window, which
// hides when the last of them ends, whatever ended the work; when the last display ends the
// status bar's percentage becomes the idle "-", or, when the work was aborted (CalcAbort set at
// the end), says "MSG_calc_aborted".
class TCalcProgressDisplay {
 public:
  explicit TCalcProgressDisplay(bool Window = true);
  ~TCalcProgressDisplay();
  TCalcProgressDisplay(const TCalcProgressDisplay &) = delete;
  TCalcProgressDisplay &operator=(const TCalcProgressDisplay &) = delete;

 private:
  bool FWindow;
};

// While it lives, a timer of the user-interface thread shows every 50 ms the steps counted in
// CalcProgressCount since Start against Total, which the work may set from its own thread (no
// display while it is 0): for work on a worker, whose thread never runs the display.
class TCountedProgress {
 public:
  TCountedProgress(double Start, const std::atomic<double> &Total);
  ~TCountedProgress();
  TCountedProgress(const TCountedProgress &) = delete;
  TCountedProgress &operator=(const TCountedProgress &) = delete;

 private:
  std::unique_ptr<QTimer> FTick;
};

// While it lives, the reports of the long numeric routines go to ShowCalcProgress, counted from
// the moment it was made, against a total of Total steps, and the progress window is shown.
class TCalcProgressSession {
 public:
  explicit TCalcProgressSession(int Total);
  ~TCalcProgressSession();
  TCalcProgressSession(const TCalcProgressSession &) = delete;
  TCalcProgressSession &operator=(const TCalcProgressSession &) = delete;

 private:
  std::optional<TCalcProgressDisplay> FDisplay;
};
