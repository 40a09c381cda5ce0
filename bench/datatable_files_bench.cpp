// Data table file imports on a 100 MB CSV of a million rows by ten numbers (and the same data as
// ASC). The file is made once in the folder of VARELO_BENCH_DIR (default /tmp);
// bench/datatable_files_bench.py times pandas.read_csv on it beside these.
#include "datatable/datatable.h"
#include "foundation/random.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdlib>

namespace {
constexpr int Cols = 10, Rows = 1'000'000;

QString BenchDir() {
  const char *dir = std::getenv("VARELO_BENCH_DIR");
  return QString::fromLocal8Bit(dir ? dir : "/tmp");
}

// Comma-separated numbers of ten significant digits, a header line of column names.
QString BenchCSV() {
  const QString path = BenchDir() + QStringLiteral("/varelo_bench_1e6x10.csv");
  if (QFileInfo::exists(path)) return path;
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return path;
  SetRandSeed(4711);
  QByteArray line = "c1,c2,c3,c4,c5,c6,c7,c8,c9,c10\n";
  for (int r = 0; r < Rows; ++r) {
    for (int c = 0; c < Cols; ++c) {
      char buf[32];
      const double v = (Random() - 0.3) * 1000.0;
      line.append(
          buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 10).ptr - buf);
      line += c + 1 < Cols ? ',' : '\n';
    }
    if (line.size() > (1 << 20)) {
      f.write(line);
      line.clear();
    }
  }
  f.write(line);
  return path;
}

void BM_DataTableImportCSV(benchmark::State &state) {
  const QString path = BenchCSV();
  for (auto _ : state) {
    TDataTable t;
    if (t.ImportFromCSV(path, csvComma, true, false) != 0 || t.NrOfRows() != Rows)
      state.SkipWithError("import failed");
  }
  state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

void BM_DataTableImportCSVDetect(benchmark::State &state) {
  const QString path = BenchCSV();
  for (auto _ : state) {
    TDataTable t;
    benchmark::DoNotOptimize(t.ImportFromCSV(path, csvUnknown, true, false));
  }
  state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

void BM_DataTableImportASC(benchmark::State &state) {
  const QString asc = BenchDir() + QStringLiteral("/varelo_bench_1e6x10.asc");
  if (!QFileInfo::exists(asc)) {
    TDataTable t;
    t.ImportFromCSV(BenchCSV(), csvComma, true, false);
    t.ExportAsASC(asc, 6);
  }
  for (auto _ : state) {
    TDataTable t;
    if (t.ImportASC(asc) != 0) state.SkipWithError("import failed");
  }
  state.SetBytesProcessed(state.iterations() * QFileInfo(asc).size());
}

}  // namespace

BENCHMARK(BM_DataTableImportCSV)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DataTableImportCSVDetect)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DataTableImportASC)->Unit(benchmark::kMillisecond)->Iterations(3);
