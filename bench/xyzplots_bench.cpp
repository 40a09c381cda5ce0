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

// The 25 cells of the matrix, each of its own size as in the window.
struct TScatterBench {
  TDataTable Table;
  std::vector<bool> Inked, Marked;
  TScatterCellLook Look;
  std::vector<std::unique_ptr<TDEridiCore>> Cells;
  QImage Image{200, 160, QImage::Format_RGB32};

  explicit TScatterBench(int Rows) : Inked(Rows + 1, false), Marked(Rows + 1, false) {
    FillTable(Table, Rows, 13);
    for (int r = 1; r <= Rows; r += 7) Inked[r] = true;
    for (int k = 0; k < ScatterCells * ScatterCells; ++k) {
      Cells.push_back(std::make_unique<TDEridiCore>());
      Cells.back()->SetBounds(0, 0, 200, 160);
    }
  }
  TDEridiCore &Cell(int i, int j) { return *Cells[size_t((i - 1) * ScatterCells + j - 1)]; }
  void Fill() {
    for (int i = 1; i <= ScatterCells; ++i)
      for (int j = 1; j <= ScatterCells; ++j) {
        if (i == j)
          DrawDiagonalCell(Cell(i, j), Table, i);
        else
          DrawScatterCell(Cell(i, j), Table, i, j, Inked, Marked, Look);
      }
  }
  void Paint() {
    for (auto &c : Cells) {
      QPainter p(&Image);
      c->RenderChart(p, false);
    }
  }
};

void BM_ScatterMatrixRedraw(benchmark::State &state) {
  BenchApp();
  TScatterBench b(int(state.range(0)));
  b.Fill();  // the window shows the cells before they are inked
  for (auto _ : state) {
    b.Fill();
    b.Paint();
    benchmark::DoNotOptimize(b.Image.bits());
  }
}
BENCHMARK(BM_ScatterMatrixRedraw)->Arg(100000)->Unit(benchmark::kMillisecond);

// The two halves of the redraw.
void BM_ScatterMatrixFillOnly(benchmark::State &state) {
  BenchApp();
  TScatterBench b(int(state.range(0)));
  for (auto _ : state) b.Fill();
}
BENCHMARK(BM_ScatterMatrixFillOnly)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ScatterMatrixPaintOnly(benchmark::State &state) {
  BenchApp();
  TScatterBench b(int(state.range(0)));
  b.Fill();
  for (auto _ : state) {
    b.Paint();
    benchmark::DoNotOptimize(b.Image.bits());
  }
}
BENCHMARK(BM_ScatterMatrixPaintOnly)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
