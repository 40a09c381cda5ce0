// Benchmarks of the hierarchical clustering and of the nearest-neighbour estimates (beside scipy's
// linkage and sklearn's KNeighborsRegressor: clustering_bench.py, which uses the same data).
#include "datatable/datatable.h"
#include "matrix/intmatrix.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "statistics/clustering.h"
#include "statistics/mblearner.h"
#include "statistics/nnestimation.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

namespace {

// Row r (from 0), column c of the benchmark data; clustering_bench.py computes the same.
double Cell(int64_t r, int64_t c) {
  return 10 * std::sin(0.37 * double(r * 3 + c)) + double((r * 7919 + c * 104729) % 1000) / 100;
}

void FillData(TMatrix &m, int rows, int cols) {
  m.Resize(cols, rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) m.Mat[c][r] = Cell(r, c);
}

void BM_HierarchicalClustering(benchmark::State &state) {
  const int n = int(state.range(0));
  const auto method = TClusterMethod(state.range(1));
  TMatrix data;
  FillData(data, n, 3);
  const TDistMode dist = method == cmWard ? dmEuclidSqr : dmEuclid;
  for (auto _ : state) {
    TIntMatrix merges;
    TVector heights, positions;
    HierarchicalClustering(nullptr, &data, dist, method, 0.5, &merges, &heights, &positions,
                           nullptr, nullptr);
    benchmark::DoNotOptimize(heights.GetVal(n - 1));
  }
}
BENCHMARK(BM_HierarchicalClustering)
    ->ArgsProduct({{1000, 2000, 4000, 8000},
                   {cmSingleLink, cmCompleteLink, cmWard, cmAvgLink, cmFlexLink, cmUpgma}})
    ->Unit(benchmark::kMillisecond);

// 10^5 training objects in 2 variables, 1000 query points, 5 neighbours, plain mean.
void BM_EstimateByNearestNb(benchmark::State &state) {
  const int n = int(state.range(0));
  TMatrix train;
  FillData(train, n, 2);
  TVector values, point;
  values.Resize(n);
  for (int r = 1; r <= n; ++r) values.SetVal(r, Cell(r, 7));
  point.Resize(2);
  for (auto _ : state) {
    double sum = 0;
    for (int q = 0; q < 1000; ++q) {
      point.SetVal(1, Cell(q + n, 0));
      point.SetVal(2, Cell(q + n, 1));
      double estimate = 0, meanDist = 0;
      EstimateByNearestNb(&train, &values, 5, 1, 1, &point, estimate, meanDist);
      sum += estimate;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_EstimateByNearestNb)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same 1000 queries at once (the tree is built inside, as sklearn's fit).
void BM_EstimateByNearestNbs(benchmark::State &state) {
  const int n = int(state.range(0));
  TMatrix train, points;
  FillData(train, n, 2);
  TVector values, estimates, meanDists;
  values.Resize(n);
  for (int r = 1; r <= n; ++r) values.SetVal(r, Cell(r, 7));
  points.Resize(2, 1000);
  for (int q = 0; q < 1000; ++q)
    for (int c = 0; c < 2; ++c) points.Mat[c][q] = Cell(q + n, c);
  for (auto _ : state) {
    EstimateByNearestNbs(&train, &values, 5, 1, 1, &points, &estimates, &meanDists);
    benchmark::DoNotOptimize(estimates.GetVal(1));
  }
}
BENCHMARK(BM_EstimateByNearestNbs)->Arg(100000)->Unit(benchmark::kMillisecond);

// The memory-based learner's 100 nearest training objects of every training object (3 variables),
// Euclidean, Manhattan and Mahalanobis distances.
void BM_MBLNeighbourLists(benchmark::State &state) {
  const int n = int(state.range(0));
  TMemBasedLearner learner;
  learner.ModelData->Resize(4, n);
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c <= 4; ++c) learner.ModelData->SetElem(c, r, Cell(r - 1, c - 1));
  for (int c = 1; c <= 3; ++c) learner.SetVarType(c, mblVarIndep);
  learner.SetVarType(4, mblVarTarget);
  learner.SetDistMode(TMBLDistMode(state.range(1)));
  for (auto _ : state) {
    learner.CalcNNOfModelData();
    benchmark::DoNotOptimize(learner.kNNOfModelData(100, n));
  }
}
BENCHMARK(BM_MBLNeighbourLists)
    ->ArgsProduct({{20000}, {mblDistEuclid, mblDistManhattan, mblDistMahalanobis}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
