// Pausing a run inside the line event until the debugger's user asks to go on; what a paused run
// shows of itself.
#include "platform/pascal/psdebugger.h"

// Holds a script run inside its line event until the debugger's user asks to go on. The request
// methods record a mode, a depth or a row, and DoLine weighs these against the breakpoints before
// each statement. When a stop is due, DoLine calls OnIdle in a loop, and a request made from there
// changes FMode and so ends the loop. The inspection methods read the executer's state, with
// frames counted from the innermost routine outwards.
void TPSScriptDebugger::StepOver() {
  FMode = dmStepOver;
  FStepDepth = Exec()->CallDepth();
}

std::vector<int> TPSScriptDebugger::BreakPointRows(const QString &fileName) const {
  std::vector<int> rows;
  for (const auto &[file, row] : FBreakPoints)
    if (file == fileName) rows.push_back(row);
  return rows;
}

void TPSScriptDebugger::RunToLine(int row) {
  FRunTo = row;
  FMode = dmRun;
}

std::vector<TPSScriptDebugger::TStackEntry> TPSScriptDebugger::CallStack() const {
  std::vector<TStackEntry> out;
  const TPSExec *e = Exec();
  if (!e->Running()) return out;
  const auto &stack = e->CallStack();
  for (size_t i = stack.size(); i-- > 0;) {
    TStackEntry s;
    s.Proc = stack[i].Proc;
    s.Routine = s.Proc == 0 ? QString("(main)") : e->Program()->Routines[size_t(s.Proc)].Name;
    e->TranslatePosition(s.Proc, stack[i].Pos, s.Row, s.Col);
    out.push_back(s);
  }
  return out;
}

int TPSScriptDebugger::StackLevel(int frame) const {
  // Turns a frame into an index of the executer's stack, which has the outermost routine first.
  // With three routines running, frame 0 gives 2 and frame 2 gives 0; frame 3 gives -1, for which
  // Locals returns an empty list.
  return int(Exec()->CallStack().size()) - 1 - frame;
}

std::vector<TPsVarInfo> TPSScriptDebugger::Locals(int frame) {
  int level = StackLevel(frame);
  return level < 0 ? std::vector<TPsVarInfo>() : PsLocalVars(*Exec(), level);
}

std::vector<TPsVarInfo> TPSScriptDebugger::Globals() {
  return PsGlobalVars(*Exec());
}

TPsValue *TPSScriptDebugger::GetVarValue(const QString &name) {
  TPsValue *v = Exec()->GetLocalVar(name);
  return v ? v : Exec()->GetVar(name);
}

QString TPSScriptDebugger::GetVarContents(const QString &name) {
  TPsVarInfo info;
  PsEvaluate(*Exec(), name, info);
  return info.Value;
}

void *TPSScriptDebugger::GetObjectByName(const QString &name, QString &className) {
  className.clear();
  const TPsProgram *prog = Exec()->Program();
  int i = prog ? prog->GlobalNames.indexOf(name.toUpper()) : -1;
  if (i < 0 || prog->GlobalTypes[size_t(i)]->Kind != TPsKind::Class) return nullptr;
  void *p = Exec()->GetVar(name)->P;
  if (p) className = PsTypeName(prog->GlobalTypes[size_t(i)]).toUpper();
  return p;
}

bool TPSScriptDebugger::EvaluateWatch(const QString &expr, TPsVarInfo &out, int frame) {
  return PsEvaluate(*Exec(), expr, out, StackLevel(frame));
}

void TPSScriptDebugger::DoLine() {
  TPSScript::DoLine();
  TPSExec *e = Exec();
  FPosition = e->CurrentPos();
  e->TranslatePosition(e->CurrentProc(), FPosition, FRow, FCol);
  if (OnLineInfo) OnLineInfo(*this);
  int depth = e->CallDepth();
  bool pause =
      FMode == dmStepInto || FMode == dmPaused || (FMode == dmStepOver && depth <= FStepDepth);
  // Several statements on one line stop there once; a jump back (a loop) reaches the line anew.
  const int proc = e->CurrentProc();
  // Two statements of one row at positions 10 and 14 differ in position alone, and it grows, so
  // the second is not a new line. A loop jumping from 14 back to 10 makes it one again.
  bool newLine = FRow != FLastRow || depth != FLastDepth || proc != FLastProc ||
                 FPosition <= FLastPosition;
  FLastRow = FRow;
  FLastDepth = depth;
  FLastProc = proc;
  FLastPosition = FPosition;
  if (newLine && FRow == FRunTo) pause = true;
  if (newLine && HasBreakPoint(MainFileName, FRow)) {
    pause = true;
    if (OnBreakpoint) OnBreakpoint(*this);
  }
  // Without OnIdle nothing could end the wait, so this returns before FMode becomes dmPaused.
  if (!pause || !OnIdle) return;
  FMode = dmPaused;
  FPaused = true;
  FRunTo = 0;
  while (FMode == dmPaused && !e->StopRequested()) OnIdle(*this);
  FPaused = false;
  if (FMode == dmStepOver) FStepDepth = depth;
}
