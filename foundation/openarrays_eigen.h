// Open arrays: eigenvalues and eigenvectors of a symmetric matrix by cyclic Jacobi rotations.
#pragma once

#include "foundation/basetypes.h"

// Reads the diagonal and the cells above it (row r < column c, that is Data[c][r]) of a symmetric
// matrix; Data itself is not changed. EigenVectors[m][k] is component m of the eigenvector of
// EigenValues[k]. With SortEV the eigenvalues come in descending order with their vectors.
// Clears CalcAbort first; one progress step per pass and per visited pair, the hook rate-limited.
// 0; -1 empty or not square (outputs untouched); -2 not converged in 100 passes; -3 aborted.
// On -2 and -3 the outputs hold the state the iteration reached.
int EigenDecomposition(const TDouble2DArray &Data, bool SortEV, TDouble2DArray &EigenVectors,
                       TDoubleArray &EigenValues);
