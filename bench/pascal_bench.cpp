// VrloPascal engine speed: integer and real loops of 10^7 steps, 10^6 calls, a 10^6-character
// string. bench/pascal_bench.py runs the same programs in CPython for comparison.
#include "platform/pascal/psscript.h"

#include <benchmark/benchmark.h>

namespace {

// The sum stays within 32 bits: 1428571 full cycles of 21 plus 1 + 2 + 3 give 29999997.
const char *const IntLoop =
    "var i, s: Integer; begin s := 0; for i := 1 to 10000000 do s := s + i mod 7; end.";
// Every term is a multiple of 0.5 and the total, 25000002500000, is far below 2^53, so a double
// holds each partial sum exactly.
const char *const RealLoop =
    "var i: Integer; x: Double; begin x := 0; for i := 1 to 10000000 do x := x + i * 0.5; end.";
// Each call takes the previous call's result, so s ends at 1000000.
const char *const Calls =
    "function Next(a: Integer): Integer; begin Result := a + 1; end;"
    " var i, s: Integer; begin s := 0; for i := 1 to 1000000 do s := Next(s); end.";
const char *const StringBuild =
    "var i: Integer; s: string; begin s := ''; for i := 1 to 1000000 do s := s + 'x'; end.";

void RunProgram(benchmark::State &state, const char *source) {
  TPSScript script;
  script.Script = QStringList{QString::fromLatin1(source)};
  // Compiled once ahead of the timed loop, so only execution is measured; a failure returns before
  // the loop starts.
  if (!script.Compile()) {
    state.SkipWithError("script does not compile");
    return;
  }
  // Each program resets its own accumulator first, so every pass does the same work.
  for (auto _ : state) {
    if (!script.Execute()) state.SkipWithError("script failed");
  }
}

void PascalIntLoop(benchmark::State &state) {
  RunProgram(state, IntLoop);
}
void PascalRealLoop(benchmark::State &state) {
  RunProgram(state, RealLoop);
}
void PascalCalls(benchmark::State &state) {
  RunProgram(state, Calls);
}
void PascalStringBuild(benchmark::State &state) {
  RunProgram(state, StringBuild);
}

BENCHMARK(PascalIntLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(PascalRealLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(PascalCalls)->Unit(benchmark::kMillisecond);
BENCHMARK(PascalStringBuild)->Unit(benchmark::kMillisecond);

}  // namespace
