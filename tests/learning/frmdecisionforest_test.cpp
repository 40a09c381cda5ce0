// The random forest window opened from the main window's menu on the wine data and driven
// through its controls: two-class and regression training, the model type messages, the
// parameter changes, importance check marks and descriptor replacement, the estimates copy,
// the model file, a failed save, and screenshots of every page.
#include "learning/frmdecisionforest.h"

#include "charts/deridi.h"
#include "controls/numio.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/calcprogress.h"
#include "foundation/formatting.h"
#include "foundation/random.h"
#include "learning/frmlearningwindows.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowframe.h"
#include "shell/progdirs.h"
#include "shell/windowregistry.h"
#include "tests/common/selectwhole.h"
#include "tests/regression/modelwindowworld.h"
#include "tests/regression/regressionfixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

class ForestWindow : public ModelWindowWorld {
 protected:
  void RegisterFolderWindows() override { RegisterLearningWindows(); }
  void TearDown() override {
    delete GlobalForm(QStringLiteral("TFrmDecisionForest"));
    UnregisterWindowClass(QStringLiteral("TFrmDecisionForest"));
    ModelWindowWorld::TearDown();
  }
  static TFrmDecisionForest *Forest() {
    return qobject_cast<TFrmDecisionForest *>(GlobalForm(QStringLiteral("TFrmDecisionForest")));
  }
  TFrmDecisionForest *Open() {
    FFrm->MenuItem(QStringLiteral("MenCreateRandomForest"))->trigger();
    TFrmDecisionForest *w = Forest();
    if (w) w->TrainThreads = 2;
    return w;
  }
  // The window with the wine descriptors and Target chosen, the seed set and the announcements
  // of the test's own data changes heard.
  TFrmDecisionForest *Prepared(int Target) {
    TFrmDecisionForest *w = Open();
    if (!w) return nullptr;
    Choose(w->RLInVars, WineDescriptors);
    Choose(w->RLTargetVar, {Target});
    SetRandSeed(17);
    QuietDataEditor();
    Deliver();
    return w;
  }
  TFrmDecisionForest *Trained(int Target) {
    TFrmDecisionForest *w = Prepared(Target);
    if (w) w->SButCalc->click();
    return w;
  }
};

TEST_F(ForestWindow, TwoClassTargetShowsTheClassificationPageAndStoresTheThreshold) {
  TFrmDecisionForest *w = Trained(WineCultivarOne);
  ASSERT_TRUE(w);
  ASSERT_TRUE(w->RFValid()) << Shown.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(w->RFTrn()->IsClassifier());
  EXPECT_TRUE(w->Pages()->isTabVisible(0));
  EXPECT_EQ(w->RFTrn()->NTrees(), 75);
  EXPECT_EQ(w->RFTrn()->ClThresh(), w->OptThresh());
  EXPECT_GT(w->AUC(), 0.95);
  EXPECT_EQ(w->RLReps->Elem(1, 9), QStringLiteral("AUC"));
  EXPECT_EQ(w->RLReps->Elem(2, 9), strff(w->AUC(), 1, 4));
  EXPECT_EQ(w->RLVarImp->NrOfRows(), 4);
  ExpectROCCurveThroughThePoints(*w->RCROC->Chart, true);
  EXPECT_TRUE(w->SButSaveModel->isEnabled());
  EXPECT_TRUE(w->MMReport->toPlainText().contains(QStringLiteral("RelCls   ")));
  // The cross hair at 60 % of the top checks the descriptors above it.
  int checked = 0;
  for (int r = 1; r <= 4; ++r) {
    const bool above = w->RFTrn()->VarImp(r) > 0.6;
    EXPECT_EQ(w->RLVarImp->ElemChecked(1, r), above) << r;
    checked += above ? 1 : 0;
  }
  EXPECT_GE(checked, 1);
}

TEST_F(ForestWindow, TargetWithTwoOtherValuesTrainsARegressionForestAfterAMessage) {
  TDataTable &data = CurrentDataTable();
  for (int r = 1; r <= data.NrOfRows(); ++r) data.SetElem(WineCultivarOne, r, data.Elem(15, r) + 1);
  TFrmDecisionForest *w = Trained(WineCultivarOne);
  ASSERT_TRUE(w);
  EXPECT_TRUE(Shown.join(QLatin1Char('|')).contains(QStringLiteral("other than 0 and 1")));
  EXPECT_TRUE(w->RFValid());
  EXPECT_FALSE(w->RFTrn()->IsClassifier());
  EXPECT_FALSE(w->Pages()->isTabVisible(0));
  EXPECT_FALSE(w->MMReport->toPlainText().contains(QStringLiteral("RelCls")));
}

// Numbers typed at a person's pace over the selected text and not yet taken when Calculate is
// clicked: the forest is built with them, limited to the fields' ranges (500 trees at most).
TEST_F(ForestWindow, TypedParametersAreWhatTheForestIsBuiltWith) {
  TFrmDecisionForest *w = Prepared(WineProline);
  ASSERT_TRUE(w);
  QApplication::setActiveWindow(w->window());
  const struct {
    TNumIO *Field;
    const char *Keys;
    const char *Taken;
  } typed[] = {{w->NIOR, "0.5", "0.50"}, {w->NIONTrees, "3000", "500"}};
  for (const auto &t : typed) {
    SelectWhole(t.Field, t.Field->rect().center(), false, 150);
    QTest::keyClicks(t.Field, QLatin1String(t.Keys), {}, 150);
    EXPECT_EQ(t.Field->text(), QLatin1String(t.Keys));
  }
  w->SButCalc->click();
  ASSERT_TRUE(w->RFValid()) << Shown.join(u'|').toStdString();
  EXPECT_EQ(w->NIONTrees->text(), "500");
  EXPECT_EQ(w->NIOR->text(), "0.50");
  EXPECT_EQ(w->RFTrn()->NTrees(), 500);
  EXPECT_DOUBLE_EQ(w->RFTrn()->RPar(), 0.5);
}

TEST_F(ForestWindow, ParameterChangesAskForARecalculationAndDataChangesReset) {
  TFrmDecisionForest *w = Trained(WineProline);
  ASSERT_TRUE(w && w->RFValid());
  w->NIOR->SetValue(0.3);
  w->NIOR->OnChange(w->NIOR);
  EXPECT_FALSE(w->SButSaveModel->isEnabled());
  EXPECT_FALSE(w->LblRecalc->isHidden());
  w->NIONTrees->SetValue(120);
  BroadcastToForms(nullptr, bcValues, 0);
  Deliver();
  EXPECT_FALSE(w->RFValid());
  EXPECT_EQ(w->NIONTrees->Value(), 75);
  EXPECT_EQ(w->NIOR->Value(), 0.5);
}

// The forest trains on every row: an empty target cell has no number for it and is refused by
// name, also while the announcement of the emptied cell is still on its way.
TEST_F(ForestWindow, AnEmptyTargetCellIsRefusedByName) {
  CurrentDataTable().SetIsEmpty(WineProline, 5, true);
  TFrmDecisionForest *w = Prepared(WineProline);
  ASSERT_TRUE(w);
  BroadcastToForms(nullptr, bcValues, 0);
  w->SButCalc->click();
  EXPECT_FALSE(w->RFValid());
  EXPECT_EQ(Shown, QStringList{Translator->Translate(
                       "MSG_CHOSEN_CELL_EMPTY",
                       {CurrentDataTable().RowName(5), CurrentDataTable().ColName(WineProline)})});
}

TEST_F(ForestWindow, ImportanceChecksReplaceTheDescriptorsInColumnOrder) {
  TFrmDecisionForest *w = Trained(WineProline);
  ASSERT_TRUE(w && w->RFValid());
  w->SButDeselectAll->click();
  for (int r = 1; r <= 4; ++r) EXPECT_FALSE(w->RLVarImp->ElemChecked(1, r));
  w->SButInvert->click();
  w->RLVarImp->SetElemChecked(1, 1, false);
  w->RLVarImp->SetElemChecked(1, 2, false);
  w->ReplaceDescriptors();
  ASSERT_EQ(w->RLInVars->NrOfRows(), 2);
  EXPECT_EQ(w->RLInVars->Elem(0, 1), QStringLiteral("7"));
  EXPECT_EQ(w->RLInVars->Elem(0, 2), QStringLiteral("10"));
  EXPECT_FALSE(w->RFValid());
  EXPECT_FALSE(w->LblRecalc->isHidden());
}

TEST_F(ForestWindow, EstimatesGoToTheMatrixClipboard) {
  TFrmDecisionForest *w = Trained(WineProline);
  ASSERT_TRUE(w && w->RFValid());
  TNTabEd *slot = CopiedToSlot3(w->SButCopyFit);
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->Data->NrOfRows(), CurrentDataTable().NrOfRows());
  EXPECT_DOUBLE_EQ(slot->Data->Elem(1, 3), w->RFTrn()->YHat(3));
}

TEST_F(ForestWindow, SavedModelLoadsBackAndAFailedSaveIsReported) {
  TFrmDecisionForest *w = Trained(WineCultivarOne);
  ASSERT_TRUE(w && w->RFValid());
  QString proposed;
  w->OnChooseModelFile = [&](const QString &p) {
    proposed = p;
    return QStringLiteral("forest.txt");
  };
  w->SButSaveModel->click();
  EXPECT_EQ(proposed, QStringLiteral("wine.rdfm"));
  const QString file = QDir(WorkDir).filePath(QStringLiteral("forest.rdfm"));
  TRndForest loaded;
  ASSERT_EQ(loaded.LoadFromDisk(file), 0);
  EXPECT_NEAR(loaded.ClThresh(), w->OptThresh(), 1e-9);
  EXPECT_TRUE(loaded.IsClassifier());
  w->OnChooseModelFile = [](const QString &) { return QStringLiteral("no/such/folder/m"); };
  Shown.clear();
  w->SButSaveModel->click();
  EXPECT_TRUE(Shown.join(QLatin1Char('|')).contains(QStringLiteral("could not be saved")));
}

TEST_F(ForestWindow, ScreenshotsOfEveryPage) {
  for (int target : {WineCultivarOne, WineProline}) {
    TFrmDecisionForest *w = Trained(target);
    ASSERT_TRUE(w && w->RFValid());
    w->resize(1000, 700);
    const QString kind =
        target == WineProline ? QStringLiteral("regression") : QStringLiteral("twoclass");
    for (int page = 0; page < w->Pages()->count(); ++page) {
      if (!w->Pages()->isTabVisible(page)) continue;
      w->Pages()->setCurrentIndex(page);
      Screenshot(*w, QStringLiteral("decisionforest_%1_%2").arg(kind).arg(page));
    }
  }
}

// The validation runs on a worker while the window answers: its Abort, clicked from the event
// queue, ends the run after the current test object; the completed runs stay and the window is
// ready again, without a progress window.
TEST_F(ForestWindow, CrossValidationAnswersItsAbortButton) {
  TFrmDecisionForest *w = Trained(WineCultivarOne);
  ASSERT_TRUE(w && w->RFValid());
  w->NIOCvdRep->SetValue(20);
  w->NIOTstSize->SetValue(10);
  QTimer::singleShot(0, w->SButAbortCvd, [w] {
    EXPECT_TRUE(w->Running());
    w->SButAbortCvd->click();
  });
  w->SButCrossVal->click();
  EXPECT_TRUE(w->CrossValidation().Aborted);
  EXPECT_LT(w->CrossValidation().Runs.size(), 20u);
  EXPECT_FALSE(w->Running());
  EXPECT_TRUE(w->SButCrossVal->isEnabled());
  EXPECT_FALSE(w->SButAbortCvd->isEnabled());
  EXPECT_FALSE(CalcAbort);
  for (QWidget *top : QApplication::topLevelWidgets())
    EXPECT_FALSE(top->inherits("TFrmProgress") && top->isVisible());
}

TEST_F(ForestWindow, RScanAndCrossValidationFillTheirPages) {
  TFrmDecisionForest *w = Trained(WineCultivarOne);
  ASSERT_TRUE(w && w->RFValid());
  w->resize(1000, 700);
  w->NIONTrees->SetValue(5);
  w->NIORScanRep->SetValue(2);
  w->SButRScan->click();
  ASSERT_EQ(w->RScan().Steps(), 33) << Shown.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(w->RScan().Reports[0].size(), 2u);
  EXPECT_EQ(w->RScan().X.front(), 0.06);
  EXPECT_TRUE(w->RFValid());
  EXPECT_FALSE(w->SButSaveModel->isEnabled());
  const QString report = w->MMReport->toPlainText();
  EXPECT_TRUE(report.contains(QStringLiteral("********** R Scan **********")));
  EXPECT_TRUE(report.contains(QStringLiteral("\n0.700       ")));
  EXPECT_FALSE(report.contains(QStringLiteral("Tree Scan")));
  w->Pages()->setCurrentWidget(w->findChild<QWidget *>(QStringLiteral("TSRScan")));
  Screenshot(*w, QStringLiteral("decisionforest_rscan"));

  w->findChild<QToolButton *>(QStringLiteral("SBut25Pct"))->click();
  EXPECT_EQ(w->NIOTstSize->Value(), CurrentDataTable().NrOfRows() / 4);
  w->NIOCvdRep->SetValue(1);
  w->SButCrossVal->click();
  ASSERT_EQ(w->CrossValidation().Runs.size(), 1u);
  EXPECT_TRUE(w->CrossValidation().Classifier);
  EXPECT_EQ(w->RLCvdRes->NrOfColumns(), 9);
  EXPECT_EQ(w->RLCvdRes->NrOfRows(), 2);
  EXPECT_EQ(w->RLCvdRes->Elem(1, 1), QStringLiteral("Overall"));
  EXPECT_EQ(w->RLCvdRes->Elem(3, 1), QStringLiteral("-"));  // one run has no spread
  EXPECT_GT(w->CrossValidation().Runs[0][1], 0.8);
  EXPECT_TRUE(w->MMReport->toPlainText().contains(
      QStringLiteral("********** Cross Validation **********")));
  w->Pages()->setCurrentWidget(w->findChild<QWidget *>(QStringLiteral("TSCrossVal")));
  Screenshot(*w, QStringLiteral("decisionforest_crossval"));

  Choose(w->RLTargetVar, {WineProline});
  w->SButCrossVal->click();
  EXPECT_FALSE(w->CrossValidation().Classifier);
  EXPECT_EQ(w->RLCvdRes->NrOfColumns(), 3);

  w->NIOTreeScnReps->SetValue(1);
  w->SButTreeScan->click();
  ASSERT_EQ(w->TreeScan().Steps(), 54);
  const QString trees = w->MMReport->toPlainText();
  EXPECT_TRUE(trees.contains(QStringLiteral("\n196     ")));
  EXPECT_LT(trees.indexOf(QStringLiteral("Tree Scan")), trees.indexOf(QStringLiteral("R Scan")));
  EXPECT_LT(trees.indexOf(QStringLiteral("R Scan")), trees.indexOf(QStringLiteral("Cross Valid")));
  w->Pages()->setCurrentWidget(w->findChild<QWidget *>(QStringLiteral("TSTreeScan")));
  Screenshot(*w, QStringLiteral("decisionforest_treescan"));
}

// Long column names stand whole in the descriptor list: the list widens for them on a desktop
// with room for them beside the tabs.
TEST_F(ForestWindow, LongDescriptorNamesFitTheirColumn) {
  QCoreApplication::processEvents();  // the main window placed on the screen when activated
  FFrm->resize(1600, 970);
  QCoreApplication::processEvents();
  TDataTable &data = CurrentDataTable();
  data.SetColName(1, QStringLiteral("mean_fractal_dimension"));
  data.SetColName(2, QStringLiteral("mean_concave points"));
  TFrmDecisionForest *w = Open();
  ASSERT_TRUE(w);
  OuterFrame(w)->show();
  Choose(w->RLInVars, WineDescriptors);
  QCoreApplication::processEvents();
  const QFontMetrics fm(w->RLInVars->font());
  ASSERT_EQ(w->RLInVars->NrOfRows(), int(WineDescriptors.size()));
  // A cell keeps 10 pixels of margin.
  for (int r = 1; r <= w->RLInVars->NrOfRows(); ++r)
    EXPECT_LE(fm.horizontalAdvance(w->RLInVars->Elem(3, r)) + 10, w->RLInVars->ColWidths(3))
        << w->RLInVars->Elem(3, r).toStdString();
}

}  // namespace
