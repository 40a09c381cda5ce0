// The store of the last eigen decomposition, shared by the Jacobi routine and the PCA.
#pragma once

#include "foundation/basetypes.h"

struct TEigenStore {
  int Dim = 0;
  TDoubleArray Values;
  // Row by row: element (r, c) at r * Dim + c (0-based); column c is eigenvector c.
  TDoubleArray Vectors;
};

TEigenStore &EigenStore();

// Sets the dimension and sizes both arrays (vectors zeroed); raises EQKTMath2Error
// "CalcEigVec: not enough memory" when they cannot be had.
void ResizeEigenStore(int n);

[[noreturn]] void RaiseEigenMemory();
