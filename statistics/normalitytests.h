// Tests of normality: Kolmogorov-Smirnov (exact p values by the Marsaglia-Tsang-Wang matrix
// method), Lilliefors, Shapiro-Wilk (Royston's AS R94 with censoring) and the D'Agostino tests of
// skewness and kurtosis.
#pragma once

#include "foundation/basetypes.h"

class TVector;

// The levels of the Kolmogorov-Smirnov table: 0.20, 0.15, 0.10, 0.05, 0.01.
enum TSignifLevel { Dot20, Dot15, Dot10, Dot05, Dot01 };

// D of the values against the standard normal distribution, sorting them in place first unless
// IsSorted; 0 for no data.
double PerformKSNormalityTest(TDoubleArray &Data, bool IsSorted);
double PerformKSNormalityTestVec(TVector &Data, bool IsSorted);
// D of the vector after sorting (unless IsSorted) and standardising it in place.
double KSNormalityStatistic(TVector &Data, bool IsSorted);
// Probability of a statistic of at least KSD for NumData values; NaN when CalcAbort stopped its
// exact computation (or KSD is NaN).
double KSPValue(int NumData, double KSD);
// Critical value of D at the level; NaN when the refinement does not settle or was aborted.
double KSQuantile(int NumData, TSignifLevel alpha);
// The progress steps (CalcProgressCount) that KSPValue adds, and that KSQuantile adds when its
// first value settles it (as it does from a thousand values on).
double KSPValueSteps(int NumData, double KSD);
double KSQuantileSteps(int NumData, TSignifLevel alpha);

// D of the values standardised in place by their sample mean and deviation (sorted first unless
// IsSorted).
double PerformLillieforsTest(TDoubleArray &Data, bool IsSorted);
// Approximate p value of the Lilliefors statistic; -1 for NumData <= 5.
double LillieforsPValue(int NumData, double LFStat);
double LillieforsQuantile(int NumData, double alpha);

// Shapiro-Wilk W and its p value for the values given (NCens more are censored above them).
// Codes: 0 done; 2 done with more than 5000 values; 1 fewer than 3 values; 4 censoring with
// fewer than 20 values in all; 5 more than 80 % censored; 6 all values equal (pW and WStat 1);
// 7 stopped by CalcAbort (pW NaN). WStat stays as given when it enters negative and the test
// stops early.
int ShapiroWilkTest(const TDoubleArray &Data, int NCens, double &pW, double &WStat);
int ShapiroWilkTestVec(const TVector &Data, int NCens, double &pW, double &WStat);
// The progress steps (CalcProgressCount) the test adds: one per normal score, from threads of the
// work pool.
double ShapiroWilkSteps(int NDat, int NCens);
// p of the statistic WStat for NDat values and NCens censored, taken directly as the upper tail,
// so that tiny p values keep their digits.
double ShapiroWilkPValue(double WStat, int NDat, int NCens);
// 1 - p of the same statistic.
double ShapiroWilkIntegral(double WStat, int NDat, int NCens);

// p value of the sample excess kurtosis (m4 the fourth k statistic, Gamma = m4/s^4, zStatistic
// the Anscombe-Glynn z); -1 fewer than 20 values, -2 zero spread (outputs 0).
double CalcAndTestKurtosis(const TDoubleArray &Data, bool OneSided, double &m4, double &Gamma,
                           double &zStatistic);
// p value of the sample skewness (m3 the third k statistic, Gamma = m3/s^3, D'Agostino's z);
// -1 fewer than 8 values, -2 zero spread.
double CalcAndTestSkewness(const TDoubleArray &Data, bool OneSided, double &m3, double &Gamma,
                           double &zStatistic);

// What both tests compute from the values: their count, the sample variance and, with d = x -
// mean, the sums of d, d*d, d*d*d and d*d*d*d (products from the left, summed in the values'
// order). Callers that run over the values anyway fill it themselves and test it.
// S1..S4 and Variance of the deviations times 2^-Scale: the tests do not depend on the scale,
// their moments m3 and m4 are scaled back.
struct TDeviationSums {
  double n = 0, Variance = 0, S1 = 0, S2 = 0, S3 = 0, S4 = 0;
  int Scale = 0;
};
TDeviationSums DeviationSums(const TDoubleArray &Data);
double TestKurtosis(const TDeviationSums &Sums, bool OneSided, double &m4, double &Gamma,
                    double &zStatistic);
double TestSkewness(const TDeviationSums &Sums, bool OneSided, double &m3, double &Gamma,
                    double &zStatistic);
