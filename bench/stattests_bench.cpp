// The statistical tests' reports on large blocks: column A of n values (normal-looking draws)
// against column B of n values, for the tests whose work grows with n (the exact KS p value, the
// outlier screening, the t and U tests).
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

BENCHMARK(BM_KSLillieforsReport)
    ->Arg(1000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VarIQRReport)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchedPairsReport)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UTestReport)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
