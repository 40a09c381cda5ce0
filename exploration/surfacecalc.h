// The computations of the 3D surface plot window: the grid of the surface, its warning rule, the
// range of the colour inputs and the look of grid cells far from the data.
#pragma once

#include "exploration/xyzgridding.h"

// The estimator of the surface: local quadratic regression or the Gaussian-weighted mean.
enum TSurfaceInterpol : int { siBiquadratic = 0, siWeightedAverage = 1 };
// What happens to a cell whose mean neighbour distance is beyond the limit.
enum TFarCells : int { fcIgnore = 0, fcGray = 1, fcHide = 2 };

struct TSurfaceOptions {
  int Resolution = 50;  // nodes per side, at least 2
  TSurfaceInterpol Interpol = siBiquadratic;
  int NumNb = 7;
  double Smoothing = 1;
};

// The grid and what the window shows of it; Valid false until a grid was made.
struct TSurfaceResult {
  bool Valid = false;
  TXYZSample Sample;
  TGridResult Grid;
  bool Warning = false;
};

// The estimator mode of EstimateByNearestNb: 4 for the biquadratic, 0 for the weighted average.
int SurfaceEstimatorMode(TSurfaceInterpol Interpol);
// Res nodes from Low to High in equal steps (Res below 2 counts as 2).
TDoubleArray SurfaceNodes(double Low, double High, int Res);
// The surface over Sample (GatherXYZSample), nodes from the sample's extremes; false (Result.Valid
// false) when stopped by Progress (node counts) or when the sample has no rows.
bool CalcSurfaceGrid(const TXYZSample &Sample, const TSurfaceOptions &Options,
                     TSurfaceResult &Result, const std::function<bool(int Done)> &Progress = {});
// True when an estimate leaves the data's z range by more than the range's span.
bool SurfaceOvershoots(double MinEstimate, double MaxEstimate, double ZMin, double ZMax);
// The range of the colour-scale inputs: z ± half the span, or z ± 0.5 for a constant z.
void ColorInputRange(double ZMin, double ZMax, double &Low, double &High);
// How a cell of mean neighbour distance Dist is drawn under Mode with limit Limit.
TFarCells FarCellLook(TFarCells Mode, double Dist, double Limit);
// The light grey of far cells.
inline constexpr TColor FarCellGray = 0xC0C0C0;
