// The Python bridge: a no-op round trip of 10^6 x 10 cells (target below 0.3 s), the start of a
// run on 100 x 10 cells (below 5 ms) and the abort of "while True: pass" (below 100 ms from the
// request to the end of the run); the time to stop by the progress window's Abort (the abort
// flag) of a script on 10^5 rows in a pure-Python loop, in time.sleep and in a loop of numpy
// calls, and of an AdaBoost fit of 10^5 rows (target below 0.5 s each).
#include "bench/benchapp.h"
#include "datatable/datatable.h"
#include "foundation/calcprogress.h"
#include "learning/adaboostcalc.h"
#include "scripting/python/pythonapi.h"
#include "scripting/python/pythonbridge.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/scriptservice.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include <benchmark/benchmark.h>

namespace {

const QString Head =
    QStringLiteral("import varelo as vr\nfrom varelo import *\nimport numpy as np\n");

bool PythonReady(benchmark::State &state) {
  BenchApp();
  static const bool ready = StartPythonEngine().Loaded;
  if (!ready) state.SkipWithError("the embedded interpreter did not start");
  return ready;
}

void FillTable(int Cols, int Rows) {
  TDataTable &t = CurrentDataTable();
  t.Resize(Cols, Rows);
  TDoubleArray column(static_cast<size_t>(Rows));
  for (int c = 1; c <= Cols; ++c) {
    for (int r = 0; r < Rows; ++r) column[size_t(r)] = c * 0.5 + r;
    t.CopyDataColumnFromArray(c, column);
  }
}

void PythonNoOpRoundTrip1e6x10(benchmark::State &state) {
  if (!PythonReady(state)) return;
  FillTable(10, 1000000);
  TDouble2DArray res = DataSetResultMatrix();
  QString error;
  for (auto _ : state)
    if (ExecutePyScript(Head, nullptr, false, {}, {}, {}, res, error) != 0)
      state.SkipWithError(error.toUtf8().constData());
}
BENCHMARK(PythonNoOpRoundTrip1e6x10)->Unit(benchmark::kMillisecond);

void PythonRunStart100x10(benchmark::State &state) {
  if (!PythonReady(state)) return;
  FillTable(10, 100);
  TDouble2DArray res = DataSetResultMatrix();
  QString error;
  for (auto _ : state)
    if (ExecutePyScript(QStringLiteral("pass"), nullptr, true, {}, {}, {}, res, error) != 0)
      state.SkipWithError(error.toUtf8().constData());
}
BENCHMARK(PythonRunStart100x10)->Unit(benchmark::kMillisecond);

void PythonAbortWhileTrue(benchmark::State &state) {
  if (!PythonReady(state)) return;
  FillTable(10, 100);
  TDouble2DArray res = DataSetResultMatrix();
  QString error;
  for (auto _ : state) {
    QElapsedTimer sinceAbort;
    QTimer::singleShot(20, [&sinceAbort] {
      sinceAbort.start();
      AbortPythonScript();
    });
    ExecutePyScript(QStringLiteral("while True: pass"), nullptr, true, {}, {}, {}, res, error);
    state.SetIterationTime(double(sinceAbort.nsecsElapsed()) * 1e-9);
  }
}
BENCHMARK(PythonAbortWhileTrue)->UseManualTime()->Unit(benchmark::kMillisecond);

// Runs Work with the abort flag set after 300 ms; the iteration's time is from then to the end.
// A fixed number of iterations: each takes 300 ms more than the time it measures.
// Work gives the run's error text, which must be Python's KeyboardInterrupt; the counter worst_ms
// is the longest of the iterations.
template <class F>
void TimeToStop(benchmark::State &state, F &&Work) {
  double worst = 0;
  for (auto _ : state) {
    QElapsedTimer sinceAbort;
    QTimer::singleShot(300, [&sinceAbort] {
      sinceAbort.start();
      CalcAbort = true;
    });
    const QString error = Work();
    CalcAbort = false;
    if (!error.startsWith(QStringLiteral("KeyboardInterrupt"))) {
      state.SkipWithError(("not aborted: " + error).toUtf8().constData());
      return;
    }
    const double seconds = double(sinceAbort.nsecsElapsed()) * 1e-9;
    worst = std::max(worst, seconds);
    state.SetIterationTime(seconds);
  }
  state.counters["worst_ms"] = worst * 1000;
}

void PythonStopByTheAbortFlag(benchmark::State &state, const char *Work) {
  if (!PythonReady(state)) return;
  FillTable(3, 100000);
  TDouble2DArray res = DataSetResultMatrix();
  QString error;
  const QString script =
      Head + QStringLiteral("import time\n_end = time.monotonic() + 60\n") + QLatin1String(Work);
  TimeToStop(state, [&] {
    ExecutePyScript(script, nullptr, false, {}, {}, {}, res, error);
    return error;
  });
}
BENCHMARK_CAPTURE(PythonStopByTheAbortFlag, Loop, "while time.monotonic() < _end: pass\n")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PythonStopByTheAbortFlag, Sleep, "time.sleep(60)\n")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PythonStopByTheAbortFlag, NumpyLoop,
                  "a = np.eye(50) * 2\nwhile time.monotonic() < _end: np.linalg.inv(a)\n")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// Inside the calculation of the AdaBoost window, whose trees stop between two of them.
void AdaBoostFitStopByTheAbortFlag1e5(benchmark::State &state) {
  if (!PythonReady(state)) return;
  FillTable(3, 100000);
  TDataTable &t = CurrentDataTable();
  for (int r = 1; r <= t.NrOfRows(); ++r)
    t.SetElem(3, r, std::fmod(t.Elem(1, r) * 0.37 + t.Elem(2, r) * 0.11, 2.0) > 1 ? 1 : 0);
  RegisterPythonScripting();
  const TAdaBoostInput in = CheckAdaBoostInput(t, {1, 2}, 3);
  const TAdaBoostData data = AdaBoostData(t, in);
  TAdaBoostResults r;
  QString error;
  CalculationRunning = true;
  TimeToStop(state, [&] {
    CalculateAdaBoost(r, ScriptService().AdaBoostClassifier, data, {200, 2, 1.0}, 2, true, error);
    return error;
  });
  CalculationRunning = false;
}
BENCHMARK(AdaBoostFitStopByTheAbortFlag1e5)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace
