// The data editor offscreen on the main window's desktop: the sample loaded and shown, cell
// edits announced once after the debounce, headings debounced, class numbers at once, imputed
// cells coloured, and a screenshot of the main window with the grid. The debounces run on a
// clock the tests move.
#include "shell/frmdataedit.h"

#include "../common/manualtimers.h"
#include "datatable/grid/ntabed.h"
#include "shell/currentdataset.h"
#include "shell/datachecksums.h"
#include "shell/frmsplash.h"
#include "shell/frmvarelo.h"
#include "shellfixture.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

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

const QString Sample = QStringLiteral(VARELO_SOURCE_DIR "/resources/samples/wine.asc");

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
  EXPECT_TRUE(frame->isMinimized());  // a new data set closes the editor
  FrmDataEdit->ShowEditor();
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
  EXPECT_TRUE(FFrm->grab().save(VARELO_TEST_OUTPUT "/shell_dataeditor.png"));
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
    if (row.on) EXPECT_EQ(FrmDataEdit->DContainer->AutoAdvanceDir(), row.dir) << row.value;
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
