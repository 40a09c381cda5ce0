// The AdaBoost calculation and its scans.
#include "learning/adaboostcalc.h"

#include "datatable/datatable.h"

#include <algorithm>
#include <cmath>

// Checks the input of a boosted-tree fit, runs fits through a callback and turns the fitted values
// into results, once or over a range of parameter values. The columns that passed the check become
// arrays in AdaBoostData, and both CalculateAdaBoost and the scans hand these to RunAdaBoostFit.
// Fits write into the caller's one TAdaBoostResults, so a scan leaves the values of its last
// successful fit there. Descriptors and target may be shifted and scaled for the fit, but only the
// target's change has to be undone in the fitted values.
TAdaBoostInput CheckAdaBoostInput(const TDataTable &Data, const std::vector<int> &Descriptors,
                                  int Target) {
  TAdaBoostInput in;
  in.SelColumns = Descriptors;
  if (Descriptors.empty()) {
    in.Check = abcNoDescriptor;
    return in;
  }
  in.OutColumn = Target;
  // Only noted for the caller; it does not fail the check.
  in.TargetAmongDescriptors =
      Target != 0 && std::find(Descriptors.begin(), Descriptors.end(), Target) != Descriptors.end();
  const int rows = Data.NrOfRows();
  in.numcellsmin = rows;
  for (int c : Descriptors)
    in.numcellsmin = std::min(in.numcellsmin, Data.CountValidCells(c, 1, c, rows));
  // Three descriptors, for example, need at least five valid cells in each of them.
  if (in.numcellsmin < in.NrSelcol() + 2) {
    in.Check = abcTooManyVars;
    return in;
  }
  if (Target == 0) {
    in.Check = abcNoTarget;
    return in;
  }
  std::vector<int> used = Descriptors;
  used.push_back(Target);
  in.EmptyCell = Data.RefuseEmptyCell(used);
  if (!in.EmptyCell.Passed()) {
    in.Check = abcEmptyCell;
    return in;
  }
  // Only the not-a-number bits count; cells that differ in other state bits still match.
  for (int c : Descriptors)
    for (int r = 1; r <= rows; ++r)
      if ((Data.CellState(c, r) & csNotNumber) != (Data.CellState(Target, r) & csNotNumber)) {
        in.Check = abcNonEqualRows;
        return in;
      }
  return in;
}

namespace {

// Python's trees take X as 32-bit floats, whose 24 bits and range merge or lose values far from
// the origin or of tiny or huge size, and sum squares of the targets: such values go from their
// smallest and near 1 by a power of two, x' = (x - lo) 2^-k, which keeps every split and the
// fitted values' digits. Values near 1 and near the origin go as they stand (false).
bool TreeFrame(double lo, double hi, double largest, int &k) {
  const double limit = std::ldexp(1.0, 60);
  // No values, only zeros or an infinite value give no usable scale.
  if (!(largest > 0) || !std::isfinite(largest)) return false;
  // Example: 1000000 to 1000000.5 spreads 0.5, less than 2^-20 of the largest (about 0.95), so it
  // is framed; 1000000 to 1000002 stays as it is.
  if (largest < limit && largest > 1 / limit && hi - lo >= std::ldexp(largest, -20)) return false;
  // The spread's binary exponent brings the values into 0 to below 2. For a spread of 0.5, k is -1
  // and the offsets are doubled. Equal values skip ilogb, which has no useful result for 0, and
  // all become 0.
  k = hi > lo ? std::ilogb(hi - lo) : 0;
  return true;
}

// A descriptor in its frame, from the cells that hold numbers.
void TakeToTreeFrame(const TDataTable &Data, int Col, TDoubleArray &v) {
  double lo = HUGE_VAL, hi = -HUGE_VAL, largest = 0;
  for (int r = 1; r <= Data.NrOfRows(); ++r)
    if (Data.IsNumber(Col, r)) {
      const double x = v[size_t(r - 1)];
      lo = std::min(lo, x), hi = std::max(hi, x), largest = std::max(largest, std::fabs(x));
    }
  int k = 0;
  if (TreeFrame(lo, hi, largest, k))
    for (double &x : v) x = std::ldexp(x - lo, -k);
}

}  // namespace

TAdaBoostData AdaBoostData(const TDataTable &Data, const TAdaBoostInput &Input) {
  const auto column = [&](int c) {
    TDoubleArray v;
    Data.CopyDataColumnToArray(c, v);
    return v;
  };
  TAdaBoostData d;
  for (int c : Input.SelColumns) {
    d.X.push_back(column(c));
    TakeToTreeFrame(Data, c, d.X.back());
  }
  // The target keeps its own units here because residuals and classes are computed against it;
  // RunAdaBoostFit frames a copy.
  d.Y.push_back(column(Input.OutColumn));
  return d;
}

void TAdaBoostResults::TakeFit(const TDoubleArray &Fitted, const TAdaBoostData &Data) {
  EstY = Fitted;
  ResidVec.assign(Fitted.size(), 0.0);
  // A scan calls this repeatedly on the same results, so pairs and extremes start over with each
  // fit.
  Stats.Init();
  MinResid = 1.7e38;
  MaxResid = -1.7e38;
  for (size_t i = 0; i < Fitted.size(); ++i) {
    const double actual = Data.Y[0][i];
    Stats.EnterStatValue(Fitted[i], actual);
    // Positive where the fit lies too high: fitted 3 against actual 5 gives -2.
    ResidVec[i] = Fitted[i] - actual;
    if (ResidVec[i] < MinResid) MinResid = ResidVec[i];
    if (ResidVec[i] > MaxResid) MaxResid = ResidVec[i];
  }
}

// Works on the pairs TakeFit entered, so it must run after it. Of the first call's outputs only
// the correlation is kept.
void TAdaBoostResults::CalcFitStatistics(int NrSelcol) {
  int n = 0;
  double meanX = 0, meanY = 0, sdX = 0, sdY = 0, meanDiff = 0, sdDiff = 0;
  Stats.CalcStatistics(n, meanX, meanY, sdX, sdY, meanDiff, sdDiff, RXY);
  Stats.CalcAnovaReg(NrSelcol, false, dfreg, dfres, dftotal, SSE, SSR, SST, MSE, MSR, FStatistic);
}

void TAdaBoostResults::EvaluateClasses(const TAdaBoostData &Data) {
  const int n = Data.Rows();
  CFEval.SetNData(n);
  // The evaluator counts rows from 1, EstY from 0. EstY must already hold one value per data row.
  for (int i = 1; i <= n; ++i) {
    CFEval.SetTrueData(i, Data.Actual(i));
    CFEval.SetEstimData(i, EstY[size_t(i - 1)]);
  }
  CFEval.OptimizeThresholds(ROCCoords, BestROC, AUC, ThreshMMC, ThreshAccuracy, ThreshInfo);
  DichoV1 = CFEval.DichoV1();
  DichoV2 = CFEval.DichoV2();
  // Replaces any earlier threshold, including the initial 0.5.
  OptThresh = ThreshMMC;
}

int RunAdaBoostFit(const TAdaBoostFit &Fit, const TAdaBoostData &Data, const TAdaBoostParams &P,
                   TDoubleArray &Fitted, QString &Error) {
  Error.clear();
  // The target in its frame (every row holds a number), the fitted values back from it.
  double lo = HUGE_VAL, hi = -HUGE_VAL, largest = 0;
  for (const double y : Data.Y.empty() ? TDoubleArray() : Data.Y[0])
    lo = std::min(lo, y), hi = std::max(hi, y), largest = std::max(largest, std::fabs(y));
  int k = 0;
  // Without a target column largest is still 0, so framed is false and y[0] is not touched.
  const bool framed = TreeFrame(lo, hi, largest, k);
  TDouble2DArray y = Data.Y;
  if (framed)
    for (double &v : y[0]) v = std::ldexp(v - lo, -k);
  TDouble2DArray res;
  const int code = Fit(P.NTrees, P.TreeDepth, Data.X, P.LearnRate, y, res, Error);
  if (code != 0) return code;
  // Undoes the frame: with lo = 1000000 and k = -1, a fitted 0.6 becomes 1000000 + 0.3.
  if (framed && !res.empty())
    for (double &v : res[0]) v = lo + std::ldexp(v, k);
  // Later loops index fitted and actual values by the same row, so the counts must agree.
  if (res.empty() || static_cast<int>(res[0].size()) != Data.Rows()) {
    Error = QStringLiteral("the fit gave back %1 values for %2 rows")
                .arg(res.empty() ? 0 : res[0].size())
                .arg(Data.Rows());
    return -1;
  }
  Fitted = std::move(res[0]);
  return 0;
}

bool CalculateAdaBoost(TAdaBoostResults &R, const TAdaBoostFit &Fit, const TAdaBoostData &Data,
                       const TAdaBoostParams &P, int NrSelcol, bool Classification,
                       QString &Error) {
  TDoubleArray fitted;
  // Fits into a local array, so a failure leaves R untouched.
  if (RunAdaBoostFit(Fit, Data, P, fitted, Error) != 0) return false;
  R.AdaboostValid = true;
  R.TakeFit(fitted, Data);
  // Needs the pairs from TakeFit, as EvaluateClasses needs its EstY.
  R.CalcFitStatistics(NrSelcol);
  if (Classification) R.EvaluateClasses(Data);
  return true;
}

double NextLearningRate(double Rate) {
  return Rate + 0.1;
}

int NextTreeCount(int Trees) {
  // The logarithm of 1 is 0, so from 1 the formula below would never advance and TreeScanCounts
  // would not end. Above 9 it gives 10, 12, 14, 17: ln 12 = 2.48 adds 2, ln 14 = 2.64 adds 3.
  if (Trees <= 9) return Trees + 1;
  // The default rounding mode rounds halves to even.
  return Trees + static_cast<int>(std::nearbyint(std::log(double(Trees))));
}

constexpr int LearningRateSteps = 50;
constexpr int TreeLimit = 500;

std::vector<double> LearningRateScanSteps() {
  std::vector<double> steps;
  // Ends by count, not by value, because repeated adding of 0.1 gathers rounding errors.
  for (double rate = 0.1; int(steps.size()) < LearningRateSteps; rate = NextLearningRate(rate))
    steps.push_back(rate);
  return steps;
}

std::vector<int> TreeScanCounts() {
  std::vector<int> steps;
  for (int trees = 1; trees < TreeLimit; trees = NextTreeCount(trees)) steps.push_back(trees);
  return steps;
}

namespace {

// One step of a scan: its repetitions of a fit with P, each fit's point handed on.
bool ScanStep(TAdaBoostResults &R, const TAdaBoostFit &Fit, const TAdaBoostData &Data,
              const TAdaBoostParams &P, double X, bool Classification,
              const TAdaBoostScanHooks &Hooks, TAdaBoostScanOutcome &Out) {
  // Repetitions and Aborted must be set, as calling an empty std::function throws; the other hooks
  // are optional.
  for (int k = 1; k <= Hooks.Repetitions(); ++k) {
    if (Hooks.Aborted()) break;
    if (Hooks.ProcessEvents) Hooks.ProcessEvents();
    TDoubleArray fitted;
    if (RunAdaBoostFit(Fit, Data, P, fitted, Out.Error) != 0) {
      Out.Failed = true;
      return false;
    }
    double y = 0;
    if (Classification) {
      // Classification fills EstY directly and leaves residuals and pairs alone.
      R.EstY = std::move(fitted);
      R.EvaluateClasses(Data);
      y = R.AUC;
    } else {
      R.TakeFit(fitted, Data);
      y = R.Stats.StdDevDiff();
    }
    if (Hooks.OnPoint) Hooks.OnPoint(X, y);
  }
  return true;
}

// A scan over Values (After: the value that would follow the last); Set puts a value into the
// parameters of its fits.
TAdaBoostScanOutcome RunScan(TAdaBoostResults &R, const TAdaBoostFit &Fit,
                             const TAdaBoostData &Data, TAdaBoostParams P, bool Classification,
                             const TAdaBoostScanHooks &Hooks, const std::vector<double> &Values,
                             double After,
                             const std::function<void(TAdaBoostParams &, double)> &Set) {
  TAdaBoostScanOutcome out;
  int done = 0;
  for (double x : Values) {
    if (Hooks.Aborted()) break;
    // P is the scan's own copy, so the caller's parameters stay and the other settings hold for
    // every step.
    Set(P, x);
    // Counted before the fit, so a step that fails is in Steps but not in done.
    ++out.Steps;
    if (!ScanStep(R, Fit, Data, P, x, Classification, Hooks, out)) break;
    ++done;
    if (Hooks.OnStepDone) Hooks.OnStepDone(done);
  }
  // Stopped after three finished steps, the learning-rate scan reports Values[3], about 0.4; After
  // is used only when all values ran.
  out.XReached = done < int(Values.size()) ? Values[size_t(done)] : After;
  return out;
}

}  // namespace

TAdaBoostScanOutcome RunLearningRateScan(TAdaBoostResults &R, const TAdaBoostFit &Fit,
                                         const TAdaBoostData &Data, const TAdaBoostParams &P,
                                         bool Classification, const TAdaBoostScanHooks &Hooks) {
  const std::vector<double> rates = LearningRateScanSteps();
  return RunScan(R, Fit, Data, P, Classification, Hooks, rates, NextLearningRate(rates.back()),
                 [](TAdaBoostParams &p, double x) { p.LearnRate = x; });
}

TAdaBoostScanOutcome RunTreeScan(TAdaBoostResults &R, const TAdaBoostFit &Fit,
                                 const TAdaBoostData &Data, const TAdaBoostParams &P,
                                 bool Classification, const TAdaBoostScanHooks &Hooks) {
  const std::vector<int> counts = TreeScanCounts();
  // Tree counts pass through double without loss and are cast back in the lambda.
  return RunScan(R, Fit, Data, P, Classification, Hooks,
                 std::vector<double>(counts.begin(), counts.end()), NextTreeCount(counts.back()),
                 [](TAdaBoostParams &p, double x) { p.NTrees = int(x); });
}

double AdaBoostResidualDeviation(const TAdaBoostResults &R, int numcellsmin, int NrSelcol,
                                 int ofs) {
  // Avoids dividing by zero. Otherwise NrSelcol + ofs must stay below numcellsmin, or the root is
  // taken of a negative number. SSE 18 with 12 cells, 2 descriptors and ofs 1 gives sqrt(18 / 9),
  // about 1.41.
  if (NrSelcol + ofs == numcellsmin) return 0;
  return std::sqrt(R.SSE / double(numcellsmin - NrSelcol - ofs));
}
