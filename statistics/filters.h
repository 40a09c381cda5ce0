// Signal and image filters: 2-D convolution with square kernels (compass and Kirsch edge
// kernels), windowed-sinc FIR kernels, a moving kernel filter, Savitzky-Golay derivatives and
// generators of Gaussian peaks, a 2-D Gaussian radial basis function and a sigmoid.
#pragma once

#include "foundation/basetypes.h"

#include <vector>

class TVector;

// One Gaussian peak: position in samples counted from 1, width and amplitude.
struct TGaussPeakParams {
  double Position = 0;
  double Width = 1;
  double Amplitude = 0;
};
using TPeakParamsList = std::vector<TGaussPeakParams>;

// OutData := InData correlated with the square kernel of odd size k >= 3 (not flipped), the data
// repeated at its edges. -1 kernel not square, -2 even size, -3 size below 3 (the last failing
// check wins; OutData untouched then). progress gets the percentage of the interior done.
int KernelConvolve(const TDouble2DArray &Kernel, const TDouble2DArray &InData,
                   TDouble2DArray &OutData, const TOnPercentDoneEvent &progress);
// The same with compass (Kirsch) kernel number 0..7; -1 for another number.
int ApplyCompassKernel(int Kernel, const TDouble2DArray &InData, TDouble2DArray &OutData,
                       const TOnPercentDoneEvent &progress);
int ApplyKirschKernel(int Kernel, const TDouble2DArray &InData, TDouble2DArray &OutData,
                      const TOnPercentDoneEvent &progress);

// Windowed-sinc kernels of KLength taps; cut-offs are fractions of the sampling rate clamped to
// 0..0.5; Windowing 1 Hamming, 2 Blackman, else none. Low-pass kernels have unit gain at 0.
void CalcSincLPKernel(int KLength, int Windowing, double CutOffFQ, TDoubleArray &FilterKernel);
void CalcSincHPKernel(int KLength, int Windowing, double CutOffFQ, TDoubleArray &FilterKernel);
void CalcSincBSKernel(int KLength, int Windowing, double CutOffFQ1, double CutOffFQ2,
                      TDoubleArray &FilterKernel);
void CalcSincBPKernel(int KLength, int Windowing, double CutOffFQ1, double CutOffFQ2,
                      TDoubleArray &FilterKernel);

// DestVec (sized to SourceVec) elements 1.. receive SourceVec[first..last] filtered with the
// kernel, the range repeated at its ends. Raises EQKTMath2Error for a missing vector or a range
// shorter than the kernel.
void MovingKernelfilter(const TVector *SourceVec, int first, int last, TVector *DestVec,
                        const TVector *FilterKernel);
// Savitzky-Golay first and second derivatives (per sample step) over SourceVec[first..last]
// with an odd polynomial length of 5..25, written from DestVec element 1 (DestVec is not
// resized). Raise EQKTMath2Error for a missing vector, a short range or a bad length.
void FirstDeriv(const TVector *SourceVec, int first, int last, int PolyLength, TVector *DestVec);
void SecondDeriv(const TVector *SourceVec, int first, int last, int PolyLength, TVector *DestVec);

// Signal (not resized) := the sum of the peaks; -2 two or fewer elements, -1 no peak.
int CreateGaussianPeaks(const TPeakParamsList &PeakParams, TDoubleArray &Signal);
// Data[i][j] := Ampl * exp(-((i+1-PosX)^2 + (j+1-PosY)^2) / KWidth^2); -2 a dimension too small,
// -1 KWidth <= 0.
int CreateGaussianRBF(int PosX, int PosY, double KWidth, double Ampl, TDouble2DArray &Data);
// Data[i-1] := YOffset + Ampl / (1 + exp(-Slope (i - XOffset))); -1 two or fewer elements.
int CreateSigmoidArray(TDoubleArray &Data, double Slope, double YOffset, double Ampl, int XOffset);
