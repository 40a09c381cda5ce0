// The growing-network window opened from the main window's menu on the wine data: a run with
// the target and a fixed start column chosen through the dialog hook, its feature list, labels,
// protocol and buttons; a cancelled target dialog; and a screenshot after a run.
#include "learning/frmgrownet.h"

#include "charts/deridi.h"
#include "controls/numio.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "learning/frmlearningwindows.h"
#include "shell/currentdataset.h"
#include "shell/frmprotoc.h"
#include "shell/frmvarelo.h"
#include "shell/windowregistry.h"
#include "tests/regression/modelwindowworld.h"
#include "tests/regression/regressionfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

class GrownetWindow : public ModelWindowWorld {
 protected:
  void RegisterFolderWindows() override { RegisterLearningWindows(); }
  void TearDown() override {
    delete GlobalForm(QStringLiteral("TFrmGrownet"));
    UnregisterWindowClass(QStringLiteral("TFrmGrownet"));
    ModelWindowWorld::TearDown();
  }
  TFrmGrownet *Open() {
    FFrm->MenuItem(QStringLiteral("GrowingNetwork1"))->trigger();
    auto *w = qobject_cast<TFrmGrownet *>(GlobalForm(QStringLiteral("TFrmGrownet")));
    if (w) {
      w->Threads = 2;
      w->NIOHidN->SetValue(5);
      w->NIOParR->SetValue(0.5);
      w->NIOParS->SetValue(0.5);
    }
    return w;
  }
};

TEST_F(GrownetWindow, RunWithAFixedStartColumnListsTheStepsAndWritesTheProtocol) {
  TFrmGrownet *w = Open();
  ASSERT_TRUE(w);
  // Fifteen columns here (the fixture adds one): at most 14 steps; three are enough to check.
  std::vector<std::pair<QString, int>> asked;
  w->OnChooseColumn = [&](const QString &Key, int Preselected) {
    asked.emplace_back(Key, Preselected);
    return asked.size() == 1 ? WineProline : 10;
  };
  w->OOButFixedCol->setChecked(true);
  w->SBForwSelClick();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].first, QStringLiteral("MSG_select_fixedvar"));
  ASSERT_FALSE(w->Steps().empty()) << Shown.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(w->Steps()[0].Column, 10);
  EXPECT_LE(w->Steps().size(), 14u);
  EXPECT_EQ(w->RLFeats->NrOfRows(), int(w->Steps().size()));
  EXPECT_EQ(w->RLFeats->Elem(1, 1), QStringLiteral("10  ") + CurrentDataTable().ColName(10));
  EXPECT_TRUE(w->BButProtoc->isEnabled());
  EXPECT_FALSE(w->SBABort->isEnabled());
  EXPECT_TRUE(w->PnlDetails->isHidden());
  EXPECT_TRUE(w->LblRxy->text().startsWith(QStringLiteral("         r2: ")));
  // The fit chart shows r2, the residual chart the residuals' spread.
  EXPECT_TRUE(w->RCFit->Chart->Caption().startsWith(QStringLiteral("r2=0.")))
      << w->RCFit->Chart->Caption().toStdString();
  EXPECT_TRUE(w->RCResiduals->Chart->Caption().startsWith(QStringLiteral("Residuals, s=")));
  EXPECT_EQ(w->Protocol().size(), 15 + int(w->Steps().size()));
  EXPECT_EQ(FrmProtoc()->Lines(), w->Protocol());
  EXPECT_EQ(FrmProtoc()->HelpTopicID(), QStringLiteral("rbf_network_growing_network"));

  // The next start preselects the target; a cancelled dialog changes nothing.
  asked.clear();
  const size_t steps = w->Steps().size();
  w->OnChooseColumn = [&](const QString &Key, int Preselected) {
    asked.emplace_back(Key, Preselected);
    return 0;
  };
  w->SBForwSelClick();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].second, WineProline);
  EXPECT_EQ(w->Steps().size(), steps);
  EXPECT_TRUE(w->SBForwSel->isEnabled());
}

// Every column is a candidate and every row trains: an empty cell anywhere is refused by name.
TEST_F(GrownetWindow, AnEmptyCellIsRefusedByName) {
  TFrmGrownet *w = Open();
  ASSERT_TRUE(w);
  TDataTable &data = CurrentDataTable();
  data.SetIsEmpty(4, 20, true);
  w->OnChooseColumn = [](const QString &, int) { return WineProline; };
  w->SBForwSelClick();
  EXPECT_TRUE(w->Steps().empty());
  EXPECT_EQ(Shown, QStringList{Translator->Translate("MSG_CHOSEN_CELL_EMPTY",
                                                     {data.RowName(20), data.ColName(4)})});
  EXPECT_TRUE(w->SBForwSel->isEnabled());
}

TEST_F(GrownetWindow, ScreenshotAfterARun) {
  TFrmGrownet *w = Open();
  ASSERT_TRUE(w);
  w->OnChooseColumn = [](const QString &, int) { return WineProline; };
  w->SBForwSelClick();
  ASSERT_FALSE(w->Steps().empty());
  w->resize(1000, 700);
  for (int page = 0; page < w->Pages()->count(); ++page) {
    w->Pages()->setCurrentIndex(page);
    Screenshot(*w, QStringLiteral("grownet_%1").arg(page));
  }
}

}  // namespace
