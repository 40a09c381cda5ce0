// TFrmRandGen, the window that fills chosen columns of the data matrix with random numbers of a
// distribution picked from a list, shaped by parameters, two-Gauss scroll bars or ten pivots
// dragged on the chart.
#pragma once

#include "dataedit/randomprofiles.h"
#include "shell/broadcast.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QScrollBar;
class QToolButton;
class TCurveFit;
class TDEridi;
class TNumIO2;
class TRandGen;

class TFrmRandGen : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrmRandGen(QWidget *parent = nullptr);
  ~TFrmRandGen() override;

  TRandGen *RandGen = nullptr;
  TRandPivots PivotPoints = DefaultRandPivots();
  bool SuppressChanges = false;

  QComboBox *CBoxDistType = nullptr;
  TNumIO2 *NIOPar1 = nullptr, *NIOPar2 = nullptr, *NIORangeFrom = nullptr, *NIORangeTo = nullptr;
  // Mean 1, std. dev. 1, mean 2, std. dev. 2, ratio.
  std::array<QScrollBar *, 5> SBars{};
  std::array<QLabel *, 5> SBarLabels{};
  QLabel *NLabMean = nullptr, *NLabStdDev = nullptr, *NLabSkew = nullptr, *NLabKurtosis = nullptr;
  TDEridi *RC1 = nullptr;
  QToolButton *SButGenerate = nullptr, *SButSavePivots = nullptr, *SButLoadPivots = nullptr,
              *SButMakePivots = nullptr;

  void CBoxDistTypeChange();
  void SBarMean1Change();
  void ShowDistri(bool IncludeSampleData);
  void Enable2Gauss(bool Enabled);
  // Fills every row of the columns with new numbers, the table standardized first; false with
  // "MSG_RANDGEN_OUTOFRANGE" shown when it has no mass.
  bool GenerateInto(const TIntArray &Cols);
  void SButGenerateClick();
  void SavePivots(const QString &FName);
  void LoadPivots(const QString &FName);
  void SButMakePivotsClick();
  // A drag with the left button to chart position (x, y); the release.
  void DragTo(double x, double y);
  void DragEnd();
  void BroadcastReceived(int ChangeBits, int NewData) override;

 protected:
  void closeEvent(QCloseEvent *event) override;

 private:
  QWidget *BuildSidePanel();
  TTwoGaussShape Shape() const;
  void SetShape(const TTwoGaussShape &S);
  // Standardizes the table; false after the message when it has no mass.
  bool StandardizeTable();
  void ShowSampleStatistics();
  TCurveFit *CFit = nullptr;
  bool FBordersReversed = false;  // the status line says so
};
