// Powers of a persymmetric square matrix (symmetric about its anti-diagonal), as the exact
// Kolmogorov-Smirnov distribution needs them: m near 2·n·d reaches 1000 at 10^5 values.
#pragma once

#include <vector>

// m x m, row-major.
using TSquare = std::vector<double>;

// H^n (n >= 1) with a decimal exponent kept in e: squares of the power of n div 2 and, for odd n,
// one more factor H; whenever the centre element (row and column m div 2, from 0) of a result
// exceeds 1e140 the matrix is scaled by 1e-140 and 140 added to e. H must be persymmetric:
// every product is then persymmetric too (powers of H commute), so only the elements on and
// above the anti-diagonal are summed (over k in ascending order) and the others mirrored. The
// rows are shared by the work pool; the bits do not depend on the number of threads.
// Empty when CalcAbort was set meanwhile. Each product adds its multiply-adds in millions to
// CalcProgressCount as its rows are done (from the threads doing them).
TSquare PersymmetricPower(const TSquare &H, int m, int n, int &e);
// The progress steps PersymmetricPower(H, m, n, e) adds when it is not aborted.
double PersymmetricPowerSteps(int m, int n);
