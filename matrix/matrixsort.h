// Comb sorts of a TMatrix block: its rows by one column, its columns by one row.
#pragma once

class TMatrix;

// Orders rows LowRow..HighRow (both ranges clamped as by MakeValid...Range) by the values in
// column SortColIx, moving the cells of columns LowCol..HighCol and the key cells when the key
// column lies outside them. Each exchange of rows i, j fires OnSortExchange (M, 2, i, j, LowCol,
// HighCol); OnChange at the end. A key column outside the matrix or a one-row block does nothing.
void SortMatrixRows(TMatrix &M, int SortColIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                    int HighRow);
// The same for columns by the values in row SortRowIx, reporting (M, 1, i, j, LowRow, HighRow).
void SortMatrixCols(TMatrix &M, int SortRowIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                    int HighRow);
