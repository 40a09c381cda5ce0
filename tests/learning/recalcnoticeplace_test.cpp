// The "please recalculate the model" line of the model windows keeps its room while hidden: the
// window's controls stay where they are when it appears after a choice of variables.
#include "learning/frmdecisionforest.h"
#include "learning/frmlearningwindows.h"
#include "learning/frmrbfnet.h"
#include "shell/windowregistry.h"
#include "tests/common/qtprinters.h"
#include "tests/regression/modelwindowworld.h"
#include "tests/regression/regressionfixture.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QRect>

#include <functional>
#include <map>

namespace {

class RecalcNoticePlace : public ModelWindowWorld {
 protected:
  void RegisterFolderWindows() override { RegisterLearningWindows(); }
  void TearDown() override {
    for (const char *name : {"TFrmDecisionForest", "TFrmRBFNet"}) {
      delete GlobalForm(QLatin1String(name));
      UnregisterWindowClass(QLatin1String(name));
    }
    ModelWindowWorld::TearDown();
  }
};

// Where each of the window's own controls lies ("x y width height"), the notice excepted.
std::map<QString, QString> ControlPlaces(QWidget *Window, const QWidget *Notice) {
  Window->layout()->activate();
  std::map<QString, QString> places;
  for (QWidget *w : Window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
    const QRect r = w->geometry();
    if (w != Notice && !w->isHidden() && !w->objectName().isEmpty())
      places[w->objectName()] =
          QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
  }
  return places;
}

TEST_F(RecalcNoticePlace, ControlsStayWhenTheNoticeAppears) {
  const struct {
    const char *Menu;
    const char *Class;
    std::function<QLabel *(TFrmModelWindow *)> Notice;
  } windows[] = {
      {"MenCreateRandomForest", "TFrmDecisionForest",
       [](TFrmModelWindow *w) { return static_cast<TFrmDecisionForest *>(w)->LblRecalc; }},
      {"CalculateRBFModel", "TFrmRBFNet",
       [](TFrmModelWindow *w) { return static_cast<TFrmRBFNet *>(w)->LblWarnUpdate; }},
  };
  for (const auto &window : windows) {
    SCOPED_TRACE(window.Class);
    FFrm->MenuItem(QLatin1String(window.Menu))->trigger();
    auto *w = qobject_cast<TFrmModelWindow *>(GlobalForm(QLatin1String(window.Class)));
    ASSERT_TRUE(w);
    QLabel *notice = window.Notice(w);
    // The descriptors first: their names may widen the list.
    Choose(w->RLInVars, WineDescriptors);
    ASSERT_TRUE(notice->isHidden());
    const std::map<QString, QString> before = ControlPlaces(w, notice);
    ASSERT_GT(before.size(), 4u);
    Choose(w->RLTargetVar, {WineProline});
    ASSERT_FALSE(notice->isHidden());
    EXPECT_EQ(ControlPlaces(w, notice), before);
  }
}

}  // namespace
