// Aborts in the tests of long work: the abort at a run's first progress report (of a window's bar
// or of the program's progress display), and a hook on the progress display.
#pragma once

#include "shell/calcprogressdisplay.h"
#include "tests/common/eventwait.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QObject>
#include <QProgressBar>
#include <QString>
#include <QTimer>

#include <functional>
#include <utility>

// Presses Abort at the first progress report of a run that is still going on, so the abort always
// lands in a run that has really begun, and again at every later report (a routine may clear the
// abort flag as it begins): Report is connected to the run's progress signal or called from its
// progress hook. How fast the run ends after the first press is a figure (stop_ms), not a check.
class TFirstReportAbort {
 public:
  TFirstReportAbort(std::function<bool()> Running, std::function<void()> Abort)
      : FRunning(std::move(Running)), FAbort(std::move(Abort)) {}

  void Report() {
    if (!FRunning()) return;
    if (!FSinceAbort.isValid()) FSinceAbort.start();
    FAbort();
  }
  // Start begins the run and returns when it has ended; run_ms and stop_ms are recorded.
  void Run(const std::function<void()> &Start) {
    QElapsedTimer run;
    run.start();
    Start();
    testing::Test::RecordProperty("run_ms", int(run.elapsed()));
    if (Aborted()) testing::Test::RecordProperty("stop_ms", int(FSinceAbort.elapsed()));
  }
  bool Aborted() const { return FSinceAbort.isValid(); }

 private:
  std::function<bool()> FRunning;
  std::function<void()> FAbort;
  QElapsedTimer FSinceAbort;
};

// While one lives, every report of the progress display (status bar percentage and text) goes on
// to Reported after the display has shown it.
class TProgressDisplayHook {
 public:
  explicit TProgressDisplayHook(std::function<void(double Percent)> Reported)
      : FShown(OnShowCalcProgress) {
    OnShowCalcProgress = [this, Reported = std::move(Reported)](double Percent,
                                                                const QString &Text) {
      if (FShown) FShown(Percent, Text);
      Reported(Percent);
    };
  }
  ~TProgressDisplayHook() { OnShowCalcProgress = FShown; }
  TProgressDisplayHook(const TProgressDisplayHook &) = delete;
  TProgressDisplayHook &operator=(const TProgressDisplayHook &) = delete;

 private:
  std::function<void(double, const QString &)> FShown;
};

// Start begins a run and returns when it has ended; Abort is pressed at the run's reports of the
// progress display while Running() says the run goes on, and, with AtFirstTurn, already at the
// first turn of the event loop that waits for the run's worker (for work whose first report comes
// late). Answers whether the abort came.
inline bool AbortAtFirstDisplayReport(std::function<bool()> Running, std::function<void()> Abort,
                                      const std::function<void()> &Start,
                                      bool AtFirstTurn = false) {
  TFirstReportAbort abort(std::move(Running), std::move(Abort));
  const TProgressDisplayHook hook([&abort](double) { abort.Report(); });
  QTimer firstTurn;  // gone with the run, whether it ever turned or not
  firstTurn.setSingleShot(true);
  QObject::connect(&firstTurn, &QTimer::timeout, [&abort] { abort.Report(); });
  if (AtFirstTurn) firstTurn.start(0);
  abort.Run(Start);
  return abort.Aborted();
}

// The same at the first value above 0 that Bar shows.
inline bool AbortWhenTheBarMoves(QProgressBar &Bar, std::function<bool()> Running,
                                 std::function<void()> Abort, const std::function<void()> &Start) {
  TFirstReportAbort abort(std::move(Running), std::move(Abort));
  const QMetaObject::Connection moved =
      QObject::connect(&Bar, &QProgressBar::valueChanged, [&abort](int Value) {
        if (Value > 0) abort.Report();
      });
  abort.Run(Start);
  QObject::disconnect(moved);
  return abort.Aborted();
}
