// TFrmSpikeDetect, the spike detection window: window width, level of significance, direction
// and the two options; "doit" marks the spikes of the data matrix and can replace them.
#pragma once

#include "shell/broadcast.h"

#include <QWidget>

class QCheckBox;
class QProgressBar;
class QRadioButton;
class QToolButton;
class TNumIO2;

class TFrmSpikeDetect : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrmSpikeDetect(QWidget *parent = nullptr);

  // The detection on the current data set with the controls' settings; the marks are announced.
  void SpeedButton1Click();
  int LastCount = 0;  // spikes found by the last run (negative: refused or stopped)
  // Changed values or marks, or a new data set: the bar of the last run no longer says "done".
  void BroadcastReceived(int ChangeBits, int NewData) override;

  TNumIO2 *NIONdat = nullptr;
  QRadioButton *RBLevel[5] = {};
  QRadioButton *RBColumnwise = nullptr, *RBRowwise = nullptr;
  QCheckBox *CBoxRelImportance = nullptr, *CboxRemoveSp = nullptr;
  QProgressBar *PBar = nullptr;
  QToolButton *SpeedButton1 = nullptr;
};
