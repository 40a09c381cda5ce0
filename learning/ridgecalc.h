// Ridge regression of the ridge window: one fit at a given lambda with the regression window's
// statistics, the lambda grid with the ridge trace over it (fits on several threads), the
// cross validation of one lambda, and the stored model of a fit. Works on the copy of the data
// the regression window's input check and set-up give (TMLRSetup, ThroughOrigin meaning the
// standardized mode, whose constant is the target's mean).
#pragma once

#include "regression/mlrcalc.h"

#include <functional>
#include <vector>

class TDataTable;

struct TRidgeResult : TMLRResult {
  double Lambda = 0;
  bool Standardized = false;
  TDoubleArray Means, StdDevs;  // of the descriptors, as the solver standardised them
};

// Fits Setup at Lambda: the coefficients of the standardized descriptors with the mean of the
// target as constant (Setup.ThroughOrigin), else those of the raw descriptors and their
// constant; estimates, residuals, the analysis of variance, Cook's distances from the leverages
// of the descriptors with the constant and the Durbin-Watson statistic. In the raw mode VecdX ends with the
// constant's uncertainty factor (NaN where the ridge problem's matrix cannot be inverted).
// Invalid when the solver fails.
TRidgeResult CalcRidge(const TMLRSetup &Setup, double Lambda,
                       const std::function<void(int Percent)> &Progress = {});

// Standard error factor, t and its two-sided p of coefficient Ix (0-based) of a valid result.
struct TCoeffTest {
  double t = 0, p = 1;
};
TCoeffTest RidgeCoeffTest(const TMLRSetup &Setup, const TRidgeResult &R, int Ix);

// The lambda values the trace and the cross validation run over: 0, 0.001, ..., 0.982.
const TDoubleArray &RidgeLambdaGrid();

// One lambda of the trace: the coefficients and their p values (at least 1e-15); Ok false
// when the fit failed there.
struct TRidgeTracePoint {
  double Lambda = 0;
  bool Ok = false;
  TDoubleArray Coeffs, PValues;
};
// The trace over the grid on Threads threads (at least 1), in grid order; empty when aborted
// (CalcAbort).
std::vector<TRidgeTracePoint> RidgeTrace(const TMLRSetup &Setup, int Threads);

// One validated lambda: the RMSEP of each completed validator run, their mean and standard
// deviation (0 below three runs).
struct TRidgeCVPoint {
  double Lambda = 0;
  TDoubleArray RMSEPs;
  double Mean = 0, StdDev = 0;
};
// Runs the cross validation of Lambda Repeats times (once for test sets of one object) with
// test sets of TestSize objects; Abort is asked between validator runs.
TRidgeCVPoint RidgeCrossValidate(const TMLRSetup &Setup, double Lambda, int TestSize, int Repeats,
                                 const std::function<bool()> &Abort = {});

// The stored model of a valid fit; in the standardized mode the descriptors' mean and variance
// are the solver's, so applying the model reproduces the fit's estimates.
MLRMod RidgeModelOfResult(const TDataTable &Data, const TMLRSetup &Setup, const TRidgeResult &R);
