// TFrmBLManual, the baseline correction window: the baseline of one spectrum (a column or a row
// of the data matrix) previewed with the method, its parameters, the range and the pivots, then
// the same settings applied to chosen spectra, each with its own estimate, written over the
// source, appended to the data matrix or into a matrix clipboard slot.
#pragma once

#include "dataedit/baselinecorr.h"
#include "dataedit/frmsignaltools.h"
#include "shell/broadcast.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QRadioButton;
class QToolButton;
class TDEridi;
class TNTabEd;
class TNumIO2;
class TNumLab;

class TFrmBLManual : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrmBLManual(QWidget *parent = nullptr);

  int Varix = 1;
  TBLSettings Settings;
  TDoubleArray EstBL;
  bool UnderProgress = false;
  double LastMousePosX = 0, LastMousePosY = 0;
  int LastResult = 0;  // of the last estimate

  // The preview of spectrum Varix with the current settings.
  void ShowBaseline();
  // Item of the method (TBLCorrType) and of the direction (0 columns, 1 rows).
  void RGModeClick(int Item);
  void RGBLCModeClick(int Item);
  // Takes the range (positions from 1; the other end follows to keep First <= Last), spreads
  // the pivots evenly, moves markers and stripe, previews.
  void SetRange(int First, int Last);
  void SwitchSpectrum(int Delta);
  void SButDelAllPivotsClick();
  // Apply to chosen spectra; Spectra empty asks with the selection dialog.
  void SButApplyClick(std::vector<int> Spectra = {});
  TBLWriteMode WriteMode() const;
  void SetWriteMode(TBLWriteMode Mode);
  // The 1:1 view of both charts.
  void SButZoom11Click();

  void BroadcastReceived(int ChangeBits, int NewData) override;

  QRadioButton *RBMode[4] = {}, *RBBLCMode[2] = {}, *RBWrite[3] = {};
  TNumIO2 *NIOPolyOrder = nullptr, *NIOIter = nullptr, *NIOAvgNb = nullptr, *NIOStiffness = nullptr,
          *NIOAsymmetry = nullptr, *NIOSmoothness = nullptr, *NIOFirst = nullptr,
          *NIOLast = nullptr;
  QCheckBox *CBoxNegPeaks = nullptr;
  QToolButton *SButSelectFirst = nullptr, *SButSelectLast = nullptr, *SBSwitchDown = nullptr,
              *SBSwitchUp = nullptr, *SBEyeDrop = nullptr, *SButApply = nullptr,
              *SButAbort = nullptr, *SButZoomWind = nullptr, *SButPan = nullptr,
              *SButMoveCrossh = nullptr, *SButMovePivots = nullptr, *SButInsertPivot = nullptr,
              *SButDelPivot = nullptr, *SButDelAllPivots = nullptr, *SButZoom11 = nullptr,
              *OOButAutoScale = nullptr;
  QLabel *LblFirst = nullptr, *LblLast = nullptr, *LblPivots = nullptr;
  TNumLab *NLabPivots = nullptr;
  TNTabEd *NTPivots = nullptr;
  TDEridi *RCSpect = nullptr, *RCCorr = nullptr;

 protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

 private:
  QWidget *BuildSidePanel();
  QWidget *BuildCommandBar();
  void BuildCharts();
  void ConnectInputs();
  void ReadInputs();
  void RangeMarkers();
  void SpectCrossHairMove(int Which);
  void SpectMouseMove(double x, double y);
  void SpectMouseDown();
  void ShowPivots(const TDoubleArray &Spectrum);
  void SelectRangeEnd(bool First);
  void SelectSpectrum();
  void EnterMoveCrosshairs();
  bool AskSpectra(std::vector<int> &Spectra);
  bool FShown = false;
  bool FFilling = false;
  TRefusalNotice FRefusal;  // the shown spectrum's range holds an empty cell
};
