// The store of the last successful eigen decomposition and the result helpers shared by the
// Jacobi routine and the PCA.
#pragma once

#include "statistics/pca.h"

TEigenResult &EigenStore();

// An invalid result of dimension n, both arrays sized (vectors zeroed); raises EQKTMath2Error
// "CalcEigVec: not enough memory" when they cannot be had.
void ResizeEigenResult(TEigenResult &Result, int n);

// False, with Result marked invalid for the reason given.
bool FailEigen(TEigenResult &Result, const char *Reason);

[[noreturn]] void RaiseEigenMemory();
