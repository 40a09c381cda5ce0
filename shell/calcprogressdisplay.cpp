#include "shell/calcprogressdisplay.h"

#include "foundation/calcprogress.h"
#include "foundation/formatting.h"
#include "shell/commdata.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace {

void Show(double StepsDone) {
  if (OnShowCalcProgress)
    OnShowCalcProgress(CalcProgressPercent(StepsDone), CalcProgressText(StepsDone));
}

bool InApplicationThread() {
  auto *app = QCoreApplication::instance();
  return !app || QThread::currentThread() == app->thread();
}

}  // namespace

double CalcProgressPercent(double StepsDone) {
  return ProgressTotal == 0 ? 0.0 : StepsDone * 100 / ProgressTotal;
}

QString CalcProgressText(double StepsDone) {
  return strff(CalcProgressPercent(StepsDone), 1, 1) + QStringLiteral(" %");
}

void ShowCalcProgress(double StepsDone) {
  if (!InApplicationThread()) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [StepsDone] { Show(StepsDone); }, Qt::QueuedConnection);
    return;
  }
  Show(StepsDone);
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
  if (CalcAbort) AbortCalculation = true;
}

TCalcProgressSession::TCalcProgressSession(int Total) {
  ProgressTotal = Total;
  CalcAbort = false;
  AbortCalculation = false;
  const double start = CalcProgressCount.load();
  OnCalcProgress = [start](double Count) { ShowCalcProgress(Count - start); };
  if (OnShowCalcProgressWindow) OnShowCalcProgressWindow(true);
}

TCalcProgressSession::~TCalcProgressSession() {
  OnCalcProgress = nullptr;
  if (OnShowCalcProgressWindow) OnShowCalcProgressWindow(false);
}
