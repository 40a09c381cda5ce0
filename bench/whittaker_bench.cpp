// Whittaker smoother on long signals: 10^5 points go in 499 blended blocks.
#include "foundation/whittaker.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void BM_WhittakerSmooth(benchmark::State &state) {
  const int n = int(state.range(0));
  const int iter = int(state.range(1));
  TDoubleArray y(n), z;
  // A slow sine with a repeating ripple of 0 to 1.0 in steps of 0.1: i = 1 gives 37 mod 11 = 4 and
  // adds 0.4. The largest product still fits an int.
  for (int i = 0; i < n; ++i) y[i] = std::sin(i * 0.01) + ((i * 37) % 11) * 0.1;
  for (auto _ : state) {
    WhittakerSmooth(y, z, false, 0.01, 1e4, iter);
    benchmark::DoNotOptimize(z.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_WhittakerSmooth)->Args({100000, 1})->Args({100000, 5})->Unit(benchmark::kMillisecond);

}  // namespace
