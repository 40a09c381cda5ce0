// TfrmPrtPlot: the modal dialog "BF_Printout of the Plot Window" that prints a plot window's
// chart on one page. The user places the chart on a preview of the page, scales it, chooses
// colour or black and white and a caption printed above or below the chart in the printer font.
// Built by the first print command and kept; showing it resets position and scale.
#pragma once

#include "exploration/plotprintout.h"
#include "shell/frmsmalldialog.h"

#include <functional>
#include <memory>

class QCheckBox;
class QPlainTextEdit;
class QPrinter;
class QRadioButton;
class QScrollBar;
class QToolButton;
class TDEridi;
class TNumLab;

class TfrmPrtPlot : public TSmallDialog {
  Q_OBJECT

 public:
  explicit TfrmPrtPlot(QWidget *parent = nullptr);
  ~TfrmPrtPlot() override;

  // The chart to print (not owned); set before the dialog is shown.
  TDEridi *PlotChart = nullptr;

  const TPrintLayout &Layout() const { return FLayout; }
  const TPrinterMetrics &Metrics() const { return FMetrics; }
  QPrinter &Printer() const { return *FPrinter; }
  TDEridi &Preview() const { return *DEridi2; }

  // Redraws the preview: the chart's place on the page in red with "Chart" in white.
  void ShowPrintLayout();
  // The chart's top left corner at a point of the preview (printer pixels).
  void PlaceAt(double x, double y);
  void SetScaleFromBar(int Position);
  void SButScale11Click();
  void BButFontClick();
  // The print dialog, then the page; nothing when the print dialog is cancelled.
  void BButPrintClick();
  // The caption lines as the memo holds them (none for an empty memo).
  QStringList CaptionLines() const;

  // The print dialog (false when cancelled) and the font dialog; tests replace them.
  std::function<bool(QPrinter &Printer)> OnPrintDialog;
  std::function<bool(QFont &Font)> OnFontDialog;

  QScrollBar *SBScalF = nullptr;
  TNumLab *NLbScaleF = nullptr, *NLbPosX = nullptr, *NLbPosY = nullptr;
  QToolButton *SButScale11 = nullptr, *SButPrint = nullptr, *SButFont = nullptr;
  QCheckBox *CBColor = nullptr;
  QPlainTextEdit *MMTitle = nullptr;
  QRadioButton *RBTop = nullptr, *RBBottom = nullptr;

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  void BuildControls();
  void MouseMoveInPreview(bool InChart, double x, double y);

  TDEridi *DEridi2 = nullptr;
  std::unique_ptr<QPrinter> FPrinter;
  TPrintLayout FLayout;
  TPrinterMetrics FMetrics;
};
