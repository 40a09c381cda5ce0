// Sorting a block of the data matrix by one of five criteria through the table's own routines.
#pragma once

class TDataTable;

enum TSortCriterion : int {
  scByColumn = 0,   // the rows of the block by the values of column Key
  scByRow = 1,      // the columns of the block by the values of row Key
  scByClass = 2,    // the rows by class number
  scByRowName = 3,  // the rows by name, case ignored
  scByColName = 4   // the columns by name, case ignored
};

enum TSortResult : int { srDone = 0, srBadColumn = 1, srBadRow = 2 };

// Sorts the block between the columns C1, C2 and the rows R1, R2 (in either order). By a column
// (row) the names and attributes move with the rows (columns) only when all of their cells move,
// the key column (row) beside the block counted; otherwise they stay with the cells that stay.
// A key outside the table sorts nothing.
int SortDataBlock(TDataTable &Table, TSortCriterion Criterion, int Key, bool Ascending, int C1,
                  int R1, int C2, int R2);
