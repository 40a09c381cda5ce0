// The univariate regression's thirteen model types: the complete (x, y) pairs of two data columns,
// the fit of a type on a TCurveFit, the model value, the fitted curve as chart points and the
// residuals with their histogram.
#pragma once

#include "foundation/basetypes.h"

#include <QString>

#include <array>
#include <vector>

class TCurveFit;
class TDataTable;

enum TRegType : int {
  rtLinear,
  rtParabol,
  rtLog,
  rtHyperbol,
  rtRecip,
  rtPolynom,
  rtShiftedPoly,
  rtExponential,
  rtGauss,
  rtHoerl,
  rtNaturalSpline,
  rtSmoothedSpline,
  rtTheilSen
};
inline constexpr int NumRegTypes = 13;

// The display names in type order (translation keys in the type list, literal in the report).
extern const std::array<const char *, NumRegTypes> RegTypeNames;

// Model values of this magnitude or more are undefined (1.7e308 / 2).
inline constexpr double UndefinedModelValue = 1.7e308 / 2;
bool ModelValueDefined(double v);

// One data row whose x and y cells both hold a number.
struct TRegPair {
  int Row = 0;
  double X = 0, Y = 0;
};
// In row order.
std::vector<TRegPair> CompletePairs(const TDataTable &Data, int XCol, int YCol);

// The fitted model of the last successful fit.
struct TUnivRegFit {
  TRegType RegType = rtLinear;
  double k0 = 0, k1 = 0, k2 = 0, FitQual = 0;
  TDoubleArray PolyK = TDoubleArray(11), Alpha = TDoubleArray(11);
  int PolyOrder = 0;
  double PolyXShift = 0;
  bool NearSingular = false;
  double SmoothingFactor = 0;
  double SenSlope = 0, SenIcept = 0, SenSlopeLL = 0, SenSlopeUL = 0, SenIceptLL = 0, SenIceptUL = 0;
};

// Fits Type to the pairs in Stats into Fit (PolyOrder 1..10 for the two polynomials, Smoothing
// for the smoothed spline). False only for a polynomial fit the curve fit refuses (Fit then keeps
// the previous model); the curve fit's refusals (EQKTError) pass on. Theil-Sen leaves FitQual.
bool FitUnivReg(TCurveFit &Stats, TRegType Type, int PolyOrder, double Smoothing, TUnivRegFit &Fit);
// The Theil-Sen line of the pairs of Stats, sorted by x (ties keep their entry order).
void FitTheilSenLine(const TCurveFit &Stats, TUnivRegFit &Fit);

// The value of the fitted model at x (the splines are evaluated on Stats).
double CalcModelValue(const TUnivRegFit &Fit, TCurveFit &Stats, double x);

// One point of a drawn curve: a move or a line to (X, Y).
struct TCurvePoint {
  double X = 0, Y = 0;
  bool Move = false;
};
// The curve over Lo..Hi (the chart's x range): one segment for the straight line, 201 points for
// the others, with the skips of the logarithm, the pole of the reciprocal and the smoothed
// spline's own range (MinX..MaxX of Stats).
std::vector<TCurvePoint> CurvePoints(const TUnivRegFit &Fit, TCurveFit &Stats, double Lo,
                                     double Hi);
// The exponential curve would reach exp(700) over Lo..Hi: it is not drawn.
bool ExponentialOutOfRange(const TUnivRegFit &Fit, double Lo, double Hi);

// A residual e = y - f(x) of a pair whose model value is defined.
struct TResidual {
  int Row = 0;
  double Estimate = 0, E = 0;
};
std::vector<TResidual> DefinedResiduals(const std::vector<TRegPair> &Pairs, const TUnivRegFit &Fit,
                                        TCurveFit &Stats);

// The residual histogram: bins round(sqrt(Rows)) within 7..100 over Min..Max, a residual in bin
// trunc((e - Min) / Width) + 1 (at most the last); the extremes widened by 1 when they are equal.
struct TResidHistogram {
  double Min = 0, Max = 0, Width = 0;
  std::vector<int> Counts;  // bin 1 first
  int MaxCount = 0;
  double Mean = 0, StdDev = 0;  // of the residuals (StdDevX of a curve fit)
};
int ResidualBins(int Rows);
TResidHistogram ResidualHistogram(const std::vector<TResidual> &Residuals, int Rows);
// The residual range of the residual chart: the extremes, apart by 1 on each side when equal
// (1e100 and -1e100 without residuals).
void ResidualRange(const std::vector<TResidual> &Residuals, double &Min, double &Max);
