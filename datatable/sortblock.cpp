// Sorting a block of the data matrix.
#include "datatable/sortblock.h"

#include "datatable/datatable.h"

#include <algorithm>

namespace {

// Whether a sort moves the whole of each row (column) it reorders: the block spans indexes low
// to high of count, and the key beside the block moves with it.
bool MovesWhole(int low, int high, int key, int count) {
  low = std::max(low, 1), high = std::min(high, count);
  const int moved = std::max(high - low + 1, 0) + (key < low || key > high ? 1 : 0);
  return moved >= count;
}

}  // namespace

int SortDataBlock(TDataTable &Table, TSortCriterion Criterion, int Key, bool Ascending, int C1,
                  int R1, int C2, int R2) {
  const int lowCol = std::min(C1, C2), highCol = std::max(C1, C2);
  const int lowRow = std::min(R1, R2), highRow = std::max(R1, R2);
  switch (Criterion) {
    case scByColumn:
      if (Key < 1 || Key > Table.NrOfColumns()) return srBadColumn;
      // A row's name and class name all of its cells: they stay when part of the row stays.
      Table.SortRows(Key, Ascending, lowCol, lowRow, highCol, highRow,
                     MovesWhole(lowCol, highCol, Key, Table.NrOfColumns()));
      break;
    case scByRow:
      if (Key < 1 || Key > Table.NrOfRows()) return srBadRow;
      Table.SortCols(Key, Ascending, lowCol, lowRow, highCol, highRow,
                     MovesWhole(lowRow, highRow, Key, Table.NrOfRows()));
      break;
    case scByClass:
      Table.SortRowAttributes(Ascending, lowCol, lowRow, highCol, highRow);
      break;
    case scByRowName:
      Table.SortRowNames(Ascending, true, lowCol, lowRow, highCol, highRow);
      break;
    case scByColName:
      Table.SortColNames(Ascending, true, lowCol, lowRow, highCol, highRow);
      break;
  }
  return srDone;
}
