// The File menu's data commands: the save question, loading, saving through the program's save
// dialog, deleting data files and reverting to the file last read.
#include "shell/frmfilecommands.h"

#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "datatable/csvexport.h"
#include "datatable/csvimport.h"
#include "datatable/datatable.h"
#include "foundation/filesys.h"
#include "foundation/folderfilewrite.h"
#include "foundation/readfailure.h"
#include "foundation/registryhelpers.h"
#include "foundation/stringutils.h"
#include "foundation/widgets/univsavedialog.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "shell/csvchoices.h"
#include "shell/currentdataset.h"
#include "shell/datachecksums.h"
#include "shell/datafilepin.h"
#include "shell/datafilescan.h"
#include "shell/fileopener.h"
#include "shell/frmdatalist.h"
#include "shell/frmshellwindows.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowcalls.h"
#include "shell/frmwindowhelp.h"
#include "shell/frmworkerrun.h"
#include "shell/helptopics.h"
#include "shell/idtfile_dataset.h"
#include "shell/launchers.h"
#include "shell/matlabtext.h"
#include "shell/progdirs.h"
#include "shell/recentfiles.h"
#include "shell/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QToolButton>

#include <cerrno>
#include <cstdio>

QString Translated(const QString &Key, const QStringList &Params) {
  return Translator->Translate(Key, Params);
}

void InfoBox(const QString &Text) {
  MsgDialog(Text, mtInformation, {mbOK}, 0);
}

void ErrorBox(const QString &Text) {
  MsgDialog(Text, mtError, {mbOK}, 0);
}

bool ConfirmBox(const QString &Text) {
  return MsgDialog(Text, mtConfirmation, {mbYes, mbCancel}, 0) == mrYes;
}

void ShowCellCapInfo() {
  InfoBox(Translated(QStringLiteral("MSG_VRLOLIMIT"), {QString::number(MaxDataCells)}) +
          Translated(QStringLiteral("MSG_VrloRowsChanged")));
}

void EnableRevert(bool On) {
  if (!FrmVarelo) return;
  if (QAction *item = FrmVarelo->MenuItem(QStringLiteral("Revert1"))) item->setEnabled(On);
  if (QToolButton *button = FrmVarelo->ToolButton(QStringLiteral("SBRevert")))
    button->setEnabled(On);
}

namespace {

QString SaveParams(const QString &Ext) {
  return QStringLiteral("fext=\"%1\" helptopic=\"%2\"").arg(Ext, HelpTopicForFileType(Ext));
}

// The name with WorkDir in front when it has no folder.
QString InWorkDir(const QString &FileName) {
  return FileName.contains(u'/') ? FileName : WorkDir + FileName;
}

QString WithExt(const QString &FileName, const char *Ext) {
  return StripFileExt(FileName) + QLatin1String(Ext);
}

// Writes FileName through Writer beneath its folder, never through a link at its name; the pin of
// the file written, or an empty pin after the error box that names Shown (none when Writer told
// the user itself).
TPathPin SaveDataFile(const QString &FileName,
                      const std::function<bool(const QString &Path, QString &Error)> &Writer,
                      const QString &Shown = {}) {
  QString error;
  const TPathPin written = WritePinnedFile(FileName, Writer, error);
  if (written.IsEmpty() && !error.isEmpty())
    ErrorBox(Translated(QStringLiteral("MSG_fileaccess_error"),
                        {Shown.isEmpty() ? FileName : Shown, error}));
  return written;
}

TPathPin SaveNative(const QString &FileName) {
  return SaveDataFile(
      FileName, [](const QString &Path, QString &Error) { return SaveVrloFile(Path, &Error); });
}

// A window of a higher folder, built when it does not exist yet; nullptr when its class is not
// registered or building it failed (reported).
QObject *HigherWindow(const QString &ClassName) {
  if (QObject *form = GlobalForm(ClassName)) return form;
  try {
    return CreateRegisteredForm(ClassName);
  } catch (const std::exception &e) {
    ShowWindowNotOpened(ClassName, e);
    return nullptr;
  }
}

// The "DecimalSeparator" of an option dialog: "," or ".".
QChar DecimalProperty(const QObject &Dialog) {
  return Dialog.property("DecimalSeparator").toString() == u"," ? QChar(u',') : QChar(u'.');
}

}  // namespace

bool AskSaveChangedData() {
  if (!DataChangedSinceSave()) return true;
  TFrmVarelo *main = FrmVarelo;
  // Yes saves the data set in the native format: F1 tells how.
  // After an export the data have not changed since they were saved: they were saved in a format
  // that keeps less.
  const QString exported = KindOfUnchangedExport();
  const QString question =
      exported.isEmpty() ? Translated(QStringLiteral("MSG_DATACHANGED_SAVEIT"))
                         : Translated(QStringLiteral("MSG_DATAEXPORTED_SAVEIT"), {exported});
  const int answer =
      MsgDialogPosHelpKeyword(question, mtConfirmation, {mbYes, mbNo, mbCancel},
                              QStringLiteral("saving_data_in_idt_format"), -1, -1, QString());
  if (answer == mrCancel) return false;
  if (answer != mrYes) return true;
  if (!main) return false;
  // Always the native format, so always its extension: a ".asc" name would get binary data.
  const QString name = main->AskSaveName(QStringLiteral("idt"));
  if (name.isEmpty()) return false;
  const QString target = WithExt(InWorkDir(name), ".idt");
  // The dialog asked about the name as typed; another extension names another file.
  if (target != InWorkDir(name) && QFileInfo::exists(target) &&
      MsgDialog(Translated(QStringLiteral("MSG_FILE_OVERWRITE"), {target}), mtConfirmation,
                {mbYes, mbNo}, 0) != mrYes)
    return false;
  const TPathPin written = SaveNative(target);
  if (written.IsEmpty()) return false;
  CurrentDataFile = target;
  PinDataFile(written);
  return true;
}

void TFrmVarelo::SetUpSaveDialog() {
  UnivSaveDlg = new TUnivSaveDialog(this);
  UnivSaveDlg->setObjectName(QStringLiteral("UnivSaveDlg"));
  UnivSaveDlg->SetUseStandardDialog(false);
  UnivSaveDlg->SetParentWnd(this);
  UnivSaveDlg->OnFileSelect = [this](QObject *, const QString &, TModalResult &Action,
                                     QString &Selected) {
    TFrmDataList *browser = FrmDataList();
    const QString ext = UnivSaveDlg->ExtractParamAsString(QStringLiteral("fext"));
    browser->ScanDataFiles(ext, WorkDir, QStringLiteral("MSG_STORE_DATA_FILES"));
    browser->SetUIMode(5);
    browser->EdFName->setText(QFileInfo(StripFileExt(CurrentDataFile)).fileName() + u'.' + ext);
    browser->HelpTopicId = UnivSaveDlg->ExtractParamAsString(QStringLiteral("helptopic"));
    Action = browser->exec() == QDialog::Accepted ? mrOk : mrCancel;
    Selected = browser->Filename;
  };
  UnivSaveDlg->OnFileCheck = [](QObject *, const QString &FileName, bool &Exists) {
    Exists = QFileInfo::exists(InWorkDir(FileName));
  };
  UnivSaveDlg->OnOverwrite = [](QObject *, const QString &FileName, TModalResult &Reply) {
    Reply = MsgDialog(Translated(QStringLiteral("MSG_file_overwrite"), {FileName}), mtConfirmation,
                      {mbYes, mbNo, mbCancel}, 0);
  };
}

QString TFrmVarelo::AskSaveName(const QString &Ext) {
  UnivSaveDlg->SetParameters(SaveParams(Ext));
  UnivSaveDlg->SetParentWnd(this);
  return UnivSaveDlg->Execute() ? UnivSaveDlg->FileName() : QString();
}

void TFrmVarelo::ShowFileInCaption(const QString &FileName) {
  setWindowTitle(QStringLiteral("Varelo - ") + FileName);
}

void TFrmVarelo::ShowFileStored(const QString &FileName) {
  InfoBox(Translated(QStringLiteral("MSG_file")) + QStringLiteral(" \"") + FileName +
          QStringLiteral("\" ") + Translated(QStringLiteral("MSG_stored")) + u'.');
}

void TFrmVarelo::ResetStatusBar() {
  StatPanels[0]->setText(QStringLiteral("-"));
  StatPanels[1]->setText(Translated(QStringLiteral("MSG_varelo_idle")));
  PBarMain->setRange(0, 100);
  PBarMain->setValue(0);
  PBarMain->hide();
  PBarScript->hide();
  PBarScript->setValue(0);
  PBarMain->resize(std::max(PnlStatus->width() - PBarMain->x() - 6, 0), PBarMain->height());
}

// The browser in its open mode on the files of Ext, and the chosen one loaded (with a recent-file
// entry); the save question first.
void LoadFromBrowser(TFrmVarelo &Main, const char *Ext, const char *HelpTopic,
                     const char *CaptionKey, void (TFrmVarelo::*Loader)(const QString &, bool)) {
  if (!AskSaveChangedData()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TFrmDataList *browser = FrmDataList();
  browser->HelpTopicId = QLatin1String(HelpTopic);
  browser->ScanDataFiles(QLatin1String(Ext), WorkDir, QLatin1String(CaptionKey));
  browser->SetUIMode(1);
  Main.StatusPanel(0)->setText(QStringLiteral("-"));
  Main.StatusPanel(1)->setText(Translated(QLatin1String(CaptionKey)));
  QApplication::restoreOverrideCursor();
  if (browser->exec() == QDialog::Accepted && !browser->Filename.isEmpty())
    (Main.*Loader)(browser->Filename, true);
  Main.ResetStatusBar();
}

void TFrmVarelo::LoadIDT1Click() {
  LoadFromBrowser(*this, "idt", "loading_idt_files", "MSG_loadIDTfile", &TFrmVarelo::LoadIDTFile);
}

void TFrmVarelo::LoadASCFile1Click() {
  LoadFromBrowser(*this, "asc", "loading_asc_files", "MSG_LOADDATA_ASC", &TFrmVarelo::LoadASCFile);
}

void TFrmVarelo::MenLoadXMLFormatClick() {
  LoadFromBrowser(*this, "xml", "loading_xml_files", "MSG_LOADDATA_XML", &TFrmVarelo::LoadXMLFile);
}

void TFrmVarelo::LoadAsCSVClick() {
  if (!AskSaveChangedData()) return;
  TFrmDataList *browser = FrmDataList();
  browser->HelpTopicId = QStringLiteral("import_csv");
  browser->ScanDataFiles(QStringLiteral("csv"), WorkDir, QStringLiteral("MSG_loadCSVfile"));
  browser->SetUIMode(1);
  StatPanels[0]->setText(QStringLiteral("-"));
  StatPanels[1]->setText(Translated(QStringLiteral("MSG_loadCSVfile")));
  if (!HigherWindow(QStringLiteral("TFrmImportCsv")) || browser->exec() != QDialog::Accepted ||
      browser->Filename.isEmpty())
    return ResetStatusBar();
  ImportCSVFile(InWorkDir(browser->Filename));
}

namespace {

// The CSV reader's code for the file, read into Read on a worker when the file is big; an
// exception's text goes to Error.
int ReadCSVFile(TDataTable &Read, const QString &FileName, const TCSVImportChoice &Choice,
                QString &Error) {
  int code = ciUnreadable;
  RunFileRead(FileName, [&](const TReadProgressEvent &Progress) {
    try {
      code = ImportFromCSVWithProgress(Read, FileName, Choice, Progress);
    } catch (const std::exception &e) {
      Error = QString::fromLocal8Bit(e.what());
    }
  });
  return code;
}

}  // namespace

namespace {

// The CSV import dialog on FileName, the remembered choice put in first; false when cancelled.
bool AskCSVImportChoice(const QString &FileName, TCSVImportChoice &Choice) {
  auto *dialog = qobject_cast<QDialog *>(HigherWindow(QStringLiteral("TFrmImportCsv")));
  if (!dialog) return false;
  if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("LblFName")))
    label->setText(QFileInfo(FileName).fileName());
  const TCSVImportChoice remembered = RememberedCSVImportChoice();
  dialog->setProperty("Separator", int(remembered.Delimiter));
  dialog->setProperty("DecimalSeparator", QString(remembered.DecimalSeparator));
  dialog->setProperty("IncludeColHeaders", remembered.ColHeaders);
  dialog->setProperty("IncludeRowHeaders", remembered.RowHeaders);
  if (dialog->exec() != QDialog::Accepted) return false;
  Choice = {TCSVDelimiters(dialog->property("Separator").toInt()), DecimalProperty(*dialog),
            dialog->property("IncludeColHeaders").toBool(),
            dialog->property("IncludeRowHeaders").toBool()};
  RememberCSVImportChoice(Choice);
  return true;
}

}  // namespace

void TFrmVarelo::ImportCSVFile(const QString &FileName) {
  TCSVImportChoice choice;
  if (!AskCSVImportChoice(FileName, choice)) return ResetStatusBar();
  LoadCSVFile(FileName, choice);
}

void TFrmVarelo::LoadCSVFile(const QString &FileName, const TCSVImportChoice &Choice) {
  StatPanels[1]->setText(Translated(QStringLiteral("importing data...")));
  const TPinnedRead pinned(FileName);
  // Read into a table of its own: the data set is replaced only by a complete read.
  TDataTable read;
  QString error;
  const int code = pinned.Ok() ? ReadCSVFile(read, pinned.Path(), Choice, error) : ciUnreadable;
  if (!error.isEmpty()) {
    ErrorBox(Translated(QStringLiteral("MSG_CANNOTLOAD_XLS"), {QStringLiteral("CSV")}) +
             QStringLiteral("\n") + error);
    return ResetStatusBar();
  }
  // Cells that could take no value are left empty and the rest loads; a stopped read changes
  // nothing and needs no message.
  if (code == ciAborted) return ResetStatusBar();
  if (!CSVImportReadTheFile(code)) {
    const TReadFailure failure =
        pinned.Ok() ? read.LastReadFailure() : TextReadFailure(0, 0, pinned.Error());
    MsgDialog(Translated(QStringLiteral("MSG_error_CSVfile"), {ReadFailureText(FileName, failure)}),
              mtWarning, {mbOK}, 0);
    return ResetStatusBar();
  }
  // Empty fields and missing-value marks are no loss; texts that could not be kept are.
  const TReadFailure lostTexts = read.LastReadFailure();
  if (ApplyCellCap(read)) ShowCellCapInfo();
  ReplaceCurrentDataTable(read);
  // A CSV file has no comment: none of the previous data set may stay, nor its report.
  CurrentDataComment = CurrentDataTable().Comment();
  ResetReportWindow();
  // Only a complete read makes the file the data set's: a cancel or a refusal keeps the old one.
  CurrentDataFile = FileName;
  PinDataFile(pinned.Pin());
  RevertFileName = CurrentDataFile;
  CSVRevert = {FileName, Choice};
  EnableRevert(true);
  PCAValid = false;
  StoreDataChecksums();
  // The file stands in for the master copy; one that cannot be opened again is copied.
  KeepMasterPage(HeldReadFile(pinned), CSVMasterReader(Choice));
  BroadcastToForms(this, bcEverything, 1);
  ShowFileInCaption(FileName);
  ResetStatusBar();
  AddToRecentFiles(FileName);
  if (lostTexts.IsSet() || !lostTexts.Remarks.isEmpty())
    MsgDialog(CSVLoadWarning(FileName, lostTexts), mtWarning, {mbOK}, 0);
}

QString CSVLoadWarning(const QString &FileName, const TReadFailure &Read) {
  // Lost texts are named at their field; lines of another field count alone at their line.
  QString text;
  if (Read.IsSet()) {
    const QString intro = Read.Field > 0 ? QStringLiteral("MSG_CSV_CELLS_LEFT_EMPTY")
                                         : QStringLiteral("MSG_CSV_FIELD_COUNTS");
    text = ReadFailureMessage(Translated(intro), FileName, Read);
  } else {
    text = Translated(QStringLiteral("MSG_CSV_REMARKS")) + u'\n' +
           QFileInfo(FileName).fileName() + u':';
  }
  for (const QString &remark : Read.Remarks) text += u'\n' + remark;
  return text;
}

QString TFrmVarelo::ChooseAnyFile(const QString &Caption, const QString &Filter) {
  QString folder = GetRegValue(HKEY_CURRENT_USER, MainRegKey, QStringLiteral("LastAnyDir"));
  if (folder.isEmpty()) folder = WorkDir;
  const QString name = OnChooseDataFile
                           ? OnChooseDataFile(Caption, Filter)
                           : QFileDialog::getOpenFileName(this, Caption, folder, Filter);
  if (name.isEmpty()) return name;
  try {
    SetRegValue(HKEY_CURRENT_USER, MainRegKey, QStringLiteral("LastAnyDir"),
                QFileInfo(name).absolutePath() + u'/');
  } catch (const ERegistryException &) {
  }
  return name;
}

void TFrmVarelo::BFOpenXLSFormat1Click() {
  QObject *importer = HigherWindow(QStringLiteral("TFrmImportXLS"));
  if (!importer || !AskSaveChangedData()) return;
  const QString filter = Translated(QStringLiteral("Excel Sheet")) +
                         QStringLiteral(" (*.xlsx *.xls);;") +
                         Translated(QStringLiteral("All Files")) + QStringLiteral(" (*)");
  const QString caption = Translated(QStringLiteral("MSG_Excelsheet"));
  const THelpForDialogs help(QStringLiteral("excel_import"));
  const QString name = ChooseAnyFile(caption, filter);
  if (name.isEmpty()) return;
  bool read = false;
  if (!QMetaObject::invokeMethod(importer, "ReadXLSFile", Q_RETURN_ARG(bool, read),
                                 Q_ARG(QString, name)))
    return ReportFailedFormCall(importer, QStringLiteral("ReadXLSFile"));
  if (auto *dialog = qobject_cast<QDialog *>(importer); read && dialog) dialog->exec();
}

void TFrmVarelo::BFASCfromClipboard1Click() {
  if (!AskSaveChangedData()) return;
  std::unique_ptr<QObject> form(NewRegisteredForm(QStringLiteral("TFrmMemoDialog")));
  auto *dialog = qobject_cast<QDialog *>(form.get());
  auto *memo = dialog ? dialog->findChild<QPlainTextEdit *>(QStringLiteral("MmScript")) : nullptr;
  if (!memo) return ReportFailedFormCall(form.get(), QStringLiteral("MmScript"));
  dialog->setWindowTitle(Translated(QStringLiteral("Import ASC Data from Clipboard")));
  dialog->setProperty("HelpContext", QStringLiteral("loading_asc_clipboard"));
  memo->setPlainText(QApplication::clipboard()->text());
  if (dialog->exec() != QDialog::Accepted) return;
  QApplication::clipboard()->setText(memo->toPlainText());
  TDataTable read;
  const int code = read.ImportASC(QApplication::clipboard());
  if (code != 0) {
    ErrorBox(Translated(QStringLiteral("MSG_error_ASCClipboard")) + ASCErrorText(code));
    return ResetStatusBar();
  }
  if (ApplyCellCap(read)) ShowCellCapInfo();
  ReplaceCurrentDataTable(read);
  CurrentDataComment = CurrentDataTable().Comment();
  ResetReportWindow();
  CurrentDataFile = NoNameDataFile;
  RevertFileName.clear();
  EnableRevert(false);
  PCAValid = false;
  StoreDataChecksums();
  KeepMasterPage();
  BroadcastToForms(this, bcEverything, 1);
  ShowFileInCaption(NoNameDataFile);
  ResetStatusBar();
}

void TFrmVarelo::MenSimpleTextImportClick() {
  if (!AskSaveChangedData()) return;
  LaunchWindow({"MenSimpleTextImport", "TFrmSimpleTextImport", 0, 0, "Simple Text Import"},
               [](QObject *form) {
                 if (auto *w = qobject_cast<QWidget *>(form))
                   w->setWindowTitle(Translated(QStringLiteral("Simple Text Import")));
               });
}

void TFrmVarelo::MenExtractFromTextClick() {
  if (!AskSaveChangedData()) return;
  LaunchWindow({"MenExtractFromText", "TFrmImportText", 0, 0, "Text File Importer"});
}

void TFrmVarelo::Revert1Click() {
  if (MsgDialogPosHelpKeyword(Translated(QStringLiteral("MSG_revert_proceed")), mtConfirmation,
                              {mbYes, mbCancel, mbHelp}, QStringLiteral("revert"), -1, -1,
                              HomeDir + QStringLiteral("varelo.chm")) != mrYes)
    return;
  if (RevertFileName.size() <= 4 || RevertFileName.startsWith(u'*')) return;
  // A file that a script loaded is still a script's when it is read again.
  const auto keepScriptsMark = qScopeGuard([byScript = DataFileByScript()] {
    if (byScript) PinScriptDataFile();
  });
  const QString ext = QFileInfo(RevertFileName).suffix().toLower();
  // The loaders read into a table of their own: a failed read is reported and changes nothing.
  if (RevertFileName == CSVRevert.FileName) return LoadCSVFile(RevertFileName, CSVRevert.Choice);
  if (ext == u"asc") {
    return LoadASCFile(RevertFileName, false);
  }
  if (ext == u"xml") return LoadXMLFile(RevertFileName, false);
  if (ext != u"idt") return;
  int version = 0;
  TReadFailure failure;
  TReadFile read;
  const TIdtResult code =
      LoadVrloFile(RevertFileName, version, false, nullptr, &failure, {}, &read);
  if (code == idtRefused)
    return ShowReadFailure(QStringLiteral("MSG_cannot_openfile"), {RevertFileName}, RevertFileName,
                           failure);
  if (code < 0) {
    ErrorBox(Translated(QStringLiteral("MSG_revert_file_disappeared"), {RevertFileName}));
    return;
  }
  // The data set is the file read again, whatever name it was saved under since; a report of
  // the data it replaces goes, as after the other formats' loads.
  ResetReportWindow();
  CurrentDataFile = RevertFileName;
  PinDataFile(read.Pin);
  ShowFileInCaption(CurrentDataFile);
  PCAValid = false;
  StoreDataChecksums();
  BroadcastToForms(this, bcEverything, 1);
}

void TFrmVarelo::DataFileSaved(const QString &FileName, const QString &Ext, bool Caption,
                               const TPathPin &Written) {
  CurrentDataFile = FileName;
  PinDataFile(Written);
  if (Ext != u"idt") NoteDataExported(DataFileKindName(Ext));
  if (Caption) {
    ShowFileInCaption(FileName);
    AddToRecentFiles(FileName);
  }
  ShowFileStored(FileName);
}

// A failed save leaves the name and the caption of the data set as they were: the data still
// come from the file they name.
void TFrmVarelo::SBSaveIDTClick() {
  const QString name = AskSaveName(QStringLiteral("idt"));
  if (name.isEmpty()) return;
  const QString target = WithExt(InWorkDir(name), ".idt");
  if (const TPathPin written = SaveNative(target); !written.IsEmpty())
    DataFileSaved(target, QStringLiteral("idt"), true, written);
}

void TFrmVarelo::ASCFormat1Click() {
  const QString name = AskSaveName(QStringLiteral("asc"));
  if (name.isEmpty()) return;
  const QString target = InWorkDir(name);
  // The comment view may hold line breaks; the ASC title line cannot.
  if (CountControlChars(CurrentDataComment) > 0)
    InfoBox(Translated(QStringLiteral("MSG_LongComment")));
  const TPathPin written = SaveDataFile(target, [](const QString &Path, QString &Error) {
    Error = CurrentDataTable().ExportAsASC(Path, ExportPrecision);
    return Error.isEmpty();
  });
  if (!written.IsEmpty()) DataFileSaved(target, QStringLiteral("asc"), true, written);
}

namespace {

// The save dialog's choice, the remembered one put in first; false when it was cancelled.
bool AskCSVSaveChoice(TCSVSaveChoice &Choice) {
  auto *dialog = qobject_cast<QDialog *>(HigherWindow(QStringLiteral("TFrmExportCsv")));
  if (!dialog) return false;
  const TCSVSaveChoice remembered = RememberedCSVSaveChoice();
  dialog->setProperty("Separator", remembered.Separator);
  dialog->setProperty("DecimalSeparator", QString(remembered.DecimalSeparator));
  dialog->setProperty("Digits", remembered.Digits);
  dialog->setProperty("Encoding", remembered.Utf8 ? 1 : 0);
  if (dialog->exec() != QDialog::Accepted) return false;
  Choice = {dialog->property("Separator").toInt(),
            DecimalProperty(*dialog),
            dialog->property("Digits").toInt(), dialog->property("Encoding").toInt() == 1};
  RememberCSVSaveChoice(Choice);
  return true;
}

}  // namespace

void TFrmVarelo::SaveAsCSVClick() {
  const QString name = AskSaveName(QStringLiteral("csv"));
  TCSVSaveChoice choice;
  if (name.isEmpty() || !AskCSVSaveChoice(choice)) return;
  const QString saved = WithExt(name, ".csv");
  TDataTable &data = CurrentDataTable();
  const QString target = InWorkDir(saved);
  const TCSVExportChoice written{TCSVDelimiters(choice.Separator), choice.DecimalSeparator,
                                 choice.Digits, choice.Utf8};
  bool stopped = false;
  const auto write = [&](const QString &Path, QString &Error) {
    RunTableWrite(int64_t(data.NrOfColumns()) * data.NrOfRows(),
                  [&](const std::function<bool(int)> &Progress) {
                    Error = ExportAsCSVWithProgress(data, Path, written, [&](int percent) {
                      stopped = Progress && !Progress(percent);
                      return !stopped;
                    });
                  });
    // Abort leaves the file as it was and needs no message.
    if (stopped) Error.clear();
    return Error.isEmpty() && !stopped;
  };
  const TPathPin pin = SaveDataFile(target, write, saved);
  if (!pin.IsEmpty()) DataFileSaved(saved, QStringLiteral("csv"), false, pin);
}

void TFrmVarelo::SaveDataAsXMLClick() {
  const QString name = AskSaveName(QStringLiteral("xml"));
  if (name.isEmpty()) return;
  const QString target = WithExt(name, ".xml");
  TDataTable &data = CurrentDataTable();
  TPathPin written;
  try {
    written = SaveDataFile(
        InWorkDir(target),
        [&](const QString &Path, QString &Error) {
          if (data.SaveAsXMLFile(Path, ExportPrecision, QStringLiteral("Varelo"))) return true;
          Error = data.LastReadFailure().Reason;
          if (Error.isEmpty()) Error = QStringLiteral("the file cannot be written");
          return false;
        },
        target);
  } catch (const EQKTError &e) {
    ErrorBox(Translated(QStringLiteral("MSG_fileaccess_error"), {target, e.Message()}));
    return;
  }
  if (!written.IsEmpty()) DataFileSaved(target, QStringLiteral("xml"), false, written);
}

void TFrmVarelo::MatLabScript1Click() {
  const QString name = AskSaveName(QStringLiteral("m"));
  if (name.isEmpty()) return;
  const QString target = WithExt(name, ".m");
  const TPathPin written = SaveDataFile(
      InWorkDir(target),
      [](const QString &Path, QString &Error) { return ExportMatlabText(Path, Error); }, target);
  if (!written.IsEmpty()) DataFileSaved(target, QStringLiteral("m"), false, written);
}

void TFrmVarelo::TextFile1Click() {
  QObject *form = HigherWindow(QStringLiteral("TFrmTextExport"));
  auto *dialog = qobject_cast<QDialog *>(form);
  if (!dialog) return;
  if (!InvokeFormMethod(form, "PrepareColumns") || dialog->exec() != QDialog::Accepted) return;
  const QString name = AskSaveName(QStringLiteral("txt"));
  if (name.isEmpty()) return;
  const QString target = WithExt(name, ".txt");
  // The export window tells of its own failures, naming the file as chosen.
  const TPathPin written =
      SaveDataFile(InWorkDir(target), [form, &target](const QString &Path, QString &) {
        bool exported = false;
        if (QMetaObject::invokeMethod(form, "ExportDataAsText", Q_RETURN_ARG(bool, exported),
                                      Q_ARG(QString, Path), Q_ARG(QString, InWorkDir(target))))
          return exported;
        ReportFailedFormCall(form, QStringLiteral("ExportDataAsText"));
        return false;
      });
  if (!written.IsEmpty()) DataFileSaved(target, QStringLiteral("txt"), false, written);
}

void TFrmVarelo::DeleteIDTFile1Click() {
  DeleteDataFile(QStringLiteral("idt"));
}

void TFrmVarelo::DeleteASCFile1Click() {
  DeleteDataFile(QStringLiteral("asc"));
}

void TFrmVarelo::DeleteDataFile(const QString &Ext) {
  TFrmDataList *browser = FrmDataList();
  browser->HelpTopicId = QStringLiteral("deleting_data_files");
  browser->ScanDataFiles(Ext, WorkDir, QStringLiteral("MSG_DELETE_FILES"));
  browser->SButAnyFiles->setEnabled(true);
  browser->SetUIMode(1);
  if (browser->exec() != QDialog::Accepted || browser->Filename.isEmpty()) return;
  const QString name = InWorkDir(browser->Filename);
  errno = 0;
  const int r = std::remove(QFile::encodeName(name).constData()) == 0 ? 0 : errno;
  if (name.toLower() == CurrentDataFile.toLower()) {
    CurrentDataFile = NoNameDataFile;
    ShowFileInCaption(NoNameDataFile);
  }
  if (r != 0)
    ErrorBox(Translated(QStringLiteral("MSG_ERROR_DELFILE"), {QString::number(r), name}));
  else
    InfoBox(Translated(QStringLiteral("MSG_FILE_DELETED"), {name}));
}
