// Convolution kernels, sinc filters, moving kernel filter, derivatives and signal generators.
#include "statistics/filters.h"

#include "matrix/vector.h"
#include "statistics/errors.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Filters and generates sampled data in three separate groups of functions. Image data goes
// through KernelConvolve, which the compass and Kirsch functions call with a kernel from the
// tables here; it sums the interior directly and leaves the border to ClampedSum. The sinc kernels
// build on each other: high-pass inverts low-pass, band-stop adds the two, and band-pass inverts
// band-stop. The two derivatives share DerivRange for checking and WriteDerivative for output, and
// differ in the weights they pass in. The generators at the end fill an array that the caller has
// already sized.
const double CompassKernels[8][3][3] = {
    {{-1, -1, -1}, {1, -2, 1}, {1, 1, 1}}, {{1, -1, -1}, {1, -2, -1}, {1, 1, 1}},
    {{1, 1, -1}, {1, -2, -1}, {1, 1, -1}}, {{1, 1, 1}, {1, -2, -1}, {1, -1, -1}},
    {{1, 1, 1}, {1, -2, 1}, {-1, -1, -1}}, {{1, 1, 1}, {-1, -2, 1}, {-1, -1, 1}},
    {{-1, 1, 1}, {-1, -2, 1}, {-1, 1, 1}}, {{-1, -1, 1}, {-1, -2, 1}, {1, 1, 1}}};
// Each kernel holds three 5s and five -3s, 15 - 15 = 0, so flat data gives 0; an edited kernel
// must keep that sum. With the first index as the row, the 5s move clockwise from the bottom row
// (kernel 0) over the left column (2) and the top row (4) to the right column (6).
const double KirschKernels[8][3][3] = {
    {{-3, -3, -3}, {-3, 0, -3}, {5, 5, 5}}, {{-3, -3, -3}, {5, 0, -3}, {5, 5, -3}},
    {{5, -3, -3}, {5, 0, -3}, {5, -3, -3}}, {{5, 5, -3}, {5, 0, -3}, {-3, -3, -3}},
    {{5, 5, 5}, {-3, 0, -3}, {-3, -3, -3}}, {{-3, 5, 5}, {-3, 0, 5}, {-3, -3, -3}},
    {{-3, -3, 5}, {-3, 0, 5}, {-3, -3, 5}}, {{-3, -3, -3}, {-3, 0, 5}, {-3, 5, 5}}};

// Savitzky-Golay second-derivative normalisers and coefficients c_0..c_m for m = 2..12.
struct TSecondDerivRow {
  double N;
  // Row m fills c[0] to c[m] and the places after them stay 0; 13 places fit the longest window, m
  // = 12.
  double c[13];
};
// SecondDeriv picks row m - 2, so the rows must stay in order without gaps. In each row the sum of
// c_j * j^2 over j >= 1 equals N, for m = 2 it is -1 * 1 + 2 * 4 = 7, which makes y = i^2 come out
// as exactly 2.
const TSecondDerivRow SecondDerivTable[11] = {
    {7, {-2, -1, 2}},
    {42, {-4, -3, 0, 5}},
    {462, {-20, -17, -8, 7, 28}},
    {429, {-10, -9, -6, -1, 6, 15}},
    {1001, {-14, -13, -10, -5, 2, 11, 22}},
    {6188, {-56, -53, -44, -29, -8, 19, 52, 91}},
    {3876, {-24, -23, -20, -15, -8, 1, 12, 25, 40}},
    {6783, {-30, -29, -26, -21, -14, -5, 6, 19, 34, 51}},
    {33649, {-110, -107, -98, -83, -62, -35, -2, 37, 82, 133, 190}},
    {17710, {-44, -43, -40, -35, -28, -19, -8, 5, 20, 37, 56, 77}},
    {26910, {-52, -51, -48, -43, -36, -27, -16, -3, 12, 29, 48, 69, 92}}};

TDouble2DArray KernelOf(const double (&k)[3][3]) {
  TDouble2DArray kernel(3, TDoubleArray(3));
  for (int p = 0; p < 3; ++p)
    for (int i = 0; i < 3; ++i) kernel[p][i] = k[p][i];
  return kernel;
}

// A later check overwrites the code of an earlier one: two rows of three values are not square
// (-1), even (-2) and below 3 (-3), and the caller gets -3.
int KernelCheck(const TDouble2DArray &Kernel) {
  const int k = static_cast<int>(Kernel.size());
  int code = 0;
  for (const TDoubleArray &row : Kernel)
    if (static_cast<int>(row.size()) != k) code = -1;
  if (k % 2 == 0) code = -2;
  if (k < 3) code = -3;
  return code;
}

// The kernel sum at (u, w) with the data indices clamped into the array.
double ClampedSum(const TDouble2DArray &K, const TDouble2DArray &In, int u, int w) {
  const int k = static_cast<int>(K.size()), h = k / 2;
  const int n1 = static_cast<int>(In.size()), n2 = static_cast<int>(In[0].size());
  double sum = 0;
  for (int p = 0; p < k; ++p) {
    // A kernel row that hangs over the edge reads the nearest data row: with k = 3 and u = 0, p =
    // 0 asks for row -1 and gets row 0.
    const TDoubleArray &row = In[std::clamp(u - h + p, 0, n1 - 1)];
    for (int i = 0; i < k; ++i) sum += row[std::clamp(w - h + i, 0, n2 - 1)] * K[p][i];
  }
  return sum;
}

// Spectral inversion: negate every tap and add 1 at the centre.
void Invert(TDoubleArray &kernel) {
  for (double &v : kernel) v = -v;
  // Index size / 2 is the tap on which CalcSincLPKernel centres its sinc, index 2 of 5 taps. A
  // kernel with sum 1 gets the sum -1 + 1 = 0, so a constant signal is removed.
  if (!kernel.empty()) kernel[kernel.size() / 2] += 1;
}

// A checked range: first <= last are positions counted from 1, N is the number of points in it,
// and m is the half width of the window of 2m + 1 points.
struct TDerivRange {
  int first, last, N, m;
};

// Checks and orders the range of a derivative; raises with the routine's messages.
TDerivRange DerivRange(const char *routine, const char *rangeWord, const TVector *SourceVec,
                       int first, int last, int L, const TVector *DestVec) {
  const QString name = QString::fromLatin1(routine);
  if (SourceVec == nullptr || DestVec == nullptr)
    throw EQKTMath2Error(name + QStringLiteral(": either SourceVec or DestVec is undefined"));
  const int n = SourceVec->NrOfElem();
  first = std::clamp(first, 1, n);
  last = std::clamp(last, 1, n);
  if (first > last) std::swap(first, last);
  // The range must hold at least L + 1 points: with L = 5, positions 1..6 pass and 1..5 raise.
  // WriteDerivative therefore has at least two window centres.
  if (last - first < L)
    throw EQKTMath2Error(name +
                         QStringLiteral(": specified range for %1 is smaller than the length "
                                        "of the polynomial")
                             .arg(QString::fromLatin1(rangeWord)));
  // These limits give m = 2..12, exactly the rows of SecondDerivTable, so widening them needs more
  // rows there.
  if (L < 5 || L > 25)
    throw EQKTMath2Error(name + QStringLiteral(": length of polynomial is out of range"));
  if (L % 2 == 0) throw EQKTMath2Error(name + QStringLiteral(": length of polynomial must be odd"));
  return {first, last, last - first + 1, L / 2};
}

// Writes the derivative d(i) of positions first+m..last-m to DestVec from element m+1 and repeats
// the outermost values into the m elements at each end.
template <class F>
void WriteDerivative(const TDerivRange &r, TVector *DestVec, F derivative) {
  const int size = DestVec->NrOfElem();
  double *dest = DestVec->Values();
  // DestVec keeps its size, so values beyond its end are dropped here instead of being written
  // past the buffer.
  auto put = [&](int ix, double v) {
    if (ix >= 1 && ix <= size) dest[ix - 1] = v;
  };
  // For positions 11..20 and m = 2 the centres 13..18 go to elements 3..8; the loops below then
  // repeat the value of 13 in elements 1 and 2 and that of 18 in 9 and 10.
  for (int i = r.first + r.m; i <= r.last - r.m; ++i) put(i - r.first + 1, derivative(i));
  const double head = derivative(r.first + r.m), tail = derivative(r.last - r.m);
  for (int ix = 1; ix <= r.m; ++ix) put(ix, head);
  for (int ix = r.N - r.m + 1; ix <= r.N; ++ix) put(ix, tail);
  DestVec->SetIsEmpty(false);
  DestVec->Changed();
}

}  // namespace

int KernelConvolve(const TDouble2DArray &Kernel, const TDouble2DArray &InData,
                   TDouble2DArray &OutData, const TOnPercentDoneEvent &progress) {
  if (const int code = KernelCheck(Kernel)) return code;
  const int k = static_cast<int>(Kernel.size()), h = k / 2;
  const int n1 = static_cast<int>(InData.size()),
            n2 = n1 > 0 ? static_cast<int>(InData[0].size()) : 0;
  // InData and OutData must be different arrays, because the output is cleared before the input is
  // read. The width comes from the first row, so no other row may be shorter.
  OutData.assign(n1, TDoubleArray(n2, 0.0));
  if (n1 == 0 || n2 == 0) return 0;
  // The lower bound keeps the modulus below from dividing by 0: 10 x 10 data with a 3 x 3 kernel
  // gives 49 / 100 = 0.
  const int step = std::max(1, (n1 - k) * (n2 - k) / 100);
  int counter = 0;
  // Here the kernel lies wholly inside the data, so no index needs clamping. Data smaller than the
  // kernel skips this loop, and each cell is then handled as border below.
  for (int u = h; u <= n1 - h - 1; ++u)
    for (int w = h; w <= n2 - h - 1; ++w) {
      double sum = 0;
      for (int p = 0; p < k; ++p)
        for (int i = 0; i < k; ++i) sum += InData[u - h + p][w - h + i] * Kernel[p][i];
      OutData[u][w] = sum;
      if (++counter % step == 0 && progress)
        progress(nullptr, static_cast<int>(std::nearbyint(double(counter) / step)));
    }
  for (int u = 0; u < n1; ++u)
    for (int w = 0; w < n2; ++w)
      if (u < h || u >= n1 - h || w < h || w >= n2 - h)
        OutData[u][w] = ClampedSum(Kernel, InData, u, w);
  return 0;
}

int ApplyCompassKernel(int Kernel, const TDouble2DArray &InData, TDouble2DArray &OutData,
                       const TOnPercentDoneEvent &progress) {
  if (Kernel < 0 || Kernel > 7) return -1;
  return KernelConvolve(KernelOf(CompassKernels[Kernel]), InData, OutData, progress);
}

int ApplyKirschKernel(int Kernel, const TDouble2DArray &InData, TDouble2DArray &OutData,
                      const TOnPercentDoneEvent &progress) {
  if (Kernel < 0 || Kernel > 7) return -1;
  return KernelConvolve(KernelOf(KirschKernels[Kernel]), InData, OutData, progress);
}

void CalcSincLPKernel(int KLength, int Windowing, double CutOffFQ, TDoubleArray &FilterKernel) {
  const int L = std::max(0, KLength);
  FilterKernel.assign(L, 0.0);
  const double fc = std::clamp(CutOffFQ, 0.0, 0.5), twoPi = 2 * std::numbers::pi;
  // The centre tap counted from 1, tap 3 of 5. With an odd length it meets the window's peak: i =
  // 3 gives the phase pi, where both windows have the factor 1.
  const int ic = L / 2 + 1;
  double sum = 0;
  for (int i = 1; i <= L; ++i) {
    // At the centre the quotient would be 0 / 0, so its limit 2 pi fc is used.
    double v = i == ic ? twoPi * fc : std::sin(twoPi * fc * (i - ic)) / (i - ic);
    // Dividing by L + 1 keeps the phase strictly between 0 and 2 pi; at either end the Blackman
    // factor is 0.42 - 0.5 + 0.08 = 0 and would waste a tap.
    const double phase = twoPi * i / (L + 1);
    if (Windowing == 1) v *= 0.54 - 0.46 * std::cos(phase);
    if (Windowing == 2) v *= 0.42 - 0.5 * std::cos(phase) + 0.08 * std::cos(2 * phase);
    FilterKernel[i - 1] = v;
    sum += v;
  }
  // A cut-off of 0 makes all taps 0; they then stay 0, and the high-pass made from them is a
  // single 1 that passes the signal unchanged.
  if (sum != 0)
    for (double &v : FilterKernel) v /= sum;
}

void CalcSincHPKernel(int KLength, int Windowing, double CutOffFQ, TDoubleArray &FilterKernel) {
  CalcSincLPKernel(KLength, Windowing, CutOffFQ, FilterKernel);
  Invert(FilterKernel);
}

void CalcSincBSKernel(int KLength, int Windowing, double CutOffFQ1, double CutOffFQ2,
                      TDoubleArray &FilterKernel) {
  TDoubleArray high;
  // The low-pass takes the smaller cut-off and the high-pass the larger, so the caller may give
  // them in either order. The sum of the two has gain 1 + 0 = 1 at frequency 0.
  CalcSincLPKernel(KLength, Windowing, std::min(CutOffFQ1, CutOffFQ2), FilterKernel);
  CalcSincHPKernel(KLength, Windowing, std::max(CutOffFQ1, CutOffFQ2), high);
  for (size_t i = 0; i < FilterKernel.size(); ++i) FilterKernel[i] += high[i];
}

void CalcSincBPKernel(int KLength, int Windowing, double CutOffFQ1, double CutOffFQ2,
                      TDoubleArray &FilterKernel) {
  CalcSincBSKernel(KLength, Windowing, CutOffFQ1, CutOffFQ2, FilterKernel);
  Invert(FilterKernel);
}

void MovingKernelfilter(const TVector *SourceVec, int first, int last, TVector *DestVec,
                        const TVector *FilterKernel) {
  if (SourceVec == nullptr || DestVec == nullptr || FilterKernel == nullptr)
    throw EQKTMath2Error(
        QStringLiteral("MovingKernelfilter: SourceVec, DestVec and/or FilterKernel is undefined"));
  const int n = SourceVec->NrOfElem(), kLen = FilterKernel->NrOfElem();
  first = std::clamp(first, 1, n);
  last = std::clamp(last, 1, n);
  if (first > last) std::swap(first, last);
  if (last - first < kLen)
    throw EQKTMath2Error(
        QStringLiteral("MovingKernelfilter: specified range for smoothing is "
                       "smaller than the length of the kernel"));
  // The copy lets DestVec be SourceVec: the resize and the writes below would otherwise change
  // values still to be read. FilterKernel is not copied and must be a different vector from
  // DestVec.
  const TDoubleArray source(SourceVec->Values(), SourceVec->Values() + n);
  DestVec->Resize(n);
  double *dest = DestVec->Values();
  const int h = kLen / 2;
  for (int i = first; i <= last; ++i) {
    double sum = 0;
    // Tap h + 1 falls on position i. With five taps, first = 1 and i = 1, the positions -1..3 are
    // clamped to 1, 1, 1, 2, 3.
    for (int j = 1; j <= kLen; ++j)
      sum += source[std::clamp(i - h + j - 1, first, last) - 1] * FilterKernel->GetVal(j);
    dest[i - first] = sum;
  }
  DestVec->SetIsEmpty(false);
  DestVec->Changed();
}

void FirstDeriv(const TVector *SourceVec, int first, int last, int PolyLength, TVector *DestVec) {
  const TDerivRange r =
      DerivRange("FirstDeriv", "calculation", SourceVec, first, last, PolyLength, DestVec);
  // The copy lets DestVec be SourceVec, since WriteDerivative computes the two end values after it
  // has stored the others.
  const TDoubleArray y(SourceVec->Values(), SourceVec->Values() + SourceVec->NrOfElem());
  // This is the sum of j^2 over -m..m, for m = 2 it is 2 * 3 * 5 / 3 = 10. The values 1, 4, 9, 16,
  // 25 then give 60 / 10 = 6, the slope of i^2 at 3.
  const double norm = r.m * (r.m + 1) * (2 * r.m + 1) / 3.0;
  // The weights sum to 0: the values are taken about the window's centre, so that a large common
  // offset costs no digits.
  WriteDerivative(r, DestVec, [&](int i) {
    const double centre = y[i - 1];
    double sum = 0;
    for (int j = -r.m; j <= r.m; ++j) sum += j * (y[i + j - 1] - centre);
    return sum / norm;
  });
}

void SecondDeriv(const TVector *SourceVec, int first, int last, int PolyLength, TVector *DestVec) {
  const TDerivRange r =
      DerivRange("SecondDeriv", "smoothing", SourceVec, first, last, PolyLength, DestVec);
  const TDoubleArray y(SourceVec->Values(), SourceVec->Values() + SourceVec->NrOfElem());
  const TSecondDerivRow &row = SecondDerivTable[r.m - 2];
  // The weights sum to 0, as in the first derivative.
  WriteDerivative(r, DestVec, [&](int i) {
    const double centre = y[i - 1];
    double sum = 0;
    // c[0] is left out because the centre's difference from itself is 0. For 1, 4, 9, 16, 25 the
    // sum is -1 * (7 - 5) + 2 * (16 - 8) = 14, and 14 / 7 = 2.
    for (int j = 1; j <= r.m; ++j)
      sum += row.c[j] * ((y[i + j - 1] - centre) + (y[i - j - 1] - centre));
    return sum / row.N;
  });
}

int CreateGaussianPeaks(const TPeakParamsList &PeakParams, TDoubleArray &Signal) {
  if (Signal.size() <= 2) return -2;
  if (PeakParams.empty()) return -1;
  for (size_t i = 1; i <= Signal.size(); ++i) {
    double sum = 0;
    for (const TGaussPeakParams &peak : PeakParams) {
      // Width is the distance at which a peak falls to 1/e of its amplitude: position 10, width 2
      // and amplitude 3 give about 1.10 at sample 12.
      const double u = (i - peak.Position) / peak.Width;
      sum += peak.Amplitude * std::exp(-u * u);
    }
    Signal[i - 1] = sum;
  }
  return 0;
}

int CreateGaussianRBF(int PosX, int PosY, double KWidth, double Ampl, TDouble2DArray &Data) {
  if (Data.size() <= 1 || Data[0].size() < 2) return -2;
  if (KWidth <= 0) return -1;
  for (size_t i = 0; i < Data.size(); ++i)
    for (size_t j = 0; j < Data[i].size(); ++j) {
      // Adding 1.0 makes the sum a double before PosX is subtracted; in unsigned arithmetic cells
      // before the centre would wrap to huge distances.
      const double dx = i + 1.0 - PosX, dy = j + 1.0 - PosY;
      Data[i][j] = Ampl * std::exp(-(dx * dx + dy * dy) / (KWidth * KWidth));
    }
  return 0;
}

int CreateSigmoidArray(TDoubleArray &Data, double Slope, double YOffset, double Ampl, int XOffset) {
  if (Data.size() <= 2) return -1;
  // At i = XOffset the value is halfway, YOffset + Ampl / 2. The index is converted first so that
  // i - XOffset can be negative.
  for (size_t i = 1; i <= Data.size(); ++i)
    Data[i - 1] = YOffset + Ampl / (1 + std::exp(-Slope * (double(i) - XOffset)));
  return 0;
}
