// TReportListView interaction: row and column selection and enabling, mouse (header-click
// sorting, check marks, selection, double-click sizing, wheel), keys, sorting, the filter and
// in-place editing.
#include "controls/reportlistview.h"

#include "foundation/regexmatcher.h"
#include "foundation/stringutils.h"
#include "statistics/boolsearch.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

// Virtual key codes that OnCursorKeyAction reports.
constexpr uint16_t vkPrior = 0x21, vkNext = 0x22, vkEnd = 0x23, vkHome = 0x24, vkLeft = 0x25,
                   vkUp = 0x26, vkRight = 0x27, vkDown = 0x28;

// Gives 0 for a key that does not navigate, which sends keyPressEvent on to its other uses of the
// key.
uint16_t NavigationKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Down: return vkDown;
    case Qt::Key_Up: return vkUp;
    case Qt::Key_Right: return vkRight;
    case Qt::Key_Left: return vkLeft;
    case Qt::Key_End: return vkEnd;
    case Qt::Key_Home: return vkHome;
    case Qt::Key_PageDown: return vkNext;
    case Qt::Key_PageUp: return vkPrior;
    default: return 0;
  }
}

// The in-place editor: Enter stores, Escape drops the text.
class TRLInplaceEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  // store tells whether to keep the text, enter whether the Enter key ended the edit, which is the
  // case that may move on to the next row.
  std::function<void(bool store, bool enter)> OnDone;

 protected:
  void keyPressEvent(QKeyEvent *e) override {
    // The return skips the base class, so the line edit does not handle a key that has just closed
    // it.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && OnDone) return OnDone(true, true);
    if (e->key() == Qt::Key_Escape && OnDone) return OnDone(false, false);
    QLineEdit::keyPressEvent(e);
  }
  void focusOutEvent(QFocusEvent *e) override {
    QLineEdit::focusOutEvent(e);
    // Hiding the editor makes it lose the focus too. The visibility test ignores that second
    // event, which would otherwise store again, even after Escape.
    if (OnDone && isVisible()) OnDone(true, false);
  }
};

// M is the match of the expression, Found the verdict of the OnBeforeFilter handler. In the Not
// forms the negation falls on M: with M true and Found true, loANDNot gives false and loORNot
// true.
bool Combine(TLogicOp op, bool M, bool Found) {
  switch (op) {
    case loAND: return M && Found;
    case loOR: return M || Found;
    case loXOR: return M != Found;
    case loANDNot: return Found && !M;
    case loORNot: return Found || !M;
    case loXORNot: return M == Found;
  }
  return false;
}

}  // namespace

bool TReportListView::GetRowSelect(int r) const {
  return r >= 1 && r <= NrOfRows() && (FRLData->Strings.GetRowAttrib(r) & RLRowSelected);
}

// Changes one bit and keeps the others of the row's attribute byte. It notifies and repaints for
// each call, so loops over rows set the bits directly instead.
void TReportListView::SetRowSelect(int r, bool Value) {
  if (r < 1 || r > NrOfRows()) return;
  const uint8_t a = FRLData->Strings.GetRowAttrib(r);
  FRLData->Strings.SetRowAttrib(r, Value ? a | RLRowSelected : a & ~RLRowSelected);
  ChangedSelection();
  Paint();
}

bool TReportListView::GetColSelect(int c) const {
  return FRLData->Strings.GetColAttrib(c) & RLColSelected;
}

void TReportListView::SetColSelect(int c, bool Value) {
  if (c < 1 || c > NrOfColumns()) return;
  const uint8_t a = FRLData->Strings.GetColAttrib(c);
  FRLData->Strings.SetColAttrib(c, Value ? a | RLColSelected : a & ~RLColSelected);
  ChangedSelection();
  Paint();
}

// The stored bit means disabled, so a clear bit is an enabled row. A row number outside the table
// counts as not enabled.
bool TReportListView::GetRowEnabled(int r) const {
  return r >= 1 && r <= NrOfRows() && !(FRLData->Strings.GetRowAttrib(r) & RLRowDisabled);
}

void TReportListView::SetRowEnabled(int r, bool Value) {
  if (r < 1 || r > NrOfRows()) return;
  const uint8_t a = FRLData->Strings.GetRowAttrib(r);
  FRLData->Strings.SetRowAttrib(r, Value ? a & ~RLRowDisabled : a | RLRowDisabled);
  ChangedSelection();
  Paint();
}

// Neither repaints nor notifies; callers do both, once for the whole change. Rows that already
// have the wanted state are not written.
void TReportListView::SetAllRowBits(uint8_t bit, bool on) {
  for (int r = 1; r <= NrOfRows(); ++r) {
    const uint8_t a = FRLData->Strings.GetRowAttrib(r);
    const uint8_t b = on ? a | bit : a & ~bit;
    if (a != b) FRLData->Strings.SetRowAttrib(r, b);
  }
}

void TReportListView::ChangeAllRows(uint8_t bit, bool on) {
  {
    // The inner block ends the hold before ChangedSelection runs. The other selection methods with
    // such a block keep the same order.
    TPaintHold hold(*this);
    SetAllRowBits(bit, on);
  }
  ChangedSelection();
}

// A number outside the table, such as 0, just clears the selection.
void TReportListView::SelectRow(int RowNr) {
  {
    TPaintHold hold(*this);
    SetAllRowBits(RLRowSelected, false);
    if (RowNr >= 1 && RowNr <= NrOfRows())
      FRLData->Strings.SetRowAttrib(RowNr, FRLData->Strings.GetRowAttrib(RowNr) | RLRowSelected);
  }
  ChangedSelection();
}

void TReportListView::SelectColumn(int ColNr) {
  {
    TPaintHold hold(*this);
    for (int c = 1; c <= NrOfColumns(); ++c) {
      const uint8_t a = FRLData->Strings.GetColAttrib(c);
      // The one pass both sets and clears, so a ColNr outside the table leaves no column selected.
      FRLData->Strings.SetColAttrib(c, c == ColNr ? a | RLColSelected : a & ~RLColSelected);
    }
  }
  ChangedSelection();
}

void TReportListView::SelectAllRows() {
  ChangeAllRows(RLRowSelected, true);
}

void TReportListView::DeselectAllRows() {
  ChangeAllRows(RLRowSelected, false);
}

void TReportListView::EnableAllRows() {
  ChangeAllRows(RLRowDisabled, false);
}

void TReportListView::DisableAllRows() {
  ChangeAllRows(RLRowDisabled, true);
}

void TReportListView::SelectAllColumns() {
  for (int c = 1; c <= NrOfColumns(); ++c)
    FRLData->Strings.SetColAttrib(c, FRLData->Strings.GetColAttrib(c) | RLColSelected);
  ChangedSelection();
}

void TReportListView::DeselectAllColumns() {
  {
    TPaintHold hold(*this);
    for (int c = 1; c <= NrOfColumns(); ++c)
      FRLData->Strings.SetColAttrib(c, FRLData->Strings.GetColAttrib(c) & ~RLColSelected);
  }
  ChangedSelection();
}

// Looks no further than the first selected row: with row 2 selected but disabled and row 5
// selected, the result is 0.
int TReportListView::FirstSelectedRow() const {
  for (int r = 1; r <= NrOfRows(); ++r)
    if (GetRowSelect(r)) return GetRowEnabled(r) ? r : 0;
  return 0;
}

int TReportListView::FirstSelectedColumn() const {
  for (int c = 1; c <= NrOfColumns(); ++c)
    if (GetColSelect(c)) return c;
  return 0;
}

int TReportListView::NumSelectedRows() const {
  int n = 0;
  for (int r = 1; r <= NrOfRows(); ++r) n += GetRowSelect(r) ? 1 : 0;
  return n;
}

int TReportListView::NumSelectedColumns() const {
  int n = 0;
  for (int c = 1; c <= NrOfColumns(); ++c) n += GetColSelect(c) ? 1 : 0;
  return n;
}

int TReportListView::NumEnabledRows() const {
  int n = 0;
  for (int r = 1; r <= NrOfRows(); ++r) n += GetRowEnabled(r) ? 1 : 0;
  return n;
}

TIntArray TReportListView::GetSelectedRows() const {
  TIntArray rows;
  for (int r = 1; r <= NrOfRows(); ++r)
    if (GetRowSelect(r)) rows.push_back(r);
  return rows;
}

// Replaces the selection. Numbers outside the table are skipped, and the current row moves along,
// so it ends on the last valid entry of the list.
void TReportListView::SetSelectedRows(const TIntArray &SelList) {
  {
    TPaintHold hold(*this);
    SetAllRowBits(RLRowSelected, false);
    for (const int r : SelList) {
      if (r < 1 || r > NrOfRows()) continue;
      FRLData->Strings.SetRowAttrib(r, FRLData->Strings.GetRowAttrib(r) | RLRowSelected);
      // Data rows count from 1, grid rows from 0 with the heading rows first: with one heading
      // row, data row 5 is grid row 5.
      SetCurrentGridRow(r - 1 + CountHeadRows());
    }
  }
  ChangedSelection();
}

void TReportListView::CenterScrollAndSelect(int Row) {
  TPaintHold hold(*this);
  SelectRow(Row);
  const int V = VisibleRowCount();
  // With 100 rows and 20 visible, row 50 gives top 40, and row 95 gives 81, so that the last page
  // stays full. Row 5 gives -5, which the next line raises to 1.
  int top = Row > NrOfRows() - V / 2 ? NrOfRows() - V + 1 : Row - V / 2;
  SetTopRow(std::max(1, top));
  SetCurrentGridRow(Row - 1 + CountHeadRows());
}

void TReportListView::SetRowSelectMode(int Value) {
  FRowSelectMode = Value;
  {
    TPaintHold hold(*this);
    // Mode 2 is the one that can hold several selected rows, so a change to another mode starts
    // without a selection.
    if (Value != 2) SetAllRowBits(RLRowSelected, false);
    if (Value == 0) {
      FNoCurrentRow = true;
      // Row and column are put one past the last, so no cell is current; keyPressEvent recognises
      // this state and picks a starting row.
      FCurRow = NrOfRows() + CountHeadRows();
      FCurCol = NrOfColumns();
    }
  }
  ChangedSelection();
}

void TReportListView::Sort(int PrimCol, int SecCol, bool Ascending) {
  FRLData->Sort(PrimCol, SecCol, Ascending);
  Paint();
}

void TReportListView::Sort(int PrimCol, int SecCol, bool AscendPrim, bool AscendSec) {
  FRLData->Sort(PrimCol, SecCol, AscendPrim, AscendSec);
  Paint();
}

void TReportListView::UnSort() {
  FRLData->UnSort();
  Paint();
}

// Sorts, then puts the enabled rows ahead of the disabled ones, each group still in sorted order.
// A negative first column leaves the order alone, so FilterAndSort can filter without sorting.
void TReportListView::SortEnabledState(int SortColumn1, int SortColumn2, bool Ascending) {
  if (SortColumn1 < 0) return;
  FRLData->Sort(SortColumn1, SortColumn2, Ascending);
  TStringArray &s = FRLData->Strings;
  // Both groups are collected before the order is rewritten, as writing at once would overwrite
  // entries not yet read. An order of 4, 2, 7, 1 with 2 and 1 disabled becomes 4, 7, 2, 1.
  std::vector<int> enabled, disabled;
  for (int ix = 1; ix <= NrOfRows(); ++ix)
    (GetRowEnabled(ix) ? enabled : disabled).push_back(s.GetSortOrder(ix));
  enabled.insert(enabled.end(), disabled.begin(), disabled.end());
  for (int ix = 1; ix <= NrOfRows(); ++ix) s.SetSortOrder(ix, enabled[size_t(ix - 1)]);
  Paint();
  ChangedSelection();
}

// Filtering removes nothing: rows that do not match are disabled and sorted behind the others.
void TReportListView::FilterAndSort(const QString &FilterExp, const TIntArray &FilterColumns,
                                    bool IgnoreCase, TFilterMode FilterMode, int SortColumn,
                                    bool Ascending) {
  {
    TPaintHold hold(*this);
    const QString simple = IgnoreCase ? AsciiLowerCase(FilterExp) : FilterExp;
    try {
      std::unique_ptr<TStringSearch> search;
      std::unique_ptr<TGrep> grep;
      if (FilterMode == fmBoolean) {
        search = std::make_unique<TStringSearch>();
        search->SetIgnoreCase(IgnoreCase);
        search->SetSearchExpression(FilterExp);
      } else if (FilterMode == fmGrep) {
        grep = std::make_unique<TGrep>();
        grep->SetRegExp(FilterExp);
        grep->SetSearchStartPos(1);
        grep->SetIgnoreCase(IgnoreCase);
        // A faulty pattern is reported by code, not by exception; throwing here brings it to the
        // same handler as a faulty boolean expression.
        if (grep->LastError() != 0) throw EQKTError(GrepErrorText(grep->LastError()));
      }
      // Starts with everything disabled, after the expression has been accepted, and the loop
      // enables what passes.
      SetAllRowBits(RLRowDisabled, true);
      for (int r = 1; r <= NrOfRows(); ++r) {
        // Without a handler these values leave the decision to the expression, since M or false is
        // M.
        bool found = false;
        TLogicOp combine = loOR;
        if (OnBeforeFilter) OnBeforeFilter(this, r, found, combine);
        QString text;
        for (const int c : FilterColumns) {
          // The blank keeps neighbouring cells apart: "ab" and "cd" are searched as "ab cd ", so
          // "bc" does not match across the border.
          QString t = FRLData->Strings.GetString(c, r) + u' ';
          if (OnReadCell) OnReadCell(this, c, r, t);
          text += t;
        }
        bool M = true;
        if (FilterMode == fmSimple) {
          // An empty simple expression passes each row, subject to the handler's verdict. Ignoring
          // case lowers both sides, simple once before the loop.
          M = FilterExp.isEmpty() || (IgnoreCase ? AsciiLowerCase(text) : text).contains(simple);
        } else if (search) {
          search->SetInString(text);
          M = search->DoSearch();
        } else {
          int pos = 0;
          M = grep->MatchString(text, pos);
        }
        if (Combine(combine, M, found))
          FRLData->Strings.SetRowAttrib(r, FRLData->Strings.GetRowAttrib(r) & ~RLRowDisabled);
      }
    } catch (const EQKTError &) {
      // After an error no filter is left half applied: the rows are enabled again before the
      // exception goes to the caller.
      SetAllRowBits(RLRowDisabled, false);
      throw EQKTRepListError(QStringLiteral("FilterAndSort: invalid search expression"));
    }
    SortEnabledState(SortColumn, LastSortColumnSec(), Ascending);
  }
  ChangedSelection();
}

void TReportListView::CursorKeyAction(uint16_t Key) {
  if (OnCursorKeyAction) OnCursorKeyAction(this, Key);
}

bool TReportListView::CellIsEditable(int d, int r) const {
  return GetColumnEditable(d) && GetRowEnabled(r);
}

// Takes grid numbers from 0. The handler can refuse the cell, and then the current cell stays
// where it was and mousePressEvent stops.
bool TReportListView::SelectCellAt(int g, int gridRow) {
  FEditingOption = gridRow != 0 && GetColumnEditable(g + 1);
  bool canSelect = true;
  if (OnSelectCell) OnSelectCell(this, g, gridRow, canSelect);
  if (canSelect) {
    FCurCol = g;
    FCurRow = gridRow;
    FNoCurrentRow = false;
  }
  return canSelect;
}

void TReportListView::ClickCheckMark(int d, int r, int x, QRect R) {
  // The box takes the left 18 pixels of the cell; a click further right only selects.
  if (x - R.left() < 18) ToggleCheckMark(d, r);
}

bool TReportListView::CanToggleCheckMark(int d, int r) const {
  // An empty cell shows a box only with FShowEmptyCBx, and a box that is not shown must not react
  // to click or Space.
  const bool visible = !FRLData->Strings.GetString(d, r).isEmpty() || FShowEmptyCBx;
  return ColumnCheckMode(d) != cmNone && !FROCheckMarks && GetRowEnabled(r) && visible;
}

void TReportListView::ToggleCheckMark(int d, int r) {
  if (!CanToggleCheckMark(d, r)) return;
  const TCheckMode mode = ColumnCheckMode(d);
  bool state = !FRLData->GetElemChecked(d, r);
  if (OnBeforeCheckedChange) OnBeforeCheckedChange(this, state, d, r);
  // A radio mark can be set but not cleared by its own click, whatever the handler made of state;
  // a tick box takes the handler's value.
  FRLData->SetElemChecked(d, r, mode == cmRadio ? true : state);
  // Read back because it can differ from state: on a radio mark already set, state is false while
  // the mark stays on.
  bool now = FRLData->GetElemChecked(d, r);
  if (OnCheckedChange) OnCheckedChange(this, now, d, r);
}

void TReportListView::ApplyRowSelection(Qt::KeyboardModifiers mods) {
  if (FRowSelectMode != 1 && FRowSelectMode != 2) return;
  TStringArray &s = FRLData->Strings;
  const int cur = DataRowOfGrid(FCurRow);
  if (FRowSelectMode == 1) {
    SetAllRowBits(RLRowSelected, false);
    if (cur >= 1 && cur <= NrOfRows()) s.SetRowAttrib(cur, s.GetRowAttrib(cur) | RLRowSelected);
  } else if (mods & Qt::ShiftModifier) {
    // Shift gives the rows between anchor and click the anchor's state, in either direction. The
    // anchor stays put, so a further Shift click spans from the same row.
    const uint8_t a = s.GetRowAttrib(FSelectAnchor);
    for (int r = std::min(FSelectAnchor, cur); r <= std::max(FSelectAnchor, cur); ++r)
      s.SetRowAttrib(r, a);
  } else {
    FSelectAnchor = cur;
    // With FCtrlForMultiSel off, a plain click flips its row as Ctrl would; with it on, a plain
    // click leaves that row as the only one selected.
    if ((mods & Qt::ControlModifier) || !FCtrlForMultiSel) {
      s.SetRowAttrib(cur, s.GetRowAttrib(cur) ^ RLRowSelected);
    } else {
      SetAllRowBits(RLRowSelected, false);
      s.SetRowAttrib(cur, s.GetRowAttrib(cur) | RLRowSelected);
    }
  }
  ChangedSelection();
}

// Each click reverses the direction of the previous sort, whichever column is clicked.
void TReportListView::HeaderClick(int d) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TStringArray &s = FRLData->Strings;
  // Remembers the record behind the current row, so that after the sort the loop can find its new
  // position and the current row follows it.
  const int kept = s.GetSortOrder(DataRowOfGrid(FCurRow));
  FRLData->SetSortToggle(!FRLData->SortToggle());
  Sort(d, LastSortColumnSec(), FRLData->SortToggle());
  for (int ix = 1; ix <= NrOfRows(); ++ix)
    if (s.GetSortOrder(ix) == kept) SetCurrentGridRow(ix - 1 + CountHeadRows());
  QApplication::restoreOverrideCursor();
}

void TReportListView::mousePressEvent(QMouseEvent *event) {
  // Comes first, so that an open edit is stored before the click changes the current cell.
  HideEditor(true);
  setFocus();
  const int X = int(event->position().x()), Y = int(event->position().y());
  int g = -1, gr = -1;
  MouseToCell(X, Y, g, gr);
  const int h = CountHeadRows();
  if (g < 0 || gr < 0 || event->button() != Qt::LeftButton) return;
  const QRect R = CellRect(g, gr);
  const int d = DataColOfGrid(g);
  if (gr < h) {
    // With the common header visible, grid row 0 spans the table and does not sort.
    const bool columnHeader = !(FComHdVis && gr == 0);
    // The 4 pixels at either edge are left to HeaderDoubleClick, which sizes columns there;
    // otherwise sizing would also sort.
    if (columnHeader && FSortEnabled && X - R.left() > 4 && R.left() + R.width() - X > 4)
      HeaderClick(d);
    return;
  }
  if (!SelectCellAt(g, gr)) return;
  const int r = DataRowOfGrid(gr);
  if (r > NrOfRows()) return;
  TPaintHold hold(*this);
  FEditingOption = CellIsEditable(d, r);
  ClickCheckMark(d, r, X, R);
  ApplyRowSelection(event->modifiers());
  // Called after tick and selection, so a handler finds both in their new state.
  if (OnClick) OnClick(this);
}

// In mode 2 a release beside the last column or below the last row clears the selection. An empty
// rectangle means that this edge is not in view, and it is then not tested.
void TReportListView::mouseReleaseEvent(QMouseEvent *event) {
  if (FRowSelectMode != 2) return;
  const int X = int(event->position().x()), Y = int(event->position().y());
  const QRect last = CellRect(GridColCount() - 1, std::max(FTopGridRow, CountHeadRows()));
  const QRect lastRow = CellRect(0, GridRowCount() - 1);
  const bool right = !last.isEmpty() && X > last.left() + last.width();
  const bool below = !lastRow.isEmpty() && Y > lastRow.top() + lastRow.height() &&
                     event->button() == Qt::LeftButton;
  if (right || below) ChangeAllRows(RLRowSelected, false);
}

void TReportListView::mouseMoveEvent(QMouseEvent *event) {
  // Kept for mouseDoubleClickEvent, which looks up its cell from this position.
  FLastMousePosX = int(event->position().x());
  FLastMousePosY = int(event->position().y());
}

bool TReportListView::HeaderDoubleClick(int x, int g, QRect R) {
  const bool nearLeft = x - R.left() <= 4, nearRight = R.left() + R.width() - x <= 4;
  if (!nearLeft && !nearRight) return true;
  // The border belongs to the column on its left, and hidden columns of width 0 are passed over.
  // With left 100 and width 80, x = 178 sizes column g and x = 102 the one before it.
  int col = x - R.left() > R.width() / 2 ? g : g - 1;
  while (col > 0 && FGridColWidths[size_t(col)] == 0) --col;
  AutoColWidth(DataColOfGrid(std::max(col, 0)), true, 0);
  return true;
}

// A double click on the column headers is used up for sizing; others go to OnDblClick and the base
// class.
void TReportListView::mouseDoubleClickEvent(QMouseEvent *event) {
  int g = -1, gr = -1;
  MouseToCell(FLastMousePosX, FLastMousePosY, g, gr);
  const int headerRow = FComHdVis ? 1 : 0;
  if (FColHdVis && g >= 0 && gr == headerRow) {
    HeaderDoubleClick(FLastMousePosX, g, CellRect(g, gr));
    return;
  }
  if (OnDblClick) OnDblClick(this);
  QAbstractScrollArea::mouseDoubleClickEvent(event);
}

void TReportListView::wheelEvent(QWheelEvent *event) {
  bool handled = false;
  const QPoint pos = event->position().toPoint();
  // A negative angle is a turn towards the user, hence down. If the handler does not set handled,
  // the base class scrolls as usual.
  const auto &handler = event->angleDelta().y() < 0 ? OnMouseWheelDown : OnMouseWheelUp;
  if (handler) handler(this, event->modifiers(), pos, handled);
  if (handled)
    event->accept();
  else
    QAbstractScrollArea::wheelEvent(event);
}

void TReportListView::keyPressEvent(QKeyEvent *event) {
  const int h = CountHeadRows();
  // Space without a current row in a list of tick boxes (mode 0) only makes a row current, where
  // it can be seen: it ticks nothing the user has not chosen.
  const bool space = event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier;
  const bool choose = space && FNoCurrentRow && FRowSelectMode == 0;
  const uint16_t vk = choose ? vkDown : NavigationKey(event->key());
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (vk != 0) {
    // One row less than is visible, so that a row of the old page stays in view after paging.
    const int page = std::max(1, VisibleRowCount() - 1), last = GridRowCount() - 1;
    // Without a current row the keys go on from the row shown selected (the program's
    // preselection), else they start at the first row.
    int row = FCurRow;
    if (FNoCurrentRow || FCurRow > last) {
      const int selected = FirstSelectedRow();
      // Down adds 1 afterwards, so h - 1 leads to the first data row. For Space, 1 is taken off,
      // which makes it land on the selected row itself: with one heading row and row 5 selected, 4
      // + 1 = 5.
      row = selected >= 1 ? selected - 1 + h - (choose ? 1 : 0) : h - 1;
    }
    if (vk == vkDown) ++row;
    if (vk == vkUp) --row;
    if (vk == vkNext) row += page;
    if (vk == vkPrior) row -= page;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (vk == vkHome && ctrl) row = h;
    if (vk == vkEnd && ctrl) row = last;
    if (vk == vkRight || vk == vkLeft)
      SetLeftCol(LeftCol() + (vk == vkRight ? 1 : -1));
    // Sets the direction of the search for an enabled row: Ctrl+End looks upward from the last
    // row, Ctrl+Home downward from the first. Left and Right keep the row and scroll the columns.
    const bool back = vk == vkUp || vk == vkPrior || (vk == vkEnd && ctrl);
    const bool forth = vk == vkDown || vk == vkNext || (vk == vkHome && ctrl);
    if (back || forth) row = EnabledGridRow(row, back ? -1 : 1);
    SetCurrentGridRow(row);
    const int r = DataRowOfGrid(FCurRow);
    if (r < TopRow()) SetTopRow(r);
    // Scrolls just far enough: with top row 10 and 20 visible rows, row 30 gives top 11.
    if (r >= TopRow() + VisibleRowCount()) SetTopRow(r - VisibleRowCount() + 1);
    {
      TPaintHold hold(*this);
      // Navigation keys leave exactly the current row selected, in each selection mode.
      SetAllRowBits(RLRowSelected, false);
      if (r >= 1 && r <= NrOfRows())
        FRLData->Strings.SetRowAttrib(r, FRLData->Strings.GetRowAttrib(r) | RLRowSelected);
    }
    CursorKeyAction(vk);
    ChangedSelection();
    return;
  }
  if (event->matches(QKeySequence::SelectAll) && FRowSelectMode == 2) {
    SelectEnabledRows();
    return;
  }
  // When there is no box to tick, Space goes on to the next test and, being printable, can open
  // the editor.
  if (space && ToggleCurrentCheckMark()) return;
  if (event->key() == Qt::Key_F2 || (!enter && !event->text().isEmpty() && event->text()[0].isPrint())) {
    ShowEditor();
    // A typed character replaces the old text, while F2 keeps it for editing. ShowEditor may have
    // refused the cell, hence the test for visibility.
    if (FEditor && FEditor->isVisible() && event->key() != Qt::Key_F2) FEditor->setText(event->text());
    return;
  }
  if (enter && FAutoAdvance) {
    // Acts as a press of Down, so the move passes over disabled rows and notifies the handlers
    // like the real key.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    keyPressEvent(&down);
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

// The row keys reach from Row on in the direction Step: greyed rows are passed over, so the current
// row stays one the user sees marked; beyond the last such row, the last one. Row itself when no
// row is enabled.
int TReportListView::EnabledGridRow(int Row, int Step) const {
  const int h = CountHeadRows(), last = GridRowCount() - 1;
  const int from = std::clamp(Row, h, last);
  for (const int step : {Step, -Step})
    for (int g = from; g >= h && g <= last; g += step)
      if (GetRowEnabled(DataRowOfGrid(g))) return g;
  return Row;
}

// Ctrl+A in a multiple selection: every row a click could select, as if clicked.
void TReportListView::SelectEnabledRows() {
  {
    TPaintHold hold(*this);
    for (int r = 1; r <= NrOfRows(); ++r) {
      const uint8_t a = FRLData->Strings.GetRowAttrib(r);
      if (!(a & RLRowDisabled)) FRLData->Strings.SetRowAttrib(r, a | RLRowSelected);
    }
  }
  ChangedSelection();
  if (OnClick) OnClick(this);
}

// Space ticks the box of the current row: in the current column, else in the row's first column
// with boxes. False when the row has no box to tick.
bool TReportListView::ToggleCurrentCheckMark() {
  const int r = DataRowOfGrid(FCurRow);
  if (r < 1 || r > NrOfRows()) return false;
  int d = FCurCol + 1;
  // Starts with the current column and then tries 1, 2 and so on until one can be ticked: from
  // column 4 without a box to column 2 with one, d runs 4, 1, 2. The last column tried still needs
  // the test below.
  for (int c = 1; c <= NrOfColumns() && !CanToggleCheckMark(d, r); ++c) d = c;
  if (!CanToggleCheckMark(d, r)) return false;
  TPaintHold hold(*this);
  ToggleCheckMark(d, r);
  return true;
}

bool TReportListView::EditorMode() const {
  return FEditor && FEditor->isVisible();
}

void TReportListView::ShowEditor() {
  const int r = DataRowOfGrid(FCurRow), d = FCurCol + 1;
  if (!FEditingOption || r < 1 || r > NrOfRows() || !CellIsEditable(d, r)) return;
  const QRect R = CellRect(FCurCol, FCurRow);
  if (R.isEmpty()) return;
  // Created at the first use and then reused; the viewport is its parent and deletes it.
  if (!FEditor) {
    auto *edit = new TRLInplaceEdit(viewport());
    edit->OnDone = [this](bool store, bool enter) {
      // Stores and closes before the row moves on, so the Down key goes to a list without an open
      // editor.
      HideEditor(store);
      setFocus();
      if (enter && FAutoAdvance) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        keyPressEvent(&down);
      }
    };
    FEditor = edit;
  }
  QString value = FRLData->GetElem(d, r);
  // The handler gets the column counted from 0 but the row as data row, from 1, the same pair that
  // OnSetEditText gets.
  if (OnGetEditText) OnGetEditText(this, FCurCol, r, value);
  FEditor->setText(value);
  FEditor->setGeometry(R);
  // The cell is kept with the editor because the current row or column may have changed by the
  // time HideEditor stores the text.
  FEditor->setProperty("rlCol", FCurCol);
  FEditor->setProperty("rlRow", r);
  FEditor->show();
  FEditor->setFocus();
}

// Does nothing without a visible editor, so it may be called at any time, as mousePressEvent does
// on each press.
void TReportListView::HideEditor(bool Store) {
  if (!EditorMode()) return;
  const int g = FEditor->property("rlCol").toInt(), r = FEditor->property("rlRow").toInt();
  // Hidden before anything is stored, so a handler that leads back here finds no open editor and
  // cannot store twice.
  FEditor->hide();
  if (!Store) return;
  const QString value = FEditor->text();
  FRLData->SetElem(g + 1, r, value);
  if (OnSetEditText) OnSetEditText(this, g, r, value);
}
