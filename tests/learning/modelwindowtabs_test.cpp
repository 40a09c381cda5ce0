// The model windows with many pages keep every page tab whole when their lists widen for long
// column names: the window grows instead of cutting its tabs and its right edge.
#include "controls/reportlistview.h"
#include "datatable/datatable.h"
#include "learning/frmlearningwindows.h"
#include "regression/frmmodelwindow.h"
#include "shell/currentdataset.h"
#include "shell/frmwindowframe.h"
#include "shell/windowregistry.h"
#include "tests/regression/modelwindowworld.h"
#include "tests/regression/regressionfixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Opens each model window through its menu command, fits the frame to the layout, then chooses
// input variables and a target so that the lists take up the long column names. The frame must end
// up wider than before, and each visible tab must lie inside the tab bar. The window is looked up
// by class name, both for the checks and for its deletion in TearDown, so the command and class of
// a case must belong together.
struct TTabsCase {
  const char *Command, *Class;
};

class ModelWindowTabs : public ModelWindowWorld, public testing::WithParamInterface<TTabsCase> {
 protected:
  void RegisterFolderWindows() override { RegisterLearningWindows(); }
  void TearDown() override {
    // The window goes before the base class takes down its own state; if the lookup gives null,
    // delete does nothing.
    delete GlobalForm(QLatin1String(GetParam().Class));
    ModelWindowWorld::TearDown();
  }
};

TEST_P(ModelWindowTabs, LongNamesWidenTheWindowNotCutItsTabs) {
  TDataTable &data = CurrentDataTable();
  for (int c = 1; c <= 13; ++c)
    data.SetColName(c, QStringLiteral("a rather long name of constituent %1").arg(c));
  FFrm->MenuItem(QLatin1String(GetParam().Command))->trigger();
  auto *w = qobject_cast<TFrmModelWindow *>(GlobalForm(QLatin1String(GetParam().Class)));
  ASSERT_TRUE(w);
  QWidget *frame = OuterFrame(w);
  frame->show();
  FitFrameToLayout(w);
  Deliver();
  // Measured after the first fit and Deliver, so that the growth checked below comes from the
  // choices in the lists alone.
  const int before = frame->width();
  Choose(w->RLInVars, WineDescriptors);
  Choose(w->RLTargetVar, {WineProline});
  Deliver();
  QCoreApplication::processEvents();
  EXPECT_GT(frame->width(), before);
  EXPECT_GE(w->width(), w->minimumSizeHint().width());
  const QTabBar *bar = w->Pages()->tabBar();
  // QRect::right() is left + width - 1, so a tab that ends flush with a bar 300 wide gives 299 and
  // passes.
  for (int i = 0; i < bar->count(); ++i)
    if (bar->isTabVisible(i))
      EXPECT_LE(bar->tabRect(i).right(), bar->width()) << bar->tabText(i).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, ModelWindowTabs,
                         testing::Values(TTabsCase{"MenCreateRandomForest", "TFrmDecisionForest"},
                                         TTabsCase{"KNNClassification1", "TFrmMBL"},
                                         TTabsCase{"SButPCR1", "TFrmPCRCalc"},
                                         TTabsCase{"MenPLSReg", "TFrmPLS"}),
                         [](const testing::TestParamInfo<TTabsCase> &Info) {
                           return std::string(Info.param.Class);
                         });

}  // namespace
