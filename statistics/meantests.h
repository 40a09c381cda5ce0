// Parametric tests of means and variances: t tests, the chi-square test of a standard deviation,
// the F test, Bartlett's and Levene's tests and the one-way analysis of variance. Each returns
// its p value or a negative code.
#pragma once

#include "foundation/basetypes.h"

class TVector;
class TIntVector;

enum TtTestVersion { ttPaired, ttHomoScedastic, ttHeteroScedastic };

// Mean of data against RefMean; p of one tail when OneSided, else two-sided. -1 fewer than 2
// values, -2 zero variance. All outputs 0 at the start.
double Perform1SampleTTest(const TDoubleArray &data, double RefMean, bool OneSided, double &Mean,
                           double &StdDev, double &tStatistic, int &df);
// Standard deviation of data against RefStdDev; p of the nearer tail when OneSided, else
// two-sided. -1 fewer than 3 values, -2 RefStdDev <= 0.
double Perform1SampleChi2Test(const TDoubleArray &data, double RefStdDev, bool OneSided,
                              double &Mean, double &StdDev, double &Chi2Statistic, int &df);
// Welch-Satterthwaite degrees of freedom of two samples of sizes N1, N2 (at least 2) and
// standard deviations StdDev1, StdDev2 (not both 0).
double WelchDegreesOfFreedom(int N1, double StdDev1, int N2, double StdDev2);
// -1 a sample with fewer than 2 values, -2 no spread in the denominator of the pooled or Welch
// statistic (one constant sample is fine), -3 paired samples of unequal length, -4 paired
// differences without spread. StdDiff is the spread of the differences (paired) or the pooled
// standard deviation (pooled). Welch's df is reported truncated; its p uses the exact df.
double Perform2SampleTTest(const TDoubleArray &Data1, const TDoubleArray &Data2,
                           TtTestVersion TestType, bool OneSided, double &Mean1, double &Mean2,
                           double &Stdv1, double &Stdv2, double &MeanDiff, double &StdDiff,
                           double &tStatistic, int &df);
// Larger over smaller variance; -1 a sample with fewer than 3 values, -2 a zero variance.
double PerformFTest(const TDoubleArray &Data1, const TDoubleArray &Data2, bool OneSided,
                    double &Mean1, double &Mean2, double &Stdv1, double &Stdv2, double &FStatistic,
                    int &df1, int &df2);
// Data[i][0 .. NSampleData[i]-1] is sample i. -1 lengths differ, -2 a sample of fewer than 6.
double BartlettTest(const TDouble2DArray &Data, const TIntArray &NSampleData, double &Chi2);
// Levene's test on absolute deviations from the group means. -4 lengths differ, -1 one group,
// -2 as many groups as values, -3 no spread at all.
double LeveneTest(const TVector &Data, const TIntVector &TmLevel, double &FStat);
// Each value's deviation from the mean of its level's values; empty when the lengths differ.
TDoubleArray DeviationsFromGroupMeans(const TVector &Data, const TIntVector &TmLevel);
// One-way analysis of variance; the same codes as LeveneTest.
double Anova1F(const TVector &Data, const TIntVector &TmLevel, double &SSTm, double &SSErr,
               double &SSTotal, int &DFTm, int &DFErr, int &DFTotal, double &FStat);
