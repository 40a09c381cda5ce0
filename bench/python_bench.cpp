// The Python bridge: a no-op round trip of 10^6 x 10 cells (target below 0.3 s), the start of a
// run on 100 x 10 cells (below 5 ms) and the abort of "while True: pass" (below 100 ms from the
// request to the end of the run).
#include "bench/benchapp.h"
#include "datatable/datatable.h"
#include "scripting/python/pythonbridge.h"
#include "shell/currentdataset.h"

#include <QElapsedTimer>
#include <QTimer>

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

}  // namespace
