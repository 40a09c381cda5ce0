// TFrmShuffle, the window that puts the rows or the columns of the data matrix in a random order.
#pragma once

#include "shell/broadcast.h"

#include <QWidget>

class QRadioButton;
class QToolButton;

class TFrmShuffle : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrmShuffle(QWidget *parent = nullptr);

  QRadioButton *RBCols = nullptr, *RBRows = nullptr;
  QToolButton *SButRunScript = nullptr, *SBHelp = nullptr;

  // Shuffles, broadcasts values, classes and names, and closes the window.
  void SButRunScriptClick();

  void BroadcastReceived(int ChangeBits, int NewData) override;
};
