// All eigenvalues and eigenvectors of a dense symmetric matrix by dsyevd's divide and conquer,
// its steps shared among threads.
#pragma once

#include "foundation/basetypes.h"

// The symmetric n x n matrix a (column-major, upper triangle read) becomes its eigenvectors
// (column j for value j), w (n values) its eigenvalues in ascending order, as LAPACK's dsyevd
// computes them. From 128 rows on, dsyevd's steps are taken one by one: the reduction to
// tridiagonal form shares its columns from SerialReductionBelow on among up to NThreads threads,
// as many as there are idle cores (see TridiagonaliseOnThreads), the tridiagonal problem's merges
// are shared among as many (see TridiagonalEigenOnThreads), and the back-transformation runs on
// up to NThreads threads in blocks of columns of one width. The values and vectors agree with one
// dsyevd call within rounding, and have the same bits on any number of threads. False when a step
// fails (a and w then hold no result).
bool SymmetricEigen(TDoubleArray &a, int n, TDoubleArray &w, int NThreads,
                    int SerialReductionBelow = 1024);

// The same by one dsyevd call, on the calling thread.
bool DsyevdInOneCall(TDoubleArray &a, int n, TDoubleArray &w);
