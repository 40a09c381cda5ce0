// The shared dialogs on large data: the variable selection dialog filled from a table of 100,000
// columns (target under 0.3 s) and the data-file search of 100,000 files (target under 2 s).
#include "benchapp.h"
#include "datatable/datatable.h"
#include "shell/datafilescan.h"
#include "shell/frmselvar.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

void BM_InitSelVar100000Columns(benchmark::State &state) {
  BenchApp();
  TDataTable table;
  table.Resize(100000, 3);
  TFrmSelVar dialog;
  for (auto _ : state) {
    dialog.InitSelVar(&table, true, QStringLiteral("Variables"));
    benchmark::DoNotOptimize(dialog.SelColCount());
  }
}
BENCHMARK(BM_InitSelVar100000Columns)->Unit(benchmark::kMillisecond);

void BM_ScanDataFolder100000Files(benchmark::State &state) {
  QTemporaryDir root;
  for (int f = 0; f < 20; ++f) {
    const QString dir = root.path() + QStringLiteral("/f%1/").arg(f);
    QDir().mkpath(dir);
    const QByteArray base = QFile::encodeName(dir);
    for (int i = 0; i < 5000; ++i)
      ::close(::open((base + "x" + QByteArray::number(i) + ".idt").constData(), O_CREAT | O_WRONLY,
                     0644));
  }
  const std::atomic<bool> cancel{false};
  for (auto _ : state) {
    const auto found = ScanDataFolder(root.path(), {QStringLiteral("idt")}, cancel, {});
    if (found.size() != 100000) state.SkipWithError("not every file found");
  }
}
BENCHMARK(BM_ScanDataFolder100000Files)->Unit(benchmark::kMillisecond);

}  // namespace
