// The ANOVA, contingency, classifier metrics, distribution calculator and multicollinearity
// windows built offscreen from the main window's commands and driven through their controls.
#include "charts/deridi.h"
#include "charts/rotlabcontrol.h"
#include "controls/messagedialog.h"
#include "controls/numio2.h"
#include "controls/numlab.h"
#include "controls/reportlistview.h"
#include "dataedit/frmcrossterms.h"
#include "dataedit/frmspikedetect.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "exploration/exploration.h"
#include "exploration/frmanova1f.h"
#include "exploration/frmcfmetrics.h"
#include "exploration/frmcontingency.h"
#include "exploration/frmdistcalc.h"
#include "exploration/frmmulticollin.h"
#include "foundation/formatting.h"
#include "foundation/registryhelpers.h"
#include "mainwindowworld.h"
#include "shell/bootstrap.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/frmprogrambody.h"
#include "shell/frmprotoc.h"
#include "shell/frmsplash.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowframe.h"
#include "shell/windowregistry.h"
#include "tests/common/eventwait.h"
#include "tests/common/selectwhole.h"
#include "tests/common/testpaths.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

namespace {

// Reads one "key value" pair per line into a hash. A line that does not split into two parts at a
// space is skipped, and a file that cannot be opened gives an empty hash. Since Refs[...] on a
// non-const QHash inserts 0 for an unknown key, a missing reference shows up as a comparison
// against 0, not as an error of its own.
QHash<QString, double> StatWindowReferences() {
  QHash<QString, double> refs;
  QFile f(VareloTestData() + QLatin1String("/windowstats_py.txt"));
  if (f.open(QIODevice::ReadOnly))
    for (const QByteArray &line : f.readAll().split('\n')) {
      const QList<QByteArray> parts = line.trimmed().split(' ');
      if (parts.size() == 2) refs[QString::fromLatin1(parts[0])] = parts[1].toDouble();
    }
  return refs;
}

// Windows are opened through the main window's commands and then looked up by class name among the
// global forms, so a test holds plain pointers that it does not own. TearDown deletes what is
// still open.
class StatWindows : public MainWindowWorld {
 protected:
  void SetUp() override {
    MainWindowWorld::SetUp();
    // Set after the base class has built its world. The multicollinearity test finds this path
    // again in its report and, shortened to the lower-case file name, in the registry.
    CurrentDataFile = QStringLiteral("/data/Wine.asc");
  }
  void TearDown() override {
    // A window that a test never opened, or that has closed by itself, is looked up as null, and
    // deleting null does nothing. The windows go before the base class takes down the main
    // window's world. A test that opens a further kind of window has to add its class name here.
    for (const char *name : {Anova1FClass, ContingencyClass, CfMetricsClass, DistCalcClass,
                             MultiCollinClass, "TFrmSpikeDetect", "TFrmCrossTerms"})
      delete GlobalForm(QLatin1String(name));
    MainWindowWorld::TearDown();
  }
  // The window is built by the command's handler, so events are processed once before the lookup.
  // The cast gives null when no such form exists or when it has another type, which is why callers
  // assert on the result before using it.
  template <class W>
  W *Open(const char *MenuItem, const char *Class) {
    FFrm->MenuItem(QLatin1String(MenuItem))->trigger();
    QCoreApplication::processEvents();
    return qobject_cast<W *>(GlobalForm(QLatin1String(Class)));
  }
  // Grabs the outer frame around the window, not the form alone. Pending events are processed
  // first so that the picture shows the latest state. The output folder is made when it is
  // missing, and a picture that cannot be saved fails the test.
  static void Screenshot(QWidget *w, const QString &Name) {
    QCoreApplication::processEvents();
    QWidget *frame = OuterFrame(w);
    QDir().mkpath(VareloTestOutput());
    EXPECT_TRUE(frame->grab().save((VareloTestOutput() + QStringLiteral("/")) + Name + ".png"));
  }
  // Stands in for a user's entry: the value is set and Changed() raised by hand. The tests read
  // the results right after this call, so they rely on the window recomputing within it and not
  // later from the event loop.
  static void Enter(TNumIO2 *Field, double Value) {
    Field->SetValue(Value);
    Field->Changed();
  }
  // Read again for each test, as googletest builds a new fixture object every time. Not const,
  // because operator[] is used for the lookups.
  QHash<QString, double> Refs = StatWindowReferences();
};

TEST_F(StatWindows, AnovaOfWineByCultivarAndItsReport) {
  auto *w = Open<TFrmAnova1F>("OneFactorANOVA1", Anova1FClass);
  ASSERT_NE(w, nullptr);
  // Column 14 holds the cultivar and column 7 the dependent variable. With 178 rows in 3 groups
  // the degrees of freedom are 2 and 178 - 3 = 175, the "175" expected below; the critical F of
  // 3.0476 belongs to these at the 5 % level.
  Enter(w->NIOCol, 14);
  Enter(w->NIODepVar, 7);
  EXPECT_EQ(w->EdColName->text(), " Cultivar");
  EXPECT_EQ(w->RLAnova->Elem(5, 1), "233.9");
  EXPECT_EQ(w->RLAnova->Elem(3, 2), "175");
  EXPECT_FALSE(w->NLabCritF->Empty());
  EXPECT_NEAR(w->NLabCritF->Value(), 3.0476, 1e-4);
  EXPECT_NEAR(w->Result().Levene.F, Refs["anova.7.levabs.f"], 1e-9);
  // Changing the kind of Levene's test recomputes at once, so Result() already holds the new F on
  // the next line.
  w->RBLevSquared->click();
  EXPECT_NEAR(w->Result().Levene.F, Refs["anova.7.levsq.f"], 1e-9);
  // Grouping by class number takes the place of the treatment column, hence the disabled field. F
  // is still expected to be 233.9, so the class numbers of the rows must form the same groups as
  // column 14.
  w->RBbyClassNumber->click();
  EXPECT_FALSE(w->NIOCol->isEnabled());
  EXPECT_EQ(w->RLAnova->Elem(5, 1), "233.9");
  Screenshot(w, "anova1f_wine");
  w->SButProtoc->click();
  const QStringList lines = FrmProtoc()->Lines();
  ASSERT_GT(lines.size(), 12);
  EXPECT_EQ(lines[5], "Treatment Variable: class number");
  EXPECT_EQ(lines[9], "Results of the ANOVA");
  EXPECT_EQ(lines[17], "Results of the Levene's Test");
  EXPECT_EQ(lines[18], "(based on the squared differences)");
  // No message may have come up so far, otherwise the count of one after the categorical column
  // would prove nothing.
  EXPECT_TRUE(Shown.isEmpty());
  // A categorical dependent variable: its message, and tables with labels only.
  Enter(w->NIODepVar, 14);
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].contains("categorical"));
  EXPECT_EQ(w->RLAnova->Elem(1, 1), "Treatments");
  EXPECT_TRUE(w->RLAnova->Elem(2, 1).isEmpty());
  EXPECT_TRUE(w->NLabCritF->Empty());
  // A column number that does not exist is reported in the name field only: the number of messages
  // stays at one.
  Enter(w->NIODepVar, 99);
  EXPECT_EQ(w->EdDepVar->text(), "(invalid column no.)");
  EXPECT_EQ(Shown.size(), 1);
}

TEST_F(StatWindows, ContingencyOfCultivarAndATertileColumn) {
  TDataTable &data = CurrentDataTable();
  // Columns are counted from 1, so the old count plus 1 is the index of the appended column.
  const int c = data.NrOfColumns() + 1;
  data.SetNrOfColumns(c);
  data.SetColName(c, "Colour tertile");
  for (int r = 1; r <= data.NrOfRows(); ++r) {
    const double x = data.Elem(10, r);
    // Each comparison adds 1 when true. A value above both thresholds gives 1 + 1 + 1 = 3, one
    // between them 2, and one up to and including the lower threshold 1.
    data.SetElem(c, r, 1 + (x > Refs["cont.thr.10a"]) + (x > Refs["cont.thr.10b"]));
  }
  // The window takes categorical columns only. Ordinal passes as such, while the interval scale
  // set near the end of this test is refused.
  data.SetMScaleType(c, stOrdinal);
  SettleBroadcasts();  // the new column is announced before the window opens
  auto *w = Open<TFrmContingency>("MenContingency", ContingencyClass);
  ASSERT_NE(w, nullptr);
  // The first argument says which of the two variables is chosen, the second is the column of the
  // data matrix.
  w->VariableChosen(1, 14);
  EXPECT_TRUE(Shown.isEmpty());  // variable 2 not chosen yet
  w->VariableChosen(2, c);
  EXPECT_TRUE(Shown.isEmpty());
  EXPECT_EQ(w->RotLabV2->Model().Caption(), "Colour tertile [Ordinal]");
  // Three classes and a column of totals make 4; the element at (4, 4) is the grand total, all 178
  // rows.
  ASSERT_EQ(w->NTCounts->NrOfColumns(), 4);
  EXPECT_EQ(w->NTCounts->GetColName(1), "Barolo");
  EXPECT_EQ(w->NTCounts->GetRowName(3), "ord: 3");
  EXPECT_EQ(w->NTCounts->GetElem(1, 2), Refs["cont.c3x3.n.1.2"]);
  EXPECT_EQ(w->NTCounts->GetElem(4, 4), 178);
  const QString text = w->HTMemo->toPlainText();
  EXPECT_TRUE(text.contains("Lambda (Cultivar)")) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::number(Refs["cont.c3x3.chi2"], 'f', 4)));
  Screenshot(w, "contingency_wine");
  // Column 1 is not categorical, so choosing it must bring up a message.
  w->VariableChosen(2, 1);
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].contains("categorical"));
  // A broadcast after the scale of a chosen column changed: its message, and the results emptied.
  w->VariableChosen(2, c);
  // The valid choice just before fills the results again, so that the emptied table below is a
  // real change. Clearing the messages makes the single one expected there the broadcast's own.
  Shown.clear();
  data.SetMScaleType(c, stInterval);
  SettleBroadcasts();
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].contains("must be categorical"));
  EXPECT_TRUE(w->NTCounts->GetColName(1).isEmpty());
}

TEST_F(StatWindows, ClassifierMetricsOfProlineForCultivarOne) {
  TDataTable &data = CurrentDataTable();
  const int t = data.NrOfColumns() + 1;
  data.SetNrOfColumns(t);
  data.SetColName(t, "Barolo?");
  // The target needs exactly two different values: cultivar 1 becomes 1 and the other cultivars 0.
  // Column 1 of the data is refused below for want of this.
  for (int r = 1; r <= data.NrOfRows(); ++r) data.SetElem(t, r, data.Elem(14, r) == 1 ? 1 : 0);
  auto *w = Open<TFrmCfMetrics>("MenBinaryClassifierMetrics", CfMetricsClass);
  ASSERT_NE(w, nullptr);
  Screenshot(w, "cfmetrics_request");
  EXPECT_EQ(w->RCMetrics->TextLabel(1).Mode(), tlShadow);
  // The grid is empty before a column is chosen, then the other column stays so.
  EXPECT_EQ(w->NTabEd1->GetRowName(1), QString());
  for (int c = 1; c <= 2; ++c) {
    EXPECT_EQ(w->NTabEd1->GetColName(c), QString());
    EXPECT_TRUE(w->NTabEd1->GetIsEmpty(c, 1));
  }
  w->TargetChosen(1);
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].contains("two different values"));
  // A refused column is not kept as the target; 0 means none chosen.
  EXPECT_EQ(w->Varix1, 0);
  w->TargetChosen(t);
  EXPECT_EQ(w->NTabEd1->GetColName(1), "Barolo?");
  EXPECT_EQ(w->NTabEd1->GetColName(2), QString());
  EXPECT_EQ(w->NTabEd1->GetRowName(3), data.RowName(3));
  // With only the target chosen, the second grid column must be empty over its full length,
  // sampled at the first two rows and the last one.
  for (int r : {1, 2, data.NrOfRows()}) EXPECT_TRUE(w->NTabEd1->GetIsEmpty(2, r));
  w->PredictedChosen(13);
  EXPECT_EQ(w->NTabEd1->GetColName(2), "Proline");
  // The default diagram: the threshold of the largest Matthews correlation.
  EXPECT_TRUE(w->RCMetrics->Caption().startsWith("Threshold: "));
  // True positives and false negatives together are the 59 rows of cultivar 1. This sum holds at
  // any threshold, so the check does not depend on the one the window picks.
  const double tp = w->NTCounts->GetElem(1, 1), fn = w->NTCounts->GetElem(1, 2);
  EXPECT_EQ(tp + fn, 59);
  EXPECT_EQ(w->NTCounts->GetElem(3, 3), 178);
  EXPECT_TRUE(w->HTMemo->toPlainText().contains(QString::number(Refs["cf.auc"], 'f', 4)));
  // The accuracy's key keeps its old spelling; the text shown is spelled right.
  EXPECT_TRUE(w->HTMemo->toPlainText().contains("Accuracy"));
  EXPECT_FALSE(w->HTMemo->toPlainText().contains("Acurracy"));
  Screenshot(w, "cfmetrics_mcc");
  w->RGMetrics->button(mkROC)->click();
  ASSERT_TRUE(w->Diagram().Valid);
  EXPECT_EQ(w->RCMetrics->CrossHair1().Mode(), chCrossBox);
  // CrossPoint is the index of the diagram point on which the crosshair starts.
  const QPointF best = w->Diagram().Points[size_t(w->Diagram().CrossPoint)];
  EXPECT_DOUBLE_EQ(w->RCMetrics->CrossHairPosX(1), best.x());
  // Dragging the crosshair near another ROC point takes that point's threshold.
  const QPointF other = w->Diagram().Points[3];
  // Moving the crosshair from code is followed by a direct call of CrossHairMoved(), which plays
  // the part of the drag. The small offset in x keeps the position off the point itself, so the
  // nearest one has to be found.
  w->RCMetrics->CrossHairSetPos(1, other.x() + 0.001, other.y());
  w->CrossHairMoved();
  EXPECT_DOUBLE_EQ(w->RCMetrics->CrossHairPosY(1), other.y());
  EXPECT_TRUE(w->RCMetrics->Caption().endsWith(strff(ROCThreshold(w->Diagram(), 3), 1, 4)));
  Screenshot(w, "cfmetrics_roc");
}

// An empty cell in either column leaves its row out of the metrics, whatever it stores; the
// grid shows it empty.
TEST_F(StatWindows, ClassifierMetricsLeaveOutRowsWithAnEmptyCell) {
  TDataTable &data = CurrentDataTable();
  const int t = data.NrOfColumns() + 1;
  data.SetNrOfColumns(t);
  for (int r = 1; r <= data.NrOfRows(); ++r) data.SetElem(t, r, data.Elem(14, r) == 1 ? 1 : 0);
  auto *w = Open<TFrmCfMetrics>("MenBinaryClassifierMetrics", CfMetricsClass);
  ASSERT_NE(w, nullptr);
  QStringList memos;
  // 0 is an ordinary class value, while 1e300 would be a third value in the target and an extreme
  // one in the predictor. Equal texts from both passes show that the number stored beneath an
  // empty cell has no influence.
  for (double stored : {0.0, 1e300}) {
    data.SetElem(t, 5, stored);
    // Marked empty after the value is written, so that the cell ends up empty whatever the writing
    // does to its state.
    data.SetCellState(t, 5, csEmpty);
    data.SetElem(13, 9, stored);
    data.SetCellState(13, 9, csEmpty);
    w->TargetChosen(t);
    w->PredictedChosen(13);
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
    // Row 5 lacks its target and row 9 its prediction, so 178 - 2 = 176 rows remain.
    EXPECT_EQ(w->NTCounts->GetElem(3, 3), 176);
    EXPECT_TRUE(w->NTabEd1->GetIsEmpty(1, 5));
    EXPECT_TRUE(w->NTabEd1->GetIsEmpty(2, 9));
    memos << w->HTMemo->toPlainText();
  }
  EXPECT_EQ(memos[0], memos[1]);
}

TEST_F(StatWindows, DistributionCalculatorPagesAndInvalidInput) {
  auto *w = Open<TFrmDistCalc>("StatisticalTables", DistCalcClass);
  ASSERT_NE(w, nullptr);
  // The dk constants serve both as index into Pages and as tab index of PCDistri, so the two
  // orders must agree.
  const TDistPageControls &normal = w->Pages[dkNormal];
  // The page starts with the value 1 and alpha 0.05: the upper tail beyond 1 is 0.15866, and
  // 1.64485 cuts off 5 % on one side. Two-sided, alpha is halved to 0.025 per tail, which moves
  // the limits to -1.95996 and 1.95996.
  EXPECT_EQ(strff(normal.ProbResult->Value(), 1, 5), "0.15866");
  EXPECT_EQ(strff(normal.CritResult->Value(), 1, 5), "1.64485");
  normal.TwoSided->click();
  EXPECT_TRUE(normal.CritLow->isVisible());
  EXPECT_EQ(strff(normal.CritLow->Value(), 1, 5), "-1.95996");
  EXPECT_EQ(w->RLProbTab->Header(1), "Value") << "a continuous distribution tabulates values";
  Screenshot(w, "distcalc_normal");
  w->PCDistri->setCurrentIndex(dkChi2);
  const TDistPageControls &chi = w->Pages[dkChi2];
  EXPECT_EQ(strff(chi.CritResult->Value(), 1, 4), "11.0705");
  // The axis follows the degrees of freedom: its upper end goes from 20 to 30 when they are raised
  // to 10, where the critical value is about 18.3.
  EXPECT_EQ(w->RCCRit->ScaleX(1).RangeHigh(), 20);
  Enter(chi.CritDf1, 10);
  EXPECT_EQ(w->RCCRit->ScaleX(1).RangeHigh(), 30);
  EXPECT_TRUE(w->RLProbTab->CommonHeader().endsWith("Chi-Square Distribution"));
  // Alpha 0 has no finite critical value. The result must then be empty and the chart change its
  // colour, and a valid alpha must bring the normal colour back.
  Enter(chi.CritAlpha, 0);
  EXPECT_TRUE(chi.CritResult->Empty());
  EXPECT_EQ(w->RCCRit->ChartColor(), 0xDDDDDDu);
  Screenshot(w, "distcalc_chi2_invalid");
  Enter(chi.CritAlpha, 0.05);
  EXPECT_EQ(w->RCCRit->ChartColor(), 0xE0F0E0u);
  w->PCDistri->setCurrentIndex(dkBinomial);
  EXPECT_EQ(strff(w->Pages[dkBinomial].ProbResult->Value(), 1, 5), "0.84912");
  EXPECT_EQ(w->RLProbTab->Header(1), "k") << "the binomial distribution tabulates counts";
  Screenshot(w, "distcalc_binomial");
}

// Up and Down step every field of the calculator: alpha and p along their step values, the
// degrees of freedom by one, a value by a tenth; the results follow.
TEST_F(StatWindows, DistributionCalculatorFieldsStepWithTheArrowKeys) {
  auto *w = Open<TFrmDistCalc>("StatisticalTables", DistCalcClass);
  ASSERT_NE(w, nullptr);
  // Key events go through focus handling, and a widget gets the focus only in the active window,
  // which has to be set by hand in an offscreen run.
  QApplication::setActiveWindow(w->window());
  const struct {
    int Page;
    // A pointer to member lets the table name a field once for all pages; it is applied to the
    // page of the case in the loop.
    TNumIO2 *TDistPageControls::*Field;
    Qt::Key Key;
    double Stepped;
  } cases[] = {
      {dkNormal, &TDistPageControls::CritAlpha, Qt::Key_Up, 0.1},
      {dkNormal, &TDistPageControls::CritAlpha, Qt::Key_Down, 0.02},
      {dkNormal, &TDistPageControls::ProbValue, Qt::Key_Up, 1.1},
      {dkStudentT, &TDistPageControls::CritDf1, Qt::Key_Up, 6},
      {dkStudentT, &TDistPageControls::CritDf1, Qt::Key_Down, 4},
      {dkBinomial, &TDistPageControls::ProbP, Qt::Key_Up, 66.67},
      {dkBinomial, &TDistPageControls::ProbValue, Qt::Key_Down, 4},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.Page) + " " + std::to_string(c.Stepped));
    w->PCDistri->setCurrentIndex(c.Page);
    TNumIO2 *field = w->Pages[size_t(c.Page)].*c.Field;
    // Alpha and the degrees of freedom feed the critical value, the other fields in the table the
    // probability, so this decides which result has to change.
    const bool critical = field == w->Pages[size_t(c.Page)].CritAlpha ||
                          field == w->Pages[size_t(c.Page)].CritDf1;
    TNumLab *result = critical ? w->Pages[size_t(c.Page)].CritResult
                               : w->Pages[size_t(c.Page)].ProbResult;
    const double start = field->Value(), before = result->Value();
    field->setFocus();
    QTest::keyClick(field, c.Key, {}, 150);
    EXPECT_NEAR(field->Value(), c.Stepped, 1e-4);
    EXPECT_NE(result->Value(), before);
    // Putting the start value back keeps the cases independent: alpha goes from 0.05 up to 0.1 in
    // one case and from 0.05 down to 0.02 in the next.
    Enter(field, start);
  }
}

// The df field selected by a double click or Ctrl+A takes the typed number whole (not 5176176);
// keys and clicks at a person's pace.
TEST_F(StatWindows, DistributionCalculatorDfIsReplacedByTheTypedNumber) {
  auto *w = Open<TFrmDistCalc>("StatisticalTables", DistCalcClass);
  ASSERT_NE(w, nullptr);
  w->PCDistri->setCurrentIndex(dkStudentT);
  const TDistPageControls &t = w->Pages[dkStudentT];
  t.TwoSided->click();
  QApplication::setActiveWindow(t.CritDf1->window());
  // The middle of the text box, which begins LeftSpace() pixels from the left edge of the control.
  const QPoint box(t.CritDf1->LeftSpace() + t.CritDf1->TextBoxWidth() / 2, t.CritDf1->height() / 2);
  for (const bool ctrlA : {false, true}) {
    // Starting from 5 in both passes makes sure the second cannot succeed on the 176 left by the
    // first.
    Enter(t.CritDf1, 5);
    if (ctrlA) {
      // Ctrl+A needs a click first to put the focus into the field; the double click does both in
      // one.
      QTest::mouseClick(t.CritDf1, Qt::LeftButton, {}, box, 150);
      QTest::keyClick(t.CritDf1, Qt::Key_A, Qt::ControlModifier, 150);
    } else {
      QTest::mouseDClick(t.CritDf1, Qt::LeftButton, {}, box, 150);
    }
    QTest::keyClicks(t.CritDf1, "176", {}, 150);
    QTest::keyClick(t.CritDf1, Qt::Key_Return, {}, 150);
    EXPECT_EQ(t.CritDf1->Text(), "176") << ctrlA;
    // The two-sided 5 % limit of Student's t with 176 degrees of freedom, so the typed number has
    // reached the computation and not only the text box.
    EXPECT_EQ(strff(t.CritResult->Value(), 1, 4), "1.9735") << ctrlA;
  }
}

// A number typed into a field of the distribution calculator or the ANOVA window as a person
// types it (Ctrl+A or a double click, maybe Delete, the keys, Enter or Tab), the text the field
// then shows and the result the window prints from it (four significant digits at least), checked
// against R.
struct TTypedNumberCase {
  const char *Name;
  bool Anova;  // else the normal page of the distribution calculator
  // Object name by which the field is found among the window's children.
  const char *Field;
  bool DoubleClick, DeleteFirst;
  const char *Keys;
  // The key that ends the entry. Until it is pressed the field shows the raw keys; afterwards it
  // shows the number formatted and kept within its range.
  Qt::Key Take;
  const char *Shown;
  const char *Printed;
};

const TTypedNumberCase TypedNumberCases[] = {
    // pnorm(3.5, lower.tail = FALSE) = 0.0002326291
    {"ValueOverTheSelection", false, "niProbZCrit", false, false, "3.5", Qt::Key_Return, "3.50",
     "2.326E-004"},
    {"ValueAfterDelete", false, "niProbZCrit", false, true, "3.5", Qt::Key_Tab, "3.50",
     "2.326E-004"},
    // pnorm(-2, lower.tail = FALSE) = 0.9772499
    {"NegativeValue", false, "niProbZCrit", true, false, "-2", Qt::Key_Return, "-2.00", "0.97725"},
    // qnorm(0.25, lower.tail = FALSE) = 0.6744898
    {"AlphaOverADoubleClick", false, "niCritZProb", true, false, "0.25", Qt::Key_Return, "0.2500",
     "0.67449"},
    // qf(0.035, 2, 175, lower.tail = FALSE) = 3.417456
    {"LevelOfSignificance", true, "NIOSigLev", false, false, "3.5", Qt::Key_Return, "3.50",
     "3.417"},
    // qf(0.11, 2, 175, lower.tail = FALSE) = 2.235351
    {"TwoDigitLevel", true, "NIOSigLev", true, false, "11", Qt::Key_Tab, "11.00", "2.235"},
    // limited to 99.99 %: qf(0.9999, 2, 175, lower.tail = FALSE) = 0.0001000051
    {"LevelAboveTheRange", true, "NIOSigLev", false, false, "150", Qt::Key_Return, "99.99",
     "1.000E-004"},
};

TEST_F(StatWindows, TypedNumbersAreWhatTheWindowsComputeWith) {
  auto *anova = Open<TFrmAnova1F>("OneFactorANOVA1", Anova1FClass);
  ASSERT_NE(anova, nullptr);
  // The critical F needs the degrees of freedom 2 and 175, so both columns are chosen before a
  // level is typed.
  Enter(anova->NIOCol, 14);
  Enter(anova->NIODepVar, 7);
  auto *dist = Open<TFrmDistCalc>("StatisticalTables", DistCalcClass);
  ASSERT_NE(dist, nullptr);
  dist->PCDistri->setCurrentIndex(dkNormal);
  const TDistPageControls &normal = dist->Pages[dkNormal];
  for (const TTypedNumberCase &c : TypedNumberCases) {
    SCOPED_TRACE(c.Name);
    // The cast gives both branches a common type, which the conditional operator needs for two
    // unrelated window classes.
    QWidget *window = c.Anova ? static_cast<QWidget *>(anova) : dist;
    auto *field = window->findChild<TNumIO2 *>(QLatin1String(c.Field));
    ASSERT_NE(field, nullptr);
    QApplication::setActiveWindow(field->window());
    const QPoint box(field->LeftSpace() + field->TextBoxWidth() / 2, field->height() / 2);
    SelectWhole(field, box, c.DoubleClick, 150);
    if (c.DeleteFirst) QTest::keyClick(field, Qt::Key_Delete, {}, 150);
    QTest::keyClicks(field, QLatin1String(c.Keys), {}, 150);
    // Checked before the entry is ended: any leftover of the old text would show here, ahead of
    // the formatting.
    EXPECT_EQ(field->Text(), QLatin1String(c.Keys));
    QTest::keyClick(field, c.Take, {}, 150);
    EXPECT_EQ(field->Text(), QLatin1String(c.Shown));
    const TNumLab *printed = anova->NLabCritF;
    if (!c.Anova)
      printed = QLatin1String(c.Field) == "niProbZCrit" ? normal.ProbResult : normal.CritResult;
    EXPECT_EQ(printed->DisplayedText(), QLatin1String(c.Printed));
  }
}

// The VIF column is 70 pixels wide at least, lies inside the list at the window's own size and
// holds its texts whole.
void ExpectVIFColumnShown(TFrmMultiCollin *W) {
  // Lets pending layout work finish, as the widths are read straight from the list.
  QCoreApplication::processEvents();
  TReportListView &l = *W->RLVars;
  EXPECT_GE(l.ColWidths(4), 70);
  int right = 0;
  for (int c = 1; c <= 4; ++c) right += l.ColWidths(c);
  // The four columns together must fit the viewport, otherwise the last one would be reached only
  // by scrolling.
  EXPECT_LE(right, l.viewport()->width());
  for (int r = 1; r <= l.NrOfRows(); ++r)
    EXPECT_LE(l.fontMetrics().horizontalAdvance(l.Elem(4, r)), l.ColWidths(4)) << r;
}

TEST_F(StatWindows, MulticollinearityOfWineAndItsReport) {
  auto *w = Open<TFrmMultiCollin>("SButVIF1", MultiCollinClass);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->AutoMode());
  ExpectVIFColumnShown(w);                      // before any VIF
  EXPECT_FALSE(w->SButCopyToMLR->isEnabled());  // no regression window registered here
  w->SButSelectAll->click();
  // Takes the mark off row 14, the cultivar, so that 13 variables remain for the regressions.
  w->RLVars->SetElemChecked(3, 14, false);
  w->RecalcVIFs();  // queued behind the run of the select-all click
  // The queued run has come and gone; the deferred check of the marks may start one more.
  const auto idle = [w] { return !w->RecalcIsWorking(); };
  // Events are processed between the two waits so that a deferred run can start; with a single
  // wait the list might be read while that run is under way.
  ASSERT_TRUE(QTest::qWaitFor(idle, EventWaitLimitMs));
  QCoreApplication::processEvents();
  ASSERT_TRUE(QTest::qWaitFor(idle, EventWaitLimitMs));
  for (int c = 1; c <= 13; ++c)
    EXPECT_EQ(w->RLVars->Elem(4, c).trimmed(),
              strff(Refs[QStringLiteral("vif.all.%1").arg(c)], 1, 3));
  // A variable without a mark gets a placeholder in place of a VIF.
  EXPECT_EQ(w->RLVars->Elem(4, 14), "{---}");
  ExpectVIFColumnShown(w);
  Screenshot(w, "multicollin_wine");
  w->SButProtocClick();
  const QStringList lines = FrmProtoc()->Lines();
  EXPECT_EQ(lines[2], "Data File: /data/Wine.asc");
  // Seven heading lines and then one line for each of the 13 marked variables, so index 7 is the
  // first variable.
  EXPECT_EQ(lines.size(), 7 + 13);
  EXPECT_TRUE(lines[7].startsWith("   1  Alcohol"));
  w->SButCopyToMLRClick();
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, MainRegKey, "MLRDataFName"), "wine.asc");
  // Each column number is right-aligned in four characters and followed by a blank. Column 14 is
  // absent because its mark was removed.
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, MainRegKey, "MLRInVars"),
            "   1    2    3    4    5    6    7    8    9   10   11   12   13 ");
}

}  // namespace

// A new data set closes the windows whose results belong to the old one, the classifier metrics
// with its chosen column among them; the tool windows that stay open show nothing of the old one.
TEST_F(StatWindows, ANewDataSetClosesOrEmptiesTheWindowsOfTheOldOne) {
  const struct {
    const char *Menu, *Class;
    // Gives the window content from the old data set; left empty where opening it is enough.
    std::function<void(QWidget *)> Use;
    std::function<bool(QWidget *)> ShowsNothingOld;  // none: the window closes
  } cases[] = {
      {"OneFactorANOVA1", Anova1FClass, {}, {}},
      {"MenContingency", ContingencyClass, {}, {}},
      {"MenBinaryClassifierMetrics",
       CfMetricsClass,
       [](QWidget *w) { qobject_cast<TFrmCfMetrics *>(w)->PredictedChosen(13); },
       {}},
      {"SButVIF1", MultiCollinClass, {}, {}},
      {"MenSpikeDetection", "TFrmSpikeDetect",
       [](QWidget *w) { qobject_cast<TFrmSpikeDetect *>(w)->SpeedButton1Click(); },
       [](QWidget *w) { return qobject_cast<TFrmSpikeDetect *>(w)->PBar->value() == 0; }},
      {"MenCreateCrossTerms", "TFrmCrossTerms",
       [](QWidget *w) {
         qobject_cast<TFrmCrossTerms *>(w)->SetVariables({12, 13});
       },
       [](QWidget *w) { return qobject_cast<TFrmCrossTerms *>(w)->RLInVars->NrOfRows() == 0; }}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Class);
    // QPointer turns null when the window is destroyed, which makes the closing testable; a plain
    // pointer would dangle.
    QPointer<QWidget> w = Open<QWidget>(c.Menu, c.Class);
    ASSERT_FALSE(w.isNull());
    if (c.Use) c.Use(w);
    // The window must show something of the old data first, or finding it empty after the
    // broadcast would mean nothing.
    if (c.ShowsNothingOld) EXPECT_FALSE(c.ShowsNothingOld(w));
    BroadcastToForms(nullptr, bcEverything, 1);
    QCoreApplication::processEvents();
    // processEvents() does not deliver deferred deletions, so a window closed through
    // deleteLater() would still exist without this call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (c.ShowsNothingOld) {
      ASSERT_FALSE(w.isNull());
      EXPECT_TRUE(c.ShowsNothingOld(w));
      continue;
    }
    EXPECT_TRUE(w.isNull());
    // The closed window must also be gone from the lookup by class name, so that the next command
    // builds a new one.
    EXPECT_EQ(GlobalForm(QLatin1String(c.Class)), nullptr);
  }
}

// The cross terms' list follows changed headings and loses the columns deleted since the choice.
TEST_F(StatWindows, TheCrossTermsListFollowsTheColumnsOfTheDataMatrix) {
  auto *w = Open<TFrmCrossTerms>("MenCreateCrossTerms", "TFrmCrossTerms");
  ASSERT_NE(w, nullptr);
  w->SetVariables({2, 13});
  TDataTable &t = CurrentDataTable();
  t.SetColName(2, QStringLiteral("Malic"));
  // Cutting the matrix to 12 columns removes the chosen column 13, while column 2 stays under its
  // new heading. The window is told of both changes by the one broadcast that follows.
  t.SetNrOfColumns(12);
  BroadcastToForms(nullptr, bcValues | bcHeadings, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(w->Variables(), TIntArray{2});
  ASSERT_EQ(w->RLInVars->NrOfRows(), 1);
  EXPECT_EQ(w->RLInVars->Elem(4, 1), "Malic");
}
