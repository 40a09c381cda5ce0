// Outlier tests of single values: Dean-Dixon (ratio of gaps, table of critical values) and
// Grubbs (largest standardised deviation).
#pragma once

#include "foundation/basetypes.h"

class TVector;

// The nine one-tailed levels of the Dean-Dixon table, 0.001 .. 0.5.
enum TSignifLevelEx { Dot001, Dot002, Dot005, Dot010, Dot020, Dot050, Dot100, Dot200, Dot500 };

// Critical value of Dixon's ratio for NData values (r10, r11, r21 or r22 by NData); -1 for NData
// outside 3..100.
double DeanDixonCriticalValues(int NData, TSignifLevelEx SigLevel);
// Index (from 0) of the first value equal to the suspect extreme when its ratio exceeds the
// critical value, else -1. Raises EQKTStatisError for fewer than 3 or more than 100 values.
int DeanDixonTest(const TDoubleArray &Data, TSignifLevelEx SigLevel, double &Statistic);
// The same on all elements of a vector, the index counted from 1.
int DeanDixonTestVec(const TVector &Data, TSignifLevelEx SigLevel, double &Statistic);

// Critical value G of the Grubbs statistic; -1 for alpha outside (0, 1) or NData <= 2.
double GrubbsCriticalValues(int NData, double alpha, bool twosided);
// Two-sided Grubbs test at level SigLevel: Statistic = max |x - mean| / s, Outlier = its index
// (from 0) when significant, else -1. 0 done (also for zero spread), -1 SigLevel outside (0, 1),
// -2 three or fewer values.
int GrubbsTest(const TDoubleArray &Data, double SigLevel, double &Statistic, int &Outlier);
// The same on a vector, Outlier counted from 1.
int GrubbsTestVec(const TVector &Data, double SigLevel, double &Statistic, int &Outlier);
