// The statistical tests' reports on large blocks: column A of n values (normal-looking draws)
// against column B of n values, for the tests whose work grows with n (the exact KS p value, the
// outlier screening, the t and U tests), and the time the KS/Lilliefors report of 10^5 values
// takes to stop after an abort at 0.1, 0.5 and 2 s (the Shapiro-Wilk report at 20 and 100 ms).
#include "bench/stoptime.h"
#include "datatable/datatable.h"
#include "exploration/stattests.h"
#include "foundation/random.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<TDataTable> TwoBlocks(int n) {
  auto t = std::make_unique<TDataTable>();
  t->Resize(2, n);
  SetRandSeed(4321);
  for (int r = 1; r <= n; ++r) {
    const double z = Random() + Random() + Random() - 1.5;
    t->SetElem(1, r, z);
    t->SetElem(2, r, 1.1 * z + 0.2 * Random());
    t->SetCellState(1, r, csMarkA);
    t->SetCellState(2, r, csMarkB);
  }
  return t;
}

void Report(benchmark::State &state, const char *Button) {
  const auto table = TwoBlocks(static_cast<int>(state.range(0)));
  const TStatTestDef &def = *FindStatTest(QLatin1String(Button));
  TStatTestInput input;
  input.Data = table.get();
  for (auto _ : state) benchmark::DoNotOptimize(def.Run(input).Report.Lines.size());
}

void BM_KSLillieforsReport(benchmark::State &state) {
  Report(state, "SBKolmogSmirnov");
}
void BM_VarIQRReport(benchmark::State &state) {
  Report(state, "SBVarIRQ");
}
void BM_MatchedPairsReport(benchmark::State &state) {
  Report(state, "SBMatchedP");
}
void BM_UTestReport(benchmark::State &state) {
  Report(state, "SB2SampleUTest");
}

// Every test of the window on 10^5 values in A and in B, in panel order (the label names it).
void BM_EveryReport(benchmark::State &state) {
  static const auto table = TwoBlocks(100'000);
  const TStatTestDef &def = StatTests()[size_t(state.range(0))];
  state.SetLabel(def.Button);
  TStatTestInput input;
  input.Data = table.get();
  input.RefValue = 0.5;
  for (auto _ : state) benchmark::DoNotOptimize(def.Run(input).Report.Lines.size());
}
BENCHMARK(BM_EveryReport)->DenseRange(0, 20)->Iterations(1)->Unit(benchmark::kMillisecond);

// The report of 10^5 values aborted after state.range(0) milliseconds.
void ReportStop(benchmark::State &state, const char *Button) {
  const auto table = TwoBlocks(100'000);
  const TStatTestDef &def = *FindStatTest(QLatin1String(Button));
  TStatTestInput input;
  input.Data = table.get();
  MeasureStopTime(
      state, [&] { benchmark::DoNotOptimize(def.Run(input).Report.Lines.size()); },
      std::chrono::milliseconds(state.range(0)));
}

void BM_KSLillieforsReportStop(benchmark::State &state) {
  ReportStop(state, "SBKolmogSmirnov");
}
BENCHMARK(BM_KSLillieforsReportStop)
    ->Arg(100)
    ->Arg(500)
    ->Arg(2000)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

void BM_ShapiroWilkReportStop(benchmark::State &state) {
  ReportStop(state, "SButShapiroWilk");
}
BENCHMARK(BM_ShapiroWilkReportStop)
    ->Arg(20)
    ->Arg(100)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_KSLillieforsReport)
    ->Arg(1000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VarIQRReport)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchedPairsReport)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UTestReport)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
