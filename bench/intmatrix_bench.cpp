// Building a sparse TIntMatrix of 10^6 elements by SetVal in order (each element lands behind the
// last one), overwriting its elements, and the same appends to a plain vector for comparison.
#include "matrix/intmatrix.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {
constexpr int Elements = 1'000'000;
constexpr int RowsPerColumn = 1000;

void BM_SparseSetValInOrder(benchmark::State &state) {
  for (auto _ : state) {
    std::unique_ptr<TIntMatrix> m(TIntMatrix::CreateSparse(nullptr, 100));
    for (int i = 0; i < Elements; ++i) m->SetVal(i / RowsPerColumn + 1, i % RowsPerColumn + 1, i);
    benchmark::DoNotOptimize(m->SparseNumElem());
  }
  state.SetItemsProcessed(state.iterations() * Elements);
}
BENCHMARK(BM_SparseSetValInOrder)->Unit(benchmark::kMillisecond);

// Overwriting every element of the full list: a binary search each.
void BM_SparseSetValOverwrite(benchmark::State &state) {
  std::unique_ptr<TIntMatrix> m(TIntMatrix::CreateSparse(nullptr, 100));
  for (int i = 0; i < Elements; ++i) m->SetVal(i / RowsPerColumn + 1, i % RowsPerColumn + 1, i);
  for (auto _ : state) {
    for (int i = 0; i < Elements; i += 7)
      m->SetVal(i / RowsPerColumn + 1, i % RowsPerColumn + 1, -i);
    benchmark::DoNotOptimize(m->GetVal(1, 1));
  }
  state.SetItemsProcessed(state.iterations() * (Elements / 7 + 1));
}
BENCHMARK(BM_SparseSetValOverwrite)->Unit(benchmark::kMillisecond);

void BM_PlainVectorAppend(benchmark::State &state) {
  for (auto _ : state) {
    std::vector<TSpMatElemInt> v;
    for (int i = 0; i < Elements; ++i)
      v.push_back({i / RowsPerColumn + 1, i % RowsPerColumn + 1, i});
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(state.iterations() * Elements);
}
BENCHMARK(BM_PlainVectorAppend)->Unit(benchmark::kMillisecond);
}  // namespace
