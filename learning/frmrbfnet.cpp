// The RBF network window.
#include "learning/frmrbfnet.h"

#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/numio.h"
#include "controls/reportlistview.h"
#include "datatable/datatable.h"
#include "foundation/calcprogress.h"
#include "foundation/formatting.h"
#include "learning/rbfcharts.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmvarelo.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Trains a radial basis function network on the chosen descriptor columns and one target, then
// shows fit, residuals and a report and lets the net be stored. A click on the calculate button
// leads through CalcRBF, which gathers the columns, trains on the worker and fills FNet and FFit.
// FFit.Valid is the switch for everything after that: drawing and storing do nothing without it.
// ResetInterfaceToNoData empties FFit and puts the start messages back.
const TVarListValues RBFValues{QStringLiteral("RBFDataFName"), QStringLiteral("RBFInVars"),
                               QStringLiteral("RBFTarget")};
constexpr int kInitialHidden = 10;
constexpr double kInitialR = 0.1, kInitialS = 0.5;

// The values index PageNames, PageCaptions and the page vector of BuildPages, so all of them must
// keep the same order. pgValid has to stay last because it ends the loop there.
enum TRBFPage : int {
  pgClass,
  pgFit,
  pgResid,
  pgHidScan,
  pgRScan,
  pgSScan,
  pgDetails,
  pgCV,
  pgValid
};
const char *const PageNames[] = {"TSClassRes", "TSActEstim", "TSResid",    "TSHidScan", "TSRScan",
                                 "TSSScan",    "TSDetails",  "TSCrossVal", "TSModelVal"};
const char *const PageCaptions[] = {"BF_Classification Results",
                                    "BF_Actual vs. Estimated",
                                    "BF_Residuals",
                                    "BF_Hidden Neuron Scan",
                                    "BF_R Scan",
                                    "BF_S Scan",
                                    "BF_Details",
                                    "BF_Cross Validation",
                                    "BF_Model Validation"};

// A start button of a page that has no action in this window.
void AddIdleButton(QWidget *Page, const char *Name, const char *Text) {
  auto *b = new QPushButton(QLatin1String(Text), Page);
  b->setObjectName(QLatin1String(Name));
  b->setEnabled(false);
  // Position 0 places the button above the chart already on the page. The cast needs a page with a
  // box layout.
  static_cast<QBoxLayout *>(Page->layout())->insertWidget(0, b, 0, Qt::AlignLeft);
}

}  // namespace

TFrmRBFNet::TFrmRBFNet(QWidget *parent)
    : TFrmModelWindow(QString::fromLatin1(RBFNetClass), QStringLiteral("RBF Network"), RBFValues,
                      parent) {
  setObjectName(QStringLiteral("FrmRBFNet"));
  setWindowTitle(QStringLiteral("BF_Radius Basis Function Network"));
  resize(900, 660);
  connect(SButCalc, &QToolButton::clicked, this, &TFrmRBFNet::SButCalcClick);
  BButStoreModel = NewButton("BButStoreModel", QStringLiteral("BF_Store Model"),
                             QStringLiteral("BF_Store Model"));
  connect(BButStoreModel, &QToolButton::clicked, this, &TFrmRBFNet::BButStoreModelClick);
  BuildLeftColumn();
  BuildPages();
  // Must come after both build steps, since it writes to the fields, charts and memo they create.
  ResetInterfaceToNoData();
  SetBroadcastForm(this);
}

TFrmRBFNet::~TFrmRBFNet() = default;

void TFrmRBFNet::BuildLeftColumn() {
  const QString descriptors = QStringLiteral("MSG_RBF_SELDESCR");
  const QString target = QStringLiteral("MSG_RBF_SELTARGET");
  NewRegressionLists(descriptors, target);
  for (TReportListView *list : {RLInVars, RLTargetVar}) list->setMinimumWidth(250);
  RLInVars->SetEmptyMessage(Tr(descriptors));
  RLTargetVar->SetEmptyMessage(Tr(target));
  NIONHid = NewNumField(this, "NIONHid", itInt, 1, 500, {}, 1);
  NIOR = NewNumField(this, "NIOR", itFixPoint, 0, 1, {}, 2);
  NIOS = NewNumField(this, "NIOS", itFixPoint, 0.001, 10, {}, 3);
  // Set only here: ResetInterfaceToNoData restores the hidden neurons and R but leaves S, so the
  // user's S survives a reset.
  NIOS->SetValue(kInitialS);
  AddParameterGrid({{"LblNHid", "BF_No. of Hidden Neurons", NIONHid},
                    {"LblR", "BF_R", NIOR},
                    {"LblS", "BF_S", NIOS}});
  LblWarnUpdate = NewRecalcLabel("LblWarnUpdate");
}

void TFrmRBFNet::BuildPages() {
  std::vector<QWidget *> pages;
  for (int i = 0; i <= pgValid; ++i)
    pages.push_back(AddPage(Pages(), PageNames[i], QLatin1String(PageCaptions[i])));
  // The two pages are hidden rather than left out, which keeps the page numbers equal to the enum.
  Pages()->setTabVisible(pgCV, false);
  Pages()->setTabVisible(pgValid, false);
  RCFit = NewChart(pages[pgFit], "RCFit", false);
  RCFit->ZoomToAll = [this] { DrawFit(true); };
  RCResiduals = NewChart(pages[pgResid], "RCResiduals", false);
  RCResiduals->ZoomToAll = [this] { DrawResiduals(true); };
  // A point's tag is taken as its data row, so the chart can show the row's name.
  RCResiduals->NameOfTag = [](int Tag) { return CurrentDataTable().RowName(Tag); };
  // These charts get no drawing in this window; they are kept together so that a reset can write
  // its message into each.
  FIdleCharts = {
      NewChart(pages[pgClass], "RCClRes", false), NewChart(pages[pgHidScan], "RCHidScan", false),
      NewChart(pages[pgRScan], "RCRScan", false), NewChart(pages[pgSScan], "RCSScan", false)};
  AddIdleButton(pages[pgRScan], "BButStartRScan", "BF_Start R Scan");
  AddIdleButton(pages[pgSScan], "BButStartSScan", "BF_Start Tree Scan");
  MMProtocol = NewReportMemo(pages[pgDetails], "MMProtocol");
}

// The lists are reloaded first because the state of the calculate button depends on what they
// contain.
void TFrmRBFNet::FirstShown() {
  ReloadVarLists();
  UpdateCalcEnabled();
  ResetInterfaceToNoData();
}

void TFrmRBFNet::UpdateCalcEnabled() {
  SButCalc->setEnabled(!Running() && BothListsChosen());
}

// A changed selection calls for recalculation only if a calculation is possible, so the label
// follows the button's enabled state.
void TFrmRBFNet::ListUsed(TReportListView *) {
  LblWarnUpdate->setVisible(SButCalc->isEnabled());
}

void TFrmRBFNet::ResetInterfaceToNoData() {
  Pages()->setCurrentIndex(pgClass);
  // Emptied before the messages are shown, so that a later redraw does not put the old curves over
  // them.
  FFit = {};
  const QString notYet = Tr(QStringLiteral("MSG_RBF_NOTYETCALC"));
  for (TModelChart *c : FIdleCharts) ShowChartMessage(*c->Chart, notYet);
  for (TModelChart *c : {RCFit, RCResiduals}) ShowChartMessage(*c->Chart, notYet);
  NIONHid->setEnabled(true);
  NIONHid->SetValue(kInitialHidden);
  NIOR->SetValue(kInitialR);
  MMProtocol->setPlainText(Tr(QStringLiteral("MSG_RBF_NOTYETCALC_SHORT")));
  // Without a trained net there is nothing to store.
  BButStoreModel->setEnabled(false);
}

// ---- calculation

void TFrmRBFNet::SButCalcClick() {
  // CalcRBF takes the first entry of the target list without checking, so both lists must be
  // filled before it is called. The test also covers calls that do not come through the button.
  if (Running() || !BothListsChosen()) return;
  SButCalc->setEnabled(false);
  BButStoreModel->setEnabled(false);
  if (FrmVarelo) FrmVarelo->StatusPanel(1)->setText(Tr(QStringLiteral("MSG_RBF_TRAINING")));
  double stdDev = 0;
  // Empty names mean neither loading nor storing a net file. The returned correlation is not
  // needed here, as FFit.Valid tells whether there is a result.
  CalcRBF(QString(), QString(), stdDev);
  ResetStatusAfterWork();
  BButStoreModel->setEnabled(FFit.Valid);
  // The net shown now belongs to the selection: nothing is left to recalculate.
  if (FFit.Valid) LblWarnUpdate->hide();
  UpdateCalcEnabled();
}

// Returns the correlation and sets StdDv. Both are 0 if a cell is empty, the net cannot be loaded,
// or training is interrupted or gives no valid fit. With NetInName the net is read from that file
// and TrainRbf is told so; with NetOutName a valid net is also stored.
double TFrmRBFNet::CalcRBF(const QString &NetInName, const QString &NetOutName, double &StdDv) {
  StdDv = 0;
  const TDataTable &data = CurrentDataTable();
  const std::vector<int> columns = ListColumns(RLInVars);
  FTarget = ListColumns(RLTargetVar).front();
  // The net trains on every row: an empty cell has no number to give it.
  if (RefusesEmptyCell(columns, FTarget)) return 0;
  const TColumnValues inputs = TableColumns(data, columns);
  const TDoubleArray target = TableColumns(data, {FTarget}).front();
  QStringList names;
  for (int c : columns) names << data.ColName(c);
  // The numeric field delivers a double, so the neuron count is rounded, not truncated.
  TRbfSettings s{int(std::lround(NIONHid->Value())), NIOR->Value(), NIOS->Value()};
  auto net = std::make_unique<TRbfNet>();
  QString error;
  if (!NetInName.isEmpty() && !net->LoadNet(NetInName, error)) {
    MsgDialog(Tr(QStringLiteral("MSG_rbfmodel_not_loaded"), {NetInName, error}), mtError, {mbOK},
              0);
    return 0;
  }
  const bool loaded = !NetInName.isEmpty();
  // Estimates how many progress counts the run will make. With 10 hidden neurons and 100 rows,
  // training expects 30 + 100 + 4 = 134, while a loaded net expects 11 * 4 = 44.
  const double expected = loaded ? (s.NHid + 1) * 4.0 : 3.0 * s.NHid + data.NrOfRows() + 4;
  // The counter is not reset for this run, so its present value is subtracted. Starting at 50 with
  // 134 expected, a count of 117 gives 67 * 100 / 134 = 50 percent.
  const double start = CalcProgressCount.load();
  OnCalcProgress = [this, start, expected](double Count) {
    // The expected total is only an estimate, so the percentage is capped at 100.
    PostProgress(int(std::min(100.0, (Count - start) * 100 / expected)));
  };
  TRbfFit fit;
  // The worker fills the local net and fit; FNet and FFit are replaced only after it has ended, so
  // drawing never meets a half-trained net.
  const bool done = RunOnWorker(
      [&] { fit = TrainRbf(*net, inputs, target, names, data.ColName(FTarget), s, loaded); });
  // Removed at once, because the callback holds this window and the start value of this run only.
  OnCalcProgress = nullptr;
  FNet = std::move(net);
  // An interrupted run leaves an empty fit, which blocks storing even though FNet has been
  // replaced.
  FFit = done ? fit : TRbfFit();
  if (!FFit.Valid) return 0;
  // A failed store is reported but does not end the method: the trained net is still valid and is
  // shown.
  if (!NetOutName.isEmpty() && !FNet->StoreNet(NetOutName, error))
    MsgDialog(Tr(QStringLiteral("MSG_RBF_MODEL_NOT_STORED"), {NetOutName, error}), mtError, {mbOK},
              0);
  StdDv = FFit.StdDev;
  DrawResiduals(true);
  DrawFit(true);
  TMatrix x, y;
  // The report takes the training data as matrices, so they are built from the same columns the
  // net was trained on.
  FillTrainingMatrices(inputs, target, x, y);
  MMProtocol->setPlainText(FNet->ProtocolLines(QStringLiteral("DataFile: ") + CurrentDataFile, &x,
                                               &y, QDateTime::currentDateTime())
                               .join(QLatin1Char('\n')));
  Pages()->setCurrentIndex(pgFit);
  return FFit.Corr;
}

// ---- drawing

void TFrmRBFNet::DrawFit(bool Rescale) {
  // A redraw can be requested before any training; returning here keeps the message on the chart.
  if (!FFit.Valid) return;
  DrawRbfFit(*RCFit->Chart, {&CurrentDataTable(), FTarget, PointStyle()}, FFit, Rescale,
             Tr(QStringLiteral("Actual Data")), Tr(QStringLiteral("Estimated Data")));
}

void TFrmRBFNet::DrawResiduals(bool Rescale) {
  if (!FFit.Valid) return;
  DrawRbfResiduals(*RCResiduals->Chart, {&CurrentDataTable(), FTarget, PointStyle()}, FFit,
                   Rescale, Tr(QStringLiteral("BF_Test Data [Index]")));
}

void TFrmRBFNet::RedrawCharts(bool Rescale) {
  DrawFit(Rescale);
  DrawResiduals(Rescale);
}

// ---- store

void TFrmRBFNet::BButStoreModelClick() {
  if (!FFit.Valid || !FNet) return;
  const QString file = ChooseModelFile(QStringLiteral("rbb"), QStringLiteral("MSG_STORE_RBFMODEL"),
                                       OnChooseModelFile);
  // An empty name means the choice was cancelled, so the button stays enabled.
  if (file.isEmpty()) return;
  QString error;
  // After a failure the button also stays enabled, and the user can try another file.
  if (!FNet->StoreNet(file, error)) {
    MsgDialog(Tr(QStringLiteral("MSG_RBF_MODEL_NOT_STORED"), {file, error}), mtError, {mbOK}, 0);
    return;
  }
  // The net is now on disk; the next valid calculation enables the button again.
  BButStoreModel->setEnabled(false);
}

// Closing is refused during a run, because the worker's progress callback and the code after it
// still use this window.
void TFrmRBFNet::closeEvent(QCloseEvent *event) {
  if (Running()) {
    MsgDialog(Tr(QStringLiteral("MSG_CANNOTCLOSE_UNDERPROGRESS")), mtInformation, {mbOK}, 0);
    event->ignore();
    return;
  }
  TFrmModelWindow::closeEvent(event);
}
