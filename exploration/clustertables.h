// The dendrogram tables of the two cluster windows, built from the data matrix: the objects over
// chosen variables, and the variables over chosen objects.
#pragma once

#include <vector>

class TDataTable;

// One column per listed variable, one row per data row with the stored numbers (cell states not
// looked at), the row names and class numbers; each column standardized when asked (a column
// without spread stays as it is).
void LoadHCATable(TDataTable &Dest, const TDataTable &Data, const std::vector<int> &Columns,
                  bool Standardize);
// The transposed selection: one row per variable of Data (named by its column), one column per
// listed row; every row standardized over the objects (only centred with one or two objects, a
// row without spread unchanged).
void LoadCorrStructTable(TDataTable &Dest, const TDataTable &Data, const std::vector<int> &Rows);
