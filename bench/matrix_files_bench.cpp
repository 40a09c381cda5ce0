// Writing and reading a 20000 x 500 matrix in every file form, against a raw fwrite/fread of the
// same bytes as the binary form's yardstick.
#include "foundation/openarrays_files.h"
#include "matrix/matrix.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {
// 500 * 20000 doubles are 80 MB of values, the amount to hold the reported file sizes against.
constexpr int Cols = 500, Rows = 20000;

// Made on first use and kept to the end of the process. BM_RawFwrite fetches it ahead of its loop,
// so in a full run the random fill falls outside the timings.
TMatrix &Source() {
  static TMatrix *m = [] {
    auto *mat = new TMatrix;
    mat->Resize(Cols, Rows);
    mat->FillRandomUniform(-1000, 1000);
    return mat;
  }();
  return *m;
}

// The static QTemporaryDir lives until the program exits and then deletes the folder with its
// files. It has to be static: a local one would remove the folder on return. Each process gets a
// new folder, so files of an earlier run are not found.
const QString &Folder() {
  static QTemporaryDir dir;
  static const QString path = dir.path();
  return path;
}

// Writer and reader of a form meet only through the name given here, so both have to pass the same
// one.
QString FileOf(const char *name) {
  return Folder() + u'/' + QLatin1String(name);
}

// Call it after the loop, when the file has its final size. The rate counts bytes on file, not
// bytes of the matrix, so a wordier form can show a higher rate while taking longer; compare forms
// by their times.
void Report(benchmark::State &state, const QString &file) {
  state.counters["MB"] = double(QFileInfo(file).size()) / 1e6;
  state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(file).size());
}

void BM_RawFwrite(benchmark::State &state) {
  const TMatrix &m = Source();
  // fopen takes a narrow string, hence the conversion to the local encoding, done once outside the
  // loop.
  const QByteArray name = FileOf("raw.bin").toLocal8Bit();
  for (auto _ : state) {
    // "wb" truncates, so each iteration writes the file anew and its size does not grow.
    FILE *f = std::fopen(name.constData(), "wb");
    // 4096 bytes go ahead of the values, which makes the file 80,004,096 bytes long. BM_RawFread
    // has to take off the same number before the columns.
    std::vector<char> header(4096, 0);
    std::fwrite(header.data(), 1, header.size(), f);
    // Each column is one contiguous run, so this makes 500 calls of 160,000 bytes each.
    for (const TDoubleArray &col : m.Mat) std::fwrite(col.data(), sizeof(double), col.size(), f);
    // Closing is timed too, as it hands the last buffered bytes to the system; it does not wait
    // for the disk.
    std::fclose(f);
  }
  Report(state, FileOf("raw.bin"));
}

void BM_RawFread(benchmark::State &state) {
  const QByteArray name = FileOf("raw.bin").toLocal8Bit();
  // The columns need their full length beforehand, because fread fills col.size() values in place.
  // It also keeps their allocation out of the timing.
  TDouble2DArray cols(Cols, TDoubleArray(Rows));
  for (auto _ : state) {
    FILE *f = std::fopen(name.constData(), "rb");
    std::vector<char> header(4096);
    benchmark::DoNotOptimize(std::fread(header.data(), 1, header.size(), f));
    for (TDoubleArray &col : cols)
      benchmark::DoNotOptimize(std::fread(col.data(), sizeof(double), col.size(), f));
    std::fclose(f);
  }
  Report(state, FileOf("raw.bin"));
}

void BM_SaveBinary(benchmark::State &state) {
  for (auto _ : state) Source().SaveBinary(FileOf("m.bin"));
  Report(state, FileOf("m.bin"));
}

void BM_LoadBinary(benchmark::State &state) {
  // Declared outside the loop, so from the second iteration on the load goes into a matrix that
  // has been loaded before.
  TMatrix m;
  for (auto _ : state) benchmark::DoNotOptimize(m.LoadBinary(FileOf("m.bin")));
  Report(state, FileOf("m.bin"));
}

void BM_SaveMatrixBin(benchmark::State &state) {
  // Passes the bare column arrays, so this form is written without going through a TMatrix method.
  for (auto _ : state) SaveMatrixBin(FileOf("a.bin"), Source().Mat, QString());
  Report(state, FileOf("a.bin"));
}

void BM_LoadMatrixBin(benchmark::State &state) {
  // Starts empty, unlike the columns of BM_RawFread, so the first load also has to bring the table
  // to its size.
  TDouble2DArray table;
  QString id;
  for (auto _ : state) benchmark::DoNotOptimize(LoadMatrixBin(FileOf("a.bin"), table, id, true));
  Report(state, FileOf("a.bin"));
}

void BM_SaveToStream(benchmark::State &state) {
  for (auto _ : state) {
    // The file object belongs to the iteration: its destructor flushes and closes the file, and
    // that is part of the time.
    QFile f(FileOf("s.bin"));
    f.open(QIODevice::WriteOnly);
    Source().SaveToStream(&f, 0, 0, 0, 0);
  }
  Report(state, FileOf("s.bin"));
}

void BM_LoadFromStream(benchmark::State &state) {
  TMatrix m;
  for (auto _ : state) {
    // Opened anew each time so that reading starts at the first byte; a kept file would stand at
    // its end after one load.
    QFile f(FileOf("s.bin"));
    f.open(QIODevice::ReadOnly);
    benchmark::DoNotOptimize(m.LoadFromStream(&f, true));
  }
  Report(state, FileOf("s.bin"));
}

void BM_SaveAsXMLFile(benchmark::State &state) {
  for (auto _ : state) Source().SaveAsXMLFile(FileOf("m.xml"), QStringLiteral("bench"));
  Report(state, FileOf("m.xml"));
}

void BM_LoadFromXMLFile(benchmark::State &state) {
  TMatrix m;
  for (auto _ : state) benchmark::DoNotOptimize(m.LoadFromXMLFile(FileOf("m.xml"), QString()));
  Report(state, FileOf("m.xml"));
}

void BM_ExportAsASC(benchmark::State &state) {
  for (auto _ : state) Source().ExportAsASC(FileOf("m.asc"), 4, QStringLiteral("bench"));
  Report(state, FileOf("m.asc"));
}

void BM_ImportASC(benchmark::State &state) {
  TMatrix m;
  QString comment;
  for (auto _ : state) benchmark::DoNotOptimize(m.ImportASC(FileOf("m.asc"), comment));
  Report(state, FileOf("m.asc"));
}

void BM_StoreOnFile(benchmark::State &state) {
  for (auto _ : state) Source().StoreOnFile(0, 0, 0, 0, FileOf("m.txt"));
  Report(state, FileOf("m.txt"));
}

void BM_LoadFromFile(benchmark::State &state) {
  TMatrix m;
  for (auto _ : state) benchmark::DoNotOptimize(m.LoadFromFile(FileOf("m.txt"), true));
  Report(state, FileOf("m.txt"));
}

}  // namespace

// Each reader follows its writer, which leaves the file behind.
BENCHMARK(BM_RawFwrite)->Unit(benchmark::kMillisecond)->UseRealTime();
// UseRealTime goes by the wall clock, so time spent waiting for the file system counts as well.
// Registration order is run order, and a filter that picks a reader has to pick its writer too.
BENCHMARK(BM_RawFread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveBinary)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadBinary)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveMatrixBin)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadMatrixBin)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveToStream)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadFromStream)->Unit(benchmark::kMillisecond)->UseRealTime();
// From here on the forms run exactly once, so each figure is a single measurement, not an average.
BENCHMARK(BM_SaveAsXMLFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_LoadFromXMLFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ExportAsASC)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ImportASC)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_StoreOnFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
