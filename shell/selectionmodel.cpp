// Flags, collection and click rules of the selection dialogs.
#include "shell/selectionmodel.h"

#include "controls/reportlistdata.h"
#include "datatable/datatable.h"
#include "datatable/datatable_files.h"
#include "foundation/intoverflow.h"
#include "foundation/scanning.h"

#include <QHash>

#include <algorithm>

// The arrays get one slot more than there are items, because items count from 1; a negative Count
// becomes 0. FMultiSelect and FSingleClickClearsAll survive a reset.
void TSelectionModel::Reset(int Count) {
  FCount = std::max(Count, 0);
  FFlags.assign(FCount + 1, 0);
  FBackup.assign(FCount + 1, 0);
  FVarList.assign(FCount + 1, 0);
  FNrSel = 0;
  FLastSel = 0;
}

void TSelectionModel::SetMultiSelect(bool Value) {
  FMultiSelect = Value;
  std::fill(FFlags.begin(), FFlags.end(), 0);
}

bool TSelectionModel::Flag(int ix) const {
  return InRange(ix) && FFlags[ix];
}

void TSelectionModel::SetFlag(int ix, bool Value) {
  if (InRange(ix)) FFlags[ix] = Value;
}

// FVarList has a slot for every item, so the increment before each store cannot run past its end.
// With items 2 and 5 flagged, entries 1 and 2 become 2 and 5 and FNrSel is 2; entries beyond
// FNrSel may be stale.
void TSelectionModel::Collect() {
  FNrSel = 0;
  for (int i = 1; i <= FCount; ++i)
    if (FFlags[i]) FVarList[++FNrSel] = i;
}

int TSelectionModel::SelItem(int ix) const {
  return ix >= 1 && ix <= FNrSel ? FVarList[ix] : 0;
}

void TSelectionModel::Clear() {
  std::fill(FFlags.begin(), FFlags.end(), 0);
  FNrSel = 0;
}

void TSelectionModel::SelectAll() {
  std::fill(FFlags.begin() + 1, FFlags.end(), 1);
  Collect();
}

void TSelectionModel::Invert() {
  for (int i = 1; i <= FCount; ++i) FFlags[i] = !FFlags[i];
  Collect();
}

void TSelectionModel::SelectEveryNth(int n) {
  // A step of 0 would keep the loop from ending. With 10 items and n = 4, items 1, 5 and 9 are
  // flagged.
  n = std::max(n, 1);
  std::fill(FFlags.begin(), FFlags.end(), 0);
  for (int i = 1; i <= FCount; i += n) FFlags[i] = 1;
  Collect();
}

void TSelectionModel::StoreSelection() {
  FBackup = FFlags;
}

void TSelectionModel::ReloadSelection() {
  // Only the flags are backed up, so the list has to be collected again.
  FFlags = FBackup;
  Collect();
}

void TSelectionModel::Click(int ix, bool Shift) {
  if (!FMultiSelect) {
    if (FSingleClickClearsAll)
      std::fill(FFlags.begin(), FFlags.end(), 0);
    else if (FNrSel > 0)
      SetFlag(FVarList[FNrSel], false);
    if (InRange(ix)) {
      FNrSel = 1;
      FVarList[1] = ix;
      FFlags[ix] = 1;
    }
  } else if (Shift) {
    // The flag of the last clicked item is spread over the range, both ends included: after 3 was
    // switched on, Shift with 7 sets 3 to 7; after 3 was switched off, it clears them. Before the
    // first click FLastSel is 0, which reads as false, so 1 to ix are cleared.
    const bool flag = Flag(FLastSel);
    const int lo = std::max(std::min(FLastSel, ix), 1),
              hi = std::min(std::max(FLastSel, ix), FCount);
    for (int i = lo; i <= hi; ++i) FFlags[i] = flag;
    Collect();
  } else if (InRange(ix)) {
    FFlags[ix] = !FFlags[ix];
    Collect();
  }
  FLastSel = ix;
}

void TSelectionModel::DoubleClickItem(int ix) {
  if (!InRange(ix)) return;
  // The last list entry gives way to ix, or an empty list gets its first, so SelItem(SelCount())
  // yields ix without a Collect.
  if (FNrSel == 0) FNrSel = 1;
  FVarList[FNrSel] = ix;
  FFlags[ix] = 1;
}

namespace {

void FillList(TRLData &List, int n, const std::function<QString(int)> &second,
              const std::function<QString(int)> &name) {
  List.SetNrOfColumns(3);
  List.SetNrOfRows(n);
  for (int i = 1; i <= n; ++i) {
    List.SetElem(1, i, QString::number(i));
    List.SetElem(2, i, second(i));
    List.SetElem(3, i, name(i));
  }
}

}  // namespace

void FillColumnList(TRLData &List, const TDataTable &Data) {
  FillList(
      List, Data.NrOfColumns(), [&](int i) { return ScaleName(Data.MScaleType(i)); },
      [&](int i) { return Data.ColName(i); });
}

void FillRowList(TRLData &List, const TDataTable &Data) {
  FillList(
      List, Data.NrOfRows(), [&](int i) { return QString::number(Data.RowAttrib(i)); },
      [&](int i) { return Data.RowName(i); });
}

std::vector<int> MatchVarSet(const std::vector<TVarSetEntry> &Entries, const QStringList &Names,
                             bool ByName) {
  std::vector<int> items;
  if (ByName) {
    QHash<QString, int> first;
    // Running backwards lets the lowest index overwrite the others: for "A", "B", "a" the key "a"
    // first gets 3, then 1.
    for (int i = int(Names.size()); i >= 1; --i) first.insert(Names[i - 1].toLower(), i);
    for (const TVarSetEntry &e : Entries)
      if (const auto it = first.constFind(e.Name.toLower()); it != first.constEnd())
        items.push_back(*it);
  } else {
    for (const TVarSetEntry &e : Entries)
      if (int ix = 0; WholeIntOfText(e.Index, ix) && ix >= 1 && ix <= Names.size())
        items.push_back(ix);
  }
  return items;
}

bool WholeIntOfText(const QString &Text, int &Number) {
  const QString t = Text.trimmed();
  if (!IsValidInteger(t)) return false;
  try {
    int pos = 1;
    // When the number overflows, the throw comes before the assignment, so Number keeps its old
    // value.
    Number = ScanIntAt(t, pos);
  } catch (const EIntOverflow &) {
    return false;
  }
  return true;
}
