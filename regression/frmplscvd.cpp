// The cross-validation page of the PLS window: the run on a worker, its charts, list and
// protocol updated on the user-interface thread, and its log.
#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/reportlistview.h"
#include "foundation/calcprogress.h"
#include "foundation/formatting.h"
#include "foundation/stopwatch.h"
#include "matrix/matrix.h"
#include "regression/frmpls.h"
#include "regression/plscharts.h"
#include "shell/commdata.h"
#include "shell/frmprotoc.h"
#include "shell/frmvarelo.h"

#include <QDateTime>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr int CrossValPage = 5;
// The charts in the order RMSEP, TP rate, FP rate, MCC.
constexpr TCvdQuantity ChartQuantity[4] = {cqRMSEP, cqTPRate, cqFPRate, cqMCC};

QString TrNoAccel(const QString &Key) {
  return TFrmModelWindow::Tr(Key).remove(u'&');
}

}  // namespace

std::array<TModelChart *, 4> TFrmPLS::CvdCharts() const {
  return {RCCvdError, RCTPRates, RCFPRates, RCMCC};
}

void TFrmPLS::SetCvdControlsEnabled(bool Enabled) {
  for (QWidget *w :
       std::initializer_list<QWidget *>{NIOTstSize, NIOFirstFact, NIOCvdRep, NIONFact, RLInVars,
                                        RLTargetVar, OOButScaleCovar, OOButScaleCorr})
    w->setEnabled(Enabled);
  for (QLabel *l : findChildren<QLabel *>())
    if (l->objectName().endsWith(QLatin1String("Label")) ||
        l->objectName() == QLatin1String("NLabFact"))
      l->setEnabled(Enabled);
  SButCalc->setEnabled(Enabled);
  SButAbort->setEnabled(!Enabled);
  SButCrossVal->setEnabled(Enabled);
}

TCvdSettings TFrmPLS::CvdSettings() const {
  TCvdSettings s;
  s.TestSize = NIOTstSize->value();
  s.Repetitions = NIOCvdRep->value();
  s.FirstFactor = NIOFirstFact->value();
  s.Predictors = int(FSetup.Predictors.size());
  s.Objects = FSetup.Rows();
  s.FactorCap = PLSMaxCrossValCount;
  return s;
}

void TFrmPLS::SButCrossValClick() {
  if (!FValid || FCvdRunning || Running()) return;
  const TCvdSettings s = CvdSettings();
  // The cap holds for one run only, refused or not.
  PLSMaxCrossValCount = 10000;
  if (!CvdStartFits(s)) {
    MsgDialog(
        Tr(QStringLiteral("MSG_PLSCVD_STARTTOOHIGH"), {QString::number(CvdHighestFactor(s) + 1)}),
        mtError, {mbOK}, 0);
    return;
  }
  TPLSCrossValidation cv(s, int(FSetup.Y.size()));
  BeginCvd(s, cv.HighestFactor());
  ConnectCvdDisplays(cv);
  // The run works on its own model, so the displays and Save Model keep the full-data one.
  TPLSSetup copy = FSetup;
  copy.X = FResult.Model->XMat()->Mat;  // the calculation handed its columns to the model
  copy.Scaling = OOButScaleCovar->isChecked() ? scmCenter : scmStandardize;
  StartStopwatch();
  // The bar takes the latest percentage through one posted call at a time: the model reports
  // every percent of every repetition, and a call each (with the bar's repaint) would flood the
  // queue and keep an Abort click waiting.
  struct TBarState {
    std::atomic<int> Percent{0};
    std::atomic<bool> Posted{false};
  };
  auto bar = std::make_shared<TBarState>();
  RunOnWorker([&] {
    std::unique_ptr<TPLSModel> model = NewPLSModel(copy);
    model->OnPercentDone = [this, bar](QObject *, int percent) {
      bar->Percent = percent;
      if (bar->Posted.exchange(true)) return;
      QMetaObject::invokeMethod(this, [this, bar] {
        bar->Posted = false;
        PBar1->setValue(bar->Percent);
      });
    };
    model->OnCheckCVDAbort = [this](QObject *, bool &Abort) { Abort = FAbortCVD || CalcAbort; };
    cv.Run(*model, FAbortCVD);
    // The fits clear CalcAbort as they start; set at the end, the display says the run was
    // aborted.
    if (cv.Aborted()) CalcAbort = true;
  }, false);
  FinishCvd(cv);
}

void TFrmPLS::BeginCvd(const TCvdSettings &S, int Highest) {
  if (FrmVarelo)
    FrmVarelo->StatusPanel(1)->setText(Tr(QStringLiteral("performing cross validation...")));
  FCvdRunning = true;
  FAbortCVD = false;
  FCvdFirst = S.FirstFactor;
  FCvdLargest = 0;
  SetCvdControlsEnabled(false);
  TFrmProtoc *protoc = FrmProtoc();
  protoc->Init(QString());
  protoc->Lines() = CvdProtocolHead(
      TrNoAccel, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
      CurrentDataFile, S);
  SButProtoc->setEnabled(true);
  ClearCvdTable(Highest);
  const QString caption =
      Tr(QStringLiteral("Size of Test Set")) + QStringLiteral(": ") + QString::number(S.TestSize);
  for (TModelChart *c : CvdCharts()) {
    ClearCvdChart(*c->Chart, Highest + 1, c == RCCvdError || c == RCMCC ? caption : QString());
    InstallCvdLegend(*c->Chart, Tr(QStringLiteral("Legend:")), FSetup.RespNames);
  }
  PBar1->setValue(0);
}

void TFrmPLS::ClearCvdTable(int Rows) {
  RLCrossVal->SetNrOfRows(std::max(Rows, 1));
  // Rows of an earlier run would stand under the charts of this one.
  RLCrossVal->Fill(QString());
}

void TFrmPLS::ConnectCvdDisplays(TPLSCrossValidation &Cv) {
  Cv.Seconds = [] { return StopwatchSeconds(); };
  // The repetitions wait here for the user-interface thread, which takes all that are waiting
  // at once: a call posted per repetition would flood the queue of a fast run with repaints,
  // and an Abort click would wait behind them.
  struct TWaiting {
    std::mutex Lock;
    std::vector<TCvdRepetition> Reps;
  };
  auto waiting = std::make_shared<TWaiting>();
  Cv.OnRepetition = [this, waiting](const TCvdRepetition &rep) {
    const std::lock_guard guard(waiting->Lock);
    waiting->Reps.push_back(rep);
    if (waiting->Reps.size() > 1) return;  // a call is posted already
    QMetaObject::invokeMethod(this, [this, waiting] {
      std::vector<TCvdRepetition> reps;
      {
        const std::lock_guard guard(waiting->Lock);
        reps.swap(waiting->Reps);
      }
      ShowCvdRepetitions(reps);
    });
  };
  // The means are read on the running thread, which alone writes them.
  Cv.OnFactorDone = [this, &Cv](const TCvdListRow &row, bool completed) {
    const size_t q = size_t(Cv.Responses());
    TDouble2DArray now(4, TDoubleArray(q)), before(4, TDoubleArray(q));
    for (int k = 0; k < 4; ++k)
      for (size_t j = 0; j < q; ++j) {
        now[size_t(k)][j] = Cv.Mean(ChartQuantity[k], int(j), row.Factor);
        before[size_t(k)][j] = Cv.Mean(ChartQuantity[k], int(j), row.Factor - 1);
      }
    QMetaObject::invokeMethod(
        this, [this, row, completed, now, before] { ShowCvdFactor(row, completed, now, before); });
  };
}

void TFrmPLS::ShowCvdRepetitions(const std::vector<TCvdRepetition> &Reps) {
  if (Reps.empty()) return;
  const std::array<TModelChart *, 4> charts = CvdCharts();
  for (const TCvdRepetition &rep : Reps)
    for (int k = 0; k < 4; ++k)
      for (size_t j = 0; j < rep.Values[size_t(ChartQuantity[k])].size(); ++j) {
        const double v = rep.Values[size_t(ChartQuantity[k])][j];
        if (k == 0) FCvdLargest = std::max(FCvdLargest, v);
        AddCvdMark(*charts[size_t(k)]->Chart, int(j + 1), rep.Factor, v);
      }
  const int factor = Reps.back().Factor;
  const double xHigh = factor > 9 ? factor + 1 : 10;
  for (int k = 0; k < 4; ++k) {
    TDEridi &c = *charts[size_t(k)]->Chart;
    const double lo = k == 0 || k == 3 ? 0 : c.ScaleY(1).RangeLow();
    const double hi = k == 0   ? std::max(1.1 * FCvdLargest, 1e-12)
                      : k == 3 ? 1
                               : c.ScaleY(1).RangeHigh();
    c.SetRange(1, 0, lo, xHigh, hi);
    c.ShowGraf();
  }
  Pages()->setCurrentIndex(CrossValPage);
}

void TFrmPLS::ShowCvdFactor(const TCvdListRow &Row, bool Completed, const TDouble2DArray &Means,
                            const TDouble2DArray &Previous) {
  const int r = Row.Factor - FCvdFirst + 1;
  RLCrossVal->SetElem(1, r, QString::number(Row.Factor));
  RLCrossVal->SetElem(2, r, strffShowing(Row.Mean, 1, 4));
  RLCrossVal->SetElem(3, r, SpreadShowing(Row.StdDev, Row.Repetitions, 3));
  if (Completed) {
    const std::array<TModelChart *, 4> charts = CvdCharts();
    if (Row.Factor > FCvdFirst)
      for (size_t k = 0; k < 4; ++k)
        for (size_t j = 0; j < Means[0].size(); ++j)
          AddCvdMeanLine(*charts[k]->Chart, int(j + 1), Row.Factor, Previous[k][j], Means[k][j]);
    FrmProtoc()->Lines() << CvdProtocolFactorLine(Row);
  }
  RLCrossVal->SetTopRow(Row.Factor > 7 ? Row.Factor - 7 : 1);
}

void TFrmPLS::FinishCvd(const TPLSCrossValidation &Cv) {
  PLSMaxCrossValCount = 10000;
  FCvdRunning = false;
  SetCvdControlsEnabled(true);
  SButCalc->setEnabled(RLInVars->NrOfRows() > 0 && RLTargetVar->NrOfRows() > 0);
  CvdLog = Cv.Log();
  FrmProtoc()->Lines() << CvdProtocolTail(TrNoAccel, Cv, FSetup.RespNames, Discriminant());
  RLCrossVal->SetTopRow(1);
  if (Cv.Aborted()) PBar1->setValue(0);
  for (TModelChart *c : CvdCharts()) c->Chart->ShowGraf();
  // The first panel keeps what the progress display said as it ended (an abort, say).
  if (FrmVarelo) FrmVarelo->StatusPanel(1)->setText(Tr(QStringLiteral("MSG_varelo_idle")));
}

void TFrmPLS::SButAbortClick() {
  SButAbort->setEnabled(false);
  SButCrossVal->setEnabled(true);
  FAbortCVD = true;
  CalcAbort = true;
}

int TFrmPLS::SaveCvdLog(const QString &FileName) {
  QString error;
  const int result = ::SaveCvdLog(CvdLog, FileName, TCSVDelimiters(CSVSeparator), error);
  if (result == -2)
    MsgDialog(Tr(QStringLiteral("MSG_fileaccess_error"), {FileName, error}), mtError, {mbOK}, 0);
  return result;
}
