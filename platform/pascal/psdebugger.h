// The debugging script component: breakpoints by file and line, step into, step over, run to a
// line, pause and resume, the call stack and the variables in scope.
#pragma once

#include "platform/pascal/psinspect.h"
#include "platform/pascal/psscript.h"

#include <set>
#include <utility>
#include <vector>

class TPSScriptDebugger : public TPSScript {
 public:
  enum TDebugMode { dmRun, dmPaused, dmStepInto, dmStepOver };

  explicit TPSScriptDebugger(QObject *owner = nullptr) : TPSScript(owner) {}

  // Name of the file the script text came from; breakpoints are kept by file name and line, and
  // those of this file apply.
  QString MainFileName;
  void SetBreakPoint(const QString &fileName, int row) { FBreakPoints.insert({fileName, row}); }
  void ClearBreakPoint(const QString &fileName, int row) { FBreakPoints.erase({fileName, row}); }
  void ClearBreakPoints() { FBreakPoints.clear(); }
  bool HasBreakPoint(const QString &fileName, int row) const {
    return FBreakPoints.count({fileName, row}) != 0;
  }
  // The rows of fileName's breakpoints, in order.
  std::vector<int> BreakPointRows(const QString &fileName) const;

  // Requests for a paused run (from OnIdle) or before Execute: the next pause comes at the next
  // statement (StepInto), at the next statement of this or an outer routine (StepOver), at the
  // next statement at all (Pause), at a breakpoint only (Resume), or at the first statement of
  // row or a breakpoint, whichever comes first (RunToLine).
  void StepInto() { FMode = dmStepInto; }
  void StepOver();
  void Pause() { FMode = dmPaused; }
  void Resume() { FMode = dmRun; }
  void RunToLine(int row);
  TDebugMode DebugMode() const { return FMode; }
  bool Paused() const { return FPaused; }

  // Place of the statement about to run (valid in the events): row, column and the instruction
  // index within the current routine.
  int Row() const { return FRow; }
  int Col() const { return FCol; }
  int Position() const { return FPosition; }

  // Routines being run, innermost first, each with the row and column of its current statement.
  struct TStackEntry {
    QString Routine;  // as declared; the main block is "(main)"
    int Proc = 0;
    int Row = 0, Col = 0;
  };
  std::vector<TStackEntry> CallStack() const;
  // Variables of the routine at that place of CallStack (0: the current one) and the globals.
  std::vector<TPsVarInfo> Locals(int frame = 0);
  std::vector<TPsVarInfo> Globals();
  // The value of a parameter or local of the current routine, else of a global; nullptr when
  // unknown.
  TPsValue *GetVarValue(const QString &name);
  // The engine's text of a variable's contents (locals first), or of a watch path on it; an error
  // text such as "(unknown identifier)" when there is none (see PsEvaluate).
  QString GetVarContents(const QString &name);
  // The object held by a global variable of a class type, with the upper-case name of the
  // declared class; nullptr (and no name) for nil, other types and unknown names.
  void *GetObjectByName(const QString &name, QString &className);
  // A watch expression in the routine at that place of CallStack (see PsEvaluate).
  bool EvaluateWatch(const QString &expr, TPsVarInfo &out, int frame = 0);

  // While paused, called again and again until a request or Stop; without it the run never
  // pauses. OnLineInfo comes before every statement, OnBreakpoint when a breakpoint is reached.
  std::function<void(TPSScriptDebugger &)> OnIdle;
  std::function<void(TPSScriptDebugger &)> OnLineInfo;
  std::function<void(TPSScriptDebugger &)> OnBreakpoint;

 protected:
  void DoLine() override;
  bool WantsLines() const override { return true; }

 private:
  int StackLevel(int frame) const;

  std::set<std::pair<QString, int>> FBreakPoints;
  TDebugMode FMode = dmRun;
  bool FPaused = false;
  int FStepDepth = 0;
  int FRunTo = 0;
  int FRow = 0, FCol = 0, FPosition = 0;
  int FLastRow = -1, FLastDepth = -1, FLastProc = -1, FLastPosition = -1;
};
