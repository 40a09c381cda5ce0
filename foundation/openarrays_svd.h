// Open arrays: the Golub-Reinsch singular value decomposition. A[column][row], 0-based.
#pragma once

#include "foundation/basetypes.h"

// A (m rows, n columns; m < n allowed) is replaced by U (m x n); W receives the n singular values
// (unsorted, all >= 0) and V the n x n matrix V, so that A = U diag(W) V^T; W and V are sized here.
// One progress tick before every step of each of the four phases. False when aborted (A, V, W
// incomplete) or when a singular value did not converge within 30 passes.
bool SingularValueDecomp(TDouble2DArray &A, TDouble2DArray &V, TDoubleArray &W);
// The singular values W of SingularValueDecomp alone (the same numbers, without U and V); A is
// overwritten. Progress ticks of the first and the last phase only. False as there.
bool SingularValues(TDouble2DArray &A, TDoubleArray &W);
