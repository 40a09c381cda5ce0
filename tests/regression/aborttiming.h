// Abort tests of the long work of the model windows: large data, an abort at the run's first
// progress report, and what the window left behind.
#pragma once

#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "foundation/calcprogress.h"
#include "regression/frmmodelwindow.h"
#include "shell/currentdataset.h"
#include "shell/datachecksums.h"
#include "shell/frmvarelo.h"
#include "shell/windowregistry.h"
#include "tests/common/repeatrows.h"
#include "tests/common/reportabort.h"
#include "tests/regression/modelwindowworld.h"
#include "tests/regression/regressionfixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

inline bool ProgressWindowShown() {
  for (QWidget *top : QApplication::topLevelWidgets())
    if (top->inherits("TFrmProgress") && top->isVisible()) return true;
  return false;
}

// One kind of long work of a model window: the window (menu item, registry name), the targets
// chosen beside the wine descriptors, and how it starts and aborts.
struct TLongWork {
  const char *Name;
  const char *Menu;
  const char *Class;
  std::vector<int> Targets;
  // Starts the run and returns when it has ended; Calculate when not set.
  std::function<void(TFrmModelWindow &)> Start;
  // What the window's own Abort does; the progress window's Abort when not set.
  std::function<void(TFrmModelWindow &)> Abort;
  // Descriptors other than the wine descriptors.
  std::vector<int> Descriptors = {};
  // Whether the window holds a result (it holds none before the run); not checked when not set.
  std::function<bool(TFrmModelWindow &)> HasResult = {};
  // Abort pressed already as the run begins: for work whose first report comes late and whose own
  // Abort no routine of the work clears (most clear the program's flag as they begin).
  bool AbortAtStart = false;
};

template <class T>
T &As(TFrmModelWindow &W) {
  return *qobject_cast<T *>(&W);
}

inline std::string LongWorkName(const testing::TestParamInfo<TLongWork> &Info) {
  return Info.param.Name;
}

// The work of GetParam() on 10^5 rows (classes by cultivar), aborted at its first progress
// report: it ends (or ended well before the report was shown), leaves the data set, says it was
// aborted without a message box, and leaves no progress display.
class LongWorkWorld : public ModelWindowWorld, public testing::WithParamInterface<TLongWork> {
 protected:
  static constexpr int Rows = 100000;
  void TearDown() override {
    delete GlobalForm(QLatin1String(GetParam().Class));
    ModelWindowWorld::TearDown();
  }
  void AbortAndCheck() {
    const TLongWork &work = GetParam();
    TDataTable &data = CurrentDataTable();
    RepeatRows(data, Rows, 14);  // the cultivar and its 0/1 column exact
    for (int r = 1; r <= Rows; ++r) data.SetRowAttrib(r, int(data.Elem(14, r)));
    QuietDataEditor();
    StoreDataChecksums();
    FFrm->MenuItem(QLatin1String(work.Menu))->trigger();
    auto *w = qobject_cast<TFrmModelWindow *>(GlobalForm(QLatin1String(work.Class)));
    ASSERT_NE(w, nullptr);
    if (w->RLInVars)
      Choose(w->RLInVars, work.Descriptors.empty() ? WineDescriptors : work.Descriptors);
    if (!work.Targets.empty()) Choose(w->RLTargetVar, work.Targets);
    const bool aborted = AbortAtFirstDisplayReport(
        [w] { return w->Running(); }, [&] { work.Abort ? work.Abort(*w) : void(CalcAbort = true); },
        [&] { work.Start ? work.Start(*w) : w->SButCalc->click(); }, work.AbortAtStart);
    if (!aborted) {
      // It ended before its first report was shown: it must have ended well.
      EXPECT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
    } else {
      // An abort is no failure: no message box, the status bar says it.
      EXPECT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
      EXPECT_EQ(FFrm->StatusPanel(0)->text(), Translator->Translate("MSG_calc_aborted"));
      if (work.HasResult) EXPECT_FALSE(work.HasResult(*w));
    }
    Deliver();
    EXPECT_FALSE(w->Running());
    EXPECT_FALSE(CalcAbort);
    EXPECT_FALSE(DataChangedSinceSave());
    EXPECT_EQ(data.NrOfRows(), Rows);
    EXPECT_FALSE(w->PBar->isVisible());
    EXPECT_FALSE(ProgressWindowShown());
  }
};
