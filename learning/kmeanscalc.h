// What the k-means window computes: the data to cluster, one seeded run, the best of several
// random starts, and the distance table of the clusters.
#pragma once

#include "foundation/basetypes.h"

#include <functional>
#include <memory>
#include <vector>

class TDataTable;
class TMatrix;

// The chosen columns of every data row (one matrix column per variable), standardised when
// asked. Progress (percent) after each column.
std::unique_ptr<TMatrix> KMeansData(const TDataTable &Data, const std::vector<int> &Columns,
                                    bool Standardize,
                                    const std::function<void(int Percent)> &Progress = {});

// One clustering: the seed it ran with, the sum of squared distances to the centres, the
// centres (K rows of the variables), every object's cluster (1-based) and the cluster sizes.
struct TKMeansResult {
  int Seed = 0;
  double SumSq = 0;
  TDouble2DArray Centers;
  TIntArray Members, Sizes;
  // Random starts tried before the final run (Optimize only).
  int Tries = 0;
};

// A seed from the program-wide generator: |Random(1,000,000)|.
int KMeansSeed();
// The seeded routine on Data with K clusters; raises what the routine raises.
TKMeansResult KMeansRun(const TMatrix &Data, int K, int Seed);
// Repeats - 1 random starts one after another, each with KMeansSeed(); the best (smallest sum)
// is the result, kept rather than run once more (the run of its seed gives the same), so that an
// Abort, asked before every start, ends the work after the start it waited for. Without any
// start the seed drawn first is run. Progress gets i * 100 / (Repeats + 1) after start i.
TKMeansResult KMeansOptimize(const TMatrix &Data, int K, int Repeats,
                             const std::function<bool()> &Abort = {},
                             const std::function<void(int Percent)> &Progress = {});

// K x K: the diagonal the summed Euclidean distance of each cluster's objects to its centre over
// the number of all objects, elsewhere the Euclidean distance between the two centres.
TDouble2DArray KMeansDistanceTable(const TMatrix &Data, const TKMeansResult &R);
