// TFrmContourPlot: the contour plot window. Three columns of the data matrix (x, y, z) are
// gridded by nearest-neighbour estimates (contourcalc.h) on a worker, while the colour bar fills
// as the progress display; each cell is painted in the colour of its estimate, the data points
// can be shown on top, and the three colours can be saved to and loaded from ".cpc" files.
#pragma once

#include "exploration/contourcalc.h"
#include "exploration/frmxyzcontrols.h"
#include "shell/broadcast.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QRadioButton;
class QToolButton;
class TColSel;
class TDEridi;
class TNumIO2;

inline constexpr const char *ContourPlotWindowClass = "TFrmContourPlot";
// Data points are chart items of this class.
inline constexpr int ContourDataClass = 99;

class TFrmContourPlot : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrmContourPlot(QWidget *parent = nullptr);
  ~TFrmContourPlot() override;

  std::array<int, 3> Varix{1, 2, 3};
  const TContourResult &Result() const { return FResult; }
  TContourColors Colors() const;
  void SetColors(const TContourColors &Colors);

  // "BF_Calculate": the column names into the labels, CalcContourPlot and DrawColorScale.
  void SButExecuteClick();
  void CalcContourPlot();
  void DrawColorScale();
  // The data points removed and, when the box is ticked, drawn again.
  void ShowDataPoints();
  // Column k (1..3) becomes Col; the plot waits for "BF_Calculate".
  void SetAxisColumn(int k, int Col);
  // The colour file commands; the file choosers can be replaced (tests): empty is cancelled.
  void SaveUserColors();
  void LoadUserColors();
  std::function<QString(bool Save)> OnChooseColorFile;
  void BroadcastReceived(int ChangeBits, int NewData) override;

  TDEridi *RCCPlot = nullptr, *RCColCode = nullptr;
  TNumIO2 *NIONumNb = nullptr, *NIOSmooth = nullptr, *NIOResol = nullptr;
  QRadioButton *RBGaussian = nullptr, *RBAverage = nullptr, *RBMedian = nullptr;
  QRadioButton *RBMinMax = nullptr, *RBInterquartile = nullptr;
  QCheckBox *CBoxShowData = nullptr;
  TColSel *CSLow = nullptr, *CSMid = nullptr, *CSHigh = nullptr;
  std::array<QLabel *, 3> NLCoord{};  // NLXCoord, NLYCoord, NLZCoord
  QToolButton *SButExecute = nullptr, *SButHelp = nullptr, *OOButMDI = nullptr;

 protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  bool eventFilter(QObject *Watched, QEvent *Event) override;

 private:
  QWidget *BuildControlPanel();
  QWidget *BuildColorPanel();
  void PaintCells();
  void PrepareProgressBar();
  void FillProgressBar(int Columns);
  void ShowCoords(double X, double Y);
  void ChooseAxis(int k);
  void ShowAxisLabels(double X = 0, double Y = 0, double Z = 0);
  TContourOptions Options() const;
  // One gridding run and its cells; false (after the message) without data.
  bool ContourPass();

  TContourResult FResult;
  double FBarLow = 0, FBarHigh = 1;
  int FBarColumns = 0;
  TGriddingRuns FRuns{this};
};
