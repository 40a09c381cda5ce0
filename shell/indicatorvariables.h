// Indicator columns (0 and 1) appended to the data matrix, one for each distinct value of a
// nominal or ordinal column or of the class numbers of the rows.
#pragma once

#include "shell/commdata.h"
#include "shell/currentdataset.h"

#include <cstdint>
#include <vector>

class TDataTable;

enum TIndicatorResult : int {
  ivOK = 0,
  ivBadColumn = -1,      // Varix below 0 or above the number of columns
  ivNotCategorial = -2,  // the source column is neither nominal nor ordinal
  ivTooManyValues = -3,  // the source holds 100 or more distinct values
  ivTooManyCells = -4    // the table would hold more than MaxCells cells
};

inline constexpr int MaxIndicatorValues = 100;

// The distinct values of column Varix (1-based, cells as Elem reads them, empty cells left out;
// 0: the class numbers of the rows) in the order of their first rows; counting stops when Limit
// values are found. Position, when given, receives for every row the index of its value (rows
// of an empty cell and rows after the stop: -1).
std::vector<double> IndicatorValues(const TDataTable &Table, int Varix, int Limit,
                                    std::vector<int> *Position = nullptr);

// Appends to Table one column per distinct value of column Varix (1-based; 0: the class numbers
// of the rows), in the order of the values' first rows, holding 1 in the rows of that value and
// 0 elsewhere; a row whose source cell is empty has empty cells there, as its level is unknown.
// Values are cells as Elem reads them (rounded). The columns are named after the
// source column and the value's nominal identifier ("Colour.red", the value in decimal without
// one), or "class-3" for class 3 (the word translated). FirstCol and LastCol receive the numbers
// of the first and the last new column. Clears PCAValid. A negative TIndicatorResult changes
// nothing. Announces one change at the end.
int CreateIndicatorVars(int Varix, int &FirstCol, int &LastCol,
                        TDataTable &Table = CurrentDataTable(), int64_t MaxCells = MaxDataCells);
