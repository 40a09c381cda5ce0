// TNTabEd: the custom-painted grid that shows and edits one TDataTable, with name and
// attribute headings, mark and selection colours, in-place editors, popup menus and clipboard.
#pragma once

#include "datatable/datatable.h"
#include "datatable/grid/gridaxis.h"
#include "foundation/basetypes.h"
#include "foundation/errors.h"

#include <QAbstractScrollArea>
#include <QFont>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPainter;

class EQKTNTabedError : public EQKTError {
  using EQKTError::EQKTError;
};

// A rectangle of grid cells, corners included.
struct TGridRect {
  int Left = -1, Top = -1, Right = -1, Bottom = -1;
  bool operator==(const TGridRect &) const = default;
};

using TBeforePopupEvent = std::function<void(QObject *Sender, QMenu *PMenu)>;
using TBeforeRenderCellEvent =
    std::function<void(QObject *Sender, int colix, int rowix, QString &Text, TColor &ColorText,
                       TColor &ColorBakg, QFont &FontStyles)>;
using TGetEditEvent = std::function<void(QObject *Sender, int ACol, int ARow, QString &Value)>;
using TSetEditEvent =
    std::function<void(QObject *Sender, int ACol, int ARow, const QString &Value)>;

// Public operations take data indexes (1-based) except Selection, CellRect and the cell
// under a point, which use grid coordinates. Only visible cells are formatted and painted.
class TNTabEd : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TNTabEd(QWidget *owner = nullptr);
  ~TNTabEd() override;

  // The bound table: the grid's own or, after AssignAnotherDataMatrix, a caller's. Rebind only
  // through AssignAnotherDataMatrix, which moves the grid's listening along.
  TDataTable *Data = nullptr;

  TNotifyEvent OnChange, OnChangeSetup, OnHeadingChanged, OnAttributeChanged;
  TNotifyEvent OnCellStateChanged, OnEmptyStChanged, OnLayoutChanged, OnSelectionChanged;
  TNotifyEvent OnTopLeftChanged, OnPaste, OnClear;
  TOnPercentDoneEvent OnPercentDone;
  TBeforePopupEvent OnBeforePopup;
  TBeforeRenderCellEvent OnBeforeRenderCell;
  TGetEditEvent OnGetEditText;
  TSetEditEvent OnSetEditText;
  // Told the text of an in-place edit that was refused (no number); the editor stays open.
  TSetEditEvent OnEditTextRefused;

  // ---- properties (ntabed.cpp) ----
  bool AutoAdvance() const { return FAutoAdvance; }
  void SetAutoAdvance(bool v) { FAutoAdvance = v; }
  TOrientation AutoAdvanceDir() const { return FAutoAdvDir; }
  void SetAutoAdvanceDir(TOrientation v) { FAutoAdvDir = v; }
  bool AttribRowVisible() const { return FColOffset == 1; }
  void SetAttribRowVisible(bool v);
  bool AttribColVisible() const { return FRowOffset == 1; }
  void SetAttribColVisible(bool v);
  bool BlockInternalPopup() const { return FBlockIntPopup; }
  void SetBlockInternalPopup(bool v) { FBlockIntPopup = v; }
  bool CommentEditingAllowed() const { return FCommEdAllowed; }
  void SetCommentEditingAllowed(bool v) { FCommEdAllowed = v; }
  QString Comment() const { return Data->Comment(); }
  void SetComment(const QString &v);
  TColor ColorBackground() const { return FColorBkgnd; }
  void SetColorBackground(TColor v);
  TColor ColorFixed() const { return FColorFixed; }
  void SetColorFixed(TColor v);
  TColor ColorNormal() const { return FColorNormal; }
  void SetColorNormal(TColor v) { SetLayoutColor(FColorNormal, v); }
  TColor ColorSelected() const { return FColorSelected; }
  void SetColorSelected(TColor v) { SetLayoutColor(FColorSelected, v); }
  TColor ColorMarkedA() const { return FColorMarked1; }
  void SetColorMarkedA(TColor v) { SetLayoutColor(FColorMarked1, v); }
  TColor ColorMarkedB() const { return FColorMarked2; }
  void SetColorMarkedB(TColor v) { SetLayoutColor(FColorMarked2, v); }
  TColor ColorMarkedBoth() const { return FColorMarkedBoth; }
  void SetColorMarkedBoth(TColor v) { SetLayoutColor(FColorMarkedBoth, v); }
  TColor ColorRangeSelFG() const { return FColorRngSelFG; }
  void SetColorRangeSelFG(TColor v) { SetLayoutColor(FColorRngSelFG, v); }
  TColor ColorRangeSelBG() const { return FColorRngSelBG; }
  void SetColorRangeSelBG(TColor v) { SetLayoutColor(FColorRngSelBG, v); }
  TColor ColorEmptyMsg() const { return FColorEmptyMsg; }
  void SetColorEmptyMsg(TColor v);
  QString EmptyMessage() const { return FEmptyMsg; }
  void SetEmptyMessage(const QString &v);
  int DefaultColWidth() const { return FDefaultColWidth; }
  void SetDefaultColWidth(int v);
  int DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(int v);
  bool BoldMarks() const { return FBoldMarks; }
  void SetBoldMarks(bool v);
  bool BoldSelHeads() const { return FBoldSelHeads; }
  void SetBoldSelHeads(bool v);
  bool ClipboardUseFullPrec() const { return FClipUseFullPrec; }
  void SetClipboardUseFullPrec(bool v) { FClipUseFullPrec = v; }
  int LeftCol() const { return FLeftCol - FColOffset; }
  void SetLeftCol(int v);
  int TopRow() const { return FTopRow - FRowOffset; }
  void SetTopRow(int v);
  int NomEditDropDownCount() const { return FDropdownCount; }
  void SetNomEditDropDownCount(int v);
  int NrOfColumns() const { return Data->NrOfColumns(); }
  void SetNrOfColumns(int n);
  int NrOfRows() const { return Data->NrOfRows(); }
  void SetNrOfRows(int n);
  int NumWidth() const { return FNumWidth; }
  void SetNumWidth(int v);
  bool DataReadOnly() const { return FReadOnly; }
  void SetDataReadOnly(bool v);
  bool OptimizeRowHeight() const { return FOptRowHeight; }
  void SetOptimizeRowHeight(bool v);
  bool ShowCellCursor() const { return FShowCellCursor; }
  void SetShowCellCursor(bool v);
  double VRangeLow() const { return FVRangeLow; }
  void SetVRangeLow(double v) { FVRangeLow = v; }
  double VRangeHigh() const { return FVRangeHigh; }
  void SetVRangeHigh(double v) { FVRangeHigh = v; }
  bool SuppressPaint() const { return FSuppressPaint; }
  void SetSuppressPaint(bool v);
  // The program-wide decimal separator ('.' or ','); a comma in extracted clipboard text is
  // a decimal separator only while it is ','.
  QChar DecimalSeparator() const { return FDecSep; }
  void SetDecimalSeparator(QChar c) { FDecSep = c; }
  bool EditorMode() const;
  // goEditing of the platform grid: typing or a second click opens the in-place editor.
  bool Editing() const { return FEditing; }
  TGridRect Selection() const;
  void SetSelection(const TGridRect &r);
  int ColCount() const { return static_cast<int>(FColWidths.size()); }
  int RowCount() const { return static_cast<int>(FRowHeights.size()); }
  int FixedCols() const { return 1 + FColOffset; }
  int FixedRows() const { return 1 + FRowOffset; }
  int ColOffset() const { return FColOffset; }
  int RowOffset() const { return FRowOffset; }

  // ---- notifications ----
  void ChangedData();
  void ChangedSetup();
  void ChangedHeading();
  void ChangedAttrib();
  void ChangedLayout();
  void ChangedCellStates();
  void ChangedEmptyStates();
  void ChangedSelection();

  // ---- binding and cell access (ntabed.cpp) ----
  // Binds NewDTab, which the grid uses and never frees; its own table is freed.
  void AssignAnotherDataMatrix(TDataTable *NewDTab);
  void CopyContentsFrom(const TNTabEd *ExtTab);
  bool CopyCellStatesFrom(const TNTabEd *ExtTab);
  double GetElem(int ACol, int ARow) const { return Data->Elem(ACol, ARow); }
  void SetElem(int ACol, int ARow, double Value);
  uint8_t GetCellState(int ACol, int ARow) const { return Data->CellState(ACol, ARow); }
  void SetCellState(int ACol, int ARow, uint8_t Value);
  bool GetIsNumber(int ACol, int ARow) const { return Data->IsNumber(ACol, ARow); }
  bool GetIsEmpty(int ACol, int ARow) const { return Data->IsEmpty(ACol, ARow); }
  void SetIsEmpty(int ACol, int ARow, bool Value);
  bool GetElemMarkedA(int ACol, int ARow) const { return GetCellState(ACol, ARow) & csMarkA; }
  bool GetElemMarkedB(int ACol, int ARow) const { return GetCellState(ACol, ARow) & csMarkB; }
  void SetElemMarkedA(int ACol, int ARow, bool Value) { SetMarkBit(ACol, ARow, csMarkA, Value); }
  void SetElemMarkedB(int ACol, int ARow, bool Value) { SetMarkBit(ACol, ARow, csMarkB, Value); }
  QString GetColName(int ix) const { return Data->ColName(ix); }
  QString GetRowName(int ix) const { return Data->RowName(ix); }
  void SetColName(int ix, const QString &Value);
  void SetRowName(int ix, const QString &Value);
  int GetColAttrib(int ix) const { return Data->ColAttrib(ix); }
  int GetRowAttrib(int ix) const { return Data->RowAttrib(ix); }
  void SetColAttrib(int ix, int Value);
  void SetRowAttrib(int ix, int Value);
  int GetDecPlaces(int ColNr) const;
  void SetDecPlaces(int ColNr, int Dp);
  void Fill(double value);
  int FillMarkedCells(double value, uint8_t Statemask);
  bool IfRowMarked(int row) const;
  bool IfColumnMarked(int col) const;
  bool IfAnyMarked() const;
  int NrOfMarkedDataA() const;
  int NrOfMarkedDataB() const;
  void MarkAllElemsA();
  void MarkAllElemsB();
  void UnMarkAllElems();
  void InvertCellStates(uint8_t StateMask);
  void ExchangeMarkings();

  // ---- structure and sizes (ntabed_struct.cpp) ----
  void InsertRow(int ix);
  void RemoveRow(int ix);
  void InsertColumn(int ix);
  void RemoveColumn(int ix);
  void MirrorColumns();
  void MirrorRows();
  void SortCols(int SortRowIx, bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow,
                bool IncludeHeaders);
  void SortRows(int SortColIx, bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow,
                bool IncludeHeaders);
  void SortColAttributes(bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow);
  void SortRowAttributes(bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow);
  void SortColNames(bool Ascending, bool IgnoreCase, int LowCol, int LowRow, int HighCol,
                    int HighRow);
  void SortColNames(bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow) {
    SortColNames(Ascending, false, LowCol, LowRow, HighCol, HighRow);
  }
  void SortRowNames(bool Ascending, bool IgnoreCase, int LowCol, int LowRow, int HighCol,
                    int HighRow);
  void SortRowNames(bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow) {
    SortRowNames(Ascending, false, LowCol, LowRow, HighCol, HighRow);
  }
  void Clear();
  int FindColIndex(const QString &ColID) const { return Data->FindColIndex(ColID); }
  int FindRowIndex(const QString &RowID) const { return Data->FindRowIndex(RowID); }
  void Redimension(int NrCols, int NrRows);
  int GetColWidths(int Index) const;
  void SetColWidths(int Index, int Value);

  // ---- display (ntabed_paint.cpp) ----
  int AutoColWidth(int ColNr, bool IncludeHeader, int Addon);
  // Every data column as wide as its heading and its (sampled) numbers need, never below the
  // default width nor above MaxWidth, so that a long heading does not take over the window.
  void FitDataColWidths(int MaxWidth = 160);
  int AutoRowHeight(int RowNr, int Addon);
  // The corner text: data column and row of the selection's top-left cell.
  QString CellCursorText() const;
  // Grid cell rectangle in viewport pixels; empty when not visible.
  QRect CellRect(int ACol, int ARow) const;
  // Grid cell under a viewport point; false outside the cells.
  bool MouseToCell(QPoint p, int &ACol, int &ARow) const;

  // ---- editing (ntabed_edit.cpp) ----
  QString GetEditText(int ACol, int ARow) const;
  // False, and the cell unchanged, when Value is no number (nor an identifier of the column).
  bool SetEditText(int ACol, int ARow, const QString &Value);
  // The nominal pick list of a column: its identifiers of ordinals 0..150.
  QStringList PickListItems(int Col) const;
  void PopupMenuClickChangeID(QObject *Sender);
  QLineEdit *NameEditor() const { return FNameEd; }
  QPlainTextEdit *CommentEditor() const { return FCommentMM; }
  QWidget *InplaceEditor() const { return FInplace; }
  // Popup cell shared by all grids: the grid cell last clicked.
  static int PopupCol();
  static int PopupRow();
  static void SetPopupCell(int ACol, int ARow);

  // ---- popups, marking and clipboard (ntabed_popup.cpp) ----
  int PopupDMask() const { return FPopupDMask; }
  void SetPopupDMask(int v);
  int PopupHMask() const { return FPopupHMask; }
  void SetPopupHMask(int v);
  void SetPopupDCaption(int ix, const QString &text);
  QString GetPopupDCaption(int ix) const;
  void SetPopupHCaption(int ix, const QString &text);
  QString GetPopupHCaption(int ix) const;
  void SetPopupMCaption(int ix, const QString &text);
  QString GetPopupMCaption(int ix) const;
  void SetPopupUCaption(int ix, const QString &text);
  QString GetPopupUCaption(int ix) const;
  // Every caption of both popups set to Translate of its English text (the texts are the keys of
  // their translations).
  void TranslatePopupCaptions(const std::function<QString(const QString &)> &Translate);
  bool GetClipMatrixSize(int &NCols, int &NRows) const;
  QMenu *DataPopup() const { return FPopupD; }
  QMenu *HeadingPopup() const { return FPopupH; }
  // The popup's opening handlers, also run before each opening.
  void PrepareDataPopup();
  void PrepareHeadingPopup();

  void PopupMenuClickMarkARange(QObject *Sender);
  void PopupMenuClickMarkAColumn(QObject *Sender);
  void PopupMenuClickMarkARow(QObject *Sender);
  void PopupMenuClickMarkAAll(QObject *Sender);
  void PopupMenuClickMarkBRange(QObject *Sender);
  void PopupMenuClickMarkBColumn(QObject *Sender);
  void PopupMenuClickMarkBRow(QObject *Sender);
  void PopupMenuClickMarkBAll(QObject *Sender);
  void PopupMenuClickUnMarkARange(QObject *Sender);
  void PopupMenuClickUnMarkAColumn(QObject *Sender);
  void PopupMenuClickUnMarkARow(QObject *Sender);
  void PopupMenuClickUnMarkAAll(QObject *Sender);
  void PopupMenuClickUnMarkBRange(QObject *Sender);
  void PopupMenuClickUnMarkBColumn(QObject *Sender);
  void PopupMenuClickUnMarkBRow(QObject *Sender);
  void PopupMenuClickUnMarkBAll(QObject *Sender);
  void PopupMenuClickUnMarkAll(QObject *Sender);
  void PopupMenuClickEmptyCells(QObject *Sender);
  void PopupMenuClickResetEmptyStates(QObject *Sender);
  void PopupMenuClickClear(QObject *Sender);
  void PopupMenuClickCopy(QObject *Sender);
  void PopupMenuClickPaste(QObject *Sender);
  void PopupMenuClickExtClip(QObject *Sender);
  // What the last paste or extraction could not place: fields inside the table that were not
  // numbers (data column and row of the first), and apart from them the fields, rows and columns
  // cut off at the table's edge.
  struct TPasteReport {
    int NotNumbers = 0;
    int FirstCol = 0, FirstRow = 0;
    QString FirstText;
    int CutRows = 0, CutCols = 0;
    int CutFields = 0;
  };
  const TPasteReport &LastPaste() const { return FLastPaste; }
  void PopupMenuClickEdit(QObject *Sender);
  void PopupMenuClickSelAll(QObject *Sender);
  void PopupMenuClickSelectCol(QObject *Sender);
  void PopupMenuClickSelectRow(QObject *Sender);
  void PopupMenuClickInsertCol(QObject *Sender);
  void PopupMenuClickInsertRow(QObject *Sender);
  void PopupMenuClickDeleteCol(QObject *Sender);
  void PopupMenuClickDeleteRow(QObject *Sender);
  void PopupMenuClickPrecision(QObject *Sender);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool focusNextPrevChild(bool next) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  bool Suppressed() const { return FSuppressPaint || FInternSuppPaint; }
  void Notify(const TNotifyEvent &ev);
  void Repaint();
  void SetLayoutColor(TColor &field, TColor v);
  void SetMarkBit(int ACol, int ARow, uint8_t bit, bool Value);
  // Listens to Data; the grid's own table also reports progress and sort exchanges to it.
  void ListenToTable(bool own);
  // One announcement of the table: sizes, then the grid's OnChange and OnChangeSetup, repaint.
  void TableChanged(const TTableChange &Change);
  void TableResized(int OldColumns, int OldRows, int NewColumns, int NewRows);
  void TableSortExchange(uint8_t ExchgWhat, int index1, int index2);
  template <class Op>
  void StructureOp(Op op, bool paintAfter);
  void UpdateScrollBars();
  int VisibleDataCols() const;
  int VisibleDataRows() const;
  // x (y) of a grid column (row) in the viewport, or -1 when it is scrolled away.
  int ColX(int ACol) const;
  int RowY(int ARow) const;
  // ntabed_paint.cpp
  // The cell's fill and content; paintEvent draws the borders after every cell.
  void DrawCell(QPainter &p, int ACol, int ARow, const QRect &rect);
  void DrawDataCell(QPainter &p, int ACol, int ARow, const QRect &rect);
  void DrawHeadingCell(QPainter &p, int ACol, int ARow, QRect rect);
  void DrawCornerCell(QPainter &p, const QRect &rect);
  void DrawEmptyMessage(QPainter &p);
  bool IsSelected(int ACol, int ARow) const;
  // ntabed_edit.cpp
  void MoveCursor(int dCol, int dRow, bool extend);
  void SetCurrent(int ACol, int ARow, bool extend);
  // Opens the editor on the current cell with the typed text, or with the cell's text selected
  // so that typing replaces it.
  void ShowInplaceEditor(const QString *typed);
  // False when the text to commit was refused: the editor then stays open.
  bool HideInplaceEditor(bool commit);
  void GridKeyDown(QKeyEvent *event);
  void NameEditorKey(int key);
  void OpenCommentEditor();
  void CommentEditorKey(int key);
  void AnnounceSelectionIfChanged();
  // ntabed_popup.cpp
  void BuildPopups();
  TGridRect DataSelection() const;
  // Combines bit into the cells of a selection, its columns, rows or all (0..3) with TLogicOp
  // how, under internal suppression.
  void SetCellStatesBy(int what, uint8_t bit, int how, bool emptyBits);
  void MarkCommand(int what, uint8_t bit, bool set);
  void ShowPopup(QMenu *menu, QPoint global);
  void SelectDataBlock(int c1, int r1, int c2, int r2);

  bool FAutoAdvance = true;
  TOrientation FAutoAdvDir = orVert;
  TGridRect FOldSel;
  int FClassColWidth = 32;
  bool FOptRowHeight = false;
  int FColOffset = 1;
  int FRowOffset = 0;
  QString FEmptyMsg;
  std::vector<int8_t> FDecP;
  bool FClipUseFullPrec = true;
  // The grid's own table while no caller's is bound (Data then points to it).
  std::unique_ptr<TDataTable> FOwnData;
  std::unique_ptr<TDataTable> FDataCopy;
  bool FDataCopyAvail = false;
  TPasteReport FLastPaste;
  // The report's cut of a block of NCols x NRows placed at data cell (Col, Row).
  void NoteCut(int Col, int Row, int NCols, int NRows);
  bool FShowCellCursor = true;
  int FNumWidth = 1;
  bool FSortIncludeHd = false;
  bool FSuppressPaint = false;
  bool FInternSuppPaint = true;
  bool FBlockIntPopup = false;
  bool FCommEdAllowed = true;
  bool FReadOnly = false;
  QMenu *FPopupD = nullptr;
  int FPopupDMask = 2147483647;
  QMenu *FPopupH = nullptr;
  int FPopupHMask = 2147483647;
  std::array<QAction *, 13> FDItems{};
  std::array<std::array<QAction *, 4>, 4> FSubItems{};  // mark A, mark B, unmark A, unmark B
  std::array<QAction *, 5> FHItems{};
  TColor FColorBkgnd;
  TColor FColorEmptyMsg;
  TColor FColorFixed;
  TColor FColorNormal;
  TColor FColorMarked1;
  TColor FColorMarked2;
  TColor FColorMarkedBoth;
  TColor FColorSelected;
  TColor FColorRngSelFG;
  TColor FColorRngSelBG;
  bool FBoldSelHeads = true;
  bool FBoldMarks = true;
  bool FNameEdActive = false;
  QLineEdit *FNameEd = nullptr;
  bool FCommentMMActive = false;
  QPlainTextEdit *FCommentMM = nullptr;
  int FDropdownCount = 8;
  double FVRangeLow = 0;
  double FVRangeHigh = 0;
  QChar FDecSep = u'.';

  // The platform grid's state: sizes, scroll position, selection, editing switch.
  std::vector<int> FColWidths;
  TAxisSizes FRowHeights;
  int FDefaultColWidth = 64;
  int FDefaultRowHeight = 24;
  int FLeftCol = 2, FTopRow = 1;
  int FAnchorCol = 2, FAnchorRow = 1, FCurCol = 2, FCurRow = 1;
  bool FEditing = false;
  bool FSelecting = false;
  QWidget *FInplace = nullptr;
  int FInplaceCol = -1, FInplaceRow = -1;
  // The heading outlined while its popup is open.
  int FOutlineCol = -1, FOutlineRow = -1;
};
