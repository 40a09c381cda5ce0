// Distances of one row of a column-major table to a run of its rows, computed side by side.
#pragma once

#include "foundation/basetypes.h"

#include <algorithm>
#include <vector>

// Row i against rows j0..j0+m-1 (0-based) of Mat (Mat[column][row]) into out[0..m-1], for the
// measures dmJaccard..dmDice (0 for any other); sqr holds RowSumOfSquares of every row for
// Jaccard and Dice (else unused). Every pair keeps the order of terms of DistanceOfObjects
// (foundation/openarrays_search.h), so the values are the same bits, whichever row comes first.
void RowDistances(const TDouble2DArray &Mat, TDistMode Mode, const double *sqr, int i, int j0,
                  int m, double *out);
double RowSumOfSquares(const TDouble2DArray &Mat, int r);

// RowSumOfSquares of rows 0..Rows-1 where Mode needs them (dmJaccard, dmDice), else empty.
std::vector<double> RowSquaresFor(const TDouble2DArray &Mat, TDistMode Mode, int Rows);

// Row i against rows j0..j0+m-1 (0-based) of M, a TMatrix, into out: a user's measure pair by
// pair through M.DistanceOfObjects, zeros without columns, else RowDistances with sqr from
// RowSquaresFor.
template <class TRows>
void BlockDistances(const TRows &M, TDistMode Mode, const double *sqr, int i, int j0, int m,
                    double *out) {
  if (Mode == dmUserDef)
    for (int k = 0; k < m; ++k) out[k] = M.DistanceOfObjects(Mode, i + 1, j0 + k + 1);
  else if (M.NrOfColumns() < 1)
    std::fill(out, out + m, 0.0);
  else
    RowDistances(M.Mat, Mode, sqr, i, j0, m, out);
}
