// The spectrum of a column segment: the segment loaded into a transform, the values of the seven
// spectrum kinds, the band filter in the frequency domain, the filtered signal written back, and
// the table of all spectral values for the report.
#pragma once

#include "foundation/basetypes.h"

#include <QStringList>

class TDataTable;
class TFastFourier;

// Ordinals of the window's spectrum-type buttons.
enum TSpectrumKind : int { skMagnitude, skPower, skPhase, skCosine, skSine, skReal, skImag };

// The spectrum size a table of NRows rows opens with: the largest power of two below NRows, at
// least 8 and at most 32768.
int DefaultSpectrumSize(int NRows);

// Clears Fourier and loads the N values of column Col from row First on (rows beyond the table
// read 0) as its real values; Signal (when given) receives them too.
void LoadSegment(TFastFourier &Fourier, const TDataTable &Data, int Col, int First,
                 TDoubleArray *Signal = nullptr);

// The value of line k (0..N/2) of the transformed Fourier for the kind; real and imaginary
// parts are those of point k + 1.
double SpectrumValue(const TFastFourier &Fourier, TSpectrumKind Kind, int k);

// The band between two crosshair positions: Left and Right clamped to 0..0.5 and ordered; A and
// B the lines of Left and Right (0 for a frequency that maps to no line), ordered.
struct TSpectralBand {
  double Left = 0, Right = 0.5;
  int A = 0, B = 0;
};
TSpectralBand BandOfCrossHairs(const TFastFourier &Fourier, double x1, double x2);

// The band mask of lines 1..N/2 (entry m stands for line m + 1): lines A..B are 1, with A and B
// raised to at least 1 and ordered.
std::vector<uint8_t> MakeBandMask(int N, int A, int B);

// The segment as only the band passes: the transformed Fourier's values of the band lines, in
// the positive and the mirrored negative half, inversely transformed; N values. Line 0 passes
// when the band starts at frequency 0, line N/2 when it ends at 0.5.
TDoubleArray BandFilteredSignal(const TFastFourier &Fourier, const TSpectralBand &Band);

// One element per row of a table of NRows rows (at least N elements), 0 but for the segment's
// rows First..First + N - 1 within the table, which hold the filtered values.
TDoubleArray FilteredRows(const TDoubleArray &Filtered, int First, int NRows);

// Writes the filtered rows back. Mode 0 overwrites column Col in the rows of the segment only
// (the rows outside keep their data); mode 1 appends a column holding every element; mode 2
// makes Slot one column of the table's rows, named like its rows, holding every element. In
// modes 1 and 2 the cells outside the segment are empty.
void StoreFilteredSignal(const TDoubleArray &Rows, int Mode, int Col, int First, int N,
                         TDataTable &Data, TDataTable *Slot);

// The report's table: the header line, one line per k = 0..N, an empty line.
QStringList SpectrumTableLines(const TFastFourier &Fourier);
