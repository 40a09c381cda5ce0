// Small helpers shared by the statistical test routines: sample moments, tail probabilities and
// mid-ranks of plain arrays.
#pragma once

#include "foundation/basetypes.h"

namespace testsupport {

// Mean and sample variance (divisor n - 1, two passes) of x[0..n-1]; the variance is 0 for
// fewer than two values. Returns the standard deviation, taken from scaled values: it keeps its
// digits where the variance itself underflows or overflows.
double SampleMeanVar(const double *x, int n, double &mean, double &variance);
inline double SampleMeanVar(const TDoubleArray &x, double &mean, double &variance) {
  return SampleMeanVar(x.data(), static_cast<int>(x.size()), mean, variance);
}

// The deviations of x[0..n-1] from their mean, taken so that far from the origin they keep their
// digits (CentreOnMean), into dev (which may hold x); returns their standard deviation (divisor
// n - 1, 0 for fewer than two values), taken from scaled values.
double Deviations(const double *x, int n, TDoubleArray &dev);

// The smaller of the lower and the upper tail, doubled unless OneSided, never above 1.
double TailProb(double lower, double upper, bool OneSided);

// 1-based ascending ranks, runs of equal values sharing their mean rank (RanksWithTies);
// returns the sum of t^3 - t over the runs.
double MidRanks(const TDoubleArray &values, TDoubleArray &ranks);

}  // namespace testsupport
