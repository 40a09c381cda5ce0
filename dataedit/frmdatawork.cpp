// Long changes of the data matrix on a worker thread.
#include "dataedit/frmdatawork.h"

#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/errors.h"
#include "shell/calcprogressdisplay.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"

#include <QApplication>
#include <QEventLoop>
#include <QMetaObject>

#include <memory>
#include <thread>

namespace {

QString Tr(const QString &key) {
  return Translator ? Translator->Translate(key) : key;
}

// The busy state of one piece of work: flag, cursor, grid and progress window.
class TBusyState {
 public:
  TBusyState() : FGrid(FrmDataEdit ? FrmDataEdit->DContainer : nullptr) {
    CalculationRunning = true;
    if (FGrid) {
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

}  // namespace

bool RefusedWhileBusy() {
  if (!CalculationRunning) return false;
  MsgDialog(Tr(QStringLiteral("MSG_data_busy")), mtError, {mbOK}, 0);
  return true;
}

QString RunOnWorker(const std::function<void()> &Work) {
  QString error;
  TBusyState busy;
  QEventLoop loop;
  std::thread worker([&] {
    try {
      Work();
    } catch (const EQKTError &e) {
      error = e.Message();
    } catch (const std::bad_alloc &) {
      error = Tr(QStringLiteral("MSG_data_no_memory"));
    }
    QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
  });
  loop.exec();
  worker.join();
  return error;
}

bool ChangeDataOnWorker(const std::function<void(TDataTable &Copy)> &Work) {
  if (RefusedWhileBusy()) return false;
  TDataTable &current = CurrentDataTable();
  auto copy = std::make_unique<TDataTable>();
  const QString error = RunOnWorker([&] {
    copy->Clone(&current);
    Work(*copy);
  });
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
