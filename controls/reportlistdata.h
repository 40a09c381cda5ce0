// TRLData, the table of texts behind every report list: cells on a string table, column names,
// edit formats and check-mark modes, a common header, comment, data ID and the last sort; with
// its XML, CSV, text-line and HTML forms (reportlistfiles.cpp).
#pragma once

#include "foundation/basetypes.h"
#include "foundation/bitfield.h"
#include "foundation/errors.h"
#include "foundation/readfailure.h"
#include "foundation/stringtable.h"

#include <QObject>
#include <QString>

#include <vector>

class QIODevice;
class TTextFile;

class EQKTRLDataError : public EQKTError { using EQKTError::EQKTError; };
class EQKTRepListError : public EQKTError { using EQKTError::EQKTError; };

// Ordinals are stored by windows and scripts: never reorder.
enum TCheckMode : int { cmNone = 0, cmBox = 1, cmRadio = 2 };
enum TFilterMode : int { fmSimple = 0, fmBoolean = 1, fmGrep = 2 };

using TBeforeHTMLExportEvent = std::function<void(QObject *Sender, QString &Text, int Col, int Row)>;
using TCheckStateChangeEvent = std::function<void(QObject *Sender, bool &State, int Col, int Row)>;
using TRequestEditFormatEvent = std::function<void(QObject *Sender, int Col, int Row, QString &Format)>;
using TBeforeFilterEvent = std::function<void(QObject *Sender, int Row, bool &Found,
                                              TLogicOp &CombineWithInternalSearch)>;
using TReadCellEvent = std::function<void(QObject *Sender, int ACol, int ARow, QString &Text)>;
using TCursorKeyActionEvent = std::function<void(QObject *Sender, uint16_t Key)>;

// Longest column name and edit format; longer texts are cut when stored.
inline constexpr int RLNameLength = 50;
inline constexpr int RLFormatLength = 80;
// Row attribute bits; column bit 0x80 marks a selected column.
inline constexpr uint8_t RLRowSelected = 0x80;
inline constexpr uint8_t RLRowDisabled = 0x40;
inline constexpr uint8_t RLColSelected = 0x80;
// What copies and exports write in place of every text of a masked column.
inline const QString RLMaskedText = QStringLiteral("******");

// The default text of an edit format "[type][width]rest" for data row ARow: the first list item
// for c and l, rest for d, the row number in the "rix<n>" form for e, f, h and i, a generated
// word for "$pwd$<n>" with s; empty for a read-only type ("#" before the letter), a missing "]"
// or any other letter.
QString FormatDefaultValue(const QString &Format, int ARow);

// The result codes of TRLData::ImportCSV and the failure code of TRLData::LoadLinesFromFile.
enum TRLImportResult : int { rliOK = 0, rliNotOpened = -1, rliTooLarge = -4 };
enum TRLLinesResult : int { rllNotOpened = -1 };

// Cells (column, row): columns 0..NrOfColumns (column 0 is the hidden key column), rows
// 1..NrOfRows as display positions. A cell of a check column stores a leading mark character
// ("X" marked, blank not) in front of its visible text. Reads outside the table give empty,
// False or 0; writes there are ignored.
class TRLData : public QObject {
  Q_OBJECT

 public:
  // One column "C-1", no rows. EQKTRLDataError ": failed to initialize (out of memory)".
  explicit TRLData(QObject *owner = nullptr);

  TBeforeSortExchgEvent OnBeforeSortExchange;
  TBeforeHTMLExportEvent OnBeforeHTMLExport;
  TExportTextEvent OnExportText;
  TOnPercentDoneEvent OnPercentDone;

  // The cell store; its row and column attribute bytes carry selection and enabling.
  TStringArray Strings;

  int NrOfColumns() const { return FNrOfCols; }
  // Below 1 counts as 1; added columns are named "C-<n>".
  void SetNrOfColumns(int Value);
  int NrOfRows() const { return FNrOfRows; }
  // Negative counts as 0; 0 empties row 1 (check columns keep their mark).
  void SetNrOfRows(int Value);
  QString CommonHeader() const { return FCommonHeader; }
  void SetCommonHeader(const QString &Value) { FCommonHeader = Value; }
  QString Comment() const { return FComment; }
  void SetComment(const QString &Value) { FComment = Value; }
  QString DataID() const { return FDataID; }
  void SetDataID(const QString &Value) { FDataID = Value; }
  int LastSortColumn() const { return FSortColumnPrim; }
  int LastSortColumnSec() const { return FSortColumnSec; }
  bool LastSortOrder() const { return FSortOrderPrim; }
  bool LastSortOrderSec() const { return FSortOrderSec; }
  // Secondary column of later header-click sorts (-1..NrOfColumns; others ignored).
  void SetLastSortColumnSec(int Value);
  // Direction toggle of sorting by header click.
  bool SortToggle() const { return FSortToggle; }
  void SetSortToggle(bool Value) { FSortToggle = Value; }

  QString Elem(int ACol, int ARow) const { return GetElem(ACol, ARow); }
  QString GetElem(int ACol, int ARow) const;
  void SetElem(int ACol, int ARow, const QString &Value);
  bool ElemChecked(int ACol, int ARow) const { return GetElemChecked(ACol, ARow); }
  bool GetElemChecked(int ACol, int ARow) const;
  // A radio column loses all other marks first.
  void SetElemChecked(int ACol, int ARow, bool Value);
  // Trimmed, "," read as "."; 0 for an empty text. EQKTDStructError "Class TRLData: invalid
  // numeric string: [c,r]: <text>" for anything else.
  double AsNumber(int ACol, int ARow) const { return GetAsNumber(ACol, ARow); }
  double GetAsNumber(int ACol, int ARow) const;
  // The same with the message beginning "Class <ClassName>: ".
  double NumberOfCell(int ACol, int ARow, const QString &ClassName) const;
  QString DefaultValue(int ACol, int ARow) const { return GetCellDefaultValue(ACol, ARow); }
  QString GetCellDefaultValue(int ACol, int ARow) const;

  QString Header(int ColNr) const { return GetColName(ColNr); }
  QString GetColName(int ColNr) const;
  void SetColName(int ColNr, const QString &HLine);
  QString ColumnFormat(int ColNr) const { return GetColumnFormat(ColNr); }
  QString GetColumnFormat(int ColNr) const;
  void SetColumnFormat(int ColNr, const QString &DefValue);
  TCheckMode ColumnCheckMode(int ColNr) const { return GetColCheckMode(ColNr); }
  TCheckMode GetColCheckMode(int ColNr) const;
  // Converts the column's texts to or from the marked form.
  void SetColCheckMode(int ColNr, TCheckMode Value);
  bool IsCheckedColumn(int ColNr) const { return GetCheckedCol(ColNr); }
  bool GetCheckedCol(int ColNr) const { return GetColCheckMode(ColNr) == cmBox; }
  void SetCheckedCol(int ColNr, bool Value) { SetColCheckMode(ColNr, Value ? cmBox : cmNone); }
  // A masked column's texts reach copies and exports only as RLMaskedText.
  bool ColumnMasked(int ColNr) const;
  void SetColumnMasked(int ColNr, bool Value);

  // Searched from the last column; names compared with A-Z folded; -1 when none fits.
  int ColumnIndex(const QString &Head, bool PartialMatch) const;

  // The clipboard texts; TextForClipBoard is what they put there.
  void CopyToClipBoard(int LeftCol, int TopRow, int RightCol, int BottomRow, bool AddHeader,
                       bool UseTabs) const;
  void CopyToClipBoard(int LeftCol, int TopRow, int RightCol, int BottomRow, bool AddHeader,
                       const QString &Separator) const;
  // An empty Separator pads every field to its column's width plus one.
  QString TextForClipBoard(int LeftCol, int TopRow, int RightCol, int BottomRow, bool AddHeader,
                           const QString &Separator, bool Padded) const;

  void Fill(const QString &s);
  void Clear();
  void CopyRow(int Source, int Target);

  // Column arguments 1..NrOfColumns.
  int FirstCheckedElemInCol(int ColNr) const;
  int FirstCheckedElemInRow(int RowNr) const;
  int CountCheckedElemsInCol(int Column) const { return CountMarks(Column, false); }
  // Only rows without the disabled bit when EnabledOnly.
  int CountMarks(int Column, bool EnabledOnly) const;
  int CountCheckedElemsInRow(int Row) const;
  void SetAllCheckmarksOfCol(int Column, bool Checked) { SetAllMarks(Column, Checked, false); }
  void InvertAllCheckmarksOfCol(int Column) { InvertMarks(Column, false); }
  // The mark rules shared with the grid; EnabledOnly skips disabled rows.
  void SetAllMarks(int Column, bool Checked, bool EnabledOnly);
  void InvertMarks(int Column, bool EnabledOnly);

  void InsertColumn(int c);
  void InsertRow(int r);
  void RemoveColumn(int c);
  void RemoveRow(int r);
  void RemoveEmptyRows();
  // True when the visible texts of columns 0..NrOfColumns are all empty (marks do not count).
  bool RowIsEmpty(int r) const;

  void Sort(int PrimCol, int SecCol, bool Ascending);
  void Sort(int PrimCol, int SecCol, bool AscendPrim, bool AscendSec);
  void UnSort();
  // The last sort columns become -1; the display order stays.
  void ForgetSort() { FSortColumnPrim = FSortColumnSec = -1; }

  // Copies everything but its own event handlers. std::invalid_argument for another source.
  void Assign(const QObject *Source);
  void AssignTo(QObject *Dest) const;

  // XML. The file writer escapes every character from 128 on as a reference, the stream writer
  // writes Windows-1252 bytes; both escape & < > ". False when a write fails.
  bool WriteToOpenXMLFile(QIODevice &OutFile, bool CreateHeader, const QString &DataID);
  bool SaveAsXMLFile(const QString &FName, const QString &DataID);
  bool WriteToXMLStream(QIODevice &OutStream, bool CreateHeader, const QString &DataID);
  // The first table whose id equals DataID without case (the first table for an empty DataID).
  // False when none is found (the store unchanged), on an invalid element, a source that ends
  // early or counts beyond what the source can hold (what was read stays).
  bool ReadFromXMLString(const QString &InString, const QString &DataID);
  bool ReadFromXMLStream(QIODevice &InStream, const QString &DataID);
  bool ReadFromOpenXMLFile(TTextFile &InFile, const QString &DataID);
  bool LoadFromXMLFile(const QString &FName, const QString &DataID);
  // The reason of the last failed XML read ("" after a success).
  QString LastXMLError() const { return FLastXMLError; }
  // Where the last XML or CSV read failed and why; empty after a success.
  const TReadFailure &LastReadFailure() const { return FReadFailure; }

  // 0 written, -1 the file cannot be written (an old file stays), -2 a range outside the table,
  // -3 csvUnknown.
  int ExportCSV(const QString &FName, TCSVDelimiters Delimiter, bool IncludeColHeaders,
                bool IncludeCommonHeader, int FirstCol, int FirstRow, int LastCol, int LastRow);
  // A TRLImportResult: rliOK, rliNotOpened, rliTooLarge more cells than the file can hold (the
  // store unchanged in both cases).
  int ImportCSV(const QString &FName, TCSVDelimiters Delimiter, bool IncludeColHeaders);
  // The number of lines read into Column from FirstRow on; 0 for a bad column or row,
  // rllNotOpened when the file cannot be opened (the store unchanged).
  int LoadLinesFromFile(int Column, int FirstRow, const QString &FName);
  // Appends a table to FName; false when the file cannot be written.
  bool ExportHTMLTable(const QString &FName, int LoC, int LoR, int HiC, int HiR,
                       const TIntArray &ColumnSelection, int Border, int CellSpacing,
                       int Cellpadding, bool IncludeHeader, const QString &HeadClass,
                       const QString &CellClass, const QString &TableClass);

  // Progress scaling of the readers: cells counted and the reporting step.
  int FeedbackCells() const { return FFeedbkNumCells; }
  void SetFeedbackScale(int Cells);

 private:
  bool ValidCell(int ACol, int ARow) const {
    return ACol >= 0 && ACol <= FNrOfCols && ARow >= 1 && ARow <= FNrOfRows;
  }
  bool ValidCol(int c) const { return c >= 1 && c <= FNrOfCols; }
  bool IsMarkCol(int c) const { return GetColCheckMode(c) != cmNone; }
  void ResizeColumnArrays(int Value);
  void ConvertColumnMarks(int c, TCheckMode From, TCheckMode To);
  void PutMark(int c, int r, bool Checked);
  void ReportPercent(int Percent);
  QString ExportedText(int c, int r) const;
  bool WriteXML(QIODevice &Out, bool CreateHeader, const QString &DataID, bool RefsFor8Bit);
  // The source's position, and the failure at a position of it.
  using TXMLPosition = std::function<int64_t()>;
  using TXMLFailureAt = std::function<TReadFailure(int64_t Pos, const QString &Reason)>;
  bool ReadXMLElements(const std::function<int(QString &, QString &)> &NextTag, qint64 SourceLength,
                       const TXMLPosition &Position, const TXMLFailureAt &FailureAt);
  bool ReadXML(const std::function<bool(QString &)> &NextLine,
               const std::function<int(QString &, QString &)> &NextTag, const QString &DataID,
               qint64 SourceLength, const TXMLPosition &Position, const TXMLFailureAt &FailureAt);
  bool ApplyXMLElement(int Tag, const QString &Attributes, const QString &Content,
                       int64_t CellBudget);

  QString FComment;
  std::vector<QString> FColName;
  std::vector<QString> FColumnFormat;
  QString FCommonHeader = QStringLiteral("QKT Report Listview");
  std::vector<TCheckMode> FColButMode;
  std::vector<bool> FColMasked;
  int FNrOfCols = 1;
  int FNrOfRows = 0;
  int FSortColumnPrim = -1;
  int FSortColumnSec = -1;
  bool FSortOrderPrim = true;
  bool FSortOrderSec = true;
  QString FDataID;
  bool FSortToggle = true;
  int FFeedbkNumCells = 1;
  int FFeedbkStep = 1;
  QString FLastXMLError;
  TReadFailure FReadFailure;
};
