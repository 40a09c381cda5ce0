// TFrmIntegrate, the signal integration window: one column of the data matrix over a stretch of
// rows set with two crosshairs, integrated unchanged or above an automatic or manual straight
// baseline; the running integral below, and its copy into a matrix clipboard slot. It never
// changes the data matrix.
#pragma once

#include "dataedit/signalintegration.h"
#include "shell/broadcast.h"

#include <QWidget>

class QCheckBox;
class QRadioButton;
class QToolButton;
class TDEridi;
class TNumLab;

class TFrmIntegrate : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrmIntegrate(QWidget *parent = nullptr);

  int CurrentCol = 1;
  TBasePoints Base;
  double AnchorCh1 = 0;
  double LastMPosXRC = 0;
  TIntegral Integral;
  // The rows the automatic reference points took.
  TAutoBase AutoRows[2];

  void ShowSignal(int Col, bool Reset);
  void CalcIntegral(int Col, int First, int Last);
  // ShowSignal without reset, then CalcIntegral over the crosshairs.
  void Refresh();
  TIntBaseline BaselineMode() const;
  void SetBaselineMode(TIntBaseline Mode);
  void SwitchColumn(int Delta);
  void SButCopyToClipboardClick();
  // Moves both crosshairs by Dx (the automatic baseline follows).
  void MoveRange(double Dx);
  // A new data set starts over on its first column; changed cells are drawn and integrated anew.
  void BroadcastReceived(int ChangeBits, int NewData) override;

  TDEridi *RCSig = nullptr, *RCInt = nullptr;
  QToolButton *SBSwitchDownOrd = nullptr, *SBSwitchUpOrd = nullptr, *SBEyeDropY = nullptr,
              *SBZoomMode = nullptr, *SBPan = nullptr, *SBDragCur = nullptr,
              *SButMoveIntWind = nullptr, *SBZoom11 = nullptr, *SButZoomIn = nullptr,
              *SButZoomOut = nullptr, *SButZoomRange = nullptr, *SButCopyToClipboard = nullptr;
  TNumLab *NLabCurX = nullptr, *NLabCurY = nullptr, *NLabInt = nullptr, *NLabLeftB = nullptr,
          *NLabRightB = nullptr;
  QRadioButton *RBBaseline[3] = {};
  QCheckBox *CBoxDataPoints = nullptr;

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  QWidget *BuildSidePanel();
  void BuildCharts();
  void CrossHairMoved();
  // The automatic reference points from the crosshairs over the current column.
  void TakeAutoBase(bool UseX);
  // The first column, its whole range and the crosshairs at a tenth and nine tenths of it.
  void StartOver();
  // The status line's notes: cells left out, points taken from another row.
  QStringList IntegralNotes() const;
  void RangeLabels();
  void FollowZoom();
  void SigMouseMove(bool Inside, double x, double y);
  // The reference point (1 or 2) within grip of the mouse at pixel (X, Y), else 0.
  int PointInGrip(int X, int Y) const;
  bool FShown = false;
  bool FDraggingPoint = false;
};
