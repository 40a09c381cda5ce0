// Data grid on a big table: painting a scrolled page and an automatic column width.
#include "datatable/grid/ntabed.h"

#include "benchapp.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// Times painting and column sizing on one grid that both benchmarks share. It is built on first
// use, after BenchApp(), and never freed, so building it stays outside the timed loops.
TNTabEd &BigGrid() {
  BenchApp();
  static TNTabEd *grid = [] {
    auto *g = new TNTabEd();
    g->resize(1200, 800);
    g->Redimension(100, 1000000);
    return g;
  }();
  return *grid;
}

void BM_GridScrollAndPaint(benchmark::State &state) {
  TNTabEd &g = BigGrid();
  QImage img(g.size(), QImage::Format_RGB32);
  int top = 1;
  for (auto _ : state) {
    // Jumps far each round, from 1 to 99993 first; the modulo keeps top within 1..999000.
    top = (top + 99991) % 999000 + 1;
    g.SetTopRow(top);
    g.render(&img);
  }
}
BENCHMARK(BM_GridScrollAndPaint)->Unit(benchmark::kMillisecond);

void BM_GridAutoColWidth(benchmark::State &state) {
  TNTabEd &g = BigGrid();
  for (auto _ : state) benchmark::DoNotOptimize(g.AutoColWidth(5, true, 2));
}
BENCHMARK(BM_GridAutoColWidth)->Unit(benchmark::kMillisecond);

}  // namespace
