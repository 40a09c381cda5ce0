// The statistical tests window on the main window's desktop with the sample data: blocks marked
// through its controls, each button's report against the reference values of scipy, statsmodels
// and R (data/gen_stattests.py, data/gen_stattests.R), marks travelling both ways, the broadcast,
// the message boxes, and screenshots of the marked window and a report.
#include "exploration/frmstattests.h"

#include "charts/deridi.h"
#include "controls/frmprogress.h"
#include "controls/messagedialog.h"
#include "controls/numio.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "exploration/exploration.h"
#include "exploration/stattestreport.h"
#include "foundation/calcprogress.h"
#include "foundation/formatting.h"
#include "mainwindowworld.h"
#include "matrix/vector.h"
#include "shell/bootstrap.h"
#include "shell/broadcast.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/frmnumin.h"
#include "shell/frmprogrambody.h"
#include "shell/frmprotoc.h"
#include "shell/frmsplash.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"
#include "shell/windowregistry.h"
#include "statistics/outliertests.h"
#include "tests/common/printednumber.h"
#include "tests/common/reportabort.h"
#include "tests/common/testpaths.h"
#include "tests/shell/shellfixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace {

// "name value" lines of the generators; the R file's values win where both have a name.
QHash<QString, double> References() {
  QHash<QString, double> refs;
  for (const char *file : {"/stattests_py.txt", "/stattests_r.txt"}) {
    QFile f(VareloTestData() + QLatin1String(file));
    // A generator file that cannot be opened is skipped, so the hash may hold the values of one
    // generator alone. SetUp rejects only an entirely empty hash; a single missing name shows up
    // later in Ref.
    if (!f.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray &line : f.readAll().split('\n')) {
      const QList<QByteArray> parts = line.trimmed().split(' ');
      // Lines that do not split into exactly two parts are dropped, among them the empty piece
      // after the final newline. Assigning through the index replaces an earlier value of the same
      // name, so the order of the two files decides which one wins.
      if (parts.size() == 2) refs[QString::fromLatin1(parts[0])] = parts[1].toDouble();
    }
  }
  return refs;
}

// Every test starts with the window freshly opened from the main menu and with the reference
// values loaded. The helpers drive the window only through its grid and buttons, as a user would,
// and read the results from the text lines of the report window.
class StatTestsWindow : public MainWindowWorld {
 protected:
  void SetUp() override {
    // The base class comes first, since the menu used on the next line belongs to the main window
    // FFrm.
    MainWindowWorld::SetUp();
    FFrm->MenuItem(QStringLiteral("MenStatTests"))->trigger();
    W = qobject_cast<TFrmStatTests *>(GlobalForm(QLatin1String(StatTestsWindowClass)));
    ASSERT_NE(W, nullptr);
    Refs = References();
    ASSERT_FALSE(Refs.isEmpty());
  }
  void TearDown() override {
    // Some tests close or replace the window. W is then null or points to the newer one, and
    // deleting null does nothing, so this line fits each of these cases.
    delete W.data();
    MainWindowWorld::TearDown();
  }
  QToolButton *Button(const char *Name) const {
    // Name is the object name of the button and must exist in the window: findChild gives null for
    // an unknown one, and the callers click the result straight away.
    return W->findChild<QToolButton *>(QLatin1String(Name));
  }
  // Selects data columns c1..c2, rows r1..r2 of the window's grid and presses a mark button.
  void MarkRange(int c1, int r1, int c2, int r2, const char *ButtonName) {
    // The selection counts grid columns, which lie one to the right of the data columns: data
    // column 1 is grid column 2. Rows need no shift, because grid row 0 is the heading and data
    // row 1 is grid row 1.
    W->NTabData->SetSelection({c1 + 1, r1, c2 + 1, r2});
    Button(ButtonName)->click();
    QCoreApplication::processEvents();
  }
  void ClearMarks() {
    Button("SBUnmarkAll")->click();
    QCoreApplication::processEvents();
  }
  // Presses a test button; a reference value is typed into the number dialog first.
  QStringList Press(const char *Name, const double *Ref = nullptr) {
    // The answer has to be queued before the button is clicked, because the click does not return
    // until the dialog is closed. The timer then fires inside the dialog's own event loop. The
    // value is captured by copy, and the dialog is the timer's context object, so nothing fires on
    // a destroyed dialog.
    if (Ref) {
      auto *dialog = qobject_cast<TFrmNumIn *>(GlobalForm(QStringLiteral("TFrmNumIn")));
      QTimer::singleShot(0, dialog, [dialog, value = *Ref] {
        dialog->NumIO1->SetValue(value);
        dialog->accept();
      });
    }
    Button(Name)->click();
    QCoreApplication::processEvents();
    // The lines are returned as a copy, so a later press does not change a list already held. A
    // test that refuses to run may leave the previous report in place, and then the lines of that
    // older report come back.
    return FrmProtoc()->Lines();
  }
  // The text after ": " of the Nth line whose trimmed label is Label.
  static QString Value(const QStringList &Lines, const QString &Label, int Nth = 0) {
    for (const QString &line : Lines) {
      const qsizetype colon = line.indexOf(QStringLiteral(": "));
      // Nth is counted down only on lines whose label matches, because the comparison is evaluated
      // last. With Nth = 1 the first match compares 1 with 0, fails and leaves 0; the second match
      // compares 0 with 0 and returns its text.
      if (colon >= 0 && line.left(colon).trimmed() == Label && Nth-- == 0)
        return line.mid(colon + 2);
    }
    // The question mark stands for a label that does not occur often enough. Tests also use it to
    // show that a block is absent from the report.
    return QStringLiteral("?");
  }
  double Ref(const char *Name) const {
    // An unknown name is a non-fatal failure: the test goes on with the value 0, so the comparison
    // that follows will usually fail as well.
    EXPECT_TRUE(Refs.contains(QLatin1String(Name))) << Name;
    return Refs.value(QLatin1String(Name));
  }
  // Alcohol of cultivar 1 as A, of cultivar 2 as B.
  void MarkAlcoholByCultivar() {
    // Rows 1 to 59 give 59 values and rows 60 to 130 give 71. Several expected numbers below
    // follow from these two sizes.
    MarkRange(1, 1, 1, 59, "SBMarkRangeA");
    MarkRange(1, 60, 1, 130, "SBMarkRangeB");
  }
  void Screenshot(QWidget &Widget, const QString &Name) {
    QCoreApplication::processEvents();
    QDir().mkpath(VareloTestOutput());
    EXPECT_TRUE(Widget.grab().save((VareloTestOutput() + QStringLiteral("/")) + Name + ".png"));
  }
  TDataTable &Matrix() const { return *FrmDataEdit->DContainer->Data; }
  // One expected line of a report. Labels repeat when the report prints a block for A and then one
  // for B, so Nth tells them apart: 0 is the first block, 1 the second.
  struct TRefLine {
    const char *Label;
    int Nth;  // the Nth line of that label (from 0)
    const char *Ref;
  };
  void ExpectReferences(const QStringList &Lines, const std::vector<TRefLine> &Checks) const {
    // EXPECT rather than ASSERT lets all entries be checked, so one wrong number does not hide the
    // others; the message names the label and its occurrence.
    for (const TRefLine &c : Checks)
      EXPECT_TRUE(Printed(Value(Lines, c.Label, c.Nth), Ref(c.Ref))) << c.Label << ' ' << c.Nth;
  }

  // A QPointer turns null by itself when the window is destroyed, which the tests on closing use
  // as their evidence.
  QPointer<TFrmStatTests> W;
  QHash<QString, double> Refs;
};

TEST_F(StatTestsWindow, MarksReachTheDataMatrix) {
  MarkAlcoholByCultivar();
  // The mask 0xC0 keeps only the mark bits of the cell state, so other state bits do not disturb
  // the comparison. Rows 59 and 60 are the two sides of the border between the blocks, where a
  // range wrong by one row would show.
  EXPECT_EQ(Matrix().CellState(1, 59) & 0xC0, csMarkA);
  EXPECT_EQ(Matrix().CellState(1, 60) & 0xC0, csMarkB);
  EXPECT_EQ(Matrix().CellState(2, 1) & 0xC0, 0);
  Screenshot(*OuterFrame(W), QStringLiteral("stattests_marked"));
}

TEST_F(StatTestsWindow, TheClassColumnShowsItsHeadingWhole) {
  const TNTabEd &grid = *W->NTabData;
  // Column -1 is the class column. A hidden one would have width 0, and the width check below
  // would then fail without saying why.
  ASSERT_GT(grid.GetColWidths(-1), 0) << "the grid shows the class column";
  EXPECT_GE(grid.GetColWidths(-1), grid.fontMetrics().horizontalAdvance("Attrib") + 8);
}

// The headings over the marking buttons are centred over columns as narrow as their words: the
// texts of neighbours must not run into each other, here with the German texts.
TEST_F(StatTestsWindow, TheMarkingHeadingsKeepAGapBetweenThem) {
  auto *box = W->findChild<QGroupBox *>(QStringLiteral("GBMarking"));
  ASSERT_NE(box, nullptr);
  // The German words are put straight into the labels, so the test needs no change of language.
  // The English texts must match exactly, otherwise a label keeps its old text.
  for (QLabel *label : box->findChildren<QLabel *>()) {
    if (label->text() == QLatin1String("remove all"))
      label->setText(QStringLiteral("alle entfernen"));
    if (label->text() == QLatin1String("invert")) label->setText(QStringLiteral("umkehren"));
  }
  // The new texts change the labels' size hints; handling the pending events lets the layout
  // settle before positions are measured.
  QCoreApplication::processEvents();
  auto *grid = qobject_cast<QGridLayout *>(box->layout());
  ASSERT_NE(grid, nullptr);
  std::vector<std::pair<int, int>> spans;  // left and right edge of each heading's text
  const QLabel *last = nullptr;
  for (int col = 0; col < grid->columnCount(); ++col) {
    QLayoutItem *item = grid->itemAtPosition(0, col);
    auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
    // A heading that spans several columns is returned for each of them, so a repeat of the last
    // label is skipped. Without this its own text would be compared with itself and seem to
    // overlap.
    if (!label || label == last) continue;
    last = label;
    const QRect r = label->contentsRect().translated(label->pos());
    // The text cannot be drawn wider than its label, so the smaller of the two widths counts. As
    // the text is centred, half of it lies on each side: a centre at x = 100 and a text 30 pixels
    // wide give the edges 85 and 115.
    const int w = std::min(r.width(), label->fontMetrics().horizontalAdvance(label->text()));
    spans.emplace_back(r.center().x() - w / 2, r.center().x() + w / 2);
  }
  ASSERT_GE(spans.size(), 4u);
  // The spans were collected by ascending column and so run from left to right; each left edge is
  // measured against the right edge of the span before it.
  for (size_t k = 1; k < spans.size(); ++k)
    EXPECT_GE(spans[k].first - spans[k - 1].second, 6) << "after heading " << k;
}

TEST_F(StatTestsWindow, MeansAgainstTheReferences) {
  MarkAlcoholByCultivar();
  const double mu0 = 13;
  // This test asks for a reference mean, so the value goes along for the dialog; the two-sample
  // test further down compares the blocks with each other and gets none.
  QStringList l = Press("SBtTest", &mu0);
  EXPECT_EQ(l.first(), Translator->Translate(QStringLiteral("MSG_1sttestresults")));
  ExpectReferences(l, {{"t-statistic", 0, "t1.A.t"},
                       {"p(t), 1-sided", 0, "t1.A.p"},
                       {"t-statistic", 1, "t1.B.t"},
                       {"p(t), 1-sided", 1, "t1.B.p"}});
  l = Press("SB2samplettest");
  ExpectReferences(
      l, {{"t-statistic", 0, "t2.t"}, {"p(t), 1-sided", 0, "t2.p"}, {"pooled stdv.", 0, "t2.sp"}});
  // Both group sizes less two: 59 + 71 - 2 = 128.
  EXPECT_EQ(Value(l, "deg. freedom"), "128");
  EXPECT_TRUE(FrmProtoc()->isVisible());
  EXPECT_EQ(FrmProtoc()->HelpTopicID(), "statistical_tests");
  EXPECT_EQ(FrmProtoc()->UsedSpreadSheet, W->NTabData);
  Screenshot(*OuterFrame(FrmProtoc()), QStringLiteral("stattests_report"));
}

TEST_F(StatTestsWindow, VariancesAgainstTheReferences) {
  MarkAlcoholByCultivar();
  const double s0 = 0.5;
  QStringList l = Press("SBChiSquare", &s0);
  ExpectReferences(l, {{"X2-statistic", 0, "chi2.A.x2"},
                       {"p(X2), 1-sided", 0, "chi2.A.p"},
                       {"X2-statistic", 1, "chi2.B.x2"},
                       {"p(X2), 1-sided", 1, "chi2.B.p"}});
  l = Press("SB2SampleFTest");
  ExpectReferences(l, {{"F-statistic", 0, "f.F"},
                       {"p(F), 1-sided", 0, "f.p"},
                       {"deg. freedom (numerator)", 0, "f.df1"},
                       {"deg. freedom (denominator)", 0, "f.df2"}});
}

TEST_F(StatTestsWindow, BartlettOnColumnsMarkedByTheirHeadings) {
  // A click on a heading, grid row 0, steps the marks of the whole column through none, A, B, both
  // and back to none. The event goes to the viewport, which receives the mouse events of a scroll
  // area. The assertion inside the lambda leaves only the lambda, not the test.
  const auto clickHeading = [this](int GridCol) {
    const QRect cell = W->NTabData->CellRect(GridCol, 0);
    ASSERT_FALSE(cell.isEmpty());
    QTest::mouseClick(W->NTabData->viewport(), Qt::LeftButton, {}, cell.center());
    QCoreApplication::processEvents();
  };
  clickHeading(2);  // Alcohol: A
  clickHeading(6);  // Magnesium: A, then B
  clickHeading(6);
  // The last row of data column 1 and the first row of data column 5 are looked at, as grid
  // columns 2 and 6 are one ahead of the data.
  EXPECT_EQ(Matrix().CellState(1, 178) & 0xC0, csMarkA);
  EXPECT_EQ(Matrix().CellState(5, 1) & 0xC0, csMarkB);
  const QStringList l = Press("SbutBartlett");
  // The sizes add up to 59 + 71 + 48 = 178, the number of rows in the sample data, so the groups
  // within a marked column come from the cultivars and not from the blocks A and B.
  EXPECT_EQ(Value(l, "Group Sizes"), "59,71,48");
  ExpectReferences(l, {{"Chi-Square statistic", 0, "bart.A"},
                       {"p-value", 0, "bart.A.p"},
                       {"Chi-Square statistic", 1, "bart.B"},
                       {"p-value", 1, "bart.B.p"}});
  clickHeading(6);  // both marks
  clickHeading(6);  // none
  EXPECT_EQ(Matrix().CellState(5, 1) & 0xC0, 0);
}

TEST_F(StatTestsWindow, NormalityAgainstTheReferences) {
  MarkAlcoholByCultivar();
  QStringList l = Press("SBKolmogSmirnov");
  ExpectReferences(l, {{"KS-statistic", 0, "ks.A.ks"}, {"LF-statistic", 0, "ks.A.lf"}});
  EXPECT_TRUE(Value(l, "LF-statistic").endsWith(" (p > 0.2)"));
  EXPECT_TRUE(Printed(Value(l, "LF-statistic", 1), Ref("ks.B.lf")));
  // The p-value stands in the same text as the statistic. The section after "(p = " is taken and
  // the closing bracket cut off, so a text such as "0.10 (p = 0.08)" gives "0.08".
  const QString pB = Value(l, "LF-statistic", 1).section(QStringLiteral("(p = "), 1).chopped(1);
  EXPECT_TRUE(Printed(pB, Ref("ks.B.lfp")));   // below 0.1: the Dallal-Wilkinson formula
  EXPECT_EQ(Value(l, "No. of Data", 2), "?");  // one column, different rows: no pairs
  ClearMarks();
  // Here A and B cover the same rows of two columns, so the values pair up row by row and the
  // report gains a third block, index 2, on the differences.
  MarkRange(7, 1, 7, 59, "SBMarkRangeA");
  MarkRange(6, 1, 6, 59, "SBMarkRangeB");
  l = Press("SBKolmogSmirnov");
  EXPECT_EQ(Value(l, "No. of Data", 2), "59");
  const QString d = Value(l, "KS-statistic", 2);
  EXPECT_TRUE(Printed(d, Ref("ks.D.ks")));
  // d² n = 8.65 is beyond 7.24, where the p is the asymptotic formula's, not scipy's exact one.
  EXPECT_NEAR(d.section(QStringLiteral("(p = "), 1).chopped(1).toDouble() / Ref("ks.D.ksp"), 1,
              0.3);
  EXPECT_TRUE(Printed(Value(l, "LF-statistic", 2), Ref("ks.D.lf")));
}

TEST_F(StatTestsWindow, MatchedPairsAgainstTheReferences) {
  MarkRange(7, 1, 7, 59, "SBMarkRangeA");
  MarkRange(6, 1, 6, 59, "SBMarkRangeB");
  const QStringList l = Press("SBMatchedP");
  ExpectReferences(l, {{"t-statistic", 0, "tp.t"}, {"p(t), 1-sided", 0, "tp.p"}});
  // 59 pairs less one.
  EXPECT_EQ(Value(l, "deg. of freedom"), "58");
}

TEST_F(StatTestsWindow, MatchedPairsThatDoNotMatchShowTheBoxOnly) {
  MarkRange(7, 1, 7, 59, "SBMarkRangeA");
  // Block B ends one row early, so row 59 of column 7 has no partner in column 6.
  MarkRange(6, 1, 6, 58, "SBMarkRangeB");
  // The report window is hidden beforehand so that its visibility afterwards tells whether the run
  // showed it.
  FrmProtoc()->hide();
  Press("SBMatchedP");
  // the message names the cell without its mark
  EXPECT_EQ(Shown, QStringList{"Blocks A and B do not form pairs: the cell Total phenols, row W059 "
                               "carries no mark B, while its partner Flavanoids, row W059 carries "
                               "mark A."});
  EXPECT_FALSE(FrmProtoc()->isVisible());
  // The title of this test is in the report all the same, although the window stays hidden.
  EXPECT_EQ(FrmProtoc()->Lines().first(),
            Translator->Translate(QStringLiteral("MSG_matchedttestresults")));
}

TEST_F(StatTestsWindow, UTestAgainstTheReferences) {
  MarkAlcoholByCultivar();
  QStringList l = Press("SB2SampleUTest");
  EXPECT_TRUE(Printed(Value(l, "U-statistic"), Ref("u.means.U")));
  ClearMarks();
  // Twelve values in each block, rows 1 to 12 against rows 60 to 71.
  MarkRange(7, 1, 7, 12, "SBMarkRangeA");  // no ties: R's exact p
  MarkRange(7, 60, 7, 71, "SBMarkRangeB");
  l = Press("SB2SampleUTest");
  ExpectReferences(l, {{"U-statistic", 0, "u.exact.U"}, {"p-value (2-sided)", 0, "u.exact.p"}});
}

TEST_F(StatTestsWindow, OutliersAgainstTheReferencesAndMarked) {
  MarkRange(5, 60, 5, 130, "SBMarkRangeA");
  // With this box checked the run changes the marks: cells that are no outliers lose their mark A,
  // and the outliers keep it. The loop at the end checks both cases.
  W->CBMarkOutliers->setChecked(true);
  const QStringList l = Press("SBVarIRQ");
  ExpectReferences(l, {{"1st Quartile", 0, "out.q1"},
                       {"2nd Quartile", 0, "out.q2"},
                       {"3rd Quartile", 0, "out.q3"}});
  const char *limits[] = {"Limits for +/- 2.5s", "Limits for +/- 4.0s", "Limits for iqr"};
  // The index i picks the label and also the reference names, so the order of the labels must
  // match the numbers in out.lim0 to out.lim2. The text has the form "low ... high" and is split
  // at the dots.
  for (int i = 0; i < 3; ++i) {
    const QString text = Value(l, limits[i]);
    EXPECT_TRUE(Printed(text.section(QStringLiteral(" ... "), 0, 0).trimmed(),
                        Ref(QStringLiteral("out.lim%1.lo").arg(i).toLatin1())));
    EXPECT_TRUE(Printed(text.section(QStringLiteral(" ... "), 1),
                        Ref(QStringLiteral("out.lim%1.hi").arg(i).toLatin1())));
  }
  int flagged = 0;
  for (int r = 60; r <= 130; ++r) {
    const QString name = QStringLiteral("out.row%1").arg(r);
    // The references have an entry for a row only if it is an outlier; its value is the number of
    // limits the row breaks, which the report shows as that many times "yes".
    const bool outlier = Refs.contains(name);
    flagged += outlier;
    const QString cell = QStringLiteral("[5,%1]").arg(r);
    const auto line = std::find_if(
        l.begin(), l.end(), [&](const QString &s) { return s.trimmed().startsWith(cell + u' '); });
    // A line for the cell must exist exactly when the row is an outlier. The assertion is fatal
    // because the iterator is dereferenced next.
    ASSERT_EQ(line != l.end(), outlier) << r;
    if (outlier) {
      EXPECT_EQ(line->count(QStringLiteral("yes")), Refs[name]) << r;
    }
    EXPECT_EQ(Matrix().CellState(5, r) & 0xC0, outlier ? csMarkA : 0) << r;
    // The full states are compared without the mask, so the window's grid and the data matrix must
    // agree in every bit.
    EXPECT_EQ(W->NTabData->GetCellState(5, r), Matrix().CellState(5, r));
  }
  // The count guards the loop itself: a reference row outside 60 to 130 would never be visited
  // there, but would make the totals differ.
  EXPECT_EQ(flagged, Ref("out.count"));
}

TEST_F(StatTestsWindow, DeanDixonOnTheRatioOfItsDefinition) {
  MarkRange(5, 60, 5, 130, "SBMarkRangeA");
  const QStringList l = Press("SButDixon");
  TVector mg;
  mg.SetNrOfElem(71);
  // The vector counts from 1, so row 60 goes to element 1 and row 130 to element 71.
  for (int r = 60; r <= 130; ++r) mg.SetVal(r - 59, Matrix().Elem(5, r));
  double Q = 0;
  // The function is called directly because the printed report has too few digits for a comparison
  // to 1e-12. The result -1 goes together with the report's line that no outliers were found.
  const int k = DeanDixonTestVec(mg, Dot050, Q);
  EXPECT_NEAR(Q, Ref("dixon.Q"), 1e-12);
  EXPECT_EQ(k, -1);
  EXPECT_EQ(l.count(QStringLiteral("***** ") + Translator->Translate("no outliers found")), 1);
  EXPECT_EQ(Value(l, "No. of Data"), "71");
}

TEST_F(StatTestsWindow, WelchAndMedianAgainstTheReferences) {
  MarkAlcoholByCultivar();
  QStringList l = Press("SBWelchTest");
  ExpectReferences(l, {{"t-statistic", 0, "welch.t"},
                       {"p(t), 1-sided", 0, "welch.p"},
                       {"deg. freedom", 0, "welch.df"},
                       {"0.05", 0, "welch.crit05"},
                       {"0.001", 0, "welch.crit001"}});
  // The report has the chi-square result twice, first plain and then with the Yates correction,
  // hence the occurrences 0 and 1 of the same labels.
  l = Press("SButMedianTest");
  ExpectReferences(l, {{"Median", 0, "median.A.q2"},
                       {"Median", 1, "median.B.q2"},
                       {"Chi2-statistic", 0, "median.plain.chi2"},
                       {"p(Chi2)", 0, "median.plain.p"},
                       {"p(Exact)", 0, "median.exact"},
                       {"Chi2-statistic", 1, "median.yates.chi2"},
                       {"p(Chi2)", 1, "median.yates.p"}});
}

TEST_F(StatTestsWindow, GoodnessOfFitAgainstTheReferences) {
  // Cultivar 2 is split into two adjoining blocks of 36 and 35 rows, which makes the 71 values
  // expected below.
  MarkRange(1, 60, 1, 95, "SBMarkRangeA");
  MarkRange(1, 96, 1, 130, "SBMarkRangeB");
  QStringList l = Press("SButChi2Test");
  EXPECT_EQ(Value(l, "no. of data"), "71");
  ExpectReferences(l, {{"chi2-statistic", 0, "chi2bin.chi2"},
                       {"deg. of freedom", 0, "chi2bin.df"},
                       {"p(chi2), 1-sided", 0, "chi2bin.p"}});
  ClearMarks();
  // Both blocks cover rows 1 to 30, and each row is one bin with a value from either column.
  MarkRange(5, 1, 5, 30, "SBMarkRangeA");
  MarkRange(13, 1, 13, 30, "SBMarkRangeB");
  l = Press("SbutChi2TestFq");
  EXPECT_EQ(Value(l, "no. of bins"), "30");
  ExpectReferences(l, {{"chi2-statistic", 0, "chi2fq.chi2"},
                       {"deg. of freedom", 0, "chi2fq.df"},
                       {"p(chi2), 1-sided", 0, "chi2fq.p"}});
}

TEST_F(StatTestsWindow, CorrelationAgainstTheReferencesWithItsChart) {
  MarkRange(7, 1, 7, 59, "SBMarkRangeA");
  MarkRange(6, 1, 6, 59, "SBMarkRangeB");
  const double zero = 0, half = 0.5, one = 1;
  QStringList l = Press("SButCorr", &zero);
  ExpectReferences(l, {{"est. corr. coeff.", 0, "corr.r"},
                       {"t-statistic", 0, "corr.r0.t"},
                       {"p(t), 1-sided", 0, "corr.r0.p"}});
  EXPECT_EQ(Value(l, "deg. freedom"), "57");
  l = Press("SButCorr", &half);
  ExpectReferences(l, {{"t-statistic", 0, "corr.r05.t"}, {"p(t), 1-sided", 0, "corr.r05.p"}});
  TFrmProtoc &report = *FrmProtoc();
  // The chart tab is available after the run, yet the text tab stays in front. The screenshots
  // need each tab in front in turn, so the tabs are switched by hand.
  EXPECT_TRUE(report.PCProtocol->isTabVisible(report.PCProtocol->indexOf(report.TSChart)));
  EXPECT_EQ(report.PCProtocol->currentWidget(), report.TSProtocol);
  EXPECT_EQ(report.RCData->Caption(), "r = " + Value(l, "est. corr. coeff."));
  report.PCProtocol->setCurrentWidget(report.TSChart);
  Screenshot(*OuterFrame(&report), QStringLiteral("stattests_correlation_chart"));
  report.PCProtocol->setCurrentWidget(report.TSProtocol);
  Screenshot(*OuterFrame(&report), QStringLiteral("stattests_correlation_report"));
  // Messages gathered so far are dropped, so that the comparison below sees only the box of the
  // next run.
  Shown.clear();
  // A reference correlation of 1 is refused with a message. The returned lines are then still
  // those of the run with 0.5, as the last check shows.
  l = Press("SButCorr", &one);
  EXPECT_EQ(Shown, QStringList{Translator->Translate(QStringLiteral("MSG_WRONGRVALUE"),
                                                     {QStringLiteral("1.000")})});
  EXPECT_EQ(Value(l, "r-reference"), "0.5000");  // the report stays
}

TEST_F(StatTestsWindow, GrubbsAgainstTheReferencesAndMarked) {
  MarkRange(5, 60, 5, 130, "SBMarkRangeA");
  W->CBMarkOutliers->setChecked(true);
  const QStringList l = Press("SButGrubbs");
  EXPECT_TRUE(Printed(Value(l, "test statistic"), Ref("grubbs.G")));
  const int row = static_cast<int>(Ref("grubbs.row"));
  EXPECT_EQ(Value(l, "data matrix cell"), QStringLiteral("[5,%1]").arg(row));
  for (const char *alpha : {"0.001", "0.005", "0.05", "0.1"}) {
    // The reference names use the short spelling of alpha, while the report's lines begin with the
    // number as strff prints it, so the two are built separately. These table lines are found by
    // their beginning and not through Value.
    const QString label = QStringLiteral("   ") + strff(QString(alpha).toDouble(), 1, 3) + "  ";
    const auto line =
        std::find_if(l.begin(), l.end(), [&](const QString &s) { return s.startsWith(label); });
    ASSERT_NE(line, l.end()) << alpha;
    EXPECT_TRUE(Printed(line->mid(label.size()), Ref((QByteArray("grubbs.crit") + alpha).data())));
  }
  // After the run only the cell named by the test still has mark A; the other rows of the block
  // have lost it.
  for (int r = 60; r <= 130; ++r)
    EXPECT_EQ(Matrix().CellState(5, r) & 0xC0, r == row ? csMarkA : 0) << r;
}

TEST_F(StatTestsWindow, RankTestsAgainstTheReferences) {
  MarkRange(7, 1, 7, 59, "SBMarkRangeA");
  MarkRange(6, 1, 6, 59, "SBMarkRangeB");
  QStringList l = Press("SButWilcoxonPairDiff");
  ExpectReferences(l, {{"No. of different pairs", 0, "wilcox.m"},
                       {"W-statistic", 0, "wilcox.W"},
                       {"Median of Differences (A-B)", 0, "wilcox.mdiff"}});
  Screenshot(*OuterFrame(FrmProtoc()), QStringLiteral("stattests_wilcoxon_report"));
  ClearMarks();
  MarkRange(7, 1, 7, 12, "SBMarkRangeA");
  MarkRange(7, 60, 7, 71, "SBMarkRangeB");
  l = Press("SButSiegelTukey");
  EXPECT_TRUE(Printed(Value(l, "U-statistic"), Ref("st.U")));
  // The line is searched by its translated beginning, and what follows that beginning is the
  // number.
  const QString p = Translator->Translate(QStringLiteral("p-value:")) + u' ';
  const auto line =
      std::find_if(l.begin(), l.end(), [&](const QString &s) { return s.startsWith(p); });
  ASSERT_NE(line, l.end());
  EXPECT_TRUE(Printed(line->mid(p.size()), Ref("st.p")));
}

TEST_F(StatTestsWindow, ShapiroWilkSkewnessAndKurtosisAgainstTheReferences) {
  MarkAlcoholByCultivar();
  QStringList l = Press("SButShapiroWilk");
  ExpectReferences(l, {{"W-statistic", 0, "sw.A.W"},
                       {"p(W)", 0, "sw.A.p"},
                       {"W-statistic", 1, "sw.B.W"},
                       {"p(W)", 1, "sw.B.p"}});
  EXPECT_EQ(Value(l, "W-statistic", 2), "?");  // no pairs
  for (const char *button : {"SButTestSkewness", "SButTestKurtosis"}) {
    const bool skew = QLatin1String(button) == "SButTestSkewness";
    l = Press(button);
    // These texts must equal the labels in the report letter by letter, since Value compares them
    // exactly.
    const QString moment = skew ? "3th moment" : "4th moment";
    const QString gamma = Translator->Translate(skew ? "skewness" : "kurtosis");
    for (int b = 0; b < 2; ++b) {
      // The reference names are put together from the test, the block and the quantity: for
      // skewness, block B and the third moment the name is skew.B.m3.
      const QByteArray prefix = QByteArray(skew ? "skew." : "kurt.") + (b ? "B." : "A.");
      EXPECT_TRUE(Printed(Value(l, moment, b), Ref(prefix + (skew ? "m3" : "m4"))));
      EXPECT_TRUE(Printed(Value(l, gamma, b), Ref(prefix + "g")));
      EXPECT_TRUE(Printed(Value(l, "z-statistic", b), Ref(prefix + "z")));
      EXPECT_TRUE(Printed(Value(l, "p", b), Ref(prefix + "p")));
    }
  }
  // The same rows of two columns form pairs, so a third result for the differences follows those
  // of A and B.
  ClearMarks();
  MarkRange(7, 1, 7, 59, "SBMarkRangeA");
  MarkRange(6, 1, 6, 59, "SBMarkRangeB");
  l = Press("SButShapiroWilk");
  ExpectReferences(l, {{"W-statistic", 0, "sw.PA.W"},
                       {"p(W)", 0, "sw.PA.p"},
                       {"W-statistic", 1, "sw.PB.W"},
                       {"p(W)", 1, "sw.PB.p"},
                       {"W-statistic", 2, "sw.PD.W"},
                       {"p(W)", 2, "sw.PD.p"}});
}

TEST_F(StatTestsWindow, MissingBlocksAndCancelledDialogsLeaveTheReport) {
  // The report is emptied and given one line of its own. If that is still the only line at the
  // end, neither the missing data nor the cancelled dialog has touched the report.
  FrmProtoc()->Init({});
  FrmProtoc()->Lines() << "kept";
  Press("SB2samplettest");
  EXPECT_EQ(Shown, QStringList{Translator->Translate(QStringLiteral("MSG_NEEDMOREDATA"))});
  MarkRange(1, 1, 1, 5, "SBMarkRangeA");
  auto *dialog = qobject_cast<TFrmNumIn *>(GlobalForm(QStringLiteral("TFrmNumIn")));
  // Press gets no value here, as it would queue an accept; the rejection is queued in its place
  // and likewise before the click.
  QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
  Press("SBtTest");
  EXPECT_EQ(FrmProtoc()->Lines(), QStringList{"kept"});
}

// The KS/Lilliefors report of 10^5 values and more runs on a worker: the window keeps answering,
// the progress display moves, and the progress window's Abort ends the work, leaving the last
// report as it was, no progress window and the status bar saying the run was aborted. The
// progress window shows only once a run has lasted a moment, so the data grow until a run is
// still going when the display reports, however fast the machine is.
TEST_F(StatTestsWindow, AbortOfALongReportKeepsTheLastReport) {
  MarkAlcoholByCultivar();
  QStringList last = Press("SBKolmogSmirnov");
  ASSERT_GT(last.size(), 10);
  TFrmProgress *progress = nullptr;
  QString shownPercent;
  bool aborted = false;
  // At most four sizes are tried: 100 000, 400 000, 1 600 000 and 6 400 000 rows. The loop ends as
  // soon as a run was aborted.
  for (int rows = 100'000; !aborted && rows <= 6'400'000; rows *= 4) {
    // A large data set, then the window opened on it (it closes itself on new data).
    Matrix().Resize(2, rows);
    // A sine plus a small sawnlike term of period 97 gives varied values that are the same in each
    // run of the test.
    for (int r = 1; r <= rows; ++r) Matrix().SetElem(1, r, std::sin(r * 0.37) + (r % 97) * 0.01);
    BroadcastToForms(nullptr, bcValues, 1);
    QCoreApplication::processEvents();
    // The window may already have closed itself on the broadcast, in which case W is null.
    if (W) OuterFrame(W)->close();
    QCoreApplication::processEvents();
    FFrm->MenuItem(QStringLiteral("MenStatTests"))->trigger();
    W = qobject_cast<TFrmStatTests *>(GlobalForm(QLatin1String(StatTestsWindowClass)));
    ASSERT_NE(W, nullptr);
    // Makes sure that the window found is the one opened on the new data and not a leftover with
    // the old number of rows.
    ASSERT_EQ(W->NTabData->NrOfRows(), rows);
    MarkRange(1, 1, 1, rows, "SBMarkRangeA");
    progress = FFrm->findChild<TFrmProgress *>();
    ASSERT_NE(progress, nullptr);
    // The three callables are the condition to wait for, the action to take then, and the run
    // itself. The result tells whether the action was reached while the run was going.
    aborted = AbortAtFirstDisplayReport([progress] { return progress->isVisible(); },
                                        [&] {
                                          // The percentage has to be read during the run, because
                                          // the abort replaces it in the status bar with its own
                                          // message.
                                          shownPercent = FFrm->StatusPanel(0)->text();
                                          EXPECT_FALSE(W->isEnabled())
                                              << "the window waits for its test";
                                          progress->BButAbort->click();
                                        },
                                        [&] { Press("SBKolmogSmirnov"); });
    // A run that ended before the display reported leaves its own report, the last one now.
    if (!aborted) last = FrmProtoc()->Lines();
  }
  ASSERT_TRUE(aborted) << "no progress was shown";
  EXPECT_TRUE(shownPercent.endsWith(" %")) << shownPercent.toStdString();
  EXPECT_EQ(FrmProtoc()->Lines(), last);
  EXPECT_FALSE(progress->isVisible());
  EXPECT_EQ(FFrm->StatusPanel(0)->text(), Translator->Translate("MSG_calc_aborted"));
  // The global abort flag must be back to false once the run has ended.
  EXPECT_FALSE(CalcAbort);
  EXPECT_TRUE(W->isEnabled());
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
}

TEST_F(StatTestsWindow, CommandScriptOpensTheWindowOnACopyOfTheData) {
  // The window opened by SetUp is removed first, so that the one found after the script can only
  // come from the script.
  delete W.data();
  QCoreApplication::processEvents();
  const QString script = Path(QStringLiteral("open.isc"));
  WriteFileBytes(script, "stattests\r\n");
  int line = 0;
  QString error;
  EXPECT_EQ(FFrm->ExecuteScript(script, line, error), 0) << error.toStdString();
  W = qobject_cast<TFrmStatTests *>(GlobalForm(QLatin1String(StatTestsWindowClass)));
  ASSERT_NE(W, nullptr);
  EXPECT_EQ(W->NTabData->NrOfRows(), 178);
  // Equal values together with the read-only flag show that the window works on its own copy, in
  // which the data cannot be edited.
  EXPECT_EQ(W->NTabData->GetElem(1, 1), Matrix().Elem(1, 1));
  EXPECT_TRUE(W->NTabData->DataReadOnly());
}

TEST_F(StatTestsWindow, HelpTopicAndDesktopToggle) {
  QString topic;
  // The hook refers to the local variable topic, so it is reset right after the click, before that
  // variable goes out of scope.
  OnShowHelpTopic = [&](const QString &, const QString &Topic) { topic = Topic; };
  Button("SButHelp")->click();
  OnShowHelpTopic = nullptr;
  EXPECT_TRUE(topic.endsWith("statistical_tests")) << topic.toStdString();
  // The window starts on the desktop with the button checked. One click makes it a top-level
  // window, the next puts it back as a child.
  ASSERT_TRUE(W->OOButMDI->isChecked());
  W->OOButMDI->click();
  EXPECT_TRUE(W->isWindow());
  W->OOButMDI->click();
  EXPECT_FALSE(W->isWindow());
}

TEST_F(StatTestsWindow, InvertExchangeBroadcastAndClose) {
  MarkRange(1, 1, 1, 3, "SBMarkRangeA");
  // Inverting covers the whole data and not only the marked block: rows 1 to 3 of column 1 lose
  // mark A, and the other cells, such as those of column 2, receive it.
  Button("SButInvertMarkA")->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(Matrix().CellState(1, 1) & 0xC0, 0);
  EXPECT_EQ(Matrix().CellState(2, 1) & 0xC0, csMarkA);
  EXPECT_EQ(W->NTabData->GetCellState(2, 1) & 0xC0, csMarkA);
  Button("SButExchangeAB")->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(W->NTabData->GetCellState(2, 1) & 0xC0, csMarkB);
  // Class colours and empty states leave the grid alone; a change of marks reloads it.
  Matrix().SetCellState(3, 3, csMarkA);
  W->BroadcastReceived(bcColors | bcEmptyStates, 0);
  // The grid still has the B left by the exchange, while the matrix already has A; only the
  // broadcast of marks below brings the two together.
  EXPECT_EQ(W->NTabData->GetCellState(3, 3) & 0xC0, csMarkB);
  W->BroadcastReceived(bcMarks, 0);
  EXPECT_EQ(W->NTabData->GetCellState(3, 3), csMarkA);
  // Closing leaves the window's marks in the data matrix.
  W->NTabData->Data->SetCellState(4, 4, csMarkA);
  // The mark was set in the window's own data without any broadcast, so finding it in the matrix
  // afterwards shows that closing writes the marks back.
  OuterFrame(W)->close();
  QCoreApplication::processEvents();
  EXPECT_EQ(Matrix().CellState(4, 4), csMarkA);
  EXPECT_TRUE(W.isNull());
  FFrm->MenuItem(QStringLiteral("MenStatTests"))->trigger();
  W = qobject_cast<TFrmStatTests *>(GlobalForm(QLatin1String(StatTestsWindowClass)));
  ASSERT_NE(W, nullptr);
  // A change of preferences closes the window. W is looked at only after the events are handled,
  // so a deferred deletion has taken place by then.
  W->BroadcastReceived(bcPreferences, 0);
  QCoreApplication::processEvents();
  EXPECT_TRUE(W.isNull());
}

}  // namespace
