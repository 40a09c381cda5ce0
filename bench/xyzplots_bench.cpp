// The surface grid of 100 x 100 nodes over 10^5 rows (peer: xyzplots_bench.py with sklearn's
// KNeighborsRegressor, k = 7, fit and predict on the same grid) and the redraw of the 25 cells
// of the scatter-plot matrix after an inking (13 variables x 10^5 rows, filled and painted).
#include "benchapp.h"
#include "charts/deridicore.h"
#include "datatable/datatable.h"
#include "exploration/scattermatrix.h"
#include "exploration/surfacecalc.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// The data of xyzplots_bench.py: column c of row r (from 0).
double XyzCell(long r, int c) {
  return 10 * std::sin(0.37 * double(r * 3 + c)) + double((r * 7919 + c * 104729) % 1000) / 100;
}

void FillTable(TDataTable &t, int Rows, int Cols) {
  t.SetNrOfColumns(Cols);
  t.SetNrOfRows(Rows);
  for (int r = 1; r <= Rows; ++r)
    for (int c = 1; c <= Cols; ++c) t.SetElem(c, r, XyzCell(r - 1, c - 1));
}

// Argument 2: 0 the weighted average (the peer's kind of estimate), 1 the local quadratic (one
// small least-squares fit per node).
void BM_SurfaceGrid(benchmark::State &state) {
  TDataTable t;
  FillTable(t, int(state.range(0)), 3);
  TXYZSample sample;
  GatherXYZSample(t, 1, 2, 3, sample);
  TSurfaceOptions o;
  o.Resolution = 100;
  o.Interpol = state.range(1) == 0 ? siWeightedAverage : siBiquadratic;
  for (auto _ : state) {
    TSurfaceResult r;
    CalcSurfaceGrid(sample, o, r);
    benchmark::DoNotOptimize(r.Grid.MaxEstimate);
  }
}
BENCHMARK(BM_SurfaceGrid)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);

void BM_ScatterMatrixRedraw(benchmark::State &state) {
  BenchApp();
  const int rows = int(state.range(0));
  TDataTable t;
  FillTable(t, rows, 13);
  std::vector<bool> inked(rows + 1, false), marked(rows + 1, false);
  for (int r = 1; r <= rows; r += 7) inked[r] = true;
  TScatterCellLook look;
  std::vector<std::unique_ptr<TDEridiCore>> cells;
  for (int k = 0; k < ScatterCells * ScatterCells; ++k) {
    cells.push_back(std::make_unique<TDEridiCore>());
    cells.back()->SetBounds(0, 0, 200, 160);
  }
  QImage image(200, 160, QImage::Format_RGB32);
  for (auto _ : state) {
    for (int i = 1; i <= ScatterCells; ++i)
      for (int j = 1; j <= ScatterCells; ++j) {
        TDEridiCore &c = *cells[(i - 1) * ScatterCells + j - 1];
        if (i == j)
          DrawDiagonalCell(c, t, i);
        else
          DrawScatterCell(c, t, i, j, inked, marked, look);
        QPainter p(&image);
        c.RenderChart(p, false);
      }
    benchmark::DoNotOptimize(image.bits());
  }
}
BENCHMARK(BM_ScatterMatrixRedraw)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
