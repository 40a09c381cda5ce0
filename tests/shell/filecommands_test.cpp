// The File, Edit and Matrix Clipboard commands of the main window offscreen: every message box
// and dialog answered by the test, a stub chooser of the matrix clipboard. The save question's
// paths, loading and saving through the data-file browser, deleting, reverting, the edit
// commands' refusals and broadcasts, and a screenshot after a transposition.
#include "shell/frmvarelo.h"

#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "datatable/csvimport.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/calcprogress.h"
#include "foundation/widgets/univsavedialog.h"
#include "shell/broadcast.h"
#include "shell/calcprogressdisplay.h"
#include "shell/commdata.h"
#include "shell/csvchoices.h"
#include "shell/currentdataset.h"
#include "shell/datachecksums.h"
#include "shell/datafilepin.h"
#include "shell/frmdataedit.h"
#include "shell/frmdatalist.h"
#include "shell/frmfilecommands.h"
#include "shell/frmprogrambody.h"
#include "shell/frmprotoc.h"
#include "shell/frmselobj.h"
#include "shell/frmsimpleinput.h"
#include "shell/frmsplash.h"
#include "shell/frmworkerrun.h"
#include "shell/idtfile_dataset.h"
#include "shell/mainwindowhooks.h"
#include "shell/progdirs.h"
#include "shell/recentfiles.h"
#include "shell/windowregistry.h"
#include "shellfixture.h"
#include "tests/common/eventwait.h"
#include "tests/common/qtprinters.h"
#include "tests/common/testpaths.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <fcntl.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

namespace {

const QString WineSample = (VareloSourceDir() + QStringLiteral("/resources/samples/wine.asc"));

int Broadcasts = 0;

// Stands in for a window that hears the broadcast.
class TFrmPCA : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  void BroadcastReceived(int, int) override { ++Broadcasts; }
};

// A stand-in dialog that notes the text of Shown (a label or box) as it opens and accepts at once.
class TAcceptingDialog : public QDialog {
 public:
  QStringList Noted;

 protected:
  QWidget *Shown = nullptr;
  void showEvent(QShowEvent *event) override {
    QDialog::showEvent(event);
    Noted << Shown->property("text").toString();
    QTimer::singleShot(0, this, &QDialog::accept);
  }
};

// The clipboard's chooser: proposes its name and takes its own slot.
class TFrmAuxmSel : public TAcceptingDialog {
  Q_OBJECT
  Q_PROPERTY(QObject *SelectedAuxMat READ Selected)

 public:
  TFrmAuxmSel() {
    auto *layout = new QVBoxLayout(this);
    EdName = new QLineEdit(this);
    EdName->setObjectName("EdName");
    layout->addWidget(EdName);
    Slot = new TNTabEd(this);
    Slot->hide();
    layout->addWidget(Slot);
    Shown = EdName;
  }
  QObject *Selected() const { return Slot; }
  QLineEdit *EdName;
  TNTabEd *Slot;
};

// The CSV import dialog: notes the file name it shows and the choice it gets ("separator decimal
// column-headings row-headings"), and answers with Choice when set, else accepts what it got.
class TFrmImportCsv : public TAcceptingDialog {
  Q_OBJECT
  Q_PROPERTY(int Separator MEMBER Separator)
  Q_PROPERTY(QString DecimalSeparator MEMBER DecimalSeparator)
  Q_PROPERTY(bool IncludeColHeaders MEMBER IncludeColHeaders)
  Q_PROPERTY(bool IncludeRowHeaders MEMBER IncludeRowHeaders)

 public:
  TFrmImportCsv() {
    auto *label = new QLabel(this);
    label->setObjectName("LblFName");
    Shown = label;
  }
  int Separator = 0;
  QString DecimalSeparator;
  QStringList Given;
  std::function<void(TFrmImportCsv &)> Choice;
  bool IncludeColHeaders = true, IncludeRowHeaders = true;

 protected:
  void showEvent(QShowEvent *event) override {
    Given << QStringLiteral("%1 %2 %3 %4")
                 .arg(Separator)
                 .arg(DecimalSeparator)
                 .arg(IncludeColHeaders)
                 .arg(IncludeRowHeaders);
    if (Choice) Choice(*this);
    TAcceptingDialog::showEvent(event);
  }
};

// The CSV save dialog: notes the choice it gets ("separator decimal digits encoding") and
// answers with Choice when set, else accepts what it got.
class TFrmExportCsv : public QDialog {
  Q_OBJECT
  Q_PROPERTY(int Separator MEMBER Separator)
  Q_PROPERTY(QString DecimalSeparator MEMBER DecimalSeparator)
  Q_PROPERTY(int Digits MEMBER Digits)
  Q_PROPERTY(int Encoding MEMBER Encoding)

 public:
  int Separator = 0, Digits = 0, Encoding = 0;
  QString DecimalSeparator;
  QStringList Noted;
  std::function<void(TFrmExportCsv &)> Choice;
  bool Cancel = false;

 protected:
  void showEvent(QShowEvent *event) override {
    QDialog::showEvent(event);
    Noted << QStringLiteral("%1 %2 %3 %4").arg(Separator).arg(DecimalSeparator).arg(Digits).arg(
                 Encoding);
    if (Choice) Choice(*this);
    QTimer::singleShot(0, this, Cancel ? &QDialog::reject : &QDialog::accept);
  }
};

// The text export window: accepts at once and writes one line to the name it is given.
class TFrmTextExport : public QDialog {
  Q_OBJECT

 public:
  Q_INVOKABLE void PrepareColumns() {}
  Q_INVOKABLE bool ExportDataAsText(const QString &FName, const QString & = QString()) {
    QFile f(FName);
    return f.open(QIODevice::WriteOnly) && f.write("text\n") == 5;
  }

 protected:
  void showEvent(QShowEvent *event) override {
    QDialog::showEvent(event);
    QTimer::singleShot(0, this, &QDialog::accept);
  }
};

// The text dialog of the clipboard import: accepts the clipboard's text as it got it.
class TFrmMemoDialog : public TAcceptingDialog {
  Q_OBJECT

 public:
  TFrmMemoDialog() {
    auto *memo = new QPlainTextEdit(this);
    memo->setObjectName("MmScript");
    Shown = memo;
  }
};

// The first eight rows of R's airquality (Ozone, Solar.R, Wind, Temp) with its empty cells, two
// more blanked and a typed "n/a"; the row names in the first field.
const QString EmptyCells = (VareloSourceDir() + QStringLiteral("/tests/shell/data/emptycells.csv"));

class FileCommands : public ShellWorld {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    ASSERT_TRUE(BootstrapSettings(Env()));
    LoadEnglishTexts();
    RevertFileName.clear();
    Broadcasts = 0;
    RegisterWindowClass("TFrmAuxmSel", {[] { return new TFrmAuxmSel; }});
    RegisterWindowClass("TFrmImportCsv", {[] { return new TFrmImportCsv; }});
    RegisterWindowClass("TFrmExportCsv", {[] { return new TFrmExportCsv; }});
    RegisterWindowClass("TFrmTextExport", {[] { return new TFrmTextExport; }});
    OnMsgDialogShown = [this](TMessageForm &form) {
      Shown << form.MessageText();
      TMsgDlgBtn answer = mbOK;
      if (!Answers.empty()) {
        answer = Answers.front();
        Answers.pop_front();
      }
      form.Button(form.Button(answer) ? answer : mbCancel)->click();
    };
    FFrm = std::make_unique<TFrmVarelo>();
    FFrm->resize(1000, 700);
    CreateStartWindows();
    FFrm->show();
    QCoreApplication::processEvents();
    SetBroadcastForm(&FReceiver);
    QObject::connect(&FDialogs, &QTimer::timeout, [this] { AnswerDialogs(); });
    FDialogs.start(5);
    FillTable();
  }
  void TearDown() override {
    FDialogs.stop();
    OnMsgDialogShown = nullptr;
    for (const char *name : {"TFrmAuxmSel", "TFrmImportCsv", "TFrmExportCsv", "TFrmTextExport"}) {
      delete GlobalForm(name);
      UnregisterWindowClass(name);
    }
    FFrm.reset();
    ReleaseSplash();
    CurrentDataTable().Resize(0, 0);
    ShellWorld::TearDown();
  }
  // 3 columns, 4 rows of classes 0, 3, 3, 5; stored as unchanged.
  void FillTable() {
    TDataTable &t = CurrentDataTable();
    t.Resize(3, 4);
    t.SetAllCellStates(0);
    const int classes[] = {0, 3, 3, 5};
    for (int r = 1; r <= 4; ++r) {
      t.SetRowAttrib(r, classes[r - 1]);
      for (int c = 1; c <= 3; ++c) t.SetElem(c, r, c * 10 + r);
    }
    StoreDataChecksums();
  }
  // The browser takes the next name (typed in a save mode, chosen in the open mode); an empty
  // name cancels it. The selection dialogs take the next row or column list.
  void AnswerDialogs() {
    TFrmDataList *browser = FrmDataList();
    if (browser->isVisible() && !browser->Scanning()) {
      Proposals << browser->EdFName->text();
      const QString name = Names.empty() ? QString() : Names.front();
      if (!Names.empty()) Names.pop_front();
      if (name.isEmpty()) return browser->reject();
      if (browser->UIMode() == 5) {
        browser->EdFName->setText(name);
        return browser->OKClick();
      }
      browser->Filename = name;
      return browser->accept();
    }
    TFrmSelObj *objects = FrmSelObj();
    if (objects->isVisible()) {
      const std::vector<int> rows = Rows.empty() ? std::vector<int>{} : Rows.front();
      if (!Rows.empty()) Rows.pop_front();
      if (rows.empty()) return objects->reject();
      objects->ClearSelection();
      for (int r : rows) objects->SetSelRow(r, true);
      return objects->findChild<QPushButton *>("SButOK")->click();
    }
    auto *classes = qobject_cast<TFrmCheckLB *>(GlobalForm("TFrmCheckLB"));
    if (classes && classes->isVisible()) {
      for (int i = 0; i < classes->CLB->count(); ++i) ClassItems << classes->CLB->item(i)->text();
      classes->CLB->item(1)->setCheckState(Qt::Checked);
      return classes->accept();
    }
  }
  void Trigger(const char *item) { FFrm->MenuItem(QLatin1String(item))->trigger(); }
  TFrmImportCsv *CsvDialogStub() const {
    return qobject_cast<TFrmImportCsv *>(GlobalForm("TFrmImportCsv"));
  }
  // The warning after EmptyCells loaded: the text lost, not the empty fields.
  QString EmptyCellsWarning() {
    return Tr("MSG_CSV_CELLS_LEFT_EMPTY") +
           "\nemptycells.csv, line 4, field 3: \"n/a\" is no number, in a column of numbers (the "
           "cell is left empty)";
  }
  TFrmExportCsv *CsvSaveStub() const {
    return qobject_cast<TFrmExportCsv *>(GlobalForm("TFrmExportCsv"));
  }
  TFrmAuxmSel *ChooserStub() const {
    return qobject_cast<TFrmAuxmSel *>(GlobalForm("TFrmAuxmSel"));
  }
  QString Tr(const char *key, const QStringList &params = {}) {
    return Translator->Translate(QLatin1String(key), params);
  }

  std::unique_ptr<TFrmVarelo> FFrm;
  TFrmPCA FReceiver;
  QTimer FDialogs;
  std::deque<TMsgDlgBtn> Answers;
  std::deque<QString> Names;
  std::deque<std::vector<int>> Rows;
  QStringList Shown, Proposals, ClassItems;
};

TEST_F(FileCommands, SaveQuestionPaths) {
  struct TCase {
    const char *name;
    bool changed;
    TMsgDlgBtn answer;
    const char *typed;  // in the save dialog; "" cancels it
    bool goesOn, asked;
  } cases[] = {
      {"unchanged", false, mbOK, "", true, false},
      {"cancel", true, mbCancel, "", false, true},
      {"no", true, mbNo, "", true, true},
      {"yes, dialog cancelled", true, mbYes, "", false, true},
      {"yes, saved", true, mbYes, "kept.asc", true, true},
  };
  for (const TCase &c : cases) {
    FillTable();
    CurrentDataFile = WorkDir + "wine.asc";
    if (c.changed) CurrentDataTable().SetElem(1, 1, 99);
    Shown.clear();
    Proposals.clear();
    Answers = {c.answer};
    Names = {QString::fromLatin1(c.typed)};
    EXPECT_EQ(AskSaveChangedData(), c.goesOn) << c.name;
    EXPECT_EQ(Shown.size(), c.asked ? 1 : 0) << c.name;
  }
  // The native format is proposed, and written, under the ".idt" name.
  EXPECT_EQ(Proposals, QStringList{"wine.idt"});
  EXPECT_EQ(CurrentDataFile, WorkDir + "kept.idt");
  EXPECT_TRUE(QFile::exists(WorkDir + "kept.idt"));
  EXPECT_FALSE(QFile::exists(WorkDir + "kept.asc"));
  EXPECT_FALSE(DataChangedSinceSave());
}

// After a save in another format the data still count as changed, and the question says why: the
// format keeps less than the native file. A change after the export, or a native save, makes it
// the plain question again, or none.
TEST_F(FileCommands, TheSaveQuestionAfterAnExportNamesTheFormat) {
  const struct {
    const char *item, *kind;
  } exports[] = {{"SaveAsCSV", "CSV"},
                 {"ASCFormat1", "ASC"},
                 {"SaveDataAsXML", "XML"},
                 {"MatLabScript1", "MatLab Script"}};
  for (const auto &e : exports) {
    SCOPED_TRACE(e.item);
    CurrentDataTable().SetElem(1, 1, 99);
    Names = {QString::fromLatin1(e.item).toLower()};
    Trigger(e.item);
    Shown.clear();
    Answers = {mbNo};
    EXPECT_TRUE(AskSaveChangedData());
    EXPECT_EQ(Shown, QStringList{Tr("MSG_DATAEXPORTED_SAVEIT", {e.kind})});
    CurrentDataTable().SetElem(1, 1, 98);
    Shown.clear();
    Answers = {mbNo};
    EXPECT_TRUE(AskSaveChangedData());
    EXPECT_EQ(Shown, QStringList{Tr("MSG_DATACHANGED_SAVEIT")});
  }
  Names = {"again"};
  Trigger("SaveAsCSV");
  Names = {"native"};
  Trigger("SBSaveIDT1");
  Shown.clear();
  EXPECT_TRUE(AskSaveChangedData());
  EXPECT_EQ(Shown, QStringList());
  EXPECT_NE(Tr("MSG_DATAEXPORTED_SAVEIT", {"CSV"}), Tr("MSG_DATACHANGED_SAVEIT"));
}

// A name typed with another extension is saved as ".idt": an existing file of that name is not
// overwritten without asking.
TEST_F(FileCommands, SaveQuestionAsksBeforeOverwritingTheNativeFileOfATypedName) {
  WriteFileBytes(WorkDir + "other.idt", "keep");
  CurrentDataFile = WorkDir + "wine.asc";
  CurrentDataTable().SetElem(1, 1, 99);
  Answers = {mbYes, mbNo};
  Names = {"other.asc"};
  EXPECT_FALSE(AskSaveChangedData());
  ASSERT_EQ(Shown.size(), 2);
  EXPECT_TRUE(Shown.at(1).contains("other.idt"));
  EXPECT_EQ(ReadFileBytes(WorkDir + "other.idt"), "keep");
  Answers = {mbYes, mbYes};
  Names = {"other.asc"};
  EXPECT_TRUE(AskSaveChangedData());
  EXPECT_NE(ReadFileBytes(WorkDir + "other.idt"), "keep");
}

TEST_F(FileCommands, CancelledQuestionKeepsTheDataAndNoLoadsTheRecentFile) {
  AddToRecentFiles(WineSample);
  CurrentDataTable().SetElem(1, 1, 99);
  Answers = {mbCancel};
  FFrm->RecentFileClick(0);
  EXPECT_EQ(CurrentDataTable().NrOfRows(), 4);
  Answers = {mbNo};
  FFrm->RecentFileClick(0);
  EXPECT_EQ(CurrentDataTable().NrOfRows(), 178);
}

// The close box asks as Exit does; Exit asks once, not twice.
TEST_F(FileCommands, ClosingTheWindowAsksTheSaveQuestion) {
  CurrentDataTable().SetElem(1, 1, 99);
  Answers = {mbCancel};
  EXPECT_FALSE(FFrm->close());
  EXPECT_EQ(Shown.size(), 1);
  EXPECT_TRUE(FFrm->isVisible());
  Shown.clear();
  Answers = {mbNo};
  FFrm->SBExitClick();
  EXPECT_EQ(Shown.size(), 1);
  EXPECT_FALSE(FFrm->isVisible());
}

TEST_F(FileCommands, AscAndXmlFilesAreChosenInTheBrowser) {
  const QString xml = WorkDir + "menu.xml";
  ASSERT_TRUE(CurrentDataTable().SaveAsXMLFile(xml, 17, "varelo"));
  for (const auto &[item, file, rows] :
       {std::tuple{"LoadASCFile1", WineSample, 178}, std::tuple{"MenLoadXMLFormat", xml, 4}}) {
    CurrentDataTable().Resize(1, 1);
    StoreDataChecksums();
    Names = {""};  // cancelled: nothing loads
    Trigger(item);
    EXPECT_EQ(CurrentDataTable().NrOfRows(), 1) << item;
    Names = {file};
    Trigger(item);
    EXPECT_EQ(CurrentDataTable().NrOfRows(), rows) << item;
    EXPECT_EQ(CurrentDataFile, file) << item;
    EXPECT_EQ(RecentFiles.value(0), file) << item;
    EXPECT_EQ(FFrm->StatusPanel(1)->text(), Tr("MSG_varelo_idle")) << item;
  }
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join("\n").toStdString();
}

// A file whose lines do not all fit its header loads, and the warning names the first such line.
TEST_F(FileCommands, ACsvWithOtherFieldCountsWarnsAtTheFirstLine) {
  CSVSeparator = csvComma;
  Names = {VareloSourceDir() + QStringLiteral("/tests/datatable/data/pandas_fieldcounts.csv")};
  Trigger("LoadAsCSV");
  EXPECT_EQ(CurrentDataTable().NrOfRows(), 6);
  EXPECT_EQ(Shown, QStringList{Tr("MSG_CSV_FIELD_COUNTS") +
                               "\npandas_fieldcounts.csv, line 5: 4 fields where the header has "
                               "3, the first of 2 lines of another count"});
}

// A file of Python's csv module whose lines end with the separator loads as it is (its first
// column as the row names), the warning says so, and the file is listed among the recent ones,
// from which it loads again through the import dialog.
TEST_F(FileCommands, ACsvLoadRemarksOnWhatItKeptAndIsARecentFile) {
  CSVSeparator = csvComma;
  const QString file =
      VareloSourceDir() + QStringLiteral("/tests/datatable/data/csvmodule_trailing.csv");
  Names = {file};
  Trigger("LoadAsCSV");
  EXPECT_EQ(CurrentDataTable().NrOfColumns(), 3);
  EXPECT_EQ(Shown, QStringList{Tr("MSG_CSV_REMARKS") +
                               "\ncsvmodule_trailing.csv:\ncolumn 3 has neither a name nor a "
                               "value: the lines end with the separator"});
  EXPECT_EQ(RecentFiles.value(0), file);
  CurrentDataTable().Resize(1, 1);
  StoreDataChecksums();
  Shown.clear();
  FFrm->RecentFileClick(0);
  EXPECT_EQ(CurrentDataTable().NrOfColumns(), 3);
  EXPECT_EQ(CurrentDataTable().NrOfRows(), 3);
  EXPECT_EQ(Shown.size(), 1);
}

// Every cell as read ("-" for an empty one); the load ends as any other and then warns.
TEST_F(FileCommands, ACsvWithEmptyCellsLoadsThemEmptyAndNamesTheFirst) {
  CSVSeparator = csvComma;
  SettleBroadcasts();
  Broadcasts = 0;
  CurrentDataFile = WorkDir + "before.idt";
  CurrentDataComment = "Data imported from the workbook before.xlsx";
  Names = {EmptyCells};
  Trigger("LoadAsCSV");
  const TDataTable &t = CurrentDataTable();
  ASSERT_EQ(t.NrOfColumns(), 4);
  ASSERT_EQ(t.NrOfRows(), 8);
  EXPECT_EQ(t.ColName(2), "Solar.R");
  EXPECT_EQ(t.RowName(8), "8");
  const QStringList rows = {"41 190 7.4 67", "36 118 8 72",  "12 - 12.6 74",   "18 313 11.5 62",
                            "- - 14.3 56",   "28 - 14.9 66", "23 299 8.6 -",   "19 99 - 59"};
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 4; ++c) {
      const QString cell = rows[r - 1].split(' ')[c - 1];
      SCOPED_TRACE(QStringLiteral("column %1, row %2").arg(c).arg(r).toStdString());
      EXPECT_EQ(t.CellState(c, r), cell == "-" ? csEmpty : 0);
      if (cell != "-") {
        EXPECT_EQ(t.Elem(c, r), cell.toDouble());
      }
    }
  EXPECT_EQ(CsvDialogStub()->Noted, QStringList{"emptycells.csv"});
  EXPECT_EQ(Shown, QStringList{EmptyCellsWarning()});
  EXPECT_EQ(CurrentDataFile, EmptyCells);
  EXPECT_TRUE(CurrentDataComment.isEmpty());
  EXPECT_EQ(RevertFileName, EmptyCells);
  EXPECT_TRUE(FFrm->MenuItem("Revert1")->isEnabled());
  EXPECT_FALSE(DataChangedSinceSave());
  EXPECT_EQ(FFrm->windowTitle(), "Varelo - " + EmptyCells);
  SettleBroadcasts();
  EXPECT_EQ(Broadcasts, 1);

  // A file that cannot be read loads nothing, and the message names the file and why.
  Shown.clear();
  Names = {WorkDir + "missing.csv"};
  Trigger("LoadAsCSV");
  EXPECT_EQ(t.NrOfRows(), 8);
  EXPECT_EQ(RevertFileName, EmptyCells);
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_EQ(Shown[0], Tr("MSG_error_CSVfile", {"missing.csv: the file does not exist"}));
}

// An empty file, and a binary one under the name of a CSV file, are refused; the data stay.
TEST_F(FileCommands, EmptyAndBinaryCsvFilesAreRefusedWithTheirReason) {
  struct TCase {
    const char *Name;
    QByteArray Bytes;
    const char *Reason;
  } const cases[] = {{"empty.csv", QByteArray(), "the file is empty"},
                     {"book.csv", QByteArray("PK\x03\x04\x14\x00\x06\x00", 8) + "a;1\r\n",
                      "the file holds binary data (NUL bytes)"}};
  CurrentDataFile = WorkDir + "before.idt";
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    WriteFileBytes(WorkDir + c.Name, c.Bytes);
    Shown.clear();
    Names = {WorkDir + c.Name};
    Trigger("LoadAsCSV");
    EXPECT_EQ(Shown, QStringList{Tr("MSG_error_CSVfile", {QString(c.Name) + ": " + c.Reason})});
    EXPECT_EQ(CurrentDataTable().NrOfColumns(), 3);
    EXPECT_EQ(CurrentDataTable().NrOfRows(), 4);
    EXPECT_EQ(CurrentDataTable().Elem(3, 4), 34);
    EXPECT_FALSE(DataChangedSinceSave());
    // A save goes where it went before, not over the refused file.
    EXPECT_EQ(CurrentDataFile, WorkDir + "before.idt");
  }
}

// A CSV file named on the command line or handed over by a second start opens the CSV import;
// another type without a loader is named with the reason.
TEST_F(FileCommands, FilesWithoutLoaderFromTheCommandLineOrASecondStart) {
  CSVSeparator = csvComma;
  const QString notes = WorkDir + "notes.txt";
  WriteFileBytes(notes, "x");
  StartFile.clear();
  const std::function<void(const QString &)> ways[] = {
      [this](const QString &file) {
        FFrm->TakeStartFileFromArguments({file});
        FFrm->TimerStartScriptTimer();
      },
      [this](const QString &file) { EXPECT_EQ(FFrm->WMCopyData(file), 0); }};
  for (const auto &open : ways) {
    FillTable();
    Shown.clear();
    open(EmptyCells);
    EXPECT_EQ(CurrentDataTable().NrOfRows(), 8);
    EXPECT_EQ(CsvDialogStub()->Noted.value(0), "emptycells.csv");
    EXPECT_EQ(Shown, QStringList{EmptyCellsWarning()});
    CsvDialogStub()->Noted.clear();
    FillTable();
    Shown.clear();
    open(notes);
    EXPECT_EQ(Shown, QStringList{Tr("MSG_unknown_fileformat", {notes})});
    EXPECT_EQ(CurrentDataTable().NrOfRows(), 4);
    EXPECT_TRUE(CsvDialogStub()->Noted.isEmpty());
  }
  EXPECT_TRUE(StartFile.isEmpty());
}

// Whatever way a data set comes in, the report of the one before goes with its diagram and help
// topic: saved, it would take the new data set's name.
TEST_F(FileCommands, EveryNewDataSetStartsANewReport) {
  RegisterWindowClass("TFrmMemoDialog", {[] { return new TFrmMemoDialog; }});
  const auto dropMemoDialog = qScopeGuard([] { UnregisterWindowClass("TFrmMemoDialog"); });
  const QString idt = WorkDir + "fresh.idt", xml = WorkDir + "fresh.xml",
                asc = WorkDir + "fresh.asc";
  ASSERT_TRUE(SaveVrloFile(idt));
  ASSERT_TRUE(CurrentDataTable().SaveAsXMLFile(xml, 17, "varelo"));
  ASSERT_TRUE(QFile::copy(WineSample, asc));
  const auto runScript = [&](const QString &Line) {
    WriteFileBytes(WorkDir + "load.isc", (Line + "\r\n").toLatin1());
    FFrm->OpenFileByExtension(WorkDir + "load.isc");
  };
  const auto csvByComma = [this] {
    CsvDialogStub()->Choice = [](TFrmImportCsv &d) { d.Separator = csvComma; };
  };
  const struct {
    const char *Name;
    QString Proposal;
    std::function<void()> Load;
  } cases[] = {
      {"IDT from the browser", "protocol_fresh.txt",
       [&] {
         Names = {idt};
         Trigger("LoadIDTFile1");
       }},
      {"ASC from the browser", "protocol_fresh.txt",
       [&] {
         Names = {asc};
         Trigger("LoadASCFile1");
       }},
      {"XML from the browser", "protocol_fresh.txt",
       [&] {
         Names = {xml};
         Trigger("MenLoadXMLFormat");
       }},
      {"CSV from the browser", "protocol_emptycells.txt",
       [&] {
         Trigger("LoadAsCSV");  // cancelled in the browser: builds the dialog stub
         csvByComma();
         Names = {EmptyCells};
         Trigger("LoadAsCSV");
       }},
      {"CSV from the recent files", "protocol_emptycells.txt",
       [&] {
         csvByComma();
         AddToRecentFiles(EmptyCells);
         FFrm->RecentFileClick(0);
       }},
      {"ASC handed over by a second start", "protocol_fresh.txt",
       [&] { EXPECT_EQ(FFrm->WMCopyData(asc), 0); }},
      {"a command script's load", "protocol_fresh.txt",
       [&] { runScript("importascfile(" + asc + ")"); }},
      {"ASC text from the clipboard", "protocol_noname.txt",
       [&] {
         QApplication::clipboard()->setText(QString::fromLatin1(ReadFileBytes(asc)));
         FFrm->BFASCfromClipboard1Click();
       }},
      {"Revert of a native file", "protocol_fresh.txt",
       [&] {
         FFrm->LoadIDTFile(idt, false);
         FrmProtoc()->Lines() << "a report of the edited data";
         CurrentDataTable().SetElem(1, 1, -5);
         Answers = {mbYes};
         FFrm->Revert1Click();
       }},
  };
  TFrmProtoc &report = *FrmProtoc();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    FillTable();
    report.CreateXYProtocol(1, 2);
    report.SetHelpTopicID("mlr_window");
    report.showNormal();
    ASSERT_FALSE(report.Lines().isEmpty());
    c.Load();
    EXPECT_TRUE(report.Lines().isEmpty());
    EXPECT_TRUE(report.isMinimized());
    EXPECT_FALSE(report.PCProtocol->isTabVisible(report.PCProtocol->indexOf(report.TSChart)));
    EXPECT_EQ(report.HelpTopicID(), "protocol_window");
    QString proposal;
    report.OnChooseSaveFile = [&](const QString &, const QString &p) {
      proposal = p;
      return QString();
    };
    report.BButSaveClick();
    report.OnChooseSaveFile = nullptr;
    EXPECT_EQ(QFileInfo(proposal).fileName(), c.Proposal);
  }
}

// Files from a megabyte on are read on a worker: the progress display hears the share of the
// bytes read while the old data set is still in place (the window's events run), and Abort,
// pressed as the progress window opens, leaves everything as it was.
TEST_F(FileCommands, BigFilesShowTheirProgressAndAbortChangesNothing) {
  CSVSeparator = csvComma;
  const QString csv = WorkDir + "big.csv", idt = WorkDir + "big.idt";
  QByteArray text = ",a,b\n";
  for (int i = 1; i <= 100000; ++i)
    text += "r" + QByteArray::number(i) + "," + QByteArray::number(i) + ".5," +
            QByteArray::number(i % 7) + "\n";
  WriteFileBytes(csv, text);
  CurrentDataTable().Resize(20, 10000);
  ASSERT_TRUE(SaveVrloFile(idt));
  struct TCase {
    const char *name;
    QString file;
    std::function<void()> load;
    int rows;
  } cases[] = {{"csv", csv,
                [&] {
                  Names = {csv};
                  Trigger("LoadAsCSV");
                },
                100000},
               {"idt", idt, [&] { FFrm->LoadIDTFile(idt, false); }, 10000}};
  const auto show = OnShowCalcProgress;
  const auto window = OnShowCalcProgressWindow;
  std::vector<double> shown;
  bool oldDataSet = true, abort = false;
  OnShowCalcProgress = [&](double percent, const QString &text) {
    if (text != "-") shown.push_back(percent);  // "-": the display ended
    oldDataSet = oldDataSet && CurrentDataTable().NrOfRows() == 4;
    show(percent, text);
  };
  OnShowCalcProgressWindow = [&](bool visible) {
    if (visible && abort) CalcAbort = true;
    window(visible);
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GE(QFileInfo(c.file).size(), ProgressReadBytes);
    FillTable();
    RevertFileName.clear();
    const QString title = FFrm->windowTitle();
    Shown.clear();
    abort = true;
    c.load();
    EXPECT_EQ(CurrentDataTable().NrOfRows(), 4);
    EXPECT_FALSE(DataChangedSinceSave());
    EXPECT_TRUE(RevertFileName.isEmpty());
    EXPECT_EQ(FFrm->windowTitle(), title);
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join("\n").toStdString();
    abort = false;
    shown.clear();
    oldDataSet = true;
    c.load();
    EXPECT_EQ(CurrentDataTable().NrOfRows(), c.rows);
    // Reports that come faster than the window takes them show as one, the latest.
    EXPECT_FALSE(shown.empty());
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_TRUE(oldDataSet);
    EXPECT_EQ(FFrm->StatusPanel(1)->text(), Tr("MSG_varelo_idle"));
  }
  OnShowCalcProgress = show;
  OnShowCalcProgressWindow = window;
}

// R's write.csv2: the decimal comma chosen beside the field separator reads every number, and
// the choice is offered again at the next import.
TEST_F(FileCommands, TheDecimalCommaChosenForTheImportReadsAndIsRemembered) {
  CSVSeparator = csvSemicolon;
  const QString file = WorkDir + "wind.csv";
  WriteFileBytes(file, "\"\";\"Wind\";\"Temp\"\n\"1\";7,4;67\n\"2\";8;72\n\"3\";12,6;74\n");
  Names = {file};
  Trigger("LoadAsCSV");
  ASSERT_NE(CsvDialogStub(), nullptr);
  CsvDialogStub()->Choice = [](TFrmImportCsv &d) { d.DecimalSeparator = ","; };
  Names = {file};
  Trigger("LoadAsCSV");
  const TDataTable &t = CurrentDataTable();
  ASSERT_EQ(t.NrOfRows(), 3);
  EXPECT_EQ(t.MScaleType(1), stInterval);
  EXPECT_EQ(t.Elem(1, 1), 7.4);
  EXPECT_EQ(t.Elem(1, 3), 12.6);
  EXPECT_EQ(t.Elem(2, 2), 72);
  CsvDialogStub()->Choice = nullptr;
  Names = {file};
  Trigger("LoadAsCSV");
  EXPECT_EQ(CsvDialogStub()->Given, (QStringList{"2 . 1 1", "2 . 1 1", "2 , 1 1"}));
  // The first load, with the point: the commas were texts in a column of numbers, named.
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].contains("wind.csv, line 2, field 2: \"7,4\" is no number")) << Shown[0].toStdString();
}

// The import dialog offers what the last import chose, field separator and headings as well as
// the decimal separator, even after the program started again; the save's separator stays.
TEST_F(FileCommands, TheCsvImportOffersTheChoicesOfTheLastImport) {
  CSVSeparator = csvSemicolon;
  Names = {EmptyCells};
  Trigger("LoadAsCSV");  // with the semicolon offered: one column
  ASSERT_NE(CsvDialogStub(), nullptr);
  CsvDialogStub()->Choice = [](TFrmImportCsv &d) {
    d.Separator = csvComma;
    d.IncludeRowHeaders = false;
  };
  Names = {EmptyCells};
  Trigger("LoadAsCSV");
  EXPECT_EQ(CurrentDataTable().NrOfColumns(), 5);  // the row names became a column
  CsvDialogStub()->Choice = nullptr;
  Names = {EmptyCells};
  Trigger("LoadAsCSV");
  EXPECT_EQ(CsvDialogStub()->Given, (QStringList{"2 . 1 1", "2 . 1 1", "3 . 1 0"}));
  EXPECT_EQ(CSVSeparator, csvSemicolon);
  // A new dialog, as after a new start, is given the same from the settings.
  delete GlobalForm("TFrmImportCsv");
  Names = {EmptyCells};
  Trigger("LoadAsCSV");
  EXPECT_EQ(CsvDialogStub()->Given, QStringList{"3 . 1 0"});
}

// The save dialog offers the separators, the digits (at first the export precision) and the
// encoding, the file is written with them and they are offered again.
TEST_F(FileCommands, TheCsvSaveTakesItsChoicesAndRemembersThem) {
  CSVSeparator = csvComma;
  ExportPrecision = 9;
  TDataTable &t = CurrentDataTable();
  t.SetColName(1, QString::fromUtf8("Größe"));
  t.SetElem(2, 3, 1.0 / 3);
  Names = {"choice"};
  Trigger("SaveAsCSV");
  ASSERT_NE(CsvSaveStub(), nullptr);
  EXPECT_EQ(CsvSaveStub()->Noted, QStringList{"3 . 9 0"});
  EXPECT_EQ(ReadFileBytes(WorkDir + "choice.csv").left(7), QByteArray(",Gr\xF6\xDF" "e,"));
  CsvSaveStub()->Choice = [](TFrmExportCsv &d) {
    d.Separator = csvSemicolon;
    d.DecimalSeparator = ",";
    d.Digits = 4;
    d.Encoding = 1;
  };
  Names = {"choice.csv"};
  Answers = {mbYes};  // overwrite
  Trigger("SaveAsCSV");
  const QByteArray bytes = ReadFileBytes(WorkDir + "choice.csv");
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF;Gr\xC3\xB6\xC3\x9F" "e;C-2;C-3\r\n"));
  EXPECT_TRUE(bytes.contains("0,3333;")) << bytes.toStdString();
  EXPECT_FALSE(bytes.contains("0,33333")) << bytes.toStdString();
  TDataTable back;
  ASSERT_EQ(ImportFromCSVWithProgress(back, WorkDir + "choice.csv", {csvSemicolon, u',', true, true},
                                      {}),
            ciOK);
  EXPECT_EQ(back.ColName(1), QString::fromUtf8("Größe"));
  EXPECT_EQ(back.Elem(3, 4), 34);
  EXPECT_EQ(back.Elem(2, 3), 0.3333);
  CsvSaveStub()->Choice = nullptr;
  CsvSaveStub()->Cancel = true;
  Names = {"other"};
  Trigger("SaveAsCSV");
  EXPECT_FALSE(QFile::exists(WorkDir + "other.csv"));
  EXPECT_EQ(CsvSaveStub()->Noted.value(2), "2 , 4 1");
  EXPECT_EQ(CSVSeparator, csvSemicolon);
  ExportPrecision = 6;
}

// A big table is written on a worker: the progress display hears the share of the rows written,
// and Abort, pressed as the progress window opens, leaves the file as it was.
TEST_F(FileCommands, BigSavesShowTheirProgressAndAbortKeepsTheFile) {
  CSVSeparator = csvComma;
  CurrentDataTable().Resize(20, 10000);
  ASSERT_GE(20 * 10000, ProgressWriteCells);
  const QString csv = WorkDir + "big.csv";
  WriteFileBytes(csv, "old");
  const auto show = OnShowCalcProgress;
  const auto window = OnShowCalcProgressWindow;
  std::vector<double> shown;
  bool abort = true;
  OnShowCalcProgress = [&](double percent, const QString &text) {
    if (text != "-") shown.push_back(percent);
    show(percent, text);
  };
  OnShowCalcProgressWindow = [&](bool visible) {
    if (visible && abort) CalcAbort = true;
    window(visible);
  };
  const QString before = CurrentDataFile;
  Names = {"big.csv"};
  Answers = {mbYes};
  Trigger("SaveAsCSV");
  EXPECT_EQ(ReadFileBytes(csv), "old");
  EXPECT_EQ(CurrentDataFile, before);
  EXPECT_EQ(Shown.size(), 1);  // the overwrite question, no stored-file message
  abort = false;
  shown.clear();
  Names = {"big.csv"};
  Answers = {mbYes};
  Trigger("SaveAsCSV");
  OnShowCalcProgress = show;
  OnShowCalcProgressWindow = window;
  EXPECT_FALSE(shown.empty());
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_EQ(ReadFileBytes(csv).count('\n'), 10001);
  EXPECT_EQ(Shown.value(2), Tr("MSG_file") + " \"" + csv + "\" " + Tr("MSG_stored") + ".");
  EXPECT_EQ(FFrm->StatusPanel(1)->text(), Tr("MSG_varelo_idle"));
}

// The title and the data file name keep the spelling of the path, whose folder has capitals.
TEST_F(FileCommands, TheTitleShowsThePathAsItIsSpelled) {
  const QString folder = WorkDir + "Mixed Case/";
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(QFile::copy(EmptyCells, folder + "Empty Cells.CSV"));
  CSVSeparator = csvComma;
  const struct {
    const char *Step;
    QString File;
    std::function<void()> Run;
  } steps[] = {
      {"CSV import", folder + "Empty Cells.CSV",
       [&] {
         Names = {folder + "Empty Cells.CSV"};
         Trigger("LoadAsCSV");
       }},
      {"ASC save", folder + "Saved.ASC",
       [&] {
         Names = {folder + "Saved.ASC"};
         Trigger("ASCFormat1");
       }},
      {"ASC load", folder + "Saved.ASC", [&] { FFrm->LoadASCFile(folder + "Saved.ASC", false); }},
      {"ASC revert", folder + "Saved.ASC",
       [&] {
         Answers = {mbYes};
         FFrm->Revert1Click();
       }},
  };
  for (const auto &step : steps) {
    SCOPED_TRACE(step.Step);
    step.Run();
    EXPECT_EQ(CurrentDataFile, step.File);
    EXPECT_EQ(FFrm->windowTitle(), "Varelo - " + step.File);
  }
  EXPECT_EQ(CurrentDataTable().NrOfRows(), 8);
}

TEST_F(FileCommands, SavesKeepOrReplaceTheExtension) {
  CurrentDataComment = "two\nlines";
  Names = {"set.asc"};
  Trigger("SBSaveIDT1");
  EXPECT_TRUE(QFile::exists(WorkDir + "set.idt"));
  EXPECT_EQ(CurrentDataFile, WorkDir + "set.idt");
  EXPECT_EQ(FFrm->windowTitle(), "Varelo - " + WorkDir + "set.idt");
  EXPECT_EQ(Shown.value(0),
            Tr("MSG_file") + " \"" + WorkDir + "set.idt\" " + Tr("MSG_stored") + ".");
  EXPECT_EQ(Proposals.value(0), "noname.idt");
  Shown.clear();
  Names = {"set.dat"};
  Trigger("ASCFormat1");
  EXPECT_TRUE(QFile::exists(WorkDir + "set.dat"));
  EXPECT_EQ(Shown.value(0), Tr("MSG_LongComment"));  // the file is written all the same
  EXPECT_EQ(RecentFiles.value(0), WorkDir + "set.dat");
  Names = {"set"};
  Trigger("MatLabScript1");
  EXPECT_TRUE(QFile::exists(WorkDir + "set.m"));
  EXPECT_EQ(CurrentDataFile, WorkDir + "set.m");
  Names = {"set"};
  Trigger("SaveAsCSV");
  EXPECT_TRUE(QFile::exists(WorkDir + "set.csv"));
  Names = {"set"};
  Trigger("SaveDataAsXML");
  EXPECT_TRUE(QFile::exists(WorkDir + "set.xml"));
  // Exports leave the data changed for the save question; only the native save records them.
  CurrentDataTable().SetElem(2, 2, -1);
  Names = {"other.csv"};
  Trigger("SaveAsCSV");
  EXPECT_TRUE(DataChangedSinceSave());
}

// A relative name in the browser of a save is a file of the folder it shows, a subfolder's
// included, in every format.
TEST_F(FileCommands, ASaveGoesIntoTheSubfolderNamed) {
  ASSERT_TRUE(QDir().mkpath(WorkDir + "r3"));
  for (const auto &[item, name] :
       {std::pair{"SBSaveIDT1", "r3/sub_test.idt"}, std::pair{"ASCFormat1", "r3/sub_test.asc"},
        std::pair{"SaveAsCSV", "r3/sub_test.csv"}, std::pair{"SaveDataAsXML", "r3/sub_test.xml"}}) {
    SCOPED_TRACE(item);
    Shown.clear();
    Names = {name};
    Trigger(item);
    EXPECT_TRUE(QFile::exists(WorkDir + name));
    EXPECT_EQ(CurrentDataFile, WorkDir + name);
    EXPECT_EQ(Shown.value(Shown.size() - 1),
              Tr("MSG_file") + " \"" + WorkDir + name + "\" " + Tr("MSG_stored") + ".");
  }
}

// The data file is pinned as it is when it is loaded or saved: a save puts a new file at the name,
// and the pin follows it (the write rule of scripts trusts the data file only as pinned).
TEST_F(FileCommands, LoadsAndSavesPinTheDataFile) {
  const auto pinned = [] {
    const TPathPin pin = DataFilePin();
    return pin.Name() == CurrentDataFile && pin.Identity() &&
           pin.Identity() == FileIdentityAt(AT_FDCWD, QFile::encodeName(CurrentDataFile).constData());
  };
  Names = {WineSample};
  Trigger("LoadASCFile1");
  ASSERT_EQ(CurrentDataFile, WineSample);
  EXPECT_TRUE(pinned());
  for (int save = 1; save <= 2; ++save) {
    SCOPED_TRACE(save);
    Names = {"pinned.idt"};
    if (save == 2) Answers = {mbYes};  // the question before overwriting
    Trigger("SBSaveIDT1");
    ASSERT_EQ(CurrentDataFile, WorkDir + "pinned.idt");
    EXPECT_TRUE(pinned());
  }
}

// Another user of a shared work folder puts at a name the user picks a link to a file of the
// user's own: no load reads the file through the link, and no save writes it; each names the
// file and changes nothing (the data set, its name and the file the link leads to stay).
TEST_F(FileCommands, ANameThatIsALinkIsNeitherLoadedNorSavedThroughIt) {
  const QString victims = Path("victims/");
  ASSERT_TRUE(QDir().mkpath(victims));
  TDataTable &t = CurrentDataTable();
  ASSERT_TRUE(SaveVrloFile(victims + "set.idt"));
  ASSERT_TRUE(t.ExportAsASC(victims + "set.asc", 6).isEmpty());
  ASSERT_TRUE(t.SaveAsXMLFile(victims + "set.xml", 6, "varelo"));
  WriteFileBytes(victims + "set.csv", "a;b\r\n1;2\r\n");
  for (const char *ext : {"idt", "asc", "xml", "csv"}) {
    SCOPED_TRACE(ext);
    const QString link = WorkDir + "linked." + ext, target = victims + "set." + ext;
    ASSERT_TRUE(QFile::link(target, link));
    const char *item = *ext == 'i'   ? "LoadIDTFile1"
                       : *ext == 'a' ? "LoadASCFile1"
                       : *ext == 'x' ? "MenLoadXMLFormat"
                                     : "LoadAsCSV";
    t.Resize(1, 1);
    StoreDataChecksums();
    CurrentDataFile = WorkDir + "before.idt";
    Shown.clear();
    Names = {QFileInfo(link).fileName()};
    Trigger(item);
    EXPECT_EQ(t.NrOfColumns(), 1);
    EXPECT_EQ(CurrentDataFile, WorkDir + "before.idt");
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains(
        QStringLiteral("linked.%1: the name is a link to \"%2\"").arg(ext, target)))
        << Shown[0].toStdString();
  }
  FillTable();
  const QByteArray victim = "#!/bin/sh\necho victim\n";
  const struct {
    const char *Item, *Name;
  } saves[] = {{"SBSaveIDT1", "mine.idt"},  {"ASCFormat1", "mine.asc"},
               {"SaveAsCSV", "mine.csv"},   {"SaveDataAsXML", "mine.xml"},
               {"MatLabScript1", "mine.m"}, {"TextFile1", "mine.txt"}};
  for (const auto &c : saves) {
    SCOPED_TRACE(c.Item);
    const QString link = WorkDir + c.Name, target = victims + "backup.sh";
    WriteFileBytes(target, victim);
    ASSERT_TRUE(QFile::link(target, link));
    CurrentDataFile = WorkDir + "before.idt";
    Shown.clear();
    Names = {c.Name};
    Answers = {mbYes};  // the question before overwriting
    Trigger(c.Item);
    EXPECT_EQ(ReadFileBytes(target), victim);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(CurrentDataFile, WorkDir + "before.idt");
    EXPECT_TRUE(Shown.join("\n").contains(QStringLiteral("\"%1\" is a link").arg(c.Name)))
        << Shown.join("\n").toStdString();
  }
  // Without a link the text export window writes the file it is given.
  Names = {"plain.txt"};
  Trigger("TextFile1");
  EXPECT_EQ(ReadFileBytes(WorkDir + "plain.txt"), "text\n");
  EXPECT_EQ(CurrentDataFile, WorkDir + "plain.txt");
}

TEST_F(FileCommands, OverwriteCancelledWritesNothing) {
  WriteFileBytes(WorkDir + "old.asc", "previous");
  Answers = {mbCancel};
  Names = {"old.asc"};
  Trigger("ASCFormat1");
  EXPECT_EQ(ReadFileBytes(WorkDir + "old.asc"), "previous");
  EXPECT_EQ(Shown.value(0), Tr("MSG_file_overwrite", {WorkDir + "old.asc"}));
}

TEST_F(FileCommands, DeletingTheCurrentFileKeepsTheData) {
  ASSERT_TRUE(SaveVrloFile(WorkDir + "gone.idt"));
  CurrentDataFile = WorkDir + "gone.idt";
  Names = {WorkDir + "gone.idt"};
  Trigger("DeleteIDTFile1");
  EXPECT_FALSE(QFile::exists(WorkDir + "gone.idt"));
  EXPECT_EQ(CurrentDataFile, NoNameDataFile);
  EXPECT_EQ(FFrm->windowTitle(), "Varelo - noname.idt");
  EXPECT_EQ(CurrentDataTable().NrOfRows(), 4);
  EXPECT_EQ(Shown.value(0), Tr("MSG_FILE_DELETED", {WorkDir + "gone.idt"}));
  Names = {WorkDir + "never.idt"};
  Trigger("DeleteIDTFile1");
  EXPECT_TRUE(Shown.value(1).contains("never.idt"));
  EXPECT_NE(Shown.value(1), Tr("MSG_FILE_DELETED", {WorkDir + "never.idt"}));
}

TEST_F(FileCommands, RevertRereadsTheFileOrReportsAndChangesNothing) {
  EXPECT_FALSE(FFrm->MenuItem("Revert1")->isEnabled());
  Answers = {mbYes};
  FFrm->Revert1Click();  // nothing was read from a file
  EXPECT_EQ(CurrentDataTable().NrOfRows(), 4);
  const QString asc = WorkDir + "rev.asc";
  QFile::copy(WineSample, asc);
  FFrm->LoadASCFile(asc, false);
  CurrentDataTable().SetElem(1, 1, -5);
  Answers = {mbYes};
  FFrm->Revert1Click();
  EXPECT_NE(CurrentDataTable().Elem(1, 1), -5);
  CurrentDataTable().SetElem(1, 1, -5);
  WriteFileBytes(asc, "broken\r\n");
  Shown.clear();
  Answers = {mbYes};
  FFrm->Revert1Click();
  EXPECT_EQ(Shown.size(), 2);  // the question and the read error
  EXPECT_EQ(CurrentDataTable().Elem(1, 1), -5);
  EXPECT_EQ(CurrentDataTable().NrOfRows(), 178);
  ASSERT_TRUE(SaveVrloFile(WorkDir + "rev.idt"));
  // Saved under another name since, the data set read again is the file's: so says the title.
  FFrm->LoadIDTFile(WorkDir + "rev.idt", false);
  Names = {"other.idt"};
  Trigger("SBSaveIDT1");
  EXPECT_EQ(FFrm->windowTitle(), "Varelo - " + WorkDir + "other.idt");
  Answers = {mbYes};
  FFrm->Revert1Click();
  EXPECT_EQ(FFrm->windowTitle(), "Varelo - " + WorkDir + "rev.idt");
  EXPECT_EQ(CurrentDataFile, WorkDir + "rev.idt");
  RevertFileName = WorkDir + "rev.idt";
  QFile::remove(WorkDir + "rev.idt");
  Shown.clear();
  Answers = {mbYes};
  FFrm->Revert1Click();
  EXPECT_EQ(Shown.value(1), Tr("MSG_revert_file_disappeared", {RevertFileName}));
}

// A file that a script loaded (a handed command script's load or a VrloPascal script's
// LoadVrloFile) stays a script's: read again by Revert it is pinned no more than at its load, and
// Exit does not store it as the data file the next start loads. The user's own load is pinned
// and stored as before.
TEST_F(FileCommands, AFileAScriptLoadedStaysTheScriptsAcrossRevertAndTheNextStart) {
  const QString idt = WorkDir + "handed.idt", asc = WorkDir + "handed.asc";
  ASSERT_TRUE(SaveVrloFile(idt));
  ASSERT_TRUE(CurrentDataTable().ExportAsASC(asc, 6).isEmpty());
  const auto runScript = [&](const QString &Line) {
    WriteFileBytes(WorkDir + "handed.isc", (Line + "\r\n").toLatin1());
    FFrm->OpenFileByExtension(WorkDir + "handed.isc");
  };
  const struct {
    const char *Name;
    QString File;
    std::function<void()> Load;
  } cases[] = {
      {"a command script's idt load", idt, [&] { runScript("loadidtfile(" + idt + ")"); }},
      {"a command script's asc load", asc, [&] { runScript("importascfile(" + asc + ")"); }},
      {"a VrloPascal script's LoadVrloFile", idt,
       [&] {
         int version = 0;  // as the script function loads it
         ASSERT_EQ(LoadVrloFile(idt, version, false), idtOk);
         ASSERT_TRUE(OnMainDataSetLoaded);
         OnMainDataSetLoaded(idt);
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    FFrm->LoadIDTFile(idt, false);
    ASSERT_FALSE(DataFilePin().IsEmpty());
    StoreDataChecksums();
    c.Load();
    ASSERT_EQ(CurrentDataFile, c.File);
    EXPECT_TRUE(DataFilePin().IsEmpty());
    EXPECT_TRUE(DataFileByScript());
    CurrentDataTable().SetElem(1, 1, -5);
    Answers = {mbYes};
    FFrm->Revert1Click();
    EXPECT_NE(CurrentDataTable().Elem(1, 1), -5);
    EXPECT_EQ(CurrentDataFile, c.File);
    EXPECT_TRUE(DataFilePin().IsEmpty());
    EXPECT_TRUE(DataFileByScript());
    StoreDataChecksums();
    FFrm->SBExitClick();
    EXPECT_EQ(MainValue("DataFile"), NoNameDataFile);
    FFrm->show();
  }
  FFrm->LoadIDTFile(idt, false);
  Answers = {mbYes};
  FFrm->Revert1Click();
  EXPECT_EQ(DataFilePin().Name(), idt);
  EXPECT_FALSE(DataFileByScript());
  StoreDataChecksums();
  FFrm->SBExitClick();
  EXPECT_EQ(MainValue("DataFile"), idt);
}

// Revert reads a CSV file again with the separator and headings of its import, whatever the
// import dialog would offer now and whatever the file's extension; an XML file is read again too.
TEST_F(FileCommands, RevertReadsCsvAndXmlFilesAgainAsTheyWereImported) {
  const QString txt = WorkDir + "airquality.txt", xml = WorkDir + "airquality.xml";
  ASSERT_TRUE(QFile::copy(EmptyCells, txt));
  const TCSVImportChoice rows{csvComma, u'.', true, true};
  struct TCase {
    const char *name;
    std::function<void()> load;
  } cases[] = {{"csv",
                [this] {
                  CsvDialogStub()->Choice = [](TFrmImportCsv &d) { d.Separator = csvComma; };
                  Names = {EmptyCells};
                  Trigger("LoadAsCSV");
                }},
               {"txt", [&] { FFrm->LoadCSVFile(txt, rows); }},
               {"xml", [&] {
                  FFrm->LoadCSVFile(EmptyCells, rows);
                  ASSERT_TRUE(CurrentDataTable().SaveAsXMLFile(xml, 17, "varelo"));
                  FFrm->LoadXMLFile(xml, false);
                }}};
  Names = {""};
  Trigger("LoadAsCSV");  // the dialog stub built, nothing loaded
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.name);
    CSVSeparator = csvSemicolon;
    c.load();
    const TDataChecksums loaded = DataChecksumsOf(CurrentDataTable());
    ASSERT_EQ(CurrentDataTable().NrOfColumns(), 4);
    const QString file = CurrentDataFile;
    // What the dialog would offer now reads the file otherwise.
    RememberCSVImportChoice({csvSemicolon, u',', false, false});
    CurrentDataTable().SetElem(1, 1, -5);
    CurrentDataTable().SetNrOfRows(3);
    const int dialogs = CsvDialogStub()->Given.size();
    Shown.clear();
    Answers = {mbYes};
    FFrm->Revert1Click();
    EXPECT_EQ(DataChecksumsOf(CurrentDataTable()), loaded);
    EXPECT_EQ(CurrentDataTable().ColName(2), "Solar.R");
    EXPECT_EQ(CurrentDataTable().RowName(8), "8");
    EXPECT_EQ(CsvDialogStub()->Given.size(), dialogs);
    EXPECT_EQ(Shown.value(0), Tr("MSG_revert_proceed"));
    EXPECT_EQ(CurrentDataFile, file);
    EXPECT_FALSE(DataChangedSinceSave());
  }
}

// A save that cannot write its file (a folder stands in its place, as a folder the user may not
// write) says so and leaves the caption and the data set's name with the file the data came from.
TEST_F(FileCommands, AFailedSaveKeepsTheNameOfTheFileTheDataCameFrom) {
  Names = {WineSample};
  Trigger("LoadASCFile1");
  const QString title = FFrm->windowTitle();
  ASSERT_EQ(title, "Varelo - " + WineSample);
  for (const char *item : {"SBSaveIDT1", "ASCFormat1"}) {
    SCOPED_TRACE(item);
    const QString target = WorkDir + "blocked." + (item[0] == 'S' ? "idt" : "asc");
    ASSERT_TRUE(QDir().mkpath(target));
    Shown.clear();
    Names = {QFileInfo(target).fileName()};
    Answers = {mbYes};  // the question before overwriting
    Trigger(item);
    ASSERT_EQ(Shown.size(), 2) << Shown.join("\n").toStdString();
    EXPECT_TRUE(Shown[1].startsWith(Tr("MSG_fileaccess_error", {target, "@"}).section('@', 0, 0)))
        << Shown[1].toStdString();
    EXPECT_EQ(FFrm->windowTitle(), title);
    EXPECT_EQ(CurrentDataFile, WineSample);
    EXPECT_EQ(RecentFiles.value(0), WineSample);
    EXPECT_EQ(DataFilePin().Name(), WineSample);
  }
}

TEST_F(FileCommands, DeletionsRefuseOrReportAndBroadcastOnce) {
  TDataTable &t = CurrentDataTable();
  Trigger("DeleteMarkedRows");
  EXPECT_EQ(Shown.value(0), Tr("MSG_mark_noobj"));
  t.SetAllCellStates(csMarkA);
  Trigger("MenDeleteUnmarkedColumns");
  EXPECT_EQ(Shown.value(1), Tr("MSG_unmark_novar"));
  t.SetAllCellStates(0);
  t.SetCellState(2, 2, csMarkB);
  t.SetCellState(3, 3, csMarkA);
  Shown.clear();
  SettleBroadcasts();
  Broadcasts = 0;
  Answers = {mbYes};
  Trigger("DeleteMarkedRows");
  SettleBroadcasts();
  EXPECT_EQ(t.NrOfRows(), 2) << Shown.join("|").toStdString();
  EXPECT_EQ(Shown.value(1), "2 " + Tr("MSG_objs_removed") + ".");
  EXPECT_EQ(Broadcasts, 1);
  Rows = {{1, 2}};
  Shown.clear();
  Trigger("MenDelRows");
  EXPECT_EQ(Shown.value(0), Tr("MSG_CANNOT_DELETE_ALL_ROWS"));
  EXPECT_EQ(t.NrOfRows(), 2);
}

TEST_F(FileCommands, ZeroingMarkedCellsTellsTheWindows) {
  Trigger("MenSetZeroMarkedCells");
  EXPECT_EQ(Shown.value(0), Tr("MSG_NOCELLSMARKED"));
  CurrentDataTable().SetCellState(2, 3, csMarkA);
  SettleBroadcasts();
  Broadcasts = 0;
  PCAValid = true;
  Trigger("MenSetZeroMarkedCells");
  SettleBroadcasts();
  EXPECT_EQ(CurrentDataTable().Elem(2, 3), 0);
  EXPECT_EQ(Shown.value(1), Tr("MSG_MARKEDCELLSSETZERO", {"1"}));
  EXPECT_EQ(Broadcasts, 1);
  EXPECT_FALSE(PCAValid);
}

TEST_F(FileCommands, SerializingIsRefusedAboveTheCap) {
  FFrm->SerializeCap = 4 * 12 - 1;
  Trigger("SerializeDataMatrix");
  EXPECT_EQ(Shown.value(0), Tr("MSG_CANNOT_SERIALIZE", {"47"}));
  EXPECT_EQ(CurrentDataTable().NrOfRows(), 4);
  FFrm->SerializeCap = 4 * 12;
  Answers = {mbYes};
  Trigger("SerializeDataMatrix");
  EXPECT_EQ(CurrentDataTable().NrOfRows(), 12);
  EXPECT_EQ(CurrentDataFile, NoNameDataFile);
  EXPECT_FALSE(DataChangedSinceSave());
  EXPECT_EQ(Shown.value(2), Tr("MSG_serialization_done"));
}

TEST_F(FileCommands, StoresFillTheChosenSlotWithoutMarksOrBroadcast) {
  ASSERT_TRUE(FFrm->MenuItem("MenMatClipdbStoreMarkedRows")->isEnabled());
  EXPECT_FALSE(FFrm->MenuItem("MenShowClipboard")->isEnabled());  // no clipboard window yet
  Trigger("MenMatClipdbStoreMarkedRows");
  EXPECT_EQ(Shown.value(0), Tr("MSG_no_rows_marked"));
  CurrentDataTable().SetCellState(1, 3, csMarkA | csEmpty);
  SettleBroadcasts();
  Broadcasts = 0;
  Trigger("MenMatClipdbStoreMarkedRows");
  TFrmAuxmSel *chooser = ChooserStub();
  ASSERT_NE(chooser, nullptr);
  // Not the capitalised menu entry "Marked Rows" that the case-blind lookup would find.
  EXPECT_EQ(chooser->Noted, QStringList{"marked rows"});
  const TDataTable &slot = *chooser->Slot->Data;
  ASSERT_EQ(slot.NrOfRows(), 1);
  EXPECT_EQ(slot.Elem(2, 1), 23);
  EXPECT_EQ(slot.CellState(1, 1), csEmpty);
  Trigger("MenMatClipdbStoreClasses");
  EXPECT_EQ(ClassItems, QStringList({"0 (1 objects)", "3 (2 objects)", "5 (1 objects)"}));
  EXPECT_EQ(slot.NrOfRows(), 2);  // the rows of class 3
  EXPECT_EQ(slot.RowAttrib(2), 3);
  SettleBroadcasts();
  EXPECT_EQ(Broadcasts, 0);
  EXPECT_EQ(CurrentDataTable().NrOfRows(), 4);
  Trigger("MenMatClipdbStoreMarkedCols");
  EXPECT_EQ(chooser->Noted.last(), "marked columns");
}

TEST_F(FileCommands, TransposedMatrixScreenshot) {
  TDataTable &t = CurrentDataTable();
  t.Resize(3, 5);
  for (int r = 1; r <= 5; ++r) {
    t.SetRowName(r, QStringLiteral("object %1").arg(r));
    for (int c = 1; c <= 3; ++c) t.SetElem(c, r, c * 100 + r);
  }
  Answers = {mbYes};
  Trigger("TransposeMatrix1");
  QCoreApplication::processEvents();
  EXPECT_EQ(t.NrOfColumns(), 5);
  EXPECT_EQ(t.ColName(5), "object 5");
  ASSERT_NE(FrmDataEdit, nullptr);
  FrmDataEdit->ShowEditor();
  QCoreApplication::processEvents();
  const QString shot = (VareloTestOutput() + QStringLiteral("/transposed.png"));
  EXPECT_TRUE(FFrm->grab().save(shot));
}

}  // namespace

#include "filecommands_test.moc"
