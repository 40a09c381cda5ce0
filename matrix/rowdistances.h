// Distances of one row of a column-major table to a run of its rows, computed side by side.
#pragma once

#include "foundation/basetypes.h"

// Row i against rows j0..j0+m-1 (0-based) of Mat (Mat[column][row]) into out[0..m-1], for the
// measures dmJaccard..dmDice (0 for any other); sqr holds RowSumOfSquares of every row for
// Jaccard and Dice (else unused). Every pair keeps the order of terms of DistanceOfObjects
// (foundation/openarrays_search.h), so the values are the same bits, whichever row comes first.
void RowDistances(const TDouble2DArray &Mat, TDistMode Mode, const double *sqr, int i, int j0,
                  int m, double *out);
double RowSumOfSquares(const TDouble2DArray &Mat, int r);
