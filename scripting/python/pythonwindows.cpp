// The Python bridge in the running program: its start with the messages and log lines of a
// missing interpreter or package, the data editor's lock, input(), the question before a
// VrloPascal script starts Python, and the editor window.
#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "datatable/grid/ntabed.h"
#include "foundation/registryhelpers.h"
#include "scripting/library/scriptstate.h"
#include "scripting/python/frmpyscript.h"
#include "scripting/python/pythonapi.h"
#include "scripting/python/pythonbridge.h"
#include "shell/commdata.h"
#include "shell/frmdataedit.h"
#include "shell/frmprogrambody.h"
#include "shell/frmsplash.h"
#include "shell/frmvarelo.h"
#include "shell/progdirs.h"
#include "shell/pythonfind.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QInputDialog>
#include <QTimer>

namespace {

QString Tr(const QString &Key, const QStringList &Params = {}) {
  return Translator ? Translator->Translate(Key, Params) : Key;
}

// The warnings of the start appear once the main window is up: a box before it would hold the
// start of the program.
void ShowWhenMainWindowIsUp(const QString &Text) {
  if (!FrmVarelo || !FrmVarelo->isVisible() || (FrmSplash && FrmSplash->isVisible())) {
    QTimer::singleShot(200, qApp, [Text] { ShowWhenMainWindowIsUp(Text); });
    return;
  }
  MsgDialogPosHelpKeyword(Text, mtWarning, {mbOK}, QStringLiteral("python_scripts"), -1, -1,
                          QString());
}

void Warn(const QString &Key, const QStringList &Params = {}) {
  const QString text = Tr(Key, Params);
  QTimer::singleShot(0, qApp, [text] { ShowWhenMainWindowIsUp(text); });
}

QString WordSize(bool Is64) {
  return Is64 ? QStringLiteral("64") : QStringLiteral("32");
}

void StartPython() {
  const TPythonStartResult r = StartPythonEngine();
  const bool program64 = QT_POINTER_SIZE == 8;
  const QString log =
      QStringLiteral("[*] [######03] PyEngine: Err=") + QString::number(r.Loaded ? 0 : -1);
  if (!PythonDir.isEmpty() && (!r.Loaded || PythonIs64Bit != program64)) {
    Warn(QStringLiteral("MSG_CANNOT_LOAD_PYTHON"),
         {PythonDir, PythonVersion, BuildPythonInterpreter().Version, WordSize(program64),
          WordSize(PythonIs64Bit)});
    WriteActionLog(1, log + QStringLiteral(" CPU_DL=") + WordSize(program64) +
                          QStringLiteral(" CPU_PY=") + WordSize(PythonIs64Bit));
  } else {
    WriteActionLog(1, log);
  }
  if (!r.Loaded) {
    WriteActionLog(1, QStringLiteral("    - PyEngine: ") + r.LoadError);
    return;
  }
  if (!r.Numpy) Warn(QStringLiteral("MSG_NUMPY_NOTINSTALLED"));
  if (!r.Sklearn) Warn(QStringLiteral("MSG_SKLEARN_NOTINSTALLED"));
  if (r.Skops) return;
  // skops is not packaged everywhere: logged at every start, its box only once.
  WriteActionLog(1, QStringLiteral("[*] [######03] PyEngine: skops not installed"));
  const QString shown = QStringLiteral("SkopsMissingReported");
  if (GetRegValue(HKEY_CURRENT_USER, MainRegKey, shown).isEmpty()) {
    Warn(QStringLiteral("MSG_SKOPS_NOTINSTALLED"));
    SetRegValue(HKEY_CURRENT_USER, MainRegKey, shown, QStringLiteral("1"));
  }
}

// The data editor neither paints nor takes edits while a script works on its data; the status
// bar returns to idle when the run ends outside a VrloPascal run.
void PythonRunStateChanged(bool Running) {
  if (!Running && !ActiveScript && FrmVarelo) FrmVarelo->ResetStatusBar();
  static bool wasReadOnly = false;
  TNTabEd *grid = FrmDataEdit ? FrmDataEdit->DContainer : nullptr;
  if (!grid) return;
  if (Running) wasReadOnly = grid->DataReadOnly();
  grid->SetDataReadOnly(Running || wasReadOnly);
  grid->SetSuppressPaint(Running);
}

bool AskForInput(QString &Answer) {
  bool ok = false;
  Answer = QInputDialog::getText(nullptr, QStringLiteral("Query from Python"),
                                 QStringLiteral("Enter text"), QLineEdit::Normal, QString(), &ok);
  return ok;
}

}  // namespace

bool AskPythonForVrloScript(const QString &ScriptFileName) {
  const QString name = ScriptFileName.isEmpty() ? Tr(QStringLiteral("(unnamed)")) : ScriptFileName;
  return MsgDialog(Tr(QStringLiteral("MSG_PYTHON_FOR_SCRIPT"), {name}), mtWarning, {mbYes, mbNo},
                   0) == mrYes;
}

void RegisterPythonWindows() {
  RegisterPythonScripting();
  AddProgramModule(StartPython, StopPythonEngine);
  OnPythonRunState = PythonRunStateChanged;
  SetPythonInputQuery(AskForInput);
  AskPythonForScript = AskPythonForVrloScript;
  RegisterWindowClass(QStringLiteral("TFrmPyScript"), {[] { return new TFrmPyScript; }, true, {}});
}
