// TFrmProgress, the stay-on-top window that shows how far a long computation has come on a
// meter from 0 to 100 % and offers an Abort button.
#pragma once

#include "controls/meter.h"
#include "controls/repaintthrottle.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <atomic>

class TFrmProgress : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmProgress(QWidget *parent = nullptr);
  ~TFrmProgress() override;

  TMeter *Meter;
  QLabel *LblDescription;
  QPushButton *BButAbort;
  // Set by Abort, cleared each time the window is activated.
  bool AbortProcess = false;

  // Shows the window for a computation of StepTotal steps counted from the current progress
  // counter and hooks it to the progress reports; EndProgress unhooks and hides it.
  void BeginProgress(const QString &Description, double StepTotal);
  void EndProgress();
  // Called by the computation, in any thread, with the progress counter: at most one meter
  // update per 50 ms of the throttle's clock is posted to the window's thread.
  void ReportProgress(double Count);
  double Percent(double Count) const;
  // Meter updates applied so far.
  int RepaintCount() const { return FRepaintCount; }
  TRepaintThrottle &Throttle() { return FThrottle; }
  // Escape and the close box press Abort: the window stays until its computation ends (a dialog
  // would hide, leaving the computation without its Abort).
  void reject() override;

 protected:
  void showEvent(QShowEvent *event) override;
  bool event(QEvent *event) override;

 private:
  void ApplyProgress();

  TRepaintThrottle FThrottle;
  std::atomic<double> FStartCount{0}, FStepTotal{1}, FLastCount{0};
  std::atomic<bool> FPosted{false};
  int FRepaintCount = 0;
};
