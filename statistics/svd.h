// Singular value decomposition (Golub-Reinsch) and the least-squares solver built on it.
// Matrices are column arrays: A[column][row], 0-based.
#pragma once

#include "foundation/basetypes.h"

class TMatrix;
class TVector;

// A (m rows, n columns) is replaced by U (m x n); W receives the n singular values (unsorted,
// all >= 0) and V the n x n matrix V, so that A = U diag(W) V^T; W and V are sized here.
// One progress tick before every step of each of the four phases. False when aborted (A, V, W
// incomplete) or when a singular value did not converge within 30 passes.
bool SingularValueDecomp(TDouble2DArray &A, TDouble2DArray &V, TDoubleArray &W);

// Least-squares solution of InData coeffs = TargetVector through the decomposition; InData is
// replaced by U. Singular values below 1e-14 of the largest (or all, when every one is 0) are
// dropped and flag NearSingular; the result is then the minimum-norm solution. deltacoeffs, when
// given, receives sqrt(diag((InData^T InData)^-1)). coeffs and deltacoeffs are sized here.
// False only when the decomposition fails.
bool MultiLinReg(TDouble2DArray &InData, const TDoubleArray &TargetVector, TDoubleArray &coeffs,
                 TDoubleArray *deltacoeffs, bool &NearSingular);

// The same on the matrix objects: A is replaced by U; V and W are resized to n x n and n when
// the caller sized them otherwise. Each written object fires OnChange.
bool SingularValueDecomp(TMatrix *A, TMatrix *V, TVector *W);

// The same on the matrix objects; coeffs and deltacoeffs (may be nullptr) are resized to n when
// sized otherwise; a TargetVector shorter than the rows counts as padded with zeros.
bool MultiLinReg(TMatrix *InData, const TVector *TargetVector, TVector *coeffs,
                 TVector *deltacoeffs, bool &NearSingular);
