// The Whittaker smoother (second-difference penalty) with asymmetric weights that make the curve
// follow the lower or upper envelope of a signal; long signals go in cross-faded blocks.
#pragma once

#include "foundation/basetypes.h"

// Upper band of a symmetric band matrix: Band[i][k] is the element (i, i + k), k = 0 .. 2.
using TBandMatrix = std::vector<std::array<double, 3>>;

// Factorises the positive definite band matrix A of n rows as UᵀU, U upper triangular with the
// same band; false when A is not positive definite.
bool BandCholeskySolve(const TBandMatrix &A, TBandMatrix &U, int n);

// Smooths one block: NumIter passes, the first with all weights 1, each later one with weight P
// where Y lies on the far side of the previous curve (above it for the lower envelope, below it
// for the upper one) and 1 - P elsewhere. Z gets the length of Y; NumIter 0 gives zeros.
// Signals of one or two points come back unchanged. P must lie strictly between 0 and 1 and
// Lambda must be 0 or more: otherwise, or when a system cannot be solved, Z is NaN and the
// result false.
bool WhittakerSmoothBlock(const TDoubleArray &Y, TDoubleArray &Z, bool UpperEnvelope, double P,
                          double Lambda, int NumIter);

// Signals of 600 points or more go in blocks of 400 points, 200 apart (the last block takes the
// remaining 400 to 600 points), each blended into its predecessor over its points 50 to 149.
// Z gets the length of Y. False, with NaN in Z, as for WhittakerSmoothBlock.
bool WhittakerSmooth(const TDoubleArray &Y, TDoubleArray &Z, bool UpperEnvelope, double P,
                     double Lambda, int NumIter);
