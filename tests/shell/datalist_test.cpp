// The data-file browser on temporary folder trees: kinds from subfolders, the filter and its
// count, the five modes, what OK returns, Escape, the keyboard without a mouse, greyed rows, each
// kind's own filter, a missing folder, and a tree of 100,000 files searched while the window keeps
// answering.
#include "shell/frmdatalist.h"

#include "controls/messagedialog.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "shell/commdata.h"
#include "shell/datafilescan.h"
#include "shell/progdirs.h"
#include "shellfixture.h"
#include "tests/common/eventwait.h"
#include "tests/common/testpaths.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Fixture for the tests that need a browser on a temporary tree. Root is the tree being scanned
// and WorkDir a separate folder; keeping them apart lets a test tell which of the two the browser
// reports. Both carry a trailing slash, so file names are appended directly.
class DataFileBrowser : public ShellWorld {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    WorkDir = Path("work/");
    Root = Path("tree/");
    QDir().mkpath(WorkDir);
    // Answers a message dialog by noting its text in Shown and pressing OK, so a test can check
    // what was reported without a person to close the dialog.
    OnMsgDialogShown = [this](TMessageForm &form) {
      Shown << form.MessageText();
      form.Button(mbOK)->click();
    };
  }
  void TearDown() override {
    // The handler captures this fixture, so it is removed before the fixture goes away; otherwise
    // a later message dialog would call into a destroyed object.
    OnMsgDialogShown = nullptr;
    ShellWorld::TearDown();
  }
  // A file whose modification time is minutes after 2024-01-01 00:00.
  void MakeFile(const QString &rel, int minutes = 0) {
    const QString path = Root + rel;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // An ASSERT leaves only the function it stands in: when this one fails, the test is marked
    // failed but its body carries on without the file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Qt can set the time only while the file is open, hence before the destructor closes it.
    // Different minutes give the files a known order: 3 becomes 00:03, which lists before 00:01
    // because the newest come first.
    file.setFileTime(QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(60 * minutes),
                     QFileDevice::FileModificationTime);
  }
  // The search runs in the background, so the wait is needed before a caller reads rows or counts.
  // A test about what happens during a search calls ScanDataFiles directly instead.
  void Scan(TFrmDataList &browser, const QString &ext) {
    browser.ScanDataFiles(ext, Root, "Files of kind <%1%> below <%2%>");
    browser.WaitForScan();
  }
  // Collects column 1, the path relative to the scanned folder, in display order. Rows and columns
  // count from 1 in GetElem, and greyed rows are included.
  static QStringList Names(const TReportListView *list) {
    QStringList names;
    for (int r = 1; r <= list->NrOfRows(); ++r) names << list->GetElem(1, r);
    return names;
  }
  QString Root;
  QStringList Shown;
};

// The mixed-case request is folded to lower case and still finds b.BMP, so extensions match
// regardless of case. d.txt is the newest file of all but its kind was not asked for; the rest
// come in the order of minutes 3, 2, 1.
TEST_F(DataFileBrowser, SeveralKindsComeFromEverySubfolderNewestFirst) {
  MakeFile("a.jpg", 1);
  MakeFile("Sub/b.BMP", 3);
  MakeFile("Sub/Deep/c.png", 2);
  MakeFile("Sub/d.txt", 4);
  // The current folder belongs to the whole process, so a scan must leave it as it was.
  const QString cwd = QDir::currentPath();
  TFrmDataList browser;
  Scan(browser, "JPG;bmp;png");
  EXPECT_EQ(QDir::currentPath(), cwd);
  EXPECT_EQ(browser.ScannedExt(), "jpg;bmp;png");
  EXPECT_EQ(browser.IniDir(), Root);
  // Several extensions together have no single kind name, so the first placeholder becomes
  // unknown. The second is filled with WorkDir, not with the scanned Root.
  EXPECT_EQ(browser.windowTitle(), "Files of kind unknown below " + WorkDir);
  EXPECT_EQ(Names(browser.RLDataFiles), QStringList({"Sub/b.BMP", "Sub/Deep/c.png", "a.jpg"}));
  // Column 2 holds the modification time, with two spaces between date and time. Row 1 is b.BMP,
  // made at minute 3.
  EXPECT_EQ(browser.RLDataFiles->GetElem(2, 1),
            QDateTime(QDate(2024, 1, 1), QTime(0, 3)).toString("yyyy-MM-dd  HH:mm:ss"));
  EXPECT_EQ(DataFileKindName("idt"), "IDT");
  EXPECT_EQ(DataFileKindName("m"), "MatLab Script");
  EXPECT_EQ(DataFileKindName("idt;asc"), "unknown");
  EXPECT_EQ(DataFileKindName("mlb"), "MLB");
}

// Only the folder y2024 holds the typed text, so the 3 matches show that the filter looks at the
// whole relative path. All 17 files are dated 2024, so they also show that the date column is not
// searched.
TEST_F(DataFileBrowser, TheFilterKeepsMatchingPathsAndCountsThem) {
  for (int i = 1; i <= 14; ++i) MakeFile(QStringLiteral("run%1/set.idt").arg(i), i);
  for (int i = 1; i <= 3; ++i) MakeFile(QStringLiteral("y2024/part%1.idt").arg(i), 20 + i);
  TFrmDataList browser;
  browser.SetUIMode(1);
  Scan(browser, "idt");
  browser.show();
  QTest::keyClicks(browser.EdFilter, "2024");
  EXPECT_EQ(browser.LblFltNum->text(), "3 [17]");
  // Files that do not match stay in the list as disabled rows, so matches are counted by enabled
  // rows and not by NrOfRows.
  EXPECT_EQ(browser.RLDataFiles->NumEnabledRows(), 3);
  browser.EdFilter->clear();
  EXPECT_EQ(browser.LblFltNum->text(), "17 [17]");
  QDir().mkpath(VareloTestOutput());
  EXPECT_TRUE(browser.grab().save((VareloTestOutput() + QStringLiteral("/shell_datafilebrowser.png"))));
}

// One row of the mode table: the mode number and what each control must look like after SetUIMode.
// The name becomes part of the test's name.
struct TModeCase {
  std::string name;
  int mode;
  bool anyFiles, okEnabled, filter, nameEditable, namePanel;
  int columns;
  bool checkOverwrite;
};

class Modes : public DataFileBrowser, public testing::WithParamInterface<TModeCase> {};

TEST_P(Modes, SetTheControls) {
  const TModeCase &c = GetParam();
  TFrmDataList browser;
  browser.SetUIMode(c.mode);
  // isVisible is false for every child of a hidden window, so the browser has to be shown before
  // the controls are checked.
  browser.show();
  EXPECT_EQ(browser.UIMode(), c.mode);
  EXPECT_EQ(browser.SButAnyFiles->isVisible(), c.anyFiles);
  EXPECT_EQ(browser.SButOK->isEnabled(), c.okEnabled);
  EXPECT_EQ(browser.EdFilter->isVisible(), c.filter);
  EXPECT_EQ(browser.LblFltNum->isVisible(), c.filter);
  EXPECT_EQ(!browser.EdFName->isReadOnly(), c.nameEditable);
  EXPECT_EQ(browser.PnlFName->isVisible(), c.namePanel);
  EXPECT_EQ(browser.RLDataFiles->NrOfColumns(), c.columns);
  EXPECT_EQ(browser.CheckOverWrite, c.checkOverwrite);
  EXPECT_EQ(browser.width(), 800);
}

// Modes 2 and 5 differ only in CheckOverWrite, and modes 3 and 4 only in the number of columns. OK
// starts enabled just in the two saving modes, where a name can be typed without choosing a row.
INSTANTIATE_TEST_SUITE_P(
    Cases, Modes,
    testing::Values(TModeCase{"ChooseAFile", 1, true, false, true, false, false, 2, true},
                    TModeCase{"Save", 2, true, true, true, true, true, 2, true},
                    TModeCase{"ChooseFromAList", 3, false, false, false, false, false, 2, true},
                    TModeCase{"ListOfOneColumn", 4, false, false, false, false, false, 1, true},
                    TModeCase{"SaveCallerAsks", 5, true, true, true, true, true, 2, false}),
    RowName<TModeCase>);

TEST_F(DataFileBrowser, ChoosingAFileReturnsTheFolderAndTheRowsPath) {
  MakeFile("old.idt", 1);
  MakeFile("Sub/new.idt", 2);
  TFrmDataList browser;
  Scan(browser, "idt");
  browser.SetUIMode(1);
  browser.show();
  // Mouse positions are computed from cell rectangles, so the window must be on screen and laid
  // out first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
  EXPECT_FALSE(browser.SButOK->isEnabled());
  TReportListView *list = browser.RLDataFiles;
  // CellRect counts columns and rows from 0 and includes the heading rows. With one heading row,
  // data row 2 is index 2 - 1 + 1 = 2. That row is old.idt, the older of the two files.
  const QPoint second = list->CellRect(0, 2 - 1 + list->CountHeadRows()).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
  EXPECT_TRUE(browser.SButOK->isEnabled());
  EXPECT_EQ(browser.EdFName->text(), "old.idt");
  QTest::mouseMove(list->viewport(), second);
  // A double click on an enabled row chooses it and accepts the dialog, the same as a click
  // followed by OK.
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
  EXPECT_EQ(browser.result(), QDialog::Accepted);
  EXPECT_EQ(browser.Filename, Root + "old.idt");
}

TEST_F(DataFileBrowser, AGivenListIsShownAsItCameAndItsRowChosen) {
  TFrmDataList browser;
  // Set before loading, since the rows must keep the order in which they are given: zeta stays
  // ahead of alpha.
  browser.SuppressSort = true;
  // Each string is split at the # signs: the first part goes to column 1 and the second to column
  // 2. The third part of the second string appears in neither.
  browser.LoadDataFromTokenizedStringList({"zeta topic#z", "alpha topic#a#extra"}, "Topics");
  browser.SetUIMode(3);
  browser.SetUIMode(9);  // no such mode: the controls stay
  EXPECT_EQ(browser.UIMode(), 9);
  browser.show();
  EXPECT_EQ(browser.windowTitle(), "Topics");
  EXPECT_EQ(browser.IniDir(), "");
  EXPECT_FALSE(browser.EdFilter->isVisible());
  EXPECT_EQ(Names(browser.RLDataFiles), QStringList({"zeta topic", "alpha topic"}));
  EXPECT_EQ(browser.RLDataFiles->GetElem(2, 2), "a");
  // No folder was scanned, so OK returns column 1 of the chosen row as it stands, with no path put
  // in front.
  browser.RLDataFiles->SelectRow(2);
  browser.OKClick();
  EXPECT_EQ(browser.Filename, "alpha topic");
}

// The browser is shared: a list given after a filtered file list has none of its rows greyed,
// and a click on one enables OK.
TEST_F(DataFileBrowser, AGivenListAfterAFilteredOneCanBeChosen) {
  for (int i = 1; i <= 3; ++i) MakeFile(QStringLiteral("set%1.idt").arg(i), i);
  TFrmDataList browser;
  browser.SetUIMode(1);
  Scan(browser, "idt");
  browser.show();
  // Leaves all three rows greyed, the state that must not carry over to the list given next.
  QTest::keyClicks(browser.EdFilter, "nothing like it");
  ASSERT_EQ(browser.RLDataFiles->NumEnabledRows(), 0);
  browser.hide();
  browser.SuppressSort = true;  // as the script editor's topic chooser has it
  browser.LoadDataFromTokenizedStringList({"Routines#sin", "Math#sin"}, "Topics");
  browser.SetUIMode(3);
  browser.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
  TReportListView *list = browser.RLDataFiles;
  EXPECT_EQ(list->NumEnabledRows(), 2);
  // The index is data row 2 counted from 0, plus the heading rows. The click has to go through the
  // viewport, because that is the widget that receives mouse events in a scrolling view.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->CellRect(0, 1 + list->CountHeadRows()).center());
  EXPECT_EQ(list->FirstSelectedRow(), 2);
  EXPECT_TRUE(browser.SButOK->isEnabled());
  browser.OKClick();
  EXPECT_EQ(browser.Filename, "Math");
}

// Return in the name field works as OK. No scan was made here, so there is no folder to complete
// the name with; after a scan, a relative name gets the scanned folder in front.
TEST_F(DataFileBrowser, SavingReturnsTheTypedNameAsTyped) {
  TFrmDataList browser;
  browser.SetUIMode(5);
  browser.show();
  browser.EdFName->setText("result");
  QTest::keyClick(browser.EdFName, Qt::Key_Return);
  EXPECT_EQ(browser.result(), QDialog::Accepted);
  EXPECT_EQ(browser.Filename, "result");
}

// The shared browser saves a model with a comment, then the data: the data's save starts without
// the model's comment.
TEST_F(DataFileBrowser, ANewSaveStartsWithoutTheLastComment) {
  TFrmDataList browser;
  browser.SetUIMode(5);
  browser.show();
  browser.EdFName->setText("model.plsm");
  browser.EdComment->setText("PLS of proline, 4 factors");
  QTest::keyClick(browser.EdFName, Qt::Key_Return);
  // Setting the mode clears the comment even when the mode number stays the same. A caller that
  // wants to suggest a comment must therefore fill it in after SetUIMode, as this test does above.
  browser.SetUIMode(5);
  EXPECT_EQ(browser.EdComment->text(), QString());
}

// With CloseOnEscape off, the first Escape only clears the filter and the second closes the
// window. With it on, one Escape closes at once and the filter text is stored as it was, so
// DataListFilter ends up as abc.
TEST_F(DataFileBrowser, EscapeEmptiesTheFilterFirstWhenClosingOnEscapeIsOff) {
  CloseOnEscape = false;
  TFrmDataList browser;
  browser.SetUIMode(1);
  browser.show();
  QTest::keyClicks(browser.EdFilter, "abc");
  QTest::keyClick(browser.EdFilter, Qt::Key_Escape);
  EXPECT_TRUE(browser.isVisible());
  EXPECT_EQ(browser.EdFilter->text(), "");
  QTest::keyClick(browser.EdFilter, Qt::Key_Escape);
  EXPECT_FALSE(browser.isVisible());
  EXPECT_EQ(browser.Filename, "");
  EXPECT_EQ(MainValue("DataListFilter"), "");
  CloseOnEscape = true;
  // A value left from an earlier use, put here to show that cancelling empties Filename; a caller
  // can then tell a cancelled dialog from a chosen file.
  browser.Filename = "kept?";
  browser.show();
  QTest::keyClicks(browser.EdFilter, "abc");
  QTest::keyClick(browser.EdFilter, Qt::Key_Escape);
  EXPECT_FALSE(browser.isVisible());
  EXPECT_EQ(browser.Filename, "");
  EXPECT_EQ(MainValue("DataListFilter"), "abc");
}

// Five files; the filter "a" leaves a1, a2 and a3 (newest first) and greys b and c.
class BrowserKeys : public DataFileBrowser {
 protected:
  void SetUp() override {
    DataFileBrowser::SetUp();
    MakeFile("a1.csv", 5);
    MakeFile("b.csv", 4);
    MakeFile("a2.csv", 3);
    MakeFile("c.csv", 2);
    MakeFile("a3.csv", 1);
    // The oldest file, and the only one with 2024 in its path. Unfiltered, the rows are a1, b, a2,
    // c, a3 and this one, which makes the 6 in counts such as 1 [6].
    MakeFile("Old/report2024.csv", 0);
  }
  // The browser in its open mode (or Mode), shown, active, with the focus in its filter (in the
  // file name when saving).
  void Open(const QString &ext = "csv", int Mode = 1) {
    Scan(Browser, ext);
    Browser.SetUIMode(Mode);
    Browser.show();
    // Focus and key handling depend on the window being active, so activation is requested and
    // awaited before the focus is checked or any key is sent.
    QApplication::setActiveWindow(&Browser);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Browser));
    ASSERT_EQ(Browser.focusWidget(), Mode == 5 ? Browser.EdFName : Browser.EdFilter);
  }
  // Keys go where the focus is, at a person's pace.
  void Type(const QString &text) { QTest::keyClicks(Browser.focusWidget(), text, {}, 150); }
  // Looks up the focus again for each key, so a key pressed after the focus has moved from the
  // filter to the list goes to the list.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget *focus = Browser.focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, modifiers, 150);
  }
  // Gives the path in the first selected row. FirstSelectedRow is below 1 when nothing is
  // selected, and the result is then an empty string.
  QString Chosen() const {
    const int r = Browser.RLDataFiles->FirstSelectedRow();
    return r > 0 ? Browser.RLDataFiles->GetElem(1, r) : QString();
  }
  // Turns a data row counted from 1 into the view's index counted from 0 with the heading rows
  // included: with one heading row, row 3 is index 3.
  QPoint RowCentre(int row) const {
    const TReportListView *list = Browser.RLDataFiles;
    return list->CellRect(0, row - 1 + list->CountHeadRows()).center();
  }
  // As a member it is constructed before SetUp runs, so before the files exist; it learns of them
  // only through a scan. Each test gets a new fixture and with it a new browser.
  TFrmDataList Browser;
};

struct TOneLeftCase {
  std::string name;
  Qt::Key key;
  bool loads;  // the key itself loads the file; otherwise Return in the list does
};

class OneFileLeft : public BrowserKeys, public testing::WithParamInterface<TOneLeftCase> {};

TEST_P(OneFileLeft, IsChosenAndLoadedFromTheKeyboard) {
  const TOneLeftCase &c = GetParam();
  Open();
  Type("2024");
  ASSERT_EQ(Browser.LblFltNum->text(), "1 [6]");
  // Narrowing the list to one file does not choose it, so OK stays off until a key or click does.
  EXPECT_FALSE(Browser.SButOK->isEnabled());
  Press(c.key);
  // Down and Tab move the focus into the list and choose the row, so a second key is needed to
  // load. Return and Enter in the filter skip that step when exactly one file is left.
  if (!c.loads) {
    ASSERT_TRUE(Browser.isVisible());
    EXPECT_EQ(Browser.focusWidget(), Browser.RLDataFiles);
    EXPECT_EQ(Chosen(), "Old/report2024.csv");
    EXPECT_TRUE(Browser.SButOK->isEnabled());
    Press(Qt::Key_Return);
  }
  EXPECT_FALSE(Browser.isVisible());
  EXPECT_EQ(Browser.result(), QDialog::Accepted);
  EXPECT_EQ(Browser.Filename, Root + "Old/report2024.csv");
}

INSTANTIATE_TEST_SUITE_P(Keys, OneFileLeft,
                         testing::Values(TOneLeftCase{"Down", Qt::Key_Down, false},
                                         TOneLeftCase{"Tab", Qt::Key_Tab, false},
                                         TOneLeftCase{"Return", Qt::Key_Return, true},
                                         TOneLeftCase{"Enter", Qt::Key_Enter, true}),
                         RowName<TOneLeftCase>);

TEST_F(BrowserKeys, TheMatchesComeFirstAndTheArrowsMoveAmongThem) {
  Open();
  Type("a");
  // Matches are moved to the top in their newest-first order, so a1, a2 and a3 stand together
  // although b and c lie between them in the unfiltered list.
  EXPECT_EQ(Names(Browser.RLDataFiles).mid(0, 3), QStringList({"a1.csv", "a2.csv", "a3.csv"}));
  Press(Qt::Key_Return);  // several matches: the first is picked, not loaded
  ASSERT_TRUE(Browser.isVisible());
  EXPECT_EQ(Chosen(), "a1.csv");
  EXPECT_TRUE(Browser.SButOK->isEnabled());
  Press(Qt::Key_Down);
  EXPECT_EQ(Chosen(), "a2.csv");
  EXPECT_EQ(Browser.EdFName->text(), "a2.csv");
  Press(Qt::Key_Down);
  Press(Qt::Key_Down);  // past the last match: the greyed rows are not reached
  EXPECT_EQ(Chosen(), "a3.csv");
  // Neither extending the selection with Shift nor jumping a page may carry it onto the greyed
  // rows below row 3.
  Press(Qt::Key_Down, Qt::ShiftModifier);
  Press(Qt::Key_PageDown);
  EXPECT_EQ(Chosen(), "a3.csv");
  EXPECT_TRUE(Browser.SButOK->isEnabled());
  Press(Qt::Key_Home);
  EXPECT_EQ(Chosen(), "a1.csv");
  Press(Qt::Key_End);
  EXPECT_EQ(Chosen(), "a3.csv");
  Press(Qt::Key_Up);
  EXPECT_EQ(Chosen(), "a2.csv");
  Press(Qt::Key_Return);
  EXPECT_EQ(Browser.result(), QDialog::Accepted);
  EXPECT_EQ(Browser.Filename, Root + "a2.csv");
}

// The counterpart of the filtered case: with every row enabled, the second Down lands on b.csv,
// the next row by date, and not on a2.csv.
TEST_F(BrowserKeys, WithoutAFilterTheArrowsChooseAndEnableOK) {
  Open();
  Press(Qt::Key_Down);
  EXPECT_EQ(Chosen(), "a1.csv");
  Press(Qt::Key_Down);
  EXPECT_EQ(Chosen(), "b.csv");
  EXPECT_TRUE(Browser.SButOK->isEnabled());
}

TEST_F(BrowserKeys, AfterAClickReturnPressesOK) {
  Open();
  // Row 3 of the unfiltered list is a2.csv, after a1 and b.
  QTest::mouseClick(Browser.RLDataFiles->viewport(), Qt::LeftButton, {}, RowCentre(3), 150);
  ASSERT_EQ(Chosen(), "a2.csv");
  Press(Qt::Key_Return);
  EXPECT_EQ(Browser.result(), QDialog::Accepted);
  EXPECT_EQ(Browser.Filename, Root + "a2.csv");
}

// The word help's topic list: every time it opens, its first topic is chosen and OK ready, and
// the keys choose another.
TEST_F(BrowserKeys, AGivenListOpensOnItsFirstRowWithOKReady) {
  // The second round meets what the first left behind, a selection on row 2 and a filled Filename;
  // loading the list again must put the choice back on row 1.
  for (int use = 1; use <= 2; ++use) {
    SCOPED_TRACE(use);
    Browser.SuppressSort = true;
    Browser.LoadDataFromTokenizedStringList({"TStringList#add", "ChartBook.Tables#add", "math#add"},
                                            "Topics");
    Browser.SetUIMode(3);
    Browser.show();
    QApplication::setActiveWindow(&Browser);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Browser));
    EXPECT_EQ(Browser.focusWidget(), Browser.RLDataFiles);
    EXPECT_EQ(Chosen(), "TStringList");
    EXPECT_TRUE(Browser.SButOK->isEnabled());
    Press(Qt::Key_Down);
    EXPECT_EQ(Chosen(), "ChartBook.Tables");
    Press(Qt::Key_Return);
    EXPECT_FALSE(Browser.isVisible());
    EXPECT_EQ(Browser.Filename, "ChartBook.Tables");
  }
  // An empty list has no first row to choose, so OK must be off even though the mode that normally
  // opens with it ready is still set.
  Browser.LoadDataFromTokenizedStringList({}, "Topics");
  Browser.show();
  EXPECT_FALSE(Browser.SButOK->isEnabled());
  Browser.close();
}

TEST_F(BrowserKeys, AGreyedRowNeverEnablesOK) {
  Open();
  Press(Qt::Key_Down);
  ASSERT_EQ(Chosen(), "a1.csv");
  Browser.EdFilter->setFocus();
  Type("b");  // greys the chosen row
  // Greying a chosen row also deselects it. Otherwise OK could return a file that the filter has
  // ruled out.
  EXPECT_EQ(Chosen(), "");
  EXPECT_EQ(Browser.RLDataFiles->NumSelectedRows(), 0);
  EXPECT_FALSE(Browser.SButOK->isEnabled());
  Browser.EdFilter->clear();
  Browser.EdFilter->setFocus();
  Type("a");
  TReportListView *list = Browser.RLDataFiles;
  // The filter puts a1, a2 and a3 in rows 1 to 3, so row 4 is the first greyed one. A click on it
  // selects nothing and leaves OK off.
  ASSERT_FALSE(list->GetRowEnabled(4));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(4), 150);
  EXPECT_EQ(list->NumSelectedRows(), 0);
  EXPECT_FALSE(Browser.SButOK->isEnabled());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(2), 150);
  ASSERT_EQ(Chosen(), "a2.csv");
  // Row 5 is greyed too. With a2.csv already chosen, the double click must neither accept that
  // earlier choice nor disturb it.
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, RowCentre(5), 150);
  EXPECT_TRUE(Browser.isVisible());  // the greyed row is not loaded, nor the chosen one
  EXPECT_EQ(Chosen(), "a2.csv");
}

TEST_F(BrowserKeys, SidewaysKeysKeepTheFileNameColumn) {
  Open();
  Press(Qt::Key_Down);
  ASSERT_EQ(Browser.focusWidget(), Browser.RLDataFiles);
  Press(Qt::Key_Right);
  Press(Qt::Key_Right);
  // LeftCol is the first column in view. It must stay 1 after Right as well as Left, or the file
  // names would scroll out of sight.
  EXPECT_EQ(Browser.RLDataFiles->LeftCol(), 1);
  Press(Qt::Key_Left);
  EXPECT_EQ(Browser.RLDataFiles->LeftCol(), 1);
  EXPECT_GT(Browser.RLDataFiles->GetColWidths(1), 100);
}

TEST_F(BrowserKeys, ReturnInTheFilterOfASaveNeverStoresOverTheOneFileLeft) {
  Scan(Browser, "csv");
  Browser.SetUIMode(5);
  Browser.EdFName->setText("new.csv");
  Browser.show();
  QApplication::setActiveWindow(&Browser);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Browser));
  Browser.EdFilter->setFocus();
  Type("2024");
  // When opening, Return with a single match loads that file. When saving, the same key only moves
  // the focus to the name field and leaves the typed name alone, so an existing file is not picked
  // by accident.
  Press(Qt::Key_Return);
  EXPECT_TRUE(Browser.isVisible());
  EXPECT_EQ(Browser.focusWidget(), Browser.EdFName);
  EXPECT_EQ(Browser.EdFName->text(), "new.csv");
  Press(Qt::Key_Return);
  EXPECT_EQ(Browser.result(), QDialog::Accepted);
  EXPECT_EQ(Browser.Filename, Root + "new.csv");
}

// A listed file of a subfolder, picked for saving, and a relative name typed are files of the
// folder the browser shows.
TEST_F(BrowserKeys, ASaveNamePickedOrTypedIsInTheFolderShown) {
  Open("csv", 5);
  Browser.EdFilter->setFocus();
  Type("2024");
  // Down moves from the filter to the only match and copies its relative path into the name field.
  // OK then puts the scanned folder in front, subfolder included.
  Press(Qt::Key_Down);
  EXPECT_EQ(Browser.EdFName->text(), "Old/report2024.csv");
  Browser.OKClick();
  EXPECT_EQ(Browser.Filename, Root + "Old/report2024.csv");
  Browser.EdFName->setText("Old/new.csv");
  Browser.OKClick();
  EXPECT_EQ(Browser.Filename, Root + "Old/new.csv");
  // A name that starts with a slash is already a full path and is returned unchanged, not joined
  // to Root.
  Browser.EdFName->setText("/elsewhere/x.csv");
  Browser.OKClick();
  EXPECT_EQ(Browser.Filename, "/elsewhere/x.csv");
}

TEST_F(BrowserKeys, EachKindOfFileKeepsItsOwnFilter) {
  // Needed so that the Escape below closes the window with the filter still filled; with it off,
  // Escape would empty the filter and there would be nothing to keep.
  CloseOnEscape = true;
  MakeFile("model.mlb", 9);
  Open("csv");
  Type("a2");
  Press(Qt::Key_Escape);
  ASSERT_FALSE(Browser.isVisible());
  Open("mlb");
  EXPECT_EQ(Browser.EdFilter->text(), "");
  EXPECT_EQ(Browser.LblFltNum->text(), "1 [1]");
  // With one file listed, Return loads it even when the filter is empty.
  Press(Qt::Key_Return);
  EXPECT_EQ(Browser.Filename, Root + "model.mlb");
  Open("csv");
  // The text typed for csv comes back although an mlb list was opened in between. It matches
  // a2.csv alone among the six csv files; model.mlb is not counted.
  EXPECT_EQ(Browser.EdFilter->text(), "a2");
  EXPECT_EQ(Browser.LblFltNum->text(), "1 [6]");
}

TEST_F(DataFileBrowser, AMissingFolderIsReportedAndTheListKept) {
  MakeFile("a.idt");
  TFrmDataList browser;
  Scan(browser, "idt");
  // This folder is never created. The message is checked straight after the call without waiting,
  // so the missing folder must be reported before ScanDataFiles returns, and the rows of the
  // earlier scan must remain.
  browser.ScanDataFiles("idt", Path("nowhere"), "MSG_loadIDTfile");
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_EQ(Shown[0], Translator->Translate("MSG_INVALID_DIRECTORY", {Path("nowhere")}));
  EXPECT_EQ(Names(browser.RLDataFiles), QStringList({"a.idt"}));
}

TEST_F(DataFileBrowser, AHundredThousandFilesAreSearchedWhileTheWindowAnswers) {
  constexpr int folders = 20, perFolder = 5000;
  for (int f = 0; f < folders; ++f) {
    const QString dir = Root + QStringLiteral("f%1/").arg(f);
    QDir().mkpath(dir);
    // The name is encoded once per folder, because the system call below takes bytes in the file
    // system's encoding and not a QString.
    const QByteArray base = QFile::encodeName(dir);
    for (int i = 0; i < perFolder; ++i) {
      // Makes an empty file with plain system calls, leaving out the folder check and time setting
      // that MakeFile does for each file. The descriptor is closed at once, since 100,000 open
      // ones would exceed the usual process limit.
      const int fd = ::open((base + "x" + QByteArray::number(i) + ".idt").constData(),
                            O_CREAT | O_WRONLY, 0644);
      ASSERT_GE(fd, 0);
      ::close(fd);
    }
  }
  TFrmDataList browser;
  browser.SetUIMode(1);
  browser.show();
  browser.ScanDataFiles("idt", Root, "MSG_loadIDTfile");
  // Guards the point of the test: had the search already ended, the typing below would prove
  // nothing about a window that answers during it.
  ASSERT_TRUE(browser.Scanning());
  QTest::keyClicks(browser.EdFilter, "x12");  // answered while the worker searches
  EXPECT_EQ(browser.EdFilter->text(), "x12");
  // Waits while running the event loop, so the finished search can hand its rows to the window; it
  // gives up after EventWaitLimitMs.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !browser.Scanning(); }, EventWaitLimitMs));
  EXPECT_EQ(browser.RLDataFiles->NrOfRows(), folders * perFolder);
  // The filter typed before the rows arrived is applied to them. Of the numbers 0 to 4999, those
  // starting with 12 are 12 itself, 120 to 129 and 1200 to 1299, so 1 + 10 + 100 = 111 per folder
  // and 2220 in all. Folder f12 adds none, as its path holds f12 and not x12.
  EXPECT_EQ(browser.LblFltNum->text(), FilterCountText(folders * 111, folders * perFolder));
}

TEST_F(DataFileBrowser, ANewScanCancelsTheRunningOne) {
  MakeFile("a.idt");
  MakeFile("b.asc");
  // Declared before the variables its callback refers to, so it is destroyed after them; the
  // search must therefore be over before the test ends, which the wait below sees to.
  TDataFileScan scan;
  std::vector<TDataFileEntry> result;
  int finished = 0;
  scan.OnFinished = [&](const std::vector<TDataFileEntry> &e) {
    result = e;
    ++finished;
  };
  scan.Start(Root, {"idt"});
  // Starting again replaces the search for idt, so only b.asc may be reported and the callback may
  // run only once.
  scan.Start(Root, {"asc"});
  scan.WaitForFinished();
  // Lets any report still queued for this thread arrive before the count is checked, so a late one
  // from the cancelled search would show up as a second call.
  QCoreApplication::processEvents();
  EXPECT_EQ(finished, 1);
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0].RelPath, "b.asc");
}

}  // namespace
