// Open arrays: products, transposition, diagonal matrices, the hat matrix and permutation.
// Tables are lists of columns: A[c][r] is the matrix element in row r, column c.
#pragma once

#include "foundation/basetypes.h"

// TargetMat = Mat1 * Mat2, each cell summed over k = 0, 1, ...; -1 either empty, -2 when Mat1's
// column count differs from Mat2's row count.
int MatrixMult(const TDouble2DArray &Mat1, const TDouble2DArray &Mat2, TDouble2DArray &TargetMat);
// Outer product: Product[i][j] = InVec1[i]*InVec2[j]; -1 either empty.
int VectorMultiply(const TDoubleArray &InVec1, const TDoubleArray &InVec2, TDouble2DArray &Product);
// Product = sum of Vec1[i]*Vec2[i] (0 on refusal); -1 either empty, -2 lengths differ.
int VectorDotProduct(const TDoubleArray &Vec1, const TDoubleArray &Vec2, double &Product);
// Data becomes its transpose; -1 when empty.
int Transpose2DArray(TDouble2DArray &Data);
int TransposeInt2DArray(TInt2DArray &Data);
// All cells 0, the diagonal Diag; -1 empty, -2 not square.
int FillDiagMatrix(TDouble2DArray &Mat, double Diag);
int FillDiagIntMatrix(TInt2DArray &Mat, int Diag);
// Hat = X (X'X)^-1 X'; -1 X empty, else the code of inverting X'X (Hat set only when 0).
int HatMatrix(const TDouble2DArray &X, TDouble2DArray &Hat);
// PData = Data * P (apColumns) or P * Data (apRows), P = PermMat or its transpose. 0; -1 PermMat
// not square or not a permutation matrix; -2 its size does not match Data (checked before the
// content).
int PermuteMatrix(const TDouble2DArray &Data, const TInt2DArray &PermMat, TApplyColRow Mode,
                  bool TransposeP, TDouble2DArray &PData);
