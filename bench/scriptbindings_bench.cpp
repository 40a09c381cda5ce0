// Bound TMatrix members from a script loop through the real run driver (line callback included):
// 10^6 reads of Elem, writes of Elem and calls of a traced member with the monitor off; the
// target is below 1 µs per call, loop included (counter ns_per_call).
#include "scripting/bindings/classtables.h"
#include "scripting/host/scriptrun.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

struct TQuietStatus : TScriptRunStatus {
  void PanelSizes(int &W, int &L, int &B) const override { W = 600, L = 100, B = 24; }
  void PlaceScriptBar(bool, const TScriptBarPlacement &) override {}
  void SetScriptBarPosition(int) override {}
  void SetMainBarPosition(int) override {}
  void ProcessEvents() override {}
};

constexpr int Calls = 1000000;

void RunLoop(benchmark::State &state, const char *statement) {
  AddScriptBindingsApi();
  TScriptOutput compiler, output;
  TQuietStatus status;
  TScriptRunner runner(compiler, output, status);
  const QStringList script{
      "var m: TMatrix; i: integer; x: double;",
      "begin",
      "  m := TMatrix.Create(nil);",
      "  m.Resize(3, 3);",
      QStringLiteral("  for i := 1 to %1 do %2;").arg(Calls).arg(QString::fromLatin1(statement)),
      "  m.Free;",
      "end."};
  double ns = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (runner.CompileAndExecuteScript(QString(), script, false) != srCompleted)
      state.SkipWithError("script failed");
    ns +=
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["ns_per_call"] = ns / (double(Calls) * double(state.iterations()));
}

void BoundElemRead(benchmark::State &state) {
  RunLoop(state, "x := m.Elem[2, 3]");
}
BENCHMARK(BoundElemRead)->Unit(benchmark::kMillisecond);

void BoundElemWrite(benchmark::State &state) {
  RunLoop(state, "m.Elem[2, 3] := i");
}
BENCHMARK(BoundElemWrite)->Unit(benchmark::kMillisecond);

void BoundTracedMemberMonitorOff(benchmark::State &state) {
  RunLoop(state, "x := m.Trace");
}
BENCHMARK(BoundTracedMemberMonitorOff)->Unit(benchmark::kMillisecond);

}  // namespace
