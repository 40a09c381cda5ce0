// The random forest's parameter scans (sample fraction r at a fixed number of trees, number of
// trees at a fixed r) and its cross validation, without windows: they train the given forest
// repeatedly and keep every training's ten error measures or every run's validation figures.
#pragma once

#include "foundation/random.h"
#include "statistics/rndforest.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

// The ten error measures of a training in report order; Measure 1..10.
inline constexpr int RFErrorMeasures = 10;
extern const std::array<const char *, RFErrorMeasures> RFErrorNames;
double RFErrorMeasure(const TRFReport &Report, int Measure);
// The measure the scan charts show first ("OOB RMS Prob. Error").
inline constexpr int RFDefaultMeasure = 8;

// r of every R-scan step: 0.04 plus 0.02 per step while the previous value is at most 0.7.
std::vector<double> RScanSteps();
// The numbers of trees of the tree scan: 1 .. 10, then steps of round(ln t), below 200.
std::vector<int> TreeScanSteps();

// How a scan or validation runs: the abort flag is checked before every step (a step completes
// its repetitions) or run; the tree seeds come from a generator of its own seeded with Seed, so
// the work may run off the user-interface thread.
struct TRFScanHooks {
  const std::atomic<bool> *Abort = nullptr;
  uint64_t Seed = 0;
  int Threads = 0;
  // After every training (step and repetition from 1) or validation run.
  std::function<void(int Step, int Repetition)> OnTrained;
  // The cross validation's share done (0..100) before every test set's training.
  std::function<void(int Percent)> OnProgress;
  // The generator of the cross validation's test sets (not owned); the program-wide one when
  // none is given.
  TRandomEngine *TestSets = nullptr;
};

// The scan's store: the parameter of every step done and its repetitions' reports.
struct TRFScan {
  std::vector<double> X;
  std::vector<std::vector<TRFReport>> Reports;  // [step][repetition]
  int Result = rftOK;                           // the first failed training's TrainRF result
  int Steps() const { return static_cast<int>(X.size()); }
  double Value(int Step, int Repetition, int Measure) const;  // from 1
  double Mean(int Step, int Measure) const;
};

// Forest holds the training data; its NTrees and RPar are changed.
TRFScan RunRScan(TRndForest &Forest, int NTrees, int Repetitions, const TRFScanHooks &Hooks);
TRFScan RunTreeScan(TRndForest &Forest, double R, int Repetitions, const TRFScanHooks &Hooks);

// How a forest's targets are validated.
enum TRFTargetKind { rtkClassifier, rtkNotZeroOne, rtkRegression };
// A classifier for exactly the two values 0 and 1; two other values are rtkNotZeroOne.
TRFTargetKind ForestTargetKind(const TRndForest &Forest);

// Class counts of the validation use this threshold on the class-1 share.
inline constexpr double RFCvdThreshold = 0.5;
// One validation run: measure 1 RMS error of prediction, 2 true and 3 false positive rate,
// 4 Matthews correlation coefficient.
using TRFCvdRun = std::array<double, 4>;
struct TRFCrossValidation {
  std::vector<TRFCvdRun> Runs;  // the completed runs
  bool Classifier = false;
  bool Aborted = false;
};
// Runs validations of Trn's training data with test sets of TestSize objects (at most
// rows div 2 + 1); each test set's forest has R and NTrees. The test sets come from
// Hooks.TestSets, else from the program-wide generator (user-interface thread only then).
TRFCrossValidation RunForestCrossValidation(const TRndForest &Trn, bool Classifier, double R,
                                            int NTrees, int TestSize, int Runs,
                                            const TRFScanHooks &Hooks);
// Mean and standard deviation (n - 1; 0 for one run) of a measure (1..4) over the runs.
void CvdSummary(const std::vector<TRFCvdRun> &Runs, int Measure, double &Mean, double &StdDev);
