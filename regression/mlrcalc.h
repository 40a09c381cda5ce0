// The multiple linear regression of the regression window and its two-class discriminant mode:
// the input check on the data table, the copy of the chosen columns the calculation runs on
// (so it can run on a worker), the fit with its statistics, Cook's distances and classifier
// figures, and the stored model made from a result.
#pragma once

#include "foundation/basetypes.h"
#include "regression/mlbfile.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TDataTable;

// Cell-state bits of "holds no number".
inline constexpr uint8_t NoNumberBits = 0x03;

// The outcome of the input check: an error key with its parameters (empty: passed) and whether
// the target is also a descriptor (a warning; the check goes on).
struct TMLRCheck {
  QString ErrorKey;
  QStringList ErrorParams;
  bool TargetAmongDescriptors = false;
  int numcellsmin = 0;
  bool Passed() const { return ErrorKey.isEmpty(); }
};
// SelColumns are data column numbers; OutColumn 0 means no target.
TMLRCheck CheckMLRInput(const TDataTable &Data, const std::vector<int> &SelColumns, int OutColumn);

// Whether Calculate may be used: both lists hold rows and, in the discriminant mode, the target
// (0: none) holds two distinct numbers; TargetNotDichotomous tells the discriminant mode to
// complain.
bool MLRCalcAllowed(const TDataTable &Data, bool Discriminant, int TargetRows, int InputRows,
                    int Target, bool &TargetNotDichotomous);

// The copy of the data one calculation needs.
struct TMLRSetup {
  int Rows = 0;  // rows of the data table
  std::vector<int> SelColumns;
  int OutColumn = 0;
  bool ThroughOrigin = false;
  bool Discriminant = false;
  std::vector<int> UsedRows;  // rows whose target cell holds a number, ascending
  TDouble2DArray X;           // X[k][i]: descriptor k at UsedRows[i]
  TDoubleArray Y;             // the target at UsedRows[i]
  int TargetEmptyCells = 0;   // empty cells of the whole target column
};
// Takes the columns of a checked input.
TMLRSetup TakeMLRSetup(const TDataTable &Data, const std::vector<int> &SelColumns, int OutColumn,
                       bool ThroughOrigin, bool Discriminant);

struct TMLRResult {
  bool Valid = false;
  bool NearSingular = false;
  int ofs = 1;
  TDoubleArray vecX;   // the coefficients, the constant last when ofs is 1
  TDoubleArray VecdX;  // standard errors for unit residual variance
  // Per data-table row (index row - 1): 0 for rows not used.
  TDoubleArray EstY, Residuals, CooksDist;
  std::vector<bool> Used;
  double MaxResid = -1.7e38, MinResid = 1.7e38;
  double RXY = 0;
  double MeanY = 0, StdDevY = 0, MeanEst = 0, StdDevEst = 0, MeanDiff = 0, StdDevDiff = 0;
  int dfreg = 0, dfres = 0, dftotal = 0;
  double SSE = 0, SSR = 0, SST = 0, MSE = 0, MSR = 0, FStatistic = 0;
  // sqrt(SSE / dfres), from the residuals scaled near 1: a normal double where SSE is none; 0
  // without degrees of freedom.
  double StdError = 0;
  double DurbinWatson = 2;
  // Discriminant mode.
  TDouble2DArray ROCCoords;
  int BestROC = 0;
  double AUC = 0, ThreshMMC = 0, ThreshAccuracy = 0, ThreshInfo = 0;
  double OptThresh = 0, DichoV1 = 0, DichoV2 = 0;
  double TPRate = 0, FPRate = 0, Accuracy = 0, MCC = 0;
};

// Fits Setup; Progress (may be empty) hears 20 and 50 percent. Invalid when the solver fails or
// CalcAbort is set.
TMLRResult CalcMLR(const TMLRSetup &Setup, const std::function<void(int Percent)> &Progress = {});

// Stores the residual (estimate less target) of used row i (0-based) with its estimate and widens
// the residual range.
void SetEstimate(const TMLRSetup &Setup, size_t i, double Residual, TMLRResult &R);
// The regression statistics of R's residuals and the target: means, deviations, correlation and
// the analysis of variance, about the target's mean when R has a constant.
void FitStatistics(const TMLRSetup &Setup, TMLRResult &R);
// The leverages of the used rows: the diagonal of X (X'X)^+ X' for the descriptors and, when ofs
// is 1, the constant column; singular values below 1e-14 of the largest do not count.
TDoubleArray DesignHatDiagonal(const TMLRSetup &Setup, int ofs);
// Cook's distances of the used rows from the hat diagonal h (one element per used row) and the
// residuals' standard error of R.
void CooksDistances(const TMLRSetup &Setup, const TDoubleArray &h, TMLRResult &R);

// R2 of a fit with Constant 1: the squared correlation of measured and estimated values; through
// the origin (Constant 0) the uncentred 1 - SSE / (sum of the squared measured values).
double RSquared(const TMLRResult &R, int Constant);
// Its adjusted form for n objects and k descriptors: 1 - (1 - r2) (n - Constant) / (n - k -
// Constant).
double AdjustedRSquared(double r2, int n, int k, int Constant);

// The stored model of a valid result: statistics of the descriptors over all rows of Data, of
// the target over the values used.
MLRMod MLRModelOfResult(const TDataTable &Data, const TMLRSetup &Setup, const TMLRResult &R);
