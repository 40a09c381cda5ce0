// Contingency tables and association: chi-square tests, Fisher's exact test, the adjusted Rand
// index, Goodman-Kruskal's lambda, frequency comparison, Pearson's r and its test, and the
// Matthews coefficient. Tables with margins are T[row][column] with the row totals in the last
// entry of each row and the column totals in the last row.
#pragma once

#include "foundation/basetypes.h"

#include <cstdint>

// 0; -1 fewer than 3 rows or columns (margins included) or a ragged table. Cells whose expected
// count is not above 0 are skipped, and p takes the degrees of freedom of the categories that
// hold objects (ContTabDegreesOfFreedom); p = 1 when these are 0.
int Chi2OfContTab(const TInt2DArray &ContTab, double &chisq, double &p);
// (rows - 1)(columns - 1) of a table with margins, counting only the rows and columns whose
// total is above 0 (as does a test on the observed categories); 0 for a table of a bad shape.
int ContTabDegreesOfFreedom(const TInt2DArray &ContTab);
// A 2x2 table with margins (3x3): 0; -1 another shape; -2 a margin product of 0 (chisq keeps the
// numerator, p stays 0). With |ad - bc| < N/2 the corrected statistic is 0 (p = 1).
int Chi2OfContTabYates(const TInt2DArray &ContTab, double &chisq, double &p);
// A 2x2 table without margins: 0; -1 not 2x2; -3 a negative cell; -2 more than 1000 objects.
int Prob2x2Contingency(const TInt2DArray &FreqTab, double &Prob);
// Same codes. The two-sided sum takes the tables not more probable than the given one, compared
// with a relative tolerance of 1e-7 so that rounding does not drop equally probable tables.
int FisherExactTest(const TInt2DArray &FreqTab, double &ProbLow, double &ProbHigh,
                    double &Prob2Tail);
// 1 when the denominator vanishes (every pair agrees trivially).
double AdjustedRandIx(const TInt2DArray &ContTab);
// 0; -1 when a margin does not match its cells (both lambdas 0). A lambda whose denominator is 0
// (all objects in one category) is 0.
int GoodmanLambda(const TInt2DArray &ContTab, double &LambdaRow, double &LambdaCol);
// 0; -1 different lengths; -2 an empty array; -3 a sum of 0. Bins are pooled from the first until
// the expected count reaches 6.
int PerformChi2DistComp(const TIntArray &CountObserved, const TIntArray &CountExpected,
                        double &Chi2, double &p, int &df, int &nObs, int &nExp);
// 0; -2 different lengths; -1 fewer than 3 values.
int PearsonCorrCoeff(const TDoubleArray &Data1, const TDoubleArray &Data2, double &CorrCoeff);
// PearsonCorrCoeff's codes, -3 RefCorr outside -1..1; pValue is one-sided.
int CorrTest(const TDoubleArray &Data1, const TDoubleArray &Data2, double RefCorr, double &rxy,
             double &pValue);
// The same with t of r against RefCorr (n - 2 degrees of freedom); t is infinite and pValue 0
// when |r| = 1 and r differs from RefCorr.
int CorrTest(const TDoubleArray &Data1, const TDoubleArray &Data2, double RefCorr, double &rxy,
             double &tStatistic, double &pValue);
// Matthews coefficient computed in floating point (no overflow for any count); 0 when a margin
// is empty.
double CalcMCC(int64_t TP, int64_t FP, int64_t TN, int64_t FN);
