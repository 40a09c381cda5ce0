// TFrm2DDesigner, the 2D data designer: points of a chosen class are clicked into a chart,
// deleted, dragged or loaded from two columns, then written into the data matrix or a matrix
// clipboard slot (designerdata.h). The points are the chart's marker items.
#pragma once

#include "dataedit/designerdata.h"
#include "shell/broadcast.h"

#include <QWidget>

#include <array>

class QLabel;
class QRadioButton;
class QToolButton;
class TDEridi;
class TNumIO2;

class TFrm2DDesigner : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrm2DDesigner(QWidget *parent = nullptr);

  TDEridi *RCData = nullptr;
  QToolButton *SButAddData = nullptr, *SButDelData = nullptr, *SButMoveData = nullptr;
  QToolButton *SBZoomWind = nullptr, *SBPan = nullptr, *SButZoom11 = nullptr;
  QToolButton *SBZoomOutX2 = nullptr, *SButClearAll = nullptr, *SBLoadVars = nullptr;
  QToolButton *BButTransfer = nullptr;
  TNumIO2 *NIOClassNum = nullptr;
  QLabel *NLabDataCount = nullptr, *NLabCurX = nullptr, *NLabCurY = nullptr, *NLabClass = nullptr;
  std::array<QRadioButton *, 4> RGWriteMode{};
  int PItemToMove = -1, LastItemCrossH = -1;
  int DataCount = 0;

  // The points in the order of the chart's marker items.
  TDesignerPoints DesignedPoints() const;
  int WriteMode() const;
  void SetWriteMode(int Mode);

  void AddDataClick();
  void DelOrMoveDataClick();
  void ZoomWindClick();
  void PanClick();
  void Zoom11Click();
  void ZoomOutX2Click();
  void ClearAllClick();
  void LoadVarsClick();
  // Loads columns ColX and ColY of the data matrix as points.
  void LoadColumns(int ColX, int ColY);
  void TransferClick();
  void ToggleGrid(bool On);

  void ChartMouseDown(int X, int Y);
  void ChartMouseMove(bool InChart, double x, double y);
  void ChartMouseUp();

  void BroadcastReceived(int ChangeBits, int NewData) override;

 private:
  QWidget *BuildControls();
  void BuildPopup();
  void AddPoint(double x, double y, int Class, int Tag);
  void EnablePointButtons(bool On);
  void ShowCount();
  void ShowReadOut(const QString &x, const QString &y, const QString &cls);
  bool AskTwoColumns(int &ColX, int &ColY);
  void FinishMatrixChange(bool Comment);
};
