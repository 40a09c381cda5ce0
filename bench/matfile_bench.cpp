// Reading and writing a level-5 MAT file of a 10^6 x 20 double array, plain and compressed.
// bench/matfile_bench.py prints scipy's times beside these.
#include "bandwidth.h"
#include "benchcsv.h"
#include "dataedit/matlab5workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

QString BenchFile(const char *name) {
  return BenchDir() + u'/' + QString::fromLatin1(name);
}

TMatlab5Workspace BigWorkspace() {
  TMatlab5Workspace ws;
  TDouble2DArray a(20, TDoubleArray(1000000));
  for (size_t c = 0; c < a.size(); ++c)
    for (size_t r = 0; r < a[c].size(); ++r) a[c][r] = double((r * 7 + c) % 1000) * 0.5;
  ws.Add2DMat(QStringLiteral("big"), a);
  return ws;
}

void BM_MatWrite(benchmark::State &state) {
  const TMatlab5Workspace ws = BigWorkspace();
  for (auto _ : state) benchmark::DoNotOptimize(ws.SaveMATFile(BenchFile("varelo_bench.mat")));
}
BENCHMARK(BM_MatWrite)->Unit(benchmark::kMillisecond);

// Reads the file the writer made, or (compressed) the one matfile_bench.py made with scipy.
void ReadFile(benchmark::State &state, const QString &path) {
  if (!QFile::exists(path)) {
    state.SkipWithError("run bench/matfile_bench.py first");
    return;
  }
  for (auto _ : state) {
    TMatlab5Workspace ws;
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    if (ws.LoadMATFile(f) != ml5OK || ws.NrOf2DMats() != 1) state.SkipWithError("not read");
  }
  // The file read (from the page cache) and its values written.
  SetBandwidthCounters(state, double(QFileInfo(path).size()) + 20e6 * sizeof(double));
}

void BM_MatRead(benchmark::State &state) {
  if (!QFile::exists(BenchFile("varelo_bench.mat")))
    BigWorkspace().SaveMATFile(BenchFile("varelo_bench.mat"));
  ReadFile(state, BenchFile("varelo_bench.mat"));
}
BENCHMARK(BM_MatRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MatReadCompressed(benchmark::State &state) {
  ReadFile(state, BenchFile("varelo_bench_z.mat"));
}
BENCHMARK(BM_MatReadCompressed)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
