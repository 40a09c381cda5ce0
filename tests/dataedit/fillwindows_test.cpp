// The windows that generate, impute, dichotomize and extend data, offscreen on wine.asc and
// opened through the main window's commands; a screenshot of each.
#include "charts/deridi.h"
#include "controls/numio2.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "dataedit/dichotomize.h"
#include "dataedit/frmcreateindivars.h"
#include "dataedit/frmcrossterms.h"
#include "dataedit/frmdataimputation.h"
#include "dataedit/frmdichotomize.h"
#include "dataedit/frmrandgen.h"
#include "dataedit/frmrasterizer.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/random.h"
#include "foundation/registryhelpers.h"
#include "foundation/widgets/univsavedialog.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmwindowframe.h"
#include "shell/windowregistry.h"
#include "statistics/randgen.h"
#include "windowworld.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

namespace {

// Adds nothing to the base; it gives these tests a suite name of their own.
class FillWindows : public WindowWorld {};

// The parameter inputs step with their spin buttons: 0.1 for the real parameters, 1 for the
// degrees of freedom.
TEST_F(FillWindows, RandomParametersStepWithTheirSpinButtons) {
  LoadSample();
  auto *form = Open<TFrmRandGen>("MenGenRandNums", "TFrmRandGen");
  ASSERT_NE(form, nullptr);
  struct TStep {
    int Type;
    bool Second;
    double Before, After;
  };
  // Distribution, whether the second parameter is meant, the value set first and the value
  // expected after one click upwards.
  const TStep steps[] = {{rdNormal, false, 0, 0.1},
                         {rdNormal, true, 0.1, 0.2},
                         {rdStudentT, false, 1, 2},
                         {rdWeibull, true, 1, 1.1}};
  for (const TStep &s : steps) {
    SCOPED_TRACE(s.Type * 10 + s.Second);
    // The distribution decides which parameter inputs are visible, so it has to be chosen before
    // an input is used.
    form->CBoxDistType->setCurrentIndex(s.Type);
    TNumIO2 *input = s.Second ? form->NIOPar2 : form->NIOPar1;
    ASSERT_TRUE(input->isVisible());
    EXPECT_TRUE(input->ButVisible());
    input->SetValue(s.Before);
    ClickSpinButton(input, true);
    EXPECT_NEAR(input->Value(), s.After, 1e-12);
  }
}

TEST_F(FillWindows, RandomGeneratorPresetsProfileAndGeneration) {
  LoadSample();
  auto *form = Open<TFrmRandGen>("MenGenRandNums", "TFrmRandGen");
  ASSERT_NE(form, nullptr);
  // The distribution chosen on opening takes no parameter and no profile, so the input is hidden
  // and the pivot bars are disabled.
  EXPECT_FALSE(form->NIOPar1->isVisible());
  EXPECT_FALSE(form->SBars[0]->isEnabled());
  form->CBoxDistType->setCurrentIndex(rdBimodal);
  EXPECT_TRUE(form->SBars[0]->isEnabled());
  EXPECT_EQ(form->SBars[0]->value(), -50);
  form->CBoxDistType->setCurrentIndex(rdChiSquare);
  EXPECT_TRUE(form->NIOPar1->isVisible());
  EXPECT_EQ(form->NIOPar1->Value(), 1);  // 0 raised to one degree of freedom
  Shown.clear();
  // Chi-square has no density below 0, so a range of -2 to -1 leaves nothing to draw from and must
  // be reported.
  form->NIORangeFrom->SetValue(-2);
  form->NIORangeTo->SetValue(-1);
  // The handler is called directly so that the borders just set are taken over.
  form->CBoxDistTypeChange();
  ASSERT_FALSE(Shown.isEmpty());
  EXPECT_TRUE(Shown.last().contains("no probability")) << Shown.last().toStdString();
  // Reversed borders are taken in order, and the status line says so while they stand, with
  // both numbers written alike whether typed or set.
  form->NIORangeFrom->SetText("10");
  form->NIORangeTo->SetValue(0.5);
  form->CBoxDistTypeChange();
  EXPECT_EQ(form->RandGen->LowBorder(), 0.5);
  EXPECT_EQ(form->RandGen->HighBorder(), 10);
  EXPECT_EQ(
      FFrm->StatusPanel(1)->text(),
      "The lower border lies above the upper border: the numbers are drawn from 0.5000 to 10.00.");
  form->NIORangeFrom->SetValue(0);
  form->NIORangeTo->SetValue(10);
  form->CBoxDistTypeChange();
  // The note goes as soon as the borders stand in order again.
  EXPECT_EQ(FFrm->StatusPanel(1)->text(), "");

  form->CBoxDistType->setCurrentIndex(rdUserDefined);
  const double lo = form->RandGen->LowBorder(), hi = form->RandGen->HighBorder();
  // PivotPoints counts from 0, so index 1 is pivot 2. A pivot's place is turned into an x value
  // between the borders, here 0 to 10.
  const double x2 = RandPivotX(form->PivotPoints[1], lo, hi);
  form->DragTo(x2 - 0.05, 0.3);  // pivot 2, the nearest, moved up
  EXPECT_NEAR(form->PivotPoints[1].Height, 0.3, 1e-12);
  EXPECT_TRUE(form->SButSavePivots->isEnabled());
  form->DragEnd();

  SetRandSeed(5);
  const double before = Data().Elem(1, 1);
  // Only columns 2 and 5 are to be filled; column 1, read beforehand, shows that the others aren't
  // touched.
  EXPECT_TRUE(form->GenerateInto({2, 5}));
  for (int r = 1; r <= Data().NrOfRows(); ++r) {
    ASSERT_GE(Data().Elem(2, r), 0);
    ASSERT_LE(Data().Elem(5, r), 10);
  }
  EXPECT_EQ(Data().Elem(1, 1), before);

  QTemporaryDir dir;
  const QString file = dir.filePath("profile.txt");
  form->SavePivots(file);
  // The extension is changed to ".piv", and the message names the file that was really written.
  EXPECT_TRUE(Shown.last().contains("profile.piv")) << Shown.last().toStdString();
  const TRandPivots saved = form->PivotPoints;
  // The profile is reset between saving and loading, so the height of pivot 2 can come back only
  // from the file.
  form->PivotPoints = DefaultRandPivots();
  form->LoadPivots(dir.filePath("profile.piv"));
  EXPECT_NEAR(form->PivotPoints[1].Height, saved[1].Height, 1e-12);
  // A missing file is reported and leaves the loaded profile as it was.
  form->LoadPivots(dir.filePath("missing.piv"));
  EXPECT_TRUE(Shown.last().contains("missing.piv")) << Shown.last().toStdString();
  EXPECT_NEAR(form->PivotPoints[1].Height, saved[1].Height, 1e-12);

  Size(form, 820, 500);
  Screenshot(form, "dataedit_random_generator");
  CloseFramedWindow(form);
  Deliver();
  // The profile goes to the registry when the window closes, so the value is read after the
  // closing has been delivered.
  EXPECT_TRUE(GetRegValue(HKEY_CURRENT_USER, MainRegKey, "RandGen").startsWith("[45/0.100],["));
}

TEST_F(FillWindows, ImputationWithUndoResetAndTheOneValueError) {
  LoadSample();
  // Rows 3, 7, 11, 15 and 19 are emptied: five single gaps, each with a value above and below it.
  for (int r = 3; r <= 20; r += 4) Data().SetCellState(1, r, csEmpty);
  // Column 3 loses all its values, so there is nothing to impute it from; it supplies the error.
  for (int r = 1; r <= Data().NrOfRows(); ++r) Data().SetCellState(3, r, csEmpty);
  auto *form = Open<TFrmDataImputation>("MenDataImputation", "TFrmDataImputation");
  ASSERT_NE(form, nullptr);
  TReportListView *list = form->RLVars;
  ASSERT_EQ(list->NrOfRows(), 14);
  EXPECT_TRUE(list->RowEnabled(1));
  // A variable without gaps can't be ticked, so "select all" takes just columns 1 and 3.
  EXPECT_FALSE(list->RowEnabled(2));
  EXPECT_EQ(list->GetElem(3, 3), "178 missing (100.0%)");
  form->SButSelectAll->click();
  ASSERT_TRUE(form->SButImpute->isEnabled());
  Shown.clear();
  form->RGImpuMeth[3]->setChecked(true);
  form->SButImpute->click();
  Deliver();
  // The failure of column 3 gives a single message and doesn't stop column 1 from being filled.
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].contains("fewer than two")) << Shown[0].toStdString();
  EXPECT_TRUE(Data().IsImputed(1, 3));
  // With single gaps, this method gives the mean of the two neighbours.
  EXPECT_NEAR(Data().Elem(1, 3), (Data().Elem(1, 2) + Data().Elem(1, 4)) / 2, 1e-12);
  // 5 of 178 rows are 2.8 %.
  EXPECT_EQ(list->GetElem(3, 1), "5 imputed (2.8%)");
  // The undo works once: the cells are empty again and the button turns itself off.
  form->SButOops->click();
  EXPECT_TRUE(Data().IsEmpty(1, 3));
  EXPECT_FALSE(form->SButOops->isEnabled());
  form->SButSelectAll->click();
  form->SButImpute->click();
  Answer = mbYes;
  // Unlike the undo, this empties the cells flagged as imputed, and it asks first, so Answer is
  // set before the click.
  form->SButEmptyImp->click();
  EXPECT_TRUE(Data().IsEmpty(1, 7));
  form->RButRowwise->click();
  // Row by row, the list shows the 178 rows instead of the 14 variables, and the names of the
  // methods follow the direction.
  EXPECT_EQ(list->NrOfRows(), 178);
  EXPECT_EQ(form->RGImpuMeth[1]->text(), "Propagate Right");
  Size(form, 640, 420);
  Screenshot(form, "dataedit_imputation");
}

// The tick boxes of the variables are set from the keyboard: in the list, the first Space or
// cursor key reaches the first row, Space ticks the row reached; the keys pass over a variable
// without empty cells.
TEST_F(FillWindows, ImputationVariablesAreTickedFromTheKeyboard) {
  LoadSample();
  // Variables 1 and 3 get a gap and can be ticked; variable 2 in between has none, so the cursor
  // keys must jump over it.
  Data().SetCellState(1, 3, csEmpty);
  Data().SetCellState(3, 5, csEmpty);
  auto *form = Open<TFrmDataImputation>("MenDataImputation", "TFrmDataImputation");
  ASSERT_NE(form, nullptr);
  TReportListView *list = form->RLVars;
  const int ColData = 3;  // the tick boxes
  // Keyboard focus needs an active window, and offscreen nothing activates the form by itself.
  QApplication::setActiveWindow(form->window());
  list->setFocus();
  ASSERT_FALSE(form->SButImpute->isEnabled());
  QTest::keyClick(list, Qt::Key_Space, {}, 150);
  EXPECT_EQ(list->GetSelectedRows(), TIntArray({1}));
  // The first Space only moves to row 1. Had it ticked the box as well, the second Space would
  // clear it again.
  EXPECT_FALSE(list->ElemChecked(ColData, 1)) << "no row chosen yet";
  QTest::keyClick(list, Qt::Key_Space, {}, 150);
  EXPECT_TRUE(list->ElemChecked(ColData, 1));
  EXPECT_TRUE(form->SButImpute->isEnabled());
  QTest::keyClick(list, Qt::Key_Down, {}, 150);
  EXPECT_EQ(list->GetSelectedRows(), TIntArray({3})) << "the second has no empty cell";
  QTest::keyClick(list, Qt::Key_Space, {}, 150);
  EXPECT_FALSE(list->ElemChecked(ColData, 2));
  EXPECT_TRUE(list->ElemChecked(ColData, 3));
  // This Space takes the tick off variable 3 and the one below off variable 1; with no tick left,
  // imputing is disabled.
  QTest::keyClick(list, Qt::Key_Space, {}, 150);
  QTest::keyClick(list, Qt::Key_Up, {}, 150);
  EXPECT_EQ(list->GetSelectedRows(), TIntArray({1}));
  QTest::keyClick(list, Qt::Key_Space, {}, 150);
  EXPECT_FALSE(form->SButImpute->isEnabled());
}

TEST_F(FillWindows, RasterWritesTheFactorialGrid) {
  LoadSample();
  auto *form = Open<TFrmRasterizer>("MenCreateaRegularRaster", "TFrmRasterizer");
  ASSERT_NE(form, nullptr);
  Shown.clear();
  form->CreateRasterFile(QString());
  ASSERT_EQ(Shown.size(), 1);  // the "(undefined)" row
  form->SetVariables({1, 2, 5});
  // Each variable starts with 3 steps, and the raster holds every combination: 3 * 3 * 3 = 27
  // rows.
  EXPECT_EQ(form->LblMatSize->text(), "3 x 27");
  form->NTVars->SetElem(3, 2, 1);
  // The cell does hold a number, so the refusal below is about the count: one step can't span a
  // range from lower to upper limit.
  ASSERT_TRUE(form->NTVars->Data->IsNumber(3, 2));
  QTemporaryDir dir;
  Shown.clear();
  EXPECT_FALSE(form->CreateRasterFile(dir.filePath("r.asc")));
  ASSERT_EQ(Shown.size(), 1);
  form->NTVars->SetElem(3, 2, 2);
  // 3 * 2 * 3 = 18.
  EXPECT_EQ(form->LblMatSize->text(), "3 x 18");
  // The proposed name keeps the spelling of the data file's.
  CurrentDataFile = dir.filePath("Wine Sample.asc");
  QString proposed;
  // The hook stands in for running the dialog: it notes the proposed name and rejects, so no file
  // is written and nothing waits for a user.
  SetSaveDialogExecHook([&](QFileDialog &d) {
    proposed = d.selectedFiles().value(0);
    return int(QDialog::Rejected);
  });
  form->SButCreateClick();
  // The hook holds a reference to the local "proposed", so it must be gone before the test ends.
  SetSaveDialogExecHook({});
  EXPECT_TRUE(proposed.endsWith("/varraster_Wine Sample.asc")) << proposed.toStdString();
  ASSERT_TRUE(form->CreateRasterFile(dir.filePath("r.asc")));
  TDataTable back;
  ASSERT_EQ(back.ImportASC(dir.filePath("r.asc")), 0);
  EXPECT_EQ(back.NrOfRows(), 18);
  // Column 3 of the file is the third variable chosen, which is column 5 of the data.
  EXPECT_EQ(back.ColName(3), "Magnesium");
  // The first row starts at the lower limit of variable 1.
  EXPECT_EQ(back.Elem(1, 1), form->NTVars->GetElem(1, 1));
  Size(form, 560, 320);
  Screenshot(form, "dataedit_raster_generator");
}

// What a cell of the raster table shows is what the file is made with, or the cell is refused:
// a step count of 2.5 shows 3 and makes 3 steps; "abc" stays in the editor with the reason.
TEST_F(FillWindows, RasterUsesWhatItsCellsShow) {
  LoadSample();
  auto *form = Open<TFrmRasterizer>("MenCreateaRegularRaster", "TFrmRasterizer");
  ASSERT_NE(form, nullptr);
  form->SetVariables({1});
  TNTabEd *grid = form->NTVars;
  // Columns are data columns, and the row is the first one. An ASSERT in a lambda leaves only the
  // lambda, so the test itself goes on after a failure here.
  const auto typeInto = [&](int col, const QString &text) {
    // CellRect() counts the header cells too, so the offsets are added to the data position.
    const QRect cell = grid->CellRect(col + grid->ColOffset(), 1 + grid->RowOffset());
    // Two separate clicks on the cell bring up its editor.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center(), 20);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center(), 20);
    ASSERT_NE(grid->InplaceEditor(), nullptr);
    // Selects the old text, so that the typed text replaces it instead of being added.
    QTest::keyClick(grid->InplaceEditor(), Qt::Key_A, Qt::ControlModifier, 20);
    QTest::keyClicks(grid->InplaceEditor(), text, {}, 20);
    QTest::keyClick(grid->InplaceEditor(), Qt::Key_Return);
  };
  typeInto(3, "2.5");
  EXPECT_EQ(grid->InplaceEditor(), nullptr);
  EXPECT_EQ(form->LblMatSize->text(), "1 x 3");
  // Kept to show that the refused entry changes nothing, and used again as the last value of the
  // raster.
  const double upper = grid->GetElem(2, 1);
  typeInto(2, "abc");
  auto *editor = qobject_cast<QLineEdit *>(grid->InplaceEditor());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "abc");
  EXPECT_EQ(QToolTip::text(), Translator->Translate("MSG_CELL_NOT_A_NUMBER", {"abc"}));
  EXPECT_EQ(grid->GetElem(2, 1), upper);
  // The refused text is dropped before the file is made; the editor would otherwise stay open.
  QTest::keyClick(editor, Qt::Key_Escape);
  QTemporaryDir dir;
  ASSERT_TRUE(form->CreateRasterFile(dir.filePath("r.asc")));
  TDataTable back;
  ASSERT_EQ(back.ImportASC(dir.filePath("r.asc")), 0);
  EXPECT_EQ(back.NrOfRows(), 3);
  // Both limits belong to the raster, so the last of the three steps is the upper limit itself.
  EXPECT_DOUBLE_EQ(back.Elem(1, 3), upper);
}

TEST_F(FillWindows, DichotomizationUndoAndThePartialMessage) {
  LoadSample();
  TDataTable before;
  // A copy of the loaded data, against which the undo is compared.
  before.Clone(&Data());
  auto *form = Open<TFrmDichotomize>("MenDichotomisation", "TFrmDichotomize");
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->RBData[ddMarked]->isEnabled());
  EXPECT_EQ(form->EdColName->text(), " Alcohol");
  form->SButDoDicho->click();
  Deliver();
  EXPECT_EQ(Data().Elem(1, 1), 1);  // 14.23 above the median
  form->RBData[ddAllColwise]->setChecked(true);
  Shown.clear();
  form->SButDoDicho->click();
  Deliver();
  // "Cultivar" can't be dichotomized; it is named in one message while the other columns are
  // processed.
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].contains("\"Cultivar\"")) << Shown[0].toStdString();
  form->SButOops->click();
  Deliver();
  // A single undo goes back past both runs: column 1, already changed by the first, has its loaded
  // value again.
  for (int c = 1; c <= 14; ++c) ASSERT_EQ(Data().Elem(c, 9), before.Elem(c, 9));
  form->RBData[ddColumn]->setChecked(true);
  // Chosen alone, the column is refused outright, with its scale of measurement as the reason.
  form->NIOCol->SetValue(14);
  Shown.clear();
  form->SButDoDicho->click();
  Deliver();
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].contains("scale of measurement")) << Shown[0].toStdString();
  Size(form, 520, 460);
  Screenshot(form, "dataedit_dichotomize");
}

TEST_F(FillWindows, IndicatorVariablesAndTheirUndo) {
  LoadSample();
  auto *form = Open<TFrmCreateIndiVars>("MenCreateIndicatorVars", "TFrmCreateIndiVars");
  ASSERT_NE(form, nullptr);
  TReportListView *list = form->RLVars;
  ASSERT_EQ(list->NrOfRows(), 15);
  EXPECT_EQ(list->GetElem(4, 2), "(non-categorial variable)");
  // The number of categories, and so of indicator columns the variable will give.
  EXPECT_EQ(list->GetElem(4, 15), "3");
  Size(form, 480, 400);
  Screenshot(form, "dataedit_indicator_variables");
  list->SetElemChecked(3, 15, true);
  // Ticking a disabled row by code mustn't have an effect: the 17 columns below are 14 + 3, with
  // nothing from row 2.
  list->SetElemChecked(3, 2, true);  // disabled: not taken
  form->SButCreateIndiVarsClick();
  Deliver();
  // The form is looked up again because the change of data may have closed it; the old pointer
  // could then be dangling. The undo is tested only if the window is still there.
  form = qobject_cast<TFrmCreateIndiVars *>(GlobalForm("TFrmCreateIndiVars"));
  ASSERT_EQ(Data().NrOfColumns(), 17);
  ASSERT_FALSE(Shown.isEmpty());
  EXPECT_TRUE(Shown.last().contains('3')) << Shown.last().toStdString();
  if (form) {
    EXPECT_TRUE(form->SButOops->isEnabled());
    form->SButOops->click();
    Deliver();
    EXPECT_EQ(Data().NrOfColumns(), 14);
  }
}

TEST_F(FillWindows, CrossTermsAppendedOrStoredAndTheNoTermsError) {
  LoadSample();
  auto *form = Open<TFrmCrossTerms>("MenCreateCrossTerms", "TFrmCrossTerms");
  ASSERT_NE(form, nullptr);
  Shown.clear();
  // With no variables and no terms chosen, this must end in a message and leave the data alone.
  form->SButApplyClick();
  ASSERT_EQ(Shown.size(), 1);  // no terms
  form->SetVariables({1, 2, 3});
  for (QCheckBox *b : form->CLBoxTerms) b->setChecked(true);
  EXPECT_EQ(form->LblTermCnt->text(), "16");
  EXPECT_EQ(form->RLInVars->GetElem(3, 1), "Interval");
  // Yes has the terms appended to the current data: 14 + 16 = 30 columns.
  Answer = mbYes;
  form->SButApplyClick();
  Deliver();
  ASSERT_EQ(Data().NrOfColumns(), 30);
  EXPECT_EQ(Data().ColName(15), "sqr(Alcohol)");
  // The new columns begin with the squares from column 15 on, and column 18 is the first product,
  // of variables 1 and 2.
  EXPECT_NEAR(Data().Elem(18, 1), Data().Elem(1, 1) * Data().Elem(2, 1), 1e-12);
  Size(form, 620, 340);
  Screenshot(form, "dataedit_cross_terms");
}

}  // namespace
