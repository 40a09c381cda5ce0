// The RBF network window opened from the main window's menu on the wine data and driven through
// its controls: training against a net trained directly, the protocol, storing (and the button
// state before training and after storing), the recalculate notice, a failed store, the idle pages,
// and screenshots of the pages.
#include "learning/frmrbfnet.h"

#include "controls/numio.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "learning/frmlearningwindows.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmvarelo.h"
#include "shell/progdirs.h"
#include "shell/windowregistry.h"
#include "tests/regression/modelwindowworld.h"
#include "tests/regression/regressionfixture.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Each test gets a fresh main window over the wine data. Trained opens the network window from the
// menu, fills both column lists and the neuron count and clicks the calculate button, as a user
// would. The tests then read the window's controls, its Fit and the collected messages in Shown.
// TearDown removes the window before the world it lives in.
class RBFWindow : public ModelWindowWorld {
 protected:
  void RegisterFolderWindows() override { RegisterLearningWindows(); }
  void TearDown() override {
    // The window goes before its class registration and before the base world, which owns the data
    // it shows. Deleting a null pointer does nothing, so a test that opened no window ends here
    // too.
    delete GlobalForm(QStringLiteral("TFrmRBFNet"));
    UnregisterWindowClass(QStringLiteral("TFrmRBFNet"));
    ModelWindowWorld::TearDown();
  }
  // Null means that no window opened. A refused training still returns the window, so callers
  // check Fit().Valid themselves; the empty cell test relies on getting the window back after a
  // refusal.
  TFrmRBFNet *Trained() {
    FFrm->MenuItem(QStringLiteral("CalculateRBFModel"))->trigger();
    auto *w = qobject_cast<TFrmRBFNet *>(GlobalForm(QStringLiteral("TFrmRBFNet")));
    if (!w) return nullptr;
    Choose(w->RLInVars, WineDescriptors);
    Choose(w->RLTargetVar, {WineProline});
    w->NIONHid->SetValue(6);
    w->SButCalc->click();
    return w;
  }
};

TEST_F(RBFWindow, TrainsLikeTheNetItselfAndShowsTheProtocol) {
  TFrmRBFNet *w = Trained();
  ASSERT_TRUE(w);
  ASSERT_TRUE(w->Fit().Valid) << Shown.join(QLatin1Char('|')).toStdString();
  const TDataTable &data = CurrentDataTable();
  TRbfNet direct;
  QStringList names;
  for (int c : WineDescriptors) names << data.ColName(c);
  // The 6 repeats the neuron count set in Trained and the 0.1 is the radius read back below.
  // Trained sets just the count, so the other two values must equal the window's own starting
  // values for the estimates to agree.
  const TRbfFit fit = TrainRbf(direct, TableColumns(data, WineDescriptors),
                               TableColumns(data, {WineProline}).front(), names,
                               data.ColName(WineProline), {6, 0.1, 0.5});
  ASSERT_TRUE(fit.Valid);
  EXPECT_EQ(w->RbfNet()->NHidNeur(), 6);
  EXPECT_EQ(w->RbfNet()->Radius(), 0.1);
  EXPECT_EQ(w->RbfNet()->GetInVarName(2), QStringLiteral("Malic acid"));
  ASSERT_EQ(w->Fit().Estimated.size(), size_t(data.NrOfRows()));
  // The comparison has no tolerance: the same columns in the same order with the same settings
  // must give identical estimates, so training may not depend on anything random between runs.
  for (size_t r = 0; r < fit.Estimated.size(); ++r)
    EXPECT_EQ(w->Fit().Estimated[r], fit.Estimated[r]);
  EXPECT_GT(w->Fit().R2(), 0.5);
  const QString protocol = w->MMProtocol->toPlainText();
  EXPECT_TRUE(protocol.contains(QStringLiteral("DataFile: ") + CurrentDataFile));
  EXPECT_TRUE(protocol.contains(QStringLiteral("Quality of fit")));
  EXPECT_TRUE(w->BButStoreModel->isEnabled());
  for (const char *idle : {"BButStartRScan", "BButStartSScan"})
    EXPECT_FALSE(w->findChild<QPushButton *>(QLatin1String(idle))->isEnabled());
  EXPECT_FALSE(w->Pages()->isTabVisible(7));
}

TEST_F(RBFWindow, StoreWaitsForATrainedNetAndTrainingClearsTheRecalculateNotice) {
  FFrm->MenuItem(QStringLiteral("CalculateRBFModel"))->trigger();
  auto *w = qobject_cast<TFrmRBFNet *>(GlobalForm(QStringLiteral("TFrmRBFNet")));
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->BButStoreModel->isEnabled());
  Choose(w->RLInVars, WineDescriptors);
  Choose(w->RLTargetVar, {WineProline});
  // isHidden reads the label's own flag, so the check does not depend on whether its parents are
  // on screen.
  EXPECT_FALSE(w->LblWarnUpdate->isHidden());
  EXPECT_FALSE(w->BButStoreModel->isEnabled());
  w->NIONHid->SetValue(6);
  w->SButCalc->click();
  ASSERT_TRUE(w->Fit().Valid);
  EXPECT_TRUE(w->LblWarnUpdate->isHidden());
  EXPECT_TRUE(w->BButStoreModel->isEnabled());
  // The column is the one already chosen, so it is the act of choosing, not a changed target, that
  // drops the net.
  Choose(w->RLTargetVar, {WineProline});  // a new selection resets the results
  EXPECT_FALSE(w->BButStoreModel->isEnabled());
}

// The net trains on every row: an empty cell of an input or of the target is refused by name.
TEST_F(RBFWindow, AnEmptyCellIsRefusedByName) {
  TDataTable &data = CurrentDataTable();
  for (const int col : {WineDescriptors.front(), WineProline}) {
    SCOPED_TRACE(col);
    // The number remains in the cell beneath its empty state. The refusal therefore has to come
    // from the cell state, not from the value.
    data.SetElem(col, 4, 1e300);
    data.SetCellState(col, 4, csEmpty);
    // Each pass expects exactly one message, so the one from the pass before must go.
    Shown.clear();
    TFrmRBFNet *w = Trained();
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->Fit().Valid);
    EXPECT_EQ(Shown, QStringList{Translator->Translate("MSG_CHOSEN_CELL_EMPTY",
                                                       {data.RowName(4), data.ColName(col)})});
    // The cell is made valid again before the next pass, which then has just the target to
    // complain about. Any ordinary number will do, as that pass is refused as well.
    data.SetCellState(col, 4, 0);
    data.SetElem(col, 4, 1);
  }
}

TEST_F(RBFWindow, StoredNetAppliesLikeTheWindowsAndAFailedStoreIsReported) {
  TFrmRBFNet *w = Trained();
  ASSERT_TRUE(w && w->Fit().Valid);
  QString proposed;
  // The hook takes the place of the file dialog. It returns a bare name, and the load below shows
  // that the folder WorkDir and the ending .rbb are added to it.
  w->OnChooseModelFile = [&](const QString &p) {
    proposed = p;
    return QStringLiteral("net");
  };
  w->BButStoreModel->click();
  EXPECT_EQ(proposed, QStringLiteral("wine.rbb"));
  EXPECT_FALSE(w->BButStoreModel->isEnabled());
  TRbfNet loaded;
  QString error;
  ASSERT_TRUE(loaded.LoadNet(QDir(WorkDir).filePath(QStringLiteral("net.rbb")), error));
  const TDataTable &data = CurrentDataTable();
  std::vector<double> in;
  // Rows count from 1 and estimates from 0, so row 5 is compared with Estimated[4], again without
  // a tolerance.
  for (int c : WineDescriptors) in.push_back(data.Elem(c, 5));
  double out = 0;
  loaded.CalcNetOut(in.data(), &out);
  EXPECT_EQ(out, w->Fit().Estimated[4]);

  // Storing has disabled the button; a new calculation enables it for the second attempt.
  w->SButCalc->click();
  w->OnChooseModelFile = [](const QString &) { return QStringLiteral("no/such/folder/m"); };
  Shown.clear();
  w->BButStoreModel->click();
  EXPECT_FALSE(Shown.isEmpty());
  // After a failed store the net is still unsaved, so the button has to stay usable.
  EXPECT_TRUE(w->BButStoreModel->isEnabled());
}

TEST_F(RBFWindow, ScreenshotsOfThePages) {
  TFrmRBFNet *w = Trained();
  ASSERT_TRUE(w && w->Fit().Valid);
  w->resize(1000, 700);
  for (int page = 0; page < w->Pages()->count(); ++page) {
    if (!w->Pages()->isTabVisible(page)) continue;
    w->Pages()->setCurrentIndex(page);
    Screenshot(*w, QStringLiteral("rbfnet_%1").arg(page));
  }
}

}  // namespace
