// The counting behind the distribution displays of a plot window: histogram bins per class,
// the Pareto table of a nominal column, the cumulative frequency and the normal probability
// plot, over a block of the data matrix or over its marked cells.
#pragma once

#include "foundation/basetypes.h"
#include "matrix/intmatrix.h"

#include <array>
#include <cmath>
#include <optional>
#include <vector>

class TDataTable;
class TPlotParams;

inline constexpr int HistoBinSlots = 1002;  // bins 0..1001
inline constexpr int HistoClasses = 128;    // class numbers 0..127
inline constexpr int MaxHistoBin = 1001;    // the highest last-bin index
inline constexpr int ParetoRows = 256;
inline constexpr int CumuFqRawValues = 1001;
// The mark bits the distribution displays count in marked mode (mark A or B).
inline constexpr uint8_t MarkedDataMask = 0xC0;

// A block of the data matrix: first and last column and row.
struct TPlotBlock {
  int LowX = 1, LowY = 1, HighX = 1, HighY = 1;
};

// Each bound limited to the matrix (at least 1), then ordered.
TPlotBlock NormalizedBlock(const TPlotBlock &Block, const TDataTable &Table);

// A range the computation asks for on layer 1 (margin as a fraction of the extent).
struct TZoomRequest {
  double XLo = 0, YLo = 0, XHi = 0, YHi = 0, Margin = 0;
};

// The results of the last computation; the fields are those of the plot window.
class THistoData {
 public:
  THistoData();

  int NData = 0;
  int ParetoState = 0;
  int ParetoColumn = 0;
  // The sorted raw values of the cumulative frequency (1001 slots, the first NData used).
  std::vector<double> CumuFq;
  // Counts per bin 0..1001 and class 0..127 (also the 1002 fine bins, class 0).
  std::vector<std::array<int, HistoClasses>> Histo;
  // Row k: column 1 the count, column 2 the ordinal value (k - 1 before sorting).
  TIntMatrix ParetoHist;
  bool HistoOFL = false, HistoUFL = false;
  int HistoMax = 0;
  double HistoMean = 0, HistoVari = 0;
  // The deviation from scaled values: finite where HistoVari overflows (values near 1e300).
  double HistoStdDev = 0;
  double BinWidth = 1, LeftHist = 0;
  int NumBins = 0;
  // What the histogram and cumulative frequency ask of the plot range (through the window's
  // auto zoom), and the two layers the Pareto chart sets whatever the auto zoom.
  std::optional<TZoomRequest> Zoom;
  std::optional<TZoomRequest> ParetoLayer1, ParetoLayer2;

  // The count of bin b summed over the classes; 0 outside 0..1001.
  int HistoBinCount(int b) const;
  void ClearHisto();
  // Row k back to (0, k - 1).
  void ResetPareto();
};

// Histogram bins by the parameters' bin mode. The bin count is limited to 1001 (the width
// follows the limited count), a fixed bin count below 1 counts as 1, class numbers above 127
// count in class 127, and only cells holding numbers are counted.
void CalcHistogram(const TDataTable &Table, const TPlotParams &Params, TPlotBlock Block,
                   bool PlotMarkedData, THistoData &Out);
// Counts per ordinal value of a nominal column, sorted by count (descending); ParetoState tells
// why nothing was counted.
void CalcParetoHisto(const TDataTable &Table, const TPlotParams &Params, TPlotBlock Block,
                     bool PlotMarkedData, THistoData &Out);
// Up to 1001 sorted values, and 1002 fine bins for more.
void CalcCumuFq(const TDataTable &Table, const TPlotParams &Params, TPlotBlock Block,
                bool PlotMarkedData, THistoData &Out);

// One value of a normal probability plot with the cell it came from.
struct TNProbPoint {
  double Value = 0;
  double Z = 0;  // the standard normal quantile of (i - 0.5) / n
  int Col = 0, Row = 0;
};

struct TNProbResult {
  std::vector<TNProbPoint> Points;  // sorted by value
  double Mean = 0, StdDev = 0;
  double Lowest = 0, Highest = 0;
  // The least-squares line z = Slope * x + Intercept and its r²; FitValid false (the quality
  // 0) for at most 2 points or when the values or positions do not vary.
  bool FitValid = false;
  double Slope = 0, Intercept = 0, FitQuality = 0;
};

// The cells of the block that hold numbers (with marked mode only those with mark A or B),
// visited column by column.
TNProbResult CalcNProbPlot(const TDataTable &Table, const TPlotBlock &Block, bool PlotMarkedData);

// The half height of the normal probability plot's range: z((n - 0.5) / n) + 0.5.
double NProbRangeHalfHeight(int n);

// x rounded to the nearest integer, halves to the even neighbour.
inline int Rnd(double x) {
  return int(std::nearbyint(x));
}
