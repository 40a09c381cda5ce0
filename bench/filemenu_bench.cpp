// The File menu's commands as a user runs them, offscreen: the main window with its data grid
// shown, every dialog answered at once. Loading a CSV of 10^6 rows x 20 numbers through the
// import dialog, saving the data set as .idt through the save browser and loading it back, with
// the longest pause of the window's events while each runs and the resident memory after the
// load; copying 10^5 rows of the grid to the clipboard. bench/filemenu_bench.py prints the
// peers beside them: pandas.read_csv of the same file and the time to copy the .idt file (the
// save's target: 1.5x a copy synced to the disk, as the save syncs before its rename; the
// load's: 2.5x a plain copy).
#include "app/programwindows.h"
#include "benchapp.h"
#include "benchcsv.h"
#include "controls/messagedialog.h"
#include "dataedit/frmimportcsv.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "platform/registry.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/frmdatalist.h"
#include "shell/frmprogrambody.h"
#include "shell/frmvarelo.h"
#include "shell/progdirs.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
constexpr int Cols = 20, Rows = 1'000'000, CopyRows = 100'000;

// The resident memory of the process in MB of 10^6 bytes, the unit of the data's doubles beside
// it (the kernel counts KiB).
double ResidentMB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').value(0).toDouble() * 1024 / 1e6;
  return 0;
}

// The main window in a folder of its own; a timer answers the import dialog, the save browser
// and the message boxes, and notes the longest gap between its ticks.
class TMenuWorld {
 public:
  TMenuWorld() {
    BenchApp();
    SetRegistryFolder(FRoot.filePath(QStringLiteral("registry")));
    // The data folder holds the generated files, as a user's holds large ones.
    WorkDir = BenchDir() + u'/';
    ScratchDir = FRoot.path() + u'/';
    ActionLogLevel = 0;
    RegisterProgramWindows();
    OnMsgDialogShown = [](TMessageForm &form) {
      form.Button(form.Button(mbYes) ? mbYes : mbOK)->click();
    };
    Main = std::make_unique<TFrmVarelo>();
    Main->resize(1200, 800);
    CreateStartWindows();
    Main->show();
    QCoreApplication::processEvents();
    QObject::connect(&FTicks, &QTimer::timeout, [this] { Tick(); });
    FTicks.start(10);
    EmptyResidentMB = ResidentMB();
  }
  // Runs at the end of the whole benchmark run, when every result is printed. The program
  // closes its windows before its application object; here the application is a static that
  // Qt's own globals do not outlive once the main window was shown, so the run ends here.
  ~TMenuWorld() {
    FRoot.remove();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
  }
  // The longest pause of the event loop while Command runs, in ms.
  double Run(const std::function<void()> &Command) {
    FLongest = 0;
    FSince.start();
    Command();
    QCoreApplication::processEvents();
    return std::max(FLongest, double(FSince.elapsed()));
  }
  // The name the browser takes, in the data folder.
  QString FileName;
  // The resident memory of the program before any data set was loaded.
  double EmptyResidentMB = 0;
  std::unique_ptr<TFrmVarelo> Main;

 private:
  void Tick() {
    FLongest = std::max(FLongest, double(FSince.restart()));
    if (auto *csv = qobject_cast<TFrmImportCsv *>(QApplication::activeModalWidget())) {
      csv->SetSeparator(csvComma);
      csv->IncludeColHeaders = true;
      csv->IncludeRowHeaders = false;
      return csv->accept();
    }
    TFrmDataList *browser = FrmDataList();
    if (!browser->isVisible() || browser->Scanning()) return;
    if (browser->UIMode() == 5) {
      browser->EdFName->setText(FileName);
      return browser->OKClick();
    }
    browser->Filename = FileName;
    browser->accept();
  }
  QTemporaryDir FRoot;
  QTimer FTicks;
  QElapsedTimer FSince;
  double FLongest = 0;
};

TMenuWorld &World() {
  static TMenuWorld world;
  return world;
}

QString MenuCSV() {
  return BenchCSV(Rows, Cols, 8);
}

// The command with the browser taking Name.
double RunCommand(TMenuWorld &w, const char *Item, const QString &Name) {
  w.FileName = QFileInfo(Name).fileName();
  return w.Run([&] { w.Main->MenuItem(QLatin1String(Item))->trigger(); });
}

void BM_FileMenuLoadCSV(benchmark::State &state) {
  TMenuWorld &w = World();
  const QString path = MenuCSV();
  double stall = 0;
  for (auto _ : state) stall = std::max(stall, RunCommand(w, "LoadAsCSV", path));
  if (CurrentDataTable().NrOfRows() != Rows) state.SkipWithError("the CSV did not load");
  state.counters["longest_pause_ms"] = stall;
  state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
}
BENCHMARK(BM_FileMenuLoadCSV)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

QString MenuIDT() {
  return BenchDir() + QStringLiteral("/varelo_bench_menu.idt");
}

void BM_FileMenuSaveIDT(benchmark::State &state) {
  TMenuWorld &w = World();
  if (CurrentDataTable().NrOfRows() != Rows) RunCommand(w, "LoadAsCSV", MenuCSV());
  const QString path = MenuIDT();
  double stall = 0;
  for (auto _ : state) {
    // Deleting the large file of the last round is no part of the save.
    state.PauseTiming();
    QFile::remove(path);
    state.ResumeTiming();
    stall = std::max(stall, RunCommand(w, "SBSaveIDT1", path));
  }
  if (!QFile::exists(path)) state.SkipWithError("nothing saved");
  state.counters["longest_pause_ms"] = stall;
  state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
}
BENCHMARK(BM_FileMenuSaveIDT)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_FileMenuLoadIDT(benchmark::State &state) {
  TMenuWorld &w = World();
  const QString path = MenuIDT();
  if (!QFile::exists(path)) return state.SkipWithError("run BM_FileMenuSaveIDT first");
  double stall = 0;
  for (auto _ : state) stall = std::max(stall, RunCommand(w, "LoadIDTFile1", path));
  if (CurrentDataTable().NrOfRows() != Rows) state.SkipWithError("the .idt did not load");
  state.counters["longest_pause_ms"] = stall;
  state.counters["resident_MB"] = ResidentMB();
  state.counters["without_data_MB"] = w.EmptyResidentMB;
  state.counters["doubles_MB"] = double(Cols) * Rows * 8 / 1e6;
}
BENCHMARK(BM_FileMenuLoadIDT)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_GridCopyRows(benchmark::State &state) {
  TMenuWorld &w = World();
  if (CurrentDataTable().NrOfRows() < CopyRows) RunCommand(w, "LoadAsCSV", MenuCSV());
  TNTabEd *grid = FrmDataEdit->DContainer;
  for (auto _ : state) {
    grid->SetSelection({1 + grid->ColOffset(), 1 + grid->RowOffset(), Cols + grid->ColOffset(),
                        CopyRows + grid->RowOffset()});
    grid->PopupMenuClickCopy(nullptr);
  }
}
BENCHMARK(BM_GridCopyRows)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
