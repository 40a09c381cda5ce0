// The variable lists of the model windows show long column names whole: the list widens for
// them instead of shortening them.
#include "controls/reportlistview.h"
#include "datatable/datatable.h"
#include "learning/frmdecisionforest.h"
#include "learning/frmlearningwindows.h"
#include "shell/currentdataset.h"
#include "shell/frmwindowframe.h"
#include "shell/windowregistry.h"
#include "tests/regression/modelwindowworld.h"
#include "tests/regression/regressionfixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QFontMetrics>

namespace {

class VarListNames : public ModelWindowWorld {
 protected:
  void RegisterFolderWindows() override { RegisterLearningWindows(); }
  void TearDown() override {
    // The window goes before the base class takes down its world. If the test ended before the
    // window was created, the pointer is null and delete does nothing.
    delete GlobalForm(QStringLiteral("TFrmDecisionForest"));
    ModelWindowWorld::TearDown();
  }
};

TEST_F(VarListNames, LongDescriptorNamesFitTheirColumn) {
  TDataTable &data = CurrentDataTable();
  // The names are set before the window is created, so its lists are filled with the long ones.
  data.SetColName(1, QStringLiteral("mean_fractal_dimension"));
  data.SetColName(2, QStringLiteral("mean_concave points"));
  FFrm->MenuItem(QStringLiteral("MenCreateRandomForest"))->trigger();
  auto *w = qobject_cast<TFrmDecisionForest *>(GlobalForm(QStringLiteral("TFrmDecisionForest")));
  ASSERT_TRUE(w);
  OuterFrame(w)->show();
  Choose(w->RLInVars, WineDescriptors);
  // Lets pending layout and paint events run, so that the widths measured below are the final
  // ones.
  QCoreApplication::processEvents();
  const QFontMetrics fm(w->RLInVars->font());
  // Without this check an empty list would pass, as the loop below would compare nothing.
  ASSERT_EQ(w->RLInVars->NrOfRows(), int(WineDescriptors.size()));
  // A cell keeps 10 pixels of margin.
  for (int r = 1; r <= w->RLInVars->NrOfRows(); ++r)
    EXPECT_LE(fm.horizontalAdvance(w->RLInVars->Elem(3, r)) + 10, w->RLInVars->ColWidths(3))
        << w->RLInVars->Elem(3, r).toStdString();
}

}  // namespace
