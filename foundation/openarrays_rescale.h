// Open arrays: unit-length and mean-centred columns and rows, the rescaling modes on a range or a
// block (returning the parameters of the transformation), and discretisation into levels.
#pragma once

#include "foundation/basetypes.h"

// Ordinals are visible to scripts: never reorder.
enum TRescaleMode : int {
  sctMeanCenter = 0,       // x - mean; Par1 := mean, Par2 := 0
  sctStandardize = 1,      // (x - mean)/sd; Par1 := mean, Par2 := sd
  sctConstSum = 2,         // values sum to Par1; Par1 := sum before, Par2 := 0
  sctConstSquaredSum = 3,  // squares sum to Par1; Par1 := sum of squares before, Par2 := 0
  sctMaxAbs = 4,           // largest magnitude becomes Par1; Par1 := that magnitude, Par2 := 0
  sctRange = 5,            // maximum to Par1, minimum to Par2; Par1 := minimum, Par2 := maximum
  sctQNormalize = 6,  // (x - median)/|median - Par1-th percentile|; Par1 := median, Par2 := spread
  sctSquash = 7,      // Squash(x, Par1, Par2, 1); parameters unchanged
  sctUndefined = 8    // nothing
};

// Each column (row) divided by its Euclidean length; -1 when the table is empty or some vector has
// length 0 (that vector is left as it is, the others are still normalised).
int NormalizeColumns(TDouble2DArray &Arr);
int NormalizeRows(TDouble2DArray &Arr);

// Subtracts the column (row) means, all computed first. means receives them only when it is passed
// non-empty. A table without cells is left as it is.
void MeanCenterColumnsOfMatrix(TDouble2DArray &Data, TDoubleArray &means);
void MeanCenterRowsOfMatrix(TDouble2DArray &Data, TDoubleArray &means);

// Rescales Arr[First..Last] (First = Last = 0: all; bounds clamped and exchanged when reversed).
// 0; -3 empty; -5 standard deviation or spread below 1E-15; -6 sum (or sum of squares) below
// 1E-15, or a negative target sum of squares; -7 range below 1E-15; -8 magnitude below 1E-15;
// -9 a percentile not strictly between 50 and 100. Refused values stay as they are.
int RescaleVector(TDoubleArray &Arr, int First, int Last, TRescaleMode Mode, double &Par1,
                  double &Par2);
// The same on a block (LowCol = HighCol = 0: all columns; LowRow = HighRow = 0: all rows).
// -3 empty; -1 a column bound outside the table or reversed; -2 the same for rows (overrides -1).
int RescaleMatrix(TDouble2DArray &Arr, int LowCol, int LowRow, int HighCol, int HighRow,
                  TRescaleMode Mode, double &Par1, double &Par2);

// Every cell onto NLevels levels from OutLow to OutHigh: x <= InLow gives OutLow, x >= InHigh
// OutHigh, values between fall into NLevels - 2 equal bins mapped onto the inner levels.
// 0; -2 InLow >= InHigh (checked first); -1 NLevels < 3.
int DiscretizeMatrix(TDouble2DArray &Data, int NLevels, double InLow, double InHigh, double OutLow,
                     double OutHigh);
