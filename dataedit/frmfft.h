// TFrmFFT, the Fourier transform window: the spectrum of a segment of one column, weighted and
// shown as one of seven kinds; the band between two crosshairs gives its RMS value and the
// signal that only the band passes, which can be written back into the data matrix.
#pragma once

#include "dataedit/frmsignaltools.h"
#include "foundation/basetypes.h"
#include "shell/broadcast.h"

#include <QWidget>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QToolButton;
class TDEridi;
class TFastFourier;
class TNumIO2;
class TNumLab;

class TFrmFFT : public QWidget, public TBroadcastReceiver {
  Q_OBJECT

 public:
  explicit TFrmFFT(QWidget *parent = nullptr);
  ~TFrmFFT() override;

  int varix = 1;
  TDoubleArray FilteredData;
  std::unique_ptr<TFastFourier> FFT1;

  QToolButton *SBSwitchDown = nullptr, *SBSwitchUp = nullptr, *SBEyeDrop = nullptr;
  QComboBox *CBoxSpecSize = nullptr, *CBoxWind = nullptr;
  TNumIO2 *NIOFirstData = nullptr, *NIOTukAlpha = nullptr;
  std::array<QRadioButton *, 7> RGSpecType{};
  QCheckBox *CBoxLogY = nullptr, *CBoxAutorange = nullptr, *CBoxSpecLines = nullptr;
  TDEridi *RCSignal = nullptr, *RCFFT = nullptr, *RCFiltered = nullptr;
  TNumLab *NLabCurX = nullptr, *NLabCurY = nullptr, *NLabRMS = nullptr, *NLabLeft = nullptr,
          *NLabRight = nullptr;
  QToolButton *SBZoomWind = nullptr, *SBPan = nullptr, *SBDragCur = nullptr, *SBZoom11 = nullptr,
              *SButStretch = nullptr, *SButZoomIn = nullptr, *SbutZoomOut = nullptr;
  std::array<QRadioButton *, 3> RGWriteMode{};
  QPushButton *BButApplyFilter = nullptr;
  QToolButton *SBHelp = nullptr, *SBDetails = nullptr;

  void CalcSpectrum();
  void RCFFTCrossHairMove();
  void AdjustSpectrumRange();
  void ShowSpectrumTable();
  void BButApplyFilterClick();
  // The rectangle chosen in the weighting list, as the main window's command does; the
  // transform follows it.
  Q_INVOKABLE void SelectRectangleWindow();
  void BroadcastReceived(int ChangeBits, int NewData) override;

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  QWidget *BuildControls();
  QWidget *BuildCharts();
  void SpecTypeClick();
  void SetSpecSize(int N);
  int SegmentStart() const;
  // The segment refused for an empty cell: the charts cleared, the filter and the table off.
  void ClearForRefusal();
  bool FShown = false;
  bool FQuiet = false;
  TRefusalNotice FRefusal;  // why the current segment has no spectrum
};
