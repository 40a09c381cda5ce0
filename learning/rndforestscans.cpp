// Parameter scans and cross validation of the random forest.
#include "learning/rndforestscans.h"

#include "datatable/datatable.h"
#include "foundation/random.h"
#include "matrix/matrix.h"
#include "statistics/crossvalidator.h"

#include <cmath>
#include <random>

// Trains random forests repeatedly to show how the error depends on a parameter, or how well the
// model predicts left-out objects. Both scans go through RunScan, which sets up the forest for a
// step, trains it with Train and stores the reports once the step is complete. The cross
// validation instead copies the data into a validator, whose callbacks train and apply a separate
// forest. Tree seeds come from a local generator started from Hooks.Seed, and the abort flag is
// polled throughout.
const std::array<const char *, RFErrorMeasures> RFErrorNames = {
    "Rel. Classification Error", "Avg. Cross Entropy",    "RMS Prob. Error",
    "Avg. Prob. Error",          "Avg. Rel. Prob. Error", "OOB Rel. Classification Error",
    "OOB Avg. Cross Entropy",    "OOB RMS Prob. Error",   "OOB Avg. Prob. Error",
    "OOB Avg. Rel. Prob. Error"};

double RFErrorMeasure(const TRFReport &Report, int Measure) {
  // The order must match RFErrorNames and the column headings of the report. Measure 8, for
  // example, reads values[7], the OOB RMS error; a number outside 1..10 gives 0.
  const double values[RFErrorMeasures] = {
      Report.RelClsError, Report.AvgCE,          Report.RMSError, Report.AvgError,
      Report.AvgRelError, Report.OOBRelClsError, Report.OOBAvgCE, Report.OOBRMSError,
      Report.OOBAvgError, Report.OOBAvgRelError};
  return Measure >= 1 && Measure <= RFErrorMeasures ? values[Measure - 1] : 0.0;
}

std::vector<double> RScanSteps() {
  std::vector<double> steps;
  // The test sees the value before the increment, so the first step is 0.06 and the last can
  // exceed 0.7 by up to 0.02.
  for (double r = 0.04; r <= 0.7;) {
    r += 0.02;
    steps.push_back(r);
  }
  return steps;
}

std::vector<int> TreeScanSteps() {
  std::vector<int> steps;
  // Steps of 1 are needed at the start: ln 1 is 0, and a zero step would loop forever. From 10 on
  // the logarithm takes over, giving 12, 14, 17, 20.
  for (int t = 1; t < 200; t += t <= 9 ? 1 : int(std::lround(std::log(double(t)))))
    steps.push_back(t);
  return steps;
}

double TRFScan::Value(int Step, int Repetition, int Measure) const {
  // Step and Repetition are not checked and must lie within the stored reports.
  return RFErrorMeasure(Reports[size_t(Step - 1)][size_t(Repetition - 1)], Measure);
}

double TRFScan::Mean(int Step, int Measure) const {
  const std::vector<TRFReport> &reps = Reports[size_t(Step - 1)];
  double sum = 0;
  for (const TRFReport &r : reps) sum += RFErrorMeasure(r, Measure);
  return reps.empty() ? 0.0 : sum / double(reps.size());
}

namespace {

bool Aborted(const TRFScanHooks &Hooks) {
  // Without a flag the work cannot be aborted.
  return Hooks.Abort && Hooks.Abort->load();
}

// One training with seeds from Engine; Abort, when given, stops it between trees.
int Train(TRndForest &Forest, TRandomEngine &Engine, int Threads,
          const std::atomic<bool> *Abort = nullptr) {
  TRFTrainHooks hooks;
  hooks.Threads = Threads;
  hooks.Abort = Abort;
  // One seed per tree, so the number of trees must be set before Train is called.
  hooks.Seeds.resize(size_t(Forest.NTrees()));
  for (uint64_t &s : hooks.Seeds) s = Engine();
  return Forest.TrainRF(hooks);
}

// Every step's repetitions, the forest set up for the step by Setup.
TRFScan RunScan(TRndForest &Forest, const std::vector<double> &Steps, int Repetitions,
                const TRFScanHooks &Hooks, const std::function<void(double)> &Setup) {
  TRFScan scan;
  // One generator serves the whole scan: repetitions of a step get different seeds, yet the same
  // Seed gives the same sequence again.
  TRandomEngine engine(Hooks.Seed);
  for (double x : Steps) {
    if (Aborted(Hooks)) break;
    std::vector<TRFReport> reports;
    for (int k = 1; k <= Repetitions; ++k) {
      Setup(x);
      scan.Result = Train(Forest, engine, Hooks.Threads, Hooks.Abort);
      // An aborted step is left out; it is no failed training.
      if (Aborted(Hooks)) {
        scan.Result = rftOK;
        return scan;
      }
      // A failed training ends the scan; its result code is returned with the steps completed
      // before it, and the current step's reports are dropped.
      if (scan.Result != rftOK) return scan;
      reports.push_back(Forest.Report());
      // The current step is not stored yet, hence the + 1.
      if (Hooks.OnTrained) Hooks.OnTrained(scan.Steps() + 1, k);
    }
    // X and Reports grow together and after all repetitions, so Steps() counts complete steps and
    // indexes both.
    scan.X.push_back(x);
    scan.Reports.push_back(std::move(reports));
  }
  return scan;
}

}  // namespace

TRFScan RunRScan(TRndForest &Forest, int NTrees, int Repetitions, const TRFScanHooks &Hooks) {
  return RunScan(Forest, RScanSteps(), Repetitions, Hooks, [&](double r) {
    Forest.SetNTrees(NTrees);
    Forest.SetRPar(r);
  });
}

TRFScan RunTreeScan(TRndForest &Forest, double R, int Repetitions, const TRFScanHooks &Hooks) {
  const std::vector<int> trees = TreeScanSteps();
  return RunScan(Forest, std::vector<double>(trees.begin(), trees.end()), Repetitions, Hooks,
                 [&](double t) {
                   Forest.SetNTrees(int(t));
                   Forest.SetRPar(R);
                 });
}

TRFTargetKind ForestTargetKind(const TRndForest &Forest) {
  double low = 0, high = 0;
  if (!Forest.YDataIsDichot(low, high)) return rtkRegression;
  // Targets of 1 and 2, for example, are two-valued but give rtkNotZeroOne.
  return low == 0 && high == 1 ? rtkClassifier : rtkNotZeroOne;
}

TRFCrossValidation RunForestCrossValidation(const TRndForest &Trn, bool Classifier, double R,
                                            int NTrees, int TestSize, int Runs,
                                            const TRFScanHooks &Hooks) {
  TRFCrossValidation result;
  result.Classifier = Classifier;
  const TDataTable &x = *Trn.TrnDataX();
  const int cols = x.NrOfColumns(), rows = x.NrOfRows();
  TCrossValidator cvd;
  cvd.XMat()->Resize(cols, rows);
  cvd.YMat()->Resize(1, rows);
  for (int r = 1; r <= rows; ++r) {
    // The validator works on its own copy, so Trn's data and settings stay unchanged.
    for (int c = 1; c <= cols; ++c) cvd.XMat()->SetVal(c, r, x.Elem(c, r));
    cvd.YMat()->SetVal(1, r, Trn.TrnDataY(r));
  }
  cvd.SetSizeTestSet(TestSize);
  cvd.SetRandomEngine(Hooks.TestSets);
  TRndForest validate;
  validate.SetIsClassifier(Classifier);
  TRandomEngine engine(Hooks.Seed);
  int run = 0;
  // Objects holds the row numbers, from 1, to train on. They are packed into consecutive rows: {2,
  // 5, 6} fills rows 1, 2 and 3 of validate. The captured references stay valid because cvd and
  // its callbacks do not outlive this function.
  cvd.OnModelCreateRequest = [&](QObject *, int Percent, const TIntArray &Objects, bool &Success) {
    if (Hooks.OnProgress) Hooks.OnProgress(Percent);
    validate.SetRPar(R);
    validate.SetNTrees(NTrees);
    validate.ResizeTrnData(cols, int(Objects.size()));
    for (int i = 0; i < int(Objects.size()); ++i) {
      for (int c = 1; c <= cols; ++c)
        validate.TrnDataX()->SetElem(c, i + 1, cvd.XMat()->GetVal(c, Objects[size_t(i)]));
      validate.SetTrnDataY(i + 1, cvd.YMat()->GetVal(1, Objects[size_t(i)]));
    }
    // An aborted training fails its test set, and the validator then hears the abort.
    Success = Train(validate, engine, Hooks.Threads, Hooks.Abort) == rftOK;
  };
  cvd.OnModelApplyRequest = [&](QObject *, int, const TDoubleArray &Predictors,
                                TDoubleArray &Response, TDoubleArray &Thresh) {
    Response.assign(1, validate.Apply(Predictors));
    Thresh.assign(1, RFCvdThreshold);
  };
  cvd.OnCheckAbort = [&](QObject *, bool &Abort) { Abort = Aborted(Hooks); };
  for (run = 1; run <= Runs && !Aborted(Hooks); ++run) {
    // Any false return counts as aborted; the runs completed before it are kept.
    if (!cvd.Execute()) {
      result.Aborted = true;
      break;
    }
    // The order is the measure numbering that CvdSummary and CrossValidationTable rely on.
    result.Runs.push_back({cvd.RMSEP(1), cvd.TPRate(1), cvd.FPRate(1), cvd.MatthewsCorr(1)});
    if (Hooks.OnTrained) Hooks.OnTrained(run, 1);
  }
  // Catches an abort between runs, where the loop ends without a failing Execute: 3 of 10 runs
  // done still counts as aborted.
  result.Aborted = result.Aborted || int(result.Runs.size()) < Runs;
  return result;
}

void CvdSummary(const std::vector<TRFCvdRun> &Runs, int Measure, double &Mean, double &StdDev) {
  // Cleared first, so no runs or a measure outside 1..4 returns zeros.
  Mean = StdDev = 0;
  if (Runs.empty() || Measure < 1 || Measure > 4) return;
  for (const TRFCvdRun &r : Runs) Mean += r[size_t(Measure - 1)];
  Mean /= double(Runs.size());
  // One run leaves the deviation at 0 and avoids dividing by n - 1 = 0.
  if (Runs.size() < 2) return;
  double squares = 0;
  for (const TRFCvdRun &r : Runs) squares += std::pow(r[size_t(Measure - 1)] - Mean, 2);
  // For runs of 0.2 and 0.4 the mean is 0.3, the squares sum to 0.02 and the deviation is about
  // 0.141.
  StdDev = std::sqrt(squares / double(Runs.size() - 1));
}
