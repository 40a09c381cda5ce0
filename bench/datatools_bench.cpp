// The data tools on a table of 10^6 rows x 20 columns: the formula C3 = ln(C1) + 2*C2 beside the
// evaluator alone cell by cell on the same cells, column-wise standardisation, sorting
// the rows by one column, shuffling the rows, and the Pearson and Spearman tables; compared with
// numpy and pandas by datatools_bench.py (targets within 2x).
#include "dataedit/corrtable.h"
#include "dataedit/mathtransform.h"
#include "dataedit/shuffle.h"
#include "datatable/datatable.h"
#include "foundation/random.h"
#include "matrix/matrix.h"
#include "shell/matrixscaling.h"
#include "bandwidth.h"
#include "statistics/expreval.h"
#include "widetable.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numeric>

namespace {

constexpr int Rows = WideRows, Cols = WideCols;

TDataTable &Table() {
  static TDataTable t;
  if (t.NrOfRows() != Rows) FillWideTable(t);
  return t;
}

void BM_FormulaLnPlusTwice(benchmark::State &state) {
  TDataTable &t = Table();
  TMathExpression exp;
  QString msg;
  for (auto _ : state) benchmark::DoNotOptimize(ExecuteFormula("C3 = ln(C1) + 2*C2", msg, t, exp));
}
BENCHMARK(BM_FormulaLnPlusTwice)->Unit(benchmark::kMillisecond);

// The cell-by-cell evaluator's own cost (the formula takes it for rows the block evaluation leaves
// to it): the same expression on the same cells with the leanest variable handler, nothing written.
void BM_EvaluatorAloneLnPlusTwice(benchmark::State &state) {
  const TDataTable &t = Table();
  const double *c1 = t.NumericData()->Mat[0].data(), *c2 = t.NumericData()->Mat[1].data();
  TMathExpression exp;
  exp.SetExpression("LN(C1)+2*C2");
  int row = 0;
  exp.OnVarRequest = [&](QObject *, const QString &Name, QVariant &Value, int) {
    Value = Name.at(1) == u'1' ? c1[row] : c2[row];
  };
  for (auto _ : state) {
    double sum = 0;
    for (row = 0; row < Rows; ++row) sum += exp.Evaluate().toDouble();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_EvaluatorAloneLnPlusTwice)->Unit(benchmark::kMillisecond);

void BM_StandardiseColumns(benchmark::State &state) {
  TDataTable &t = Table();
  TIntArray cols(Cols);
  std::iota(cols.begin(), cols.end(), 1);
  for (auto _ : state) benchmark::DoNotOptimize(TransformMatrixData(sgColumns, 1, cols, 0, 0, t));
}
BENCHMARK(BM_StandardiseColumns)->Unit(benchmark::kMillisecond);

void BM_SortRowsByOneColumn(benchmark::State &state) {
  TDataTable t;
  for (auto _ : state) {
    state.PauseTiming();
    t.Clone(&Table());
    state.ResumeTiming();
    t.SortRows(1, true, 1, 1, Cols, Rows, true);
  }
  // Every value and cell state read and written once.
  SetBandwidthCounters(state, 2.0 * Rows * Cols * (sizeof(double) + 1));
}
BENCHMARK(BM_SortRowsByOneColumn)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_ShuffleRows(benchmark::State &state) {
  TDataTable &t = Table();
  SetRandSeed(56);
  for (auto _ : state) ShuffleTable(t, false);
  SetBandwidthCounters(state, 2.0 * Rows * Cols * (sizeof(double) + 1));
}
BENCHMARK(BM_ShuffleRows)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CorrelationTable(benchmark::State &state) {
  TDataTable &t = Table();
  TMatrix m;
  for (auto _ : state) benchmark::DoNotOptimize(CalcCorrelationTable(t, int(state.range(0)), m));
}
BENCHMARK(BM_CorrelationTable)->Arg(cmCorr)->Arg(cmRankCorr)->Unit(benchmark::kMillisecond);

}  // namespace
