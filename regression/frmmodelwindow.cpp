// The frame of the model windows.
#include "regression/frmmodelwindow.h"

#include "charts/deridi.h"
#include "controls/colsel.h"
#include "controls/messagedialog.h"
#include "controls/numio.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "dataedit/frmauxmsel.h"
#include "datatable/datatable.h"
#include "datatable/datatable_files.h"
#include "datatable/grid/ntabed.h"
#include "foundation/calcprogress.h"
#include "foundation/errors.h"
#include "foundation/filesys.h"
#include "regression/regressioncharts.h"
#include "shell/calcprogressdisplay.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/fileopener.h"
#include "shell/frmdataedit.h"
#include "shell/frmdatalist.h"
#include "shell/frmeditorkeys.h"
#include "shell/frmplotsymbolssetup.h"
#include "shell/frmsaveimg.h"
#include "shell/frmselvar.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"
#include "shell/imageexport.h"
#include "shell/launchers.h"
#include "shell/progdirs.h"
#include "shell/varlists.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <new>
#include <algorithm>
#include <optional>
#include <thread>

namespace {

constexpr TColor HoverBlue = 0xFF0000;
// The most a variable list widens for a name: the data grid keeps 50 characters of one.
constexpr int MaxVarNameWidth = 360;
// The pictures of the marking modes, and the short texts the buttons show for them.
const char *const MarkPictures[] = {"VRMKDRDR", "VRMKDBLR", "VRMKDRDL", "VRMKDBLL"};
// Both tables are indexed by TModelChart::MarkMode, which runs from 0 to 3. ApplyMarkMode gives
// modes 0 and 1 the rectangle and modes 2 and 3 the freehand trace, so the entries must stay in
// this order.
const char *const MarkTexts[] = {"[A]", "[B]", "~A", "~B"};

// Runs Action with the position of a left-button release over a list's viewport.
class TReleaseFilter : public QObject {
 public:
  TReleaseFilter(QObject *Parent, std::function<void(QPoint)> Action)
      : QObject(Parent), FAction(std::move(Action)) {}
  // Watches the release without consuming it. Returning false lets the list carry out its own
  // click handling, such as selecting a row, as if the filter were not there.
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
      const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
      // The action can open a modal dialog, so it waits for the next turn of the event loop, when
      // the list has finished with the release. The position and the action are copied because the
      // event is gone by then, and the parent as context drops the call if the window dies first.
      QTimer::singleShot(0, parent(), [action = FAction, at] { action(at); });
    }
    return false;
  }

 private:
  std::function<void(QPoint)> FAction;
};

// Turns a stored exception into the text for the user by throwing it again and sorting it by type.
// The handler for std::bad_alloc must stand before the one for std::exception, its base class, or
// the memory message would not be reached.
QString ErrorText(const std::exception_ptr &error) {
  try {
    std::rethrow_exception(error);
  } catch (const EQKTError &e) {
    return e.Message();
  } catch (const std::bad_alloc &) {
    return TFrmModelWindow::Tr(QStringLiteral("MSG_data_no_memory"));
  } catch (const std::exception &e) {
    return QString::fromLocal8Bit(e.what());
  } catch (...) {
    return TFrmModelWindow::Tr(QStringLiteral("MSG_calc_failed"));
  }
}

// The busy state of one run: flag, cursor, progress display.
class TBusyRun {
 public:
  // Sets the flags before the display exists, and clears both abort flags, so that a request left
  // over from earlier cannot stop the new run at its start.
  explicit TBusyRun(bool ProgressWindow) {
    CalculationRunning = true;
    CalcAbort = false;
    AbortCalculation = false;
    ProgressTotal = 100;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FDisplay.emplace(ProgressWindow);
  }
  // Undoes the constructor in reverse order: the display goes first, and CalculationRunning falls
  // last, so no second run can begin while this one is still being taken down.
  ~TBusyRun() {
    FDisplay.reset();
    // An abort request belongs to this run only.
    CalcAbort = false;
    QApplication::restoreOverrideCursor();
    CalculationRunning = false;
  }
  TBusyRun(const TBusyRun &) = delete;
  TBusyRun &operator=(const TBusyRun &) = delete;

 private:
  std::optional<TCalcProgressDisplay> FDisplay;
};

TNTabEd *DataGrid() {
  return FrmDataEdit ? FrmDataEdit->DContainer : nullptr;
}

// The mask 0xC0 covers the two cell state bits that hold marks, the same ones RemoveAllMarks
// clears when no data grid exists.
bool AnyCellMarked() {
  return CurrentDataTable().IfAnyCellHasCellState(0, 0, 0, 0, 0xC0);
}

// A hidden widget normally gives up its place in the layout; with this policy the layout goes on
// reserving it, so nothing moves when the widget is shown or hidden.
void KeepRoomWhenHidden(QWidget *w) {
  QSizePolicy keep = w->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  w->setSizePolicy(keep);
}

}  // namespace

// Strips a leading BF_ before the lookup, so BF_Calculate is looked up as Calculate, while MSG_
// keys go through whole. Without a translator the key itself is the text and the parameters are
// dropped.
QString TFrmModelWindow::Tr(const QString &Key, const QStringList &Params) {
  const QString key = Key.startsWith(QLatin1String("BF_")) ? Key.mid(3) : Key;
  return Translator ? Translator->Translate(key, Params) : key;
}

// Builds the common frame: a button row on top, below it a left column for variable lists and
// inputs, and to the right the pages with the status panel. The BF_ texts are set as raw keys here
// and not passed through Tr.
TFrmModelWindow::TFrmModelWindow(const QString &ClassName, const QString &ListCaption,
                                 const TVarListValues &Values, QWidget *parent)
    : QWidget(parent), FClassName(ClassName), FValues(Values) {
  InstallWindowFrame(this, ClassName, ListCaption, fcFree);
  // Heard as they are made, so that a run can tell them from the late announcement of one made
  // before it began.
  connect(&CurrentDataTable(), &TDataTable::Changed, this,
          [this](TDataTable *, const TTableChange &Change) {
            // RunBusy copies this count into FValueChangesAtRun when a run starts, which gives the
            // mark for telling newer changes from older ones.
            if (Change.What & (tcData | tcSetup | tcSize)) ++FValueChanges;
          });
  auto *outer = new QVBoxLayout(this);
  FButtonRow = new QHBoxLayout;
  outer->addLayout(FButtonRow);
  FBody = new QHBoxLayout;
  outer->addLayout(FBody, 1);
  FLeft = new QVBoxLayout;
  FBody->addLayout(FLeft, 0);
  auto *right = new QVBoxLayout;
  FBody->addLayout(right, 1);
  FPages = new QTabWidget(this);
  FPages->setObjectName(QStringLiteral("PageControl"));
  // Every page's caption stays whole: the tabs widen the window instead of scrolling.
  FPages->setUsesScrollButtons(false);
  FPages->setElideMode(Qt::ElideNone);
  right->addWidget(FPages, 1);
  FStatus = new QWidget(this);
  FStatus->setObjectName(QStringLiteral("PnlStatus"));
  auto *status = new QHBoxLayout(FStatus);
  status->setContentsMargins(0, 0, 0, 0);
  // Pairs the address of each label member with its object name, so one loop both creates the
  // labels and stores them in the members that Hover writes to.
  for (auto [label, name] : {std::pair{&LblObj, "LblObj"}, {&LblX, "LblX"}, {&LblY, "LblY"}}) {
    *label = new QLabel(FStatus);
    (*label)->setObjectName(QLatin1String(name));
    (*label)->setMinimumWidth(120);
    status->addWidget(*label);
  }
  CBoxUseClassColors = new QCheckBox(QStringLiteral("BF_Use Class Colors"), FStatus);
  CBoxUseClassColors->setObjectName(QStringLiteral("CBoxUseClassColors"));
  CBoxUseClassColors->setChecked(DptClColor);
  // Connected after the box got its initial state, so that setting it does not call the virtual
  // RedrawCharts while the window is still being constructed.
  connect(CBoxUseClassColors, &QCheckBox::toggled, this, [this](bool on) {
    DptClColor = on;
    RedrawCharts(false);
  });
  status->addStretch(1);
  status->addWidget(CBoxUseClassColors);
  // Pages without it hide the panel; its room stays, so the window is wide enough for it on the
  // pages that show it.
  KeepRoomWhenHidden(FStatus);
  right->addWidget(FStatus);

  SButCalc = NewButton("SButCalc", QStringLiteral("BF_Calculate"), QStringLiteral("BF_Calculate"));
  SButCalc->setEnabled(false);
  // This stretch is the landmark NewButton searches for. Calculate is added before it exists and
  // is simply appended; buttons created later are inserted in front of it.
  FButtonRow->addStretch(1);
  PBar = new QProgressBar(this);
  PBar->setObjectName(QStringLiteral("PBar"));
  PBar->setRange(0, 100);
  PBar->hide();
  FButtonRow->addWidget(PBar);
  OOButMDI = NewMDIToggle(this);
  FButtonRow->addWidget(OOButMDI);
  SBHelp = new QToolButton(this);
  SBHelp->setObjectName(QStringLiteral("SBHelp"));
  SBHelp->setText(QStringLiteral("?"));
  SBHelp->setToolTip(QStringLiteral("BF_Help"));
  FButtonRow->addWidget(SBHelp);
  // HelpTopic is asked at the click, not here: inside the constructor the virtual call would not
  // reach the derived window's topic.
  connect(SBHelp, &QToolButton::clicked, this, [this] { ShowHelpTopic(HelpTopic()); });
}

TFrmModelWindow::~TFrmModelWindow() = default;

QToolButton *TFrmModelWindow::NewButton(const char *Name, const QString &Text,
                                        const QString &Hint) {
  auto *b = new QToolButton(this);
  b->setObjectName(QLatin1String(Name));
  b->setText(Text);
  b->setToolTip(Hint);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Calculate and the window's buttons stand before the stretch; MDI and help after it.
  const int stretch = [this] {
    // With Calculate at 0 and the stretch at 1, the first extra button goes in at 1 and pushes the
    // stretch to 2, where the next one goes. The buttons so stand in the order of their creation.
    for (int i = 0; i < FButtonRow->count(); ++i)
      if (FButtonRow->itemAt(i)->spacerItem()) return i;
    return FButtonRow->count();
  }();
  FButtonRow->insertWidget(stretch, b);
  return b;
}

QToolButton *TFrmModelWindow::NewPlotSymbolsButton() {
  QToolButton *b = NewButton("SButSetup", QStringLiteral("BF_Plot Symbols"),
                             QStringLiteral("BF_set up plot parameters"));
  connect(b, &QToolButton::clicked, this, [this] { SetupPlotSymbols(); });
  return b;
}

// Gives the page a vertical layout at once, because NewReportMemo and NewResidualAxisList add
// their widgets through Page->layout() without testing it. The tab widget takes ownership of the
// page.
QWidget *TFrmModelWindow::AddPage(QTabWidget *Tabs, const char *Name, const QString &Caption) {
  auto *page = new QWidget;
  page->setObjectName(QLatin1String(Name));
  new QVBoxLayout(page);
  Tabs->addTab(page, Caption);
  return page;
}

QWidget *TFrmModelWindow::NewResultPage(const char *Name, const char *Caption) {
  return AddPage(FPages, Name, Tr(QLatin1String(Caption)));
}

QPlainTextEdit *TFrmModelWindow::NewReportPage() {
  return NewReportMemo(NewResultPage("TSDetails", "BF_Details"), "MMProtocol");
}

QPlainTextEdit *TFrmModelWindow::NewReportMemo(QWidget *Page, const char *Name) {
  auto *memo = new QPlainTextEdit(Page);
  memo->setObjectName(QLatin1String(Name));
  // Without wrapping and with a fixed-width font, the columns of a report stay aligned however
  // long its lines are.
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 9));
  InstallEditorKeyCommands(memo);
  Page->layout()->addWidget(memo);
  return memo;
}

// Collects the point settings from the Dpt variables, the ones SetupPlotSymbols and the class
// colour box write, so a redraw after either picks up the new choice.
TDataPointStyle TFrmModelWindow::PointStyle() const {
  TDataPointStyle s;
  s.ColorByClass = DptClColor;
  s.LabelMode = TPointLabelMode(DptSymbol);
  s.Symbol = uint8_t(DptMark);
  s.Color = DptBaseCol;
  return s;
}

// ---- variable lists

void TFrmModelWindow::FitVarListColumns(TReportListView *List) {
  // The number and type columns are fitted to their contents first; the name column is left out
  // because its width is worked out below from the room that remains.
  for (int c = 1; c <= List->NrOfColumns(); ++c)
    if (c != 3) List->AutoColWidth(c, true, 12);
  // The list widens for its longest name (up to a limit), so that names are not shortened, as
  // far as the screen or the desktop leaves room beside the tabs: a window wider than that would
  // be cut there, its last tab first.
  const int names = std::min(List->DetermineMaxColWidth(3, true) + 12, MaxVarNameWidth);
  List->ExpandColWidth(3, 0);
  const int least = List->WidthShowingHeading(3, 0);
  // The wanted width swaps the present name column for one that fits the longest name. With 250
  // pixels for all columns, 100 of them for names, and a longest name needing 180, it is 250 - 100
  // + 180 = 330. Taking the maximum with least also keeps the bounds of the clamp below in order.
  const int wanted = std::max(least, List->WidthShowingColumns() - List->ColWidths(3) + names);
  // The list must be at its least width before LeftColumnRoom measures the layout, or its earlier
  // minimum would be counted in the room. The next line then raises it: with least 200, wanted 330
  // and room for 280, the list gets 280.
  List->setMinimumWidth(least);
  List->setMinimumWidth(std::clamp(LeftColumnRoom(), least, wanted));
}

int TFrmModelWindow::LeftColumnRoom() {
  // The least sizes anew, nested layouts included, with the list at its least.
  layout()->activate();
  const QMargins m = layout()->contentsMargins();
  // The body's least width less that of the left column is what the tabs and the spacing need.
  // With room for 1000, margins of 9 on each side, a body of 700 and a left column of 200, the
  // column may take 1000 - 18 - 500 = 482.
  return RoomForFormWidth(this) - m.left() - m.right() -
         (FBody->minimumSize().width() - FLeft->minimumSize().width());
}

// Creates a list with three columns, number, type and name. Column 0 of its data also holds the
// table column number, and that is what ListColumns reads. Multiple puts the list among the
// descriptor lists, which get a counting header and the clipboard menu; other lists take one
// variable at most.
TReportListView *TFrmModelWindow::NewVarList(const char *Name, const QString &EmptyKey,
                                             bool Multiple, const QString &DialogCaptionKey) {
  auto *list = new TReportListView(this);
  list->setObjectName(QLatin1String(Name));
  list->SetNrOfColumns(3);
  list->SetNrOfRows(0);
  list->SetColName(1, QStringLiteral("##"));
  list->SetColName(2, Tr(QStringLiteral("Type")));
  list->SetColName(3, Tr(QStringLiteral("Name")));
  list->SetEmptyMessage(Tr(EmptyKey));
  FitVarListColumns(list);
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  (Multiple ? FMultiple : FSingle).push_back(list);
  // The caption is kept as a key by list, and ChooseVariables looks it up and translates it each
  // time the dialog opens.
  FDialogCaptions.insert(list, DialogCaptionKey);
  // The filter sits on the viewport because that is the child which receives the mouse events of a
  // scrolling view. The window is its parent, and so its owner and the context of the delayed
  // call.
  list->viewport()->installEventFilter(new TReleaseFilter(this, [this, list](QPoint at) {
    if (OpensDialogAt(list, at)) ChooseVariables(list);
  }));
  if (Multiple)
    connect(list, &QWidget::customContextMenuRequested, this,
            [this, list](const QPoint &at) { ListClipboardMenu(list, at); });
  return list;
}

// Reads the table columns from column 0 of the list, in list order. Rows with a value below 1 are
// left out, so an empty list gives an empty vector.
std::vector<int> TFrmModelWindow::ListColumns(const TReportListView *List) const {
  std::vector<int> cols;
  for (int r = 1; r <= List->NrOfRows(); ++r) {
    const double c = List->FRLData->GetAsNumber(0, r);
    if (c >= 1) cols.push_back(int(c));
  }
  return cols;
}

// Returns true if the calculation must not go ahead, after telling the user why. Columns is taken
// by value, so appending the target leaves the caller's descriptors as they were; a target below 1
// means there is none to check.
bool TFrmModelWindow::RefusesEmptyCell(std::vector<int> Columns, int Target) {
  if (Target >= 1) Columns.push_back(Target);
  const TInputRefusal refusal = CurrentDataTable().RefuseEmptyCell(Columns);
  if (refusal.Passed()) return false;
  MsgDialog(Tr(refusal.Key, refusal.Params), mtError, {mbOK}, 0);
  return true;
}

// Writes the number of chosen descriptors and of table columns into the headers. The lists are
// fitted again afterwards because their least width depends on the heading.
void TFrmModelWindow::SetDescriptorHeader() {
  for (TReportListView *list : FMultiple) {
    list->SetCommonHeader(
        Tr(QStringLiteral("List of Descriptors [<%1%> of <%2%>]"),
           {QString::number(list->NrOfRows()), QString::number(CurrentDataTable().NrOfColumns())}));
    FitVarListColumns(list);
  }
}

void TFrmModelWindow::ChooseVariables(TReportListView *List) {
  // Events are still handled while the worker runs, so a click can arrive here during a run; the
  // choice must not change under it.
  if (FRunning) return;
  const bool multiple = std::find(FMultiple.begin(), FMultiple.end(), List) != FMultiple.end();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QCoreApplication::processEvents();
  TFrmSelVar *dialog = FrmSelVar();
  dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
  dialog->InitSelVar(&CurrentDataTable(), multiple, Tr(FDialogCaptions.value(List)));
  dialog->PrepareSelectVars(List);
  QApplication::restoreOverrideCursor();
  if (dialog->exec() == QDialog::Accepted) {
    // A list for one variable takes the first selected column and ignores the rest. Accepting with
    // nothing selected gives no columns, and LoadVarList then empties the list.
    const int n = multiple ? dialog->SelColCount() : std::min(dialog->SelColCount(), 1);
    std::vector<int> columns;
    for (int i = 1; i <= n; ++i) columns.push_back(dialog->GetSelCol(i));
    LoadVarList(List, columns);
    return;
  }
  // After a cancelled dialog the list and the results stay; just the button state and the note
  // that the list was used are brought up to date.
  UpdateCalcEnabled();
  ListUsed(List);
}

// Replaces the whole content of the list and then follows the consequences in order: widths and
// header, old results away, the choice stored, Calculate enabled or not. The column numbers must
// be valid in the current table, as type and name are looked up there.
void TFrmModelWindow::LoadVarList(TReportListView *List, const std::vector<int> &Columns) {
  const TDataTable &data = CurrentDataTable();
  List->SetNrOfRows(int(Columns.size()));
  for (int i = 1; i <= int(Columns.size()); ++i) {
    const int col = Columns[size_t(i - 1)];
    List->SetElem(0, i, QString::number(col));
    List->SetElem(1, i, QString::number(col));
    List->SetElem(2, i, Tr(ScaleName(data.MScaleType(col))));
    List->SetElem(3, i, data.ColName(col));
  }
  FitVarListColumns(List);
  SetDescriptorHeader();
  ResetResults();
  StoreChoice();
  UpdateCalcEnabled();
  ListUsed(List);
}

void TFrmModelWindow::ListClipboardMenu(TReportListView *List, const QPoint &At) {
  QMenu menu(this);
  QAction *copy = menu.addAction(Tr(QStringLiteral("BF_Copy to Clipboard")));
  QAction *paste = menu.addAction(Tr(QStringLiteral("BF_Paste from Clipboard")));
  QAction *chosen = menu.exec(List->mapToGlobal(At));
  if (chosen == copy) CopyVarListToClipboard(*List->FRLData, 1, 3, false);
  // Closing the menu without a choice gives a null action, which equals neither entry, so the next
  // line leaves then too.
  if (chosen != paste) return;
  TRLData pasted;
  // Pasting goes into a separate buffer of four columns, 0 to 3, so a clipboard that does not
  // match leaves the list and its results untouched.
  pasted.SetNrOfColumns(4);
  if (PasteVarListFromClipboard(pasted, 1, 3, false) < 0) {
    MsgDialog(Tr(QStringLiteral("MSG_CLIPBD_VARS_DONOT_MATCH")), mtError, {mbOK}, 0);
    return;
  }
  const TDataTable &data = CurrentDataTable();
  List->SetNrOfRows(pasted.NrOfRows());
  for (int r = 1; r <= pasted.NrOfRows(); ++r) {
    const QString col = pasted.GetElem(1, r);
    List->SetElem(0, r, col);
    List->SetElem(1, r, col);
    // The number and the name come from the clipboard, but the type is read anew from the current
    // table. Column 0 gets the number as well, since ListColumns reads the choice from there.
    List->SetElem(2, r, Tr(ScaleName(data.MScaleType(int(pasted.GetAsNumber(1, r))))));
    List->SetElem(3, r, pasted.GetElem(3, r));
  }
  FitVarListColumns(List);
  SetDescriptorHeader();
  ResetResults();
  StoreChoice();
  UpdateCalcEnabled();
  ListUsed(List);
}

// A window without one of the two lists passes null for its data. The names in FValues decide
// under which entries the choice is kept, and the restore uses the same ones.
void TFrmModelWindow::StoreVarListsInSettings() {
  StoreVarListsInRegistry(CurrentDataFile, FValues.DataFName, FValues.InVars, FValues.Target,
                          RLInVars ? RLInVars->FRLData : nullptr,
                          RLTargetVar ? RLTargetVar->FRLData : nullptr);
}

void TFrmModelWindow::RestoreVarListsFromSettings() {
  TRLData target, inputs;
  target.SetNrOfColumns(4);
  inputs.SetNrOfColumns(4);
  // If nothing can be loaded, the lists keep what they show. ReloadVarLists therefore empties them
  // itself before it comes here.
  if (LoadVarListsFromRegistry(CurrentDataFile, FValues.DataFName, FValues.InVars, FValues.Target,
                               &target, &inputs) != 0)
    return;
  for (auto [list, data] : {std::pair{RLTargetVar, &target}, {RLInVars, &inputs}}) {
    // Windows that lack the descriptor or the target list have a null pointer in its place.
    if (!list) continue;
    list->SetNrOfRows(data->NrOfRows());
    for (int r = 1; r <= data->NrOfRows(); ++r)
      for (int c = 0; c <= 3; ++c) list->SetElem(c, r, data->GetElem(c, r));
    FitVarListColumns(list);
  }
  SetDescriptorHeader();
}

// ---- broadcasts

void TFrmModelWindow::ReloadVarLists() {
  // Both lists are emptied first, so that variables of the earlier data do not remain when nothing
  // is stored for the current data file. Unlike the restore, this needs both lists to exist.
  RLInVars->SetNrOfRows(0);
  RLTargetVar->SetNrOfRows(0);
  RestoreVarListsFromSettings();
}

bool TFrmModelWindow::BothListsChosen() const {
  return RLInVars->NrOfRows() > 0 && RLTargetVar->NrOfRows() > 0;
}

void TFrmModelWindow::BroadcastReceived(int ChangeBits, int NewData) {
  // NewData of 1 closes the window, so the change bits of the same message no longer matter.
  if (NewData == 1) {
    CloseFramedWindow(this);
    return;
  }
  // The late announcement of a change made before the run began leaves the run and its results:
  // it has the new values.
  if ((ChangeBits & bcValues) && (!FRunning || ValuesChangedDuringRun())) {
    // CalcAbort asks the work to stop, while FDiscarded tells RunBusy to report failure even if
    // the work reaches its end first. Results based on outdated values are thus not taken over.
    if (FRunning) CalcAbort = FDiscarded = true;
    ResetResults();
    UpdateCalcEnabled();
  }
  if (ChangeBits & (bcHeadings | bcMLRVariables)) {
    // The old results are cleared before the lists are filled, since they belong to the former
    // choice; whether Calculate is available is decided last, from the restored lists.
    ResetResults();
    RestoreVarListsFromSettings();
    UpdateCalcEnabled();
  }
  if (ChangeBits & (bcColors | bcMarks)) {
    RedrawCharts(false);
    UpdateUnmarkButtons();
  }
}

void TFrmModelWindow::showEvent(QShowEvent *event) {
  SetBroadcastForm(this);
  QWidget::showEvent(event);
  if (FShown) return;
  // Filled or translated before, the lists take the room of the window's screen and its tabs.
  for (const auto *lists : {&FMultiple, &FSingle})
    for (TReportListView *list : *lists) FitVarListColumns(list);
  // Set before FirstShown runs, so that a further show event raised from inside it does not start
  // the first-time work again.
  FShown = true;
  FirstShown();
}

// Widens the window when a changed layout, for example after longer texts or names, needs more
// than its present size. It does not shrink it. FFitting stops the layout request that resizing
// may cause from entering the fit again.
bool TFrmModelWindow::event(QEvent *event) {
  const bool done = QWidget::event(event);
  if (event->type() == QEvent::LayoutRequest && isVisible() && !FFitting) {
    const QSize least = minimumSizeHint();
    if (least.width() > width() || least.height() > height()) {
      FFitting = true;
      FitFrameToLayout(this);
      FFitting = false;
    }
  }
  return done;
}

void TFrmModelWindow::closeEvent(QCloseEvent *event) {
  // A running calculation still has RunBusy on the stack and may be using this window from the
  // worker. The close is therefore refused, the run asked to stop, and RunBusy closes the window
  // once the work has ended.
  if (FRunning) {
    CalcAbort = true;
    FCloseWhenDone = true;
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

// ---- long work

bool TFrmModelWindow::RunOnWorker(const std::function<void()> &Work, bool ProgressWindow) {
  return RunBusy(Work, true, ProgressWindow);
}

// Returns true just when the work finished without an error, a discard or an abort. The abort flag
// is copied at the end of the work itself, because TBusyRun clears it before RunOnWorker returns;
// the join makes the copy readable here.
bool TFrmModelWindow::RunForResult(const std::function<void()> &Work) {
  bool aborted = false;
  return RunOnWorker([&] {
           Work();
           aborted = CalcAbort;  // cleared as the run ends
         }) &&
         !aborted;
}

// Runs the work on the calling thread, with the same flags and error handling but without a local
// event loop, so events are handled during it just as far as the work itself lets them.
bool TFrmModelWindow::RunInPlace(const std::function<void()> &Work) {
  return RunBusy(Work, false, true);
}

// The common path of all long work: it refuses a second run, sets the busy state, carries out the
// work, takes the state down and only then closes the window or reports an error. A false result
// tells the caller not to show results.
bool TFrmModelWindow::RunBusy(const std::function<void()> &Work, bool OnWorker,
                              bool ProgressWindow) {
  // The flag belongs to the whole program and not to this window, so a run started elsewhere
  // blocks this one as well.
  if (CalculationRunning) {
    MsgDialog(Tr(QStringLiteral("MSG_calc_running")), mtInformation, {mbOK}, 0);
    return false;
  }
  // Declared outside the block so that it outlives the busy state. The message box then appears
  // with the normal cursor and without the progress display.
  std::exception_ptr error;
  {
    FRunning = true;
    FDiscarded = false;
    FValueChangesAtRun = FValueChanges;
    TBusyRun busy(ProgressWindow);
    PBar->setValue(0);
    PBar->show();
    const auto run = [&] {
      // An exception that left the thread's function would end the program, so whatever is thrown
      // is stored and handled later on the calling thread.
      try {
        Work();
      } catch (...) {
        error = std::current_exception();
      }
    };
    if (OnWorker) {
      // This loop keeps the windows alive while the calling thread waits, so that progress calls
      // are delivered and an Abort click is noticed.
      QEventLoop loop;
      std::thread worker([&] {
        run();
        // Queued, so it also works when the work ends before exec is reached: the call waits in
        // the queue and ends the loop as soon as it starts. A direct quit at that moment would be
        // lost, and the loop would not end.
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
      });
      loop.exec();
      // Leaving the loop shows that the work is done, not that the thread is. The join must come
      // before loop and error go out of use, as the thread refers to both.
      worker.join();
    } else {
      run();
    }
    PBar->hide();
    FRunning = false;
  }
  if (FCloseWhenDone) {
    // The close is put off to the next turn of the event loop, so that the callers of this run can
    // return before their window goes.
    QTimer::singleShot(0, this, [this] { CloseFramedWindow(this); });
    return false;
  }
  // Tested before the error, so an exception caused by stopping outdated work brings up no
  // message.
  if (FDiscarded) return false;
  if (error) MsgDialog(ErrorText(error), mtError, {mbOK}, 0);
  return !error;
}

// Resetting the status bar also replaces the text of its first panel, so that text is saved and
// put back; a closing message of the work stays readable.
void TFrmModelWindow::ResetStatusAfterWork() {
  if (!FrmVarelo) return;
  const QString said = FrmVarelo->StatusPanel(0)->text();
  FrmVarelo->ResetStatusBar();
  FrmVarelo->StatusPanel(0)->setText(said);
}

void TFrmModelWindow::PostProgress(int Percent) {
  if (OnWorkerReport) OnWorkerReport(this, Percent);
  // One call pending at most, which shows the latest value: a fast worker posting a call per
  // report would bury an Abort click under thousands of them.
  FPostedPercent = Percent;
  // The percentage is stored before the flag is tested. If 40, 41 and 42 arrive before the window
  // gets its turn, the first posts the call, the others just update the value, and the bar goes
  // straight to 42.
  if (!FProgressPosted.exchange(true))
    QMetaObject::invokeMethod(
        this,
        [this] {
          // The flag is cleared before the value is read. A report arriving in between then posts
          // a new call; in the opposite order its value could be stored unseen with no call to
          // show it.
          FProgressPosted = false;
          PBar->setValue(FPostedPercent);
        },
        Qt::QueuedConnection);
  ShowCalcProgress(Percent);
}

// ---- charts

TModelChart *TFrmModelWindow::NewSummaryChart(QWidget *Page, QWidget *List,
                                              const char *CaptionKey) {
  TModelChart *c = NewChart(Page, "RCEigVal", false);
  c->Row->insertWidget(0, List);
  // The chart is narrow next to the list: beside the y axis's caption its header was trimmed to
  // the plot's width ("Information..."), so it gets a line of its own and the chart the width
  // the header needs.
  TDEridi &chart = *c->Chart;
  const QFontMetrics fm = chart.fontMetrics();
  // The plot moves down by one text line plus 2 pixels and the caption up by the same amount
  // relative to it. With a font height of 14 both shifts are 16, which opens a line for the
  // caption above the axis caption.
  chart.SetMarginTop(chart.MarginTop() + fm.height() + 2);
  chart.SetCaptionPosY(chart.CaptionPosY() - fm.height() - 2);
  chart.SetCaptionTrim(0);
  // Wide enough for the translated caption plus the right margin, the shadow and 4 pixels, but not
  // below the minimum NewChart has set. The translated text is measured, as its length depends on
  // the language.
  chart.setMinimumWidth(std::max(chart.minimumWidth(),
                                 fm.horizontalAdvance(Tr(QLatin1String(CaptionKey))) +
                                     chart.MarginRight() + chart.ShadowWidth() + 4));
  return c;
}

QToolButton *TFrmModelWindow::NewChartButton(TModelChart *Chart, const char *Name,
                                             const QString &Text, const QString &Hint) {
  auto *b = new QToolButton(Chart->Chart->parentWidget());
  b->setObjectName(QLatin1String(Name));
  b->setText(Text);
  b->setToolTip(Hint);
  // The last entry of the button column is the stretch added by NewChart, so count - 1 places the
  // button below the existing ones and still above the stretch.
  Chart->Buttons->insertWidget(Chart->Buttons->count() - 1, b);
  return b;
}

QLabel *TFrmModelWindow::NewRecalcLabel(const char *Name) {
  auto *label = new QLabel(QStringLiteral("BF_please recalculate the model"), this);
  label->setObjectName(QLatin1String(Name));
  label->setStyleSheet(QStringLiteral("color: #800000;"));
  // Its room stays while it is hidden: the controls above it do not move under the pointer when
  // it appears.
  KeepRoomWhenHidden(label);
  label->hide();
  FLeft->addWidget(label);
  return label;
}

QTableWidget *TFrmModelWindow::NewMetricsGrid(TModelChart *Chart, int Rows) {
  auto *grid = new QTableWidget(Rows, 2, Chart->Chart->parentWidget());
  grid->setObjectName(QStringLiteral("SGStatus"));
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->setSelectionMode(QAbstractItemView::NoSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setMaximumWidth(200);
  grid->verticalHeader()->setDefaultSectionSize(22);
  Chart->Row->addWidget(grid);
  return grid;
}

// Row 0 takes the target's name and rows 1 to 6 the six values in the order of the labels, so the
// grid needs seven rows. With null for Values the labels stay and the values are blanked.
void TFrmModelWindow::FillClassifierMetrics(QTableWidget *Grid, const QString &Target,
                                            const std::array<double, 6> *Values) {
  static const char *const labels[] = {"TP rate",   "FP rate",  "AUC",
                                       "Threshold", "Accuracy", "Matthews CC"};
  const auto cell = [Grid](int row, int col, const QString &text) {
    Grid->setItem(row, col, new QTableWidgetItem(text));
  };
  cell(0, 0, Values ? Target : QString());
  for (int i = 0; i < 6; ++i) {
    cell(i + 1, 0, Tr(QLatin1String(labels[i])));
    cell(i + 1, 1, Values ? strffShowing((*Values)[size_t(i)], 1, 4) : QString());
  }
}

// Builds a chart with its column of buttons and connects them. FCharts owns the record through a
// unique_ptr, so the plain pointer held by the lambdas stays valid when the vector grows. Without
// Marking, Mark and UnMark stay null, which other code has to test.
TModelChart *TFrmModelWindow::NewChart(QWidget *Page, const char *Name, bool Marking) {
  auto owned = std::make_unique<TModelChart>();
  TModelChart *c = owned.get();
  FCharts.push_back(std::move(owned));
  auto *row = new QHBoxLayout;
  c->Row = row;
  if (!Page->layout()) new QVBoxLayout(Page);
  // The cast is unchecked: a page that already has a layout must have a box layout, as AddPage
  // gives it.
  static_cast<QBoxLayout *>(Page->layout())->addLayout(row, 1);
  c->Chart = new TDEridi(Page);
  c->Chart->setObjectName(QLatin1String(Name));
  c->Chart->setMinimumSize(200, 150);
  c->Chart->setContextMenuPolicy(Qt::CustomContextMenu);
  row->addWidget(c->Chart, 1);
  c->Buttons = new QVBoxLayout;
  row->addLayout(c->Buttons);
  const auto button = [&](const QString &name, const QString &text, const QString &hint) {
    auto *b = new QToolButton(Page);
    b->setObjectName(QLatin1String(Name) + name);
    b->setText(text);
    b->setToolTip(hint);
    c->Buttons->addWidget(b);
    return b;
  };
  if (Marking) {
    c->Mark = button(QStringLiteral("Mark"), QLatin1String(MarkTexts[0]),
                     QStringLiteral("BF_mark the data; click to change mode"));
    c->Mark->setProperty("Picture", QLatin1String(MarkPictures[0]));
    c->Mark->setCheckable(true);
    connect(c->Mark, &QToolButton::clicked, this, [this, c] { MarkButtonClicked(*c); });
    c->UnMark = button(QStringLiteral("UnMark"), QStringLiteral("x"),
                       QStringLiteral("BF_remove all marks"));
    c->UnMark->setEnabled(AnyCellMarked());
    connect(c->UnMark, &QToolButton::clicked, this, [this] { RemoveAllMarks(); });
    c->Chart->OnSelectRect = [this, c](QObject *, int, double x1, double y1, double x2, double y2) {
      // The rectangle is passed on as its four corners in turn around the edge, so both ways of
      // marking share ToggleMarks.
      if (c->Mark->isChecked()) ToggleMarks(*c, {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
    };
    c->Chart->OnMouseUp = [this, c](QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
      // Every mouse release on the chart comes here, also after panning or zooming; it counts just
      // while marking is on and a freehand trace is being drawn.
      if (!c->Mark->isChecked() || c->Chart->MouseAction() != maDrawMTrace) return;
      TPDblArray polygon;
      for (int i = 1; i <= c->Chart->NumMTracePoints(); ++i) {
        const TColoredPoint p = c->Chart->GetMTracePoint(i);
        polygon.push_back({p.X, p.Y});
      }
      // Fewer than three points enclose no area, so a mere click or a short stroke marks nothing.
      // Trace points are numbered from 1.
      if (polygon.size() >= 3) ToggleMarks(*c, polygon);
    };
  }
  c->OneToOne = button(QStringLiteral("OneToOne"), QStringLiteral("1:1"),
                       QStringLiteral("BF_display all available data points"));
  connect(c->OneToOne, &QToolButton::clicked, this, [this, c] { ZoomChartToAll(*c); });
  const std::pair<const char *, TMouseActMode> actions[] = {
      {"BF_mouse action: pan the diagram", maPan},
      {"BF_mouse action: zoom into a data window", maZoomWindPos},
      {"BF_mouse action: zoom by dragging the mouse", maZoomDrag}};
  const char *const names[] = {"Pan", "ZoomWin", "ZoomDrag"};
  const char *const texts[] = {"<>", "[ ]", "+/-"};
  for (int i = 0; i < 3; ++i) {
    QToolButton *b =
        button(QLatin1String(names[i]), QLatin1String(texts[i]), QLatin1String(actions[i].first));
    connect(b, &QToolButton::clicked, this, [this, c, mode = actions[i].second] {
      // Another mouse action ends marking. Clearing MarkWasDown as well makes the next click on
      // Mark return to the mode last used instead of stepping to the following one.
      if (c->Mark) c->Mark->setChecked(false);
      c->MarkWasDown = false;
      SetChartMouseAction(*c->Chart, caScalesX | caScalesY, mode);
      c->Chart->SetMouseAction(mode);
    });
  }
  c->Buttons->addStretch(1);
  c->Chart->OnMouseMoveInChart = [this, c](QObject *, bool InChart, Qt::KeyboardModifiers, double x,
                                           double y) { Hover(*c, InChart, x, y); };
  connect(c->Chart, &QWidget::customContextMenuRequested, this,
          [this, c](const QPoint &at) { ChartMenu(*c, at); });
  return c;
}

void TFrmModelWindow::ZoomChartToAll(TModelChart &C) {
  if (C.ZoomToAll) {
    C.ZoomToAll();
    return;
  }
  C.Chart->AutoRange(1, 5);
  C.Chart->ShowGraf();
}

// The first click switches marking on in the present mode and further clicks step through the
// modes: 0, 1, 2, 3 and back to 0. The checkable button has already toggled itself by now, so
// MarkWasDown holds the state before the click and setChecked keeps the button down.
void TFrmModelWindow::MarkButtonClicked(TModelChart &C) {
  if (C.MarkWasDown) C.MarkMode = (C.MarkMode + 1) % 4;
  C.Mark->setChecked(true);
  C.MarkWasDown = true;
  ApplyMarkMode(C);
}

void TFrmModelWindow::ApplyMarkMode(TModelChart &C) {
  C.Mark->setText(QLatin1String(MarkTexts[C.MarkMode]));
  C.Mark->setProperty("Picture", QLatin1String(MarkPictures[C.MarkMode]));
  const TMouseActMode action = C.MarkMode < 2 ? maSelectRect : maDrawMTrace;
  SetChartMouseAction(*C.Chart, caScalesX | caScalesY, action);
  C.Chart->SetMouseAction(action);
}

// The mode decides which mark bits are toggled for the data inside the polygon. The drawn trace is
// removed before the redraw, as it has done its work.
void TFrmModelWindow::ToggleMarks(TModelChart &C, const TPDblArray &Polygon) {
  ToggleMarksOfEncircledData(*C.Chart, Polygon, MarkModeToCellState(C.MarkMode));
  C.Chart->ClearMouseTrace();
  MarksChanged();
}

// Brings everything that shows marks up to date after the cell states have changed: the data grid
// and this window's charts directly, the other windows through the broadcast.
void TFrmModelWindow::MarksChanged() {
  if (TNTabEd *grid = DataGrid()) grid->update();
  RedrawCharts(false);
  UpdateUnmarkButtons();
  BroadcastToForms(this, bcMarks, 0);
}

void TFrmModelWindow::RemoveAllMarks() {
  for (const auto &c : FCharts) c->Chart->ClearMouseTrace();
  if (TNTabEd *grid = DataGrid()) {
    grid->UnMarkAllElems();
  } else {
    TDataTable &data = CurrentDataTable();
    // Without a grid the bits are cleared in the table itself. The mask keeps the other states: a
    // cell with 0xC2 becomes 2 and so remains a missing value.
    for (int col = 1; col <= data.NrOfColumns(); ++col)
      for (int r = 1; r <= data.NrOfRows(); ++r)
        data.SetCellState(col, r, data.CellState(col, r) & ~0xC0);
  }
  MarksChanged();
}

void TFrmModelWindow::UpdateUnmarkButtons() {
  const bool marked = AnyCellMarked();
  for (const auto &c : FCharts)
    if (c->UnMark) c->UnMark->setEnabled(marked);
}

// Shows the data point nearest to the pointer in the status labels and puts a box on it, using
// cross hair 4 of the chart. Outside the chart both are cleared.
void TFrmModelWindow::Hover(TModelChart &C, bool InChart, double X, double Y) {
  TCrossHair &square = C.Chart->CrossHair(4);
  if (!InChart) {
    LblObj->clear();
    LblX->clear();
    LblY->clear();
    square.SetMode(chOff);
    return;
  }
  // During a zoom action the pointer position itself is of interest, so its coordinates are shown
  // and no point is searched for.
  if (C.Chart->ZoomState() != zsNormal) {
    LblObj->clear();
    LblX->setText(QStringLiteral("X: ") + QString::number(X, 'g', 6));
    LblY->setText(QStringLiteral("Y: ") + QString::number(Y, 'g', 6));
    return;
  }
  double dist = 0;
  const int ix = C.Chart->FindNearestItemScreen(X, Y, C.HoverMarksOnly ? tkMarkAt : tkNotMoveTo,
                                                DataItemClass, dist);
  // With no point to be found, the labels and the box keep what they showed last.
  if (ix < 0) return;
  const TrcChartItem item = C.Chart->GetItemParams(ix);
  // The tag of a chart item is by default the row number of its object in the data table. Charts
  // whose tags mean something else supply LabelOfTag and NameOfTag, and YOfTag where the drawn y
  // is not the value to show.
  LblObj->setText((C.LabelOfTag ? C.LabelOfTag(item.Tag) : QStringLiteral("Obj.: ")) +
                  (C.NameOfTag ? C.NameOfTag(item.Tag) : CurrentDataTable().RowName(item.Tag)));
  LblX->setText(QStringLiteral("X: ") + QString::number(item.x, 'g', 6));
  LblY->setText(QStringLiteral("Y: ") +
                QString::number(C.YOfTag ? C.YOfTag(item.Tag) : item.y, 'g', 6));
  square.SetColor(HoverBlue);
  square.SetMode(chBox);
  C.Chart->CrossHairSetPos(4, item.x, item.y);
}

void TFrmModelWindow::ChartMenu(TModelChart &C, const QPoint &At) {
  QMenu menu(this);
  QAction *copy = menu.addAction(Tr(QStringLiteral("BF_Copy to Clipboard")));
  QAction *save = menu.addAction(Tr(QStringLiteral("BF_Save as File")));
  // The entries a chart adds here have to carry their own actions, because the code below acts on
  // just the two standard ones.
  if (C.AddMenuItems) C.AddMenuItems(menu);
  QAction *chosen = menu.exec(C.Chart->mapToGlobal(At));
  if (chosen == copy) C.Chart->CopyToClipboard(false, false);
  if (chosen == save) SaveChartAsFile(C);
}

void TFrmModelWindow::SaveChartAsFile(TModelChart &C) {
  TFrmSaveImg *dialog = FrmSaveImg();
  if (!dialog) return;
  dialog->EdCaption->setEnabled(true);
  dialog->CBoxBlackWhite->setEnabled(true);
  dialog->CBoxInclCrossH->setEnabled(false);
  if (!dialog->Execute(C.Chart->Caption())) return;
  ReportImageExport(SaveChartImage(dialog->FullFileName(), *C.Chart, dialog->BlackWhite(), false,
                                   dialog->AdjustBackground(), dialog->CaptionText(),
                                   dialog->BackgroundColor(), dialog->Resolution()));
}

// Fills the dialog from the shared settings and writes them back only on acceptance, so cancelling
// changes nothing and returns false.
bool TFrmModelWindow::SetupPlotSymbols() {
  TFrmPlotSymbolsSetup dialog(this);
  dialog.SetSelectedSymbol(DptMark);
  dialog.CBClColors->setChecked(DptClColor);
  dialog.SetAttributeCode(DptSymbol);
  dialog.CSelBaseCol->SetSelColor(DptBaseCol);
  if (dialog.exec() != QDialog::Accepted) return false;
  DptMark = dialog.SelectedSymbol();
  DptClColor = dialog.CBClColors->isChecked();
  DptSymbol = dialog.AttributeCode();
  DptBaseCol = dialog.CSelBaseCol->SelColor();
  {
    // Without the blocker, the box's toggled handler would redraw the charts once before the full
    // redraw below.
    const QSignalBlocker quiet(CBoxUseClassColors);
    CBoxUseClassColors->setChecked(DptClColor);
  }
  RedrawCharts(true);
  return true;
}

// ---- matrix clipboard

void TFrmModelWindow::CopyColumnToMatClipboard(const QString &ProposedName,
                                               const QString &ColumnName,
                                               const TDoubleArray &Values,
                                               const std::vector<bool> &HasValue) {
  QString entered;
  TNTabEd *slot = ChooseMatClipboardSlot(ProposedName, &entered);
  if (!slot) return;
  const TDataTable &data = CurrentDataTable();
  const int rows = data.NrOfRows();
  // Painting is held back while the slot is resized and filled, so no half-filled state is drawn;
  // it must be switched on again at the end.
  slot->SetSuppressPaint(true);
  slot->Redimension(1, rows);
  slot->Data->SetColAttrib(1, 0);
  // Without a column name of its own, the column gets the name the user typed in the slot chooser.
  slot->Data->SetColName(1, ColumnName.isEmpty() ? entered : Tr(ColumnName));
  for (int r = 1; r <= rows; ++r) {
    const size_t ix = size_t(r - 1);
    // HasValue may be shorter than the table, and rows beyond its end count as having no value.
    // Where it is true, Values must have an entry at the same index.
    const bool has = ix < HasValue.size() && HasValue[ix];
    slot->Data->SetRowName(r, data.RowName(r));
    slot->Data->SetRowAttrib(r, data.RowAttrib(r));
    slot->Data->SetElem(1, r, has ? Values[ix] : 0.0);
    // State 2 marks the cell as missing. The 0.0 stored above is then just a filler, which keeps
    // the rows aligned with those of the data table.
    slot->Data->SetCellState(1, r, has ? 0 : 2);
  }
  slot->SetSuppressPaint(false);
  slot->setVisible(true);
}

// ---- stored models and neighbours

QString TFrmModelWindow::ChooseLinearModelFile(
    const std::function<QString(const QString &)> &Chooser) {
  return ChooseModelFile(QStringLiteral("mlb"), QStringLiteral("MSG_STORE_MLRMODEL"), Chooser);
}

// Returns the full name of the file to write, or an empty string if the user gave up, entered no
// name or declined to replace an existing file. A Chooser takes the place of the file dialog,
// while the checks after it apply to both.
QString TFrmModelWindow::ChooseModelFile(const QString &Extension, const QString &TitleKey,
                                         const std::function<QString(const QString &)> &Chooser) {
  // The proposal is the data file's bare name with the model's extension: for a data file
  // sample.dat and the extension mlb it is sample.mlb.
  const QString proposed =
      QFileInfo(StripFileExt(CurrentDataFile)).fileName() + QLatin1Char('.') + Extension;
  QString chosen;
  if (Chooser) {
    chosen = Chooser(proposed);
  } else {
    TFrmDataList *browser = FrmDataList();
    browser->ScanDataFiles(Extension, WorkDir, TitleKey);
    browser->SetUIMode(5);
    browser->EdFName->setText(proposed);
    if (browser->exec() != QDialog::Accepted) return {};
    chosen = browser->Filename;
  }
  if (chosen.trimmed().isEmpty()) {
    // A null string means the chooser was cancelled and stays without comment; an empty but
    // non-null one means confirmed without a name, which gets the warning.
    if (!chosen.isNull())
      MsgDialog(Tr(QStringLiteral("MSG_filesave_noname")), mtWarning, {mbOK}, 0);
    return {};
  }
  // The extension is forced before the test for an existing file, so the question about replacing
  // concerns the very file that will be written.
  const QString file = FileNameInWorkDir(ForceFileExt(chosen, QLatin1Char('.') + Extension));
  if (QFileInfo::exists(file) &&
      MsgDialog(Tr(QStringLiteral("MSG_file")) + QStringLiteral(" \"") + file +
                    QStringLiteral("\" ") + Tr(QStringLiteral("MSG_exists_replace")),
                mtWarning, {mbYes, mbNo}, 0) != mrYes)
    return {};
  return file;
}

void TFrmModelWindow::StoreLinearModel(const MLRMod &Model,
                                       const std::function<QString(const QString &)> &Chooser) {
  const QString file = ChooseLinearModelFile(Chooser);
  if (file.isEmpty()) return;
  QString error;
  if (!SaveMLRModel(Model, file, error))
    MsgDialog(Tr(QStringLiteral("MSG_fileaccess_error"), {file, error}), mtError, {mbOK}, 0);
}

void TFrmModelWindow::OpenVIFWindow(const std::vector<int> &Columns) {
  if (!FrmVarelo) return;
  // The other window is reached by the object name of its list and the name of its slot, so both
  // names must match there. A form without the list is left as it is.
  FrmVarelo->LaunchWindow(
      {"", "TFrmMultiCollin", 0, 0, "Variance Inflation Factor"}, [&Columns](QObject *form) {
        auto *list = form->findChild<TReportListView *>(QStringLiteral("RLVars"));
        if (!list) return;
        // Earlier check marks are removed first, so the factors are computed for exactly the given
        // columns that the list contains.
        list->SetAllCheckmarksOfCol(3, false);
        for (int r = 1; r <= list->NrOfRows(); ++r) {
          const int col = int(list->FRLData->GetAsNumber(0, r));
          if (std::find(Columns.begin(), Columns.end(), col) != Columns.end())
            list->SetElemChecked(3, r, true);
        }
        QMetaObject::invokeMethod(form, "RecalcVIFs");
      });
}

// ---- regression windows

bool TFrmModelWindow::CheckRegressionInput(std::vector<int> &Columns, int &Target) {
  Columns = ListColumns(RLInVars);
  const std::vector<int> targets = ListColumns(RLTargetVar);
  Target = targets.empty() ? 0 : targets.front();
  const TMLRCheck check = CheckMLRInput(CurrentDataTable(), Columns, Target);
  // This warning does not by itself refuse the input; the result depends on check.Passed(). It is
  // left out beside the message that there are no descriptors, which alone tells the user what to
  // do.
  if (check.TargetAmongDescriptors && check.ErrorKey != QLatin1String("MSG_MLR_NODESCRIPTOR"))
    MsgDialog(Tr(QStringLiteral("MSG_MLR_INDEPVARSCONTAINTARGET")), mtWarning, {mbOK}, 0);
  if (check.Passed()) return true;
  MsgDialog(Tr(check.ErrorKey, check.ErrorParams), mtError, {mbOK}, 0);
  return false;
}

void TFrmModelWindow::FillResidualAxisList(TReportListView *List, const std::vector<int> &Columns) {
  const TDataTable &data = CurrentDataTable();
  const int k = int(Columns.size());
  // Two fixed entries precede the descriptors: code -1 for the estimated values and 0 for the
  // object number. With columns 4 and 7 the list has four rows with the codes -1, 0, 4 and 7,
  // hence the offset j + 3 for a j starting at 0.
  List->SetNrOfRows(k + 2);
  List->SetElem(0, 1, QStringLiteral("-1"));
  List->SetElem(1, 1, QStringLiteral("-1"));
  List->SetElem(2, 1, QStringLiteral("y-hat"));
  List->SetElem(0, 2, QStringLiteral("0"));
  List->SetElem(1, 2, QStringLiteral("0"));
  List->SetElem(2, 2, QStringLiteral("Obj.No."));
  for (int j = 0; j < k; ++j) {
    const int col = Columns[size_t(j)];
    List->SetElem(0, j + 3, QString::number(col));
    List->SetElem(1, j + 3, QString::number(col));
    List->SetElem(2, j + 3, data.ColName(col));
  }
  List->DeselectAllRows();
  List->SetRowSelect(1, true);
}

TReportListView *TFrmModelWindow::NewResidualAxisList(QWidget *Page, const QString &CommonHeader,
                                                      const std::function<void()> &Picked) {
  auto *list = new TReportListView(Page);
  list->setObjectName(QStringLiteral("RLXVars"));
  list->SetNrOfColumns(2);
  list->SetNrOfRows(0);
  if (!CommonHeader.isEmpty()) list->SetCommonHeader(CommonHeader);
  list->SetColName(1, QStringLiteral("##"));
  list->SetColName(2, Tr(QStringLiteral("Variable")));
  list->setMaximumHeight(110);
  list->OnClick = [Picked](QObject *) { Picked(); };
  Page->layout()->addWidget(list);
  return list;
}

// Returns the code FillResidualAxisList stored in column 0: -1, 0 or a table column. With no valid
// selection it falls back to row 1, the estimated values, so the list must have been filled
// before.
int TFrmModelWindow::ResidualAxis(const TReportListView *List) {
  int row = List->FirstSelectedRow();
  if (row < 1 || row > List->NrOfRows()) row = 1;
  return int(List->FRLData->GetAsNumber(0, row));
}

void TFrmModelWindow::NewRegressionLists(const QString &DescriptorCaptionKey,
                                         const QString &TargetCaptionKey) {
  RLInVars =
      NewVarList("RLInVars", QStringLiteral("MSG_MLR_CLICKDESCR"), true, DescriptorCaptionKey);
  RLInVars->SetCommonHeader(QStringLiteral("BF_List of Descriptors"));
  RLTargetVar =
      NewVarList("RLTargetVar", QStringLiteral("MSG_MLR_CLICKDEPVAR"), false, TargetCaptionKey);
  RLTargetVar->SetCommonHeader(QStringLiteral("BF_Dependent Variable"));
  RLTargetVar->setMaximumHeight(90);
  LeftColumn()->addWidget(RLInVars, 1);
  LeftColumn()->addWidget(RLTargetVar);
}

void TFrmModelWindow::AddParameterGrid(std::initializer_list<TParameterRow> Rows) {
  auto *grid = new QGridLayout;
  int row = 0;
  for (const TParameterRow &r : Rows) {
    auto *label = new QLabel(QLatin1String(r.Text), this);
    if (r.LabelName) label->setObjectName(QLatin1String(r.LabelName));
    grid->addWidget(label, row, 0);
    grid->addWidget(r.Input, row++, 1);
  }
  // The empty third column takes up the spare width, so labels and inputs stay close together on
  // the left.
  grid->setColumnStretch(2, 1);
  FLeft->addLayout(grid);
}

QCheckBox *TFrmModelWindow::NewChoiceSwitch(const char *Name, const QString &Text) {
  auto *box = new QCheckBox(Text, this);
  box->setObjectName(QLatin1String(Name));
  // Connected to clicked and not to toggled, so setting the box from code, as when a stored choice
  // is restored, neither discards results nor stores the choice again.
  connect(box, &QCheckBox::clicked, this, [this] {
    ResetResults();
    StoreChoice();
    UpdateCalcEnabled();
  });
  LeftColumn()->addWidget(box);
  return box;
}

TNTabEd *TFrmModelWindow::ChooseMatClipboardSlot(const QString &ProposedName,
                                                 QString *EnteredName) {
  const QString chooserClass = QStringLiteral("TFrmAuxmSel");
  QObject *form = GlobalForm(chooserClass);
  // An existing chooser is used again, and one is created through the registry only when there is
  // none. If this fails or gives another class, the result is null, as after a cancelled choice.
  if (!form) form = CreateRegisteredForm(chooserClass);
  auto *chooser = qobject_cast<TFrmAuxmSel *>(form);
  if (!chooser) return nullptr;
  chooser->EdName->setText(Tr(ProposedName));
  // The result is a slot the chooser refers to, and callers must handle null. EnteredName is
  // written just on success, so after a cancelled choice it keeps its former content.
  if (chooser->exec() != QDialog::Accepted || !chooser->SelectedAuxMat) return nullptr;
  if (EnteredName) *EnteredName = chooser->EdName->text();
  return chooser->SelectedAuxMat;
}
