// Random reordering of the rows or the columns of a table.
#pragma once

#include "foundation/basetypes.h"

class TDataTable;

// 1..n in an order drawn uniformly from the program-wide generator (Fisher-Yates).
TIntArray RandomPermutation(int n);

// The columns (Columns) or rows of Table in a uniformly random order, each moving whole with its
// values, states, name and attribute; announced once.
void ShuffleTable(TDataTable &Table, bool Columns);
