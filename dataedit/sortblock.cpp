// Sorting a block of the data matrix.
#include "dataedit/sortblock.h"

#include "datatable/datatable.h"

#include <algorithm>

// Sorts a block of the table by a column, a row, the classes or the names, choosing the table
// method that fits the criterion. The result tells whether the key was accepted.
int SortDataBlock(TDataTable &Table, TSortCriterion Criterion, int Key, bool Ascending, int C1,
                  int R1, int C2, int R2) {
  // The corners may come in any order: C1 = 5 and C2 = 2 give columns 2..5.
  const int lowCol = std::min(C1, C2), highCol = std::max(C1, C2);
  const int lowRow = std::min(R1, R2), highRow = std::max(R1, R2);
  switch (Criterion) {
    case scByColumn:
      // The key is checked before sorting, so a refused one leaves the table unchanged. The class
      // and name criteria ignore Key.
      if (Key < 1 || Key > Table.NrOfColumns()) return srBadColumn;
      Table.SortRows(Key, Ascending, lowCol, lowRow, highCol, highRow, true);
      break;
    case scByRow:
      if (Key < 1 || Key > Table.NrOfRows()) return srBadRow;
      Table.SortCols(Key, Ascending, lowCol, lowRow, highCol, highRow, true);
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
