// The growing-network selection.
#include "learning/grownet.h"

#include "foundation/formatting.h"
#include "foundation/processors.h"
#include "foundation/spreadsums.h"
#include "foundation/stringutils.h"
#include "statistics/contingency.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace {

// Selects input columns for an RBF network one at a time by their r². GrowNetwork keeps the list
// of chosen columns and calls GrowStep for each further step; GrowStep has several threads train
// one net per remaining column through EvalFeatureSet and compares the fits on the calling thread
// after all have joined. The winner joins the list, so later steps build on it. GrowNetProtocol
// turns finished steps into text lines.
struct TCandidate {
  bool Done = false;
  TRbfFit Fit;
};

double SampleStdDev(const TDoubleArray &v) {
  return ArraySpreadSums(v.data(), long(v.size())).StdDevX();
}

}  // namespace

TRbfFit EvalFeatureSet(const TGrowSetup &Setup, const std::vector<int> &Inputs) {
  TColumnValues inputs;
  for (int c : Inputs) inputs.push_back(Setup.Columns[size_t(c - 1)]);
  // A new net for every call, so candidates trained at the same time share none.
  TRbfNet net;
  return TrainRbf(net, inputs, Setup.Columns[size_t(Setup.Target - 1)], {}, {}, Setup.Net);
}

TGrowStep GrowStep(const TGrowSetup &Setup, const std::vector<int> &Chosen, int Step,
                   const TGrowHooks &Hooks) {
  std::vector<int> candidates;
  for (int c = 1; c <= int(Setup.Columns.size()); ++c)
    if (c != Setup.Target && std::find(Chosen.begin(), Chosen.end(), c) == Chosen.end())
      candidates.push_back(c);
  // Sized before the threads start: each worker writes only the slot of its own candidate, so the
  // slots need no lock.
  std::vector<TCandidate> results(candidates.size());
  std::atomic<size_t> next = 0;
  std::atomic<int> done = 0;
  const auto work = [&] {
    // The atomic counter hands each index to one thread only, and a slow candidate does not hold
    // up the others.
    for (size_t i; (i = next++) < candidates.size();) {
      if (Hooks.Abort && *Hooks.Abort) return;
      std::vector<int> inputs = Chosen;
      inputs.push_back(candidates[i]);
      results[i].Fit = EvalFeatureSet(Setup, inputs);
      results[i].Done = results[i].Fit.Valid;
      // Runs on the thread that trained the candidate, so calls can overlap and the counts can
      // arrive out of order.
      if (Hooks.OnCandidate) Hooks.OnCandidate(Step, ++done, int(candidates.size()));
    }
  };
  // Three candidates on eight cores give three threads. The inner max keeps the upper bound at 1
  // when there are no candidates, since std::clamp needs its bounds in order.
  const int threads = std::clamp(Setup.Threads > 0 ? Setup.Threads : UsableProcessorCount(), 1,
                                 std::max(1, int(candidates.size())));
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread is a worker too.
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread &t : pool) t.join();
  TGrowStep best;
  for (size_t i = 0; i < candidates.size() && results[i].Done; ++i)
    if (results[i].Fit.R2() > best.R2) {
      best.Column = candidates[i];
      best.R2 = results[i].Fit.R2();
      best.Sigma = results[i].Fit.StdDev;
      best.Fit = std::move(results[i].Fit);
    }
  return best;
}

std::vector<TGrowStep> GrowNetwork(const TGrowSetup &Setup, const TGrowHooks &Hooks) {
  std::vector<TGrowStep> steps;
  std::vector<int> chosen;
  const int columns = int(Setup.Columns.size());
  const auto record = [&](TGrowStep s) {
    // The column is noted before the step is moved away. OnStep gets a reference into steps, which
    // the next push_back may invalidate, so a hook that keeps the step must copy it.
    chosen.push_back(s.Column);
    steps.push_back(std::move(s));
    if (Hooks.OnStep) Hooks.OnStep(int(steps.size()), steps.back());
  };
  if (Setup.FixedColumn >= 1 && Setup.FixedColumn <= columns && Setup.FixedColumn != Setup.Target) {
    TGrowStep fixed;
    fixed.Column = Setup.FixedColumn;
    fixed.Fit = EvalFeatureSet(Setup, {Setup.FixedColumn});
    if (!fixed.Fit.Valid) return steps;
    fixed.R2 = fixed.Fit.R2();
    fixed.Sigma = fixed.Fit.StdDev;
    record(std::move(fixed));
  }
  // A fixed column already fills step 1, so the search then begins at 2. The target is no input: 5
  // columns allow at most 4 steps.
  for (int k = int(steps.size()) + 1; k <= GrowMaxSteps && k <= columns - 1; ++k) {
    if (Hooks.Abort && *Hooks.Abort) break;
    TGrowStep s = GrowStep(Setup, chosen, k, Hooks);
    // Column 0 must not reach the chosen list, because EvalFeatureSet would index with -1.
    if (s.Column == 0) break;
    record(std::move(s));
  }
  return steps;
}

double GrowFStatistic(int N, int k, double R2) {
  // Keeps the division away from zero. Otherwise N = 20, k = 2 and r² = 0.5 give 17 * 1 / 2 = 8.5.
  if (std::fabs(1 - R2) < 1e-8) return GrowFInfinite;
  return (N - k - 1) * (R2 / (1 - R2)) / k;
}

QStringList GrowNetProtocol(const TGrowProtocolInput &In) {
  const TGrowSetup &s = In.Setup;
  const int rows = s.Columns.empty() ? 0 : int(s.Columns.front().size());
  const QString target = In.ColumnNames.value(s.Target - 1);
  QStringList l;
  l << QString(77, QLatin1Char('='))
    << QStringLiteral("Feature selection by growing RBF-network: ") + In.DataFile
    << QString(77, QLatin1Char('-')) << QString()
    << QStringLiteral("                     Hidden neurons: ") + strff(s.Net.NHid, 1, 0)
    << QStringLiteral("                                  R: ") + strff(s.Net.R, 1, 4)
    << QStringLiteral("                                  S: ") + strff(s.Net.S, 1, 4)
    << QStringLiteral("     Number of objects in data file: %1").arg(rows)
    << QStringLiteral("          Number of input variables: %1").arg(int(s.Columns.size()) - 1)
    << QStringLiteral(" Variable selected as target output: #%1 ").arg(s.Target) + target
    << QString()
    << QStringLiteral(
           "--------------------------- List of selected variables ----------------------")
    << QStringLiteral("                     *** overall results ***    *** single features ***")
    << QStringLiteral(" FNum  FName                s         r2             r-ft        s");
  const TDoubleArray &y = s.Columns[size_t(s.Target - 1)];
  for (const TGrowStep &step : In.Steps) {
    const TDoubleArray &x = s.Columns[size_t(step.Column - 1)];
    // The correlation of this column alone with the target, whereas step.R2 belongs to the net of
    // all columns chosen up to this step.
    double r = 0;
    PearsonCorrCoeff(x, y, r);
    l << QStringLiteral("  ") + strff(step.Column, 3, 0) + QStringLiteral("  ") +
             // s and r2 widened over the blanks before them, to hold an exponent form
             LeftString(In.ColumnNames.value(step.Column - 1), 15) +
             strffShowing(step.Sigma, 10, 4) + strffShowing(step.R2, 10, 4) +
             QStringLiteral("     ") + strffShowing(r, 10, 4) + QStringLiteral("  ") +
             strffShowing(SampleStdDev(x), 10, 4);
  }
  l << QString(77, QLatin1Char('='));
  return l;
}
