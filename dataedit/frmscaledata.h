// TFrmScaleData, the data scaling dialog: the range and the type of the scaling, its parameters,
// and an undo back to the data as they were when the window was shown.
#pragma once

#include "shell/broadcast.h"

#include <QWidget>

#include <array>
#include <memory>

class QButtonGroup;
class QRadioButton;
class QToolButton;
class TDataTable;
class TNumIO2;

class TFrmScaleData : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrmScaleData(QWidget *parent = nullptr);
  ~TFrmScaleData() override;

  std::unique_ptr<TDataTable> BakDat;
  // OOButAllCol, OOButAllRow, OOButAllAll, OOButMarkedCol, OOButMarkedRow, OOButMarkedAll.
  std::array<QToolButton *, 6> OOButRange{};
  std::array<QRadioButton *, 8> RGScalingResult{};
  TNumIO2 *NIOParA = nullptr, *NIOParB = nullptr;
  QToolButton *SButDoScaling = nullptr, *SButOops = nullptr, *SBHelp = nullptr;

  int RangeMode() const;
  int ScalingType() const;
  void RGScalingResultClick();
  void SButDoScalingClick();
  void SButOopsClick();
  // The marked options follow whether any cell of the data matrix is marked.
  void UpdateMarkedOptions();

  void BroadcastReceived(int ChangeBits, int NewData) override;

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  QButtonGroup *FRange = nullptr;
};
