// TReportListView over its data: cell access with the grid's events, structure changes and the
// file operations with the display adjusted around them.
#include "controls/reportlistview.h"

#include <numeric>

// Serves the grid's cell reads, column settings, row and column changes and file reads by passing
// them to the store in FRLData and then bringing the view back in step with it. Structure changes
// run in a fixed order: close the editor, hold painting, change the store, then resize the view's
// own per-column arrays and row layout. Those arrays count from 0 while columns count from 1, so
// column c sits at index c - 1. The file readers let the store fill itself and then hand its new
// row and column counts to the grid.
QString TReportListView::GetElem(int ACol, int ARow) const {
  QString text = FRLData->GetElem(ACol, ARow);
  // The handler gets the text by reference and can replace what is shown; the store keeps its own
  // text. The cast is needed because the event takes a non-const sender.
  if (OnReadCell) OnReadCell(const_cast<TReportListView *>(this), ACol, ARow, text);
  return text;
}

bool TReportListView::GetElemChecked(int ACol, int ARow) const {
  return ACol >= 1 && FRLData->GetElemChecked(ACol, ARow);
}

void TReportListView::SetElemChecked(int ACol, int ARow, bool Value) {
  if (ACol >= 1) FRLData->SetElemChecked(ACol, ARow, Value);
}

// Reads the stored text directly, so a text substituted by OnReadCell has no effect on the number.
// The class name only goes into the error message.
double TReportListView::GetAsNumber(int ACol, int ARow) const {
  return FRLData->NumberOfCell(ACol, ARow, QStringLiteral("TReportListView"));
}

// A column number outside the table leaves the store as it is, but Changed and Paint still run.
void TReportListView::SetColName(int ColNr, const QString &Value) {
  FRLData->SetColName(ColNr, Value);
  Changed();
  Paint();
}

void TReportListView::SetColumnFormat(int ColNr, const QString &Value) {
  FRLData->SetColumnFormat(ColNr, Value);
  Changed();
  Paint();
}

// False sets cmNone whatever the mode was, so it also strips the marks of a radio column.
void TReportListView::SetCheckedCol(int ColNr, bool Value) {
  FRLData->SetCheckedCol(ColNr, Value);
  Changed();
  Paint();
}

void TReportListView::SetColCheckMode(int ColNr, TCheckMode Value) {
  FRLData->SetColCheckMode(ColNr, Value);
  Changed();
  Paint();
}

void TReportListView::SetAllCheckmarksOfCol(int Column, bool Checked, bool AffectEnabledRowsOnly) {
  TPaintHold hold(*this);
  FRLData->SetAllMarks(Column, Checked, AffectEnabledRowsOnly);
}

void TReportListView::InvertAllCheckmarksOfCol(int Column, bool AffectEnabledRowsOnly) {
  TPaintHold hold(*this);
  FRLData->InvertMarks(Column, AffectEnabledRowsOnly);
}

void TReportListView::SetSecondarySortColumn(int Value) {
  // The store ignores the same values by itself; testing here as well keeps ChangedSetup from
  // running when nothing was set. Column 0 and -1 are both accepted.
  if (Value < -1 || Value > NrOfColumns()) return;
  FRLData->SetLastSortColumnSec(Value);
  ChangedSetup();
}

int TReportListView::AddRow() {
  SetNrOfRows(NrOfRows() + 1);
  return NrOfRows();
}

// Returns the row where the blank row ended up. With 5 rows, r = 3 gives 3, r = 9 appends and
// gives 6, and r = 0 inserts nothing and gives 0.
int TReportListView::InsertRow(int r) {
  HideEditor(false);
  TPaintHold hold(*this);
  if (r >= 1 && r <= NrOfRows()) {
    FRLData->InsertRow(r);
    // The store has already grown by one; passing the same count again makes the grid take it
    // over.
    SetNrOfRows(NrOfRows());
  } else if (r > NrOfRows()) {
    r = AddRow();
  }
  FRLData->ForgetSort();
  return r;
}

int TReportListView::InsertColumn(int c) {
  HideEditor(false);
  TPaintHold hold(*this);
  if (c >= 1 && c <= NrOfColumns()) {
    FRLData->InsertColumn(c);
    // Alignment and editability must shift together with the store's columns, or every column
    // right of c would take its neighbour's settings. For c = 2 the new entries go in at index 1.
    FColAlignment.insert(FColAlignment.begin() + (c - 1), taLeftJustify);
    FColumnEditable.insert(FColumnEditable.begin() + (c - 1), false);
    SetNrOfColumns(NrOfColumns());
  } else if (c > NrOfColumns()) {
    SetNrOfColumns(NrOfColumns() + 1);
    c = NrOfColumns();
  }
  return c;
}

void TReportListView::RemoveRow(int r) {
  if (r < 1 || r > NrOfRows()) return;
  // The range is tested before this, so a rejected row number does not close the editor.
  HideEditor(false);
  TPaintHold hold(*this);
  FRLData->RemoveRow(r);
  ApplyRowLayout();
  ChangedSetup();
}

void TReportListView::RemoveColumn(int c) {
  if (c < 1 || c > NrOfColumns()) return;
  HideEditor(false);
  TPaintHold hold(*this);
  // Tested before the store shrinks, while the old count still holds. A single column is not
  // erased here, because the resize below cuts the arrays to the new count.
  if (NrOfColumns() > 1) {
    FColAlignment.erase(FColAlignment.begin() + (c - 1));
    FColumnEditable.erase(FColumnEditable.begin() + (c - 1));
  }
  FRLData->RemoveColumn(c);
  const auto n = size_t(NrOfColumns());
  FColAlignment.resize(n, taLeftJustify);
  FColumnEditable.resize(n, false);
  FColOrder.resize(n);
  // The display order starts again from 0, 1, 2 and so on, since an old order could still name the
  // index that has just gone.
  std::iota(FColOrder.begin(), FColOrder.end(), 0);
  FGridColWidths.resize(size_t(GridColCount()), FDefaultColWidth);
  FLeftCol = std::min(FLeftCol, GridColCount() - 1);
  UpdateScrollBars();
  ChangedSetup();
}

void TReportListView::RemoveEmptyRows() {
  TPaintHold hold(*this);
  // Runs upwards from the last row because a removal moves the rows below it up by one. It uses
  // the view's own RemoveRow, so the row layout follows each step.
  for (int r = NrOfRows(); r >= 1; --r)
    if (FRLData->RowIsEmpty(r)) RemoveRow(r);
}

void TReportListView::Fill(const QString &s) {
  TPaintHold hold(*this);
  FRLData->Fill(s);
}

void TReportListView::Clear() {
  HideEditor(false);
  FRLData->Clear();
  FNoCurrentRow = true;
  ResetColumnSettings();
  Paint();
}

int TReportListView::ImportCSV(const QString &FName, TCSVDelimiters Delimiter,
                               bool IncludeColHeaders) {
  const TNotifyEvent change = OnChange, setup = OnChangeSetup;
  // Both events are silenced while the sizes change and are put back before Changed and
  // ChangedSetup, so their handlers meet the finished table and not a half-adjusted one.
  OnChange = OnChangeSetup = nullptr;
  int result = 0;
  {
    TPaintHold hold(*this);
    result = FRLData->ImportCSV(FName, Delimiter, IncludeColHeaders);
    SetNrOfColumns(FRLData->NrOfColumns());
    SetNrOfRows(FRLData->NrOfRows());
    OnChange = change;
    OnChangeSetup = setup;
    Changed();
    ChangedSetup();
  }
  return result;
}

int TReportListView::LoadLinesFromFile(int Column, int FirstRow, const QString &FName) {
  TPaintHold hold(*this);
  const int result = FRLData->LoadLinesFromFile(Column, FirstRow, FName);
  // Lines read past the old last row make the store longer, so the grid takes its count from
  // there.
  SetNrOfRows(FRLData->NrOfRows());
  return result;
}

bool TReportListView::ReadFromXMLString(const QString &InString, const QString &DataID) {
  TPaintHold hold(*this);
  const bool ok = FRLData->ReadFromXMLString(InString, DataID);
  if (ok) {
    SetNrOfRows(FRLData->NrOfRows());
    SetNrOfColumns(FRLData->NrOfColumns());
    // Alignments belong to the view and not to the store; without this the columns read in would
    // keep those of the table before.
    std::fill(FColAlignment.begin(), FColAlignment.end(), taLeftJustify);
    Changed();
  }
  return ok;
}

bool TReportListView::ReadIntoStore(const std::function<bool()> &Read) {
  TPaintHold hold(*this);
  const bool ok = Read();
  // The sizes are taken over even when Read fails, because a reader that stops early leaves in the
  // store what it had read so far.
  SetNrOfRows(FRLData->NrOfRows());
  SetNrOfColumns(FRLData->NrOfColumns());
  return ok;
}

bool TReportListView::ReadFromXMLStream(QIODevice &InStream, const QString &DataID) {
  return ReadIntoStore([&] { return FRLData->ReadFromXMLStream(InStream, DataID); });
}

bool TReportListView::ReadFromOpenXMLFile(TTextFile &InFile, const QString &DataID) {
  return ReadIntoStore([&] { return FRLData->ReadFromOpenXMLFile(InFile, DataID); });
}

bool TReportListView::LoadFromXMLFile(const QString &FName, const QString &DataID) {
  return ReadIntoStore([&] { return FRLData->LoadFromXMLFile(FName, DataID); });
}
