// TFrmAdaBoost, the window of boosted decision trees fitted by scikit-learn in the embedded
// Python interpreter: choose descriptors and target, set trees, depth and learning rate, read
// fit, residuals and their histogram and, for a two-valued target, the classification band, ROC
// curve and metrics; scan the learning rate and the number of trees. No model is stored.
#pragma once

#include "learning/adaboostcalc.h"
#include "regression/frmmodelwindow.h"
#include "regression/regressioncharts.h"

class QTableWidget;
class TNumIO;

inline constexpr const char *AdaBoostClass = "TFrmAdaBoost";

class TFrmAdaBoost : public TFrmModelWindow {
  Q_OBJECT

 public:
  explicit TFrmAdaBoost(QWidget *parent = nullptr);

  Q_INVOKABLE void SButCalcClick();
  Q_INVOKABLE void SButStartLRateScanClick();
  Q_INVOKABLE void SButStartTreeScanClick();
  Q_INVOKABLE void ResetInterfaceToNoData();
  Q_INVOKABLE void RefreshAllMLRPlots();

  bool AdaboostValid() const { return FResults.AdaboostValid; }
  const TAdaBoostResults &Results() const { return FResults; }
  const TAdaBoostInput &Input() const { return FInput; }
  // The classification page is shown: the target has two values.
  bool Classification() const;
  QString HelpTopic() const override;

  TNumIO *NIONTRees = nullptr, *NIOTreeDepth = nullptr, *NIOLearnRate = nullptr;
  TNumIO *NIOTreeScnReps = nullptr, *NIOLRScanReps = nullptr;
  QToolButton *SButSetup = nullptr, *SButCopyFit = nullptr, *SButCopyFitCl = nullptr,
              *SButCopyResid = nullptr;
  QToolButton *SButStartTreeScan = nullptr, *SButAbortTreeScan = nullptr,
              *SButStartLRateScan = nullptr, *SButAbortLRateScan = nullptr;
  TReportListView *RLXVars = nullptr;
  QTableWidget *SGStatus = nullptr;
  TModelChart *RCFit = nullptr, *RCROC = nullptr, *RCClRes = nullptr, *RCHisto = nullptr,
              *RCResiduals = nullptr, *RCTreeScan = nullptr, *RCLRateScan = nullptr;

 protected:
  void ResetResults() override { ResetInterfaceToNoData(); }
  void UpdateCalcEnabled() override;
  void RedrawCharts(bool Rescale) override;
  void ListUsed(TReportListView *List) override;
  void showEvent(QShowEvent *event) override;

 private:
  void BuildLeftColumn();
  void BuildPages();
  // The scan pages (frmadaboostscans.cpp).
  void BuildScanPages();
  void RunScan(bool Trees);
  void EnableScanControls(bool Enabled, bool Trees);
  void PageChanged(int Page);
  // Shows the classification page exactly when the target column holds two values.
  void DecideMode();
  // The input check with its messages; true when the calculation may go on.
  bool CheckInput();
  TAdaBoostParams Params() const;
  TAdaBoostFit Fit() const;
  std::vector<bool> RowsWithTarget() const;
  // (actual, fitted) of the rows whose target holds a number.
  std::vector<TRowPoint> FittedPoints() const;
  static int WholeValue(const TNumIO *Input);
  void FillStatusGrid();
  void DrawFit(bool Rescale);
  void DrawResiduals(bool Rescale);
  void DrawHistogram();
  void DrawClassification(bool Rescale);

  TAdaBoostInput FInput;
  TAdaBoostResults FResults;
};
