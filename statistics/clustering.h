// k-means clustering, the average-linkage reduction to radial-basis centres and agglomerative
// hierarchical clustering. Data matrices hold the objects in rows and the variables in columns.
#pragma once

#include "foundation/basetypes.h"
#include "matrix/matrix.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TIntMatrix;
class TIntVector;
class TVector;

enum TClusterMethod : int {
  cmSingleLink = 0,
  cmCompleteLink = 1,
  cmWard = 2,
  cmAvgLink = 3,
  cmFlexLink = 4,
  cmUpgma = 5
};

// Report texts of the methods, indexed by TClusterMethod.
extern const std::array<QString, 6> ClusterMethodNames;

// Called by the hierarchical clustering with the progress count and the percentage done.
using TClusterProgressProc = std::function<void(QObject *Sender, double Count, double Percent)>;

// Lloyd's k-means on all cells of Data; returns the total within-cluster sum of squares.
// Centers becomes columns x K (one centre per row), ClassMemb one cluster number per row,
// ClustSize K sizes; clusters are numbered by decreasing size. A seed > 0 seeds the program-wide
// generator and draws the start centres from the rows; a seed <= 0 starts from rows 1..K.
// Raises EQKTMath2Error when K exceeds the rows (or is below 1) and after 1000 changing passes
// (the results are stored first). Returns 0 at once when CalcAbort is set during the passes.
double kMeansClustering(const TMatrix *Data, int K, int Seed, TMatrix *Centers,
                        TIntVector *ClassMemb, TIntVector *ClustSize);
double kMeansClusteringSeeded(const TMatrix *Data, int K, int Seed, TMatrix *Centers,
                              TIntVector *ClassMemb, TIntVector *ClustSize);
// The rows (from 0) whose values start the centres: with a seed > 0 the program-wide generator is
// seeded and draws them, else rows 0..K-1.
std::vector<int> KMeansStartRows(int Rows, int K, int Seed);

struct TKMeansLayout;
// The objects of k-means runs laid out once for their passes; any number of runs, also side by
// side, read one.
class TKMeansObjects {
 public:
  explicit TKMeansObjects(const TMatrix &Data);
  ~TKMeansObjects();
  int Rows() const;
  const TKMeansLayout &Layout() const { return *FLayout; }

 private:
  std::unique_ptr<const TKMeansLayout> FLayout;
};
// kMeansClustering from the centres of StartRows (K of them, each below the rows) on Threads
// threads (0: the machine's cores; the result is the same on any number). The program-wide
// generator is not used, so runs may go on side by side.
double kMeansClusteringFrom(const TKMeansObjects &Objects, const std::vector<int> &StartRows,
                            int Threads, TMatrix *Centers, TIntVector *ClassMemb,
                            TIntVector *ClustSize);
// Seed 0; the sizes are discarded.
double kMeansClusteringFirstK(const TMatrix *Data, int K, TMatrix *Centers, TIntVector *ClassMemb);

// Expected number of k-means passes, for scaling a progress bar; at least 20.
int EstimateKMeansIterations(int Objects, int Clusters, int Variables);

// Merges the closest pair of rows FirstRow..LastRow (weighted means) until NumCenters remain;
// Centers (sized by the caller) receives them in its rows 1..NumCenters, over its own columns.
// MeanDist is the mean distance of each centre to its nearest other centre (0 for a single one).
// Data is not changed. Stops early when CalcAbort is set.
void CalcAvgLinkCenters(const TMatrix *Data, int FirstRow, int LastRow, int NumCenters,
                        TMatrix *Centers, double &MeanDist);

// Distance of the union of clusters u and v (sizes nu, nv) to cluster k (size nk) from the
// distances duk, dvk and duv (Lance-Williams); alpha is the flexible strategy's parameter.
double LanceWilliams(TClusterMethod Method, double alpha, double duk, double dvk, double duv,
                     double nu, double nv, double nk);

// Agglomerative clustering of the rows of Data with the Lance-Williams update. Merges (3 x n-1)
// gets in row s the two merged node numbers and n + step; Heights the merge
// distances; Positions (2n - 1) the horizontal place of every node in the dendrogram. Data's
// OnCalcDistance is replaced by DistEvent during the call (for dmUserDef). alpha (cmFlexLink) is
// clamped to 0.5..1. Returns 0, or -1 when aborted (outputs cleared).
int HierarchicalClustering(QObject *Sender, TMatrix *Data, TDistMode DistMode,
                           TClusterMethod Method, double alpha, TIntMatrix *Merges,
                           TVector *Heights, TVector *Positions,
                           const TClusterProgressProc &Progress,
                           const TOnCalcDistanceEvent &DistEvent);
