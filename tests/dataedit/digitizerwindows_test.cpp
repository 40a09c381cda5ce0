// The curve digitizer and the 2D data designer offscreen, opened through the main window's
// commands and driven with the mouse: clicks at 250 % zoom, adding, moving and deleting points,
// calibration through the two-number dialog, ".dig" files, the transfers, and screenshots.
#include "charts/deridi.h"
#include "controls/numio2.h"
#include "dataedit/digifile.h"
#include "dataedit/frm2ddesigner.h"
#include "dataedit/frmdigiimageview.h"
#include "dataedit/frmdigitize.h"
#include "dataedit/frmeditcalpoint.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmnumin.h"
#include "shell/frmsmalldialog.h"
#include "shell/progdirs.h"
#include "shell/windowregistry.h"
#include "tests/common/testpaths.h"
#include "windowworld.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Ends in a slash, so a test appends a bare file name. The ".dig" test compares ImgFName with this
// same concatenation, so a change of form here shows up there.
const QString ChartDir = (VareloSourceDir() + QStringLiteral("/tests/dataedit/data/digitizer/"));

class DigitizerWindows : public WindowWorld {
 protected:
  // Triggers the menu command, lets the events run and then looks the form up by class name. The
  // result is null when no such form is registered, so a test must check it or rely on the command
  // having worked.
  TFrmDigitize *OpenDigitizer() {
    FFrm->MenuItem(QStringLiteral("BFDigitizeCurves1"))->trigger();
    Deliver();
    auto *form = qobject_cast<TFrmDigitize *>(GlobalForm(QStringLiteral("TFrmDigitize")));
    if (form) {
      // The fixed frame size keeps the view's extent the same from run to run, which the clicks
      // and the screenshots depend on. A form without an MDI frame around it keeps its own size.
      if (auto *frame = qobject_cast<QMdiSubWindow *>(form->parentWidget()))
        frame->resize(1000, 660);
      Deliver();
    }
    return form;
  }
  // Works like OpenDigitizer(), with a frame size of its own; the designer tests click at offsets
  // from the centre of the chart, so the chart must be large enough to hold them.
  TFrm2DDesigner *OpenDesigner() {
    FFrm->MenuItem(QStringLiteral("Men2DDataDesigner"))->trigger();
    Deliver();
    auto *form = qobject_cast<TFrm2DDesigner *>(GlobalForm(QStringLiteral("TFrm2DDesigner")));
    if (form) {
      if (auto *frame = qobject_cast<QMdiSubWindow *>(form->parentWidget()))
        frame->resize(860, 580);
      Deliver();
    }
    return form;
  }
  // A left click on bitmap pixel (px, py) of the digitizer's view.
  static void ClickPixel(TFrmDigitize *Form, double px, double py) {
    // The position is worked out anew for each click because it depends on the current zoom and
    // scroll offset. toPoint() rounds to a whole control pixel, so the bitmap position can be off
    // by half a control pixel, which is 0.2 bitmap pixels at 250 %.
    const QPointF c = Form->ImgScan->Mapping().BitmapToControl(QPointF(px, py));
    // The pointer goes there before the button does, as with a real mouse: the form picks its
    // SelectedPoint on a plain move, as the move test checks.
    QTest::mouseMove(Form->ImgScan->viewport(), c.toPoint());
    QTest::mouseClick(Form->ImgScan->viewport(), Qt::LeftButton, {}, c.toPoint());
  }
  // Calibrates on the palette chart's four corners (0..10 by 0..100).
  static void Calibrate(TFrmDigitize *Form) {
    // The arguments are pixel x, pixel y, true x, true y. Pixel rows count downwards, so row 210
    // is true 0 and row 20 is true 100; 260 pixels span 10 units of x, and pixel 60 becomes 20 /
    // 260 * 10 = 0.769.
    Form->AddCalibrationPoint(40, 210, 0, 0);
    Form->AddCalibrationPoint(300, 210, 10, 0);
    Form->AddCalibrationPoint(40, 20, 0, 100);
    Form->AddCalibrationPoint(300, 20, 10, 100);
  }
  // Points 1-3, a new line, points 4-5.
  static void TwoSegments(TFrmDigitize *Form) {
    Form->SButDigi->click();
    for (int x : {60, 80, 100}) ClickPixel(Form, x, 150);
    // The button opens a new segment for the clicks that follow, so the segment counts become 3
    // and 2 instead of a single 5.
    Form->SButNewLine->click();
    for (int x : {120, 140}) ClickPixel(Form, x, 100);
  }
};

TEST_F(DigitizerWindows, ClicksAtHighZoomLandOnTheIntendedPixels) {
  TFrmDigitize *form = OpenDigitizer();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->LoadImageFile(ChartDir + QStringLiteral("palette.png")));
  form->SetZoomPosition(250);
  EXPECT_EQ(form->NLabScale->text(), QStringLiteral("250 %"));
  Deliver();
  // With a scroll offset that isn't zero, a mapping that forgot to add it would put the points in
  // the wrong place.
  form->ImgScan->Scroll(100, 60);
  Deliver();
  form->SButNewLine->click();
  ClickPixel(form, 102, 78);
  // At 250 % a control pixel is 0.4 bitmap pixels wide. 102.4 * 2.5 = 256 and 78.8 * 2.5 = 197 are
  // whole numbers, so rounding the click loses nothing and the exact comparisons below can hold.
  ClickPixel(form, 102.4, 78.8);
  ASSERT_EQ(form->Points.NumPoints(), 2);
  EXPECT_DOUBLE_EQ(form->Points.Point(1).x, 102);
  EXPECT_DOUBLE_EQ(form->Points.Point(1).y, 78);
  EXPECT_DOUBLE_EQ(form->Points.Point(2).x, 102.4);
  EXPECT_DOUBLE_EQ(form->Points.Point(2).y, 78.8);
  // Starting a line leaves the form in digitizing mode, although SButDigi itself was never clicked
  // here.
  EXPECT_TRUE(form->SButDigi->isChecked());
  EXPECT_TRUE(form->BButTransfer->isEnabled());
  // The label gives the last pointer position, 102.4, without decimals.
  EXPECT_EQ(form->NLabX->text(), QStringLiteral("102"));
}

// The steps build on one another: each works on the points the previous one left, starting from x
// = 60, 80, 100 in segment 1 and 120, 140 in segment 2.
TEST_F(DigitizerWindows, AddMoveDeleteAndInsertPoints) {
  TFrmDigitize *form = OpenDigitizer();
  ASSERT_TRUE(form->LoadImageFile(ChartDir + QStringLiteral("rgb24.bmp")));
  TwoSegments(form);
  ASSERT_EQ(form->Points.NumPoints(), 5);
  EXPECT_EQ(form->Points.SegmentCounts(), (std::vector<int>{3, 2}));
  EXPECT_EQ(form->NTPointsRaw->NrOfRows(), 5);
  // Row 4 is the first point of the second segment, and its row attribute is 1.
  EXPECT_EQ(form->NTPointsRaw->Data->RowAttrib(4), 1);
  form->SButMovePoint->click();
  QWidget *vp = form->ImgScan->viewport();
  const auto at = [form](double x, double y) {
    return form->ImgScan->Mapping().BitmapToControl(QPointF(x, y)).toPoint();
  };
  // One pixel beside point 2 at (80, 150) in both directions: a point is caught when the pointer
  // is near it, and its row in the table gets marked.
  QTest::mouseMove(vp, at(81, 151));
  EXPECT_EQ(form->SelectedPoint, 2);
  EXPECT_TRUE(form->NTPointsRaw->Data->CellState(1, 2) & csMarkB);
  QTest::mousePress(vp, Qt::LeftButton, {}, at(81, 151));
  // The drag event is built by hand because a move must report the left button as held. NoButton
  // says that no button changed with this event, LeftButton that it is still down; without the
  // latter the move would count as hovering.
  QMouseEvent drag(QEvent::MouseMove, at(85, 170), vp->mapToGlobal(at(85, 170)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &drag);
  QTest::mouseRelease(vp, Qt::LeftButton, {}, at(85, 170));
  // The point takes the release position itself. The one-pixel offset at which it was grabbed
  // isn't kept, or x would be 84.
  EXPECT_EQ(form->Points.Point(2).x, 85);
  EXPECT_EQ(form->Points.Point(2).y, 170);
  form->SButDel->click();
  ClickPixel(form, 120, 100);  // the first point of segment 2
  EXPECT_EQ(form->Points.NumPoints(), 4);
  // Segment 2 loses its first point but lives on with the one at x = 140.
  EXPECT_EQ(form->Points.SegmentCounts(), (std::vector<int>{3, 1}));
  form->SButInsert->click();
  // Next to the last point at (140, 100). The new point becomes number 4, ahead of its neighbour,
  // which moves to number 5.
  ClickPixel(form, 139, 101);
  EXPECT_EQ(form->Points.NumPoints(), 5);
  EXPECT_EQ(form->Points.Point(4).x, 139);
  // Answer is the reply the windows' questions receive, so it must be set before the call that
  // asks.
  Answer = mbYes;
  form->SelectPoint(1);
  // The inserted point went before the last point, into segment 1.
  form->DeleteSegmentClick();
  // Segment 1 had grown to four points and goes as a whole. Had the inserted point joined segment
  // 2, two points would remain here.
  EXPECT_EQ(form->Points.SegmentCounts(), (std::vector<int>{1}));
  EXPECT_EQ(form->Points.Point(1).x, 140);
  // A cancelled question must leave the point alone; the same call with mbYes then removes it.
  Answer = mbCancel;
  form->ClearPointsClick();
  EXPECT_EQ(form->Points.NumPoints(), 1);
  Answer = mbYes;
  form->ClearPointsClick();
  EXPECT_EQ(form->Points.NumPoints(), 0);
  EXPECT_FALSE(form->BButTransfer->isEnabled());
}

TEST_F(DigitizerWindows, CalibrationThroughTheDialogAndLogAxisRefusal) {
  TFrmDigitize *form = OpenDigitizer();
  ASSERT_TRUE(form->LoadImageFile(ChartDir + QStringLiteral("palette.png")));
  form->SButCalibrate->click();
  // Calibration mode locks the transfer and unlocks the log axis boxes; leaving it at the end of
  // the test turns the log box off again.
  EXPECT_TRUE(form->CalibrationMode());
  EXPECT_FALSE(form->BButTransfer->isEnabled());
  EXPECT_TRUE(form->CBoxLogX->isEnabled());
  // Pixel x, pixel y, true x, true y of three corners. Each axis gets two different true values,
  // the least that fixes a straight line.
  const double ticks[3][4] = {{40, 210, 0, 0}, {300, 210, 10, 0}, {40, 20, 0, 100}};
  for (const auto &t : ticks) {
    auto *dialog = qobject_cast<TFrm2NumIn *>(GlobalForm(QStringLiteral("TFrm2NumIn")));
    ASSERT_NE(dialog, nullptr);
    // The click opens a modal dialog and doesn't return until that closes, so the answer has to
    // come from a timer that fires inside the dialog's own event loop. The timer ends with each
    // pass of the loop, before the next point's values are used.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [dialog, t] {
      // The timer repeats every 5 ms and does nothing until the dialog has appeared; accepting a
      // hidden dialog would leave the real one waiting for ever.
      if (!dialog->isVisible()) return;
      dialog->NIO1->SetValue(t[2]);
      dialog->NIO2->SetValue(t[3]);
      dialog->accept();
    });
    answer.start(5);
    ClickPixel(form, t[0], t[1]);
  }
  EXPECT_EQ(form->Calib.NCalPoints, 3);
  EXPECT_EQ(form->NLabNp->text(), QStringLiteral("3"));
  EXPECT_EQ(form->LblQualX->text(), QStringLiteral("r2(x)=1.00000"));
  EXPECT_EQ(form->LblQualY->palette().color(QPalette::WindowText), QColor(Qt::black));
  // Row 115 lies halfway between 210 and 20: (210 - 115) / 190 * 100 = 50.
  EXPECT_NEAR(form->Calib.CalibratedY(170, 115), 50, 1e-9);
  Screenshot(form, QStringLiteral("digitizer_calibration"));
  QTimer edit;
  QObject::connect(&edit, &QTimer::timeout, [] {
    auto *dialog = qobject_cast<TFrmEditCalPoint *>(QApplication::activeModalWidget());
    if (!dialog) return;
    // The true x values are 0, 10 and 0, so the limit is 10 + 10 = 20, and the value entered below
    // sits exactly on it.
    EXPECT_EQ(dialog->NIOTrueValX->RangeHigh(), 20);  // max + |max - min| of the true x
    EXPECT_GE(dialog->width(), TitleBarWidth(*dialog, dialog->windowTitle()));
    dialog->NIOTrueValX->SetValue(20);
    dialog->BButAccept->click();
  });
  edit.start(5);
  form->EditCalPoint(2);
  edit.stop();
  // Rows counts from 0, whereas EditCalPoint() and the table count from 1: point 2 is Rows[1] and
  // table row 2.
  EXPECT_EQ(form->Calib.Rows[1].tx, 20);
  EXPECT_NEAR(form->Calib.CalibratedX(300, 100), 20, 1e-9);
  EXPECT_EQ(form->NTCalPoints->Data->Elem(3, 2), 20);
  // A logarithm of 0 doesn't exist, so the box springs back, a message appears and LogX stays
  // false.
  form->CBoxLogX->click();  // a true x is 0
  EXPECT_FALSE(form->CBoxLogX->isChecked());
  ASSERT_FALSE(Shown.isEmpty());
  EXPECT_FALSE(form->Calib.LogX);
  // Rotation swaps the bitmap's sides, from 320 x 240 to 240 x 320, while the calibration points
  // keep their pixel positions.
  form->ImgScan->Rotate90(true);
  EXPECT_EQ(form->ImgScan->Bitmap().size(), QSize(240, 320));
  EXPECT_EQ(form->Calib.Rows[1].px, 300);
  form->SButCalibrate->click();
  EXPECT_FALSE(form->CBoxLogX->isEnabled());
  EXPECT_TRUE(form->SButLoadImage->isEnabled());
}

TEST_F(DigitizerWindows, WheelZoomStaysWithinItsLimits) {
  TFrmDigitize *form = OpenDigitizer();
  ASSERT_TRUE(form->LoadImageFile(ChartDir + QStringLiteral("palette.png")));
  form->SetZoomPosition(1000);
  // 120 is one notch of a mouse wheel in Qt's units. At 1000 % a notch up and at 10 % a notch down
  // must leave the zoom where it is.
  form->ImgScanWheel(120);
  EXPECT_EQ(form->SBarScale->value(), 1000);
  form->SetZoomPosition(10);
  form->ImgScanWheel(-120);
  EXPECT_EQ(form->SBarScale->value(), 10);
  form->SBScale11->click();
  EXPECT_EQ(form->SBarScale->value(), 100);
}

TEST_F(DigitizerWindows, TransferAndReportOfTwoSegments) {
  TFrmDigitize *form = OpenDigitizer();
  ASSERT_TRUE(form->LoadImageFile(ChartDir + QStringLiteral("palette.png")));
  Calibrate(form);
  TwoSegments(form);
  form->CBoxLabelSegs->setChecked(true);
  form->SButNewLine->click();
  ClickPixel(form, 200, 60);
  form->SetZoomPosition(150);
  Screenshot(form, QStringLiteral("digitizer_segments"));
  // The argument is a point number, not a segment number: point 6 is the lone point of the third
  // segment, which was there for the screenshot, so two segments go into the transfer.
  form->Points.DeleteSegment(6);
  // The mixed-case name checks that the window title keeps the spelling of the path.
  CurrentDataFile = WorkDir + QStringLiteral("Mixed Case/Curves.IDT");
  form->TransferClick();
  EXPECT_EQ(FFrm->windowTitle(), QStringLiteral("Varelo - ") + CurrentDataFile);
  TDataTable &data = CurrentDataTable();
  // Four columns for each of the two segments, and as many rows as the longer one has points.
  ASSERT_EQ(data.NrOfColumns(), 8);
  ASSERT_EQ(data.NrOfRows(), 3);
  // Column 5 belongs to the second segment, which has two points, so its third row is padded with
  // an empty cell.
  EXPECT_TRUE(data.IsEmpty(5, 3));
  // Column 3 holds the calibrated x: pixel 60 is 20 of the 260 pixels right of the origin.
  EXPECT_NEAR(data.Elem(3, 1), 20.0 / 260 * 10, 1e-9);
  EXPECT_TRUE(data.Comment().contains(QStringLiteral("palette.png")));
  form->ShowProtocolClick();
}

TEST_F(DigitizerWindows, DigFilesStoreAndLoadAndBadFilesChangeNothing) {
  TFrmDigitize *form = OpenDigitizer();
  ASSERT_TRUE(form->LoadImageFile(ChartDir + QStringLiteral("palette.png")));
  Calibrate(form);
  TwoSegments(form);
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("chart.dig"));
  // The extension given is replaced: "chart.txt" is stored as "chart.dig".
  ASSERT_TRUE(form->StoreDigFile(dir.filePath(QStringLiteral("chart.txt"))));
  ASSERT_TRUE(QFile::exists(name));
  // The file exists by now, so storing asks first, and a No makes the call return false.
  Answer = mbNo;
  EXPECT_FALSE(form->StoreDigFile(name));
  Answer = mbYes;
  // Points and calibration are wiped first, so what the checks find after loading can have come
  // only from the file.
  form->ClearPoints();
  form->ResetCalibration();
  ASSERT_TRUE(form->LoadDigFile(name));
  EXPECT_EQ(form->Points.SegmentCounts(), (std::vector<int>{3, 2}));
  EXPECT_EQ(form->Calib.NCalPoints, 4);
  EXPECT_NEAR(form->Calib.CalibratedX(300, 0), 10, 1e-9);
  // A file whose image is gone, and a damaged file: nothing changes.
  TDigiDocument doc;
  doc.ImgFName = dir.filePath(QStringLiteral("gone.png"));
  QString error;
  ASSERT_TRUE(WriteDigiFile(dir.filePath(QStringLiteral("gone.dig")), doc, error));
  Shown.clear();
  EXPECT_FALSE(form->LoadDigFile(dir.filePath(QStringLiteral("gone.dig"))));
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].contains(QStringLiteral("gone.png")));
  QFile bad(dir.filePath(QStringLiteral("bad.dig")));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // The header announces two data lines but just one follows.
  bad.write("<Varelo Digitizer>\n/DATA=2\n1 2\n");
  bad.close();
  EXPECT_FALSE(form->LoadDigFile(bad.fileName()));
  // The five points and the image name outlive both refused files, so a file must be checked in
  // full before it replaces anything in the form.
  EXPECT_EQ(form->Points.NumPoints(), 5);
  EXPECT_EQ(form->ImgFName, ChartDir + QStringLiteral("palette.png"));
}

TEST_F(DigitizerWindows, DesignerAddsPointsAndReplacesTheMatrix) {
  TFrm2DDesigner *form = OpenDesigner();
  ASSERT_NE(form, nullptr);
  form->NIOClassNum->SetValue(2);
  TDEridi *chart = form->RCData;
  const QPoint c = chart->rect().center();
  // The clicks run from left to right, 60 pixels apart, and the rows keep that order, which the
  // comparison of rows 1 and 3 at the end relies on.
  for (int dx : {-60, 0, 60}) QTest::mouseClick(chart, Qt::LeftButton, {}, c + QPoint(dx, dx / 2));
  EXPECT_EQ(form->DataCount, 3);
  EXPECT_EQ(form->NLabDataCount->text(), QStringLiteral("3"));
  EXPECT_TRUE(form->BButTransfer->isEnabled());
  // Mode 0 replaces the current matrix, leaving two columns, whereas mode 2 in the next test
  // appends to it.
  form->SetWriteMode(0);
  Answer = mbYes;
  form->TransferClick();
  TDataTable &data = CurrentDataTable();
  ASSERT_EQ(data.NrOfColumns(), 2);
  ASSERT_EQ(data.NrOfRows(), 3);
  EXPECT_EQ(data.ColName(2), QStringLiteral("DDC-2"));
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(data.RowName(r), QStringLiteral("R-%1").arg(r));
    // The class number chosen for the points becomes the row attribute.
    EXPECT_EQ(data.RowAttrib(r), 2);
  }
  EXPECT_LT(data.Elem(1, 1), data.Elem(1, 3));
  EXPECT_TRUE(CurrentDataComment.contains(QStringLiteral("2D data designer")));
}

TEST_F(DigitizerWindows, DesignerDeletesToEmptyAndAppendsToThreeByEight) {
  TFrm2DDesigner *form = OpenDesigner();
  TDEridi *chart = form->RCData;
  const QPoint c = chart->rect().center();
  QTest::mouseClick(chart, Qt::LeftButton, {}, c);
  form->SButDelData->click();
  EXPECT_TRUE(form->NLabClass->isVisibleTo(form));
  QTest::mouseMove(chart, c + QPoint(3, 3));
  // The pointer is three pixels off, yet finds the point; items count from 0, so 0 is the first
  // and not "none".
  EXPECT_EQ(form->LastItemCrossH, 0);
  QTest::mouseClick(chart, Qt::LeftButton, {}, c + QPoint(3, 3));
  // Deleting the last point puts the form back into adding mode, since there is nothing left to
  // delete or transfer.
  EXPECT_EQ(form->DataCount, 0);
  EXPECT_TRUE(form->SButAddData->isChecked());
  EXPECT_FALSE(form->SButDelData->isEnabled());
  EXPECT_FALSE(form->BButTransfer->isEnabled());
  // One count below and one above the table's 8 rows, so that once the new columns and once the
  // old ones need filling up.
  for (int n : {5, 12}) {
    SCOPED_TRACE(n);
    CurrentDataTable().Resize(3, 8);
    Answer = mbYes;
    form->ClearAllClick();
    for (int i = 0; i < n; ++i)
      QTest::mouseClick(chart, Qt::LeftButton, {}, c + QPoint(4 * i - 20, 0));
    form->SetWriteMode(2);
    form->TransferClick();
    TDataTable &data = CurrentDataTable();
    // The 3 old columns plus x and y.
    EXPECT_EQ(data.NrOfColumns(), 5);
    EXPECT_EQ(data.NrOfRows(), std::max(8, n));
    EXPECT_EQ(data.IsEmpty(4, 8), n < 8);
    // With 12 points the old columns are padded with empty cells down to row 12. With 5 the table
    // ends at row 8, and a cell outside it doesn't count as empty.
    EXPECT_EQ(data.IsEmpty(1, 12), n == 12);
  }
}

TEST_F(DigitizerWindows, DesignerZoomsOutRecoloursAndShowsThreeClasses) {
  TFrm2DDesigner *form = OpenDesigner();
  form->ZoomOutX2Click();
  // The limits fit a range of -1 to 1 that doubles with each call: -2 after the first, 4 after the
  // second.
  EXPECT_EQ(form->RCData->Scale1X()->RangeLow(), -2);
  form->ZoomOutX2Click();
  EXPECT_EQ(form->RCData->Scale1Y()->RangeHigh(), 4);
  form->SBZoomWind->click();
  EXPECT_EQ(form->RCData->MouseAction(), maZoomWindPos);
  // Clicking the add button ends the zoom window mode; otherwise the clicks below would draw zoom
  // windows instead of adding points.
  form->SButAddData->click();
  TDEridi *chart = form->RCData;
  const QPoint c = chart->rect().center();
  // Each class is a block of 4 by 2 points, shifted 120 pixels right and 40 down from the one
  // before, which gives 3 * 8 = 24 points.
  for (int cls = 0; cls < 3; ++cls) {
    form->NIOClassNum->SetValue(cls + 1);
    for (int i = 0; i < 8; ++i)
      QTest::mouseClick(chart, Qt::LeftButton, {},
                        c + QPoint(-150 + 120 * cls + 9 * (i % 4), -60 + 40 * cls + 13 * (i / 4)));
  }
  form->Zoom11Click();
  EXPECT_EQ(form->DesignedPoints().size(), 24u);
  Screenshot(form, QStringLiteral("designer_three_classes"));
  const TColor old = ClassColors[2];
  ClassColors[2] = 0x123456;
  form->BroadcastReceived(bcColors, 0);
  // Items count from 0, so items 0 to 7 are class 1 and item 8 is the first of class 2.
  EXPECT_EQ(form->RCData->GetChartItem(8).Color, TColor(0x123456));
  // ClassColors is shared by the whole program. The check above is an EXPECT and not an ASSERT, so
  // this line runs even when it fails.
  ClassColors[2] = old;
}

}  // namespace
