// TFrmDataImputation, the window that fills empty cells of the data matrix column- or row-wise,
// optionally with noise, and takes the latest imputation back or empties all imputed cells.
#pragma once

#include "dataedit/imputation.h"
#include "shell/broadcast.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QRadioButton;
class QToolButton;
class TNumIO2;
class TReportListView;

class TFrmDataImputation : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrmDataImputation(QWidget *parent = nullptr);

  QRadioButton *RButColumnwise = nullptr, *RButRowwise = nullptr;
  TReportListView *RLVars = nullptr;
  std::array<QRadioButton *, 4> RGImpuMeth{};
  QCheckBox *CBoxAddNoise = nullptr;
  TNumIO2 *NIONoise = nullptr;
  QToolButton *SButImpute = nullptr, *SButOops = nullptr, *SButEmptyImp = nullptr,
              *SButSelectAll = nullptr, *SButDeselectAll = nullptr;

  void InitVarList();
  void SButImputeClick();
  void SButOopsClick();
  void SButEmptyImpClick();
  void BroadcastReceived(int ChangeBits, int NewData) override;

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  bool Rowwise() const;
  void UpdateImputeButton();
  void AfterChange();
  TImputationBackup EmptyBackup;
};
