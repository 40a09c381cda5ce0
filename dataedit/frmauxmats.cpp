// The matrix clipboard window.
#include "dataedit/frmauxmats.h"

#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "dataedit/frmdatawork.h"
#include "dataedit/frmparts.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/frmshellwindows.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"
#include "shell/masterfile.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Runs a tabbed window in which page 0 holds the master data and the further pages hold clipboard
// matrices. A page shows a grid from FGrids, either over its own table in FOwnTables or over an
// outside table set by PointSlotAt; a change of table is made by installing a new grid. Page 0 is
// filled late: EnsureMaster reads a pending master file when the page is first needed. Heading
// clicks mark rows or columns and set the transfer buttons, with LastMarkMode kept per page.
// Append and Replace then change the current data table while its grid is paused, and broadcast
// the change.
QString Tr(const QString &key, const QStringList &params = {}) {
  return Translator ? Translator->Translate(key, params) : key;
}

// This text also serves as a state: SetButtonStates takes a slot whose tab reads like this for
// empty, so it has to be compared in its translated form.
QString EmptyCaption() {
  return Tr(QStringLiteral("(empty)"));
}

}  // namespace

TFrmAuxmats::TFrmAuxmats(QWidget *parent) : QWidget(parent) {
  FormCreate();
}

// Left to QWidget, the grids would be deleted as child widgets after the member FOwnTables had
// already freed the tables.
TFrmAuxmats::~TFrmAuxmats() {
  // The grids go first: none may outlive the table it shows.
  for (int ix = 0; ix <= MatClipSlots; ++ix) DeleteSlotGrid(ix);
}

// An empty entry is allowed, since deleting a null pointer does nothing; the first InstallSlotGrid
// for a page relies on this.
void TFrmAuxmats::DeleteSlotGrid(int ix) {
  // Out of the list before it goes: its viewport's last events reach the event filter while the
  // grid is half destroyed.
  delete std::exchange(FGrids[ix], nullptr);
}

void TFrmAuxmats::FormCreate() {
  setObjectName(QStringLiteral("FrmAuxmats"));
  setWindowTitle(QStringLiteral("BF_Matrix Clipboard"));
  setMinimumSize(360, 240);
  // Has to come before the layout is filled, which looks the panel up by its object name.
  BuildToolPanel();
  PGCtrl = new QTabWidget(this);
  PGCtrl->setObjectName(QStringLiteral("PGCtrl"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(findChild<QWidget *>(QStringLiteral("PnlTools")));
  layout->addWidget(PGCtrl, 1);
  for (int ix = 0; ix <= MatClipSlots; ++ix) {
    // The table must exist before NewSlotGrid, which puts the new grid on it.
    FOwnTables[ix] = std::make_unique<TDataTable>();
    auto *page = new QWidget(PGCtrl);
    page->setObjectName(ix == 0 ? QStringLiteral("TSOriginal")
                                : QStringLiteral("TabSheet%1").arg(ix));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    PGCtrl->addTab(page, ix == 0 ? QStringLiteral("BF_(original)") : QStringLiteral("BF_(empty)"));
    InstallSlotGrid(ix, NewSlotGrid(ix));
    // A hidden grid marks a slot without contents; SetButtonStates tests this besides the caption.
    FGrids[ix]->setVisible(ix == 0);
  }
  PopMenAuxMat = new QMenu(this);
  PopMenAuxMat->setObjectName(QStringLiteral("PopMenAuxMat"));
  QAction *markAll = PopMenAuxMat->addAction(QStringLiteral("BF_Mark All Cells"));
  markAll->setObjectName(QStringLiteral("BFMarkAllCells1"));
  connect(markAll, &QAction::triggered, this, [this] { BFMarkAllCells1Click(); });
  QAction *clearAll = PopMenAuxMat->addAction(QStringLiteral("BF_Remove All Marks"));
  clearAll->setObjectName(QStringLiteral("BFClearAllMarks1"));
  connect(clearAll, &QAction::triggered, this, [this] { BFClearAllMarks1Click(); });
  // Connected after the loop on purpose: adding the first tab already emits currentChanged, at a
  // moment when FGrids[0] is still null and SetButtonStates would use it.
  connect(PGCtrl, &QTabWidget::currentChanged, this, [this] {
    // While the window is hidden the master file stays unread; showEvent catches up on it.
    if (isVisible() && PGCtrl->currentIndex() == 0) EnsureMaster();
    SetButtonStates();
  });
  // Comes after the controls and the menu are built, so that their BF_ texts are there to be
  // translated.
  if (Translator) Translator->TranslateComponent(this);
  MatClipBd = TMatClipBd::Create1(this);
  MatClipBd->setParent(this);
  for (int ix = 0; ix <= MatClipSlots; ++ix) MatClipBd->SetClipBd(ix, FGrids[ix]->Data);
  InstallWindowFrame(this, QStringLiteral("TFrmAuxmats"), QStringLiteral("Matrix Clipboard"),
                     fcMinimize);
}

void TFrmAuxmats::BuildToolPanel() {
  auto *panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("PnlTools"));
  auto *row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  SButReplace = NewToolButton(panel, "SButReplace", "BF_Replace",
                              "BF_replace the main data matrix by the selected cells");
  SButAppendRow = NewToolButton(panel, "SButAppendRow", "BF_Append Row",
                                "BF_append selected rows to the main data matrix");
  SButAppendCol = NewToolButton(panel, "SButAppendCol", "BF_Append Col",
                                "BF_append selected columns to the main data matrix");
  SButMarkAll = NewToolButton(panel, "SButMarkAll", "A", "BF_mark the entire matrix");
  SButUnmarkAll = NewToolButton(panel, "SButUnmarkAll", "-", "BF_remove all marks");
  SbHelpAuxMat = NewToolButton(panel, "SbHelpAuxMat", "?", "BF_Help");
  for (QToolButton *b : {SButReplace, SButAppendRow, SButAppendCol}) b->setEnabled(false);
  connect(SButReplace, &QToolButton::clicked, this, [this] { BButReplaceClick(); });
  connect(SButAppendRow, &QToolButton::clicked, this, [this] { BButAppendRowClick(); });
  connect(SButAppendCol, &QToolButton::clicked, this, [this] { BButAppendColClick(); });
  connect(SButMarkAll, &QToolButton::clicked, this, [this] { BFMarkAllCells1Click(); });
  connect(SButUnmarkAll, &QToolButton::clicked, this, [this] { BFClearAllMarks1Click(); });
  connect(SbHelpAuxMat, &QToolButton::clicked, this,
          [] { ShowHelpTopic(QStringLiteral("work_with_clipboard")); });
  for (QToolButton *b :
       {SButReplace, SButAppendRow, SButAppendCol, SButMarkAll, SButUnmarkAll, SbHelpAuxMat})
    row->addWidget(b);
  row->addStretch();
  row->addWidget(NewMDIToggle(this));
}

// The grid has no parent yet; InstallSlotGrid hands it to the page through the layout. It starts
// on the slot's own table, and PointSlotAt moves it to another one where needed.
TNTabEd *TFrmAuxmats::NewSlotGrid(int ix) {
  auto *grid = new TNTabEd;
  grid->setObjectName(ix == 0 ? QStringLiteral("NTabEdOrg") : QStringLiteral("NTabEd%1").arg(ix));
  grid->AssignAnotherDataMatrix(FOwnTables[ix].get());
  grid->SetAttribRowVisible(true);
  grid->SetAttribColVisible(false);
  // The class column as wide as its heading "Attrib", which it would cut otherwise.
  grid->AutoColWidth(-1, true, 0);
  grid->SetBoldSelHeads(ix == 0);
  // The grid's own popup is blocked because eventFilter opens PopMenAuxMat for the same event.
  grid->SetBlockInternalPopup(true);
  // Mouse and context menu events of a scroll area arrive at its viewport, so the filter sits
  // there and not on the grid.
  grid->viewport()->installEventFilter(this);
  grid->OnEditTextRefused = [grid](QObject *, int ACol, int, const QString &Text) {
    ExplainRefusedCellText(*grid, ACol, Text);
  };
  return grid;
}

void TFrmAuxmats::InstallSlotGrid(int ix, TNTabEd *Grid) {
  QWidget *page = PGCtrl->widget(ix);
  // Read before the old grid is deleted, so that its successor is shown or hidden likewise.
  // isVisibleTo tells whether the grid itself is hidden, even when another tab is in front or the
  // window is closed, where isVisible would be false.
  const bool visible = FGrids[ix] ? FGrids[ix]->isVisibleTo(page) : true;
  DeleteSlotGrid(ix);
  FGrids[ix] = Grid;
  page->layout()->addWidget(Grid);
  Grid->setVisible(visible);
}

// Asking for slot 0 can trigger the reading of the master file. An index out of range gives
// nullptr, whereas SlotTable requires an index from 0 to MatClipSlots.
TNTabEd *TFrmAuxmats::SlotGrid(int ix) const {
  if (ix == 0) EnsureMaster();
  return ix >= 0 && ix <= MatClipSlots ? FGrids[ix] : nullptr;
}

TDataTable *TFrmAuxmats::SlotTable(int ix) const {
  if (ix == 0) EnsureMaster();
  return FGrids[ix]->Data;
}

// Goes to FGrids[0] directly, because SlotTable(0) would read a pending file at once and defeat
// the delay.
void TFrmAuxmats::AwaitMasterFile(const QString &Caption) {
  FGrids[0]->Data->Resize(0, 0);
  SetSlotCaption(0, Caption);
}

void TFrmAuxmats::StoreMasterCopy(const TDataTable *Table, const QString &Caption) {
  // A file still pending would otherwise be read over this copy at the next EnsureMaster.
  DropMasterFile();
  TNTabEd *grid = FGrids[0];
  grid->SetSuppressPaint(true);
  grid->Data->CopyContentsFrom(Table);
  grid->SetSuppressPaint(false);
  FitMasterColumns();
  SetSlotCaption(0, Caption);
}

// Const because the const getters call it; it changes the table and grid behind the pointers, not
// the members. Without a pending file it returns at once, so callers may use it freely before
// touching page 0.
void TFrmAuxmats::EnsureMaster() const {
  if (!MasterFilePending()) return;
  TNTabEd *grid = FGrids[0];
  QString file;
  grid->SetSuppressPaint(true);
  const bool read = ReadMasterFile(*grid->Data, file);
  grid->SetSuppressPaint(false);
  FitMasterColumns();
  if (!read) MsgDialog(Tr(QStringLiteral("MSG_MASTER_FILE_CHANGED"), {file}), mtError, {mbOK}, 0);
}

void TFrmAuxmats::FitMasterColumns() const {
  TNTabEd *grid = FGrids[0];
  // The first column is fitted to its text but capped: a needed width of 140 stays 140, one of 260
  // becomes 200.
  grid->SetColWidths(0, std::min(grid->AutoColWidth(0, true, 8), 200));
  grid->FitDataColWidths();
}

void TFrmAuxmats::PointSlotAt(int ix, TDataTable *Table) {
  // A null table, or the one already shown, leaves the slot as it is.
  if (!Table || Table == FGrids[ix]->Data) return;
  // EnsureMaster reads into whatever table page 0 shows, so a pending file would end up in the
  // newly assigned table.
  if (ix == 0) DropMasterFile();
  // Going back to the own table takes just a new grid, as NewSlotGrid starts on that table.
  if (Table == FOwnTables[ix].get()) {
    InstallSlotGrid(ix, NewSlotGrid(ix));
    return;
  }
  // A fresh grid takes the shared table, so that no grid is ever left over a freed one: when
  // the table goes, its grid goes with it and the slot shows its own table again.
  TNTabEd *grid = NewSlotGrid(ix);
  grid->AssignAnotherDataMatrix(Table);
  InstallSlotGrid(ix, grid);
  // The grid is the context object, so the connection ends with it. Once the slot has moved on to
  // another table, the end of the earlier one no longer affects it.
  connect(Table, &QObject::destroyed, grid, [this, ix] { SlotTableDestroyed(ix); });
}

// QObject emits destroyed from its own destructor, when the derived part of the table is already
// gone. So the old grid is asked for its visibility and not for its data, and the slot returns to
// its own table, cleared of what it held before.
void TFrmAuxmats::SlotTableDestroyed(int ix) {
  const bool visible = FGrids[ix]->isVisibleTo(PGCtrl->widget(ix));
  FOwnTables[ix]->Clear();
  InstallSlotGrid(ix, NewSlotGrid(ix));
  FGrids[ix]->setVisible(visible);
  SetButtonStates();
}

QString TFrmAuxmats::SlotCaption(int ix) const {
  return PGCtrl->tabText(ix);
}

void TFrmAuxmats::SetSlotCaption(int ix, const QString &Caption) {
  if (ix >= 0 && ix <= MatClipSlots) PGCtrl->setTabText(ix, Caption);
}

// True for a slot that is not hidden, even if another tab covers it.
bool TFrmAuxmats::SlotVisible(int ix) const {
  return FGrids[ix]->isVisibleTo(PGCtrl->widget(ix));
}

void TFrmAuxmats::SetSlotVisible(int ix, bool Visible) {
  FGrids[ix]->setVisible(Visible);
  // The page comes to the front whether the grid is shown or hidden. If that changes the current
  // tab, currentChanged refreshes the buttons.
  PGCtrl->setCurrentIndex(ix);
}

// Starts at 1, so the master page keeps its data. A slot that shows an outside table has that very
// table cleared.
void TFrmAuxmats::ClearMatrixClipBoard() {
  for (int ix = 1; ix <= MatClipSlots; ++ix) {
    PGCtrl->setTabText(ix, EmptyCaption());
    FGrids[ix]->Data->Clear();
    FGrids[ix]->setVisible(false);
    LastMarkMode[ix] = lmNone;
  }
  SetButtonStates();
}

void TFrmAuxmats::ShowClipboard() {
  SetButtonStates();
  // The window sits in a frame, so showing, sizing and moving have to act on the frame. showNormal
  // brings it back if it was minimized.
  QWidget *frame = OuterFrame(this);
  frame->showNormal();
  frame->show();
}

void TFrmAuxmats::ResizeClipboard(int Width, int Height) {
  OuterFrame(this)->resize(Width, Height);
}

void TFrmAuxmats::MoveClipboard(int Left, int Top) {
  OuterFrame(this)->move(Left, Top);
}

void TFrmAuxmats::TakeSlot(int ix, const QString &Heading) {
  PGCtrl->setCurrentIndex(ix);
  PGCtrl->setTabText(ix, ShortenedSlotHeading(Heading));
}

// Marking and transfer go through here, so a pending master file is read before its cells are
// marked or copied.
TNTabEd *TFrmAuxmats::ActiveSlotGrid(int &ix, QString &Caption) const {
  ix = PGCtrl->currentIndex();
  if (ix == 0) EnsureMaster();
  Caption = PGCtrl->tabText(ix);
  return FGrids[ix];
}

void TFrmAuxmats::SetButtonStates() {
  // While a master file is pending the page is still empty; EnsureMaster fits the columns after
  // reading.
  if (!MasterFilePending())
    FGrids[0]->SetColWidths(0, std::min(FGrids[0]->AutoColWidth(0, true, 8), 200));
  const int ix = PGCtrl->currentIndex();
  const QString caption = PGCtrl->tabText(ix);
  TNTabEd *grid = FGrids[ix];
  if (ix == 0) return;
  // Either sign is enough: the empty caption or a hidden grid.
  if (caption == EmptyCaption() || !SlotVisible(ix)) {
    ApplyButtons({});
    return;
  }
  grid->SetColWidths(0, std::min(grid->AutoColWidth(0, true, 8), 200));
  // The states are worked out anew from the table and the last way of marking, so they fit again
  // after a change of tab.
  ApplyButtons(SlotButtonStates(*grid->Data, LastMarkMode[ix]));
}

void TFrmAuxmats::ApplyButtons(const TTransferButtons &States) {
  SButReplace->setEnabled(States.Replace);
  SButAppendCol->setEnabled(States.AppendCol);
  SButAppendRow->setEnabled(States.AppendRow);
}

void TFrmAuxmats::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // Covers the case in which page 0 became current while the window was hidden.
  if (PGCtrl->currentIndex() == 0) EnsureMaster();
  SetButtonStates();
}

bool TFrmAuxmats::eventFilter(QObject *watched, QEvent *event) {
  for (TNTabEd *grid : FGrids) {
    // An entry is null while its grid is being replaced or destroyed, and events can still arrive
    // then.
    if (!grid || watched != grid->viewport()) continue;
    // The press is not consumed, so the grid handles it too, while the context menu event ends
    // here.
    if (event->type() == QEvent::MouseButtonPress)
      NTabEd1MouseDown(grid, static_cast<QMouseEvent *>(event));
    else if (event->type() == QEvent::ContextMenu) {
      PopMenAuxMat->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TFrmAuxmats::NTabEd1MouseDown(TNTabEd *Grid, const QMouseEvent *Event) {
  if (Event->button() != Qt::LeftButton) return;
  int ix = 0;
  QString caption;
  // Marks and buttons belong to the active slot, so a press in another grid is ignored.
  if (ActiveSlotGrid(ix, caption) != Grid) return;
  int col = -1, row = -1;
  if (!Grid->MouseToCell(Event->position().toPoint(), col, row)) return;
  Grid->SetSuppressPaint(true);
  // Row 0 is the heading, and data columns start at grid column 2: a click on the heading of grid
  // column 4 marks data column 3. In the rows below, a click in column 0 or 1 marks the row.
  // Clicks elsewhere change no marks here.
  if (row == 0 && col > 1)
    ApplyButtons(ClickColumnHeading(*Grid->Data, col - 1, LastMarkMode[ix]));
  else if (col <= 1 && row > 0)
    ApplyButtons(ClickRowHeading(*Grid->Data, row, LastMarkMode[ix]));
  Grid->SetSuppressPaint(false);
}

void TFrmAuxmats::BFMarkAllCells1Click() {
  int ix = 0;
  QString caption;
  ActiveSlotGrid(ix, caption)->MarkAllElemsA();
  // Recorded so that SetButtonStates can work out the buttons again when the user returns to this
  // tab.
  LastMarkMode[ix] = lmAll;
  ApplyButtons({true, true, true});
}

void TFrmAuxmats::BFClearAllMarks1Click() {
  int ix = 0;
  QString caption;
  ActiveSlotGrid(ix, caption)->UnMarkAllElems();
  LastMarkMode[ix] = lmNone;
  ApplyButtons({});
}

void TFrmAuxmats::BButAppendColClick() {
  AppendMarked(true);
}

void TFrmAuxmats::BButAppendRowClick() {
  AppendMarked(false);
}

// Columns can be appended when slot and data have the same number of rows, and rows when the
// numbers of columns agree. A mismatch or missing marks lead to a message, and the broadcast goes
// out just after something was added.
void TFrmAuxmats::AppendMarked(bool Columns) {
  if (RefusedWhileBusy()) return;
  int ix = 0;
  QString caption;
  const TDataTable &slot = *ActiveSlotGrid(ix, caption)->Data;
  TDataTable &data = CurrentDataTable();
  int added = 0;
  {
    // The inner block ends the pause before a message box opens or other forms react to the
    // broadcast.
    const TPausedDataGrid paused;
    added = Columns ? AppendMarkedColumns(data, slot, caption) : AppendMarkedRows(data, slot);
  }
  // Gives the dimension that has to match: for columns, a slot of 20 rows against data of 25
  // reports 20 and 25.
  const auto count = [Columns](const TDataTable &t) {
    return QString::number(Columns ? t.NrOfRows() : t.NrOfColumns());
  };
  if (added == AppendUnmatched)
    MsgDialog(Tr(Columns ? QStringLiteral("MSG_matrix_unmatched_rows")
                         : QStringLiteral("MSG_matrix_unmatched_cols"),
                 {count(slot), count(data)}),
              mtError, {mbOK}, 0);
  else if (added == 0)
    MsgDialog(Tr(Columns ? QStringLiteral("MSG_no_columns_marked_add")
                         : QStringLiteral("MSG_no_rows_marked_add")),
              mtError, {mbOK}, 0);
  else
    BroadcastToForms(this, bcEverything, 0);
}

void TFrmAuxmats::BButReplaceClick() {
  // Checked before the question, so the user isn't asked to confirm something that would then be
  // refused.
  if (RefusedWhileBusy()) return;
  if (MsgDialog(Tr(QStringLiteral("MSG_replace_origmat")), mtConfirmation, {mbYes, mbCancel}, 0) !=
      mrYes)
    return;
  int ix = 0;
  QString caption;
  const TDataTable &slot = *ActiveSlotGrid(ix, caption)->Data;
  {
    const TPausedDataGrid paused;
    ReplaceByMarkedCells(CurrentDataTable(), slot);
  }
  ResetReportWindow();
  // The matrix no longer comes from the file it was loaded from, so that file's name must not stay
  // attached to it or in the title of the main window.
  CurrentDataFile = QStringLiteral("unnamed");
  if (FrmVarelo) FrmVarelo->setWindowTitle(QStringLiteral("Varelo - ") + CurrentDataFile);
  // Sends 1 as the second value, where appending sends 0, as the data set was replaced and not
  // extended.
  BroadcastToForms(this, bcEverything, 1);
}
