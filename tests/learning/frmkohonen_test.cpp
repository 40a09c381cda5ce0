// The Kohonen map window opened through the main window's menu and driven through its controls:
// training on chosen wine columns (with the map redrawn from copies while it learns), abort, the
// refusal without variables, the size change, class numbers and colours by neuron, the weight
// copy and list, and screenshots of the map spread, connected and after class assignment.
#include "learning/frmkohonen.h"

#include "charts/deridi.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "datatable/grid/ntabed.h"
#include "foundation/calcprogress.h"
#include "learning/frmlearningwindows.h"
#include "learning/kohonenview.h"
#include "shell/calcprogressdisplay.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmprotoc.h"
#include "shell/frmvarelo.h"
#include "shell/windowregistry.h"
#include "tests/regression/modelwindowworld.h"
#include "tests/regression/regressionfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

namespace {

class KohonenWindow : public ModelWindowWorld {
 protected:
  void RegisterFolderWindows() override { RegisterLearningWindows(); }
  void TearDown() override {
    delete GlobalForm(QString::fromLatin1(KohonenClass));
    ModelWindowWorld::TearDown();
  }
  TFrmKohonen *Open() {
    FFrm->MenuItem(QStringLiteral("Kohonen1"))->trigger();
    return qobject_cast<TFrmKohonen *>(GlobalForm(QString::fromLatin1(KohonenClass)));
  }
  // Trained on Flavanoids and Colour intensity, 40 steps.
  TFrmKohonen *Trained() {
    TFrmKohonen *w = Open();
    if (!w) return nullptr;
    Choose(w->RLVars, {7, 10});
    w->NIONSteps->setValue(40);
    w->SButCalc->click();
    return w;
  }
};

TEST_F(KohonenWindow, TrainsAndPlacesEveryRowInItsNeuron) {
  TFrmKohonen *w = Trained();
  ASSERT_TRUE(w);
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
  EXPECT_EQ(w->KohMap1->NrOfInSens(), 2);
  EXPECT_EQ(w->KohMap1->NrTrnObj(), 178);
  EXPECT_EQ(w->KohMap1->CurrentStep(), 40);
  EXPECT_TRUE(w->SButCalc->isVisibleTo(w));
  EXPECT_FALSE(w->SButAbort->isVisibleTo(w));
  // Raw values: the weights lie in the range of the data, not near zero.
  double wmax = 0;
  for (double x : w->KohMap1->State().Weights) wmax = std::max(wmax, x);
  EXPECT_GT(wmax, 2.0);
  w->parentWidget()->resize(900, 650);
  Screenshot(*w, QStringLiteral("kohonen_spread"));
  w->CBSpreadObjects->setChecked(false);
  w->CBCOnnectObj->setChecked(true);
  Screenshot(*w, QStringLiteral("kohonen_connected"));
}

TEST_F(KohonenWindow, RefusesWithoutVariablesAndAbortStops) {
  TFrmKohonen *w = Open();
  w->SButCalc->click();
  EXPECT_EQ(Shown, QStringList{Translator->Translate("MSG_KOHONEN_NOVARS")});
  Choose(w->RLVars, {1, 2, 3});
  w->NIONSteps->setValue(10000);
  w->KohMap1->OnFeedback = [w](QObject *, int Percent) {
    if (Percent >= 1) w->KohMap1->AbortTraining();
  };
  w->SButCalc->click();
  EXPECT_LT(w->KohMap1->CurrentStep(), 10000);
}

// Every row trains the map: an empty cell of a chosen variable is refused by name, untrained.
TEST_F(KohonenWindow, AnEmptyCellOfAVariableIsRefusedByName) {
  TFrmKohonen *w = Open();
  ASSERT_TRUE(w);
  CurrentDataTable().SetIsEmpty(10, 12, true);
  Choose(w->RLVars, {7, 10});
  w->NIONSteps->setValue(40);
  w->SButCalc->click();
  EXPECT_EQ(Shown, QStringList{Translator->Translate(
                       "MSG_CHOSEN_CELL_EMPTY",
                       {CurrentDataTable().RowName(12), CurrentDataTable().ColName(10)})});
  EXPECT_EQ(w->KohMap1->CurrentStep(), 0);
  EXPECT_TRUE(w->SButCalc->isVisibleTo(w));
}

// The window's own Abort, clicked from the event queue while the training runs on its worker,
// stops it; beside the window's own bar the program's progress window never shows, and the
// status bar says the run was aborted.
TEST_F(KohonenWindow, ItsAbortButtonStopsTheTrainingWithOneProgressDisplay) {
  TFrmKohonen *w = Open();
  Choose(w->RLVars, {1, 2, 3});
  w->NIONSteps->setValue(100000);
  int progressWindows = 0;
  OnShowCalcProgressWindow = [&](bool Visible) { progressWindows += Visible; };
  QTimer::singleShot(0, w, [w] { w->SButAbort->click(); });
  w->SButCalc->click();
  EXPECT_LT(w->KohMap1->CurrentStep(), 100000);
  EXPECT_EQ(progressWindows, 0);
  EXPECT_FALSE(CalcAbort);
  EXPECT_EQ(FFrm->StatusPanel(0)->text(), Translator->Translate("MSG_calc_aborted"));
  EXPECT_TRUE(w->SButCalc->isVisibleTo(w));
}

TEST_F(KohonenWindow, SizeChangeEmptiesTheMap) {
  TFrmKohonen *w = Trained();
  w->NIOxSize->setValue(7);
  EXPECT_EQ(w->KohMap1->SizeX(), 7);
  for (double x : w->KohMap1->State().Weights) EXPECT_EQ(x, 0.0);
}

TEST_F(KohonenWindow, AssignsClassesByNeuronUpTo127Neurons) {
  TFrmKohonen *w = Trained();
  w->AssignClassNumbers();
  EXPECT_EQ(Shown, QStringList{Translator->Translate("MSG_CLASSES_ASSIGNED")});
  const std::vector<TNeuron> winners =
      KohonenWinners(w->KohMap1->State(), CurrentDataTable(), {7, 10});
  for (int r = 1; r <= 178; ++r)
    EXPECT_EQ(CurrentDataTable().RowAttrib(r), KohonenClassOf(winners[size_t(r - 1)], 5));
  EXPECT_EQ(ClassColors[size_t(KohonenClassOf({2, 3}, 5))], TColor(102 | 128 << 8 | 153 << 16));
  Screenshot(*w, QStringLiteral("kohonen_classes"));
  Shown.clear();
  w->NIOxSize->setValue(12);
  w->NIOysize->setValue(11);
  w->AssignClassNumbers();
  EXPECT_EQ(Shown, QStringList{Translator->Translate("MSG_KOH_TOOMANYCLASSES")});
  EXPECT_FALSE(KohonenClassesPossible(12, 11));
  EXPECT_TRUE(KohonenClassesPossible(11, 11));
}

TEST_F(KohonenWindow, CopiesAndListsTheWeights) {
  TFrmKohonen *w = Trained();
  QToolButton copy;  // the chart menu's entry
  QObject::connect(&copy, &QToolButton::clicked, w, &TFrmKohonen::CopyWeightsToMatClipboard);
  TNTabEd *slot = CopiedToSlot3(&copy);
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->Data->NrOfRows(), 25);
  EXPECT_EQ(slot->Data->NrOfColumns(), CurrentDataTable().NrOfColumns());
  EXPECT_EQ(slot->Data->RowName(7), QStringLiteral("Neuron 2/2"));
  EXPECT_DOUBLE_EQ(slot->Data->Elem(10, 7), w->KohMap1->GetWeight(2, 2, 2));
  EXPECT_TRUE(slot->Data->IsEmpty(1, 7));
  EXPECT_FALSE(slot->Data->IsEmpty(7, 7));
  w->ShowNeuronWeights();
  ASSERT_TRUE(FrmProtoc());
  const QStringList &lines = FrmProtoc()->Lines();
  ASSERT_EQ(lines.size(), 7 + 25);
  EXPECT_EQ(lines[0], QString(76, u'='));
  EXPECT_TRUE(lines.last().startsWith(QStringLiteral("     N-5/5: ")));
}

TEST(KohonenView, PlacesOfOneRowAndOfALattice) {
  const TMapPoint one = KohonenRowPosition({2, 3}, 1, 1, true);
  EXPECT_DOUBLE_EQ(one.X, 2.0);
  EXPECT_DOUBLE_EQ(one.Y, 2.7);
  const TMapPoint centre = KohonenRowPosition({2, 3}, 5, 10, false);
  EXPECT_DOUBLE_EQ(centre.X, 2.0);
  EXPECT_DOUBLE_EQ(centre.Y, 3.0);
  const TMapPoint last = KohonenRowPosition({1, 1}, 15, 15, true);  // e = 4
  EXPECT_DOUBLE_EQ(last.X, 1 - 0.3 + 3 * 0.15);
  EXPECT_DOUBLE_EQ(last.Y, 1 - 0.3 + 3 * 0.15);
  EXPECT_EQ(KohonenNeuronOfRow(7, 5).X, 2);
  EXPECT_EQ(KohonenNeuronOfRow(7, 5).Y, 2);
}

}  // namespace

namespace {

TEST_F(KohonenWindow, ShowTrainingRedrawsFromCopiesOnly) {
  TFrmKohonen *w = Open();
  Choose(w->RLVars, {1, 7, 10});
  w->NIOxSize->setValue(10);
  w->NIOysize->setValue(10);
  w->NIONSteps->setValue(10000);
  w->CBShowTraining->setChecked(false);
  w->SButCalc->click();
  EXPECT_EQ(w->TrainingRedraws(), 0);
  w->CBShowTraining->setChecked(true);
  w->SButCalc->click();  // some hundred milliseconds: several redraws, each from a copy
  EXPECT_GT(w->TrainingRedraws(), 0);
  EXPECT_EQ(w->KohMap1->CurrentStep(), 10000);
}

}  // namespace
