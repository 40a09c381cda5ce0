// Benchmarks of the RBF network: training on 2000 rows x 10 inputs with 20 hidden neurons
// (beside scipy's centroid linkage and numpy's lstsq on the same data: rbfnet_bench.py), and one
// growing-network step over 30 candidates on 1 thread and on the machine's cores.
#include "learning/grownet.h"
#include "foundation/processors.h"
#include "learning/rbfnet.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <thread>

namespace {

// Row r, column c of the data; rbfnet_bench.py computes the same.
double Cell(int64_t r, int64_t c) {
  return 10 * std::sin(0.37 * double(r * 3 + c)) + double((r * 7919 + c * 104729) % 1000) / 100;
}

void BM_RbfTraining(benchmark::State &state) {
  const int rows = int(state.range(0)), inputs = 10;
  TMatrix x, y;
  x.Resize(inputs, rows);
  y.Resize(1, rows);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < inputs; ++c) x.Mat[c][r] = Cell(r, c);
    y.Mat[0][r] = Cell(r, inputs);
  }
  for (auto _ : state) {
    TRbfNet net;
    net.Resize(inputs, 20, 1);
    benchmark::DoNotOptimize(net.TrainIt(&x, &y, true));
  }
}
BENCHMARK(BM_RbfTraining)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_GrowStep(benchmark::State &state) {
  TGrowSetup s;
  const int rows = 300;
  for (int c = 0; c <= 30; ++c) {
    TDoubleArray col(rows);
    for (int r = 0; r < rows; ++r) col[size_t(r)] = Cell(r, c);
    s.Columns.push_back(col);
  }
  s.Target = 31;
  s.Net = {10, 0.5, 0.5};
  s.Threads = state.range(0) == 0 ? UsableProcessorCount() : 1;
  for (auto _ : state) benchmark::DoNotOptimize(GrowStep(s, {1, 2}, 3, {}).Column);
  state.SetLabel(std::to_string(s.Threads) + " threads");
}
// 1: one thread; 0: the machine's cores.
BENCHMARK(BM_GrowStep)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
