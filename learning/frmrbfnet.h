// TFrmRBFNet, the RBF network window: choose input columns and the target, set the hidden
// neurons, R and S, train a net on a worker under the progress window, read fit, residuals and
// the net's protocol, and store the net as ".rbb".
#pragma once

#include "learning/rbfcalc.h"
#include "regression/frmmodelwindow.h"

#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TNumIO;

inline constexpr const char *RBFNetClass = "TFrmRBFNet";

class TFrmRBFNet : public TFrmModelWindow {
  Q_OBJECT

 public:
  explicit TFrmRBFNet(QWidget *parent = nullptr);
  ~TFrmRBFNet() override;

  // Charts show "not yet calculated", hidden neurons 10, R 0.1.
  Q_INVOKABLE void ResetInterfaceToNoData();
  Q_INVOKABLE void SButCalcClick();
  void BButStoreModelClick();
  // Trains a net on the current selection (loaded from NetInName and trained without moving
  // its centres when that is given; stored to NetOutName when that is given) and shows it.
  // StdDv gets the residuals' standard deviation; the result is the correlation of actual and
  // estimated values (0 when the training did not finish).
  double CalcRBF(const QString &NetInName, const QString &NetOutName, double &StdDv);

  const TRbfNet *RbfNet() const { return FNet.get(); }
  const TRbfFit &Fit() const { return FFit; }

  // The model file asked for when storing (proposed name in, empty when cancelled).
  std::function<QString(const QString &Proposed)> OnChooseModelFile;

  TNumIO *NIONHid = nullptr, *NIOR = nullptr, *NIOS = nullptr;
  QToolButton *BButStoreModel = nullptr;
  QLabel *LblWarnUpdate = nullptr;
  QPlainTextEdit *MMProtocol = nullptr;
  TModelChart *RCFit = nullptr, *RCResiduals = nullptr;

 protected:
  void ResetResults() override { ResetInterfaceToNoData(); }
  void UpdateCalcEnabled() override;
  void RedrawCharts(bool Rescale) override;
  QString HelpTopic() const override { return QStringLiteral("rbf_network_calculate_model"); }
  void ListUsed(TReportListView *List) override;
  void FirstShown() override;
  void closeEvent(QCloseEvent *event) override;

 private:
  void BuildLeftColumn();
  void BuildPages();
  void DrawFit(bool Rescale);
  void DrawResiduals(bool Rescale);

  std::unique_ptr<TRbfNet> FNet;
  TRbfFit FFit;
  int FTarget = 0;
  std::vector<TModelChart *> FIdleCharts;  // pages that this window fills with nothing
};
