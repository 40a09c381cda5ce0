// Filling data on a table of 10^6 rows x 20 columns with 10 % empty cells: mean fill and linear
// interpolation of every column, dichotomization of every column at its median, and 2 * 10^7
// random numbers into 20 columns (target under 1 s); compared with pandas fillna / interpolate
// and numpy.median with numpy.where by datafill_bench.py (targets within 2x).
#include "dataedit/dichotomize.h"
#include "dataedit/imputation.h"
#include "dataedit/randomprofiles.h"
#include "datatable/datatable.h"
#include "foundation/random.h"
#include "statistics/randgen.h"
#include "widetable.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Rows = WideRows, Cols = WideCols;

// The wide table with the gaps of datafill_bench.py: empty where (r * 7919 + c * 104729) mod 10 is
// 0 (r, c from 0).
void Fill(TDataTable &t) {
  FillWideTable(t);
  for (int c = 1; c <= Cols; ++c)
    for (int r = 0; r < Rows; ++r)
      if ((int64_t(r) * 7919 + int64_t(c - 1) * 104729) % 10 == 0)
        t.SetCellState(c, r + 1, csEmpty);
}

const TDataTable &Original() {
  static TDataTable t;
  if (t.NrOfRows() != Rows) Fill(t);
  return t;
}

TIntArray AllColumns() {
  TIntArray cols(Cols);
  for (int c = 1; c <= Cols; ++c) cols[size_t(c - 1)] = c;
  return cols;
}

void BM_Impute(benchmark::State &state) {
  TDataTable t;
  t.Clone(&Original());
  const TImputeOptions o{false, TImputeMethod(state.range(0)), 0};
  for (auto _ : state) {
    state.PauseTiming();
    t.CopyCellStatesFrom(&Original());
    state.ResumeTiming();
    benchmark::DoNotOptimize(ImputeTable(t, AllColumns(), o));
  }
}
BENCHMARK(BM_Impute)->Arg(imMeanFill)->Arg(imLinear)->Unit(benchmark::kMillisecond);

void BM_DichotomizeColumnsAtMedian(benchmark::State &state) {
  TDataTable t;
  for (auto _ : state) {
    state.PauseTiming();
    t.Clone(&Original());
    state.ResumeTiming();
    TDichoOptions o;
    o.Data = ddAllColwise;
    benchmark::DoNotOptimize(Dichotomize(t, o));
  }
}
BENCHMARK(BM_DichotomizeColumnsAtMedian)->Unit(benchmark::kMillisecond);

void BM_RandomNumbersInto20Columns(benchmark::State &state) {
  TDataTable t;
  t.Resize(Cols, Rows);
  TRandGen gen;
  gen.SetLowBorder(-1);
  gen.SetHighBorder(1);
  TRandDistParams params{0, 0.3};
  TRandPivots pivots = DefaultRandPivots();
  FillRandDistribution(gen, rdNormal, params, {}, pivots);
  gen.Standardize();
  SetRandSeed(1);
  for (auto _ : state) FillColumnsWithRandom(t, AllColumns(), gen);
}
BENCHMARK(BM_RandomNumbersInto20Columns)->Unit(benchmark::kMillisecond);

}  // namespace
