// The run driver's cost: compiling and starting a 2000-line script with the whole script API
// registered (target below 100 ms), and 10^7 statements through the driver against the bare
// engine (target within 1.2 times).
#include "bench/quietstatus.h"
#include "scripting/host/scriptrun.h"
#include "scripting/library/scriptapi.h"

#include <benchmark/benchmark.h>

namespace {

// 2000 lines: routines, declarations and statements of a typical long script.
QStringList LongScript() {
  QStringList lines = {"program Long;", "var total: double; count: integer; d: TDataPoint;"};
  // Starts from 2 lines and adds 8 per routine: 249 routines, Step0 to Step248, end at 1994 lines.
  // The number in the name keeps the declarations distinct.
  for (int i = 0; lines.size() < 1990; ++i) {
    lines << QString("function Step%1(x: double; n: integer): double;").arg(i) << "var k: integer;"
          << "begin"
          << "  Result := x;"
          << "  for k := 1 to n do"
          << "    if k mod 2 = 0 then Result := Result + Sqr(k) else Result := Result - k;"
          << "  count := count + 1;"
          << "end;";
  }
  // Five lines bring the text from 1994 to 1999, and the closing "end." makes 2000. The body calls
  // only Step0 with n = 3, which returns 1.5 - 1 + 4 - 3 = 1.5, so running it costs little beside
  // compiling.
  lines << "begin"
        << "  total := 0;"
        << "  total := total + Step0(1.5, 3);"
        << "  cout('total = ', total);"
        << "  couts(IntToStr(count) + ' ' + IntToStr(MAXCLASSES));";
  while (lines.size() < 1999) lines << "  d.XPos := total;";
  lines << "end.";
  return lines;
}

void ScriptCompileAndStart2000Lines(benchmark::State &state) {
  TScriptOutput compiler, output;
  TQuietStatus status;
  // The runner is built once, outside the loop; each pass then compiles the same text anew and
  // runs it.
  TScriptRunner runner(compiler, output, status);
  const QStringList script = LongScript();
  for (auto _ : state) {
    if (runner.CompileAndExecuteScript(QString(), script, false) != srCompleted)
      state.SkipWithError("script failed");
  }
}
BENCHMARK(ScriptCompileAndStart2000Lines)->Unit(benchmark::kMillisecond);

// The remainder keeps the sum small: 1428571 full cycles of 21 plus 1 + 2 + 3 give 29999997, well
// within a 32-bit integer.
const char *const TenMillionStatements =
    "var i, s: Integer; begin s := 0; for i := 1 to 10000000 do s := s + i mod 7; end.";

void ScriptStatementsBareEngine(benchmark::State &state) {
  TPSScript script;
  script.Script = QStringList{QString::fromLatin1(TenMillionStatements)};
  // Compiled once before timing, so the loop measures execution alone. The driver benchmark below
  // compiles in every pass, which for this one-line script weighs little against ten million loop
  // turns.
  if (!script.Compile()) return state.SkipWithError("script does not compile");
  for (auto _ : state) {
    if (!script.Execute()) state.SkipWithError("script failed");
  }
}
BENCHMARK(ScriptStatementsBareEngine)->Unit(benchmark::kMillisecond);

void ScriptStatementsRunDriver(benchmark::State &state) {
  TScriptOutput compiler, output;
  TQuietStatus status;
  TScriptRunner runner(compiler, output, status);
  const QStringList script{QString::fromLatin1(TenMillionStatements)};
  for (auto _ : state) {
    // Same script text as for the bare engine, so the difference between the two times is what the
    // driver adds.
    if (runner.CompileAndExecuteScript(QString(), script, false) != srCompleted)
      state.SkipWithError("script failed");
  }
}
BENCHMARK(ScriptStatementsRunDriver)->Unit(benchmark::kMillisecond);

// An API of the full program's size (331 heads, 20 classes of 100 members): compiling a short
// script with the registration kept (1) or parsed anew at every compile (0).
void ScriptCompileWithAFullSizeApi(benchmark::State &state) {
  TScriptApiProvider p;
  p.Name = "bench full size";
  for (int i = 0; i < 331; ++i) {
    // All heads share one long parameter list and differ in the number in their name. The handler
    // only returns 0, so executing the call adds next to nothing to the compile time.
    p.LibraryHeads.push_back(
        {QString("function LibFunc%1 (var Data: TDoubleArray; First, Last: integer; Scale: double;"
                 " Mode: TDims): integer;")
             .arg(i),
         [](TPsCall &c) { c.SetInt(0); }, "LibFunc (Data,{First,Last},{Scale:r},{Mode}): {R}"});
  }
  // A callback that receives the compiler and declares the classes there: 20 classes with 90
  // methods and 10 properties each, 2000 members in all.
  p.CompileTimeClasses = [](TPSPascalCompiler &c) {
    for (int k = 0; k < 20; ++k) {
      // Every class descends from TComponent, which is looked up in the same compiler and so has
      // to be declared there before this callback runs.
      TPsClass *cls = c.AddClassN(c.FindClass("TComponent"), QString("TBenchClass%1").arg(k));
      for (int m = 0; m < 90; ++m)
        cls->RegisterMethod(QString("function Member%1 (Col, Row: integer; var Res: TDoubleArray;"
                                    " Threshold: double): integer;")
                                .arg(m));
      for (int m = 0; m < 10; ++m)
        cls->RegisterProperty(QString("Prop%1").arg(m), "double integer integer", iptRW);
    }
  };
  // The provider is added before the script attaches to the API, and stays registered for the
  // whole loop.
  AddScriptApiProvider(p);
  TPSScript script;
  AttachScriptApi(script);
  // Set before the first Compile; the benchmark argument picks the mode, 0 for parsing anew and 1
  // for keeping.
  script.KeepRegistration = state.range(0) != 0;
  // Calls just one of the 331 functions, so the script's own text is tiny and the registration
  // dominates when it is repeated.
  script.Script =
      QStringList{"var v: TDoubleArray; begin SetLength(v, 3); LibFunc7(v, 1, 2, 0.5, dimX); end."};
  for (auto _ : state) {
    // Execute is skipped when Compile fails, and either failure is reported the same way.
    if (!script.Compile() || !script.Execute()) state.SkipWithError("script failed");
  }
  // The registration outlives this function unless removed. The benchmark runs once per argument
  // and more often while the iteration count is being found, and each run adds a provider of this
  // name again.
  RemoveScriptApiProvider("bench full size");
}
BENCHMARK(ScriptCompileWithAFullSizeApi)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
