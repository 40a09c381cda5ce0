// Class numbers in bulk: the linear mapping of a column's values onto a range of classes, the
// class histogram and its frame, and the class editor's operations on its one-column table of
// class numbers (one row per data row, the values not yet rounded).
#pragma once

// The table's loading from the data set, which the main window uses too.
#include "shell/classcolumn.h"

#include <array>
#include <vector>

class TDataTable;

inline constexpr int NrOfClasses = 128;
using TClassCounts = std::array<int, NrOfClasses>;

// class(x) = round((x - Min) / (Max - Min) * (High - Low) + Low), halves to even.
struct TClassMapping {
  double Min = 0, Max = 1;
  int Low = 0, High = 0;
  double ClassOf(double x) const;
};
// Min and Max of the column's valid cells (Max = Min + 1 when they are equal or the column has
// none); Low and High rounded.
TClassMapping ClassMappingOf(const TDataTable &Data, int Col, double Low, double High);
// The classes of the column's cells that hold numbers, limited to 0..127 and counted.
TClassCounts MappedClassCounts(const TDataTable &Data, int Col, const TClassMapping &Mapping);

// The histogram's x range and the upper limit of its y axes.
struct THistogramFrame {
  int First = 127, Last = 0;
  double XLow = 0, XHigh = 0, YHigh = 1;
};
THistogramFrame ClassHistogramFrame(const TClassCounts &Counts);

// The class editor's table: column 1 holds the classes of the data rows.
// Rows of the class table affected by a command.
using TRowSet = std::vector<bool>;
TRowSet AllClassRows(const TDataTable &Classes);
TRowSet ClassRowRange(const TDataTable &Classes, int First, int Last);
// The rows whose data row carries mark A or B in any cell.
TRowSet MarkedClassRows(const TDataTable &Data);

// Counts of the rounded classes, limited to 0..127; cells holding the not-a-number state alone
// are skipped.
TClassCounts ClassColumnCounts(const TDataTable &Classes);
// Step +1 raises every affected class below 127, -1 lowers every one above 0.
void StepClasses(TDataTable &Classes, const TRowSet &Rows, int Step);
// Every affected cell gets Value rounded, at most 127.
void SetClasses(TDataTable &Classes, const TRowSet &Rows, double Value);
// Every cell whose rounded class is round(From) gets round(To).
void MapClass(TDataTable &Classes, double From, double To);
// The classes in use renumbered from the first gap on without gaps, in their order; values
// outside 0..127 keep theirs.
void RemapClasses(TDataTable &Classes);
// Every cell takes the class of the data column's value in its row (not limited); a row whose
// data cell holds no number keeps its class. Gives the number of rows kept so.
int ExtractClasses(TDataTable &Classes, const TDataTable &Data, int Col,
                   const TClassMapping &Mapping);

// The classes as they were: Backup's values, marks of the data set now.
void RevertClassColumn(TDataTable &Classes, const std::vector<int> &Backup, const TDataTable &Data);
std::vector<int> RowClasses(const TDataTable &Data);
// The rounded classes, limited to 0..127, become the data rows' class numbers.
void StoreClassColumn(const TDataTable &Classes, TDataTable &Data);
