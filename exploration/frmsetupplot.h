// TFrmSetupPlot: the modal dialog "BF_Setup Chart Parameters" in which the user sets every
// parameter of one plot window (kind of display, data range and histogram bins, axes, zoom,
// labelling, mode of display and attributes, colours, grid). One instance, built at start; the
// plot window fills it and takes the parameters back on OK. Its controls react to each other as
// the kind of display demands.
#pragma once

#include "shell/frmsmalldialog.h"

#include <functional>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QToolButton;
class QWidget;
class TColSel;
class TFrmSelMarks;
class TNumIO2;
class TOnOffBut;

class TFrmSetupPlot : public TSmallDialog {
  Q_OBJECT

 public:
  explicit TFrmSetupPlot(QWidget *parent = nullptr);

  bool CancelIt = true;
  int SymbolIx = 0;
  double RndXLow = 0, RndXHigh = 0, RndYLow = 0, RndYHigh = 0;

  TOnOffBut *OOButLinearAbs = nullptr, *OOButLogAbs = nullptr, *OOButDTimeX = nullptr;
  TOnOffBut *OObutLinearOrd = nullptr, *OOButLogOrd = nullptr, *OOButDTimeY = nullptr;
  TOnOffBut *OOButColIdx = nullptr, *OOButColCol = nullptr, *OOButRowIdx = nullptr,
            *OOButRowRow = nullptr, *OOButHistogram = nullptr, *OOButCumuFq = nullptr,
            *OOButNormProbPlot = nullptr, *OOButParetoPlot = nullptr;
  TOnOffBut *OOButLModePersist = nullptr, *OOButLModeNum = nullptr, *OOButLmodeNames = nullptr;
  TOnOffBut *OOButFixedZoom = nullptr, *OOButAutoZoom = nullptr;
  QLineEdit *EdLowX = nullptr, *EdHighX = nullptr, *EdLowY = nullptr, *EdHighY = nullptr;
  QToolButton *SbutRound = nullptr;
  TOnOffBut *OOButModeLines = nullptr, *OOButModePoints = nullptr, *OOButModeClassifLine = nullptr,
            *OOButModeSpectrum = nullptr;
  QToolButton *SBSelMarks = nullptr;
  TOnOffBut *OOButAttribNone = nullptr, *OOButAttribNumeric = nullptr, *OOButAttribDot = nullptr,
            *OOButAttribClassPoints = nullptr, *OOButAttribClNum = nullptr;
  QToolButton *SButSelPointAtt = nullptr;
  QCheckBox *CBoxClColors = nullptr;
  TOnOffBut *OOButDataRngCols = nullptr, *OOButDataRngRows = nullptr, *OOButDataRngAll = nullptr,
            *OOButDataRngMarked = nullptr;
  QCheckBox *CBoxClassifiedHisto = nullptr;
  TOnOffBut *OOButFixBinNum = nullptr, *OOButExactClasses = nullptr, *OOButOptiClasses = nullptr;
  TNumIO2 *NIOHistoRes = nullptr, *NIOOrigin = nullptr, *NIOBinWidth = nullptr,
          *NIO2HistoDepth = nullptr, *NIO2HistoAngle = nullptr;
  QCheckBox *CBoxShowDens = nullptr;
  TColSel *CSData = nullptr, *CSScale = nullptr, *CSBkGnd = nullptr, *CSFill = nullptr,
          *CSGrid = nullptr, *CSCrossH = nullptr;
  QCheckBox *CBGridOn = nullptr, *CBoxAvoidDupSy = nullptr;
  QToolButton *SButOK = nullptr, *SBHelpPlotOpts = nullptr;
  QGroupBox *GBAbscissa = nullptr, *GBOrdinate = nullptr, *GBDataRange = nullptr,
            *GBLabeling = nullptr, *GBModeDisp = nullptr, *GBAttributes = nullptr;
  QWidget *PnlHistoPars = nullptr;

  // The six selectors in the order of the plot colours 1..6.
  std::vector<TColSel *> ColorSelectors() const;

  // The reactions of the controls.
  void RBRowRowClick();
  void RBHistogramClick();
  void RBCumuFqClick();
  void RBNormProbPlotClick();
  void OOButParetoPlotClick();
  void HistoModeClick();
  void AutoZoomClick();
  void FixedZoomClick();
  void SbutRoundClick();
  void OOButModePointsClick();
  void OOButNonPointClick();
  void OOButDataRngColsClick();
  void OOButDataRngRowsClick();
  void NIO2HistoDepthChange();
  void SBSelMarksClick();
  void SButSelPointAttClick();
  void SButOKClick();
  // The reaction of the type-of-plot button that is on.
  void AdjustForKind();

  // The symbol picker, shown modally (tests replace it); its result as QDialog::exec gives it.
  std::function<int(TFrmSelMarks &Picker)> OnShowPicker;

 protected:
  void showEvent(QShowEvent *event) override;
  // OK is refused (the dialog stays open with a message) for exact bins without a positive
  // width and for fixed ranges that cannot be drawn.
  void done(int r) override;

 private:
  void BuildControls();
  void ShowDataRangeAndHisto(bool DataRange, bool Histo, int Height);
  void ShowPointOptions(bool Show);
  void DisableLogAxes();
  void ForceAutoZoom();
  void PickSymbol();
  // The message key of a refused OK, empty when the settings are usable.
  QString CheckBeforeClosing() const;
};

// The program's set-up dialog (built at start; built now when it was not).
TFrmSetupPlot *FrmSetupPlot();
