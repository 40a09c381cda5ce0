// TFrmMLR, the multiple linear regression window and, with the page "BF_Classification Results"
// shown, the two-class linear discriminant analysis: choose descriptors and target, calculate on
// a worker, read the result pages and the report, mark influential rows, copy estimates and
// residuals to the matrix clipboard, store the model as ".mlb".
#pragma once

#include "regression/frmmodelwindow.h"
#include "regression/mlrcalc.h"

#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QTableWidget;

class TFrmMLR : public TFrmModelWindow {
  Q_OBJECT
  // Set by the shell's openers before the launch hook applies it.
  Q_PROPERTY(int LaunchMode MEMBER FLaunchMode)
  Q_PROPERTY(bool MLRValid READ MLRValid)

 public:
  explicit TFrmMLR(QWidget *parent = nullptr);

  // 0 regression, 1 discriminant (lmRegression, lmDiscriminant): pages, switches and help; the
  // mode is kept in the visibility of the page "BF_Classification Results".
  int LaunchMode() const;
  void SetLaunchMode(int Mode);
  // The launch hook: the mode the opener asked for.
  void ApplyLaunchMode() { SetLaunchMode(FLaunchMode); }
  bool Discriminant() const;
  bool MLRValid() const { return FValid; }
  const TMLRResult &Result() const { return FResult; }
  const TMLRSetup &Setup() const { return FSetup; }

  Q_INVOKABLE void SButCalcClick();
  Q_INVOKABLE void BButBuildModelClick();
  Q_INVOKABLE void RefreshAllMLRPlots();
  Q_INVOKABLE void ResetInterfaceToNoData();
  Q_INVOKABLE void StoreMLRVarsInRegistry();
  // "BF_mark the influential data points": mark A on rows above the Cook's cross-hair.
  Q_INVOKABLE void MarkInfluentialClick();
  // Restores lists and switch from the settings (on the first showing).
  void RestoreFromRegistry();

  // The model file name asked for when storing (proposed name in, empty when cancelled); the
  // data-file browser by default.
  std::function<QString(const QString &Proposed)> OnChooseModelFile;

  QCheckBox *OOButOffset = nullptr;
  QToolButton *SButBuildModel = nullptr, *SButForwSel = nullptr, *SButVIF = nullptr,
              *SButSetup = nullptr, *SButMarkInfluential = nullptr;
  QToolButton *SButCopyEst = nullptr, *SButCopyEstLDA = nullptr, *SButCopyResid = nullptr;
  TReportListView *RLXVars = nullptr;
  QTableWidget *SGStatus = nullptr;
  QPlainTextEdit *MemoReport = nullptr;
  TModelChart *RCFit = nullptr, *RCClRes = nullptr, *RCROC = nullptr, *RCHisto = nullptr,
              *RCResiduals = nullptr, *RCCooksD = nullptr, *RCRegCoeff = nullptr;

 protected:
  void ResetResults() override { ResetInterfaceToNoData(); }
  void UpdateCalcEnabled() override;
  void RedrawCharts(bool Rescale) override;
  QString HelpTopic() const override;
  void showEvent(QShowEvent *event) override;
  void StoreChoice() override { StoreMLRVarsInRegistry(); }
  void ListUsed(TReportListView *List) override;

 private:
  void BuildPages();
  void ApplyModeToPages();
  void DrawResiduals(bool Rescale);
  void DrawCooks(double Threshold, bool Rescale);
  void DrawFit(bool Rescale);
  void DrawClassification();
  void FillStatusGrid();
  void FillResidualAxes();
  void ShowResults();
  void OpenVIFWindow();
  void OpenVarSelWindow();
  bool CalcAllowed(bool &TargetNotDichotomous) const;

  int FLaunchMode = 0;
  bool FModeSet = false;
  bool FValid = false;
  bool FRestored = false;
  TMLRSetup FSetup;
  TMLRResult FResult;
};
