// Surface plot: one frame of a 316 x 316 grid (10^5 nodes), on the raster path and through
// QPainter alone (a painter clipped to the picture, as vector outputs draw), and the hit test.
#include "bench/benchapp.h"
#include "bench/qpainterframes.h"
#include "charts/plot3d.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int N = 316;

void Fill(TPlot3D &p) {
  p.SetSuppressPaint(true);
  p.GridMat.Resize(N, N);
  for (int c = 1; c <= N; ++c)
    for (int r = 1; r <= N; ++r)
      p.GridMat.SetVal(c, r, 50 + 40 * std::sin(c * 0.05) * std::cos(r * 0.04));
  p.SetRange(-1, 1, -1, 1, 0, 100);
  p.SetSuppressPaint(false);
}

void BM_Plot3DFrame(benchmark::State &state) {
  BenchApp();
  TPlot3D p;
  Fill(p);
  double angle = 15;
  for (auto _ : state) {
    angle += 1;
    p.SetViewAngleZ(angle);
    benchmark::DoNotOptimize(p.Picture().constBits());
  }
  state.SetItemsProcessed(state.iterations() * N * N);
}
BENCHMARK(BM_Plot3DFrame)->Unit(benchmark::kMillisecond);

void BM_Plot3DFrameQPainter(benchmark::State &state) {
  BenchApp();
  TPlot3D p;
  Fill(p);
  p.SetSuppressPaint(true);
  double angle = 15;
  QPainterFrames(
      state, QSize(p.Width(), p.Height()), [&] { p.SetViewAngleZ(angle += 1); },
      [&](QPainter &c) { p.RenderPlot(c, false); });
  state.SetItemsProcessed(state.iterations() * N * N);
}
BENCHMARK(BM_Plot3DFrameQPainter)->Unit(benchmark::kMillisecond);

void BM_Plot3DHitTest(benchmark::State &state) {
  BenchApp();
  TPlot3D p;
  Fill(p);
  int x = 300;
  for (auto _ : state) {
    int c = 0, r = 0;
    benchmark::DoNotOptimize(p.CellAt(x++ % 400 + 100, 250, c, r));
  }
}
BENCHMARK(BM_Plot3DHitTest)->Unit(benchmark::kMillisecond);

}  // namespace
