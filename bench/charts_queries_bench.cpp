// Chart list queries and files on a million items: the nearest item in pixels, the marks inside
// a 5000-vertex lasso, and saving and loading the list against copying a file of its size.
#include "charts/deridicore.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

constexpr int Million = 1000000;

void FillMarks(TDEridiCore &chart) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> u(0, 1);
  chart.SetBounds(0, 0, 1200, 800);
  for (int i = 0; i < Million; ++i) {
    chart.SetClassDefault(uint8_t(i % 3));
    chart.MarkAt(u(gen), u(gen), 1);
  }
}

void BM_FindNearestItemScreenMillion(benchmark::State &state) {
  TDEridiCore chart;
  FillMarks(chart);
  double dist = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(chart.FindNearestItemScreen(0.3, 0.7, tkEverything, 255, dist));
  state.SetItemsProcessed(state.iterations() * Million);
}
BENCHMARK(BM_FindNearestItemScreenMillion)->Unit(benchmark::kMillisecond);

// A wobbly closed lasso of 5000 vertices around the middle of the unit square.
TPDblArray Lasso() {
  TPDblArray pg;
  for (int i = 0; i < 5000; ++i) {
    const double a = 2 * M_PI * i / 5000, r = 0.35 + 0.05 * std::sin(37 * a);
    pg.push_back({0.5 + r * std::cos(a), 0.5 + r * std::sin(a)});
  }
  return pg;
}

void BM_FindEncircledDataMillion(benchmark::State &state) {
  TDEridiCore chart;
  FillMarks(chart);
  const TPDblArray pg = Lasso();
  TIntArray items;
  for (auto _ : state) benchmark::DoNotOptimize(chart.FindEncircledData(pg, items));
  state.SetItemsProcessed(state.iterations() * Million);
}
BENCHMARK(BM_FindEncircledDataMillion)->Unit(benchmark::kMillisecond);

void BM_SaveDataMillion(benchmark::State &state) {
  TDEridiCore chart;
  FillMarks(chart);
  QTemporaryDir dir;
  const QString f = dir.filePath(QStringLiteral("items.bin"));
  for (auto _ : state) chart.SaveData(f);
  state.SetBytesProcessed(state.iterations() * int64_t(Million + 1) * 104);
}
BENCHMARK(BM_SaveDataMillion)->Unit(benchmark::kMillisecond);

void BM_LoadDataMillion(benchmark::State &state) {
  QTemporaryDir dir;
  const QString f = dir.filePath(QStringLiteral("items.bin"));
  {
    TDEridiCore chart;
    FillMarks(chart);
    chart.SaveData(f);
  }
  TDEridiCore chart;
  for (auto _ : state) benchmark::DoNotOptimize(chart.LoadData(f, false));
  state.SetBytesProcessed(state.iterations() * int64_t(Million + 1) * 104);
}
BENCHMARK(BM_LoadDataMillion)->Unit(benchmark::kMillisecond);

// The yardstick of the two above: copying a file of the same size.
void BM_CopyFileOfAMillionItems(benchmark::State &state) {
  QTemporaryDir dir;
  const QString src = dir.filePath(QStringLiteral("src.bin")),
                dst = dir.filePath(QStringLiteral("dst.bin"));
  {
    QFile f(src);
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray(qsizetype(Million + 1) * 104, 'x'));
  }
  for (auto _ : state) {
    QFile::remove(dst);
    benchmark::DoNotOptimize(QFile::copy(src, dst));
  }
  state.SetBytesProcessed(state.iterations() * int64_t(Million + 1) * 104);
}
BENCHMARK(BM_CopyFileOfAMillionItems)->Unit(benchmark::kMillisecond);

}  // namespace
