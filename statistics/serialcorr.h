// Serial correlation and related routines: the Durbin-Watson statistic with its 5 % bounds, runs
// tests with the exact distribution of the number of runs, percentiles of an array range, the
// Theil-Sen robust line, the Gini coefficient, Akaike's criterion and an adaptive kernel density.
#pragma once

#include "foundation/basetypes.h"

class TVector;

// Sum of squared successive differences over the sum of squares; 2.0 for fewer than 3 residuals,
// 0 when all are 0.
double DurbinWatsonTest(const TDoubleArray &Residuals);
// The sums of the squared differences and of the squares of the first n residuals, both of the
// residuals times the power of two that brings them near 1 (their ratio stays): the squares of
// tiny or huge residuals neither underflow nor overflow.
void DurbinWatsonSums(const double *Residuals, size_t n, double &Differences, double &Squares);
// 5 % bounds for NData observations and NParam regressors besides the intercept; false (outputs
// untouched) unless 5 <= NData <= 2000, 1 <= NParam <= 20 and NData - NParam >= 5.
bool DurbinWatsonCrit5pct(int NData, int NParam, double &dLower, double &dUpper);

// Lower-tail p of the number of runs of the sequence (exact up to 25 of each kind, else normal);
// true when p < 0.05. A sequence of one kind only (or none) has p = 1.
bool RunsTest(const TBoolArray &Data, double &p);
// The same on the sequence "value above the median"; p = -1 and false when the median fails.
bool RunsTestSerial(const TDoubleArray &Data, double &p);
// Probability of at most r runs in arrangements of N1 and N2 items.
double RunsDistriIntegral(int N1, int N2, int r);

// Value of rank min(e - 1, round(Percent * e / 100)) of Data[First..Last] (e values). -1 a bound
// outside the array, -2 Percent outside 0..100, -3 Last < First.
int PercentileOfRange(const TDoubleArray &Data, int First, int Last, double Percent, double &Value);

// The slope a pair of equal x values gets.
inline constexpr double TheilSenTieSlope = 1e99;
// The 50 % percentile of the residuals y - slope x: the intercept of a Theil-Sen slope.
double TheilSenIntercept(const TDoubleArray &DataX, const TDoubleArray &DataY, double slope);
// Median of pairwise slopes with its 95 % limits, the intercept of the slope and, in ascending
// order, the intercepts of the two limits. -1 n <= 2, -2 lengths differ, -3 DataX not monotone,
// -5 the slope or a limit decided by equal x (outputs untouched); -4 (results computed) for
// n <= 9.
int TheilSenEstimator(const TDoubleArray &DataX, const TDoubleArray &DataY, double &slope,
                      double &intercept, double &slopeLL, double &slopeUL, double &iceptLL,
                      double &iceptUL);

// Mean absolute difference of all pairs over twice the mean; 0 for no data or a zero sum.
double GiniCoeff(const TDoubleArray &Data);
double AkaikeInfoCriterion(int NumData, int NumParams, double SSE);

// Gaussian kernel density of SampleData (sorted in place) at Resolution + 1 points from LowBorder
// to HighBorder into Probability, each kernel's width Smoothing times the mean gap of the
// neighbours within WindowWidth. Min/MaxDensIx are the (1-based) elements of the first minimum
// and maximum. -1 Resolution outside 10..10000, -2 Smoothing <= 0.
int EstimateProbDensity(TVector &SampleData, TVector &Probability, double LowBorder,
                        double HighBorder, double Smoothing, double WindowWidth, int Resolution,
                        int &MinDensIx, int &MaxDensIx, const TOnPercentDoneEvent &OnPercentDone);
