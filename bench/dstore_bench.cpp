// DStore.Elem from a script through the real run driver: every cell of a 1000 x 1000 data table
// read, then written; the target is below 1 µs per cell, loops included (counter ns_per_cell).
#include "bench/quietstatus.h"
#include "datatable/datatable.h"
#include "scripting/bindings/classtables.h"
#include "scripting/host/scriptrun.h"
#include "shell/currentdataset.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// Runs a small script that applies one statement to each cell of a square table and reports the
// mean time per cell. RunOverCells registers the bindings and sizes the current data table before
// it builds and times the script; the two benchmarks differ only in the statement they pass.
constexpr int Side = 1000;

void RunOverCells(benchmark::State &state, const char *statement) {
  AddScriptBindingsApi();
  CurrentDataTable().Resize(Side, Side);
  TScriptOutput compiler, output;
  TQuietStatus status;
  TScriptRunner runner(compiler, output, status);
  // The first arg puts 1000 at both %1 places, the second puts the statement at %2.
  const QStringList script{"var i, j: integer; x: double;", "begin",
                           QStringLiteral("  for i := 1 to %1 do for j := 1 to %1 do %2;")
                               .arg(Side)
                               .arg(QString::fromLatin1(statement)),
                           "end."};
  double ns = 0;
  for (auto _ : state) {
    // The span covers compiling as well as running the script.
    const auto start = std::chrono::steady_clock::now();
    if (runner.CompileAndExecuteScript(QString(), script, false) != srCompleted)
      state.SkipWithError("script failed");
    ns +=
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  }
  // A round visits 10^6 cells, so 500 ms a round gives 500 ns per cell.
  state.counters["ns_per_cell"] = ns / (double(Side) * Side * double(state.iterations()));
  CurrentDataTable().Clear();
}

void DStoreElemRead(benchmark::State &state) {
  RunOverCells(state, "x := DStore.Elem[i, j]");
}
BENCHMARK(DStoreElemRead)->Unit(benchmark::kMillisecond);

void DStoreElemWrite(benchmark::State &state) {
  RunOverCells(state, "DStore.Elem[i, j] := i + j");
}
BENCHMARK(DStoreElemWrite)->Unit(benchmark::kMillisecond);

}  // namespace
