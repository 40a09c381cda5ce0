// OpenBLAS's thread policy: the PCA of 2000 x 500 (covariance and dsyevd's steps) alone and
// beside a random forest training on all cores, with OpenBLAS on the calling thread (the
// program's policy) and on 8 threads of its own, and the training's time beside the PCA.
#include "datatable/datatable.h"
#include "foundation/random.h"
#include "statistics/blasthreads.h"
#include "statistics/pca.h"
#include "statistics/rndforest.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

TDouble2DArray PCAData(int Rows, int Cols) {
  TDouble2DArray x(size_t(Cols), TDoubleArray(size_t(Rows), 0.0));
  for (int c = 0; c < Cols; ++c)
    for (int r = 0; r < Rows; ++r)
      x[size_t(c)][size_t(r)] =
          std::sin(0.37 * (r * 3 + c)) + ((r * 7919 + c * 104729) % 1000) / 1e3;
  return x;
}

void FillForest(TRndForest &f) {
  constexpr int rows = 50'000, cols = 10;
  f.ResizeTrnData(cols, rows);
  for (int r = 1; r <= rows; ++r) {
    double s = 0;
    for (int c = 1; c <= cols; ++c) {
      const double v = std::sin(0.37 * (r * 3 + c)) + ((r * 7919 + c * 104729) % 1000) / 1e3;
      f.TrnDataX()->SetElem(c, r, v);
      s += v;
    }
    f.SetTrnDataY(r, s > 5 ? 1 : 0);
  }
  f.SetIsClassifier(true);
  f.SetNTrees(60);
  f.SetRPar(0.5);
}

// Args: OpenBLAS threads (1 or 8); 1 when a forest trains beside the PCA.
void BM_PCABesideForest(benchmark::State &state) {
  SetBlasThreads(int(state.range(0)));
  const TDouble2DArray x = PCAData(2000, 500);
  TRndForest forest;
  FillForest(forest);
  std::atomic<bool> stop{false};
  std::atomic<int> trainings{0};
  std::thread beside;
  if (state.range(1) != 0)
    beside = std::thread([&] {
      SetRandSeed(1);
      while (!stop) {
        TRFTrainHooks hooks;
        hooks.Seeds = TRndForest::DrawTreeSeeds(forest.NTrees());
        forest.TrainRF(hooks);
        ++trainings;
      }
    });
  for (auto _ : state) {
    TEigenResult result;
    if (!CalcPCA(x, 1, 500, 1, 2000, 1, false, result)) state.SkipWithError("CalcPCA failed");
  }
  stop = true;
  if (beside.joinable()) beside.join();
  state.counters["trainings"] = double(trainings.load());
  SetBlasThreads(1);
}
BENCHMARK(BM_PCABesideForest)
    ->Args({1, 0})
    ->Args({8, 0})
    ->Args({1, 1})
    ->Args({8, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
