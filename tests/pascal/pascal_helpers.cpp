// Script runner of the engine tests.
#include "pascal_helpers.h"

// Compiles and runs a script on a fresh engine and collects in Output what it prints. A compile
// failure returns early, so Executed stays false and testing Executed alone covers both stages.
// Run-time errors get their position translated to row and column while the engine still exists.
TScriptRun RunScript(const QString &source) {
  TScriptRun r;
  TPSScript script;
  script.Script = source.split('\n');
  script.OnCompile = [&r](TPSScript &s) {
    s.AddFunction("procedure Print(const S: string);", [&r](TPsCall &c) { r.Output << c.Str(0); });
  };
  r.Compiled = script.Compile();
  if (!r.Compiled) {
    r.Error = script.CompilerMessageCount() ? script.CompilerErrorToStr(0) : "?";
    return r;
  }
  r.Executed = script.Execute();
  if (!r.Executed) {
    int row = 0, col = 0;
    TPSExec *e = script.Exec();
    e->TranslatePosition(e->ExceptionProcNo(), e->ExceptionPos(), row, col);
    r.Error = QString("%1 @%2:%3 in %4")
                  .arg(e->ExceptionText())
                  .arg(row)
                  .arg(col)
                  .arg(e->ExceptionProcName());
  }
  return r;
}

// Leaves error untouched on success, so callers should read it only after a false result.
bool CompileAndExecute(TPSScript &script, const QString &source, QString &error) {
  script.Script = source.split('\n');
  if (!script.Compile()) {
    error = script.CompilerErrorToStr(0);
    return false;
  }
  bool ok = script.Execute();
  if (!ok) error = script.ExecErrorToString();
  return ok;
}
