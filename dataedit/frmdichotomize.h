// TFrmDichotomize, the window that turns numbers of the data matrix into two values by a
// threshold, with an undo back to the copy taken at its last refresh.
#pragma once

#include "shell/broadcast.h"

#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class QRadioButton;
class QToolButton;
class TDataTable;
class TNumIO2;

class TFrmDichotomize : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrmDichotomize(QWidget *parent = nullptr);
  ~TFrmDichotomize() override;

  // Column, Row, Marked, Entire, All columnwise, All rowwise.
  std::array<QRadioButton *, 6> RBData{};
  // User defined, Mean, Quantile.
  std::array<QRadioButton *, 3> RBThresh{};
  std::array<QRadioButton *, 2> RBResult{};
  TNumIO2 *NIOCol = nullptr, *NIORow = nullptr, *NIOThreshUD = nullptr, *NIOThreshQuant = nullptr;
  QLabel *EdColName = nullptr, *EdRowName = nullptr;
  QToolButton *SButSelCol = nullptr, *SButSelRow = nullptr, *SButDoDicho = nullptr,
              *SButOops = nullptr;

  void Refresh();
  void SButDoDichoClick();
  void SButOopsClick();
  void BroadcastReceived(int ChangeBits, int NewData) override;

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  void UpdateNames();
  void EnableLineControls(bool Column, bool Row);
  std::unique_ptr<TDataTable> BakDat;
};
