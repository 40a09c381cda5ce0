// A script adds 10^5 marks to a chartbook chart and shows it, through the real run driver; the
// target is below 0.5 s for the whole run (compile, loop, showing and painting the window).
#include "bench/benchapp.h"
#include "charts/deridi.h"
#include "scripting/bindings/classtables.h"
#include "scripting/chartbook/chartbindings.h"
#include "scripting/chartbook/frmchart.h"
#include "scripting/host/scriptrun.h"
#include "shell/windowregistry.h"

#include <benchmark/benchmark.h>

namespace {

// Times a whole script run that fills a chart, from compiling to painting. The runner gets a
// status object whose overrides do nothing or return fixed panel sizes, so no main window takes
// part. The chartbook form is looked up or created before the timed loop and serves all its
// iterations.
struct TQuietRunStatus : TScriptRunStatus {
  void PanelSizes(int &W, int &L, int &B) const override { W = 600, L = 100, B = 24; }
  void PlaceScriptBar(bool, const TScriptBarPlacement &) override {}
  void SetScriptBarPosition(int) override {}
  void SetMainBarPosition(int) override {}
  void ProcessEvents() override {}
};

void ChartbookMarks(benchmark::State &state) {
  BenchApp();
  AddScriptBindingsApi();
  RegisterScriptingWindows();
  // The benchmark library may call this function several times to settle the iteration count, so
  // an existing form is kept.
  if (!ProgramChartbook()) CreateRegisteredForm(QStringLiteral("TFrmChart"));
  TFrmChart &form = *ProgramChartbook();
  TScriptOutput compiler, output;
  TQuietRunStatus status;
  TScriptRunner runner(compiler, output, status);
  // The y value (i mod 97) / 97 stays between 0 and 96/97, below the 1 given to SetRange; i = 100
  // gives 3/97.
  const QStringList script{"var i: integer;",
                           "begin",
                           "  ChartBook.Configure(1, true, false, false, 200, 100);",
                           "  Chart1.Clear;",
                           "  Chart1.SetRange(1, 0, 0, 100000, 1);",
                           "  for i := 1 to 100000 do Chart1.MarkAt(i, (i mod 97) / 97, 2);",
                           "  Chart1.Update;",
                           "end."};
  for (auto _ : state) {
    if (runner.CompileAndExecuteScript(QString(), script, false) != srCompleted)
      state.SkipWithError("script failed");
    // repaint() paints at once instead of queueing, which keeps the painting inside the measured
    // time.
    form.repaint();
    QApplication::processEvents();
  }
  state.counters["marks"] = double(form.Page(1).DEridi->NumItems());
}
BENCHMARK(ChartbookMarks)->Unit(benchmark::kMillisecond);

}  // namespace
