// TFrmPLS, the partial least squares window and, with the page "BF_Classification Results"
// shown, PLS discriminant analysis: choose predictors and responses, number of factors and
// scaling, calculate on a worker, read the result pages, run repeated cross validation with its
// charts, protocol and log, export the estimates and store the model as ".plsm".
#pragma once

#include "regression/frmmodelwindow.h"
#include "regression/plscalc.h"
#include "regression/plsclassif.h"
#include "regression/plscrossval.h"

#include <array>
#include <atomic>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QTableWidget;

class TFrmPLS : public TFrmModelWindow {
  Q_OBJECT
  Q_PROPERTY(int LaunchMode MEMBER FLaunchMode)

 public:
  explicit TFrmPLS(QWidget *parent = nullptr);
  ~TFrmPLS() override;

  void BroadcastReceived(int ChangeBits, int NewData) override;

  // 0 regression, 1 discriminant (lmRegression, lmDiscriminant).
  int LaunchMode() const;
  void SetLaunchMode(int Mode);
  void ApplyLaunchMode() { SetLaunchMode(FLaunchMode); }
  bool Discriminant() const;

  // The calculated model (nullptr before the first calculation after a reset).
  const TPLSModel *PLSMod() const { return FResult.Model.get(); }
  const TDouble2DArray &YHat() const { return FResult.YHat; }
  bool Valid() const { return FValid; }
  // The shown response (1-based row of the response list).
  int TargVar() const { return FTargVar; }
  const TPLSMetrics &Metrics() const { return FMetrics; }
  bool CrossValRunning() const { return FCvdRunning; }
  // The log of the last cross validation (8 columns).
  TCvdLog CvdLog;

  Q_INVOKABLE void SButCalcClick();
  Q_INVOKABLE void ResetInterfaceToNoData();
  Q_INVOKABLE void RefreshAllPLSPlots();
  Q_INVOKABLE void StorePLSVarsInRegistry();
  Q_INVOKABLE void SButCrossValClick();
  Q_INVOKABLE void SButAbortClick();
  Q_INVOKABLE void SButSaveCoeffsClick();
  Q_INVOKABLE int SaveCvdLog(const QString &FileName);
  void ExportResults();
  // Restores the lists from the settings (on the first showing).
  void RestoreFromRegistry();

  // The model file name (proposal in, empty when cancelled); the data-file browser by default.
  std::function<QString(const QString &Proposed)> OnChooseModelFile;
  // The export file and its filter (1 ASC, 2 CSV); a file dialog by default.
  std::function<QString(int &Filter)> OnChooseExportFile;

  QSpinBox *NIONFact = nullptr, *NIOFacLoadX = nullptr;
  QSpinBox *NIOTstSize = nullptr, *NIOCvdRep = nullptr, *NIOFirstFact = nullptr;
  QRadioButton *OOButScaleCovar = nullptr, *OOButScaleCorr = nullptr;
  QToolButton *SButSaveCoeffs = nullptr, *SButCrossVal = nullptr, *SButAbort = nullptr,
              *SButProtoc = nullptr, *SButSetup = nullptr;
  QProgressBar *PBar1 = nullptr;
  TReportListView *RLFacVars = nullptr, *RLCrossVal = nullptr;
  QTableWidget *SGStatus = nullptr;
  QPlainTextEdit *MMProtocol = nullptr;
  QTabWidget *PgCtrlCvd = nullptr;
  TModelChart *RCVars = nullptr, *RCClRes = nullptr, *RCROC = nullptr, *RCFit = nullptr,
              *RCResiduals = nullptr, *RCHisto = nullptr, *RCLoadX = nullptr, *RCRegCoeff = nullptr,
              *RCCvdError = nullptr, *RCTPRates = nullptr, *RCFPRates = nullptr, *RCMCC = nullptr;

 protected:
  void ResetResults() override { ResetInterfaceToNoData(); }
  void UpdateCalcEnabled() override;
  void RedrawCharts(bool) override { RefreshAllPLSPlots(); }
  QString HelpTopic() const override;
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void StoreChoice() override { StorePLSVarsInRegistry(); }
  void ListUsed(TReportListView *List) override;
  bool OpensDialogAt(TReportListView *List, const QPoint &At) const override;
  void ZoomChartToAll(TModelChart &Chart) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void BuildTopPanel();
  void BuildPages();
  void BuildCrossValPage(QWidget *Page);
  QWidget *AddPage(const char *Name, const char *Caption);
  void PageChanged(int Page);
  void SetListHeaders();
  void AdjustFactorRanges();
  void CheckShownResponse();
  void DrawSummary();
  void MarkPickedFactor(int Picked);
  void DrawFit(bool Rescale);
  void DrawResiduals(bool Rescale);
  void DrawHistogram();
  void DrawLoadings();
  void DrawCoefficients();
  void DrawBands();
  void DrawROC(int Response);
  void FillMetricsGrid(int Response);
  void PickFactors(int Factors);
  void RequestCalc();
  // Cross validation (frmplscvd.cpp).
  void SetCvdControlsEnabled(bool Enabled);
  TCvdSettings CvdSettings() const;
  void BeginCvd(const TCvdSettings &S, int Highest);
  // The cross validation table with Rows empty rows (one at least).
  void ClearCvdTable(int Rows);
  void ConnectCvdDisplays(TPLSCrossValidation &Cv);
  // The repetitions finished since the last call, in their order.
  void ShowCvdRepetitions(const std::vector<TCvdRepetition> &Reps);
  void ShowCvdFactor(const TCvdListRow &Row, bool Completed, const TDouble2DArray &Means,
                     const TDouble2DArray &Previous);
  void FinishCvd(const TPLSCrossValidation &Cv);
  std::array<TModelChart *, 4> CvdCharts() const;
  const TDoubleArray &Actual(int Response) const;
  const TDoubleArray &Estimate(int Response) const;
  QString ResponseName(int Response) const;

  int FLaunchMode = 0;
  bool FModeSet = false;
  bool FRestored = false;
  bool FValid = false;
  bool FFirst = true;
  bool FCalcPending = false;
  bool FCvdRunning = false;
  std::atomic<bool> FAbortCVD{false};
  int FNFacSel = 0;
  int FTargVar = 1;
  double FLastMouseX = 0;
  TPLSSetup FSetup;
  TPLSResult FResult;
  TPLSMetrics FMetrics;
  std::vector<TFactorSummaryRow> FSummary;
  int FCvdFirst = 1;
  double FCvdLargest = 0;  // the largest RMSEP of the running cross validation
};
