// The run driver: compiles a VrloPascal text with the program's API, runs it in the
// user-interface thread, reports in two text sinks (compiler messages, script output) and shows
// the run through a status interface (the main window's bars and abort button).
#pragma once

#include "platform/pascal/psdebugger.h"
#include "scripting/host/hostapi.h"
#include "scripting/library/scriptoutput.h"

#include <QElapsedTimer>
#include <QStringList>

#include <functional>

// Result codes of a run.
enum TScriptRunResult { srCompleted = 0, srRunError = -1, srCompileFailed = -2, srAborted = -3 };

// Where the bars stand during a run, from the status panel's width W, the main bar's left edge L
// and the abort button's width B: h = ((W - L - B) div 2) - 3.
struct TScriptBarPlacement {
  int MainWidth = 0;    // h during a run, W - L - 6 after it
  int ScriptLeft = 0;   // L + h + 3
  int ScriptWidth = 0;  // h - 3
  int AbortLeft = 0;    // ScriptLeft + h
};
TScriptBarPlacement ScriptBarDuringRun(int W, int L, int B);
int MainBarWidthAfterRun(int W, int L);

// What a run shows outside the two memos.
class TScriptRunStatus {
 public:
  virtual ~TScriptRunStatus() = default;
  // W, L and B of the main window's status panel.
  virtual void PanelSizes(int &W, int &L, int &B) const = 0;
  // Visible: the script bar and the abort button placed as given; else both hidden and the main
  // bar MainWidth wide.
  virtual void PlaceScriptBar(bool Visible, const TScriptBarPlacement &Placement) = 0;
  virtual void SetScriptBarPosition(int Percent) = 0;
  virtual void SetMainBarPosition(int Percent) = 0;
  // Lets the user interface process pending events (abort button, other windows).
  virtual void ProcessEvents() = 0;
  // The editor's Run and Abort buttons.
  virtual void RunStateChanged(bool Running) {}
  // Compiler messages were listed; Failed tells which width the compiler memo takes.
  virtual void CompilerMessagesListed(bool Failed) {}
  // The first compiler error, for the editor's caret.
  virtual void GotoScriptPosition(int Row, int Col) {}
  // The run changed data and broadcasting was not switched off: all change bits (0xFFFF).
  virtual void BroadcastChanges() {}
};

class TScriptRunner {
 public:
  TScriptRunner(TScriptTextSink &Compiler, TScriptOutput &Output, TScriptRunStatus &Status);
  ~TScriptRunner();

  // The monitor check boxes: FuncMonOn at each run start, and the copy of the output on disk.
  bool MonitorCalls = false;
  bool MonitorToDisk = false;

  // Runs Script (FName may be empty); a TScriptRunResult. The caller must not start a run while
  // ActiveScript is set. Every run ends the status lines with its end line ("successfully
  // executed", "execution failed", "aborted by user", "compiling failed"). With SuppressOutput
  // the sinks only get "compiling script...", that end line and what the script itself writes.
  int CompileAndExecuteScript(const QString &FName, const QStringList &Script, bool SuppressOutput);
  // The same run on the debugging engine, which pauses before the first statement; the caller
  // sets its events (OnIdle and the others) and breakpoints, which are kept by FName.
  int CompileAndDebugScript(const QString &FName, const QStringList &Script, bool SuppressOutput);
  // The abort button (also Abort Debugging): stops the run at its next statement, which then
  // ends as aborted.
  void Abort();
  // Progress of a long routine: sets the main bar and lets events through (at most every 15 ms).
  void OnProgress(int PercentDone);

  const QString &ActiveScrFName() const { return FActiveScrFName; }
  // The file of the run under way or of the last one, from its start (compiling included).
  const QString &RunFileName() const { return FRunFileName; }
  TPSScript &Engine() { return FScript; }
  TPSScriptDebugger &DebugEngine() { return FDebugScript; }
  // The clock of the event throttle in milliseconds (tests replace it).
  std::function<qint64()> Clock;

 private:
  void Attach(TPSScript &Engine);
  int Run(TPSScript &Engine, const QString &FName, const QStringList &Script, bool SuppressOutput);
  void Line();
  void LetEventsThrough(bool always);
  void ListCompilerMessages(const TPSScript &Engine);
  int Execute(TPSScript &Engine, bool SuppressOutput);

  TScriptTextSink &FCompiler;
  TScriptOutput &FOutput;
  TScriptRunStatus &FStatus;
  TPSScript FScript;
  TPSScriptDebugger FDebugScript;
  TScriptMemo FMemo;
  QString FActiveScrFName;
  QString FRunFileName;
  QElapsedTimer FTimer;
  qint64 FLastEvents = 0;
  unsigned FDebugLines = 0;
  uint64_t FApiGeneration = 0;
};
