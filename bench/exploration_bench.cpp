// The plot window's replot of 10^6 rows: the items of a display built into the chart and the
// chart rendered at 1000 x 700, for index and x-y plots (class colours, 1 % marked), histograms,
// cumulative frequencies and the normal probability plot.
#include "bench/benchapp.h"
#include "charts/deridicore.h"
#include "datatable/datatable.h"
#include "exploration/plotdraw.h"
#include "foundation/random.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

constexpr int Rows = 1'000'000;

// Two columns of 10^6 values in four classes, 1 % of the rows marked (mark A).
TDataTable &BigTable() {
  static TDataTable *table = [] {
    auto *t = new TDataTable;
    t->Resize(2, Rows);
    SetRandSeed(1234);
    for (int r = 1; r <= Rows; ++r) {
      const double u = Random(), v = Random();
      t->SetElem(1, r, 10 * u + 3 * v);
      t->SetElem(2, r, u * u - v);
      t->SetRowAttrib(r, r % 4);
      if (r % 100 == 0) t->SetCellState(1, r, csMarkA);
    }
    return t;
  }();
  return *table;
}

void Replot(benchmark::State &state, TKindOfDisp Kind, TModeDisp Mode = mdSymbols) {
  BenchApp();
  TDataTable &table = BigTable();
  TDEridiCore chart;
  chart.SetBounds(0, 0, 1000, 700);
  // As the plot window's chart: marks on the same pixel are drawn once.
  chart.SetAvoidDuplicateMarks(true);
  TPlotParams p;
  SetNewWindowParams(p);
  p.ModeDisp = Mode;
  p.ModeIx = 16;
  p.KindOfDisp = Kind;
  p.DataRange = hrColumn;
  p.ClassifHisto = true;
  p.DispIx =
      Kind == kdColCol ? std::array<int, 5>{0, 1, 2, 0, 0} : std::array<int, 5>{0, 1, 1, 1, Rows};
  THistoData histo;
  QImage image(1000, 700, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    TPlotContext ctx{chart, p, table, histo, false, {}, {}};
    CalcForKind(ctx);
    DrawPlot(ctx, true);
    QPainter painter(&image);
    chart.RenderChart(painter, false);
  }
  state.counters["items"] = chart.NumItems();
}

void BM_ReplotIndexPlot(benchmark::State &state) {
  Replot(state, kdColIdx);
}
void BM_ReplotIndexPlotLines(benchmark::State &state) {
  Replot(state, kdColIdx, mdLines);
}
void BM_ReplotXYPlot(benchmark::State &state) {
  Replot(state, kdColCol);
}
void BM_ReplotHistogram(benchmark::State &state) {
  Replot(state, kdHisto);
}
void BM_ReplotCumulativeFrequency(benchmark::State &state) {
  Replot(state, kdCumuFq);
}
void BM_ReplotNormalProbabilityPlot(benchmark::State &state) {
  Replot(state, kdNProbPlt);
}

}  // namespace

BENCHMARK(BM_ReplotIndexPlot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplotIndexPlotLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplotXYPlot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplotHistogram)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplotCumulativeFrequency)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplotNormalProbabilityPlot)->Unit(benchmark::kMillisecond);
