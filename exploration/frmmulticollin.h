// TFrmMultiCollin: variance inflation factors of the columns checked in its list, computed on a
// worker thread; the report, and the handing of the checked columns to the regression window.
#pragma once

#include "exploration/frmstatwindow.h"
#include "exploration/vifcalc.h"

#include <atomic>
#include <memory>
#include <thread>

class QProgressBar;
class QTimer;
class TDataTable;
class TReportListView;

inline constexpr const char *MultiCollinClass = "TFrmMultiCollin";

class TFrmMultiCollin : public TFrmStatWindow {
  Q_OBJECT

 public:
  explicit TFrmMultiCollin(QWidget *parent = nullptr);
  ~TFrmMultiCollin() override;

  TReportListView *RLVars = nullptr;
  QProgressBar *PBar = nullptr;
  QToolButton *SButCalc = nullptr;
  QToolButton *SButAbort = nullptr;
  QToolButton *SButSelectAll = nullptr;
  QToolButton *SButDeselectAll = nullptr;
  QToolButton *SButProtoc = nullptr;
  QToolButton *SButCopyToMLR = nullptr;

  // Starts the computation of column 4 on a worker; a call during a run queues one more run.
  Q_INVOKABLE void RecalcVIFs();
  bool RecalcIsWorking() const { return FWorking; }
  // Automatic mode (fewer than 26 list rows): every change of a check mark recomputes.
  bool AutoMode() const { return FAuto; }
  void SButProtocClick();
  void SButCopyToMLRClick();

 protected:
  void DataChanged(int ChangeBits) override;
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void FillList();
  void FitColumns();
  void CheckMarksChanged();
  void RunFinished(const TVIFResult &Result);
  void SetAllMarks(bool Checked);

  std::atomic<bool> FAbort{false};
  std::atomic<int> FProgress{0};
  std::unique_ptr<TDataTable> FSnapshot;
  std::thread FWorker;
  QTimer *FProgressTimer = nullptr;
  bool FWorking = false;
  bool FRunQueued = false;
  bool FAuto = true;
  bool FShown = false;
};
