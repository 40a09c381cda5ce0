// TFrmRidgeReg, the ridge regression window: choose descriptors and target, set lambda and the
// standardized mode, calculate on a worker, read fit, residuals, coefficients and the report,
// choose lambda with the ridge trace and the cross validation, copy the residuals and store the
// model as ".mlb".
#pragma once

#include "learning/ridgecalc.h"
#include "regression/frmmodelwindow.h"

#include <atomic>
#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class TNumIO;
class TNumIO2;

inline constexpr const char *RidgeRegClass = "TFrmRidgeReg";

class TFrmRidgeReg : public TFrmModelWindow {
  Q_OBJECT
  Q_PROPERTY(bool MLRValid READ MLRValid)

 public:
  explicit TFrmRidgeReg(QWidget *parent = nullptr);

  bool MLRValid() const { return FValid; }
  const TRidgeResult &Result() const { return FResult; }
  const TMLRSetup &Setup() const { return FSetup; }
  const std::vector<TRidgeTracePoint> &Trace() const { return FTrace; }
  const std::vector<TRidgeCVPoint> &CrossValidation() const { return FCV; }
  bool CrossValidationRunning() const { return FCVRunning; }
  double Lambda() const;

  Q_INVOKABLE void SButCalcClick();
  Q_INVOKABLE void StoreRRVarsInRegistry();
  Q_INVOKABLE void ResetInterfaceToNoData();
  Q_INVOKABLE void CalcRidgeTrace();
  Q_INVOKABLE void StartCrossValidation();
  void SButSaveModelClick();
  // Restores lists and switch from the settings (on the first showing).
  void RestoreFromRegistry();

  // The model file name asked for when storing (proposed name in, empty when cancelled); the
  // data-file browser by default.
  std::function<QString(const QString &Proposed)> OnChooseModelFile;
  // Threads of the ridge trace; the machine's cores by default.
  int TraceThreads = 0;

  QCheckBox *CBStandardized = nullptr;
  TNumIO2 *NIOLambda = nullptr;
  TNumIO *NIOTstSize = nullptr, *NIOCvdRep = nullptr;
  QToolButton *SButSaveModel = nullptr, *SButVIF = nullptr, *SButCopyResid = nullptr,
              *SButPPM = nullptr;
  QPushButton *BButStartCV = nullptr, *BButAbortCV = nullptr;
  QToolButton *SButSetLambda = nullptr;
  TReportListView *RLXVars = nullptr, *RLCrossVal = nullptr;
  QPlainTextEdit *MMProtocol = nullptr;
  QTabWidget *PCTrace = nullptr;
  TModelChart *RCFit = nullptr, *RCHisto = nullptr, *RCResiduals = nullptr, *RCRegCoeff = nullptr,
              *RCRTrace = nullptr, *RCSigLevTrace = nullptr, *RCCvdError = nullptr;

 protected:
  void ResetResults() override { ResetInterfaceToNoData(); }
  void UpdateCalcEnabled() override;
  void RedrawCharts(bool Rescale) override;
  QString HelpTopic() const override { return QStringLiteral("ridge_regression"); }
  void StoreChoice() override { StoreRRVarsInRegistry(); }
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

 private:
  void BuildLeftColumn();
  void BuildPages();
  void BuildTracePage(QWidget *Page);
  void BuildCVPage(QWidget *Page);
  void ConnectCrossHairs();
  void PageChanged(int Page);
  void LambdaEdited();
  void LambdaFromCrossHair(double X, bool Recalculate);
  void MoveCrossHairs(double X);
  void FillResidualAxes();
  void DrawResiduals(bool Rescale);
  void DrawFit(bool Rescale);
  void ShowResults();
  void AddCVRow(const TRidgeCVPoint &Point);
  void SetCVRunning(bool On);
  bool InputChecked(TMLRSetup &Setup);
  std::vector<QString> DescriptorNames(const TMLRSetup &Setup) const;

  bool FValid = false;
  bool FRestored = false;
  bool FTraceValid = false;
  bool FCVRunning = false;
  bool FRecalcPending = false;
  bool FMovingCrossHairs = false;
  std::atomic<bool> FAbortCVD = false;
  TMLRSetup FSetup, FTraceSetup;
  TRidgeResult FResult;
  std::vector<TRidgeTracePoint> FTrace;
  std::vector<TRidgeCVPoint> FCV;
};
