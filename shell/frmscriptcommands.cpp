// The main window's script commands: the script list and the editors for VrloPascal and Python,
// scripts from the clipboard, and the Python commands enabled by the Python presence.
#include "controls/menumnemonics.h"
#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "shell/commdata.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowhelp.h"
#include "shell/launchers.h"
#include "shell/progdirs.h"
#include "shell/scriptservice.h"
#include "shell/windowregistry.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>

namespace {

// Also the key under which the translation is looked up, so the wording here and in the
// translations must stay the same.
const QString PythonInstallHint =
    QStringLiteral("(install Python and the required packages to activate the button)");

// Text and hint in the user's language: setting a caption here replaces its translation.
QString WithInstallHint(const char *Text, bool Enabled) {
  const QString text = Translator->Translate(QLatin1String(Text));
  return Enabled ? text : text + QLatin1Char(' ') + Translator->Translate(PythonInstallHint);
}

// The one place that ties a language to its editor class, used for launching, finding and checking
// the registration. Any value other than ScriptLangPython gives the VrloPascal editor. The table
// is static, so the returned reference stays valid.
const TLauncherDef &EditorLauncher(int Language) {
  static const TLauncherDef editors[] = {{"", "TFrmScriptEdit", 0, 0, "VrloPascal Script Editor"},
                                         {"", "TFrmPyScript", 0, 0, "Python Script Editor"}};
  return editors[Language == ScriptLangPython ? 1 : 0];
}

// The window to show, raise or close: the desktop frame when the editor sits in one, otherwise the
// form itself. Null as long as the editor is not built, so callers test the result.
QWidget *EditorWindow(int Language) {
  auto *form = qobject_cast<QWidget *>(GlobalForm(QLatin1String(EditorLauncher(Language).Class)));
  if (!form) return nullptr;
  if (auto *frame = qobject_cast<QMdiSubWindow *>(form->parentWidget())) return frame;
  return form;
}

// The script list is the script host's: it switches the list's language, caption and install
// button and reads the script folder again.
bool ScriptListUsable() {
  return bool(ScriptService().OpenScriptList);
}

// ExtractScriptFromClipboard calls these three functions without testing them again, so this check
// has to cover each of them.
bool ClipboardExtractionUsable(int Language) {
  const TScriptService &s = ScriptService();
  return WindowClassRegistered(QLatin1String(EditorLauncher(Language).Class)) &&
         s.FindEmptyCodeEd && s.LoadScriptFromClipBoard && s.CheckValidScript;
}

void LogCommand(const char *Command) {
  // A log that cannot be written must not stop the command, so this error is dropped; other
  // exceptions pass through.
  try {
    WriteActionLog(1, QStringLiteral("[*] ") + QLatin1String(Command));
  } catch (const EQKTError &) {
  }
}

}  // namespace

void TFrmVarelo::EnablePythonFeatures(bool Enabled) {
  QToolButton *button = ToolButton(QStringLiteral("SButPyScript"));
  // The editor or the script list is enough, because OpenEditorOrScriptList can work with either
  // one.
  button->setEnabled(Enabled && (WindowClassRegistered(QLatin1String(EditorLauncher(1).Class)) ||
                                 ScriptListUsable()));
  button->setToolTip(WithInstallHint("open the Python script editor", Enabled));
  QAction *scripts = MenuItem(QStringLiteral("MenPythonScripts"));
  scripts->setEnabled(Enabled);
  // The new text is built from the fixed key and not from the present caption, which only lends
  // its mnemonic. Repeated calls therefore do not append the hint twice.
  scripts->setText(WithMnemonicOf(scripts->text(), WithInstallHint("Python Scripts", Enabled)));
  QAction *adaboost = MenuItem(QStringLiteral("MenAdaboostModel"));
  adaboost->setEnabled(Enabled && WindowClassRegistered(QStringLiteral("TFrmAdaBoost")));
  adaboost->setText(WithMnemonicOf(adaboost->text(), WithInstallHint("Adaboost Model", Enabled)));
}

// Whether an item is enabled is decided once, from the functions and classes present at this
// moment. The script host must have filled the script service and registered its editors before
// this call; anything added later leaves the items disabled.
void TFrmVarelo::ConnectScriptCommands() {
  const std::pair<const char *, void (TFrmVarelo::*)()> commands[] = {
      {"MenVrloPasScriptCreateEditRun", &TFrmVarelo::MenVrloPasScriptCreateEditRunClick},
      {"MenScriptList", &TFrmVarelo::MenVrloPasScriptCreateEditRunClick},
      {"MenInstallVrloPasScript", &TFrmVarelo::MenInstallVrloPasScriptClick},
      {"MenPyScriptCreateEditRun", &TFrmVarelo::MenPyScriptCreateEditRunClick},
      {"MenInstallPyScript", &TFrmVarelo::MenInstallPyScriptClick},
      {"MenSearchScripts", &TFrmVarelo::MenSearchScriptsClick},
  };
  for (const auto &[item, command] : commands) {
    QAction *action = MenuItem(QLatin1String(item));
    const QLatin1String name(item);
    // The name of the item selects the function it depends on: the prefix "MenInstall" stands for
    // the installation, the search item for the search, and any other name for the script list. A
    // new entry in the table has to fit this rule.
    action->setEnabled(
        name.startsWith(QLatin1String("MenInstall")) ? bool(ScriptService().InstallScripts)
        : name == QLatin1String("MenSearchScripts")  ? bool(ScriptService().OpenScriptSearch)
                                                     : ScriptListUsable());
    connect(action, &QAction::triggered, this, command);
  }
  const std::pair<const char *, int> extractions[] = {
      {"MenVrloPasScriptExtractClipbd", ScriptLangPascal},
      {"MenPyScriptExtractClipbd", ScriptLangPython}};
  for (const auto &extraction : extractions) {
    // A copy of its own: clang 14 cannot capture a structured binding in a lambda.
    const int language = extraction.second;
    QAction *action = MenuItem(QLatin1String(extraction.first));
    action->setEnabled(ClipboardExtractionUsable(language));
    connect(action, &QAction::triggered, this,
            [this, language] { ExtractScriptFromClipboard(language); });
  }
  QToolButton *pascal = ToolButton(QStringLiteral("SButScript"));
  pascal->setEnabled(WindowClassRegistered(QLatin1String(EditorLauncher(0).Class)) ||
                     ScriptListUsable());
  connect(pascal, &QToolButton::clicked, this, &TFrmVarelo::ScriptEditClick);
  // Only connected here; EnablePythonFeatures decides whether the button is enabled.
  connect(ToolButton(QStringLiteral("SButPyScript")), &QToolButton::clicked, this,
          &TFrmVarelo::SButPyScriptClick);
}

void TFrmVarelo::OpenScriptList(int Language, bool Install) {
  // Names written to the log, not used to find menu items. Language is used directly as the row,
  // so it must be 0 for VrloPascal or 1 for Python.
  static const char *const entries[2][2] = {
      {"MenVrloPasScriptCreateEditRun", "MenInstallVrloScriptClick"},
      {"MenPyScriptCreateEditRun", "MenInstallPyScriptClick"}};
  // Logged before the service is asked, so the entry appears even when no function is installed
  // and nothing opens.
  LogCommand(entries[Language][Install ? 1 : 0]);
  const TScriptService &s = ScriptService();
  if (Install && s.InstallScripts)
    s.InstallScripts(Language);
  else if (!Install && s.OpenScriptList)
    s.OpenScriptList(Language);
}

void TFrmVarelo::MenSearchScriptsClick() {
  if (ScriptService().OpenScriptSearch) ScriptService().OpenScriptSearch(ScriptLangPascal);
}

void TFrmVarelo::MenVrloPasScriptCreateEditRunClick() {
  OpenScriptList(ScriptLangPascal, false);
}

void TFrmVarelo::MenInstallVrloPasScriptClick() {
  OpenScriptList(ScriptLangPascal, true);
}

void TFrmVarelo::MenPyScriptCreateEditRunClick() {
  OpenScriptList(ScriptLangPython, false);
}

void TFrmVarelo::MenInstallPyScriptClick() {
  OpenScriptList(ScriptLangPython, true);
}

void TFrmVarelo::MenVrloPasScriptExtractClipbdClick() {
  ExtractScriptFromClipboard(ScriptLangPascal);
}

void TFrmVarelo::MenPyScriptExtractClipbdClick() {
  ExtractScriptFromClipboard(ScriptLangPython);
}

// Opens the editor of the language and brings it to the front. Prepare runs inside the launch and
// may be empty. It is captured by reference, so it must not be kept for use after LaunchWindow
// returns.
void TFrmVarelo::ShowScriptEditor(int Language, const std::function<void()> &Prepare) {
  LaunchWindow(EditorLauncher(Language), [&Prepare](QObject *) {
    if (Prepare) Prepare();
  });
  // Looked up only after the launch, which may have just built the window; null means that there
  // is nothing to bring forward.
  QWidget *editor = EditorWindow(Language);
  if (!editor) return;
  // A window on the desktop is activated through the desktop area, a free one through the window
  // system.
  if (auto *frame = qobject_cast<QMdiSubWindow *>(editor))
    FDesktop->setActiveSubWindow(frame);
  else
    editor->activateWindow();
  editor->raise();
}

// Closes the visible editors one after the other, VrloPascal first. An editor still visible after
// close() has refused, and the result is false at once. The Python editor is then not asked, and
// an editor closed before stays closed.
bool TFrmVarelo::CloseScriptEditors() {
  for (int language : {ScriptLangPascal, ScriptLangPython}) {
    QWidget *editor = EditorWindow(language);
    if (!editor || !editor->isVisible()) continue;
    editor->close();
    if (editor->isVisible()) return false;
  }
  return true;
}

void TFrmVarelo::ExtractScriptFromClipboard(int Language) {
  if (!ClipboardExtractionUsable(Language)) return;
  // Its boxes speak of the command, not of the editor it fills.
  const THelpForDialogs help(Language == ScriptLangPython ? QStringLiteral("python_scripts")
                                                          : QStringLiteral("vrlopas_scripts"));
  TScriptService &s = ScriptService();
  // The free page is sought before the editor opens, so a full editor gives only the message. The
  // same page number then serves for loading and for checking.
  const int page = s.FindEmptyCodeEd(Language);
  if (page < 0) {
    ShowError(QStringLiteral("MSG_SCRIPTED_FULL"), {});
    return;
  }
  ShowScriptEditor(Language, [&] { s.LoadScriptFromClipBoard(Language, page); });
  // The check comes after the text is in the page. A script that fails it causes only a warning;
  // the text stays in the editor.
  if (!s.CheckValidScript(Language, page))
    MsgDialog(Translator->Translate(QStringLiteral("MSG_INVALID_SCRIPT"),
                                    {Language == ScriptLangPython ? QStringLiteral("Python")
                                                                  : QStringLiteral("VrloPascal")}),
              mtWarning, {mbOK}, 0);
}

void TFrmVarelo::OpenFailedScript(int Language, const QString &FName) {
  ShowScriptEditor(Language, [&] {
    // A result of -1 gets the same message as a clipboard script without a free page. When the
    // service has no load function, the editor still opens, without the script.
    if (ScriptService().LoadScript && ScriptService().LoadScript(Language, FName) == -1)
      ShowError(QStringLiteral("MSG_SCRIPTED_FULL"), {});
  });
}

// A visible editor comes to the front; otherwise the script list of its language opens, or the
// editor itself while there is no script list.
void TFrmVarelo::OpenEditorOrScriptList(int Language) {
  const QWidget *editor = EditorWindow(Language);
  // A visible editor has priority over the list, so a click on the button leads back to work
  // already open.
  if ((!editor || !editor->isVisible()) && ScriptListUsable())
    OpenScriptList(Language, false);
  else
    ShowScriptEditor(Language, {});
}

void TFrmVarelo::ScriptEditClick() {
  OpenEditorOrScriptList(ScriptLangPascal);
}

void TFrmVarelo::SButPyScriptClick() {
  // Tested at the click, apart from the button's enabled state, so a missing Python folder gives a
  // message instead of an editor.
  if (PythonDir.isEmpty())
    ShowError(QStringLiteral("MSG_PYTHON_NOTINSTALLED"), {});
  else
    OpenEditorOrScriptList(ScriptLangPython);
}
