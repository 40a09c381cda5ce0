// TFrmMBL, the memory-based learner window: choose predictors and responses, k, the local model,
// distance and scaling; estimate every object by leave-one-out or resubstitution on a worker;
// read the neighbour lines, fit, residuals, histogram, classification band with ROC and metrics,
// k-trace and neighbour contingency table; mark an object's neighbours; store and load ".mbl".
#pragma once

#include "learning/mblcalc.h"
#include "learning/mblcharts.h"
#include "regression/frmmodelwindow.h"

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QTableWidget;
class QTimer;
class TCFEvaluator;
class TNumIO;

inline constexpr const char *MBLClass = "TFrmMBL";

class TFrmMBL : public TFrmModelWindow {
  Q_OBJECT

 public:
  explicit TFrmMBL(QWidget *parent = nullptr);
  ~TFrmMBL() override;

  TMemBasedLearner &Learner() { return *FLearner; }
  bool Valid() const { return FValid; }
  const TMBLEstimates &Estimates() const { return FEst; }
  const std::vector<TMBLKTracePoint> &KTrace() const { return FKTrace; }
  const TMBLContingency &Contingency() const { return FCont; }
  // The column of the checked "Show" row of the response list; 0 without one.
  int ShownTarget() const;

  Q_INVOKABLE void SButCalcClick();
  Q_INVOKABLE void SButCalcKTraceClick();
  Q_INVOKABLE void ResetInterfaceToNoData();
  void SButSaveModelClick();
  void SButLoadModelClick();
  // Loads FileName as the window's model and recalculates on the current data set.
  void LoadModel(const QString &FileName);
  // A tick of TimerPb: the bar 10 further, back to 0 at 100.
  void TimerPbTimer();
  // Marks the neighbours of DisplayedObj: the object with mark A, its k neighbours with mark B.
  void MarkNearestNeighbors();
  // The estimates of the shown response into a slot of the matrix clipboard ("MLB Y-Hat"): rows
  // whose response cell holds a number get theirs.
  void CopyEstimates();
  // The metrics grid's rows 1..10 as "name<TAB>value" lines ending in CR LF.
  QString MetricsClipboardText() const;

  // The model file asked for (proposed name in, empty when cancelled); the data-file browser by
  // default. Load gets an empty proposal.
  std::function<QString(const QString &Proposed)> OnChooseModelFile;
  int DisplayedObj = -1;
  // The last mouse position over the classification chart.
  double LastMouseX = 0, LastMouseY = 0;

  TNumIO *NIONNb = nullptr;
  QButtonGroup *RGLocalModel = nullptr, *RGDistance = nullptr;
  QCheckBox *CBoxStandardizeData = nullptr, *CboxShowCVDData = nullptr, *CBoxAutoCalc = nullptr;
  QToolButton *SButSaveModel = nullptr, *SButLoadModel = nullptr, *SButCalcKTrace = nullptr,
              *SButAbort = nullptr, *SButCopyFit = nullptr, *SButCopyClRes = nullptr;
  QPlainTextEdit *MMProtocol = nullptr;
  // Moves the bar while a loaded model is recalculated.
  QTimer *TimerPb = nullptr;
  QTableWidget *SGStatus = nullptr, *NTContTab = nullptr;
  QLabel *LblRangix = nullptr, *LblGoodmLambda = nullptr, *LblContInvalid = nullptr;
  TModelChart *RCFit = nullptr, *RCResiduals = nullptr, *RCHisto = nullptr, *RCClRes = nullptr,
              *RCROC = nullptr, *RCKTrace = nullptr;

 protected:
  void ResetResults() override { ResetInterfaceToNoData(); }
  void UpdateCalcEnabled() override;
  void RedrawCharts(bool Rescale) override;
  QString HelpTopic() const override { return QStringLiteral("knn"); }
  void StoreChoice() override;
  void ListUsed(TReportListView *List) override;
  bool OpensDialogAt(TReportListView *List, const QPoint &At) const override;
  void showEvent(QShowEvent *event) override;

 private:
  void BuildLeftColumn();
  void BuildPages();
  void PageChanged(int Page);
  void ParameterChanged();
  void SetListHeaders();
  void AssignVarTypes();
  void PrepareMemory();
  bool RefusesEmptyMemoryCell();
  // The estimates of the prepared memory on the worker; false when aborted or failed.
  bool RunEstimates(int Target, bool Progress = true);
  void ShowResults();
  void DrawFit(bool Rescale);
  void DrawResiduals(bool Rescale);
  void DrawHistogram();
  void DrawClassification();
  // Loads the evaluator with Column's actual values and estimates; the band, and for a
  // dichotomous column its ROC points, best point and AUC.
  TMBLBand LoadEvaluator(int Column, TDouble2DArray &ROC, int &Best, double &AUC);
  void ClassifHover(double X, double Y);
  void ShowClassifMetrics();
  void ShowContingencyTable();
  void DrawKTrace();
  QString Warning() const;

  std::unique_ptr<TMemBasedLearner> FLearner;
  std::unique_ptr<TCFEvaluator> FCFEval;
  TMBLEstimates FEst;
  std::vector<TMBLKTracePoint> FKTrace;
  TMBLContingency FCont;
  QString FProtocol;
  int FTarget = 0;
  bool FValid = false;
  bool FRestored = false;
  bool FLoading = false;
};
