// The AdaBoost calculation without its window: the input check, the arrays handed to Python, the
// results derived from the fitted values, and the learning-rate and tree-number scans. Python
// fits the boosted trees; a fit is a call of the script service's AdaBoost entries.
#pragma once

#include "datatable/datatable.h"
#include "foundation/basetypes.h"
#include "shell/scriptservice.h"
#include "statistics/cfevaluator.h"
#include "statistics/curvefit.h"

#include <QString>

#include <functional>
#include <vector>

class TDataTable;

// One fit: trees, depth, inputs by variable, learning rate, target; ResMat gets one column of
// fitted values; 0, or non-zero with the error text.
using TAdaBoostFit = TScriptService::TAdaBoostScript;

// The outcome of the input check, in the order it is made.
enum TAdaBoostCheck : int {
  abcOK,
  abcNoDescriptor,  // "MSG_ADAB_NODESCRIPTOR"
  abcTooManyVars,   // "MSG_ADAB_TOOMANYVARS" (numcellsmin - 2, NrSelcol)
  abcNoTarget,      // "MSG_ADAB_NOTARGET"
  abcEmptyCell,     // MSG_CHOSEN_CELL_EMPTY (EmptyCell)
  abcNonEqualRows   // "MSG_ADAB_NONEQUALROWS"
};

struct TAdaBoostInput {
  std::vector<int> SelColumns;  // the descriptors in list order
  int OutColumn = 0;            // the target, 0 for none
  int numcellsmin = 0;          // rows, lowered to the fewest valid cells of a descriptor
  bool TargetAmongDescriptors = false;
  TAdaBoostCheck Check = abcOK;
  TInputRefusal EmptyCell;  // the refusal naming the first empty cell of descriptors and target
  int NrSelcol() const { return static_cast<int>(SelColumns.size()); }
};
// The check of Descriptors and Target (0 = none) against Data. Python fits every row, so no
// cell of them may be empty, and the descriptors must miss numbers in exactly the target's rows
// (same not-a-number bits in every row).
TAdaBoostInput CheckAdaBoostInput(const TDataTable &Data, const std::vector<int> &Descriptors,
                                  int Target);

// What Python receives: X one entry per descriptor, Y one entry holding the target, every data
// row with the value its cell holds (also where that is no number); a descriptor far from the
// origin or beyond the range of 32-bit floats, which Python's trees take, goes from its smallest
// number and near 1 by a power of two (the same splits; RunAdaBoostFit takes such a target so
// too and its fitted values back).
struct TAdaBoostData {
  TDouble2DArray X, Y;
  int Rows() const { return Y.empty() ? 0 : static_cast<int>(Y[0].size()); }
  double Actual(int Row) const { return Y[0][static_cast<size_t>(Row - 1)]; }  // Row from 1
};
TAdaBoostData AdaBoostData(const TDataTable &Data, const TAdaBoostInput &Input);

struct TAdaBoostParams {
  int NTrees = 50;
  int TreeDepth = 2;
  double LearnRate = 1.0;
};

// The window's results of a fit. Element i - 1 belongs to data row i.
struct TAdaBoostResults {
  bool AdaboostValid = false;
  TDoubleArray EstY, ResidVec;  // fitted value, fitted minus actual
  TCurveFit Stats;              // pairs (fitted, actual)
  double MinResid = 1.7e38, MaxResid = -1.7e38;
  double RXY = 0;
  int dfreg = 0, dfres = 0, dftotal = 0;
  double SSE = 0, SSR = 0, SST = 0, MSE = 0, MSR = 0, FStatistic = 0;
  // Classification only.
  TCFEvaluator CFEval;
  TDouble2DArray ROCCoords;
  int BestROC = 0;
  double AUC = 0, ThreshMMC = 0, ThreshAccuracy = 0, ThreshInfo = 0;
  double OptThresh = 0.5, DichoV1 = 0, DichoV2 = 1;

  // EstY := Fitted; residuals, the pairs and their extremes from all rows.
  void TakeFit(const TDoubleArray &Fitted, const TAdaBoostData &Data);
  // The correlation and the analysis of variance of the pairs (NrSelcol variables, no constant).
  void CalcFitStatistics(int NrSelcol);
  // The classifier evaluation of EstY against the target: ROC, AUC, thresholds, OptThresh.
  void EvaluateClasses(const TAdaBoostData &Data);
};

// One fit by Fit: 0 with one fitted value per data row in Fitted, else the fit's code (or -1 when
// it gave back another number of values) with the error text.
int RunAdaBoostFit(const TAdaBoostFit &Fit, const TAdaBoostData &Data, const TAdaBoostParams &P,
                   TDoubleArray &Fitted, QString &Error);

// Calculate without its displays: on success the results are replaced and valid; on failure
// they stay as they were and Error holds Python's text.
bool CalculateAdaBoost(TAdaBoostResults &R, const TAdaBoostFit &Fit, const TAdaBoostData &Data,
                       const TAdaBoostParams &P, int NrSelcol, bool Classification, QString &Error);

// The scanned values: learning rates 0.1, 0.2, ... (50, each the previous plus 0.1), numbers of
// trees 1 .. 9, then each plus the rounded natural logarithm of itself (halves to even) while
// below 500 (106). The Next... functions give the value after a step.
double NextLearningRate(double Rate);
int NextTreeCount(int Trees);
std::vector<double> LearningRateScanSteps();
std::vector<int> TreeScanCounts();

// How a scan runs: the repetitions are asked before every repetition, the abort before every
// step and every fit (the abort flag also interrupts a running fit in Python, between two of its
// trees: the fit fails and the scan stops), the events let through before every fit; OnPoint
// receives each fit's point (the scanned value and the AUC of a classification or the residuals'
// standard deviation of a regression), OnStepDone each completed step from 1.
struct TAdaBoostScanHooks {
  std::function<int()> Repetitions;
  std::function<bool()> Aborted;
  std::function<void()> ProcessEvents;
  std::function<void(double X, double Y)> OnPoint;
  std::function<void(int Step)> OnStepDone;
};
struct TAdaBoostScanOutcome {
  int Steps = 0;        // steps begun
  double XReached = 0;  // the scanned value after the last step begun
  bool Failed = false;  // a fit failed; the scan stopped there
  QString Error;
};
// The scans fit with the scanned value in place of the window's one; each fit leaves EstY and,
// in classification, the evaluation or, in regression, the residuals and pairs in R (its valid
// flag and fit statistics are not touched).
TAdaBoostScanOutcome RunLearningRateScan(TAdaBoostResults &R, const TAdaBoostFit &Fit,
                                         const TAdaBoostData &Data, const TAdaBoostParams &P,
                                         bool Classification, const TAdaBoostScanHooks &Hooks);
TAdaBoostScanOutcome RunTreeScan(TAdaBoostResults &R, const TAdaBoostFit &Fit,
                                 const TAdaBoostData &Data, const TAdaBoostParams &P,
                                 bool Classification, const TAdaBoostScanHooks &Hooks);

// The "s=" of the residual chart: sqrt(SSE / (numcellsmin - NrSelcol - ofs)); 0 when
// NrSelcol + ofs = numcellsmin.
double AdaBoostResidualDeviation(const TAdaBoostResults &R, int numcellsmin, int NrSelcol, int ofs);
