// TFrmMClassLDA, the multi-class discriminant window: choose descriptor columns, calculate on a
// worker with the data set's classes, read the eigenvalues, the loadings of one function, the
// scores of two functions with marking and the report; copy the scores to the matrix clipboard.
#pragma once

#include "learning/mcldacalc.h"
#include "regression/frmmodelwindow.h"

class QPlainTextEdit;
class QSpinBox;

inline constexpr const char *MClassLDAClass = "TFrmMClassLDA";

class TFrmMClassLDA : public TFrmModelWindow {
  Q_OBJECT

 public:
  explicit TFrmMClassLDA(QWidget *parent = nullptr);

  Q_INVOKABLE void SButCalcClick();
  Q_INVOKABLE void ResetInterfaceToNoData();
  Q_INVOKABLE void SButCopyScoresClick();
  Q_INVOKABLE void PopMenRemoveMarkedObjectsClick();
  // NIOPCLoadX or NIOPC2ScoreX changed: both show Value, the loadings and the x scores use it.
  Q_INVOKABLE void FunctionXChange(int Value);
  Q_INVOKABLE void FunctionYChange(int Value);

  const TMCLDAResult &Result() const { return FResult; }
  void BroadcastReceived(int ChangeBits, int NewData) override;
  const std::vector<int> &SelCols() const { return MCLDASelCols; }

  int LoadIx1 = 1, ScoreIx1 = 1, ScoreIx2 = 2;
  TReportListView *RLMcLDA = nullptr;
  TModelChart *RCEigVal = nullptr, *RCLoad1D = nullptr, *RCScore2D = nullptr;
  QSpinBox *NIOPCLoadX = nullptr, *NIOPC2ScoreX = nullptr, *NIOPC2ScoreY = nullptr;
  QToolButton *SButCopyScores = nullptr, *SBSetupScore = nullptr;
  QPlainTextEdit *MMProtocol = nullptr;

 protected:
  void ResetResults() override { ResetInterfaceToNoData(); }
  void UpdateCalcEnabled() override;
  void RedrawCharts(bool Rescale) override;
  QString HelpTopic() const override { return QStringLiteral("multiclass_lda"); }
  void ZoomChartToAll(TModelChart &Chart) override;
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void BuildPages();
  QWidget *AddPage(const char *Name, const char *Caption);
  QSpinBox *NewSelector(TModelChart *Chart, const char *Name, const QString &Label);
  void PageChanged(int Page);
  void SetSelectors(int High);
  void ShowSummary();

  std::vector<int> MCLDASelCols;
  TMCLDAResult FResult;
};
