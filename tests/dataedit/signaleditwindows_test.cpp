// The baseline correction, integration, spike detection and interpolation windows offscreen on
// spectra with peaks: pivots moved, inserted and deleted by mouse, the methods' controls, apply
// in every storage mode, the crosshair range and the manual baseline points dragged by mouse,
// the copy to a slot, the spike button and the interpolation table; screenshots of each.
#include "charts/deridi.h"
#include "controls/numio2.h"
#include "controls/numlab.h"
#include "controls/translator.h"
#include "dataedit/frmauxmsel.h"
#include "dataedit/frmblmanual.h"
#include "dataedit/frmintegrate.h"
#include "dataedit/frminterpol.h"
#include "dataedit/frmspikedetect.h"
#include "dataedit/signalcharts.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmvarelo.h"
#include "shell/launchers.h"
#include "shell/windowregistry.h"
#include "tests/common/testpaths.h"
#include "windowworld.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <tuple>
#include <vector>

namespace {

// Drives four signal tool windows as a user would and checks both what they show and what they
// write to the current data table. The fixture fills that table with three synthetic spectra,
// opens windows through the main form and turns data coordinates into chart pixels for simulated
// mouse work. Messages shown to the user collect in Shown, which tests clear before a step whose
// messages they count. Some tests change cells behind an open window and then refresh it or
// broadcast the change, so that it works on the new values. TearDown uses the names below to find
// the windows it has to delete.
const QStringList Classes = {"TFrmBLManual", "TFrmIntegrate", "TFrmInterpol", "TFrmSpikeDetect"};

class SignalEditWindows : public WindowWorld {
 protected:
  void SetUp() override {
    WindowWorld::SetUp();
    TDataTable &t = CurrentDataTable();
    t.Resize(3, 200);
    for (int s = 1; s <= 3; ++s) {
      t.SetColName(s, QStringLiteral("Spectrum %1").arg(s));
      // Row i of spectrum s is a slope of 0.01 per row, a peak of height 3s at row 60, one of
      // height 2 at row 140 and a ripple of 0.05. Row 60 of spectrum 2 thus holds about 1 + 0.6 +
      // 6 + 0.05 = 7.65, and the scale test relies on this staying below 10.
      for (int i = 1; i <= 200; ++i)
        t.SetElem(s, i,
                  1 + 0.01 * i + s * 3 * std::exp(-std::pow((i - 60) / 5.0, 2)) +
                      2 * std::exp(-std::pow((i - 140) / 8.0, 2)) + 0.05 * std::sin(i * 1.7));
    }
  }
  void TearDown() override {
    for (const QString &name : Classes)
      if (auto *form = qobject_cast<QWidget *>(GlobalForm(name))) {
        // A form docked in an MDI frame is a child of that frame, so deleting the frame destroys
        // both; deleting the form alone would leave an empty frame behind.
        auto *frame = qobject_cast<QMdiSubWindow *>(form->parentWidget());
        delete (frame ? static_cast<QWidget *>(frame) : form);
      }
    WindowWorld::TearDown();
  }
  // Launches the window by class name, lets pending events run, then looks the form up again by
  // that name. The result is null when no such form is found or when it is not a T.
  template <class T>
  T *Open(const char *Class, const char *Caption) {
    FFrm->LaunchWindow({"", Class, 0, 0, Caption});
    Deliver();
    return qobject_cast<T *>(GlobalForm(QString::fromLatin1(Class)));
  }
  // Call this before the action that opens the slot chooser: the zero timer fires once events are
  // processed again, and by then the chooser has to exist. Slots count from 1, the radio buttons
  // from 0.
  static void ChooseSlotWhenAsked(int n) {
    QTimer::singleShot(0, [n] {
      auto *chooser = qobject_cast<TFrmAuxmSel *>(GlobalForm("TFrmAuxmSel"));
      chooser->RBAuxM[n - 1]->setChecked(true);
      chooser->SBOK->click();
    });
  }
  // The grid is fetched through the meta-object system by method name, so a renamed or failing
  // SlotGrid shows up at run time as a null result, not as a compile error.
  static TNTabEd *Slot(int n) {
    TNTabEd *slot = nullptr;
    QMetaObject::invokeMethod(GlobalForm("TFrmAuxmats"), "SlotGrid", Q_RETURN_ARG(TNTabEd *, slot),
                              Q_ARG(int, n));
    return slot;
  }
  // Pixels hold only for the scale the chart has at the moment of the call, so compute them right
  // before the mouse action that uses them.
  static QPoint At(TDEridi *Chart, double x, double y) {
    int px, py;
    Chart->R2M(1, x, y, px, py);
    return {px, py};
  }
  // The stop halfway gives the chart a move with the button held before the target is reached, as
  // a real drag would.
  static void Drag(TDEridi *Chart, QPoint From, QPoint To) {
    QTest::mousePress(Chart, Qt::LeftButton, {}, From);
    QTest::mouseMove(Chart, (From + To) / 2);
    QTest::mouseMove(Chart, To);
    QTest::mouseRelease(Chart, Qt::LeftButton, {}, To);
  }
  // A value entered into the input as the user would: the input announces it.
  static void Enter(TNumIO2 *Input, double Value) {
    Input->SetValue(Value);
    Input->OnChange(Input);
  }
  // The move comes first so that the chart has already seen the pointer at P when the button goes
  // down.
  static void Click(TDEridi *Chart, QPoint P) {
    QTest::mouseMove(Chart, P);
    QTest::mouseClick(Chart, Qt::LeftButton, {}, P);
  }
};

TEST_F(SignalEditWindows, BaselineStartsWithEilersAndTenPivots) {
  auto *w = Open<TFrmBLManual>("TFrmBLManual", "Baseline Correction");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->RBMode[bcEilers]->isChecked());
  EXPECT_EQ(w->Settings.Pivots, SpreadPivots(1, 200));
  EXPECT_EQ(w->NIOLast->IntegerValue(), 200);
  EXPECT_EQ(w->LastResult, blOK);
  // The pivot count, caption and value, belongs to the pivot methods only.
  for (QWidget *pivotTool :
       {static_cast<QWidget *>(w->NTPivots), static_cast<QWidget *>(w->LblPivots),
        static_cast<QWidget *>(w->NLabPivots)})
    EXPECT_FALSE(pivotTool->isVisibleTo(w)) << pivotTool->objectName().toStdString();
  // isVisibleTo asks whether the control would show if the window did, so the answer does not
  // depend on the offscreen window being exposed.
  EXPECT_TRUE(w->NIOSmoothness->isVisibleTo(w));
  Enter(w->NIOIter, 12);
  w->RBMode[bcPolynomial]->click();
  EXPECT_TRUE(w->NTPivots->isVisibleTo(w));
  EXPECT_TRUE(w->LblPivots->isVisibleTo(w));
  EXPECT_FALSE(w->NIOIter->isVisibleTo(w));
  EXPECT_FALSE(w->NIOSmoothness->isVisibleTo(w));
  EXPECT_TRUE(w->NIOPolyOrder->isEnabled());
  // The table lists pivots by row in column 1; the tenth and last one sits on the end of the
  // range.
  EXPECT_EQ(w->NTPivots->GetElem(1, 10), 200);
  w->RBMode[bcPenSpline]->click();
  EXPECT_FALSE(w->NIOPolyOrder->isEnabled());
  EXPECT_TRUE(w->NIOStiffness->isEnabled());
  // Returning to Eilers puts the iterations back to 8, so the 12 entered above is not kept across
  // a change of method.
  w->RBMode[bcEilers]->click();
  EXPECT_EQ(w->NIOIter->IntegerValue(), 8);
  Screenshot(w, "dataedit_baseline_correction");
}

TEST_F(SignalEditWindows, PivotsMoveInsertAndDeleteByMouse) {
  auto *w = Open<TFrmBLManual>("TFrmBLManual", "Baseline Correction");
  w->RBMode[bcPolynomial]->click();
  TDEridi *c = w->RCSpect;
  // Half the visible height keeps the pointer inside the plot area; the pivots are addressed by x
  // alone.
  const double y = (c->Scale1Y()->RangeLow() + c->Scale1Y()->RangeHigh()) / 2;
  w->SButMovePivots->click();
  // Ten pivots over rows 1 to 200 lie about 199 / 9 = 22.1 rows apart, which puts the third near 1
  // + 44.2 = 45.
  Drag(c, At(c, 45, y), At(c, 50, y));  // pivot 3 at 45 moves to 50
  EXPECT_EQ(w->Settings.Pivots[2], 50);
  EXPECT_EQ(w->NTPivots->GetElem(1, 3), 50);
  Drag(c, At(c, 3, y), At(c, 10, y));  // the first stays
  EXPECT_EQ(w->Settings.Pivots[0], 1);
  w->SButInsertPivot->click();
  Click(c, At(c, 100, y));
  EXPECT_EQ(w->Settings.Pivots.size(), 11u);
  EXPECT_EQ(w->NLabPivots->Value(), 11);
  w->SButDelPivot->click();
  // The evenly spread neighbours lie near 89 and 112, so the pivot just inserted at about 100 is
  // the nearest to this click.
  Click(c, At(c, 101, y));
  EXPECT_EQ(w->Settings.Pivots.size(), 10u);
  Click(c, At(c, 199, y));  // the last stays
  EXPECT_EQ(w->Settings.Pivots.back(), 200);
  // Deleting all keeps three pivots. With that number left the delete button is disabled and the
  // mouse goes back to moving pivots.
  w->SButDelAllPivotsClick();
  EXPECT_EQ(w->Settings.Pivots.size(), 3u);
  EXPECT_FALSE(w->SButDelPivot->isEnabled());
  EXPECT_TRUE(w->SButMovePivots->isChecked());
}

TEST_F(SignalEditWindows, RangeFollowsTheMarkersAndTheInputs) {
  auto *w = Open<TFrmBLManual>("TFrmBLManual", "Baseline Correction");
  Enter(w->NIOFirst, 20);
  EXPECT_EQ(w->Settings.First, 20);
  EXPECT_EQ(w->Settings.Pivots.front(), 20);
  // A last row of 10 lies below the first row of 20, so both ends meet at 10 instead of the range
  // turning around.
  Enter(w->NIOLast, 10);  // first follows down
  EXPECT_EQ(w->Settings.First, 10);
  EXPECT_EQ(w->Settings.Last, 10);
  w->RGBLCModeClick(0);
  EXPECT_EQ(w->Settings.Last, 200);
  // Mode 1 takes spectra along the rows, so Varix then counts rows and Last counts columns. Row 3
  // exists among 200 rows and is kept; after the table shrinks to two rows, Varix is cut to 2 and
  // Last becomes 3, the number of columns.
  w->Varix = 3;
  w->RGBLCModeClick(1);
  EXPECT_EQ(w->Varix, 3);  // 200 rows
  CurrentDataTable().Resize(3, 2);
  w->RGBLCModeClick(1);
  EXPECT_EQ(w->Varix, 2);
  EXPECT_EQ(w->Settings.Last, 3);
}

// A spectrum whose range holds an empty cell shows no baseline, and a correction that would
// take it is refused before anything is written, naming the cell.
TEST_F(SignalEditWindows, BaselineRefusesARangeWithAnEmptyCell) {
  // The huge stored number would spoil an estimate visibly if the tool read the cell despite its
  // empty state.
  Data().SetElem(2, 120, 1e300);
  Data().SetCellState(2, 120, csEmpty);
  const QString refusal =
      "Column Spectrum 2 has an empty cell in row 120, and this tool needs a signal without gaps: "
      "fill the empty cells with Edit, Data Imputation, or choose a range without them.";
  auto *w = Open<TFrmBLManual>("TFrmBLManual", "Baseline Correction");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(Shown.isEmpty());  // spectrum 1 has no gap
  w->Varix = 2;
  // Setting Varix does not redraw by itself; ShowBaseline recomputes the estimate and sets
  // LastResult.
  w->ShowBaseline();
  EXPECT_EQ(Shown, QStringList{refusal});
  EXPECT_EQ(w->LastResult, blEmptyCellInRange);
  EXPECT_EQ(FFrm->StatusPanel(1)->text(), refusal);
  const TDoubleArray one = ReadSpectrum(Data(), 0, 1);
  w->SetWriteMode(blwAppend);
  // Spectrum 1 could be corrected, but spectrum 2 has the gap. The whole selection has to be
  // checked before the first column is appended, or the table would end up with a fourth column.
  w->SButApplyClick({1, 2});
  EXPECT_EQ(Shown, (QStringList{refusal, refusal}));  // no "done"
  EXPECT_EQ(Data().NrOfColumns(), 3);
  EXPECT_EQ(ReadSpectrum(Data(), 0, 1), one);
  w->Varix = 1;
  w->ShowBaseline();
  EXPECT_EQ(w->LastResult, blOK);
}

// With Auto Scale on, a spectrum with a gap is shown at its own scale, not at the one of the
// spectrum shown before it.
TEST_F(SignalEditWindows, ARefusedSpectrumIsScaledToItsOwnValues) {
  // Values up to 200000 stand far above the other spectra, so a scale left over from spectrum 2
  // cannot pass for the right one.
  for (int i = 1; i <= 200; ++i) Data().SetElem(3, i, 1000.0 * i);
  Data().SetCellState(3, 50, csEmpty);
  auto *w = Open<TFrmBLManual>("TFrmBLManual", "Baseline Correction");
  ASSERT_TRUE(w->OOButAutoScale->isChecked());
  w->SBSwitchUp->click();
  EXPECT_LT(w->RCSpect->Scale1Y()->RangeHigh(), 10);
  // The second step reaches spectrum 3, whose baseline is refused because of row 50; the chart
  // must still span its values from 1000 to 200000.
  w->SBSwitchUp->click();
  EXPECT_EQ(w->LastResult, blEmptyCellInRange);
  EXPECT_GT(w->RCSpect->Scale1Y()->RangeHigh(), 200000);
  EXPECT_LT(w->RCSpect->Scale1Y()->RangeLow(), 1000);
}

TEST_F(SignalEditWindows, ApplyWritesWhatThePreviewShows) {
  auto *w = Open<TFrmBLManual>("TFrmBLManual", "Baseline Correction");
  w->RBMode[bcPolynomial]->click();
  Enter(w->NIOFirst, 11);
  Enter(w->NIOLast, 190);
  TDataTable &t = CurrentDataTable();
  // Taken before applying, as the expected result is this signal minus the previewed baseline.
  const TDoubleArray before = ReadSpectrum(t, 0, 2);
  TDoubleArray preview;
  w->Varix = 2;
  w->ShowBaseline();
  // The copy keeps the previewed estimate for the comparison, whatever applying does to EstBL.
  preview = w->EstBL;
  w->SetWriteMode(blwAppend);
  // Three columns exist, so the corrected spectrum is appended as column 4. The loop below
  // compares all 200 rows, including those outside 11 to 190.
  w->SButApplyClick({2});
  ASSERT_EQ(t.NrOfColumns(), 4);
  for (int i = 1; i <= 200; ++i)
    EXPECT_DOUBLE_EQ(t.Elem(4, i), before[i - 1] - preview[i - 1]) << i;
  EXPECT_EQ(Shown.size(), 1);  // done
  EXPECT_FALSE(w->UnderProgress);
  EXPECT_TRUE(w->SButAbort->isHidden());
  Shown.clear();
  // Has to be queued before SButApplyClick, which asks for the slot while it runs.
  ChooseSlotWhenAsked(2);
  w->SetWriteMode(blwClipboard);
  w->SButApplyClick({1, 3});
  TNTabEd *slot = Slot(2);
  ASSERT_NE(slot, nullptr);
  // The slot holds just the chosen spectra in order: its column 1 is spectrum 1 and its column 2
  // is spectrum 3. Row 60 lies within the range of 11 to 190 and therefore differs from the
  // source.
  EXPECT_EQ(slot->Data->NrOfColumns(), 2);
  EXPECT_EQ(slot->Data->Elem(1, 5), t.Elem(1, 5));  // outside the range: unchanged
  EXPECT_NE(slot->Data->Elem(2, 60), t.Elem(3, 60));
}

TEST_F(SignalEditWindows, EilersWarningShortRangeAndClosing) {
  auto *w = Open<TFrmBLManual>("TFrmBLManual", "Baseline Correction");
  Enter(w->NIOIter, 8);
  w->SetWriteMode(blwOverwrite);
  // The window starts with Eilers, the method that warns first. Overwriting changes the source
  // column itself, so the old value at the peak has to be saved here.
  const double before = CurrentDataTable().Elem(1, 60);
  w->SButApplyClick({1});
  ASSERT_GE(Shown.size(), 2);
  EXPECT_NE(CurrentDataTable().Elem(1, 60), before);  // warned, then went on
  Shown.clear();
  // Rows 100 to 104 leave only five points, which the method refuses as too short.
  Enter(w->NIOFirst, 100);
  Enter(w->NIOLast, 104);
  w->SButApplyClick({1});
  ASSERT_EQ(Shown.size(), 2);  // the warning, then the refusal; no "done"
  EXPECT_TRUE(Shown[1].contains("too short"));
  // Stands in for a running correction: while the flag is set, the window refuses to close and
  // shows one message.
  w->UnderProgress = true;
  Shown.clear();
  EXPECT_FALSE(w->close());
  EXPECT_EQ(Shown.size(), 1);
  w->UnderProgress = false;
}

TEST_F(SignalEditWindows, IntegrationRangeAndManualBaselineByMouse) {
  auto *w = Open<TFrmIntegrate>("TFrmIntegrate", "Integration of Data");
  ASSERT_NE(w, nullptr);
  // The crosshairs start at 10 and 90 percent of the rows: 20 and 180 of 200.
  EXPECT_NEAR(w->RCSig->CrossHairPosX(1), 20, 1e-9);
  EXPECT_NEAR(w->RCSig->CrossHairPosX(2), 180, 1e-9);
  EXPECT_EQ(w->Integral.First, 20);
  EXPECT_EQ(w->Integral.Last, 180);
  TDEridi *c = w->RCSig;
  const double y = (c->Scale1Y()->RangeLow() + c->Scale1Y()->RangeHigh()) / 2;
  Drag(c, At(c, 20, y), At(c, 40, y));
  // A drag ends on a whole pixel, hence the tolerance of 1.5 rows. The crosshair keeps its
  // fractional x, while the integral uses the row it rounds to, halves going to the even row.
  EXPECT_NEAR(c->CrossHairPosX(1), 40, 1.5);
  EXPECT_EQ(w->Integral.First, RoundEven(c->CrossHairPosX(1)));
  const TIntegral plain = w->Integral;
  // The order is x and y of the first point, then x and y of the second.
  w->Base = {1, 1.5, 200, 1.5};
  w->SetBaselineMode(ibManual);
  Drag(c, At(c, 1, 1.5), At(c, 1, 2.5));  // P1 lifted by one
  EXPECT_NEAR(w->Base.P1y, 2.5, 0.1);
  // The line now falls from about 2.5 at row 1 to 1.5 at row 200. It is positive over the whole
  // range, so subtracting it must lower the total.
  EXPECT_LT(w->Integral.Total, plain.Total);
  EXPECT_NEAR(c->CrossHairPosX(1), 40, 1.5);  // the crosshair stayed
  w->SetBaselineMode(ibAutomatic);
  EXPECT_EQ(w->Base.P1x, RoundEven(c->CrossHairPosX(1)));
  ChooseSlotWhenAsked(4);
  w->SButCopyToClipboardClick();
  TNTabEd *slot = Slot(4);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->Data->NrOfRows(), 200);
  EXPECT_EQ(slot->GetColName(1), "igl(C1) Spectrum 1");
  // The slot receives the running sums, so its value at the last integrated row is the total.
  EXPECT_DOUBLE_EQ(slot->GetElem(1, w->Integral.Last), w->Integral.Total);
  w->SetBaselineMode(ibManual);
  Screenshot(w, "dataedit_integration");
}

// The window shows the data of now: changed cells are integrated anew, and a new data set starts
// over on its first column and its own rows.
TEST_F(SignalEditWindows, IntegrationFollowsChangedAndNewData) {
  auto *w = Open<TFrmIntegrate>("TFrmIntegrate", "Integration of Data");
  ASSERT_NE(w, nullptr);
  w->SBSwitchUpOrd->click();
  w->SBSwitchUpOrd->click();
  ASSERT_EQ(w->CurrentCol, 3);
  const double before = w->Integral.Total;
  TDataTable &t = CurrentDataTable();
  // Raises 161 rows by one each, which adds exactly 161 to the total. The window takes up the
  // cells written here after the broadcast has been delivered.
  for (int i = 20; i <= 180; ++i) t.SetElem(3, i, t.Elem(3, i) + 1);
  BroadcastToForms(nullptr, bcValues, 0);
  Deliver();
  EXPECT_EQ(w->CurrentCol, 3);
  EXPECT_NEAR(w->Integral.Total, before + 161, 1e-6);  // rows 20 to 180
  t.Resize(2, 40);
  t.SetColName(1, QStringLiteral("Fresh"));
  for (int i = 1; i <= 40; ++i) t.SetElem(1, i, 2.0);
  // Unlike bcValues, which kept column 3, bcEverything makes the window start over: column 1, and
  // crosshairs at 10 and 90 percent of 40 rows, which are 4 and 36.
  BroadcastToForms(nullptr, bcEverything, 1);
  Deliver();
  EXPECT_EQ(w->CurrentCol, 1);
  EXPECT_EQ(w->RCSig->Caption(), "Fresh");
  EXPECT_NEAR(w->RCSig->CrossHairPosX(1), 4, 1e-9);
  EXPECT_NEAR(w->RCSig->CrossHairPosX(2), 36, 1e-9);
  EXPECT_EQ(w->Integral.Last, 36);
  EXPECT_NEAR(w->Integral.Total, 2.0 * 33, 1e-9);  // rows 4 to 36
}

TEST_F(SignalEditWindows, IntegrationSwitchesStopAtTheEnds) {
  auto *w = Open<TFrmIntegrate>("TFrmIntegrate", "Integration of Data");
  w->SBSwitchDownOrd->click();
  EXPECT_EQ(w->CurrentCol, 1);
  // Two steps reach column 3; the other three must neither run past it nor wrap around.
  for (int i = 0; i < 5; ++i) w->SBSwitchUpOrd->click();
  EXPECT_EQ(w->CurrentCol, 3);
  EXPECT_EQ(w->RCSig->Caption(), "Spectrum 3");
  w->SButMoveIntWind->click();
  const double mid = (w->RCSig->CrossHairPosX(1) + w->RCSig->CrossHairPosX(2)) / 2;
  // The handler takes the position from LastMPosXRC, not from the pixel arguments, which are 0
  // here. Both crosshairs shift together until their middle lies on that position.
  w->LastMPosXRC = mid + 10;
  w->RCSig->OnMouseDown(w->RCSig, Qt::LeftButton, {}, 0, 0);
  EXPECT_NEAR((w->RCSig->CrossHairPosX(1) + w->RCSig->CrossHairPosX(2)) / 2, mid + 10, 1e-9);
}

// Empty cells of the stretch add nothing, whatever they store; the status line says how many.
TEST_F(SignalEditWindows, IntegrationLeavesEmptyCellsOutAndSaysHowMany) {
  auto *w = Open<TFrmIntegrate>("TFrmIntegrate", "Integration of Data");
  ASSERT_NE(w, nullptr);
  // The two cells are read before they are overwritten, since the expected total is the full one
  // without them.
  const double full = w->Integral.Total, at100 = Data().Elem(1, 100), at101 = Data().Elem(1, 101);
  EXPECT_EQ(FFrm->StatusPanel(1)->text(), "");
  for (int r : {100, 101}) {
    Data().SetElem(1, r, 1e300);
    Data().SetCellState(1, r, csEmpty);
  }
  w->Refresh();
  EXPECT_NEAR(w->Integral.Total, full - at100 - at101, 1e-9);
  EXPECT_EQ(FFrm->StatusPanel(1)->text(),
            "Cells of the integration range without a number left out (they add nothing to "
            "the integral): 2.");
  // With the range ending at row 90, rows 100 and 101 lie outside it and the note has to
  // disappear.
  w->RCSig->SetCrossHairPosX(2, 90);
  w->Refresh();
  EXPECT_EQ(FFrm->StatusPanel(1)->text(), "");
  EXPECT_TRUE(Shown.isEmpty());
}

// A crosshair on an empty row gives the automatic baseline the nearest row with a number,
// whichever way the crosshair came there, and the status line says which.
TEST_F(SignalEditWindows, TheAutomaticBaselineOnAnEmptyRowDoesNotDependOnThePath) {
  auto *w = Open<TFrmIntegrate>("TFrmIntegrate", "Integration of Data");
  ASSERT_NE(w, nullptr);
  for (int r : {99, 100, 101}) Data().SetCellState(1, r, csEmpty);
  w->SetBaselineMode(ibAutomatic);
  // Moving the crosshair by code is followed by a direct call of its handler, as a drag would
  // trigger it.
  const auto dragTo = [w](double x) {
    w->RCSig->SetCrossHairPosX(1, x);
    w->RCSig->OnCrossHairMove(w->RCSig, 1);
  };
  std::vector<std::tuple<double, double, double>> results;
  for (const std::vector<double> &path :
       {std::vector<double>{15.3, 100.01}, std::vector<double>{100.01, 98, 100.01},
        std::vector<double>{140, 103, 100.01}}) {
    // The paths come from the left, from below the gap after a first visit, and from the right,
    // and all end at 100.01. Only the end position may count.
    for (double x : path) dragTo(x);
    results.emplace_back(w->Base.P1x, w->Base.P1y, w->Integral.Total);
  }
  EXPECT_EQ(std::get<0>(results[0]), 102.0);  // 1.99 away, row 98 2.01
  EXPECT_EQ(std::get<1>(results[0]), Data().Elem(1, 102));
  // The tuples are compared exactly, without tolerance, because the same row must have been taken.
  EXPECT_EQ(results[1], results[0]);
  EXPECT_EQ(results[2], results[0]);
  EXPECT_TRUE(FFrm->StatusPanel(1)->text().contains(
      QStringLiteral("Crosshair 1 at 100.0 stands on a row without a number: the automatic "
                     "baseline takes row 102 (")))
      << FFrm->StatusPanel(1)->text().toStdString();
  dragTo(97);
  EXPECT_EQ(w->Base.P1x, 97.0);
  // Rows 99 to 101 are still empty and within the range, so the status line may speak of left-out
  // cells; only the crosshair note must be gone.
  EXPECT_FALSE(FFrm->StatusPanel(1)->text().contains(QStringLiteral("Crosshair 1")));
}

TEST_F(SignalEditWindows, SpikeButtonMarksAndReplaces) {
  TDataTable &t = CurrentDataTable();
  t.Resize(2, 9);
  for (int r = 1; r <= 9; ++r) t.SetElem(1, r, r == 5 ? 10 : 1);
  auto *w = Open<TFrmSpikeDetect>("TFrmSpikeDetect", "Spike Detection");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Spike Detection");
  EXPECT_EQ(w->NIONdat->IntegerValue(), 5);
  // This button runs the detection. With the replace box unchecked it only marks the cell.
  w->SpeedButton1->click();
  EXPECT_EQ(w->LastCount, 1);
  EXPECT_EQ(w->PBar->value(), 100);  // left full after the run
  EXPECT_TRUE(t.CellState(1, 5) & csMarkA);
  w->CboxRemoveSp->setChecked(true);
  w->SpeedButton1->click();
  // The neighbours of row 5 are all 1, so their mean replaces the 10 by 1.
  EXPECT_EQ(t.Elem(1, 5), 1);
  EXPECT_EQ(FFrm->StatusPanel(1)->text(),
            "Spikes marked and replaced by the mean of their neighbours: 1.");
  Screenshot(w, "dataedit_spike_detection");
  t.SetCellState(1, 2, csEmpty);  // in the windows from rows 1 and 2
  w->CboxRemoveSp->setChecked(false);
  // Five-row windows starting at rows 1 and 2 cover rows 1 to 5 and 2 to 6, and both contain the
  // empty row 2. Row 5 already holds 1, so no spike is left to mark.
  w->SpeedButton1->click();
  EXPECT_EQ(FFrm->StatusPanel(1)->text(),
            "Spikes marked: 0. Windows with an empty cell, whose centres were not tested: 2.");
}

TEST_F(SignalEditWindows, InterpolationEstimatesAndRefusals) {
  auto *w = Open<TFrmInterpol>("TFrmInterpol", "Interpolation Tool");
  ASSERT_NE(w, nullptr);
  Enter(w->NIOInput, 5);  // two zero rows: the line's message
  EXPECT_EQ(w->LastError, "cannot convert to k-d-form if ParB is zero");
  ASSERT_FALSE(Shown.isEmpty());
  // Column 1 is x and column 2 is y. Point 2 becomes (10, 20) while point 1 stays (0, 0), so the
  // line is y = 2x and gives 30 at 15, beyond both points.
  w->NTERefPoi->SetElem(1, 2, 10);
  w->NTERefPoi->SetElem(2, 2, 20);
  Shown.clear();
  Enter(w->NIOInput, 15);
  EXPECT_TRUE(w->LastError.isEmpty());
  EXPECT_DOUBLE_EQ(w->NLabEstimate->Value(), 30);
  w->RBQuadratic->click();
  ASSERT_EQ(w->NTERefPoi->Data->NrOfRows(), 3);
  // The parabola through (0, 0), (10, 20) and (20, 0) is y = 20 - 0.2(x - 10)². At 12.5 that is 20
  // - 0.2 · 6.25 = 18.75.
  w->NTERefPoi->SetElem(1, 3, 20);
  w->NTERefPoi->SetElem(2, 3, 0);
  Enter(w->NIOInput, 10);
  EXPECT_DOUBLE_EQ(w->NLabEstimate->Value(), 20);
  Enter(w->NIOInput, 12.5);  // 18.75: more digits than the label's default two
  EXPECT_EQ(w->NLabEstimate->DisplayedText(), "18.75");
  Screenshot(w, "dataedit_interpolation");
  // A point with an empty cell gives no estimate and is named, whatever the cell stores.
  w->NTERefPoi->Data->SetCellState(2, 3, csEmpty);
  Shown.clear();
  Enter(w->NIOInput, 11);
  EXPECT_EQ(Shown,
            QStringList{"Point 3 has an empty cell: enter its x and its y to get an estimate."});
  // A refused estimate leaves the previous result on the label.
  EXPECT_EQ(w->NLabEstimate->DisplayedText(), "18.75");
  w->NTERefPoi->Data->SetCellState(2, 3, 0);
  // Two points of equal x: the refusal in the language of the program.
  w->NTERefPoi->SetElem(1, 3, 10);
  Shown.clear();
  Enter(w->NIOInput, 12);
  EXPECT_EQ(w->LastError, "cannot fit a parabola through points with equal x");
  EXPECT_TRUE(Translator->Contains(w->LastError));
  ASSERT_FALSE(Shown.isEmpty());
  // LastError keeps the untranslated text, which serves as the key for the translator; the user
  // sees the translation.
  EXPECT_EQ(Shown.last(), Translator->Translate(w->LastError));
  // A separate translator object loads the German file, so the language of the running program
  // stays as it is.
  ROdezovedi2000 german(QStringLiteral("Varelo"));
  QFile ger(VareloSourceDir() + QStringLiteral("/resources/lang/varelo-ger.itl"));
  ASSERT_TRUE(ger.open(QIODevice::ReadOnly));
  ASSERT_TRUE(german.LoadFromStream(ger));
  EXPECT_NE(german.Translate(w->LastError), w->LastError);
  w->NTERefPoi->SetElem(1, 3, 20);
  // The linear method cuts the table to two rows, yet the third point comes back with its x and
  // its name when the quadratic method is chosen again.
  w->RBLinear->click();
  EXPECT_EQ(w->NTERefPoi->Data->NrOfRows(), 2);
  w->RBQuadratic->click();
  EXPECT_EQ(w->NTERefPoi->GetElem(1, 3), 20);
  EXPECT_EQ(w->NTERefPoi->GetRowName(3), "Point 3");
}

}  // namespace
