// TReportListView: construction, copying, layout properties, grid geometry and column widths.
#include "controls/reportlistview.h"

#include "foundation/assignment.h"
#include "foundation/colors.h"
#include "foundation/systemcolors.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>

#include <numeric>

namespace {

// Builds a table control on a Qt scroll area and keeps three coordinate systems in step: data
// cells of the store, grid cells that also count the visible header rows, and pixels. A typical
// setter changes the store or a field, clamps the scroll position, updates the scroll bars, then
// paints and raises an event. Scrolling by the user runs the other way, from the bar values back
// to the top row and left column. The per-column arrays are indexed by column number, so they must
// be resized whenever the store's column count changes.
constexpr TColor clWhite = 0xFFFFFF, clBlack = 0, clNavy = 0x800000, clSilver = 0xC0C0C0,
                 clRed = 0x0000FF, clBtnFace = ColorToRGB(VclColors::clBtnFace);

}  // namespace

TReportListView::TReportListView(QWidget *owner) : QAbstractScrollArea(owner) {
  try {
    FRLData = new TRLData(this);
  } catch (const std::bad_alloc &) {
    RaiseComponentError<EQKTRepListError>(
        this, QStringLiteral("failed to initialize table editor (out of memory)"));
  }
  // Colours carry red in the lowest byte, so 0x94BAED is red 0xED, green 0xBA, blue 0x94. The four
  // column and row-and-column selection colours are not listed and keep the zero of FColors, which
  // is black.
  const std::pair<TRLColor, TColor> colors[] = {
      {rlcText, 0x002000},        {rlcBkgdNormal, clWhite},    {rlcBkgdShaded, 0xF0EFE8},
      {rlcHigh, 0xCC9966},        {rlcHighText, clWhite},      {rlcSelectedRow, 0x94BAED},
      {rlcSelectedRowText, clNavy}, {rlcDisabledText, clSilver}, {rlcDisabledBkgd, 0xF0F0F0},
      {rlcCommonHd, clBtnFace},   {rlcColumnHd, clBtnFace},    {rlcCommonHdText, clBlack},
      {rlcColumnHdText, clBlack}, {rlcEmptyMsg, clBlack},      {rlcInterRowIndicator, clRed}};
  for (const auto &[which, value] : colors) FColors[which] = value;
  FRLData->SetNrOfColumns(5);
  FRLData->SetNrOfRows(4);
  FRLData->SetFeedbackScale(5 * 4);
  // Needs the column count set above, because it sizes the arrays that the column getters and
  // setters index.
  ResetColumnSettings();
  ConnectData();
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(true);
  FTopGridRow = FCurRow = CountHeadRows();
  // Painting is suppressed from the field's initial value until here, so nothing is rendered from
  // a half-built grid.
  FSuppressPaint = false;
  UpdateScrollBars();
}

TReportListView::~TReportListView() = default;

// Forwards the store's events with the grid as sender. The lambdas read the grid's handlers when
// an event fires, so a handler assigned or replaced later takes effect without connecting again.
void TReportListView::ConnectData() {
  FRLData->Strings.OnChange = [this](QObject *) {
    Changed();
    Paint();
  };
  FRLData->OnPercentDone = [this](QObject *, int percent) {
    if (OnPercentDone) OnPercentDone(this, percent);
  };
  FRLData->Strings.OnBeforeSortExchange = [this](QObject *, const QString &in, QString &out) {
    if (OnBeforeSortExchange) OnBeforeSortExchange(this, in, out);
  };
  FRLData->OnBeforeHTMLExport = [this](QObject *, QString &text, int col, int row) {
    if (OnBeforeHTMLExport) OnBeforeHTMLExport(this, text, col, row);
  };
}

void TReportListView::ResetColumnSettings() {
  const auto n = size_t(NrOfColumns());
  FColAlignment.assign(n, taLeftJustify);
  FColumnEditable.assign(n, false);
  FColOrder.resize(n);
  std::iota(FColOrder.begin(), FColOrder.end(), 0);
  for (int c = 1; c <= NrOfColumns(); ++c) FRLData->SetColumnMasked(c, false);
  // Counts at least one column even when the store has none. Only added entries get the default;
  // widths already present are kept.
  FGridColWidths.resize(size_t(GridColCount()), FDefaultColWidth);
}

void TReportListView::Changed() {
  // Calling an empty std::function throws, hence the test before each event is raised.
  if (OnChange) OnChange(this);
}

void TReportListView::ChangedSetup() {
  if (OnChangeSetup) OnChangeSetup(this);
}

void TReportListView::ChangedSelection() {
  if (OnSelectedChange) OnSelectedChange(this);
}

void TReportListView::Assign(const QObject *Source) {
  const TReportListView &s = AssignSourceAs<TReportListView>(Source);
  // Tested after the type check, so assigning a grid to itself is a no-op.
  if (&s == this) return;
  FAutoAdvance = s.FAutoAdvance;
  FLastMousePosX = s.FLastMousePosX;
  FLastMousePosY = s.FLastMousePosY;
  OnChange = s.OnChange;
  OnChangeSetup = s.OnChangeSetup;
  OnSelectedChange = s.OnSelectedChange;
  OnCheckedChange = s.OnCheckedChange;
  OnBeforeCheckedChange = s.OnBeforeCheckedChange;
  OnGetEditText = s.OnGetEditText;
  OnSetEditText = s.OnSetEditText;
  OnRequestEditFormat = s.OnRequestEditFormat;
  OnPercentDone = s.OnPercentDone;
  OnBeforeRenderCell = s.OnBeforeRenderCell;
  OnBeforeSortExchange = s.OnBeforeSortExchange;
  OnBeforeHTMLExport = s.OnBeforeHTMLExport;
  OnBeforeFilter = s.OnBeforeFilter;
  OnMouseWheelDown = s.OnMouseWheelDown;
  OnMouseWheelUp = s.OnMouseWheelUp;
  FSelectAnchor = s.FSelectAnchor;
  FRowSelectMode = s.FRowSelectMode;
  FNoCurrentRow = s.FNoCurrentRow;
  FSortEnabled = s.FSortEnabled;
  FEnabled = s.FEnabled;
  for (const TRLColor c : {rlcSelectedRow, rlcSelectedRowText, rlcSelectedCol, rlcSelectedColText,
                           rlcSelectedBoth, rlcSelectedBothText, rlcHigh, rlcHighText, rlcText,
                           rlcBkgdNormal, rlcBkgdShaded, rlcCommonHd, rlcCommonHdText,
                           rlcColumnHd, rlcColumnHdText, rlcInterRowIndicator})
    FColors[c] = s.FColors[c];
  FHiLgtBold = s.FHiLgtBold;
  FHiLgtRow = s.FHiLgtRow;
  FHiLgtColumn = s.FHiLgtColumn;
  FRowColPattern = s.FRowColPattern;
  FHeaderAlignment = s.FHeaderAlignment;
  FComHdVis = s.FComHdVis;
  FColHdVis = s.FColHdVis;
  FShowEmptyCBx = s.FShowEmptyCBx;
  FInterRowIndi = s.FInterRowIndi;
  FInterRowWidth = s.FInterRowWidth;
  FFixedColOne = s.FFixedColOne;
  try {
    FRLData->Assign(s.FRLData);
  } catch (const EQKTRLDataError &) {
    RaiseComponentError<EQKTRepListError>(this, MsgNotEnoughMemory);
  }
  FColAlignment = s.FColAlignment;
  FColumnEditable = s.FColumnEditable;
  FColOrder = s.FColOrder;
  // The widths of the source are not taken over: this grid keeps its own, and columns beyond its
  // former count get its default width.
  FGridColWidths.resize(size_t(GridColCount()), FDefaultColWidth);
  // Copied before Paint below, so a source with suppressed painting leaves this grid unpainted as
  // well.
  FSuppressPaint = s.FSuppressPaint;
  QWidget::setEnabled(FEnabled);
  // The row count and the header flags may both have changed, so the old top and current rows can
  // lie outside the new grid.
  ApplyRowLayout();
  Paint();
}

void TReportListView::AssignTo(QObject *Dest) const {
  AssignDestAs<TReportListView>(Dest).Assign(this);
}

// Brings top and current row back into the data rows after the row or header count changed. With
// one header row and 4 data rows both end up in 1..4. An empty list still has one placeholder grid
// row, so both rest on the first row below the headers.
void TReportListView::ApplyRowLayout() {
  const int h = CountHeadRows();
  FTopGridRow = std::clamp(FTopGridRow, h, std::max(h, NrOfRows() + h - 1));
  FCurRow = std::clamp(FCurRow, h, GridRowCount() - 1);
  UpdateScrollBars();
}

void TReportListView::SetNrOfRows(int Value) {
  // The editor belongs to a cell that may be gone afterwards, so it is closed first and its text
  // dropped.
  HideEditor(false);
  FRLData->SetNrOfRows(Value);
  FCurRow = CountHeadRows();
  // The first row becomes the current one only as a position; it does not count as chosen until
  // SetCurrentGridRow or another selection clears this flag.
  FNoCurrentRow = true;
  ApplyRowLayout();
  Paint();
  ChangedSetup();
}

void TReportListView::SetNrOfColumns(int Value) {
  HideEditor(false);
  // Read before the arrays change, so that added columns take the width of the last existing
  // column instead of the default.
  const int lastWidth = FGridColWidths.empty() ? FDefaultColWidth : FGridColWidths.back();
  try {
    FRLData->SetNrOfColumns(Value);
  } catch (const EQKTRLDataError &) {
    RaiseComponentError<EQKTRepListError>(this, MsgNotEnoughMemory);
  }
  const auto n = size_t(NrOfColumns());
  FColAlignment.resize(n, taLeftJustify);
  FColumnEditable.resize(n, false);
  FColOrder.resize(n);
  // Any custom column order is lost here: after columns are removed, an old entry could point past
  // the end of the arrays.
  std::iota(FColOrder.begin(), FColOrder.end(), 0);
  FGridColWidths.resize(size_t(GridColCount()), lastWidth);
  FLeftCol = std::min(FLeftCol, GridColCount() - 1);
  SetTopRow(0);
  Paint();
  ChangedSetup();
}

void TReportListView::SetCommonHeader(const QString &Value) {
  if (Value == CommonHeader()) return;
  FRLData->SetCommonHeader(Value);
  Changed();
  Paint();
}

void TReportListView::SetCommonHeaderAlignment(TAlignment Value) {
  if (Value == FHeaderAlignment) return;
  FHeaderAlignment = Value;
  Changed();
  Paint();
}

// Field is one of the two flags CountHeadRows adds up, so setting it renumbers the grid rows of
// all data. Top and current row move by the same step to stay on their data rows: with a second
// header row, data row 3 goes from grid row 3 to 4.
void TReportListView::SetHeaderVisible(bool &Field, bool Value) {
  if (Value == Field) return;
  const int shift = Value ? 1 : -1;
  Field = Value;
  FTopGridRow += shift;
  FCurRow += shift;
  ApplyRowLayout();
  Changed();
  Paint();
}

void TReportListView::SetCommonHeaderVisible(bool Value) {
  SetHeaderVisible(FComHdVis, Value);
}

void TReportListView::SetColumnHeadersVisible(bool Value) {
  SetHeaderVisible(FColHdVis, Value);
}

void TReportListView::SetCommonHeaderHeight(int Value) {
  FComHdHgt = std::clamp(Value, 8, 127);
  // Header height takes room from the data rows, which changes the number of visible rows and with
  // it the vertical range.
  UpdateScrollBars();
  Changed();
  Paint();
}

void TReportListView::SetColumnHeadersHeight(int Value) {
  FColHdHgt = std::clamp(Value, 8, 127);
  UpdateScrollBars();
  Changed();
  Paint();
}

void TReportListView::SetDefaultColWidth(int Value) {
  FDefaultColWidth = std::max(0, Value);
  // Overwrites widths set one by one, too. A stretched column stays registered and fills the width
  // again at the next resize.
  std::fill(FGridColWidths.begin(), FGridColWidths.end(), FDefaultColWidth);
  UpdateScrollBars();
  Paint();
  ChangedSetup();
}

void TReportListView::SetDefaultRowHeight(int Value) {
  FDefaultRowHeight = std::max(1, Value);
  UpdateScrollBars();
  Paint();
  ChangedSetup();
}

void TReportListView::SetFixedFirstColumn(bool Value) {
  FFixedColOne = Value;
  // FLeftCol is the first scrolling column, so it must not name the fixed column 0, which CellRect
  // places separately.
  FLeftCol = std::max(FLeftCol, FixedCols());
  UpdateScrollBars();
  Changed();
  Paint();
}

void TReportListView::SetEmptyMessage(const QString &Value) {
  if (Value == FEmptyMsg) return;
  FEmptyMsg = Value;
  Paint();
  ChangedSetup();
}

void TReportListView::SetShowEmptyCheckBoxes(bool Value) {
  if (Value == FShowEmptyCBx) return;
  FShowEmptyCBx = Value;
  Paint();
}

void TReportListView::SetCheckMarksReadOnly(bool Value) {
  if (Value == FROCheckMarks) return;
  FROCheckMarks = Value;
  Paint();
}

void TReportListView::SetInterRowIndicatorPos(int Value) {
  if (Value == FInterRowIndi) return;
  FInterRowIndi = Value;
  Paint();
}

void TReportListView::SetColor(TRLColor Which, TColor Value) {
  // Only the colour of the empty message skips an unchanged value; the others repaint and raise
  // OnChangeSetup even then.
  if (Which == rlcEmptyMsg && Value == FColors[Which]) return;
  SetLook(FColors[Which], Value);
}

void TReportListView::SetSuppressPaint(bool Value) {
  const bool was = FSuppressPaint;
  FSuppressPaint = Value;
  // Paint requests made during suppression are not queued; this single paint stands for them.
  // Restoring a saved true paints nothing, so holds can be nested.
  if (was && !Value) Paint();
}

void TReportListView::SetEnabled(bool Value) {
  // Kept apart from Qt's own state, because QWidget::isEnabled also turns false when a parent is
  // disabled.
  FEnabled = Value;
  QWidget::setEnabled(Value);
  Paint();
}

void TReportListView::SetTopRow(int Value) {
  const int h = CountHeadRows();
  // Converts a data row to a grid row and clips it. With 2 header rows and 10 data rows, 3 gives
  // grid row 4, 0 gives 2 and 50 gives 11. The inner max keeps the upper bound from falling below
  // the lower one when there are no rows.
  FTopGridRow = std::clamp(Value + h - 1, h, std::max(h, NrOfRows() + h - 1));
  UpdateScrollBars();
  Paint();
}

void TReportListView::SetLeftCol(int Value) {
  // Clips the 1-based column, then makes it 0-based. With a fixed first column and 5 columns, the
  // value is held to 2..5 and FLeftCol to 1..4.
  FLeftCol = std::clamp(Value, FixedCols() + 1, std::max(FixedCols() + 1, NrOfColumns())) - 1;
  UpdateScrollBars();
  Paint();
}

int TReportListView::VisibleRowCount() const {
  // Counts whole rows only, each with its one-pixel grid line. A 200 pixel viewport with one 20
  // pixel header and 24 pixel rows gives (200 - 21) / 25 = 7.
  return std::max(0, (viewport()->height() - HeaderHeight()) / (FDefaultRowHeight + 1));
}

void TReportListView::UpdateScrollBars() {
  const int h = CountHeadRows();
  QScrollBar *v = verticalScrollBar(), *hz = horizontalScrollBar();
  // Without the blockers, setting a bar would come back through scrollContentsBy, which closes the
  // editor and paints.
  const QSignalBlocker bv(v), bh(hz);
  const int visible = std::max(1, VisibleRowCount());
  // Scrolls in rows, not pixels, and ends where the last page is full: 10 rows with 7 visible give
  // 0..3.
  v->setRange(0, std::max(0, NrOfRows() - visible));
  v->setPageStep(visible);
  v->setValue(FTopGridRow - h);
  hz->setRange(0, std::max(0, GridColCount() - FixedCols() - 1));
  hz->setPageStep(1);
  hz->setValue(FLeftCol - FixedCols());
}

// The pixel deltas are ignored, since the bars count rows and columns. Reads the position back by
// the reverse of the sums in UpdateScrollBars, closes the editor storing its text, and renders
// anew instead of moving the viewport's contents.
void TReportListView::scrollContentsBy(int, int) {
  FTopGridRow = verticalScrollBar()->value() + CountHeadRows();
  FLeftCol = horizontalScrollBar()->value() + FixedCols();
  HideEditor(true);
  Paint();
}

void TReportListView::resizeEvent(QResizeEvent *event) {
  QAbstractScrollArea::resizeEvent(event);
  StretchColumn();
  UpdateScrollBars();
  Paint();
}

int TReportListView::GetColWidths(int Index) const {
  if (Index < 1 || Index > NrOfColumns()) return 0;
  return FGridColWidths[size_t(FColOrder[size_t(Index - 1)])];
}

void TReportListView::SetColWidths(int Index, int Value) {
  if (Index >= 1 && Index <= NrOfColumns()) {
    // An explicit width ends the stretching; otherwise the next resize would overwrite it.
    if (Index == FStretchCol) FStretchCol = 0;
    FGridColWidths[size_t(FColOrder[size_t(Index - 1)])] = std::max(0, Value);
    UpdateScrollBars();
    Paint();
  }
  // Raised for an index out of range as well, although nothing changed.
  ChangedSetup();
}

TAlignment TReportListView::GetColAlignment(int ColNr) const {
  return ColNr >= 1 && ColNr <= NrOfColumns() ? FColAlignment[size_t(ColNr - 1)] : taLeftJustify;
}

void TReportListView::SetColAlignment(int ColNr, TAlignment Value) {
  if (ColNr < 1 || ColNr > NrOfColumns() || FColAlignment[size_t(ColNr - 1)] == Value) return;
  FColAlignment[size_t(ColNr - 1)] = Value;
  Changed();
  Paint();
}

void TReportListView::SetColumnIsPwd(int ColNr, bool Value) {
  if (ColNr < 1 || ColNr > NrOfColumns() || GetColumnIsPwd(ColNr) == Value) return;
  FRLData->SetColumnMasked(ColNr, Value);
  Changed();
  Paint();
}

bool TReportListView::GetColumnEditable(int ColNr) const {
  return ColNr >= 1 && ColNr <= NrOfColumns() && FColumnEditable[size_t(ColNr - 1)];
}

void TReportListView::SetColumnEditable(int ColNr, bool Value) {
  if (ColNr >= 1 && ColNr <= NrOfColumns()) FColumnEditable[size_t(ColNr - 1)] = Value;
}

int TReportListView::GetColOrder(int ColNr) const {
  return ColNr >= 1 && ColNr <= NrOfColumns() ? FColOrder[size_t(ColNr - 1)] + 1 : 0;
}

// Takes 1-based columns and stores them 0-based, so {2, 1, 3} becomes {1, 0, 2}. A list of the
// wrong length changes nothing, whereas an entry out of range only leaves its own position as it
// was.
bool TReportListView::SetColumnOrder(const TIntArray &ColList) {
  if (int(ColList.size()) != NrOfColumns()) return false;
  bool ok = true;
  for (size_t i = 0; i < ColList.size(); ++i) {
    if (ColList[i] >= 1 && ColList[i] <= NrOfColumns())
      FColOrder[i] = ColList[i] - 1;
    else
      ok = false;
  }
  return ok;
}

int TReportListView::DataColOfGrid(int g) const {
  // Yields 0 for the placeholder column of a grid without columns, so callers can tell it from a
  // real data column.
  return g >= 0 && g < int(FColOrder.size()) ? FColOrder[size_t(g)] + 1 : 0;
}

int TReportListView::RowHeight(int gridRow) const {
  // Grid row 0 is the common header if that is shown, otherwise the column headers; the column
  // headers move to row 1 only when both are visible.
  if (gridRow == 0 && CountHeadRows() > 0) return FComHdVis ? FComHdHgt : FColHdHgt;
  if (gridRow == 1 && CountHeadRows() == 2) return FColHdHgt;
  return FDefaultRowHeight;
}

int TReportListView::HeaderHeight() const {
  int y = 0;
  for (int i = 0; i < CountHeadRows(); ++i) y += RowHeight(i) + 1;
  return y;
}

QRect TReportListView::CellRect(int g, int gridRow) const {
  if (g < 0 || g >= GridColCount() || gridRow < 0 || gridRow >= GridRowCount()) return {};
  const int h = CountHeadRows();
  int x = 0;
  if (g >= FixedCols()) {
    // Columns scrolled off to the left have no rectangle; a fixed column skips this block and
    // stays at x 0.
    if (g < FLeftCol) return {};
    for (int i = 0; i < FixedCols(); ++i) x += FGridColWidths[size_t(i)] + 1;
    for (int i = FLeftCol; i < g; ++i) x += FGridColWidths[size_t(i)] + 1;
  }
  int y = 0;
  if (gridRow < h) {
    for (int i = 0; i < gridRow; ++i) y += RowHeight(i) + 1;
  } else {
    if (gridRow < FTopGridRow) return {};
    // With a 21 pixel header area, 24 pixel rows and top grid row 3, grid row 5 starts at 21 + 2 *
    // 25 = 71.
    y = HeaderHeight() + (gridRow - FTopGridRow) * (FDefaultRowHeight + 1);
  }
  // Only a cell that starts outside the viewport is empty; one cut off at the right or bottom edge
  // keeps its full size.
  if (x >= viewport()->width() || y >= viewport()->height()) return {};
  return QRect(x, y, FGridColWidths[size_t(g)], RowHeight(gridRow));
}

void TReportListView::MouseToCell(int X, int Y, int &g, int &gridRow) const {
  // Column and row are found independently, so one can stay -1 while the other is valid, as to the
  // right of the last column.
  g = gridRow = -1;
  if (X < 0 || Y < 0) return;
  const int h = CountHeadRows();
  if (Y < HeaderHeight()) {
    for (int i = 0, y = 0; i < h; y += RowHeight(i) + 1, ++i)
      if (Y < y + RowHeight(i) + 1) {
        gridRow = i;
        break;
      }
  } else {
    // Reverses the row sum in CellRect: with the same figures, Y 71 gives 3 + 50 / 25 = 5. The
    // grid line below a row counts as part of that row.
    const int r = FTopGridRow + (Y - HeaderHeight()) / (FDefaultRowHeight + 1);
    if (r < GridRowCount()) gridRow = r;
  }
  int x = 0;
  // Adds up x across calls, so it must be called from left to right, first the fixed column and
  // then the scrolled ones from FLeftCol.
  const auto test = [&](int i) {
    x += FGridColWidths[size_t(i)] + 1;
    if (X < x) g = i;
    return g >= 0;
  };
  for (int i = 0; i < FixedCols(); ++i)
    if (test(i)) return;
  for (int i = FLeftCol; i < GridColCount(); ++i)
    if (test(i)) return;
}

QPoint TReportListView::MouseCell(int X, int Y) const {
  int g = 0, gr = 0;
  MouseToCell(X, Y, g, gr);
  if (g < 0 || gr < 0) return {0, 0};
  const int h = CountHeadRows();
  int row = DataRowOfGrid(gr);
  // Header rows need their own codes: with both shown, the plain conversion would give -1 for the
  // common header and 0 for the column headers, which mean something else to the caller.
  if (gr < h) row = (FComHdVis && gr == 0) ? -2 : -1;
  return {g + 1, row};
}

void TReportListView::SetCurrentGridRow(int Row) {
  FCurRow = std::clamp(Row, CountHeadRows(), GridRowCount() - 1);
  // From here on the row counts as chosen. Nothing is painted, so the caller has to do that.
  FNoCurrentRow = false;
}

int TReportListView::DetermineMaxColWidth(int ColNr, bool IncludeHeader) {
  if (ColNr < 1 || ColNr > NrOfColumns()) return 10;
  const bool mark = ColumnCheckMode(ColNr) != cmNone;
  // Runs OnBeforeRenderCell as for drawing, so text and font style changed by the handler are
  // measured as shown. The colours are dummies and are dropped.
  const auto measure = [&](QString text, int row) {
    TColor pen = 0, brush = 0, fontColor = 0;
    TFontStyles style = (font().bold() ? fsBold : 0) | (font().italic() ? fsItalic : 0);
    if (OnBeforeRenderCell) OnBeforeRenderCell(this, ColNr, row, pen, brush, fontColor, style, text);
    QFont f = font();
    f.setBold(style & fsBold);
    f.setItalic(style & fsItalic);
    return QFontMetrics(f).horizontalAdvance(text);
  };
  int w = 0;
  for (int r = 1; r <= NrOfRows(); ++r)
    w = std::max(w, measure(FRLData->Strings.GetString(ColNr, r), r) + (mark ? 16 : 0));
  if (IncludeHeader)
    w = std::max(w, measure(Header(ColNr), NrOfRows() + 1) + (ColNr == LastSortColumn() ? 13 : 0));
  // Adds 10 pixels for the margins: a widest text of 50 in a check mark column gives 50 + 16 + 10
  // = 76.
  return w + 10;
}

void TReportListView::AutoColWidth(int ColNr, bool IncludeHeader, int Addon) {
  SetColWidths(ColNr, std::max(4, DetermineMaxColWidth(ColNr, IncludeHeader) + Addon));
}

void TReportListView::AutoColWidth(int ColNr, bool IncludeHeader, int Addon, int MaxWidth) {
  SetColWidths(ColNr,
               std::min(MaxWidth, std::max(4, DetermineMaxColWidth(ColNr, IncludeHeader) + Addon)));
}

void TReportListView::FitAllColWidths(int ExpandColumn, bool IncludeHeader, int Addon,
                                      int MaxWidth, int RightMargin) {
  const bool saved = FSuppressPaint;
  FSuppressPaint = true;
  for (int c = 1; c <= NrOfColumns(); ++c)
    if (c != ExpandColumn) AutoColWidth(c, IncludeHeader, Addon, MaxWidth);
  // Must come last, since the expanding column gets what the other columns leave. An ExpandColumn
  // of 0 sizes every column by its content and stretches none.
  ExpandColWidth(ExpandColumn, RightMargin);
  SetSuppressPaint(saved);
}

void TReportListView::ExpandColWidth(int ColIx, int RightMargin) {
  if (ColIx >= 1 && ColIx <= NrOfColumns()) {
    FStretchCol = ColIx;
    FStretchMargin = RightMargin;
    // Writes the width directly; going through SetColWidths would clear FStretchCol again.
    StretchColumn();
    UpdateScrollBars();
    Paint();
  }
  ChangedSetup();
}

int TReportListView::WidthShowingColumns() const {
  int cells = 0;
  for (int c = 1; c <= NrOfColumns(); ++c) cells += ColWidths(c) + 1;
  // Room for the vertical scroll bar is included whether or not it is showing.
  return cells + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
}

int TReportListView::WidthShowingHeading(int StretchCol, int RightMargin) const {
  const QFontMetrics fm(font());
  const int heading = fm.horizontalAdvance(Header(StretchCol));
  // Swaps the column's present width for what its heading needs, with 10 for margins and 13 for
  // the sort mark even when unsorted. A total of 215 with a 64 pixel column, a 50 pixel heading
  // and margin 4 gives 228.
  const int columns = WidthShowingColumns() - ColWidths(StretchCol) + heading + 10 + 13 + RightMargin;
  if (!CommonHeaderVisible()) return columns;
  return std::max(columns, fm.horizontalAdvance(CommonHeader()) + 10 + 2 * frameWidth() +
                               verticalScrollBar()->sizeHint().width());
}

void TReportListView::StretchColumn() {
  // Covers both no stretched column (0) and a remembered one that no longer exists because the
  // column count shrank.
  if (FStretchCol < 1 || FStretchCol > NrOfColumns()) return;
  const size_t target = size_t(FColOrder[size_t(FStretchCol - 1)]);
  int others = 0;
  for (size_t g = 0; g < FGridColWidths.size(); ++g)
    if (g != target) others += FGridColWidths[g];
  // In a 400 pixel viewport with margin 10 and 128 pixels of other columns, the column gets 262.
  // It never falls below 16, even if the others already fill the view. Scroll bars and painting
  // are left to the callers.
  FGridColWidths[target] = std::max(16, viewport()->width() - FStretchMargin - others);
}
