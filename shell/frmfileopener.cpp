// The main window's file opener: data files loaded as the current data set, files handed over
// by a later start, and the start file.
#include "shell/frmvarelo.h"

#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "foundation/formatting.h"
#include "foundation/readfailure.h"
#include "foundation/registryhelpers.h"
#include "shell/broadcast.h"
#include "shell/cmdscriptreaders.h"
#include "shell/commdata.h"
#include "shell/csvchoices.h"
#include "shell/currentdataset.h"
#include "shell/datachecksums.h"
#include "shell/datafilepin.h"
#include "shell/fileopener.h"
#include "shell/freedmemory.h"
#include "shell/frmdataedit.h"
#include "shell/frmfilecommands.h"
#include "shell/frmshellwindows.h"
#include "shell/frmwindowcalls.h"
#include "shell/frmworkerrun.h"
#include "shell/idtfile.h"
#include "shell/idtfile_dataset.h"
#include "shell/launchers.h"
#include "shell/masterfile.h"
#include "shell/progdirs.h"
#include "shell/recentfiles.h"
#include "shell/scriptservice.h"
#include "shell/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QTimer>

namespace {

// Pages of the matrix window.
constexpr int MatrixSurveyPage = 0;
constexpr int MatrixCommentPage = 3;

}  // namespace

void TFrmVarelo::ShowError(const QString &Key, const QStringList &Params) {
  MsgDialog(Translator->Translate(Key, Params), mtError, {mbOK}, 0);
}

void TFrmVarelo::ShowReadFailure(const QString &Key, const QStringList &Params,
                                 const QString &FileName, const TReadFailure &Failure,
                                 const QString &Fallback) {
  MsgDialog(ReadFailureMessage(Translator->Translate(Key, Params), FileName, Failure, Fallback),
            mtError, {mbOK}, 0);
}

int TFrmVarelo::OpenFileByExtension(const QString &FileName) {
  if (!QFileInfo(FileName).isFile()) return OpenFileMissing;
  if (QFileInfo(FileName).suffix().toLower() == u"isc") {
    int lines = 0;
    QString message;
    const int code = ExecuteScript(FileName, lines, message);
    BroadcastToForms(this, bcEverything, 0);
    return code;
  }
  LoadDataFile(FileName);
  return 0;
}

namespace {

// The data files OpenFileByExtension loads.
bool IsDataFileType(const QString &FileName) {
  const QString ext = QFileInfo(FileName).suffix().toLower();
  return ext == u"idt" || ext == u"asc" || ext == u"xml";
}

// The types OpenFileByExtension runs or loads.
bool OpenerHandles(const QString &FileName) {
  return IsDataFileType(FileName) || QFileInfo(FileName).suffix().toLower() == u"isc";
}

}  // namespace

bool TFrmVarelo::OpenFileWithoutLoader(const QString &FileName) {
  if (QFileInfo(FileName).suffix().toLower() != u"csv") {
    ShowError(QStringLiteral("MSG_unknown_fileformat"), {FileName});
    return true;
  }
  if (!AskSaveChangedData()) return false;
  ImportCSVFile(FileName);
  return true;
}

bool TFrmVarelo::LoadDataFile(const QString &FileName) {
  const QString ext = QFileInfo(FileName).suffix().toLower();
  if (ext == u"idt")
    LoadIDTFile(FileName, true);
  else if (ext == u"asc")
    LoadASCFile(FileName, true);
  else if (ext == u"xml")
    LoadXMLFile(FileName, true);
  else
    return false;
  return true;
}

void KeepMasterPage(TReadFile Read, TMasterFileReader Reader) {
  TAuxmatsWindowCalls clipboard(GlobalForm(QStringLiteral("TFrmAuxmats")));
  DropMasterFile();
  if (Read.File && Reader && clipboard.AwaitMasterFile(QStringLiteral("Master")))
    HoldMasterFile(std::move(Read.File), std::move(Reader), Read.Pin.Name());
  else
    clipboard.StoreMasterCopy(CurrentDataTable(), QStringLiteral("Master"));
}

void TFrmVarelo::ShowRefusedRead(const QString &FileName, const TPinnedRead &Read) {
  if (!Read.Missing())
    return ShowReadFailure(QStringLiteral("MSG_cannot_openfile"), {FileName}, FileName,
                           TextReadFailure(0, 0, Read.Error()));
  RemoveFromRecentFiles(FileName);
  ShowError(QStringLiteral("MSG_cannot_openfile"), {FileName});
}

void TFrmVarelo::DataSetLoaded(const QString &FileName, bool AddToRecent, int MatrixPage,
                               bool ScalingToggle, TReadFile Read, TMasterFileReader Reader) {
  // The report of the old data set would be saved under the new file's name.
  ResetReportWindow();
  if (AddToRecent) AddToRecentFiles(FileName);
  for (QObject *form : {static_cast<QObject *>(FrmDataEdit), GlobalForm("TFrmAuxmats")})
    if (auto *widget = qobject_cast<QWidget *>(form))
      (qobject_cast<QMdiSubWindow *>(widget->parentWidget())
           ? static_cast<QWidget *>(widget->parentWidget())
           : widget)
          ->showMinimized();
  CurrentDataFile = FileName;
  PinDataFile(Read.Pin);
  RevertFileName = FileName;
  CSVRevert = {};
  EnableRevert(true);
  PCAValid = false;
  StoreDataChecksums();
  KeepMasterPage(std::move(Read), std::move(Reader));
  ReturnFreedMemory();
  BroadcastToForms(this, bcEverything, 1);
  // The windows answer the queued announcement with passes over the new data set; what those
  // leave with the allocator goes back after them.
  QMetaObject::invokeMethod(
      this, [] { ReturnFreedMemory(); }, Qt::QueuedConnection);
  setWindowTitle(QStringLiteral("Varelo - ") + FileName);
  TMatrixWindowCalls(GlobalForm(MatrixWindowClass)).ShowLoadedPage(MatrixPage, ScalingToggle);
}

// The readers fill the current table directly: they read into a scratch table of their own and
// take it over only when the whole file was read, so a failing file changes nothing.
void TFrmVarelo::LoadASCFile(const QString &FileName, bool AddToRecent) {
  const QString name = FileNameInWorkDir(FileName);
  const TPinnedRead pinned(name);
  if (!pinned.Ok()) return ShowRefusedRead(name, pinned);
  TDataTable &current = CurrentDataTable();
  int code = 0;
  bool cut = false;
  try {
    code = current.ImportASC(pinned.Path(), MaxDataCells, cut);
  } catch (const EQKTError &e) {
    MsgDialog(e.Message(), mtError, {mbOK}, 0);
    return;
  }
  if (code == ascNoFile) {
    RemoveFromRecentFiles(name);
    ShowError(QStringLiteral("MSG_cannot_openfile"), {name});
    return;
  }
  if (code != ascOK) {
    ShowReadFailure(QStringLiteral("MSG_error_ASCfile"), {}, name, current.LastReadFailure(),
                    ASCErrorText(code));
    return;
  }
  if (cut) ShowCellCapInfo();
  CurrentDataComment = current.Comment();
  // The file stands in for the master copy; one that cannot be opened again is copied.
  DataSetLoaded(name, AddToRecent, MatrixSurveyPage, false, HeldReadFile(pinned),
                ASCMasterReader());
}

void TFrmVarelo::LoadIDTFile(const QString &FileName, bool AddToRecent) {
  const QString name = FileNameInWorkDir(FileName);
  int version = 0;
  bool cut = false;
  TReadFailure failure;
  const TReadRunner run = [&name](const auto &Read) { RunFileRead(name, Read); };
  TReadFile read;
  bool acceptNewer = false;
  TIdtResult code = LoadVrloFile(name, version, false, &cut, &failure, run, &read);
  if (code == idtTooNew) {
    const QString msg =
        Translator->Translate(QStringLiteral("MSG_INVALID_IDT_FORMAT"),
                              {name, strff(version / 1000.0, 1, 3), strff(ProgramVersion, 1, 3)});
    if (MsgDialog(msg, mtConfirmation, {mbYes, mbCancel}, 0) != mrYes) return;
    acceptNewer = true;
    code = LoadVrloFile(name, version, true, &cut, &failure, run, &read);
    if (code == idtTooNew) code = idtOk;
  }
  switch (code) {
    case idtOk:
      break;
    case idtAborted:  // stopped by the user: nothing changed
      return;
    case idtMissing:
      RemoveFromRecentFiles(name);
      ShowError(QStringLiteral("MSG_cannot_openfile"), {name});
      return;
    case idtRefused:
      ShowReadFailure(QStringLiteral("MSG_cannot_openfile"), {name}, name, failure);
      return;
    case idtTooOld:
      RemoveFromRecentFiles(name);
      ShowReadFailure(QStringLiteral("MSG_invalid_fileformat"), {name}, name, failure);
      return;
    case idtBadSignature:
      ShowReadFailure(QStringLiteral("MSG_invalid_fileformat"), {name}, name, failure);
      return;
    default:
      ShowReadFailure(QStringLiteral("MSG_damaged_idtfile"), {name}, name, failure);
      return;
  }
  if (cut) ShowCellCapInfo();
  NativeFileLoaded(name, AddToRecent, std::move(read), acceptNewer);
}

void TFrmVarelo::NativeFileLoaded(const QString &FileName, bool AddToRecent, TReadFile Read,
                                  bool AcceptNewer) {
  DataSetLoaded(FileName, AddToRecent, MatrixSurveyPage, true, std::move(Read),
                NativeMasterReader(AcceptNewer));
  // After the announcement of the new data set, which the restored windows need not redraw.
  OpenChartWindowsFromBlocks(CurrentCharts);
}

void TFrmVarelo::LoadXMLFile(const QString &FileName, bool AddToRecent) {
  const QString name = FileNameInWorkDir(FileName);
  const TPinnedRead pinned(name);
  if (!pinned.Ok()) return ShowRefusedRead(name, pinned);
  TDataTable &current = CurrentDataTable();
  if (!current.LoadFromXMLFile(pinned.Path(), QStringLiteral("varelo"))) {
    RemoveFromRecentFiles(name);
    ShowReadFailure(QStringLiteral("MSG_cannot_openfile"), {name}, name, current.LastReadFailure());
    return;
  }
  CurrentDataComment = current.Comment();
  const bool comment = !CurrentDataComment.isEmpty();
  DataSetLoaded(name, AddToRecent, comment ? MatrixCommentPage : MatrixSurveyPage, !comment,
                {nullptr, pinned.Pin()});
}

int TFrmVarelo::WMCopyData(const QString &FileName) {
  raise();
  activateWindow();
  const QString name = FileNameInWorkDir(FileName);
  // A data file replaces the data set as a menu load does: changed data are asked about first.
  // Kept, they end the second start with the code of a stopped command script.
  if (QFileInfo(name).isFile() && !OpenerHandles(name))
    return OpenFileWithoutLoader(name) ? 0 : seStopped;
  if (QFileInfo(name).isFile() && IsDataFileType(name) && !AskSaveChangedData()) return seStopped;
  int code = 0;
  {
    const TUnattendedScriptRun unattended;  // the second start waits; no one answers for it
    code = OpenFileByExtension(name);
  }
  // The second start that handed the file over shows nothing itself.
  if (code == OpenFileMissing ||
      (code != 0 && GetRegValueAsBoolean(HKEY_CURRENT_USER, MainRegKey, "CopyDataWarning"))) {
    const QString reason = Translator->Translate(code == OpenFileMissing ? "MSG_CD_FILENOTFOUND"
                                                 : code > 0              ? "MSG_CD_SCRIPTERROR"
                                                                         : "MSG_CD_MATHSCRERROR");
    ShowError(QStringLiteral("MSG_COPYDATA_ERROR"), {reason, QString::number(code), name});
  }
  return code;
}

void TFrmVarelo::TakeStartFileFromArguments(const QStringList &Args) {
  if (const QString start = StartFileFromArguments(Args); !start.isEmpty()) {
    StartFile = start;
    return;
  }
  const QString named = FileNameFromArguments(Args);
  if (named.isEmpty()) return;
  // An ".xml" file is not taken at start; it has its loader all the same.
  if (!QFileInfo::exists(named))
    FMissingArgFile = QFileInfo(named).absoluteFilePath();
  else if (!OpenerHandles(named))
    FArgFileWithoutLoader = QFileInfo(named).absoluteFilePath();
}

void TFrmVarelo::TimerStartScriptTimer() {
  TimerStartScript->stop();
  if (!FMissingArgFile.isEmpty()) {
    ShowError(QStringLiteral("MSG_ARGFILE_NOT_FOUND"), {FMissingArgFile});
    FMissingArgFile.clear();
  }
  if (!FArgFileWithoutLoader.isEmpty()) {
    OpenFileWithoutLoader(FArgFileWithoutLoader);
    FArgFileWithoutLoader.clear();
  }
  if (StartFile.isEmpty()) return;
  int code = 0;
  {
    const TUnattendedScriptRun unattended;  // no one started the start script by hand
    code = OpenFileByExtension(StartFile);
  }
  // The first-run and default scripts are not shipped yet: their absence is logged, not shown.
  if (code == OpenFileMissing && QFileInfo(StartFile).suffix().toLower() == u"isc") {
    WriteActionLog(1, QStringLiteral("Start script not found: ") + StartFile);
    return;
  }
  if (code != 0)
    ShowError(QStringLiteral("MSG_STARTUP_SCRIPT_ERROR"), {QString::number(code), StartFile});
}
