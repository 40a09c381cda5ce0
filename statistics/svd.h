// The least-squares solver built on the singular value decomposition (foundation/openarrays_svd.h),
// and both on the matrix objects. Matrices are column arrays: A[column][row], 0-based.
#pragma once

#include "foundation/basetypes.h"
#include "foundation/openarrays_svd.h"

class TMatrix;
class TVector;

// Least-squares solution of InData coeffs = TargetVector through the decomposition of InData
// with its columns scaled to about unit length (by powers of two; the solution is scaled back),
// which keeps badly scaled designs accurate; InData is replaced by U of the scaled columns.
// Singular values below 1e-14 of the largest (or all, when every one is 0) are dropped and flag
// NearSingular; the result is then the minimum-norm solution, and InData is U of the columns as
// given. deltacoeffs, when given, receives sqrt(diag((InData^T InData)^-1)). coeffs and
// deltacoeffs are sized here. False only when a decomposition fails.
bool MultiLinReg(TDouble2DArray &InData, const TDoubleArray &TargetVector, TDoubleArray &coeffs,
                 TDoubleArray *deltacoeffs, bool &NearSingular);

// Least squares with a constant, y = b_1 x_1 + ... + b_k x_k + b_0, fitted on the columns of
// InData (k, without a column of ones) and the target taken about their means, so that data far
// from the origin keep their digits. coeffs receives b_1..b_k and b_0 last; deltacoeffs, when
// given, sqrt(diag((A^T A)^-1)) of the design A with its column of ones, the constant's last;
// Residuals, when given, the fitted less the measured values, taken about the means. InData is
// replaced by U of the centred columns as MultiLinReg leaves it, so the leverages of a regular
// fit are 1/n plus the row sums of U's squares. A near-singular problem gets the minimum-norm
// solution of the design as given with its column of ones (InData its U, k + 1 columns). False
// only when a decomposition fails.
bool MultiLinRegWithConstant(TDouble2DArray &InData, const TDoubleArray &TargetVector,
                             TDoubleArray &coeffs, TDoubleArray *deltacoeffs, bool &NearSingular,
                             TDoubleArray *Residuals = nullptr);

// The same on the matrix objects: A is replaced by U; V and W are resized to n x n and n when
// the caller sized them otherwise. Each written object fires OnChange.
bool SingularValueDecomp(TMatrix *A, TMatrix *V, TVector *W);

// The same on the matrix objects; coeffs and deltacoeffs (may be nullptr) are resized to n when
// sized otherwise; a TargetVector shorter than the rows counts as padded with zeros.
bool MultiLinReg(TMatrix *InData, const TVector *TargetVector, TVector *coeffs,
                 TVector *deltacoeffs, bool &NearSingular);
