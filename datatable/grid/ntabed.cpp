// TNTabEd: construction, table binding, properties, notifications, cell access and marks.
#include "datatable/grid/ntabed.h"

#include "datatable/grid/gridcolors.h"
#include "datatable/grid/gridtext.h"
#include "foundation/colors.h"
#include "foundation/systemcolors.h"
#include "matrix/matrix.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <algorithm>
#include <new>

// Connects a grid widget to a data table. Setters write to the table or to the grid's own layout,
// ask for a repaint and raise the matching event, while changes announced by the table come back
// through TableChanged. Data points to the grid's own table or to one lent by a caller. Columns
// and rows in the cell methods are 1-based data positions; FColOffset and FRowOffset shift them to
// grid positions when an attribute strip stands between the names and the data.
TNTabEd::TNTabEd(QWidget *owner)
    : QAbstractScrollArea(owner),
      FColorBkgnd(clWindow),
      FColorEmptyMsg(clBlack),
      FColorFixed(ColorToRGB(VclColors::clBtnFace)),
      FColorNormal(RGB(0, 32, 0)),
      FColorMarked1(clRed),
      FColorMarked2(clBlue),
      FColorMarkedBoth(RGB(187, 0, 204)),
      FColorSelected(RGB(64, 64, 64)),
      FColorRngSelFG(RGB(44, 85, 128)),
      FColorRngSelBG(RGB(224, 232, 248)) {
  setObjectName(QStringLiteral("NTabEd"));
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(false);
  FColWidths.assign(5, FDefaultColWidth);
  FRowHeights.Assign(5, FDefaultRowHeight);
  FColWidths[0] = 80;
  FColWidths[1] = 32;
  FNameEd = new QLineEdit(viewport());
  FNameEd->hide();
  // The grid sees the events of this editor before the editor itself does.
  FNameEd->installEventFilter(this);
  FCommentMM = new QPlainTextEdit(viewport());
  FCommentMM->hide();
  FCommentMM->installEventFilter(this);
  try {
    FDataCopy = std::make_unique<TDataTable>();
    FOwnData = std::make_unique<TDataTable>();
    Data = FOwnData.get();
    // One heading row and two columns, for names and attributes, are fixed at this point and do
    // not belong to the table.
    Data->Resize(ColCount() - 2, RowCount() - 1);
    Data->NumericData()->Fill(0);
    FDecP.assign(Data->NrOfColumns(), 3);
  } catch (const std::bad_alloc &) {
    // Data pointed into FOwnData, so both are cleared before the error is raised.
    FOwnData.reset();
    Data = nullptr;
    RaiseComponentError<EQKTNTabedError>(this, "failed to initialize table editor (out of memory)");
  }
  ListenToTable(true);
  BuildPopups();
  SetColorBackground(clWindow);
  SetColorFixed(ColorToRGB(VclColors::clBtnFace));
  // Cleared only after the table, the popups and the colours are in place.
  FInternSuppPaint = false;
  UpdateScrollBars();
}

// A caller's table keeps its handlers; the grid's listening ends with the grid.
TNTabEd::~TNTabEd() = default;

// ---- notifications ----

void TNTabEd::Notify(const TNotifyEvent &ev) {
  // An event that comes while suppressed is dropped, not kept for later. Methods that suppress
  // during a bulk change therefore raise their event after lifting the suppression.
  if (!Suppressed() && ev) ev(this);
}
void TNTabEd::ChangedData() {
  Notify(OnChange);
}
void TNTabEd::ChangedSetup() {
  Notify(OnChangeSetup);
}
void TNTabEd::ChangedHeading() {
  Notify(OnHeadingChanged);
}
void TNTabEd::ChangedAttrib() {
  Notify(OnAttributeChanged);
}
void TNTabEd::ChangedLayout() {
  Notify(OnLayoutChanged);
}
void TNTabEd::ChangedCellStates() {
  Notify(OnCellStateChanged);
}
void TNTabEd::ChangedEmptyStates() {
  Notify(OnEmptyStChanged);
}
void TNTabEd::ChangedSelection() {
  Notify(OnSelectionChanged);
}

void TNTabEd::Repaint() {
  // update() only schedules the painting, so many calls in a row end in one paint.
  viewport()->update();
}

void TNTabEd::SetSuppressPaint(bool v) {
  if (FSuppressPaint == v) return;
  FSuppressPaint = v;
  // Only the view catches up here; events dropped in the meantime are not raised again.
  if (!v) {
    UpdateScrollBars();
    Repaint();
  }
}

// ---- table binding ----

void TNTabEd::ListenToTable(bool own) {
  connect(Data, &TDataTable::Changed, this,
          [this](TDataTable *, const TTableChange &change) { TableChanged(change); });
  // The signal takes any number of listeners, but the two handlers below hold one function each.
  // Setting them on a caller's table would replace the caller's own.
  if (!own) return;
  Data->OnPercentDone = [this](QObject *, int pc) {
    if (OnPercentDone) OnPercentDone(this, pc);
  };
  Data->OnSortExchange = [this](QObject *, uint8_t what, int i1, int i2, int, int) {
    TableSortExchange(what, i1, i2);
  };
}

void TNTabEd::TableChanged(const TTableChange &Change) {
  // The size comes first, so that handlers of the later events find the grid in its new
  // dimensions. Names, cell states and attributes lead to a repaint only; the grid's setters raise
  // those events themselves.
  if (Change.What & tcSize)
    TableResized(Change.OldColumns, Change.OldRows, Data->NrOfColumns(), Data->NrOfRows());
  if (Change.What & tcData) ChangedData();
  if (Change.What & tcSetup) ChangedSetup();
  Repaint();
}

void TNTabEd::AssignAnotherDataMatrix(TDataTable *NewDTab) {
  if (!NewDTab || NewDTab == Data) return;
  HideInplaceEditor(false);
  Redimension(NewDTab->NrOfColumns(), NewDTab->NrOfRows());
  // Must precede the reset below: Data may point to the own table, which the reset destroys. The
  // new table is not owned, so it has to outlive its use by the grid.
  disconnect(Data, nullptr, this, nullptr);
  FOwnData.reset();
  Data = NewDTab;
  ListenToTable(false);
  Repaint();
}

void TNTabEd::CopyContentsFrom(const TNTabEd *ExtTab) {
  if (!ExtTab) return;
  const TDataTable &src = *ExtTab->Data;
  Redimension(src.NrOfColumns(), src.NrOfRows());
  for (int c = 1; c <= src.NrOfColumns(); ++c) {
    Data->SetMScaleType(c, src.MScaleType(c));
    if (src.IsCategorial(c))
      for (int o = 0; o <= MaxNominalOrdinal; ++o) Data->SetNominalID(c, o, src.NominalID(c, o));
    SetColName(c, src.ColName(c));
    SetColAttrib(c, src.ColAttrib(c));
    // The grid's SetElem clamps, so a value outside this grid's range arrives changed.
    for (int r = 1; r <= src.NrOfRows(); ++r) SetElem(c, r, src.Elem(c, r));
  }
  for (int r = 1; r <= src.NrOfRows(); ++r) {
    SetRowName(r, src.RowName(r));
    SetRowAttrib(r, src.RowAttrib(r));
  }
  // States get a pass of their own after the values, so that each cell ends with the state of its
  // source whatever storing the value did to it.
  for (int c = 1; c <= src.NrOfColumns(); ++c)
    for (int r = 1; r <= src.NrOfRows(); ++r) SetCellState(c, r, src.CellState(c, r));
}

bool TNTabEd::CopyCellStatesFrom(const TNTabEd *ExtTab) {
  if (!ExtTab || ExtTab->NrOfColumns() != NrOfColumns() || ExtTab->NrOfRows() != NrOfRows())
    return false;
  // Keeps the table's announcements from raising events during the copy; one event follows at the
  // end.
  FInternSuppPaint = true;
  Data->CopyCellStatesFrom(ExtTab->Data);
  FInternSuppPaint = false;
  Repaint();
  ChangedCellStates();
  return true;
}

// ---- properties ----

void TNTabEd::SetComment(const QString &v) {
  Data->SetComment(v);
  ChangedData();
}

void TNTabEd::SetColorBackground(TColor v) {
  FColorBkgnd = v;
  QPalette pal = viewport()->palette();
  pal.setColor(QPalette::Base, TColorToQColor(v));
  viewport()->setPalette(pal);
  Repaint();
}

void TNTabEd::SetColorFixed(TColor v) {
  FColorFixed = v;
  Repaint();
}

void TNTabEd::SetLayoutColor(TColor &field, TColor v) {
  field = v;
  Repaint();
  ChangedLayout();
}

void TNTabEd::SetColorEmptyMsg(TColor v) {
  if (FColorEmptyMsg == v) return;
  FColorEmptyMsg = v;
  Repaint();
  ChangedSetup();
}

void TNTabEd::SetEmptyMessage(const QString &v) {
  if (FEmptyMsg == v) return;
  FEmptyMsg = v;
  Repaint();
  ChangedSetup();
}

void TNTabEd::SetDefaultColWidth(int v) {
  FDefaultColWidth = v;
  std::fill(FColWidths.begin(), FColWidths.end(), v);
  // The fill above also covered the fixed columns, which get their own widths back here.
  FColWidths[0] = 80;
  if (FColOffset == 1) FColWidths[1] = FClassColWidth;
  UpdateScrollBars();
  Repaint();
  ChangedLayout();
}

void TNTabEd::SetDefaultRowHeight(int v) {
  FDefaultRowHeight = v;
  FRowHeights.Fill(v);
  UpdateScrollBars();
  Repaint();
}

void TNTabEd::SetBoldMarks(bool v) {
  if (FBoldMarks == v) return;
  FBoldMarks = v;
  ChangedLayout();
}

void TNTabEd::SetBoldSelHeads(bool v) {
  if (FBoldSelHeads == v) return;
  FBoldSelHeads = v;
  ChangedLayout();
}

void TNTabEd::SetNomEditDropDownCount(int v) {
  FDropdownCount = v;
  // The cast gives null both without an open editor and for one that is no combo box, so only an
  // open list changes at once.
  if (auto *cb = qobject_cast<QComboBox *>(FInplace)) cb->setMaxVisibleItems(v);
}

void TNTabEd::SetNumWidth(int v) {
  if (v >= 1 && v <= 20) {
    FNumWidth = v;
    Repaint();
  }
  ChangedLayout();
}

void TNTabEd::SetOptimizeRowHeight(bool v) {
  if (FOptRowHeight == v) return;
  FOptRowHeight = v;
  Repaint();
}

void TNTabEd::SetShowCellCursor(bool v) {
  if (FShowCellCursor == v) return;
  FShowCellCursor = v;
  Repaint();
}

void TNTabEd::SetAttribRowVisible(bool v) {
  if (v == AttribRowVisible()) return;
  if (v) {
    FColOffset = 1;
    // The strip sits at grid column 1, between the row names and the data.
    FColWidths.insert(FColWidths.begin() + 1, FClassColWidth);
  } else {
    FColOffset = 0;
    FColWidths.erase(FColWidths.begin() + 1);
  }
  // The stored positions are grid columns and must move with the strip to stay on the same data
  // column: data column 3 is grid column 4 with the strip and 3 without it. The offset has been
  // changed by now, so the lower limit is that of the new layout.
  const int d = v ? 1 : -1;
  FLeftCol = std::max(FLeftCol + d, FixedCols());
  FAnchorCol = std::max(FAnchorCol + d, FixedCols());
  FCurCol = std::max(FCurCol + d, FixedCols());
  UpdateScrollBars();
  Repaint();
  ChangedLayout();
}

void TNTabEd::SetAttribColVisible(bool v) {
  if (v == AttribColVisible()) return;
  if (v) {
    FRowOffset = 1;
    // The strip takes the height of the heading row. It goes in at row 1, which pushes the data
    // rows down by one.
    FRowHeights.Insert(1, FRowHeights[0]);
  } else {
    FRowOffset = 0;
    FRowHeights.Erase(1);
  }
  const int d = v ? 1 : -1;
  FTopRow = std::max(FTopRow + d, FixedRows());
  FAnchorRow = std::max(FAnchorRow + d, FixedRows());
  FCurRow = std::max(FCurRow + d, FixedRows());
  UpdateScrollBars();
  Repaint();
  ChangedLayout();
}

void TNTabEd::SetLeftCol(int v) {
  // An empty table would put the upper limit below the lower one, which std::clamp does not allow;
  // the max keeps them equal. With 10 columns and an offset of 1, a v of 3 gives grid column 4 and
  // a v of 50 gives 11.
  const int hi = std::max(NrOfColumns() + FColOffset, FColOffset + 1);
  FLeftCol = std::clamp(v + FColOffset, FColOffset + 1, hi);
  horizontalScrollBar()->setValue(FLeftCol - FixedCols());
  Repaint();
}

void TNTabEd::SetTopRow(int v) {
  const int hi = std::max(NrOfRows() + FRowOffset, FRowOffset + 1);
  FTopRow = std::clamp(v + FRowOffset, FRowOffset + 1, hi);
  // The scroll bar counts scrolled rows from 0, so the fixed rows are taken off.
  verticalScrollBar()->setValue(FTopRow - FixedRows());
  Repaint();
}

void TNTabEd::SetDataReadOnly(bool v) {
  if (FReadOnly == v) return;
  FReadOnly = v;
  if (v) HideInplaceEditor(false);
  FEditing = !v;
}

// ---- cell access ----

void TNTabEd::SetElem(int ACol, int ARow, double Value) {
  // Raises no event of its own, unlike SetCellState; OnChange follows when the table announces
  // tcData.
  Data->SetElem(ACol, ARow, ClampToRange(Value, FVRangeLow, FVRangeHigh));
}

void TNTabEd::SetCellState(int ACol, int ARow, uint8_t Value) {
  Data->SetCellState(ACol, ARow, Value);
  Repaint();
  ChangedCellStates();
}

void TNTabEd::SetIsEmpty(int ACol, int ARow, bool Value) {
  Data->SetIsEmpty(ACol, ARow, Value);
  ChangedEmptyStates();
}

void TNTabEd::SetMarkBit(int ACol, int ARow, uint8_t bit, bool Value) {
  const uint8_t st = Data->CellState(ACol, ARow);
  // Only the given bit changes: setting csMarkA on an imputed cell turns 0x20 into 0x60, and
  // clearing it gives 0x20 again.
  Data->SetCellState(ACol, ARow, Value ? (st | bit) : (st & ~bit));
  Repaint();
  ChangedCellStates();
}

void TNTabEd::SetColName(int ix, const QString &Value) {
  // An index outside the table is ignored without an event, here and in the three setters that
  // follow.
  if (ix < 1 || ix > NrOfColumns()) return;
  Data->SetColName(ix, Value);
  ChangedHeading();
  Repaint();
}

void TNTabEd::SetRowName(int ix, const QString &Value) {
  if (ix < 1 || ix > NrOfRows()) return;
  Data->SetRowName(ix, Value);
  ChangedHeading();
  Repaint();
}

void TNTabEd::SetColAttrib(int ix, int Value) {
  if (ix < 1 || ix > NrOfColumns()) return;
  Data->SetColAttrib(ix, Value);
  Repaint();
  ChangedAttrib();
}

void TNTabEd::SetRowAttrib(int ix, int Value) {
  if (ix < 1 || ix > NrOfRows()) return;
  Data->SetRowAttrib(ix, Value);
  Repaint();
  ChangedAttrib();
}

int TNTabEd::GetDecPlaces(int ColNr) const {
  // FDecP is kept apart from the table, so its length is checked as well as the number of columns.
  if (ColNr < 1 || ColNr > NrOfColumns() || ColNr > static_cast<int>(FDecP.size())) return 0;
  return FDecP[ColNr - 1];
}

void TNTabEd::SetDecPlaces(int ColNr, int Dp) {
  if (ColNr < 1 || ColNr > NrOfColumns() || ColNr > static_cast<int>(FDecP.size())) return;
  // The limits of -1 to 10 make the narrowing to int8_t lossless.
  FDecP[ColNr - 1] = static_cast<int8_t>(LimitDecPlaces(Dp));
  Repaint();
  ChangedLayout();
}

void TNTabEd::Fill(double value) {
  // Goes straight to the matrix, past the range clamp that SetElem applies.
  Data->NumericData()->Fill(value);
}

int TNTabEd::FillMarkedCells(double value, uint8_t Statemask) {
  // The old value is put back afterwards, so a caller who had already suppressed painting stays
  // suppressed. Setting the field directly also avoids the scroll bar update in SetSuppressPaint.
  const bool old = FSuppressPaint;
  FSuppressPaint = true;
  const int n = Data->FillMarkedCells(value, Statemask);
  FSuppressPaint = old;
  Repaint();
  return n;
}

// ---- marks ----

bool TNTabEd::IfRowMarked(int row) const {
  // The range test comes first, so a row outside the table counts as unmarked and the table is not
  // asked.
  return row >= 1 && row <= NrOfRows() && Data->IfRowHasCellState(row, csMarkA | csMarkB);
}

bool TNTabEd::IfColumnMarked(int col) const {
  return col >= 1 && col <= NrOfColumns() && Data->IfColHasCellState(col, csMarkA | csMarkB);
}

bool TNTabEd::IfAnyMarked() const {
  for (int r = 1; r <= NrOfRows(); ++r)
    if (IfRowMarked(r)) return true;
  return false;
}

int TNTabEd::NrOfMarkedDataA() const {
  int n = 0;
  for (int c = 1; c <= NrOfColumns(); ++c) n += Data->CountMarkedCellsInColumn(c, csMarkA);
  return n;
}

int TNTabEd::NrOfMarkedDataB() const {
  int n = 0;
  for (int c = 1; c <= NrOfColumns(); ++c) n += Data->CountMarkedCellsInColumn(c, csMarkB);
  return n;
}

void TNTabEd::MarkAllElemsA() {
  MarkCommand(3, csMarkA, true);
}
void TNTabEd::MarkAllElemsB() {
  MarkCommand(3, csMarkB, true);
}

void TNTabEd::UnMarkAllElems() {
  FInternSuppPaint = true;
  Data->UnmarkAllCells();
  // Cleared before ChangedCellStates, whose event would otherwise be dropped. The caller's
  // FSuppressPaint is left as it was.
  FInternSuppPaint = false;
  Repaint();
  ChangedCellStates();
}

void TNTabEd::InvertCellStates(uint8_t StateMask) {
  Data->InvertCellStates(StateMask);
  Repaint();
  ChangedCellStates();
}

void TNTabEd::ExchangeMarkings() {
  Data->ExchangeMarkings();
  Repaint();
  // TableChanged raises no event for tcCellStates, so the grid has to announce the swapped marks
  // here.
  ChangedCellStates();
}
