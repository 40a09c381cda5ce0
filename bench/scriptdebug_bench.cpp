// The script debugger: one step through a loop with 20 watches shown (target: under 2 ms a step,
// the time per step is the counter "per_step"), and a free-running debug run of 10^6 statements
// against the plain run of the same script (target: within 3x).
#include "bench/benchapp.h"
#include "controls/messagedialog.h"
#include "scripting/bindings/classtables.h"
#include "scripting/chartbook/chartbindings.h"
#include "scripting/editor/frmscriptdebug.h"
#include "scripting/editor/frmscriptedit.h"
#include "scripting/host/programscripts.h"
#include "scripting/library/scriptstate.h"

#include <QApplication>
#include <QClipboard>

#include <benchmark/benchmark.h>

namespace {

// Runs scripts on the two engines of ProgramScriptRunner: StepLoop statement by statement on the
// debug engine with watches pasted in, and FreeLoop on the plain and the debug engine for
// comparison. Each benchmark first calls Editor, which registers the classes and opens the window,
// then compiles once outside the timed loop and executes once per pass. Both debug benchmarks use
// the same engine object, and they point ActiveScript at it for the loop and reset it to null
// afterwards.
const char *const StepLoop = R"(program b;
var i, k: integer; x: double; s: string; mat: TMatrix; vec: TVector; sl: TStringList;
begin
  mat := TMatrix.Create(nil); mat.Resize(10, 10);
  vec := TVector.Create(nil); vec.Resize(100);
  sl := TStringList.Create; sl.Add('a');
  for i := 1 to 200 do begin
    k := k + i;
    x := x + 0.5;
    s := IntToStr(k);
  end;
end.)";

// Twenty entries, one per line: plain variables, objects, their members and indexed elements. A
// few do not fit the declarations of StepLoop, such as "unknown" and an index on the integer i, so
// lookups of that kind are part of the step time too; k is listed twice.
const char *const Watches =
    "i\r\nk\r\nx\r\ns\r\nmat\r\nmat.nrofrows\r\nmat.nrofcolumns\r\nmat.elem[2,3]\r\n"
    "vec.nrofelem\r\nvec.elem\r\nvec.elem[5]\r\nsl.count\r\nsl.strings[0]\r\nsl.text\r\n"
    "unknown\r\ni[2]\r\nmat.foo\r\nvec.isempty\r\nmat.dataid\r\nk";

const char *const FreeLoop =
    "var i, k: integer; begin k := 0; for i := 1 to 1000000 do k := k + i; end.";

// One editor window for all benchmarks, with the program's classes registered.
TFrmScriptEdit &Editor() {
  // The initializer runs once, so the registrations are not repeated by later benchmarks; they
  // come before the form is created.
  static TFrmScriptEdit *form = [] {
    BenchApp();
    RegisterScriptingServices();
    AddScriptBindingsApi();
    RegisterScriptingWindows();
    auto *f = new TFrmScriptEdit;
    f->resize(1000, 700);
    f->show();
    return f;
  }();
  return *form;
}

bool Compile(TPSScript &engine, const char *source) {
  engine.Script = QString::fromLatin1(source).split(u'\n');
  return engine.Compile();
}

void ScriptDebugStepWith20Watches(benchmark::State &state) {
  TFrmScriptEdit &form = Editor();
  // PasteWatches takes no argument: the list reaches it through the clipboard, whose former
  // content is lost.
  QApplication::clipboard()->setText(QString::fromLatin1(Watches));
  form.Debugger()->PasteWatches();
  TPSScriptDebugger &engine = ProgramScriptRunner().DebugEngine();
  if (!Compile(engine, StepLoop)) {
    state.SkipWithError("script does not compile");
    return;
  }
  // every statement pauses, and the pause steps on at once
  auto idle = std::move(engine.OnIdle);
  int64_t steps = 0;
  // Counts the pause and orders the next step, so one Execute goes from pause to pause without a
  // user. The lambda refers to the local steps, so it must not stay installed after this function
  // returns.
  engine.OnIdle = [&steps](TPSScriptDebugger &e) {
    ++steps;
    e.StepInto();
  };
  ActiveScript = &engine;
  for (auto _ : state) {
    // Asked for before each Execute, so that the run starts in stepping mode.
    engine.StepInto();
    if (!engine.Execute()) state.SkipWithError("script failed");
  }
  ActiveScript = nullptr;
  // Puts the saved handler back on the shared engine, which also drops the reference to steps.
  engine.OnIdle = std::move(idle);
  // Rate and invert together give measured time divided by steps: 1000 steps in 0.5 s show as
  // 0.0005 s, which is 0.5 ms.
  state.counters["per_step"] =
      benchmark::Counter(double(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void ScriptRunPlain(benchmark::State &state) {
  // Called only for its effects, so this run has the same registrations and open window as the
  // debugger run.
  Editor();
  TPSScript &engine = ProgramScriptRunner().Engine();
  if (!Compile(engine, FreeLoop)) {
    state.SkipWithError("script does not compile");
    return;
  }
  for (auto _ : state)
    if (!engine.Execute()) state.SkipWithError("script failed");
}

void ScriptRunFreeUnderTheDebugger(benchmark::State &state) {
  Editor();
  TPSScriptDebugger &engine = ProgramScriptRunner().DebugEngine();
  if (!Compile(engine, FreeLoop)) {
    state.SkipWithError("script does not compile");
    return;
  }
  ActiveScript = &engine;
  for (auto _ : state) {
    // The step benchmark leaves this engine in stepping mode; Resume sets it to run on before each
    // Execute.
    engine.Resume();
    if (!engine.Execute()) state.SkipWithError("script failed");
  }
  ActiveScript = nullptr;
}

BENCHMARK(ScriptDebugStepWith20Watches)->Unit(benchmark::kMillisecond);
BENCHMARK(ScriptRunPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(ScriptRunFreeUnderTheDebugger)->Unit(benchmark::kMillisecond);

}  // namespace
