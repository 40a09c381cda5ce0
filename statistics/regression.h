// Regression building blocks on the least-squares solver: regression of chosen columns with its
// fit statistics, ridge regression, variance inflation factors and SIMPLS partial least squares.
// Data matrices hold the objects in rows and the variables in columns; inputs are not changed.
#pragma once

#include "foundation/basetypes.h"

class TMatrix;
class TVector;

// Regression of column TargetCol on the columns of VarList (in list order) plus, unless
// WithoutIntercept, a constant whose coefficient comes last. coeffs and deltacoeffs are sized to
// the number of coefficients; deltacoeffs receives sqrt(diag((X'X)^-1)), so the standard error is
// that times sqrt(ResSS / (n - number of coefficients)). ResStdDev is the deviation of the
// residuals (divisor n - 1, 0 for two or fewer rows). Returns the multiple correlation R, or 0
// (statistics unwritten) when the solver fails. An exact fit gives F = 99999999.
double MultiLinRegOfColumns(const TMatrix *Data, const TIntArray &VarList, int TargetCol,
                            bool WithoutIntercept, double &ResStdDev, double &FValue, double &ResSS,
                            TVector *coeffs, TVector *deltacoeffs, bool &NearSingular);

// Ridge regression on the standardised columns of Data. coeffs gets p + 1 elements: the p
// coefficients of the original variables and the intercept last; deltacoeffs (p) those of the
// standardised problem. A negative Lambda raises EQKTMath2Error. False when the solver fails.
bool RidgeReg(const TMatrix *Data, const TVector *y, TVector *coeffs, double Lambda,
              TVector *deltacoeffs, bool &NearSingular);
// The same left on the standardised scale: coeffs[1..p] belong to the standardised variables,
// coeffs[p + 1] is the mean of y; Means and StdDevs receive the column statistics.
bool RidgeRegStd(const TMatrix *Data, const TVector *y, TVector *coeffs, double Lambda,
                 TVector *deltacoeffs, TVector *Means, TVector *StdDevs, bool &NearSingular);

// VIFs[i] := 1 / (1 - R^2) of column VarList[i] on the other listed columns (1 below R^2 = 1e-5,
// 1000000 above 0.999999); a position without other columns is skipped. 0, or -1 at the first
// column number outside the matrix (positions done keep their values). Stops on CalcAbort.
int VarInflatFact(const TMatrix *Data, const TIntArray &VarList, TDoubleArray &VIFs,
                  const TOnPercentDoneEvent &progress);

// SIMPLS (de Jong 1993) with Factors factors on mean-centred (or standardised) X and centred Y.
// Outputs have one column per factor: ScoreX, ScoreY (rows: objects), LoadX, WgtX, OrthoLd
// (rows: X variables), LoadY (rows: Y variables); VarX, VarY the fraction of the variance each
// factor explains. RegCoeff: one column per Y variable, rows 1..m the coefficients of the
// unscaled X variables, row m + 1 the intercept. Raises EQKTMath2Error for too many factors,
// a failed decomposition ("near singular covariance matrix", also when aborted inside it) or
// vanishing orthogonal loadings; CalcAbort between factors keeps the factors computed so far.
void SIMPLS(const TMatrix *XMat, const TMatrix *YMat, int Factors, bool StandardizeX,
            TMatrix *ScoreX, TMatrix *ScoreY, TMatrix *LoadX, TMatrix *LoadY, TMatrix *WgtX,
            TMatrix *OrthoLd, TVector *VarX, TVector *VarY, TMatrix *RegCoeff);
