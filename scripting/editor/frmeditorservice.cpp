// The script service's editor entries: pages, clipboard, loading and memos of the VrloPascal and
// Python editors, and the debugger's state, for the main window's script commands.
#include "scripting/editor/frmscriptdebug.h"
#include "scripting/editor/frmscriptedit.h"
#include "shell/scriptservice.h"
#include "shell/windowregistry.h"

namespace {

// Finds the window by its registered name at each call, so no pointer to a closed window is kept.
// A language other than Python leads to the Pascal editor. The result is null when there is no
// such form, and the callers check for that.
TFrmScriptEdit *Editor(int Language) {
  return qobject_cast<TFrmScriptEdit *>(GlobalForm(Language == ScriptLangPython
                                                       ? QStringLiteral("TFrmPyScript")
                                                       : QStringLiteral("TFrmScriptEdit")));
}

bool ValidPage(int Page) {
  return Page >= 0 && Page < ScriptPageCount;
}

}  // namespace

// Fills the function slots of the shared service; the functions capture nothing and may be called
// while no editor is open.
void RegisterScriptEditorServices() {
  TScriptService &s = ScriptService();
  s.FindEmptyCodeEd = [](int Language) {
    const TFrmScriptEdit *e = Editor(Language);
    return e ? e->FindEmptyCodeEd() : -1;
  };
  s.LoadScriptFromClipBoard = [](int Language, int Page) {
    if (TFrmScriptEdit *e = Editor(Language); e && ValidPage(Page))
      e->LoadScriptFromClipBoard(Page);
  };
  // A missing window or a page outside 0 to ScriptPageCount - 1 answers false before the editor is
  // asked.
  s.CheckValidScript = [](int Language, int Page) {
    const TFrmScriptEdit *e = Editor(Language);
    return e && ValidPage(Page) && e->CheckValidScript(Page);
  };
  s.LoadScript = [](int Language, const QString &FName) {
    TFrmScriptEdit *e = Editor(Language);
    if (!e) return -1;
    const int page = e->LoadScript(FName);
    // A negative page means nothing was loaded, so the ready state is not shown.
    if (page >= 0) e->ShowReadyToRun();
    return page;
  };
  s.EditorMemoText = [](int Language, int Memo, const QString &Text, bool Append) {
    if (TFrmScriptEdit *e = Editor(Language)) e->SetMemoText(Memo, Text, Append);
  };
  s.ShowScriptPosition = [](const QString &FName, int Row, int Col) {
    if (TFrmScriptEdit *e = Editor(ScriptLangPascal)) e->ShowScriptPosition(FName, Row, Col);
  };
  // A window whose Debugger() is null counts as not running.
  s.DebuggerRunning = [] {
    const TFrmScriptEdit *e = Editor(ScriptLangPascal);
    return e && e->Debugger() && e->Debugger()->DebugRunning();
  };
}
