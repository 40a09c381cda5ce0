// The regression window opened through the window registry on the main window's desktop and
// driven through its controls: both modes on the wine data, its messages, the broadcast
// reactions, the settings, marking, the matrix clipboard, the model file, and screenshots of
// every page.
#include "regression/frmmlr.h"

#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "dataedit/frmauxmats.h"
#include "dataedit/frmauxmsel.h"
#include "dataedit/frmdataeditwindows.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/formatting.h"
#include "foundation/registryhelpers.h"
#include "foundation/singleshot.h"
#include "modelwindowworld.h"
#include "regression/frmregressionwindows.h"
#include "regression/mlbfile.h"
#include "regressionfixture.h"
#include "shell/bootstrap.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/frmprogrambody.h"
#include "shell/frmselvar.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowframe.h"
#include "shell/windowregistry.h"
#include "tests/common/eventwait.h"
#include "tests/shell/shellfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace {

// Drives the regression window the way a user does: a menu item opens it, the lists are filled,
// the button is clicked, and the tests read the window's result, charts, report and the message
// texts gathered in Shown. Both menu items, CreateModel1 and MenCalcLDA, lead to the same window
// class, which is looked up by name in the registry. The order matters: descriptors and target
// must be chosen before SButCalc can start a run, and Deliver lets broadcasts arrive before their
// effect is checked. CurrentDataFile decides whether stored lists are taken up again.
class MLRWindow : public ModelWindowWorld {
 protected:
  void SetUp() override {
    ModelWindowWorld::SetUp();
    Ref = ReadReference("wine_mlr.txt");
  }
  void TearDown() override {
    // Looked up afresh, since a test may have closed or deleted its window already; deleting the
    // null pointer then does nothing. The window goes before the base class takes down the world
    // around it.
    delete GlobalForm(QStringLiteral("TFrmMLR"));
    UnregisterWindowClass(QStringLiteral("TFrmMLR"));
    ModelWindowWorld::TearDown();
  }
  TFrmMLR *Open(const char *MenuItem) {
    FFrm->MenuItem(QLatin1String(MenuItem))->trigger();
    return MLR();
  }
  TFrmMLR *MLR() const { return qobject_cast<TFrmMLR *>(GlobalForm(QStringLiteral("TFrmMLR"))); }
  // Returns the window even when the run was refused or failed; null means only that it did not
  // open. Callers therefore check MLRValid() before they read Result(). The click comes back after
  // the run has ended, so no waiting is needed here.
  TFrmMLR *Calculated(const char *MenuItem, const std::vector<int> &Descriptors, int Target) {
    TFrmMLR *w = Open(MenuItem);
    if (!w) return nullptr;
    Choose(w->RLInVars, Descriptors);
    Choose(w->RLTargetVar, {Target});
    w->SButCalc->click();
    return w;
  }

  // Expected numbers by name; a single number such as const_r2 is element 0 of its vector.
  QMap<QString, std::vector<double>> Ref;
};

TEST_F(MLRWindow, RegressionOnTheWineDataMatchesTheReference) {
  TFrmMLR *w = Calculated("CreateModel1", WineDescriptors, WineProline);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->MLRValid()) << Shown.join('\n').toStdString();
  EXPECT_EQ(w->windowTitle(), Translator->Translate("Multiple Linear Regression"));
  const std::vector<double> coeffs = Ref.value("const_coeffs");
  // The tolerance is absolute near zero and relative for large values: a coefficient of 999 may be
  // off by 1e-6. The coefficients in vecX follow the order of the descriptors, with the constant
  // last.
  for (size_t j = 0; j < coeffs.size(); ++j)
    EXPECT_NEAR(w->Result().vecX[j], coeffs[j], 1e-9 * (1 + std::fabs(coeffs[j])));
  EXPECT_EQ(w->RCFit->Chart->Caption(),
            "r2 = " + QString::number(Ref.value("const_r2")[0], 'f', 6));
  EXPECT_TRUE(w->MemoReport->toPlainText().contains("Durbin-Watson"));
  EXPECT_TRUE(w->SButBuildModel->isEnabled());
  EXPECT_EQ(w->RLXVars->NrOfRows(), 6);
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
  // Each column number is followed by a blank, the last one too. The data file name is stored
  // beside the lists because they are taken up again only for that file.
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, MainRegKey, "MLRInVars"), "1 2 7 10 ");
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, MainRegKey, "MLRTarget"), "13 ");
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, MainRegKey, "MLRDataFName"), "wine.asc");
}

TEST_F(MLRWindow, ThroughTheOriginShowsTheUncentredRSquared) {
  TFrmMLR *w = Open("CreateModel1");
  ASSERT_NE(w, nullptr);
  // The button down means a model without a constant. It is clicked before the run, as the fit
  // reads the mode when it starts.
  w->OOButOffset->click();
  Choose(w->RLInVars, WineDescriptors);
  Choose(w->RLTargetVar, {WineProline});
  w->SButCalc->click();
  ASSERT_TRUE(w->MLRValid()) << Shown.join('\n').toStdString();
  const double r2 = Ref.value("origin_rsquared")[0];
  EXPECT_EQ(w->RCFit->Chart->Caption(), "r2 = " + QString::number(r2, 'f', 6));
  EXPECT_TRUE(w->MemoReport->toPlainText().contains(
      Translator->Translate("Quality of Fit ................") + ": " + strff(r2, 1, 4)));
}

TEST_F(MLRWindow, OneToOneRedrawsTheWindowsView) {
  TFrmMLR *w = Calculated("CreateModel1", WineDescriptors, WineProline);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->MLRValid()) << Shown.join('\n').toStdString();
  for (const TModelChart *c : {w->RCFit, w->RCResiduals, w->RCCooksD}) ExpectOneToOneRedraws(*c);
}

TEST_F(MLRWindow, DiscriminantModeNeedsATwoValuedTarget) {
  TFrmMLR *w = Open("MenCalcLDA");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Discriminant());
  // Before a fit the metrics grid has its labels and no values.
  for (int row = 0; row < w->SGStatus->rowCount(); ++row)
    EXPECT_EQ(w->SGStatus->item(row, 1) ? w->SGStatus->item(row, 1)->text() : QString(), QString());
  EXPECT_EQ(w->SGStatus->item(3, 0)->text(), QStringLiteral("AUC"));
  EXPECT_FALSE(w->Pages()->isTabVisible(0));
  EXPECT_FALSE(w->OOButOffset->isVisible());
  // Emptied so that the comparison below proves that the choice of the target alone brought
  // exactly one message.
  Shown.clear();
  Choose(w->RLInVars, WineDescriptors);
  Choose(w->RLTargetVar, {14});  // three cultivars
  EXPECT_EQ(Shown, QStringList{Translator->Translate("MSG_LDA_NOTDICHOTARGET")});
  EXPECT_FALSE(w->SButCalc->isEnabled());
  // A column with two values lifts the block again without reopening the window; the descriptors
  // chosen before still count.
  Choose(w->RLTargetVar, {WineCultivarOne});
  ASSERT_TRUE(w->SButCalc->isEnabled());
  w->SButCalc->click();
  ASSERT_TRUE(w->MLRValid());
  // The AUC is checked against the reference first and then as the grid's text with four decimals,
  // so a wrong number and a wrong display fail separately.
  EXPECT_NEAR(w->Result().AUC, Ref.value("discrim_auc")[0], 1e-9);
  EXPECT_EQ(w->SGStatus->item(3, 1)->text(), QString::number(w->Result().AUC, 'f', 4));
  EXPECT_EQ(w->SGStatus->item(0, 0)->text(), "Cultivar1");
  EXPECT_TRUE(w->MemoReport->toPlainText().startsWith(QString(60, u'=')));
  EXPECT_FALSE(w->MemoReport->toPlainText().contains("Durbin-Watson"));
}

TEST_F(MLRWindow, FailedInputCheckShowsItsMessageAndKeepsTheResetState) {
  TDataTable &t = CurrentDataTable();
  // Of the 178 rows only 177 and 178 keep a valid cell in column 2. That column is one of the two
  // descriptors, so just two rows are left for the fit.
  for (int r = 1; r <= 176; ++r) t.SetCellState(2, r, 2);  // two valid cells left
  TFrmMLR *w = Calculated("CreateModel1", {1, 2}, WineProline);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->MLRValid());
  EXPECT_EQ(Shown, QStringList{Translator->Translate("MSG_MLR_TOOFEWROWS", {"2", "2", "4"})});
  EXPECT_EQ(w->MemoReport->toPlainText(), Translator->Translate("MSG_MLR_NOTYETCALC_SHORT"));
  EXPECT_FALSE(w->PBar->isVisible());
}

TEST_F(MLRWindow, ACalculationElsewhereGetsAnInformation) {
  TFrmMLR *w = Open("CreateModel1");
  Choose(w->RLInVars, {1});
  Choose(w->RLTargetVar, {WineProline});
  // Set by hand to look like a run in another window. It is a global flag, so it is put back right
  // after the click, before any check can end the test.
  CalculationRunning = true;
  w->SButCalc->click();
  CalculationRunning = false;
  EXPECT_FALSE(w->MLRValid());
  EXPECT_EQ(Shown, QStringList{Translator->Translate("MSG_calc_running")});
}

TEST_F(MLRWindow, BroadcastsResetRedrawOrClose) {
  TFrmMLR *w = Calculated("CreateModel1", WineDescriptors, WineProline);
  ASSERT_TRUE(w && w->MLRValid());
  // The same message has two meanings by its parameter: with 0 the result stays, with 1, as at the
  // end of this test, the window closes.
  BroadcastToForms(nullptr, bcColors, 0);
  Deliver();
  EXPECT_TRUE(w->MLRValid());
  BroadcastToForms(nullptr, bcValues, 0);
  Deliver();
  EXPECT_FALSE(w->MLRValid());
  // Only the result is dropped; the chosen lists stay, so a new run can start at once.
  EXPECT_TRUE(w->SButCalc->isEnabled());
  CurrentDataTable().SetColName(1, "Alc");
  BroadcastToForms(nullptr, bcHeadings, 0);
  Deliver();
  EXPECT_EQ(w->RLInVars->GetElem(3, 1), "Alc");
  // With another file name the stored lists no longer match, so the broadcast must leave the four
  // chosen descriptors as they are.
  CurrentDataFile = Path(QStringLiteral("other.asc"));  // the stored lists belong to wine.asc
  BroadcastToForms(nullptr, bcMLRVariables, 0);
  Deliver();
  EXPECT_EQ(w->RLInVars->NrOfRows(), 4);
  BroadcastToForms(nullptr, bcColors, 1);
  // The window closes through the event loop, not within the broadcast. The wait asks the registry
  // each time because w may already point to a deleted window.
  EXPECT_TRUE(QTest::qWaitFor([this] { return MLR() == nullptr; }, EventWaitLimitMs));
}

// A change of the values and its announcement, which arrives while the worker runs: a change made
// before the run leaves its result, one made during the run discards it. Either way no message is
// shown.
struct TLateChangeCase {
  const char *Name;
  // When false, the change and its broadcast come before the click, yet the broadcast is still
  // delivered during the run; the window has to tell the two cases apart.
  bool DuringTheRun;
};

class MLRLateChange : public MLRWindow, public testing::WithParamInterface<TLateChangeCase> {};

TEST_P(MLRLateChange, OnlyAChangeDuringTheRunDiscardsItsResult) {
  TFrmMLR *w = Open("CreateModel1");
  Choose(w->RLInVars, WineDescriptors);
  Choose(w->RLTargetVar, {WineProline});
  TDataTable &data = CurrentDataTable();
  // Column 3 is neither a descriptor (1, 2, 7, 10) nor the target (13), so the fitted numbers are
  // the same either way. What discards the result is the time of the change, not its effect on the
  // fit.
  const auto change = [&data] {
    data.SetElem(3, 1, data.Elem(3, 1) + 1);  // a column the model does not read
    QuietDataEditor();
    BroadcastToForms(nullptr, bcValues, 0);  // heard during the run
  };
  bool changed = false;
  if (GetParam().DuringTheRun) {
    // Posted now, it runs in the run's event loop.
    QTimer::singleShot(0, w, [&] {
      // Should the timer fire outside a run, nothing is changed and the flag stays false; the
      // check of the flag below then fails, rather than the test passing without having tried its
      // case.
      if (!w->Running()) return;
      changed = true;
      change();
    });
  } else {
    change();
  }
  w->SButCalc->click();
  // A change at the very end of the run may be heard just after it: its result then goes too.
  Deliver();
  EXPECT_EQ(changed, GetParam().DuringTheRun);
  EXPECT_EQ(w->MLRValid(), !GetParam().DuringTheRun);
  EXPECT_FALSE(CalculationRunning);
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(MLRWindow, MLRLateChange,
                         testing::Values(TLateChangeCase{"MadeBeforeTheRun", false},
                                         TLateChangeCase{"MadeDuringTheRun", true}),
                         [](const testing::TestParamInfo<TLateChangeCase> &Info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, and they must differ from each other.
                           return std::string(Info.param.Name);
                         });

TEST_F(MLRWindow, ClosingDuringARunWaitsAndCloses) {
  TFrmMLR *w = Open("CreateModel1");
  Choose(w->RLInVars, WineDescriptors);
  Choose(w->RLTargetVar, {WineProline});
  // Posted before the click, so the close request arrives while the click waits for the worker.
  // After the click w may be gone, and the checks use MLR() and the global flag only.
  QTimer::singleShot(0, w, [w] { CloseFramedWindow(w); });
  w->SButCalc->click();
  ASSERT_TRUE(QTest::qWaitFor([this] { return MLR() == nullptr; }, EventWaitLimitMs));
  EXPECT_FALSE(CalculationRunning);
}

TEST_F(MLRWindow, ListsComeBackOnlyForTheSameDataFile) {
  TFrmMLR *w = Open("CreateModel1");
  Choose(w->RLInVars, {1, 7});
  Choose(w->RLTargetVar, {WineProline});
  w->OOButOffset->click();
  // The setting is written at the click itself, not when the window closes.
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, MainRegKey, "MLRModelThroughZero"), "TRUE");
  // Deleting the window forces the next opening to build a new one from the stored settings; an
  // open window would just be shown again with its lists.
  delete w;
  w = Open("CreateModel1");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->RLInVars->NrOfRows(), 2);
  EXPECT_EQ(w->RLTargetVar->GetElem(0, 1), "13");
  EXPECT_TRUE(w->OOButOffset->isChecked());
  delete w;
  CurrentDataFile = Path(QStringLiteral("other.asc"));
  w = Open("CreateModel1");
  EXPECT_EQ(w->RLInVars->NrOfRows(), 0);
  EXPECT_FALSE(w->SButCalc->isEnabled());
}

TEST_F(MLRWindow, SecondOpeningKeepsListsAndResults) {
  TFrmMLR *w = Calculated("CreateModel1", WineDescriptors, WineProline);
  ASSERT_TRUE(w && w->MLRValid());
  // The same pointer shows that the menu item brought back the open window and did not build a
  // second one.
  EXPECT_EQ(Open("CreateModel1"), w);
  EXPECT_TRUE(w->MLRValid());
}

TEST_F(MLRWindow, HoveringNamesTheItemUnderTheMouse) {
  TFrmMLR *w = Calculated("CreateModel1", WineDescriptors, WineProline);
  ASSERT_TRUE(w && w->MLRValid());
  const TMLRResult &r = w->Result();
  w->Pages()->setCurrentIndex(4);
  QCoreApplication::processEvents();
  // The chart's handler is called directly with chart coordinates, so no real mouse is needed. The
  // third coefficient lies at x = 3 and is vecX[2], as the positions count from 1 and the vector
  // from 0; the third descriptor is column 7, Flavanoids.
  w->RCRegCoeff->Chart->OnMouseMoveInChart(w, true, {}, 3.0, r.vecX[2]);
  EXPECT_EQ(w->LblObj->text(), "Obj.: Flavanoids");
  w->Pages()->setCurrentIndex(0);
  QCoreApplication::processEvents();
  // The first row lies at its Proline value, 1065, across and its estimate EstY[0] upwards.
  w->RCFit->Chart->OnMouseMoveInChart(w, true, {}, 1065, r.EstY[0]);
  EXPECT_EQ(w->LblObj->text(), "Obj.: W001");
  // False tells that the mouse is not in the chart, which must clear the label.
  w->RCFit->Chart->OnMouseMoveInChart(w, false, {}, 0, 0);
  EXPECT_TRUE(w->LblObj->text().isEmpty());
}

TEST_F(MLRWindow, MarkingButtonAdvancesItsModeOnlyWhenDown) {
  TFrmMLR *w = Calculated("CreateModel1", WineDescriptors, WineProline);
  ASSERT_TRUE(w && w->MLRValid());
  TModelChart &fit = *w->RCFit;
  // The first click only presses the button and keeps mode 0; a click on the pressed button moves
  // to the next mode.
  fit.Mark->click();
  EXPECT_TRUE(fit.Mark->isChecked());
  EXPECT_EQ(fit.MarkMode, 0);
  fit.Mark->click();
  EXPECT_EQ(fit.MarkMode, 1);
  EXPECT_EQ(fit.Mark->property("Picture").toString(), "VRMKDBLR");
  EXPECT_EQ(fit.Chart->MouseAction(), maSelectRect);
  // Mode 1 toggles mark B on the rows inside the rectangle.
  fit.Chart->OnSelectRect(w, 1, 0, 0, 5000, 5000);
  const TDataTable &t = CurrentDataTable();
  // The mask 0xC0 takes the two mark bits out of the cell state: 0x40 is mark A, 0x80 mark B.
  // Column 3 is not in the model, so the test also shows that the mark reaches beyond the model's
  // columns.
  EXPECT_EQ(t.CellState(3, 1) & 0xC0, 0x80);
  EXPECT_TRUE(fit.UnMark->isEnabled());
  fit.UnMark->click();
  EXPECT_EQ(t.CellState(3, 1) & 0xC0, 0);
  EXPECT_FALSE(fit.UnMark->isEnabled());
  // Two more clicks lead from mode 1 over 2 to 3, where the mouse draws a trace instead of a
  // rectangle.
  fit.Mark->click();
  fit.Mark->click();
  EXPECT_EQ(fit.MarkMode, 3);
  EXPECT_EQ(fit.Chart->MouseAction(), maDrawMTrace);
}

TEST_F(MLRWindow, VIFButtonChecksTheDescriptorsInTheMulticollinearityWindow) {
  // The button finds its target window by class name in the registry, so the class must be
  // registered before the click.
  RegisterWindowClass("TFrmMultiCollin", {[] { return new TMultiCollinStandIn; }, false, {}});
  TFrmMLR *w = Open("CreateModel1");
  // No run is started: the check needs the chosen descriptors only.
  Choose(w->RLInVars, {2, 7});
  ExpectVIFWindowMarks(w->SButVIF, {2, 7});
}

TEST_F(MLRWindow, InfluentialRowsGetMarkA) {
  TFrmMLR *w = Calculated("CreateModel1", WineDescriptors, WineProline);
  ASSERT_TRUE(w && w->MLRValid());
  // The height of this cross hair is the limit: rows with a Cook's distance strictly above 0.03
  // are marked.
  w->RCCooksD->Chart->CrossHairSetPos(1, 0, 0.03);
  w->SButMarkInfluential->click();
  const TDataTable &t = CurrentDataTable();
  int marked = 0;
  for (int r = 1; r <= t.NrOfRows(); ++r) {
    const bool above = w->Result().CooksDist[size_t(r - 1)] > 0.03;
    // Checked for every row in both directions, so a mark too many fails like a missing one. Rows
    // count from 1, CooksDist from 0.
    EXPECT_EQ((t.CellState(5, r) & 0x40) != 0, above) << r;
    marked += above;
  }
  // Without this the test would also pass if no distance lay above the limit and nothing were
  // marked.
  EXPECT_GT(marked, 0);
  EXPECT_TRUE(w->RCFit->UnMark->isEnabled());
}

TEST_F(MLRWindow, ResidualsGoToTheMatrixClipboard) {
  TFrmMLR *w = Calculated("CreateModel1", WineDescriptors, WineProline);
  ASSERT_TRUE(w && w->MLRValid());
  TNTabEd *slot = CopiedToSlot3(w->SButCopyResid);
  ASSERT_NE(slot, nullptr);
  ASSERT_EQ(slot->Data->NrOfRows(), 178);
  EXPECT_EQ(slot->Data->ColName(1), Translator->Translate("Residuals"));
  // Row 5 of the copied matrix is Residuals[4]; the row names must travel along with the values.
  EXPECT_DOUBLE_EQ(slot->Data->Elem(1, 5), w->Result().Residuals[4]);
  EXPECT_EQ(slot->Data->RowName(5), "W005");
}

TEST_F(MLRWindow, StoredModelReadsBack) {
  TFrmMLR *w = Calculated("CreateModel1", WineDescriptors, WineProline);
  ASSERT_TRUE(w && w->MLRValid());
  const QString file = Path(QStringLiteral("model.mlb"));
  // Takes the place of the file dialog. The proposed name comes from the data file wine.asc; the
  // answer has no extension, and the window must add .mlb for the load below to find the file.
  w->OnChooseModelFile = [&](const QString &proposed) {
    EXPECT_EQ(proposed, "wine.mlb");
    return Path(QStringLiteral("model"));
  };
  w->SButBuildModel->click();
  MLRMod m = CreateMLRModel(1);
  ASSERT_TRUE(LoadMLRModel(m, file));
  EXPECT_EQ(m.NrVars, 4);
  EXPECT_EQ(GetMLRVarName(m, 3), "Flavanoids");
  EXPECT_EQ(GetMLRTargetName(m), "Proline");
  // Four coefficients fill vecX[0] to vecX[3], so the constant is vecX[4]. The model functions
  // count variables from 1.
  EXPECT_DOUBLE_EQ(GetMLRConstant(m), w->Result().vecX[4]);
  EXPECT_EQ(m.NrObj, 178);
  // An existing file is replaced only after Yes.
  SetMLRCoeff(m, 1, 99);
  QString error;
  // The file now holds a coefficient of 99 that no fit gave, so an overwrite despite No would
  // show.
  ASSERT_TRUE(SaveMLRModel(m, file, error));
  Answer = mbNo;
  w->SButBuildModel->click();
  // Read from the disk again, since m in memory holds 99 whatever happened to the file.
  ASSERT_TRUE(LoadMLRModel(m, file));
  EXPECT_EQ(GetMLRCoeff(m, 1), 99);
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].contains("model.mlb"));
  // A file that cannot be written says so.
  Shown.clear();
  w->OnChooseModelFile = [](const QString &) { return QStringLiteral("/nonexistent/dir/m"); };
  w->SButBuildModel->click();
  ASSERT_EQ(Shown.size(), 1);
  // The message names the completed path, with the extension added.
  EXPECT_TRUE(Shown[0].contains("/nonexistent/dir/m.mlb"));
}

// Long descriptor names widen the list only as far as the desktop leaves room for the whole tab
// bar beside it: on a narrow desktop the window stays inside with its last tab whole and the names
// scroll; on a wide one there is room for them whole.
TEST_F(MLRWindow, LongNamesLeaveEveryTabWhole) {
  const QStringList names = {"Gross national product in millions of dollars",
                             "Number of unemployed persons in thousands",
                             "Number of people in the armed forces in thousands",
                             "Noninstitutionalized population aged fourteen"};
  for (int c = 1; c <= names.size(); ++c) CurrentDataTable().SetColName(c, names[c - 1]);
  QCoreApplication::processEvents();  // the main window placed on the screen when activated
  for (const QSize main : {QSize(1000, 700), QSize(1600, 970)}) {
    SCOPED_TRACE(main.width());
    // Resized before the window opens, so that its first placement already meets the desktop width
    // under test.
    FFrm->resize(main);
    QCoreApplication::processEvents();
    TFrmMLR *w = Open("CreateModel1");
    ASSERT_NE(w, nullptr);
    Choose(w->RLInVars, {1, 2, 3, 4});
    Choose(w->RLTargetVar, {WineProline});
    Deliver();
    auto *frame = qobject_cast<QMdiSubWindow *>(OuterFrame(w));
    ASSERT_TRUE(frame && frame->mdiArea());
    const QWidget *desktop = frame->mdiArea()->viewport();
    // The frame's geometry is relative to the viewport, its parent, and can be compared with the
    // viewport's rectangle directly; the tabs further down must first be mapped to it.
    EXPECT_TRUE(desktop->rect().contains(frame->geometry()));
    const QTabBar *bar = w->Pages()->tabBar();
    for (int i = 0; i < bar->count(); ++i) {
      // Hidden pages have no tab on the screen that could be cut off.
      if (!bar->isTabVisible(i)) continue;
      const QRect tab(bar->mapTo(desktop, bar->tabRect(i).topLeft()), bar->tabRect(i).size());
      EXPECT_TRUE(desktop->rect().contains(tab)) << bar->tabText(i).toStdString();
    }
    // The list does not reach over the tabs.
    EXPECT_LE(w->RLInVars->mapTo(w, QPoint(w->RLInVars->width(), 0)).x(),
              w->Pages()->mapTo(w, QPoint(0, 0)).x());
    // What columns 1 and 2 leave of the visible width is the room for column 3, the names. Only
    // the wide desktop must show them whole; on the narrow one they may scroll.
    const int shown = w->RLInVars->viewport()->width() - w->RLInVars->ColWidths(1) -
                      w->RLInVars->ColWidths(2);
    if (main.width() == 1600)
      EXPECT_GE(shown, w->RLInVars->ColWidths(3)) << "names cut on a desktop with room for them";
    // The frame takes its window along, so the next width starts with a newly built one.
    delete frame;
  }
}

TEST_F(MLRWindow, ScreenshotsOfEveryPage) {
  TFrmMLR *w = Calculated("CreateModel1", WineDescriptors, WineProline);
  ASSERT_TRUE(w && w->MLRValid());
  w->resize(1000, 720);
  const char *const names[] = {"fit",       "classes",      "histogram",
                               "residuals", "coefficients", "details"};
  for (int page = 0; page < 6; ++page)
    if (w->Pages()->isTabVisible(page)) {
      w->Pages()->setCurrentIndex(page);
      Screenshot(*w, QStringLiteral("mlr_regression_%1").arg(QLatin1String(names[page])));
    }
  // Both modes use the same window class, so the regression window is removed before the
  // discriminant one is opened.
  delete w;
  w = Calculated("MenCalcLDA", WineDescriptors, WineCultivarOne);
  ASSERT_TRUE(w && w->MLRValid());
  w->resize(1000, 720);
  for (int page = 0; page < 6; ++page)
    if (w->Pages()->isTabVisible(page)) {
      w->Pages()->setCurrentIndex(page);
      Screenshot(*w, QStringLiteral("mlr_discriminant_%1").arg(QLatin1String(names[page])));
    }
}

}  // namespace
