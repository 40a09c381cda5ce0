// The data side of the dendrogram without a window: the objects' table, the cluster tree built
// from it, class numbers and colours of the nodes, cutting the tree and the merge report.
#pragma once

#include "datatable/datatable.h"
#include "foundation/basetypes.h"
#include "matrix/intmatrix.h"
#include "matrix/intvector.h"
#include "matrix/vector.h"
#include "statistics/clustering.h"

#include <array>

class TDendrogramData {
 public:
  TDendrogramData();
  virtual ~TDendrogramData();
  TDendrogramData(const TDendrogramData &) = delete;
  TDendrogramData &operator=(const TDendrogramData &) = delete;

  // The objects are its rows; every change of its content clusters them again.
  TDataTable *Data = nullptr;

  // Row k: first member, second member, new node n + k.
  const TIntMatrix &ClustResult() const { return FClustResult; }
  // Element k: the distance of merge k.
  const TVector &ClustDist() const { return FClustDist; }
  // Node i's place along the object axis: leaves 1..n, clusters the mean of their members.
  const TVector &DendroCoord() const { return FDendroCoord; }
  // Node i's class: an object's row attribute, a cluster's common class or -1.
  int ClassOfNode(int node) const { return FClassnum.Elem(node); }

  TDistMode DistMeasure() const { return FDistMeasure; }
  void SetDistMeasure(TDistMode value);
  TClusterMethod ClusterMethod() const { return FClusterMethod; }
  void SetClusterMethod(TClusterMethod value);
  // Clamped to 0.5..1; reclusters only for the flexible strategy.
  double FlexAlpha() const { return FFlexAlpha; }
  void SetFlexAlpha(double value);
  bool SuppressClustAnal() const { return FSuppressClustAnal; }
  // Switching it off clusters once.
  void SetSuppressClustAnal(bool value);
  bool IsProcessing() const { return FIsProcessing; }

  // Classes 0..255; other indexes are clamped.
  TColor GetClassColor(int cl) const;
  void SetClassColor(int cl, TColor color);

  // Clusters the rows: on a worker on a copy of the values, this call waiting and relaying the
  // progress; with dmUserDef in this thread, the table's matrix being OnCalcDistance's sender.
  // A call while a run is under way runs once more after it.
  void DoClusterAnalysis();
  // Cuts the tree at Threshold and writes the classes 1..m as the rows' attributes; true when
  // more than 255 classes were needed. A threshold not below the root's height gives class 1.
  bool CalcClasses(double Threshold);
  // Every object below node ClustIx (1..2n-2) gets the class ClassNr (clamped to 0..255).
  void SetClassSubTree(int ClustIx, int ClassNr);
  void RetrieveClusterClasses();
  // The object whose leaf position is nearest to ObjCoord (1..n); 0 outside.
  int FindObject(int ObjCoord) const;
  // The merge steps as text, through a temporary file; EQKTFileSysError when it cannot be
  // written (the old file stays).
  void StoreProtocol(const QString &FName) const;

  TNotifyEvent OnDendroBegin;
  TNotifyEvent OnDendroDone;
  TOnPercentDoneEvent OnProgress;
  TOnCalcDistanceEvent OnCalcDistance;

 protected:
  // The tree or its classes changed.
  virtual void TreeChanged() {}
  // The Sender of the events.
  virtual QObject *DendroSender() const { return nullptr; }

 private:
  int NrOfObjects() const { return Data->NrOfRows(); }
  void Relay(double Percent) const;
  void RunClustering();
  void ClassifyRows(const TIntVector &cls) const;
  void CloseClassGaps();

  TIntMatrix FClustResult;
  TVector FClustDist;
  TVector FDendroCoord;
  TIntVector FClassnum;
  std::array<TColor, 256> FClassColors{};
  TDistMode FDistMeasure = dmEuclid;
  TClusterMethod FClusterMethod = cmWard;
  double FFlexAlpha = 0.5;
  bool FSuppressClustAnal = true;
  bool FIsProcessing = false;
  bool FRunPending = false;
};
