// TReportListView, the table control of the program: an owner-drawn grid over its own TRLData
// with a spanning header, column headers, row bands, selection and highlight colours, check
// boxes and radio buttons, masked columns, a sort indicator and an empty-list message.
#pragma once

#include "controls/reportlistdata.h"
#include "foundation/fontstyles.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>

#include <memory>

class QLineEdit;
class QDialog;

using TRenderCellEvent =
    std::function<void(QObject *Sender, int ACol, int ARow, TColor &PenColor, TColor &BrushColor,
                       TColor &FontColor, TFontStyles &FontStyles, QString &Text)>;
using TMouseWheelUpDownEvent = std::function<void(QObject *Sender, Qt::KeyboardModifiers Shift,
                                                  QPoint MousePos, bool &Handled)>;
using TGetEditEvent = std::function<void(QObject *Sender, int ACol, int ARow, QString &Value)>;
using TSetEditEvent = std::function<void(QObject *Sender, int ACol, int ARow, const QString &Value)>;
using TSelectCellEvent = std::function<void(QObject *Sender, int ACol, int ARow, bool &CanSelect)>;
using TDrawCellEvent = std::function<void(QObject *Sender, int ACol, int ARow, QRect Rect)>;

// A text too wide for its room: its first u characters and "..." (right-aligned: the first
// character, "..." and the last u), u = max(1, round(Room / TextWidth * length - KeepLess)).
QString ShortenToColumn(const QString &S, int Room, int TextWidth, bool RightAligned, int KeepLess);

// Grid coordinates: grid column g (0-based) shows data column ColumnOrder(g + 1); data row r is
// grid row r - 1 + CountHeadRows(). Every event's Sender is the grid.
class TReportListView : public QAbstractScrollArea {
  Q_OBJECT
  // Published, so that translating a window translates the header too.
  Q_PROPERTY(QString CommonHeader READ CommonHeader WRITE SetCommonHeader)

 public:
  explicit TReportListView(QWidget *owner = nullptr);
  ~TReportListView() override;

  // The data store, created and freed by the grid.
  TRLData *FRLData;

  TNotifyEvent OnChange, OnChangeSetup, OnSelectedChange, OnClick, OnDblClick;
  TCheckStateChangeEvent OnCheckedChange, OnBeforeCheckedChange;
  TBeforeFilterEvent OnBeforeFilter;
  TRequestEditFormatEvent OnRequestEditFormat;
  TRenderCellEvent OnBeforeRenderCell;
  TCursorKeyActionEvent OnCursorKeyAction;
  TReadCellEvent OnReadCell;
  TBeforeSortExchgEvent OnBeforeSortExchange;
  TBeforeHTMLExportEvent OnBeforeHTMLExport;
  TMouseWheelUpDownEvent OnMouseWheelDown, OnMouseWheelUp;
  TGetEditEvent OnGetEditText;
  TSetEditEvent OnSetEditText;
  TSelectCellEvent OnSelectCell;
  TDrawCellEvent OnDrawCell;
  TOnPercentDoneEvent OnPercentDone;

  void Changed();
  void ChangedSetup();
  void ChangedSelection();

  // Copies settings, handlers, data and column settings of another grid (std::invalid_argument
  // for any other source).
  void Assign(const QObject *Source);
  void AssignTo(QObject *Dest) const;

  // --- layout and look (reportlistview.cpp) ---
  int NrOfColumns() const { return FRLData->NrOfColumns(); }
  void SetNrOfColumns(int Value);
  int NrOfRows() const { return FRLData->NrOfRows(); }
  void SetNrOfRows(int Value);
  int CountHeadRows() const { return (FComHdVis ? 1 : 0) + (FColHdVis ? 1 : 0); }
  QString CommonHeader() const { return FRLData->CommonHeader(); }
  void SetCommonHeader(const QString &Value);
  TAlignment CommonHeaderAlignment() const { return FHeaderAlignment; }
  void SetCommonHeaderAlignment(TAlignment Value);
  bool CommonHeaderVisible() const { return FComHdVis; }
  void SetCommonHeaderVisible(bool Value);
  bool ColumnHeadersVisible() const { return FColHdVis; }
  void SetColumnHeadersVisible(bool Value);
  int CommonHeaderHeight() const { return FComHdHgt; }
  void SetCommonHeaderHeight(int Value);
  int ColumnHeadersHeight() const { return FColHdHgt; }
  void SetColumnHeadersHeight(int Value);
  int DefaultColWidth() const { return FDefaultColWidth; }
  void SetDefaultColWidth(int Value);
  int DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(int Value);
  bool FixedFirstColumn() const { return FFixedColOne; }
  void SetFixedFirstColumn(bool Value);
  QString EmptyMessage() const { return FEmptyMsg; }
  void SetEmptyMessage(const QString &Value);
  // The lines of the empty message as shown: "|" breaks a line, and a line wider than the
  // list wraps between words.
  QStringList EmptyMessageLines() const;
  bool ShowEmptyCheckBoxes() const { return FShowEmptyCBx; }
  void SetShowEmptyCheckBoxes(bool Value);
  bool CheckMarksReadOnly() const { return FROCheckMarks; }
  void SetCheckMarksReadOnly(bool Value);
  int InterRowIndicatorPos() const { return FInterRowIndi; }
  void SetInterRowIndicatorPos(int Value);
  int RowColPattern() const { return FRowColPattern; }
  void SetRowColPattern(int Value) { SetLook(FRowColPattern, Value); }
  bool HighLightBold() const { return FHiLgtBold; }
  void SetHighLightBold(bool Value) { SetLook(FHiLgtBold, Value); }
  int HighLightRow() const { return FHiLgtRow; }
  void SetHighLightRow(int Value) { SetLook(FHiLgtRow, Value); }
  int HighLightColumn() const { return FHiLgtColumn; }
  void SetHighLightColumn(int Value) { SetLook(FHiLgtColumn, Value); }
  int InterRowIndicatorWidth() const { return FInterRowWidth; }
  void SetInterRowIndicatorWidth(int Value) { SetLook(FInterRowWidth, Value); }

  // The colours of the look; every setter repaints and calls OnChangeSetup.
  enum TRLColor : int {
    rlcText, rlcBkgdNormal, rlcBkgdShaded, rlcHigh, rlcHighText, rlcSelectedRow,
    rlcSelectedRowText, rlcSelectedCol, rlcSelectedColText, rlcSelectedBoth,
    rlcSelectedBothText, rlcDisabledText, rlcDisabledBkgd, rlcCommonHd, rlcColumnHd,
    rlcCommonHdText, rlcColumnHdText, rlcEmptyMsg, rlcInterRowIndicator, rlcCount
  };
  TColor Color(TRLColor Which) const { return FColors[Which]; }
  void SetColor(TRLColor Which, TColor Value);
  TColor ColorText() const { return Color(rlcText); }
  void SetColorText(TColor v) { SetColor(rlcText, v); }
  TColor ColorSelectedRow() const { return Color(rlcSelectedRow); }
  void SetColorSelectedRow(TColor v) { SetColor(rlcSelectedRow, v); }
  TColor ColorHigh() const { return Color(rlcHigh); }
  void SetColorHigh(TColor v) { SetColor(rlcHigh, v); }

  bool SuppressPaint() const { return FSuppressPaint; }
  // Clearing it after it was set paints at once.
  void SetSuppressPaint(bool Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);

  // First visible data row; writing clips to 1..NrOfRows.
  int TopRow() const { return FTopGridRow - CountHeadRows() + 1; }
  void SetTopRow(int Value);
  int LeftCol() const { return FLeftCol + 1; }
  void SetLeftCol(int Value);
  int VisibleRowCount() const;

  // Widths of data columns 1..NrOfColumns (through the column order); OnChangeSetup.
  int ColWidths(int Index) const { return GetColWidths(Index); }
  int GetColWidths(int Index) const;
  void SetColWidths(int Index, int Value);
  TAlignment ColumnAlignment(int ColNr) const { return GetColAlignment(ColNr); }
  TAlignment GetColAlignment(int ColNr) const;
  void SetColAlignment(int ColNr, TAlignment Value);
  bool ColumnIsPwd(int ColNr) const { return GetColumnIsPwd(ColNr); }
  bool GetColumnIsPwd(int ColNr) const { return FRLData->ColumnMasked(ColNr); }
  void SetColumnIsPwd(int ColNr, bool Value);
  bool ColumnEditable(int ColNr) const { return GetColumnEditable(ColNr); }
  bool GetColumnEditable(int ColNr) const;
  void SetColumnEditable(int ColNr, bool Value);
  int ColumnOrder(int ColNr) const { return GetColOrder(ColNr); }
  int GetColOrder(int ColNr) const;
  // Exactly NrOfColumns entries; false (entries out of range skipped) otherwise.
  bool SetColumnOrder(const TIntArray &ColList);

  int DetermineMaxColWidth(int ColNr, bool IncludeHeader);
  void AutoColWidth(int ColNr, bool IncludeHeader, int Addon);
  void AutoColWidth(int ColNr, bool IncludeHeader, int Addon, int MaxWidth);
  void FitAllColWidths(int ExpandColumn, bool IncludeHeader, int Addon, int MaxWidth,
                       int RightMargin);
  // The column keeps filling the width on later resizes until it is sized itself.
  void ExpandColWidth(int ColIx, int RightMargin);
  // The list's width that shows every column whole at its width now, frame and scroll bar
  // included.
  int WidthShowingColumns() const;
  // The list's width at which column StretchCol, filling what the other columns leave but
  // RightMargin, shows its heading whole (cell margins and the sort mark included), and the
  // common header too when it is shown.
  int WidthShowingHeading(int StretchCol, int RightMargin) const;

  // Renders the whole control into its picture and shows it (nothing while suppressed).
  void Paint();
  // The last rendered picture, for tests and screenshots.
  const QImage &Picture() const { return FPicture; }

  // Grid geometry: the rectangle of grid cell (g, gridRow), empty when not visible; the grid
  // cell under a pixel (-1 outside the cells).
  QRect CellRect(int g, int gridRow) const;
  void MouseToCell(int X, int Y, int &g, int &gridRow) const;
  // (grid column + 1, data row); 0 outside; row -2 on the common header, -1 on the column
  // headers.
  QPoint MouseCell(int X, int Y) const;
  // The current cell in grid coordinates (goRowSelect: the row counts).
  int CurrentGridRow() const { return FCurRow; }
  void SetCurrentGridRow(int Row);

  // --- data through the grid (reportlistcells.cpp) ---
  QString Elem(int ACol, int ARow) const { return GetElem(ACol, ARow); }
  QString GetElem(int ACol, int ARow) const;
  void SetElem(int ACol, int ARow, const QString &Value) { FRLData->SetElem(ACol, ARow, Value); }
  bool ElemChecked(int ACol, int ARow) const { return GetElemChecked(ACol, ARow); }
  bool GetElemChecked(int ACol, int ARow) const;
  void SetElemChecked(int ACol, int ARow, bool Value);
  double AsNumber(int ACol, int ARow) const { return GetAsNumber(ACol, ARow); }
  double GetAsNumber(int ACol, int ARow) const;
  QString DefaultValue(int ACol, int ARow) const { return FRLData->DefaultValue(ACol, ARow); }
  QString Header(int ColNr) const { return FRLData->Header(ColNr); }
  void SetColName(int ColNr, const QString &Value);
  QString ColumnFormat(int ColNr) const { return FRLData->ColumnFormat(ColNr); }
  void SetColumnFormat(int ColNr, const QString &Value);
  bool IsCheckedColumn(int ColNr) const { return FRLData->IsCheckedColumn(ColNr); }
  void SetCheckedCol(int ColNr, bool Value);
  TCheckMode ColumnCheckMode(int ColNr) const { return FRLData->ColumnCheckMode(ColNr); }
  void SetColCheckMode(int ColNr, TCheckMode Value);
  QString Comment() const { return FRLData->Comment(); }
  void SetComment(const QString &Value) { FRLData->SetComment(Value); }
  QString DataID() const { return FRLData->DataID(); }
  void SetDataID(const QString &Value) { FRLData->SetDataID(Value); }
  int ColumnIndex(const QString &Head, bool PartialMatch) const {
    return FRLData->ColumnIndex(Head, PartialMatch);
  }
  // Enabled rows only.
  int CountCheckedElemsInCol(int Column) const { return FRLData->CountMarks(Column, true); }
  int CountCheckedElemsInRow(int Row) const { return FRLData->CountCheckedElemsInRow(Row); }
  int FirstCheckedElemInCol(int ColNr) const { return FRLData->FirstCheckedElemInCol(ColNr); }
  int FirstCheckedElemInRow(int RowNr) const { return FRLData->FirstCheckedElemInRow(RowNr); }
  void SetAllCheckmarksOfCol(int Column, bool Checked, bool AffectEnabledRowsOnly = false);
  void InvertAllCheckmarksOfCol(int Column, bool AffectEnabledRowsOnly = false);
  int LastSortColumn() const { return FRLData->LastSortColumn(); }
  int LastSortColumnSec() const { return FRLData->LastSortColumnSec(); }
  bool LastSortOrder() const { return FRLData->LastSortOrder(); }
  bool LastSortOrderSec() const { return FRLData->LastSortOrderSec(); }
  int SecondarySortColumn() const { return LastSortColumnSec(); }
  void SetSecondarySortColumn(int Value);

  int AddRow();
  int InsertRow(int r);
  int InsertColumn(int c);
  void RemoveRow(int r);
  void RemoveColumn(int c);
  void RemoveEmptyRows();
  void Fill(const QString &s);
  void Clear();

  void CopyToClipBoard(int LeftCol, int TopRow, int RightCol, int BottomRow, bool AddHeader,
                       bool UseTabs) const {
    FRLData->CopyToClipBoard(LeftCol, TopRow, RightCol, BottomRow, AddHeader, UseTabs);
  }
  void CopyToClipBoard(int LeftCol, int TopRow, int RightCol, int BottomRow, bool AddHeader,
                       const QString &Separator) const {
    FRLData->CopyToClipBoard(LeftCol, TopRow, RightCol, BottomRow, AddHeader, Separator);
  }

  // Files: the store's, with the display adjusted around them.
  int ImportCSV(const QString &FName, TCSVDelimiters Delimiter, bool IncludeColHeaders);
  int LoadLinesFromFile(int Column, int FirstRow, const QString &FName);
  bool ReadFromXMLString(const QString &InString, const QString &DataID);
  bool ReadFromXMLStream(QIODevice &InStream, const QString &DataID);
  bool ReadFromOpenXMLFile(TTextFile &InFile, const QString &DataID);
  bool LoadFromXMLFile(const QString &FName, const QString &DataID);
  const TReadFailure &LastReadFailure() const { return FRLData->LastReadFailure(); }
  int ExportCSV(const QString &FName, TCSVDelimiters Delimiter, bool IncludeColHeaders,
                bool IncludeCommonHeader, int FirstCol, int FirstRow, int LastCol, int LastRow) {
    return FRLData->ExportCSV(FName, Delimiter, IncludeColHeaders, IncludeCommonHeader, FirstCol,
                              FirstRow, LastCol, LastRow);
  }
  bool WriteToOpenXMLFile(QIODevice &OutFile, bool CreateHeader, const QString &DataID) {
    return FRLData->WriteToOpenXMLFile(OutFile, CreateHeader, DataID);
  }
  bool WriteToXMLStream(QIODevice &OutStream, bool CreateHeader, const QString &DataID) {
    return FRLData->WriteToXMLStream(OutStream, CreateHeader, DataID);
  }
  bool SaveAsXMLFile(const QString &FName, const QString &DataID) {
    return FRLData->SaveAsXMLFile(FName, DataID);
  }
  bool ExportHTMLTable(const QString &FName, int LoC, int LoR, int HiC, int HiR,
                       const TIntArray &ColumnSelection, int Border, int CellSpacing,
                       int CellPadding, bool IncludeHeader, const QString &HeadClass,
                       const QString &CellClass, const QString &TableClass) {
    return FRLData->ExportHTMLTable(FName, LoC, LoR, HiC, HiR, ColumnSelection, Border,
                                    CellSpacing, CellPadding, IncludeHeader, HeadClass, CellClass,
                                    TableClass);
  }

  // --- interaction (reportlistinput.cpp) ---
  int RowSelectMode() const { return FRowSelectMode; }
  void SetRowSelectMode(int Value);
  bool UseCtrlForMultiSel() const { return FCtrlForMultiSel; }
  void SetUseCtrlForMultiSel(bool Value) { FCtrlForMultiSel = Value; }
  bool SortEnabled() const { return FSortEnabled; }
  void SetSortEnabled(bool Value) { FSortEnabled = Value; }
  bool AutoAdvance() const { return FAutoAdvance; }
  void SetAutoAdvance(bool Value) { FAutoAdvance = Value; }

  bool RowSelected(int r) const { return GetRowSelect(r); }
  bool GetRowSelect(int r) const;
  void SetRowSelect(int r, bool Value);
  bool ColumnSelected(int c) const { return GetColSelect(c); }
  bool GetColSelect(int c) const;
  void SetColSelect(int c, bool Value);
  bool RowEnabled(int r) const { return GetRowEnabled(r); }
  bool GetRowEnabled(int r) const;
  void SetRowEnabled(int r, bool Value);
  void SelectRow(int RowNr);
  void SelectColumn(int ColNr);
  void SelectAllRows();
  void DeselectAllRows();
  void SelectAllColumns();
  void DeselectAllColumns();
  void EnableAllRows();
  void DisableAllRows();
  int FirstSelectedRow() const;
  int FirstSelectedColumn() const;
  int NumSelectedRows() const;
  int NumSelectedColumns() const;
  int NumEnabledRows() const;
  TIntArray GetSelectedRows() const;
  void SetSelectedRows(const TIntArray &SelList);
  void CenterScrollAndSelect(int Row);

  void Sort(int PrimCol, int SecCol, bool Ascending);
  void Sort(int PrimCol, int SecCol, bool AscendPrim, bool AscendSec);
  void UnSort();
  void SortEnabledState(int SortColumn1, int SortColumn2, bool Ascending);
  // EQKTRepListError "FilterAndSort: invalid search expression" when the matcher refuses
  // FilterExp (every row is enabled again then).
  void FilterAndSort(const QString &FilterExp, const TIntArray &FilterColumns, bool IgnoreCase,
                     TFilterMode FilterMode, int SortColumn, bool Ascending);

  void CursorKeyAction(uint16_t Key);

  // The modal row editor (reportlisteditor.cpp); the result is the modal result. Its own form
  // opens at the screen position (PosLeft, PosTop), or where every dialog opens when both are
  // negative.
  int EditRowEntries(int Row, int PosLeft, int PosTop);
  int EditRowEntries(int Row, int PosLeft, int PosTop, const QString &FormCaption,
                     const QString &ButOKCaption, const QString &ButCancelCaption);
  int EditRowEntries(int Row, QDialog *ContainerForm, int PosLeft, int PosTop);
  // The editor form while it is open (nullptr otherwise).
  QDialog *ContainerForm() const { return FContainerForm; }

  // In-place editing of the current cell: open with its text, close storing or dropping it.
  bool EditorMode() const;
  void ShowEditor();
  void HideEditor(bool Store);
  QLineEdit *InplaceEditor() const { return FEditor; }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  // Holds painting while it lives; the caller's setting comes back (and paints) at its end.
  class TPaintHold {
   public:
    explicit TPaintHold(TReportListView &view) : FView(view), FSaved(view.FSuppressPaint) {
      view.FSuppressPaint = true;
    }
    ~TPaintHold() { FView.SetSuppressPaint(FSaved); }
    TPaintHold(const TPaintHold &) = delete;
    TPaintHold &operator=(const TPaintHold &) = delete;

   private:
    TReportListView &FView;
    bool FSaved;
  };

  template <class T>
  void SetLook(T &field, T value) {
    field = value;
    Paint();
    ChangedSetup();
  }
  int GridRowCount() const { return std::max(NrOfRows(), 1) + CountHeadRows(); }
  int GridColCount() const { return std::max(NrOfColumns(), 1); }
  int FixedCols() const { return FFixedColOne ? 1 : 0; }
  int RowHeight(int gridRow) const;
  int HeaderHeight() const;
  int DataColOfGrid(int g) const;
  int DataRowOfGrid(int gridRow) const { return gridRow - CountHeadRows() + 1; }
  void ApplyRowLayout();
  void UpdateScrollBars();
  void ResetColumnSettings();
  void ConnectData();
  int RightEdgeOfHeader() const;
  void DrawDataCell(QPainter &p, int g, int gridRow, QRect R);
  void DrawHeaderCell(QPainter &p, int g, int gridRow, QRect R);
  void DrawCheckBox(QPainter &p, QRect R, TCheckMode mode, bool marked, TColor pen, TColor text);
  void DrawCellText(QPainter &p, const QString &S, QRect T, TAlignment align);
  void PaintEmptyAndIndicator(QPainter &p);
  bool SelectCellAt(int g, int gridRow);
  void ClickCheckMark(int d, int r, int x, QRect R);
  bool CanToggleCheckMark(int d, int r) const;
  void ToggleCheckMark(int d, int r);
  bool ToggleCurrentCheckMark();
  int EnabledGridRow(int Row, int Step) const;
  void SelectEnabledRows();
  void ApplyRowSelection(Qt::KeyboardModifiers mods);
  void HeaderClick(int d);
  bool HeaderDoubleClick(int x, int g, QRect R);
  void SetAllRowBits(uint8_t bit, bool on);
  // SetAllRowBits with painting held, then OnSelectedChange.
  void ChangeAllRows(uint8_t bit, bool on);
  void SetHeaderVisible(bool &Field, bool Value);
  bool ReadIntoStore(const std::function<bool()> &Read);
  bool CellIsEditable(int d, int r) const;
  void StretchColumn();

  bool FAutoAdvance = false;
  int FLastMousePosX = 0, FLastMousePosY = 0;
  std::vector<TAlignment> FColAlignment;
  TAlignment FHeaderAlignment = taCenter;
  QString FEmptyMsg;
  std::vector<bool> FColumnEditable;
  std::vector<int> FColOrder;
  std::vector<int> FGridColWidths;
  int FStretchCol = 0, FStretchMargin = 0;
  bool FComHdVis = false, FColHdVis = true;
  int FComHdHgt = 20, FColHdHgt = 20;
  bool FEnabled = true;
  int FSelectAnchor = 1;
  int FRowSelectMode = 1;
  bool FCtrlForMultiSel = true;
  bool FSortEnabled = true;
  bool FShowEmptyCBx = true;
  bool FROCheckMarks = false;
  bool FHiLgtBold = false;
  int FHiLgtRow = 0, FHiLgtColumn = 0;
  bool FSuppressPaint = true;
  int FRowColPattern = 1;
  int FInterRowIndi = 0, FInterRowWidth = 3;
  bool FFixedColOne = false;
  int FDefaultColWidth = 64, FDefaultRowHeight = 24;
  int FTopGridRow = 1, FLeftCol = 0, FCurRow = 1, FCurCol = 0;
  // No current row until a click, a key or the program chooses one, also after new rows: the
  // keys start from the row shown selected or the first row.
  bool FNoCurrentRow = false;
  bool FEditingOption = false;
  TColor FColors[rlcCount]{};
  QDialog *FContainerForm = nullptr;
  QLineEdit *FEditor = nullptr;
  QImage FPicture;
};
