// The principal component window opened from the main window on the wine data: the calculation
// and its displays, the shared analysis (an abort keeps it, another window's analysis reaches
// the plots and not the summary), the messages, marking on both score plots, the coupled
// selectors, the score copy, and screenshots of every page.
#include "regression/frmpca.h"

#include "charts/deridi.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "dataedit/frmauxmats.h"
#include "dataedit/frmauxmsel.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/calcprogress.h"
#include "foundation/registryhelpers.h"
#include "matrix/matrix.h"
#include "modelwindowworld.h"
#include "regression/pcacalc.h"
#include "regressionfixture.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmwindowframe.h"
#include "shell/windowregistry.h"
#include "statistics/pca.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// The first test expects 13 summary rows and a registry value listing exactly these columns, so a
// change here has to be carried through there.
const std::vector<int> WineConstituents = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

class PCAWindow : public ModelWindowWorld {
 protected:
  // The window goes first, while the world it was opened in still stands. If no such form exists,
  // the delete acts on a null pointer and does nothing.
  void TearDown() override {
    delete GlobalForm(QStringLiteral("TFrmPCA"));
    ModelWindowWorld::TearDown();
  }
  // Triggers the main window's menu item and then looks the form up by class name. The cast gives
  // null when no such form exists, so callers have to check the result.
  TFrmPCA *Open() {
    FFrm->MenuItem(QStringLiteral("SButPCA1"))->trigger();
    return qobject_cast<TFrmPCA *>(GlobalForm(QStringLiteral("TFrmPCA")));
  }
  // Null means only that the window did not open. A calculation that failed still returns the
  // window, which is why the tests also assert PCAValid.
  TFrmPCA *Calculated(const std::vector<int> &Columns) {
    TFrmPCA *w = Open();
    if (!w) return nullptr;
    Choose(w->RLInVars, Columns);
    w->SButCalc->click();
    return w;
  }
  // Counts the chart items of class 0 by adding each comparison as 0 or 1. The tests expect one
  // such item per row in a score plot (178) and one per variable in the loading plot.
  static int DataItems(const TDEridi &Chart) {
    int n = 0;
    for (int i = 0; i < Chart.NumItems(); ++i) n += Chart.GetChartItem(i).ItemClass == 0;
    return n;
  }
};

TEST_F(PCAWindow, CalculatesTheWineComponentsAndShowsThem) {
  TFrmPCA *w = Calculated(WineConstituents);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(PCAValid) << Shown.join('\n').toStdString();
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
  EXPECT_EQ(PCANumVars, 13);
  EXPECT_EQ(PCAScaling, pcaStandardize);
  EXPECT_EQ(w->windowTitle(), Translator->Translate("MSG_InfoPCA") + " (" +
                                  Translator->Translate("MSG_PCA_standard") + ")");
  ASSERT_EQ(w->RLPCA->NrOfRows(), 13);
  const QMap<QString, std::vector<double>> ref = ReadReference("pca_ref.txt");
  const std::vector<double> shares = ref.value("wine_s2_shares");
  EXPECT_EQ(w->RLPCA->GetElem(2, 1), QString::number(shares[0], 'f', 2));
  // Column 3 accumulates the shares of column 2, so the row of the last of the 13 components has
  // to read exactly 100.00.
  EXPECT_EQ(w->RLPCA->GetElem(3, 13), QStringLiteral("100.00"));
  EXPECT_TRUE(w->SButCopyScores->isEnabled());
  EXPECT_EQ(w->NIOPC2ScoreY->maximum(), 13);
  EXPECT_EQ(DataItems(*w->RCScore2D->Chart), 178);
  // The columns are stored in order with a blank after each number, including the last one.
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, MainRegKey, "PCAInVars"),
            "1 2 3 4 5 6 7 8 9 10 11 12 13 ");
  // The report reaches the memo when its page is shown.
  EXPECT_NE(w->MMProtocol->toPlainText().left(10), QString(10, u'*'));
  w->Pages()->setCurrentIndex(6);
  const QString report = w->MMProtocol->toPlainText();
  EXPECT_TRUE(report.startsWith(QString(10, u'*') + " " +
                                Translator->Translate("MSG_PCAProt_Eigenvalues")));
  // W178 is the last row of the table, so finding it shows that the report lists the objects to
  // the end.
  EXPECT_TRUE(report.contains("\n        W178: "));
  Screenshot(*w, "pca_details");
}

// The eigenvalue chart's header is drawn whole at the window's size, not cut to
// "Information...".
TEST_F(PCAWindow, EigenvalueChartShowsItsWholeHeader) {
  TFrmPCA *w = Calculated(WineConstituents);
  ASSERT_TRUE(w && PCAValid);
  w->Pages()->setCurrentIndex(0);
  Deliver();
  EXPECT_EQ(DrawnCaption(*w->RCEigVal->Chart), Translator->Translate("MSG_PCA_infocont"));
}

TEST_F(PCAWindow, InputFaultsShowTheirMessages) {
  TFrmPCA *w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->SButCalc->isEnabled());
  // The button is disabled while no variable is chosen and a click would do nothing, so the
  // handler is called directly to reach its message.
  w->BButCalcClick();
  EXPECT_EQ(Shown, QStringList{Translator->Translate("MSG_PCA_NODESCRIPTOR")});
  Shown.clear();
  // The arguments are column first, then row: this is row 7 of column 2, and the message names
  // both.
  CurrentDataTable().SetCellState(2, 7, csEmpty);
  Choose(w->RLInVars, {1, 2});
  w->SButCalc->click();
  EXPECT_EQ(Shown, QStringList{Translator->Translate(
                       "MSG_CHOSEN_CELL_EMPTY",
                       {CurrentDataTable().RowName(7), CurrentDataTable().ColName(2)})});
  Shown.clear();
  // The same cell now carries another state and gets another message. The choice of columns 1 and
  // 2 still stands, so the button alone is enough.
  CurrentDataTable().SetCellState(2, 7, csNaN);
  w->SButCalc->click();
  EXPECT_EQ(Shown, QStringList{Translator->Translate("MSG_PCA_NONEQUALROWS")});
  EXPECT_FALSE(w->SButCopyScores->isEnabled());
}

TEST_F(PCAWindow, AnAbortedCalculationKeepsTheSharedAnalysis) {
  TFrmPCA *w = Calculated({1, 2, 3});
  ASSERT_TRUE(w && PCAValid);
  // The version and the first eigenvalue are noted now, to be compared after the abort. Either
  // would show that the shared analysis had been replaced.
  const int version = PCAVersion;
  const double lambda1 = GetPCAResult(1, 0);
  // A data set whose decomposition alone outlasts the abort's polling.
  constexpr int Vars = 1200;
  std::vector<std::vector<double>> cols(Vars, std::vector<double>(1300));
  // The sine of a fixed integer mix gives the same irregular values in each run without a random
  // generator.
  for (size_t c = 0; c < cols.size(); ++c)
    for (size_t r = 0; r < cols[c].size(); ++r)
      cols[c][r] = std::sin(double(c * 7919 + r * 104729));
  TDataTable big;
  FillTable(big, cols);
  // Holds the wine table while the big one takes its place. Only EXPECTs stand between the swap
  // and the last line of the test, so a failed check cannot skip putting it back.
  TDataTable keep;
  keep.Clone(&CurrentDataTable());
  CurrentDataTable().Clone(&big);
  std::vector<int> all(Vars);
  // Table columns count from 1 and the vector from 0, so all[0] is 1 and all[1199] is 1200.
  for (int c = 1; c <= Vars; ++c) all[size_t(c - 1)] = c;
  Choose(w->RLInVars, all);
  // The click below returns only when the calculation is over, so the abort has to come from a
  // timer that fires while it runs. The Running() check keeps the flag from being raised before
  // the calculation has begun.
  QTimer abort;
  QObject::connect(&abort, &QTimer::timeout, [w] {
    if (w->Running()) CalcAbort = true;
  });
  abort.start(2);
  w->SButCalc->click();
  abort.stop();
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
  // Had the aborted run been installed, the version would differ and the number of variables would
  // be 1200 instead of 3.
  EXPECT_EQ(PCAVersion, version);
  EXPECT_EQ(PCANumVars, 3);
  EXPECT_EQ(PCAVarCols->Elem(3), 3);
  EXPECT_DOUBLE_EQ(GetPCAResult(1, 0), lambda1);
  CurrentDataTable().Clone(&keep);
}

TEST_F(PCAWindow, AnotherWindowsAnalysisReachesThePlotsNotTheSummary) {
  TFrmPCA *w = Calculated({1, 2, 3, 4});
  ASSERT_TRUE(w && PCAValid);
  EXPECT_EQ(DataItems(*w->RCLoad1D->Chart), 4);
  // What the regression window's calculation does to the shared analysis.
  TPCARun other;
  // Two columns and another scaling than the window's own, so the 2 loadings of this analysis can
  // be told from the window's 4.
  other.Columns = {5, 6};
  other.Scaling = pcaMeanCentering;
  ASSERT_TRUE(CalcPCARun(PCAWorkMatrix(CurrentDataTable(), other.Columns), other));
  // The run is moved into the shared analysis; other must not be read after this.
  InstallPCARun(std::move(other));
  // Installing an analysis redraws nothing by itself: the plot still has the 4 old loadings until
  // a selector changes.
  EXPECT_EQ(DataItems(*w->RCLoad1D->Chart), 4);
  // The new value makes the plot draw from the shared analysis, now with 2 variables. The summary
  // list was filled by the window's own calculation and keeps its 4 rows.
  w->NIOPCLoadX->setValue(2);
  EXPECT_EQ(DataItems(*w->RCLoad1D->Chart), 2);
  EXPECT_EQ(w->RLPCA->NrOfRows(), 4);
  // Without a valid analysis the plots say so.
  PCAValid = false;
  // Clearing the flag does not redraw the plots, so the refresh is asked for explicitly.
  w->RefreshAllPCAPlots();
  // The message is wrapped at words to the chart's width.
  EXPECT_EQ(QString(w->RCScore2D->Chart->TextLabel(1).Caption()).replace(u'\n', u' '),
            Translator->Translate("MSG_INVALID_PCS"));
}

TEST_F(PCAWindow, XAndYSelectorsMoveEveryPage) {
  TFrmPCA *w = Calculated({1, 2, 3, 4});
  ASSERT_TRUE(w && PCAValid);
  // One X field is set and all five have to follow, as do the indices behind the loading and the
  // score plots.
  w->NIOPC2ScoreX->setValue(3);
  for (QSpinBox *b :
       {w->NIOPCLoadX, w->NIOPCScoreX, w->NIOPC2LoadX, w->NIOPC2ScoreX, w->NIOBiPlotX})
    EXPECT_EQ(b->value(), 3) << b->objectName().toStdString();
  EXPECT_EQ(w->LoadIx1, 3);
  EXPECT_EQ(w->ScoreIx1, 3);
  // Only three pages have a Y selector; the one-dimensional plots have none to move.
  w->NIOBiPlotY->setValue(4);
  for (QSpinBox *b : {w->NIOPC2LoadY, w->NIOPC2ScoreY, w->NIOBiPlotY}) EXPECT_EQ(b->value(), 4);
  EXPECT_EQ(w->LoadIx2, 4);
  EXPECT_EQ(w->RCScore2D->Chart->ScalePropsX(1)->Caption(), Translator->Translate("PC") + "3");
  EXPECT_EQ(w->RCLoad2D->Chart->ScalePropsY(1)->Caption(), Translator->Translate("PC") + "4");
  // A reset keeps the bi-plot's limits only.
  w->OOButScaleCovar->click();
  EXPECT_EQ(w->NIOPC2ScoreX->maximum(), 1);
  EXPECT_EQ(w->NIOBiPlotX->maximum(), 4);
}

TEST_F(PCAWindow, RectangleAndTraceMarkOnBothScorePlots) {
  TFrmPCA *w = Calculated({1, 2, 3});
  ASSERT_TRUE(w && PCAValid);
  const TDataTable &t = CurrentDataTable();
  TModelChart &s1 = *w->RCScore1D;
  // One click on Mark arms the rectangle; the third click, used further down, arms the trace.
  s1.Mark->click();
  ASSERT_EQ(s1.Chart->MouseAction(), maSelectRect);
  // The handler is called in chart coordinates. The x axis carries the row number, so 0.5 to 10.5
  // takes rows 1 to 10, and the huge y range accepts any score.
  s1.Chart->OnSelectRect(w, 1, 0.5, -1e9, 10.5, 1e9);  // rows 1 .. 10
  // The mask keeps the two top bits, and 0x40 means that the lower of them is set and the upper
  // one is not. Rows 1 and 10 are the ends of the range, row 11 the first outside it.
  for (int r : {1, 10}) EXPECT_EQ(t.CellState(2, r) & 0xC0, 0x40) << r;
  EXPECT_EQ(t.CellState(2, 11) & 0xC0, 0);
  EXPECT_TRUE(w->RCBiPlot->UnMark->isEnabled());
  // The marks belong to the table and not to a chart, so the bi-plot can remove what was marked on
  // the score plot.
  w->RCBiPlot->UnMark->click();
  EXPECT_EQ(t.CellState(2, 1) & 0xC0, 0);

  // The page has to be shown first, because the trace below is computed from the chart's actual
  // size and margins.
  w->Pages()->setCurrentIndex(4);
  Deliver();
  TModelChart &s2 = *w->RCScore2D;
  s2.Mark->click();
  s2.Mark->click();
  s2.Mark->click();  // mode 2: trace, mark A
  ASSERT_EQ(s2.Chart->MouseAction(), maDrawMTrace);
  TDEridi &c = *s2.Chart;
  // The corners lie 2 pixels inside the margins, so the trace stays within the plot area.
  const int x0 = c.MarginLeft() + 2, y0 = c.MarginTop() + 2;
  const int x1 = c.width() - c.MarginRight() - 2, y1 = c.height() - c.MarginBottom() - 2;
  QTest::mousePress(&c, Qt::LeftButton, {}, {x0, y0});
  // The trace runs clockwise from the top left corner and ends one pixel below its start,
  // enclosing nearly the whole plot.
  for (QPoint p : {QPoint(x1, y0), QPoint(x1, y1), QPoint(x0, y1), QPoint(x0, y0 + 1)})
    QTest::mouseMove(&c, p);
  QTest::mouseRelease(&c, Qt::LeftButton, {}, {x0, y0 + 1});
  int marked = 0;
  for (int r = 1; r <= t.NrOfRows(); ++r) marked += (t.CellState(1, r) & 0x40) != 0;
  // The limit is below the 178 rows because points near the rim may fall outside the trace.
  EXPECT_GT(marked, 150);
  Screenshot(*w, "pca_scores_marked");
}

TEST_F(PCAWindow, HoveringALoadingNamesTheVariableAndItsLoading) {
  TFrmPCA *w = Calculated({2, 5, 7});
  ASSERT_TRUE(w && PCAValid);
  w->Pages()->setCurrentIndex(1);
  Deliver();
  // The bar of column 5 (the second variable).
  w->RCLoad1D->Chart->OnMouseMoveInChart(w, true, {}, 5, GetPCAResult(1, 2) / 2);
  EXPECT_EQ(w->LblObj->text(), "Var.: " + CurrentDataTable().ColName(5));
  EXPECT_EQ(w->LblY->text(), "Y: " + QString::number(GetPCAResult(1, 2), 'g', 6));
  w->Pages()->setCurrentIndex(5);
  Deliver();
  TDEridi &b = *w->RCBiPlot->Chart;
  // Loadings carry negative tags in the bi-plot: -3 is the third chosen variable, which is column
  // 7. If no mark had this tag, the label would still name column 5 and the check below would
  // fail.
  for (int i = 0; i < b.NumItems(); ++i) {
    const TrcChartItem item = b.GetItemParams(i);
    if (item.Tag != -3 || item.ItemKind != tkMarkAt) continue;
    b.OnMouseMoveInChart(w, true, {}, item.x, item.y);
    break;
  }
  EXPECT_EQ(w->LblObj->text(), "Var.: " + CurrentDataTable().ColName(7));
}

TEST_F(PCAWindow, ScoresGoToTheMatrixClipboard) {
  TFrmPCA *w = Calculated({1, 2, 3});
  ASSERT_TRUE(w && PCAValid);
  // The answer to the chooser is arranged before the click that opens it, since the click does not
  // return until the chooser is closed.
  WhenVisible([] { return qobject_cast<QWidget *>(GlobalForm("TFrmAuxmSel")); },
              [] {
                auto *chooser = qobject_cast<TFrmAuxmSel *>(GlobalForm("TFrmAuxmSel"));
                EXPECT_EQ(chooser->EdName->text(), Translator->Translate("PCA Scores"));
                // The radio buttons count from 0 and SlotGrid from 1, so RBAuxM[1] and SlotGrid(2)
                // are the same slot.
                chooser->RBAuxM[1]->setChecked(true);
                chooser->BButOKClick();
              });
  w->SButCopyScores->click();
  auto *clip = qobject_cast<TFrmAuxmats *>(GlobalForm("TFrmAuxmats"));
  ASSERT_NE(clip, nullptr);
  TNTabEd *slot = clip->SlotGrid(2);
  ASSERT_EQ(slot->Data->NrOfColumns(), 3);
  ASSERT_EQ(slot->Data->NrOfRows(), 178);
  // Element 0 of a component is its eigenvalue. The share in the column name is that eigenvalue in
  // percent of the sum of all three.
  const double total = GetPCAResult(1, 0) + GetPCAResult(2, 0) + GetPCAResult(3, 0);
  EXPECT_EQ(slot->Data->ColName(1),
            "PC-1 (" + QString::number(100 / total * GetPCAResult(1, 0), 'f', 2) + "%)");
  TMatrix scores;
  CurrentPCAScores(CurrentDataTable(), scores);
  EXPECT_DOUBLE_EQ(slot->Data->Elem(2, 17), scores.Elem(2, 17));
  EXPECT_EQ(slot->Data->RowName(17), "W017");
  EXPECT_EQ(slot->Data->RowAttrib(170), CurrentDataTable().RowAttrib(170));
}

TEST_F(PCAWindow, RemovingMarkedObjectsCalculatesAgain) {
  TFrmPCA *w = Calculated({1, 2, 3});
  ASSERT_TRUE(w && PCAValid);
  w->Pages()->setCurrentIndex(2);
  w->RCScore1D->Mark->click();
  w->RCScore1D->Chart->OnSelectRect(w, 1, 0.5, -1e9, 3.5, 1e9);  // rows 1 .. 3
  // Removing the rows asks for confirmation, which the fixture answers with this button.
  Answer = mbYes;
  Shown.clear();
  w->PopMenRemoveMarkedObjectsClick();
  Deliver();
  // 178 rows less the 3 marked ones. The variables are unchanged, so the summary still has 3 rows.
  EXPECT_EQ(CurrentDataTable().NrOfRows(), 175);
  EXPECT_TRUE(PCAValid);
  EXPECT_EQ(w->RLPCA->NrOfRows(), 3);
  // The new calculation brings the first page to the front although the scores page was open.
  EXPECT_EQ(w->Pages()->currentIndex(), 0);
  w->Pages()->setCurrentIndex(6);
  // W004 is now the first row; it keeps its name and is not numbered anew.
  EXPECT_TRUE(w->MMProtocol->toPlainText().contains("\n        W004: "));
}

TEST_F(PCAWindow, ScreenshotsOfEveryPage) {
  TFrmPCA *w = Calculated(WineConstituents);
  ASSERT_TRUE(w && PCAValid);
  // The window sits in a frame, and it is the frame that has to be resized.
  OuterFrame(w)->resize(1100, 720);
  // The names follow the order of the tabs, because the page index picks the name of the picture.
  const char *const names[] = {"summary",    "loadings", "scores", "loadload",
                               "scorescore", "biplot",   "details"};
  for (int page = 0; page < 7; ++page) {
    w->Pages()->setCurrentIndex(page);
    Screenshot(*w, QStringLiteral("pca_%1").arg(QLatin1String(names[page])));
  }
}

}  // namespace
