// TDataTable: the data matrix of the program, values with cell states, names, attributes,
// measurement scales and nominal identifiers. Members are spread over datatable*.cpp.
#pragma once

#include "datatable/datatabletypes.h"
#include "datatable/namecolumn.h"
#include "foundation/ascresult.h"
#include "foundation/basetypes.h"
#include "foundation/bitfield.h"
#include "foundation/comparemode.h"
#include "foundation/readfailure.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QClipboard;
class QIODevice;
class TMatrix;
class TTextFile;
class TVector;
class TIntVector;

// The result codes of ImportFromCSV. The later event wins; the import goes on after
// ciTooManyIDs, ciEmptyField and ciNotANumber, the others leave the table as it was.
enum TCSVImportResult : int {
  ciOK = 0,
  ciTooManyIDs = -1,     // a column needed a 152nd nominal identifier (that cell marked empty)
  ciEmptyField = -2,     // an empty field or a missing-value mark (that cell marked empty)
  ciNegativeLines = -3,  // NLinesSkip or LastImportLine below 0
  ciLastLineNotAfterSkip = -4,  // LastImportLine not 0 and not above NLinesSkip
  ciUnreadable = -5,            // the file cannot be read
  ciTooLarge = -6,              // more columns or cells than the file can sensibly hold
  ciNotANumber = -8             // a text in a column of numbers (that cell marked empty)
};

// Whether an import with this code read the whole file (some cells may be left empty).
inline bool CSVImportReadTheFile(int Code) {
  return Code == ciOK || Code == ciTooManyIDs || Code == ciEmptyField || Code == ciNotANumber;
}

// Ways of cutting a table into data files (SplitDataSet) and of picking the objects of a part.
enum TDataSetSplitMode : int { splitColumns = 0, splitRows = 1, splitTstTrn = 2 };
enum TDataSelMode : int { selmRandSel = 0, selmBlocked = 1, selmInterleave = 2 };

// What a box-and-whisker symbol shows of a block; without cells the count is 0, the extremes
// 1.7e38 and -1.7e38 and the rest 0.
// A calculation's refusal of its input: the message key with its parameters; no key passes.
struct TInputRefusal {
  QString Key;
  QStringList Params;
  bool Passed() const { return Key.isEmpty(); }
};

struct TNumCellsSummary {
  int NumData = 0;
  double Minimum = 1.7e38, Maximum = -1.7e38, Mean = 0;
  double Q1 = 0, Q2 = 0, Q3 = 0, P10 = 0, P90 = 0;
};

// Cells are (column, row), both from 1; reads outside give 0, an empty text or stUnknown,
// writes outside do nothing and announce nothing. A range pair (0, 0) selects a whole
// dimension, other bounds are clamped and put in order. Bulk operations write the column runs
// directly and announce once per call.
//
// Changes are announced twice over: through the On... events, one handler each, in the orders
// the operations define; and through the signal Changed, to any number of listeners, once per
// operation with everything it changed.
class TDataTable : public QObject {
  Q_OBJECT

 public:
  explicit TDataTable(QObject *owner = nullptr);
  ~TDataTable() override;

  TNotifyEvent OnChange;
  TNotifyEvent OnChangeSetup;
  TNotifyEvent OnChangeNames;
  TNotifyEvent OnChangeCellState;
  TNotifyEvent OnChangeAttrib;
  TOnPercentDoneEvent OnPercentDone;
  TDataTableResizeEvent OnResize;
  TSortExchgEvent OnSortExchange;
  TExportTextEvent OnExportText;

  // ---- model (datatable.cpp) ----
  // The value store, the table's own or a caller's (AssignAnotherDataMatrix); its cells beyond
  // a size of 0 (the matrix keeps at least one) hold 0.
  TMatrix *NumericData() const { return FNumericData; }
  const QString &Comment() const { return FComment; }
  // Control characters removed; OnChangeSetup.
  void SetComment(const QString &Value);
  int NrOfColumns() const { return FNrOfCols; }
  int NrOfRows() const { return FNrOfRows; }
  // One dimension resized as by Resize; OnResize only.
  void SetNrOfColumns(int Value);
  void SetNrOfRows(int Value);

  // Nominal and ordinal columns read their values rounded (halves to even).
  double Elem(int ACol, int ARow) const;
  void SetElem(int ACol, int ARow, double Value);
  // Elem, or NaN when the cell holds no number (empty or not a number).
  double NumberOrNaN(int ACol, int ARow) const;
  // Empty for a cell that holds no number.
  QString ElemNominal(int ACol, int ARow) const;
  // Adds an unknown identifier in the first free slot; EQKTDataTableError "number of available
  // nominal values exceeded" when none is free.
  void SetElemNominal(int ACol, int ARow, const QString &Value);
  uint8_t CellState(int ACol, int ARow) const {
    return InTable(ACol, ARow) ? FCState[ACol - 1][ARow - 1] : 0;
  }
  // Stored and announced (OnChangeCellState) only when it differs.
  void SetCellState(int ACol, int ARow, uint8_t Value);
  bool IsNumber(int ACol, int ARow) const { return (CellState(ACol, ARow) & csNotNumber) == 0; }
  bool IsEmpty(int ACol, int ARow) const { return (CellState(ACol, ARow) & csEmpty) != 0; }
  // Set or clear one bit, the others kept; then OnChange.
  void SetIsEmpty(int ACol, int ARow, bool Value);
  bool IsImputed(int ACol, int ARow) const { return (CellState(ACol, ARow) & csImputed) != 0; }
  void SetIsImputed(int ACol, int ARow, bool Value);
  QString ColName(int ix) const;
  QString RowName(int ix) const;
  // Cut to 50 characters; OnChangeNames, also when unchanged.
  void SetColName(int ix, const QString &Value);
  void SetRowName(int ix, const QString &Value);
  int ColAttrib(int ix) const { return InCols(ix) ? FColAtt[ix - 1] : 0; }
  int RowAttrib(int ix) const { return InRows(ix) ? FRowAtt[ix - 1] : 0; }
  void SetColAttrib(int ix, int Value);
  void SetRowAttrib(int ix, int Value);
  TMScaleType MScaleType(int Col) const {
    return InCols(Col) ? FVType[Col - 1].MScaleType : stUnknown;
  }
  // Whether the column is nominal or ordinal (its values are ordinals of identifiers); false
  // outside the table.
  bool IsCategorial(int Col) const {
    if (!InCols(Col)) return false;
    const TMScaleType t = FVType[Col - 1].MScaleType;
    return t == stNominal || t == stOrdinal;
  }
  // Any value stored, the identifiers stay; OnChangeSetup.
  void SetMScaleType(int Col, TMScaleType Value);
  // Empty unless the column is nominal or ordinal and Ord lies in 0..150.
  QString NominalID(int Col, int Ord) const;
  // An empty text clears the slot in any column, another one is stored only in nominal and
  // ordinal columns; OnChangeSetup whenever the indexes are valid.
  void SetNominalID(int Col, int Ord, const QString &Value);

  // Copies everything including the event handlers, announcing nothing. Another source
  // raises std::invalid_argument.
  void Assign(const QObject *Source);
  void AssignTo(QObject *Dest) const;
  // The caller's matrix becomes the value store; the table uses it and never frees it. Its own
  // matrix is freed.
  void AssignAnotherDataMatrix(TMatrix *NewDMat);
  // Values and states of kept cells stay; new cells are 0, new names "C-c" and "R-r". Raises
  // EQKTDataTableError "not enough memory on heap" (the table unchanged). OnResize only.
  void Resize(int NrCols, int NrRows);
  void Clear();
  void Clone(const TDataTable *ExtTab);
  void CopyContentsFrom(const TDataTable *ExtTab) { Clone(ExtTab); }
  // Makes this table what Source holds without copying a cell: the two exchange their
  // contents (handlers and value matrices stay where they are), so Source is left with the
  // previous ones. Announced as a whole replacement: data, cell states, attributes, names and
  // setup, then OnResize when the size changed.
  void TakeContentsOf(TDataTable &Source);
  // 0, or -3 when the row counts differ (copied all the same); -1 bad SrcCol, -2 bad DestCol,
  // -4 no table.
  int CopyColumnFrom(const TDataTable *ExtTab, int SrcCol, int DestCol);
  void CopyFrom(const TDataTable *ExtTab, int SourceColLo, int SourceRowLo, int SourceColHi,
                int SourceRowHi, int DestCol, int DestRow);
  bool CopyCellStatesFrom(const TDataTable *ExtTab);

  int AddNominalID(int Col, const QString &MScaleID);
  int OrdinalOfNominalID(int Col, const QString &ID, bool IgnoreCase) const;
  void ClearNominalIDs(int Col);
  int CountNominalIDs(int Col) const;
  TIntArray ListOfCategorialVars() const;
  void SetRowAttributes(int Attrib);
  void SetRowAttributes(int Attrib, uint32_t Mask);
  void SetColAttributes(int Attrib);
  void SetColAttributes(int Attrib, uint32_t Mask);
  int MaxRowNameLength() const;
  int MaxColNameLength() const;
  // Eight CRC-32 lanes as 64 hexadecimal digits; values enter neither text.
  QString CRCofNamesAndAttributes() const;
  QString CRCofCellStates() const;

  void ChangedData();
  void ChangedSetup();
  void ChangedNames();
  void ChangedAttrib();
  void ChangedCellStates();
  // OnResize with the old and the present size.
  void ChangedSize(int OldColumns, int OldRows);

  // -1 when a bound was clamped (the row form also for reversed bounds), else 0.
  int MakeValidColRange(int &Low, int &High) const;
  int MakeValidRowRange(int &Low, int &High) const;
  void DoPercentDone(int Percent);

  // ---- cell states (datatable_states.cpp) ----
  void SetAllCellStates(uint8_t CellState);
  void SetCellStates(int LowCol, int LowRow, int HighCol, int HighRow, uint8_t CellState,
                     TLogicOp LogicOp);
  void InvertCellStates(uint8_t StateMask);
  void ExchangeMarkings();
  void UnmarkAllCells();
  int FillMarkedCells(double Value, uint8_t StateMask);
  bool IfRowHasCellState(int row, uint8_t CellState) const;
  bool IfColHasCellState(int col, uint8_t CellState) const;
  bool IfAnyCellHasCellState(int LowCol, int LowRow, int HighCol, int HighRow,
                             uint8_t CellState) const;
  // The columns of Cols that have a cell with a bit of CellState, in the order of Cols; columns
  // outside the table are left out.
  std::vector<int> ColumnsWithCellState(const std::vector<int> &Cols, uint8_t CellState) const;
  int CountMarkedCellsInRow(int Row, uint8_t StateMask) const;
  int CountMarkedCellsInColumn(int Col, uint8_t StateMask) const;

  // ---- bulk copies (datatable_copies.cpp); negative results copy nothing ----
  int CopyDataColumnToArray(int Col, TDoubleArray &Dest) const;
  int CopyDataRowToArray(int Row, TDoubleArray &Dest) const;
  int CopyDataColumnToVector(int Col, TVector *Dest) const;
  int CopyDataRowToVector(int Row, TVector *Dest) const;
  // The copies below hand the cells out to scripts: a cell without a number gives NaN (0 in an
  // integer destination), never the value stored under it.
  int DuplicateDataAsArray(TDouble2DArray &Dest) const;
  // Into existing destinations from DestElem on, cut to fit; values as NumberOrNaN reads them.
  // -4 no destination, -1 bad Col (Row), -2 bad rows (columns), -3 bad DestElem.
  int CopyDataColumnToArray(TDoubleArray &Dest, int Col, int FirstRow, int LastRow,
                            int DestElem) const;
  int CopyDataColumnToArray(TIntArray &Dest, int Col, int FirstRow, int LastRow,
                            int DestElem) const;
  int CopyDataColumnToVector(TVector *Dest, int Col, int FirstRow, int LastRow, int DestElem) const;
  int CopyDataColumnToVector(TIntVector *Dest, int Col, int FirstRow, int LastRow,
                             int DestElem) const;
  int CopyDataRowToArray(TDoubleArray &Dest, int Row, int FirstCol, int LastCol,
                         int DestElem) const;
  int CopyDataRowToArray(TIntArray &Dest, int Row, int FirstCol, int LastCol, int DestElem) const;
  int CopyDataRowToVector(TVector *Dest, int Row, int FirstCol, int LastCol, int DestElem) const;
  int CopyDataRowToVector(TIntVector *Dest, int Row, int FirstCol, int LastCol, int DestElem) const;
  int SliceCol(int Col, int FirstRow, int LastRow, int Step, TDoubleArray &DstVec) const;
  int SliceRow(int Row, int FirstCol, int LastCol, int Step, TDoubleArray &DstVec) const;
  // -1 no destination, -2 column range clamped, -3 row range clamped or reversed, -4 start
  // outside the destination.
  int CopyDataToMatrix(TMatrix *Dest, int SrcColLo, int SrcRowLo, int SrcColHi, int SrcRowHi,
                       int DestCol, int DestRow) const;
  int CopyDataToArray(TDouble2DArray &Dest, int SrcColLo, int SrcRowLo, int SrcColHi, int SrcRowHi,
                      int DestCol, int DestRow) const;
  int CopyDataToArray(TInt2DArray &Dest, int SrcColLo, int SrcRowLo, int SrcColHi, int SrcRowHi,
                      int DestCol, int DestRow) const;
  int CopyCellsToVector(int LowCol, int LowRow, int HighCol, int HighRow, uint8_t CellState,
                        TVector *DestVect) const;
  int CopyDataColumnFromArray(int Col, const TDoubleArray &SrcArray);
  int CopyDataColumnFromVector(int Col, const TVector *SrcVec);
  int CopyDataRowFromArray(int Row, const TDoubleArray &SrcArray);
  int CopyDataRowFromVector(int Row, const TVector *SrcVec);
  // -1 no source, -4 element bound outside, -5 (Col, Row) outside the table.
  int CopyDataFromVector(const TVector *Src, int FirstElem, int LastElem, int Col, int Row,
                         bool AsColumn);
  int CopyDataFromVector(const TIntVector *Src, int FirstElem, int LastElem, int Col, int Row,
                         bool AsColumn);
  int CopyDataFromArray(const TDoubleArray &Src, int FirstElem, int LastElem, int Col, int Row,
                        bool AsColumn);
  int CopyDataFromArray(const TIntArray &Src, int FirstElem, int LastElem, int Col, int Row,
                        bool AsColumn);
  // -1 empty source, -2 bad column bound, -3 bad row bound, -5 (Col, Row) outside the table.
  int CopyDataFromArray(const TDouble2DArray &Src, int SrcColLo, int SrcRowLo, int SrcColHi,
                        int SrcRowHi, int Col, int Row);
  int CopyDataFromArray(const TInt2DArray &Src, int SrcColLo, int SrcRowLo, int SrcColHi,
                        int SrcRowHi, int Col, int Row);
  // -1 (DstCol, DstRow) outside the table or no source.
  int CopyDataFromMatrix(const TMatrix *MatSrc, int SrcColLo, int SrcRowLo, int SrcColHi,
                         int SrcRowHi, int DstCol, int DstRow);

  // ---- structure edits, sorting and search (datatable_struct.cpp) ----
  void InsertRow(int ix);
  void RemoveRow(int ix);
  void InsertColumn(int ix);
  void RemoveColumn(int ix);
  // Number removed, -1 for a bound outside the table.
  int RemoveRows(int FirstRow, int LastRow);
  int RemoveMarkedRows(int FirstRow, int LastRow, uint8_t CSMask);
  int RemoveUnmarkedRows(int FirstRow, int LastRow, uint8_t CSMask);
  int RemoveMarkedColumns(int FirstCol, int LastCol, uint8_t CSMask);
  int RemoveUnmarkedColumns(int FirstCol, int LastCol, uint8_t CSMask);
  void ExchangeColumns(int c1, int c2);
  void ExchangeRows(int r1, int r2);
  // Row (column) k becomes the former row (column) Order[k - 1], with its values, states, name,
  // attribute (and scale); false, nothing changed, unless Order holds each of 1..n once.
  bool PermuteRows(const TIntArray &Order);
  bool PermuteColumns(const TIntArray &Order);
  void MirrorColumns();
  void MirrorRows();
  // An empty key cell sorts last in either direction, whatever it stores.
  void SortRows(int SortColIx, bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow,
                bool IncludeHeaders);
  void SortCols(int SortRowIx, bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow,
                bool IncludeHeaders);
  void SortRowAttributes(bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow);
  void SortColAttributes(bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow);
  void SortRowNames(bool Ascending, bool IgnoreCase, int LowCol, int LowRow, int HighCol,
                    int HighRow);
  void SortRowNames(bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow) {
    SortRowNames(Ascending, false, LowCol, LowRow, HighCol, HighRow);
  }
  void SortColNames(bool Ascending, bool IgnoreCase, int LowCol, int LowRow, int HighCol,
                    int HighRow);
  void SortColNames(bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow) {
    SortColNames(Ascending, false, LowCol, LowRow, HighCol, HighRow);
  }
  // Blanks at both ends ignored, a-z taken as A-Z; 0 when none matches.
  int FindColIndex(const QString &ColID) const;
  int FindRowIndex(const QString &RowID) const;
  // CellList[0][k], CellList[1][k]: column and row of hit k; the count, -1 for an unknown
  // mode, -2 when more than 10000 cells match (the first 10000 listed).
  int FindCells(double Limit, double Limit2, TCompareMode CompareOp, int LowCol, int LowRow,
                int HighCol, int HighRow, TInt2DArray &CellList) const;

  // ---- cell statistics and queries (datatable_stats*.cpp) ----
  int CountNumCells(int LowCol, int LowRow, int HighCol, int HighRow) const;
  int CountValidCells(int LowCol, int LowRow, int HighCol, int HighRow) const;
  int CountEmptyCells(int LowCol, int LowRow, int HighCol, int HighRow) const;
  // The first empty cell of the listed columns, column by column; false when there is none.
  bool FirstEmptyCell(const std::vector<int> &Columns, int &Col, int &Row) const;
  // The refusal of a calculation that needs a number in every cell of the listed columns:
  // MSG_CHOSEN_CELL_EMPTY with the row's and the column's name of the first empty cell.
  TInputRefusal RefuseEmptyCell(const std::vector<int> &Columns) const;
  int CountImputedCells(int LowCol, int LowRow, int HighCol, int HighRow) const;
  double SumOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow, int &NumData) const;
  double SumOfMarkedCells(int LowCol, int LowRow, int HighCol, int HighRow, uint8_t CellState,
                          int &NumData) const;
  double SumOfSquaredNumCells(int LowCol, int LowRow, int HighCol, int HighRow, int &NumData) const;
  double SumOfSquaredMarkedCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                 uint8_t CellState, int &NumData) const;
  // Variance 1 below three values, 0 instead of a negative value; the count.
  int MeanVarOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow, double &Mean,
                        double &Variance) const;
  int MeanVarOfMarkedCells(int LowCol, int LowRow, int HighCol, int HighRow, uint8_t CellState,
                           double &Mean, double &Variance) const;
  // The same with the standard deviation (1 below three values), taken from scaled values: it
  // keeps its digits where the variance underflows or overflows (values near 1e-160 or 1e300).
  int MeanStdDevOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow, double &Mean,
                           double &StdDev, double *Variance = nullptr) const;
  int MeanStdDevOfMarkedCells(int LowCol, int LowRow, int HighCol, int HighRow,
                              uint8_t CellState, double &Mean, double &StdDev,
                              double *Variance = nullptr) const;
  // Without cells the extremes stay 1.7e38 and -1.7e38 and the count is 0.
  int MinMaxOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow, double &Minimum,
                       double &Maximum) const;
  int MinMaxOfMarkedCells(int LowCol, int LowRow, int HighCol, int HighRow, uint8_t CellState,
                          double &Minimum, double &Maximum) const;
  int MinMaxOfValidCells(int LowCol, int LowRow, int HighCol, int HighRow, double &Minimum,
                         double &Maximum) const;
  // EQKTMatrixError for a negative value; 0 when a zero occurs or no value is usable.
  double GeometricMeanOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                 int &NumData) const;
  // EQKTMatrixError for a value <= 0; 0 when no value is usable.
  double HarmonicMeanOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                int &NumData) const;
  // Q at the position (n + 1) p of the sorted values, kept within them.
  bool QuartilesOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow, double &Q1, double &Q2,
                           double &Q3, int &NumData) const;
  bool QuartilesOfMarkedCells(int LowCol, int LowRow, int HighCol, int HighRow, double &Q1,
                              double &Q2, double &Q3, uint8_t CellState, int &NumData) const;
  // prob in percent, clamped; interpolated at position 1 + (n - 1) prob / 100.
  double PercentileOfNumCells(double prob, int LowCol, int LowRow, int HighCol, int HighRow,
                              int &NumData) const;
  double PercentileOfMarkedCells(double prob, int LowCol, int LowRow, int HighCol, int HighRow,
                                 uint8_t CellState, int &NumData) const;
  // Count, extremes, mean, quartiles and the 10th and 90th percentiles of the number cells, as
  // the routines above give them, reading the block once.
  TNumCellsSummary SummaryOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow) const;

  // Either vector may be nullptr.
  void StandardizeNumCellColumns(TVector *Means, TVector *StdDevs);
  void StandardizeNumCellRows(TVector *Means, TVector *StdDevs);
  void MeanCenterNumCellColumns(TVector *Means);
  void MeanCenterNumCellRows(TVector *Means);

  // Mode 0 cross products, 1 covariances, 2 correlations, 3 their squares, 4 squared
  // distances; false for a too small CovarMat or after an abort.
  bool CalcCovar(TMatrix *CovarMat, int LoC, int HiC, int LoR, int HiR, int Mode);
  // Entry [i][j] counts value Low1 + i of Col1 with value Low2 + j of Col2, Low the lowest
  // ordinal counted in the column; totals in the last row and column. 0, -1 bad column, -2 not
  // categorial, -3 when some row held a value outside 0..150.
  int CreateContingencyTable(int Col1, int Col2, int LowRow, int HighRow,
                             TInt2DArray &ContTab) const;
  int CreateContingencyTable(int Col1, int Col2, int LowRow, int HighRow, TInt2DArray &ContTab,
                             int &Low1, int &Low2) const;
  int ScanForCatValues(int ACol, int LowRow, int HighRow, TIntArray &OrdList) const;

  // Every cell of the column (row) that holds a number holds ConstVal, the first of them;
  // false for a line without a number. Empty and NaN cells are skipped.
  bool IsConstantColumn(int ColIx, double &ConstVal) const;
  bool IsConstantColumn(int ColIx) const;
  bool IsConstantRow(int RowIx, double &ConstVal) const;
  bool IsConstantRow(int RowIx) const;
  // Exactly two distinct values among the cells of col holding numbers (empty and NaN cells are
  // skipped), v1 < v2; zeros when not.
  bool CheckDichotomousColumn(int col, double &v1, double &v2) const;
  bool IsDichotomousColumn(int ColIx) const;
  int RowAttribLevels() const;
  int ColAttribLevels() const;
  int MaxRowAttrib(int FirstRow, int LastRow, int &Row) const;
  int MinRowAttrib(int FirstRow, int LastRow, int &Row) const;
  int MaxColAttrib(int FirstCol, int LastCol, int &Col) const;
  int MinColAttrib(int FirstCol, int LastCol, int &Col) const;
  TMScaleType FindHighestMLevel(int FirstCol, int LastCol) const;
  TMScaleType FindLowestMLevel(int FirstCol, int LastCol) const;
  void Serialize(bool ColHeadsAsVar, bool IncludeColRowNumbers);

  // ---- ASC data files (datatable_asc.cpp) ----
  // Writers give the empty text on success, else the system's message (a failed save leaves
  // the old file as it was). Precision: decimals of the cells, -2 the exponent form.
  QString ExportAsASC(const QString &FName, int Precision);
  // CustData[0] keys, CustData[1] values, written as a <CUSTDATA> block; "CustData does not
  // have two columns" (the file written without it) for another outer length.
  QString ExportAsASC(const QString &FName, int Precision, const TStr2DArray &CustData);
  // At the position of an open file; the table's comment takes the written title.
  QString ExportAsASCToOpenFile(QIODevice &OutFile, int Precision);
  // Imputed cells as plain numbers, the comment left as it is.
  QString ExportAsASC(QIODevice &OutStream, int Precision) const;
  // Readers answer a TASCResult and never throw on bad content: ascBadColumnCount /
  // ascBadRowCount (also a count the data cannot hold), ascBadFlag, ascBadRowAttribute,
  // ascBadCell (bad or missing), ascNoClipboardText, ascNoFile, ascBadVarTypes.
  // LastReadFailure() then tells the place and the reason; lines count from the data's start.
  // On any code the table keeps its contents; the change notifications are sent all the same.
  // Memory exhaustion raises EQKTDataTableError "not enough memory on heap".
  int ImportASC(const QString &FName);
  // Keeps at most MaxCells cells while reading: the rows are cut to MaxCells div the columns and
  // Cut tells whether that happened.
  int ImportASC(const QString &FName, int64_t MaxCells, bool &Cut);
  // CustData receives the <CUSTDATA> pairs (entities decoded), or stays empty.
  int ImportASC(const QString &FName, TStr2DArray &CustData);
  // From the stream's position; "," is taken as decimal point as well as ".".
  int ImportASC(QIODevice &InStream);
  int ImportASC(const QClipboard *ClipBd);
  // Pastes the file's cells at (PosX, PosY) without resizing; cells outside are dropped, the
  // markers NAN, ### and (...) are refused (-6) and target cell states stay. ReplaceIDs also
  // takes names, attributes and scales of the rows and columns pasted into.
  int ReadFromASC(const QString &FName, int PosX, int PosY, bool ReplaceIDs);
  int ReadFromASC(QIODevice &InStream, int PosX, int PosY, bool ReplaceIDs);
  int ReadFromASC(const QClipboard *ClipBd, int PosX, int PosY, bool ReplaceIDs);

  // ---- CSV exchange (datatable_csv.cpp) ----
  // The empty text on success, else the system's message. Numbers use DecimalSeparator().
  QString ExportAsCSV(const QString &FName, int Precision, TCSVDelimiters Delimiter,
                      bool IncludeColHeaders, bool IncludeRowHeaders);
  QString ExportAsCSV(const QString &FName, int Precision, TCSVDelimiters Delimiter,
                      bool IncludeColHeaders, bool IncludeRowHeaders, bool IncludeRowAttributes);
  QString ExportAsCSV(const QString &FName, int Precision, TCSVDelimiters Delimiter,
                      bool IncludeColHeaders, bool IncludeRowHeaders, bool IncludeRowAttributes,
                      bool IncludeComment);
  // Replaces the whole table. A TCSVImportResult, the last event: ciTooManyIDs, ciEmptyField,
  // ciNotANumber (cells marked empty, the import goes on); ciNegativeLines,
  // ciLastLineNotAfterSkip, ciUnreadable, ciTooLarge: the file would need more than 2^20 columns
  // or more cells than 2^28 or 64 per byte of the file (nothing changed).
  // A column that receives a number holds numbers: its texts become empty cells. Only a column
  // without any number becomes nominal. LastReadFailure() names the first cell whose text was
  // lost and their number; empty fields and the marks NA and NaN (any case, blanks around) are
  // empty cells it does not count. "NAN" as written gives a not-a-number cell, "inf", "-inf",
  // "Infinity" (any case, with a sign) the infinities. Cells a short row lacks are empty.
  int ImportFromCSV(const QString &FName, TCSVDelimiters Delimiter, bool IncludeColHeaders,
                    bool IncludeRowHeaders);
  int ImportFromCSV(const QString &FName, TCSVDelimiters Delimiter, int NLinesSkip,
                    int LastImportLine, bool IncludeColHeaders, bool IncludeRowHeaders);

  // ---- XML data table (datatable_xml.cpp) ----
  // The element "datatable"; names, comment, identifiers and DataID are escaped. The comment
  // has its line feeds replaced by blanks, in the table too. False when a write fails.
  bool SaveAsXMLFile(const QString &FName, int Precision, const QString &DataID);
  bool WriteToXMLStream(QIODevice &OutStream, bool CreateHeader, int Precision,
                        const QString &DataID);
  bool WriteToOpenXMLFile(QIODevice &OutFile, bool CreateHeader, int Precision,
                          const QString &DataID);
  // The first table with the id DataID (any id when empty, letter case ignored). False, the
  // table unchanged, when none is found or the element is damaged or ends early
  // (LastReadFailure() tells where; lines of a text count from its start).
  bool ReadFromXMLStream(QIODevice &InStream, const QString &DataID);
  // From the 1-based StartAt, which is left behind the element.
  bool ReadFromXMLString(const QString &InString, int &StartAt, const QString &DataID);
  bool ReadFromOpenXMLFile(TTextFile &InFile, const QString &DataID);
  bool LoadFromXMLFile(const QString &FName, const QString &DataID);
  // Where the last ASC, CSV or XML read failed and why; empty after a success.
  const TReadFailure &LastReadFailure() const { return FReadFailure; }

  // ---- data set splitting (datatable_split.cpp) ----
  // The part sizes; -1 when SplitSize is below 1 or above the number of objects.
  int PrepareSplitCounts(TDataSetSplitMode SplitMode, int SplitSize, bool CreateAllPairs,
                         TIntArray &DataCnts) const;
  // Writes the parts as ASC files named from FNameTemplate's folder and its file name made
  // valid; FileNames (may be nullptr) receives the names without the folder. 0, -1 bad
  // SplitSize, -2 a file exists and AllowOverWrite is false (nothing written), -3 a file could
  // not be written (FileNames then stays empty).
  int SplitDataSet(TDataSetSplitMode SplitMode, TDataSelMode SelMode, int SplitSize,
                   bool CreateAllPairs, const QString &FNameTemplate, bool AllowOverWrite,
                   QStringList *FileNames);

 signals:
  // Every change, once per operation, after the operation's On... events. Sender is the table.
  void Changed(TDataTable *Sender, const TTableChange &Change);

 private:
  friend class TMutedTable;
  friend class TTableUpdate;
  friend class TTableFill;

  bool InCols(int c) const {
    return static_cast<unsigned>(c) - 1u < static_cast<unsigned>(FNrOfCols);
  }
  bool InRows(int r) const {
    return static_cast<unsigned>(r) - 1u < static_cast<unsigned>(FNrOfRows);
  }
  bool InTable(int c, int r) const { return InCols(c) && InRows(r); }
  bool IsMetric(int c) const {
    const TMScaleType t = FVType[c - 1].MScaleType;
    return t == stInterval || t == stRatio;
  }
  // Column c's values as an array of NrOfRows, and its states.
  double *Values(int c) const;
  uint8_t *States(int c) const { return const_cast<uint8_t *>(FCState[c - 1].data()); }
  double ElemOf(int c, int r) const;
  void AttachMatrix();
  // New rows and columns get numbered names unless the caller writes all names itself.
  void ResizeStorage(int NrCols, int NrRows, bool NameNew = true);
  void ResizeTo(int NrCols, int NrRows, bool NameNew);
  void CopyColumnHeadings(const TDataTable *ExtTab, int SrcCol, int DestCol);
  int FirstFreeNominalSlot(int Col) const;
  void MatrixChanged(QObject *Sender);
  void MatrixSortExchange(QObject *Sender, uint8_t ExchgWhat, int index1, int index2, int first,
                          int last);
  void ExchangeColumnHeadings(int c1, int c2);
  void ExchangeRowHeadings(int r1, int r2);
  void SwapStatesOfRows(int r1, int r2, int first, int last);
  void SwapStatesOfColumns(int c1, int c2, int first, int last);
  void MoveRowsBlock(const std::vector<bool> &remove);
  void MoveColumnsBlock(const std::vector<bool> &remove);
  int RemoveRowsByMark(int FirstRow, int LastRow, uint8_t CSMask, bool Marked);
  int RemoveColumnsByMark(int FirstCol, int LastCol, uint8_t CSMask, bool Marked);
  // Rows LowRow .. LowRow + Order.size() - 1: row LowRow + k gets what row LowRow + Order[k] held,
  // in the columns Cols and, when Headings, the row names and attributes.
  void MoveRowsToOrder(int LowRow, std::vector<int32_t> Order, const std::vector<int> &Cols,
                       bool Headings);
  template <class Key, class OutOfOrder>
  void SortRowsByKey(std::vector<Key> keys, OutOfOrder outOfOrder, const std::vector<int> &cols,
                     bool Headings, int LowRow, int HighRow, int first, int last);
  template <class Key, class OutOfOrder>
  void SortColsByKey(std::vector<Key> keys, OutOfOrder outOfOrder, const std::vector<int> &rows,
                     bool Headings, int LowCol, int HighCol, int first, int last);
  // Cell selections of the block statistics.
  enum TCellSel : int {
    selNumber,
    selMarkedNumber,
    selValid,
    selMarkedValid,
    selEmpty,
    selImputed
  };
  // Which cells a selection takes, by their states.
  struct TCellFilter;
  static TCellFilter FilterOf(TCellSel Sel, uint8_t Mask);
  // visit(column, value) for every selected cell, column by column, rows within a column.
  template <class Visit>
  void VisitBlock(int LowCol, int LowRow, int HighCol, int HighRow, TCellSel Sel, uint8_t Mask,
                  Visit visit) const;
  // column(c, values, states, from, to) for each column of the block that Sel can select from,
  // rows from .. to - 1 (from 0); which of their cells Sel and Mask select is the caller's test.
  template <class Column>
  void VisitColumns(int LowCol, int LowRow, int HighCol, int HighRow, TCellSel Sel, uint8_t Mask,
                    Column column) const;
  int CountCells(int LowCol, int LowRow, int HighCol, int HighRow, TCellSel Sel,
                 uint8_t Mask) const;
  double SumCells(int LowCol, int LowRow, int HighCol, int HighRow, TCellSel Sel, uint8_t Mask,
                  bool Squared, int &NumData) const;
  int MeanVarCells(int LowCol, int LowRow, int HighCol, int HighRow, TCellSel Sel, uint8_t Mask,
                   double &Mean, double &Variance, double *StdDev = nullptr) const;
  int MinMaxCells(int LowCol, int LowRow, int HighCol, int HighRow, TCellSel Sel, uint8_t Mask,
                  bool Rounded, double &Minimum, double &Maximum) const;
  // The selected values in ascending order; EQKT... "not enough memory on heap" as E.
  template <class E>
  TDoubleArray CollectSorted(int LowCol, int LowRow, int HighCol, int HighRow, TCellSel Sel,
                             uint8_t Mask) const;
  bool QuartilesCells(int LowCol, int LowRow, int HighCol, int HighRow, TCellSel Sel, uint8_t Mask,
                      double &Q1, double &Q2, double &Q3, int &NumData) const;
  double PercentileCells(double prob, int LowCol, int LowRow, int HighCol, int HighRow,
                         TCellSel Sel, uint8_t Mask, int &NumData) const;
  // Mean and standard deviation of each row's number cells (interval and ratio columns), by the
  // rules of MeanStdDevOfNumCells.
  void RowMeanStdDevsOfNumCells(TDoubleArray &Mean, TDoubleArray &StdDev) const;
  void CheckNoCategorialColumn(const char *msg) const;
  // Each row's number cells less the mean of its metric ones, divided by Scale[row]; rows of
  // Scale 0 stay.
  void CentreRows(const TDoubleArray &Scale);
  // Exchanges everything but the handlers and the matrix objects (datatable_files.cpp).
  void SwapContents(TDataTable &Other);
  // To the listeners at once, or into the pending announcement of a TTableUpdate.
  void Announce(unsigned What, int OldColumns, int OldRows);

  QString FComment;
  TIntArray FRowAtt;
  TIntArray FColAtt;
  std::vector<TVTypeSpec> FVType;
  std::vector<std::vector<uint8_t>> FCState;
  TNameColumn FColName;
  TNameColumn FRowName;
  int FNrOfCols = 1;
  int FNrOfRows = 1;
  bool FSortIncludeHd = false;
  // The table's own matrix, none after AssignAnotherDataMatrix; FNumericData is the one in use.
  std::unique_ptr<TMatrix> FOwnMatrix;
  TMatrix *FNumericData = nullptr;
  // TMutedTable levels (no announcement at all) and TTableUpdate levels (one at the end).
  int FMuted = 0;
  int FUpdates = 0;
  TTableChange FPending;
  TReadFailure FReadFailure;
};

// While one is alive the table's listeners hear nothing; when the outermost ends they hear once
// what changed meanwhile, with Extra added (tcWhole for a replacement of the whole contents).
// The On... events are not affected. A listener's exception leaves the ending update, unless an
// exception is already on its way.
class TTableUpdate {
 public:
  explicit TTableUpdate(TDataTable &Table, unsigned Extra = 0);
  ~TTableUpdate() noexcept(false);
  TTableUpdate(const TTableUpdate &) = delete;
  TTableUpdate &operator=(const TTableUpdate &) = delete;

 private:
  TDataTable &FTable;
  unsigned FExtra;
  int FUncaught;
};
