// TFrmkMeans, the k-means window: choose the variables, cluster once from a random start or take
// the best of several starts on a worker, read the cluster sizes and the distance table, and
// write the cluster numbers into the class numbers of the data set (with an undo).
#pragma once

#include "learning/kmeanscalc.h"
#include "regression/frmmodelwindow.h"

#include <atomic>
#include <memory>

class QButtonGroup;
class QLabel;
class QTableWidget;
class TMatrix;
class TNumIO;

inline constexpr const char *KMeansClass = "TFrmkMeans";

class TFrmkMeans : public TFrmModelWindow {
  Q_OBJECT

 public:
  explicit TFrmkMeans(QWidget *parent = nullptr);
  ~TFrmkMeans() override;

  void BroadcastReceived(int ChangeBits, int NewData) override;
  bool Valid() const { return FValid; }
  const TKMeansResult &Result() const { return FResult; }
  const TDouble2DArray &Distances() const { return FDistances; }

  Q_INVOKABLE void SButRecalcClick();
  Q_INVOKABLE void SButOptimizeClick();
  void SButCopyClassesClick();
  void SButOopsClick();

  TNumIO *NIONumClust = nullptr, *NIORepeats = nullptr;
  QButtonGroup *RGDataScaling = nullptr;
  QToolButton *SButOptimize = nullptr, *SButOptiAbort = nullptr, *SButCopyClasses = nullptr,
              *SButOops = nullptr;
  QLabel *NLabSSDist = nullptr;
  QTableWidget *RLClList = nullptr, *NTDist = nullptr;

 protected:
  void ResetResults() override {}
  void UpdateCalcEnabled() override;
  void RedrawCharts(bool Rescale) override { ShowClusterResults(); }
  QString HelpTopic() const override { return QStringLiteral("kmeans_clustering"); }
  // The variable list is not stored.
  void StoreChoice() override {}
  void showEvent(QShowEvent *event) override;

 private:
  // The data to cluster, its progress the first of Steps equal steps of the bar: Optimize's bar
  // then rises once through the copy and its starts.
  std::unique_ptr<TMatrix> CopyData(int Steps = 1);
  // The message naming the first empty cell of the chosen variables; false when there is none.
  void Finish(std::unique_ptr<TMatrix> Data, TKMeansResult Result);
  void ShowClusterResults();
  void SetClasses(const TIntArray &Classes);

  std::unique_ptr<TMatrix> FData;
  TKMeansResult FResult;
  TDouble2DArray FDistances;
  TIntArray FClassesAtShow;
  bool FValid = false;
  bool FCloseReceived = false;
  std::atomic<bool> FAbortOpti = false;
};
