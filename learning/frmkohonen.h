// TFrmKohonen, the Kohonen map window: choose columns, set the grid and the training, train a
// self-organising map on a worker (optionally watching it learn), see every data row in its
// neuron, assign class numbers by neuron, copy and list the neuron weights.
#pragma once

#include "learning/kohonen.h"
#include "regression/frmmodelwindow.h"

#include <QElapsedTimer>

#include <atomic>
#include <mutex>

class QDoubleSpinBox;
class QSpinBox;
class QPushButton;

inline constexpr const char *KohonenClass = "TFrmKohonen";

class TFrmKohonen : public TFrmModelWindow {
  Q_OBJECT

 public:
  explicit TFrmKohonen(QWidget *parent = nullptr);

  Q_INVOKABLE void SbutTrainitClick();
  Q_INVOKABLE void AssignClassNumbers();
  Q_INVOKABLE void CopyWeightsToMatClipboard();
  Q_INVOKABLE void ShowNeuronWeights();
  Q_INVOKABLE void DrawMap();

  TKohonen *KohMap1 = nullptr;
  TReportListView *&RLVars = RLInVars;
  QSpinBox *NIOxSize = nullptr, *NIOysize = nullptr, *NIONeighb = nullptr, *NIONSteps = nullptr;
  QDoubleSpinBox *NIOAlpha = nullptr;
  QCheckBox *CBShowTraining = nullptr, *CBSpreadObjects = nullptr, *CBCOnnectObj = nullptr,
            *CBCyclic = nullptr;
  QToolButton *SButAbort = nullptr;
  TModelChart *RCKohMap = nullptr;
  // Redraws during training so far (tests look at it).
  int TrainingRedraws() const { return FTrainingRedraws; }
  void BroadcastReceived(int ChangeBits, int NewData) override;

 protected:
  void ResetResults() override {}
  void UpdateCalcEnabled() override;
  void RedrawCharts(bool) override { DrawMap(); }
  QString HelpTopic() const override { return QStringLiteral("kohonen_map"); }
  void StoreChoice() override {}
  void ZoomChartToAll(TModelChart &) override { DrawMap(); }
  void showEvent(QShowEvent *event) override;

 private:
  void BuildControls();
  void TakeSettings();
  void DrawState(const TKohonenState &State);
  void Feedback(int Percent);

  QWidget *FPanel = nullptr;
  int FTrainingRedraws = 0;
  // The copy of the weights taken at a step's end for the next redraw while training.
  std::mutex FSnapshotLock;
  TKohonenState FSnapshot;
  bool FSnapshotPending = false;
  QElapsedTimer FSinceRedraw;
  std::atomic<bool> FShowTraining = true;  // the switch, for the worker
};
