// Command scripts over a data matrix of 10^7 cells (1000 columns, 10^4 rows): "fill" and
// "markdata" of every cell, each one bulk change with one announcement, and "data.elem" of a
// whole column. The target is below 0.5 s a line.
#include "datatable/datatable.h"
#include "shell/cmdscript.h"
#include "tests/common/windowlesscommandhost.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using TNoWindows = TWindowlessCommandHost<true>;

// args: 0 fill, 1 markdata then unmarkdata, 2 data.elem of a column.
void BM_ScriptOverTenMillionCells(benchmark::State &state) {
  static const char *const scripts[] = {"fill(1,1,ncol,nrow,2.5)\n",
                                        "markdata(1,1,ncol,nrow,ab)\nunmarkdata(1,1,ncol,nrow,a)\n",
                                        "data.elem[7,0]=1.5\n"};
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("bench.isc"));
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(scripts[state.range(0)]);
  file.close();
  TDataTable table;
  table.Resize(1000, 10000);
  int announcements = 0;
  QObject::connect(&table, &TDataTable::Changed, [&] { ++announcements; });
  TNoWindows host;
  TCommandScript script(table, host);
  for (auto _ : state) {
    int lines = 0;
    QString msg;
    benchmark::DoNotOptimize(script.Execute(path, lines, msg));
  }
  state.counters["announcements/run"] =
      benchmark::Counter(announcements, benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * int64_t(table.NrOfColumns()) * table.NrOfRows());
}
BENCHMARK(BM_ScriptOverTenMillionCells)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
