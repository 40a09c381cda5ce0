// TStringArray, a table of short texts with a byte attribute per row and per column, a sort
// order kept as a view, searches, and its own XML element "strarray".
#pragma once

#include "foundation/basetypes.h"
#include "foundation/readfailure.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;
class TTextFile;

// One block of the text pool.
using TStringPool = std::array<uint8_t, 32768>;

// The handler may replace OutString (preset to InString) by the text to sort by.
using TBeforeSortExchgEvent =
    std::function<void(QObject *Sender, const QString &InString, QString &OutString)>;

// Columns 0..NrOfColumns: column 0 is an extra text column without attribute, not counted in
// NrOfColumns. Rows 1..NrOfRows are display positions, mapped to physical rows through the sort
// index. Cell texts are 8-bit short strings (Windows-1252, at most 255 characters, longer texts
// are cut) packed into 32 KB pool blocks; a cell holds the block number in its upper 16 bits and
// the 1-based offset in the lower 16, 0 for an empty cell. Reads outside the table give the
// empty text or 0, writes there are ignored.
class TStringArray : public QObject {
  Q_OBJECT

 public:
  // One regular column, one row, AllocRowsBy 10, one empty pool block.
  // Raises EQKTDStructError "Class TStringArray: failed to initialize (out of memory)".
  explicit TStringArray(QObject *owner = nullptr);

  TNotifyEvent OnChange;
  TOnPercentDoneEvent OnPercentDone;
  TBeforeSortExchgEvent OnBeforeSortExchange;

  int NrOfColumns() const { return FNCol; }
  void SetNrOfColumns(int value) { Resize(value, FNRow); }
  int NrOfRows() const { return FNRow; }
  void SetNrOfRows(int value) { Resize(FNCol, value); }
  int AllocRowsBy() const { return FAllocRowsBy; }
  // Stored as given; the allocation uses at least 1.
  void SetAllocRowsBy(int value) { FAllocRowsBy = value; }
  int NumBuffers() const { return FNumPoolAddr; }

  // Any change of the dimensions drops an uncommitted sort order. False for Nc < 1 or Nr < 1, or
  // when the storage cannot be had; OnChange fires when something was changed.
  bool Resize(int Nc, int Nr);
  int AddRow();
  // Empties every cell, resets sort order and attributes and frees all pool blocks but one;
  // dimensions stay; no event.
  void Clear();
  // Writes s into every cell of columns 0..NrOfColumns (Clear for an empty s); OnChange once.
  void Fill(const QString &s);
  void Changed();
  // Compacts the pool blocks; texts, dimensions and sort order stay; no event.
  void GarbageCollection();

  QString Elem(int c, int r) const { return GetString(c, r); }
  void SetElem(int c, int r, const QString &s) { SetString(c, r, s); }
  QString GetString(int c, int r) const;
  void SetString(int c, int r, const QString &s);
  // The cell with blanks removed and "," read as "."; 0 for an empty cell. A cell that is no
  // number raises EQKTDStructError "Class TStringArray: invalid numeric string: [c,r]: <text>".
  double GetAsNumber(int c, int r) const;
  double AsNumber(int c, int r) const { return GetAsNumber(c, r); }
  // GetAsNumber limited to +-2147483647 and rounded, halves to the even neighbour.
  int GetAsInteger(int c, int r) const;
  int AsInteger(int c, int r) const { return GetAsInteger(c, r); }

  uint8_t RowAttrib(int r) const { return GetRowAttrib(r); }
  uint8_t GetRowAttrib(int r) const;
  void SetRowAttrib(int r, uint8_t b);
  uint8_t ColAttrib(int c) const { return GetColAttrib(c); }
  uint8_t GetColAttrib(int c) const;
  void SetColAttrib(int c, uint8_t b);
  // True when every cell is empty or blank (column 0 is not part of a row here).
  bool ColumnEmpty(int ACol) const;
  bool RowEmpty(int ARow) const;

  // Row edits keep an uncommitted sort order; column edits drop it.
  void InsertRow(int r);
  void RemoveRow(int r);
  void CopyRow(int Source, int Target);
  void InsertColumn(int c);
  void RemoveColumn(int c);

  // A comb sort of the view by PrimCol, ties broken by SecCol when SecCol >= 1; keys compared
  // with A-Z folded to lower case. OnPercentDone after every pass.
  void Sort(int PrimCol, int SecCol, bool AscendPrim, bool AscendSec);
  void Sort(int PrimCol, int SecCol, bool Ascending) { Sort(PrimCol, SecCol, Ascending, true); }
  void UnSort();
  // Moves the rows into the displayed order; no event.
  void CommitSorting();
  int SortOrder(int ix) const { return GetSortOrder(ix); }
  // The physical row shown at ix; -1 outside 1..NrOfRows.
  int GetSortOrder(int ix) const;
  // No check that the index stays a permutation; no event.
  void SetSortOrder(int ix, int position);

  // Row by row, columns within a row; -1 for ColLow or ColHigh means all columns, -1 for both
  // row bounds all rows; bounds are clamped and put in order. Col and row are set on success.
  bool FindCell(const QString &FindStr, bool MatchCase, int ColLow, int ColHigh, int RowLow,
                int RowHigh, int &Col, int &row) const;
  bool FindCellExact(const QString &FindStr, bool MatchCase, int ColLow, int ColHigh, int RowLow,
                     int RowHigh, int &Col, int &row) const;
  // Binary search in a column sorted in the view; reports the first of equal texts. On failure
  // row holds the last position examined.
  bool FindCellInSortedColumn(const QString &FindStr, bool MatchCase, int ColIx, int RowLow,
                              int RowHigh, bool ColIsAscending, int &row) const;

  // One strarray element (texts and DataID escaped); false when a write fails.
  bool WriteToOpenXMLFile(QIODevice &OutFile, bool CreateHeader, const QString &DataID) const;
  // Through a temporary file: a failed save leaves an existing file as it was.
  bool SaveAsXMLFile(const QString &FName, const QString &DataID) const;
  // Reads the next strarray element whose id equals DataID without regard to case (any element
  // for an empty DataID). Cells the file does not name keep their texts. False when no such
  // element is found (the table is unchanged) or the file ends or is damaged before the closing
  // tag (what was read stays).
  bool ReadFromOpenXMLFile(TTextFile &InFile, const QString &DataID);
  // False also when the file cannot be opened.
  bool LoadFromXMLFile(const QString &FName, const QString &DataID);
  // Where the last XML read failed and why; empty after a success.
  const TReadFailure &LastReadFailure() const { return FReadFailure; }

  // Copies everything, the event handlers too; no event. Any other source raises
  // std::invalid_argument.
  void Assign(const QObject *Source);
  void AssignTo(QObject *Dest) const;

 private:
  bool ValidCell(int c, int r) const { return c >= 0 && c <= FNCol && r >= 1 && r <= FNRow; }
  int Phys(int r) const { return FSortIx[size_t(r - 1)]; }
  uint32_t &Addr(int c, int phys) { return FPoiArray[size_t(c)][size_t(phys - 1)]; }
  uint32_t Addr(int c, int phys) const { return FPoiArray[size_t(c)][size_t(phys - 1)]; }
  QString TextAt(uint32_t addr) const;
  void Store(int c, int phys, const QString &s);
  bool Reallocate(int Nc, int Nr);
  void EnsureRows(int Nr);
  void EmptyRow(int phys);
  void IdentitySort();
  void OneEmptyBlock();
  std::vector<QString> SortKeys(int col) const;
  bool ReadItems(TTextFile &InFile);
  template <class Test>
  bool FindCellBy(const QString &FindStr, bool MatchCase, int ColLow, int ColHigh, int RowLow,
                  int RowHigh, int &Col, int &row, Test test) const;

  int FNCol = 1;
  int FNRow = 1;
  int FAllocRowsBy = 10;
  int FRAllocated = 0;
  int FNumPoolAddr = 0;
  std::vector<int32_t> FFirstFree;
  std::vector<std::vector<uint32_t>> FPoiArray;
  std::vector<int32_t> FSortIx;
  std::vector<std::unique_ptr<TStringPool>> FStgPool;
  std::vector<uint8_t> FRowAttrib;
  std::vector<uint8_t> FColAttrib;
  TReadFailure FReadFailure;
};
