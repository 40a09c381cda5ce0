// Benchmarks of the Fourier transform (beside numpy.fft: statistics_vi_bench.py) and of one
// formula evaluated over a million rows, the way the formula transform uses the evaluator.
#include "statistics/expreval.h"
#include "statistics/fastfourier.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

double Signal(int i) {
  return std::sin(0.001 * i) + double((int64_t(i) * 7919) % 1000) / 1000.0;
}

// Without a window (numpy's transform has none) and with the Hamming window.
void BM_FastFourierTransform(benchmark::State &state) {
  const int n = int(state.range(0));
  TFastFourier ff;
  ff.SetSpectrumSize(n);
  ff.SetWeightingWindow(TFastFourierWgtWin(state.range(1)));
  // Timed by hand: pausing the timer costs more than a short transform.
  for (auto _ : state) {
    for (int i = 1; i <= n; ++i) ff.SetRealSpec(i, Signal(i));
    ff.ClearImag();
    const auto start = std::chrono::steady_clock::now();
    ff.Transform();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    benchmark::DoNotOptimize(ff.RealSpec(2));
  }
}
BENCHMARK(BM_FastFourierTransform)
    ->ArgsProduct({{1 << 10, 1 << 13, 1 << 16, 1 << 20, 1 << 22}, {fwRectangle}})
    ->Args({1 << 20, fwHamming})
    ->ArgNames({"n", "window"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_FormulaOverRows(benchmark::State &state) {
  constexpr int rows = 1000000;
  std::vector<double> c1(rows), c2(rows), out(rows);
  for (int i = 0; i < rows; ++i) {
    c1[size_t(i)] = Signal(i);
    c2[size_t(i)] = 0.5 * i;
  }
  TMathExpression mex;
  int row = 0;
  mex.OnVarRequest = [&](QObject *, const QString &name, QVariant &value, int) {
    value = name == u"c1" ? c1[size_t(row)] : c2[size_t(row)];
  };
  mex.SetExpression(QStringLiteral("sqrt(abs(c1))*2 + sin(c2) - c1/(c2+1) + max(c1,c2,3)"));
  for (auto _ : state) {
    for (row = 0; row < rows; ++row) out[size_t(row)] = mex.Evaluate().toDouble();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_FormulaOverRows)->Unit(benchmark::kMillisecond);

}  // namespace
