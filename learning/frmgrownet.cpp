// The growing-network feature selection window.
#include "learning/frmgrownet.h"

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
#include "shell/frmprotoc.h"
#include "shell/frmselvar.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

QLabel *NewLabel(QWidget *Parent, const char *Name, const QString &Text = {}) {
  auto *l = new QLabel(Text, Parent);
  l->setObjectName(QLatin1String(Name));
  return l;
}

}  // namespace

// Construction order matters: BuildControls creates RLFeats, which SetFeatureHeaders then writes
// to. A click on SBForwSel runs GrowNetwork on a worker; its steps come back to StepDone in the
// window's thread, and ShowModel keeps the newest fit so that RedrawCharts can draw it again
// without a calculation.
TFrmGrownet::TFrmGrownet(QWidget *parent)
    : TFrmModelWindow(QString::fromLatin1(GrownetClass), QStringLiteral("Growing RBF Net"), {},
                      parent) {
  setObjectName(QStringLiteral("FrmGrownet"));
  setWindowTitle(QStringLiteral("BF_RBF Neural Network - Growing Network"));
  resize(900, 660);
  // The frame's own calculate button is hidden because a search starts from SBForwSel, which
  // BuildControls adds.
  SButCalc->hide();
  BuildControls();
  SetFeatureHeaders();
  SetBroadcastForm(this);
}

void TFrmGrownet::BuildControls() {
  // Each button goes in at index 1 and pushes the earlier ones to the right. The calls below
  // therefore run in reverse: Protocol, Abort, Start are created, and the row reads Start, Abort,
  // Protocol.
  const auto button = [this](const char *Name, const char *Text) {
    auto *b = new QPushButton(QLatin1String(Text), this);
    b->setObjectName(QLatin1String(Name));
    ButtonRow()->insertWidget(1, b);
    return b;
  };
  BButProtoc = button("BButProtoc", "BF_Show Protocol");
  SBABort = button("SBABort", "BF_Abort");
  SBForwSel = button("SBForwSel", "BF_Start");
  // Abort is enabled just for the length of a run, and the protocol button after a run that
  // finished; SBForwSelClick switches both.
  SBABort->setEnabled(false);
  BButProtoc->setEnabled(false);
  connect(SBForwSel, &QPushButton::clicked, this, &TFrmGrownet::SBForwSelClick);
  connect(SBABort, &QPushButton::clicked, this, &TFrmGrownet::SBAbortClick);
  connect(BButProtoc, &QPushButton::clicked, this, &TFrmGrownet::BButProtocClick);

  auto *grid = new QGridLayout;
  const auto row = [&](const char *Name, const char *Text, QWidget *Input, int Row) {
    grid->addWidget(NewLabel(this, Name, QLatin1String(Text)), Row, 0);
    grid->addWidget(Input, Row, 1);
  };
  NIOHidN = NewNumField(this, "NIOHidN", itInt, 1, 100, 10);
  NIOParR = NewNumField(this, "NIOParR", itFixPoint, 0, 100, 0);
  NIOParS = NewNumField(this, "NIOParS", itFixPoint, 0, 100, 0.01);
  row("LblHidN", "BF_No. of Hidden Neurons", NIOHidN, 0);
  row("LblParR", "BF_Parameter R", NIOParR, 1);
  row("LblParS", "BF_Parameter S", NIOParS, 2);
  grid->setColumnStretch(2, 1);
  LeftColumn()->addLayout(grid);
  OOButFixedCol = new QCheckBox(QStringLiteral("BF_fixed start column"), this);
  OOButFixedCol->setObjectName(QStringLiteral("OOButFixedCol"));
  LeftColumn()->addWidget(OOButFixedCol);
  RLFeats = new TReportListView(this);
  RLFeats->setObjectName(QStringLiteral("RLFeats"));
  RLFeats->SetNrOfColumns(3);
  RLFeats->SetNrOfRows(0);
  RLFeats->setMinimumWidth(280);
  LeftColumn()->addWidget(RLFeats, 1);
  PnlDetails = new QWidget(this);
  PnlDetails->setObjectName(QStringLiteral("PnlDetails"));
  auto *details = new QVBoxLayout(PnlDetails);
  // The loop runs over the addresses of the label fields, so it creates each label, stores it in
  // its field and adds it to the layout in one step. The order of the list is the order on screen.
  for (QLabel **l : {&LblTarget, &LblSelFeat, &LblBestFeat, &LblStdDev, &LblRxy, &LblFStat})
    details->addWidget(*l = new QLabel(PnlDetails));
  LblTarget->setObjectName(QStringLiteral("LblTarget"));
  LblSelFeat->setObjectName(QStringLiteral("LblSelFeat"));
  LblBestFeat->setObjectName(QStringLiteral("LblBestFeat"));
  LblStdDev->setObjectName(QStringLiteral("LblStdDev"));
  LblRxy->setObjectName(QStringLiteral("LblRxy"));
  LblFStat->setObjectName(QStringLiteral("LblFStat"));
  PnlDetails->hide();
  LeftColumn()->addWidget(PnlDetails);

  QWidget *fitPage = NewResultPage("TSActEstim", "BF_Actual vs. Estimated");
  QWidget *residPage = NewResultPage("TSResid", "BF_Residuals");
  RCFit = NewChart(fitPage, "RCFit", false);
  RCResiduals = NewChart(residPage, "RCResiduals", false);
  // The charts show this message until the first finished step; RedrawCharts leaves them alone
  // while there is no valid fit.
  for (TModelChart *c : {RCFit, RCResiduals})
    ShowChartMessage(*c->Chart, Tr(QStringLiteral("MSG_RBF_NOTYETCALC")));
}

void TFrmGrownet::SetFeatureHeaders() {
  RLFeats->SetColName(1, Tr(QStringLiteral("MSG_Feature")));
  RLFeats->SetColName(2, QStringLiteral("sigma"));
  RLFeats->SetColName(3, QStringLiteral("r2"));
  // Until a fit fills it, each column is as wide as its translated header.
  for (int c = 1; c <= 3; ++c) RLFeats->AutoColWidth(c, true, 12, 200);
}

int TFrmGrownet::ChooseColumn(const QString &CaptionKey, int Preselected) {
  // A callback set in OnChooseColumn replaces the dialog completely, so a search can run without
  // user input there.
  if (OnChooseColumn) return OnChooseColumn(CaptionKey, Preselected);
  TFrmSelVar *dialog = FrmSelVar();
  dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
  dialog->InitSelVar(&CurrentDataTable(), false, Tr(CaptionKey));
  // Column numbers start at 1, so 0 means that there is nothing to mark in advance.
  if (Preselected > 0) dialog->PrepareSelectVars(Preselected);
  if (dialog->exec() != QDialog::Accepted) return 0;
  // Three outcomes are kept apart: a column number from 1 on, 0 for a cancelled dialog, and -1 for
  // one accepted with nothing selected. Callers have to treat both 0 and -1 as no column.
  return dialog->SelColCount() > 0 ? dialog->GetSelCol(1) : -1;
}

// ---- the run

void TFrmGrownet::SBForwSelClick() {
  // The start button is disabled during a run, but this method can also be invoked by name, so it
  // checks for itself.
  if (Running()) return;
  const TDataTable &data = CurrentDataTable();
  RLFeats->SetNrOfRows(0);
  SetFeatureHeaders();
  // The previous target is offered again. Cancelling here leaves FOutColumn, FSteps and FProtocol
  // as they were; the rows of the list are already cleared.
  const int target = ChooseColumn(QStringLiteral("Select Target Variable"), FOutColumn);
  if (target < 1 || target > data.NrOfColumns()) return;
  std::vector<int> all;
  for (int c = 1; c <= data.NrOfColumns(); ++c) all.push_back(c);
  // Every column is a candidate and every row trains: an empty cell has no number to give.
  if (RefusesEmptyCell(all)) return;
  // Fields change from here on, after the target and the cells have passed their checks.
  // RedrawCharts also reads FOutColumn, so it has to match the fit being shown.
  FOutColumn = target;
  FSteps.clear();
  LblTarget->setText(QStringLiteral(".... ") + Tr(QStringLiteral("MSG_modeling")) +
                     QLatin1Char(' ') + data.ColName(target));
  TGrowSetup setup;
  // All table columns go in, the target among them, in table order. A column number in the setup
  // or in a step is therefore also the number in the data table, which StepDone relies on to look
  // up names.
  setup.Columns = TableColumns(data, all);
  setup.Target = target;
  // The field delivers a real number, so the neuron count is rounded to the nearest integer, not
  // cut off.
  setup.Net = {int(std::lround(NIOHidN->Value())), NIOParR->Value(), NIOParS->Value()};
  setup.Threads = Threads;
  // Cancelling (0) and accepting without a choice (-1) both end up as 0 through std::max. Neither
  // stops the run.
  if (OOButFixedCol->isChecked())
    setup.FixedColumn = std::max(0, ChooseColumn(QStringLiteral("MSG_select_fixedvar"), 0));
  SBABort->setEnabled(true);
  SBForwSel->setEnabled(false);
  BButProtoc->setEnabled(false);
  PnlDetails->show();
  // Reset after the dialogs and before the worker starts: a flag left over from an aborted run or
  // a refused close would otherwise stop this search too.
  FAbort = false;
  TGrowHooks hooks;
  // GrowNetwork gets the address of the member, so the Abort button and closeEvent reach the
  // running search through the same flag.
  hooks.Abort = &FAbort;
  // Passes an abort raised through CalcAbort on to FAbort, then posts the share done: 3 of 12
  // candidates give 25 percent. The lower bound of 1 avoids a division by zero when Total is 0.
  hooks.OnCandidate = [this](int, int Done, int Total) {
    if (CalcAbort) FAbort = true;
    PostProgress(100 * Done / std::max(Total, 1));
  };
  hooks.OnStep = [this](int Step, const TGrowStep &Chosen) {
    // The widgets may be touched in the window's thread alone, so the call is queued there when it
    // comes from the worker. Step and Chosen are captured by value because the lambda can run
    // after the hook has returned.
    QMetaObject::invokeMethod(this, [this, Step, Chosen] { StepDone(Step, Chosen); });
  };
  // The candidates train on several threads: no progress hook may run in them.
  OnCalcProgress = nullptr;
  std::vector<TGrowStep> steps;
  // The worker fills a local vector, so FSteps stays empty unless the run finishes. The lambda
  // refers to locals of this method, which must outlive the work.
  const bool done = RunOnWorker([&] { steps = GrowNetwork(setup, hooks); });
  // Delivers StepDone calls still waiting in the event queue, so that the list and charts are
  // complete before the details are hidden and the protocol is written.
  QApplication::processEvents();
  if (done) {
    FSteps = steps;
    QStringList names;
    for (int c = 1; c <= data.NrOfColumns(); ++c) names << data.ColName(c);
    // The text is kept in FProtocol as well as put into the protocol window, which is not brought
    // up here; BButProtocClick does that later.
    FProtocol = GrowNetProtocol({QFileInfo(CurrentDataFile).fileName(), setup, names, FSteps});
    TFrmProtoc *protoc = FrmProtoc();
    protoc->Init(QString());
    protoc->SetHelpTopicID(HelpTopic());
    protoc->Lines() << FProtocol;
  }
  PnlDetails->hide();
  // After a run that did not finish the button stays off, so the protocol of an earlier search is
  // not offered as the result of this one.
  BButProtoc->setEnabled(done);
  SBABort->setEnabled(false);
  SBForwSel->setEnabled(true);
}

// Step counts from 1 and serves as row number, row count and number of inputs: at step 3 the list
// has three rows, and the F statistic is taken for three inputs.
void TFrmGrownet::StepDone(int Step, const TGrowStep &Chosen) {
  const TDataTable &data = CurrentDataTable();
  RLFeats->SetNrOfRows(Step);
  RLFeats->SetElem(0, Step, QString::number(Step));
  RLFeats->SetElem(
      1, Step, QString::number(Chosen.Column) + QStringLiteral("  ") + data.ColName(Chosen.Column));
  RLFeats->SetElem(2, Step, strffShowing(Chosen.Sigma, 1, 4));
  RLFeats->SetElem(3, Step, strffShowing(Chosen.R2, 1, 4));
  for (int c = 1; c <= 3; ++c) RLFeats->AutoColWidth(c, true, 12, 200);
  LblBestFeat->setText(strff(Chosen.Column, 3, 0) + QLatin1Char(' ') +
                       strffShowing(Chosen.Sigma, 7, 3) + QLatin1Char(' ') +
                       strffShowing(Chosen.R2, 1, 4));
  LblSelFeat->setText(QStringLiteral("[%1]  ").arg(Chosen.Column) + data.ColName(Chosen.Column));
  ShowModel(Chosen.Fit, Step);
}

void TFrmGrownet::ShowModel(const TRbfFit &Fit, int Inputs) {
  // The copy outlives the step, so a later change of point style or colours can be drawn from it.
  FShownFit = Fit;
  const double r2 = Fit.R2();
  const double f = GrowFStatistic(int(Fit.Actual.size()), Inputs, r2);
  LblStdDev->setText(QStringLiteral("   s resid.: ") + strffShowing(Fit.StdDev, 1, 4));
  LblRxy->setText(QStringLiteral("         r2: ") + strffShowing(r2, 1, 6));
  // GrowFInfinite is a marker and not a printable value, so tildes take the place of the number.
  LblFStat->setText(f == GrowFInfinite ? QStringLiteral("F statistic: ~~~~~~")
                                       : QStringLiteral("F statistic: ") + strffShowing(f, 1, 3));
  // A new model can have a different value range, so the axes are rescaled.
  RedrawCharts(true);
}

void TFrmGrownet::RedrawCharts(bool Rescale) {
  if (!FShownFit.Valid) return;
  // Both charts share one look, so a point has the same style in the fit and in the residuals.
  const TPointLook look{&CurrentDataTable(), FOutColumn, PointStyle()};
  DrawRbfFit(*RCFit->Chart, look, FShownFit, Rescale, Tr(QStringLiteral("Actual Data")),
             Tr(QStringLiteral("Estimated Data")));
  DrawRbfResiduals(*RCResiduals->Chart, look, FShownFit, Rescale, QString());
}

void TFrmGrownet::BButProtocClick() {
  TFrmProtoc *protoc = FrmProtoc();
  // Other windows write to the same protocol window, so its text is set up again from FProtocol
  // before it is shown.
  protoc->Init(QString());
  protoc->SetHelpTopicID(HelpTopic());
  protoc->Lines() << FProtocol;
  protoc->ShowTextOnly();
}

void TFrmGrownet::closeEvent(QCloseEvent *event) {
  // The worker uses this window's members and the locals of SBForwSelClick, so closing during a
  // run just requests the abort. The window stays open, and a close after the run has ended goes
  // through to the frame.
  if (Running()) {
    FAbort = true;
    event->ignore();
    return;
  }
  TFrmModelWindow::closeEvent(event);
}
