// Open arrays: distances between rows, monotony and two-valuedness, counts, positions, equality.
#pragma once

#include "foundation/basetypes.h"

// Measure between rows obj1 and obj2 over the columns feat1..feat2; dist is 0 on refusal.
// -1 dmUserDef (or an unknown mode), -2 a row outside the table, -3 a column outside it,
// -4 feat2 < feat1; a later failing check overrides an earlier one. Jaccard and Dice of two
// all-zero rows are 0.
int DistanceOfObjects(const TDouble2DArray &Mat, TDistMode Mode, int obj1, int obj2, int feat1,
                      int feat2, double &dist);
// The same measure from row obj to each of the rows FirstObj..LastObj, into dists (empty on
// refusal or when LastObj < FirstObj); the codes of DistanceOfObjects.
int DistancesToObjects(const TDouble2DArray &Mat, TDistMode Mode, int obj, int FirstObj,
                       int LastObj, int feat1, int feat2, TDoubleArray &dists);

// No two neighbour differences of opposite sign; fewer than 3 elements are monotone.
bool IsMonotone(const TDoubleArray &data);
// All neighbour differences of one non-zero sign; fewer than 3 elements are strictly monotone.
bool IsStrictlyMonotone(const TDoubleArray &data);
// Exactly two distinct values, returned with LowVal < HighVal. For a single distinct value both
// hold it and the result is false.
bool IsDichotomousArray(const TDoubleArray &Data, double &LowVal, double &HighVal);
// Elements of Data[First..Last] within Low..High; -1 empty, -2 bad range or High < Low.
int CountIntsInRange(const TIntArray &Data, int First, int Last, int Low, int High);
// Positions (plus Offset) of the first MaxCount elements equal to Value (MaxCount < 1: all);
// returns their number; -1 with Positions untouched when Data is empty.
int ListElemPositionsBool(const TBoolArray &Data, bool Value, int MaxCount, int Offset,
                          TIntArray &Positions);
// Same extents and the same elements.
bool EqualInt2DArrays(const TInt2DArray &Arr1, const TInt2DArray &Arr2);
