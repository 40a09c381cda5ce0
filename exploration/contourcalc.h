// The computations of the contour plot window: the grid of cells, the colour of a value, the
// colours of the colour bar and the colour file ".cpc" (three lines: low, mid and high colour,
// each a decimal colour value).
#pragma once

#include "exploration/xyzgridding.h"

#include <QString>

// Weighting of the neighbours: the modes 0, 1 and 2 of EstimateByNearestNb.
enum TContourWeighting : int { cwGaussian = 0, cwAverage = 1, cwMedian = 2 };

struct TContourOptions {
  double Resolution = 80;  // rounded; below 1 counts as 1
  double NumNb = 5;        // rounded; below 1 counts as 1
  double Smoothing = 1.5;
  TContourWeighting Weighting = cwGaussian;
  bool Interquartile = false;  // colour range median ± IQR instead of min..max of z
};

struct TContourColors {
  TColor Low = 0xFF8080, Mid = 0x80FF80, High = 0x8080FF;
};

// The cells and ranges; Valid false until the estimates were made.
struct TContourResult {
  bool Valid = false;
  TXYZSample Sample;
  int R = 1;                                        // cells per side
  double XLow = 0, XHigh = 1, YLow = 0, YHigh = 1;  // the plot's ranges
  double ColorLow = 0, ColorHigh = 1;               // the colour bar's range
  double Dx = 0, Dy = 0;                            // the grid steps
  TDoubleArray Xs, Ys;                              // the cell centres
  TGridResult Grid;
};

// The ranges, steps and centres of a contour plot of Sample (no estimates).
void ContourLayout(const TXYZSample &Sample, const TContourOptions &Options,
                   TContourResult &Result);
// The contour grid over Sample (GatherXYZSample); false (Result.Valid false) when stopped by
// Progress (node counts, grid column by grid column) or when the sample has no rows.
bool CalcContourGrid(const TXYZSample &Sample, const TContourOptions &Options,
                     TContourResult &Result, const std::function<bool(int Done)> &Progress = {});
// The channels of C1 + F (C2 - C1), rounded.
TColor BlendColors(TColor C1, TColor C2, double F);
// The colour of z, held within Low..High: from the low to the mid colour in the lower half, from
// the mid to the high colour in the upper half; an empty range gives the mid colour.
TColor ColorOfValue(double z, double Low, double High, const TContourColors &Colors);
// The colour of line K (0..499) of the colour bar.
TColor ColorBarLine(int K, const TContourColors &Colors);
inline constexpr int ColorBarLines = 500;

// Writes the colour file through a temporary file; false when it cannot be written.
bool WriteContourColors(const QString &FileName, const TContourColors &Colors);
// Reads the colour file; false (Colors unchanged) for a file that cannot be read (BadLine 0) or
// whose line BadLine (1..3) does not begin with a colour value (0..0xFFFFFF).
bool ReadContourColors(const QString &FileName, TContourColors &Colors, int &BadLine);

// The cell (1..R each way) that shows at (X, Y): of the overlapping cells the one painted last.
// False outside the painted cells.
bool ContourCellAt(const TContourResult &Result, double X, double Y, int &I, int &J);
