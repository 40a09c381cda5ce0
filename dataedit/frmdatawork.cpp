// Long changes of the data matrix on a worker thread.
#include "dataedit/frmdatawork.h"

#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/calcprogress.h"
#include "foundation/errors.h"
#include "shell/calcprogressdisplay.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"

#include <QApplication>
#include <QEventLoop>
#include <QMetaObject>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// Runs long work on a second thread while the user-interface thread waits in a local event loop,
// so the windows keep responding. RunCounted does this for both RunOnWorker and
// ChangeDataOnWorker; the latter adds the cloning and the exchange of the table.
// CalculationRunning links the parts: TBusyState sets it for the duration of the work, and
// RefusedWhileBusy turns other commands away while it is set.
QString Tr(const QString &key) {
  return Translator ? Translator->Translate(key) : key;
}

// The busy state of one piece of work: flag, cursor, grid and progress window.
class TBusyState {
 public:
  TBusyState() : FGrid(FrmDataEdit ? FrmDataEdit->DContainer : nullptr) {
    CalculationRunning = true;
    if (FGrid) {
      // Remembered so that a grid that was read-only before the work is still read-only after it.
      FReadOnly = FGrid->DataReadOnly();
      FGrid->SetDataReadOnly(true);
      FGrid->SetSuppressPaint(true);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~TBusyState() {
    QApplication::restoreOverrideCursor();
    if (FGrid) {
      FGrid->SetSuppressPaint(false);
      FGrid->SetDataReadOnly(FReadOnly);
    }
    CalculationRunning = false;
  }
  TBusyState(const TBusyState &) = delete;
  TBusyState &operator=(const TBusyState &) = delete;

 private:
  TNTabEd *FGrid;
  bool FReadOnly = false;
  TCalcProgressDisplay FDisplay;
};

// Work on a worker in the busy state. With Steps, the progress display shows the share of them
// the work has counted in CalcProgressCount.
QString RunCounted(const std::function<void()> &Work, double Steps) {
  QString error;
  TBusyState busy;
  QEventLoop loop;
  const std::atomic<double> total{Steps};
  // The present count is passed along as the starting point, since the work only adds to the
  // counter.
  const TCountedProgress counted(CalcProgressCount.load(), total);
  // An exception that leaves a thread function ends the program, so Work may raise only the two
  // kinds caught here.
  std::thread worker([&] {
    try {
      Work();
    } catch (const EQKTError &e) {
      error = e.Message();
    } catch (const std::bad_alloc &) {
      error = Tr(QStringLiteral("MSG_data_no_memory"));
    }
    // Queued, so the call waits as an event for the loop: even if the work ends before exec is
    // reached, the loop still receives its quit.
    QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
  });
  loop.exec();
  // After the join the worker can no longer write to error, so reading it needs no lock.
  worker.join();
  return error;
}

}  // namespace

bool RefusedWhileBusy() {
  if (!CalculationRunning) return false;
  MsgDialog(Tr(QStringLiteral("MSG_data_busy")), mtError, {mbOK}, 0);
  return true;
}

QString RunOnWorker(const std::function<void()> &Work) {
  return RunCounted(Work, 0);
}

bool ChangeDataOnWorker(const std::function<void(TDataTable &Copy)> &Work) {
  if (RefusedWhileBusy()) return false;
  TDataTable &current = CurrentDataTable();
  auto copy = std::make_unique<TDataTable>();
  // Two steps: the copy, then the change.
  const QString error = RunCounted(
      [&] {
        copy->Clone(&current);
        CalcProgressCount.fetch_add(1);
        Work(*copy);
        CalcProgressCount.fetch_add(1);
      },
      2);
  if (!error.isEmpty()) {
    MsgDialog(error, mtError, {mbOK}, 0);
    return false;
  }
  current.TakeContentsOf(*copy);
  return true;
}

TPausedDataGrid::TPausedDataGrid() : FGrid(FrmDataEdit ? FrmDataEdit->DContainer : nullptr) {
  if (FGrid) FGrid->SetSuppressPaint(true);
}

TPausedDataGrid::~TPausedDataGrid() {
  if (FGrid) FGrid->SetSuppressPaint(false);
}
