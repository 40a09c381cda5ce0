// Filling the report window with 10^5 lines and showing them: the target is below 0.5 s.
#include "shell/frmprotoc.h"

#include "benchapp.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

void BM_ReportAppendAndShow(benchmark::State &state) {
  BenchApp();
  TFrmProtoc report;
  const int n = int(state.range(0));
  for (auto _ : state) {
    report.Init(QString());
    QStringList &lines = report.Lines();
    for (int i = 1; i <= n; ++i)
      lines << QStringLiteral("  Line %1: value %2").arg(i).arg(i * 0.125, 0, 'f', 5);
    report.ShowTextOnly();
    QApplication::processEvents();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ReportAppendAndShow)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
