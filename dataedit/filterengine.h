// The time-invariant filters of the data matrix: the coefficient table of each filter kind and
// the filtering of chosen columns (or rows) of a table, the results written back into it or into
// a slot table of the matrix clipboard.
#pragma once

#include "foundation/basetypes.h"
#include "shell/commdata.h"

#include <QString>

#include <functional>
#include <span>

class TDataTable;

// Length limits: 1..MaxFilterLength for FIR, IIR, averages and the median; odd
// MinPolyFilterLength..MaxPolyFilterLength for POL, 1DV and 2DV.
inline constexpr int MaxFilterLength = 100;
inline constexpr int MinPolyFilterLength = 5;
inline constexpr int MaxPolyFilterLength = 25;

// POL, 1DV and 2DV: the kinds whose tables exist only for odd lengths 5..25.
bool IsPolynomialFilter(TLZIFilterMode Mode);
// The kind's code in result names: "FIR", "IIR", "MA", "WA", "MD", "POL", "1DV", "2DV".
QString FilterKindCode(TLZIFilterMode Mode);
// "F-" + code + length + " (" + source name + ")", e.g. "F-MA11 (Temp)".
QString FilteredSeriesName(TLZIFilterMode Mode, int FiltLeng, const QString &SourceName);

// The published integer numerators of a POL or 2DV window (offsets -m..m) and their common norm,
// reduced; false for another kind or a length outside the odd values 5..25.
bool PolynomialFilterTable(TLZIFilterMode Mode, int FiltLeng, TIntArray &Numerators, int &Norm);

// Coeffs becomes 2 columns x FiltLeng rows (kept cells stay); every b (column 2) is 0 unless the
// kind is IIR; column 1 is filled for MA, WA, POL, 1DV and 2DV and left alone for FIR, IIR and
// the median. The caller keeps to the length limits.
void SetFilterCoeffs(TLZIFilterMode FiltMode, int FiltLeng, TDataTable &Coeffs);

// One filter run. ColNotRow: each listed column is filtered along its rows First..Last, else
// each listed row along its columns. OverWriteMode 0 replaces the source, 1 appends one column
// (row) per entry to the table, 2 writes entry p into column (row) p of the slot table.
struct TFilterJob {
  TLZIFilterMode Filter = fltMavg;
  bool ColNotRow = true;
  TIntArray VarList;
  int First = 1;
  int Last = 1;
  int OverWriteMode = 0;
  bool EmptyMargins = true;
};

// Told after every series written (Done of Total); answering false stops the run there (the
// series written so far stay).
using TFilterProgress = std::function<bool(int Done, int Total)>;

// Filters Data by Job with the coefficient table Coeffs (its row count is the length; its cell
// states are not consulted); ClipBdMat is the slot table of mode 2. An output whose window
// touches an empty cell is an empty cell; with the feedback of an IIR filter so is every later
// output that reads it. GapOutputs (when given) receives the number of such outputs between the
// margins. Series are computed on
// Threads worker threads (0: one per core) and written in order. Gives the number of series
// written. No announcement beyond the tables' own; the caller broadcasts. The caller keeps
// First <= Last inside the series, a non-empty list and the length limits.
int PerformFiltering(const TFilterJob &Job, TDataTable &Data, TDataTable *ClipBdMat,
                     const TDataTable &Coeffs, const TFilterProgress &Progress = {},
                     int Threads = 0, int *GapOutputs = nullptr);

// False when the margins marked empty (the half window of a filter of length FiltLeng at both
// ends) cover the whole range First..Last: the filter would leave no value there.
bool FilterLeavesOutput(int FiltLeng, int First, int Last);

// The filter on one series: X holds positions 1..n as X[0..n-1] (positions beyond read 0), NaN
// for an empty cell; Y (resized to n, zeros outside First..Last) receives the outputs
// First..Last, NaN where the window reads a NaN. A and B are the coefficient columns (length
// L); B is ignored for the median.
void FilterSeries(TLZIFilterMode Mode, const TDoubleArray &A, const TDoubleArray &B,
                  std::span<const double> X, int First, int Last, TDoubleArray &Y);
