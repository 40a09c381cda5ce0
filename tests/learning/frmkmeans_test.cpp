// The k-means window opened through the main window's command on the wine data: Calculate and
// Optimize with its Abort, the result list and distance table, Assign and undo, the empty list's
// error, and screenshots of the results and distances.
#include "learning/frmkmeans.h"

#include "controls/numio.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "foundation/calcprogress.h"
#include "learning/frmlearningwindows.h"
#include "matrix/matrix.h"
#include "shell/calcprogressdisplay.h"
#include "shell/currentdataset.h"
#include "shell/frmvarelo.h"
#include "shell/windowregistry.h"
#include "tests/common/narrowaffinity.h"
#include "tests/common/testpaths.h"
#include "tests/regression/modelwindowworld.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <atomic>
#include <numeric>

namespace {

class KMeansWindow : public ModelWindowWorld {
 protected:
  void RegisterFolderWindows() override { RegisterLearningWindows(); }
  void TearDown() override {
    delete GlobalForm(QStringLiteral("TFrmkMeans"));
    ModelWindowWorld::TearDown();
  }
  TFrmkMeans *Open() {
    FFrm->MenuItem(QStringLiteral("MenKMeansClustering"))->trigger();
    return qobject_cast<TFrmkMeans *>(GlobalForm(QStringLiteral("TFrmkMeans")));
  }
  static std::vector<int> Constituents() {
    std::vector<int> c(13);
    std::iota(c.begin(), c.end(), 1);
    return c;
  }
};

TEST_F(KMeansWindow, CalculateShowsSizesAndDistances) {
  TFrmkMeans *w = Open();
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->SButCalc->isEnabled());
  // The variable list has the first of the three pages.
  ASSERT_EQ(w->Pages()->count(), 3);
  EXPECT_EQ(w->Pages()->tabText(0), TFrmModelWindow::Tr(QStringLiteral("BF_Variables")));
  EXPECT_TRUE(w->Pages()->widget(0)->isAncestorOf(w->RLInVars));
  EXPECT_EQ(w->Pages()->currentIndex(), 0);
  Choose(w->RLInVars, Constituents());
  ASSERT_TRUE(w->SButCalc->isEnabled());
  w->SButCalc->click();
  ASSERT_TRUE(w->Valid()) << Shown.join('\n').toStdString();
  const TKMeansResult &r = w->Result();
  ASSERT_EQ(r.Sizes.size(), 3u);
  EXPECT_EQ(std::accumulate(r.Sizes.begin(), r.Sizes.end(), 0), 178);
  ASSERT_EQ(w->RLClList->rowCount(), 3);
  EXPECT_EQ(w->RLClList->item(0, 1)->data(Qt::DisplayRole).toInt(), r.Sizes[0]);
  ASSERT_EQ(w->NTDist->rowCount(), 3);
  EXPECT_EQ(w->NTDist->verticalHeaderItem(2)->text(), QStringLiteral("CL-3"));
  // Standardised by default: the table belongs to the standardised data.
  const std::unique_ptr<TMatrix> data = KMeansData(CurrentDataTable(), Constituents(), true);
  EXPECT_EQ(w->Distances(), KMeansDistanceTable(*data, r));
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
}

TEST_F(KMeansWindow, OptimizeTriesRepeatsMinusOneStarts) {
  TFrmkMeans *w = Open();
  ASSERT_TRUE(w);
  Choose(w->RLInVars, Constituents());
  w->NIORepeats->SetValue(5);
  w->SButOptimize->click();
  ASSERT_TRUE(w->Valid()) << Shown.join('\n').toStdString();
  EXPECT_EQ(w->Result().Tries, 4);
  EXPECT_TRUE(w->SButOptimize->isVisibleTo(w));
  EXPECT_FALSE(w->SButOptiAbort->isVisibleTo(w));
}

// The window's Abort, clicked once the bar moves (the second of 199 starts on forty copies of the
// wine rows done; the data copy is the bar's first step), ends the loop before its next start:
// the best start so far is the result, the data set keeps its classes, the status bar says the
// run was aborted, and no progress window showed beside the window's own bar. On one processor
// the starts run one after another, and the worker waits at its report until the click is
// taken, so that the click lands after the second start whatever the machine's load.
TEST_F(KMeansWindow, ItsAbortEndsTheOptimisationWithTheBestStartSoFar) {
  TDataTable &data = CurrentDataTable();
  const int rows = data.NrOfRows();
  data.SetNrOfRows(40 * rows);
  for (int r = rows + 1; r <= data.NrOfRows(); ++r) {
    for (int c = 1; c <= data.NrOfColumns(); ++c)
      data.SetElem(c, r, data.Elem(c, (r - 1) % rows + 1) * (1 + 1e-3 * (r % 7)));
    data.SetRowAttrib(r, data.RowAttrib((r - 1) % rows + 1));
  }
  std::vector<int> classes;
  for (int r = 1; r <= data.NrOfRows(); ++r) classes.push_back(data.RowAttrib(r));
  TFrmkMeans *w = Open();
  ASSERT_TRUE(w);
  Choose(w->RLInVars, Constituents());
  w->NIORepeats->SetValue(200);
  const TNarrowAffinity oneProcessor(1);
  ASSERT_TRUE(oneProcessor.Ok());
  int progressWindows = 0;
  const auto showWindow = OnShowCalcProgressWindow;
  OnShowCalcProgressWindow = [&](bool Visible) { progressWindows += Visible; };
  std::atomic<bool> clicked = false;
  TFrmModelWindow::OnWorkerReport = [&clicked](TFrmModelWindow *Window, int Percent) {
    auto *kmeans = qobject_cast<TFrmkMeans *>(Window);
    if (!kmeans || Percent == 0 || clicked.exchange(true)) return;
    QMetaObject::invokeMethod(
        kmeans, [kmeans] { kmeans->SButOptiAbort->click(); }, Qt::BlockingQueuedConnection);
  };
  w->SButOptimize->click();
  TFrmModelWindow::OnWorkerReport = nullptr;
  OnShowCalcProgressWindow = showWindow;
  ASSERT_TRUE(clicked);
  ASSERT_TRUE(w->Valid()) << Shown.join('\n').toStdString();
  EXPECT_EQ(w->Result().Tries, 2);
  EXPECT_GT(w->Result().SumSq, 0);
  EXPECT_EQ(progressWindows, 0);
  EXPECT_FALSE(CalcAbort);
  EXPECT_EQ(FFrm->StatusPanel(0)->text(), Translator->Translate("MSG_calc_aborted"));
  EXPECT_FALSE(w->PBar->isVisible());
  EXPECT_TRUE(w->SButOptimize->isVisibleTo(w));
  EXPECT_FALSE(w->SButOptiAbort->isVisibleTo(w));
  EXPECT_EQ(w->SButOptiAbort->text(), Translator->Translate("Abort"));
  for (int r = 1; r <= data.NrOfRows(); ++r) ASSERT_EQ(data.RowAttrib(r), classes[size_t(r - 1)]);
}

TEST_F(KMeansWindow, AssignAndUndoGoBackToTheClassesAtShow) {
  TFrmkMeans *w = Open();
  ASSERT_TRUE(w);
  TDataTable &data = CurrentDataTable();
  TIntArray before;
  for (int r = 1; r <= data.NrOfRows(); ++r) before.push_back(data.RowAttrib(r));
  Choose(w->RLInVars, Constituents());
  w->NIONumClust->SetValue(5);
  w->SButCalc->click();
  ASSERT_TRUE(w->Valid());
  w->SButCopyClasses->click();
  for (int r = 1; r <= data.NrOfRows(); ++r)
    EXPECT_EQ(data.RowAttrib(r), w->Result().Members[size_t(r - 1)]);
  w->NIONumClust->SetValue(2);
  w->SButCalc->click();
  w->SButCopyClasses->click();
  w->SButOops->click();
  TIntArray after;
  for (int r = 1; r <= data.NrOfRows(); ++r) after.push_back(data.RowAttrib(r));
  EXPECT_EQ(after, before);
}

TEST_F(KMeansWindow, ErrorsAreShownAndTheButtonsComeBack) {
  TFrmkMeans *w = Open();
  ASSERT_TRUE(w);
  w->SButRecalcClick();
  EXPECT_EQ(Shown, QStringList{Translator->Translate("MSG_NODESC_SELECTED")});
  Shown.clear();
  // More clusters than objects: the routine's error is shown, the buttons come back.
  CurrentDataTable().SetNrOfRows(4);
  Choose(w->RLInVars, {1, 2});
  w->NIONumClust->SetValue(5);
  w->SButOptimize->click();
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].contains(QStringLiteral("number of clusters is greater")))
      << Shown[0].toStdString();
  EXPECT_FALSE(w->Valid());
  EXPECT_TRUE(w->SButOptimize->isVisibleTo(w));
  EXPECT_FALSE(w->SButOptiAbort->isVisibleTo(w));
}

// An empty cell among the chosen variables: both buttons refuse, naming it, whatever it stores.
TEST_F(KMeansWindow, AnEmptyCellIsRefusedByName) {
  TFrmkMeans *w = Open();
  ASSERT_TRUE(w);
  Choose(w->RLInVars, {1, 2, 3});
  TDataTable &data = CurrentDataTable();
  data.SetElem(2, 7, 1e300);
  data.SetCellState(2, 7, csEmpty);
  const QString expected =
      Translator->Translate("MSG_CHOSEN_CELL_EMPTY", {data.RowName(7), data.ColName(2)});
  for (QToolButton *button : {w->SButCalc, w->SButOptimize}) {
    Shown.clear();
    button->click();
    EXPECT_EQ(Shown, QStringList{expected}) << button->objectName().toStdString();
    EXPECT_FALSE(w->Valid());
  }
}

TEST_F(KMeansWindow, ScreenshotsOfResultsAndDistances) {
  TFrmkMeans *w = Open();
  ASSERT_TRUE(w);
  Choose(w->RLInVars, Constituents());
  w->SButCalc->click();
  ASSERT_TRUE(w->Valid());
  QDir().mkpath(VareloTestOutput());
  for (int page = 0; page < w->Pages()->count(); ++page) {
    w->Pages()->setCurrentIndex(page);
    Deliver();
    EXPECT_TRUE(
        w->grab().save((VareloTestOutput() + QStringLiteral("/kmeans_page%1.png")).arg(page)));
  }
}

}  // namespace
