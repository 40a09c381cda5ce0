// Chart display list: appending a million marks and mapping them to pixels.
#include "charts/deridicore.h"

#include <benchmark/benchmark.h>

namespace {

// Measures the chart's item list with no widget or application object. One benchmark appends a
// million marks to a fresh chart in each iteration; the other fills a single chart before the
// timing starts and then converts each item's coordinates to pixels.
void BM_MarkAtMillion(benchmark::State &state) {
  for (auto _ : state) {
    TDEridiCore chart;
    for (int i = 0; i < 1000000; ++i) chart.MarkAt(i * 1e-6, (i % 1000) * 1e-3, 1);
    benchmark::DoNotOptimize(chart.NumItems());
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_MarkAtMillion)->Unit(benchmark::kMillisecond);

void BM_MapMillionMarks(benchmark::State &state) {
  TDEridiCore chart;
  chart.SetBounds(0, 0, 1200, 800);
  for (int i = 0; i < 1000000; ++i) chart.MarkAt(i * 1e-6, (i % 1000) * 1e-3, 1);
  const TChartItemList &list = chart.DataList();
  for (auto _ : state) {
    // The sum uses both pixel coordinates, so the compiler cannot drop the conversions as unused
    // work.
    long sum = 0;
    for (int i = 0; i < list.Count(); ++i) {
      const TrcChartItem &it = list[i];
      int x = 0, y = 0;
      chart.R2M(it.Layer, it.x, it.y, x, y);
      sum += x + y;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_MapMillionMarks)->Unit(benchmark::kMillisecond);

}  // namespace
