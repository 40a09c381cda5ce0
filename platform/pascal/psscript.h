// The script component: holds a script text, compiles it with the host's registrations, runs it.
#pragma once

#include "platform/pascal/pscompiler.h"
#include "platform/pascal/psexec.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class TPSScript : public QObject {
 public:
  explicit TPSScript(QObject *owner = nullptr);
  ~TPSScript() override;

  QStringList Script;  // one line per entry

  // Registers anew for every compile, in this order: OnExecImport (run-time classes), then, when
  // the compiler reaches SYSTEM, OnCompImport (types, constants, classes) and OnCompile
  // (functions and variables). False when the script does not compile or a member it uses has
  // no run-time routine.
  bool Compile();
  // Keeps the compile-time registration between compiles: OnCompImport and OnCompile fire at the
  // first compile and after DropRegistration only (OnExecImport still fires at every compile).
  bool KeepRegistration = false;
  void DropRegistration() { FComp.reset(); }
  // OnExecute (bind variables), the main block, OnAfterExecute. False after a run-time error.
  bool Execute();
  void Stop();
  bool Running() const;

  // Registration during OnCompile.
  bool AddFunction(const QString &head, TPsNative impl);
  bool AddRegisteredVariable(const QString &name, const QString &className);
  // During and after OnExecute: binds a registered or script global variable (case-insensitive).
  bool SetVarToInstance(const QString &name, void *instance);

  int CompilerMessageCount() const { return int(FMessages.size()); }
  const TPsCompilerMessage &CompilerMessage(int i) const { return FMessages[size_t(i)]; }
  QString CompilerErrorToStr(int i) const { return FMessages[size_t(i)].MessageToString(); }

  // Run-time error: text, routine number (0 is the main block, then script routines in the order
  // of their first declaration) and the instruction index within that routine.
  QString ExecErrorToString() const;
  int ExecErrorProcNo() const;
  int ExecErrorByteCodePosition() const;
  // "<text> at <proc>.<pos> (<row>:<col>)", the line the script editor shows; the place in the
  // text, as a compiler message gives it, when the position is known.
  QString ExecErrorLine() const;
  // Class of the uncaught exception ("EDivByZero", a script's own "Exception", "Exception" for a
  // native's failure) and the row and column of the statement that raised it.
  QString ExecErrorClassName() const;
  bool ExecErrorPosition(int &row, int &col) const;

  TPSPascalCompiler *Comp() const { return FComp.get(); }
  TPSExec *Exec() const { return FExec.get(); }

  std::function<void(TPSScript &)> OnCompile, OnExecute, OnAfterExecute, OnLine;
  std::function<void(TPSScript &, TPSPascalCompiler &)> OnCompImport;
  std::function<void(TPSScript &, TPSExec &, TPSRuntimeClassImporter &)> OnExecImport;
  std::function<bool(TPSScript &, const QString &name, const TPsSignature &sig, QString &error)>
      OnVerifyProc;
  std::function<bool(TPSScript &, const QString &directive)> OnUnknownDirective;

 protected:
  // Before every statement while executing; runs OnLine.
  virtual void DoLine();
  virtual bool WantsLines() const { return bool(OnLine); }

 private:
  std::unique_ptr<TPSPascalCompiler> FComp;
  std::unique_ptr<TPSExec> FExec;
  std::unique_ptr<TPSRuntimeClassImporter> FImporter;
  std::vector<TPsCompilerMessage> FMessages;
  bool FCompiled = false;
};
