// The resident memory of the main window over long use: ten loads in a row of one ASC file of
// 10^6 rows x 20 numbers, each followed by the command script "initialize", once as command
// scripts handed over to the running program (as a second start hands them over) and once through
// the File menu's load as a user does it. Each benchmark wants a process of its own, from a fresh
// start: bench/loadmemory_bench.py runs them so and prints the figures against their bounds
// (after the tenth load within 10 % of the second; each "initialize" gives back at least the
// data's doubles; the end within 32 MB of the start).
#include "datatable/datatable.h"
#include "foundation/random.h"
#include "menuworld.h"
#include "shell/currentdataset.h"

#include <QAction>

#include <benchmark/benchmark.h>

#include <charconv>

namespace {
constexpr int Cols = 20, Rows = 1'000'000, Loads = 10;

// Numbers as BenchCSV writes them, without names: read by the ASC reader alone, made without a
// table so that making it leaves nothing in this process.
QString MemoryASC() {
  const QString path = BenchDir() + QStringLiteral("/varelo_bench_%1x%2.asc").arg(Rows).arg(Cols);
  if (QFileInfo::exists(path)) return path;
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return path;
  SetRandSeed(4711);
  QByteArray text = "long use\n" + QByteArray::number(Cols) + "\t;nr. of columns\n" +
                    QByteArray::number(Rows) +
                    "\t;nr. of rows\nFALSE FALSE FALSE FALSE\t;row attributes, column names, row "
                    "names, nominal variables\n";
  for (int r = 0; r < Rows; ++r) {
    for (int c = 0; c < Cols; ++c) {
      char buf[32];
      text += '\t';
      const double v = (Random() - 0.3) * 1000.0;
      text.append(buf,
                  std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 8).ptr - buf);
    }
    text += '\n';
    if (text.size() > (1 << 20)) {
      f.write(text);
      text.clear();
    }
  }
  f.write(text);
  return path;
}

// A command script of one line in the world's scratch folder.
QString Script(const QString &Name, const QString &Line) {
  const QString path = ScratchDir + Name;
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(Line.toUtf8() + '\n');
  return path;
}

// Runs the command script as the hand-over of a second start runs it: false when it failed.
bool HandOver(TMenuWorld &w, const QString &Path) {
  int code = -1;
  w.Run([&] { code = w.Main->WMCopyData(Path); });
  return code == 0;
}

// Ten rounds of Load and "initialize", the resident memory noted after each step.
void LoadsInARow(benchmark::State &state, const std::function<bool(TMenuWorld &)> &Load) {
  TMenuWorld &w = MenuWorld();
  const QString initialize = Script(QStringLiteral("initialize.isc"), QStringLiteral("initialize"));
  for (auto _ : state) {
    const double before = ResidentMB();
    double loaded[Loads + 1] = {}, emptied[Loads + 1] = {}, leastDrop = 1e9;
    for (int i = 1; i <= Loads; ++i) {
      if (!Load(w) || CurrentDataTable().NrOfRows() != Rows)
        return state.SkipWithError("the ASC file did not load");
      loaded[i] = ResidentMB();
      if (!HandOver(w, initialize)) return state.SkipWithError("initialize failed");
      emptied[i] = ResidentMB();
      leastDrop = std::min(leastDrop, loaded[i] - emptied[i]);
    }
    state.counters["before_MB"] = before;
    state.counters["load1_MB"] = loaded[1];
    state.counters["load2_MB"] = loaded[2];
    state.counters["load10_MB"] = loaded[Loads];
    state.counters["least_drop_MB"] = leastDrop;
    state.counters["end_MB"] = emptied[Loads];
  }
  state.counters["doubles_MB"] = double(Cols) * Rows * 8 / 1e6;
}

void BM_LongUseScriptLoads(benchmark::State &state) {
  MenuWorld();  // the scratch folder of the scripts
  const QString load =
      Script(QStringLiteral("load.isc"), QStringLiteral("importascfile(%1)").arg(MemoryASC()));
  LoadsInARow(state, [&load](TMenuWorld &w) { return HandOver(w, load); });
}
BENCHMARK(BM_LongUseScriptLoads)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_LongUseMenuLoads(benchmark::State &state) {
  const QString asc = MemoryASC();
  LoadsInARow(state, [&asc](TMenuWorld &w) {
    w.RunMenuItem("LoadASCFile1", asc);
    return CurrentDataFile == asc;
  });
}
BENCHMARK(BM_LongUseMenuLoads)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
