// The File menu's commands as a user runs them, offscreen: the main window with its data grid
// shown, every dialog answered at once. Loading a CSV of 10^6 rows x 20 numbers through the
// import dialog, saving the data set as .idt through the save browser and loading it back, with
// the longest pause of the window's events while each runs and the resident memory after the
// load; copying 10^5 rows of the grid to the clipboard. bench/filemenu_bench.py prints the
// peers beside them: pandas.read_csv of the same file and the time to copy the .idt file (the
// save's target: 1.5x a copy synced to the disk, as the save syncs before its rename; the
// load's: 2.5x a plain copy).
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "menuworld.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"

#include <QAction>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {
constexpr int Cols = 20, Rows = 1'000'000, CopyRows = 100'000;

QString MenuCSV() {
  return BenchCSV(Rows, Cols, 8);
}

void BM_FileMenuLoadCSV(benchmark::State &state) {
  TMenuWorld &w = MenuWorld();
  const QString path = MenuCSV();
  double stall = 0;
  for (auto _ : state) stall = std::max(stall, w.RunMenuItem("LoadAsCSV", path));
  if (CurrentDataTable().NrOfRows() != Rows) state.SkipWithError("the CSV did not load");
  state.counters["longest_pause_ms"] = stall;
  state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
}
BENCHMARK(BM_FileMenuLoadCSV)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

QString MenuIDT() {
  return BenchDir() + QStringLiteral("/varelo_bench_menu.idt");
}

void BM_FileMenuSaveIDT(benchmark::State &state) {
  TMenuWorld &w = MenuWorld();
  if (CurrentDataTable().NrOfRows() != Rows) w.RunMenuItem("LoadAsCSV", MenuCSV());
  const QString path = MenuIDT();
  double stall = 0;
  for (auto _ : state) {
    // Deleting the large file of the last round is no part of the save.
    state.PauseTiming();
    QFile::remove(path);
    state.ResumeTiming();
    stall = std::max(stall, w.RunMenuItem("SBSaveIDT1", path));
  }
  if (!QFile::exists(path)) state.SkipWithError("nothing saved");
  state.counters["longest_pause_ms"] = stall;
  state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
}
BENCHMARK(BM_FileMenuSaveIDT)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_FileMenuLoadIDT(benchmark::State &state) {
  TMenuWorld &w = MenuWorld();
  const QString path = MenuIDT();
  if (!QFile::exists(path)) return state.SkipWithError("run BM_FileMenuSaveIDT first");
  double stall = 0;
  for (auto _ : state) stall = std::max(stall, w.RunMenuItem("LoadIDTFile1", path));
  if (CurrentDataTable().NrOfRows() != Rows) state.SkipWithError("the .idt did not load");
  state.counters["longest_pause_ms"] = stall;
  state.counters["resident_MB"] = ResidentMB();
  state.counters["without_data_MB"] = w.EmptyResidentMB;
  state.counters["doubles_MB"] = double(Cols) * Rows * 8 / 1e6;
}
BENCHMARK(BM_FileMenuLoadIDT)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_GridCopyRows(benchmark::State &state) {
  TMenuWorld &w = MenuWorld();
  if (CurrentDataTable().NrOfRows() < CopyRows) w.RunMenuItem("LoadAsCSV", MenuCSV());
  TNTabEd *grid = FrmDataEdit->DContainer;
  for (auto _ : state) {
    grid->SetSelection({1 + grid->ColOffset(), 1 + grid->RowOffset(), Cols + grid->ColOffset(),
                        CopyRows + grid->RowOffset()});
    grid->PopupMenuClickCopy(nullptr);
  }
}
BENCHMARK(BM_GridCopyRows)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
