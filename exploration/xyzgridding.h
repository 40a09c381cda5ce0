// Gridding of scattered x-y-z data of the data matrix for the surface and contour plots: the rows
// that take part, their standardized positions and the nearest-neighbour estimates on a grid.
#pragma once

#include "foundation/basetypes.h"
#include "foundation/spreadsums.h"

#include <functional>

class TDataTable;

// The rows whose x, y and z cells all hold numbers: their x and y standardized by column (a column
// without spread stays as it is) and their z values; the extremes are those of the same rows.
struct TXYZSample {
  TDoubleArray X, Y, Z;                           // X and Y standardized
  double MeanX = 0, MeanY = 0, SdX = 1, SdY = 1;  // a deviation of 0 counts as 1
  TTwoPartMean CentreX, CentreY;                  // the means as X and Y were centred on
  double XMin = 0, XMax = 0, YMin = 0, YMax = 0, ZMin = 0, ZMax = 0;
  int Rows() const { return int(Z.size()); }
};

// False (Sample without rows) when a column does not exist or no row holds three numbers.
bool GatherXYZSample(const TDataTable &Table, int ColX, int ColY, int ColZ, TXYZSample &Sample);

// The estimates and the mean neighbour distances at the nodes, [i][j] for Xs[i] and Ys[j] (the
// layout of a matrix's columns), and the extremes of the estimates (1.7e38 and -1.7e38 when none
// was made).
struct TGridResult {
  TDouble2DArray Estimates, Distances;
  double MinEstimate = 1.7e38, MaxEstimate = -1.7e38;
};

// Estimates z at every node (x, y in data units) from the k nearest rows of the sample in the
// standardized plane, with the estimator Mode and Smoothing of EstimateByNearestNb. Progress gets
// the number of nodes done (on worker threads); false from it stops the work and the answer is
// false (Result then incomplete). k below 1 counts as 1.
bool GridEstimates(const TXYZSample &Sample, const TDoubleArray &Xs, const TDoubleArray &Ys, int k,
                   int Mode, double Smoothing, TGridResult &Result,
                   const std::function<bool(int Done)> &Progress = {});
