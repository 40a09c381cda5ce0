// Rescaling of the data matrix in place: centring, standardising, constant sum or sum of squares,
// maximum amplitude, range, percentile spread or a sigmoid, per column, per row, over the whole
// table or over the marked cells.
#pragma once

#include "foundation/basetypes.h"
#include "shell/currentdataset.h"

class TDataTable;

// How cells are grouped; one statistic per group.
enum TScalingGroups : int {
  sgColumns = 0,        // each column of Items
  sgRows = 1,           // each row of Items
  sgTable = 2,          // the whole table
  sgMarkedColumns = 3,  // the marked cells of each column that holds some
  sgMarkedRows = 4,     // the marked cells of each row that holds some
  sgMarkedTable = 5     // all marked cells
};

// The result flags; 0 when everything was done.
enum TScalingFlags : int {
  sfCategorial = 0x01,         // a column of a scale that is not scaled (it was skipped)
  sfSumZero = 0x02,            // a group's sum or sum of squares is 0 (group unchanged)
  sfRangeZero = 0x04,          // a group's range is 0 (group unchanged)
  sfVarianceZero = 0x08,       // a group's variance or percentile spread is 0 (group unchanged)
  sfMaxAbsZero = 0x10,         // a group's largest magnitude is 0 (group unchanged)
  sfBadPercentile = 0x20,      // q normalisation with A outside (0, 100); nothing done
  sfAborted = 0x40,            // stopped by CalcAbort; the groups done so far are scaled
  sfNegativeSquareSum = 0x80,  // constant sum of squares with A < 0; nothing done
};

// Rescales the values of Table in place. Mode is a TScalingGroups, ScalingType a TRescaleMode
// (0 centring .. 7 squashing) with the parameters ParA and ParB; Items lists the columns (mode 0)
// or rows (mode 1) in processing order and is ignored otherwise (numbers outside the table are
// skipped). Statistics count the number cells of interval and ratio columns (extremes of marked
// data: of every column); a group of two values is standardised with their sample variance;
// type 5 maps each group's minimum to ParA and its maximum to ParB. Every written cell is read as
// Elem reads it, cell states stay. A Mode above 5 or a type above 7 does nothing. Progress: one
// step per entry of TransformMatrixDataSteps; CalcAbort is honoured between groups. Announces
// one change of the data at the end.
int TransformMatrixData(int Mode, int ScalingType, const TIntArray &Items, double ParA, double ParB,
                        TDataTable &Table = CurrentDataTable());

// The number of progress steps TransformMatrixData reports: the entries of Items in modes 0 and
// 1, the rows of the table in mode 4, its columns otherwise.
int TransformMatrixDataSteps(int Mode, const TIntArray &Items,
                             const TDataTable &Table = CurrentDataTable());
