// Householder reduction of a symmetric matrix to tridiagonal form on a team of threads.
#pragma once

#include "foundation/basetypes.h"

// Reduces the symmetric n x n matrix a (column-major, upper triangle read) to T = Q' a Q,
// tridiagonal, and stores the result as LAPACK's dsytrd("U") does, so that its back-
// transformation applies: d (n values) the diagonal of T, e (n - 1) its superdiagonal, and
// Q = H(n-1) ... H(1) with H(i) = I - tau[i-1] v v', where (1-based) v(i+1 ..) = 0, v(i) = 1 and
// v(1 .. i-1) lies above the diagonal in column i + 1 of a. The superdiagonal of a holds e, its
// lower triangle is overwritten. Columns are reduced in panels, as dsytrd does, each panel's
// products shared by a team of NThreads (1 or more); each element is summed in one fixed order
// whatever the split of the work. Once fewer than SerialBelow columns are left, where sharing
// costs more than it gains, dsytrd reduces them on the calling thread. The result has the same
// bits on any number of threads. False when dsytrd fails.
bool TridiagonaliseOnThreads(TDoubleArray &a, int n, TDoubleArray &d, TDoubleArray &e,
                             TDoubleArray &tau, int NThreads, int SerialBelow);
