// Abort of Python work of every kind on 10^5 rows: a pure-Python loop, time.sleep and a loop of
// numpy calls, stopped by the progress window's Abort and by the editor's stop
// (AbortPythonScript); an AdaBoost fit stopped by the progress window's Abort inside its
// calculation; an abort while one long library call holds the interpreter lock. Each leaves the
// data set and the last result as they were, no progress display, a status bar that says it was
// aborted, and an interpreter that runs the next script.
#include "controls/frmprogress.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "foundation/calcprogress.h"
#include "learning/adaboostcalc.h"
#include "scripting/library/scriptoutput.h"
#include "scripting/python/pythonapi.h"
#include "scripting/python/pythonbridge.h"
#include "scripting/python/pythonengine.h"
#include "scripting/python/pythonrunwatch.h"
#include "shell/calcprogressdisplay.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmsharedservices.h"
#include "shell/scriptservice.h"
#include "tests/common/testpaths.h"
#include "tests/python/boundedscripts.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace {

constexpr int Rows = 100000;

class PythonAbort : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PythonEngineLoaded) << "the embedded interpreter did not start";
    ASSERT_TRUE(NumpyPresent);
    Progress = InstallSharedServiceDisplays(&Owner, &Panel);
    TDataTable &t = CurrentDataTable();
    t.Resize(3, Rows);
    t.SetColName(1, QStringLiteral("x1"));
    std::mt19937 random(1);
    std::uniform_real_distribution<double> uniform;
    for (int r = 1; r <= Rows; ++r) {
      const double x1 = uniform(random), x2 = uniform(random);
      t.SetElem(1, r, x1);
      t.SetElem(2, r, x2);
      // The class of the AdaBoost fits: no tree of axis-parallel splits finds it exactly.
      t.SetElem(3, r, x1 + x2 > 1 ? 1 : 0);
    }
    Before.Clone(&t);
    Res = DataSetResultMatrix();
  }
  void TearDown() override {
    EXPECT_FALSE(CalculationRunning);
    CalcAbort = false;
  }

  // Clicks the progress window's Abort as soon as it shows (it shows after half a second).
  void AbortByTheProgressWindow() {
    auto *poll = new QTimer(&Owner);
    QObject::connect(poll, &QTimer::timeout, [this, poll] {
      if (!Progress->isVisible()) return;
      poll->deleteLater();
      Progress->grab().save(VareloTestOutput() + QStringLiteral("/python-run-progress.png"));
      SinceAbort.start();
      Progress->BButAbort->click();
    });
    poll->start(10);
  }
  // Stops the script once its output says it works.
  void AbortByTheStop() {
    Out.OnFlush = [this](const QStringList &Added) {
      if (!Added.contains(QStringLiteral("working"))) return;
      Out.OnFlush = nullptr;
      QTimer::singleShot(0, &Owner, [this] {
        SinceAbort.start();
        AbortPythonScript();
      });
    };
  }
  int Run(const QString &Script, bool Protect = false) {
    return ExecutePyScript(Script, &Out, Protect, {}, {}, {}, Res, Error);
  }
  // What every abort leaves. A script the abort missed would end by itself after a minute,
  // without the interrupt; how soon it stopped is a figure (stop_ms), not a check.
  void ExpectAbortedAndUntouched(int Result, qint64 StoppedMs) {
    EXPECT_EQ(Result, -1);
    EXPECT_TRUE(Error.startsWith(QStringLiteral("KeyboardInterrupt"))) << Error.toStdString();
    RecordProperty("stop_ms", int(StoppedMs));
    const TDataTable &t = CurrentDataTable();
    ASSERT_EQ(t.NrOfRows(), Rows);
    EXPECT_EQ(t.ColName(1), Before.ColName(1));
    for (int c = 1; c <= 3; ++c)
      for (int r : {1, Rows / 2, Rows}) EXPECT_EQ(t.Elem(c, r), Before.Elem(c, r)) << c << r;
    EXPECT_FALSE(Progress->isVisible());
    EXPECT_EQ(Panel.text(), Translator->Translate(QStringLiteral("MSG_calc_aborted")));
    EXPECT_FALSE(PythonRunning());
  }
  void ExpectTheNextRunWorks() {
    Out.Clear();
    ASSERT_EQ(Run(QStringLiteral("print(6 * 7)\n"), true), 0) << Error.toStdString();
    EXPECT_EQ(Out.Lines(), QStringList{QStringLiteral("42")});
  }

  QWidget Owner;
  QLabel Panel{&Owner};
  TFrmProgress *Progress = nullptr;
  TDataTable Before;
  TDouble2DArray Res;
  TScriptOutput Out{TPythonEngine::MaxOutputLines};
  QString Error;
  QElapsedTimer SinceAbort;
};

// A script that changes the data set and then works until it is aborted.
QString Changing(const char *Work) {
  return QStringLiteral(
             "import varelo as vr\nfrom varelo import *\nimport numpy as np\n"
             "import time\nvr.dstore[:] = -1\ncolname[0] = 'changed'\n"
             "_end = time.monotonic() + 60\nprint('working')\n") +
         QLatin1String(Work);
}

struct TAbortRow {
  const char *Name;
  const char *Work;
  bool ByProgressWindow;
};

void PrintTo(const TAbortRow &Row, std::ostream *Os) {
  *Os << Row.Name;
}

class PythonAbortKinds : public PythonAbort, public ::testing::WithParamInterface<TAbortRow> {};

TEST_P(PythonAbortKinds, StopsSoonAndLeavesEverythingAsItWas) {
  if (GetParam().ByProgressWindow)
    AbortByTheProgressWindow();
  else
    AbortByTheStop();
  const int result = Run(Changing(GetParam().Work));
  ExpectAbortedAndUntouched(result, SinceAbort.elapsed());
  ExpectTheNextRunWorks();
}

const char *const Loop = "while time.monotonic() < _end: pass\n";
const char *const Sleep = "time.sleep(60)\n";
const char *const NumpyLoop =
    "a = np.eye(50) * 2\nwhile time.monotonic() < _end: np.linalg.inv(a)\n";

INSTANTIATE_TEST_SUITE_P(Cases, PythonAbortKinds,
                         ::testing::Values(TAbortRow{"LoopByProgressWindow", Loop, true},
                                           TAbortRow{"LoopByStop", Loop, false},
                                           TAbortRow{"SleepByProgressWindow", Sleep, true},
                                           TAbortRow{"SleepByStop", Sleep, false},
                                           TAbortRow{"NumpyLoopByProgressWindow", NumpyLoop, true},
                                           TAbortRow{"NumpyLoopByStop", NumpyLoop, false}),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// One library call that neither releases the interpreter lock nor looks for signals (sum over a
// range runs in C): the abort returns at once, while the call goes on, and lands when the call
// returns.
TEST_F(PythonAbort, ReturnsAtOnceWhileALongCallHoldsTheInterpreterLock) {
  QElapsedTimer abortCall;
  qint64 abortMs = -1;
  Out.OnFlush = [&](const QStringList &Added) {
    if (!Added.contains(QStringLiteral("calling"))) return;
    // Time for the interpreter to enter the call, which lasts far longer.
    QTimer::singleShot(100, &Owner, [&] {
      abortCall.start();
      AbortPythonScript();
      abortMs = abortCall.elapsed();
    });
  };
  Run(QStringLiteral("print('calling')\nx = sum(range(10**8))\nprint('returned')\n"), true);
  const qint64 restMs = abortCall.elapsed() - abortMs;
  Out.OnFlush = nullptr;
  EXPECT_TRUE(Error.startsWith(QStringLiteral("KeyboardInterrupt"))) << Error.toStdString();
  EXPECT_FALSE(Out.Lines().contains(QStringLiteral("returned")));
  ASSERT_GE(abortMs, 0);
  EXPECT_LT(abortMs, restMs);
  ExpectTheNextRunWorks();
}

// An abort flag left set by an earlier computation does not stop a run of its own; inside a
// calculation the flag stops the run at once.
TEST_F(PythonAbort, AFlagLeftSetStopsOnlyARunInsideACalculation) {
  CalcAbort = true;
  ASSERT_EQ(Run(QStringLiteral("x = 1\n"), true), 0) << Error.toStdString();
  EXPECT_FALSE(CalcAbort);
  CalculationRunning = true;
  CalcAbort = true;
  const int result = Run(LoopUntilAborted, true);
  CalculationRunning = false;
  EXPECT_EQ(result, -1);
  EXPECT_TRUE(Error.startsWith(QStringLiteral("KeyboardInterrupt"))) << Error.toStdString();
  EXPECT_TRUE(CalcAbort);
  ExpectTheNextRunWorks();
}

// A short run shows no progress window; the status bar's percentage goes back to idle.
TEST_F(PythonAbort, AShortRunShowsNoWindow) {
  int shown = 0;
  auto show = OnShowCalcProgressWindow;
  OnShowCalcProgressWindow = [&](bool Visible) {
    shown += Visible;
    show(Visible);
  };
  QElapsedTimer run;
  run.start();
  ASSERT_EQ(Run(QStringLiteral("x = 1\n"), true), 0) << Error.toStdString();
  // The window's delay is a time: a run that a loaded machine stretched past it may show it.
  if (run.elapsed() < TPythonRunWatch::WindowDelayMs) EXPECT_EQ(shown, 0);
  EXPECT_EQ(Panel.text(), QStringLiteral("-"));
}

// The AdaBoost window runs a fit as a calculation of its own with the progress window; its Abort
// interrupts the fit between two of its trees, the results of the last complete fit stay.
TEST_F(PythonAbort, AnAdaBoostFitStopsOnTheProgressWindowsAbort) {
  ASSERT_TRUE(SklearnPresent);
  RegisterPythonScripting();
  const TAdaBoostFit fit = ScriptService().AdaBoostClassifier;
  const TAdaBoostInput in = CheckAdaBoostInput(CurrentDataTable(), {1, 2}, 3);
  ASSERT_EQ(in.Check, abcOK);
  const TAdaBoostData data = AdaBoostData(CurrentDataTable(), in);
  TAdaBoostResults r;
  ASSERT_TRUE(CalculateAdaBoost(r, fit, data, {2, 2, 1.0}, in.NrSelcol(), true, Error))
      << Error.toStdString();
  const TDoubleArray last = r.EstY;
  const auto calculate = [&](const TAdaBoostParams &P) {
    CalculationRunning = true;
    CalcAbort = false;
    std::optional<TCalcProgressDisplay> display(std::in_place);
    const bool ok = CalculateAdaBoost(r, fit, data, P, in.NrSelcol(), true, Error);
    display.reset();
    CalculationRunning = false;
    return ok;
  };
  QTimer::singleShot(300, &Owner, [this] {
    SinceAbort.start();
    Progress->BButAbort->click();
  });
  const bool ok = calculate({100, 2, 1.0});
  EXPECT_FALSE(ok);
  ExpectAbortedAndUntouched(-1, SinceAbort.elapsed());
  EXPECT_TRUE(r.AdaboostValid);
  EXPECT_EQ(r.EstY, last);
  ASSERT_TRUE(calculate({2, 2, 1.0})) << Error.toStdString();
  ExpectTheNextRunWorks();
}

}  // namespace
