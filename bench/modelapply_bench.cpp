// The model applicators' work without their windows: matching the model's variables, estimating
// every row and writing the results into a data column, on one thread (the linear model also on
// eight, as the window runs it). A 50-variable linear model on 10^6 rows (target: under 0.3 s); a 100-tree forest (r = 0.5, trained on 10^4 rows)
// on 10^6 x 20 rows and a memory-based learner of 10^4 objects x 10 predictors (k = 5) on 10^5
// rows, each within 2 times scikit-learn's predict on the same data (modelapply_bench.py).
#include "bandwidth.h"
#include "datatable/datatable.h"
#include "foundation/random.h"
#include "learning/modelapply.h"
#include "regression/mlbfile.h"
#include "statistics/mblearner.h"
#include "statistics/rndforest.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

namespace {

// Row r (from 0), column c of the benchmark data; modelapply_bench.py computes the same.
double Cell(int64_t r, int64_t c) {
  return 10 * std::sin(0.37 * double(r * 3 + c)) + double((r * 7919 + c * 104729) % 1000) / 100;
}

// Rows x Cols of Cell, named x1, x2, ..., and one more column for the results.
std::unique_ptr<TDataTable> Data(int Rows, int Cols) {
  auto t = std::make_unique<TDataTable>();
  t->Resize(Cols + 1, Rows);
  for (int c = 1; c <= Cols; ++c) {
    t->SetColName(c, QStringLiteral("x%1").arg(c));
    for (int r = 1; r <= Rows; ++r) {
      t->SetElem(c, r, Cell(r - 1, c - 1));
      t->SetCellState(c, r, 0);
    }
  }
  return t;
}

QStringList Names(int Cols) {
  QStringList names;
  for (int c = 1; c <= Cols; ++c) names << QStringLiteral("X%1").arg(c);
  return names;
}

// What Apply Model does after the target column is chosen, WarmUps times untimed and then timed.
void Apply(benchmark::State &state, TDataTable &Table, const QStringList &Names,
           const TBlockEstimator &Estimator, int Threads = 1, int WarmUps = 0) {
  const auto once = [&] {
    QStringList missing;
    const std::vector<int> columns = MatchModelColumns(Table, Names, nmUpperAZ, missing);
    TModelEstimates e = EstimateRows(Table, columns, {QStringLiteral("y")}, Estimator, Threads);
    benchmark::DoNotOptimize(WriteEstimates(Table, Table.NrOfColumns(), std::move(e)));
  };
  for (int k = 0; k < WarmUps; ++k) once();
  for (auto _ : state) once();
  state.counters["rows"] = Table.NrOfRows();
}

// Arg: threads (the window gives a linear model up to eight from 10^6 cells on).
void BM_ApplyLinearModel(benchmark::State &state) {
  constexpr int vars = 50;
  const std::unique_ptr<TDataTable> t = Data(1'000'000, vars);
  MLRMod m = CreateMLRModel(vars);
  for (int i = 1; i <= vars; ++i) {
    SetMLRVarName(m, i, QStringLiteral("x%1").arg(i));
    SetMLRCoeff(m, i, 0.01 * i);
  }
  SetMLRCoeff(m, vars + 1, 3);
  // Three untimed runs first: each swaps a fresh result column into the table and frees the one
  // before, and from the fourth on the allocator hands out memory it holds, as it does numpy's
  // products in the peer's loop, instead of new pages (each first touch a fault, several ms for
  // the column on a virtual machine).
  Apply(state, *t, LinearModelNames(m), LinearEstimator(m, false), int(state.range(0)), 3);
  // The inputs read, the results written.
  SetBandwidthCounters(state, double(t->NrOfRows()) * (vars + 1) * sizeof(double));
}
BENCHMARK(BM_ApplyLinearModel)
    ->Arg(1)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

void BM_ApplyForest(benchmark::State &state) {
  constexpr int cols = 20, trained = 10'000;
  TRndForest f;
  f.ResizeTrnData(cols, trained);
  for (int r = 0; r < trained; ++r) {
    for (int c = 0; c < cols; ++c) f.TrnDataX()->SetElem(c + 1, r + 1, Cell(r, c));
    const double s = Cell(r, 0) + 0.5 * Cell(r, 3) - 0.25 * Cell(r, 7);
    f.SetTrnDataY(r + 1, s > 3 ? 1 : 0);
  }
  f.SetIsClassifier(true);
  f.SetNTrees(100);
  f.SetRPar(0.5);
  SetRandSeed(1);
  TRFTrainHooks hooks;
  hooks.Threads = 1;
  if (f.TrainRF(hooks) != rftOK) state.SkipWithError("training failed");
  const std::unique_ptr<TDataTable> t = Data(1'000'000, cols);
  Apply(state, *t, Names(cols), ForestEstimator(f, false));
}
BENCHMARK(BM_ApplyForest)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ApplyMemoryBasedLearner(benchmark::State &state) {
  constexpr int cols = 10, objects = 10'000;
  TMemBasedLearner l;
  l.ModelData->Resize(cols + 1, objects);
  for (int r = 1; r <= objects; ++r) {
    double y = 0;
    for (int c = 1; c <= cols; ++c) {
      // The odd rows of the data below 20000.
      const double v = Cell(2 * r - 1, c - 1);
      l.ModelData->SetElem(c, r, v);
      y += v;
    }
    l.ModelData->SetElem(cols + 1, r, y);
  }
  for (int c = 1; c <= cols; ++c) {
    l.ModelData->SetColName(c, QStringLiteral("x%1").arg(c));
    l.SetVarType(c, mblVarIndep);
  }
  l.SetVarType(cols + 1, mblVarTarget);
  l.SetNumNearestNb(5);
  const std::unique_ptr<TDataTable> t = Data(100'000, cols);
  Apply(state, *t, MBLColumnNames(l, MBLColumnsOfType(l, mblVarIndep)), MBLEstimator(l));
}
BENCHMARK(BM_ApplyMemoryBasedLearner)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
