// The Python script editor window.
#include "scripting/python/frmpyscript.h"

#include "controls/translator.h"
#include "foundation/formatting.h"
#include "scripting/editor/scriptdeclarations.h"
#include "scripting/editor/scripttextcommands.h"
#include "scripting/host/scriptheader.h"
#include "scripting/library/scriptstate.h"
#include "scripting/python/pyeditortexts.h"
#include "scripting/python/pythonbridge.h"
#include "shell/frmvarelo.h"
#include "shell/scriptservice.h"

#include <Qsci/qscilexerpython.h>

#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>

namespace {

// Sets up the shared script editor for Python and runs the active page. PythonKind gives the base
// class its captions, lexer and word lists; the constructor then ties FOutput to the output memo.
// A run saves the page, checks its meta tags and hands its lines to ExecutePyScript, whose output
// goes to FOutput while progress and end lines go to the compiler memo. ExecutePyScript returns
// only after the script has ended, so the Abort button is shown before the call and hidden after
// it.
TScriptEditorKind PythonKind() {
  TScriptEditorKind k;
  k.ObjectName = QStringLiteral("FrmPyScript");
  k.Caption = QStringLiteral("Python Script Editor");
  k.HelpTopic = QStringLiteral("python_script_editor");
  k.PopupTitle = QStringLiteral("Matched Python Declarations");
  k.TemplateValue = QStringLiteral("PyScriptTemplate");
  k.SaveParameters = QStringLiteral(
      "filter=\"Varelo Scripts|*.py\" caption=\"Saving a Python script\" ext=\"py\" "
      "initialdir=\"%1\"");
  k.Language = 1;
  k.NewLexer = [] { return new QsciLexerPython; };
  k.CommentStyles = {QsciLexerPython::Comment, QsciLexerPython::CommentBlock};
  k.KeywordStyles = {QsciLexerPython::Keyword};
  k.Completion = PythonCompletionSet();
  k.Params = PythonParamSet(ScriptDeclarationSet());
  k.MetaTags = PythonMetaTagBlock;
  return k;
}

}  // namespace

TFrmPyScript::TFrmPyScript(QWidget *parent)
    : TFrmScriptEdit(PythonKind(), parent), FOutput(PythonOutputLines) {
  OutputMemo()->setMaximumBlockCount(PythonOutputLines);
  FOutput.OnFlush = [this](const QStringList &l) {
    for (const QString &s : l) OutputMemo()->appendPlainText(s);
  };
  FOutput.OnClear = [this] { OutputMemo()->clear(); };
  RunButton()->setToolTip(QStringLiteral("BF_Execute Script"));
  if (Translator) Translator->TranslateComponent(this);
  AddMenuMnemonics();
  ShowRunning(false);
  PCEditChange();
}

void TFrmPyScript::ShowRunning(bool Running) {
  // A tool bar shows its buttons through their actions.
  if (auto *abort = findChild<QToolButton *>(QStringLiteral("SButAbortScript")))
    if (auto *bar = qobject_cast<QToolBar *>(abort->parentWidget()))
      for (QAction *a : bar->actions())
        if (bar->widgetForAction(a) == abort) a->setVisible(Running);
  // Run also needs an open page: ActiveTab() is negative when there is none.
  RunButton()->setEnabled(!Running && ActiveTab() >= 0);
}

void TFrmPyScript::ShowReadyToRun() {
  // The base class goes first, so that ShowRunning has the last word on the Run button.
  TFrmScriptEdit::ShowReadyToRun();
  ShowRunning(false);
}

void TFrmPyScript::AbortScript() {
  AbortPythonScript();
}

void TFrmPyScript::RunActiveScript() {
  const int i = ActiveTab();
  if (i < 0) return;
  const QString name = Pages().Page(i).FileName;
  if (name.isEmpty()) {
    ShowError(QStringLiteral("MSG_CANNOTRUN_UNSAVEDSCRIPT"));
    return;
  }
  // Saving comes before the check for a running script, so a refused run has still written the
  // page to its file.
  if (!SaveScript(i)) return;
  if (ActiveScript || PythonRunning()) {
    ShowError(QStringLiteral("MSG_SCRIPT_ALREADY_RUNNING"));
    return;
  }
  const QStringList lines = PlainLines(i);
  TScriptMetaTags tags;
  ParseScriptMetaTags(lines, MetaLines, 1, tags);
  // The refusals all come before the memos are cleared, so a refused run leaves the last run's
  // output readable.
  if (!VersionAllows(tags.MinVrloVersion)) {
    ShowError(QStringLiteral("MSG_SCRIPT_REQUIRES_VERSION"), {strff(tags.MinVrloVersion, 1, 3)});
    return;
  }
  if (FrmVarelo && FrmVarelo->StatusPanel(1))
    FrmVarelo->StatusPanel(1)->setText(
        QStringLiteral("executing script \"%1\"...").arg(QFileInfo(name).fileName()));
  FActiveScrFName = name;
  CompilerMemo()->clear();
  FOutput.Clear();
  CompilerMemo()->appendPlainText(QStringLiteral("loading the Python subsystem..."));
  CompilerMemo()->appendPlainText(QStringLiteral("executing Python script..."));
  ShowRunning(true);
  TDouble2DArray res = DataSetResultMatrix();
  QString error;
  // The page's lines are joined one to one and passed with the file name, so a traceback's line
  // number is the editor's line. False keeps the read-back on: the script's changes reach the data
  // set. The matrix res only gives the script a result to fill, and its values are not used
  // afterwards.
  const int result =
      ExecutePyScript(lines.join(u'\n'), &FOutput, false, {}, {}, {}, res, error, name,
                      ScriptImportFolder(name));
  FOutput.Flush();
  // A failed run comes through here too, since failure is reported by result -1, so the buttons
  // are restored either way.
  ShowRunning(false);
  CompilerMemo()->appendPlainText(PythonRunEndLine(result, error));
}
