// Running import work on a worker with the progress window.
#include "dataedit/frmworkerrun.h"

#include "foundation/calcprogress.h"
#include "shell/calcprogressdisplay.h"
#include "shell/commdata.h"
#include "shell/frmvarelo.h"

#include <QApplication>
#include <QEventLoop>
#include <QMetaObject>

#include <atomic>
#include <thread>

void RunWithProgress(const std::function<void(const std::function<bool(int)> &Report)> &Work) {
  const TCalcProgressSession session(100);
  const bool wasRunning = CalculationRunning;
  CalculationRunning = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QEventLoop loop;
  std::atomic<int> shown{-1};
  const auto report = [&shown](int percent) {
    if (shown.exchange(percent) != percent) ShowCalcProgress(percent);
    return !CalcAbort.load();
  };
  std::thread worker([&] {
    Work(report);
    QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
  });
  loop.exec();
  worker.join();
  QApplication::restoreOverrideCursor();
  CalculationRunning = wasRunning;
  if (FrmVarelo) FrmVarelo->ResetStatusBar();
}
