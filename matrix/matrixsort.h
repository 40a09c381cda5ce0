// Comb sorts of a TMatrix or TIntMatrix block: its rows by one column, its columns by one row.
#pragma once

// Orders rows LowRow..HighRow (both ranges clamped as by MakeValid...Range) by the values in
// column SortColIx, moving the cells of columns LowCol..HighCol and the key cells when the key
// column lies outside them. Each exchange of rows i, j fires OnSortExchange (Mx, 2, i, j, LowCol,
// HighCol); OnChange at the end. A key column outside the matrix or a one-row block does nothing.
template <class M>
void SortMatrixRows(M &Mx, int SortColIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                    int HighRow);
// The same for columns by the values in row SortRowIx, reporting (Mx, 1, i, j, LowRow, HighRow).
template <class M>
void SortMatrixCols(M &Mx, int SortRowIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                    int HighRow);
