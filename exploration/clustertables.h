// The dendrogram tables of the two cluster windows, built from the data matrix: the objects over
// chosen variables, and the variables over chosen objects.
#pragma once

#include <vector>

class TDataTable;

// One column per listed variable, one row per data row that holds numbers in all of them (a row
// with an empty cell there is left out, before standardizing), with the row names and class
// numbers; each column standardized when asked (a column without spread stays as it is). Returns
// the data rows of the objects in order.
std::vector<int> LoadHCATable(TDataTable &Dest, const TDataTable &Data,
                              const std::vector<int> &Columns, bool Standardize);
// The transposed selection: one row per variable of Data (named by its column), one column per
// listed row; every row standardized over the objects where it holds numbers (only centred with
// one or two, a row without spread unchanged). An empty cell stays empty.
void LoadCorrStructTable(TDataTable &Dest, const TDataTable &Data, const std::vector<int> &Rows);
// The empty cells of the variables of Data at the listed rows.
int EmptyCellsAt(const TDataTable &Data, const std::vector<int> &Rows);
// The distance of two variables (columns of Data) over the listed rows where both hold numbers,
// each profile standardized over those rows as above: Euclidean, or its square.
double PairwiseProfileDistance(const TDataTable &Data, const std::vector<int> &Rows, int Var1,
                               int Var2, bool Squared);
