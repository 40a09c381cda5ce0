// The univariate regression window on the main window's desktop with the sample data: opened by
// the simple-regression command, fits through the type list and the inputs, the error fallback,
// marking with the mouse and the removal of marked objects, the residual copy, the equation
// script file, and screenshots of the pages.
#include "exploration/frmunivreg.h"

#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/numio.h"
#include "controls/numio2.h"
#include "controls/numrange.h"
#include "controls/reportlistview.h"
#include "dataedit/frmauxmsel.h"
#include "dataedit/frmdataeditwindows.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "exploration/exploration.h"
#include "exploration/markbutton.h"
#include "exploration/univregcharts.h"
#include "foundation/formatting.h"
#include "shell/bootstrap.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/frmprogrambody.h"
#include "shell/frmselvar.h"
#include "shell/frmsplash.h"
#include "shell/frmvarelo.h"
#include "shell/progdirs.h"
#include "shell/windowregistry.h"
#include "statistics/curvefit.h"
#include "tests/common/eventwait.h"
#include "tests/common/selectwhole.h"
#include "tests/common/testpaths.h"
#include "tests/shell/shellfixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Fixture for the tests of the regression window. SetUp builds a complete main window with the
// imported wine table and opens the window through its menu command, so a test starts with a
// fitted straight line of column 13 over column 1. Tests change the current table directly and
// then call ReenterData, because the window has to be told to take the table again. Message
// dialogs are answered by a hook and collected in Shown.
class UnivRegWindow : public ShellWorld {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    ASSERT_TRUE(BootstrapSettings(Env()));
    LoadEnglishTexts();
    // Set before any window opens, since nobody is there to press a button. Each message text is
    // recorded first, then the button named by Answer is clicked, or OK when the dialog has no
    // such button.
    OnMsgDialogShown = [this](TMessageForm &form) {
      Shown << form.MessageText();
      form.Button(form.Button(Answer) ? Answer : mbOK)->click();
    };
    RegisterDataeditWindows();
    RegisterExplorationWindows();
    FFrm = std::make_unique<TFrmVarelo>();
    FFrm->resize(1400, 900);
    CreateStartWindows();
    FFrm->show();
    bool cut = false;
    ASSERT_EQ(
        CurrentDataTable().ImportASC(
            (VareloSourceDir() + QStringLiteral("/resources/samples/wine.asc")), 1'000'000, cut),
        0);
    // Comes last because the command works on the table just imported. A fatal failure in here
    // makes GoogleTest skip the test body, while TearDown still runs.
    Open(1, 13);
  }
  void TearDown() override {
    // The regression window goes before the main window. If it has already been destroyed the
    // QPointer is null and the delete does nothing.
    delete W.data();
    CloseMainWindow(FFrm);
    ShellWorld::TearDown();
  }
  // The simple-regression command with the two columns answered in the selection dialog.
  void Open(int X, int Y) {
    // Column numbers are answered in this order, x before y. Open(1, 13) gives 1 to the first
    // selection dialog and 13 to the second.
    std::vector<int> answers = {X, Y};
    // The timer has to run before the command is triggered: the command returns only after its
    // dialogs have been answered, so the answers must come from inside the dialogs' event loop.
    auto *timer = new QTimer(FFrm.get());
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answers]() mutable {
      TFrmSelVar *dialog = FrmSelVar();
      // A tick that finds no visible dialog uses up no answer, so the gap before the first dialog
      // and between the two does no harm.
      if (!dialog->isVisible()) return;
      const int col = answers.front();
      answers.erase(answers.begin());
      // The slot is still being run by this timer's signal, so the timer may only be deleted
      // later, not on the spot.
      if (answers.empty()) timer->deleteLater();
      dialog->ClearSelection();
      dialog->SetSelCol(col, true);
      dialog->accept();
    });
    timer->start(5);
    FFrm->MenuItem(QStringLiteral("Simple1"))->trigger();
    // The command hands back no pointer, so the window is looked up by its class name. A cancelled
    // or failed command shows here as a null W.
    W = qobject_cast<TFrmUnivReg *>(GlobalForm(QLatin1String(UnivRegWindowClass)));
    ASSERT_NE(W, nullptr);
    QCoreApplication::processEvents();
  }
  // Counts the chart items that belong to the fitted curve, leaving out data points and others.
  // The tests expect 2 for a straight line, 201 for a curved function and 0 when there is nothing
  // to draw.
  int CurveItems(TDEridi *Chart) const {
    int n = 0;
    for (int i = 0; i < Chart->NumItems(); ++i)
      if (Chart->GetItemParams(i).ItemClass == UnivRegCurveClass) ++n;
    return n;
  }
  QString Details() const { return W->MManova->toPlainText(); }
  // Drags a selection rectangle over the chart between two world points.
  void DragRect(TDEridi *Chart, double x1, double y1, double x2, double y2) {
    int px1 = 0, py1 = 0, px2 = 0, py2 = 0;
    // Mouse events need widget pixels, so both world points are converted with the chart's present
    // scale. The chart must have its final size and range by now.
    Chart->R2M(1, x1, y1, px1, py1);
    Chart->R2M(1, x2, y2, px2, py2);
    QTest::mousePress(Chart, Qt::LeftButton, {}, {px1, py1});
    // A stop halfway makes this a real drag with movement between press and release, rather than a
    // jump to the end point.
    QTest::mouseMove(Chart, {(px1 + px2) / 2, (py1 + py2) / 2});
    QTest::mouseMove(Chart, {px2, py2});
    QTest::mouseRelease(Chart, Qt::LeftButton, {}, {px2, py2});
    QCoreApplication::processEvents();
  }
  // Counts a row once, however many of its cells carry state 0x40. It reads the table and not the
  // chart, so it shows whether marking reached the data.
  int MarkedRows() const {
    int n = 0;
    const TDataTable &t = CurrentDataTable();
    for (int r = 1; r <= t.NrOfRows(); ++r) n += t.IfRowHasCellState(r, 0x40) ? 1 : 0;
    return n;
  }
  void Screenshot(const QString &Name) {
    QCoreApplication::processEvents();
    // Saving an image does not create missing directories, so the output directory is made first.
    QDir().mkpath(VareloTestOutput());
    // On the desktop the window sits in a frame; the parent is grabbed so that the frame is in the
    // picture too.
    QWidget *frame = W->parentWidget() ? W->parentWidget() : W.data();
    EXPECT_TRUE(frame->grab().save((VareloTestOutput() + QStringLiteral("/")) + Name + ".png"));
  }

  std::unique_ptr<TFrmVarelo> FFrm;
  // Turns null by itself when the window is destroyed, so TearDown cannot delete it twice.
  QPointer<TFrmUnivReg> W;
  // Texts of all message dialogs in the order they appeared. An empty list means the step went
  // through without a message; tests clear it before counting anew.
  QStringList Shown;
  // The button the hook presses. A test sets it to mbYes or mbNo before the step that asks the
  // question.
  TMsgDlgBtn Answer = mbOK;
};

TEST_F(UnivRegWindow, OpensWithTheStraightLineOfTheChosenColumns) {
  EXPECT_EQ(W->xaxidx, 1);
  EXPECT_EQ(W->yaxidx, 13);
  EXPECT_EQ(W->RegType(), rtLinear);
  EXPECT_TRUE(W->RLRegType->GetElemChecked(1, 1));
  EXPECT_EQ(W->RLRegType->NrOfRows(), 13);
  EXPECT_EQ(W->LblXax->text(), "Alcohol");
  EXPECT_TRUE(Details().contains("Applied regression type: Linear")) << Details().toStdString();
  EXPECT_EQ(CurveItems(W->RCRegress), 2);
  // The sample has 178 rows, so the residual chart must hold roughly one item per wine; the bound
  // leaves the exact count open.
  EXPECT_GT(W->RCResid->NumItems(), 170);
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
  // A second command only shows the window.
  FFrm->MenuItem(QStringLiteral("Simple1"))->trigger();
  // The command must not ask for columns again: no timer is waiting here to answer a selection
  // dialog.
  EXPECT_EQ(GlobalForm(QLatin1String(UnivRegWindowClass)), W.data());
}

TEST_F(UnivRegWindow, CtrlASelectsTheWholeDetailsPage) {
  W->TabbedNotebook1->setCurrentWidget(W->MManova->parentWidget());
  W->MManova->setFocus();
  QTest::keyClick(W->MManova, Qt::Key_A, Qt::ControlModifier);
  ASSERT_FALSE(Details().isEmpty());
  // Only the lengths are compared: QTextCursor separates paragraphs with U+2029 where toPlainText
  // has a line feed, so the strings differ while their sizes agree.
  EXPECT_EQ(W->MManova->textCursor().selectedText().size(), Details().size());
}

TEST_F(UnivRegWindow, TypeListAndInputsRefit) {
  // The list counts its rows from 1 and the regression types from 0, hence the + 1 wherever a type
  // is selected or its check mark read.
  W->SelectRegType(rtParabol + 1);
  EXPECT_EQ(W->RegType(), rtParabol);
  EXPECT_EQ(CurveItems(W->RCRegress), 201);
  EXPECT_TRUE(Details().contains("Function: y = k0 + k1*x + k2*x^2"));
  // The order while another type is checked switches the list to the polynomial.
  W->NIOPolyorder->SetValue(4);
  // The change handler is called by hand, so the test does not depend on whether setting a value
  // in code notifies the window.
  W->NIOPolyorder->OnChange(W->NIOPolyorder);
  EXPECT_EQ(W->RegType(), rtPolynom);
  EXPECT_EQ(W->Fit().PolyOrder, 4);
  EXPECT_TRUE(W->RLRegType->GetElemChecked(1, rtPolynom + 1));
  // The splines need distinct x values.
  for (int r = 1; r <= CurrentDataTable().NrOfRows(); ++r)
    CurrentDataTable().SetElem(1, r, 11 + r / 50.0);
  // The loop gives x = 11.02, 11.04 and so on up to 14.56 for the 178 rows, so no value repeats.
  // The window fits the new numbers only after this call.
  W->ReenterData();
  W->SelectRegType(rtSmoothedSpline + 1);
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
  // The controls follow the type: the smoothed spline has a smoothing factor, but neither a script
  // nor a confidence level. Theil-Sen below gets the script button back.
  EXPECT_TRUE(W->NIOSplineSm->isEnabled());
  EXPECT_FALSE(W->SButSaveAsScript->isEnabled());
  EXPECT_FALSE(W->NIOConfLev->isEnabled());
  W->SelectRegType(rtTheilSen + 1);
  EXPECT_TRUE(W->SButSaveAsScript->isEnabled());
  EXPECT_FALSE(Details().contains("Durbin-Watson"));
}

// The smoothing factor typed at 150 ms a key: over the selection, after Home, with the spin
// buttons' Up key; the smoothed spline is fitted with the number taken.
TEST_F(UnivRegWindow, TypedSmoothingFactorIsWhatTheSplineIsFittedWith) {
  for (int r = 1; r <= CurrentDataTable().NrOfRows(); ++r)
    CurrentDataTable().SetElem(1, r, 11 + r / 50.0);
  W->ReenterData();
  W->SelectRegType(rtSmoothedSpline + 1);
  TNumIO2 *f = W->NIOSplineSm;
  ASSERT_TRUE(f->isEnabled());
  QApplication::setActiveWindow(f->window());
  // The middle of the text part of the control, measured past the space at its left, so that the
  // clicks land in the number and not on the label or the spin buttons.
  const QPoint box(f->LeftSpace() + f->TextBoxWidth() / 2, f->height() / 2);
  // One typing session a row. Held is the text right after the keys, Take the key that makes the
  // field accept it, Shown the text afterwards. The rows run in one field and build on each other:
  // the third types 2 in front of the 0.25 left by the second, which reads 20.25 and is cut to
  // 1.00; the Up key turns 0.3 into 0.31.
  const struct {
    bool DoubleClick, Home;
    const char *Keys;
    const char *Held;
    Qt::Key Take;
    const char *Shown;
  } typed[] = {{true, false, "0.5", "0.5", Qt::Key_Return, "0.50"},
               {false, false, "0.25", "0.25", Qt::Key_Tab, "0.25"},
               {true, true, "2", "20.25", Qt::Key_Return, "1.00"},  // above the range
               {false, false, "0.3", "0.3", Qt::Key_Up, "0.31"}};
  for (const auto &t : typed) {
    SCOPED_TRACE(t.Keys);
    SelectWhole(f, box, t.DoubleClick, 150);
    // Home drops the selection and puts the cursor in front, so the next keys are inserted instead
    // of replacing the old number.
    if (t.Home) QTest::keyClick(f, Qt::Key_Home, {}, 150);
    QTest::keyClicks(f, QLatin1String(t.Keys), {}, 150);
    EXPECT_EQ(f->Text(), QLatin1String(t.Held));
    QTest::keyClick(f, t.Take, {}, 150);
    EXPECT_EQ(f->Text(), QLatin1String(t.Shown));
    EXPECT_EQ(W->RegType(), rtSmoothedSpline);
    // The fit must have used the value the field now holds, not an intermediate one from the
    // typing.
    EXPECT_DOUBLE_EQ(W->Fit().SmoothingFactor, f->Value());
  }
}

TEST_F(UnivRegWindow, AFitErrorIsShownAndTheTypeReturnsToTheLine) {
  // One negative x among 178 rows is enough for the logarithmic fit to be refused.
  CurrentDataTable().SetElem(1, 5, -1);
  W->ReenterData();
  W->SelectRegType(rtLog + 1);
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_EQ(Shown[0], "Numerical error in the regression: x values must not be negative or zero.");
  EXPECT_EQ(W->RegType(), rtLinear);
  EXPECT_TRUE(W->RLRegType->GetElemChecked(1, 1));
  EXPECT_FALSE(W->RLRegType->GetElemChecked(1, rtLog + 1));
}

// A click on the check mark of a type that is refused shows its message once; the list then
// checks and selects the line it went back to.
TEST_F(UnivRegWindow, ARefusedTypeClickedOnItsMarkSaysSoOnce) {
  TReportListView *list = W->RLRegType;
  // CellRect counts columns from 0 and includes the heading rows, unlike GetElemChecked, which
  // starts at 1 for both and leaves the headings out.
  const QRect cell = list->CellRect(0, rtNaturalSpline + list->CountHeadRows());
  ASSERT_FALSE(cell.isEmpty());
  // Eight pixels inside the cell's corner lies on the check mark, so the click goes to the mark
  // and not to the text.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(8, 8));
  EXPECT_EQ(Shown.size(), 1) << Shown.join('\n').toStdString();
  EXPECT_EQ(W->Fit().RegType, rtLinear);
  EXPECT_TRUE(list->GetElemChecked(1, 1));
  EXPECT_FALSE(list->GetElemChecked(1, rtNaturalSpline + 1));
  EXPECT_EQ(list->FirstSelectedRow(), 1);
}

// After a refused fit every page shows one state: the straight line the type list went back to,
// or, when the line is refused too, no fit at all under the new column names.
TEST_F(UnivRegWindow, ARefusedFitLeavesNoOtherFitOnAnyPage) {
  // Starts from a fit that is neither the line nor the refused spline, so anything left over from
  // it would be noticed below.
  W->SelectRegType(rtTheilSen + 1);
  ASSERT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
  W->SelectRegType(rtNaturalSpline + 1);  // the alcohol values repeat
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(W->RLRegType->GetElemChecked(1, 1));
  EXPECT_EQ(W->Fit().RegType, rtLinear);
  EXPECT_EQ(W->NLabFitQual->text(), ShownNumber(W->Fit().FitQual));
  EXPECT_TRUE(Details().contains("Applied regression type: Linear")) << Details().toStdString();
  EXPECT_EQ(CurveItems(W->RCRegress), 2);
  EXPECT_TRUE(W->SButSaveAsScript->isEnabled());

  TDataTable &data = CurrentDataTable();
  // A constant x column leaves even the straight line without a solution, so there is no type left
  // to fall back to.
  for (int r = 1; r <= data.NrOfRows(); ++r) data.SetElem(2, r, 5);
  Shown.clear();
  // Moves x from column 1 to column 2, the constant one, and fits at once.
  W->SBSwitchUpAbs->click();
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_EQ(Shown[0], "Numerical error in the regression: slope is infinite.");
  // The labels name the new column although nothing was fitted; results kept beside them would
  // seem to belong to that column.
  EXPECT_EQ(W->LblXax->text(), data.ColName(2));
  EXPECT_EQ(W->RCRegress->ScalePropsX(1)->Caption(), data.ColName(2));
  EXPECT_TRUE(W->NLabFitQual->text().isEmpty());
  EXPECT_TRUE(Details().isEmpty()) << Details().toStdString();
  EXPECT_EQ(CurveItems(W->RCRegress), 0);
  EXPECT_EQ(W->RCResid->NumItems(), 0);
  EXPECT_EQ(W->RCHisto->NumItems(), 0);
  EXPECT_FALSE(W->SButSaveAsScript->isEnabled());
  EXPECT_FALSE(W->BButDoCalc->isEnabled());
  // A zoom or the residuals' own switch draws nothing of an earlier fit.
  W->RCRegress->OnZoomPan(W->RCRegress);
  W->CBoxUseObjNo->click();
  EXPECT_EQ(CurveItems(W->RCRegress), 0);
  EXPECT_EQ(W->RCResid->NumItems(), 0);

  W->SBSwitchDownAbs->click();
  // Still the one message from before: going back to column 1 fits without complaint, and all
  // pages fill again.
  EXPECT_EQ(Shown.size(), 1);
  EXPECT_EQ(W->LblXax->text(), data.ColName(1));
  EXPECT_FALSE(W->NLabFitQual->text().isEmpty());
  EXPECT_EQ(CurveItems(W->RCRegress), 2);
  EXPECT_GT(W->RCResid->NumItems(), 170);
  EXPECT_TRUE(W->BButDoCalc->isEnabled());
}

// NIST's Wampler5: the fifth-order polynomial explains r2 = 2.24668921574940E-03 of the spread.
// The fit quality and the read-outs keep four significant digits; a polynomial without error
// degrees of freedom leaves its error mean square undefined.
TEST_F(UnivRegWindow, TheFitQualityAndTheReadOutsKeepFourDigits) {
  const double y[] = {7590001,   -20479994, 20480063,  -20479636, 25231365,  -20476094, 20489331,
                      -20460392, 18417449,  -20413570, 20591111,  -20302844, 18651453,  -20077766,
                      21059195,  -19666384, 26348481,  -18971402, 22480719,  -17866340, 10958421};
  TDataTable &t = CurrentDataTable();
  // Cuts the sample to the 21 points of the data set; x runs from 0 to 20 and y replaces column
  // 13.
  t.SetNrOfRows(21);
  for (int r = 1; r <= 21; ++r) {
    t.SetElem(1, r, r - 1);
    t.SetElem(13, r, y[r - 1]);
  }
  W->ReenterData();
  W->NIOPolyorder->SetValue(5);
  W->NIOPolyorder->OnChange(W->NIOPolyorder);
  ASSERT_EQ(W->Fit().PolyOrder, 5);
  // 0.00224668921574940 rounded to four significant digits. A fixed number of decimals would leave
  // little or nothing of it.
  EXPECT_EQ(W->NLabFitQual->text(), "0.002247");

  t.SetNrOfRows(3);
  // Three points for three coefficients: the parabola passes through all of them and 3 - 3 = 0
  // degrees of freedom remain for the error.
  const double parabola[][2] = {{0.5, 1.25e-5}, {1.5, 3e-5}, {2.5, 2e-5}};
  for (int r = 1; r <= 3; ++r) {
    t.SetElem(1, r, parabola[r - 1][0]);
    t.SetElem(13, r, parabola[r - 1][1]);
  }
  W->ReenterData();
  W->SelectRegType(rtParabol + 1);
  ASSERT_EQ(W->RegType(), rtParabol);
  // The handler is called with world coordinates directly, so the expected text does not suffer
  // from rounding to a pixel.
  W->RCRegress->OnMouseMoveInChart(W->RCRegress, true, {}, 0.5, 1.25e-5);
  EXPECT_EQ(W->NLabX->text(), "X: 0.5000");
  EXPECT_EQ(W->NLabY->text(), "Y: 1.250E-05");
  EXPECT_FALSE(Details().contains(u'#')) << Details().toStdString();
  EXPECT_TRUE(Details().contains("(undefined)")) << Details().toStdString();
}

TEST_F(UnivRegWindow, TheilSenOfManyPairsRunsOnAWorker) {
  TDataTable &t = CurrentDataTable();
  // Leaves only two columns, so the old y column 13 is gone and the indices must be set before the
  // data are read again. 2500 points make 2500 * 2499 / 2 = 3,123,750 pairs.
  t.Resize(2, 2500);
  for (int r = 1; r <= 2500; ++r) {
    t.SetElem(1, r, r);
    // The median slope is exactly 3. Rows a multiple of 7 apart have the same remainder, as r = 1
    // and 8 with y = 4 and 25, slope 21 / 7; the other pairs scatter evenly to both sides.
    t.SetElem(2, r, 3 * r + (r % 7));
  }
  W->xaxidx = 1;
  W->yaxidx = 2;
  W->ReenterData();
  W->SelectRegType(rtTheilSen + 1);
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
  EXPECT_EQ(W->RegType(), rtTheilSen);
  EXPECT_DOUBLE_EQ(W->Fit().SenSlope, 3);
  // When SelectRegType returns the calculation must be over: the window accepts input again and
  // the running flag is down.
  EXPECT_TRUE(W->isEnabled());
  EXPECT_FALSE(CalculationRunning);
  EXPECT_EQ(CurveItems(W->RCRegress), 201);
}

TEST_F(UnivRegWindow, ExponentialBeyondTheRangeShowsTheMessageOnAllCharts) {
  // Stretches x from 0 to 5000, where the exponential function leaves the range of floating-point
  // numbers.
  W->RCRegress->SetRange(1, 0, 0, 5000, 2000);
  W->SelectRegType(rtExponential + 1);
  EXPECT_EQ(CurveItems(W->RCRegress), 0);
  for (TDEridi *c : {W->RCRegress, W->RCResid, W->RCHisto})
    EXPECT_TRUE(c->TextLabel(1).Visible()) << c->objectName().toStdString();
  EXPECT_EQ(W->RCRegress->TextLabel(1).Caption(),
            "The function exceeds the range of numbers in this x range.");
  // Zooming back into a range where the curve exists draws it again.
  W->RCRegress->SetRange(1, 11, 0, 15, 2000);
  // The handler is called by hand after SetRange, standing in for the zoom of a user.
  W->RCRegress->OnZoomPan(W->RCRegress);
  EXPECT_EQ(CurveItems(W->RCRegress), 201);
  for (TDEridi *c : {W->RCRegress, W->RCResid, W->RCHisto})
    EXPECT_EQ(c->TextLabel(1).Mode(), tlOff) << c->objectName().toStdString();
}

TEST_F(UnivRegWindow, ZoomRedrawsTheCurveOverTheNewRangeWithoutRefitting) {
  W->SelectRegType(rtParabol + 1);
  // Kept to be compared exactly afterwards: even a refit of the same data is not wanted, only a
  // new drawing of the old function.
  const double k2 = W->Fit().k2;
  W->RCRegress->SetRange(1, 12, 0, 13, 2000);
  W->RCRegress->OnZoomPan(W->RCRegress);
  // Start values far outside the data, so the first curve item replaces both.
  double lo = 1e9, hi = -1e9;
  for (int i = 0; i < W->RCRegress->NumItems(); ++i) {
    const TrcChartItem it = W->RCRegress->GetItemParams(i);
    if (it.ItemClass != UnivRegCurveClass) continue;
    lo = std::min(lo, it.x);
    hi = std::max(hi, it.x);
  }
  EXPECT_DOUBLE_EQ(lo, 12);
  EXPECT_DOUBLE_EQ(hi, 13);
  EXPECT_EQ(W->Fit().k2, k2);
}

TEST_F(UnivRegWindow, RectanglesToggleMarksAndMarkedObjectsAreRemoved) {
  // The chart needs its final size before world points are turned into mouse pixels.
  W->resize(900, 600);
  W->show();
  QCoreApplication::processEvents();
  ASSERT_TRUE(W->SButMarkData->isChecked());  // marking with mark A from the start
  ASSERT_EQ(W->SButMarkData->MarkMode(), 0);
  // Alcohol above 14.3: the strongest wines.
  int expected = 0;
  const TDataTable &t = CurrentDataTable();
  for (int r = 1; r <= t.NrOfRows(); ++r) expected += t.Elem(1, r) > 14.3 ? 1 : 0;
  // Guards against an empty selection, with which the comparisons below would pass without proving
  // anything.
  ASSERT_GT(expected, 3);
  DragRect(W->RCRegress, 14.3, 290, 14.95, 1670);
  EXPECT_EQ(MarkedRows(), expected);
  EXPECT_TRUE(W->SButUnMarkData->isEnabled());
  DragRect(W->RCRegress, 14.3, 290, 14.95, 1670);
  EXPECT_EQ(MarkedRows(), 0);  // toggled back
  // The third drag marks the wines again, since the second one has cleared them; the removal needs
  // marked rows.
  DragRect(W->RCRegress, 14.3, 290, 14.95, 1670);
  const int before = int(W->Stats1->NumData());
  // The removal asks first, and the hook must press Yes for it to go on.
  Answer = mbYes;
  W->RemoveMarkedObjects();
  // The removal's announcements heard, a debounced one included.
  ASSERT_TRUE(QTest::qWaitFor([] { return !BroadcastPending(); }, EventWaitLimitMs));
  QCoreApplication::processEvents();
  EXPECT_EQ(CurrentDataTable().NrOfRows(), 178 - expected);
  EXPECT_EQ(W->Stats1->NumData(), before - expected);
  EXPECT_EQ(MarkedRows(), 0);
}

TEST_F(UnivRegWindow, MarkButtonCyclesItsModesOnlyWhenDown) {
  // Marking is on when the window opens, so the test first switches to panning to have the button
  // up.
  W->SButPan->click();
  W->SButMarkData->click();  // the first click only selects marking
  EXPECT_EQ(W->SButMarkData->MarkMode(), 0);
  W->SButMarkData->click();
  EXPECT_EQ(W->SButMarkData->MarkMode(), 1);
  EXPECT_EQ(W->RCRegress->MouseAction(), maSelectRect);
  W->SButMarkData->click();
  EXPECT_EQ(W->RCResid->MouseAction(), maDrawMTrace);
  W->SButPan->click();
  EXPECT_FALSE(W->SButMarkData->isChecked());
  EXPECT_EQ(W->RCRegress->MouseAction(), maPan);
}

TEST_F(UnivRegWindow, ResidualsGoToTheMatrixClipboardWithEmptyRowsForMissingValues) {
  // Empties y in row 4, which leaves that pair out of the fit.
  CurrentDataTable().SetCellState(13, 4, csEmpty | csNotNumber);
  W->ReenterData();
  EXPECT_EQ(FFrm->StatusPanel(1)->text(), "Pairs left out for an empty cell: 1");
  auto *chooser = qobject_cast<TFrmAuxmSel *>(CreateRegisteredForm(QStringLiteral("TFrmAuxmSel")));
  ASSERT_NE(chooser, nullptr);
  // Queued before the copy is started, because the call below waits in the chooser until a target
  // is taken. The timer fires inside that wait and picks the third matrix.
  QTimer::singleShot(0, chooser, [chooser] {
    chooser->RBAuxM[2]->setChecked(true);
    chooser->BButOKClick();
  });
  W->SButCopyResidClick();
  TNTabEd *slot = chooser->SelectedAuxMat;
  ASSERT_NE(slot, nullptr);
  const TDataTable &r = *slot->Data;
  // The left-out pair keeps its row, so row numbers and names still match the source table; only
  // row 4 has a cell state other than 0.
  EXPECT_EQ(r.NrOfRows(), 178);
  EXPECT_EQ(r.ColName(1), "Residuals");
  EXPECT_EQ(r.CellState(1, 4), 2);
  EXPECT_EQ(r.CellState(1, 5), 0);
  const TUnivRegFit &f = W->Fit();
  const TDataTable &d = CurrentDataTable();
  // A residual is the measured y minus the value of the line at the same x.
  EXPECT_DOUBLE_EQ(r.Elem(1, 5), d.Elem(13, 5) - (f.k1 * d.Elem(1, 5) + f.k0));
  EXPECT_EQ(r.RowName(5), d.RowName(5));
}

TEST_F(UnivRegWindow, TheEquationIsSavedAsAScriptAndReplacedOnlyAfterYes) {
  ASSERT_TRUE(QDir().mkpath(ScriptDir));
  W->OnChooseScriptFile = [](const QString &Proposed) {
    EXPECT_TRUE(Proposed.endsWith(".iscr")) << Proposed.toStdString();
    // A foreign directory and the wrong extension on purpose: only the base name counts, and the
    // file is written as fit.iscr in ScriptDir.
    return QStringLiteral("/elsewhere/fit.txt");
  };
  W->BButSaveEquClick();
  const QString path = QDir(ScriptDir).filePath("fit.iscr");
  QByteArray bytes = ReadFileBytes(path);
  EXPECT_EQ(bytes.count("\r\n"), 29);
  EXPECT_TRUE(bytes.startsWith("program RegFunc;\r\n\r\n(****"));
  EXPECT_TRUE(bytes.contains("  #CAPTION Univariate Regression: straight line, x = column 1\r\n"));
  EXPECT_TRUE(bytes.contains("  XVAR = 1;\r\n"));
  // Known contents in place of the script, so that a write after No would show.
  WriteFileBytes(path, "old");
  Answer = mbNo;
  W->BButSaveEquClick();
  EXPECT_EQ(ReadFileBytes(path), "old");
  ASSERT_FALSE(Shown.isEmpty());
  EXPECT_EQ(Shown.last(), "File \"fit.iscr\" exists already. Replace it?");
  // A name made of blanks counts as no name and gets a message instead of a file.
  W->OnChooseScriptFile = [](const QString &) { return QStringLiteral("  "); };
  W->BButSaveEquClick();
  EXPECT_EQ(Shown.last(), "Please enter a name for the script file.");
}

TEST_F(UnivRegWindow, EstimatesAccumulateUntilCleared) {
  W->TabbedNotebook1->setCurrentIndex(4);
  W->NumX->SetValue(13);
  W->BButDoCalc->click();
  W->BButDoCalc->click();
  const QStringList lines = W->MMEst->toPlainText().split('\n');
  // Both estimates are in these ten lines; the second press added to the text instead of replacing
  // it.
  ASSERT_EQ(lines.size(), 10);
  EXPECT_EQ(lines[0], "Function: Linear");
  EXPECT_TRUE(lines[2].startsWith("y-bar = 746.7389")) << lines[2].toStdString();
  W->BButClear->click();
  EXPECT_TRUE(W->MMEst->toPlainText().isEmpty());
}

// Keys at a person's pace: a double click selects the whole x, so the typed number replaces it.
TEST_F(UnivRegWindow, ADoubleClickedXIsReplacedByTheTypedNumber) {
  W->TabbedNotebook1->setCurrentIndex(4);
  QApplication::setActiveWindow(W->window());
  QTest::mouseDClick(W->NumX, Qt::LeftButton, {}, W->NumX->rect().center(), 150);
  // The double click has selected the old number, so the first key replaces it and no digit of it
  // remains.
  QTest::keyClicks(W->NumX, "2.5", {}, 150);
  EXPECT_EQ(W->NumX->text(), "2.5");
  QTest::keyClick(W->NumX, Qt::Key_Return, {}, 150);
  EXPECT_TRUE(Shown.isEmpty());
  EXPECT_TRUE(W->MMEst->toPlainText().contains("x = 2.5")) << W->MMEst->toPlainText().toStdString();
}

// A decimal comma is a decimal point; after a refused key Return estimates nothing and the field
// gives its x back, with the note.
TEST_F(UnivRegWindow, XTakesACommaAndRefusesWhatFollowsARefusedKey) {
  W->TabbedNotebook1->setCurrentIndex(4);
  QApplication::setActiveWindow(W->window());
  QTest::mouseDClick(W->NumX, Qt::LeftButton, {}, W->NumX->rect().center(), 150);
  QTest::keyClicks(W->NumX, "2,75", {}, 150);
  QTest::keyClick(W->NumX, Qt::Key_Return, {}, 150);
  EXPECT_TRUE(W->MMEst->toPlainText().contains("x = 2.75")) << W->MMEst->toPlainText().toStdString();
  W->BButClear->click();
  const QString before = W->NumX->text();
  QTest::mouseDClick(W->NumX, Qt::LeftButton, {}, W->NumX->rect().center(), 150);
  QTest::keyClicks(W->NumX, "3.x5", {}, 150);
  // After the refused x the 5 is not taken either; otherwise 3.5 would stand there, a number
  // nobody typed.
  EXPECT_EQ(W->NumX->text(), "3.");
  QTest::keyClick(W->NumX, Qt::Key_Return, {}, 150);
  EXPECT_TRUE(W->MMEst->toPlainText().isEmpty()) << W->MMEst->toPlainText().toStdString();
  EXPECT_EQ(W->NumX->text(), before);
  // The field points out the refused input by a note of its own, not by a message dialog, so Shown
  // stays empty.
  EXPECT_EQ(NumberNoteField(), W->NumX);
  EXPECT_TRUE(Shown.isEmpty());
}

// One way to start the calculation. Name becomes the end of the test's name, so it must consist of
// characters GoogleTest allows there.
struct CalculateRow {
  const char *Name;
  bool ByReturn;  // Return in the field rather than the Calculate button
};

class UnivRegBlankX : public UnivRegWindow, public testing::WithParamInterface<CalculateRow> {};

// An emptied x field (the blanks the check lets through) is refused instead of computing x = 0.
TEST_P(UnivRegBlankX, IsRefusedWithAMessageAndComputesNothing) {
  W->TabbedNotebook1->setCurrentIndex(4);
  QApplication::setActiveWindow(W->window());
  QTest::mouseDClick(W->NumX, Qt::LeftButton, {}, W->NumX->rect().center(), 150);
  // The blank replaces the selected number, leaving a text that is neither empty nor a number.
  QTest::keyClick(W->NumX, Qt::Key_Space, {}, 150);
  ASSERT_EQ(W->NumX->text(), " ");
  if (GetParam().ByReturn)
    QTest::keyClick(W->NumX, Qt::Key_Return, {}, 150);
  else
    W->BButDoCalc->click();
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].contains("is not a number")) << Shown[0].toStdString();
  EXPECT_TRUE(W->MMEst->toPlainText().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Calculate, UnivRegBlankX,
                         testing::Values(CalculateRow{"Button", false},
                                         CalculateRow{"Return", true}),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST_F(UnivRegWindow, PagesLookRight) {
  W->resize(780, 500);
  W->CBoxUseClassColors->click();
  W->SelectRegType(rtParabol + 1);
  const char *const names[] = {"univreg_regression", "univreg_residuals", "univreg_histogram",
                               "univreg_details", "univreg_calculate"};
  for (int p = 0; p < 5; ++p) {
    W->TabbedNotebook1->setCurrentIndex(p);
    // The last page has nothing to show until an estimate is made, so one is calculated before the
    // picture.
    if (p == 4) {
      W->NumX->SetValue(13);
      W->BButDoCalc->click();
    }
    Screenshot(QLatin1String(names[p]));
  }
  // The loop ended on the calculation page, which has no use for the action buttons. isVisibleTo
  // asks about the panel itself, whether or not the window is on screen.
  EXPECT_FALSE(W->PnlActions->isVisibleTo(W));
  W->TabbedNotebook1->setCurrentIndex(2);
  EXPECT_FALSE(W->SButMarkData->isEnabled());
  EXPECT_TRUE(W->PnlActions->isVisibleTo(W));
}

}  // namespace
