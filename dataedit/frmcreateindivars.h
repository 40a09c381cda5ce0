// TFrmCreateIndiVars, the window that appends indicator (dummy) variables for the class numbers
// and the nominal or ordinal columns, with an undo of the last generation.
#pragma once

#include "shell/broadcast.h"

#include <QWidget>

class QToolButton;
class TReportListView;

class TFrmCreateIndiVars : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrmCreateIndiVars(QWidget *parent = nullptr);

  TReportListView *RLVars = nullptr;
  QToolButton *SButCreateIndiVars = nullptr, *SButOops = nullptr, *SButSelectAll = nullptr,
              *SButDeselectAll = nullptr;
  int NumColBak = 0;

  void FillList();
  void SButCreateIndiVarsClick();
  void SButOopsClick();
  void BroadcastReceived(int ChangeBits, int NewData) override;

 protected:
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void UpdateCreateButton();
};
