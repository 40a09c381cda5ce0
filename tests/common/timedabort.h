// The time a long run takes to end after its Abort, for the abort tests of the windows.
#pragma once

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

// Start begins the run and returns when it has ended; AfterMs later (on Context's thread)
// Abort is pressed unless Running() says the run is over. Records run_ms and stop_ms, expects
// the run to end within 5 s of the abort (a generous bound: the figure is stop_ms) and answers
// whether the abort came.
inline bool TimedAbort(QObject *Context, int AfterMs, const std::function<bool()> &Running,
                       const std::function<void()> &Abort, const std::function<void()> &Start) {
  QElapsedTimer sinceAbort;
  QTimer::singleShot(AfterMs, Context, [&] {
    if (!Running()) return;
    sinceAbort.start();
    Abort();
  });
  QElapsedTimer run;
  run.start();
  Start();
  testing::Test::RecordProperty("run_ms", int(run.elapsed()));
  if (!sinceAbort.isValid()) return false;
  testing::Test::RecordProperty("stop_ms", int(sinceAbort.elapsed()));
  EXPECT_LT(sinceAbort.elapsed(), 5000);
  return true;
}
