// TFrmUnivReg: the univariate regression window. It fits one of thirteen models y = f(x) to two
// columns of the data matrix and shows the data with the curve, the residuals, their histogram,
// the details report and estimates; objects can be marked, removed and their residuals copied,
// and the equation is saved as a script. The computations live in univreg*.h.
#pragma once

#include "exploration/univregcharts.h"
#include "exploration/univregmodel.h"
#include "exploration/univregreport.h"
#include "shell/broadcast.h"

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class TCurveFit;
class TDEridi;
class TMarkButton;
class TNumIO;
class TNumIO2;
class TReportListView;

inline constexpr const char *UnivRegWindowClass = "TFrmUnivReg";

class TFrmUnivReg : public QWidget, public TBroadcastReceiver {
  Q_OBJECT
  Q_PROPERTY(int xaxidx MEMBER xaxidx)
  Q_PROPERTY(int yaxidx MEMBER yaxidx)

 public:
  explicit TFrmUnivReg(QWidget *parent = nullptr);
  ~TFrmUnivReg() override;

  int xaxidx = 0, yaxidx = 0;
  TCurveFit *Stats1 = nullptr;
  const TUnivRegFit &Fit() const { return FFit; }
  TRegType RegType() const { return FFit.RegType; }

  // Plot settings of the data points and the residual chart.
  int DptMark = 7;
  int DptSymbol = 0;
  TColor DptBaseCol = 0;
  bool DptClColor = false;
  bool ResidObjX = false;

  TReportListView *RLRegType = nullptr;
  TNumIO2 *NIOPolyorder = nullptr, *NIOSplineSm = nullptr, *NIOConfLev = nullptr;
  QLabel *LblSmoothedSpl = nullptr, *NLabFitQual = nullptr, *LblXax = nullptr, *LblYAx = nullptr;
  QLabel *NLabX = nullptr, *NLabY = nullptr, *NLabObjName = nullptr;
  QTabWidget *TabbedNotebook1 = nullptr;
  TDEridi *RCRegress = nullptr, *RCResid = nullptr, *RCHisto = nullptr;
  QPlainTextEdit *MManova = nullptr, *MMEst = nullptr;
  TNumIO *NumX = nullptr;
  QToolButton *SBSwitchDownAbs = nullptr, *SBSwitchUpAbs = nullptr, *SBEyeDropX = nullptr;
  QToolButton *SBSwitchDownOrd = nullptr, *SBSwitchUpOrd = nullptr, *SBEyeDropY = nullptr;
  QToolButton *SButSaveAsScript = nullptr, *SBHelp = nullptr, *OOButMDI = nullptr;
  QToolButton *SButDatepick = nullptr, *BButDoCalc = nullptr, *BButClear = nullptr;
  QCheckBox *CBoxUseClassColors = nullptr, *CBoxConnect = nullptr, *CBoxUseObjNo = nullptr;
  QCheckBox *CBoxXAxisAsDate = nullptr, *CBoxYAxisAsDate = nullptr;
  TMarkButton *SButMarkData = nullptr;
  QToolButton *SButPan = nullptr, *SButZoomWind = nullptr, *SButZoomDrag = nullptr;
  QToolButton *SButZoom11 = nullptr, *SButUnMarkData = nullptr, *SButSetupPlotParams = nullptr;
  QToolButton *SButCopyResid = nullptr;
  QWidget *PnlActions = nullptr;

  // The first fit after the columns were set: the data, the straight line checked and fitted.
  void OpenWithColumns();
  // Re-reads the pairs of the two columns, redraws the points and refits.
  void ReenterData();
  // Fits the current type; an error is shown and the type returns to the straight line, which is
  // fitted in its place (no fit is shown when the line is refused too).
  void RecalcRegression();
  // The data points redrawn from the data matrix, then the refit.
  void RedrawDataPoints();
  // Checks row Row (1-based) of the type list and fits that type.
  void SelectRegType(int Row);
  void BButDoCalcClick();
  // The equation as a script file in the script folder, named in the data-file browser.
  void BButSaveEquClick();
  // Replaces the browser when set (tests): gets the proposed name, answers the chosen one (a null
  // text: cancelled).
  std::function<QString(const QString &Proposed)> OnChooseScriptFile;
  void SButCopyResidClick();
  void SButUnMarkDataClick();
  void RemoveMarkedObjects();
  // Toggles the marking mode's bit on the rows inside Polygon (world coordinates of Chart).
  void MarkEncircledData(TDEridi *Chart, const TPDblArray &Polygon);

  void BroadcastReceived(int ChangeBits, int NewData) override;

 protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

 private:
  QWidget *BuildTypePanel();
  QWidget *BuildRegressionPage();
  QWidget *BuildEstimatePage();
  QWidget *BuildActionPanel();
  void BuildCharts();
  void ConnectChart(TDEridi *Chart);
  void ColumnSwitch(bool Abscissa, int Step);
  void EyeDrop(bool Abscissa);
  void TypeChecked(int Row);
  void PolyOrderChanged();
  bool RunFit(TRegType Type);
  // RunFit; a refusal of the fit leaves its text after the first ":" in Error.
  bool TryFit(TRegType Type, std::optional<QString> &Error);
  void ShowFitResults();
  // Every page without a fit: quality, curve, residuals and details empty, the names current.
  void ShowNoFit();
  void EnableFitCommands();
  void ShowColumnNames();
  void ClearCurveAndResiduals();
  void ShowCurveAndResiduals();
  void DrawCurve();
  void ShowResiduals();
  void ShowOutOfRange();
  void FallBackToLinear();
  void PageChanged(int Page);
  void SetMouseAction(TMouseActMode Action);
  void Hover(TDEridi *Chart, double X, double Y);
  void ChartMenu(TDEridi *Chart, const QPoint &At);
  void SaveChartAsFile(TDEridi *Chart);
  void SetupPlotSymbols();
  void MarksChanged();
  void Zoom11();
  TUnivRegData RegData() const;
  TUnivRegLook Look() const;
  TDEridi *ActiveChart() const;

  TUnivRegFit FFit;
  std::vector<TRegPair> FPairs;
  std::vector<TResidual> FResiduals;
  // The pages show FFit fitted to the current pairs.
  bool FFitShown = false;
  // A fit runs (on a worker for long ones): new data and refits wait for its end.
  bool FFitting = false;
  // The row whose check mark the pressed mouse just set; 0 when none.
  int FMarkClicked = 0;
  bool FReenterPending = false, FRefitPending = false;
};
