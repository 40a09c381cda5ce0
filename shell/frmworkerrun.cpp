// Running import and file reading work on a worker with the progress window.
#include "shell/frmworkerrun.h"

#include "foundation/calcprogress.h"
#include "shell/calcprogressdisplay.h"
#include "shell/commdata.h"
#include "shell/frmvarelo.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QMetaObject>

#include <atomic>
#include <thread>

void RunWithProgress(const std::function<void(const std::function<bool(int)> &Report)> &Work) {
  const TCalcProgressSession session(100);
  // The former value is put back at the end, so a run started while the flag was already set
  // leaves it set.
  const bool wasRunning = CalculationRunning;
  CalculationRunning = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QEventLoop loop;
  std::atomic<int> shown{-1};
  // Runs on the worker thread, hence the atomic. Only a changed percentage goes on to the display;
  // starting from -1 lets a first 0 through.
  const auto report = [&shown](int percent) {
    if (shown.exchange(percent) != percent) ShowCalcProgress(percent);
    return !CalcAbort.load();
  };
  std::thread worker([&] {
    Work(report);
    // Queued, so the quit waits for the loop even when Work ends before exec() has begun; a direct
    // call that early would be lost.
    QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
  });
  loop.exec();
  worker.join();
  QApplication::restoreOverrideCursor();
  CalculationRunning = wasRunning;
  if (FrmVarelo) FrmVarelo->ResetStatusBar();
}

void RunTableWrite(int64_t Cells,
                   const std::function<void(const std::function<bool(int)> &Progress)> &Write) {
  // Write gets an empty function here and must test it before calling it.
  if (Cells < ProgressWriteCells) return Write({});
  RunWithProgress(Write);
}

void RunFileRead(const QString &FileName,
                 const std::function<void(const TReadProgressEvent &Progress)> &Read) {
  if (QFileInfo(FileName).size() < ProgressReadBytes) return Read({});
  RunWithProgress([&Read](const std::function<bool(int)> &Report) {
    Read([&Report](int64_t Done, int64_t Total) {
      // Multiplied before dividing: 3 of 8 bytes give 300 / 8 = 37. An unknown or zero Total
      // reports 0.
      return Report(Total > 0 ? int(Done * 100 / Total) : 0);
    });
  });
}
