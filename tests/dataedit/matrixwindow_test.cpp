// The matrix window offscreen: a loaded file on every page, the loaders' master copy and page,
// resize limits, reset, the broadcasts it heeds, comment storing and links, the columns and rows
// pages' typing, pasting and deleting, closing as a free window, and the meter of its worker jobs.
#include "dataedit/frmmatrix.h"

#include "controls/extstringgrid.h"
#include "controls/frmprogress.h"
#include "controls/numio2.h"
#include "dataedit/dichotomize.h"
#include "dataedit/frmauxmats.h"
#include "dataedit/frmdatawork.h"
#include "dataedit/frmnomedit.h"
#include "dataedit/imputation.h"
#include "dataedit/matrixwindowops.h"
#include "dataedit/randomprofiles.h"
#include "dataedit/rownamesmodel.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/registryhelpers.h"
#include "shell/broadcast.h"
#include "shell/calcprogressdisplay.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/datachecksums.h"
#include "shell/frmdataedit.h"
#include "shell/frmeditor.h"
#include "shell/frmnumin.h"
#include "shell/frmvarelo.h"
#include "shell/progdirs.h"
#include "shell/windowregistry.h"
#include "statistics/randgen.h"
#include "tests/common/eventwait.h"
#include "tests/common/htmlbait.h"
#include "windowworld.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <utility>

namespace {

class MatrixWindow : public WindowWorld {
 protected:
  // The rows page has no rows before it is shown.
  static void ShowRowsPage(TFrmMatrix *m) { m->PCMat->setCurrentIndex(2); }
};

// The worker jobs of the data-matrix commands on 10^5 rows x 20 columns, each recorded as
// <job>_ms (the copy and the change, the windows' refresh after the resize included): the jobs
// offer no Abort, so these figures show which of them are long.
TEST_F(MatrixWindow, WorkerJobsOnALargeMatrixRecordTheirTimes) {
  constexpr int Rows = 100000, Cols = 20;
  TFrmMatrix *m = Matrix();
  ASSERT_NE(m, nullptr);
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(m->ResizeDataMatrix(Cols, Rows));
  RecordProperty("resize_ms", int(clock.elapsed()));
  TDataTable &data = CurrentDataTable();
  ASSERT_EQ(data.NrOfRows(), Rows);
  data.SetAllCellStates(0);  // the cells the resize added are empty: these get numbers
  for (int c = 1; c <= Cols; ++c)
    for (int r = 1; r <= Rows; ++r) {
      data.SetElem(c, r, (r * 7919 + c * 104729) % 1000 * 0.01);
      if (r % 10 == c % 10) data.SetIsEmpty(c, r, true);
    }
  TIntArray all(Cols);
  for (int c = 0; c < Cols; ++c) all[size_t(c)] = c + 1;
  TRandGen gen;
  TRandPivots pivots = DefaultRandPivots();
  TRandDistParams params{0, 1};
  FillRandDistribution(gen, rdNormal, params, {}, pivots);
  ASSERT_TRUE(gen.Standardize());
  QString names;
  for (int r = 1; r <= Rows; ++r) names += "N" + QString::number(r) + "\n";
  TDichoOptions dicho;
  dicho.Data = ddAllColwise;
  const std::pair<const char *, std::function<void(TDataTable &)>> jobs[] = {
      {"impute", [&](TDataTable &t) { ImputeTable(t, all, {}); }},
      {"randomfill", [&](TDataTable &t) { FillColumnsWithRandom(t, all, gen); }},
      {"dichotomize", [&](TDataTable &t) { EXPECT_TRUE(Dichotomize(t, dicho).Error.isEmpty()); }},
      {"pasterownames", [&](TDataTable &t) { PasteIntoRowHeadings(t, 1, 0, names); }},
      {"deleterows", [](TDataTable &t) { DeleteRowRange(t, 1, Rows / 2); }}};
  for (const auto &[name, job] : jobs) {
    SCOPED_TRACE(name);
    clock.restart();
    EXPECT_TRUE(ChangeDataOnWorker(job));
    RecordProperty(std::string(name) + "_ms", int(clock.elapsed()));
  }
  EXPECT_EQ(data.NrOfRows(), Rows / 2);
  EXPECT_EQ(data.CountEmptyCells(1, 1, Cols, Rows / 2), 0);
  EXPECT_EQ(data.RowName(1), QString("N%1").arg(Rows / 2 + 1));
  EXPECT_FALSE(CalculationRunning);
}

TEST_F(MatrixWindow, LoadingFillsEveryPageAndTheMasterCopy) {
  LoadSample();
  TFrmMatrix *m = Matrix();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->ExtSGColumns->rowCount(), CurrentDataTable().NrOfColumns());
  EXPECT_EQ(m->ExtSGColumns->item(0, 1)->text(), CurrentDataTable().ColName(1));
  EXPECT_EQ(m->PCMat->currentIndex(), 0);
  EXPECT_FALSE(m->SBToggleScal->isEnabled());  // an ASC file
  TDataTable *master = Clipboard()->SlotTable(0);
  EXPECT_EQ(master->NrOfRows(), 178);
  EXPECT_EQ(master->Elem(13, 178), CurrentDataTable().Elem(13, 178));
  EXPECT_EQ(master->NrOfColumns(), CurrentDataTable().NrOfColumns());
  EXPECT_EQ(Clipboard()->SlotCaption(0), "Master");
  auto *editorFrame = qobject_cast<QMdiSubWindow *>(FrmDataEdit->parentWidget());
  ASSERT_NE(editorFrame, nullptr);
  EXPECT_TRUE(editorFrame->isMinimized());
  FFrm->Tile1Click();
  Deliver();
  Screenshot(FFrm.get(), "dataedit_main_window");
  m->SBEdit->click();
  EXPECT_FALSE(editorFrame->isMinimized());

  qobject_cast<QMdiSubWindow *>(m->parentWidget())->resize(420, 560);
  for (int page = 0; page < 4; ++page) {
    m->PCMat->setCurrentIndex(page);
    Deliver();
    if (page == 2) {
      EXPECT_EQ(m->RowNames->rowCount(), 178);
    }
    static const char *names[] = {"survey", "columns", "rows", "comment"};
    Screenshot(m, QStringLiteral("dataedit_matrix_") + names[page]);
  }
}

TEST_F(MatrixWindow, EditButtonPlacesTheEditorBesideTheMatrixWindowWhenAsked) {
  SetRegValue(HKEY_CURRENT_USER, MainRegKey, "AdjustEdiSize", "TRUE");
  FFrm->Tile1Click();
  Matrix()->SBEdit->click();
  auto *editor = qobject_cast<QMdiSubWindow *>(FrmDataEdit->parentWidget());
  auto *matrix = qobject_cast<QMdiSubWindow *>(Matrix()->parentWidget());
  ASSERT_TRUE(editor && matrix);
  EXPECT_EQ(editor->geometry().left(), matrix->width());
  EXPECT_EQ(editor->geometry().top(), 0);
  EXPECT_EQ(editor->width(), FFrm->Desktop()->width() - matrix->width() - 20);
}

TEST_F(MatrixWindow, ResizeToTheLimitIsAllowedOneRowMoreIsRefused) {
  TFrmMatrix *m = Matrix();
  EXPECT_FALSE(m->ResizeDataMatrix(25000, 20001));
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].contains("500000000")) << Shown[0].toStdString();
  EXPECT_TRUE(Shown[0].endsWith("has not been changed.")) << Shown[0].toStdString();
  EXPECT_FALSE(m->ResizeDataMatrix(0, 10));
  EXPECT_EQ(CurrentDataTable().NrOfColumns(), 5);
  const int rows = CurrentDataTable().NrOfRows();
  ASSERT_LT(rows, 120);
  EXPECT_TRUE(m->ResizeDataMatrix(7, 120));
  EXPECT_EQ(CurrentDataTable().NrOfColumns(), 7);
  EXPECT_EQ(CurrentDataTable().NrOfRows(), 120);
  // the new columns and rows are empty cells, the old ones keep their states
  for (int c = 1; c <= 7; ++c)
    for (int r = 1; r <= 120; ++r)
      EXPECT_EQ(CurrentDataTable().IsEmpty(c, r), c > 5 || r > rows) << c << ',' << r;
  EXPECT_EQ(m->ExtSGColumns->rowCount(), 7);
  EXPECT_EQ(FrmDataEdit->DContainer->NrOfRows(), 120);
  EXPECT_FALSE(CalculationRunning);
}

// The matrix window's changes run on a worker with the progress window: its meter follows the
// job's steps (the copy, then the change) while the job runs, and the display ends with it.
TEST_F(MatrixWindow, WorkerJobsMoveTheMeterAndEndTheirDisplay) {
  auto *progress = FFrm->findChild<TFrmProgress *>();
  ASSERT_NE(progress, nullptr);
  const auto shown = OnShowCalcProgress;
  std::atomic<double> percent{-1};
  QStringList texts;
  // Opened when the display has shown the copy done.
  std::promise<void> copyShown;
  bool opened = false;
  OnShowCalcProgress = [&](double Percent, const QString &Text) {
    percent = Percent;
    texts << Text;
    shown(Percent, Text);
    if (Percent >= 50 && !std::exchange(opened, true)) copyShown.set_value();
  };
  std::atomic<bool> meterMoved{false};
  const bool changed = ChangeDataOnWorker([&](TDataTable &Copy) {
    // A long change lets the display show the copy done before it goes on.
    meterMoved = copyShown.get_future().wait_for(std::chrono::milliseconds(EventWaitLimitMs)) ==
                     std::future_status::ready &&
                 percent.load() == 50;
    Copy.Resize(3, 9);
  });
  OnShowCalcProgress = shown;
  EXPECT_TRUE(changed);
  EXPECT_TRUE(meterMoved) << texts.join(", ").toStdString();
  EXPECT_TRUE(texts.contains("50.0 %")) << texts.join(", ").toStdString();
  EXPECT_EQ(CurrentDataTable().NrOfRows(), 9);
  EXPECT_EQ(FFrm->StatusPanel(0)->text(), "-");
  EXPECT_FALSE(progress->isVisible());
  EXPECT_FALSE(CalculationRunning);
}

TEST_F(MatrixWindow, ResizeDialogOffersTwiceTheCountsAndResizes) {
  auto *dialog = qobject_cast<TFrm2NumIn *>(GlobalForm("TFrm2NumIn"));
  ASSERT_NE(dialog, nullptr);
  QTimer::singleShot(0, dialog, [dialog] {
    EXPECT_EQ(dialog->NIO1->RangeHigh(), 10);  // 5 columns
    EXPECT_EQ(dialog->NIO2->RangeHigh(), 200);
    EXPECT_EQ(dialog->HelpTopicID, "resizing_the_data_matrix");
    dialog->NIO1->SetValue(8);
    dialog->NIO2->SetValue(40);
    dialog->accept();
  });
  Matrix()->BButResizeClick();
  EXPECT_EQ(CurrentDataTable().NrOfColumns(), 8);
  EXPECT_EQ(CurrentDataTable().NrOfRows(), 40);
}

TEST_F(MatrixWindow, CommentEditorStoresItsTextAsAParagraph) {
  QTimer::singleShot(0, [] {
    auto *editor = qobject_cast<TFrmEditor *>(QApplication::activeModalWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->HelpContext, "comment_edit");
    editor->MmScript->setPlainText("  edited ");
    editor->accept();
  });
  Matrix()->SButCommentEditClick();
  EXPECT_EQ(CurrentDataTable().Comment(), "<p>edited</p>");
  EXPECT_TRUE(Matrix()->HtmlMemo->toPlainText().contains("edited"));
}

TEST_F(MatrixWindow, ResetLeavesDefaultsOfTheSameSizeThatCountAsSaved) {
  TFrmMatrix *m = Matrix();
  ASSERT_TRUE(m->ResizeDataMatrix(4, 30));
  CurrentDataTable().SetElem(2, 3, 7.5);
  CurrentDataTable().SetColName(1, "x");
  Answer = mbCancel;
  m->SButClearClick();
  EXPECT_EQ(CurrentDataTable().Elem(2, 3), 7.5);
  Answer = mbYes;
  m->SButClearClick();
  const TDataTable &t = CurrentDataTable();
  ASSERT_EQ(t.NrOfColumns(), 4);
  ASSERT_EQ(t.NrOfRows(), 30);
  EXPECT_EQ(t.Elem(2, 3), 0);
  EXPECT_EQ(t.ColName(1), "C-1");
  EXPECT_EQ(t.RowName(30), "R-30");
  EXPECT_EQ(FFrm->windowTitle(), "Varelo - Version 5.200");
  EXPECT_FALSE(DataChangedSinceSave());
  EXPECT_EQ(CurrentDataFile, NoNameDataFile);
}

// The "*" of the wine's Cultivar opens the nominal editor on that column by a click or by Return,
// F2 or Space, or by its row's right-click entry, in selection mode and in edit mode; on a column
// without identifiers it does not.
TEST_F(MatrixWindow, TheStarOfANominalColumnOpensItsEditor) {
  LoadSample();
  TFrmMatrix *m = Matrix();
  m->PCMat->setCurrentIndex(1);
  qobject_cast<QMdiSubWindow *>(m->parentWidget())->showNormal();
  Deliver();
  TExtStringGrid *grid = m->ExtSGColumns;
  ASSERT_TRUE(CurrentDataTable().IsCategorial(14));
  auto *editor = qobject_cast<TFrmNomEdit *>(GlobalForm("TFrmNomEdit"));
  ASSERT_NE(editor, nullptr);
  int opened = 0;
  const auto closeWhenShown = [&] {
    QTimer::singleShot(0, editor, [&] {
      if (editor->isVisible()) ++opened;
      editor->reject();
    });
  };
  QAction *identifiers = grid->findChild<QAction *>("PopMenColsIdentifiers");
  ASSERT_NE(identifiers, nullptr);
  const std::function<void()> ways[] = {
      [&] {
        const QRect cell = grid->visualRect(grid->model()->index(13, 3));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
      },
      [&] { QTest::keyClick(grid, Qt::Key_Return); }, [&] { QTest::keyClick(grid, Qt::Key_F2); },
      [&] { QTest::keyClick(grid, Qt::Key_Space); },
      [&] {
        const QRect cell = grid->visualRect(grid->model()->index(13, 1));
        emit grid->customContextMenuRequested(cell.center());
        identifiers->trigger();
        grid->findChild<QMenu *>("PopMenCols")->close();
      }};
  for (bool edit : {false, true}) {
    (edit ? m->SbutEditCols : m->SbutSelectCols)->click();
    for (const auto &way : ways) {
      grid->setCurrentCell(13, 3);
      grid->setFocus();
      closeWhenShown();
      way();
      Deliver();
    }
  }
  EXPECT_EQ(opened, 10);
  EXPECT_EQ(m->CurrentRow, 14);
  // Alcohol has no identifiers: Return there moves on as in every other cell, and the menu's
  // entry is grey.
  grid->setCurrentCell(0, 3);
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(grid->currentRow(), 1);
  EXPECT_FALSE(editor->isVisible());
  emit grid->customContextMenuRequested(grid->visualRect(grid->model()->index(0, 1)).center());
  EXPECT_FALSE(identifiers->isEnabled());
  grid->findChild<QMenu *>("PopMenCols")->close();
}

// A new data set leaves no read-out of a cell of the old one in the status panel.
TEST_F(MatrixWindow, ANewDataSetClearsTheCellReadOut) {
  TFrmMatrix *m = Matrix();
  m->ShowCursorStatus(true);
  ASSERT_FALSE(m->SGStatus->item(1, 1)->text().isEmpty());
  CurrentDataTable().Resize(7, 2);
  m->BroadcastReceived(bcEverything, 1);
  EXPECT_EQ(m->SGStatus->item(0, 1)->text(), StatusSizeText(7, 2));
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(m->SGStatus->item(r, 1)->text(), QString()) << r;
}

TEST_F(MatrixWindow, HeadingsBroadcastRefreshesNamesColoursChangeNothing) {
  TFrmMatrix *m = Matrix();
  CurrentDataTable().SetColName(2, "renamed");
  m->BroadcastReceived(0x0002, 0);
  EXPECT_NE(m->ExtSGColumns->item(1, 1)->text(), "renamed");
  m->BroadcastReceived(0x0008, 0);
  EXPECT_EQ(m->ExtSGColumns->item(1, 1)->text(), "renamed");
  m->BlockNextBroadCast = true;
  CurrentDataTable().SetColName(2, "again");
  m->BroadcastReceived(0x0008, 0);
  EXPECT_EQ(m->ExtSGColumns->item(1, 1)->text(), "renamed");
  EXPECT_FALSE(m->BlockNextBroadCast);
}

TEST_F(MatrixWindow, CommentIsStoredAsAParagraphAndForeignLinksAreRefused) {
  TFrmMatrix *m = Matrix();
  m->StoreComment("Plain text");
  EXPECT_EQ(CurrentDataTable().Comment(), "<p>Plain text</p>");
  m->StoreComment("<p>kept</p>");
  EXPECT_EQ(CurrentDataComment, "<p>kept</p>");
  m->FollowCommentLink("javascript:alert(1)");
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].contains("javascript:alert(1)"));
}

// A data file's comment is HTML that anyone may have written: its view opens no pipe (which
// would block the window) and no other local name (/dev/zero would fill the memory), be it an
// image, a table's background or a style sheet; a picture shows only from the program's folder.
TEST_F(MatrixWindow, TheCommentLoadsNothingButAPictureOfTheProgramFolder) {
  const THtmlBait bait(HomeDir);
  ASSERT_TRUE(bait.Made());
  // As a loaded data file's comment reaches its view.
  CurrentDataComment = bait.Html();
  Matrix()->RefreshIt(false);
  Matrix()->PCMat->setCurrentIndex(3);
  bait.ExpectShownSafely(Matrix()->HtmlMemo);
}

TEST_F(MatrixWindow, TypedNamesAndClassesReachTheTable) {
  TFrmMatrix *m = Matrix();
  m->SbutEditColsClick();
  m->ExtSGColumns->item(2, 1)->setText("typed");
  EXPECT_EQ(CurrentDataTable().ColName(3), "typed");
  m->ExtSGColumns->item(2, 2)->setText("Nominal");
  EXPECT_EQ(CurrentDataTable().MScaleType(3), stNominal);
  EXPECT_EQ(m->ExtSGColumns->item(2, 3)->text(), "*");
  ShowRowsPage(m);
  m->SbutEditRowsClick();
  m->RowNames->setData(m->RowNames->index(4, 1), "200", Qt::EditRole);
  EXPECT_EQ(CurrentDataTable().RowAttrib(5), 127);
  m->RowNames->setData(m->RowNames->index(4, 1), "b", Qt::EditRole);
  EXPECT_EQ(CurrentDataTable().RowAttrib(5), 127);
  m->RowNames->setData(m->RowNames->index(4, 2), "sample five", Qt::EditRole);
  EXPECT_EQ(CurrentDataTable().RowName(5), "sample five");
}

// Qt's warnings while it lives.
class TWarningCatcher {
 public:
  TWarningCatcher() {
    Caught().clear();
    FPrevious =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
          if (type != QtDebugMsg && type != QtInfoMsg) Caught() << text;
        });
  }
  ~TWarningCatcher() { qInstallMessageHandler(FPrevious); }
  static QStringList &Caught() {
    static QStringList caught;
    return caught;
  }

 private:
  QtMessageHandler FPrevious;
};

// A person changes two columns' scales with keys on the columns page: the pick list opens with
// F2, Down takes the next scale, Return stores it and moves one row down. Every editor belongs
// to the grid that opened it until it is gone, so Qt has nothing to warn about, before or after
// the announcement.
TEST_F(MatrixWindow, ScalesChangedWithKeysLeaveNoStrayEditor) {
  LoadSample();
  TFrmMatrix *m = Matrix();
  m->PCMat->setCurrentIndex(1);
  m->SbutEditColsClick();
  FFrm->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(FFrm.get()));
  TExtStringGrid *grid = m->ExtSGColumns;
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                    grid->visualRect(grid->model()->index(1, 2)).center());
  ASSERT_TRUE(QTest::qWaitFor([grid] { return grid->hasFocus(); }));
  TWarningCatcher warnings;
  const TMScaleType before[] = {CurrentDataTable().MScaleType(2), CurrentDataTable().MScaleType(3)};
  for (int column : {2, 3}) {
    // Press and release each go where the keyboard's focus is at that moment, the grid or its
    // editor (which Return closes).
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_Down, Qt::Key_Return})
      for (bool press : {true, false}) {
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget(); })) << key;
        if (press)
          QTest::keyPress(QApplication::focusWidget(), key, {}, 150);
        else
          QTest::keyRelease(QApplication::focusWidget(), key);
      }
    EXPECT_TRUE(QTest::qWaitFor([grid] { return !grid->OpenEditor(); })) << column;
    FClock.Advance(1000);  // the announcement of the change
    Deliver();
    EXPECT_FALSE(BroadcastPending());
    EXPECT_NE(CurrentDataTable().MScaleType(column), before[column - 2]) << column;
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(column, 2)) << column;  // one row down
  }
  EXPECT_TRUE(TWarningCatcher::Caught().isEmpty())
      << TWarningCatcher::Caught().join('\n').toStdString();
}

// The Window menu lists the windows of the desktop, the matrix window under its title "Data
// Matrix" beside the data editor and the clipboard; its entry brings the minimised window back.
TEST_F(MatrixWindow, TheWindowMenuListsTheMatrixWindowUnderItsTitle) {
  LoadSample();
  QStringList entries;
  QMenu *menu = FFrm->MenuItem("MenWindow")->menu();
  const QList<QAction *> actions = menu->actions();
  for (qsizetype i = actions.indexOf(FFrm->MenuItem("Cascade1")) + 1; i < actions.size(); ++i)
    if (!actions[i]->isSeparator()) entries << actions[i]->text();
  EXPECT_EQ(Matrix()->windowTitle(), "Data Matrix");
  EXPECT_TRUE(entries.contains("Data Matrix")) << entries.join(", ").toStdString();
  EXPECT_TRUE(entries.contains("Editor")) << entries.join(", ").toStdString();
  EXPECT_TRUE(entries.contains("Matrix Clipboard")) << entries.join(", ").toStdString();

  auto *frame = qobject_cast<QMdiSubWindow *>(Matrix()->parentWidget());
  ASSERT_NE(frame, nullptr);
  frame->showMinimized();
  actions[actions.indexOf(FFrm->MenuItem("Cascade1")) + 2 + entries.indexOf("Data Matrix")]
      ->trigger();
  Deliver();
  EXPECT_FALSE(frame->isMinimized());
  EXPECT_EQ(FFrm->Desktop()->activeSubWindow(), frame);
}

TEST_F(MatrixWindow, PastingAndDeletingThroughThePages) {
  TFrmMatrix *m = Matrix();
  m->ExtSGColumns->setCurrentCell(1, 1);
  QGuiApplication::clipboard()->setText("a\tratio\nb\nc\n");
  m->PopMenColPasteClick();
  EXPECT_EQ(CurrentDataTable().ColName(2), "a");
  EXPECT_EQ(CurrentDataTable().MScaleType(2), stRatio);
  EXPECT_EQ(CurrentDataTable().ColName(4), "c");
  EXPECT_EQ(m->ExtSGColumns->item(3, 1)->text(), "c");

  ShowRowsPage(m);
  m->SGRowNames->setCurrentIndex(m->RowNames->index(0, 1));
  QGuiApplication::clipboard()->setText("3\tfirst\n4\tsecond");
  m->PopMenPasteRowNamesClick();
  EXPECT_EQ(CurrentDataTable().RowAttrib(1), 3);
  EXPECT_EQ(CurrentDataTable().RowName(1), "first");
  EXPECT_EQ(CurrentDataTable().RowName(2), "R-2");

  m->ExtSGColumns->clearSelection();
  m->ExtSGColumns->setRangeSelected(QTableWidgetSelectionRange(0, 0, 4, 3), true);
  m->PopMenColsDeleteColsClick();
  EXPECT_EQ(CurrentDataTable().NrOfColumns(), 5);
  EXPECT_TRUE(Shown.last().contains("columns cannot be deleted"));
  m->ExtSGColumns->clearSelection();
  m->ExtSGColumns->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 3), true);
  m->PopMenColsDeleteColsClick();
  EXPECT_EQ(CurrentDataTable().NrOfColumns(), 3);
  EXPECT_EQ(CurrentDataTable().ColName(1), "b");

  m->SGRowNames->selectAll();
  m->PopMenRowsDeleteRowsClick();
  EXPECT_EQ(CurrentDataTable().NrOfRows(), 100);
  EXPECT_TRUE(Shown.last().contains("rows cannot be deleted"));
  m->SGRowNames->clearSelection();
  m->SGRowNames->selectionModel()->select(
      QItemSelection(m->RowNames->index(0, 0), m->RowNames->index(9, 2)),
      QItemSelectionModel::Select);
  m->PopMenRowsDeleteRowsClick();
  EXPECT_EQ(CurrentDataTable().NrOfRows(), 90);
  EXPECT_EQ(m->RowNames->rowCount(), 90);
}

// A view keeps a header section per row: a page loaded while hidden holds none, one switched
// away from keeps its rows and current cell until the data change, and a shown one reads the
// table as it is, changes made while it was hidden included.
TEST_F(MatrixWindow, TheRowsPageHoldsRowsOnlyOnceShown) {
  LoadSample();
  TFrmMatrix *m = Matrix();
  const QHeaderView *sections = m->SGRowNames->verticalHeader();
  EXPECT_EQ(sections->count(), 0);
  ShowRowsPage(m);
  EXPECT_EQ(sections->count(), 178);
  EXPECT_EQ(m->RowNames->index(177, 2).data().toString(), CurrentDataTable().RowName(178));
  m->SGRowNames->setCurrentIndex(m->RowNames->index(120, 2));
  m->PCMat->setCurrentIndex(0);
  ShowRowsPage(m);
  EXPECT_EQ(m->SGRowNames->currentIndex().row(), 120);
  m->PCMat->setCurrentIndex(0);
  ASSERT_TRUE(m->ResizeDataMatrix(4, 30));
  CurrentDataTable().SetRowName(30, "last");
  CurrentDataTable().SetRowAttrib(30, 9);
  EXPECT_EQ(sections->count(), 0);
  ShowRowsPage(m);
  EXPECT_EQ(sections->count(), 30);
  EXPECT_EQ(m->RowNames->index(29, 1).data().toString(), "9");
  EXPECT_EQ(m->RowNames->index(29, 2).data().toString(), "last");
}

TEST_F(MatrixWindow, AFreeWindowRefusesToCloseOneOnTheDesktopIsMinimised) {
  TFrmMatrix *m = Matrix();
  auto *frame = qobject_cast<QMdiSubWindow *>(m->parentWidget());
  ASSERT_NE(frame, nullptr);
  frame->close();
  EXPECT_TRUE(frame->isMinimized());
  AttachFormToDesktop(m, false);
  EXPECT_FALSE(m->findChild<QToolButton *>("OOButMDI")->isChecked());
  m->close();
  EXPECT_TRUE(m->isVisible());
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].contains("cannot be closed"));
  AttachFormToDesktop(m, true);
  EXPECT_TRUE(m->findChild<QToolButton *>("OOButMDI")->isChecked());
}

}  // namespace
