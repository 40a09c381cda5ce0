// The selection behind the variable and the object selection dialogs: one flag per column (or
// row) of the shown table with a backup set, the collected list of the selected numbers, the
// click rules of the matrix view and the matching of a stored variable set.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class TDataTable;
class TRLData;

class TSelectionModel {
 public:
  // Items 1..Count, every flag and backup flag clear, nothing collected, no last click.
  void Reset(int Count);
  int Count() const { return FCount; }

  bool MultiSelect() const { return FMultiSelect; }
  // Stores the mode and clears the flags (the collected list stays as it is).
  void SetMultiSelect(bool Value);
  // In single selection a click clears every flag, not only the last collected one.
  void SetSingleClickClearsAll(bool Value) { FSingleClickClearsAll = Value; }

  // Indices outside 1..Count are ignored (false when read).
  bool Flag(int ix) const;
  void SetFlag(int ix, bool Value);
  // The flagged items in ascending order become the selection list.
  void Collect();
  int SelCount() const { return FNrSel; }
  // The ix-th entry of the selection list; 0 outside 1..SelCount.
  int SelItem(int ix) const;
  // Drops the selection list without touching the flags.
  void ForgetCollected() { FNrSel = 0; }

  void Clear();
  void SelectAll();
  void Invert();
  // Items 1, 1+n, 1+2n, ... up to Count (n below 1 counts as 1).
  void SelectEveryNth(int n);
  void StoreSelection();
  void ReloadSelection();

  // A click on item ix of the matrix view (Shift held or not); LastSel becomes ix.
  void Click(int ix, bool Shift);
  // A double click on item ix that ends the dialog without collecting.
  void DoubleClickItem(int ix);
  int LastSel() const { return FLastSel; }

 private:
  bool InRange(int ix) const { return ix >= 1 && ix <= FCount; }

  int FCount = 0;
  bool FMultiSelect = false;
  bool FSingleClickClearsAll = false;
  std::vector<char> FFlags{0}, FBackup{0};  // index 0 unused
  std::vector<int> FVarList{0};
  int FNrSel = 0;
  int FLastSel = 0;
};

// The top row of a list that brings item ix into view: ix - 5, at least 1.
inline int SelectionTopRow(int ix) {
  return ix > 6 ? ix - 5 : 1;
}

// The rows of a selection list: row i holds i in column 1, the English scale name (columns) or
// the class number (rows) in column 2 and the name in column 3.
void FillColumnList(TRLData &List, const TDataTable &Data);
void FillRowList(TRLData &List, const TDataTable &Data);

// One entry of a stored variable set: the text before the first ":" and the text after it.
struct TVarSetEntry {
  QString Index;
  QString Name;
};

// The items a stored set selects among Names (item i is Names[i - 1]): by name, case ignored,
// the first item of that name, names not found skipped; or by index, indices outside
// 1..Names.size() skipped.
std::vector<int> MatchVarSet(const std::vector<TVarSetEntry> &Entries, const QStringList &Names,
                             bool ByName);

// The whole text (blanks around it allowed) as a decimal integer; false for anything else.
bool WholeIntOfText(const QString &Text, int &Number);
