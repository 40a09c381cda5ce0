// Cost of calling a registered native routine from a VrloPascal loop: 10^6 calls per run, so a run
// of N milliseconds means N nanoseconds per call (target: under 1000).
#include "platform/pascal/psscript.h"

#include <benchmark/benchmark.h>

namespace {

const char *const NativeCalls =
    "var i: Integer; x: Double; begin x := 0; for i := 1 to 1000000 do x := Scale(x, i); end.";
const char *const EmptyLoop =
    "var i: Integer; x: Double; begin x := 0; for i := 1 to 1000000 do x := x + i; end.";

void RunWithNative(benchmark::State &state, const char *source) {
  TPSScript script;
  script.Script = QStringList{QString::fromLatin1(source)};
  script.OnCompile = [](TPSScript &s) {
    s.AddFunction("function Scale(x: double; n: integer): double;",
                  [](TPsCall &c) { c.SetReal(c.Real(0) * 0.5 + double(c.Int(1))); });
  };
  if (!script.Compile()) {
    state.SkipWithError("script does not compile");
    return;
  }
  for (auto _ : state) {
    if (!script.Execute()) state.SkipWithError("script failed");
  }
}

// 10^6 calls of a registered native; the loop's own cost is measured by the next benchmark
void PascalNativeCalls(benchmark::State &state) {
  RunWithNative(state, NativeCalls);
}
void PascalNativeLoopBaseline(benchmark::State &state) {
  RunWithNative(state, EmptyLoop);
}

BENCHMARK(PascalNativeCalls)->Unit(benchmark::kMillisecond);
BENCHMARK(PascalNativeLoopBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
