// The ridge regression window opened through the window registry on the main window's desktop
// and driven through its controls: the fit in both modes, lambda from the input and the cross
// hairs, the trace, the cross validation with its refusals and abort, the broadcasts, the VIF
// button, the residual copy, the model file, and screenshots of all seven pages.
#include "learning/frmridgereg.h"

#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/numio.h"
#include "controls/numio2.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "dataedit/frmauxmats.h"
#include "dataedit/frmauxmsel.h"
#include "dataedit/frmdataeditwindows.h"
#include "datatable/grid/ntabed.h"
#include "foundation/registryhelpers.h"
#include "foundation/singleshot.h"
#include "learning/frmlearningwindows.h"
#include "regression/mlbfile.h"
#include "shell/bootstrap.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/frmprogrambody.h"
#include "shell/frmselvar.h"
#include "shell/frmvarelo.h"
#include "shell/windowregistry.h"
#include "tests/common/eventwait.h"
#include "tests/common/testpaths.h"
#include "tests/regression/modelwindowworld.h"
#include "tests/regression/regressionfixture.h"
#include "tests/shell/shellfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace {

// The tests share one window, opened from the menu, and one table of reference numbers, read in
// SetUp. Calculated takes the window as far as a fitted model, after which a test works its
// controls and reads Result, Trace, CrossValidation or the charts. Work that the window puts off
// is let through with Deliver before the outcome is checked. Messages the window shows collect in
// Shown, which most error checks compare as a whole list.
class RidgeWindow : public ModelWindowWorld {
 protected:
  void RegisterFolderWindows() override { RegisterLearningWindows(); }
  void SetUp() override {
    ModelWindowWorld::SetUp();
    Ref = ReadReference("ridge_ref.txt");
  }
  void TearDown() override {
    // The window has to be gone before its class is unregistered and the base world is taken down.
    delete GlobalForm(QStringLiteral("TFrmRidgeReg"));
    UnregisterWindowClass(QStringLiteral("TFrmRidgeReg"));
    ModelWindowWorld::TearDown();
  }
  TFrmRidgeReg *Open() {
    FFrm->MenuItem(QStringLiteral("MenRidgeReg"))->trigger();
    return Ridge();
  }
  // Looks up the window without opening it, which the script test needs because there the script
  // opens it. The result is null when no such window exists.
  static TFrmRidgeReg *Ridge() {
    return qobject_cast<TFrmRidgeReg *>(GlobalForm(QStringLiteral("TFrmRidgeReg")));
  }
  // The window with the wine descriptors and proline chosen and, at lambda 0.1, calculated.
  TFrmRidgeReg *Calculated(bool Standardized) {
    TFrmRidgeReg *w = Open();
    if (!w) return nullptr;
    Choose(w->RLInVars, WineDescriptors);
    Choose(w->RLTargetVar, {WineProline});
    // A click toggles the box, so this gives the standardized mode only from an unchecked start.
    // The window stores the choice, so a second call with true in one test would switch it off
    // again.
    if (Standardized) w->CBStandardized->click();
    w->NIOLambda->SetValue(0.1);
    // Success is not checked here; callers test MLRValid, since the window is returned after a
    // refused fit as well.
    w->SButCalc->click();
    return w;
  }
  void ExpectCoeffs(const TFrmRidgeReg &w, const char *Name) {
    // A name that is absent from the reference file yields an empty vector, which the size check
    // then reports.
    const std::vector<double> expected = Ref.value(QLatin1String(Name));
    ASSERT_EQ(w.Result().vecX.size(), expected.size());
    // The allowance is absolute near zero and relative for large numbers: an expected 999 may be
    // off by 1e-6, an expected 0 by 1e-9.
    for (size_t j = 0; j < expected.size(); ++j)
      EXPECT_NEAR(w.Result().vecX[j], expected[j], 1e-9 * (1 + std::fabs(expected[j]))) << j;
  }
  QMap<QString, std::vector<double>> Ref;
};

TEST_F(RidgeWindow, BothModesMatchTheReferenceAndStoreTheChoice) {
  TFrmRidgeReg *w = Calculated(false);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->MLRValid()) << Shown.join('\n').toStdString();
  EXPECT_EQ(w->windowTitle(), Translator->Translate("Calculate Ridge Regression Model"));
  ExpectCoeffs(*w, "wine_raw_coeffs");
  EXPECT_EQ(w->RCFit->Chart->Caption(),
            "r2 = " + QString::number(Ref.value("wine_raw_r2")[0], 'f', 6));
  EXPECT_TRUE(w->MMProtocol->toPlainText().contains("Ridge Parameter ...............: 0.1000"));
  EXPECT_TRUE(w->SButSaveModel->isEnabled());
  EXPECT_EQ(w->RLXVars->NrOfRows(), 6);
  // Column numbers are stored with a blank after each, the last one included, so the expected text
  // ends in a blank.
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, MainRegKey, "RRInvars"), "1 2 7 10 ");
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, MainRegKey, "RRTarget"), "13 ");
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, MainRegKey, "RRModelThroughZero"), "FALSE");
  // Changing the mode drops the model at once and stores the choice without waiting for a
  // calculation.
  w->CBStandardized->click();
  EXPECT_FALSE(w->MLRValid());
  // Despite its name, this value follows CBStandardized: it turns from FALSE to TRUE with the
  // click above.
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, MainRegKey, "RRModelThroughZero"), "TRUE");
  w->SButCalc->click();
  ASSERT_TRUE(w->MLRValid());
  ExpectCoeffs(*w, "wine_std_coeffs");
  EXPECT_TRUE(w->RCRegCoeff->Chart->Caption().isEmpty());
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
}

TEST_F(RidgeWindow, OneToOneRedrawsTheWindowsView) {
  TFrmRidgeReg *w = Calculated(false);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->MLRValid()) << Shown.join('\n').toStdString();
  for (const TModelChart *c : {w->RCFit, w->RCResiduals}) ExpectOneToOneRedraws(*c);
}

TEST_F(RidgeWindow, InputErrorsAreShownAndAFailedCheckChangesNothing) {
  TFrmRidgeReg *w = Open();
  Choose(w->RLInVars, {1, 2});
  Choose(w->RLTargetVar, {WineProline});
  // With 178 rows, emptying 1 to 175 in all three columns leaves rows 176 to 178. Rows empty
  // throughout are left out of the fit, so the refusal concerns the number of objects and not the
  // gaps.
  for (int r = 1; r <= 175; ++r)
    for (int c : {1, 2, WineProline}) CurrentDataTable().SetCellState(c, r, 2);
  w->SButCalc->click();  // three valid objects for two descriptors
  EXPECT_FALSE(w->MLRValid());
  EXPECT_EQ(Shown, QStringList{Translator->Translate("MSG_MLR_TOOMANYVARS", {"1", "2"})});
  Shown.clear();
  // Now everything is valid except row 5 of column 2. A row that is only partly empty cannot be
  // skipped like the ones above, and the message names that row and column.
  for (int r = 1; r <= 175; ++r)
    for (int c : {1, 2, WineProline})
      CurrentDataTable().SetCellState(c, r, r == 5 && c == 2 ? 2 : 0);
  w->SButCalc->click();
  EXPECT_EQ(Shown, QStringList{Translator->Translate(
                       "MSG_MLR_NONEQUALROWS",
                       {CurrentDataTable().RowName(5), CurrentDataTable().ColName(2)})});
}

TEST_F(RidgeWindow, LambdaFromTheInputAndTheCrossHairs) {
  TFrmRidgeReg *w = Calculated(false);
  ASSERT_TRUE(w && w->MLRValid());
  // The input is cleared and typed anew; Enter takes the number.
  TNumIO2 *input = w->NIOLambda;
  input->setFocus();
  QTest::keyClick(input, Qt::Key_End);
  // The box shows three decimals, so 0.1 stands there as 0.100, and five backspaces from the end
  // clear it.
  for (int i = 0; i < 5; ++i) QTest::keyClick(input, Qt::Key_Backspace);
  EXPECT_TRUE(input->Text().isEmpty());
  QTest::keyClicks(input, "0.3");
  EXPECT_EQ(input->Text(), "0.3");
  QTest::keyClick(input, Qt::Key_Return);
  // Pending events are handled here before the result is read, as the new calculation need not
  // have run inside the key press.
  Deliver();
  EXPECT_EQ(input->Text(), "0.300");
  EXPECT_DOUBLE_EQ(w->Result().Lambda, 0.3);
  // A lambda accepted from the input also moves the hairs in both charts, so the three places
  // agree.
  EXPECT_DOUBLE_EQ(w->RCRTrace->Chart->CrossHairPosX(1), 0.3);
  EXPECT_DOUBLE_EQ(w->RCCvdError->Chart->CrossHairPosX(1), 0.3);
  // Dragging in the cross-validation chart recalculates at once.
  TDEridi *cv = w->RCCvdError->Chart;
  // The drag is imitated: the hair is placed and then its handler is called by hand.
  cv->SetCrossHairPosX(1, 0.5);
  cv->OnCrossHairMove(cv, 1);
  Deliver();
  EXPECT_EQ(w->NIOLambda->Text(), "0.500");
  EXPECT_DOUBLE_EQ(w->Result().Lambda, 0.5);
  EXPECT_DOUBLE_EQ(w->RCRTrace->Chart->CrossHairPosX(1), 0.5);
  // Dragging in a trace moves the input; releasing the mouse recalculates.
  TDEridi *trace = w->RCRTrace->Chart;
  trace->SetCrossHairPosX(1, 0.25);
  trace->OnCrossHairMove(trace, 1);
  EXPECT_EQ(w->NIOLambda->Text(), "0.250");
  // The input already reads 0.250 while the model still belongs to 0.5. The two differ until the
  // mouse is released.
  EXPECT_DOUBLE_EQ(w->Result().Lambda, 0.5);
  trace->OnMouseUp(trace, Qt::LeftButton, {}, 0, 0);
  Deliver();
  EXPECT_DOUBLE_EQ(w->Result().Lambda, 0.25);
  // The step buttons go by 0.01 within 0 to 1, show three decimals and recalculate.
  const auto step = [input](bool Up) {
    // The point is worked out from the control's own layout: past the text box and the gap to the
    // middle of the buttons. The upper button is hit 4 pixels below the top, the lower one 4
    // pixels above the bottom.
    const int x =
        input->LeftSpace() + input->TextBoxWidth() + input->ButSpace() + input->ButWidth() / 2;
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(x, Up ? 4 : input->ButHeight() - 4));
    Deliver();
  };
  step(true);
  EXPECT_EQ(input->Text(), "0.260");
  EXPECT_DOUBLE_EQ(w->Result().Lambda, 0.26);
  EXPECT_DOUBLE_EQ(w->RCCvdError->Chart->CrossHairPosX(1), 0.26);
  // One step down from 0.005 would give -0.005, so the value stops at 0. In the same way 0.995
  // plus 0.01 would be 1.005 and stops at 1.
  input->SetValue(0.005);
  step(false);
  EXPECT_EQ(input->Text(), "0.000");
  EXPECT_DOUBLE_EQ(w->Result().Lambda, 0.0);
  input->SetValue(0.995);
  step(true);
  EXPECT_EQ(input->Text(), "1.000");
}

TEST_F(RidgeWindow, TraceIsComputedOnItsFirstVisitAfterAReset) {
  TFrmRidgeReg *w = Calculated(false);
  ASSERT_TRUE(w && w->MLRValid());
  w->Pages()->setCurrentIndex(5);
  // The wait covers a trace that is computed after the page change has returned.
  ASSERT_TRUE(QTest::qWaitFor([w] { return !w->Trace().empty(); }, EventWaitLimitMs));
  // The trace has 157 lambda values, as many as a complete cross validation further down.
  EXPECT_EQ(w->Trace().size(), 157u);
  EXPECT_GE(w->RCRTrace->Chart->NumItems(), 100);
  const std::vector<double> coeffs = Ref.value("wine_raw_trace_coeffs");
  // The reference lies flat with four coefficients for each lambda, so entry 10 and coefficient 2
  // are at 10 * 4 + 2 = 42, the index used for the tolerance too.
  EXPECT_NEAR(w->Trace()[10].Coeffs[2], coeffs[10 * 4 + 2], 1e-9 * std::fabs(coeffs[42]));
  // Leaving the page and returning must not draw the curves a second time, which would raise the
  // number of chart items.
  const int items = w->RCRTrace->Chart->NumItems();
  w->Pages()->setCurrentIndex(0);
  w->Pages()->setCurrentIndex(5);
  Deliver();
  EXPECT_EQ(w->RCRTrace->Chart->NumItems(), items);
  EXPECT_TRUE(w->Pages()->isVisible());
}

TEST_F(RidgeWindow, CrossValidationFillsItsListAndRefusesClosingAndPageChanges) {
  TFrmRidgeReg *w = Calculated(false);
  ASSERT_TRUE(w && w->MLRValid());
  w->Pages()->setCurrentIndex(6);
  w->NIOTstSize->SetValue(1);
  // The handler is called by hand after the value is set. It ties the two inputs together: a test
  // size of 1 fixes the repetitions at 1 and disables their input.
  w->NIOTstSize->OnChange(w->NIOTstSize);
  EXPECT_FALSE(w->NIOCvdRep->isEnabled());
  EXPECT_EQ(w->NIOCvdRep->Value(), 1);
  bool refused = false, tabsLocked = false;
  // The click below does not return until the validation is over, but events are handled
  // meanwhile. This timer therefore fires in the middle of the run, the one moment at which the
  // locked tabs and the refused closing can be seen. The flags are checked after the click has
  // returned.
  QTimer::singleShot(0, w, [&] {
    tabsLocked = !w->Pages()->isTabEnabled(0) && w->CrossValidationRunning();
    w->close();
    refused = w->isVisible();
  });
  w->BButStartCV->click();
  EXPECT_TRUE(refused);
  EXPECT_TRUE(tabsLocked);
  EXPECT_EQ(Shown, QStringList{Translator->Translate("MSG_CANNOT_CLOSE_CVDRR")});
  ASSERT_EQ(w->CrossValidation().size(), 157u);
  EXPECT_EQ(w->RLCrossVal->NrOfRows(), 157);
  EXPECT_EQ(w->RLCrossVal->GetElem(1, 2), "0.0010");
  EXPECT_EQ(w->RLCrossVal->GetElem(3, 2), "-");  // one run has no spread
  // The end of the run must undo the locking: tabs and start button work again, abort does not,
  // and the chart takes cross hair drags.
  EXPECT_TRUE(w->Pages()->isTabEnabled(0));
  EXPECT_EQ(w->RCCvdError->Chart->MouseAction(), maDragCrossH);
  EXPECT_TRUE(w->BButStartCV->isEnabled());
  EXPECT_FALSE(w->BButAbortCV->isEnabled());
}

TEST_F(RidgeWindow, AbortKeepsTheRowsWrittenSoFar) {
  TFrmRidgeReg *w = Calculated(false);
  ASSERT_TRUE(w && w->MLRValid());
  // Long enough per lambda that the abort lands while the grid is far from done.
  w->NIOTstSize->SetValue(2);
  w->NIOCvdRep->SetValue(100);
  auto *timer = new QTimer(w);
  QObject::connect(timer, &QTimer::timeout, w, [w, timer] {
    // The timer polls until two lambdas are finished, so the abort finds rows that must be kept.
    if (w->CrossValidation().size() < 2) return;
    // Stopped before the click, so that no further tick asks for an abort again.
    timer->stop();
    w->BButAbortCV->click();
  });
  timer->start(1);
  w->BButStartCV->click();
  // The lower bound shows that finished rows survive, the upper one that the run really ended
  // early. The visible list must have just as many rows as the stored results.
  EXPECT_GE(w->CrossValidation().size(), 2u);
  EXPECT_LT(w->CrossValidation().size(), 157u);
  EXPECT_EQ(w->RLCrossVal->NrOfRows(), int(w->CrossValidation().size()));
  EXPECT_GT(w->CrossValidation()[0].StdDev, 0.0);
  // Even the first lambda of an aborted run holds all its 100 repetitions, so its spread is a
  // complete one.
  EXPECT_EQ(w->CrossValidation()[0].RMSEPs.size(), 100u);
}

TEST_F(RidgeWindow, BroadcastsResetOrKeepTheModel) {
  TFrmRidgeReg *w = Calculated(false);
  ASSERT_TRUE(w && w->MLRValid());
  // Changed classes or marks do not touch the numbers behind the fit, so the model stays. Changed
  // values reset it, yet the four chosen descriptors remain in their list.
  BroadcastToForms(nullptr, bcClasses, 0);
  Deliver();
  EXPECT_TRUE(w->MLRValid());
  BroadcastToForms(nullptr, bcMarks, 0);
  Deliver();
  EXPECT_TRUE(w->MLRValid());
  BroadcastToForms(nullptr, bcValues, 0);
  Deliver();
  EXPECT_FALSE(w->MLRValid());
  EXPECT_EQ(w->MMProtocol->toPlainText(), Translator->Translate("MSG_RR_NOTYETCALC_SHORT"));
  EXPECT_EQ(w->RLInVars->NrOfRows(), 4);
}

TEST_F(RidgeWindow, VIFButtonChecksTheDescriptorsInTheMulticollinearityWindow) {
  // Registered before the button is pressed, so that the marks arrive in a small test window under
  // the expected class name. No model is calculated: the chosen descriptors are enough for this
  // button.
  RegisterWindowClass("TFrmMultiCollin", {[] { return new TMultiCollinStandIn; }, false, {}});
  TFrmRidgeReg *w = Open();
  Choose(w->RLInVars, {2, 7});
  ExpectVIFWindowMarks(w->SButVIF, {2, 7});
}

TEST_F(RidgeWindow, ResidualsGoToTheMatrixClipboardWithEmptyTargetsEmpty) {
  // Row 3 is emptied in the target and in all descriptors, because a gap in only some of them
  // would be refused. This has to happen before the calculation.
  CurrentDataTable().SetCellState(WineProline, 3, 2);
  for (int c : WineDescriptors) CurrentDataTable().SetCellState(c, 3, 2);
  TFrmRidgeReg *w = Calculated(false);
  ASSERT_TRUE(w && w->MLRValid());
  TNTabEd *slot = CopiedToSlot3(w->SButCopyResid);
  ASSERT_NE(slot, nullptr);
  // The copy keeps all 178 rows, the skipped one included, so that residuals stay beside their
  // objects. Row 5 is therefore still Residuals[4].
  ASSERT_EQ(slot->Data->NrOfRows(), 178);
  EXPECT_EQ(slot->Data->ColName(1), Translator->Translate("Residuals"));
  EXPECT_DOUBLE_EQ(slot->Data->Elem(1, 5), w->Result().Residuals[4]);
  EXPECT_EQ(slot->Data->Elem(1, 3), 0.0);
  // The value 0 alone would look like a perfect fit. The low two bits of the cell state tell that
  // the cell holds no residual.
  EXPECT_NE(slot->Data->CellState(1, 3) & 0x03, 0);
}

TEST_F(RidgeWindow, StoredModelCarriesLambdaAndTheMode) {
  TFrmRidgeReg *w = Calculated(true);
  ASSERT_TRUE(w && w->MLRValid());
  w->OnChooseModelFile = [&](const QString &proposed) {
    EXPECT_EQ(proposed, "wine.mlb");
    // The path is given without an ending, and the model is found under ridge.mlb, so the window
    // adds it.
    return Path(QStringLiteral("ridge"));
  };
  w->SButSaveModel->click();
  MLRMod m = CreateMLRModel(1);
  ASSERT_TRUE(LoadMLRModel(m, Path(QStringLiteral("ridge.mlb"))));
  EXPECT_EQ(m.Lambda, 0.1);
  EXPECT_EQ(m.StdCoeffs, 1.0);
  // The reference lists the four descriptor coefficients first, which puts the constant at index
  // 4.
  EXPECT_DOUBLE_EQ(GetMLRConstant(m), Ref.value("wine_std_coeffs")[4]);
  EXPECT_EQ(GetMLRTargetName(m), "Proline");
}

TEST_F(RidgeWindow, CommandScriptFillsListsAndLambda) {
  QFile script(Path(QStringLiteral("ridge.vcs")));
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write("rrcalc(ivar=1,2,7,10;dvar=13;lambda=0.25)\n");
  // Closing writes the buffered text out before the main window reads the script by its name.
  script.close();
  int lines = 0;
  QString error;
  EXPECT_EQ(FFrm->ExecuteScript(script.fileName(), lines, error), 0) << error.toStdString();
  TFrmRidgeReg *w = Ridge();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->RLInVars->NrOfRows(), 4);
  EXPECT_EQ(w->NIOLambda->Text(), "0.250");
  EXPECT_DOUBLE_EQ(w->RCRTrace->Chart->CrossHairPosX(1), 0.25);
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, MainRegKey, "RRInVars"), "1 2 7 10 ");
  // The script only fills in the inputs and moves the hair; the calculation still takes a click.
  ASSERT_TRUE(w->SButCalc->isEnabled());
  w->SButCalc->click();
  ASSERT_TRUE(w->MLRValid());
  EXPECT_DOUBLE_EQ(w->Result().Lambda, 0.25);
}

TEST_F(RidgeWindow, ScreenshotsOfAllSevenPages) {
  TFrmRidgeReg *w = Calculated(false);
  ASSERT_TRUE(w && w->MLRValid());
  w->parentWidget()->resize(1100, 760);
  w->NIOTstSize->SetValue(1);
  // As in the cross validation test, the handler brings the repetitions down to 1, which keeps the
  // run short. It runs before the loop so that the last page has something to show.
  w->NIOTstSize->OnChange(w->NIOTstSize);
  w->Pages()->setCurrentIndex(6);
  w->BButStartCV->click();
  QDir().mkpath(VareloTestOutput());
  for (int page = 0; page < 7; ++page) {
    w->Pages()->setCurrentIndex(page);
    if (page == 5) {
      // Without this wait the picture could be taken before the curves exist.
      ASSERT_TRUE(QTest::qWaitFor([w] { return !w->Trace().empty(); }, EventWaitLimitMs));
    }
    Deliver();
    EXPECT_TRUE(
        w->grab().save((VareloTestOutput() + QStringLiteral("/ridge_page%1.png")).arg(page)));
  }
  w->Pages()->setCurrentIndex(5);
  w->PCTrace->setCurrentIndex(1);
  Deliver();
  EXPECT_TRUE(
      w->grab().save((VareloTestOutput() + QStringLiteral("/ridge_page5_significance.png"))));
}

}  // namespace
