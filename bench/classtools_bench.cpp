// The data editor's marking tools and the class editor on a million rows: threshold and extreme
// marking of 10^6 x 20 cells (target 100 ms each), loading the class editor's column from the
// data set and writing it back by Update (target 200 ms together).
#include "dataedit/classnumbers.h"
#include "dataedit/marktools.h"
#include "datatable/datatable.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Rows = 1'000'000, Cols = 20;

TDataTable &Table() {
  static TDataTable t;
  if (t.NrOfRows() != Rows) {
    t.Resize(Cols, Rows);
    for (int c = 1; c <= Cols; ++c) {
      TDoubleArray values(Rows);
      for (int r = 0; r < Rows; ++r) values[size_t(r)] = (c * 31 + r * 17) % 1009;
      t.CopyDataColumnFromArray(c, values);
    }
    for (int r = 1; r <= Rows; ++r) {
      t.SetRowAttrib(r, r % 7);
      t.SetRowName(r, QStringLiteral("R%1").arg(r));
    }
  }
  return t;
}

void BM_ThresholdMarkingOfAMillionByTwenty(benchmark::State &state) {
  TDataTable &t = Table();
  for (auto _ : state) benchmark::DoNotOptimize(MarkByThreshold(t, {1, 1, Cols, Rows}, 504, true));
}
BENCHMARK(BM_ThresholdMarkingOfAMillionByTwenty)->Unit(benchmark::kMillisecond);

void BM_MaximumMarkingOfAMillionByTwenty(benchmark::State &state) {
  TDataTable &t = Table();
  int c = 0, r = 0;
  for (auto _ : state) benchmark::DoNotOptimize(MarkExtremes(t, {1, 1, Cols, Rows}, true, c, r));
}
BENCHMARK(BM_MaximumMarkingOfAMillionByTwenty)->Unit(benchmark::kMillisecond);

void BM_ClassEditorLoadAndUpdateOfAMillionRows(benchmark::State &state) {
  TDataTable &t = Table();
  t.UnmarkAllCells();
  TDataTable classes;
  for (auto _ : state) {
    LoadClassColumn(classes, t);
    StoreClassColumn(classes, t);
  }
}
BENCHMARK(BM_ClassEditorLoadAndUpdateOfAMillionRows)->Unit(benchmark::kMillisecond);

}  // namespace
