// The matrix clipboard's operations on tables.
#include "dataedit/matclipboardops.h"

#include "datatable/datatable.h"

#include <vector>

namespace {

// Tested as one mask, so a cell with either mark counts as marked.
constexpr uint8_t Marks = csMarkA | csMarkB;

// One marked cell is enough to list its column; the ascending order is the order in which columns
// are later copied.
std::vector<int> MarkedColumns(const TDataTable &t) {
  std::vector<int> cols;
  for (int c = 1; c <= t.NrOfColumns(); ++c)
    if (t.IfColHasCellState(c, Marks)) cols.push_back(c);
  return cols;
}

std::vector<int> MarkedRows(const TDataTable &t) {
  std::vector<int> rows;
  // A column marked in every row, as after a column selection, marks every row.
  for (int c = 1; c <= t.NrOfColumns(); ++c)
    if (t.NrOfRows() > 0 && t.CountMarkedCellsInColumn(c, Marks) == t.NrOfRows()) {
      rows.resize(t.NrOfRows());
      for (int r = 1; r <= t.NrOfRows(); ++r) rows[r - 1] = r;
      return rows;
    }
  // One element more than there are rows, so the 1-based row number is the index. Flagging first
  // lists a row once even when several of its cells are marked.
  std::vector<bool> marked(t.NrOfRows() + 1, false);
  for (int c = 1; c <= t.NrOfColumns(); ++c)
    for (int r = 1; r <= t.NrOfRows(); ++r)
      if (t.CellState(c, r) & Marks) marked[r] = true;
  for (int r = 1; r <= t.NrOfRows(); ++r)
    if (marked[r]) rows.push_back(r);
  return rows;
}

// The size tests come first so that a table without cells is not asked about a block ending at 0.
bool AnyMark(const TDataTable &t) {
  return t.NrOfColumns() > 0 && t.NrOfRows() > 0 &&
         t.IfAnyCellHasCellState(1, 1, t.NrOfColumns(), t.NrOfRows(), Marks);
}

// Scale and, for categorial columns, the identifiers of a source column.
void CopyScale(TDataTable &Data, int Dest, const TDataTable &Slot, int Src) {
  Data.SetMScaleType(Dest, Slot.MScaleType(Src));
  if (!Slot.IsCategorial(Src)) return;
  for (int k = 0; k <= MaxNominalOrdinal; ++k) Data.SetNominalID(Dest, k, Slot.NominalID(Src, k));
}

// XOR flips each cell by itself: with rows 1 and 3 of 3 marked A, the call leaves only row 2
// marked. Mark B stays.
void ToggleMarkA(TDataTable &Slot, int LowCol, int LowRow, int HighCol, int HighRow) {
  Slot.SetCellStates(LowCol, LowRow, HighCol, HighRow, csMarkA, loXOR);
}

}  // namespace

QString ShortenedSlotHeading(const QString &Heading) {
  return Heading.size() > 40 ? Heading.left(38) + QStringLiteral("..") : Heading;
}

// The loop leaves out the last slot, so 8 is returned whether H is free or not, and the caller may
// be offered an occupied slot.
int PreselectedSlot(const std::array<bool, MatClipSlots> &Occupied) {
  for (int i = 0; i < MatClipSlots - 1; ++i)
    if (!Occupied[i]) return i + 1;
  return MatClipSlots;
}

TTransferButtons SlotButtonStates(const TDataTable &Slot, int LastMarkMode) {
  // Replace follows the marks alone, the append buttons the mode alone. Modes are compared as
  // whole values, so a combination such as lmColumns | lmRows would enable neither append button.
  return {AnyMark(Slot), LastMarkMode == lmColumns || LastMarkMode == lmAll,
          LastMarkMode == lmRows || LastMarkMode == lmAll};
}

TTransferButtons ClickColumnHeading(TDataTable &Slot, int Col, int &LastMarkMode) {
  // Only row marks are cleared; after lmAll the marks stay, so a click then takes mark A off one
  // column and keeps the rest.
  if (LastMarkMode == lmRows) Slot.UnmarkAllCells();
  LastMarkMode = lmColumns;
  if (Col >= 1 && Col <= Slot.NrOfColumns()) ToggleMarkA(Slot, Col, 1, Col, Slot.NrOfRows());
  if (AnyMark(Slot)) return {true, true, false};
  // Reached, for example, when a second click on the only marked column removes its marks.
  LastMarkMode = lmNone;
  return {};
}

TTransferButtons ClickRowHeading(TDataTable &Slot, int Row, int &LastMarkMode) {
  if (LastMarkMode == lmColumns) Slot.UnmarkAllCells();
  LastMarkMode = lmRows;
  if (Row >= 1 && Row <= Slot.NrOfRows()) ToggleMarkA(Slot, 1, Row, Slot.NrOfColumns(), Row);
  if (AnyMark(Slot)) return {true, false, true};
  LastMarkMode = lmNone;
  return {};
}

int AppendMarkedColumns(TDataTable &Data, const TDataTable &Slot, const QString &Caption) {
  // Tested before the marks, so a mismatch is reported even when nothing is marked.
  if (Slot.NrOfRows() != Data.NrOfRows()) return AppendUnmatched;
  const std::vector<int> cols = MarkedColumns(Slot);
  if (cols.empty()) return 0;
  // Taken before Resize raises the count: with 5 columns and 2 marked, first is 6 and the copies
  // go to 6 and 7.
  const int first = Data.NrOfColumns() + 1;
  Data.Resize(Data.NrOfColumns() + static_cast<int>(cols.size()), Data.NrOfRows());
  for (size_t k = 0; k < cols.size(); ++k) {
    const int dest = first + static_cast<int>(k);
    Data.CopyColumnFrom(&Slot, cols[k], dest);
    // Must follow CopyColumnFrom, which brings the slot's own column name along.
    Data.SetColName(dest, u'[' + Caption + QStringLiteral("] ") + Slot.ColName(cols[k]));
  }
  // The AND keeps only the state bits within 0x3F, and only in the appended columns, so marks on
  // the older columns of Data survive.
  Data.SetCellStates(first, 1, Data.NrOfColumns(), Data.NrOfRows(), 0x3F, loAND);
  return static_cast<int>(cols.size());
}

int AppendMarkedRows(TDataTable &Data, const TDataTable &Slot) {
  if (Slot.NrOfColumns() != Data.NrOfColumns()) return AppendUnmatched;
  const std::vector<int> rows = MarkedRows(Slot);
  if (rows.empty()) return 0;
  const int first = Data.NrOfRows() + 1;
  Data.Resize(Data.NrOfColumns(), Data.NrOfRows() + static_cast<int>(rows.size()));
  for (size_t k = 0; k < rows.size(); ++k) {
    const int dest = first + static_cast<int>(k);
    // Copies the whole slot row to column 1 onward of row dest; the row's name and attribute are
    // set separately below.
    Data.CopyFrom(&Slot, 1, rows[k], Slot.NrOfColumns(), rows[k], 1, dest);
    Data.SetRowName(dest, Slot.RowName(rows[k]));
    Data.SetRowAttrib(dest, Slot.RowAttrib(rows[k]));
  }
  Data.SetCellStates(1, first, Data.NrOfColumns(), Data.NrOfRows(), 0x3F, loAND);
  return static_cast<int>(rows.size());
}

void ReplaceByMarkedCells(TDataTable &Data, const TDataTable &Slot) {
  const std::vector<int> cols = MarkedColumns(Slot);
  const std::vector<int> rows = MarkedRows(Slot);
  // Both lists come from the same marks, so no marked column also means no marked row.
  if (cols.empty()) return;
  const int nc = static_cast<int>(cols.size()), nr = static_cast<int>(rows.size());
  Data.Resize(nc, nr);
  // With only column 2 marked in a slot of 3 rows, all 3 rows are listed and the column is taken.
  // With only row 2 marked, nr is 1 and whole rows are taken. Marks scattered so that they touch
  // every row also count as a column selection.
  if (nr == Slot.NrOfRows()) {
    for (int r = 1; r <= nr; ++r) {
      Data.SetRowName(r, Slot.RowName(r));
      Data.SetRowAttrib(r, Slot.RowAttrib(r));
    }
    // CopyColumnFrom takes name, attribute, scale and identifiers with the column.
    for (int k = 0; k < nc; ++k) Data.CopyColumnFrom(&Slot, cols[k], k + 1);
  } else {
    // The first Resize counted marked columns only; whole rows need them all, so one marked cell
    // in a slot of 4 columns widens Data from 1 to 4.
    Data.Resize(Slot.NrOfColumns(), nr);
    for (int c = 1; c <= Slot.NrOfColumns(); ++c) {
      Data.SetColName(c, Slot.ColName(c));
      Data.SetColAttrib(c, Slot.ColAttrib(c));
      CopyScale(Data, c, Slot, c);
    }
    for (int k = 0; k < nr; ++k) {
      // Marked rows are packed together: slot rows 2 and 5 become rows 1 and 2.
      Data.CopyFrom(&Slot, 1, rows[k], Slot.NrOfColumns(), rows[k], 1, k + 1);
      Data.SetRowName(k + 1, Slot.RowName(rows[k]));
      Data.SetRowAttrib(k + 1, Slot.RowAttrib(rows[k]));
    }
  }
  Data.UnmarkAllCells();
}
