// The multi-class discriminant window opened through the main window's menu and driven through
// its controls: the calculation on the wine cultivars, the function inputs, the refusals and
// routine errors as messages, the score copy, the broadcasts, and screenshots of every page.
#include "learning/frmmclasslda.h"

#include "charts/deridi.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "datatable/grid/ntabed.h"
#include "foundation/singleshot.h"
#include "learning/frmlearningwindows.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/windowregistry.h"
#include "tests/regression/modelwindowworld.h"
#include "tests/regression/regressionfixture.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The predictors, by column number. The class of an object is not among the columns: it is the row
// attribute, which SetClasses changes.
const std::vector<int> Constituents = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

// The tests vary the number of classes, because that decides how many discriminant functions exist
// and with them which inputs and axes the window offers.
class MClassLDAWindow : public ModelWindowWorld {
 protected:
  void RegisterFolderWindows() override { RegisterLearningWindows(); }
  void TearDown() override {
    // The window is removed while the base class's set-up still stands.
    delete GlobalForm(QString::fromLatin1(MClassLDAClass));
    ModelWindowWorld::TearDown();
  }
  TFrmMClassLDA *Open(const std::vector<int> &Columns) {
    FFrm->MenuItem(QStringLiteral("SButMultiClassLDA1"))->trigger();
    auto *w = qobject_cast<TFrmMClassLDA *>(GlobalForm(QString::fromLatin1(MClassLDAClass)));
    // An empty list leaves the window's own selection alone, and a missing window is returned as
    // null for the caller to check.
    if (w && !Columns.empty()) Choose(w->RLInVars, Columns);
    return w;
  }
  void SetClasses(const std::function<int(int Row)> &Class) {
    // Rows count from 1, and the callback sees that number. The attributes are written into the
    // current data set, so they stay until the data are loaded again.
    for (int r = 1; r <= CurrentDataTable().NrOfRows(); ++r)
      CurrentDataTable().SetRowAttrib(r, Class(r));
    QuietDataEditor();
  }
};

TEST_F(MClassLDAWindow, CalculatesTheCultivarsAndShowsEveryPage) {
  TFrmMClassLDA *w = Open(Constituents);
  ASSERT_TRUE(w);
  ASSERT_TRUE(w->SButCalc->isEnabled());
  // There are no scores to copy before the first valid result.
  EXPECT_FALSE(w->SButCopyScores->isEnabled());
  w->SButCalc->click();
  ASSERT_TRUE(w->Result().Valid) << Shown.join('\n').toStdString();
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
  // PCAValid is shared state outside the window, and it must be set after a successful
  // calculation.
  EXPECT_TRUE(PCAValid);
  // Three classes give two functions, one fewer than the classes, as the 13 predictors set no
  // lower limit.
  EXPECT_EQ(w->Result().NrFunctions, 2);
  EXPECT_EQ(w->RLMcLDA->NrOfRows(), 2);
  // Column 2 holds a function's own share and column 3 the running total: 68.75 percent for the
  // first function, and 100.00 once the second adds its 31.25.
  EXPECT_EQ(w->RLMcLDA->Elem(2, 1), QStringLiteral("68.75"));
  EXPECT_EQ(w->RLMcLDA->Elem(3, 2), QStringLiteral("100.00"));
  // The function inputs must not go beyond the functions that exist; the second one is the default
  // for the y axis.
  EXPECT_EQ(w->NIOPC2ScoreY->maximum(), 2);
  EXPECT_EQ(w->ScoreIx2, 2);
  EXPECT_TRUE(w->MMProtocol->toPlainText().contains(QStringLiteral("number of classes: 3")));
  EXPECT_EQ(w->windowTitle(), Translator->Translate("MSG_InfoMCLDA"));
  w->parentWidget()->resize(1000, 700);
  for (int page = 0; page < 4; ++page) {
    w->Pages()->setCurrentIndex(page);
    Screenshot(*w, QStringLiteral("mclda_page%1").arg(page));
  }
}

// The eigenvalue chart beside the summary list draws its header whole.
TEST_F(MClassLDAWindow, EigenvalueChartShowsItsWholeHeader) {
  TFrmMClassLDA *w = Open(Constituents);
  ASSERT_TRUE(w);
  w->SButCalc->click();
  ASSERT_TRUE(w->Result().Valid);
  w->Pages()->setCurrentIndex(0);
  Deliver();
  // The text actually drawn is compared with the full message, so a header shortened to fit the
  // chart fails.
  EXPECT_EQ(DrawnCaption(*w->RCEigVal->Chart), Translator->Translate("MSG_MCLDA_infocont"));
}

TEST_F(MClassLDAWindow, TheXFunctionMovesTheLoadingsToo) {
  // Rows 1 to 4 get classes 2, 3, 4 and 1, and so on. Four classes are needed here, because with
  // the three cultivars there would be no third function to select.
  SetClasses([](int r) { return 1 + r % 4; });
  TFrmMClassLDA *w = Open(Constituents);
  w->SButCalc->click();
  ASSERT_TRUE(w->Result().Valid);
  EXPECT_EQ(w->Result().NrFunctions, 3);
  // One input is changed, and the score index, the loading index and the loadings input must all
  // follow it.
  w->NIOPC2ScoreX->setValue(3);
  EXPECT_EQ(w->LoadIx1, 3);
  EXPECT_EQ(w->ScoreIx1, 3);
  EXPECT_EQ(w->NIOPCLoadX->value(), 3);
}

TEST_F(MClassLDAWindow, TwoClassesPlotTheObjectIndex) {
  // Two classes leave one function, so there is nothing to plot against it. The inputs for a
  // second function are disabled, the x input is hidden, and the object index takes the x axis.
  SetClasses([](int r) { return r <= 80 ? 1 : 2; });
  TFrmMClassLDA *w = Open(Constituents);
  w->SButCalc->click();
  ASSERT_TRUE(w->Result().Valid);
  EXPECT_EQ(w->Result().NrFunctions, 1);
  EXPECT_FALSE(w->NIOPC2ScoreY->isEnabled());
  EXPECT_FALSE(w->NIOPCLoadX->isEnabled());
  EXPECT_FALSE(w->NIOPC2ScoreX->isVisibleTo(w));
  EXPECT_EQ(w->RCScore2D->Chart->ScalePropsX(1)->Caption(), Translator->Translate("object index"));
  w->Pages()->setCurrentIndex(0);
  Screenshot(*w, QStringLiteral("mclda_two_classes"));
}

TEST_F(MClassLDAWindow, RefusalsAndRoutineErrorsAreShown) {
  struct TCase {
    std::function<void()> Change;
    QString Message;
  };
  const QString error = QStringLiteral("MSG_MCLDA_ERROR");
  // The expected messages are composed before the loop changes anything; they stay correct because
  // each round loads the same data with the same names. The third case uses classes 1 and 4, a gap
  // that the routine itself reports, so its text is wrapped in the general error message.
  const std::vector<TCase> cases = {
      {[this] { SetClasses([](int) { return 1; }); },
       Translator->Translate("MSG_MCLDA_ONLY1CLASS")},
      {[this] { SetClasses([](int r) { return r == 7 ? 0 : 1 + r % 2; }); },
       Translator->Translate("MSG_MCLDA_CLASSNUMBERS",
                             {QString::number(CurrentDataTable().NrOfRows()),
                              CurrentDataTable().RowName(7), "0"})},
      {[this] { SetClasses([](int r) { return r % 2 ? 1 : 4; }); },
       Translator->Translate(error,
                             {"class vector does not contain contiguous class numbers (1..NCls)"})},
      {[] { CurrentDataTable().SetCellState(3, 9, csEmpty); },
       Translator->Translate("MSG_CHOSEN_CELL_EMPTY",
                             {CurrentDataTable().RowName(9), CurrentDataTable().ColName(3)})},
      {[] { CurrentDataTable().SetCellState(3, 9, csNaN); },
       Translator->Translate("MSG_MCLDA_NONEQUALROWS")}};
  for (const TCase &c : cases) {
    // Fresh data remove the previous case's damage, so each round has a single reason to fail.
    ASSERT_TRUE(LoadWineWithCultivarOne(CurrentDataTable()));
    // The variables are chosen while the data are still good; the change comes afterwards and is
    // met by the calculation.
    TFrmMClassLDA *w = Open({1, 3, 7});
    c.Change();
    QuietDataEditor();
    // Messages from loading or changing the data are dropped, so the comparison below sees what
    // the calculation says.
    Shown.clear();
    w->SButCalc->click();
    EXPECT_FALSE(w->Result().Valid);
    EXPECT_EQ(Shown, QStringList{c.Message});
  }
}

TEST_F(MClassLDAWindow, CopiesTheScoresAndResetsOnChanges) {
  TFrmMClassLDA *w = Open(Constituents);
  w->SButCalc->click();
  ASSERT_TRUE(w->Result().Valid);
  TNTabEd *slot = CopiedToSlot3(w->SButCopyScores);
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->Data->NrOfColumns(), 2);
  EXPECT_EQ(slot->Data->NrOfRows(), 178);
  // The column name carries the function number and the same share as the summary list.
  EXPECT_EQ(slot->Data->ColName(1), QStringLiteral("DC-1(68.75%)"));
  // Scores is indexed from 0, function first: [1][4] is function 2 of object 5.
  EXPECT_DOUBLE_EQ(slot->Data->Elem(2, 5), w->Result().Scores[1][4]);
  // The class numbers travel with the scores as row attributes.
  EXPECT_EQ(slot->Data->RowAttrib(60), CurrentDataTable().RowAttrib(60));
  // A change of marks leaves the numbers untouched, so the result survives. A change of values
  // makes it stale: the result is dropped, copying is disabled and the function input falls back
  // to 1.
  BroadcastToForms(nullptr, bcMarks, 0);
  Deliver();
  EXPECT_TRUE(w->Result().Valid);
  BroadcastToForms(nullptr, bcValues, 0);
  Deliver();
  EXPECT_FALSE(w->Result().Valid);
  EXPECT_FALSE(w->SButCopyScores->isEnabled());
  EXPECT_EQ(w->NIOPC2ScoreX->maximum(), 1);
}

}  // namespace
