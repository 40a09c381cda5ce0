// Replay of a chart's marks onto a 1000 x 700 picture (10^5 should take well under 100 ms);
// panning such a chart (each move under 30 ms) and its 300-dpi PNG (under 1 s).
#include "benchapp.h"
#include "charts/deridi.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

void BM_ReplayMarks(benchmark::State &state) {
  BenchApp();
  TDEridi chart;
  chart.SetBounds(0, 0, 1000, 700);
  const int n = int(state.range(0));
  for (int i = 0; i < n; ++i)
    chart.MarkAt(std::fmod(i * 0.618034, 1.0), std::fmod(i * 0.414214, 1.0), uint8_t(9 + i % 3));
  QImage img(1000, 700, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    img.fill(Qt::white);
    QPainter p(&img);
    chart.RenderData(p, 0, 0, false, 0);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
std::unique_ptr<TDEridi> MarksChart(int n) {
  auto chart = std::make_unique<TDEridi>();
  chart->SetBounds(0, 0, 1000, 700);
  for (int i = 0; i < n; ++i)
    chart->MarkAt(std::fmod(i * 0.618034, 1.0), std::fmod(i * 0.414214, 1.0), uint8_t(9 + i % 3));
  chart->SetRange(1, 0, 0, 1, 1);
  chart->SetSuppressPaint(false);
  return chart;
}

// One mouse move of a pan and the picture rendered anew.
void BM_PanMove(benchmark::State &state) {
  BenchApp();
  const auto chart = MarksChart(int(state.range(0)));
  chart->SetMouseAction(maPan);
  chart->MouseDown(Qt::LeftButton, Qt::NoModifier, 300, 300);
  chart->MouseMove(Qt::LeftButton, Qt::NoModifier, 300, 300);
  int x = 300;
  for (auto _ : state) {
    x = x == 400 ? 300 : x + 1;
    chart->MouseMove(Qt::LeftButton, Qt::NoModifier, x, 320);
    benchmark::DoNotOptimize(chart->PlotAreaImage().constBits());
  }
}
BENCHMARK(BM_PanMove)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Png300Dpi(benchmark::State &state) {
  BenchApp();
  const auto chart = MarksChart(int(state.range(0)));
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("chart.png"));
  for (auto _ : state) chart->CopyToImageFile(file, "PNG", 300, false);
}
BENCHMARK(BM_Png300Dpi)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ReplayMarks)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
