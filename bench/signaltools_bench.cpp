// The signal tools on large data: moving average (L = 11), POL 25 and the moving median
// (L = 11) over 20 columns of 10^6 rows; the correlation chart of 10^6 rows (thinned shifts) and
// the full clipboard copy of 10^5 rows, on one thread and on every core.
// bench/signaltools_bench.py times numpy.convolve and scipy.signal.medfilt on the same data.
#include "bandwidth.h"
#include "dataedit/corrfunc.h"
#include "dataedit/filterengine.h"
#include "datatable/datatable.h"
#include "foundation/processors.h"
#include "matrix/matrix.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <memory>
#include <thread>

namespace {

// CPU seconds of the whole process (every thread), to tell the work the threads share from the
// waiting a loaded machine adds.
double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// The values bench/signaltools_bench.py builds: column c (from 0), row r (from 0).
double BenchValue(long r, long c) {
  return std::sin(0.01 * r + c) + ((r * 7919 + c * 104729) % 1000) / 1000.0;
}

std::unique_ptr<TDataTable> BenchTable(int cols, int rows) {
  auto t = std::make_unique<TDataTable>();
  t->Resize(cols, rows);
  for (int c = 0; c < cols; ++c) {
    double *v = t->NumericData()->Mat[c].data();
    for (int r = 0; r < rows; ++r) v[r] = BenchValue(r, c);
  }
  return t;
}

// args: filter kind, length. All 20 columns, each result replacing its column (the table is
// filtered again in every iteration).
void BM_PerformFiltering(benchmark::State &state) {
  static const std::unique_ptr<TDataTable> data = BenchTable(20, 1000000);
  const std::unique_ptr<TDataTable> table = std::make_unique<TDataTable>();
  table->Clone(data.get());
  const auto kind = static_cast<TLZIFilterMode>(state.range(0));
  const int length = static_cast<int>(state.range(1));
  TDataTable coeffs;
  SetFilterCoeffs(kind, length, coeffs);
  TFilterJob job;
  job.Filter = kind;
  job.First = 1;
  job.Last = data->NrOfRows();
  job.OverWriteMode = 0;
  for (int c = 1; c <= 20; ++c) job.VarList.push_back(c);
  for (auto _ : state) benchmark::DoNotOptimize(PerformFiltering(job, *table, nullptr, coeffs));
  // Each column read and its result written.
  SetBandwidthCounters(state, 2.0 * 20 * data->NrOfRows() * sizeof(double));
}
BENCHMARK(BM_PerformFiltering)
    ->Args({fltMavg, 11})
    ->Args({fltSavgol, 25})
    ->Args({fltMedian, 11})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// args: rows, 1 for the chart's thinned shifts (else every shift), threads (0: every core).
void BM_CorrFunction(benchmark::State &state) {
  const int rows = static_cast<int>(state.range(0));
  const auto data = BenchTable(2, rows);
  const TSignalPair pair = ReadSignalPair(*data, 1, 2);
  const std::vector<int> shifts = state.range(1) ? ChartShifts(rows) : TableShifts(rows);
  std::vector<double> r;
  const double cpu0 = ProcessCpuSeconds();
  for (auto _ : state)
    benchmark::DoNotOptimize(
        CorrCoeffsAtShifts(pair, shifts, 1, rows, r, {}, static_cast<int>(state.range(2))));
  state.counters["process_cpu_s"] = ProcessCpuSeconds() - cpu0;
  state.counters["threads"] = state.range(2) ? state.range(2) : UsableProcessorCount();
}
BENCHMARK(BM_CorrFunction)
    ->Args({1000000, 1, 1})
    ->Args({1000000, 1, 0})
    ->Args({100000, 0, 1})
    ->Args({100000, 0, 2})
    ->Args({100000, 0, 4})
    ->Args({100000, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
