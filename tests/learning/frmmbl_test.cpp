// The memory-based learner window opened through the main window's command on the wine data:
// a calculation equals the calculation routine, the shown response and the contingency page,
// the k-trace, marking of neighbours, the model file stored and loaded (matching by name, a
// missing predictor), and screenshots of every page.
#include "learning/frmmbl.h"

#include "charts/deridi.h"
#include "controls/numio.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "learning/frmlearningwindows.h"
#include "shell/currentdataset.h"
#include "shell/windowregistry.h"
#include "tests/common/testpaths.h"
#include "tests/regression/modelwindowworld.h"
#include "tests/regression/regressionfixture.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace {

// Column number of the second response. Columns count from 1, and ShownTarget() reports the shown
// response by this same number.
constexpr int kCultivar = 14;

// The tests reach the window through its menu command and the window registry, and drive it
// through its own controls. Messages it shows collect in Shown, so a test can require an exact
// message or none.
class MBLWindow : public ModelWindowWorld {
 protected:
  void RegisterFolderWindows() override { RegisterLearningWindows(); }
  void TearDown() override {
    // The window goes before the base class clears up. Deleting a null pointer does nothing, so
    // the line also holds if the lookup finds no window.
    delete GlobalForm(QStringLiteral("TFrmMBL"));
    ModelWindowWorld::TearDown();
  }
  TFrmMBL *Open() {
    FFrm->MenuItem(QStringLiteral("KNNClassification1"))->trigger();
    // The cast gives null if the form is missing or of another class, which is why callers test
    // the pointer before using it.
    return qobject_cast<TFrmMBL *>(GlobalForm(QStringLiteral("TFrmMBL")));
  }
  // Alcohol, malic acid, flavanoids and colour intensity predict proline and the cultivar.
  TFrmMBL *Calculated() {
    TFrmMBL *w = Open();
    if (!w) return nullptr;
    // Automatic calculation goes off before the variables are chosen, so the result comes from the
    // click below, when both lists are complete. The returned window need not hold a valid result:
    // the empty-cell test relies on getting it back after a refusal.
    w->CBoxAutoCalc->setChecked(false);
    Choose(w->RLInVars, WineDescriptors);
    Choose(w->RLTargetVar, {WineProline, kCultivar});
    w->SButCalc->click();
    return w;
  }
  // Proline against its median makes a dichotomous response.
  TFrmMBL *CalculatedDichotomous() {
    TFrmMBL *w = Calculated();
    if (!w) return nullptr;
    TDataTable &data = CurrentDataTable();
    // The comparison is strict: 680 becomes 1.0 and 673 becomes 0.0. This overwrites the current
    // data set itself, so the original proline values are gone for the rest of the test, and the
    // estimates from Calculated() are out of date until the next click.
    for (int r = 1; r <= data.NrOfRows(); ++r)
      data.SetElem(WineProline, r, data.Elem(WineProline, r) > 673.5 ? 1.0 : 0.0);
    w->SButCalc->click();
    return w;
  }
};

TEST_F(MBLWindow, CalculationEqualsTheRoutineAndFillsThePages) {
  TFrmMBL *w = Calculated();
  ASSERT_TRUE(w && w->Valid()) << Shown.join('\n').toStdString();
  // With two responses chosen, the first one is shown until another is checked in the list.
  EXPECT_EQ(w->ShownTarget(), WineProline);
  // A second learner, built by hand with the same data and variable roles, supplies the reference.
  // Its 7 neighbours must agree with the window's default, because the test never sets that number
  // in the window.
  TMemBasedLearner L;
  L.ModelData->Clone(&CurrentDataTable());
  for (int c : WineDescriptors) L.SetVarType(c, mblVarIndep);
  L.SetVarType(WineProline, mblVarTarget);
  L.SetVarType(kCultivar, mblVarTarget);
  L.SetNumNearestNb(7);
  const TMBLEstimates e = CalcMBLEstimates(L, WineProline, true, true, {});
  // The comparison is exact, without a tolerance: the window and the reference must go through the
  // same arithmetic.
  EXPECT_EQ(w->Estimates().Estimate, e.Estimate);
  EXPECT_EQ(w->Estimates().Yhat, e.Yhat);
  const QString text = w->MMProtocol->toPlainText();
  EXPECT_TRUE(text.contains(QStringLiteral("Memory Based Learner: ")));
  // The sum is 191 line breaks: one for each of the 178 objects and 13 for the fixed text. A line
  // added to the fixed part of the protocol changes the 13.
  EXPECT_EQ(text.count(QLatin1Char('\n')), 12 + 178 + 1);
  // The cultivar has three classes: its neighbour table is shown, proline's is not.
  EXPECT_NE(w->Contingency().Code, 0);
  // Row 2 of the response list is the cultivar, the second response chosen. The check mark takes
  // effect with the calculation that follows.
  w->RLTargetVar->SetElemChecked(4, 2, true);
  w->SButCalc->click();
  EXPECT_EQ(w->ShownTarget(), kCultivar);
  EXPECT_EQ(w->Contingency().Code, 0);
  // Three classes occupy indices 0 to 2, so [3][3] is the grand total. Each of the 178 objects
  // contributes 7 neighbours, which gives 1246.
  EXPECT_EQ(w->Contingency().Table[3][3], 178 * 7);
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
}

// Every object enters the estimates: an empty cell of a predictor or a response is refused by
// name, for the estimates and for the k-trace.
TEST_F(MBLWindow, AnEmptyCellIsRefusedByName) {
  TDataTable &data = CurrentDataTable();
  // One predictor and one response stand for the two roles a chosen column can have.
  for (const int col : {WineDescriptors.front(), WineProline}) {
    SCOPED_TRACE(col);
    data.SetIsEmpty(col, 9, true);
    const QStringList refusal{
        Translator->Translate("MSG_CHOSEN_CELL_EMPTY", {data.RowName(9), data.ColName(col)})};
    TFrmMBL *w = Calculated();
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->Valid());
    // Comparing the whole list also proves that the refusal is shown once and that no second
    // message follows it.
    EXPECT_EQ(Shown, refusal);
    // Without clearing, the message from the calculation would still be in the list when the
    // k-trace is checked for its own.
    Shown.clear();
    w->SButCalcKTrace->click();
    EXPECT_EQ(Shown, refusal);
    Shown.clear();
    // The cell is filled again so that the next round has a single empty cell, and the message can
    // name just that one.
    data.SetIsEmpty(col, 9, false);
  }
}

TEST_F(MBLWindow, ContingencyPageSwitchesToResubstitution) {
  TFrmMBL *w = Calculated();
  ASSERT_TRUE(w && w->Valid());
  // From here a change of page must recalculate by itself: no click on the calculate button
  // follows, yet the protocol is expected to change.
  w->CBoxAutoCalc->setChecked(true);
  // Opening page 6 clears the cross-validation check box, so an object is no longer left out of
  // its own neighbours. Returning to page 0 sets the box again.
  w->Pages()->setCurrentIndex(6);
  EXPECT_FALSE(w->CboxShowCVDData->isChecked());
  // Every object is its own nearest neighbour at distance 0.
  EXPECT_TRUE(w->MMProtocol->toPlainText().contains(QStringLiteral("[W001]:      1 0")));
  w->Pages()->setCurrentIndex(0);
  EXPECT_TRUE(w->CboxShowCVDData->isChecked());
}

TEST_F(MBLWindow, KTraceAndMarkedNeighbours) {
  TFrmMBL *w = Calculated();
  ASSERT_TRUE(w && w->Valid());
  w->Pages()->setCurrentIndex(5);
  w->SButCalcKTrace->click();
  // The trace starts at k = 1, so index i holds k = i + 1 and the hundred entries end at k = 100.
  ASSERT_EQ(w->KTrace().size(), 100u);
  EXPECT_EQ(w->KTrace().front().k, 1);
  // Setting the object directly takes the place of pointing at it in a chart; the marking starts
  // from this number.
  w->DisplayedObj = 5;
  w->MarkNearestNeighbors();
  const TDataTable &data = CurrentDataTable();
  // One A mark is expected for the object itself and seven B marks for its neighbours, seven being
  // the default k. Counting down column 1 finds how many rows are marked, not which ones.
  int a = 0, b = 0;
  for (int r = 1; r <= data.NrOfRows(); ++r) {
    a += (data.CellState(1, r) & csMarkA) != 0;
    b += (data.CellState(1, r) & csMarkB) != 0;
  }
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 7);
  // This ties the A mark to row 5, and by looking in column 3 shows that the mark is not confined
  // to column 1.
  EXPECT_NE(data.CellState(3, 5) & csMarkA, 0);
}

TEST_F(MBLWindow, ModelStoredAndLoadedByName) {
  TFrmMBL *w = Calculated();
  ASSERT_TRUE(w && w->Valid());
  // Both choices move away from their defaults before saving; otherwise the load could appear to
  // restore them without doing anything.
  w->RGLocalModel->button(1)->click();
  w->RGDistance->button(1)->click();
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("knn.mbl"));
  // The callback replaces the file dialog for saving and loading. It refers to a local variable,
  // so it may run only while this test body does.
  w->OnChooseModelFile = [&](const QString &) { return file; };
  w->SButSaveModel->click();
  ASSERT_TRUE(QFile::exists(file)) << Shown.join('\n').toStdString();
  // Back to the defaults; the load restores the choice.
  w->RGLocalModel->button(0)->click();
  w->RGDistance->button(0)->click();
  // A single predictor is left in the list, so the four found after loading must come from the
  // file.
  Choose(w->RLInVars, {3});
  // The name now differs in case and has blanks around it, and must still match the stored
  // predictor.
  CurrentDataTable().SetColName(1, QStringLiteral("  ALCOHOL "));
  w->SButLoadModel->click();
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
  EXPECT_EQ(w->RGLocalModel->checkedId(), 1);
  EXPECT_EQ(w->RGDistance->checkedId(), 1);
  ASSERT_EQ(w->RLInVars->NrOfRows(), 4);
  // Column 0 of the list holds the data column number: the renamed column was found again as
  // column 1.
  EXPECT_EQ(w->RLInVars->GetElem(0, 1), QStringLiteral("1"));
  EXPECT_EQ(w->RLTargetVar->NrOfRows(), 2);
  EXPECT_TRUE(w->Valid());
  EXPECT_FALSE(w->TimerPb->isActive());
  // isVisibleTo asks whether the bar would show if its window did, so the answer does not depend
  // on the window being on screen.
  EXPECT_FALSE(w->PBar->isVisibleTo(w));
  // A shortened name is no match, in contrast to the changed case and blanks above.
  CurrentDataTable().SetColName(2, QStringLiteral("Malic"));
  w->SButLoadModel->click();
  EXPECT_EQ(Shown, QStringList{Translator->Translate("MSG_PREDS_DONT_MATCH")});
  Shown.clear();
  QFile bad(dir.filePath(QStringLiteral("bad.mbl")));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a model");
  // Closing writes out the buffered text before the window opens the same file.
  bad.close();
  w->OnChooseModelFile = [&](const QString &) { return bad.fileName(); };
  w->SButLoadModel->click();
  ASSERT_EQ(Shown.size(), 1);
  // Comparing ten characters keeps the test independent of the error code inserted further on in
  // the message.
  EXPECT_TRUE(Shown[0].startsWith(Translator->Translate("MSG_MBLMODEL_INVALID", {"-1"}).left(10)));
}

TEST_F(MBLWindow, LoadTimerMovesTheBarRound) {
  TFrmMBL *w = Open();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->TimerPb->interval(), 200);
  // The handler is called directly, so the test need not wait for the 200 ms interval. It moves
  // the bar by 10: 80 becomes 90, and the next step goes back to 0 instead of on to 100.
  w->PBar->setValue(80);
  w->TimerPbTimer();
  EXPECT_EQ(w->PBar->value(), 90);
  w->TimerPbTimer();
  EXPECT_EQ(w->PBar->value(), 0);
}

TEST_F(MBLWindow, LoadedMahalanobisModelKeepsItsDistance) {
  TFrmMBL *w = Calculated();
  ASSERT_TRUE(w && w->Valid());
  // The model is built outside the window because the distance buttons offer no Mahalanobis
  // choice.
  TMemBasedLearner model;
  model.ModelData->Clone(&CurrentDataTable());
  for (int c : WineDescriptors) model.SetVarType(c, mblVarIndep);
  model.SetVarType(WineProline, mblVarTarget);
  model.SetDistMode(mblDistMahalanobis);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("maha.mbl"));
  ASSERT_TRUE(StoreMBLModel(model, file));
  w->OnChooseModelFile = [&](const QString &) { return file; };
  w->SButLoadModel->click();
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
  // A button group returns -1 when none of its buttons is checked, so the buttons do not claim a
  // distance the model does not use.
  EXPECT_EQ(w->RGDistance->checkedId(), -1);
  EXPECT_EQ(w->Learner().DistMode(), mblDistMahalanobis);
  EXPECT_TRUE(w->Valid());
  w->CBoxAutoCalc->setChecked(true);
  // This click recalculates with no distance button checked. The learner must keep the loaded
  // distance instead of taking one from the empty group; a click on a distance button, as below,
  // does replace it.
  w->RGLocalModel->button(2)->click();
  EXPECT_EQ(w->Learner().DistMode(), mblDistMahalanobis);
  EXPECT_TRUE(w->MMProtocol->toPlainText().contains(QStringLiteral("Mahalanobis")));
  w->RGDistance->button(0)->click();
  EXPECT_EQ(w->Learner().DistMode(), mblDistEuclid);
}

TEST_F(MBLWindow, EstimatesGoToTheMatrixClipboard) {
  TFrmMBL *w = Calculated();
  ASSERT_TRUE(w && w->Valid());
  // The cell is emptied after the calculation, so an estimate for row 3 already exists. The copy
  // has to consult the data table as it is now.
  CurrentDataTable().SetIsEmpty(WineProline, 3, true);
  TNTabEd *slot = CopiedToSlot3(w->SButCopyClRes);
  ASSERT_NE(slot, nullptr);
  ASSERT_EQ(slot->Data->NrOfRows(), 178);
  EXPECT_EQ(slot->Data->ColName(1), Translator->Translate("Y-Hat"));
  // Estimate counts from 0 and the table from 1, so index 0 belongs to row 1.
  EXPECT_EQ(slot->Data->Elem(1, 1), w->Estimates().Estimate[0]);
  EXPECT_EQ(slot->Data->CellState(1, 1), 0);
  // A row without a number in the shown response gets no estimate.
  EXPECT_NE(slot->Data->CellState(1, 3), 0);
}

TEST_F(MBLWindow, MetricsGridCopiesTenLines) {
  TFrmMBL *w = CalculatedDichotomous();
  ASSERT_TRUE(w && w->Valid());
  const QStringList lines = w->MetricsClipboardText().split(QStringLiteral("\r\n"));
  // Ten lines, each ended by a carriage return and line feed, split into eleven parts, the last of
  // them empty.
  ASSERT_EQ(lines.size(), 11);
  EXPECT_TRUE(lines[10].isEmpty());
  // Line index 7 corresponds to grid row 8, so the copied text runs one behind the grid's row
  // numbers here.
  EXPECT_EQ(lines[7], Translator->Translate("AUC") + '\t' + w->SGStatus->item(8, 1)->text());
  EXPECT_FALSE(w->SGStatus->item(8, 1)->text().isEmpty());
}

TEST_F(MBLWindow, ROCCurveRunsFromTheOriginThroughEveryPoint) {
  TFrmMBL *w = CalculatedDichotomous();
  ASSERT_TRUE(w && w->Valid());
  w->RGLocalModel->button(2)->click();  // majority vote
  w->SButCalc->click();
  ASSERT_TRUE(w->Valid());
  ExpectROCCurveThroughThePoints(*w->RCROC->Chart, false);
  // The metric labels are shown whole.
  EXPECT_EQ(w->SGStatus->item(10, 0)->text(), "BM Informedness");
  // Qt's item delegate keeps this margin on both sides of a cell's text; a column merely as wide
  // as the text would cut the label short.
  const int margin = w->SGStatus->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
  EXPECT_GE(w->SGStatus->columnWidth(0),
            w->SGStatus->fontMetrics().horizontalAdvance("BM Informedness") + 2 * margin);
}

TEST_F(MBLWindow, ClassificationBandsAndWarnings) {
  TFrmMBL *w = CalculatedDichotomous();
  ASSERT_TRUE(w && w->Valid());
  const TDataTable &data = CurrentDataTable();
  w->Pages()->setCurrentIndex(4);
  Deliver();
  TDEridi &c = *w->RCClRes->Chart;
  // One band per response: the dichotomous one at 1 with every object, the cultivar at 2 labelled.
  int left = 0, right = 0;
  // A mark exactly at 1.0 counts on neither side, so a sum of 178 shows that each object has one
  // mark and that none sits on the centre line.
  for (int i = 0; i < c.NumItems(); ++i) {
    const TrcChartItem item = c.GetItemParams(i);
    if (item.ItemKind != tkMarkAt || item.ItemClass != 0) continue;
    left += item.x < 1.0;
    right += item.x > 1.0;
  }
  EXPECT_EQ(left + right, 178);
  bool notDicho = false;
  for (int l = 1; l <= 50; ++l)
    notDicho |= c.TextLabel(l).Mode() != tlOff && c.TextLabel(l).PosX() == 2.0 &&
                c.TextLabel(l).Caption().contains(Translator->Translate("dichot."));
  EXPECT_TRUE(notDicho);
  // The read-out names the object under the mouse and leaves x alone.
  // Estimates are multiples of 1/7: the object at the last mark's place that was drawn first.
  w->LblX->setText(QStringLiteral("X: kept"));
  TrcChartItem last;
  int first = 0;
  for (int i = 0; i < c.NumItems(); ++i) {
    const TrcChartItem item = c.GetItemParams(i);
    if (item.ItemKind == tkMarkAt && item.ItemClass == 0) last = item;
  }
  // Objects with equal estimates can share a position, so the search starts again from the first
  // item. Tags are row numbers from 1, which lets first == 0 mean that nothing has been found yet.
  for (int i = 0; i < c.NumItems() && first == 0; ++i) {
    const TrcChartItem item = c.GetItemParams(i);
    if (item.ItemKind == tkMarkAt && item.ItemClass == 0 && item.x == last.x && item.y == last.y)
      first = item.Tag;
  }
  // The handler receives the mark's own coordinates, so no pixel conversion can shift the point
  // away from the object.
  c.OnMouseMoveInChart(w, true, {}, last.x, last.y);
  EXPECT_EQ(w->LastMouseX, last.x);
  EXPECT_EQ(w->LblObj->text(), QString::number(first) + QStringLiteral(": ") + data.RowName(first));
  EXPECT_EQ(w->LblX->text(), QStringLiteral("X: kept"));
  // Local regression on four predictors with k = 3: the warning in a box on the three charts.
  w->RGLocalModel->button(3)->click();
  w->NIONNb->SetValue(3);
  w->SButCalc->click();
  const QString warning = Translator->Translate("MSG_MBL_TOOFEWNN", {"3", "4"});
  // The warning may sit in any of the 50 label slots, but it must be boxed and match the text
  // exactly, including the numbers 3 and 4.
  for (TModelChart *chart : {w->RCFit, w->RCResiduals, w->RCHisto}) {
    bool boxed = false;
    for (int l = 1; l <= 50; ++l)
      boxed |= chart->Chart->TextLabel(l).Mode() == tlBox &&
               chart->Chart->TextLabel(l).Caption() == warning;
    EXPECT_TRUE(boxed);
  }
}

TEST_F(MBLWindow, ScreenshotsOfEveryPage) {
  TFrmMBL *w = Calculated();
  ASSERT_TRUE(w && w->Valid());
  w->parentWidget()->resize(1100, 760);
  // The cultivar is shown because its three classes fill the contingency page; proline has no such
  // table.
  w->RLTargetVar->SetElemChecked(4, 2, true);
  w->SButCalc->click();
  // Saving an image does not create missing folders, so the output folder has to exist first.
  QDir().mkpath(VareloTestOutput());
  for (int page = 0; page < 7; ++page) {
    w->Pages()->setCurrentIndex(page);
    // The k-trace is calculated by its own button, so page 5 needs this click before the picture
    // is taken.
    if (page == 5) w->SButCalcKTrace->click();
    Deliver();
    EXPECT_TRUE(w->grab().save((VareloTestOutput() + QStringLiteral("/mbl_page%1.png")).arg(page)));
  }
}

}  // namespace
