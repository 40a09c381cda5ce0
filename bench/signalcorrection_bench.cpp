// Baseline correction and spike detection on large tables: Eilers correction (8 iterations) of
// 100 spectra of 10^4 points (target under 2 s), and spike detection over 20 columns of 10^6
// rows with window width 5 (target within 2x of numpy's sliding_window_view version, timed by
// signalcorrection_bench.py).
#include "dataedit/baselinecorr.h"
#include "dataedit/spikedetect.h"
#include "datatable/datatable.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// The values signalcorrection_bench.py builds too: a sine with a saw-tooth noise and a spike
// every 997 rows.
void Fill(TDataTable &t, int cols, int rows) {
  t.Resize(cols, rows);
  for (int c = 1; c <= cols; ++c) {
    TDoubleArray v(rows);
    for (int r = 0; r < rows; ++r)
      v[r] = std::sin(0.01 * r + c) + ((r * 7919LL + c * 104729LL) % 1000) / 1000.0 +
             (r % 997 == 500 ? 25.0 : 0.0);
    t.CopyDataColumnFromArray(c, v);
  }
}

void BM_EilersCorrection(benchmark::State &state) {
  TDataTable t;
  Fill(t, 100, 10000);
  TBLSettings s;
  s.CorrType = bcEilers;
  s.NIter = 8;
  s.First = 1;
  s.Last = 10000;
  std::vector<int> spectra(100);
  for (int j = 0; j < 100; ++j) spectra[j] = j + 1;
  TDataTable slot;
  for (auto _ : state) {
    PrepareBaseLineSlot(slot, t, 0, 100);
    benchmark::DoNotOptimize(ApplyBaseLineCorrection(t, spectra, s, blwClipboard, &slot));
  }
}
BENCHMARK(BM_EilersCorrection)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SpikeDetection(benchmark::State &state) {
  TDataTable t;
  Fill(t, 20, 1'000'000);
  TSpikeSettings s;
  s.Width = 5;
  for (auto _ : state) benchmark::DoNotOptimize(DetectSpikes(t, s));
}
BENCHMARK(BM_SpikeDetection)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
