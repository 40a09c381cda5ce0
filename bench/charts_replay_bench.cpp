// Replay of a chart's marks onto a 1000 x 700 picture (10^5 should take well under 100 ms).
#include "charts/deridi.h"

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// The chart is a widget: one offscreen application for the whole run.
void EnsureApplication() {
  static std::unique_ptr<QApplication> app;
  if (QApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "varelo_bench";
  static char *argv[] = {name, nullptr};
  app = std::make_unique<QApplication>(argc, argv);
}

void BM_ReplayMarks(benchmark::State &state) {
  EnsureApplication();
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
BENCHMARK(BM_ReplayMarks)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
