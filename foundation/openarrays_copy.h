// Open arrays: cloning, block copies, filling, type conversion and element-wise accumulation.
// Tables are lists of columns (A[c][r]); results are 0 for success or a negative refusal code, and
// a refused call changes no output. A table whose later column is shorter than the first is empty.
#pragma once

#include "foundation/basetypes.h"

// Cloning: -1 (target untouched) when the source is empty, else the target becomes a copy; 0.
int Clone1DArray(const TDoubleArray &InVec, TDoubleArray &TargetVec);
int Clone2DArray(const TDouble2DArray &InVec, TDouble2DArray &TargetVec);
int Clone3DArray(const TDouble3DArray &InArr, TDouble3DArray &TargetArr);
int Clone4DArray(const TDouble4DArray &InArr, TDouble4DArray &TargetArr);
int Clone1DIntArray(const TIntArray &InVec, TIntArray &TargetVec);
int Clone2DIntArray(const TInt2DArray &InMat, TInt2DArray &TargetMat);

// Conversion: -1 when the source is empty, else the target is sized to it; 0.
// Values beyond the 32-bit range are clamped to it, then rounded with halves to even.
int MatrixCopyToInt(const TDouble2DArray &InMat, TInt2DArray &TargetMat);
int MatrixCopyFromInt(const TInt2DArray &InMat, TDouble2DArray &TargetMat);
int BoolToNumVector(const TBoolArray &Src, double FalseValue, double TrueValue, TDoubleArray &Dst);
int BoolToNumMatrix(const TBool2DArray &Src, double FalseValue, double TrueValue,
                    TDouble2DArray &Dst);
// Dest[i] = Data[i] + Offset; EIntOverflow (Dest untouched) when a sum leaves the 32-bit range.
int OffsetIntArray(const TIntArray &Data, int Offset, TIntArray &Dest);
// Dest[i] = Data[i] > Threshold.
int ThresholdIntArray(const TIntArray &Data, int Threshold, TBoolArray &Dest);

// Filling: -1 when empty, else every element is written; 0.
int Fill1DArray(TDoubleArray &Arr, double Value);
int FillMatrix(TDouble2DArray &Mat, double Value);
int FillBoolMatrix(TBool2DArray &Mat, bool Value);
int Fill1DIntArray(TIntArray &Arr, int Value);
int Fill2DIntArray(TInt2DArray &Mat, int Value);
// Element i gets Offset + i*Diff.
int Fill1DArraySerial(TDoubleArray &Arr, double Offset, double Diff);
// A running value from Offset, Diff added after every cell (rounding accumulates); rows fastest.
int Fill2DArraySerial(TDouble2DArray &Mat, double Offset, double Diff);
// Offset, Offset + Diff, ... exactly; EIntOverflow (nothing written) when a number leaves 32 bits.
int Fill2DIntArraySerial(TInt2DArray &Arr, int Offset, int Diff);
// Running values as for two dimensions; the last index runs fastest.
int Fill3DArraySerial(TDouble3DArray &Arr, double Offset, double Diff);
int Fill4DArraySerial(TDouble4DArray &Arr, double Offset, double Diff);

// Block copies, 0-based. Destinations keep their sizes unless said otherwise.
// -1 either empty; -2 bad bounds or the block does not fit.
int Copy1Dto1DArray(const TDoubleArray &InVec, int SrcElemLo, int SrcElemHi, int DstElem,
                    TDoubleArray &TargetVec);
// -1 either empty; -2 bad bounds or the block does not fit.
int Copy2Dto2DArray(const TDouble2DArray &Src, int SrcColLo, int SrcRowLo, int SrcColHi,
                    int SrcRowHi, int DstCol, int DstRow, TDouble2DArray &Dst);
// -1 Src empty, -2 bad row bounds, -3 bad column, -4 DestElem outside Dest; cut at Dest's end.
int Copy2DColTo1DArray(const TDouble2DArray &Src, int Col, int FirstRow, int LastRow,
                       TDoubleArray &Dest, int DestElem);
// -1 Src empty, -2 bad column bounds, -3 bad row, -4 DestElem outside Dest; cut at Dest's end.
int Copy2DRowTo1DArray(const TDouble2DArray &Src, int Row, int FirstCol, int LastCol,
                       TDoubleArray &Dest, int DestElem);
// DstArr sized to the block; -1 empty, -2 bad block bounds, -3 bad fixed column (row).
int CopyArrayColumn(const TDouble2DArray &SrcArr, int Col, int RowLo, int RowHi,
                    TDoubleArray &DstArr);
int CopyArrayRow(const TDouble2DArray &SrcArr, int Row, int ColLo, int ColHi, TDoubleArray &DstArr);
// FirstElem = LastElem = 0 means the whole vector; elements beyond the table's edge are dropped.
// -2 bad cell or empty table (takes precedence), -1 element bounds outside SrcVec.
int CopyToArrayColumn(const TDoubleArray &SrcVec, int FirstElem, int LastElem, int CellCol,
                      int CellRow, TDouble2DArray &DstArr);
int CopyToArrayRow(const TDoubleArray &SrcVec, int FirstElem, int LastElem, int CellCol,
                   int CellRow, TDouble2DArray &DstArr);

// Every x becomes 1/x, a 0 becomes IndefVal. -1 when empty; -2 when some 1/x overflows a double:
// those elements become NaN, the others are still inverted.
int ReciprocalVector(TDoubleArray &Vec, double IndefVal);
int ReciprocalMatrix(TDouble2DArray &Mat, double IndefVal);
// Vec += Wgt*Src; -1 either empty, -2 sizes differ.
int AccumulateVector(TDoubleArray &Vec, const TDoubleArray &Src, double Wgt);
int AccumulateMatrix(TDouble2DArray &Mat, const TDouble2DArray &Src, double Wgt);
