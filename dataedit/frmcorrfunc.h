// TFrmCorrFunc, the correlation function window: the auto-correlation of one column or the
// cross-correlation of two, over a stretch of rows chosen with two crosshairs, with the value at
// a chosen shift, the scatter plot of the pairs at that shift and a copy of the whole function
// into a matrix clipboard slot. It never changes the data matrix.
#pragma once

#include "dataedit/corrfunc.h"
#include "shell/broadcast.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QToolButton;
class TDEridi;
class TNumIO2;
class TNumLab;
class TSingleShot;

class TFrmCorrFunc : public QWidget, public TBroadcastReceiver {
  Q_OBJECT
  Q_PROPERTY(int F1Ix MEMBER F1Ix)
  Q_PROPERTY(int F2Ix MEMBER F2Ix)

 public:
  explicit TFrmCorrFunc(QWidget *parent = nullptr);
  ~TFrmCorrFunc() override;

  int F1Ix = 1;
  int F2Ix = 1;
  bool CalcCorrAbort = false;

  // Recomputes and draws everything from F1Ix, F2Ix and the stretch of the crosshairs.
  Q_INVOKABLE void ShowCorrFunc();
  // Lays out the four charts for the mode and the scatter check box.
  Q_INVOKABLE void SetWindExtents();
  void SetCorrShift(int Shift);
  void DrawScatterPlot(int Shift, int First, int Last);
  // The analysed stretch read from the crosshairs of DEridiF1.
  void Stretch(int &First, int &Last) const;
  bool AutoMode() const;
  // Starts the one-second delay of a recomputation unless it runs already.
  void StartTimer();
  void SBAddToMatrixClick();
  void RefreshLabels();

  QToolButton *SButSelF1 = nullptr, *SButSelF2 = nullptr, *SBF1Down = nullptr, *SBF2Down = nullptr,
              *SBF1Up = nullptr, *SBF2Up = nullptr;
  QLabel *LblF1 = nullptr, *LblF2 = nullptr;
  TNumIO2 *NIODx = nullptr;
  TNumLab *NLabCorr = nullptr;
  QToolButton *SButZoom11 = nullptr, *SButZoomWind = nullptr, *SButPan = nullptr,
              *SButShiftMarker = nullptr, *SbutCanvasWide = nullptr, *SButCanvasNarrow = nullptr;
  QCheckBox *CBScatterPlot = nullptr;
  QToolButton *SBHelp = nullptr, *SBAddToMatrixClipboard = nullptr, *OOButAutoCorr = nullptr,
              *OOButCrossCorr = nullptr, *SButAbort = nullptr;
  QWidget *PnlCharts = nullptr;
  TDEridi *DEridiF1 = nullptr, *DEridiF2 = nullptr, *DEridiCorr = nullptr, *DEridiScatter = nullptr;
  std::unique_ptr<TSingleShot> Timer1;

  void BroadcastReceived(int ChangeBits, int NewData) override;

 protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  QWidget *BuildLeftPanel();
  QWidget *BuildTopPanel();
  void BuildCharts();
  void StepSignal(int Which, int Delta);
  void SelectSignal(int Which);
  void ModeClick(bool Auto);
  void SetStretch(int First, int Last);
  void EnableVariableButtons(bool On);
  void DrawSignal(TDEridi &Chart, int Col, int First, int Last, bool Pieces);
  TSignalPair FPair;
  bool FShown = false;
  bool FComputing = false;
  bool FCloseWhenDone = false;
  bool FSettingShift = false;
};
