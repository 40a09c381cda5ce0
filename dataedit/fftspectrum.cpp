// The spectrum of a column segment and its band filter.
#include "dataedit/fftspectrum.h"

#include "datatable/datatable.h"
#include "foundation/formatting.h"
#include "statistics/fastfourier.h"

#include <algorithm>

// Takes a column segment into a Fourier transform and brings a band-filtered signal back to the
// table. LoadSegment only fills the input; the caller runs the forward transform before spectrum
// values are read or a band is filtered. BandOfCrossHairs turns two frequencies into lines,
// BandFilteredSignal inverts a copy holding just those lines, and FilteredRows aligns the result
// with the table rows for StoreFilteredSignal.
int DefaultSpectrumSize(int NRows) {
  // Doubles while the result stays below NRows: 1000 rows give 512, 1024 rows also 512, and the
  // end is 32768. Up to 16 rows the answer is 8.
  int n = 8;
  while (n * 2 < NRows && n * 2 <= 32768) n *= 2;
  return n;
}

// The spectrum size must be set beforehand, as it decides how many rows are read. Rows outside the
// table enter as zeros, so First may be below 1.
void LoadSegment(TFastFourier &Fourier, const TDataTable &Data, int Col, int First,
                 TDoubleArray *Signal) {
  const int N = Fourier.SpectrumSize();
  Fourier.Clear();
  if (Signal) Signal->assign(N, 0.0);
  for (int i = 1; i <= N; ++i) {
    const int r = First - 1 + i;
    const double x = r >= 1 && r <= Data.NrOfRows() ? Data.Elem(Col, r) : 0.0;
    Fourier.SetRealSpec(i, x);
    if (Signal) (*Signal)[i - 1] = x;
  }
}

double SpectrumValue(const TFastFourier &Fourier, TSpectrumKind Kind, int k) {
  switch (Kind) {
    case skMagnitude:
      return Fourier.Magnitude(k);
    case skPower:
      return Fourier.PowerSpec(k);
    case skPhase:
      return Fourier.Phase(k);
    case skCosine:
      return Fourier.FourSerCosCoeff(k);
    case skSine:
      return Fourier.FourSerSinCoeff(k);
    case skReal:
      // Line k lies at point k + 1, since the points are 1-based and the lines start at 0.
      return Fourier.RealSpec(k + 1);
    case skImag:
      return Fourier.ImagSpec(k + 1);
  }
  return 0;
}

TSpectralBand BandOfCrossHairs(const TFastFourier &Fourier, double x1, double x2) {
  TSpectralBand band;
  band.Left = std::max(0.0, std::min(x1, x2));
  band.Right = std::min(0.5, std::max(x1, x2));
  band.A = Fourier.LineOfFreq(band.Left, 1);
  band.B = Fourier.LineOfFreq(band.Right, 1);
  if (band.A > band.B) std::swap(band.A, band.B);
  return band;
}

std::vector<uint8_t> MakeBandMask(int N, int A, int B) {
  A = std::max(A, 1);
  B = std::max(B, 1);
  if (A > B) std::swap(A, B);
  std::vector<uint8_t> mask(std::max(0, N / 2), 0);
  for (int m = 0; m < static_cast<int>(mask.size()); ++m) mask[m] = m + 1 >= A && m + 1 <= B;
  return mask;
}

TDoubleArray BandFilteredSignal(const TFastFourier &Fourier, const TSpectralBand &Band) {
  const int N = Fourier.SpectrumSize();
  TFastFourier pass;
  pass.SetSpectrumSize(N);
  pass.Clear();
  auto keep = [&](int point) {
    pass.SetRealSpec(point, Fourier.RealSpec(point));
    pass.SetImagSpec(point, Fourier.ImagSpec(point));
  };
  const std::vector<uint8_t> mask = MakeBandMask(N, Band.A, Band.B);
  for (int k = 1; k < N / 2; ++k) {
    if (!mask[k - 1]) continue;
    keep(k + 1);
    keep(N - k + 1);
  }
  // The constant part and the line at frequency 0.5 have no mirror and are left out of the loop;
  // the band's edges decide on them.
  if (Band.Left <= 0) keep(1);
  if (Band.Right >= 0.5 && N >= 2) keep(N / 2 + 1);
  pass.InverseTransform();
  TDoubleArray y(N);
  for (int i = 1; i <= N; ++i) y[i - 1] = pass.RealSpec(i);
  return y;
}

TDoubleArray FilteredRows(const TDoubleArray &Filtered, int First, int NRows) {
  const int N = static_cast<int>(Filtered.size());
  // The result is indexed by table row, with zeros outside the segment: with First = 5,
  // Filtered[0] goes to rows[4].
  TDoubleArray rows(std::max(NRows, N), 0.0);
  for (int i = 1; i <= N; ++i) {
    const int r = First - 1 + i;
    if (r >= 1 && r <= NRows) rows[r - 1] = Filtered[i - 1];
  }
  return rows;
}

// Mode 0 overwrites the segment in its own column, 1 appends a column to Data, and other values
// fill Slot, or do nothing when it is null. Rows must hold a value for each row of Data.
void StoreFilteredSignal(const TDoubleArray &Rows, int Mode, int Col, int First, int N,
                         TDataTable &Data, TDataTable *Slot) {
  const int nr = Data.NrOfRows();
  if (nr < 1) return;
  if (Mode == 0) {
    // With First = 5, N = 8 and 10 rows, rows 5 to 10 are written from array indices 4 to 9.
    const int lo = std::max(First, 1), hi = std::min(First + N - 1, nr);
    if (lo <= hi) Data.CopyDataFromArray(Rows, lo - 1, hi - 1, Col, lo, true);
    return;
  }
  TDataTable *target = &Data;
  int col = Data.NrOfColumns() + 1;
  if (Mode == 1) {
    Data.Resize(col, nr);
  } else {
    if (!Slot) return;
    target = Slot;
    col = 1;
    TTableUpdate once(*Slot);
    Slot->Resize(1, nr);
    Slot->Clear();
    for (int r = 1; r <= nr; ++r) Slot->SetRowName(r, Data.RowName(r));
  }
  target->CopyDataFromArray(Rows, 0, nr - 1, col, 1, true);
  // The filtered signal exists only in the segment's rows.
  const int lo = std::max(First, 1), hi = std::min(First + N - 1, nr);
  // The cells around the segment hold just the fill zeros. With First = 5, N = 8 and 20 rows, rows
  // 1 to 4 and 13 to 20 are marked.
  if (lo > 1) target->SetCellStates(col, 1, col, lo - 1, csEmpty, loOR);
  if (hi < nr) target->SetCellStates(col, hi + 1, col, nr, csEmpty, loOR);
}

QStringList SpectrumTableLines(const TFastFourier &Fourier) {
  const int N = Fourier.SpectrumSize();
  QStringList lines;
  lines << QStringLiteral(
      "        Freq     RealSpec     ImagSpec     CosCoeff     SinCoeff       Power     "
      "Magnitude     Phase");
  for (int k = 0; k <= N; ++k) {
    const double f = k <= N / 2 ? double(k) / N : 0.0;
    const auto value = [](double v) { return u' ' + strffShowing(v, 12, 4); };
    // Six decimals tell the lines of a spectrum up to 1024 apart by four digits.
    lines << strff(k, 4, 0) + u' ' + strffShowing(f, 8, 6) + value(Fourier.RealSpec(k + 1)) +
                 value(Fourier.ImagSpec(k + 1)) + value(Fourier.FourSerCosCoeff(k)) +
                 value(Fourier.FourSerSinCoeff(k)) + value(Fourier.PowerSpec(k)) +
                 value(Fourier.Magnitude(k)) + u' ' + strffShowing(Fourier.Phase(k), 10, 4);
  }
  lines << QString();
  return lines;
}
