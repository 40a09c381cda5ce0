/*
 * Turns the step counts of long computations into a percentage and a text and hands both to hooks
 * that the main window installs. Reports from the application thread are shown at once, those from
 * other threads are posted to it. Display objects count themselves, so nested work shares one
 * progress window and one final status text.
 */
#include "shell/calcprogressdisplay.h"

#include "controls/translator.h"
#include "foundation/calcprogress.h"
#include "foundation/formatting.h"
#include "shell/commdata.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

void Show(double StepsDone) {
  if (OnShowCalcProgress)
    OnShowCalcProgress(CalcProgressPercent(StepsDone), CalcProgressText(StepsDone));
}

// Progress displays alive, and those of them with the progress window.
int LiveDisplays = 0, LiveWindows = 0;

// Without an application object every thread counts as the right one, so reports take the direct
// path.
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
    // One call pending at most, showing the latest report, so that a fast worker cannot flood
    // the queue ahead of an Abort click.
    static std::atomic<double> latest{0};
    // Set while a call is queued: reports 10, 11 and 12 made before it runs give one display, of
    // 12.
    static std::atomic<bool> posted{false};
    latest = StepsDone;
    if (!posted.exchange(true))
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [] {
            // Cleared before the value is read, so a report arriving in between posts a new call.
            // In the reverse order its value could go unshown.
            posted = false;
            Show(latest);
          },
          Qt::QueuedConnection);
    return;
  }
  Show(StepsDone);
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
  // Tested after the events have run, because that is when a click on Abort is handled.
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

TCountedProgress::TCountedProgress(double Start, const std::atomic<double> &Total)
    : FTick(std::make_unique<QTimer>()) {
  // Total is captured by reference and must outlive this object.
  QObject::connect(FTick.get(), &QTimer::timeout, [Start, &Total] {
    const double total = Total.load();
    if (total <= 0) return;
    // A total of 0.4 would round to 0, which stands for no total, so it is raised to 1.
    ProgressTotal = std::max(1, int(std::lround(total)));
    Show(CalcProgressCount.load() - Start);
  });
  FTick->start(50);
}

TCountedProgress::~TCountedProgress() = default;

TCalcProgressSession::TCalcProgressSession(int Total) {
  ProgressTotal = Total;
  CalcAbort = false;
  AbortCalculation = false;
  const double start = CalcProgressCount.load();
  // The counter runs on between computations: started at 500 with a total of 100, a count of 525
  // shows 25 %.
  OnCalcProgress = [start](double Count) { ShowCalcProgress(Count - start); };
  FDisplay.emplace();
}

TCalcProgressSession::~TCalcProgressSession() {
  // This runs before FDisplay is destroyed, so no later report can overwrite the closing status
  // text.
  OnCalcProgress = nullptr;
}
