// The script editors as the script manager and the script search reach them.
#include "scripting/manager/frmscripteditors.h"

#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "scripting/editor/frmscriptedit.h"
#include "scripting/editor/scriptcodeeditor.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowframe.h"
#include "shell/windowregistry.h"

TFrmScriptEdit *LanguageEditor(int Language) {
  return qobject_cast<TFrmScriptEdit *>(GlobalForm(
      Language == 1 ? QStringLiteral("TFrmPyScript") : QStringLiteral("TFrmScriptEdit")));
}

void ShowLanguageEditor(TFrmScriptEdit *Editor, int Language) {
  OuterFrame(Editor)->showNormal();
  BringWindowToFront(Editor);
  // What the user types next goes into the script, not to the button that was pressed last.
  if (const int tab = Editor->ActiveTab(); tab >= 0) Editor->Editor(tab)->setFocus();
  EnterInWindowList(Editor, Language == 1 ? QStringLiteral("Python Script Editor")
                                          : QStringLiteral("VrloPascal Script Editor"));
}

int LoadIntoEditor(TFrmScriptEdit *Editor, const QString &FileName) {
  const bool full = Editor->FindEmptyCodeEd() < 0;
  const int tab = Editor->LoadScript(FileName);
  if (tab == -1 && full) ShowManagerError(QStringLiteral("MSG_SCRIPTED_FULL"));
  return tab;
}

QString ManagerText(const QString &Key, const QStringList &Params) {
  return Translator->Translate(Key, Params);
}

void ShowManagerError(const QString &Key, const QStringList &Params) {
  MsgDialog(ManagerText(Key, Params), mtError, {mbOK}, 0);
}
