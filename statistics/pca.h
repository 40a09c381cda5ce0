// Eigen decomposition of symmetric matrices (cyclic Jacobi) and principal component analysis,
// each into a result object the caller owns, and the program-wide store of the last successful
// decomposition that the store forms fill. Matrices are column arrays [column][row], 0-based;
// ranges are 1-based as in the matrices. User-interface thread only.
#pragma once

#include "foundation/basetypes.h"

#include <QString>

class TMatrix;

// Eigenvalues and eigenvectors of a decomposition. Valid only when the computation succeeded;
// otherwise Message says why, and the numbers are the state it reached, if any.
struct TEigenResult {
  bool Valid = false;
  QString Message;
  int Dim = 0;
  TDoubleArray Values;
  // Row by row: element (r, c) at r * Dim + c (0-based); column c is eigenvector c.
  TDoubleArray Vectors;

  // EVIx-th eigenvalue (VarIx = 0) or the loading of variable VarIx on component EVIx, both from
  // 1; 0 outside the result.
  double Value(int EVIx, int VarIx) const;
};

// Eigenvalues and eigenvectors of the square symmetric matrix M (its upper triangle is read and
// destroyed) by cyclic Jacobi rotations: eigenvalues in the order of the diagonal, eigenvector c
// in column c. At most 100 passes. Fails for n > 10000, when aborted or unconverged (Result then
// holds the state reached). Clears CalcAbort first. Raises EQKTMath2Error "CalcEigVec: not enough
// memory" when the result cannot be allocated.
bool CalcEigVec(TDouble2DArray &M, TEigenResult &Result);

// Principal components of the columns LoCol..HiCol over the rows LoRow..HiRow of Data: the matrix
// of CalcCovCorrMatrix in the given mode, decomposed with the eigenvalues in decreasing order
// (equal ones in the order of the variables for a diagonal matrix) and each eigenvector's largest
// component positive. NormEV divides the eigenvalues by the sum of their magnitudes. The work
// matrix is sized from the column range as given, so 0, 0 fails on data of more than one column.
// Progress and abort as CalcCovCorrMatrix, then CalcAbort is cleared for the decomposition,
// during which the progress hook is called about every 50 ms and an abort returns at once; one
// tick when it is done. Fails when the matrix fails or holds values that are not finite, when
// aborted, or when the decomposition fails. Raises EQKTMath2Error "CalcEigVec: not enough memory"
// when the decomposition's storage cannot be had. An aborted decomposition's worker runs on
// until its solver ends; the next decomposition waits for it (calling the progress hook, and
// giving up on an abort), and the program joins it at its end.
bool CalcPCA(const TDouble2DArray &Data, int LoCol, int HiCol, int LoRow, int HiRow, int Mode,
             bool NormEV, TEigenResult &Result);

// The store forms: the same computations, whose successful results replace the stored one; a
// failed one leaves the store as it was. The matrix form of CalcEigVec fires OnChange once.
bool CalcEigVec(TDouble2DArray &M);
bool CalcEigVec(TMatrix *M);
bool CalcPCA(const TDouble2DArray &Data, int LoCol, int HiCol, int LoRow, int HiRow, int Mode,
             bool NormEV);
bool CalcPCA(const TMatrix *DataMat, int LoCol, int HiCol, int LoRow, int HiRow, int Mode,
             bool NormEV);

// Value of the stored result; 0 before the first successful decomposition.
double GetPCAResult(int EVIx, int VarIx);
// Dimension of the stored result; 0 before the first successful decomposition.
int GetPCADim();
