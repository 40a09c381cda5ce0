// TFrmPCRCalc, the principal component regression window: choose descriptors, the dependent
// column and a scaling, compute the component analysis on the worker (it becomes the program's
// current one), take the proposed number of components or any other (field or a click on the
// eigenvalue chart, kept by the next calculation while it fits) and read the fit, residuals, histogram, coefficients and the report.
#pragma once

#include "matrix/matrix.h"
#include "regression/frmmodelwindow.h"
#include "regression/pcrcalc.h"

class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
struct TPointLook;

class TFrmPCRCalc : public TFrmModelWindow {
  Q_OBJECT

 public:
  explicit TFrmPCRCalc(QWidget *parent = nullptr);

  Q_INVOKABLE void SButCalcClick();
  Q_INVOKABLE void ResetInterfaceToNoData();
  Q_INVOKABLE void ShowCurrentPCRInfo();
  // A new k from the field: marked on the summary and, when above 0, refitted.
  Q_INVOKABLE void NIONumPCChange(int Value);
  // The mouse chose x on the eigenvalue chart.
  void RCEigValMouseDown(double X);
  Q_INVOKABLE void PopMenRemoveMarkedObjectsClick();
  int CurrentScaling() const;

  int NumPcSelected = 0;
  QRadioButton *OOButScaleScatter = nullptr, *OOButScaleCovar = nullptr, *OOButScaleCorr = nullptr;
  QSpinBox *NIONumPCs = nullptr;
  QLabel *LblNumPCs = nullptr;
  TReportListView *RLPCA = nullptr;
  TModelChart *RCEigVal = nullptr, *RCFit = nullptr, *RCHisto = nullptr, *RCResiduals = nullptr,
              *RCRegCoeff = nullptr;
  QPlainTextEdit *MMProtocol = nullptr;
  // The last regression.
  TPCRResult Result;

 protected:
  void ResetResults() override { ResetInterfaceToNoData(); }
  void UpdateCalcEnabled() override;
  void RedrawCharts(bool Rescale) override;
  QString HelpTopic() const override { return QStringLiteral("pcr"); }
  void ZoomChartToAll(TModelChart &Chart) override;
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *Watched, QEvent *Event) override;

 private:
  void BuildPages();
  TPointLook Look() const;
  void PageChanged(int Page);
  void CalcandShowPCR(int Target);
  // Scores of all rows on the current components, projected once per analysis and data state.
  const TMatrix &Scores();
  void DrawFitChart(bool Rescale);
  void DrawResidualChart(bool Rescale);
  void DrawHistogram();
  void DrawCoefficients();

  bool FRestored = false;
  // The number of components the user typed or clicked; 0 while the proposal stands.
  int FChosenPCs = 0;
  TMatrix FScores;
  int FScoresVersion = -1;
  TPCRInput FInput;
};
