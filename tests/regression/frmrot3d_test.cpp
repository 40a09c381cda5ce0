// The 3D rotation window opened from the main window on the wine data: the points it shows, the
// marked and incomplete rows, info mode, marking by a trace, removing the marks, the axes beyond
// the data set, the auto rotation's angles, the symbol's limits, and a class-coloured screenshot.
#include "regression/frmrot3d.h"

#include "charts/rot3d.h"
#include "charts/rot3dcontrol.h"
#include "datatable/datatable.h"
#include "modelwindowworld.h"
#include "regression/frmmodelwindow.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/windowregistry.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

namespace {

class Rot3DWindow : public ModelWindowWorld {
 protected:
  void TearDown() override {
    delete GlobalForm(QStringLiteral("TFrmRot3D"));
    ModelWindowWorld::TearDown();
  }
  TFrmRot3D *Open() {
    FFrm->MenuItem(QStringLiteral("SButRot3D1"))->trigger();
    auto *w = qobject_cast<TFrmRot3D *>(GlobalForm(QStringLiteral("TFrmRot3D")));
    if (w) Deliver();
    return w;
  }
  // The display item of a row, -1 when the row is not shown.
  static int ItemOfRow(const TFrmRot3D &w, int Row) {
    for (int i = 0; i < w.Display().NumItems(); ++i)
      if (w.Display().GetItemParams(i).tag == Row) return i;
    return -1;
  }
};

TEST_F(Rot3DWindow, ShowsTheFirstThreeColumnsOfItsCopy) {
  TDataTable &t = CurrentDataTable();
  t.SetCellState(2, 5, csNaN);    // row 5 incomplete
  t.SetCellState(9, 7, csMarkA);  // row 7 marked outside the shown columns
  t.SetCellState(3, 8, csMarkB);  // row 8 marked B in a shown column
  TFrmRot3D *w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->RotaData->NrOfRows(), 178);
  EXPECT_EQ(w->VarixList(), (QList<int>{1, 2, 3}));
  EXPECT_EQ(w->Display().NumItems(), 177);
  EXPECT_EQ(ItemOfRow(*w, 5), -1);
  const Tr3ChartItem plain = w->Display().GetItemParams(ItemOfRow(*w, 1));
  EXPECT_EQ(plain.marklw, 8);
  EXPECT_EQ(plain.color, ClassColors[size_t(t.RowAttrib(1))]);
  const Tr3ChartItem shadow = w->Display().GetItemParams(ItemOfRow(*w, 7));
  EXPECT_EQ(shadow.marklw, 25);
  EXPECT_EQ(shadow.color, TColor(MarkedDataColors[3]));
  EXPECT_EQ(w->Display().GetItemParams(ItemOfRow(*w, 8)).color, TColor(MarkedDataColors[1]));
  ASSERT_EQ(w->LBAxes->count(), 3);
  EXPECT_EQ(w->LBAxes->item(1)->text(), t.ColName(2));
  EXPECT_EQ(w->windowTitle(),
            TFrmModelWindow::Tr("3D Rotation of Data") + " - " + TFrmModelWindow::Tr("Rotation"));
  // Class colours off: the symbol colour.
  w->SetSymbolColor(0x00FF00);
  w->CBClassColors->click();
  EXPECT_EQ(w->Display().GetItemParams(ItemOfRow(*w, 1)).color, 0x00FF00u);
  // A column beyond the data set shows nothing.
  w->SetVarixList({1, 2, 40});
  w->ExtractData();
  EXPECT_EQ(w->Display().NumItems(), 0);
}

// With fewer than three columns there is nothing to rotate: the window says so and shows no
// cube; a data set with three columns brings the display back.
TEST_F(Rot3DWindow, FewerThanThreeColumnsAreSaidAndShowNothing) {
  TDataTable &t = CurrentDataTable();
  t.SetNrOfColumns(2);
  TFrmRot3D *w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Display().NumItems(), 0);
  EXPECT_FALSE(w->Rot3D1->isVisible());
  EXPECT_TRUE(w->LblTooFewColumns->isVisible());
  EXPECT_EQ(w->LblTooFewColumns->text(), TFrmModelWindow::Tr("MSG_ROT3D_TOOFEWCOLUMNS"));
  EXPECT_EQ(w->LBAxes->count(), 0);
  t.SetNrOfColumns(3);
  for (int r = 1; r <= t.NrOfRows(); ++r) {
    t.SetElem(3, r, r);
    t.SetCellState(3, r, 0);
  }
  w->CloneDataSet();
  w->ExtractData();
  EXPECT_TRUE(w->Rot3D1->isVisible());
  EXPECT_FALSE(w->LblTooFewColumns->isVisible());
  EXPECT_GT(w->Display().NumItems(), 0);
}

// A data set cut to two columns under an open window: no picture of the empty cube can be copied
// or saved, and the cube keeps no names of the columns it showed before.
TEST_F(Rot3DWindow, WithoutACubeNoPictureIsOfferedAndNoOldNameStays) {
  TFrmRot3D *w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->Display().AxNameX(), CurrentDataTable().ColName(1));
  CurrentDataTable().SetNrOfColumns(2);
  w->BroadcastReceived(0xFFFF, 0);
  EXPECT_TRUE(w->LblTooFewColumns->isVisible());
  for (QToolButton *b : {w->SBCopy, w->SBCopyWMF, w->SBSave})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_EQ(w->Display().NumItems(), 0);
  EXPECT_EQ(QStringList({w->Display().AxNameX(), w->Display().AxNameY(), w->Display().AxNameZ()}),
            QStringList({"X", "Y", "Z"}));
  CurrentDataTable().SetNrOfColumns(3);
  w->BroadcastReceived(0xFFFF, 0);
  for (QToolButton *b : {w->SBCopy, w->SBCopyWMF, w->SBSave})
    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_EQ(w->Display().AxNameZ(), CurrentDataTable().ColName(3));
}

TEST_F(Rot3DWindow, InfoModeHighlightsAndDescribesThePickedPoint) {
  TFrmRot3D *w = Open();
  ASSERT_NE(w, nullptr);
  w->SBInfo->click();
  EXPECT_EQ(w->Display().MouseAction(), maNone);
  w->PickPoint(w->Rot3D1->width() / 2, w->Rot3D1->height() / 2);
  ASSERT_GE(w->LastItemFound, 0);
  const Tr3ChartItem picked = w->Display().GetItemParams(w->LastItemFound);
  EXPECT_EQ(picked.color, 4557568u);
  EXPECT_EQ(picked.marklw, 50);
  EXPECT_FALSE(w->GBObjInfo->isHidden());
  EXPECT_EQ(w->LblObjName->text(), CurrentDataTable().RowName(picked.tag));
  EXPECT_TRUE(w->NLXCoord->text().endsWith(QString::number(picked.x, 'f', 2)));
  const int item = w->LastItemFound;
  w->ReleasePick();
  EXPECT_EQ(w->Display().GetItemParams(item).marklw, 8);
  EXPECT_TRUE(w->GBObjInfo->isHidden());
}

TEST_F(Rot3DWindow, ATraceMarksTheEncircledRowsAndRemovingClearsThem) {
  TFrmRot3D *w = Open();
  ASSERT_NE(w, nullptr);
  w->SBMark->click();  // the first click chooses mark B
  EXPECT_EQ(w->MarkMode, 1);
  ASSERT_EQ(w->Display().MouseAction(), maDrawMTrace);
  TRot3D &d = w->Display();
  const int W = w->Rot3D1->width() - 1, H = w->Rot3D1->height() - 1;
  d.MouseMove(1, 1, false, false);
  for (QPoint p : {QPoint(1, 1), QPoint(W, 1), QPoint(W, H), QPoint(1, H), QPoint(1, 2)})
    d.MouseMove(p.x(), p.y(), true, false);
  ASSERT_GE(d.NumMTracePoints(), 3);
  w->MarkTracedPoints();
  const TDataTable &t = CurrentDataTable();
  int marked = 0;
  for (int r = 1; r <= t.NrOfRows(); ++r) marked += (t.CellState(3, r) & 0xC0) == 0x80;
  EXPECT_EQ(marked, 178);
  EXPECT_EQ(t.CellState(4, 1) & 0xC0, 0);  // only the shown columns
  EXPECT_EQ(w->Display().GetItemParams(0).marklw, 25);
  EXPECT_EQ(d.NumMTracePoints(), 0);
  w->SBUnmark->click();
  EXPECT_FALSE(t.IfAnyCellHasCellState(0, 0, 0, 0, 0xC0));
  EXPECT_EQ(w->Display().GetItemParams(0).marklw, 8);
  w->SBMark->click();
  EXPECT_EQ(w->MarkMode, 0);
  EXPECT_EQ(w->SBMark->property("Picture").toString(), "VRMKDRDL");
}

TEST_F(Rot3DWindow, AutoRotationTurnsBySevenAndElevenTenthsPerTick) {
  TFrmRot3D *w = Open();
  ASSERT_NE(w, nullptr);
  w->Rotation = {};
  for (int i = 0; i < 10; ++i) w->AutoRotationTick();
  EXPECT_NEAR(w->Rotation.vax, 7.0, 1e-9);
  EXPECT_NEAR(w->Rotation.vay, 11.0, 1e-9);
  EXPECT_NEAR(w->Display().ViewAngleX(), 7.0, 1e-9);
  EXPECT_NEAR(w->Display().ViewAngleY(), 90.0, 1e-9);
  EXPECT_NEAR(w->Display().ViewAngleZ(), 11.0, 1e-9);
  w->RBRot3D->click();
  w->AutoRotationTick();
  EXPECT_NEAR(w->Display().ViewAngleY(), 12.1, 1e-9);
  EXPECT_NEAR(w->Display().ViewAngleZ(), 90.0, 1e-9);
  w->SBAutoRot->click();
  EXPECT_TRUE(w->TmAutoRot->isActive());
  EXPECT_TRUE(w->Display().MouseRot3Axes());
  w->close();
  EXPECT_FALSE(w->SBAutoRot->isChecked());
}

TEST(AutoRotation, A3600StepWrapsToNoMotion) {
  TAutoRotation r;
  r.vax = 10;
  for (int i = 0; i < 3; ++i) {
    r.Tick(3600, -5);
    EXPECT_DOUBLE_EQ(r.vax, 10) << i;
  }
  EXPECT_DOUBLE_EQ(r.vay, -1.5);
}

TEST(Rot3DSymbol, StaysWithin0And51) {
  EXPECT_EQ(ClampRot3DSymbol(-3), 0);
  EXPECT_EQ(ClampRot3DSymbol(51), 51);
  EXPECT_EQ(ClampRot3DSymbol(60), 51);
}

TEST_F(Rot3DWindow, ClassColouredCloudScreenshot) {
  TFrmRot3D *w = Open();
  ASSERT_NE(w, nullptr);
  w->SetVarixList({1, 7, 10});
  w->ExtractData();
  Screenshot(*w, "rot3d_classes");
}

}  // namespace
