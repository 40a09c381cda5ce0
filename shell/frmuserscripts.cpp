// The user script buttons of the main window: built from the script folder at start, a click runs
// the script and opens a failing one in its editor.
#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "foundation/codepage1252.h"
#include "foundation/formatting.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmprotoc.h"
#include "shell/frmvarelo.h"
#include "shell/progdirs.h"
#include "shell/scriptservice.h"
#include "shell/userscriptbuttons.h"

#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QToolButton>

namespace {

// The script's text as lines: UTF-8 with a byte-order mark (and every Python script), else
// Windows-1252.
bool ReadScriptLines(const QString &FName, int Language, QStringList &Lines) {
  QFile f(FName);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = f.readAll();
  QString text;
  // The three mark bytes are cut off, or they would stand as a character at the start of the first
  // line.
  if (bytes.startsWith("\xEF\xBB\xBF"))
    text = QString::fromUtf8(bytes.mid(3));
  else if (Language == ScriptLangPython)
    text = QString::fromUtf8(bytes);
  else
    text = DecodeWin1252(bytes);
  // Only the pair is replaced; a lone carriage return stays in its line. An empty file gives one
  // empty line, and a final line break gives an empty last line.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  Lines = text.split(u'\n');
  return true;
}

// The parameters of "MSG_SCRIPTERROR" for a run's negative result.
QStringList ScriptErrorParams(int Result, int Language) {
  // Results other than -3 and -2, such as the -1 of an absent runner, count as execution errors.
  if (Result == -3) return {QStringLiteral("user abort"), QString()};
  if (Result == -2) return {QStringLiteral("compilation failed"), QString()};
  return {QStringLiteral("execution error"),
          Language == ScriptLangPython ? QStringLiteral("see report window") : QString()};
}

}  // namespace

// Can be called again: the old paths and buttons go first. Button k keeps its path in
// UserScriptFiles[k], so slot 0 stays empty and the rows must not outnumber the remaining slots.
void TFrmVarelo::BuildUserScriptButtons() {
  for (QString &file : UserScriptFiles) file.clear();
  qDeleteAll(FUserScriptButtons);
  FUserScriptButtons.clear();
  const std::vector<TUserButtonRow> rows =
      UserScriptButtonRows(ScriptDir, ScriptService().ReadScriptFileMetaTags);
  for (int k = 1; k <= int(rows.size()); ++k) {
    const TUserButtonRow &row = rows[size_t(k - 1)];
    auto *button = new QToolButton(BvCustScripts);
    button->setObjectName(QStringLiteral("UserScriptButton%1").arg(k));
    // Buttons are 25 pixels wide and 29 apart: the third starts at 2 * 29 + 4 = 62.
    button->setGeometry((k - 1) * 29 + 4, 4, 25, 27);
    button->setAutoRaise(true);
    const QIcon icon(UserButtonIconFile(row.Path, row.Icon));
    // An icon made from a file that is not there need not be null, so its sizes are asked too.
    // Without a picture the button shows its number, such as S3.
    if (!icon.isNull() && !icon.availableSizes().isEmpty())
      button->setIcon(icon);
    else
      button->setText(QStringLiteral("S%1").arg(k));
    button->setToolTip(row.Hint);
    connect(button, &QToolButton::clicked, this, [this, k] { UserScriptButtonClick(k); });
    UserScriptFiles[size_t(k)] = row.Path;
    FUserScriptButtons.push_back(button);
    button->show();
  }
  // Three buttons need 3 * 29 + 4 = 91 pixels, which leaves 4 after the last one; with none the
  // strip takes no width.
  BvCustScripts->setFixedSize(rows.empty() ? 0 : int(rows.size()) * 29 + 4, 35);
}

// Every check comes before the run, and each one that fails shows its own message and leaves the
// editor closed. Only a script that was started and failed, or had no runner, is opened in its
// editor.
void TFrmVarelo::UserScriptButtonClick(int Tag) {
  if (Tag < 1 || Tag > MaxUserScriptButtons) return;
  const QString path = UserScriptFiles[size_t(Tag)];
  const QString ext = QFileInfo(path).suffix().toLower();
  // The suffix is compared in lower case, so "TEST.PY" is Python. An empty path has no suffix and
  // ends in the error below.
  const int language = ext == u"iscr" ? ScriptLangPascal : ext == u"py" ? ScriptLangPython : -1;
  if (language < 0) {
    ShowError(QStringLiteral("MSG_INVALID_SCRIPT"), {u'.' + ext});
    return;
  }
  TScriptService &s = ScriptService();
  TScriptFileTags tags;
  // Without a tag reader the tags keep their initial values.
  if (s.ReadScriptFileMetaTags) s.ReadScriptFileMetaTags(path, language, tags);
  if (tags.MinVrloVersion > ProgramVersion) {
    ShowError(QStringLiteral("MSG_SCRIPT_REQUIRES_VERSION"), {strff(tags.MinVrloVersion, 1, 3)});
    return;
  }
  // A running script of either language blocks the start.
  if (ScriptIsRunning() || (s.PythonRunning && s.PythonRunning())) {
    ShowError(QStringLiteral("MSG_SCRIPT_ALREADY_RUNNING"), {});
    return;
  }
  QStringList lines;
  if (!ReadScriptLines(path, language, lines)) {
    ShowError(QStringLiteral("MSG_cannot_openfile"), {path});
    return;
  }
  int result = 0;
  if (language == ScriptLangPython) {
    result = RunPythonButtonScript(path, lines);
  } else {
    result = s.RunPascalSilently ? s.RunPascalSilently(path, lines) : -1;
    // A refused start is no error of the script, so it is sorted out before the general handling
    // of negative results.
    if (result == ScriptRunRefused) {
      ShowError(QStringLiteral("MSG_SCRIPT_ALREADY_RUNNING"), {});
      return;
    }
  }
  if (result >= 0) return;
  OpenFailedScript(language, path);
  ShowError(QStringLiteral("MSG_SCRIPTERROR"), ScriptErrorParams(result, language));
}

// Runs the script with its output going to the report window and its progress to memo 0 of the
// Python editor; memo 1 gets the whole report after a failure. The runner's result is returned
// unchanged, so the caller shows the error. Both the editor memos and the report window may be
// absent, and the script still runs.
int TFrmVarelo::RunPythonButtonScript(const QString &FName, const QStringList &Script) {
  TScriptService &s = ScriptService();
  StatPanels[1]->setText(
      QStringLiteral("executing script \"%1\"...").arg(QFileInfo(FName).fileName()));
  const auto memo = [&s](int Memo, const QString &Text, bool Append) {
    if (s.EditorMemoText) s.EditorMemoText(ScriptLangPython, Memo, Text, Append);
  };
  memo(0, QString(), false);
  memo(1, QString(), false);
  memo(0, QStringLiteral("loading the Python subsystem..."), true);
  // One inner array with a zero for each row of the data table: 5 rows give 1 x 5 values.
  TDouble2DArray res(1, TDoubleArray(size_t(CurrentDataTable().NrOfRows()), 0.0));
  memo(0, QStringLiteral("executing Python script..."), true);
  TFrmProtoc *report = FrmProtoc();
  if (report) {
    report->Init(QString());
    report->SetHelpTopicID(QStringLiteral("protocol_window"));
    report->Lines() << QStringLiteral("Python Output:") << QString();
    report->ShowTextOnly();
  }
  QString error;
  // Each line is added as it arrives; without a report window the output is dropped.
  const auto output = [report](const QString &Line) {
    if (report) report->Lines() << Line;
  };
  // Without a runner the result is -1 and error stays empty, so no reason is added to the report.
  const int result =
      s.RunPythonWithOutput ? s.RunPythonWithOutput(FName, Script.join(u'\n'), output, res, error)
                            : -1;
  // A failure that no traceback tells of (no interpreter, a run already going) is told here.
  if (result < 0 && report && !error.isEmpty() && !report->Lines().join(u'\n').contains(error))
    report->Lines() << error;
  // Shown again now that the output and a possible error line have been added.
  if (report) report->ShowTextOnly();
  memo(0, PythonRunEndLine(result, error), true);
  // Replaces the text of memo 1 instead of appending, and comes after the error line was added so
  // that it is included.
  if (result < 0 && report) memo(1, report->Lines().join(u'\n'), false);
  // Ends the "executing script" message set at the start, after success and failure alike.
  ResetStatusBar();
  return result;
}
