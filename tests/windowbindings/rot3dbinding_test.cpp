// The 3D rotation window driven by scripts on the wine data.
#include "windowscriptworld.h"

#include "charts/rot3d.h"
#include "datatable/datatable.h"
#include "regression/frmrot3d.h"
#include "shell/frmwindowframe.h"
#include "shell/windowregistry.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

namespace {

// Runs small Pascal scripts against the 3D rotation window and checks the effect from two sides:
// the lines the script printed and the state of the C++ widget. RunOnWindow wraps a body in the
// shared declarations and opens the window first; Window() then finds that same form for the
// assertions. The window outlives a script run, so a test can run a second script on it, and
// TearDown deletes it before the base fixture is dismantled.
class Rot3DBinding : public WindowScriptWorld {
 protected:
  // Runs Body after opening the window.
  void RunOnWindow(const QString &Body) {
    RunOk(QStringLiteral("var v: TIntArray; t: TDataTable; i: integer;\n"
                         "begin\n"
                         "  Rot3DGui(10, 10, 760, 620, true);\n") +
          Body + QStringLiteral("\nend."));
  }
  TFrmRot3D *Window() { return qobject_cast<TFrmRot3D *>(GlobalForm("TFrmRot3D")); }
  void TearDown() override {
    // After a test that closed the window itself this may get null, which qobject_cast passes on
    // and delete ignores.
    delete Window();
    WindowScriptWorld::TearDown();
  }
};

TEST_F(Rot3DBinding, VarListKeepsColumnsOfTheDataSetAndZeroesTheOthers) {
  RunOnWindow(
      "  FrmRot3D.VarList := [2, 5, 99];\n"
      "  v := FrmRot3D.VarList; couts(IntToStr(v[0]) + IntToStr(v[1]) + IntToStr(v[2]));\n"
      "  FrmRot3D.VarList := [4];\n"
      "  v := FrmRot3D.VarList; couts(IntToStr(v[0]) + IntToStr(v[1]) + IntToStr(v[2]));\n"
      "  FrmRot3D.VarList := [];\n"
      "  v := FrmRot3D.VarList; couts(IntToStr(v[0]) + IntToStr(v[1]) + IntToStr(v[2]));\n"
      "  FrmRot3D.VarList := [7, 10, 13, 1];\n"
      "  v := FrmRot3D.VarList; couts(IntToStr(Length(v)));");
  // mid(1) drops the first output line, which precedes what the body prints. Column 99 is not in
  // the data, so [2, 5, 99] reads back as 2, 5, 0. The shorter [4] replaces only the first entry,
  // giving 4, 5, 0, and the empty list changes nothing. Of four entries, the fourth is dropped.
  EXPECT_EQ(Out().mid(1), QStringList({"250", "450", "450", "3"}));
  EXPECT_EQ(Window()->Varix, (TVarix{7, 10, 13}));
  Screenshot(*OuterFrame(Window()), "rot3d");
}

TEST_F(Rot3DBinding, MouseActionPressesItsButtonAndReadsAsNone) {
  RunOnWindow(
      "  FrmRot3D.MouseAction := maZoom;\n"
      "  if FrmRot3D.MouseAction = maNone then couts('none');");
  EXPECT_EQ(Out().mid(1), QStringList({"none"}));
  EXPECT_TRUE(Window()->SBZoom->isChecked());
  RunOk("begin Rot3DGui(10, 10, 760, 620, true); FrmRot3D.MouseAction := maPanHoriz; end.");
  // maPanHoriz has left the buttons as they were, so Zoom is still pressed from the first script;
  // maPan below does press its own button.
  EXPECT_TRUE(Window()->SBZoom->isChecked());
  RunOk("begin Rot3DGui(10, 10, 760, 620, true); FrmRot3D.MouseAction := maPan; end.");
  EXPECT_TRUE(Window()->SBPan->isChecked());
}

TEST_F(Rot3DBinding, AutoRotateStartsAndStopsTheTimer) {
  RunOnWindow("  FrmRot3D.AutoRotate(true, false, 3, 5);");
  EXPECT_EQ(Out().mid(1), QStringList({"FrmRot3D.AutoRotate(TRUE,FALSE,3,5): 0"}));
  // This pointer is used again after the second script, so the test relies on Rot3DGui keeping the
  // existing window when called again.
  TFrmRot3D *w = Window();
  EXPECT_TRUE(w->TmAutoRot->isActive());
  EXPECT_TRUE(w->SBAutoRot->isChecked());
  EXPECT_TRUE(w->RBRot2D->isChecked());
  EXPECT_EQ(w->NumIOdx->value(), 3);
  EXPECT_EQ(w->NumIOdy->value(), 5);
  RunOnWindow("  FrmRot3D.AutoRotate(false, true, 1, 1);");
  // The second argument picks the rotation mode independently of starting or stopping: false
  // selected 2D above, true selects 3D here although the timer stops.
  EXPECT_FALSE(w->TmAutoRot->isActive());
  EXPECT_FALSE(w->SBAutoRot->isChecked());
  EXPECT_TRUE(w->RBRot3D->isChecked());
}

TEST_F(Rot3DBinding, TheViewMembersReachTheDisplay) {
  RunOnWindow(
      "  FrmRot3D.SetOrigin(13, 2.34, 2.37);\n"
      "  if not FrmRot3D.AutoOrigin then couts('fixed origin');\n"
      "  FrmRot3D.SetCenter(250, 280);\n"
      "  FrmRot3D.SetViewAngles(10, 20, 30);\n"
      "  FrmRot3D.Magnification := 10;\n"
      "  couts(FloatToStr(FrmRot3D.Magnification)); FrmRot3D.Magnification := 1.5;\n"
      "  FrmRot3D.SymbolIndex := 60; couts(IntToStr(FrmRot3D.SymbolIndex));\n"
      "  FrmRot3D.SymbolColor := clRed;\n"
      "  FrmRot3D.BoundBoxStyle := bbFaces; FrmRot3D.AxSize := 500;\n"
      "  FrmRot3D.AxesVisible := false; FrmRot3D.IsometricAxes := true;\n"
      "  FrmRot3D.UseClassColors := false;\n"
      "  FrmRot3D.ColorCubeFrame := clBlue;");
  ExpectGolden(QStringLiteral("rot3dview"));
  TFrmRot3D *w = Window();
  TRot3D &d = w->Display();
  EXPECT_EQ(d.CentX(), 250);
  EXPECT_EQ(d.CentY(), 280);
  EXPECT_EQ(d.BoundBoxStyle(), bbFaces);
  EXPECT_EQ(d.AxSize(), 500);
  // Colours hold red in the lowest byte, so clBlue is 0xFF0000 and clRed is 0x0000FF.
  EXPECT_EQ(d.ColorCubeFrame(), 0xFF0000u);
  EXPECT_EQ(w->SymbolColor(), 0x0000FFu);
  EXPECT_FALSE(w->CBAxesVisible->isChecked());
  EXPECT_TRUE(w->CBIsometric->isChecked());
  EXPECT_FALSE(w->CBClassColors->isChecked());
  EXPECT_FALSE(w->UseClassColors);
  Screenshot(*OuterFrame(w), "rot3d_view");
}

TEST_F(Rot3DBinding, ATableWrittenToRotaDataIsCopied) {
  RunOnWindow(
      "  t := TDataTable.Create(nil); t.Resize(3, 10);\n"
      "  for i := 1 to 10 do begin t.Elem[1, i] := i; t.Elem[2, i] := i * i; t.Elem[3, i] := 1; "
      "end;\n"
      "  FrmRot3D.RotaData := t; t.Free;\n"
      "  couts(IntToStr(FrmRot3D.RotaData.NrOfRows));\n"
      "  FrmRot3D.VarList := [1, 2, 3];");
  // The script frees t before reading RotaData, so the ten rows can only come from the window's
  // own table. Elem takes column, then row: column 2 holds squares, hence 4 * 4 = 16.
  EXPECT_EQ(Out().last(), "10");
  EXPECT_EQ(Window()->RotaData->NrOfRows(), 10);
  EXPECT_DOUBLE_EQ(Window()->RotaData->Elem(2, 4), 16);
}

TEST_F(Rot3DBinding, TheTableOfAClosedWindowIsAScriptError) {
  // TestHook runs this in the middle of the script, after t has been taken from the window, so the
  // next use of t meets a table whose window is gone.
  Hook = [this] { CloseAndFree(Window()); };
  EXPECT_EQ(Run("var t: TDataTable;\n"
                "begin\n"
                "  Rot3DGui(10, 10, 760, 620, true); t := FrmRot3D.RotaData; TestHook;\n"
                "  couts(IntToStr(t.NrOfRows));\n"
                "end."),
            -1);
  EXPECT_TRUE(Output.Text().contains("Invalid object reference")) << Output.Text().toStdString();
}

TEST_F(Rot3DBinding, AScriptUsingAttributeDisplayModeIsRefusedAtLoad) {
  EXPECT_NE(Run("begin Rot3DGui(10, 10, 760, 620, true); couts('ran'); "
                "FrmRot3D.AttributeDisplayMode := 1; end."),
            0);
  // The couts call stands before the refused property, so its missing output shows that no
  // statement was executed.
  EXPECT_FALSE(Out().contains("ran"));
  EXPECT_TRUE((Compiler.Text() + Output.Text()).contains("Cannot import"))
      << Compiler.Text().toStdString() << Output.Text().toStdString();
}

}  // namespace
