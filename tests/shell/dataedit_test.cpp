// The data editor offscreen on the main window's desktop: the sample loaded and shown, cell
// edits announced once after the debounce, headings debounced, class numbers at once, imputed
// cells coloured, and a screenshot of the main window with the grid. The debounces run on a
// clock the tests move.
#include "shell/frmdataedit.h"

#include "../common/manualtimers.h"
#include "controls/messagedialog.h"
#include "datatable/grid/ntabed.h"
#include "shell/csvchoices.h"
#include "shell/currentdataset.h"
#include "shell/datachecksums.h"
#include "shell/frmhelpviewer.h"
#include "shell/frmsplash.h"
#include "shell/frmvarelo.h"
#include "shell/helptopics.h"
#include "shellfixture.h"
#include "tests/common/testpaths.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

namespace {

struct Receipt {
  int bits, newData;
};
std::vector<Receipt> Heard;

class TFrmHCA : public QObject, public TBroadcastReceiver {
  Q_OBJECT

 public:
  void BroadcastReceived(int bits, int newData) override { Heard.push_back({bits, newData}); }
};

const QString Sample = (VareloSourceDir() + QStringLiteral("/resources/samples/wine.asc"));

class DataEditor : public ShellWorld {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    ASSERT_TRUE(BootstrapSettings(Env()));
    FFrm = std::make_unique<TFrmVarelo>();
    FFrm->resize(1200, 800);
    AttachFormToDesktop(new TFrmDataEdit, true);
    FFrm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FFrm.get()));
    SetBroadcastForm(&FListener);
    Deliver();
    Heard.clear();
  }
  void TearDown() override {
    FFrm.reset();
    ReleaseSplash();
    ShellWorld::TearDown();
  }
  // The queued broadcast calls arrive.
  static void Deliver() { QCoreApplication::processEvents(); }
  TManualTimers FClock;
  std::unique_ptr<TFrmVarelo> FFrm;
  TFrmHCA FListener;
};

TEST_F(DataEditor, ShowsTheSampleAndAnnouncesEdits) {
  ASSERT_NE(FrmDataEdit, nullptr);
  FFrm->LoadASCFile(Sample, false);
  Deliver();
  FClock.Advance(1000);
  Deliver();
  ASSERT_EQ(Heard.size(), 1u);
  EXPECT_EQ(Heard[0].newData, 1);
  auto *frame = qobject_cast<QMdiSubWindow *>(FrmDataEdit->parentWidget());
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(frame->isMinimized());
  TNTabEd *grid = FrmDataEdit->DContainer;
  EXPECT_EQ(grid->Data, &CurrentDataTable());
  EXPECT_EQ(grid->NrOfRows(), 178);
  // Shown, every heading and number fits its column; the class numbers stay narrow.
  const QFontMetrics fm(grid->font());
  EXPECT_LE(grid->GetColWidths(-1), 42);
  EXPECT_LE(grid->GetColWidths(0), 400);
  for (int c = 1; c <= grid->NrOfColumns(); ++c)
    EXPECT_GE(grid->GetColWidths(c), std::min(fm.horizontalAdvance(grid->Data->ColName(c)), 152))
        << c;
  EXPECT_GT(grid->GetColWidths(13), fm.horizontalAdvance(QStringLiteral("1065.000")));  // Proline

  Heard.clear();
  for (int i = 0; i < 3; ++i) {
    grid->SetElem(2, 5 + i, 99.5 + i);
    FClock.Advance(300);  // each edit restarts the debounce
  }
  EXPECT_TRUE(DataChangedSinceSave());
  Deliver();
  EXPECT_TRUE(Heard.empty());
  FClock.Advance(199);
  Deliver();
  EXPECT_TRUE(Heard.empty());
  FClock.Advance(1);
  Deliver();
  ASSERT_EQ(Heard.size(), 1u);
  EXPECT_EQ(Heard[0].bits, bcValues);
  FClock.Advance(1000);
  Deliver();
  EXPECT_EQ(Heard.size(), 1u);

  Heard.clear();
  grid->SetRowAttrib(3, 2);
  Deliver();
  ASSERT_FALSE(Heard.empty());
  EXPECT_EQ(Heard[0].bits, bcClasses);

  FrmDataEdit->DContainer->setFocus();
  FrmDataEdit->parentWidget()->resize(1000, 500);
  Deliver();
  EXPECT_TRUE(FFrm->grab().save((VareloTestOutput() + QStringLiteral("/shell_dataeditor.png"))));
}

// The grid and the editor both listen to the current table: one change reaches the grid's event
// once and the windows once, values after the debounce and the setup at once.
TEST_F(DataEditor, GridAndEditorBothHearOneChange) {
  TNTabEd *grid = FrmDataEdit->DContainer;
  int gridChanges = 0, gridSetups = 0;
  grid->OnChange = [&](QObject *) { ++gridChanges; };
  grid->OnChangeSetup = [&](QObject *) { ++gridSetups; };
  CurrentDataTable().SetElem(1, 1, 42);
  EXPECT_EQ(gridChanges, 1);
  EXPECT_EQ(grid->GetElem(1, 1), 42);
  FClock.Advance(500);
  Deliver();
  ASSERT_EQ(Heard.size(), 1u);
  EXPECT_EQ(Heard[0].bits, bcValues);

  Heard.clear();
  CurrentDataTable().SetComment(QStringLiteral("new comment"));
  Deliver();
  EXPECT_EQ(gridSetups, 1);
  ASSERT_EQ(Heard.size(), 1u);
  EXPECT_EQ(Heard[0].bits, bcEverything);
  EXPECT_EQ(Heard[0].newData, 0);
}

// A load shows the new data set: the editor keeps a normal or maximised state, a minimised
// one comes back, and either way it is the active window of the desktop.
TEST_F(DataEditor, LoadedDataSetIsShownInFront) {
  auto *frame = qobject_cast<QMdiSubWindow *>(FrmDataEdit->parentWidget());
  ASSERT_NE(frame, nullptr);
  QWidget other;
  QMdiSubWindow *otherFrame = FFrm->Desktop()->addSubWindow(&other);
  otherFrame->show();
  struct Row {
    const char *name;
    Qt::WindowState before, after;
  };
  for (const Row &row : {Row{"normal", Qt::WindowNoState, Qt::WindowNoState},
                         Row{"maximised", Qt::WindowMaximized, Qt::WindowMaximized},
                         Row{"minimised", Qt::WindowMinimized, Qt::WindowNoState}}) {
    frame->setWindowState(row.before);
    FFrm->Desktop()->setActiveSubWindow(otherFrame);
    Deliver();
    FFrm->LoadASCFile(Sample, false);
    Deliver();
    EXPECT_EQ(frame->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), row.after)
        << row.name;
    EXPECT_TRUE(frame->isVisible()) << row.name;
    EXPECT_EQ(FFrm->Desktop()->activeSubWindow(), frame) << row.name;
  }
  EXPECT_EQ(FrmDataEdit->windowTitle(), "Data Editor");
  otherFrame->setWidget(nullptr);
  delete otherFrame;
}

// A new data set is shown from its first cell: a small one after a large one scrolled far down
// and right shows all its rows, not only its last.
TEST_F(DataEditor, ANewDataSetIsShownFromItsFirstCell) {
  TDataTable &data = CurrentDataTable();
  data.Resize(40, 300);
  Deliver();
  FrmDataEdit->DContainer->SetTopRow(250);
  FrmDataEdit->DContainer->SetLeftCol(30);
  ASSERT_EQ(FrmDataEdit->DContainer->TopRow(), 250);
  data.Resize(3, 4);
  BroadcastToForms(nullptr, bcEverything, 1);
  Deliver();
  EXPECT_EQ(FrmDataEdit->DContainer->TopRow(), 1);
  EXPECT_EQ(FrmDataEdit->DContainer->LeftCol(), 1);
}

// A 900 x 600 screen, also one of 1366 x 768 at a scale of 1.5 (911 x 512): the main window takes
// the size, and the tiled editor lies wholly on the desktop, scroll bars included.
TEST_F(DataEditor, EditorFitsASmallScreen) {
  FFrm->LoadASCFile(Sample, false);
  auto *frame = qobject_cast<QMdiSubWindow *>(FrmDataEdit->parentWidget());
  ASSERT_NE(frame, nullptr);
  for (const QSize screen : {QSize(900, 600), QSize(911, 512)}) {
    FFrm->resize(screen);
    Deliver();
    EXPECT_EQ(FFrm->size(), screen);
    FFrm->Tile1Click();  // minimises the editor, its icon on the desktop
    EXPECT_TRUE(frame->isMinimized());
    EXPECT_TRUE(FFrm->Desktop()->viewport()->rect().contains(frame->geometry()));
    frame->showMaximized();
    Deliver();
    const QRect desktop = FFrm->Desktop()->viewport()->rect();
    EXPECT_TRUE(desktop.contains(frame->geometry()))
        << screen.width() << " x " << screen.height() << ": " << frame->geometry().width() << " x "
        << frame->geometry().height();
    const QWidget *bar = FrmDataEdit->DContainer->verticalScrollBar();
    EXPECT_TRUE(
        desktop.contains(QRect(bar->mapTo(FFrm->Desktop()->viewport(), QPoint()), bar->size())));
    // Screenshots as the screen shows them, at its own scale and at 1.5.
    QDir().mkpath(VareloTestOutput());
    const QString name = (VareloTestOutput() + QStringLiteral("/shell_dataeditor_%1x%2"))
                             .arg(screen.width())
                             .arg(screen.height());
    EXPECT_TRUE(FFrm->grab().save(name + ".png"));
    QImage scaled((QSizeF(screen) * 1.5).toSize(), QImage::Format_RGB32);
    scaled.setDevicePixelRatio(1.5);
    FFrm->render(&scaled);
    EXPECT_TRUE(scaled.save(name + "_scale1.5.png"));
  }
}

QStringList WindowMenuEntries(const TFrmVarelo &main) {
  QStringList entries;
  const QList<QAction *> actions = main.MenuItem("MenWindow")->menu()->actions();
  for (qsizetype i = actions.indexOf(main.MenuItem("Cascade1")) + 1; i < actions.size(); ++i)
    entries << (actions[i]->isSeparator() ? "-" : actions[i]->text());
  return entries;
}

// The editor on the desktop and the help viewer as a free window are listed as they are activated,
// under their titles, in the combo box and in the Window menu; choosing an entry brings its window
// up; the help viewer leaves the lists when it closes.
TEST_F(DataEditor, OpenWindowsAreListedInTheComboBoxAndTheWindowMenu) {
  auto *frame = qobject_cast<QMdiSubWindow *>(FrmDataEdit->parentWidget());
  ASSERT_NE(frame, nullptr);
  QComboBox *box = FFrm->OpenWindowsBox();
  InstallHelpViewer();
  QWidget other;
  QMdiSubWindow *otherFrame = FFrm->Desktop()->addSubWindow(&other);
  otherFrame->show();
  FFrm->Desktop()->setActiveSubWindow(otherFrame);
  FFrm->Desktop()->setActiveSubWindow(frame);
  ASSERT_EQ(box->count(), 1);
  EXPECT_EQ(box->currentText(), "Editor");
  ShowHelpTopic("contents");
  Deliver();
  EXPECT_EQ(box->count(), 2);
  EXPECT_EQ(box->itemText(1), "Varelo Help");
  EXPECT_EQ(box->currentIndex(), 1);
  EXPECT_EQ(WindowMenuEntries(*FFrm), QStringList({"-", "Editor", "Varelo Help"}));

  frame->showMinimized();
  FFrm->Desktop()->setActiveSubWindow(otherFrame);
  const QList<QAction *> actions = FFrm->MenuItem("MenWindow")->menu()->actions();
  actions[actions.size() - 2]->trigger();
  Deliver();
  EXPECT_FALSE(frame->isMinimized());
  EXPECT_EQ(FFrm->Desktop()->activeSubWindow(), frame);
  EXPECT_EQ(box->currentText(), "Editor");

  CloseHelpWindows();
  EXPECT_EQ(box->count(), 1);
  EXPECT_EQ(WindowMenuEntries(*FFrm), QStringList({"-", "Editor"}));
  ReleaseHelpViewer();
  otherFrame->setWidget(nullptr);
  delete otherFrame;
}

// The box of open windows shows the window that became active: a free window, and the
// desktop's active window again when the main window becomes active.
TEST_F(DataEditor, TheOpenWindowsBoxFollowsTheActiveWindow) {
  auto *frame = qobject_cast<QMdiSubWindow *>(FrmDataEdit->parentWidget());
  ASSERT_NE(frame, nullptr);
  QComboBox *box = FFrm->OpenWindowsBox();
  InstallHelpViewer();
  ShowHelpTopic("contents");
  QWidget *viewer = HelpViewer();
  ASSERT_NE(viewer, nullptr);
  // The window manager's part: it activates the window a person clicks.
  const auto activate = [](QWidget *window) {
    QApplication::setActiveWindow(window);
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
  };
  FFrm->Desktop()->setActiveSubWindow(frame);
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(activate(viewer));
    EXPECT_EQ(box->currentText(), "Varelo Help") << round;
    ASSERT_TRUE(activate(FFrm.get()));
    EXPECT_EQ(FFrm->Desktop()->activeSubWindow(), frame) << round;
    EXPECT_EQ(box->currentText(), "Editor") << round;
  }
  CloseHelpWindows();
  ReleaseHelpViewer();
}

TEST_F(DataEditor, ImputedCellsGetTheirColours) {
  TNTabEd *grid = FrmDataEdit->DContainer;
  ASSERT_GE(grid->NrOfRows(), 3);
  ASSERT_GE(grid->NrOfColumns(), 4);
  grid->Data->SetCellState(2, 3, csImputed);
  ASSERT_EQ(grid->Data->CellState(2, 3), csImputed);
  grid->Data->SetCellState(3, 3, csImputed | csMarkA);
  QString text;
  QFont font;
  TColor fg = 1, bg = 1;
  grid->OnBeforeRenderCell(grid, 2, 3, text, fg, bg, font);
  EXPECT_EQ(fg, 0xAAAAAAu);
  EXPECT_EQ(bg, 0xD7E3E9u);  // beige, the cell is outside the selection
  fg = bg = 1;
  grid->OnBeforeRenderCell(grid, 3, 3, text, fg, bg, font);
  EXPECT_EQ(fg, 0x8888FFu);
  fg = bg = 1;
  grid->OnBeforeRenderCell(grid, 4, 3, text, fg, bg, font);
  EXPECT_EQ(fg, 1u);  // not imputed: unchanged
}

TEST_F(DataEditor, TextThatIsNoNumberIsRefusedWithAMessage) {
  TNTabEd *grid = FrmDataEdit->DContainer;
  grid->Redimension(3, 4);
  grid->SetElem(1, 1, 2.14);
  grid->SetSelection({2, 1, 2, 1});
  grid->setFocus();
  QTest::keyClicks(grid, "x");
  ASSERT_NE(grid->InplaceEditor(), nullptr);
  QTest::keyClicks(grid->InplaceEditor(), "yz");
  QTest::keyClick(grid->InplaceEditor(), Qt::Key_Return);
  ASSERT_NE(grid->InplaceEditor(), nullptr);
  EXPECT_EQ(QToolTip::text(),
            "\"xyz\" is not a number. Correct the entry, or press Esc to keep the cell as it was.");
  EXPECT_EQ(grid->Data->Elem(1, 1), 2.14);
  EXPECT_TRUE(grid->Data->IsNumber(1, 1));
}

TEST_F(DataEditor, CtrlCCopiesAndCtrlVExtractsTheClipboard) {
  TNTabEd *grid = FrmDataEdit->DContainer;
  grid->Redimension(3, 4);
  grid->SetElem(1, 1, 1.5);
  grid->SetElem(2, 1, -2);
  // Data column c is grid column c + 1; data row r is grid row r.
  grid->SetSelection({2, 1, 3, 1});
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  const QString copied = QGuiApplication::clipboard()->text();
  const QStringList cells = copied.trimmed().split(u'\t');
  ASSERT_EQ(cells.size(), 2) << copied.toStdString();
  EXPECT_EQ(cells[0].trimmed().toDouble(), 1.5);
  EXPECT_EQ(cells[1].trimmed().toDouble(), -2);

  QGuiApplication::clipboard()->setText(QStringLiteral("7\t8\r\n9\t10\r\n"));
  grid->SetSelection({3, 2, 3, 2});
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(grid->Data->Elem(2, 2), 7);
  EXPECT_EQ(grid->Data->Elem(3, 2), 8);
  EXPECT_EQ(grid->Data->Elem(2, 3), 9);
  EXPECT_EQ(grid->Data->Elem(3, 3), 10);
  EXPECT_EQ(grid->Data->Elem(1, 1), 1.5);  // outside the pasted block
}

// Ctrl+V reads the decimal separator chosen for CSV imports, empties the cells of fields that are
// not numbers and says so, naming the first, and says how much of the block the edge cut off.
TEST_F(DataEditor, CtrlVFollowsTheCsvDecimalAndReportsWhatItCouldNotPlace) {
  TNTabEd *grid = FrmDataEdit->DContainer;
  grid->Redimension(3, 4);
  grid->Data->SetColName(2, QStringLiteral("Ozone"));
  grid->Data->SetRowName(2, QStringLiteral("R-2"));
  QStringList shown;
  OnMsgDialogShown = [&shown](TMessageForm &form) {
    shown << form.MessageText();
    form.Button(mbOK)->click();
  };
  struct TCase {
    QChar decimal;
    const char *text;
    double first, second;  // the values pasted at data cells (1, 1) and (2, 1)
    const char *message;
    bool emptyCell;  // whether data cell (2, 2) ends empty
  };
  const TCase cases[] = {
      // a text cut off at the edge is counted apart from the text inside
      {u'.', "1\t2\t3\tzz\r\n9\tyy\r\n", 1, 2,
       "Pasted fields that are not numbers: 1; their cells are left empty. The first is \"yy\" "
       "(row R-2, column Ozone).\nThe pasted block reaches past the data matrix; fields cut off: "
       "1 (rows 0, columns 1).",
       true},
      {u',', "1,5\t2,75\r\n3\t5x\r\n", 1.5, 2.75,
       "Pasted fields that are not numbers: 1; their cells are left empty. The first is \"5x\" "
       "(row R-2, column Ozone).",
       true},
      {u'.', "1.5\t2\r\n3\t4\r\n5\t6\r\n7\t8\r\n9\t0\r\n", 1.5, 2,
       "The pasted block reaches past the data matrix; fields cut off: 2 (rows 1, columns 0).",
       false},
      {u'.', "1.5\t2", 1.5, 2, "", false},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.text);
    shown.clear();
    RememberCSVImportDecimal(c.decimal);
    QGuiApplication::clipboard()->setText(QString::fromLatin1(c.text));
    grid->SetSelection({2, 1, 2, 1});
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid->Data->Elem(1, 1), c.first);
    EXPECT_EQ(grid->Data->Elem(2, 1), c.second);
    EXPECT_EQ(shown.join(u'|'), QString::fromLatin1(c.message));
    EXPECT_EQ(grid->Data->IsEmpty(2, 2), c.emptyCell);
  }
  RememberCSVImportDecimal(u'.');
  OnMsgDialogShown = nullptr;
}

TEST_F(DataEditor, HeadingClicksCycleTheMarks) {
  TNTabEd *grid = FrmDataEdit->DContainer;
  FrmDataEdit->ShowEditor();
  grid->Redimension(3, 6);
  grid->Data->SetCellState(2, 5, csEmpty);
  Deliver();  // the broadcast of the new layout
  auto click = [&](int col, int row) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(col, row).center());
  };
  const uint8_t cycle[4] = {csMarkA, csMarkB, csMarkA | csMarkB, 0};
  for (uint8_t expected : cycle) {
    Heard.clear();
    click(0, 5);  // the heading of data row 5
    for (int c = 1; c <= 3; ++c)
      EXPECT_EQ(grid->Data->CellState(c, 5), expected | (c == 2 ? csEmpty : 0)) << c;
    EXPECT_EQ(grid->Data->CellState(1, 4), 0);
    Deliver();
    ASSERT_FALSE(Heard.empty());
    EXPECT_EQ(Heard[0].bits, bcMarks);
  }
  click(3, 0);  // the heading of data column 2
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(grid->Data->CellState(2, r) & 0xC0, csMarkA) << r;
  EXPECT_EQ(grid->Data->CellState(2, 5) & csEmpty, csEmpty);
  click(1, 0);  // the class-number heading addresses no data column
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(grid->Data->CellState(1, r), 0) << r;
}

TEST_F(DataEditor, AutoAdvanceFollowsTheRegistryExactly) {
  struct Row {
    const char *value;
    bool on;
    TOrientation dir;
  };
  const Row rows[] = {{"", true, orVert},
                      {"vertical", true, orVert},
                      {"horizontal", true, orHoriz},
                      {"Vertical", false, orVert},
                      {"off", false, orVert}};
  for (const Row &row : rows) {
    SetMainValue(QStringLiteral("AutoAdvance"), QString::fromLatin1(row.value));
    FrmDataEdit->ShowEditor();
    EXPECT_EQ(FrmDataEdit->DContainer->AutoAdvance(), row.on) << row.value;
    if (row.on) {
      EXPECT_EQ(FrmDataEdit->DContainer->AutoAdvanceDir(), row.dir) << row.value;
    }
  }
}

TEST_F(DataEditor, EditorFontSetsNameAndSize) {
  SetMainValue(QStringLiteral("EditorFont"), QStringLiteral("Courier|12"));
  FrmDataEdit->ShowEditor();
  EXPECT_EQ(FrmDataEdit->DContainer->font().family(), QStringLiteral("Courier"));
  EXPECT_EQ(FrmDataEdit->DContainer->font().pointSize(), 12);
  SetMainValue(QStringLiteral("EditorFont"), QStringLiteral("Serif|x"));
  FrmDataEdit->ShowEditor();
  EXPECT_EQ(FrmDataEdit->DContainer->font().family(), QStringLiteral("Serif"));
  EXPECT_EQ(FrmDataEdit->DContainer->font().pointSize(), 12);  // no number: the size stays
}

TEST_F(DataEditor, MinimisedEditorReturnsToItsStoredPlace) {
  auto *frame = qobject_cast<QMdiSubWindow *>(FrmDataEdit->parentWidget());
  ASSERT_NE(frame, nullptr);
  const QSize area = FFrm->Desktop()->size();
  SetMainValue(QStringLiteral("EditorPos"), QStringLiteral("5000 5000 800 600"));
  frame->showNormal();        // the start's Tile minimised it
  FrmDataEdit->ShowEditor();  // not minimised: the place stays
  EXPECT_NE(frame->geometry(), QRect(area.width() - 100, area.height() - 100, 800, 600));
  FrmDataEdit->close();
  ASSERT_TRUE(frame->isMinimized());
  FrmDataEdit->ShowEditor();
  EXPECT_EQ(frame->geometry(), QRect(area.width() - 100, area.height() - 100, 800, 600));

  frame->setGeometry(30, 40, 700, 500);
  FFrm->close();
  EXPECT_EQ(MainValue(QStringLiteral("EditorPos")), QStringLiteral("30 40 700 500"));
}

}  // namespace

#include "dataedit_test.moc"
