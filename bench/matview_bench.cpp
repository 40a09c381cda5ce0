// Repainting the matrix view of a 2000 x 2000 table: the whole picture and a scroll step that
// exposes a strip of 16 pixels. A frame of the user interface is 16 ms.
#include "controls/matview.h"
#include "datatable/datatable.h"

#include "benchapp.h"

#include <benchmark/benchmark.h>

namespace {

struct TMatViewFixture {
  TMatViewFixture() {
    table.SetNrOfColumns(2000);
    table.SetNrOfRows(2000);
    for (int c = 1; c <= 2000; ++c)
      for (int r = 1; r <= 2000; ++r) table.SetElem(c, r, (c * 31 + r * 17) % 101);
    view.resize(800, 600);
    view.SetDMatrix(&table);
  }
  TDataTable table;
  TMatView view;
};

TMatViewFixture &Fixture() {
  return BenchWorld<TMatViewFixture>();
}

void BM_MatViewFullRepaint(benchmark::State &state) {
  TMatViewFixture &f = Fixture();
  for (auto _ : state) benchmark::DoNotOptimize(f.view.RenderImage(1));
}
BENCHMARK(BM_MatViewFullRepaint)->Unit(benchmark::kMillisecond);

void BM_MatViewScrollStep(benchmark::State &state) {
  TMatViewFixture &f = Fixture();
  for (auto _ : state) benchmark::DoNotOptimize(f.view.RenderImage(1, QRect(784, 0, 16, 600)));
}
BENCHMARK(BM_MatViewScrollStep)->Unit(benchmark::kMillisecond);

}  // namespace
