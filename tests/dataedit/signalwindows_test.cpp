// The signal windows offscreen on a noisy sine: the filter window's lengths, files and script
// calls; the correlation window's crosshair drags, its one-second delay, script calls and the
// clipboard copy; the Fourier window's kinds, band and write-back; screenshots of all three.
#include "charts/deridi.h"
#include "controls/numio2.h"
#include "controls/numlab.h"
#include "controls/numrange.h"
#include "dataedit/fftspectrum.h"
#include "dataedit/frmauxmsel.h"
#include "dataedit/frmcorrfunc.h"
#include "dataedit/frmfft.h"
#include "dataedit/frmfilter.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "shell/currentdataset.h"
#include "shell/frmvarelo.h"
#include "shell/launchers.h"
#include "shell/windowregistry.h"
#include "statistics/fastfourier.h"
#include "tests/common/selectwhole.h"
#include "windowworld.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace {

// TearDown looks up each of these class names in the window registry and deletes what it finds, so
// a test that opens one more window class has to add its name here.
const QStringList SignalClasses = {"TFrmFilter", "TFrmCorrFunc", "TFrmFFT"};

// Gives every test the same table of 300 rows: a noisy sine with a period of 25 rows, the same
// sine five rows later, and a slower cosine without noise. Tests reach a window by launching it
// and looking it up by class name, then mostly call its methods and public fields directly.
class SignalWindows : public WindowWorld {
 protected:
  void SetUp() override {
    WindowWorld::SetUp();
    TDataTable &t = CurrentDataTable();
    t.Resize(3, 300);
    // The fixed seed makes the noise the same on each run. The generator relies on unsigned
    // arithmetic, which wraps on overflow by definition; a signed seed would not be allowed to
    // overflow.
    unsigned seed = 59;
    auto noise = [&seed] {
      seed = seed * 1103515245u + 12345u;
      // Takes the bits from 16 up modulo 1000, which gives -0.5 to 0.499. After the factor 0.4 the
      // noise stays within 0.2 of the sine.
      return ((seed >> 16) % 1000) / 1000.0 - 0.5;
    };
    for (int r = 1; r <= 300; ++r) {
      t.SetElem(1, r, std::sin(2 * M_PI * r / 25) + 0.4 * noise());
      // Row r holds the sine that column 1 has in row r - 5, so the two correlate best at a shift
      // of 5. The noise is drawn afresh from the same generator, so changing the order of the
      // draws changes both columns.
      t.SetElem(2, r, std::sin(2 * M_PI * (r - 5) / 25) + 0.4 * noise());
      t.SetElem(3, r, std::cos(2 * M_PI * r / 64));
    }
    t.SetColName(1, "Signal");
    t.SetColName(2, "Echo");
    t.SetColName(3, "Slow");
  }
  void TearDown() override {
    // A window the test never opened yields null and is skipped. The windows go before the base
    // class tears down what they were launched from.
    for (const QString &name : SignalClasses)
      if (auto *form = qobject_cast<QWidget *>(GlobalForm(name))) delete OuterFrameOf(form);
    WindowWorld::TearDown();
  }
  // A form launched into the main window sits in an MDI frame, and deleting or resizing has to act
  // on that frame. A form without such a parent is returned itself.
  static QWidget *OuterFrameOf(QWidget *form) {
    auto *frame = qobject_cast<QMdiSubWindow *>(form->parentWidget());
    return frame ? static_cast<QWidget *>(frame) : form;
  }
  template <class T>
  T *Open(const char *Class, const char *Caption) {
    // A launch of a class that is already open works on the open window. The registry lookup is
    // cast to T, so a missing window or one of another type comes back as null, which callers
    // assert on.
    FFrm->LaunchWindow({"", Class, 0, 0, Caption});
    Deliver();
    return qobject_cast<T *>(GlobalForm(QString::fromLatin1(Class)));
  }
  // Writes the text to one script file under the test's root folder, replacing the previous
  // script, and returns the code of its execution; the tests expect 0. The error text and line
  // count are dropped, so a failing script shows only through its code.
  int RunScript(const QString &Text) {
    const QString name = FRoot.filePath("signal.isc");
    QFile f(name);
    f.open(QIODevice::WriteOnly);
    f.write(Text.toLatin1());
    // Closing flushes the text to disk before the main window opens the file by name.
    f.close();
    int lines = 0;
    QString error;
    const int code = FFrm->ExecuteScript(name, lines, error);
    Deliver();
    return code;
  }
  // The slot chooser, when it opens, takes slot n.
  static void ChooseSlotWhenAsked(int n) {
    // Has to be called before the action that opens the chooser, because that action does not
    // return until the chooser is answered. The zero timer then fires from the event loop. Slots
    // count from 1 and the radio buttons from 0.
    QTimer::singleShot(0, [n] {
      auto *chooser = qobject_cast<TFrmAuxmSel *>(GlobalForm("TFrmAuxmSel"));
      chooser->RBAuxM[n - 1]->setChecked(true);
      chooser->SBOK->click();
    });
  }
  static void Drag(TDEridi *Chart, double FromX, double ToX) {
    int x1, y1, x2, y2;
    // Half the height of the y scale keeps both ends of the drag inside the plot, whatever range
    // the chart has chosen. R2M turns chart coordinates into the pixels that the mouse events
    // need.
    const double y = (Chart->Scale1Y()->RangeLow() + Chart->Scale1Y()->RangeHigh()) / 2;
    Chart->R2M(1, FromX, y, x1, y1);
    Chart->R2M(1, ToX, y, x2, y2);
    QTest::mousePress(Chart, Qt::LeftButton, {}, QPoint(x1, y1));
    // A stop halfway makes the drag arrive as several moves with the button down, not as one jump.
    QTest::mouseMove(Chart, QPoint((x1 + x2) / 2, y1));
    QTest::mouseMove(Chart, QPoint(x2, y2));
    QTest::mouseRelease(Chart, Qt::LeftButton, {}, QPoint(x2, y2));
  }
};

TEST_F(SignalWindows, FilterLengthsFollowTheKind) {
  auto *w = Open<TFrmFilter>("TFrmFilter", "Time Invariant Filters");
  ASSERT_NE(w, nullptr);
  // The application range ends at the last row of the table as long as the filter runs down the
  // columns.
  EXPECT_EQ(w->NIOLast->IntegerValue(), 300);
  EXPECT_EQ(w->NTabEdCoeff->NrOfRows(), 11);
  EXPECT_NEAR(w->NTabEdCoeff->GetElem(1, 4), 1.0 / 11, 1e-15);
  // Each pair is a length set for the moving average and the length the polynomial filter makes of
  // it: 11 is kept, 4 rises to the minimum 5, and 30 falls to the maximum 25. Every round goes
  // back to the moving average first, since the polynomial kind would already limit the value
  // being set.
  for (const auto &[n, want] : {std::pair{11, 11}, {4, 5}, {30, 25}}) {
    w->SetFilterKind(fltMavg);
    w->NIO2NCoeff->SetRangeHigh(100);
    w->NIO2NCoeff->SetValue(n);
    w->SetFilterKind(fltSavgol);
    EXPECT_EQ(w->NIO2NCoeff->IntegerValue(), want) << n;
    EXPECT_EQ(w->NTabEdCoeff->NrOfRows(), want);
  }
  // Row 13 is the middle of 25 coefficients. For a quadratic or cubic fit with m = 12 points on
  // each side it is 3(3m² + 3m - 1) / ((2m - 1)(2m + 1)(2m + 3)) = 1401 / 15525 = 467 / 5175.
  EXPECT_NEAR(w->NTabEdCoeff->GetElem(1, 13), 467.0 / 5175, 1e-15);
  w->SetFilterKind(fltMavg);
  // Leaving the polynomial kind keeps the length it had settled on, but brings back the wider
  // upper limit of the moving average.
  EXPECT_EQ(w->NIO2NCoeff->IntegerValue(), 25);
  EXPECT_EQ(w->NIO2NCoeff->RangeHigh(), 100);
  w->SetFilterKind(fltMedian);
  // isHidden reports the widget's own state, so the check does not depend on whether its parents
  // are on screen.
  EXPECT_TRUE(w->NTabEdCoeff->isHidden());
  EXPECT_FALSE(w->PnlNonlinear->isHidden());
  w->SetFilterKind(fltIIR);
  EXPECT_EQ(w->NTabEdCoeff->NrOfColumns(), 2);
  EXPECT_EQ(w->NTabEdCoeff->GetColName(2), "Coeff: bi");
  // Rows of the recursive filter's table are named by coefficient index, which starts at 0, so row
  // r holds index r - 1.
  EXPECT_EQ(w->NTabEdCoeff->GetRowName(1), "0");
  // The second choice runs the filter across the columns, so the end of the range drops from the
  // 300 rows to the 3 columns.
  w->RGFiltApp[1]->setChecked(true);
  EXPECT_EQ(w->NIOLast->IntegerValue(), 3);
  w->SetFilterKind(fltSavgol);
  OuterFrameOf(w)->resize(620, 560);
  Screenshot(w, "dataedit_filter_window");
}

// A person types the polynomial filter's length or the correlation shift at 150 ms a key over
// the selected text: every digit and the minus stay, the value is taken at Enter or Tab, and the
// window then works with it (the coefficient table, the cross hair and the scatter plot).
TEST_F(SignalWindows, TypedLengthsAndShiftsAreWhatTheWindowsUse) {
  auto *filter = Open<TFrmFilter>("TFrmFilter", "Time Invariant Filters");
  ASSERT_NE(filter, nullptr);
  filter->SetFilterKind(fltSavgol);
  auto *corr = Open<TFrmCorrFunc>("TFrmCorrFunc", "Correlation Function");
  ASSERT_NE(corr, nullptr);
  // Setting the index alone computes nothing; ShowCorrFunc computes at once, without the
  // one-second delay that the buttons go through.
  corr->F2Ix = 2;
  corr->ShowCorrFunc();
  corr->CBScatterPlot->setChecked(true);
  // The entries run in order and each starts from the value the one before it left. The polynomial
  // kind is active throughout, so 99 is limited to 25 and the even 12 is raised to 13.
  const struct {
    TNumIO2 *Field;
    bool DoubleClick;
    const char *Keys;
    Qt::Key Take;
    int Taken;
    const char *Note = nullptr;  // what the window says of the value it took
  } typed[] = {{filter->NIO2NCoeff, true, "11", Qt::Key_Return, 11},
               {filter->NIO2NCoeff, false, "15", Qt::Key_Tab, 15},
               {filter->NIO2NCoeff, false, "99", Qt::Key_Return, 25},
               {filter->NIO2NCoeff, false, "12", Qt::Key_Return, 13,
                "A polynomial filter has an odd number of coefficients: 12 became 13."},
               {corr->NIODx, false, "-2", Qt::Key_Return, -2},
               {corr->NIODx, true, "12", Qt::Key_Tab, 12}};
  for (const auto &t : typed) {
    SCOPED_TRACE(t.Keys);
    // Both windows are open, so the window that holds the field is made active before keys are
    // sent to it.
    QApplication::setActiveWindow(t.Field->window());
    // Aims at the middle of the text box, which begins after the field's left space, so the click
    // does not land on the label or the buttons.
    const QPoint box(t.Field->LeftSpace() + t.Field->TextBoxWidth() / 2, t.Field->height() / 2);
    SelectWhole(t.Field, box, t.DoubleClick, 150);
    QTest::keyClicks(t.Field, QLatin1String(t.Keys), {}, 150);
    // Checked before the taking key: 99 and 12 must still stand as typed, since limiting and
    // rounding to odd wait until Enter or Tab.
    EXPECT_EQ(t.Field->Text(), QLatin1String(t.Keys));
    QTest::keyClick(t.Field, t.Take, {}, 150);
    EXPECT_EQ(t.Field->IntegerValue(), t.Taken);
    if (t.Note) {
      ASSERT_NE(NumberNote(), nullptr);
      EXPECT_EQ(NumberNote()->text(), QLatin1String(t.Note));
    }
    // The taken value must also have reached what depends on it: the row count of the coefficient
    // table for the filter, the cross hair and the scatter caption for the shift.
    if (t.Field == filter->NIO2NCoeff) {
      EXPECT_EQ(filter->NTabEdCoeff->NrOfRows(), t.Taken);
    } else {
      EXPECT_EQ(corr->DEridiCorr->CrossHairPosX(1), t.Taken);
      EXPECT_EQ(corr->DEridiScatter->Caption(), QStringLiteral("dt = %1").arg(t.Taken));
    }
  }
}

// The filter length as typed: the field keeps what was typed for the kinds without a table of
// their own, Apply refuses a length outside the range or one that would leave no filtered
// value, and asks nothing then.
TEST_F(SignalWindows, FilterLengthStaysAsTypedAndApplyRefusesWhatDoesNotFit) {
  auto *w = Open<TFrmFilter>("TFrmFilter", "Time Invariant Filters");
  ASSERT_NE(w, nullptr);
  QStringList asked;  // the status text each time a dialog came up, which is then cancelled
  QTimer watch;
  // A zero-interval timer also fires inside the event loop of a modal dialog. It cancels the
  // dialog there, which would otherwise block the test, and keeps the status text of that moment
  // as proof that a question was asked.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
      asked << FFrm->StatusPanel(1)->text();
      dialog->reject();
    }
  });
  watch.start(0);
  TNumIO2 *n = w->NIO2NCoeff;
  n->setFocus();
  // End and two Backspaces remove the initial 11. The empty field must not be taken as a length,
  // so the table keeps its 11 rows.
  QTest::keyClick(n, Qt::Key_End);
  QTest::keyClick(n, Qt::Key_Backspace);
  QTest::keyClick(n, Qt::Key_Backspace);
  EXPECT_EQ(n->Text(), "");
  EXPECT_EQ(w->NTabEdCoeff->NrOfRows(), 11);  // nothing taken while typing
  QTest::keyClicks(n, "41");
  EXPECT_EQ(n->Text(), "41");
  EXPECT_EQ(w->NTabEdCoeff->NrOfRows(), 11);
  QTest::keyClick(n, Qt::Key_Return);
  EXPECT_EQ(w->NTabEdCoeff->NrOfRows(), 41);
  // No Return follows, so 410 remains mere text in the field while the table still has the 41
  // coefficients taken before.
  QTest::keyClick(n, Qt::Key_End);
  QTest::keyClicks(n, "0");
  EXPECT_EQ(n->Text(), "410");
  EXPECT_EQ(w->NTabEdCoeff->NrOfRows(), 41);
  const double before = CurrentDataTable().Elem(1, 20);
  struct TRefusal {
    const char *Typed;
    int Last;
    QString Message;
  };
  // The cases cover a length above the limit of 100, lengths greater than the range, the singular
  // wording for a range of one position, and a length that is shorter than the range but still
  // leaves nothing.
  const TRefusal refusals[] = {
      {"410", 300,
       "No. of Coeff. N must be a whole number from 1 to 100; the filter was not applied."},
      {"40", 34,
       "A filter of length 40 leaves no filtered value in the application range of 34 positions "
       "(1 to 34): choose a shorter filter or a longer range. Nothing was changed."},
      {"3", 1,
       "A filter of length 3 leaves no filtered value in the application range of one position "
       "(1): choose a shorter filter or a longer range. Nothing was changed."},
      // Margins of 17 from both ends cover all 34 rows, though the filter is not longer.
      {"33", 34,
       "A filter of length 33 leaves no filtered value in the application range of 34 positions "
       "(1 to 34): choose a shorter filter or a longer range. Nothing was changed."},
  };
  for (const TRefusal &r : refusals) {
    SCOPED_TRACE(r.Typed);
    QTest::keyClick(n, Qt::Key_End);
    while (!n->Text().isEmpty()) QTest::keyClick(n, Qt::Key_Backspace);
    // The text is left without Return, so Apply itself has to read and check what stands in the
    // field.
    QTest::keyClicks(n, r.Typed);
    w->NIOLast->SetValue(r.Last);
    Shown.clear();
    w->BButApplyFilterClick();
    // Exactly one message, no dialog before it, and a table with the same columns, name and value:
    // the check has to come before the first question and the first write.
    EXPECT_EQ(Shown, QStringList{r.Message});
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
    EXPECT_EQ(CurrentDataTable().NrOfColumns(), 3);
    EXPECT_EQ(CurrentDataTable().ColName(1), "Signal");
    EXPECT_EQ(CurrentDataTable().Elem(1, 20), before);
  }
  // A length that fits goes on to ask for the columns, naming them neutrally.
  w->NIOLast->SetValue(35);
  // The field still holds 33 from the last refusal. With a range of 35 positions and margins of 17
  // at both ends, 35 - 34 = 1 value is left, which is the shortest range that is accepted.
  Shown.clear();
  w->BButApplyFilterClick();
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
  // A single entry, because cancelling the question for the source column ends the command before
  // it asks for anything else.
  EXPECT_EQ(asked, QStringList{"Select the source column"});
  // The polynomial kinds keep their odd lengths 5..25 and write them back.
  w->SetFilterKind(fltSavgol);
  // The 33 in the field exceeds the polynomial limit, and the limited value replaces the text as
  // well.
  EXPECT_EQ(n->Text(), "25");
}

TEST_F(SignalWindows, FilterTablesGoToFilesAndComeBack) {
  auto *w = Open<TFrmFilter>("TFrmFilter", "Time Invariant Filters");
  const QString file = FRoot.filePath("coeffs.flt");
  QString chosen = file;
  // These hooks stand in for the file dialogs. The store hook holds a reference to chosen, so
  // clearing that string later in the test changes the name it hands out.
  w->OnChooseStoreFile = [&chosen](QString &name) {
    name = chosen;
    return true;
  };
  w->OnChooseLoadFile = [&file] { return file; };
  w->NIO2NCoeff->SetValue(7);
  // The change handler is called directly so that the table has its seven rows before it is
  // stored.
  w->SBarNrCoeffChange();
  w->BButStoreClick();
  ASSERT_TRUE(QFile::exists(file));
  // Moves to a kind without a coefficient table, so that the load has to bring back both the kind
  // and the coefficients.
  w->SetFilterKind(fltMedian);
  w->BButLoadClick();
  // A stored moving average comes back as a general FIR filter with its seven coefficients of 1/7,
  // not as the moving average kind.
  EXPECT_EQ(w->FilterKind(), fltFIR);
  EXPECT_EQ(w->NTabEdCoeff->NrOfRows(), 7);
  EXPECT_NEAR(w->NTabEdCoeff->GetElem(1, 3), 1.0 / 7, 1e-8);
  w->SetFilterKind(fltIIR);
  w->NTabEdCoeff->SetElem(2, 2, 0.5);
  // The file exists from the first store, so storing again asks before overwriting, and Answer
  // supplies the reply. The load that follows shows that the recursive filter really replaced the
  // earlier content.
  Answer = mbYes;
  w->BButStoreClick();
  w->BButLoadClick();
  EXPECT_EQ(w->FilterKind(), fltIIR);
  EXPECT_NEAR(w->NTabEdCoeff->GetElem(2, 2), 0.5, 1e-12);
  QFile f(file);
  f.open(QIODevice::ReadOnly);
  const QByteArray before = f.readAll();
  f.close();
  // With No as the reply the question appears once and the file must stay the same byte for byte.
  Answer = mbNo;
  w->SetFilterKind(fltMavg);
  Shown.clear();
  w->BButStoreClick();
  ASSERT_EQ(Shown.size(), 1);
  f.open(QIODevice::ReadOnly);
  EXPECT_EQ(f.readAll(), before);
  f.close();
  f.open(QIODevice::WriteOnly);
  // The second line has no number where a coefficient belongs. The load reports this once and
  // leaves the current kind as it was.
  f.write("varelo lti filter\r\n1\t;\r\n");
  f.close();
  Shown.clear();
  w->BButLoadClick();
  EXPECT_EQ(Shown.size(), 1);
  EXPECT_EQ(w->FilterKind(), fltMavg);
  // The hook still returns true but now with an empty name, which must end in one message.
  chosen.clear();
  Shown.clear();
  w->BButStoreClick();
  EXPECT_EQ(Shown.size(), 1);
}

TEST_F(SignalWindows, ScriptsFilterThroughTheWindowAndDriveTheCorrelationWindow) {
  EXPECT_EQ(RunScript("filter(mavg,5,cols=[1:2],overwrite,range=[0:0])\n"), 0);
  EXPECT_EQ(CurrentDataTable().ColName(1), "F-MA5 (Signal)");
  // A length of 5 leaves (5 + 1) / 2 = 3 rows empty at each end, so row 3 is empty and row 4 holds
  // the first filtered value.
  EXPECT_TRUE(CurrentDataTable().IsEmpty(2, 3));
  EXPECT_FALSE(CurrentDataTable().IsEmpty(2, 4));
  EXPECT_EQ(RunScript("filter(savgol,11,cols=[3],auxmat=2,range=[1:100])\n"), 0);
  auto *clip = GlobalForm("TFrmAuxmats");
  TNTabEd *slot = nullptr;
  // The slot is fetched by method name through Qt's meta-object system, so the test does not need
  // the header of that window. If the call fails, the pointer stays null and the assertion below
  // stops the test.
  QMetaObject::invokeMethod(clip, "SlotGrid", Q_RETURN_ARG(TNTabEd *, slot), Q_ARG(int, 2));
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->GetColName(1), "F-POL11 (Slow)");
  // The slot has as many rows as the table although only rows 1 to 100 were filtered; row 101,
  // just past the range, is empty.
  EXPECT_EQ(slot->NrOfRows(), 300);
  EXPECT_TRUE(slot->GetIsEmpty(1, 101));
  EXPECT_EQ(RunScript("correlfunc(2,3,true,true,true)\n"), 0);
  auto *corr = qobject_cast<TFrmCorrFunc *>(GlobalForm("TFrmCorrFunc"));
  ASSERT_NE(corr, nullptr);
  EXPECT_EQ(corr->F1Ix, 2);
  EXPECT_EQ(corr->F2Ix, 3);
  EXPECT_TRUE(corr->CBScatterPlot->isChecked());
  EXPECT_FALSE(corr->DEridiScatter->isHidden());
  // The first script overwrote column 2, so the caption carries the filtered name. The order of
  // the scripts matters for this check.
  EXPECT_EQ(corr->DEridiCorr->Caption(), "Correlation Function F-MA5 (Echo) vs. Slow");
}

TEST_F(SignalWindows, CorrelationStretchFollowsTheCrosshairsAfterOneSecond) {
  auto *w = Open<TFrmCorrFunc>("TFrmCorrFunc", "Correlation Function");
  ASSERT_NE(w, nullptr);
  w->F2Ix = 2;
  w->ShowCorrFunc();
  EXPECT_EQ(w->DEridiCorr->Caption(), "Correlation Function Signal vs. Echo");
  int first, last;
  w->Stretch(first, last);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 300);
  Drag(w->DEridiF1, 1, 100);
  w->Stretch(first, last);
  // The drag ends on a whole pixel, which need not fall exactly on row 100, hence the tolerance of
  // two rows.
  EXPECT_NEAR(first, 100, 2);
  EXPECT_EQ(last, 300);
  // The shaded area of the chart starts where the cross hair stands, so it marks the same stretch
  // that is computed.
  EXPECT_EQ(w->DEridiF1->BackGroundImg().AreaLeft(), w->DEridiF1->CrossHairPosX(1));
  // A burst of changes: one computation, one second after the first.
  w->SBF1Up->click();
  // FClock is advanced by hand, so no real time passes. The second click comes at 600 ms and must
  // not restart the delay: at 999 ms the old caption still stands, at 1000 ms the new one appears.
  FClock.Advance(600);
  w->SBF1Up->click();
  EXPECT_EQ(w->F1Ix, 3);
  EXPECT_EQ(w->DEridiCorr->Caption(), "Correlation Function Signal vs. Echo");
  FClock.Advance(399);
  EXPECT_EQ(w->DEridiCorr->Caption(), "Correlation Function Signal vs. Echo");
  FClock.Advance(1);
  EXPECT_EQ(w->DEridiCorr->Caption(), "Correlation Function Slow vs. Echo");
  // Column 3 is the last one, so there is no further step up.
  EXPECT_FALSE(w->SBF1Up->isEnabled());
  // Two clicks lead from column 3 to column 1, where the button is disabled, and a click on a
  // disabled button does nothing.
  w->SBF1Down->click();
  w->SBF1Down->click();
  w->SBF1Down->click();
  EXPECT_EQ(w->F1Ix, 1);
  EXPECT_FALSE(w->SBF1Down->isEnabled());
  // Lets the pending computation finish, so that the shift below is read from Signal against Echo.
  FClock.Advance(1000);
  w->SetCorrShift(5);
  EXPECT_EQ(w->NIODx->IntegerValue(), 5);
  EXPECT_EQ(w->DEridiCorr->CrossHairPosX(1), 5);
  // Five rows is the delay built into Echo. The noise has a variance of 0.16 / 12, about 0.013,
  // against 0.5 for the sine, so the coefficient stays well above 0.8.
  EXPECT_GT(w->NLabCorr->Value(), 0.8);
  w->CBScatterPlot->setChecked(true);
  EXPECT_EQ(w->DEridiScatter->Caption(), "dt = 5");
  ClickSpinButton(w->NIODx, true);  // the shift steps by one
  EXPECT_EQ(w->NIODx->IntegerValue(), 6);
  EXPECT_EQ(w->DEridiCorr->CrossHairPosX(1), 6);
  EXPECT_EQ(w->DEridiScatter->Caption(), "dt = 6");
  OuterFrameOf(w)->resize(760, 560);
  Deliver();
  Screenshot(w, "dataedit_correlation_function");
}

TEST_F(SignalWindows, AutocorrelationAndTheClipboardCopy) {
  auto *w = Open<TFrmCorrFunc>("TFrmCorrFunc", "Correlation Function");
  w->OOButAutoCorr->click();
  EXPECT_FALSE(w->OOButCrossCorr->isChecked());
  // One signal against itself needs no second chart, and the control for the wide canvas is
  // switched off along with it.
  EXPECT_TRUE(w->DEridiF2->isHidden());
  EXPECT_FALSE(w->SbutCanvasWide->isEnabled());
  FClock.Advance(1000);
  EXPECT_EQ(w->DEridiCorr->Caption(), "Autocorrelation Function of Signal");
  // At shift 0 a signal correlates perfectly with itself.
  EXPECT_NEAR(w->NLabCorr->Value(), 1, 1e-12);
  // Arranged before the copy, since SBAddToMatrixClick waits for the chooser's answer.
  ChooseSlotWhenAsked(3);
  w->SBAddToMatrixClick();
  TNTabEd *slot = nullptr;
  QMetaObject::invokeMethod(GlobalForm("TFrmAuxmats"), "SlotGrid", Q_RETURN_ARG(TNTabEd *, slot),
                            Q_ARG(int, 3));
  ASSERT_NE(slot, nullptr);
  ASSERT_EQ(slot->NrOfRows(), 300);
  EXPECT_EQ(slot->GetColName(2), "r(1,1)");
  // Column 1 lists the shifts: row r holds r - 151, so the 300 rows run from -150 to 149 and row
  // 151 is shift 0.
  EXPECT_EQ(slot->GetElem(1, 1), -150);
  EXPECT_EQ(slot->GetElem(1, 151), 0);
  EXPECT_NEAR(slot->GetElem(2, 151), 1, 1e-12);
  // Clicking the active choice again switches it off without turning on the other, so neither mode
  // is selected.
  w->OOButAutoCorr->click();
  EXPECT_FALSE(w->OOButAutoCorr->isChecked());
  EXPECT_FALSE(w->OOButCrossCorr->isChecked());
}

// A filter run over a gap leaves the outputs whose window reaches it empty and counts them.
TEST_F(SignalWindows, FilterCountsTheOutputsAGapLeavesEmpty) {
  auto *w = Open<TFrmFilter>("TFrmFilter", "Time Invariant Filters");
  ASSERT_NE(w, nullptr);
  // The number is stored first and the cell marked empty afterwards, so a huge value lies behind
  // the mark. Code that read the number without checking the state would give itself away at once.
  CurrentDataTable().SetElem(1, 50, 1e300);
  CurrentDataTable().SetCellState(1, 50, csEmpty);
  TDataTable coeffs;
  // Fills the local table with the five coefficients that PerformFiltering is then given.
  w->SetFilterCoeffs(fltMavg, 5, &coeffs);
  w->PerformFiltering(fltMavg, true, {1}, 1, 300, 1, true, nullptr, &coeffs);
  ASSERT_EQ(CurrentDataTable().NrOfColumns(), 4);
  // A window of five centred on r covers r - 2 to r + 2, so row 50 falls into the windows of rows
  // 48 to 52. These are the five outputs that the status line counts.
  for (int r = 46; r <= 54; ++r) EXPECT_EQ(CurrentDataTable().IsEmpty(4, r), r >= 48 && r <= 52);
  EXPECT_EQ(FFrm->StatusPanel(1)->text(),
            "Filtered values left empty because their window reaches an empty cell: 5.");
}

// Pairs with an empty cell are left out of the correlation, and the status line counts the cells.
TEST_F(SignalWindows, CorrelationCountsTheEmptyCellsItLeavesOut) {
  // Both rows lie in the stretch, which covers the whole table after opening. The status line
  // counts empty cells for each column, not the pairs that were dropped.
  for (int r : {10, 200}) {
    CurrentDataTable().SetElem(1, r, 1e300);
    CurrentDataTable().SetCellState(1, r, csEmpty);
  }
  CurrentDataTable().SetCellState(2, 5, csEmpty);
  auto *w = Open<TFrmCorrFunc>("TFrmCorrFunc", "Correlation Function");
  ASSERT_NE(w, nullptr);
  w->F2Ix = 2;
  w->ShowCorrFunc();
  EXPECT_EQ(FFrm->StatusPanel(1)->text(),
            "Pairs with an empty cell were left out (empty cells: 2 of Signal in the stretch, 1 of "
            "Echo).");
  // The square of 1e300 exceeds the largest double, so a hidden value that slipped into the sums
  // would make the coefficient infinite or not a number.
  EXPECT_TRUE(std::isfinite(w->NLabCorr->Value()));
  EXPECT_LE(std::abs(w->NLabCorr->Value()), 1);
}

TEST_F(SignalWindows, FourierWindowKindsBandAndWriteBack) {
  auto *w = Open<TFrmFFT>("TFrmFFT", "Fourier Transform");
  ASSERT_NE(w, nullptr);
  // 256 is the largest power of two that fits into 300 rows.
  EXPECT_EQ(w->FFT1->SpectrumSize(), 256);
  EXPECT_EQ(w->CBoxSpecSize->currentText(), "256");
  w->CBoxLogY->setChecked(true);
  // The phase spectrum switches the logarithmic axis off and locks it; going back to the magnitude
  // unlocks it.
  w->RGSpecType[skPhase]->setChecked(true);
  EXPECT_FALSE(w->CBoxLogY->isEnabled());
  EXPECT_FALSE(w->CBoxLogY->isChecked());
  w->RGSpecType[skMagnitude]->setChecked(true);
  EXPECT_TRUE(w->CBoxLogY->isEnabled());
  w->CBoxWind->setCurrentIndex(fwHamming);
  // The band from 0.035 to 0.045 encloses the frequency of the signal, 1 / 25 = 0.04 per row. The
  // handler is called afterwards, so that the window takes over the new positions.
  w->RCFFT->SetCrossHairPosX(1, 0.035);
  w->RCFFT->SetCrossHairPosX(2, 0.045);
  w->RCFFTCrossHairMove();
  EXPECT_NEAR(w->NLabLeft->Value(), 0.035, 1e-12);
  ASSERT_EQ(w->FilteredData.size(), 300u);
  // The filtered data has one entry for each of the 300 rows, but the segment ends at 256, so the
  // last entry is zero.
  EXPECT_EQ(w->FilteredData[299], 0);
  const double inside = w->FilteredData[10];
  EXPECT_NE(inside, 0);
  w->RGWriteMode[0]->setChecked(true);
  w->BButApplyFilterClick();
  // FilteredData counts from 0 and table rows from 1, so entry 10 belongs to row 11.
  EXPECT_EQ(CurrentDataTable().Elem(1, 11), inside);
  EXPECT_NEAR(CurrentDataTable().Elem(1, 300), std::sin(2 * M_PI * 300 / 25), 0.3);
  OuterFrameOf(w)->resize(860, 680);
  Deliver();
  Screenshot(w, "dataedit_fourier_transform");
  // The main window's command on the open window takes the rectangle again.
  w = Open<TFrmFFT>("TFrmFFT", "Fourier Transform");
  // The Hamming window chosen above is gone, although the window was never closed.
  EXPECT_EQ(w->FFT1->WeightingWindow(), fwRectangle);
}

// Over the whole band the RMS readout is the segment's own (Parseval, the Nyquist line once),
// also with a value near the top of the doubles in it.
// On a screen of 1280 x 800 (the main window below a title bar) the panel shows Apply Filter
// without scrolling.
TEST_F(SignalWindows, FourierPanelShowsApplyFilterOnASmallScreen) {
  FFrm->resize(1280, 770);
  Deliver();
  auto *w = Open<TFrmFFT>("TFrmFFT", "Fourier Transform");
  ASSERT_NE(w, nullptr);
  Deliver();
  auto *scroll = w->findChild<QScrollArea *>();
  ASSERT_NE(scroll, nullptr);
  // Maps the button into the coordinates of the visible part of the scroll area. Its whole
  // rectangle has to lie inside, so a button cut off at the lower edge fails.
  const QRect button(w->BButApplyFilter->mapTo(scroll->viewport(), QPoint(0, 0)),
                     w->BButApplyFilter->size());
  EXPECT_TRUE(scroll->viewport()->rect().contains(button))
      << button.bottom() << " below " << scroll->viewport()->height();
}

TEST_F(SignalWindows, FourierWindowRMSOfTheWholeBandIsTheSegments) {
  // The second round puts 1e300 into row 7. Its square would overflow, so the expected value is
  // built from numbers divided by that scale first. The sum is then about 1, and the RMS is 1e300
  // × sqrt(1 / 256) = 6.25e298.
  for (const double big : {0.0, 1e300}) {
    if (big != 0) CurrentDataTable().SetElem(1, 7, big);
    auto *w = Open<TFrmFFT>("TFrmFFT", "Fourier Transform");
    ASSERT_NE(w, nullptr);
    w->CalcSpectrum();
    const int n = w->FFT1->SpectrumSize();
    double scale = big != 0 ? big : 1, sum = 0;
    for (int r = 1; r <= n; ++r) sum += std::pow(CurrentDataTable().Elem(1, r) / scale, 2);
    // Frequencies are in cycles per row, so 0 to 0.5 is the complete band up to the Nyquist line.
    w->RCFFT->SetCrossHairPosX(1, 0);
    w->RCFFT->SetCrossHairPosX(2, 0.5);
    w->RCFFTCrossHairMove();
    EXPECT_NEAR(w->NLabRMS->Value(), scale * std::sqrt(sum / n), 1e-12 * scale) << big;
  }
}

// A segment with an empty cell has no spectrum: the window names the cell once for the column,
// clears its charts and writes nothing back; a segment after the gap is transformed.
TEST_F(SignalWindows, FourierWindowRefusesASegmentWithAnEmptyCell) {
  CurrentDataTable().SetElem(1, 40, 1e300);
  CurrentDataTable().SetCellState(1, 40, csEmpty);
  const double before = CurrentDataTable().Elem(1, 41);
  const QString refusal =
      "Column Signal has an empty cell in row 40, and this tool needs a signal without gaps: fill "
      "the empty cells with Edit, Data Imputation, or choose a range without them.";
  auto *w = Open<TFrmFFT>("TFrmFFT", "Fourier Transform");
  ASSERT_NE(w, nullptr);
  // Opening the window already computes a spectrum, so the refusal is shown before the test does
  // anything.
  EXPECT_EQ(Shown, QStringList{refusal});
  EXPECT_TRUE(w->FilteredData.empty());
  EXPECT_FALSE(w->BButApplyFilter->isEnabled());
  EXPECT_EQ(FFrm->StatusPanel(1)->text(), refusal);
  // Both handlers are called directly, past the disabled button. Moving the cross hair stays
  // silent without data, while applying reports the refusal a second time and leaves the table
  // alone.
  w->RCFFTCrossHairMove();
  w->BButApplyFilterClick();
  EXPECT_EQ(Shown, (QStringList{refusal, refusal}));
  EXPECT_EQ(CurrentDataTable().Elem(1, 41), before);
  EXPECT_TRUE(CurrentDataTable().IsEmpty(1, 40));
  // From row 41 a segment of 256 values ends at row 296, which lies after the gap and still inside
  // the table.
  w->NIOFirstData->SetValue(41);
  w->CalcSpectrum();
  EXPECT_EQ(w->FilteredData.size(), 300u);
  EXPECT_TRUE(w->BButApplyFilter->isEnabled());
  EXPECT_EQ(FFrm->StatusPanel(1)->text(), "");
  // Rows 30 to 285 include the empty row 40 again.
  w->NIOFirstData->SetValue(30);  // the same column again: the status line tells it
  w->CalcSpectrum();
  EXPECT_EQ(Shown.size(), 2);
  EXPECT_EQ(FFrm->StatusPanel(1)->text(), refusal);
  EXPECT_TRUE(w->FilteredData.empty());
}

}  // namespace
