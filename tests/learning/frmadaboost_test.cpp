// The AdaBoost window opened from the main window's menu on the wine data, with a test script
// service in place of Python that answers with scikit-learn's fitted values
// (data/gen_adaboost.py): the command's enabling, classification and regression, the input
// messages, a failing Python that keeps the results, both scans with the progress count, abort,
// a failing fit and closing during a scan, and screenshots.
#include "learning/frmadaboost.h"

#include "charts/deridi.h"
#include "controls/numio.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "foundation/calcprogress.h"
#include "foundation/formatting.h"
#include "learning/frmlearningwindows.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowframe.h"
#include "shell/scriptservice.h"
#include "shell/windowregistry.h"
#include "tests/regression/modelwindowworld.h"
#include "tests/regression/regressionfixture.h"

#include <QAction>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <cmath>

namespace {

constexpr int AlcoholColumn = 1;
// These columns and ClassDescriptors match the fits held in the reference file. The test service
// returns those values whatever inputs it gets, so other columns would leave the expected numbers
// without meaning.
const std::vector<int> RegressionDescriptors = {2, 7, 10, 13};
const std::vector<int> ClassDescriptors = {1, 2};

const QMap<QString, std::vector<double>> &AdaBoostRef() {
  static const QMap<QString, std::vector<double>> ref = ReadReference("adaboost_wine.txt");
  return ref;
}

// Inputs is the number of descriptor arrays and Rows the length of the first target array.
// Classifier tells which of the two script functions the window chose.
struct TFitCall {
  bool Classifier;
  int Trees, Depth;
  double Rate;
  size_t Inputs, Rows;
  int Total;  // the progress count's total at the call
};

class AdaBoostWindow : public ModelWindowWorld {
 protected:
  void RegisterFolderWindows() override {
    RegisterLearningWindows();
    TScriptService &s = ScriptService();
    // The script service is shared by the whole process, so it is copied before its functions are
    // replaced. The new functions point into this fixture and must not stay behind after the test.
    FSaved = s;
    s.PythonAvailable = [this] { return PythonThere; };
    // The Python commands also need a Python folder with a supported interpreter.
    PythonDir = Path(QStringLiteral("python/"));
    PythonVersion = QStringLiteral("3.11");
    WriteFileBytes(PythonDir + QStringLiteral("python3.11"), "#!/bin/sh\n");
    s.AdaBoostClassifier = Answer(true);
    s.AdaBoostRegressor = Answer(false);
  }
  void TearDown() override {
    // The window goes first, while the service and the main window's world still exist. A test
    // that closed the window itself leaves a null pointer here, which delete accepts.
    delete GlobalForm(QStringLiteral("TFrmAdaBoost"));
    UnregisterWindowClass(QStringLiteral("TFrmAdaBoost"));
    ScriptService() = FSaved;
    ModelWindowWorld::TearDown();
  }
  // Builds the function for one of the two script entries. Each call is recorded first, then
  // During runs, and only then is Failure looked at, so a During that sets Failure makes the
  // running call fail, not the next one.
  TScriptService::TAdaBoostScript Answer(bool Classifier) {
    return [this, Classifier](int Trees, int Depth, const TDouble2DArray &X, double Rate,
                              const TDouble2DArray &Y, TDouble2DArray &ResMat, QString &Msg) {
      Calls.push_back({Classifier, Trees, Depth, Rate, X.size(), Y[0].size(), ProgressTotal});
      if (During) During();
      if (!Failure.isEmpty()) {
        Msg = Failure;
        return -1;
      }
      ResMat = {AdaBoostRef()[Classifier ? "class_fit" : "reg_fit"]};
      return 0;
    };
  }
  // The window is looked up by class name at each call, so this gives null once the window has
  // been closed, where a pointer kept by a test would dangle.
  static TFrmAdaBoost *Window() {
    return qobject_cast<TFrmAdaBoost *>(GlobalForm(QStringLiteral("TFrmAdaBoost")));
  }
  // Gives null when the command is disabled, and Chosen and Classified pass that on, so tests
  // assert the pointer before using it.
  TFrmAdaBoost *Open() {
    QAction *command = FFrm->MenuItem(QStringLiteral("MenAdaboostModel"));
    if (!command->isEnabled()) return nullptr;
    command->trigger();
    return Window();
  }
  // Choosing the variables starts no fit; calls are recorded only after a click on the calculate
  // or a scan button.
  TFrmAdaBoost *Chosen(const std::vector<int> &Descriptors, int Target) {
    TFrmAdaBoost *w = Open();
    if (!w) return nullptr;
    Choose(w->RLInVars, Descriptors);
    Choose(w->RLTargetVar, {Target});
    QuietDataEditor();
    return w;
  }
  TFrmAdaBoost *Classified() {
    TFrmAdaBoost *w = Chosen(ClassDescriptors, WineCultivarOne);
    if (!w) return nullptr;
    // These settings differ from the window's defaults of 50 trees, depth 2 and rate 1.0, so
    // finding them in the recorded call proves that the controls were read.
    w->NIONTRees->SetValue(10);
    w->NIOTreeDepth->SetValue(1);
    w->NIOLearnRate->SetValue(0.5);
    w->SButCalc->click();
    return w;
  }
  QString Messages() const { return Shown.join(QLatin1Char('|')); }

  TScriptService FSaved;
  bool PythonThere = true;
  std::vector<TFitCall> Calls;
  QString Failure;
  std::function<void()> During;
};

TEST_F(AdaBoostWindow, CommandNeedsPython) {
  EXPECT_TRUE(FFrm->MenuItem(QStringLiteral("MenAdaboostModel"))->isEnabled());
  // The old main window is destroyed before the flag changes, and a new one is built afterwards,
  // so its menu is set up with Python absent and two main windows never exist side by side.
  FFrm.reset();
  PythonThere = false;
  FFrm = std::make_unique<TFrmVarelo>();
  EXPECT_FALSE(FFrm->MenuItem(QStringLiteral("MenAdaboostModel"))->isEnabled());
}

TEST_F(AdaBoostWindow, TwoValuedTargetIsClassifiedWithROCAndMetrics) {
  TFrmAdaBoost *w = Classified();
  ASSERT_TRUE(w);
  ASSERT_TRUE(w->AdaboostValid()) << Messages().toStdString();
  EXPECT_TRUE(w->Classification());
  ASSERT_EQ(Calls.size(), 1u);
  EXPECT_TRUE(Calls[0].Classifier);
  EXPECT_EQ(Calls[0].Trees, 10);
  EXPECT_EQ(Calls[0].Depth, 1);
  EXPECT_EQ(Calls[0].Rate, 0.5);
  EXPECT_EQ(Calls[0].Inputs, 2u);
  EXPECT_EQ(Calls[0].Rows, 178u);
  const TAdaBoostResults &r = w->Results();
  EXPECT_NEAR(r.AUC, AdaBoostRef()["class_auc"][0], 1e-12);
  // The grid's first row carries the target's name in column 0; the rows below have a label in
  // column 0 and the value in column 1.
  EXPECT_EQ(w->SGStatus->item(0, 0)->text(), QStringLiteral("Cultivar1"));
  EXPECT_EQ(w->SGStatus->item(3, 1)->text(), strff(r.AUC, 1, 4));
  EXPECT_EQ(w->SGStatus->item(6, 0)->text(), QStringLiteral("Matthews CC"));
  EXPECT_EQ(w->RCFit->Chart->Caption(), QStringLiteral("r2 = ") + strff(r.RXY * r.RXY, 1, 6));
  EXPECT_EQ(w->HelpTopic(), QStringLiteral("adaboost"));
  Screenshot(*w, QStringLiteral("adaboost_fit_classes"));
  w->Pages()->setCurrentIndex(1);
  Screenshot(*w, QStringLiteral("adaboost_classification_roc"));
}

TEST_F(AdaBoostWindow, OtherTargetIsARegressionWithResidualsAndHistogram) {
  TFrmAdaBoost *w = Chosen(RegressionDescriptors, AlcoholColumn);
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->Classification());
  // The page at index 1 is the ROC page, which has nothing to show for a regression and is
  // therefore hidden as soon as the target is chosen, before any fit.
  EXPECT_FALSE(w->Pages()->isTabVisible(1));
  w->SButCalc->click();
  ASSERT_TRUE(w->AdaboostValid()) << Messages().toStdString();
  ASSERT_EQ(Calls.size(), 1u);
  EXPECT_FALSE(Calls[0].Classifier);
  // No control was touched, so these are the window's default settings.
  EXPECT_EQ(Calls[0].Trees, 50);
  EXPECT_EQ(Calls[0].Depth, 2);
  EXPECT_EQ(Calls[0].Rate, 1.0);
  const TAdaBoostResults &r = w->Results();
  EXPECT_EQ(r.EstY, AdaBoostRef()["reg_fit"]);
  EXPECT_NEAR(r.SSE, AdaBoostRef()["reg_stats"][1], 1e-10);
  w->Pages()->setCurrentIndex(3);
  // The deviation in the caption divides by the residual degrees of freedom, 178 rows less 4
  // descriptors = 174.
  EXPECT_EQ(w->RCResiduals->Chart->Caption(),
            QStringLiteral("s=") + ShownNumber(std::sqrt(r.SSE / (178 - 4))));
  // The residuals over a descriptor carry its name.
  w->RLXVars->DeselectAllRows();
  // Row 4 of this list is table column 7, the second descriptor chosen, so a list row is neither a
  // column number nor a position among the descriptors. The click handler is then called directly.
  w->RLXVars->SetRowSelect(4, true);
  w->RLXVars->OnClick(w->RLXVars);
  EXPECT_EQ(w->RCResiduals->Chart->ScalePropsX(1)->Caption(), CurrentDataTable().ColName(7));
  Screenshot(*w, QStringLiteral("adaboost_residuals"));
  w->Pages()->setCurrentIndex(0);
  Screenshot(*w, QStringLiteral("adaboost_fit"));
  w->Pages()->setCurrentIndex(2);
  Screenshot(*w, QStringLiteral("adaboost_histogram"));
  EXPECT_EQ(w->HelpTopic(), QStringLiteral("adaboost"));
}

TEST_F(AdaBoostWindow, FailingPythonShowsItsMessageAndKeepsTheResults) {
  TFrmAdaBoost *w = Classified();
  ASSERT_TRUE(w && w->AdaboostValid());
  const double auc = w->Results().AUC;
  Failure = QStringLiteral("ModuleNotFoundError: No module named 'sklearn'");
  // The second click fails after a successful first one. The flag, the AUC and the fitted values
  // must all survive, so that the window never shows a mixture of two fits.
  w->SButCalc->click();
  EXPECT_TRUE(Messages().contains(Failure)) << Messages().toStdString();
  EXPECT_TRUE(w->AdaboostValid());
  EXPECT_EQ(w->Results().AUC, auc);
  EXPECT_EQ(w->Results().EstY, AdaBoostRef()["class_fit"]);
}

TEST_F(AdaBoostWindow, InputMessagesComeBeforeAnyFit) {
  TFrmAdaBoost *w = Chosen({1, 2, WineCultivarOne}, WineCultivarOne);
  ASSERT_TRUE(w);
  w->SButCalc->click();
  EXPECT_TRUE(Messages().contains(QStringLiteral("also among the descriptors")));
  // A target among the descriptors only brings a message, and the fit still runs. This is the one
  // call counted at the end; the two clicks that follow are refused before Python is reached.
  EXPECT_TRUE(w->AdaboostValid());
  Shown.clear();
  CurrentDataTable().SetCellState(2, 7, csEmpty);
  w->SButCalc->click();
  EXPECT_TRUE(Messages().contains(Translator->Translate(
      "MSG_CHOSEN_CELL_EMPTY", {CurrentDataTable().RowName(7), CurrentDataTable().ColName(2)})))
      << Messages().toStdString();
  // The messages are cleared before each click, so that a text left from an earlier one cannot
  // satisfy the next check.
  Shown.clear();
  // The same cell now counts as missing rather than empty. Row 7 lacks a number in column 2 alone,
  // so the chosen columns no longer cover the same rows.
  CurrentDataTable().SetCellState(2, 7, csNaN);
  w->SButCalc->click();
  EXPECT_TRUE(Messages().contains(QStringLiteral("lacks values in rows")))
      << Messages().toStdString();
  EXPECT_EQ(Calls.size(), 1u);
}

TEST_F(AdaBoostWindow, DataChangeResetsTheResults) {
  TFrmAdaBoost *w = Classified();
  ASSERT_TRUE(w && w->AdaboostValid());
  BroadcastToForms(nullptr, bcValues, 0);
  Deliver();
  EXPECT_FALSE(w->AdaboostValid());
  EXPECT_EQ(w->Pages()->currentIndex(), 0);
  // The metrics grid keeps its labels and shows no values of the discarded fit.
  EXPECT_EQ(w->SGStatus->item(0, 0)->text(), QString());
  for (int row = 1; row < w->SGStatus->rowCount(); ++row) {
    EXPECT_FALSE(w->SGStatus->item(row, 0)->text().isEmpty());
    EXPECT_EQ(w->SGStatus->item(row, 1)->text(), QString());
  }
}

TEST_F(AdaBoostWindow, LearningRateScanCountsItsStepsAndEndsAfterTheRunningFitOnAbort) {
  TFrmAdaBoost *w = Chosen(RegressionDescriptors, AlcoholColumn);
  ASSERT_TRUE(w);
  w->NIOLRScanReps->SetValue(1);
  w->Pages()->setCurrentIndex(5);
  // This runs inside the click on the start button, which returns only when the scan has ended, so
  // it is the place to check the buttons of a running scan.
  During = [&] {
    EXPECT_FALSE(w->SButCalc->isEnabled());
    EXPECT_TRUE(w->SButStartLRateScan->isHidden());
    EXPECT_FALSE(w->SButAbortLRateScan->isHidden());
    // The fourth call is already under way when abort is clicked, so it completes: the rates 0.1
    // to 0.4 are fitted and the axis ends at the next one, 0.5.
    if (Calls.size() == 4) w->SButAbortLRateScan->click();
  };
  w->SButStartLRateScan->click();
  ASSERT_EQ(Calls.size(), 4u) << Messages().toStdString();
  EXPECT_EQ(Calls[0].Total, 50);
  EXPECT_NEAR(Calls[3].Rate, 0.4, 1e-12);
  EXPECT_EQ(Calls[3].Trees, 50);
  // The scan leaves its last fitted values in the results without marking them as a valid
  // calculation.
  EXPECT_FALSE(w->AdaboostValid());
  EXPECT_EQ(w->Results().EstY, AdaBoostRef()["reg_fit"]);
  EXPECT_TRUE(w->SButCalc->isEnabled());
  EXPECT_FALSE(w->SButStartLRateScan->isHidden());
  EXPECT_TRUE(w->SButAbortLRateScan->isHidden());
  TDEridi &c = *w->RCLRateScan->Chart;
  EXPECT_NEAR(c.ScaleX(1).RangeHigh(), 0.5, 1e-12);
  EXPECT_EQ(c.Caption(), QStringLiteral("Learning rate scan (50 trees, depth 2)"));
  EXPECT_EQ(c.ScalePropsY(1)->Caption(), QStringLiteral("Std.Dev. of Residuals"));
  Screenshot(*w, QStringLiteral("adaboost_lrate_scan"));
}

TEST_F(AdaBoostWindow, TreeScanOfClassesPlotsUntilAborted) {
  TFrmAdaBoost *w = Chosen(ClassDescriptors, WineCultivarOne);
  ASSERT_TRUE(w);
  w->NIOTreeScnReps->SetValue(1);
  w->Pages()->setCurrentIndex(4);
  During = [&] {
    if (Calls.size() == 4) w->SButAbortTreeScan->click();
  };
  w->SButStartTreeScan->click();
  ASSERT_EQ(Calls.size(), 4u);
  EXPECT_EQ(Calls[0].Total, 106);
  EXPECT_TRUE(Calls[0].Classifier);
  // With one repetition per step the fourth call uses 4 trees, and the axis ends at 5, the next
  // count. An abort is not an error, so no message may appear.
  EXPECT_EQ(Calls[3].Trees, 4);
  EXPECT_EQ(Calls[3].Rate, 1.0);
  EXPECT_EQ(w->RCTreeScan->Chart->ScaleX(1).RangeHigh(), 5);
  EXPECT_EQ(w->RCTreeScan->Chart->Caption(),
            QStringLiteral("Tree scan (depth 2, learning rate 1.00)"));
  EXPECT_TRUE(w->SButStartTreeScan->isEnabled());
  EXPECT_TRUE(Shown.isEmpty()) << Messages().toStdString();
  Screenshot(*w, QStringLiteral("adaboost_tree_scan"));
}

TEST_F(AdaBoostWindow, FailingFitStopsAScanWithPythonsMessage) {
  TFrmAdaBoost *w = Chosen(RegressionDescriptors, AlcoholColumn);
  ASSERT_TRUE(w);
  w->NIOLRScanReps->SetValue(2);
  During = [&] {
    // The third call is the first repetition of the second rate, and it fails itself because
    // Failure is read after this hook. The axis ends at that rate, 0.2, and not at the next one as
    // after an abort.
    if (Calls.size() == 3) Failure = QStringLiteral("ValueError: Input contains NaN");
  };
  w->SButStartLRateScan->click();
  EXPECT_EQ(Calls.size(), 3u);
  EXPECT_TRUE(Messages().contains(QStringLiteral("Input contains NaN")));
  EXPECT_NEAR(w->RCLRateScan->Chart->ScaleX(1).RangeHigh(), 0.2, 1e-12);
  EXPECT_TRUE(w->SButStartLRateScan->isEnabled());
  // The scan page was never brought to the front in this test. isHidden still tells whether the
  // button itself was hidden, where isVisible would also depend on the page.
  EXPECT_TRUE(w->SButAbortLRateScan->isHidden());
}

TEST_F(AdaBoostWindow, ClosingDuringAScanClosesAfterTheRunningFit) {
  TFrmAdaBoost *w = Chosen(RegressionDescriptors, AlcoholColumn);
  ASSERT_TRUE(w);
  w->NIOTreeScnReps->SetValue(3);
  During = [&] {
    // The close request arrives while the scan is still on the call stack, so the window has to
    // outlive it. The running second fit finishes, the third repetition is left out, and the
    // window is gone after Deliver. From then on w must not be used, so the check looks the window
    // up again.
    if (Calls.size() == 2) CloseFramedWindow(w);
  };
  w->SButStartTreeScan->click();
  EXPECT_EQ(Calls.size(), 2u);
  Deliver();
  EXPECT_EQ(Window(), nullptr);
}

}  // namespace
