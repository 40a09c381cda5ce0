// The main window as a user runs it, offscreen, for the benchmarks of its menus: the window with
// its data grid shown, in a folder of its own; a timer answers the import dialog, the data-file
// browser and the message boxes at once and notes the longest pause of the window's events.
#pragma once

#include "app/programwindows.h"
#include "benchapp.h"
#include "benchcsv.h"
#include "controls/messagedialog.h"
#include "dataedit/frmimportcsv.h"
#include "platform/registry.h"
#include "shell/commdata.h"
#include "shell/frmdatalist.h"
#include "shell/frmprogrambody.h"
#include "shell/frmvarelo.h"
#include "shell/progdirs.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

// The resident memory of the process in MB of 10^6 bytes, the unit of the data's doubles beside
// it (the kernel counts KiB).
inline double ResidentMB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').value(0).toDouble() * 1024 / 1e6;
  return 0;
}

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
  // The program's own end: the main window first, then the modules.
  ~TMenuWorld() {
    FTicks.stop();
    Main.reset();
    FinalizeModules();
  }
  // The longest pause of the event loop while Command runs, in ms.
  double Run(const std::function<void()> &Command) {
    FLongest = 0;
    FSince.start();
    Command();
    QCoreApplication::processEvents();
    return std::max(FLongest, double(FSince.elapsed()));
  }
  // The command of the main menu with the browser taking Name, in the data folder.
  double RunMenuItem(const char *Item, const QString &Name) {
    FileName = QFileInfo(Name).fileName();
    return Run([&] { Main->MenuItem(QLatin1String(Item))->trigger(); });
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

// One world for the whole run: the program builds its main window once.
inline TMenuWorld &MenuWorld() {
  return BenchWorld<TMenuWorld>();
}
