// TDataTable structure edits (insert, remove, exchange, mirror), sorts and searches.
#include "datatable/datatable.h"

#include "datatable/datatable_internal.h"
#include "foundation/combsortby.h"
#include "foundation/radixsort.h"
#include "matrix/matrix.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

namespace {
// Keeps the elements whose flag in remove is false, in order.
template <class T>
void CompactRun(T *v, const std::vector<bool> &remove) {
  // k never runs ahead of i, so an element is read before its slot is overwritten. With flags
  // {0,1,0,1}, elements 0 and 2 land in slots 0 and 1. What lies past k is left over, and the
  // caller's resize has to cut it off.
  size_t k = 0;
  for (size_t i = 0; i < remove.size(); ++i)
    if (!remove[i]) v[k++] = v[i];
}

// Rotates the one element at 'from' to 'to' (0-based), shifting those between by one place.
template <class T>
void MoveElement(T *v, int from, int to) {
  // Going from 4 to 1, the element lands at 1 and the old 1..3 become 2..4. With from equal to to
  // neither branch runs.
  if (from < to)
    std::rotate(v + from, v + from + 1, v + to + 1);
  else if (from > to)
    std::rotate(v + to, v + from, v + from + 1);
}
}  // namespace

// ---- single rows and columns ----

void TDataTable::InsertRow(int ix) {
  // ix may be one past the last row, which appends; any other index outside the table leaves it
  // untouched.
  if (ix < 1 || ix > FNrOfRows + 1) return;
  TTableUpdate once(*this);
  {
    // The inner block ends before the Changed calls below, so they run once the muting object is
    // gone and OnChange is back in place.
    TMutedTable muted(*this, false, true);
    const TNotifyEvent change = std::move(OnChange);
    // A moved-from handler is not guaranteed to be empty, so it is cleared explicitly.
    OnChange = nullptr;
    SetNrOfRows(FNrOfRows + 1);
    // FNrOfRows has grown by now, so last is the 0-based place of the fresh row. InsertRow(2) on
    // three rows gives last = 3; that row rotates to index 1, and the old rows 2 and 3 become 3
    // and 4.
    const int last = FNrOfRows - 1;
    for (int c = 1; c <= FNrOfCols; ++c) {
      MoveElement(Values(c), last, ix - 1);
      Values(c)[ix - 1] = 0;
      MoveElement(States(c), last, ix - 1);
      States(c)[ix - 1] = 0;
    }
    // Names and attributes must make the same move as the values and states, or headings would end
    // up beside other rows.
    FRowName.Move(size_t(last), size_t(ix - 1));
    FRowName.Clear(size_t(ix - 1));
    MoveElement(FRowAtt.data(), last, ix - 1);
    FRowAtt[ix - 1] = 0;
    OnChange = change;
  }
  ChangedNames();
  ChangedAttrib();
  ChangedCellStates();
  ChangedSetup();
}

void TDataTable::RemoveRow(int ix) {
  // The last remaining row cannot be removed here; the call returns without any report.
  if (ix < 1 || ix > FNrOfRows || FNrOfRows <= 1) return;
  TTableUpdate once(*this);
  std::vector<bool> remove(FNrOfRows, false);
  remove[ix - 1] = true;
  MoveRowsBlock(remove);
  ChangedNames();
  ChangedAttrib();
  ChangedCellStates();
  ChangedSetup();
}

void TDataTable::InsertColumn(int ix) {
  if (ix < 1 || ix > FNrOfCols + 1) return;
  TTableUpdate once(*this);
  {
    TMutedTable muted(*this, false, true);
    SetNrOfColumns(FNrOfCols + 1);
    const int last = FNrOfCols - 1;
    // Mat and FCState hold one run per column, so rotating their entries moves whole columns, not
    // single cells.
    MoveElement(FNumericData->Mat.data(), last, ix - 1);
    MoveElement(FCState.data(), last, ix - 1);
    FColName.Move(size_t(last), size_t(ix - 1));
    MoveElement(FColAtt.data(), last, ix - 1);
    MoveElement(FVType.data(), last, ix - 1);
    FColName.Clear(size_t(ix - 1));
    FColAtt[ix - 1] = 0;
    // The slot rotated into place gets a default type, so the inserted column takes over no scale
    // or identifiers from its neighbours.
    FVType[ix - 1] = TVTypeSpec();
    // Identifiers travel as NominalID reads them: other scales arrive with empty slots.
    for (int c = ix + 1; c <= FNrOfCols; ++c)
      if (!IsCategorial(c)) FVType[c - 1].IDs.Clear();
  }
  ChangedNames();
  ChangedAttrib();
  ChangedCellStates();
  ChangedSetup();
}

void TDataTable::RemoveColumn(int ix) {
  if (ix < 1 || ix > FNrOfCols || FNrOfCols <= 1) return;
  TTableUpdate once(*this);
  std::vector<bool> remove(FNrOfCols, false);
  remove[ix - 1] = true;
  MoveColumnsBlock(remove);
  ChangedNames();
  ChangedAttrib();
  ChangedCellStates();
  ChangedSetup();
}

// ---- blocks of rows and columns ----

void TDataTable::MoveRowsBlock(const std::vector<bool> &remove) {
  // remove needs one flag for each current row, since its length sets how far every run is
  // compacted.
  const int removed = static_cast<int>(std::count(remove.begin(), remove.end(), true));
  if (removed == 0) return;
  TMutedTable muted(*this, false, true);
  const TNotifyEvent change = std::move(OnChange);
  OnChange = nullptr;
  for (int c = 1; c <= FNrOfCols; ++c) {
    CompactRun(Values(c), remove);
    CompactRun(States(c), remove);
  }
  FRowName.Compact(remove);
  CompactRun(FRowAtt.data(), remove);
  // The resize has to come last. Until then the kept rows are only being gathered at the front,
  // and cutting earlier would lose kept rows from the end.
  SetNrOfRows(FNrOfRows - removed);
  OnChange = change;
}

void TDataTable::MoveColumnsBlock(const std::vector<bool> &remove) {
  const int removed = static_cast<int>(std::count(remove.begin(), remove.end(), true));
  if (removed == 0) return;
  TMutedTable muted(*this, false, true);
  const TNotifyEvent change = std::move(OnChange);
  OnChange = nullptr;
  const size_t keep = FNrOfCols - removed;
  // The removed columns' storage moves to the end, where the resize drops it.
  std::vector<int> idx(FNrOfCols);
  for (int c = 0; c < FNrOfCols; ++c) idx[c] = c;
  // The stable partition keeps the surviving columns in their old order. With four columns and the
  // second flagged, idx becomes {0,2,3,1}: each place names the old column that belongs there.
  std::stable_partition(idx.begin(), idx.end(), [&](int c) { return !remove[c]; });
  std::vector<int32_t> perm(idx.begin(), idx.end());
  // The same perm goes to all five stores, so a column's values, states, name, attribute and type
  // stay together.
  ApplyOrder(FNumericData->Mat.data(), perm);
  ApplyOrder(FCState.data(), perm);
  FColName.Reorder(perm);
  ApplyOrder(FColAtt.data(), perm);
  ApplyOrder(FVType.data(), perm);
  // This loop needs the old FNrOfCols to reach the dropped columns, so it must run before the
  // resize.
  for (int c = static_cast<int>(keep); c < FNrOfCols; ++c) {
    std::fill(FNumericData->Mat[c].begin(), FNumericData->Mat[c].end(), 0.0);
    std::fill(FCState[c].begin(), FCState[c].end(), 0);
  }
  SetNrOfColumns(static_cast<int>(keep));
  OnChange = change;
}

// Returns the number of rows removed, or -1 when a bound lies outside the table. The bounds may
// come in either order, and 0, 0 stands for all rows.
int TDataTable::RemoveRows(int FirstRow, int LastRow) {
  if (FirstRow == 0 && LastRow == 0) FirstRow = 1, LastRow = FNrOfRows;
  if (!InRows(FirstRow) || !InRows(LastRow)) return -1;
  if (FirstRow > LastRow) std::swap(FirstRow, LastRow);
  TTableUpdate once(*this);
  std::vector<bool> remove(FNrOfRows, false);
  // The inclusive 1-based range becomes a half-open 0-based one: rows 3 to 5 set flags 2, 3 and 4,
  // and the result is 5 - 3 + 1 = 3.
  std::fill(remove.begin() + FirstRow - 1, remove.begin() + LastRow, true);
  MoveRowsBlock(remove);
  ChangedSetup();
  return LastRow - FirstRow + 1;
}

int TDataTable::RemoveRowsByMark(int FirstRow, int LastRow, uint8_t CSMask, bool Marked) {
  if (!(FirstRow == 0 && LastRow == 0) && (!InRows(FirstRow) || !InRows(LastRow))) return -1;
  // One pass over each column's states marks the rows holding a bit of the mask.
  std::vector<bool> hasBit(FNrOfRows, false);
  for (int c = 1; c <= FNrOfCols; ++c) {
    const uint8_t *s = States(c);
    for (int r = 0; r < FNrOfRows; ++r)
      if (s[r] & CSMask) hasBit[r] = true;
  }
  std::vector<bool> remove(FNrOfRows);
  // One comparison serves both directions. With hasBit {1,0,1}, Marked true removes rows 1 and 3,
  // and Marked false removes row 2.
  for (int r = 0; r < FNrOfRows; ++r) remove[r] = hasBit[r] == Marked;
  const int removed = static_cast<int>(std::count(remove.begin(), remove.end(), true));
  // Returning before the update object exists means that a call which finds nothing to remove
  // reports no change.
  if (removed == 0) return 0;
  TTableUpdate once(*this);
  MoveRowsBlock(remove);
  ChangedSetup();
  return removed;
}

int TDataTable::RemoveColumnsByMark(int FirstCol, int LastCol, uint8_t CSMask, bool Marked) {
  if (!(FirstCol == 0 && LastCol == 0) && (!InCols(FirstCol) || !InCols(LastCol))) return -1;
  std::vector<bool> remove(FNrOfCols);
  // As for rows, equality with Marked picks either the columns that have the state or those that
  // lack it.
  for (int c = 1; c <= FNrOfCols; ++c) remove[c - 1] = IfColHasCellState(c, CSMask) == Marked;
  const int removed = static_cast<int>(std::count(remove.begin(), remove.end(), true));
  if (removed == 0) return 0;
  TTableUpdate once(*this);
  MoveColumnsBlock(remove);
  ChangedSetup();
  return removed;
}

int TDataTable::RemoveMarkedRows(int FirstRow, int LastRow, uint8_t CSMask) {
  return RemoveRowsByMark(FirstRow, LastRow, CSMask, true);
}
int TDataTable::RemoveUnmarkedRows(int FirstRow, int LastRow, uint8_t CSMask) {
  return RemoveRowsByMark(FirstRow, LastRow, CSMask, false);
}
int TDataTable::RemoveMarkedColumns(int FirstCol, int LastCol, uint8_t CSMask) {
  return RemoveColumnsByMark(FirstCol, LastCol, CSMask, true);
}
int TDataTable::RemoveUnmarkedColumns(int FirstCol, int LastCol, uint8_t CSMask) {
  return RemoveColumnsByMark(FirstCol, LastCol, CSMask, false);
}

// ---- exchanging and mirroring ----

void TDataTable::ExchangeColumnHeadings(int c1, int c2) {
  std::swap(FColAtt[c1 - 1], FColAtt[c2 - 1]);
  FColName.Swap(size_t(c1 - 1), size_t(c2 - 1));
  std::swap(FVType[c1 - 1], FVType[c2 - 1]);
}

void TDataTable::ExchangeRowHeadings(int r1, int r2) {
  std::swap(FRowAtt[r1 - 1], FRowAtt[r2 - 1]);
  FRowName.Swap(size_t(r1 - 1), size_t(r2 - 1));
}

void TDataTable::SwapStatesOfRows(int r1, int r2, int first, int last) {
  for (int c = first; c <= last; ++c) std::swap(FCState[c - 1][r1 - 1], FCState[c - 1][r2 - 1]);
}

void TDataTable::SwapStatesOfColumns(int c1, int c2, int first, int last) {
  // An empty range must leave here, since swap_ranges would otherwise be given an end before its
  // begin. SwapStatesOfRows needs no such test because its loop simply does not run.
  if (first > last) return;
  // first and last are inclusive and 1-based: 2 to 4 swaps the elements at 1, 2 and 3.
  std::swap_ranges(FCState[c1 - 1].begin() + first - 1, FCState[c1 - 1].begin() + last,
                   FCState[c2 - 1].begin() + first - 1);
}

void TDataTable::ExchangeColumns(int c1, int c2) {
  if (!InCols(c1) || !InCols(c2)) return;
  TTableUpdate once(*this);
  // Whole column stores trade places, so the cost does not grow with the number of rows.
  std::swap(FNumericData->Mat[c1 - 1], FNumericData->Mat[c2 - 1]);
  std::swap(FCState[c1 - 1], FCState[c2 - 1]);
  ExchangeColumnHeadings(c1, c2);
  ChangedData();
  ChangedCellStates();
  ChangedAttrib();
  ChangedNames();
  ChangedSetup();
}

void TDataTable::ExchangeRows(int r1, int r2) {
  if (!InRows(r1) || !InRows(r2)) return;
  TTableUpdate once(*this);
  // A row has no store of its own, so its cells are swapped column by column.
  for (int c = 1; c <= FNrOfCols; ++c) std::swap(Values(c)[r1 - 1], Values(c)[r2 - 1]);
  SwapStatesOfRows(r1, r2, 1, FNrOfCols);
  ExchangeRowHeadings(r1, r2);
  ChangedData();
  ChangedCellStates();
  ChangedAttrib();
  ChangedNames();
  ChangedSetup();
}

void TDataTable::MirrorColumns() {
  TTableUpdate once(*this);
  const int n = FNrOfCols;
  // Only the first n entries of Mat are reversed, while the other per-column stores are reversed
  // to their end. They must therefore hold exactly n entries for columns and headings to stay
  // matched.
  std::reverse(FNumericData->Mat.begin(), FNumericData->Mat.begin() + n);
  std::reverse(FCState.begin(), FCState.end());
  std::reverse(FColAtt.begin(), FColAtt.end());
  FColName.Reverse();
  std::reverse(FVType.begin(), FVType.end());
  ChangedData();
  ChangedCellStates();
  ChangedAttrib();
  ChangedNames();
  ChangedSetup();
}

void TDataTable::MirrorRows() {
  TTableUpdate once(*this);
  for (int c = 1; c <= FNrOfCols; ++c) {
    std::reverse(Values(c), Values(c) + FNrOfRows);
    std::reverse(States(c), States(c) + FNrOfRows);
  }
  std::reverse(FRowAtt.begin(), FRowAtt.end());
  FRowName.Reverse();
  ChangedData();
  ChangedCellStates();
  ChangedAttrib();
  ChangedNames();
  ChangedSetup();
}

// ---- sorting ----

// The handler on the value matrix: a sort started on NumericData moves states and, as the last
// SortRows/SortCols chose, headings along, then the report goes on to OnSortExchange.
void TDataTable::MatrixSortExchange(QObject *, uint8_t ExchgWhat, int index1, int index2, int first,
                                    int last) {
  // ExchgWhat 2 means two rows and 1 means two columns. The values are not touched here, as the
  // sort running on the matrix exchanges those itself.
  if (ExchgWhat == 2 && InRows(index1) && InRows(index2)) {
    // The reported range is clipped to the table before it indexes the states; a first of 0
    // becomes 1.
    SwapStatesOfRows(index1, index2, std::max(first, 1), std::min(last, FNrOfCols));
    if (FSortIncludeHd) ExchangeRowHeadings(index1, index2);
  } else if (ExchgWhat == 1 && InCols(index1) && InCols(index2)) {
    SwapStatesOfColumns(index1, index2, std::max(first, 1), std::min(last, FNrOfRows));
    if (FSortIncludeHd) ExchangeColumnHeadings(index1, index2);
  }
  if (OnSortExchange) OnSortExchange(this, ExchgWhat, index1, index2, first, last);
}

namespace {

// Real keys ascending by their bits, or descending (the reverse), as outOfOrder wants the first
// and last; empty when two keys tie for it (0 and -0 too) or outOfOrder is no such order.
template <class OutOfOrder>
std::vector<int32_t> DistinctRealOrder(const std::vector<double> &keys, OutOfOrder &outOfOrder) {
  if (keys.empty()) return {};
  std::vector<std::pair<uint64_t, int32_t>> work, other;
  ReserveLarge(work, keys.size());
  TRadixDigits digits;
  for (size_t i = 0; i < keys.size(); ++i) {
    // The index travels with the key bits, so that after sorting each place still tells which row
    // it came from.
    work.emplace_back(OrderedBits(keys[i]), int32_t(i));
    digits.Count(work[i].first);
  }
  digits.Sort(work, other);
  const auto key = [&](size_t k) { return FromOrderedBits(work[k].first); };
  // The run is ascending at this point. If its first and last key are out of order for the caller,
  // the wanted order is the descending one, and reversing gives it.
  if (outOfOrder(key(0), key(work.size() - 1))) std::reverse(work.begin(), work.end());
  // Each neighbouring pair read backwards must count as out of order. For 1, 2, 2 the pair (2, 2)
  // does not, so the result is empty and the caller uses the comb sort.
  for (size_t k = 1; k < work.size(); ++k)
    if (!outOfOrder(key(k), key(k - 1))) return {};
  std::vector<int32_t> order(keys.size());
  // order[i] is the old offset of the row that belongs at place i: keys {3,1,2} give {1,2,0}
  // ascending and {0,2,1} descending.
  for (size_t i = 0; i < keys.size(); ++i) order[i] = work[i].second;
  return order;
}

// The order in which the comb sort leaves the keys. Real keys of which no two tie (and none is
// NaN) are sorted in one way only, so a faster sort finds the same order; ties fall back to the
// comb sort, which decides where they end.
template <class Key, class OutOfOrder>
std::vector<int32_t> RowOrder(const std::vector<Key> &keys, OutOfOrder &outOfOrder) {
  if constexpr (std::is_same_v<Key, double>) {
    // NaN stands for an empty cell in the keys of SortRows, so a column with gaps in the sorted
    // range goes to the comb sort. Integer keys, used for attributes and names, go there too.
    if (std::none_of(keys.begin(), keys.end(), [](double v) { return std::isnan(v); })) {
      std::vector<int32_t> order = DistinctRealOrder(keys, outOfOrder);
      if (!order.empty()) return order;
    }
  }
  return CombSortOrder<Key>(std::span<const Key>(keys), outOfOrder);
}

}  // namespace

// Rows LowRow..HighRow ordered by keys (one per row of the range): the values and states of
// the columns in cols move, and the row headings when Headings. Each exchange is reported when
// OnSortExchange is assigned; otherwise the order is found on the keys alone and applied once.
template <class Key, class OutOfOrder>
void TDataTable::SortRowsByKey(std::vector<Key> keys, OutOfOrder outOfOrder,
                               const std::vector<int> &cols, bool Headings, int LowRow, int HighRow,
                               int first, int last) {
  if (HighRow - LowRow <= 0) return;
  if (OnSortExchange) {
    CombSortBy(
        LowRow, HighRow,
        [&](int i, int j) { return outOfOrder(keys[i - LowRow], keys[j - LowRow]); },
        [&](int i, int j) {
          // The keys must move with their rows, because later comparisons look them up by the
          // row's current position.
          std::swap(keys[i - LowRow], keys[j - LowRow]);
          for (int c : cols) {
            std::swap(Values(c)[i - 1], Values(c)[j - 1]);
            std::swap(States(c)[i - 1], States(c)[j - 1]);
          }
          if (Headings) ExchangeRowHeadings(i, j);
          // The report comes after values, states and headings have moved, so a handler sees the
          // exchange completed.
          OnSortExchange(this, 2, i, j, first, last);
        });
    return;
  }
  MoveRowsToOrder(LowRow, RowOrder(keys, outOfOrder), cols, Headings);
}

// Columns LowCol..HighCol ordered by keys (one per column of the range), moving the values and
// states of the rows in rows, and the column headings when Headings.
template <class Key, class OutOfOrder>
void TDataTable::SortColsByKey(std::vector<Key> keys, OutOfOrder outOfOrder,
                               const std::vector<int> &rows, bool Headings, int LowCol, int HighCol,
                               int first, int last) {
  if (HighCol - LowCol <= 0) return;
  // Only the count is compared, which relies on rows holding no index twice. When it covers the
  // whole table, complete column stores are swapped; otherwise the listed cells are swapped one by
  // one.
  const bool wholeColumns = static_cast<int>(rows.size()) == FNrOfRows;
  auto exchange = [&](int i, int j) {
    if (wholeColumns) {
      std::swap(FNumericData->Mat[i - 1], FNumericData->Mat[j - 1]);
      std::swap(FCState[i - 1], FCState[j - 1]);
    } else {
      for (int r : rows) {
        std::swap(Values(i)[r - 1], Values(j)[r - 1]);
        std::swap(States(i)[r - 1], States(j)[r - 1]);
      }
    }
    if (Headings) ExchangeColumnHeadings(i, j);
  };
  CombSortBy(
      LowCol, HighCol, [&](int i, int j) { return outOfOrder(keys[i - LowCol], keys[j - LowCol]); },
      [&](int i, int j) {
        // Keys are swapped in step with the columns, so keys[i - LowCol] still belongs to column i
        // at the next comparison.
        std::swap(keys[i - LowCol], keys[j - LowCol]);
        exchange(i, j);
        if (OnSortExchange) OnSortExchange(this, 1, i, j, first, last);
      });
}

void TDataTable::SortRows(int SortColIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                          int HighRow, bool IncludeHeaders) {
  // Stored before the checks, so even a call that returns early sets whether later sorts started
  // on the value matrix move headings. SortCols does the same.
  FSortIncludeHd = IncludeHeaders;
  if (!InCols(SortColIx)) return;
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  if (HighRow - LowRow <= 0) return;
  TTableUpdate once(*this);
  // The keys are a copy, since the column itself may be rearranged while the sort is still
  // comparing.
  std::vector<double> keys(Values(SortColIx) + LowRow - 1, Values(SortColIx) + HighRow);
  // An empty cell is keyed as NaN whatever value it stores, leaving its place to KeyOutOfOrder.
  for (int r = LowRow; r <= HighRow; ++r)
    if (IsEmpty(SortColIx, r)) keys[r - LowRow] = std::nan("");
  SortRowsByKey(
      std::move(keys), [Ascending](double a, double b) { return KeyOutOfOrder(Ascending, a, b); },
      MovedIndexes(LowCol, HighCol, SortColIx), IncludeHeaders, LowRow, HighRow, LowCol, HighCol);
  ChangedData();
  if (IncludeHeaders) {
    ChangedNames();
    ChangedAttrib();
  }
}

void TDataTable::SortCols(int SortRowIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                          int HighRow, bool IncludeHeaders) {
  FSortIncludeHd = IncludeHeaders;
  if (!InRows(SortRowIx)) return;
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  if (HighCol - LowCol <= 0) return;
  TTableUpdate once(*this);
  // The key row lies across the columns, so its values are gathered one per column, again with NaN
  // for empty cells.
  std::vector<double> keys;
  for (int c = LowCol; c <= HighCol; ++c)
    keys.push_back(IsEmpty(c, SortRowIx) ? std::nan("") : Values(c)[SortRowIx - 1]);
  SortColsByKey(
      std::move(keys), [Ascending](double a, double b) { return KeyOutOfOrder(Ascending, a, b); },
      MovedIndexes(LowRow, HighRow, SortRowIx), IncludeHeaders, LowCol, HighCol, LowRow, HighRow);
  ChangedData();
  if (IncludeHeaders) {
    ChangedNames();
    ChangedAttrib();
  }
}

void TDataTable::SortRowAttributes(bool Ascending, int LowCol, int LowRow, int HighCol,
                                   int HighRow) {
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  TTableUpdate once(*this);
  // With an empty range such as 1 to 0, max keeps the end from falling before the begin. The key
  // list is then empty and SortRowsByKey returns at once.
  std::vector<int32_t> keys(FRowAtt.begin() + LowRow - 1,
                            FRowAtt.begin() + std::max(HighRow, LowRow - 1));
  SortRowsByKey(
      std::move(keys), [Ascending](int32_t a, int32_t b) { return Ascending ? a > b : a < b; },
      MovedIndexes(LowCol, HighCol, LowCol), true, LowRow, HighRow, LowCol, HighCol);
  ChangedData();
  ChangedAttrib();
}

void TDataTable::SortColAttributes(bool Ascending, int LowCol, int LowRow, int HighCol,
                                   int HighRow) {
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  TTableUpdate once(*this);
  // The end is guarded as in SortRowAttributes, here for an empty range of columns.
  std::vector<int32_t> keys(FColAtt.begin() + LowCol - 1,
                            FColAtt.begin() + std::max(HighCol, LowCol - 1));
  SortColsByKey(
      std::move(keys), [Ascending](int32_t a, int32_t b) { return Ascending ? a > b : a < b; },
      MovedIndexes(LowRow, HighRow, LowRow), true, LowCol, HighCol, LowRow, HighRow);
  ChangedData();
  ChangedAttrib();
}

namespace {
// The keys of a sort by names: indexes into Names, a copy of the names sorted, so that a key
// costs four bytes rather than a whole name.
std::vector<int32_t> NameKeys(const TNameColumn &Names) {
  std::vector<int32_t> keys(Names.Size());
  std::iota(keys.begin(), keys.end(), 0);
  return keys;
}

auto NameOrder(const TNameColumn &Names, bool Ascending, bool IgnoreCase) {
  // Names is held by reference, so the caller's copy must outlive the sort. Equal names give false
  // in both directions, which keeps them from being exchanged as out of order.
  return [&Names, Ascending, IgnoreCase](int32_t a, int32_t b) {
    const int cmp = CompareFixedStr8(Names.Bytes(size_t(a)), Names.Len(size_t(a)),
                                     Names.Bytes(size_t(b)), Names.Len(size_t(b)), IgnoreCase);
    return Ascending ? cmp > 0 : cmp < 0;
  };
}
}  // namespace

void TDataTable::SortRowNames(bool Ascending, bool IgnoreCase, int LowCol, int LowRow, int HighCol,
                              int HighRow) {
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  TTableUpdate once(*this);
  // The sort needs this separate copy: the keys are positions in it, and FRowName itself is
  // rearranged while exchanges are being reported.
  const TNameColumn names =
      FRowName.Slice(size_t(LowRow - 1), size_t(std::max(HighRow, LowRow - 1)));
  SortRowsByKey(NameKeys(names), NameOrder(names, Ascending, IgnoreCase),
                MovedIndexes(LowCol, HighCol, LowCol), true, LowRow, HighRow, LowCol, HighCol);
  ChangedData();
  ChangedNames();
}

void TDataTable::SortColNames(bool Ascending, bool IgnoreCase, int LowCol, int LowRow, int HighCol,
                              int HighRow) {
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  TTableUpdate once(*this);
  // As in SortRowNames, the copied names stay put while the column headings move.
  const TNameColumn names =
      FColName.Slice(size_t(LowCol - 1), size_t(std::max(HighCol, LowCol - 1)));
  SortColsByKey(NameKeys(names), NameOrder(names, Ascending, IgnoreCase),
                MovedIndexes(LowRow, HighRow, LowRow), true, LowCol, HighCol, LowRow, HighRow);
  ChangedData();
  ChangedNames();
}

// ---- searching ----

namespace {
// Blanks at both ends removed, a-z turned into A-Z.
std::string NameKey(const uint8_t *bytes, int len) {
  // lo and hi close in from both ends: "  ab " gives lo = 2, hi = 4 and the key "AB". A name of
  // blanks only ends with lo equal to hi and gives an empty key.
  int lo = 0, hi = len;
  while (lo < hi && bytes[lo] == ' ') ++lo;
  while (hi > lo && bytes[hi - 1] == ' ') --hi;
  std::string key(reinterpret_cast<const char *>(bytes) + lo, hi - lo);
  for (char &ch : key)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
  return key;
}

int FindName(const TNameColumn &names, const QString &wanted) {
  TDTNameBuf buf;
  buf.Set(wanted);
  // The wanted name passes through the same buffer type and the same NameKey as the stored ones,
  // so both sides are compared in one form.
  const std::string key = NameKey(buf.Bytes(), buf.Len);
  // The first match wins when names repeat. The result is 1-based, which leaves 0 free for not
  // found.
  for (size_t i = 0; i < names.Size(); ++i)
    if (NameKey(names.Bytes(i), names.Len(i)) == key) return static_cast<int>(i) + 1;
  return 0;
}
}  // namespace

int TDataTable::FindColIndex(const QString &ColID) const {
  return FindName(FColName, ColID);
}
int TDataTable::FindRowIndex(const QString &RowID) const {
  return FindName(FRowName, RowID);
}

int TDataTable::FindCells(double Limit, double Limit2, TCompareMode CompareOp, int LowCol,
                          int LowRow, int HighCol, int HighRow, TInt2DArray &CellList) const {
  constexpr int MaxCells = 10000;
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  // CellList[0] takes the columns and CellList[1] the rows of the hits, matched by position.
  CellList.assign(2, TIntArray(MaxCells, 0));
  // A NaN fails every comparison except cmNE, so that is the only mode that lists it.
  auto matches = [&](double x) {
    switch (CompareOp) {
      case cmLT:
        return x < Limit;
      case cmGT:
        return x > Limit;
      case cmLE:
        return x <= Limit;
      case cmGE:
        return x >= Limit;
      case cmEQ:
        return x == Limit;
      case cmNE:
        return x != Limit;
      case cmInRange:
        // Both limits belong to the range: with 2 and 5, the value 5 matches cmInRange and not
        // cmOutOfRange. If Limit exceeds Limit2, cmInRange matches nothing.
        return Limit <= x && x <= Limit2;
      case cmOutOfRange:
        return x < Limit || x > Limit2;
    }
    return false;
  };
  int n = 0, res = 0;
  // An unknown mode sets -1, and the test of res in the loop below then skips the scan.
  if (CompareOp < cmLT || CompareOp > cmOutOfRange) res = -1;
  for (int c = LowCol; c <= HighCol && res == 0; ++c) {
    const double *v = Values(c);
    for (int r = LowRow; r <= HighRow; ++r) {
      if (!matches(v[r - 1])) continue;
      // The test comes before the write, so exactly 10000 hits still succeed and the next one
      // gives -2. The break leaves the row loop, and res ends the column loop.
      if (n == MaxCells) {
        res = -2;
        break;
      }
      CellList[0][n] = c;
      CellList[1][n] = r;
      ++n;
    }
  }
  // The lists are cut to the hits found on failure too: -2 leaves the first 10000, and -1 leaves
  // both empty.
  CellList[0].resize(n);
  CellList[1].resize(n);
  return res < 0 ? res : n;
}
