// The largest singular value of a matrix, the spectral norm.
#pragma once

class TMatrix;

// False when aborted or when the decomposition failed (Value then 0).
bool LargestSingularValue(const TMatrix &A, double &Value);
