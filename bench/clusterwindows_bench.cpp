// The cluster analysis window's calculation (the dendrogram of 5000 objects x 13 variables, Ward;
// target: within 1.5 times scipy's linkage, clusterwindows_bench.py) and the univariate
// descriptor page of 20 columns x 10^6 rows without the mode estimate (target: under 2 s).
#include "charts/dendrogramdata.h"
#include "datatable/datatable.h"
#include "exploration/univstats.h"
#include "shell/commdata.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

namespace {

// Row r (from 0), column c; clusterwindows_bench.py computes the same.
double Cell(int64_t r, int64_t c) {
  return 10 * std::sin(0.37 * double(r * 3 + c)) + double((r * 7919 + c * 104729) % 1000) / 100;
}

void FillTable(TDataTable &t, int rows, int cols) {
  TTableUpdate once(t);
  t.Resize(cols, rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) t.SetElem(c + 1, r + 1, Cell(r, c));
}

void BM_HCAWindowWard(benchmark::State &state) {
  TDendrogramData d;
  d.SetSuppressClustAnal(true);
  FillTable(*d.Data, int(state.range(0)), 13);
  d.SetClusterMethod(cmWard);
  d.SetDistMeasure(dmEuclidSqr);
  for (auto _ : state) {
    d.SetSuppressClustAnal(false);
    d.SetSuppressClustAnal(true);
    benchmark::DoNotOptimize(d.ClustDist().GetVal(1));
  }
}
BENCHMARK(BM_HCAWindowWard)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_UnivariateDescriptors(benchmark::State &state) {
  UnivDenseEst = false;
  TDataTable t;
  FillTable(t, int(state.range(0)), 20);
  TUnivStatsRequest request;
  for (int c = 1; c <= 20; ++c) request.Columns.push_back(c);
  const TTranslate plain = [](const QString &Key, const QStringList &) { return Key; };
  for (auto _ : state) benchmark::DoNotOptimize(UnivariateDescriptorsHtml(t, request, plain));
}
BENCHMARK(BM_UnivariateDescriptors)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
