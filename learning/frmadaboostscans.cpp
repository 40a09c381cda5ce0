// The AdaBoost window's learning-rate and tree-number scans.
#include "learning/frmadaboost.h"

#include "charts/deridi.h"
#include "charts/scale.h"
#include "controls/messagedialog.h"
#include "controls/numio.h"
#include "datatable/datatable.h"
#include "foundation/calcprogress.h"
#include "foundation/formatting.h"
#include "regression/regressioncharts.h"
#include "shell/calcprogressdisplay.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr uint8_t ScanMarker = 26;
constexpr TColor ScanBlue = 0xFF0000;

// The chart of a starting scan: empty, x from 0 to XHigh, y from 0 to 1.
void StartScanChart(TDEridi &Chart, const QString &XCaption, double XHigh) {
  {
    // The inner block ends the TDrawing before update() asks for the repaint.
    TDrawing d(Chart);
    Chart.ScalePropsX(1)->SetCaption(XCaption);
    Chart.ScalePropsY(1)->SetCaption(QStringLiteral("Std.Dev. of Residuals"));
    Chart.SetRange(1, 0, 0, XHigh, 1);
    Decoration(Chart, ScanBlue);
  }
  Chart.update();
}

}  // namespace

void TFrmAdaBoost::BuildScanPages() {
  // One lambda builds both scan pages. It takes the members as references to pointers, so the
  // controls it creates land in the window's own fields, and it returns the page so that the
  // caller can add the chart after the row of controls.
  const auto page = [this](const char *Name, const char *Title, const char *Reps, const char *Start,
                           const char *StartText, const char *Abort, TNumIO *&RepsInput,
                           QToolButton *&StartButton, QToolButton *&AbortButton) {
    QWidget *p = NewResultPage(Name, Title);
    auto *row = new QHBoxLayout;
    static_cast<QVBoxLayout *>(p->layout())->addLayout(row);
    RepsInput = new TNumIO(p);
    RepsInput->setObjectName(QLatin1String(Reps));
    RepsInput->SetInputFormat(itInt);
    RepsInput->SetRangeLow(1);
    RepsInput->SetRangeHigh(20);
    RepsInput->SetValue(5);
    RepsInput->setMaximumWidth(60);
    StartButton = new QToolButton(p);
    StartButton->setObjectName(QLatin1String(Start));
    StartButton->setText(Tr(QLatin1String(StartText)));
    AbortButton = new QToolButton(p);
    AbortButton->setObjectName(QLatin1String(Abort));
    AbortButton->setText(Tr(QStringLiteral("Abort")));
    AbortButton->hide();
    // Captures the pointer by value, since the reference parameter is gone when the click comes.
    // The slot just raises CalcAbort, which the scan asks for through hooks.Aborted; the button
    // stays disabled until EnableScanControls prepares it for the next scan.
    connect(AbortButton, &QToolButton::clicked, this, [AbortButton] {
      AbortButton->setEnabled(false);
      CalcAbort = true;
    });
    row->addWidget(new QLabel(Tr(QStringLiteral("BF_No. Repetitions")), p));
    row->addWidget(RepsInput);
    row->addWidget(StartButton);
    row->addWidget(AbortButton);
    row->addStretch(1);
    return p;
  };
  // The tree scan page comes before the learning-rate page to match pgTreeScan and pgLRateScan.
  QWidget *trees = page("TSTreeScan", "BF_Tree Scan", "NIOTreeScnReps", "SButStartTreeScan",
                        "BF_Start Tree Scan", "SButAbortTreeScan", NIOTreeScnReps,
                        SButStartTreeScan, SButAbortTreeScan);
  RCTreeScan = NewChart(trees, "RCTreeScan", false);
  QWidget *rates = page("TSLRateScan", "BF_LRate Scan", "NIOLRScanReps", "SButStartLRateScan",
                        "BF_Start LRate Scan", "SButAbortLRateScan", NIOLRScanReps,
                        SButStartLRateScan, SButAbortLRateScan);
  RCLRateScan = NewChart(rates, "RCLRateScan", false);
  connect(SButStartTreeScan, &QToolButton::clicked, this, &TFrmAdaBoost::SButStartTreeScanClick);
  connect(SButStartLRateScan, &QToolButton::clicked, this, &TFrmAdaBoost::SButStartLRateScanClick);
}

void TFrmAdaBoost::SButStartLRateScanClick() {
  RunScan(false);
}

void TFrmAdaBoost::SButStartTreeScanClick() {
  RunScan(true);
}

void TFrmAdaBoost::EnableScanControls(bool Enabled, bool Trees) {
  for (QWidget *w :
       std::initializer_list<QWidget *>{SButCalc, NIONTRees, SButStartTreeScan, SButStartLRateScan})
    w->setEnabled(Enabled);
  // The loop has just enabled SButCalc without looking at the lists; UpdateCalcEnabled puts that
  // right.
  if (Enabled) UpdateCalcEnabled();
  (Trees ? SButStartTreeScan : SButStartLRateScan)->setVisible(Enabled);
  QToolButton *abort = Trees ? SButAbortTreeScan : SButAbortLRateScan;
  abort->setVisible(!Enabled);
  abort->setEnabled(!Enabled);
  abort->setText(Tr(QStringLiteral("Abort")));
}

void TFrmAdaBoost::RunScan(bool Trees) {
  if (Running()) return;
  TDEridi &chart = *(Trees ? RCTreeScan : RCLRateScan)->Chart;
  StartScanChart(
      chart, Tr(Trees ? QStringLiteral("BF_Number of Trees") : QStringLiteral("BF_Learning Rate")),
      Trees ? 500 : 5);
  // The controls are locked before CheckInput runs, so the early return below has to unlock them
  // again.
  EnableScanControls(false, Trees);
  if (!CheckInput()) {
    EnableScanControls(true, Trees);
    return;
  }
  const TAdaBoostData data = AdaBoostData(CurrentDataTable(), FInput);
  const TAdaBoostFit fit = Fit();
  const bool classification = Classification();
  const TAdaBoostParams params = Params();
  const int steps = int(Trees ? TreeScanCounts().size() : LearningRateScanSteps().size());
  const TNumIO *reps = Trees ? NIOTreeScnReps : NIOLRScanReps;
  TAdaBoostScanHooks hooks;
  // The field is read whenever the scan asks, so a number of repetitions changed during the scan
  // can still count, whereas data, fit function and parameters are fixed before it starts.
  hooks.Repetitions = [reps] { return WholeValue(reps); };
  hooks.Aborted = [] { return CalcAbort.load(); };
  // Lets a click on the abort button be delivered while the scan keeps this thread busy.
  hooks.ProcessEvents = [] { QCoreApplication::processEvents(); };
  hooks.OnPoint = [&chart](double X, double Y) {
    // Painting is held back from the first point of a step until OnStepDone, so the points of one
    // step appear in a single repaint.
    chart.SetSuppressPaint(true);
    chart.MarkAt(X, Y, ScanMarker);
  };
  hooks.OnStepDone = [this, &chart, steps](int Step) {
    chart.AutoRangeYOnly(1, 2);
    chart.SetSuppressPaint(false);
    chart.update();
    // Whole percent by integer division: step 3 of 8 gives 37.
    PBar->setValue(100 * Step / steps);
    ShowCalcProgress(Step);
  };
  TAdaBoostScanOutcome out;
  // Preset for an empty fit function; a scan that runs replaces the whole outcome, these two
  // fields included.
  out.Failed = !fit;
  out.Error = QStringLiteral("Python is not available");
  bool aborted = false;
  const bool done = RunInPlace([&] {
    ProgressTotal = steps;
    if (fit)
      out = Trees ? RunTreeScan(FResults, fit, data, params, classification, hooks)
                  : RunLearningRateScan(FResults, fit, data, params, classification, hooks);
    aborted = CalcAbort.load();
  });
  // A scan that stops between OnPoint and OnStepDone would otherwise leave painting suppressed.
  chart.SetSuppressPaint(false);
  // The x axis was opened to 500 trees or a rate of 5 and is now cut to XReached, so a scan
  // stopped early still fills the chart. The y limits are passed through unchanged and then fitted
  // by AutoRangeYOnly.
  chart.SetRange(1, 0, chart.ScaleY(1).RangeLow(), out.XReached, chart.ScaleY(1).RangeHigh());
  chart.AutoRangeYOnly(1, 2);
  // The caption names the parameters held fixed: depth and learning rate for the tree scan, number
  // of trees and depth for the rate scan.
  chart.SetCaption(Trees ? Tr(QStringLiteral("CAPTION_ADABOOST_TREESCAN"),
                              {QString::number(params.TreeDepth), strff(params.LearnRate, 1, 2)})
                         : Tr(QStringLiteral("CAPTION_ADABOOST_LRATESCAN"),
                              {QString::number(params.NTrees), QString::number(params.TreeDepth)}));
  chart.update();
  EnableScanControls(true, Trees);
  // An aborted scan can also come back as failed; it is the user's wish and gets no error message.
  if (done && out.Failed && !aborted)
    MsgDialog(Tr(QStringLiteral("MSG_ADABOOST_ERROR"), {out.Error}), mtError, {mbOK}, 0);
}
