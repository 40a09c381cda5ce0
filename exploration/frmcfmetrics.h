// TFrmCfMetrics: the confusion matrix, sixteen metrics and the metric-over-threshold or ROC
// diagram of a binary classifier given by a target column and a column of predicted values.
#pragma once

#include "exploration/cfmetricscalc.h"
#include "exploration/frmstatwindow.h"

class QButtonGroup;
class QTextBrowser;
class TCFEvaluator;
class TDEridi;
class TNTabEd;
class TRotLabControl;

inline constexpr const char *CfMetricsClass = "TFrmCfMetrics";

class TFrmCfMetrics : public TFrmStatWindow {
  Q_OBJECT

 public:
  explicit TFrmCfMetrics(QWidget *parent = nullptr);
  ~TFrmCfMetrics() override;

  int Varix1 = 0;
  int Varix2 = 0;
  TNTabEd *NTabEd1 = nullptr;
  TNTabEd *NTCounts = nullptr;
  QWidget *PnlActual = nullptr;
  QWidget *PnlEst = nullptr;
  QToolButton *SButSelVar1 = nullptr;
  QToolButton *SButSelVar2 = nullptr;
  TRotLabControl *RotLabV1 = nullptr;
  TRotLabControl *RotLabV2 = nullptr;
  TDEridi *RCMetrics = nullptr;
  QButtonGroup *RGMetrics = nullptr;
  QTextBrowser *HTMemo = nullptr;
  TCFEvaluator *CFEval = nullptr;

  // The column choices after the dialogs.
  void TargetChosen(int Col);
  void PredictedChosen(int Col);
  void DrawMetricsDiagram();
  void ShowConfusionMatrix(double Threshold);
  void ShowMetricsTable();
  // The threshold from crosshair 1 (the nearest ROC point on the ROC curve).
  void CrossHairMoved();
  const TMetricsDiagram &Diagram() const { return FDiagram; }

 private:
  QWidget *BuildColumnPanel(bool Target);
  void CopyColumn(int GridCol, int Col);
  void ShowRequest();
  void TakeROCPoint(int Index);
  void ShowThreshold();

  TMetricsDiagram FDiagram;
  bool FMovingCrossHair = false;
};
