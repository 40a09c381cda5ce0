// The data tool windows offscreen on wine.asc, opened through the main window's commands:
// formulas (also from a command script's formula block), scaling with undo, sorting, splitting,
// shuffling, the text export dialog and the correlation table; a screenshot of each.
#include "controls/numio2.h"
#include "controls/translator.h"
#include "dataedit/frmauxmats.h"
#include "dataedit/frmauxmsel.h"
#include "dataedit/frmcorrtab.h"
#include "dataedit/frmmathtransform.h"
#include "dataedit/frmscaledata.h"
#include "dataedit/frmshuffle.h"
#include "dataedit/frmsort.h"
#include "dataedit/frmsplit.h"
#include "dataedit/frmtextexport.h"
#include "datatable/datatable.h"
#include "datatable/grid/gridtext.h"
#include "datatable/grid/ntabed.h"
#include "foundation/calcprogress.h"
#include "matrix/matrix.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/frmprotoc.h"
#include "shell/frmwindowframe.h"
#include "shell/progdirs.h"
#include "shell/windowregistry.h"
#include "statistics/expreval_program.h"
#include "tablefixtures.h"
#include "tests/common/testpaths.h"
#include "windowworld.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Drives the data tool windows on the wine sample and checks what they leave in the shared data
// table. Tests load the sample or set up the table themselves, open a window by its action or
// main-window method, set its fields and call its handlers. Messages are collected in Shown and
// questions are answered from Answer. After a direct change to the table, a test has to call
// BroadcastToForms and then Deliver(), so that open windows take it over. The correlation tests
// read the result table from the window's grid.
class ToolWindows : public WindowWorld {};

TEST_F(ToolWindows, FormulaWindowRunsFormulasAndShowsTheirErrors) {
  LoadSample();
  // The history is shared between windows, so it is emptied before the first entry of the list is
  // checked.
  FormulaHistory.fill(QString());
  auto *form = Open<TFrmMathTransform>("SingleFormula1", "TFrmMathTransform");
  ASSERT_NE(form, nullptr);
  // The values are kept before the formula runs. The names are one off: c1 holds the value of C2,
  // and c2 that of C3, both in row 1.
  const double c1 = Data().Elem(2, 1), c2 = Data().Elem(3, 1);
  form->CBoxFormula->setEditText("C1 = ln(C2) + 2*C3");
  QTest::keyClick(form->CBoxFormula->lineEdit(), Qt::Key_Return);
  EXPECT_DOUBLE_EQ(Data().Elem(1, 1), std::log(c1) + 2 * c2);
  EXPECT_TRUE(Shown.isEmpty());
  EXPECT_EQ(form->CBoxFormula->itemText(0), "C1 = ln(C2) + 2*C3");
  // The box, not its line, has the keyboard when the user types; it hands the keys on.
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    // The two keys have different codes, so the formula writes a different number in each pass and
    // a key press that did nothing would be noticed.
    form->CBoxFormula->setEditText(QStringLiteral("C1 = %1").arg(int(key)));
    QTest::keyClick(form->CBoxFormula, key);
    EXPECT_EQ(Data().Elem(1, 1), int(key));
  }
  form->CBoxFormula->setEditText("CX$$ = 1");
  form->SButExec->click();
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].startsWith("The target of the formula is not valid"))
      << Shown[0].toStdString();
  form->CBoxFormula->setEditText("C2 = C1/0");
  form->SButExec->click();
  ASSERT_EQ(Shown.size(), 2);
  EXPECT_TRUE(Shown[1].endsWith("when calculating cell [2,1]")) << Shown[1].toStdString();
  // rix is the row number, so the divisor is -4 in row 1 and reaches 0 in row 5. The four rows
  // before it are already written, and the message has to say so.
  form->CBoxFormula->setEditText("C2 = C1/(rix - 5)");
  form->SButExec->click();
  ASSERT_EQ(Shown.size(), 3);
  EXPECT_TRUE(Shown[2].endsWith(
      "when calculating cell [2,5]. Rows 1 to 4 of column 2 were already changed."))
      << Shown[2].toStdString();
  Size(form, 620, 330);
  Screenshot(form, "dataedit_formula_window");
}

TEST_F(ToolWindows, TheFormulaWindowListsFunctionsTheEvaluatorKnows) {
  auto *form = Open<TFrmMathTransform>("SingleFormula1", "TFrmMathTransform");
  ASSERT_NE(form, nullptr);
  auto *list = form->findChild<QLabel *>("LblHelp0");
  ASSERT_NE(list, nullptr);
  const QString text = list->text();
  // The label has an introduction before the names, so the text is cut at the first function, abs.
  const QStringList names = text.mid(text.indexOf("abs")).split(", ");
  // A list that was not split would have a single entry, so the count is checked before the names.
  EXPECT_GT(names.size(), 20);
  // mtValue stands for a name the evaluator does not know as a function.
  for (const QString &name : names)
    EXPECT_NE(MexFunctionOfName(name), mtValue) << name.toStdString();
}

TEST_F(ToolWindows, AScriptFormulaBlockRunsThroughTheFormulaWindow) {
  LoadSample();
  const QString script = FRoot.filePath("block.isc");
  QFile f(script);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("MATH\r\nC1 = 1\r\n; a comment\r\nC2 = C1 + 1\r\nC3 = C1 +* 2\r\n/MATH\r\n");
  f.close();
  int line = 0;
  QString error;
  auto *desktop = FFrm->findChild<QMdiArea *>();
  ASSERT_NE(desktop, nullptr);
  // The number of frames is taken before the run, to show that the block leaves no window on the
  // desktop.
  const qsizetype frames = desktop->subWindowList().size();
  EXPECT_EQ(FFrm->ExecuteScript(script, line, error), -5);
  Deliver();
  EXPECT_EQ(desktop->subWindowList().size(), frames);
  EXPECT_EQ(line, 5);
  EXPECT_TRUE(error.endsWith("when calculating cell [3,1]")) << error.toStdString();
  // C1 = 1 and C2 = C1 + 1 ran before the error and stay in force, so column 2 holds 2 in its
  // other rows too.
  EXPECT_EQ(Data().Elem(2, 7), 2);
  EXPECT_EQ(GlobalForm("TFrmMathTransform"), nullptr);  // built for the block, freed after it
}

TEST_F(ToolWindows, ScalingWithUndoAndTheMarkedOptions) {
  LoadSample();
  TDataTable before;
  // The copy keeps the unscaled values for comparison after the undo.
  before.Clone(&Data());
  auto *form = Open<TFrmScaleData>("SButScaling1", "TFrmScaleData");
  ASSERT_NE(form, nullptr);
  // The range of marked cells cannot be chosen while nothing is marked, nor parameter A filled in
  // for a scaling that does not use it.
  EXPECT_FALSE(form->OOButRange[4]->isEnabled());
  EXPECT_FALSE(form->NIOParA->isEnabled());
  form->SButDoScalingClick();
  // The preset scaling subtracts the mean and divides by the standard deviation: 1.22938 / 0.81183
  // is about 1.5143. The square of the divisor is 0.65906, the variance the covariance table shows
  // for this column.
  EXPECT_NEAR(Data().Elem(1, 1), (14.23 - 13.000617977528089) / 0.8118265380058575, 1e-9);
  form->SButDoScalingClick();
  ASSERT_TRUE(form->SButOops->isEnabled());
  ASSERT_FALSE(Shown.isEmpty());  // the nominal cultivar column is skipped
  EXPECT_TRUE(Shown[0].startsWith("Some columns are nominal")) << Shown[0].toStdString();
  // The data was scaled twice, but one undo brings back the values from before the first scaling
  // and then disables the button.
  form->SButOops->click();
  for (int c = 1; c <= before.NrOfColumns(); ++c)
    for (int r = 1; r <= before.NrOfRows(); r += 7) ASSERT_EQ(Data().Elem(c, r), before.Elem(c, r));
  EXPECT_FALSE(form->SButOops->isEnabled());
  // The old messages are dropped so that the check below speaks for the next scaling alone.
  Shown.clear();
  form->RGScalingResult[6]->setChecked(true);
  EXPECT_TRUE(form->NIOParA->isEnabled());
  form->NIOParA->SetValue(150);
  form->SButDoScalingClick();
  EXPECT_TRUE(Shown.isEmpty());
  EXPECT_TRUE(form->SButOops->isEnabled());
  Data().SetCellState(2, 2, csMarkA);
  // Setting a cell state does not tell the windows about it; the broadcast makes the dialog look
  // for marks again.
  BroadcastToForms(nullptr, bcMarks, 0);
  Deliver();
  ASSERT_TRUE(form->OOButRange[4]->isEnabled());
  form->OOButRange[4]->setChecked(true);
  Data().SetCellState(2, 2, 0);
  BroadcastToForms(nullptr, bcMarks, 0);
  Deliver();
  // With the last mark gone, the chosen range no longer exists and the dialog falls back to its
  // first choice.
  EXPECT_TRUE(form->OOButRange[0]->isChecked());
  Size(form, 640, 380);
  Screenshot(form, "dataedit_scaling_dialog");
}

// The caption of the range scaling says where the bounds go, as the key reads (no language file
// holds it) and as the language files translate it; the scaling puts the minimum at A.
TEST_F(ToolWindows, TheRangeScalingCaptionSaysWhereTheBoundsGo) {
  LoadSample();
  // Loading an empty stream leaves the translator without texts, so the window opened next shows
  // its captions as the bare keys.
  QBuffer none;
  ASSERT_TRUE(none.open(QIODevice::ReadOnly));
  ASSERT_TRUE(Translator->LoadFromStream(none));
  auto *form = Open<TFrmScaleData>("SButScaling1", "TFrmScaleData");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->RGScalingResult[5]->text(), "range (min = A / max = B)");
  form->RGScalingResult[5]->setChecked(true);
  form->NIOParA->SetValue(2);
  form->NIOParB->SetValue(5);
  form->SButDoScalingClick();
  // The extremes are searched for in the scaled column itself, so it does not matter which rows
  // they come from.
  double low = Data().Elem(2, 1), high = low;
  for (int r = 2; r <= Data().NrOfRows(); ++r) {
    low = std::min(low, Data().Elem(2, r));
    high = std::max(high, Data().Elem(2, r));
  }
  EXPECT_DOUBLE_EQ(low, 2);
  EXPECT_DOUBLE_EQ(high, 5);
  for (const char *file : {"varelo-eng.itl", "varelo-ger.itl"}) {
    QFile language(VareloSourceDir() + QStringLiteral("/resources/lang/") + QLatin1String(file));
    ASSERT_TRUE(language.open(QIODevice::ReadOnly));
    ASSERT_TRUE(Translator->LoadFromStream(language));
    EXPECT_TRUE(Translator->Contains("range (min = A / max = B)")) << file;
    EXPECT_TRUE(Translator->Translate("BF_range (min = A / max = B)").contains("min = A / max = B"))
        << file;
  }
}

TEST_F(ToolWindows, SortingByAColumnAndAnInvalidKey) {
  LoadSample();
  auto *form = Open<TFrmSort>("Sort1", "TFrmSort");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->TBRow2->value(), 178);
  form->RBDescending->setChecked(true);
  form->NIOCol->SetValue(1);
  form->BButDoitClick();
  // Equal neighbours are allowed, since the column may hold the same value more than once.
  for (int r = 2; r <= 178; ++r) ASSERT_GE(Data().Elem(1, r - 1), Data().Elem(1, r));
  EXPECT_EQ(Data().RowName(1), "W009");  // the strongest wine, 14.83 %
  form->RBbyRow->setChecked(true);
  EXPECT_FALSE(form->NIOCol->isEnabled());
  // The field's upper limit is raised first, so that 500 can be entered although the table has 178
  // rows. The window then has to catch it.
  form->NIORow->SetRangeHigh(1000);
  form->NIORow->SetValue(500);
  form->NIORow->Changed();
  EXPECT_EQ(form->EdRowName->text(), "(invalid row no.)");
  form->BButDoitClick();
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_EQ(Shown[0], "The row number has to lie between 1 and 178.");
  form->RBbyColumn->setChecked(true);
  form->NIOCol->SetValue(3);
  form->NIOCol->Changed();
  EXPECT_EQ(form->EdColName->text(), " Ash");
  // The first column lies behind the last here, and the label shows the two ends as they were set.
  form->TBCol1->setValue(5);
  form->TBCol2->setValue(2);
  EXPECT_EQ(form->LblRange->text(), "[5/1]...[2/178]");
  // Row 300 is beyond the table and is held at 178.
  form->RcSelRangeMouse(7.4, 300, false);  // moving only remembers the cell, kept in the table
  EXPECT_EQ(form->LastValidMousePosY, 178);
  EXPECT_EQ(form->NIOCol->Value(), 3);
  // With the button pressed, the position picks the sort column: 4.6 is rounded to 5, where the
  // mere move above left column 3 in place.
  form->RcSelRangeMouse(4.6, 10, true);
  EXPECT_EQ(form->NIOCol->Value(), 5);
  EXPECT_EQ(form->EdColName->text(), " Magnesium");
  // The range is narrowed to the criterion column, so both ends become 5.
  form->SBSRCritClick();
  EXPECT_EQ(form->TBCol1->value(), 5);
  EXPECT_EQ(form->TBCol2->value(), 5);
  // Only the criterion column moves: the names and classes stay with the other columns.
  TDataTable before;
  before.Clone(&Data());
  form->BButDoitClick();
  for (int r = 2; r <= 178; ++r) ASSERT_GE(Data().Elem(5, r - 1), Data().Elem(5, r));
  for (int r = 1; r <= 178; r += 11) {
    EXPECT_EQ(Data().RowName(r), before.RowName(r));
    EXPECT_EQ(Data().RowAttrib(r), before.RowAttrib(r));
    EXPECT_EQ(Data().Elem(4, r), before.Elem(4, r));
  }
  Size(form, 720, 460);
  Screenshot(form, "dataedit_sort_window");
}

TEST_F(ToolWindows, SplittingAsksBeforeOverwriting) {
  // Ten rows are enough to follow the sizes of the sets by hand.
  Data().Resize(3, 10);
  auto *form = Open<TFrmSplit>("SplitData1", "TFrmSplit");
  ASSERT_NE(form, nullptr);
  form->RGSplitMode[2]->setChecked(true);
  // At least one row must be left for training, so at most 9 of the 10 can be test rows.
  EXPECT_EQ(form->NIONrData->RangeHigh(), 9);
  form->NIONrData->SetValue(3);
  form->CBoxAllTestsets->setChecked(true);
  // Test sets of 3 rows cover 10 rows in four sets: 3 + 3 + 3 + 1. The last holds 1 test row and 9
  // for training.
  ASSERT_EQ(form->LBSizes->count(), 4);
  EXPECT_EQ(form->LBSizes->item(3)->text(), "Set  4: 1 test, 9 training");
  form->RGSplitMode[1]->setChecked(true);
  // The blank and the slash do not suit a file name and become underscores, giving my_part_s.
  form->EdFNameTemplate->setText("my part/s");
  form->BButDoitClick();
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(QFile::exists(WorkDir + "my_part_s_001.asc"));
  EXPECT_TRUE(QFile::exists(WorkDir + "my_part_s_003.asc"));
  // The time of writing is kept to show that answering No leaves the existing file alone.
  const QDateTime written = QFileInfo(WorkDir + "my_part_s_001.asc").lastModified();
  Answer = mbNo;
  form->BButDoitClick();
  ASSERT_EQ(Shown.size(), 2);
  EXPECT_TRUE(Shown[1].startsWith("Files of that name exist already"));
  EXPECT_EQ(QFileInfo(WorkDir + "my_part_s_001.asc").lastModified(), written);
  Size(form, 460, 460);
  Screenshot(form, "dataedit_split_window");
}

TEST_F(ToolWindows, ShufflingKeepsRowsWholeAndCloses) {
  LoadSample();
  TDataTable before;
  before.Clone(&Data());
  // The window deletes itself after the shuffle. QPointer then becomes null, where a plain pointer
  // would be left dangling.
  QPointer<TFrmShuffle> form = Open<TFrmShuffle>("Shuffle1", "TFrmShuffle");
  ASSERT_FALSE(form.isNull());
  Size(form, 300, 150);
  Screenshot(form, "dataedit_shuffle_window");
  form->SButRunScript->click();
  Deliver();
  EXPECT_TRUE(form.isNull());
  for (int r = 1; r <= 178; ++r) {
    // The name moves with its row and holds the old row number: W009 was row 9. It therefore leads
    // back to the values that must still stand beside it.
    const int old = Data().RowName(r).mid(1).toInt();
    ASSERT_EQ(Data().RowAttrib(r), before.RowAttrib(old));
    ASSERT_EQ(Data().Elem(1, r), before.Elem(1, old));
  }
}

TEST_F(ToolWindows, TextExportDialogStepsWidthsAndWrites) {
  LoadSample();
  // This form is created directly and not through the main window, so the test owns it and deletes
  // it at the end.
  auto *form = qobject_cast<TFrmTextExport *>(CreateRegisteredForm("TFrmTextExport"));
  ASSERT_NE(form, nullptr);
  form->PrepareColumns();
  ASSERT_EQ(form->CBVars->count(), 14);
  EXPECT_EQ(form->CBVars->item(0)->text(), "Alcohol              10      3");
  // The first click takes the field width from 10 to 9, the second the decimals from 3 to 4.
  form->ClickLine(0, 160, true);
  form->ClickLine(0, 230, false);
  EXPECT_EQ(form->CBVars->item(0)->text(), "Alcohol               9      4");
  // The scroll bar sets the width for the columns together; the sixth is looked at as a sample.
  form->SBarFWid->setValue(12);
  EXPECT_EQ(form->FieldW[5], 12);
  form->SetAllChecks(1);
  form->CBVars->item(1)->setCheckState(Qt::Unchecked);
  // Mode 1 checks all the columns, and mode 2 then turns each check round. Since item 1 had been
  // unchecked by hand, it is now the one column left for the export.
  form->SetAllChecks(2);
  EXPECT_EQ(form->CBVars->item(1)->checkState(), Qt::Checked);
  const QString name = FRoot.filePath("wine.txt");
  ASSERT_TRUE(form->ExportDataAsText(name));
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = f.readAll().split('\n');
  // Five heading lines and 178 rows are each ended by a line feed, so the split gives one empty
  // piece more.
  EXPECT_EQ(lines.size(), 5 + 178 + 1);
  // Only the second column, 1.710 in the first row, follows the row name. The carriage return
  // remains because the text was split at line feeds.
  EXPECT_EQ(lines[5], "      W001 |         1.710\r");
  EXPECT_FALSE(form->ExportDataAsText("/nonexistent-folder/x.txt"));
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].startsWith("The file /nonexistent-folder/x.txt cannot be written"))
      << Shown[0].toStdString();
  form->resize(430, 440);
  form->show();
  Screenshot(form, "dataedit_text_export");
  delete form;
}

TEST_F(ToolWindows, CorrelationTableIndicatesReportsAndRanksOnAWorker) {
  LoadSample();
  FFrm->CalcAndShowCrossCorr(cmCorr);
  Deliver();
  auto *form = qobject_cast<TFrmCorrTab *>(GlobalForm("TFrmCorrTab"));
  ASSERT_NE(form, nullptr);
  const TDataTable &tab = *form->NTabCorr->Data;
  ASSERT_EQ(tab.NrOfColumns(), 14);
  EXPECT_EQ(tab.Elem(1, 1), 1);
  // Just one half of the symmetric table is filled: a cell whose column is beyond its row stays
  // empty.
  EXPECT_EQ(tab.CellState(2, 1), csEmpty);
  form->NIOThreshold->SetValue(0.5);
  form->SButFindExtremesClick();
  EXPECT_EQ(form->LblRed->text(), "all values >= +0.50");
  // The diagonal holds 1 and so lies above the threshold of 0.5.
  EXPECT_EQ(tab.CellState(1, 1) & csMarkA, csMarkA);
  form->SButMaxMinClick();
  EXPECT_TRUE(form->LblBlue->text().startsWith("minimum = -"));
  Size(form, 760, 420);
  Screenshot(form, "dataedit_correlation_table");
  form->SButProtocClick();
  const QStringList &lines = FrmProtoc()->Lines();
  ASSERT_GT(lines.size(), 20);
  EXPECT_TRUE(lines[4].startsWith("File: "));
  EXPECT_TRUE(lines.last().contains("Alcohol"));
  form->ShowPairReport(1, 7);
  EXPECT_TRUE(OuterFrame(FrmProtoc())->isVisible());
  EXPECT_TRUE(FrmProtoc()->Lines().join(u'\n').contains("Flavanoids"));
  // Copying opens a chooser and waits for it. The timer is queued beforehand, so it fires in the
  // chooser's own event loop and presses OK; set up afterwards, it would come too late.
  QTimer::singleShot(0, [] {
    if (auto *chooser = qobject_cast<TFrmAuxmSel *>(GlobalForm("TFrmAuxmSel")))
      chooser->SBOK->click();
  });
  // The marks are set once more and checked, so that their absence in the copy means something.
  form->SButFindExtremesClick();
  ASSERT_EQ(tab.CellState(1, 1), csMarkA);
  form->CopytoMatrixClipboard1Click();
  TNTabEd *slot = Clipboard()->SlotGrid(1);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->Data->NrOfColumns(), 14);
  EXPECT_EQ(slot->Data->Elem(7, 6), tab.Elem(7, 6));
  EXPECT_EQ(slot->Data->CellState(1, 1), 0);  // the marks stay behind
  // The abort flag is shared, so it is cleared before a calculation that would heed it.
  CalcAbort = false;
  form->CBoxCorrMode->setCurrentIndex(1);
  // Qt emits activated() for a choice by the user and not for setCurrentIndex(), so the signal is
  // sent by hand.
  emit form->CBoxCorrMode->activated(1);
  Deliver();
  EXPECT_EQ(form->CorrMode, cmRankCorr);
  EXPECT_EQ(tab.Elem(1, 1), 1);
  EXPECT_GT(tab.Elem(1, 7), 0);
  EXPECT_TRUE(form->NIOLevSig->isVisible());
  form->SButSigCorrClick();
  EXPECT_EQ(form->LblBlue->text(), "significant neg. value");
  Screenshot(form, "dataedit_rank_correlation_table");
  // Another mode reuses the open window, so form and tab stay valid and show the new values.
  FFrm->CalcAndShowCrossCorr(cmCovar);
  Deliver();
  EXPECT_FALSE(form->NIOLevSig->isVisible());
  EXPECT_NEAR(tab.Elem(1, 1), 0.6590623278105763, 1e-15);  // numpy's variance of the alcohol
}

// The bivariate report of a pair comes out of a minimised report window in front of the table.
TEST_F(ToolWindows, APairReportShowsTheReportWindowInFront) {
  LoadSample();
  FFrm->CalcAndShowCrossCorr(cmCorr);
  Deliver();
  auto *form = qobject_cast<TFrmCorrTab *>(GlobalForm("TFrmCorrTab"));
  ASSERT_NE(form, nullptr);
  // The report window must be on the desktop first, since the cast below needs its MDI frame.
  AttachFormToDesktop(FrmProtoc(), true);
  auto *report = qobject_cast<QMdiSubWindow *>(OuterFrame(FrmProtoc()));
  ASSERT_NE(report, nullptr);
  report->showMinimized();
  // The table is made the active window, so the report starts both minimised and behind it.
  FFrm->Desktop()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(OuterFrame(form)));
  Deliver();
  form->ShowPairReport(1, 7);
  Deliver();
  EXPECT_FALSE(report->isMinimized());
  EXPECT_TRUE(report->isVisible());
  EXPECT_EQ(FFrm->Desktop()->activeSubWindow(), report);
  // The stacking order runs from the bottom to the top, so the last window is the one in front.
  EXPECT_EQ(FFrm->Desktop()->subWindowList(QMdiArea::StackingOrder).last(), report);
}

// Solar.R and Ozone share 6 of the 14 rows: r = 0.622 is significant at 5 % only when all 14
// rows are counted (scipy's p over the 6 pairs is 0.188).
TEST_F(ToolWindows, CorrelationSignificanceCountsEachPairsRows) {
  LoadSample();
  FillAirSample(Data());
  // The sample was replaced directly in the table, values and names alike, so both kinds of change
  // are announced.
  BroadcastToForms(nullptr, bcValues | bcHeadings, 0);
  Deliver();
  for (const int mode : {int(cmCorr), int(cmRankCorr)}) {
    SCOPED_TRACE(mode);
    FFrm->CalcAndShowCrossCorr(mode);
    Deliver();
    auto *form = qobject_cast<TFrmCorrTab *>(GlobalForm("TFrmCorrTab"));
    ASSERT_NE(form, nullptr);
    form->NIOLevSig->SetValue(5);
    form->SButSigCorrClick();
    const TDataTable &tab = *form->NTabCorr->Data;
    // For the linear correlation, t = r * sqrt(n - 2) / sqrt(1 - r * r). With 6 pairs that is
    // 1.59, below the 5 % limit of 2.78 for 4 degrees of freedom. With 14 rows it would be 2.75,
    // above the limit of 2.18 for 12, and the cell would be marked.
    EXPECT_EQ(tab.CellState(1, 2) & (csMarkA | csMarkB), 0) << tab.Elem(1, 2);
    EXPECT_EQ(tab.CellState(3, 4) & csMarkA, csMarkA);  // Temp-Month, 14 pairs
    form->ShowPairReport(1, 2);
    EXPECT_TRUE(FrmProtoc()->Lines().contains("  No. of Data: 6"))
        << FrmProtoc()->Lines().join(u'\n').toStdString();
  }
}

// Every number of the table, drawn bold as a marked cell is, fits its column: the covariances
// of wine reach 99166.7174 (proline), the "nominal" cells a word. The names of the rows and
// columns are whole too.
TEST_F(ToolWindows, CorrelationTableCellsShowTheirWholeText) {
  LoadSample();
  // A long name tests the width of both the heading and the column of row names.
  Data().SetColName(8, QStringLiteral("Nonflavanoid phenols of the grapes"));
  FFrm->CalcAndShowCrossCorr(cmCovar);
  Deliver();
  auto *form = qobject_cast<TFrmCorrTab *>(GlobalForm("TFrmCorrTab"));
  ASSERT_NE(form, nullptr);
  TNTabEd *grid = form->NTabCorr;
  const TDataTable &tab = *grid->Data;
  QFont bold = grid->font();
  bold.setBold(true);
  int widest = 0;
  // The rows start at the diagonal because the cells above it are empty.
  for (int c = 1; c <= tab.NrOfColumns(); ++c)
    for (int r = c; r <= tab.NrOfRows(); ++r) {
      QString text = GridCellText(tab, c, r, grid->NumWidth(), grid->GetDecPlaces(c));
      TColor fg = 0, bg = 0;
      QFont font = bold;
      // The handler gets text and font by reference and may change them, so the width is measured
      // after the call, on what will really be drawn.
      grid->OnBeforeRenderCell(grid, c, r, text, fg, bg, font);
      const int w = QFontMetrics(font).horizontalAdvance(text);
      widest = std::max(widest, w);
      // Drawn 2 pixels in, clipped 1 pixel before the column's end.
      EXPECT_LE(w + 3, grid->GetColWidths(c)) << c << "," << r << " " << text.toStdString();
    }
  EXPECT_GT(widest, grid->DefaultColWidth());  // the case the widths must meet
  const QFontMetrics plain(grid->font()), marked(bold);
  // The table is square, so one loop serves both names: column headings are plain, row names are
  // measured in bold against column 0.
  for (int c = 1; c <= tab.NrOfColumns(); ++c) {
    EXPECT_LE(plain.horizontalAdvance(tab.ColName(c)) + 3, grid->GetColWidths(c)) << c;
    EXPECT_LE(marked.horizontalAdvance(tab.RowName(c)) + 3, grid->GetColWidths(0)) << c;
  }
}

// The data editor opens wide enough for its whole tool panel: the labels of the selection
// status at its right end are not cut.
TEST_F(ToolWindows, DataEditorShowsItsWholeToolPanel) {
  LoadSample();
  auto *frame = qobject_cast<QMdiSubWindow *>(FrmDataEdit->parentWidget());
  ASSERT_NE(frame, nullptr);
  // The frame is taken out of any maximised or minimised state, so that the width checked is the
  // one it has as a normal window.
  frame->showNormal();
  Deliver();
  auto *tools = FrmDataEdit->findChild<QScrollArea *>("PnlTools");
  auto *status = FrmDataEdit->findChild<QTableWidget *>("SGStatus");
  ASSERT_NE(tools, nullptr);
  ASSERT_NE(status, nullptr);
  const QRect shown = tools->viewport()->rect();
  for (int r = 0; r < 4; ++r) {
    QTableWidgetItem *label = status->item(r, 0);
    const QRect cell = status->visualItemRect(label);
    // The cell's rectangle is in the coordinates of the status table. It is moved into those of
    // the tool panel, where it can be intersected with the visible part.
    const QRect inPanel(status->viewport()->mapTo(tools->viewport(), cell.topLeft()), cell.size());
    const int needed = status->fontMetrics().horizontalAdvance(label->text());
    // The text of the label has to be in view, not the whole cell, which may be wider.
    EXPECT_GE(inPanel.intersected(shown).width(), needed) << label->text().toStdString();
  }
}

TEST_F(ToolWindows, CorrelationTableModesAndBroadcasts) {
  LoadSample();
  struct TCase {
    int Mode;
    const char *Title, *Help;
    bool Significance;
    int Item;
  };
  // The order matters for cmPress: it has no list item of its own, so the list still shows item 2,
  // left there by cmDeter before it.
  const TCase cases[] = {
      {cmScatter, "Scatter Matrix", "scatter_matrix", false, 4},
      {cmCovar, "Covariance Matrix", "covariance_matrix", false, 3},
      {cmCorr, "Cross Correlation Table", "cross_correlation_table", true, 0},
      {cmDeter, "Coefficients of Determination", "squared_correlation_matrix", false, 2},
      // No list item: the list stays; the help is the correlation table's.
      {cmPress, "Squared Differences", "cross_correlation_table", false, 2},
      {cmRankCorr, "Spearman's Rank Correlation Table", "cross_correlation_table_spearman", true,
       1},
  };
  // The guarded pointer is kept beyond the loop to show at the end that the window has gone.
  QPointer<TFrmCorrTab> form;
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Title);
    FFrm->CalcAndShowCrossCorr(c.Mode);
    Deliver();
    form = qobject_cast<TFrmCorrTab *>(GlobalForm("TFrmCorrTab"));
    ASSERT_FALSE(form.isNull());
    EXPECT_EQ(form->CorrMode, c.Mode);
    EXPECT_EQ(form->windowTitle(), c.Title);
    EXPECT_EQ(form->HelpTopic, c.Help);
    EXPECT_EQ(form->NIOLevSig->isVisible(), c.Significance);
    EXPECT_EQ(form->LblPercent->isVisible(), c.Significance);
    EXPECT_EQ(form->CBoxCorrMode->currentIndex(), c.Item);
  }
  // The mean squared difference of the alcohol with itself is 0.
  FFrm->CalcAndShowCrossCorr(cmPress);
  EXPECT_EQ(form->NTabCorr->Data->Elem(1, 1), 0);
  FFrm->CalcAndShowCrossCorr(cmCorr);
  const double before = form->NTabCorr->Data->Elem(1, 2);
  // Column 2 is changed in one row, far outside its usual range, so its correlation with column 1
  // must move.
  Data().SetElem(2, 1, 100);
  Data().SetColName(1, "Alc");
  // Values and headings are announced together: the open table has to calculate again and also
  // take over the new column name as a row name.
  BroadcastToForms(nullptr, bcValues | bcHeadings, 0);
  Deliver();
  EXPECT_NE(form->NTabCorr->Data->Elem(1, 2), before);
  EXPECT_EQ(form->NTabCorr->Data->RowName(1), "Alc");
  // Loading a data set closes the table, whose numbers belonged to the old data. Deliver() carries
  // out the pending deletion before the pointer is checked.
  LoadSample();
  Deliver();
  EXPECT_TRUE(form.isNull());
}

}  // namespace
