// TFrmMLRVarsel, the variable selection window: tick the target, forced and excluded columns in
// one list, choose a search, run it on the worker with the missing-cell check and the
// collinearity survey, read the sub-models and the report, and hand the chosen one to the
// regression window.
#pragma once

#include "regression/frmmodelwindow.h"
#include "regression/varselcalc.h"

class QButtonGroup;
class QDoubleSpinBox;
class QGroupBox;

class TFrmMLRVarsel : public TFrmModelWindow {
  Q_OBJECT

 public:
  explicit TFrmMLRVarsel(QWidget *parent = nullptr);

  void BroadcastReceived(int ChangeBits, int NewData) override;

  Q_INVOKABLE void FormShow();
  Q_INVOKABLE void SButVarSelClick();
  Q_INVOKABLE void SButCopyToMLRClick();
  void RLVarSelCheckedChange(int Col, int Row);
  // The pop-up menu's commands on the selected rows.
  void IncludeSelected();
  void ExcludeSelected();
  void ClearAllCheckmarks();

  int TargetVar = 0;
  QToolButton *SButStartVarsel = nullptr, *SBABort = nullptr, *SButProtoc = nullptr,
              *SButCopyToMLR = nullptr;
  QCheckBox *OOButOffset = nullptr;
  QGroupBox *RGSelMode = nullptr, *RGSelCrit = nullptr;
  QButtonGroup *SelModeButtons = nullptr, *SelCritButtons = nullptr;
  QDoubleSpinBox *NIOSimuAnnAlpha = nullptr;
  QLabel *LblCoolingRate = nullptr, *LblTargetVar = nullptr, *LblFeedback = nullptr;
  TReportListView *RLVarSel = nullptr, *RLFeats = nullptr;
  // The rows of the last run, in list order.
  std::vector<TVarSelRow> Rows;
  TVarSelSearch LastMode = vssStepwise;

 protected:
  void ResetResults() override {}
  void UpdateCalcEnabled() override {}
  void RedrawCharts(bool) override {}
  QString HelpTopic() const override { return QStringLiteral("mlr_variable_selection"); }
  void showEvent(QShowEvent *event) override;
  void changeEvent(QEvent *event) override;

 private:
  void BuildControls();
  void RGSelModeClick();
  void SetTargetLabel();
  void AddResultRow(const TVarSelRow &Row);
  void SetRunning(bool Running);
  void FitResultColumns();
  TVarSelSearch Mode() const;

  bool FShown = false;
};
