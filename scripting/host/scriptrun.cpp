// The run driver of VrloPascal scripts.
#include "scripting/host/scriptrun.h"

#include "foundation/random.h"
#include "foundation/randomdraws.h"
#include "scripting/library/scriptapi.h"
#include "scripting/library/writerule.h"
#include "shell/scriptservice.h"

namespace {

// Events pass at most this often while a script runs.
constexpr qint64 EventIntervalMs = 15;
// Statements between two looks at the clock.
constexpr unsigned LinesPerClockCheck = 256;

// The parameter types are compared by name, ignoring case, so another floating-point type such as
// single does not match; var parameters do not either.
bool IsPlotClickHeader(const TPsSignature &sig) {
  auto isDouble = [](const TPsParam &p) {
    return p.Mode == pmValue && p.Type && p.Type->Name.compare("double", Qt::CaseInsensitive) == 0;
  };
  return sig.Result && sig.Result->Kind == TPsKind::Boolean && sig.Params.size() == 2 &&
         isDouble(sig.Params[0]) && isDouble(sig.Params[1]);
}

}  // namespace

TScriptBarPlacement ScriptBarDuringRun(int W, int L, int B) {
  TScriptBarPlacement p;
  // With W = 1000 and L = B = 100, h is 397: the script bar starts at 500, is 394 wide and so ends
  // at 894, and the abort position is 897, which leaves a gap of 3.
  const int h = (W - L - B) / 2 - 3;
  p.MainWidth = h;
  p.ScriptLeft = L + h + 3;
  p.ScriptWidth = h - 3;
  p.AbortLeft = p.ScriptLeft + h;
  return p;
}

int MainBarWidthAfterRun(int W, int L) {
  return W - L - 6;
}

TScriptRunner::TScriptRunner(TScriptTextSink &Compiler, TScriptOutput &Output,
                             TScriptRunStatus &Status)
    : FCompiler(Compiler), FOutput(Output), FStatus(Status) {
  AddScriptHostApi();
  FTimer.start();
  Clock = [this] { return FTimer.elapsed(); };
  FMemo.Output = &FOutput;
  Attach(FScript);
  Attach(FDebugScript);
  // the debugger looks at every statement, the event throttle still only at every 256th
  FDebugScript.Exec()->LineInterval = 1;
  // This replaces the handler and the line interval set by Attach, so both must be assigned after
  // that call.
  FDebugScript.OnLine = [this](TPSScript &) {
    if (++FDebugLines % LinesPerClockCheck == 0) Line();
  };
}

void TScriptRunner::Attach(TPSScript &Engine) {
  AttachScriptApi(Engine);
  // declaration texts are parsed at the first compile only, until the API table changes
  Engine.KeepRegistration = true;
  Engine.OnLine = [this](TPSScript &) { Line(); };
  // also after an abort or a run-time error
  Engine.OnAfterExecute = [this](TPSScript &) {
    EndScriptRun();
    // Run resets both flags at its start, so a script that changed no data causes no broadcast.
    if (BroadcastAfterRun && DataChangedByScript) FStatus.BroadcastChanges();
  };
  Engine.OnVerifyProc = [](TPSScript &, const QString &name, const TPsSignature &sig,
                           QString &error) {
    // Pascal names ignore case, hence the upper-casing. Procedures of any other name pass
    // unchecked.
    if (name.toUpper() != u"ON2DIMGCPLOTCLICK" || IsPlotClickHeader(sig)) return true;
    error = QStringLiteral("Function header for ON2DIMGCPLOTCLICK does not match.");
    return false;
  };
  Engine.OnUnknownDirective = [](TPSScript &, const QString &) { return false; };
  TPSExec &exec = *Engine.Exec();
  exec.LineInterval = LinesPerClockCheck;
  exec.RandomUniform = [] { return Random(); };
  exec.RandomGauss = [] { return RandomGauss(); };
  exec.ResolveFileName = [](const QString &name) { return ScriptFileName(name); };
  exec.OnFileWrite = [](const QString &name, const std::function<void(const QString &)> &open) {
    WriteScriptFile(name, open);
  };
}

TScriptRunner::~TScriptRunner() {
  // The globals are cleared only if they still point into this runner; left alone they would
  // dangle, while those set by another owner must stay.
  if (ScriptOutputMemo == &FMemo) ScriptOutputMemo = nullptr;
  if (ScriptOutput() == &FOutput) SetScriptOutput(nullptr);
}

int TScriptRunner::CompileAndExecuteScript(const QString &FName, const QStringList &Script,
                                           bool SuppressOutput) {
  return Run(FScript, FName, Script, SuppressOutput);
}

int TScriptRunner::CompileAndDebugScript(const QString &FName, const QStringList &Script,
                                         bool SuppressOutput) {
  FDebugScript.MainFileName = FName;
  return Run(FDebugScript, FName, Script, SuppressOutput);
}

int TScriptRunner::Run(TPSScript &Engine, const QString &FName, const QStringList &Script,
                       bool SuppressOutput) {
  // A flag left over from an aborted run would make Execute report this one as aborted.
  ScriptAbortFlag = false;
  GlobalAbortFlag = false;
  FRunFileName = FName;
  FuncMonOn = MonitorCalls;
  BroadcastAfterRun = true;
  DataChangedByScript = false;
  BeginScriptWriteRule();
  FStatus.RunStateChanged(true);
  FOutput.SetLogFile(MonitorCalls && MonitorToDisk ? FuncMonLogFileName() : QString());
  FCompiler.Clear();
  FOutput.Clear();
  // A script that asks for events itself gets them at once, without the interval that Line and
  // OnProgress observe.
  ScriptProcessEvents = [this] { LetEventsThrough(true); };
  SetScriptOutput(&FOutput);
  ScriptOutputMemo = &FMemo;

  // Set for the whole of compiling and executing, because events let through meanwhile can reach
  // the script service, which tests this pointer to refuse a second silent run.
  ActiveScript = &Engine;
  ScriptProgress = [this](int PercentDone) { OnProgress(PercentDone); };
  // Both engines drop their registrations although only one runs now: they share a single
  // generation number, so the idle one would otherwise keep outdated declarations unnoticed.
  if (FApiGeneration != ScriptApiGeneration()) {
    FScript.DropRegistration();
    FDebugScript.DropRegistration();
    FApiGeneration = ScriptApiGeneration();
  }
  Engine.Script = Script;
  FCompiler.Append(QStringLiteral("compiling script..."));
  int result;
  if (!Engine.Compile()) {
    if (!SuppressOutput) {
      ListCompilerMessages(Engine);
      FStatus.CompilerMessagesListed(true);
    }
    FCompiler.Append(QStringLiteral("compiling failed"));
    result = srCompileFailed;
  } else {
    if (!SuppressOutput) {
      ListCompilerMessages(Engine);
      FCompiler.Append(QStringLiteral("compiled successfully"));
      FStatus.CompilerMessagesListed(false);
      FCompiler.Append(QStringLiteral("executing script..."));
    }
    // Set only once compiling has succeeded, whereas FRunFileName is set at the start and also
    // serves compile errors.
    FActiveScrFName = FName;
    RunningScriptFileName = FName;
    // a debug run pauses before its first statement
    if (&Engine == &FDebugScript) FDebugScript.StepInto();
    result = Execute(Engine, SuppressOutput);
    EndScriptWriteRule();
  }
  ScriptProcessEvents = nullptr;
  // Flushed before the end of the run is reported, so that text still held back is out by then.
  FCompiler.Flush();
  FOutput.Flush();
  ActiveScript = nullptr;
  ScriptProgress = nullptr;
  FStatus.RunStateChanged(false);
  return result;
}

int TScriptRunner::Execute(TPSScript &Engine, bool SuppressOutput) {
  int W = 0, L = 0, B = 0;
  FStatus.PanelSizes(W, L, B);
  FStatus.SetScriptBarPosition(0);
  FStatus.PlaceScriptBar(true, ScriptBarDuringRun(W, L, B));
  FLastEvents = Clock();
  const bool ok = Engine.Execute();
  int result;
  // The error is tested first, so a run that fails after an abort request still counts as
  // srRunError. An abort is told from a normal end by the flag alone.
  if (!ok) {
    result = srRunError;
    if (!SuppressOutput) FOutput.Append(Engine.ExecErrorLine());
    FCompiler.Append(QStringLiteral("execution failed"));
    if (int row = 0, col = 0; Engine.ExecErrorPosition(row, col))
      FStatus.GotoScriptPosition(row, col);
  } else if (ScriptAbortFlag) {
    result = srAborted;
    FCompiler.Append(QStringLiteral("aborted by user"));
  } else {
    result = srCompleted;
    FCompiler.Append(QStringLiteral("successfully executed"));
  }
  TScriptBarPlacement after;
  // Computed from the sizes read before the run; the other fields keep their defaults, as the
  // script bar is being hidden.
  after.MainWidth = MainBarWidthAfterRun(W, L);
  FStatus.PlaceScriptBar(false, after);
  return result;
}

void TScriptRunner::ListCompilerMessages(const TPSScript &Engine) {
  FStatus.ProcessEvents();
  bool first = true;
  for (int i = 0; i < Engine.CompilerMessageCount(); ++i) {
    FCompiler.Append(QStringLiteral("Compiler: ") + Engine.CompilerErrorToStr(i));
    const TPsCompilerMessage &m = Engine.CompilerMessage(i);
    // Every message is listed, but only the first error moves the position; messages of other
    // kinds never do.
    if (first && m.Kind == TPsCompilerMessage::mkError) {
      FStatus.GotoScriptPosition(m.Row, m.Col);
      first = false;
    }
  }
}

void TScriptRunner::Abort() {
  // The flags are set before the engine is stopped, so Execute finds ScriptAbortFlag when the
  // engine returns.
  GlobalAbortFlag = true;
  ScriptAbortFlag = true;
  if (FScript.Running()) FScript.Stop();
  if (FDebugScript.Running()) FDebugScript.Stop();
}

void TScriptRunner::OnProgress(int PercentDone) {
  // Each progress report moves the bar, but events are still let through only at the usual
  // interval.
  FStatus.SetMainBarPosition(PercentDone);
  LetEventsThrough(false);
}

void TScriptRunner::Line() {
  LetEventsThrough(false);
}

void TScriptRunner::LetEventsThrough(bool always) {
  const qint64 now = Clock();
  // With the last pass at 1000 ms, a call at 1014 returns here and one at 1015 goes on.
  if (!always && now - FLastEvents < EventIntervalMs) return;
  // Noted before the events are processed, so a nested call from one of their handlers is held
  // back too, unless it is forced or the interval has passed.
  FLastEvents = now;
  FCompiler.Flush();
  FOutput.Flush();
  FStatus.ProcessEvents();
}
