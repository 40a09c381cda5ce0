// The text importer window.
#include "dataedit/frmimporttext.h"

#include "controls/messagedialog.h"
#include "controls/numio2.h"
#include "controls/translator.h"
#include "dataedit/frmimportparts.h"
#include "dataedit/frmpreviewinstall.h"
#include "dataedit/textextraction.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/widgets/univsavedialog.h"
#include "shell/calcprogressdisplay.h"
#include "foundation/calcprogress.h"
#include "shell/commdata.h"
#include "shell/frmeditorkeys.h"
#include "shell/frmfilecommands.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"
#include "shell/progdirs.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>
#include <thread>

// The lines of the loaded file: number (five digits) and text with tabs shown as U+00BB.
class TTextLinesModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  // The reset pair tells the view to drop its rows and selection before the strings are exchanged;
  // without it the view would go on using indexes into the old list. A caller that moves its list
  // in pays for no copy of the text.
  void SetLines(QStringList Lines) {
    beginResetModel();
    FLines = std::move(Lines);
    endResetModel();
  }
  const QStringList &Lines() const { return FLines; }
  // A valid parent would be a cell, and cells of a flat table have no children, hence 0 for it.
  int rowCount(const QModelIndex &parent = {}) const override {
    return parent.isValid() ? 0 : int(FLines.size());
  }
  int columnCount(const QModelIndex &parent = {}) const override {
    return parent.isValid() ? 0 : 2;
  }
  // The text is converted only when a cell is shown, so FLines keeps the real tabs. Row 0 gives
  // "00001"; five is a minimum width, so row 99999 gives "100000" with six digits.
  QVariant data(const QModelIndex &index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return index.column() == 0 ? QStringLiteral("%1").arg(index.row() + 1, 5, 10, QChar(u'0'))
                               : TabsShown(FLines[index.row()]);
  }

 private:
  QStringList FLines;
};

namespace {

// Without a translator the key itself is shown, so the window can be built either way.
QString Tr(const QString &key) {
  return Translator ? Translator->Translate(key) : key;
}

TNumIO2 *IntInput(QWidget *owner, const char *name, const char *label, int low, int high,
                  int value) {
  auto *input = new TNumIO2(owner);
  input->setObjectName(QLatin1String(name));
  input->SetInputFormat(itInt);
  input->SetLeftText(Tr(QLatin1String(label)));  // the translator sees no property of it
  input->SetRangeLow(low);
  input->SetRangeHigh(high);
  input->SetValue(value);
  // The size comes before the left space because that is held within the width: 230 of the 320
  // pixels go to the label side and 90 remain.
  input->setMinimumSize(320, 24);
  input->resize(320, 24);
  input->SetLeftSpace(230);  // held within the width
  return input;
}

}  // namespace

// Builds the window from top to bottom and connects the signals only once the controls exist.
// Translation and the window frame come last because they work on the finished window.
TFrmImportText::TFrmImportText(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmImportText"));
  setWindowTitle(QStringLiteral("BF_Extract Data from Textfile"));
  resize(760, 560);
  auto *layout = new QVBoxLayout(this);
  auto *tools = new QHBoxLayout;
  SButLoadDataFile = ImportTextButton(this, "SButLoadDataFile", "BF_Load Text File");
  SButLoadFilter = ImportTextButton(this, "SButLoadFilter", "BF_Load Filter");
  SButSaveFilter = ImportTextButton(this, "SButSaveFilter", "BF_Save Filter");
  SButCalc = ImportTextButton(this, "SButCalc", "BF_Apply Script", false);
  SButAbort = ImportTextButton(this, "SButAbort", "BF_abort the import process", false);
  SButCopyToDContainer =
      ImportTextButton(this, "SButCopyToDContainer", "BF_Copy to Data Matrix", false);
  CBoxDebug = new QCheckBox(QStringLiteral("BF_Debug Script"), this);
  CBoxDebug->setObjectName(QStringLiteral("CBoxDebug"));
  CBoxDebug->setEnabled(false);
  SBHelp = ImportTextButton(this, "SBHelp", "?");
  for (QWidget *w :
       std::initializer_list<QWidget *>{SButLoadDataFile, SButLoadFilter, SButSaveFilter})
    tools->addWidget(w);
  tools->addStretch();
  tools->addWidget(SBHelp);
  tools->addWidget(NewMDIToggle(this));
  layout->addLayout(tools);
  auto *run = new QHBoxLayout;
  for (QWidget *w :
       std::initializer_list<QWidget *>{SButCalc, SButAbort, SButCopyToDContainer, CBoxDebug})
    run->addWidget(w);
  run->addStretch();
  layout->addLayout(run);
  // The "-" means that no file is loaded. LoadFilter compares the label with this very text, so
  // the two places must change together.
  LblDataFName = new QLabel(QStringLiteral("-"), this);
  LblDataFName->setObjectName(QStringLiteral("LblDataFName"));
  layout->addWidget(LblDataFName);
  auto *split = new QSplitter(Qt::Vertical, this);
  split->addWidget(BuildSettings());
  PageControl = new QTabWidget(split);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  TSDataFile = new QWidget;
  auto *fileLayout = new QVBoxLayout(TSDataFile);
  RLDataFile = new QTableView(TSDataFile);
  RLDataFile->setObjectName(QStringLiteral("RLDataFile"));
  FLines = new TTextLinesModel(this);
  RLDataFile->setModel(FLines);
  RLDataFile->horizontalHeader()->hide();
  RLDataFile->verticalHeader()->hide();
  RLDataFile->horizontalHeader()->setStretchLastSection(true);
  RLDataFile->setSelectionBehavior(QAbstractItemView::SelectRows);
  // With this policy Qt builds the context menu from the actions added to the view, so adding an
  // action is all a new menu entry needs.
  RLDataFile->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto *asTrigger = new QAction(QStringLiteral("BF_Define Line as Trigger String"), RLDataFile);
  asTrigger->setObjectName(QStringLiteral("PopDefineTrigger"));
  RLDataFile->addAction(asTrigger);
  fileLayout->addWidget(RLDataFile);
  TSPreview = new QWidget;
  auto *previewLayout = new QVBoxLayout(TSPreview);
  NTData = new TNTabEd(TSPreview);
  NTData->setObjectName(QStringLiteral("NTData"));
  NTData->SetDataReadOnly(true);
  previewLayout->addWidget(NTData);
  TSDebug = new QWidget;
  auto *debugLayout = new QVBoxLayout(TSDebug);
  RLDebugList = new QListWidget(TSDebug);
  RLDebugList->setObjectName(QStringLiteral("RLDebugList"));
  debugLayout->addWidget(new QLabel(QStringLiteral("BF_Debug Report"), TSDebug));
  debugLayout->addWidget(RLDebugList);
  PageControl->addTab(TSDataFile, QStringLiteral("BF_Data File"));
  PageControl->addTab(TSPreview, QStringLiteral("BF_Preview"));
  PageControl->addTab(TSDebug, QStringLiteral("BF_Debug"));
  split->addWidget(PageControl);
  layout->addWidget(split, 1);
  PBar = new QProgressBar(this);
  PBar->setObjectName(QStringLiteral("PBar"));
  PBar->hide();
  layout->addWidget(PBar);
  // The tabs must have been added before this, as SetPageVisible finds a page by its tab index.
  // The preview appears after a run that was not aborted, the debug page when its box is ticked.
  SetPageVisible(TSPreview, false);
  SetPageVisible(TSDebug, false);
  connect(SButLoadDataFile, &QToolButton::clicked, this, [this] { SButLoadDataFileClick(); });
  connect(SButLoadFilter, &QToolButton::clicked, this, [this] { SButLoadFilterClick(); });
  connect(SButSaveFilter, &QToolButton::clicked, this, [this] { SButSaveFilterClick(); });
  connect(SButCalc, &QToolButton::clicked, this, [this] { SButCalcClick(); });
  // CalcAbort too, so that the status bar says the run was aborted.
  connect(SButAbort, &QToolButton::clicked, this, [this] { AbortImport = CalcAbort = true; });
  connect(SButCopyToDContainer, &QToolButton::clicked, this,
          [this] { SButCopyToDContainerClick(); });
  connect(CBoxDebug, &QCheckBox::toggled, this, [this](bool on) { SetPageVisible(TSDebug, on); });
  connect(SBHelp, &QToolButton::clicked, this,
          [] { ShowHelpTopic(QStringLiteral("import_textdata")); });
  connect(asTrigger, &QAction::triggered, this, [this] { DefineLineAsTrigger(); });
  if (Translator) Translator->TranslateComponent(this);
  InstallWindowFrame(this, QStringLiteral("TFrmImportText"), QStringLiteral("Text File Importer"),
                     fcFree);
}

TFrmImportText::~TFrmImportText() {
  AbortImport = true;
}

// Returns the upper half of the splitter. The names table starts with one complete row, matching
// the initial value 1 of NIONumVars, so SetNumVars has to fill in names only for rows it adds.
QWidget *TFrmImportText::BuildSettings() {
  auto *box = new QWidget(this);
  auto *grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  EdTrigger = new QLineEdit(box);
  EdTrigger->setObjectName(QStringLiteral("EdTrigger"));
  NIOSkipBefore =
      IntInput(box, "NIOSkipBefore", "Lines to skip before trigger", 0, MaxFilterSkip, 0);
  NIOSkipAfter = IntInput(box, "NIOSkipAfter", "Lines to skip after trigger", 0, MaxFilterSkip, 0);
  // There is nothing to skip after a trigger while the trigger is empty; the textChanged handler
  // below switches the field on and off. CurrentFilter reads its value even while it is disabled.
  NIOSkipAfter->setEnabled(false);
  NIONumVars = IntInput(box, "NIONumVars", "Number of Variables", 1, MaxFilterVars, 1);
  RLColNames = new QTableWidget(1, 2, box);
  RLColNames->setObjectName(QStringLiteral("RLColNames"));
  RLColNames->setHorizontalHeaderLabels(
      {Tr(QStringLiteral("Var.ID")), Tr(QStringLiteral("Name of Variable"))});
  RLColNames->verticalHeader()->hide();
  RLColNames->horizontalHeader()->setStretchLastSection(true);
  RLColNames->setItem(0, 0, new QTableWidgetItem(QStringLiteral("C1")));
  // Leaving out the editable and selectable flags keeps the identifier fixed, so that only the
  // name beside it can be typed.
  RLColNames->item(0, 0)->setFlags(Qt::ItemIsEnabled);
  RLColNames->setItem(0, 1, new QTableWidgetItem);
  MMScript = new QPlainTextEdit(box);
  MMScript->setObjectName(QStringLiteral("MMScript"));
  MMScript->setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
  InstallEditorKeyCommands(MMScript);
  auto *triggerLabel = new QLabel(QStringLiteral("BF_Trigger"), box);
  grid->addWidget(triggerLabel, 0, 0);
  grid->addWidget(EdTrigger, 0, 1);
  grid->addWidget(NIOSkipBefore, 1, 0, 1, 2);
  grid->addWidget(NIOSkipAfter, 2, 0, 1, 2);
  grid->addWidget(NIONumVars, 3, 0, 1, 2);
  grid->addWidget(RLColNames, 4, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("BF_Extraction Script"), box), 0, 2);
  grid->addWidget(MMScript, 1, 2, 4, 1);
  grid->setColumnStretch(2, 1);
  connect(EdTrigger, &QLineEdit::textChanged, this, [this](const QString &text) {
    // A pasted tab is replaced by its visible sign. setText raises textChanged again with the
    // converted text, and that inner call sets NIOSkipAfter, so the outer one has nothing left to
    // do.
    if (text.contains(u'\t')) {
      EdTrigger->setText(TabsShown(text));
      return;
    }
    NIOSkipAfter->setEnabled(!text.isEmpty());
  });
  NIONumVars->OnChange = [this](QObject *) { SetNumVars(NIONumVars->IntegerValue()); };
  return box;
}

// Hiding a tab keeps the page and its contents, so a preview or report is still there when its tab
// is shown again.
void TFrmImportText::SetPageVisible(QWidget *Page, bool Visible) {
  PageControl->setTabVisible(PageControl->indexOf(Page), Visible);
}

// Growing keeps the names already typed, shrinking drops those of the removed rows. Going from 2
// to 4 variables rewrites the identifiers C1 to C4 and adds empty names for rows 2 and 3 only.
void TFrmImportText::SetNumVars(int n) {
  n = std::clamp(n, 1, MaxFilterVars);
  const int old = RLColNames->rowCount();
  RLColNames->setRowCount(n);
  for (int i = 0; i < n; ++i) {
    auto *id = new QTableWidgetItem(QStringLiteral("C%1").arg(i + 1));
    id->setFlags(Qt::ItemIsEnabled);
    RLColNames->setItem(i, 0, id);
    // LoadFilter writes to the item in column 1 without testing it, so a new row must get one
    // here.
    if (i >= old) RLColNames->setItem(i, 1, new QTableWidgetItem);
  }
  // Brings the number field into step when the count came from a filter or was clamped. The test
  // also ends the circle with OnChange, which calls this method again.
  if (NIONumVars->IntegerValue() != n) NIONumVars->SetValue(n);
}

TImportFilter TFrmImportText::CurrentFilter() const {
  TImportFilter f;
  f.SkipBefore = NIOSkipBefore->IntegerValue();
  f.SkipAfter = NIOSkipAfter->IntegerValue();
  f.Trigger = EdTrigger->text();
  // There is one entry per row, blank names included, so that entry i stays the name of variable
  // C(i+1).
  for (int i = 0; i < RLColNames->rowCount(); ++i)
    f.VarNames << (RLColNames->item(i, 1) ? RLColNames->item(i, 1)->text() : QString());
  f.Script = MMScript->toPlainText().split(u'\n');
  // Splitting an empty text yields one empty line, not none; clearing makes an empty script a list
  // without lines.
  if (MMScript->toPlainText().isEmpty()) f.Script.clear();
  return f;
}

void TFrmImportText::SButLoadDataFileClick() {
  if (FRunning) return;
  const QString name = ChooseTextFile();
  if (!name.isEmpty()) LoadDataFile(name);
}

// Reads into a local list first, so a failure leaves the listed file, its label and its preview as
// they were. The wait cursor is taken back before the message can appear.
bool TFrmImportText::LoadDataFile(const QString &FName) {
  QStringList lines;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool read = ReadTextLines(FName, lines);
  QApplication::restoreOverrideCursor();
  if (!read) {
    ErrorBox(Translated(QStringLiteral("MSG_CANNOT_READ_FILE"), {FName}));
    return false;
  }
  PageControl->setCurrentWidget(TSDataFile);
  LblDataFName->setText(FName);
  FFileName = FName;
  // The count must be taken here, since the next line moves the list away. It later sets the range
  // of the progress bar.
  LineCnt = int(lines.size());
  FLines->SetLines(std::move(lines));
  RLDataFile->resizeColumnToContents(0);
  // Applying needs both a file and a script. This covers a file loaded after the script,
  // LoadFilter the opposite order.
  if (MMScript->document()->blockCount() > 0 && !MMScript->toPlainText().isEmpty())
    SButCalc->setEnabled(true);
  // The preview and the report stem from a run over the earlier file, so they are hidden and can
  // no longer be copied as data of this one.
  SetPageVisible(TSPreview, false);
  SetPageVisible(TSDebug, false);
  SButCopyToDContainer->setEnabled(false);
  return true;
}

void TFrmImportText::DefineLineAsTrigger() {
  const QModelIndexList rows = RLDataFile->selectionModel()->selectedRows();
  if (rows.isEmpty()) return;
  // The model returns the raw line, so its tabs are converted here and the trigger reads just as
  // the line does in the list.
  EdTrigger->setText(TabsShown(FLines->Lines()[rows.first().row()]));
}

// Gathers all settings on the window's thread, runs the extraction on a worker and waits in a
// nested event loop, which keeps the abort button and the progress bar alive. Results are touched
// only after the join.
void TFrmImportText::SButCalcClick() {
  // The nested loop below delivers clicks and calls while a run lasts, so a second start has to be
  // refused here.
  if (FRunning || FFileName.isEmpty()) return;
  FRunning = true;
  // The former value is put back at the end, so a calculation that was already marked as running
  // stays marked.
  const bool wasRunning = CalculationRunning;
  CalculationRunning = true;
  TExtractionRun run;
  run.TextFile = FFileName;
  run.Filter = CurrentFilter();
  if (CBoxDebug->isChecked()) {
    run.DebugFolder = WorkDir;
    run.DebugFile = QStringLiteral("import_debug.txt");
  }
  run.AbortText = Tr(QStringLiteral("file import aborted"));
  // Both flags may still be set from an earlier abort and would stop this run at its first
  // progress report.
  AbortImport = false;
  CalcAbort = false;
  // Written by the worker and read by the timer on the window's thread, hence atomic.
  std::atomic<int> done{0};
  // Called during the extraction with the current position; returning false asks it to stop, so an
  // abort takes effect at the next report.
  run.Progress = [this, &done](int n) {
    done = n;
    return !AbortImport.load();
  };
  // Must be read before the loop below disables the button; after an abort it decides whether the
  // older preview may be copied again.
  const bool hadPreview = SButCopyToDContainer->isEnabled();
  for (QToolButton *b : {SButCalc, SButLoadDataFile, SButLoadFilter, SButCopyToDContainer})
    b->setEnabled(false);
  SButAbort->setEnabled(true);
  std::optional<TCalcProgressDisplay> display(std::in_place, false);
  // A range of 0 to 0 would turn the bar into a busy indicator, so an empty file gets a maximum of
  // 1.
  PBar->setRange(0, std::max(LineCnt, 1));
  PBar->setValue(0);
  PBar->show();
  RLDebugList->clear();
  TDataTable preview;
  TExtractionResult result;
  QEventLoop loop;
  QTimer meter;
  connect(&meter, &QTimer::timeout, this, [this, &done] { PBar->setValue(done.load()); });
  meter.start(100);
  // The worker holds references to the locals run, preview, result and loop, so this method must
  // not return before the join.
  std::thread worker([&] {
    // An exception leaving the thread function would end the program, so lack of memory is turned
    // into an error text for the message at the end.
    try {
      result = RunTextExtraction(run, preview);
    } catch (const std::bad_alloc &) {
      result.Error = Tr(QStringLiteral("MSG_data_no_memory"));
    }
    // The call is queued to the loop's own thread. Even if the worker ends before exec starts, the
    // request waits there and still ends the loop.
    QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
  });
  loop.exec();
  // After the join the worker is gone, so result and preview can be read without a lock.
  worker.join();
  meter.stop();
  display.reset();  // the status bar says whether the run was aborted
  CalcAbort = false;
  if (CBoxDebug->isChecked()) ShowDebugList();
  SButAbort->setEnabled(false);
  // An aborted run leaves the preview of the last complete one.
  if (!result.Aborted) {
    SetPageVisible(TSPreview, true);
    PageControl->setCurrentWidget(TSPreview);
    // Painting is held back so that the grid does not redraw for the new contents and again for
    // every column width.
    NTData->SetSuppressPaint(true);
    NTData->Data->TakeContentsOf(preview);
    // Fitting a width costs time per column, so a table of 200 columns has only its first 50
    // fitted.
    for (int c = 1; c <= std::min(NTData->NrOfColumns(), 50); ++c)
      NTData->AutoColWidth(c, true, 4);
    NTData->SetSuppressPaint(false);
  }
  for (QToolButton *b : {SButCalc, SButLoadDataFile, SButLoadFilter}) b->setEnabled(true);
  // After an abort the grid still holds the older preview, so the button returns to its earlier
  // state. Otherwise copying is allowed only if the run ended without an error.
  SButCopyToDContainer->setEnabled(result.Aborted ? hadPreview : result.Error.isEmpty());
  PBar->hide();
  FRunning = false;
  CalculationRunning = wasRunning;
  // The message comes last, when the buttons and the running flags are already back, because it
  // waits for the user.
  if (!result.Error.isEmpty()) ErrorBox(result.Error);
}

// The close request is dropped, not postponed: once the run has stopped, the user has to close the
// window again.
void TFrmImportText::closeEvent(QCloseEvent *event) {
  if (FRunning) {
    AbortImport = true;
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

// Folder and file name must match those SButCalcClick gives the run. The list was cleared at the
// start of the run, so an unreadable file leaves it empty.
void TFrmImportText::ShowDebugList() {
  QStringList lines;
  if (ReadTextLines(QDir(WorkDir).filePath(QStringLiteral("import_debug.txt")), lines))
    RLDebugList->addItems(lines);
}

void TFrmImportText::SButCopyToDContainerClick() {
  if (FRunning) return;
  InstallPreviewAsDataSet(this, *NTData->Data);
}

void TFrmImportText::SButLoadFilterClick() {
  if (!FrmVarelo || FRunning) return;
  const QString name =
      FrmVarelo->ChooseAnyFile(Tr(QStringLiteral("Import Filter")),
                               Tr(QStringLiteral("Import Filter")) + QStringLiteral(" (*.iflt)"));
  // An empty name means the choice was cancelled, which calls for neither a load nor a message.
  if (!name.isEmpty() && !LoadFilter(name))
    ErrorBox(Translated(QStringLiteral("MSG_CANNOT_READ_FILE"), {name}));
}

// The reader works on a copy of the current settings, and the controls are changed only after it
// succeeds, so a failed load alters nothing.
bool TFrmImportText::LoadFilter(const QString &FName) {
  TImportFilter f = CurrentFilter();
  if (!ReadImportFilter(FName, f)) return false;
  NIOSkipBefore->SetValue(f.SkipBefore);
  NIOSkipAfter->SetValue(f.SkipAfter);
  EdTrigger->setText(f.Trigger);
  // The rows have to exist before the names are written into them.
  SetNumVars(int(f.VarNames.size()));
  for (int i = 0; i < f.VarNames.size(); ++i) RLColNames->item(i, 1)->setText(f.VarNames[i]);
  MMScript->setPlainText(f.Script.join(u'\n'));
  // The debug box is created disabled; loading a filter is what makes it available.
  CBoxDebug->setEnabled(true);
  if (LblDataFName->text() != u"-") SButCalc->setEnabled(true);
  return true;
}

void TFrmImportText::SButSaveFilterClick() {
  if (!FrmVarelo || !FrmVarelo->UnivSaveDlg) return;
  TUnivSaveDialog *dialog = FrmVarelo->UnivSaveDlg;
  // The dialog is shared through FrmVarelo, so its parameters and parent are set anew before it is
  // executed.
  dialog->SetParameters(QStringLiteral(
      R"(fext="iflt" helptopic="import_anytext" filter="Filter|*.iflt" caption="Text Import Filter")"));
  dialog->SetParentWnd(this);
  if (!dialog->Execute()) return;
  QString name = dialog->FileName();
  // The extension is added before the question below, so that it asks about the file really
  // written: "a" becomes "a.iflt", while "a.txt" stays.
  if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".iflt");
  // No and Cancel both leave without saving.
  if (QFileInfo::exists(name) && MsgDialog(Translated(QStringLiteral("MSG_file_overwrite"), {name}),
                                           mtConfirmation, {mbYes, mbNo, mbCancel}, 0) != mrYes)
    return;
  if (!SaveFilter(name)) ErrorBox(Translated(QStringLiteral("MSG_fileaccess_error")));
}

// Repeats the extension rule for callers that bring their own name; for a name from the save
// button it changes nothing.
bool TFrmImportText::SaveFilter(const QString &FName) {
  QString name = FName;
  if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".iflt");
  return WriteImportFilter(name, CurrentFilter());
}
