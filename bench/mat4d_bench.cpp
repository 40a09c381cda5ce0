// TMat4D: per-pixel layer means by thread count, and the load-then-mean road of a large stack
// (2000 x 2000 x 50 x 1, 1.6 GB of cells; run with --benchmark_filter=Large on a machine with the
// memory). The peak resident size over the load and the means shows that one store suffices.
#include "matrix/mat4d.h"
#include "matrix/matrix.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {
// Peak resident size of the process in MiB (Linux).
double PeakResidentMiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key)
    if (key == "VmHWM:") {
      double kib = 0;
      status >> kib;
      return kib / 1024;
    }
  return 0;
}

// Starts the peak count anew, so that it covers only what follows (Linux).
void ResetPeakResident() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_MeanOfLayers(benchmark::State &state) {
  TMat4D m;
  m.Resize(1000, 1000, 20, 1);
  m.FillSerial(0, 1E-6);
  TMatrix d;
  for (auto _ : state) {
    m.MeanOfLayersToMatrix(&d, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(d.Mat[0][0]);
  }
  state.SetBytesProcessed(state.iterations() * int64_t(1000) * 1000 * 20 * 8);
}
BENCHMARK(BM_MeanOfLayers)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_LargeLoadAndMeans(benchmark::State &state) {
  QTemporaryDir dir;
  const QString file = QDir(dir.path()).filePath(QStringLiteral("stack.bin"));
  {
    TMat4D m;
    m.Resize(2000, 2000, 50, 1);
    m.FillSerial(0, 1E-6);
    m.SaveBinary(file, 0, 0);
  }
  ResetPeakResident();
  for (auto _ : state) {
    TMat4D m;
    TMatrix d;
    benchmark::DoNotOptimize(m.LoadBinary(file, 0, 0));
    m.MeanOfLayersToMatrix(&d, 0, 0, 0, 0, 0, 0, 0, 0);
    benchmark::DoNotOptimize(d.Mat[0][0]);
  }
  state.counters["peak_MiB"] = PeakResidentMiB();
}
BENCHMARK(BM_LargeLoadAndMeans)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace
