// TFrmGrownet, the growing-network feature selection: asks for the target (and a fixed start
// column), selects inputs step by step with RBF networks on a worker, shows the running search,
// the fit of the chosen model and the chosen columns, and writes the protocol.
#pragma once

#include "learning/grownet.h"
#include "foundation/calcprogress.h"
#include "regression/frmmodelwindow.h"

#include <atomic>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class TNumIO;

inline constexpr const char *GrownetClass = "TFrmGrownet";

class TFrmGrownet : public TFrmModelWindow {
  Q_OBJECT

 public:
  explicit TFrmGrownet(QWidget *parent = nullptr);

  Q_INVOKABLE void SBForwSelClick();
  // CalcAbort stops the net in training too (its centres take long on many rows), and the
  // status bar then says the run was aborted.
  void SBAbortClick() { FAbort = CalcAbort = true; }
  void BButProtocClick();

  const std::vector<TGrowStep> &Steps() const { return FSteps; }
  const QStringList &Protocol() const { return FProtocol; }
  int OutColumn() const { return FOutColumn; }

  // The column chosen in the variable dialog with the caption of CaptionKey, Preselected
  // marked; 0 when cancelled. The frame's variable dialog by default.
  std::function<int(const QString &CaptionKey, int Preselected)> OnChooseColumn;
  // Threads of a step's candidates; the machine's cores by default.
  int Threads = 0;

  TNumIO *NIOHidN = nullptr, *NIOParR = nullptr, *NIOParS = nullptr;
  QCheckBox *OOButFixedCol = nullptr;
  TReportListView *RLFeats = nullptr;
  QWidget *PnlDetails = nullptr;
  QLabel *LblSelFeat = nullptr, *LblTarget = nullptr, *LblBestFeat = nullptr, *LblStdDev = nullptr,
         *LblRxy = nullptr, *LblFStat = nullptr;
  QPushButton *SBForwSel = nullptr, *SBABort = nullptr, *BButProtoc = nullptr;
  TModelChart *RCResiduals = nullptr, *RCFit = nullptr;

 protected:
  void ResetResults() override {}
  void UpdateCalcEnabled() override {}
  void RedrawCharts(bool Rescale) override;
  QString HelpTopic() const override { return QStringLiteral("rbf_network_growing_network"); }
  void closeEvent(QCloseEvent *event) override;

 private:
  void BuildControls();
  void SetFeatureHeaders();
  void StepDone(int Step, const TGrowStep &Chosen);
  void ShowModel(const TRbfFit &Fit, int Inputs);
  int ChooseColumn(const QString &CaptionKey, int Preselected);

  std::atomic<bool> FAbort = false;
  int FOutColumn = 0;
  TRbfFit FShownFit;
  std::vector<TGrowStep> FSteps;
  QStringList FProtocol;
};
