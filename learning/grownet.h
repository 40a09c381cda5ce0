// Forward selection of inputs with RBF networks: every step trains one net per remaining
// column together with the columns chosen so far (the candidates on several threads, one net
// each) and keeps the candidate of the highest r²; and the protocol of a run.
#pragma once

#include "learning/rbfcalc.h"

#include <QStringList>

#include <atomic>
#include <functional>
#include <vector>

inline constexpr int GrowMaxSteps = 32;

struct TGrowStep {
  int Column = 0;  // 1-based data column
  double Sigma = 0, R2 = 0;
  TRbfFit Fit;  // of the chosen model
};

struct TGrowSetup {
  TColumnValues Columns;  // every data column, column 1 first
  int Target = 0;         // 1-based
  int FixedColumn = 0;    // 1-based start column, 0 for none (the target counts as none)
  TRbfSettings Net{10, 0.0, 0.01};
  int Threads = 0;  // 0: the machine's cores
};

struct TGrowHooks {
  const std::atomic<bool> *Abort = nullptr;
  // After each candidate (any thread): the step, the candidates done in it and their number.
  std::function<void(int Step, int Done, int Total)> OnCandidate;
  // After each step (the calling thread).
  std::function<void(int Step, const TGrowStep &Chosen)> OnStep;
};

// The model of the inputs Inputs (1-based columns) for the setup's target.
TRbfFit EvalFeatureSet(const TGrowSetup &Setup, const std::vector<int> &Inputs);

// The best candidate of one step after the columns Chosen: strictly greater r² wins, the first
// column on ties, whatever the thread count. When Abort is set the candidates not yet started
// are skipped and only those before the first skipped one count. Column 0 when none has
// r² > 0.
TGrowStep GrowStep(const TGrowSetup &Setup, const std::vector<int> &Chosen, int Step,
                   const TGrowHooks &Hooks);

// The whole run: at most 32 steps and at most columns - 1; ends early on Abort or when a step
// finds no candidate.
std::vector<TGrowStep> GrowNetwork(const TGrowSetup &Setup, const TGrowHooks &Hooks);

// (N - k - 1) (r² / (1 - r²)) / k; 99999999 when r² is 1 within 1e-8.
double GrowFStatistic(int N, int k, double R2);
inline constexpr double GrowFInfinite = 99999999;

struct TGrowProtocolInput {
  QString DataFile;
  TGrowSetup Setup;
  QStringList ColumnNames;  // every data column, column 1 first
  std::vector<TGrowStep> Steps;
};
QStringList GrowNetProtocol(const TGrowProtocolInput &In);
