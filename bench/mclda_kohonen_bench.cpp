// Benchmarks of the multi-class discriminant analysis and of the Kohonen map's training (beside
// scikit-learn's LinearDiscriminantAnalysis and R's kohonen: mclda_kohonen_bench.py).
#include "learning/kohonen.h"
#include "learning/multiclasslda.h"
#include "matrix/matrix.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

namespace {

// Row r (from 0), column c; the classes are r mod 10 + 1, shifted apart in every column.
double Cell(int64_t r, int64_t c) {
  return 10 * std::sin(0.37 * double(r * 3 + c)) + double((r * 7919 + c * 104729) % 1000) / 100 +
         double(r % 10) * double(c % 3);
}

void BM_MultiClassLDA(benchmark::State &state) {
  const int n = int(state.range(0)), p = int(state.range(1));
  TDouble2DArray x(static_cast<size_t>(p), TDoubleArray(static_cast<size_t>(n)));
  TIntArray classes(static_cast<size_t>(n));
  for (int r = 0; r < n; ++r) {
    classes[size_t(r)] = r % 10 + 1;
    for (int c = 0; c < p; ++c) x[size_t(c)][size_t(r)] = Cell(r, c);
  }
  for (auto _ : state) {
    TDouble2DArray in = x, means, vars, dirs;
    TIntArray counts;
    TDoubleArray eig;
    int k = 0;
    benchmark::DoNotOptimize(MultiClassLDA(in, classes, k, counts, means, vars, dirs, eig));
  }
}
BENCHMARK(BM_MultiClassLDA)->Args({100000, 50})->Unit(benchmark::kMillisecond);

void BM_KohonenTraining(benchmark::State &state) {
  const int n = int(state.range(0)), p = int(state.range(1)), steps = int(state.range(2));
  TMatrix data;
  data.Resize(p, n);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < p; ++c) data.Mat[size_t(c)][size_t(r)] = Cell(r, c);
  TKohonen map;
  map.SetSizeX(10);
  map.SetSizeY(10);
  map.SetTrainData(data);
  map.StandardizeData();
  map.SetNrOfTrnSteps(steps + 1);  // steps 1 .. M - 1
  map.SetInitialNeighbors(5);
  for (auto _ : state) map.Trainit();
}
BENCHMARK(BM_KohonenTraining)->Args({10000, 20, 100})->Unit(benchmark::kMillisecond);

}  // namespace
