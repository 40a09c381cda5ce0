// The univariate statistics, cluster analysis and correlation structure windows on the main
// window's desktop with the sample data: opened by their commands, computed, cut, transferred,
// reported and saved, their answers to new data, and screenshots of their pages.
#include "charts/boxplot.h"
#include "charts/dendrogram.h"
#include "controls/messagedialog.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "dataedit/frmdataeditwindows.h"
#include "datatable/datatable.h"
#include "exploration/clustertables.h"
#include "exploration/exploration.h"
#include "exploration/frmhca.h"
#include "exploration/frmunivarstat.h"
#include "exploration/frmvcorrstruct.h"
#include "foundation/calcprogress.h"
#include "mainwindowworld.h"
#include "shell/bootstrap.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/datachecksums.h"
#include "shell/frmdataedit.h"
#include "shell/frmprogrambody.h"
#include "shell/frmprotoc.h"
#include "shell/frmsplash.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowframe.h"
#include "shell/windowregistry.h"
#include "tests/common/repeatrows.h"
#include "tests/common/reportabort.h"
#include "tests/common/testpaths.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>

namespace {

class ClusterWindows : public MainWindowWorld {
 protected:
  // Deletes the windows a test left open before the main window's world is taken down. A window
  // already closed is no longer found, and deleting a null pointer does nothing.
  void TearDown() override {
    for (const char *name : {HCAWindowClass, VCorrStructWindowClass, UniVarStatWindowClass})
      delete GlobalForm(QLatin1String(name));
    MainWindowWorld::TearDown();
  }
  // Opens a window the way a user does, through its menu action, and then looks it up by class
  // name. The result is null if no such window is registered or if it has another type, which is
  // why the tests assert it before going on.
  template <class T>
  T *Launch(const char *MenuItem, const char *Class) {
    FFrm->MenuItem(QLatin1String(MenuItem))->trigger();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return qobject_cast<T *>(GlobalForm(QLatin1String(Class)));
  }
  // Takes the picture of the parent widget if there is one, so that the frame around the window is
  // included. Pending events are handled first, otherwise the picture could show a state not yet
  // painted or laid out.
  void Screenshot(QWidget *W, const QString &Name) {
    QCoreApplication::processEvents();
    QDir().mkpath(VareloTestOutput());
    QWidget *frame = W->parentWidget() ? W->parentWidget() : W;
    EXPECT_TRUE(frame->grab().save((VareloTestOutput() + QStringLiteral("/")) + Name + ".png"));
  }
};

// The three commands share one window and differ in the page they bring to the front, so the loop
// counter is also the expected page index. What later steps check builds on the state left by
// earlier ones.
TEST_F(ClusterWindows, UnivariateCommandsOpenTheirPagesAndRecompute) {
  const char *commands[] = {"UnivariateDescriptors1", "MenuFrequencies", "MenBoxPlots"};
  const char *shots[] = {"univarstat_descriptors", "univarstat_frequencies", "univarstat_boxplots"};
  for (int page = 0; page < 3; ++page) {
    auto *w = Launch<TFrmUniVarStat>(commands[page], UniVarStatWindowClass);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->PageControl1->currentIndex(), page);
    EXPECT_EQ(w->TickedColumns(), (std::vector<int>{1, 2, 3}));
    // The choice of classified data is offered on the first and third page but not on the
    // frequencies.
    EXPECT_EQ(w->OOButClassifiedData->isVisibleTo(w), page != 1);
    Screenshot(w, QLatin1String(shots[page]));
  }
  auto *w = qobject_cast<TFrmUniVarStat *>(GlobalForm(QLatin1String(UniVarStatWindowClass)));
  EXPECT_TRUE(w->SButTile->isEnabled());
  EXPECT_EQ(w->HtmlMemo->toPlainText().count("Data of column"), 3);
  EXPECT_TRUE(w->MMFrequencies->toPlainText().contains("Frequency Statistics"));
  EXPECT_EQ(w->BoxPlotProtoc->Data->NrOfColumns(), 3);
  // Split by class, the three ticked columns give 12 boxes: four for each column, one more than
  // the three classes.
  w->OOButClassifiedData->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(w->BoxPlotProtoc->Data->NrOfColumns(), 12);
  EXPECT_EQ(w->BoxClasses(), 3);
  Screenshot(w, "univarstat_boxplots_classes");
  // The order of the list is kept, so column 13, Proline, becomes the first box although column 1
  // comes before it in the table.
  w->ShowBoxPltVarList({13, 1});
  ASSERT_EQ(w->BoxPlotProtoc->Data->NrOfColumns(), 2);
  EXPECT_EQ(w->BoxPlotProtoc->Data->ColName(1), "Proline");
  w->SButSelectAllClick();
  EXPECT_EQ(w->TickedColumns().size(), 14u);
  EXPECT_EQ(w->HtmlMemo->toPlainText().count("Data of column"), 20);
  // Renaming a column in the table does not tell the window anything. The broadcast does, and the
  // frequencies must then carry the new name.
  CurrentDataTable().SetColName(1, "Ethanol");
  w->BroadcastReceived(bcHeadings, 0);
  EXPECT_TRUE(w->MMFrequencies->toPlainText().contains("(Ethanol):"));
  QPointer<TFrmUniVarStat> alive = w;
  // This broadcast makes the window close itself. Its deletion is deferred, and processEvents
  // alone does not carry out deferred deletions, so they are sent explicitly. The QPointer turns
  // null once the object is really gone.
  w->BroadcastReceived(0, 1);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
}

// Follows one tree through the window's whole use: calculate, cut, transfer to the table, report,
// save, and at last a changed setting.
TEST_F(ClusterWindows, ClusterAnalysisCutsTransfersReportsAndSaves) {
  auto *w = Launch<TFrmHCA>("ClusterAnalysis1", HCAWindowClass);
  ASSERT_NE(w, nullptr);
  std::vector<int> cols;
  for (int c = 1; c <= 13; ++c) cols.push_back(c);
  w->UseVariables(cols);
  EXPECT_TRUE(w->SButCalc->isEnabled());
  w->SButCalcClick();
  ASSERT_TRUE(w->TreeIsCurrent());
  EXPECT_FALSE(w->LblDGnotUTDT->isVisibleTo(w));
  TDendrogramModel &m = w->DG1->Model();
  // Each merge joins two clusters into one, so 178 objects need 177 merges. The heights count from
  // 1.
  ASSERT_EQ(m.ClustDist().NrOfElem(), 177);
  // A cut at distance 0 is refused, and the message names 128.
  EXPECT_FALSE(w->AssignByDistance(0));
  EXPECT_TRUE(Shown.last().contains("128"));
  // With the first 175 of 177 merges below the cut, 178 - 175 = 3 classes remain. The small
  // addition lifts the cut just above merge 175 itself.
  ASSERT_TRUE(w->AssignByDistance(m.ClustDist().Elem(175) + 1e-9));
  EXPECT_FALSE(w->NLabSSDist->text().isEmpty());
  // The cut so far concerns the tree; the transfer writes the classes into the current table,
  // where the loop below looks for the highest one.
  ASSERT_TRUE(w->SButTransferDendroClick());
  int maxClass = 0;
  for (int r = 1; r <= 178; ++r) maxClass = std::max(maxClass, CurrentDataTable().RowAttrib(r));
  EXPECT_EQ(maxClass, 3);
  Screenshot(w, "hca_dendrogram");
  w->SButProtocClick();
  const QStringList &lines = FrmProtoc()->Lines();
  EXPECT_EQ(lines[4].trimmed(), "no. of objects: 178");
  EXPECT_TRUE(lines.contains(QString(57, '-')));
  QTemporaryDir dir;
  const QString file = dir.filePath("wine.nwk");
  ASSERT_TRUE(w->SaveNewickTo(file));
  EXPECT_TRUE(Shown.last().contains("wine.nwk"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().endsWith(");\r\n"));
  // The folder "none" does not exist, so the file cannot be created and saving has to report the
  // failure.
  EXPECT_FALSE(w->SaveNewickTo(dir.filePath("none/wine.nwk")));
  // A new method only marks the tree as out of date. The calculated merges stay until the next
  // calculation.
  w->RGClustMeth->button(0)->click();
  EXPECT_TRUE(w->LblDGnotUTDT->isVisibleTo(w));
  EXPECT_EQ(m.ClustDist().NrOfElem(), 177);
}

TEST_F(ClusterWindows, TheReportDescribesTheCalculatedTreeAndTheStatusBarIsReset) {
  auto *w = Launch<TFrmHCA>("ClusterAnalysis1", HCAWindowClass);
  ASSERT_NE(w, nullptr);
  w->UseVariables({1, 2, 3, 4, 5});
  // The first method is chosen before the calculation and is therefore the one the report must
  // name, whatever is clicked later.
  w->RGClustMeth->button(0)->click();
  w->SButCalcClick();
  ASSERT_TRUE(w->TreeIsCurrent());
  EXPECT_FALSE(FFrm->StatusPanel(0)->text().contains("% done"))
      << FFrm->StatusPanel(0)->text().toStdString();
  EXPECT_EQ(FFrm->StatusPanel(1)->text(), Translator->Translate("MSG_varelo_idle"));
  // New settings after the calculation leave the tree as it was.
  w->RGClustMeth->button(3)->click();
  w->RGDistance->button(2)->click();
  ASSERT_TRUE(w->LblDGnotUTDT->isVisibleTo(w));
  w->SButProtocClick();
  const QStringList &lines = FrmProtoc()->Lines();
  // value(0) gives an empty string if no line matches, so a missing line shows up as a failed
  // comparison and not as an access past the end of the list.
  EXPECT_EQ(lines.filter("clustering method:").value(0).trimmed(),
            "clustering method: single linkage");
  EXPECT_EQ(lines.filter("dist. measure:").value(0).trimmed(), "dist. measure: Euclidean");
  EXPECT_EQ(lines.filter("Scaling of data:").value(0).trimmed(), "Scaling of data: standardized");
}

// Wine rows 3 and 7 lose their malic acid: the tree of alcohol, malic acid and ash holds the 176
// other objects whatever is stored under the empty cells, and the two keep their classes.
TEST_F(ClusterWindows, ClusterAnalysisLeavesOutObjectsWithAnEmptyCell) {
  auto *w = Launch<TFrmHCA>("ClusterAnalysis1", HCAWindowClass);
  ASSERT_NE(w, nullptr);
  TDataTable &data = CurrentDataTable();
  std::vector<double> heights;
  // The second pass stores a huge number under the same empty cells. If a stored value leaked into
  // the distances, the heights would differ from those of the first pass.
  for (double stored : {0.0, 1e300}) {
    for (int r : {3, 7}) {
      data.SetElem(2, r, stored);
      data.SetCellState(2, r, csEmpty);
      // Class 9 marks the two rows: the tree never assigns it here, so finding it at the end
      // proves that the transfer passed them by.
      data.SetRowAttrib(r, 9);
    }
    w->UseVariables({1, 2, 3});
    w->SButCalcClick();
    ASSERT_TRUE(w->TreeIsCurrent());
    TDendrogramModel &m = w->DG1->Model();
    // 178 objects less the two left out are 176, which merge in 175 steps.
    ASSERT_EQ(m.ClustDist().NrOfElem(), 175);
    EXPECT_EQ(FFrm->StatusPanel(1)->text(),
              Translator->Translate("MSG_OBJECTS_LEFT_OUT", {QStringLiteral("2")}));
    // The first pass records the heights and the second is held against them. The comparison is
    // exact, since the same 176 objects must lead to the same arithmetic.
    if (heights.empty())
      for (int k = 1; k <= 175; ++k) heights.push_back(m.ClustDist().Elem(k));
    for (int k = 1; k <= 175; ++k) EXPECT_EQ(m.ClustDist().Elem(k), heights[k - 1]) << k;
  }
  w->SButProtocClick();
  const QStringList &lines = FrmProtoc()->Lines();
  EXPECT_EQ(lines[4].trimmed(), "no. of objects: 176");
  EXPECT_EQ(lines[5].trimmed(), "left out (empty cells): 2");
  // Just above merge 174 of 175 the tree falls into 176 - 174 = 2 classes, hence the 1 or 2
  // expected of every other row.
  ASSERT_TRUE(w->AssignByDistance(w->DG1->Model().ClustDist().Elem(174) + 1e-9));
  ASSERT_TRUE(w->SButTransferDendroClick());
  for (int r = 1; r <= data.NrOfRows(); ++r)
    if (r == 3 || r == 7)
      EXPECT_EQ(data.RowAttrib(r), 9);
    else
      EXPECT_TRUE(data.RowAttrib(r) == 1 || data.RowAttrib(r) == 2) << r;
}

// "not up to date" appears without moving the options and Calculate: a second click at the
// same place picks what the first one would have.
TEST_F(ClusterWindows, ControlsStayPutWhenTheTreeFallsOutOfDate) {
  auto *w = Launch<TFrmHCA>("ClusterAnalysis1", HCAWindowClass);
  ASSERT_NE(w, nullptr);
  w->UseVariables({1, 2, 3});
  w->SButCalcClick();
  QCoreApplication::processEvents();
  ASSERT_FALSE(w->LblDGnotUTDT->isVisibleTo(w));
  // Watches the calculate button and every option of the three groups, as any of them might be
  // pushed aside when the label appears.
  std::vector<QWidget *> watched{w->SButCalc};
  for (QButtonGroup *g : {w->RGClustMeth, w->RGDistance, w->RGOrientation})
    for (QAbstractButton *b : g->buttons()) watched.push_back(b);
  // Positions are taken relative to the window and not to the direct parent. A group that moves as
  // a whole would otherwise go unnoticed, because its buttons keep their place within it.
  std::vector<QPoint> before;
  for (QWidget *c : watched) before.push_back(c->mapTo(w, QPoint(0, 0)));
  w->RGClustMeth->button(0)->click();
  QCoreApplication::processEvents();
  ASSERT_TRUE(w->LblDGnotUTDT->isVisibleTo(w));
  for (size_t i = 0; i < watched.size(); ++i)
    EXPECT_EQ(watched[i]->mapTo(w, QPoint(0, 0)), before[i])
        << watched[i]->objectName().toStdString() << i;
}

// The help page's example: Ward, Euclidean and standardized wine, cut with the scissors between
// the third- and the second-highest merge, gives classes of 65, 59 and 54 wines.
class ClusterScissors : public ClusterWindows, public testing::WithParamInterface<int> {
 protected:
  // Mouse events as the dendrogram receives them, at the pixel of a distance (the object axis
  // in the middle of the tree).
  QPoint PixelAt(TDendrogramModel &M, double Distance) {
    // Each axis has its own conversion to pixels. In the upward and downward orientations the
    // distance runs along y, in the other two along x, so the two numbers change places.
    const int obj = M.ObjToPixel(M.Data->NrOfRows() / 2.0);
    const int dist = M.DistToPixel(Distance);
    const bool vertical = M.Orientation() == dirUpward || M.Orientation() == dirDownward;
    return vertical ? QPoint(obj, dist) : QPoint(dist, obj);
  }
  // Held is the set of buttons down after the event, so a release passes none. sendEvent delivers
  // at once: when Send returns, the dendrogram has already reacted.
  void Send(QWidget *W, QEvent::Type Type, QPoint At, Qt::MouseButtons Held) {
    QMouseEvent e(Type, At, W->mapToGlobal(At), Qt::LeftButton, Held, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &e);
  }
  // Counts the objects by class number, then drops the empty counts and sorts the rest in
  // descending order. Classes 1, 1 and 3 give the counts 0, 2, 0, 1 and the result 2, 1. The
  // outcome thus does not depend on which cluster got which number.
  std::vector<int> ClassSizes(TDendrogramModel &M) {
    std::vector<int> sizes;
    for (int r = 1; r <= M.Data->NrOfRows(); ++r) {
      const int c = M.Data->RowAttrib(r);
      if (c >= int(sizes.size())) sizes.resize(size_t(c) + 1);
      ++sizes[size_t(c)];
    }
    std::erase(sizes, 0);
    std::sort(sizes.begin(), sizes.end(), std::greater<>());
    return sizes;
  }
};

// The parameter is both the index of the orientation button and the expected TDirection value, so
// the buttons must stand in the order of that type.
TEST_P(ClusterScissors, ClickAndDragCutAtTheirHeight) {
  auto *w = Launch<TFrmHCA>("ClusterAnalysis1", HCAWindowClass);
  ASSERT_NE(w, nullptr);
  std::vector<int> cols;
  for (int c = 1; c <= 13; ++c) cols.push_back(c);
  w->UseVariables(cols);
  w->RGOrientation->button(GetParam())->click();
  w->SButCalcClick();
  ASSERT_TRUE(w->TreeIsCurrent());
  QCoreApplication::processEvents();
  TDendrogramModel &m = w->DG1->Model();
  ASSERT_EQ(m.Orientation(), TDirection(GetParam()));
  // Of the 177 merges, numbers 176 and 177 lie above a cut between these two heights, which leaves
  // three classes. The strict inequality makes sure that there is room for a click between them.
  const double third = m.ClustDist().Elem(175), second = m.ClustDist().Elem(176);
  ASSERT_LT(third, second);
  // The scissors have to be switched on first; the mouse events below rely on that mode.
  w->SButAssignClassesDist->click();
  ASSERT_TRUE(w->SButAssignClassesDist->isChecked());
  const QPoint cut = PixelAt(m, (third + second) / 2);
  ASSERT_TRUE(m.InPlotArea(cut.x(), cut.y()));
  // The number of messages is kept so that a cut which brings up a message is noticed.
  const qsizetype messages = Shown.size();
  Send(w->DG1, QEvent::MouseButtonPress, cut, Qt::LeftButton);
  Send(w->DG1, QEvent::MouseButtonRelease, cut, Qt::NoButton);
  EXPECT_EQ(Shown.size(), messages) << Shown.last().toStdString();
  // A pixel cannot hit the height exactly, so a quarter of the gap is allowed. For merges at 10
  // and 14 the cut is aimed at 12 and may lie from 11 to 13, still clearly between the two.
  EXPECT_NEAR(m.CrossHair().PosY(), (third + second) / 2, (second - third) / 4);
  EXPECT_EQ(ClassSizes(m), (std::vector<int>{65, 59, 54}));
  // A drag from below the lowest merges to the same height, released there.
  w->SButReset->click();
  // Half the height of the lowest merge lies below all merges. If the press decided the cut, the
  // classes would come out quite different from those expected at the release.
  const QPoint low = PixelAt(m, m.ClustDist().Elem(1) / 2);
  Send(w->DG1, QEvent::MouseButtonPress, low, Qt::LeftButton);
  Send(w->DG1, QEvent::MouseMove, low, Qt::LeftButton);
  // The stop halfway makes this a real drag with a height in between, which must not be the one
  // that counts.
  Send(w->DG1, QEvent::MouseMove, (low + cut) / 2, Qt::LeftButton);
  Send(w->DG1, QEvent::MouseMove, cut, Qt::LeftButton);
  Send(w->DG1, QEvent::MouseButtonRelease, cut, Qt::NoButton);
  EXPECT_EQ(Shown.size(), messages);
  EXPECT_EQ(ClassSizes(m), (std::vector<int>{65, 59, 54}));
}

// Names the tests by orientation, so a failure reads "Upward" instead of 0. The names must follow
// the order of the parameter values.
std::string OrientationName(const testing::TestParamInfo<int> &Info) {
  static const char *const names[] = {"Upward", "Downward", "Leftward", "Rightward"};
  return names[Info.param];
}

INSTANTIATE_TEST_SUITE_P(Orientations, ClusterScissors, testing::Values(0, 1, 2, 3),
                         OrientationName);

TEST_F(ClusterWindows, NewDataDuringTheCalculationKeepsTheWindowButNotItsTree) {
  auto *w = Launch<TFrmHCA>("ClusterAnalysis1", HCAWindowClass);
  ASSERT_NE(w, nullptr);
  w->UseVariables({1, 2, 3});
  // Arrives while the calculation lets the queue run.
  QMetaObject::invokeMethod(
      w, [w] { w->BroadcastReceived(bcEverything, 1); }, Qt::QueuedConnection);
  w->SButCalcClick();
  QCoreApplication::processEvents();
  ASSERT_NE(GlobalForm(QLatin1String(HCAWindowClass)), nullptr);
  // The window survives but must not offer a tree of data that is gone: the model is empty and the
  // transfer is refused.
  EXPECT_FALSE(w->TreeIsCurrent());
  EXPECT_EQ(w->DG1->Model().Data->NrOfRows(), 0);
  EXPECT_FALSE(w->SButTransferDendroClick());
  EXPECT_TRUE(w->LblDGnotUTDT->isVisibleTo(w));
  // The broadcast has been used up, so the second calculation runs undisturbed and shows that the
  // window is still fit for use.
  w->SButCalcClick();
  EXPECT_TRUE(w->TreeIsCurrent());
  EXPECT_TRUE(w->SButTransferDendroClick());
}

// Maximising and restoring the window, attached to the desktop or floating, keeps the list the
// tree was calculated from and Calculate with it.
TEST_F(ClusterWindows, MaximisingKeepsTheListOfTheShownTree) {
  auto *w = Launch<TFrmHCA>("ClusterAnalysis1", HCAWindowClass);
  ASSERT_NE(w, nullptr);
  w->UseVariables({1, 2, 3, 4});
  w->SButCalcClick();
  ASSERT_TRUE(w->TreeIsCurrent());
  const QString header = w->RLInVars->CommonHeader();
  // The click on OOButMDI at the end of each round switches between attached and floating. Round 0
  // thus tests the attached window and round 1 the floating one.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "attached" : "floating");
    // The frame is looked up again in each round, because the one around the window may change
    // when it is detached.
    QWidget *frame = OuterFrame(w);
    frame->showMaximized();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->ListedColumns(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(w->RLInVars->CommonHeader(), header);
    EXPECT_TRUE(w->SButCalc->isEnabled());
    EXPECT_TRUE(w->TreeIsCurrent());
    frame->showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->ListedColumns(), (std::vector<int>{1, 2, 3, 4}));
    w->OOButMDI->click();
    QCoreApplication::processEvents();
  }
}

// An abort must leave the window as if no tree existed, though ready to calculate again.
TEST_F(ClusterWindows, AnAbortedCalculationLeavesNoTreeToUse) {
  auto *w = Launch<TFrmHCA>("ClusterAnalysis1", HCAWindowClass);
  ASSERT_NE(w, nullptr);
  w->UseVariables({1, 2, 3, 4});
  // Queued before the calculation starts, the click is delivered when the calculation first
  // handles events, so no timing is involved.
  QMetaObject::invokeMethod(
      w, [w] { w->SButAbortCalc->click(); }, Qt::QueuedConnection);
  w->SButCalcClick();
  EXPECT_FALSE(w->TreeIsCurrent());
  EXPECT_TRUE(w->LblDGnotUTDT->isVisibleTo(w));
  EXPECT_TRUE(w->SButCalc->isEnabled());
  EXPECT_FALSE(w->SButTransferDendroClick());
}

TEST_F(ClusterWindows, TheVariableListReturnsForTheSameDataFileOnly) {
  // The path is global, so it is put back at the end for the tests that follow.
  const QString saved = CurrentDataFile;
  CurrentDataFile = "/data/Wine.asc";
  auto *w = Launch<TFrmHCA>("ClusterAnalysis1", HCAWindowClass);
  ASSERT_NE(w, nullptr);
  w->UseVariables({2, 5});
  // The first window must be really gone before the next launch. Otherwise the list could simply
  // be that of the old window, and the test would say nothing about remembering it.
  CloseFramedWindow(w);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  ASSERT_EQ(GlobalForm(QLatin1String(HCAWindowClass)), nullptr);
  w = Launch<TFrmHCA>("ClusterAnalysis1", HCAWindowClass);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->ListedColumns(), (std::vector<int>{2, 5}));
  EXPECT_TRUE(w->SButCalc->isEnabled());
  CloseFramedWindow(w);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  // With another file name the remembered column numbers could mean quite different variables, so
  // the list has to start empty.
  CurrentDataFile = "/data/other.asc";
  w = Launch<TFrmHCA>("ClusterAnalysis1", HCAWindowClass);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->ListedColumns().empty());
  CurrentDataFile = saved;
}

TEST_F(ClusterWindows, CorrelationStructureClustersTheVariables) {
  auto *w = Launch<TFrmVCorrStruct>("MenCorrStrucVars", VCorrStructWindowClass);
  ASSERT_NE(w, nullptr);
  // Without chosen objects there is nothing to cluster, and the label takes the place of the tree.
  EXPECT_FALSE(w->DG1->isVisibleTo(w));
  EXPECT_TRUE(w->LblNoObjs->isVisibleTo(w));
  std::vector<int> rows;
  for (int r = 41; r <= 100; ++r) rows.push_back(r);
  w->UseObjects(rows);
  EXPECT_TRUE(w->DG1->isVisibleTo(w));
  TDendrogramModel &m = w->DG1->Model();
  // The variables are clustered here, not the wines: 14 columns give 13 merges, and merge 13 is
  // the top of the tree.
  ASSERT_EQ(m.ClustDist().NrOfElem(), 13);
  // Kept as a number because m refers to the window's own model, which holds the new tree after
  // the next click.
  const double euclid = m.ClustDist().Elem(13);
  w->RGDistance->button(1)->click();
  // Reclustered at once on the squared distances, the range reset to the whole tree.
  const double squared = m.ClustDist().Elem(13);
  EXPECT_NE(squared, euclid);
  EXPECT_NEAR(m.DistHigh(), 1.05 * squared, 1e-9 * squared);
  Screenshot(w, "vcorrstruct_dendrogram");
  // A cut exactly at merge 12 still counts it as joined, so 14 - 12 = 2 classes remain.
  EXPECT_TRUE(w->CutAt(m.ClustDist().Elem(12)));
  int maxClass = 0;
  for (int r = 1; r <= 14; ++r) maxClass = std::max(maxClass, m.Data->RowAttrib(r));
  EXPECT_EQ(maxClass, 2);
  // One object says nothing of how the variables resemble one another: a message, no tree.
  w->UseObjects({7});
  EXPECT_FALSE(w->DG1->isVisibleTo(w));
  EXPECT_TRUE(w->LblNoObjs->isVisibleTo(w));
  EXPECT_TRUE(w->LblNoObjs->text().startsWith("One object gives each variable a single value"))
      << w->LblNoObjs->text().toStdString();
  w->UseObjects({});
  EXPECT_FALSE(w->DG1->isVisibleTo(w));
  EXPECT_TRUE(w->LblNoObjs->text().startsWith("Please select the objects"));
  QPointer<TFrmVCorrStruct> alive = w;
  w->BroadcastReceived(0, 1);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
}

// Empty cells among the chosen objects: each pair of variables is measured over the objects
// where both hold numbers, whatever is stored under the empty cells.
TEST_F(ClusterWindows, CorrelationStructureMeasuresEachPairOverItsCompleteObjects) {
  auto *w = Launch<TFrmVCorrStruct>("MenCorrStrucVars", VCorrStructWindowClass);
  ASSERT_NE(w, nullptr);
  TDataTable &data = CurrentDataTable();
  std::vector<int> rows;
  for (int r = 41; r <= 100; ++r) rows.push_back(r);
  for (double stored : {0.0, 1e300}) {
    // Three empty cells in column 2 and one in column 5 make the four that the status bar has to
    // report.
    for (int r : {45, 50, 77}) {
      data.SetElem(2, r, stored);
      data.SetCellState(2, r, csEmpty);
    }
    data.SetElem(5, 60, stored);
    data.SetCellState(5, 60, csEmpty);
    // Item 1 measures squared distances, which is why the same flag goes to
    // PairwiseProfileDistance below.
    for (int item : {0, 1}) {
      w->RGDistance->button(item)->click();
      w->UseObjects(rows);
      TDendrogramModel &m = w->DG1->Model();
      ASSERT_EQ(m.ClustDist().NrOfElem(), 13);
      // The first merge joins the closest pair, so its height must equal the smallest of the 14 *
      // 13 / 2 = 91 distances worked out here one by one. Starting from infinity lets any finite
      // distance replace it.
      double nearest = HUGE_VAL;
      for (int a = 1; a <= 14; ++a)
        for (int b = a + 1; b <= 14; ++b)
          nearest = std::min(nearest, PairwiseProfileDistance(data, rows, a, b, item == 1));
      EXPECT_DOUBLE_EQ(m.ClustDist().Elem(1), nearest) << stored << " " << item;
      EXPECT_EQ(FFrm->StatusPanel(1)->text(), "Empty cells left out pair by pair: 4");
    }
  }
}

// The tree of many rows (its distances grow with the square of the rows: 6000 rows is about
// the largest practical input), aborted once its bar moves.
TEST_F(ClusterWindows, AbortStopsTheTreeOfManyRowsSoonAndKeepsTheData) {
  // 6000 rows have 6000 * 5999 / 2, almost 18 million, pairwise distances, enough work for an
  // abort to fall into the middle of it.
  constexpr int Rows = 6000;
  RepeatRows(CurrentDataTable(), Rows);
  // Taken after the rows are repeated, so that the check at the end sees only changes made by the
  // calculation and not the enlargement itself.
  StoreDataChecksums();
  auto *w = Launch<TFrmHCA>("ClusterAnalysis1", HCAWindowClass);
  ASSERT_NE(w, nullptr);
  w->UseVariables({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
  // The state of the tree is checked only if the helper reports an abort. The checks after the
  // block hold either way: flag and bar are reset, and the data are untouched.
  if (AbortWhenTheBarMoves(
          *w->ProgBar1, [w] { return w->SButAbortCalc->isEnabled(); },
          [w] { w->SButAbortCalc->click(); }, [w] { w->SButCalcClick(); })) {
    EXPECT_FALSE(w->TreeIsCurrent());
    EXPECT_TRUE(w->LblDGnotUTDT->isVisibleTo(w));
  }
  EXPECT_FALSE(CalcAbort);
  EXPECT_EQ(w->ProgBar1->value(), 0);
  EXPECT_FALSE(DataChangedSinceSave());
  EXPECT_EQ(CurrentDataTable().NrOfRows(), Rows);
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
}

// The descriptors, frequencies and boxes of every column of 10^5 rows run on a worker without an
// abort; their time is recorded as run_ms (a figure, not a check).
TEST_F(ClusterWindows, UnivariateStatisticsOfManyRowsReportEveryColumn) {
  RepeatRows(CurrentDataTable(), 100000);
  auto *w = Launch<TFrmUniVarStat>("UnivariateDescriptors1", UniVarStatWindowClass);
  ASSERT_NE(w, nullptr);
  QElapsedTimer run;
  run.start();
  // The text is read directly after this call with no events handled in between, so the call has
  // to wait for its worker, and the time taken covers the whole run.
  w->SButSelectAllClick();
  RecordProperty("run_ms", int(run.elapsed()));
  EXPECT_GE(w->HtmlMemo->toPlainText().count("Data of column"), 14);
}

}  // namespace
