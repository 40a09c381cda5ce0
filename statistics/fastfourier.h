// TFastFourier: radix-2 FFT of a complex vector with weighting windows and spectrum readers.
#pragma once

#include "foundation/basetypes.h"
#include "foundation/errors.h"

#include <QObject>

class EQKTFourierError : public EQKTError {
  using EQKTError::EQKTError;
};

enum TFastFourierWgtWin : int {
  fwRectangle,
  fwTriangle,
  fwCos2,
  fwGauss,
  fwHamming,
  fwBlackman,
  fwBlkmHarris,
  fwBlkmNuttall,
  fwTukey,
  fwUserDef
};

class TFastFourier : public QObject {
  Q_OBJECT

 public:
  // 256 zero values, rectangle window, user window all 1.0.
  explicit TFastFourier(QObject *owner = nullptr);

  int SpectrumSize() const { return FNumData; }
  // A power of two from 1 to 2^23, else EQKTFourierError. Data and user window become 0.
  void SetSpectrumSize(int value);
  TFastFourierWgtWin WeightingWindow() const { return FWgtWin; }
  void SetWeightingWindow(TFastFourierWgtWin value) { FWgtWin = value; }
  double TukeyAlpha() const { return FTukAlpha; }
  // Clamped to 0..1.
  void SetTukeyAlpha(double value);

  // Positions 1..N; outside: reads 0, writes ignored.
  double RealSpec(int ix) const;
  double ImagSpec(int ix) const;
  void SetRealSpec(int ix, double value);
  void SetImagSpec(int ix, double value);
  double WgtFunction(int ix) const;
  void SetWgtFunction(int ix, double value);

  void Clear();
  void ClearReal();
  void ClearImag();

  // Applies the window, then X_k = sum x_n e^{+2 pi i kn/N}, unscaled, in place.
  void Transform();
  // The backward transform divided by N; no window.
  void InverseTransform();

  // Lines 0..N/2; other lines give 0.
  double PowerSpec(int ix) const;
  double Magnitude(int ix) const;
  double FourSerCosCoeff(int n) const;
  double FourSerSinCoeff(int n) const;
  // Four-quadrant angle of X_k in (-pi, pi].
  double Phase(int ix) const;

  double FreqOfLine(int ix, double SampleTime) const;
  int LineOfFreq(double f, double SampleTime) const;
  // The RMS of the lines FirstIx..LastIx (clamped to 0..N/2, ordered), every point of the
  // transform counted once: over all lines it is the RMS of the transformed signal.
  double RMS(int FirstIx, int LastIx) const;

  double RealMax();
  double ImagMax();
  double RealMin();
  double ImagMin();
  double PowerMax();
  double MagniMax();

 private:
  double Re(int k) const { return FData[2 * size_t(k)]; }
  double Im(int k) const { return FData[2 * size_t(k) + 1]; }
  // |X_k|^2 + |X_{N-k}|^2 and the magnitude sum of lines k and N - k, for 1 <= k <= N/2.
  double PairPower(int k) const;
  double PairMagnitude(int k) const;
  bool ValidLine(int k) const { return k >= 0 && k <= FNumData / 2; }
  double WindowAt(int i) const;
  void ApplyWindow();
  void FourierPass(int sign);
  void UpdateExtremes();

  int FNumData = 0;
  TFastFourierWgtWin FWgtWin = fwRectangle;
  bool MaxValuesValid = false;
  double FMaxReal = 0, FMaxImag = 0, FMinReal = 0, FMinImag = 0, FMaxPower = 0, FMaxMagni = 0;
  double FTukAlpha = 0;
  TDoubleArray FUserWgt;
  TDoubleArray FData;
};
