// Distribution-free tests: the exact Mann-Whitney U distribution, the Mann-Whitney and
// Siegel-Tukey tests, the Wilcoxon signed-rank test with its critical values, the median test,
// the binomial sign test and the Friedman test.
#pragma once

#include "foundation/basetypes.h"

class TMatrix;
class TVector;

// Exact null distribution of U for samples of M and N values (1..300 each). Raise
// EQKTStatisError for M or N outside 1..300 and for U outside 0..M*N.
double UDistriDensity(int U, int M, int N);
double UDistriIntegral(int U, int M, int N);
// u* - 1 for the smallest u* with P(U <= u*) >= prob (-1 when P(U <= 0) >= prob). Raises for M or
// N outside 1..300 and prob outside 0..1.
int UDistriQuantile(int M, int N, double prob);

// Mann-Whitney's test: the smaller U and its p (doubled unless OneSided, at most 1); p = -1 when
// a sample is empty. Untied samples take the exact p, and those above 300 values raise through
// UDistriIntegral; where the pooled values hold ties, p is the normal approximation with the tie
// correction of the variance and a continuity correction of 1/2, and TieCorrected is set.
struct TMannWhitneyResult {
  double U = 0;
  double p = -1;
  bool TieCorrected = false;
};
TMannWhitneyResult MannWhitneyUTest(const TDoubleArray &Data1, const TDoubleArray &Data2,
                                    bool OneSided);
// The same, p as the result and U in UStatistic.
double PerformMannWhitneyUTest(const TDoubleArray &Data1, const TDoubleArray &Data2, bool OneSided,
                               double &UStatistic);
double PerformMannWhitneyUTestVec(const TVector &Data1, const TVector &Data2, bool OneSided,
                                  double &UStatistic);
// One-sided p of the smaller U of the Siegel-Tukey scores; -1 an empty sample, -2 a sample above
// 300 values.
double PerformSiegelTukeyTest(const TDoubleArray &Data1, const TDoubleArray &Data2,
                              double &UStatistic);

// Critical value of the signed-rank statistic for n pairs at level alpha (0.0005 .. 0.2); -1
// outside n 8..1000000 or that range of alpha.
int WilcoxonCriticalValue(int n, bool TwoSided, double alpha);
// W+ of the non-zero differences data1 - data2, their median and the critical bounds at alpha.
// -1 fewer than 8 pairs or fewer than 8 non-zero differences, -2 lengths differ, -3 alpha outside
// (0, 1] or outside the range of the critical values; all outputs 0 on failure.
int WilcoxonSignedRankTest(const TDoubleArray &data1, const TDoubleArray &data2, double alpha,
                           bool OneSided, double &mdiff, double &WStat, double &WCritLow,
                           double &WCritHigh);

// Median test of two groups: the 2x2 table of group against "above the pooled median" (values
// equal to it count as not above), its chi-square with and without Yates' correction and Fisher's
// two-tailed p. 0; -1 an empty group; -2 no value above the median or none at or below it (the
// Yates outputs 0; the plain chi-square is 0 with p = 1 and Fisher's p is 1, as the table shows no
// difference). pExact stays -1 when the exact test refuses (more than 1000 values).
int MedianTest(const TDoubleArray &DataGrp1, const TDoubleArray &DataGrp2, double &Chi2,
               double &pChi2, double &Chi2Yates, double &pChi2Yates, double &pExact);

// Probability of exactly the number of true entries of Data in Binomial(n, p1); -1 two or fewer
// entries, -2 p1 outside 0..1, -3 a zero factor.
double BinomSigntest(const TBoolArray &Data, double p1);

// Friedman's test, rows = blocks, columns = treatments, ranks corrected for ties; -1 for two or
// fewer columns.
double FriedmanTest(const TMatrix &Data, double &Chi2Stat);
