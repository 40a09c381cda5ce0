// TFrmPlots: the general plot window of a chart slot. It shows one display of the data matrix
// (index and x-y plots, histogram, cumulative frequency, normal probability plot, Pareto chart)
// and, on double click, the statistics of what it shows.
#pragma once

#include "exploration/plotcalc.h"
#include "exploration/plotchartblock.h"
#include "exploration/plotdraw.h"
#include "exploration/plotinteraction.h"
#include "exploration/plotparams.h"
#include "shell/broadcast.h"

#include <QWidget>

class QHBoxLayout;
class QMenu;
class QMimeData;
class QTextBrowser;
class QToolButton;
class QStackedWidget;
class TDEridi;
class TMarkButton;
class TNumLab;

class TFrmPlots : public QWidget, public TBroadcastReceiver {
  Q_OBJECT
  Q_PROPERTY(int PlotID READ PlotID WRITE SetPlotID)
  Q_PROPERTY(QObject *PlotParams READ PlotParamsObject)
  Q_PROPERTY(bool AllowOnActivate READ AllowOnActivate WRITE SetAllowOnActivate)

 public:
  explicit TFrmPlots(QWidget *parent = nullptr);
  ~TFrmPlots() override;

  int PlotID() const { return FPlotID; }
  void SetPlotID(int Id) { FPlotID = Id; }
  TPlotParams &PlotParams() { return *FPlotParams; }
  QObject *PlotParamsObject() const { return FPlotParams; }
  bool AllowOnActivate() const { return FAllowOnActivate; }
  void SetAllowOnActivate(bool Allow) { FAllowOnActivate = Allow; }
  THistoData &Histo() { return FHisto; }
  TDEridi &Chart() const { return *DEridi1; }
  TPlotFileState &FileState() { return FFileState; }
  bool CrossHairShown() const { return FCrossHair; }
  int MarkMode() const;
  // The statistics view is shown in place of the chart.
  bool StatisticsShown() const;
  QString StatisticsHtml() const;

  Q_INVOKABLE void SetPlotParamsFromReg();
  Q_INVOKABLE void StorePlotParamsInReg();
  Q_INVOKABLE void StorePlotColorsInReg();
  Q_INVOKABLE void SetPlotDefaults();
  Q_INVOKABLE void SetAllowedButtonStates();
  Q_INVOKABLE void SetBlurButState();
  // Column or row matix on the abscissa (AbsOrd) or the ordinate, redrawn.
  Q_INVOKABLE void SetNewParamsFromEyeDrop(bool AbsOrd, int matix);
  Q_INVOKABLE void SetCrossHair(bool Value);
  Q_INVOKABLE void DisplayOneWindow(bool Zoom11);
  Q_INVOKABLE void ZoomTo11();
  Q_INVOKABLE void FormActivate();
  Q_INVOKABLE void CalcHistogram(int lowx, int lowy, int highx, int highy, bool PlotMarkedData);
  Q_INVOKABLE void CalcParetoHisto(int lowx, int lowy, int highx, int highy, bool PlotMarkedData);
  Q_INVOKABLE void CalcCumuFq(int lowx, int lowy, int highx, int highy, bool PlotMarkedData);
  Q_INVOKABLE void ProcessHistogram(int lowx, int lowy, int highx, int highy);
  Q_INVOKABLE void ProcessParetoHisto(int lowx, int lowy, int highx, int highy);
  Q_INVOKABLE void ProcessCumuFq(int lowx, int lowy, int highx, int highy);
  Q_INVOKABLE void SetNProbPlotRange(int lowx, int lowy, int highx, int highy);
  // A window read from a data file: parameters and chart from the block, then drawn with the
  // stored range.
  void RestoreFromBlock(const TIdtChartBlock &Block);
  // The block this window writes into a data file (its frame's place and size).
  TIdtChartBlock ChartBlock() const;
  // The chart or the statistics view (built now).
  void ShowStatistics(bool Show);

  void BroadcastReceived(int ChangeBits, int NewData) override;

  // Interaction (the handlers of the tool buttons, the chart and the popup menu).
  // Toggles the marks of the cells whose points lie in Polygon (world coordinates), then
  // enables the unmark button by the marks left and broadcasts the change of marks at once.
  void MarkDataInPolygon(const TPDblArray &Polygon);
  // Marking mode 0..3 with its glyph and mouse action; the mark button is pressed.
  void SetMarkMode(int Mode);
  void UnMarkAllData();
  // One step of a switch button; true when a bound was reached.
  bool SwitchDisplayedIndex(bool Up, bool Abscissa);
  // The eye-drop buttons: another column or row picked in the selection dialog.
  void EyeDrop(bool Abscissa);
  void SetSnapping(bool On);
  void ToggleGrid();
  void ToggleClassColors();
  void CopyChartToClipboard();
  void SaveChartAsFile();
  void PrintChart();
  // The popup menu's check marks and enabling for the current display.
  void PreparePopupMenu();
  QMenu *PopupMenu() const { return PopupMenu1; }
  // A double click at the chart pixel (x, y): statistics view or caption editing.
  void ChartDoubleClick(int x, int y);
  // A scale range dragged from another plot window's chart dropped at (x, y); false when refused.
  bool DropRangeFrom(const QMimeData *Data, int x, int y, bool Apply);
  // The data a drag of this window's scale ranges carries.
  QMimeData *RangeDragData() const;
  // The set-up dialog with this window's parameters; on OK they are taken over and redrawn.
  void SBSetupPlotClick();

 protected:
  bool event(QEvent *e) override;
  void showEvent(QShowEvent *e) override;
  void closeEvent(QCloseEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;

 private:
  void FormCreate();
  // The tool buttons beside the chart, wired to their commands.
  QWidget *BuildCommandPanel();
  // The MDI toggle, the cursor position labels and the help button below the chart.
  QHBoxLayout *BuildPanel1();
  QToolButton *AddButton(const char *Name, const QString &Text, bool Checkable = false);
  TPlotContext Context();
  void ApplyButtonStates(const TPlotButtonStates &States);
  // Recomputes and redraws this window (the refresh of each window on an announcement).
  void RefreshPlot(bool Zoom11);
  void Process(TKindOfDisp Kind, const TPlotBlock &Block);
  void CenterTextLabels();
  // The tool buttons, chart events, popup menu and drag and drop of the interaction.
  void WireInteraction();
  QMenu *BuildPopupMenu();
  // The mark button and the mouse-mode buttons: exactly one of them is down.
  void PressMouseModeButton(QToolButton *Button);
  void SetMouseMode(QToolButton *Button, TMouseActMode Mode);
  void MarkButtonClicked();
  void BlurClicked();
  void ApplyIndexChange(const TIndexChange &Change);
  void MouseMoveInChart(bool InChart, double x, double y);
  void SnapTo(double x, double y);
  void ChartMouseDown(Qt::MouseButton Button, int X, int Y);
  void ChartMouseUp(Qt::MouseButton Button, int X, int Y);
  void EditAxisCaption(bool Ordinate);
  bool ChartEvent(QEvent *e);
  bool eventFilter(QObject *watched, QEvent *e) override;
  TChartFrame ChartFrame() const;

  TDEridi *DEridi1 = nullptr;
  QTextBrowser *HTMemo = nullptr;
  QStackedWidget *FPages = nullptr;
  QToolButton *SBSetupPlot = nullptr, *SBSwitchDownOrd = nullptr, *SBSwitchUpOrd = nullptr,
              *SBSwitchDownAbs = nullptr, *SBSwitchUpAbs = nullptr, *SBEyeDropX = nullptr,
              *SBEyeDropY = nullptr, *SButBlur = nullptr, *SButZoom11 = nullptr, *SBPan = nullptr,
              *SBZoomWind = nullptr, *SBZoomDrag = nullptr, *SButUnMarkData = nullptr,
              *SButSnapObj = nullptr, *OOButMDI = nullptr, *SBHelp = nullptr;
  TMarkButton *SButMarkData = nullptr;
  QMenu *PopupMenu1 = nullptr, *PopMenMark = nullptr;
  TNumLab *NLabCurX = nullptr, *NLabCurY = nullptr, *NLabAtt = nullptr;
  TPlotParams *FPlotParams = nullptr;
  THistoData FHisto;
  TPlotFileState FFileState;
  int FPlotID = 0;
  bool FCrossHair = false;
  bool CHLastState = false;
  int MousePixPosX = 0, MousePixPosY = 0;
  QPoint FPressPos;
  bool FDragArmed = false;
  bool FAllowOnActivate = false;
  bool FPendingDraw = false, FPendingZoom = false;
};
