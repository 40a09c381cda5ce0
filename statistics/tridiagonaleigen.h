// All eigenvalues and eigenvectors of a symmetric tridiagonal matrix by divide and conquer, its
// subproblems and the products of its merges shared among threads.
#pragma once

#include "foundation/basetypes.h"

// As LAPACK's dstedc("I"): d (n values) the diagonal, on return the eigenvalues in ascending
// order; e (n - 1 values, destroyed) the off-diagonal; z (n x n, column-major) the eigenvectors.
// The matrix is torn in halves down to subproblems of at most LeafOrder rows, which dstedc solves,
// and the halves are merged as dlaed1 merges them, with the roots of each merge's secular
// equation, its vectors and its matrix products split into jobs that do not depend on the number
// of threads: the result has the same bits on any number. False when a step fails.
bool TridiagonalEigenOnThreads(int n, TDoubleArray &d, TDoubleArray &e, TDoubleArray &z,
                               int NThreads);

// The same by one dstedc call on the calling thread.
bool DstedcInOneCall(int n, double *d, double *e, double *z, int ldz);
