// The variable selection window opened from the main window on the wine data: the list's tick
// rules, the missing target message, a stepwise run with its report, rows and chosen row, the
// hand-over to the regression window, the rebuild broadcast, and a screenshot after the run.
#include "regression/frmmlrvarsel.h"

#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "foundation/calcprogress.h"
#include "foundation/registryhelpers.h"
#include "modelwindowworld.h"
#include "regression/frmmlr.h"
#include "regressionfixture.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmprotoc.h"
#include "shell/frmwindowframe.h"
#include "shell/windowregistry.h"
#include "tests/common/repeatrows.h"
#include "tests/common/reportabort.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>

namespace {

class VarSelWindow : public ModelWindowWorld {
 protected:
  void TearDown() override {
    delete GlobalForm(QStringLiteral("TFrmMLR"));
    delete GlobalForm(QStringLiteral("TFrmMLRVarsel"));
    ModelWindowWorld::TearDown();
  }
  TFrmMLRVarsel *Open() {
    FFrm->MenuItem(QStringLiteral("VarSelectionMLR"))->trigger();
    return qobject_cast<TFrmMLRVarsel *>(GlobalForm(QStringLiteral("TFrmMLRVarsel")));
  }
  static void Tick(TFrmMLRVarsel *w, int Col, int Row, bool On = true) {
    w->RLVarSel->SetElemChecked(Col, Row, On);
    w->RLVarSelCheckedChange(Col, Row);
  }
  // Wine: Proline the target, the cultivar indicator excluded.
  TFrmMLRVarsel *Prepared() {
    TFrmMLRVarsel *w = Open();
    if (!w) return nullptr;
    Tick(w, 4, WineProline);
    Tick(w, 3, WineCultivarOne);
    return w;
  }
};

TEST_F(VarSelWindow, TickRulesKeepOneTargetThatIsExcluded) {
  TFrmMLRVarsel *w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->RLVarSel->NrOfRows(), CurrentDataTable().NrOfColumns());
  EXPECT_EQ(w->RLVarSel->GetElem(1, 2), "2 - " + CurrentDataTable().ColName(2));
  EXPECT_EQ(w->LblTargetVar->text(), Translator->Translate("(undefined)"));
  Tick(w, 2, 3);
  Tick(w, 4, 3);
  EXPECT_TRUE(w->RLVarSel->ElemChecked(3, 3));
  EXPECT_FALSE(w->RLVarSel->ElemChecked(2, 3));
  Tick(w, 4, 5);
  EXPECT_FALSE(w->RLVarSel->ElemChecked(4, 3));
  EXPECT_FALSE(w->RLVarSel->ElemChecked(3, 3));
  EXPECT_TRUE(w->RLVarSel->ElemChecked(3, 5));
  EXPECT_EQ(w->LblTargetVar->text(), CurrentDataTable().ColName(5));
  Tick(w, 3, 5, false);
  EXPECT_TRUE(w->RLVarSel->ElemChecked(3, 5)) << "the target stays excluded";
  Tick(w, 2, 5);
  EXPECT_FALSE(w->RLVarSel->ElemChecked(2, 5)) << "the target cannot be included";
  Tick(w, 3, 1);
  Tick(w, 2, 1);
  EXPECT_FALSE(w->RLVarSel->ElemChecked(3, 1));
  EXPECT_FALSE(w->RGSelCrit->isVisibleTo(w));
  w->SelModeButtons->button(4)->click();
  EXPECT_TRUE(w->RGSelCrit->isVisibleTo(w));
}

TEST_F(VarSelWindow, StartWithoutTargetComplains) {
  TFrmMLRVarsel *w = Open();
  ASSERT_NE(w, nullptr);
  w->SButStartVarsel->click();
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_EQ(Shown[0], Translator->Translate("MSG_varsel_notarget"));
  EXPECT_TRUE(w->SButStartVarsel->isEnabled());
  EXPECT_EQ(w->RLFeats->NrOfRows(), 0);
}

TEST_F(VarSelWindow, StepwiseRunListsChoosesAndHandsOver) {
  TFrmMLRVarsel *w = Prepared();
  ASSERT_NE(w, nullptr);
  w->SButStartVarsel->click();
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
  ASSERT_GT(w->Rows.size(), 2u);
  EXPECT_EQ(w->RLFeats->NrOfRows(), int(w->Rows.size()));
  const int chosen = w->RLFeats->FirstSelectedRow();
  ASSERT_GE(chosen, 1);
  EXPECT_TRUE(w->SButCopyToMLR->isEnabled());
  EXPECT_TRUE(w->SButProtoc->isEnabled());
  EXPECT_TRUE(w->SButStartVarsel->isEnabled());
  EXPECT_FALSE(w->SBABort->isEnabled());
  const QStringList &lines = FrmProtoc()->Lines();
  EXPECT_TRUE(lines.filter(Translator->Translate("MSG_varsel_varsurvey")).size() == 1);
  EXPECT_EQ(lines.last(), Translator->Translate("The best model uses the following variables") +
                              ": " + w->RLFeats->GetElem(1, chosen));
  OuterFrame(w)->resize(1000, 560);
  Screenshot(*w, QStringLiteral("varsel_stepwise"));

  w->SButCopyToMLR->click();
  Deliver();
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, MainRegKey, QStringLiteral("MLRTarget")),
            QString::number(WineProline));
  QString expected = w->RLFeats->GetElem(1, chosen);
  expected.replace(',', ' ');
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, MainRegKey, QStringLiteral("MLRInVars")), expected);
  auto *mlr = qobject_cast<TFrmMLR *>(GlobalForm(QStringLiteral("TFrmMLR")));
  ASSERT_NE(mlr, nullptr);
  Deliver();
  EXPECT_EQ(mlr->RLInVars->NrOfRows(), int(w->Rows[size_t(chosen - 1)].Columns.size()));
  EXPECT_EQ(mlr->RLTargetVar->NrOfRows(), 1);
}

TEST_F(VarSelWindow, MissingCellsExcludeTheColumnAndFullBroadcastRebuilds) {
  TFrmMLRVarsel *w = Prepared();
  ASSERT_NE(w, nullptr);
  CurrentDataTable().SetCellState(3, 5, csEmpty | csNotNumber);
  w->SelModeButtons->button(0)->click();
  w->SButStartVarsel->click();
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_EQ(Shown[0], Translator->Translate("MSG_varsel_varstruc2"));
  EXPECT_TRUE(w->RLVarSel->ElemChecked(3, 3));
  for (const TVarSelRow &r : w->Rows)
    EXPECT_EQ(std::find(r.Columns.begin(), r.Columns.end(), 3), r.Columns.end());
  const int rows = w->RLFeats->NrOfRows();
  w->BroadcastReceived(bcEverything, 0);
  EXPECT_FALSE(w->RLVarSel->ElemChecked(3, 3));
  EXPECT_FALSE(w->RLVarSel->ElemChecked(4, WineProline));
  EXPECT_EQ(w->RLFeats->NrOfRows(), rows);
}

TEST_F(VarSelWindow, BackwardEliminationNeedsMoreObjects) {
  TFrmMLRVarsel *w = Prepared();
  ASSERT_NE(w, nullptr);
  CurrentDataTable().SetNrOfRows(10);
  w->SelModeButtons->button(1)->click();
  w->SButStartVarsel->click();
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_EQ(Shown[0], Translator->Translate("MSG_varsel_backsel_toomanyvars", {"13", "10"}));
  EXPECT_TRUE(w->Rows.empty());
}

// Whatever ended the search (its rule before the expected number of fits, or the end), the
// progress displays end with it: no progress window, the window's bar hidden, the status bar's
// percentage back to its idle "-".
struct TVarSelModeCase {
  const char *Name;
  int ModeItem;
};

class VarSelEnds : public VarSelWindow, public testing::WithParamInterface<TVarSelModeCase> {};

TEST_P(VarSelEnds, NoProgressDisplayIsLeft) {
  TFrmMLRVarsel *w = Prepared();
  ASSERT_NE(w, nullptr);
  w->SelModeButtons->button(GetParam().ModeItem)->click();
  Answer = mbYes;  // all combinations of more than twelve variables: go on
  w->SButStartVarsel->click();
  Deliver();
  Shown.removeAll(Translator->Translate("MSG_varsel_fullcombinations_toomany"));
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
  ASSERT_FALSE(w->Rows.empty());
  EXPECT_EQ(FFrm->StatusPanel(0)->text(), "-");
  EXPECT_FALSE(w->PBar->isVisible());
  for (QWidget *top : QApplication::topLevelWidgets())
    EXPECT_FALSE(top->inherits("TFrmProgress") && top->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Modes, VarSelEnds,
                         testing::Values(TVarSelModeCase{"Forward", 0},
                                         TVarSelModeCase{"Backward", 1},
                                         TVarSelModeCase{"Stepwise", 2},
                                         TVarSelModeCase{"Combinations", 3},
                                         TVarSelModeCase{"Annealing", 4}),
                         [](const testing::TestParamInfo<TVarSelModeCase> &info) {
                           return std::string(info.param.Name);
                         });

// The window's Abort, clicked at the first progress report while all combinations of the
// variables of forty copies of the wine rows are fitted on the worker, ends the search: the list
// and the report say so, nothing can be handed over, and the status bar says the run was aborted.
TEST_F(VarSelWindow, AbortEndsTheSearchAndSaysSo) {
  TDataTable &data = CurrentDataTable();
  RepeatRows(data, 40 * data.NrOfRows());
  TFrmMLRVarsel *w = Prepared();
  ASSERT_NE(w, nullptr);
  w->SelModeButtons->button(3)->click();
  Answer = mbYes;  // all combinations of more than twelve variables: go on
  ASSERT_TRUE(AbortAtFirstDisplayReport([w] { return w->Running(); }, [w] { w->SBABort->click(); },
                                        [w] { w->SButStartVarsel->click(); }));
  Deliver();
  ASSERT_GE(w->RLFeats->NrOfRows(), 1);
  EXPECT_EQ(w->RLFeats->GetElem(1, w->RLFeats->NrOfRows()),
            Translator->Translate("variable selection aborted"));
  EXPECT_FALSE(w->SButCopyToMLR->isEnabled());
  EXPECT_TRUE(w->SButStartVarsel->isEnabled());
  EXPECT_FALSE(CalcAbort);
  EXPECT_EQ(FFrm->StatusPanel(0)->text(), Translator->Translate("MSG_calc_aborted"));
  EXPECT_FALSE(w->PBar->isVisible());
}

}  // namespace
