// Pausing a run inside the line event until the debugger's user asks to go on.
#include "platform/pascal/psdebugger.h"

void TPSScriptDebugger::StepOver() {
  FMode = dmStepOver;
  FStepDepth = Exec()->CallDepth();
}

TPsValue *TPSScriptDebugger::GetVarContents(const QString &name) {
  TPsValue *v = Exec()->GetLocalVar(name);
  return v ? v : Exec()->GetVar(name);
}

void TPSScriptDebugger::DoLine() {
  TPSScript::DoLine();
  TPSExec *e = Exec();
  e->TranslatePosition(e->CurrentProc(), e->CurrentPos(), FRow, FCol);
  if (OnLineInfo) OnLineInfo(*this);
  int depth = e->CallDepth();
  bool pause =
      FMode == dmStepInto || FMode == dmPaused || (FMode == dmStepOver && depth <= FStepDepth);
  // several statements on one line stop there once
  bool newLine = FRow != FLastRow || depth != FLastDepth;
  FLastRow = FRow;
  FLastDepth = depth;
  if (newLine && FBreakPoints.contains(FRow)) {
    pause = true;
    if (OnBreakpoint) OnBreakpoint(*this);
  }
  if (!pause || !OnIdle) return;
  FMode = dmPaused;
  FPaused = true;
  while (FMode == dmPaused && !e->StopRequested()) OnIdle(*this);
  FPaused = false;
  if (FMode == dmStepOver) FStepDepth = depth;
}
