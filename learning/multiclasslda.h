// Linear discriminant analysis for any number of classes: class statistics, the discriminant
// directions (eigenvectors of SW^-1 SB) and their eigenvalues.
#pragma once

#include "foundation/basetypes.h"

// Result codes of MultiClassLDA.
enum TMultiClassLDAResult : int {
  mclOk = 0,
  mclLengthMismatch = -1,  // ClassVec does not hold one entry per object of InData
  mclInvalidClass = -2,    // a class number below 1 or above the number of objects
  mclClassGap = -3,        // the class numbers do not run without gap from 1 to NClasses
  mclSingular = -4,        // the within-class scatter cannot be inverted (or CalcAbort was set)
  mclEigenFailed = -5      // the eigen decomposition did not converge
};

// InData is [variable][object] (N x n) and is centred in place (every code but -1 leaves it
// centred). ClassVec holds n class numbers 1..NClasses. Outputs: the class sizes ClCnt (K), the
// class means and variances ClMeans, ClVars ([variable][class], of the centred data), the
// directions DiscrimDirs ([variable][function], N x N, unit columns) and EigenVals (N), sorted so
// that the positive eigenvalues come first in falling order. Only the first min(K - 1, N)
// functions carry information. The inversion advances CalcProgressCount and watches CalcAbort.
// On failure the outputs hold what was computed before the failing step.
int MultiClassLDA(TDouble2DArray &InData, const TIntArray &ClassVec, int &NClasses,
                  TIntArray &ClCnt, TDouble2DArray &ClMeans, TDouble2DArray &ClVars,
                  TDouble2DArray &DiscrimDirs, TDoubleArray &EigenVals);

// The score of one object on function d (0-based): sum over v of DiscrimDirs[v][d] * x[v].
double DiscriminantScore(const TDouble2DArray &DiscrimDirs, int d, const TDoubleArray &x);
