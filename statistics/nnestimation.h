// The k nearest sample rows of a point and the local estimates built on them (gridding of
// scattered data for contour and surface plots).
#pragma once

#include "foundation/basetypes.h"

#include <functional>

class TMatrix;
class TVector;

// Longest neighbour list of FindNearestRows.
inline constexpr int MaxNearestRows = 100;

// A fixed-length list of the nearest candidates, ascending: a distance goes before the first
// entry not below it (so of equal distances the later candidate stands first), the last entry
// drops out, and a distance beyond every entry is not taken.
class TNearestList {
 public:
  // Length entries of object 0 at distance Empty.
  void Reset(int Length, double Empty);
  void Insert(double Dist, int Obj);
  TDoubleArray Dist;
  TIntArray Obj;
};

// The k (at most 100 and the rows of Data) rows of FirstRow..LastRow nearest to Point (Euclidean
// over Point's elements); Result (resized to 2 x k when smaller) rows 1..k get the row number
// (column 1) and the distance (column 2), nearest first; of equal distances the later row first.
void FindNearestRows(int k, const TMatrix *Data, int FirstRow, int LastRow, const TVector *Point,
                     TMatrix *Result);

// Estimate at Point from the values (one per row of Data) of its k nearest rows. Mode 0
// Gaussian-weighted mean (Smoothing scales the distances), 1 mean, 2 median, 3 linearly
// weighted mean, 4 local quadratic regression; any other mode leaves Estimate unchanged.
// MeanDist receives the mean distance of the neighbours.
void EstimateByNearestNb(const TMatrix *Data, const TVector *Values, int k, int Mode,
                         double Smoothing, const TVector *Point, double &Estimate,
                         double &MeanDist);
// EstimateByNearestNb for every row of Points (its columns the point's elements), the points
// spread over worker threads; Estimates and MeanDists (resized to the rows of Points) receive the
// values one call per point gives, whatever the number of threads (any other mode leaves the
// estimates as they were, or 0 when resized). Progress, when set, is called on the worker
// threads with the number of points done so far (each count once, not in order); its false stops
// the points not yet begun, which keep their values, and the answer is then false.
bool EstimateByNearestNbs(const TMatrix *Data, const TVector *Values, int k, int Mode,
                          double Smoothing, const TMatrix *Points, TVector *Estimates,
                          TVector *MeanDists, const std::function<bool(int Done)> &Progress = {});
