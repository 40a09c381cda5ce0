// Open arrays: extremes, mean and variance, percentiles, edge vectors and the masked histogram.
// Tables are lists of columns (A[c][r]); codes are 0 for success or a negative refusal code.
#pragma once

#include "foundation/basetypes.h"

// Start values of the running extremes, as the routines have always used them.
inline constexpr double MinMaxStartValue = 1.7E308;

// -1 when empty (Min = 1.7E308, Max = -1.7E308); otherwise the extremes of all elements.
int MinMaxOf1DArray(const TDoubleArray &Data, double &Min, double &Max);
int MinMaxOf2DArray(const TDouble2DArray &Data, double &Min, double &Max);
// Extremes of Data[First..Last] with the index of the first of equals; -1 empty, -2 bad bounds.
// Last < First scans nothing and returns 0 with the start values.
int MinMaxVector(const TDoubleArray &Data, int First, int Last, double &min, double &max,
                 int &MinIdx, int &MaxIdx);
// The same over a block, columns outer, rows inner; -1 empty, -2 a bound outside the table.
int MinMaxOf2DArrayRange(const TDouble2DArray &Data, int LowCol, int LowRow, int HighCol,
                         int HighRow, double &Min, double &Max, int &MinCol, int &MinRow,
                         int &MaxCol, int &MaxRow);
int MinMaxOfInt2DArrayRange(const TInt2DArray &Data, int LowCol, int LowRow, int HighCol,
                            int HighRow, int &Min, int &Max, int &MinCol, int &MinRow, int &MaxCol,
                            int &MaxRow);
// 2147483647 when empty.
int MinOfInt2DArray(const TInt2DArray &Data);

// Mean and variance (divisor n-1) of a range; the variance of 1 or 2 values is 1.0.
// -1 empty, -2 a bound outside the array or a reversed range; outputs 0 on refusal.
int MeanVarOf1DArray(const TDoubleArray &Data, int First, int Last, double &Mean, double &Variance);
int MeanVarOf2DArray(const TDouble2DArray &Data, int FirstCol, int FirstRow, int LastCol,
                     int LastRow, double &Mean, double &Variance);
// Sample standard deviation of Data[First..Last]; 0 for one value. -1 empty, -2 bad range.
int StdDevOf1DArray(const TDoubleArray &Data, int First, int Last, double &StdDev);
// Mean absolute deviation from the mean (Mode 0), the median (1) or CentralPoint as given (2);
// 0 with CentralPoint untouched when Data is empty or Mode is another value.
double MeanAbsDevVector(const TDoubleArray &Data, int Mode, double &CentralPoint);
// The element of rank Round(n*prob/100) (halves to even, at most n-1) of Data; prob is clamped to
// 0..100; 0 when empty. Data is not reordered.
double PercentileVector(double prob, const TDoubleArray &Data);
// The same over Data[First..Last], bounds clamped into the array and exchanged when reversed.
double PercentileVectorRange(const TDoubleArray &Data, int First, int Last, double prob);
// The median: the middle element of an odd count, the upper middle of an even one.
double MedianOf1DArray(const TDoubleArray &Data);

// One statistic per row (orVert, over the columns in EdgeIx) or per column (orHoriz, over the
// rows in EdgeIx); an empty EdgeIx means all. -1 (Dest untouched) when Src is empty, -2 when an
// index was outside the table (it is skipped).
int EdgeVector(const TDouble2DArray &Src, TOrientation Orient, TEdgeOp EdgeOp,
               const TIntArray &EdgeIx, TDoubleArray &Dest);
int EdgeVectorInt(const TInt2DArray &Src, TOrientation Orient, TEdgeOp EdgeOp,
                  const TIntArray &EdgeIx, TDoubleArray &Dest);
int EdgeVectorAll(const TDouble2DArray &Src, TOrientation Orient, TEdgeOp EdgeOp,
                  TDoubleArray &Dest);
int EdgeVectorIntAll(const TInt2DArray &Src, TOrientation Orient, TEdgeOp EdgeOp,
                     TDoubleArray &Dest);

// Histogram of the cells of a block whose Mask is false (all four bounds 0: the whole table).
// -1 a bound outside the table, -2 reversed bounds, -3 FirstBin >= LastBin, -4 BinWidth <= 0,
// -6 Mask not the size of Data, -5 more than 1000 bins. Values past the last bin are overflow.
int FrequDistOfMatrix(const TDouble2DArray &Data, const TBool2DArray &Mask, int LoX, int LoY,
                      int HiX, int HiY, double FirstBin, double LastBin, double BinWidth,
                      TIntArray &FrequDist, int &Underflow, int &Overflow, int &MaxCnt);
