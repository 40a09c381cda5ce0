// 3D display: one frame (projection and painting) of 10^5 class-coloured marks, and of a
// polyline of 10^5 points in runs of one colour, on the raster path and through QPainter alone
// (a painter clipped to the picture, as vector outputs draw).
#include "bench/benchapp.h"
#include "bench/qpainterframes.h"
#include "charts/rot3d.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int N = 100000;

void Frame(benchmark::State &state, TRot3D &r) {
  double angle = 210;
  for (auto _ : state) {
    angle += 1;
    r.SetViewAngleZ(angle);
    benchmark::DoNotOptimize(r.Picture().constBits());
  }
  state.SetItemsProcessed(state.iterations() * N);
}

void BM_Rot3DFrameMarks(benchmark::State &state) {
  BenchApp();
  TRot3D r;
  r.SetSize(800, 600);
  const TColor classes[4] = {0x0000C0, 0x00A000, 0xC00000, 0x808000};
  for (int i = 0; i < N; ++i) {
    r.SetColorData(classes[i % 4]);
    r.MarkAt(std::sin(i * 0.37), std::cos(i * 0.11), std::sin(i * 0.013), uint8_t(1 + i % 4));
  }
  r.MakeVisible();
  Frame(state, r);
}
BENCHMARK(BM_Rot3DFrameMarks)->Unit(benchmark::kMillisecond);

void Polyline(TRot3D &r) {
  r.SetSize(800, 600);
  r.Moveto(0, 0, 0);
  for (int i = 1; i < N; ++i) {
    r.SetColorData(i / 1000 % 2 ? 0x0000C0 : 0x00A000);
    r.Drawto(std::sin(i * 0.37), std::cos(i * 0.11), std::sin(i * 0.013));
  }
  r.MakeVisible();
}

void BM_Rot3DFramePolyline(benchmark::State &state) {
  BenchApp();
  TRot3D r;
  Polyline(r);
  Frame(state, r);
}
BENCHMARK(BM_Rot3DFramePolyline)->Unit(benchmark::kMillisecond);

void BM_Rot3DFramePolylineQPainter(benchmark::State &state) {
  BenchApp();
  TRot3D r;
  Polyline(r);
  r.SetSuppressPaint(true);
  double angle = 210;
  QPainterFrames(
      state, QSize(r.Width(), r.Height()), [&] { r.SetViewAngleZ(angle += 1); },
      [&](QPainter &c) { r.RenderData(c, false); });
  state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_Rot3DFramePolylineQPainter)->Unit(benchmark::kMillisecond);

}  // namespace
