// TFrmDecisionForest, the random forest builder window: choose descriptors and target, set the
// number of trees and r, train on a worker under the progress window, read the errors, the
// classification and ROC charts (two-class targets), fit, residuals, variable importance and
// the report, copy the estimates and store the model as ".rdfm".
#pragma once

#include "learning/rndforestscans.h"
#include "regression/frmmodelwindow.h"
#include "statistics/cfevaluator.h"
#include "statistics/rndforest.h"

#include <atomic>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class TNumIO;

inline constexpr const char *DecisionForestClass = "TFrmDecisionForest";

class TFrmDecisionForest : public TFrmModelWindow {
  Q_OBJECT

 public:
  explicit TFrmDecisionForest(QWidget *parent = nullptr);

  // Discards the results: trees 75, r 0.5, the charts and report show "not yet calculated".
  Q_INVOKABLE void ResetInterfaceToNoData();
  Q_INVOKABLE void SButCalcClick();
  void SButSaveModelClick();
  // The main window's command: title, discard, remove-marks buttons.
  void LaunchFromMainWindow();
  // The importance rows above the cross hair's Height become the checked ones.
  void CheckImportanceAbove(double Height);
  // Checks the descriptors of the checked importance rows as the new descriptor list.
  void ReplaceDescriptors();

  TRndForest *RFTrn() const { return FRFTrn.get(); }
  const TCFEvaluator &CFEval() const { return *FCFEval; }
  bool RFValid() const { return FRFValid; }
  double OptThresh() const { return FOptThresh; }
  double AUC() const { return FAUC; }

  // The model file asked for when saving (proposed name in, empty when cancelled); the
  // data-file browser by default.
  std::function<QString(const QString &Proposed)> OnChooseModelFile;
  // Threads of the training; the machine's cores by default.
  int TrainThreads = 0;

  TNumIO *NIOR = nullptr, *NIONTrees = nullptr;
  QLabel *LblRecalc = nullptr;
  QToolButton *SButSaveModel = nullptr, *SButCopyFit = nullptr, *SButCopyResid = nullptr;
  QToolButton *SButReplaceDescr = nullptr, *SButDeselectAll = nullptr, *SButInvert = nullptr;
  TReportListView *RLReps = nullptr, *RLVarImp = nullptr;
  QPlainTextEdit *MMReport = nullptr;
  TModelChart *RCClRes = nullptr, *RCROC = nullptr, *RCFit = nullptr, *RCResiduals = nullptr,
              *RCImpPlot = nullptr;

  // The scans and the cross validation (frmdecisionforestscans.cpp).
  void SButRScanClick();
  void SButTreeScanClick();
  void SButCrossValClick();
  const TRFScan &RScan() const { return FRScan; }
  const TRFScan &TreeScan() const { return FTreeScan; }
  const TRFCrossValidation &CrossValidation() const { return FCvd; }
  TNumIO *NIORScanRep = nullptr, *NIOTreeScnReps = nullptr, *NIOTstSize = nullptr,
         *NIOCvdRep = nullptr;
  QComboBox *CBoxErrTypesRscan = nullptr, *CBoxErrTypesTreescan = nullptr;
  QToolButton *SButRScan = nullptr, *SButTreeScan = nullptr, *SButCrossVal = nullptr,
              *SButAbortCvd = nullptr;
  TReportListView *RLCvdRes = nullptr;
  TModelChart *RCRScan = nullptr, *RCTreeScan = nullptr;

 protected:
  void ResetResults() override { ResetInterfaceToNoData(); }
  void UpdateCalcEnabled() override;
  void RedrawCharts(bool Rescale) override;
  QString HelpTopic() const override { return QStringLiteral("random_deciforest"); }
  void ListUsed(TReportListView *List) override;
  bool eventFilter(QObject *Watched, QEvent *Event) override;
  void FirstShown() override;
  void closeEvent(QCloseEvent *event) override;

 private:
  void BuildLeftColumn();
  void BuildPages();
  void BuildImportancePage(QWidget *Page);
  void BuildScanPages();
  // Fills the training forest from the lists; false (with the window's message) when it cannot.
  bool PrepareScan();
  // The R scan or the tree scan on the worker; the progress window's Abort ends it after a step.
  void RunScan(bool Trees);
  void FinishScan();
  void DrawRScan();
  void DrawTreeScan();
  void ShowCrossValidation();
  void ParameterChanged();
  void DecideModelType(bool Announce);
  bool FillTrainingData(const std::vector<int> &Columns, int Target);
  void ShowTrainingResults();
  void FillImportanceList();
  void DrawImportance();
  void DrawFit(bool Rescale);
  void DrawResiduals(bool Rescale);
  void DrawClassification(bool Rescale);
  void FillErrorTable();
  void EvaluateClassifier();
  QString Report() const;
  void CopyEstimates();
  std::vector<bool> ImportanceChecks() const;
  void SetImportanceChecks(const std::vector<bool> &Checked);

  std::unique_ptr<TRndForest> FRFTrn;
  std::unique_ptr<TCFEvaluator> FCFEval;
  bool FRFValid = false;
  double FOptThresh = 0.5, FDichoV1 = 0, FDichoV2 = 1, FAUC = 0;
  double FThreshMMC = 0, FThreshAccuracy = 0, FThreshInfo = 0;
  TDouble2DArray FROCCoords;
  int FBestROC = -1;
  int FOutColumn = 0;
  std::vector<int> FColumns;  // the descriptors of the trained forest
  int FLastImpRow = 0;
  TRFScan FRScan, FTreeScan;
  TRFCrossValidation FCvd;
  std::atomic<bool> FAbortCvd = false;
};
