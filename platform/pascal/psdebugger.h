// The debugging script component: breakpoints by line, step into, step over, pause and resume.
#pragma once

#include "platform/pascal/psscript.h"

#include <QSet>

class TPSScriptDebugger : public TPSScript {
 public:
  enum TDebugMode { dmRun, dmPaused, dmStepInto, dmStepOver };

  explicit TPSScriptDebugger(QObject *owner = nullptr) : TPSScript(owner) {}

  void SetBreakPoint(int row) { FBreakPoints.insert(row); }
  void ClearBreakPoint(int row) { FBreakPoints.remove(row); }
  void ClearBreakPoints() { FBreakPoints.clear(); }
  bool HasBreakPoint(int row) const { return FBreakPoints.contains(row); }

  // Requests for a paused run (from OnIdle) or before Execute: the next pause comes at the next
  // statement (StepInto), at the next statement of this or an outer routine (StepOver), at the
  // next statement at all (Pause), or at a breakpoint only (Resume).
  void StepInto() { FMode = dmStepInto; }
  void StepOver();
  void Pause() { FMode = dmPaused; }
  void Resume() { FMode = dmRun; }
  TDebugMode DebugMode() const { return FMode; }
  bool Paused() const { return FPaused; }

  // Row and column of the statement about to run (valid in the events).
  int Row() const { return FRow; }
  int Col() const { return FCol; }
  // A parameter or local of the current routine, else a global; nullptr when unknown.
  TPsValue *GetVarContents(const QString &name);

  // While paused, called again and again until a request or Stop; without it the run never
  // pauses. OnLineInfo comes before every statement, OnBreakpoint when a breakpoint is reached.
  std::function<void(TPSScriptDebugger &)> OnIdle;
  std::function<void(TPSScriptDebugger &)> OnLineInfo;
  std::function<void(TPSScriptDebugger &)> OnBreakpoint;

 protected:
  void DoLine() override;
  bool WantsLines() const override { return true; }

 private:
  QSet<int> FBreakPoints;
  TDebugMode FMode = dmRun;
  bool FPaused = false;
  int FStepDepth = 0;
  int FRow = 0, FCol = 0;
  int FLastRow = -1, FLastDepth = -1;
};
