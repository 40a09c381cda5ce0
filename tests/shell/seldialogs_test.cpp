// The variable and object selection dialogs built offscreen on the wine data and driven with the
// mouse and keyboard: clicks, Shift-clicks, double clicks, the list, Escape, every n-th, the
// repository, and screenshots of both dialogs.
#include "controls/matview.h"
#include "controls/numio2.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "shell/commdata.h"
#include "shell/frmselobj.h"
#include "shell/frmselvar.h"
#include "shell/frmvarsellist.h"
#include "shell/progdirs.h"
#include "shell/varsetrepos.h"
#include "shellfixture.h"
#include "tests/common/testpaths.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Shows the variable and object choosers on the wine table, acts on them like a user and compares
// the resulting selection. PointOf turns a column or row number into a pixel of the map, Click and
// DoubleClick send mouse events there, and Selected and ListSelection read the answer back from
// the dialog and from its list. A test first hands the table to InitSelVar or InitSelObj, may set
// a preselection, and then shows the dialog. Map, list and dialog answer must agree after an
// action, whichever of them the user worked in. Columns and rows count from 1.
class SelectionDialogs : public ShellWorld {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    // An import returns 0 on success; without the wine data no test can go on.
    ASSERT_EQ(FWine.ImportASC((VareloSourceDir() + QStringLiteral("/resources/samples/wine.asc"))), 0);
    WorkDir = Path("work/");
    QDir().mkpath(WorkDir);
    // The stored sets are global, so they are emptied before and after a test and none reaches its
    // neighbour.
    VarSetList.clear();
  }
  void TearDown() override {
    VarSetList.clear();
    ShellWorld::TearDown();
  }
  // The point of the matrix view over column (or row) ix.
  static QPoint PointOf(TMatView *view, int ix, bool columns) {
    // Asks the layout pixel by pixel which column or row lies there and takes the first hit, moved
    // a pixel or two inside. The other coordinate is the middle of the view. For column 7 first
    // found at p = 90 the point is x = 92.
    const TMatViewLayout lay = view->Layout();
    const int extent = columns ? view->width() : view->height();
    for (int p = 0; p < extent; ++p)
      if ((columns ? lay.ColumnAt(p) : lay.RowAt(p)) == ix)
        return columns ? QPoint(p + 2, view->height() / 2) : QPoint(view->width() / 2, p + 1);
    // The failure is recorded but the test goes on, with a null point that QTest takes as the
    // middle of the widget.
    ADD_FAILURE() << "no pixel for " << ix;
    return {};
  }
  static void Click(TMatView *view, int ix, bool columns, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseClick(view, Qt::LeftButton, mods, PointOf(view, ix, columns));
  }
  // As a window system delivers it: a click, the double click of the second press, a release.
  static void DoubleClick(TMatView *view, int ix, bool columns) {
    // Worked out once, so all the events hit the same spot even if the first click changes the
    // view.
    const QPoint at = PointOf(view, ix, columns);
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
    QTest::mouseDClick(view, Qt::LeftButton, {}, at);
    QTest::mouseRelease(view, Qt::LeftButton, {}, at);
  }
  static std::vector<int> ListSelection(const TReportListView *list) {
    std::vector<int> rows;
    for (int r = 1; r <= list->NrOfRows(); ++r)
      if (list->RowSelected(r)) rows.push_back(r);
    return rows;
  }
  static std::vector<int> Selected(const TFrmSelVar &d) {
    std::vector<int> cols;
    for (int i = 1; i <= d.SelColCount(); ++i) cols.push_back(d.GetSelCol(i));
    return cols;
  }
  TDataTable FWine;
};

TEST_F(SelectionDialogs, SingleVariableClickReplacesThePreselection) {
  TFrmSelVar d;
  d.InitSelVar(&FWine, false, "Pick one");
  d.PrepareSelectVars(3);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  EXPECT_EQ(d.windowTitle(), "Pick one");
  Click(d.MatView(), 7, true);
  EXPECT_EQ(Selected(d), std::vector<int>{7});
  EXPECT_EQ(ListSelection(d.List()), std::vector<int>{7});
  // The map's own flags are checked besides the answer and the list, since the preselected column
  // 3 must vanish from all three.
  EXPECT_TRUE(d.MatView()->GetFSelFlags(7));
  EXPECT_FALSE(d.MatView()->GetFSelFlags(3));
  EXPECT_FALSE(d.findChild<QToolButton *>("SButAll")->isEnabled());
}

// Each showing starts with the focus in the list, also after OK had it; the cursor keys go on from
// the preselected column, not from the list's first row.
TEST_F(SelectionDialogs, TheKeysGoOnFromThePreselection) {
  TFrmSelVar d;
  d.InitSelVar(&FWine, false, "Pick one");
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  auto *ok = d.findChild<QPushButton *>("SButOK");
  ASSERT_NE(ok, nullptr);
  // Leaves the focus on OK before hiding, so the second showing has to bring it back to the list
  // itself.
  ok->setFocus();
  d.hide();
  d.InitSelVar(&FWine, false, "Pick one");
  d.PrepareSelectVars(3);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  TReportListView *list = d.List();
  EXPECT_EQ(d.focusWidget(), list);
  // From the preselected 3, Down gives 4 and two steps Up give 2. Had the keys started at the
  // first row, Down would give 2.
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(Selected(d), std::vector<int>{4});
  QTest::keyClick(list, Qt::Key_Up);
  QTest::keyClick(list, Qt::Key_Up);
  EXPECT_EQ(Selected(d), std::vector<int>{2});
}

// The chooser names each column's scale in the program's language.
TEST_F(SelectionDialogs, ScalesAreNamedInTheUsersLanguage) {
  // The language is loaded before the dialog is built and filled, so its texts are already looked
  // up in German.
  QFile german(VareloSourceDir() + QStringLiteral("/resources/lang/varelo-ger.itl"));
  ASSERT_TRUE(german.open(QIODevice::ReadOnly) && Translator->LoadFromStream(german));
  // Gives the list a second kind of scale to name, next to the interval scale of column 1.
  FWine.SetMScaleType(2, stNominal);
  TFrmSelVar d;
  d.InitSelVar(&FWine, true, "Pick some");
  EXPECT_EQ(d.List()->GetElem(2, 1), "Intervall");
  EXPECT_EQ(d.List()->GetElem(2, 2), "Nominal");
  EXPECT_EQ(d.List()->Header(3), "Name");
}

TEST_F(SelectionDialogs, ShiftClicksSelectRangesAndADoubleClickAccepts) {
  TFrmSelVar d;
  d.InitSelVar(&FWine, true, "Pick some");
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  Click(d.MatView(), 2, true);
  Click(d.MatView(), 6, true, Qt::ShiftModifier);
  EXPECT_EQ(Selected(d), (std::vector<int>{2, 3, 4, 5, 6}));
  EXPECT_EQ(ListSelection(d.List()), (std::vector<int>{2, 3, 4, 5, 6}));
  // A plain click on a selected column takes it out, and the Shift-click after it carries that
  // state over the range: 6 goes first, then 4 to 6 are cleared, which leaves 2 and 3.
  Click(d.MatView(), 6, true);
  Click(d.MatView(), 4, true, Qt::ShiftModifier);
  EXPECT_EQ(Selected(d), (std::vector<int>{2, 3}));
  // The first click of the pair already selects column 9. The second press must accept the dialog
  // without switching 9 off again.
  DoubleClick(d.MatView(), 9, true);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(Selected(d), (std::vector<int>{2, 3, 9}));
}

TEST_F(SelectionDialogs, EveryNthAndTheListClick) {
  TFrmSelVar d;
  d.InitSelVar(&FWine, true, "Pick some");
  d.show();
  d.Divisor()->SetValue(3);
  // Counting starts at column 1, so a divisor of 3 gives 1, 4, 7, 10 and 13.
  d.SelectEveryNth();
  EXPECT_EQ(Selected(d), (std::vector<int>{1, 4, 7, 10, 13}));
  // Grid rows count from 0 and include the heading, so entry 2 lies at 2 - 1 plus the heading
  // rows; with one heading row that is grid row 2.
  const QRect cell = d.List()->CellRect(2, 2 - 1 + d.List()->CountHeadRows());
  QTest::mouseClick(d.List()->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(Selected(d), (std::vector<int>{1, 2, 4, 7, 10, 13}));
  EXPECT_TRUE(d.MatView()->GetFSelFlags(2));
}

TEST_F(SelectionDialogs, ShiftWithCursorKeysExtendsTheListSelection) {
  TFrmSelVar d;
  d.InitSelVar(&FWine, true, "Pick some");
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  TReportListView *list = d.List();
  const QRect cell = list->CellRect(2, 3 - 1 + list->CountHeadRows());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_EQ(Selected(d), std::vector<int>{3});
  // Sends one key to the list, with Shift unless told otherwise, and returns the selection of the
  // dialog after it.
  const auto key = [&](Qt::Key k, Qt::KeyboardModifiers mods = Qt::ShiftModifier) {
    QTest::keyClick(list, k, mods);
    return Selected(d);
  };
  std::vector<int> toEnd;
  for (int c = 3; c <= FWine.NrOfColumns(); ++c) toEnd.push_back(c);
  EXPECT_EQ(key(Qt::Key_Down), (std::vector<int>{3, 4}));
  EXPECT_EQ(key(Qt::Key_Down), (std::vector<int>{3, 4, 5}));
  // The click on row 3 fixed the anchor, and the range always runs between it and the cursor:
  // going back up drops 5 again, and Home turns the range round to 1 to 3.
  EXPECT_EQ(key(Qt::Key_Up), (std::vector<int>{3, 4}));
  EXPECT_EQ(key(Qt::Key_End), toEnd);
  EXPECT_EQ(key(Qt::Key_Home), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ListSelection(list), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(d.MatView()->GetFSelFlags(2));
  // Without Shift the cursor key selects the row it reaches, and a new extension starts there.
  EXPECT_EQ(key(Qt::Key_Down, {}), std::vector<int>{2});
  EXPECT_EQ(key(Qt::Key_Down), (std::vector<int>{2, 3}));
}

// Ctrl+A selects every column or row of a multiple choice, with the focus in the list or on the
// map (the baseline correction's rows, the plot window's objects); a single choice keeps its one.
TEST_F(SelectionDialogs, CtrlASelectsAllInAMultipleChoice) {
  TFrmSelVar vars;
  TFrmSelObj objs;
  // The object dialog serves two cases, first as a multiple and then as a single choice, so it is
  // set up anew in each pass. Count is the number of entries expected to be selected after Ctrl+A.
  const struct {
    const char *Name;
    TFrmSelBase *Dialog;
    bool Multi;
    int Count;
  } cases[] = {{"variables", &vars, true, FWine.NrOfColumns()},
               {"objects", &objs, true, FWine.NrOfRows()},
               {"one object", &objs, false, 1}};
  for (const auto &c : cases) {
    for (QWidget *focus : {static_cast<QWidget *>(c.Dialog->List()),
                           static_cast<QWidget *>(c.Dialog->MatView())}) {
      SCOPED_TRACE(std::string(c.Name) + " " + focus->metaObject()->className());
      if (c.Dialog == &vars)
        vars.InitSelVar(&FWine, c.Multi, "Pick");
      else
        objs.InitSelObj(&FWine, c.Multi, "Pick");
      c.Dialog->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(c.Dialog));
      const QRect cell = c.Dialog->List()->CellRect(2, 2 - 1 + c.Dialog->List()->CountHeadRows());
      // Selects entry 2 first, so a single choice has something to keep.
      QTest::mouseClick(c.Dialog->List()->viewport(), Qt::LeftButton, {}, cell.center());
      // The click went to the list, so the focus is moved to the widget under test afterwards.
      focus->setFocus();
      QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
      EXPECT_EQ(c.Dialog->Model().SelCount(), c.Count);
      EXPECT_EQ(int(ListSelection(c.Dialog->List()).size()), c.Count);
      // For a multiple choice the last column or row must be marked; for the single choice it is
      // the clicked entry 2.
      EXPECT_TRUE(c.Dialog->MatView()->GetFSelFlags(c.Multi ? c.Count : 2));
      c.Dialog->hide();
    }
  }
}

TEST_F(SelectionDialogs, TheItemLineForgetsTheTableBefore) {
  TFrmSelVar d;
  d.InitSelVar(&FWine, true, "Pick some");
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  QTest::mouseMove(d.MatView(), PointOf(d.MatView(), 4, true));
  auto *number = d.findChild<QLabel *>("LblNumber");
  auto *name = d.findChild<QLabel *>("LblName");
  ASSERT_TRUE(number && name);
  // Makes sure the line was filled by the mouse, or its being empty later would prove nothing.
  ASSERT_EQ(number->text(), "4");
  EXPECT_FALSE(name->text().trimmed().isEmpty());
  TDataTable small;
  // Two columns and three rows, so column 4, still named in the line, does not exist in the new
  // table.
  small.Resize(2, 3);
  d.InitSelVar(&small, true, "Pick again");
  EXPECT_EQ(number->text(), QString());
  EXPECT_EQ(name->text(), QString());
}

TEST_F(SelectionDialogs, EscapeCancelsOnlyWhenTheSettingAllowsIt) {
  TFrmSelVar d;
  d.InitSelVar(&FWine, true, "Pick some");
  CloseOnEscape = false;
  d.show();
  QTest::keyClick(&d, Qt::Key_Escape);
  EXPECT_TRUE(d.isVisible());
  // Changed while the dialog is open: the setting must be obeyed when the key arrives, not fixed
  // when the dialog is shown.
  CloseOnEscape = true;
  QTest::keyClick(&d, Qt::Key_Escape);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST_F(SelectionDialogs, RepositorySetsAreStoredAndMatchedByNameOrIndex) {
  CurrentDataFile = "/data/wine.asc";
  TFrmSelVar d;
  d.InitSelVar(&FWine, true, "Pick some");
  d.SetSelCol(2, true);
  d.SetSelCol(5, true);
  d.StoreVarSetInRepository();
  // An entry is the data file's name without its folder, a semicolon, and then index, colon and
  // name for each chosen column, each closed by a tab.
  ASSERT_EQ(VarSetList, QStringList({"wine.asc;2:Malic acid\t5:Magnesium\t"}));

  TDataTable reordered;
  reordered.Resize(5, 2);
  for (int c = 1; c <= 5; ++c) reordered.SetColName(c, QStringLiteral("V%1").arg(c));
  // The stored names now sit at other positions, one in another case. Matched by name, Magnesium
  // is found as column 1 and Malic acid as column 4; matched by index, the stored 2 and 5 are
  // taken as they are.
  reordered.SetColName(1, "magnesium");
  reordered.SetColName(4, "Malic acid");
  for (const bool byName : {true, false}) {
    d.InitSelVar(&reordered, true, "Pick some");
    TFrmVarselList *repos = FrmVarselList();
    // The repository dialog holds up the call below until it is closed, so the choice is queued
    // beforehand and made from within it.
    QTimer::singleShot(0, repos, [repos, byName] {
      repos->ReposList()->SelectRow(1);
      repos->ShowSet(1);
      repos->findChild<QCheckBox *>("CBoxMatchByName")->setChecked(byName);
      repos->accept();
    });
    d.SelectVarSetFromRepository();
    EXPECT_EQ(Selected(d), byName ? (std::vector<int>{1, 4}) : (std::vector<int>{2, 5}));
  }
}

TEST_F(SelectionDialogs, ObjectDialogKeepsExactlyTheClickedRow) {
  TFrmSelObj d;
  // PointOf can find a row only if the row owns at least one pixel, so the dialog is made tall for
  // the many wine rows.
  d.resize(640, 1000);
  d.InitSelObj(&FWine, false, "Pick an object");
  d.PrepareSelectObjs(4);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  // A preselected row is marked but does not count as chosen yet; a click replaces it, and OK
  // would turn it into the answer.
  EXPECT_EQ(d.SelRowCount(), 0);
  EXPECT_TRUE(d.TestSelRow(4));
  Click(d.MatView(), 9, false);
  EXPECT_FALSE(d.TestSelRow(4));
  EXPECT_EQ(d.SelRowCount(), 1);
  EXPECT_EQ(d.GetSelRow(1), 9);
  // In a single choice the double click moves the selection from 9 to 12 and accepts, so the count
  // stays 1.
  DoubleClick(d.MatView(), 12, false);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.SelRowCount(), 1);
  EXPECT_EQ(d.GetSelRow(1), 12);
}

TEST_F(SelectionDialogs, ObjectPreselectionIsTheAnswerOfAnImmediateOK) {
  TFrmSelObj d;
  d.InitSelObj(&FWine, false, "Pick an object");
  d.PrepareSelectObjs(4);
  d.show();
  // OK without any click takes over the preselected row, so the count that is 0 before becomes 1.
  QTest::mouseClick(d.findChild<QWidget *>("SButOK"), Qt::LeftButton);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.SelRowCount(), 1);
  EXPECT_EQ(d.GetSelRow(1), 4);
}

TEST_F(SelectionDialogs, MultiObjectShiftClickAndScreenshots) {
  QDir().mkpath(VareloTestOutput());
  TFrmSelObj objects;
  objects.resize(640, 1000);
  objects.InitSelObj(&FWine, true, "Select objects");
  objects.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&objects));
  Click(objects.MatView(), 2, false);
  Click(objects.MatView(), 6, false, Qt::ShiftModifier);
  EXPECT_EQ(objects.SelRowCount(), 5);
  // Rows 2 to 6 are five, and the fifth in order is row 6.
  EXPECT_EQ(objects.GetSelRow(5), 6);
  EXPECT_EQ(objects.List()->GetElem(2, 60), "2");
  EXPECT_TRUE(objects.grab().save((VareloTestOutput() + QStringLiteral("/shell_selobj_wine.png"))));

  TFrmSelVar vars;
  vars.InitSelVar(&FWine, true, "Select variables");
  vars.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&vars));
  Click(vars.MatView(), 1, true);
  Click(vars.MatView(), 4, true, Qt::ShiftModifier);
  // Added without Shift, so the picture shows a range and a single column side by side.
  Click(vars.MatView(), 13, true);
  EXPECT_EQ(vars.List()->GetElem(2, 1), "Interval");
  EXPECT_EQ(vars.List()->GetElem(2, 14), "Nominal");
  EXPECT_TRUE(vars.grab().save((VareloTestOutput() + QStringLiteral("/shell_selvar_wine.png"))));
}

}  // namespace
