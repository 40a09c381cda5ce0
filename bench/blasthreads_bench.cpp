// OpenBLAS's thread policy: the PCA of 2000 x 500 (covariance and dsyevd's steps), OpenBLAS on
// the calling thread, alone and beside a random forest training on all cores, and the trainings
// done beside the PCA.
#include "datatable/datatable.h"
#include "foundation/random.h"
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

// Arg: 1 when a forest trains beside the PCA.
void BM_PCABesideForest(benchmark::State &state) {
  const TDouble2DArray x = PCAData(2000, 500);
  TRndForest forest;
  FillForest(forest);
  std::atomic<bool> stop{false};
  std::atomic<int> trainings{0};
  std::thread beside;
  if (state.range(0) != 0)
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
}
BENCHMARK(BM_PCABesideForest)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
