// The surface grid, its warning and the colour-input range.
#include "exploration/surfacecalc.h"

#include <algorithm>
#include <cmath>

// Computes the surface grid and the rules for showing it. CalcSurfaceGrid spans nodes over the
// sample's x and y extremes, has GridEstimates fill the grid and then compares the estimates with
// the data's z range.
int SurfaceEstimatorMode(TSurfaceInterpol Interpol) {
  return Interpol == siBiquadratic ? 4 : 0;
}

TDoubleArray SurfaceNodes(double Low, double High, int Res) {
  // At least two nodes keep the divisor Res - 1 from being zero. From 0 to 10 with 5 nodes the
  // result is 0, 2.5, 5, 7.5, 10.
  Res = std::max(Res, 2);
  TDoubleArray nodes(Res);
  for (int i = 0; i < Res; ++i) nodes[i] = Low + (High - Low) * i / (Res - 1);
  return nodes;
}

bool CalcSurfaceGrid(const TXYZSample &Sample, const TSurfaceOptions &Options,
                     TSurfaceResult &Result, const std::function<bool(int Done)> &Progress) {
  // Clears an earlier grid first, so a stopped run leaves Valid and Warning false.
  Result = TSurfaceResult{};
  Result.Sample = Sample;
  const TXYZSample &s = Result.Sample;
  if (s.Rows() < 1) return false;
  if (!GridEstimates(s, SurfaceNodes(s.XMin, s.XMax, Options.Resolution),
                     SurfaceNodes(s.YMin, s.YMax, Options.Resolution), Options.NumNb,
                     SurfaceEstimatorMode(Options.Interpol), Options.Smoothing, Result.Grid,
                     Progress))
    return false;
  Result.Valid = true;
  Result.Warning =
      SurfaceOvershoots(Result.Grid.MinEstimate, Result.Grid.MaxEstimate, s.ZMin, s.ZMax);
  return true;
}

bool SurfaceOvershoots(double MinEstimate, double MaxEstimate, double ZMin, double ZMax) {
  const double span = std::fabs(ZMin - ZMax);
  // For z from 0 to 10 the limits are -10 and 20; an estimate exactly on a limit does not warn.
  return MinEstimate < ZMin - span || MaxEstimate > ZMax + span;
}

void ColorInputRange(double ZMin, double ZMax, double &Low, double &High) {
  const double half = ZMax == ZMin ? 0.5 : std::fabs(ZMax - ZMin) / 2;
  Low = ZMin - half;
  High = ZMax + half;
}

TFarCells FarCellLook(TFarCells Mode, double Dist, double Limit) {
  return Dist > Limit ? Mode : fcIgnore;
}
