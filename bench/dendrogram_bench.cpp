// The dendrogram: one repaint of a tree of 5000 objects (target: under 50 ms), and the box
// plot's statistics of 10 columns x 10^6 rows (beside numpy.percentile: boxplot_bench.py).
#include "bench/benchapp.h"
#include "charts/dendrogrammodel.h"
#include "datatable/datatable.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

namespace {

// Row r (from 0), column c of the benchmark data; boxplot_bench.py computes the same.
double Cell(int64_t r, int64_t c) {
  return 10 * std::sin(0.37 * double(r * 3 + c)) + double((r * 7919 + c * 104729) % 1000) / 100;
}

// Clustered once: single linkage of 5000 objects in two variables, shown whole.
TDendrogramModel &Tree(TDirection dir) {
  static TDendrogramModel *d = [] {
    BenchApp();
    auto *m = new TDendrogramModel;
    m->SetSize(800, 1000);
    m->SetClusterMethod(cmSingleLink);
    m->SetSuppressClustAnal(true);
    m->Data->Resize(2, 5000);
    for (int r = 1; r <= 5000; ++r)
      for (int c = 1; c <= 2; ++c) m->Data->SetElem(c, r, Cell(r - 1, c - 1));
    m->SetSuppressClustAnal(false);
    m->CalcClasses(m->ClustDist().Elem(4990));
    m->SetShowClassColors(true);
    m->AutoRange();
    m->SetSuppressPaint(false);
    return m;
  }();
  d->SetOrientation(dir);
  return *d;
}

void BM_DendrogramRepaint(benchmark::State &state) {
  TDendrogramModel &d = Tree(TDirection(state.range(0)));
  for (auto _ : state) {
    d.Paint();
    benchmark::DoNotOptimize(d.Picture().constBits());
  }
}
BENCHMARK(BM_DendrogramRepaint)->Arg(dirUpward)->Arg(dirLeftward)->Unit(benchmark::kMillisecond);

void BM_BoxStatistics(benchmark::State &state) {
  constexpr int Cols = 10, Rows = 1000000;
  TDataTable t;
  t.Resize(Cols, Rows);
  for (int c = 1; c <= Cols; ++c)
    for (int r = 1; r <= Rows; ++r) t.SetElem(c, r, Cell(r - 1, c - 1));
  for (auto _ : state)
    for (int c = 1; c <= Cols; ++c) benchmark::DoNotOptimize(t.SummaryOfNumCells(c, 1, c, Rows).Q2);
  state.SetItemsProcessed(state.iterations() * Cols * Rows);
}
BENCHMARK(BM_BoxStatistics)->Unit(benchmark::kMillisecond);

}  // namespace
