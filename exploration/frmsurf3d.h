// TFrmSurf3D: the 3D surface plot window. Three columns of the data matrix (x, y, z) are gridded
// by nearest-neighbour estimates (surfacecalc.h) on a worker and drawn as a rotatable,
// colour-coded surface with its colour scale; cells far from the data can be greyed or hidden.
#pragma once

#include "exploration/frmxyzcontrols.h"
#include "exploration/surfacecalc.h"
#include "shell/broadcast.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QToolButton;
class TColSel;
class TColorScaleControl;
class TNumIO2;
class TPlot3D;
class TPlot3DControl;
class TReportListView;

inline constexpr const char *Surf3DWindowClass = "TFrmSurf3D";

class TFrmSurf3D : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrmSurf3D(QWidget *parent = nullptr);
  ~TFrmSurf3D() override;

  std::array<int, 3> Varix{1, 2, 3};
  const TDouble2DArray &Distances() const { return FResult.Grid.Distances; }
  const TSurfaceResult &Result() const { return FResult; }
  const QString &PlotMsg() const { return FPlotMsg; }
  TPlot3D &Plot() const;

  // Recomputes the grid on a worker (a call while one runs restarts it when it has ended).
  void CalcSurface();
  // Column k (1..3) of the axes becomes Col, then CalcSurface.
  void SetAxisColumn(int k, int Col);
  void BroadcastReceived(int ChangeBits, int NewData) override;

  TPlot3DControl *Plt3D = nullptr;
  TColorScaleControl *ColScale = nullptr;
  QToolButton *SButRotate = nullptr, *SButZoom = nullptr, *SButPan = nullptr;
  QToolButton *SButHelp = nullptr, *OOButMDI = nullptr;
  TNumIO2 *NIOMagnification = nullptr, *NIOXRes = nullptr, *NIONumNb = nullptr;
  TNumIO2 *NIOSmooth = nullptr, *NIOExtrapol = nullptr, *NIOColSclHigh = nullptr;
  TNumIO2 *NIOColSclLow = nullptr;
  QRadioButton *RBBiquadratic = nullptr, *RBWeighted = nullptr;
  QRadioButton *RBIgnore = nullptr, *RBGray = nullptr, *RBHide = nullptr;
  QRadioButton *RBFaces = nullptr, *RBFrame = nullptr;
  TColSel *CSelHigh = nullptr, *CSelMid = nullptr, *CSelLow = nullptr, *CSelGrid = nullptr;
  QLabel *LblMid = nullptr;
  QCheckBox *CBox3colmod = nullptr, *CBoxMesh = nullptr, *CBoxAxesVis = nullptr;
  QListWidget *LBAxes = nullptr;

 protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

 private:
  QWidget *BuildControlPanel();
  QWidget *BuildColorPanel();
  void SetupPlot();
  void FillColorScale();
  void ColorScaleLimitChanged(bool High);
  void ShowResult();
  void RenderCell(bool &Handled, int CellX, int CellY, TColor &Color) const;
  void DrawPlotMsg(QPainter &Canvas) const;
  void ChooseAxis(int Line);
  void SaveAsFile();
  TSurfaceOptions Options() const;
  // One gridding run and its drawing.
  bool SurfacePass();
  TFarCells FarCells() const;

  TSurfaceResult FResult;
  QString FPlotMsg;
  bool FShown = false;
  TGriddingRuns FRuns{this};
  bool FUpdatingInputs = false;
};
