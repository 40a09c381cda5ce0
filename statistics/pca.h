// Eigen decomposition of symmetric matrices (cyclic Jacobi), principal component analysis, and
// the program-wide store of the last decomposition that both fill. Matrices are column arrays
// [column][row], 0-based; ranges are 1-based as in the matrices. User-interface thread only.
#pragma once

#include "foundation/basetypes.h"

class TMatrix;

// Eigenvalues and eigenvectors of the square symmetric matrix M (its upper triangle is read and
// destroyed) by cyclic Jacobi rotations, into the store: eigenvalues in the order of the diagonal,
// eigenvector c in column c. At most 100 passes. False for n > 10000 (store unchanged), when
// aborted or unconverged (the store then holds the state reached). Clears CalcAbort first.
// Raises EQKTMath2Error "CalcEigVec: not enough memory" when the store cannot be allocated.
bool CalcEigVec(TDouble2DArray &M);

// The same on a matrix object, which fires OnChange once.
bool CalcEigVec(TMatrix *M);

// Principal components of the columns LoCol..HiCol over the rows LoRow..HiRow of Data: the matrix
// of CalcCovCorrMatrix in the given mode, decomposed into the store with the eigenvalues in
// decreasing order (equal ones in the order of the variables for a diagonal matrix) and each
// eigenvector's largest component positive. NormEV divides the eigenvalues by the sum of their
// magnitudes. The work matrix is sized from the column range as given, so 0, 0 fails on data of
// more than one column. Progress and abort as CalcCovCorrMatrix, then CalcAbort is cleared for
// the decomposition, during which the progress hook is called about every 50 ms and an abort
// returns at once; one tick when it is done. False when the matrix fails or holds values that are
// not finite, when aborted, or when the decomposition fails. Raises EQKTMath2Error "CalcEigVec: not enough memory" when the
// decomposition's storage cannot be had.
bool CalcPCA(const TDouble2DArray &Data, int LoCol, int HiCol, int LoRow, int HiRow, int Mode,
             bool NormEV);

// The same on a matrix object.
bool CalcPCA(const TMatrix *DataMat, int LoCol, int HiCol, int LoRow, int HiRow, int Mode,
             bool NormEV);

// EVIx-th eigenvalue (VarIx = 0) or the loading of variable VarIx on component EVIx; 0 outside
// the stored result or before the first decomposition.
double GetPCAResult(int EVIx, int VarIx);
// Dimension of the stored result; 0 before the first decomposition.
int GetPCADim();
