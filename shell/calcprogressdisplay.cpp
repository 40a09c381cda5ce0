#include "shell/calcprogressdisplay.h"

#include "controls/translator.h"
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

// Progress displays alive, and those of them with the progress window.
int LiveDisplays = 0, LiveWindows = 0;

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

TCalcProgressDisplay::TCalcProgressDisplay(bool Window) : FWindow(Window) {
  ++LiveDisplays;
  if (FWindow && LiveWindows++ == 0 && OnShowCalcProgressWindow) OnShowCalcProgressWindow(true);
}

TCalcProgressDisplay::~TCalcProgressDisplay() {
  if (FWindow && --LiveWindows == 0 && OnShowCalcProgressWindow) OnShowCalcProgressWindow(false);
  if (--LiveDisplays > 0 || !OnShowCalcProgress) return;
  const QString aborted = QStringLiteral("MSG_calc_aborted");
  // "-" is the idle status bar's.
  OnShowCalcProgress(0, !CalcAbort          ? QStringLiteral("-")
                        : Translator ? Translator->Translate(aborted)
                                     : aborted);
}

TCalcProgressSession::TCalcProgressSession(int Total) {
  ProgressTotal = Total;
  CalcAbort = false;
  AbortCalculation = false;
  const double start = CalcProgressCount.load();
  OnCalcProgress = [start](double Count) { ShowCalcProgress(Count - start); };
  FDisplay.emplace();
}

TCalcProgressSession::~TCalcProgressSession() {
  OnCalcProgress = nullptr;
}
