// TFrmPCA, the principal component analysis window: choose columns and a scaling, calculate on a
// worker, read the explained variance and the eigenvalue chart, the loadings, scores and bi-plot
// with marking, and the report; copy the scores to the matrix clipboard. A successful
// calculation becomes the program's current component analysis, which the plots always show.
#pragma once

#include "regression/frmmodelwindow.h"

class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

// The windows on the current component analysis share these: the three scaling switches in
// Into (standardisation on; OnClick after a click), the summary list on Page, and the summary
// of the current analysis in List and Chart.
struct TPCAScalingSwitches {
  QRadioButton *Scatter = nullptr, *Covar = nullptr, *Corr = nullptr;
  // 0 none, 1 mean centring, 2 standardisation.
  int Code() const;
};
TPCAScalingSwitches NewPCAScalingSwitches(QWidget *Parent, QVBoxLayout *Into,
                                          const std::function<void()> &OnClick);
TReportListView *NewPCASummaryList(QWidget *Page);
void ShowPCASummary(TReportListView *List, TDEridi &Chart, bool Standardized);

class TFrmPCA : public TFrmModelWindow {
  Q_OBJECT

 public:
  explicit TFrmPCA(QWidget *parent = nullptr);

  Q_INVOKABLE void BButCalcClick();
  Q_INVOKABLE void ShowCurrentPCAInfo();
  Q_INVOKABLE void ResetInterfaceToNoData();
  Q_INVOKABLE void StorePCAVarsInRegistry();
  Q_INVOKABLE void LoadPCAVarsFromRegistry();
  Q_INVOKABLE void RefreshAllPCAPlots();
  Q_INVOKABLE void SButCopyScoresToAuxMatClick();
  Q_INVOKABLE void PopMenRemoveMarkedObjectsClick();
  // Any x (y) selector changed: every page's x (y) component takes Value.
  Q_INVOKABLE void NIOPCXChange(int Value);
  Q_INVOKABLE void NIOPCYChange(int Value);
  // The scaling code of the switches (0 none, 1 mean centring, 2 standardisation).
  int ScalingCode() const;

  int LoadIx1 = 1, LoadIx2 = 2, ScoreIx1 = 1, ScoreIx2 = 2;

  QRadioButton *OOButScaleScatter = nullptr, *OOButScaleCovar = nullptr, *OOButScaleCorr = nullptr;
  TReportListView *RLPCA = nullptr;
  TModelChart *RCEigVal = nullptr, *RCLoad1D = nullptr, *RCScore1D = nullptr, *RCLoad2D = nullptr,
              *RCScore2D = nullptr, *RCBiPlot = nullptr;
  QSpinBox *NIOPCLoadX = nullptr, *NIOPCScoreX = nullptr, *NIOPC2LoadX = nullptr,
           *NIOPC2LoadY = nullptr, *NIOPC2ScoreX = nullptr, *NIOPC2ScoreY = nullptr,
           *NIOBiPlotX = nullptr, *NIOBiPlotY = nullptr;
  QToolButton *SButCopyScores = nullptr, *SBSetupScore1D = nullptr, *SBSetupScore2D = nullptr,
              *SBSetupBiPlot = nullptr;
  QPlainTextEdit *MMProtocol = nullptr;

 protected:
  void ResetResults() override { ResetInterfaceToNoData(); }
  void UpdateCalcEnabled() override;
  void RedrawCharts(bool Rescale) override;
  QString HelpTopic() const override { return QStringLiteral("pca_ui"); }
  void ZoomChartToAll(TModelChart &Chart) override;
  void StoreChoice() override { StorePCAVarsInRegistry(); }
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *Watched, QEvent *Event) override;

 private:
  void BuildPages();
  QSpinBox *NewSelector(TModelChart *Chart, const char *Name, const QString &Label, int Value);
  void PageChanged(int Page);
  void SetSelectorLimits(bool AllEight, int High);
  void SetInitialRanges();
  void ShowReportIfDue();
  QString ReportOfCurrentAnalysis() const;

  bool FRestored = false;
  // The report waiting for the page "BF_Details".
  QString FReport;
  bool FReportPending = false;
};
