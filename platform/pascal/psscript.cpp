// The script component: event order of compile and execute, registration pass-through.
#include "platform/pascal/psscript.h"

// Takes a script from text to execution: Compile translates it and loads the program into the
// executer, and Execute runs it only if both steps succeeded. The executer lives as long as the
// component, while the compiler may be replaced at each compile. Compiler messages are copied
// here; run-time errors are read from the executer on demand.
TPSScript::TPSScript(QObject *owner) : QObject(owner), FExec(std::make_unique<TPSExec>()) {}

TPSScript::~TPSScript() = default;

bool TPSScript::Compile() {
  // Cleared first, so that a failed compile leaves Execute refusing to run.
  FCompiled = false;
  FMessages.clear();
  if (!KeepRegistration || !FComp) {
    FComp = std::make_unique<TPSPascalCompiler>();
    FComp->KeepRegistration = KeepRegistration;
  }
  FImporter = std::make_unique<TPSRuntimeClassImporter>();
  if (OnExecImport) OnExecImport(*this, *FExec, *FImporter);
  FComp->OnUses = [this](TPSPascalCompiler &c) {
    if (OnCompImport) OnCompImport(*this, c);
    if (OnCompile) OnCompile(*this);
  };
  // Hooked up only when the host has a handler, since the wrapper would otherwise call an empty
  // function.
  if (OnVerifyProc) {
    FComp->OnVerifyProc = [this](const QString &name, const TPsSignature &sig, QString &err) {
      return OnVerifyProc(*this, name, sig, err);
    };
  }
  if (OnUnknownDirective) {
    FComp->OnUnknownDirective = [this](const QString &d) { return OnUnknownDirective(*this, d); };
  }
  bool ok = FComp->Compile(Script.join('\n'));
  FMessages = FComp->Messages();
  if (!ok) return false;
  if (!FExec->LoadProgram(FComp->Program(), FImporter.get())) {
    // A load error has no place in the text, so it is reported at 1:1.
    FMessages.push_back({TPsCompilerMessage::mkError, FExec->LoadError(), 1, 1});
    return false;
  }
  FCompiled = true;
  return true;
}

bool TPSScript::Execute() {
  if (!FCompiled) return false;
  // Decided once per run: without a listener the hook stays empty and statements skip the call to
  // DoLine.
  FExec->OnLine = WantsLines() ? [this](TPSExec &) { DoLine(); } : std::function<void(TPSExec &)>();
  // Must precede OnExecute, or the reset would undo the variables bound there.
  FExec->ResetGlobals();
  if (OnExecute) OnExecute(*this);
  bool ok = FExec->RunScript();
  // Runs after a run-time error too.
  if (OnAfterExecute) OnAfterExecute(*this);
  return ok;
}

void TPSScript::DoLine() {
  if (OnLine) OnLine(*this);
}

void TPSScript::Stop() {
  FExec->Stop();
}

bool TPSScript::Running() const {
  return FExec->Running();
}

bool TPSScript::AddFunction(const QString &head, TPsNative impl) {
  // False while no compiler exists: before the first Compile and after DropRegistration.
  return FComp && FComp->AddFunction(head, std::move(impl));
}

bool TPSScript::AddRegisteredVariable(const QString &name, const QString &className) {
  return FComp && FComp->AddVariable(name, className);
}

bool TPSScript::SetVarToInstance(const QString &name, void *instance) {
  return FExec->SetVarToInstance(name, instance);
}

QString TPSScript::ExecErrorToString() const {
  return FExec->ExceptionText();
}

int TPSScript::ExecErrorProcNo() const {
  return FExec->ExceptionProcNo();
}

int TPSScript::ExecErrorByteCodePosition() const {
  return FExec->ExceptionPos();
}

QString TPSScript::ExecErrorLine() const {
  // Gives, for example, "Division by zero at 0.12 (5:3)"; the bracketed part is left out when the
  // position cannot be translated.
  QString line = QString("%1 at %2.%3")
                     .arg(ExecErrorToString())
                     .arg(ExecErrorProcNo())
                     .arg(ExecErrorByteCodePosition());
  int row = 0, col = 0;
  if (ExecErrorPosition(row, col)) line += QString(" (%1:%2)").arg(row).arg(col);
  return line;
}

QString TPSScript::ExecErrorClassName() const {
  return FExec->ExceptionClassName();
}

bool TPSScript::ExecErrorPosition(int &row, int &col) const {
  return FExec->TranslatePosition(FExec->ExceptionProcNo(), FExec->ExceptionPos(), row, col);
}
