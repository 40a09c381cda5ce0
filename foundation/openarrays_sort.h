// Open arrays: sorting with an index, unique sorting, uniform shuffles, random integer fills and
// random resampling of tables. Random draws come from the program-wide generator (random.h).
#pragma once

#include "foundation/basetypes.h"

// Comb sort (shrink factor 1.3) of Data in place; Index gets the 1-based positions the values had.
// Index is set to 1..n also for -1 (fewer than 2 elements); else 0.
int SortVector(bool Ascending, TDoubleArray &Data, TIntArray &Index);
// Sorts Data and removes repeated values; returns the number removed, -1 for fewer than 2.
int SortUniqueIntArray(TIntArray &Data, bool Ascending);
// Uniform random permutation in place (Fisher-Yates); -1 for fewer than 2 elements, else 0.
int ShuffleIntArray(TIntArray &Data);
// Fills the existing elements with random integers of RangeLow..RangeHigh, distinct unless
// DupsAllowed. -1 Arr empty; -2 RangeHigh < RangeLow; without duplicates -3 when the range holds
// fewer values than Arr, -4 when it holds more than 1000000 (overrides -3).
int RandomFillIntArray(TIntArray &Arr, int RangeLow, int RangeHigh, bool DupsAllowed);
// DstMat := Round(colpct %) of the columns (distinct; all in order at 100 %) and Round(rowpct %) of
// the rows (drawn with replacement when BootStrap, else distinct) of SrcMat; RndColIx and RndRowIx
// receive the 1-based indices used. -3 SrcMat has no columns; -4 DstMat empty on entry; -5 an
// index array empty on entry; -1 no columns or colpct > 100; -2 no rows or rowpct > 100
// (overrides -1).
int ResampleMatrix(const TDouble2DArray &SrcMat, TDouble2DArray &DstMat, double colpct,
                   double rowpct, bool BootStrap, TIntArray &RndColIx, TIntArray &RndRowIx);
