// The long work of the learning windows on 10^5 rows of the wine data, aborted while it runs.
#include "learning/frmdecisionforest.h"
#include "learning/frmgrownet.h"
#include "learning/frmkohonen.h"
#include "learning/frmlearningwindows.h"
#include "learning/frmmbl.h"
#include "learning/frmmclasslda.h"
#include "learning/frmridgereg.h"
#include "tests/regression/aborttiming.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Starts long calculations in the learning windows and has each one aborted while it runs. Works
// lists the cases, naming a menu entry and a window class and, where needed, functions that start
// or abort the work in that window. LearningLongWork makes the learning windows known to the
// shared test world, whose AbortAndCheck then carries out a case. Adding a long calculation means
// adding an entry to the table; the test body stays the same.
void TwoTrainThreads(TFrmModelWindow &W) {
  As<TFrmDecisionForest>(W).TrainThreads = 2;
}

const TLongWork Works[] = {
    {"ForestTraining",
     "MenCreateRandomForest",
     "TFrmDecisionForest",
     {WineProline},
     [](TFrmModelWindow &W) {
       // The thread count has to be set before the click, because the click starts the training
       // that uses it.
       TwoTrainThreads(W);
       W.SButCalc->click();
     },
     {}},
    {"ForestRScan",
     "MenCreateRandomForest",
     "TFrmDecisionForest",
     {WineProline},
     [](TFrmModelWindow &W) {
       TwoTrainThreads(W);
       As<TFrmDecisionForest>(W).SButRScan->click();
     },
     {}},
    {"ForestTreeScan",
     "MenCreateRandomForest",
     "TFrmDecisionForest",
     {WineProline},
     [](TFrmModelWindow &W) {
       TwoTrainThreads(W);
       As<TFrmDecisionForest>(W).SButTreeScan->click();
     },
     {}},
    {"RidgeFit",
     "MenRidgeReg",
     "TFrmRidgeReg",
     {WineProline},
     {},
     {},
     {},
     [](TFrmModelWindow &W) { return As<TFrmRidgeReg>(W).MLRValid(); }},
    {"RidgeTrace",
     "MenRidgeReg",
     "TFrmRidgeReg",
     {WineProline},
     [](TFrmModelWindow &W) {
       // PCTrace is itself a tab widget lying on a page of the outer tabs, and setCurrentWidget
       // needs that page, hence the parent.
       W.Pages()->setCurrentWidget(
           W.findChild<QTabWidget *>(QStringLiteral("PCTrace"))->parentWidget());
       // Handles the events already waiting after the page change before the function returns.
       QCoreApplication::processEvents();
     },
     {}},
    {"RidgeCrossValidation",
     "MenRidgeReg",
     "TFrmRidgeReg",
     {WineProline},
     [](TFrmModelWindow &W) { As<TFrmRidgeReg>(W).BButStartCV->click(); },
     [](TFrmModelWindow &W) { As<TFrmRidgeReg>(W).BButAbortCV->click(); },
     {},
     {},
     true},  // its first report comes after a whole cross validation of the first lambda
    {"RBFNet", "CalculateRBFModel", "TFrmRBFNet", {WineProline}, {}, {}},
    {"GrowingNet",
     "GrowingNetwork1",
     "TFrmGrownet",
     {},
     [](TFrmModelWindow &W) {
       auto &net = As<TFrmGrownet>(W);
       // The column list of this entry is empty, so the target comes from this hook; it has to be
       // set before the selection starts in the next line.
       net.OnChooseColumn = [](const QString &, int) { return WineProline; };
       net.SBForwSelClick();
     },
     [](TFrmModelWindow &W) { As<TFrmGrownet>(W).SBABort->click(); },
     {},
     {},
     true},
    {"MultiClassLDA", "SButMultiClassLDA1", MClassLDAClass, {}, {}, {}},
    {"MBLFit", "KNNClassification1", "TFrmMBL", {WineProline}, {}, {}},
    {"MBLKTrace",
     "KNNClassification1",
     "TFrmMBL",
     {WineProline},
     [](TFrmModelWindow &W) { As<TFrmMBL>(W).SButCalcKTrace->click(); },
     [](TFrmModelWindow &W) { As<TFrmMBL>(W).SButAbort->click(); }},
    {"Kohonen",
     "Kohonen1",
     KohonenClass,
     {},
     {},
     [](TFrmModelWindow &W) { As<TFrmKohonen>(W).SButAbort->click(); }},
};

class LearningLongWork : public LongWorkWorld {
 protected:
  // Without this registration the test world would not know the window classes that Works names.
  void RegisterFolderWindows() override { RegisterLearningWindows(); }
};

TEST_P(LearningLongWork, AbortEndsItSoonAndLeavesTheDataAndNoProgressDisplay) {
  AbortAndCheck();
}

// Makes one test per entry of Works, named by LongWorkName.
INSTANTIATE_TEST_SUITE_P(Windows, LearningLongWork, testing::ValuesIn(Works), LongWorkName);

}  // namespace
