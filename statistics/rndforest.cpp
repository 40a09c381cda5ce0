// TRndForest: properties, training data, training and application.
#include "statistics/rndforest.h"

#include "datatable/datatable.h"
#include "foundation/openarrays_search.h"
#include "foundation/random.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxTrees = 500;
constexpr double kMinR = 0.05, kMaxR = 0.7;

double At(const TDoubleArray &A, int i) {
  return i >= 1 && i <= static_cast<int>(A.size()) ? A[i - 1] : 0.0;
}

void Put(TDoubleArray &A, int i, double Value) {
  if (i >= 1 && i <= static_cast<int>(A.size())) A[i - 1] = Value;
}

// The largest sum becomes 1 (the search starts where the original did); all 0 stay 0.
void NormalizeImportance(TDoubleArray &Imp) {
  // The start value lies below any ordinary sum, so the first entry takes its place. Sums 2, 8 and
  // 4 become 0.25, 1 and 0.5.
  double m = -2147483647.0;
  for (double v : Imp) m = std::max(m, v);
  if (m != 0)
    for (double &v : Imp) v /= m;
}

}  // namespace

TRndForest::TRndForest(QObject *owner)
    : QObject(owner), FTrnDataX(std::make_unique<TDataTable>()) {}

TRndForest::~TRndForest() = default;

void TRndForest::SetNTrees(int Value) {
  FNTrees = std::clamp(Value, 1, kMaxTrees);
}

void TRndForest::SetRPar(double Value) {
  // A NaN fails both comparisons and is stored as it stands; the range test in TrainRF then
  // refuses it.
  FRPar = Value < kMinR ? kMinR : (Value > kMaxR ? kMaxR : Value);
}

double TRndForest::TrnDataY(int i) const {
  return At(FTrnDataY, i);
}

void TRndForest::SetTrnDataY(int i, double Value) {
  Put(FTrnDataY, i, Value);
}

double TRndForest::YHat(int i) const {
  return At(FYHat, i);
}

void TRndForest::SetYHat(int i, double Value) {
  Put(FYHat, i, Value);
}

double TRndForest::VarImp(int i) const {
  return At(FVarImp, i);
}

// Clears targets and estimates but keeps the last forest and its importance. Apply answers 0 as
// long as the new column count differs from the forest's NVars.
int TRndForest::ResizeTrnData(int NVars, int NSamples) {
  if (NVars <= 0 || NSamples <= 0) return -1;
  FTrnDataX->Resize(NVars, NSamples);
  FTrnDataY.assign(NSamples, 0.0);
  FYHat.assign(NSamples, 0.0);
  return 0;
}

bool TRndForest::YDataIsDichot(double &Dicho1, double &Dicho2) const {
  return IsDichotomousArray(FTrnDataY, Dicho1, Dicho2);
}

int TRndForest::TrainRF(const TRFTrainHooks &Hooks) {
  double lower = 0, higher = 0;
  // Only a classifier fills lower and higher, so the test for targets 0 and 1 further down is tied
  // to FIsClassifier as well.
  if (FIsClassifier && !YDataIsDichot(lower, higher)) return rftNotDichotomous;
  const int n = NSamples();
  const int nVars = FTrnDataX->NrOfColumns();
  // An empty cell of the training data has no number to train on.
  if (n == 0 || FTrnDataX->NrOfRows() != n || !(FRPar > 0 && FRPar <= 1) || FNTrees < 1 ||
      (FIsClassifier && (lower != 0 || higher != 1)) ||
      FTrnDataX->IfAnyCellHasCellState(1, 1, nVars, n, csEmpty))
    return rftRefused;
  const int nc = FIsClassifier ? 2 : 1;
  // Column arrays x[variable][row], 0-based, while the table counts from 1. The same copy serves
  // the growing and the evaluation afterwards.
  TDouble2DArray x(nVars, TDoubleArray(n));
  for (int c = 0; c < nVars; ++c)
    for (int r = 0; r < n; ++r) x[c][r] = FTrnDataX->Elem(c + 1, r + 1);
  // A seed list of any other length than FNTrees is ignored as a whole, and new seeds are drawn on
  // the calling thread.
  const std::vector<uint64_t> seeds =
      int(Hooks.Seeds.size()) == FNTrees ? Hooks.Seeds : DrawTreeSeeds(FNTrees);

  TRFGrowSettings settings;
  settings.NClasses = nc;
  settings.NTrees = FNTrees;
  settings.R = FRPar;
  settings.Threads = Hooks.Threads;
  settings.OnTreeDone = Hooks.OnTreeDone;
  settings.Abort = Hooks.Abort;
  TRFGrowth growth;
  if (!GrowRandomForest({&x, &FTrnDataY}, settings, seeds, growth)) return rftAborted;

  NormalizeImportance(growth.Importance);
  TDoubleArray outputs(static_cast<size_t>(n) * nc), yHat(n);
  std::vector<const double *> columns(nVars);
  for (int c = 0; c < nVars; ++c) columns[c] = x[c].data();
  TForestEvaluator(growth.Forest).Evaluate(columns.data(), n, outputs.data());
  // Each row has nc outputs and the last one is the estimate: for row 3 that is index 7 with two
  // classes (share of class 1) and index 3 in regression (mean).
  for (int r = 0; r < n; ++r) yHat[r] = outputs[static_cast<size_t>(r) * nc + nc - 1];
  std::vector<bool> hasOOB(n);
  for (int r = 0; r < n; ++r) {
    // A row that no tree left out has count 0; it is not divided and the mask keeps it apart for
    // ForestErrors. With count 4, sums 1 and 3 become 0.25 and 0.75.
    hasOOB[r] = growth.OOBCounts[r] > 0;
    for (int k = 0; k < nc && hasOOB[r]; ++k)
      growth.OOBSums[static_cast<size_t>(r) * nc + k] /= growth.OOBCounts[r];
  }
  const TRFErrors trn = ForestErrors(nc, outputs, FTrnDataY);
  const TRFErrors oob = ForestErrors(nc, growth.OOBSums, FTrnDataY, hasOOB);
  // Filled by position: the order must match the fields of TRFReport, training errors first, then
  // out-of-bag.
  FDFRep = {trn.RelClsError, trn.AvgCE, trn.RMSError, trn.AvgError, trn.AvgRelError,
            oob.RelClsError, oob.AvgCE, oob.RMSError, oob.AvgError, oob.AvgRelError};
  // Members are touched only from the report on, after the last early return, which is how a
  // refused or aborted training keeps the old results.
  FDForest = std::move(growth.Forest);
  FVarImp = std::move(growth.Importance);
  FYHat = std::move(yHat);
  return rftOK;
}

std::vector<uint64_t> TRndForest::DrawTreeSeeds(int NTrees) {
  std::vector<uint64_t> seeds(std::max(NTrees, 0));
  for (uint64_t &s : seeds) s = RandomEngine()();
  return seeds;
}

double TRndForest::Apply(const TDoubleArray &XData) const {
  // ForestProcess gets a bare pointer without a length, so the vector must match the forest's
  // inputs. The table is compared too because it can be resized after training.
  if (static_cast<int>(XData.size()) != FTrnDataX->NrOfColumns() ||
      FDForest.NVars != static_cast<int>(XData.size()) || FDForest.NTrees <= 0)
    return 0;
  TDoubleArray y;
  ForestProcess(FDForest, XData.data(), y);
  return y[FDForest.NClasses - 1];
}

double TRndForest::Apply() {
  if (!OnDataRequest) return 0;
  TDoubleArray values(FTrnDataX->NrOfColumns(), 0.0);
  // The handler may change the vector's length; Apply checks it again.
  OnDataRequest(this, values);
  return Apply(values);
}
