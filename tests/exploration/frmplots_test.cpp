// The plot window on the main window's desktop: opened by the New command, drawn from the
// sample data, its statistics view on double click, the announcement, the data file's chart
// blocks, and screenshots of five displays.
#include "exploration/frmplots.h"

#include "controls/numio2.h"
#include "controls/numlab.h"
#include "controls/onoffbut.h"
#include "exploration/frmprtplot.h"
#include "exploration/frmselmarks.h"
#include "exploration/frmsetupplot.h"
#include "exploration/markbutton.h"
#include "exploration/plotmarking.h"
#include "exploration/plotprintout.h"
#include "shell/frmsaveimg.h"
#include "shell/frmselbase.h"
#include "shell/frmselvar.h"
#include "shell/frmsimpleinput.h"
#include "shell/windowregistry.h"
#include "statistics/polygontests.h"

#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "exploration/exploration.h"
#include "shell/bootstrap.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmprogrambody.h"
#include "shell/frmvarelo.h"
#include "shell/idtfile_dataset.h"
#include "shell/windowlist.h"
#include "tests/shell/shellfixture.h"
#include "tests/common/testpaths.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

namespace {

// Gives each test a shown main window with the wine samples already imported. Message dialogs are
// answered with OK as they appear and their texts are collected, so a test can both pass through a
// message and assert how many there were.
class PlotWindow : public ShellWorld {
 protected:
  // The hook goes in before the windows exist and before the import, so a message raised during
  // set-up is answered too. A failing ASSERT here is fatal for the set-up, and the test body is
  // then skipped.
  void SetUp() override {
    ShellWorld::SetUp();
    ASSERT_TRUE(BootstrapSettings(Env()));
    // The lambda holds this fixture's address, which is why TearDown has to clear the hook.
    // Clicking OK ends the dialog; without it a modal message would wait for a user.
    OnMsgDialogShown = [this](TMessageForm &form) {
      Shown << form.MessageText();
      form.Button(mbOK)->click();
    };
    RegisterExplorationWindows();
    FFrm = std::make_unique<TFrmVarelo>();
    FFrm->resize(1400, 900);
    FFrm->show();
    bool cut = false;
    ASSERT_EQ(CurrentDataTable().ImportASC((VareloSourceDir() + QStringLiteral("/resources/samples/wine.asc")),
                                           1'000'000, cut),
              0);
  }
  // Chart windows go first, while the main window they live in still exists, and the base fixture
  // is torn down last. Deleting a null pointer does nothing, so slots without a window need no
  // test of their own.
  void TearDown() override {
    for (int k = 1; k <= 9; ++k) delete ChartWindow(k);
    FFrm.reset();
    OnMsgDialogShown = nullptr;
    ShellWorld::TearDown();
  }
  // Yields null both for an empty slot and for a window of another class, so callers compare the
  // result with null before using it.
  TFrmPlots *Plot(int Slot) const { return qobject_cast<TFrmPlots *>(ChartWindow(Slot)); }
  // A returned slot of 0 means that no window was opened and becomes a null pointer, which the
  // tests catch with ASSERT_NE. The window is not owned by the caller; a test that deletes it
  // frees the slot.
  TFrmPlots *NewPlot() {
    const int slot = FFrm->CreateNewChart(0);
    return slot ? Plot(slot) : nullptr;
  }
  // Sets the display and redraws it with fitted ranges.
  void Show(TFrmPlots &w, const std::function<void(TPlotParams &)> &Set) {
    // Set edits the window's live parameters, so fields it leaves alone keep their values from an
    // earlier call. The defaults and the zoom follow because they have to work from the new
    // settings.
    Set(w.PlotParams());
    w.SetPlotDefaults();
    w.ZoomTo11();
  }
  // Reads the drawn result back from the chart's item list instead of trusting the parameters. The
  // condition adds 1 for a mark whose Param3 is the wanted symbol and 0 for anything else; the
  // tests tell plain points (16) from marked ones (25) this way.
  int MarksOfSymbol(const TFrmPlots &w, uint8_t Symbol) const {
    int n = 0;
    for (int i = 0; i < w.Chart().NumItems(); ++i) {
      const TrcChartItem it = w.Chart().GetChartItem(i);
      n += it.ItemKind == tkMarkAt && it.Param3 == Symbol;
    }
    return n;
  }
  // Pending events are handled first so that a resize made just before is reflected in the image.
  // The ASSERT leaves only this helper: the calling test goes on, though it is recorded as failed.
  void Screenshot(TFrmPlots &w, const QString &Name) {
    QCoreApplication::processEvents();
    const QImage image = w.Chart().ToImage();
    ASSERT_FALSE(image.isNull());
    QDir().mkpath(VareloTestOutput());
    EXPECT_TRUE(image.save((VareloTestOutput() + QStringLiteral("/")) + Name + ".png"));
  }
  // Owned here and released in TearDown, after the chart windows and before the base fixture's own
  // clean-up.
  std::unique_ptr<TFrmVarelo> FFrm;
  // Message texts in the order of their appearance. Tests use the count to prove that a message
  // came exactly as often as expected, or not at all.
  QStringList Shown;
};

// Counts the announcements it receives (it stands in for one of the broadcast's windows).
class TAnnouncements : public QObject, public TBroadcastReceiver {
 public:
  // Keeps one entry per call, so the list shows the order and the number of broadcasts as well as
  // their kind.
  void BroadcastReceived(int ChangeBits, int) override { Bits << ChangeBits; }
  QList<int> Bits;
};

// Bit may combine several flags: a cell counts once if at least one of them is set. With csMarkA |
// csMarkB a cell carrying both marks therefore adds 1, not 2.
int MarkedCells(uint8_t Bit) {
  const TDataTable &t = CurrentDataTable();
  int n = 0;
  for (int c = 1; c <= t.NrOfColumns(); ++c)
    for (int r = 1; r <= t.NrOfRows(); ++r) n += (t.CellState(c, r) & Bit) != 0;
  return n;
}

// Runs Drive once the next modal dialog is up.
void WhenModal(const std::function<void()> &Drive) {
  // The zero timer fires when an event loop next runs, which is the dialog's own loop. So this has
  // to be called before the action that opens the dialog, and Drive has to close the dialog or the
  // action does not return.
  QTimer::singleShot(0, Drive);
}

// Covers both ways of opening a plot, the direct call and the toolbar action, and then the reuse
// of a slot that became free.
TEST_F(PlotWindow, NewCommandOpensAColumnIndexPlotInTheFirstFreeSlot) {
  TFrmPlots *w = NewPlot();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->PlotID(), 1);
  EXPECT_EQ(w->windowTitle(), "Plot 1: " + Translator->Translate("Col/Idx Plot"));
  // One mark per row: the wine table has 178 rows, and symbol 16 is the one used for unmarked
  // points in this display.
  EXPECT_EQ(MarksOfSymbol(*w, 16), 178);
  EXPECT_EQ(w->Chart().ScalePropsY(1)->Caption(), "Alcohol");
  // The fitted axis adds 5 % of the data's span at its end. Indices 1 to 178 span 177, so the
  // upper limit is 178 + 8.85 = 186.85.
  EXPECT_NEAR(w->Chart().ScalePropsX(1)->RangeHigh(), 178 + 0.05 * 177, 1e-9);
  EXPECT_EQ(WindowListCaption(WindowListCount()), "Plot 1");
  QAction *fresh = nullptr;
  for (QAction *a : FFrm->findChildren<QAction *>())
    if (a->objectName() == "SBNewPlotWin1") fresh = a;
  ASSERT_NE(fresh, nullptr);
  fresh->trigger();
  ASSERT_NE(Plot(2), nullptr);
  EXPECT_EQ(Plot(2)->windowTitle().left(7), "Plot 2:");
  // Slot 2 stays occupied, so the next window shows that the lowest free number is taken and not
  // the one after the last.
  delete Plot(1);
  EXPECT_EQ(ChartWindow(1), nullptr);
  EXPECT_EQ(FFrm->CreateNewChart(0), 1);
}

// Goes from the chart to the statistics by a real mouse event and back by the link in the text.
TEST_F(PlotWindow, DoubleClickShowsTheStatisticsAndTheLinkTheChart) {
  TFrmPlots *w = NewPlot();
  ASSERT_NE(w, nullptr);
  QTest::mouseDClick(&w->Chart(), Qt::LeftButton, {}, QPoint(300, 200));
  ASSERT_TRUE(w->StatisticsShown());
  const QString html = w->StatisticsHtml();
  EXPECT_TRUE(html.contains("Alcohol")) << html.toStdString();
  EXPECT_TRUE(html.contains("178"));
  auto *view = w->findChild<QTextBrowser *>("HTMemo");
  ASSERT_NE(view, nullptr);
  // Emits the browser's signal by name, as a click on the link would, so the test does not depend
  // on where the link is laid out.
  QMetaObject::invokeMethod(view, "anchorClicked", Q_ARG(QUrl, QUrl("_showplot")));
  EXPECT_FALSE(w->StatisticsShown());
}

TEST_F(PlotWindow, SwitchButtonsStepTheDisplayedColumnAndStoreIt) {
  TFrmPlots *w = NewPlot();
  ASSERT_NE(w, nullptr);
  auto *up = w->findChild<QToolButton *>("SBSwitchUpOrd");
  auto *down = w->findChild<QToolButton *>("SBSwitchDownOrd");
  // The plot starts at column 1, and there is no lower column to step to.
  EXPECT_FALSE(down->isEnabled());
  up->click();
  EXPECT_EQ(w->PlotParams().DispIx[1], 2);
  EXPECT_TRUE(down->isEnabled());
  // The step is also written to the stored settings, as text, besides changing the window's own
  // parameters.
  EXPECT_EQ(MainValue("DispIx1"), "2");
  EXPECT_EQ(w->Chart().ScalePropsY(1)->Caption(), "Malic acid");
}

// Marks belong to cells but are drawn per row: the second cell lies in column 5, which is not
// displayed, and its row 4 still appears as a marked point. Changing the table alone does not tell
// the windows; the broadcast does.
TEST_F(PlotWindow, MarksAnnouncedAreDrawnOnce) {
  TFrmPlots *w = NewPlot();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(MarksOfSymbol(*w, 25), 0);
  CurrentDataTable().SetCellState(1, 3, csMarkA);
  CurrentDataTable().SetCellState(5, 4, csMarkB);
  BroadcastToForms(FFrm.get(), bcMarks, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(MarksOfSymbol(*w, 25), 2);
}

// The table is replaced under an open plot. The window object has to survive, redraw from the new
// rows and drop what it displayed about points that no longer exist.
TEST_F(PlotWindow, ANewDataSetKeepsTheWindowAndRedrawsItsDisplay) {
  TFrmPlots *w = NewPlot();
  ASSERT_NE(w, nullptr);
  w->findChild<QToolButton *>("SButSnapObj")->setChecked(true);
  // Calls the chart's handler directly with chart coordinates, near row 5 and the value 13, so
  // that the read-outs are filled before the data change. Otherwise the later check for empty ones
  // would prove nothing.
  w->Chart().OnMouseMoveInChart(&w->Chart(), true, {}, 5, 13);
  const std::initializer_list<TNumLab *> readOuts = {w->findChild<TNumLab *>("NLabCurX"),
                                                     w->findChild<TNumLab *>("NLabCurY"),
                                                     w->findChild<TNumLab *>("NLabAtt")};
  for (TNumLab *l : readOuts) EXPECT_FALSE(l->Empty()) << l->objectName().toStdString();
  TDataTable &t = CurrentDataTable();
  t.Resize(2, 10);
  for (int r = 1; r <= 10; ++r) t.SetElem(1, r, r);
  BroadcastToForms(FFrm.get(), bcEverything, 1);
  QCoreApplication::processEvents();
  ASSERT_EQ(Plot(1), w);
  EXPECT_EQ(MarksOfSymbol(*w, 16), 10);
  // The new values run from 1 to 10, a span of 9, so the fitted upper limit is 10 + 0.45 = 10.45.
  EXPECT_NEAR(w->Chart().ScalePropsY(1)->RangeHigh(), 10 + 0.05 * 9, 1e-9);
  // The pointer's read-outs of the old points are gone.
  for (TNumLab *l : readOuts) EXPECT_TRUE(l->Empty()) << l->objectName().toStdString();
}

// Columns 3 and 14 are valid for the wine data but lie beyond a table of two columns. Both indices
// have to be brought down to 2, the last column, before the redraw reads the table.
TEST_F(PlotWindow, ANewDataSetBringsTheColumnsOfAnXYPlotIntoItsRange) {
  TFrmPlots *w = NewPlot();
  ASSERT_NE(w, nullptr);
  Show(*w, [](TPlotParams &p) {
    p.KindOfDisp = kdColCol;
    p.DispIx[1] = 3;
    p.DispIx[2] = 14;
  });
  TDataTable &t = CurrentDataTable();
  t.Resize(2, 10);
  for (int r = 1; r <= 10; ++r) {
    t.SetElem(1, r, r);
    t.SetElem(2, r, 2 * r);
  }
  BroadcastToForms(FFrm.get(), bcEverything, 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(w->PlotParams().DispIx[1], 2);
  EXPECT_EQ(w->PlotParams().DispIx[2], 2);
  // Counts marks of any symbol, because only the number of points matters here: one for each of
  // the ten rows.
  int marks = 0;
  for (int i = 0; i < w->Chart().NumItems(); ++i)
    marks += w->Chart().GetChartItem(i).ItemKind == tkMarkAt;
  EXPECT_EQ(marks, 10);
}

// The same key is sent twice: while a calculation runs it has to leave the window open, afterwards
// it closes it.
TEST_F(PlotWindow, EscapeClosesTheWindowAndEmptiesItsSlot) {
  TFrmPlots *w = NewPlot();
  ASSERT_NE(w, nullptr);
  const int listed = WindowListCount();
  w->activateWindow();
  w->setFocus();
  CalculationRunning = true;
  QTest::keyClick(w, Qt::Key_Escape);
  QCoreApplication::processEvents();
  ASSERT_NE(ChartWindow(1), nullptr);
  CalculationRunning = false;
  QTest::keyClick(w, Qt::Key_Escape);
  // A window closed with deferred deletion is not destroyed by processEvents outside a nested
  // loop, so its delete event is delivered explicitly. From here on w points to a destroyed object
  // and must not be used.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ChartWindow(1), nullptr);
  EXPECT_EQ(WindowListCount(), listed - 1);
}

// The settings differ from those of a fresh plot, so finding them again shows that they came from
// the saved data and not from defaults.
TEST_F(PlotWindow, DataFileKeepsAndRestoresTheChartWindows) {
  TFrmPlots *w = NewPlot();
  ASSERT_NE(w, nullptr);
  Show(*w, [](TPlotParams &p) {
    p.KindOfDisp = kdHisto;
    p.DataRange = hrColumn;
    p.HistBinMode = hbmFixBinNum;
    p.HistNumCh = 12;
    p.DispIx = {0, 3, 1, 3, 178};
    p.Colors[4] = 0x00FF00;
    p.Caption = "ash";
  });
  const QString file = Path("charts.idt");
  QString error;
  ASSERT_TRUE(SaveVrloFile(file, &error)) << error.toStdString();
  // Slot 1 has to be empty before loading, so that the window found there afterwards can only be
  // one that the loading opened.
  delete w;
  FFrm->LoadIDTFile(file, false);
  TFrmPlots *back = Plot(1);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->PlotParams().KindOfDisp, kdHisto);
  EXPECT_EQ(back->PlotParams().HistNumCh, 12);
  EXPECT_EQ(back->PlotParams().DispIx[1], 3);
  EXPECT_EQ(back->PlotParams().Colors[4], 0x00FF00u);
  EXPECT_EQ(back->PlotParams().Caption, "ash");
  EXPECT_EQ(back->Histo().NumBins, 12);
  // One window was saved, so exactly one may come back, and the loading has to pass without a
  // message.
  EXPECT_EQ(ChartWindow(2), nullptr);
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
}

// Each display is set on the same window in turn, and Show changes only the fields named.
// DataRange, set for the histogram, is therefore still hrColumn for the Pareto and the probability
// plot.
TEST_F(PlotWindow, ScreenshotsOfFiveDisplaysOfTheWineData) {
  TDataTable &t = CurrentDataTable();
  // The marks are set before the plot is opened, so its drawing picks them up without a broadcast.
  for (int r = 20; r <= 40; ++r) {
    t.SetCellState(1, r, csMarkA);
    t.SetCellState(7, r, csMarkA);
  }
  for (int r = 120; r <= 130; ++r) t.SetCellState(7, r, csMarkB);
  TFrmPlots *w = NewPlot();
  ASSERT_NE(w, nullptr);
  w->parentWidget()->resize(760, 560);
  Show(*w, [](TPlotParams &p) {
    p.KindOfDisp = kdColCol;
    p.ModeDisp = mdSymbols;
    p.ModeIx = 3;
    p.DispIx = {0, 1, 7, 0, 0};
  });
  // Rows 20 to 40 are 21 rows and rows 120 to 130 are 11, together 32. The first group is marked
  // in both displayed columns, yet each row is one point and counts once.
  EXPECT_EQ(MarksOfSymbol(*w, 25), 32);
  Screenshot(*w, "plot_xy_classes_marks");
  Show(*w, [](TPlotParams &p) {
    p.KindOfDisp = kdColIdx;
    p.ModeDisp = mdClassLines;
    p.DispIx = {0, 13, 0, 0, 0};
  });
  Screenshot(*w, "plot_class_lines");
  Show(*w, [](TPlotParams &p) {
    p.KindOfDisp = kdHisto;
    p.ModeDisp = mdSymbols;
    p.DataRange = hrColumn;
    p.ClassifHisto = true;
    p.HistBinMode = hbmOpti;
    p.DispIx = {0, 1, 1, 1, 178};
  });
  EXPECT_EQ(w->Histo().NData, 178);
  Screenshot(*w, "plot_stacked_histogram");
  Show(*w, [](TPlotParams &p) {
    p.KindOfDisp = kdPareto;
    p.DispIx = {0, 14, 1, 14, 178};
  });
  EXPECT_EQ(w->Histo().ParetoState, 0);
  Screenshot(*w, "plot_pareto");
  Show(*w, [](TPlotParams &p) {
    p.KindOfDisp = kdNProbPlt;
    p.DispIx = {0, 1, 1, 1, 178};
  });
  // Each row has to appear exactly once, either as a plain point with symbol 7 or as a marked one
  // with 25. The sum holds however the marks divide them.
  EXPECT_EQ(MarksOfSymbol(*w, 7) + MarksOfSymbol(*w, 25), 178);
  Screenshot(*w, "plot_normal_probability");
}

TEST_F(PlotWindow, MarkingTogglesCellsAndAnnouncesOnceEvenWhenEmpty) {
  TFrmPlots *w = NewPlot();
  ASSERT_NE(w, nullptr);
  TAnnouncements listener;
  // Registering the listener under this form name puts it among the receivers of the broadcasts.
  // It is a local object, so it has to be taken out again before the test returns.
  SetGlobalForm("TFrmMatrix", &listener);
  auto *mark = w->findChild<TMarkButton *>("SButMarkData");
  mark->click();
  EXPECT_TRUE(mark->isChecked());
  EXPECT_EQ(w->MarkMode(), 0);
  EXPECT_EQ(w->Chart().MouseAction(), maSelectRect);
  // The rectangle reaches from 0.5 to 20.5 along the index axis, which encloses rows 1 to 20, and
  // from 0 to 100 on the value axis, enough for the whole alcohol column.
  w->Chart().OnSelectRect(&w->Chart(), 1, 0.5, 0, 20.5, 100);
  EXPECT_EQ(MarkedCells(csMarkA), 20);
  EXPECT_TRUE(w->findChild<QToolButton *>("SButUnMarkData")->isEnabled());
  // This area lies at values from 500 to 600, far above the data, so it marks nothing. It still
  // has to announce itself, which makes the second entry in the list.
  w->MarkDataInPolygon(RectanglePolygon(1, 500, 50, 600));
  QCoreApplication::processEvents();
  EXPECT_EQ(listener.Bits, QList<int>({bcMarks, bcMarks}));
  // The second click moves from mode 0 to mode 1, which sets the other mark. Rows 1 to 10 then
  // carry both: the count of the first mark stays at 20.
  mark->click();
  EXPECT_EQ(w->MarkMode(), 1);
  w->Chart().OnSelectRect(&w->Chart(), 1, 0.5, 0, 10.5, 100);
  EXPECT_EQ(MarkedCells(csMarkB), 10);
  EXPECT_EQ(MarkedCells(csMarkA), 20);
  w->findChild<QToolButton *>("SButUnMarkData")->click();
  // One click removes both kinds of mark, whatever the current mode is.
  EXPECT_EQ(MarkedCells(csMarkA | csMarkB), 0);
  SetGlobalForm("TFrmMatrix", nullptr);
}

// Drives the lasso with real mouse events and compares the marks with an independent
// point-in-polygon count.
TEST_F(PlotWindow, LassoDrawnWithTheMouseMarksTheEncircledPoints) {
  TFrmPlots *w = NewPlot();
  ASSERT_NE(w, nullptr);
  w->parentWidget()->resize(760, 560);
  QCoreApplication::processEvents();
  w->SetMarkMode(2);
  EXPECT_EQ(w->Chart().MouseAction(), maDrawMTrace);
  TDEridi &c = w->Chart();
  int x1, y1, x2, y2;
  // Turns two opposite corners, index 20 and value 15, index 60 and value 11, into pixels, since
  // mouse events need widget positions.
  c.R2M(1, 20, 15, x1, y1);
  c.R2M(1, 60, 11, x2, y2);
  QTest::mousePress(&c, Qt::LeftButton, {}, QPoint(x1, y1));
  for (const QPoint p : {QPoint(x2, y1), QPoint(x2, y2), QPoint(x1, y2), QPoint(x1, y1)})
    QTest::mouseMove(&c, p);
  // The expected count is taken from the trace the chart recorded, not from the intended corners:
  // pixels are whole numbers, and a point near the edge could fall on the other side. The trace is
  // numbered from 1 and has to be copied before the button is released, which empties it.
  TPDblArray trace;
  for (int i = 1; i <= c.NumMTracePoints(); ++i)
    trace.push_back({c.GetMTracePoint(i).X, c.GetMTracePoint(i).Y});
  int expected = 0;
  for (int r = 1; r <= 178; ++r)
    expected += IsPointInPolygon(trace, r, CurrentDataTable().Elem(1, r));
  // Guards against an empty or tiny trace, for which the comparison after the release could
  // succeed with next to nothing marked.
  ASSERT_GT(expected, 20);
  c.grab().save((VareloTestOutput() + QStringLiteral("/plot_lasso_drawn.png")));
  QTest::mouseRelease(&c, Qt::LeftButton, {}, QPoint(x1, y1));
  EXPECT_EQ(MarkedCells(csMarkA), expected);
  EXPECT_EQ(c.NumMTracePoints(), 0);
}

// The button, the pan tool and the popup menu share one state. A change through one of them has to
// show in the mode, the button and the chart's mouse action together.
TEST_F(PlotWindow, MarkButtonCyclesItsModesAndThePopupSetsThem) {
  TFrmPlots *w = NewPlot();
  ASSERT_NE(w, nullptr);
  auto *mark = w->findChild<TMarkButton *>("SButMarkData");
  // The first click enters mode 0, further clicks go up to 3, and the fifth wraps round to 0.
  for (int expected : {0, 1, 2, 3, 0}) {
    mark->click();
    EXPECT_EQ(w->MarkMode(), expected);
  }
  w->findChild<QToolButton *>("SBPan")->click();
  EXPECT_FALSE(mark->isChecked());
  EXPECT_EQ(w->Chart().MouseAction(), maPan);
  w->PreparePopupMenu();
  w->PopupMenu()->findChild<QAction *>("PopMenMarkBlueLasso")->trigger();
  EXPECT_EQ(w->MarkMode(), 3);
  EXPECT_TRUE(mark->isChecked());
  EXPECT_EQ(w->Chart().MouseAction(), maDrawMTrace);
  EXPECT_NE(TMarkButton::Glyph(0, 20), TMarkButton::Glyph(3, 20));
}

// Entries are looked up by object name, so the test does not depend on the language of the menu.
TEST_F(PlotWindow, PopupMenuFollowsTheDisplayAndSwitches) {
  TFrmPlots *w = NewPlot();
  ASSERT_NE(w, nullptr);
  QMenu *menu = w->PopupMenu();
  auto entry = [menu](const char *name) { return menu->findChild<QAction *>(name); };
  // The entries take their checks and enabled states from the plot at this call. It is repeated
  // after a change, as the program would do when the menu is opened anew.
  w->PreparePopupMenu();
  EXPECT_EQ(entry("Print1")->text(), Translator->Translate("Print"));
  EXPECT_TRUE(entry("PopMenClassColors")->isEnabled());
  EXPECT_EQ(entry("PopMenGrid")->isChecked(), w->Chart().GridStyle() != gsNone);
  entry("PopMenGrid")->trigger();
  w->PreparePopupMenu();
  EXPECT_EQ(entry("PopMenGrid")->isChecked(), w->Chart().GridStyle() != gsNone);
  entry("Crosshair1")->trigger();
  EXPECT_TRUE(w->CrossHairShown());
  // Remembers the flag before the entry is triggered, so the test checks that it flips and does
  // not rely on its initial value.
  const bool classes = w->PlotParams().Ident & IdentClassColors;
  entry("PopMenClassColors")->trigger();
  EXPECT_NE(bool(w->PlotParams().Ident & IdentClassColors), classes);
  Show(*w, [](TPlotParams &p) {
    p.KindOfDisp = kdNProbPlt;
    p.DispIx = {0, 1, 1, 1, 178};
  });
  // On a normal probability plot neither the grid nor the class colours can be chosen, and the
  // class entry has to lose its check as well, although the flag was toggled before.
  w->PreparePopupMenu();
  EXPECT_FALSE(entry("PopMenGrid")->isEnabled());
  EXPECT_FALSE(entry("PopMenClassColors")->isEnabled());
  EXPECT_FALSE(entry("PopMenClassColors")->isChecked());
}

// Snapping owns one chart item. Switching it on adds that item, moving the pointer reuses it, and
// switching it off removes it, so the item count must return to its start.
TEST_F(PlotWindow, SnappingShowsTheTopCentreOfAHistogramBar) {
  TFrmPlots *w = NewPlot();
  ASSERT_NE(w, nullptr);
  Show(*w, [](TPlotParams &p) {
    p.KindOfDisp = kdHisto;
    p.DataRange = hrColumn;
    p.HistBinMode = hbmFixBinNum;
    p.HistNumCh = 9;
    p.DispIx = {0, 1, 1, 1, 178};
  });
  const int before = w->Chart().NumItems();
  w->findChild<QToolButton *>("SButSnapObj")->setChecked(true);
  EXPECT_EQ(w->Chart().NumItems(), before + 1);
  const THistoData &h = w->Histo();
  // Bars are numbered from 0: three bin widths from the histogram's left end is the left edge of
  // bar 3. The pointer is then put at 0.4 of that bar, off its centre, so the snap to 0.5 is a
  // visible move.
  const double left = h.LeftHist + 3 * h.BinWidth;
  w->Chart().OnMouseMoveInChart(&w->Chart(), true, {}, left + 0.4 * h.BinWidth, 0.5);
  EXPECT_NEAR(w->Chart().CrossHairPosX(1), left + 0.5 * h.BinWidth, 1e-9);
  EXPECT_EQ(w->Chart().CrossHairPosY(1), h.HistoBinCount(3));
  EXPECT_EQ(w->Chart().NumItems(), before + 1);
  w->findChild<QToolButton *>("SButSnapObj")->setChecked(false);
  EXPECT_EQ(w->Chart().NumItems(), before);
}

// Far from 1 the pointer's position keeps its digits instead of asterisks.
TEST_F(PlotWindow, ThePositionReadOutsKeepTheirDigitsAtAnyScale) {
  TFrmPlots *w = NewPlot();
  ASSERT_NE(w, nullptr);
  auto *x = w->findChild<TNumLab *>("NLabCurX");
  auto *y = w->findChild<TNumLab *>("NLabCurY");
  // Ordinary values are shown with fixed decimals, more of them as the value gets smaller. Very
  // large and very small magnitudes switch to exponent form, such as 3.4567e300 to 3.457E+300, and
  // zero reads 0.00.
  const struct {
    double X, Y;
    const char *TextX, *TextY;
  } cases[] = {{12.345, 0.5, "12.35", "0.5000"},
               {3.4567e300, 2.5e-160, "3.457E+300", "2.500E-160"},
               {-4.6e301, 0.001234, "-4.600E+301", "0.001234"},
               {123456.7, 0, "123456.70", "0.00"}};
  for (const auto &c : cases) {
    w->Chart().OnMouseMoveInChart(&w->Chart(), true, {}, c.X, c.Y);
    EXPECT_EQ(x->DisplayedText(), c.TextX);
    EXPECT_EQ(y->DisplayedText(), c.TextY);
  }
}

// Exercises both ends of the column range, 14 and 1, and the picker's accepted and cancelled
// outcomes.
TEST_F(PlotWindow, EyeDropAndSwitchingAtTheBounds) {
  TFrmPlots *w = NewPlot();
  ASSERT_NE(w, nullptr);
  // Queued before the click, because the click returns only after the dialog has been closed.
  WhenModal([] {
    TFrmSelVar *dlg = FrmSelVar();
    dlg->SetSelCol(14, true);
    dlg->accept();
  });
  w->findChild<QToolButton *>("SBEyeDropY")->click();
  EXPECT_EQ(w->PlotParams().DispIx[1], 14);
  auto *up = w->findChild<QToolButton *>("SBSwitchUpOrd");
  auto *down = w->findChild<QToolButton *>("SBSwitchDownOrd");
  // A disabled Qt button ignores click(), so it is enabled by force. The handler itself then has
  // to hold the column at 14 and disable the button again.
  up->setEnabled(true);
  up->click();
  EXPECT_EQ(w->PlotParams().DispIx[1], 14);
  EXPECT_FALSE(up->isEnabled());
  EXPECT_TRUE(down->isEnabled());
  // Sets column 2 without a dialog, so that a single step down reaches the lower end.
  w->SetNewParamsFromEyeDrop(false, 2);
  down->click();
  EXPECT_EQ(w->PlotParams().DispIx[1], 1);
  EXPECT_FALSE(down->isEnabled());
  EXPECT_TRUE(up->isEnabled());
  // Cancelling the picker has to leave the displayed column at 1.
  WhenModal([] { FrmSelVar()->reject(); });
  w->findChild<QToolButton *>("SBEyeDropY")->click();
  EXPECT_EQ(w->PlotParams().DispIx[1], 1);
}

// Blurring displaces points that share a value so that they can be told apart. Marking is switched
// off meanwhile and comes back afterwards.
TEST_F(PlotWindow, BlurIsOfferedForNominalColumnsAndJittersThePoints) {
  TDataTable &t = CurrentDataTable();
  t.SetMScaleType(14, stOrdinal);
  TFrmPlots *w = NewPlot();
  ASSERT_NE(w, nullptr);
  auto *blur = w->findChild<QToolButton *>("SButBlur");
  w->SetNewParamsFromEyeDrop(false, 14);
  w->SetBlurButState();
  ASSERT_TRUE(blur->isEnabled());
  // Counts the distinct heights of the drawn points. A categorical column has few of them, so a
  // growing number shows that the points were spread.
  auto ys = [w] {
    std::set<double> v;
    for (int i = 0; i < w->Chart().NumItems(); ++i) {
      const TrcChartItem it = w->Chart().GetChartItem(i);
      if (it.ItemKind == tkMarkAt) v.insert(it.y);
    }
    return v.size();
  };
  const size_t plain = ys();
  // Marking is made active first, to show that the blur suspends it and that switching the blur
  // off restores the rectangle selection without another click.
  w->SetMarkMode(0);
  blur->click();
  EXPECT_GT(ys(), plain);
  EXPECT_FALSE(w->findChild<TMarkButton *>("SButMarkData")->isEnabled());
  EXPECT_EQ(w->Chart().MouseAction(), maNone);
  blur->click();
  EXPECT_EQ(w->Chart().MouseAction(), maSelectRect);
  w->SetNewParamsFromEyeDrop(false, 1);
  // The button's state is worked out on request, so this call has to follow a change of column
  // before the state is read.
  w->SetBlurButState();
  EXPECT_FALSE(blur->isEnabled());
}

// The place of the drop decides which axis is set: the left margin takes the value range, the
// bottom margin the abscissa range.
TEST_F(PlotWindow, ScaleRangesDropIntoMarginsAndNotOntoProbabilityPlots) {
  TFrmPlots *a = NewPlot(), *b = NewPlot();
  ASSERT_TRUE(a && b);
  // The arguments are the layer, then the low x and y, then the high x and y: x from -5 to 5 and y
  // from 100 to 200. The later checks look for these numbers in the other window.
  a->Chart().SetRange(1, -5, 100, 5, 200);
  std::unique_ptr<QMimeData> data(a->RangeDragData());
  TDEridi &c = b->Chart();
  const double xlo = c.ScalePropsX(1)->RangeLow();
  // Pixel 5 from the left lies in the left margin, so only the value axis changes and the
  // remembered low end of x has to stay.
  EXPECT_TRUE(b->DropRangeFrom(data.get(), 5, 100, true));
  EXPECT_EQ(c.ScalePropsY(1)->RangeLow(), 100);
  EXPECT_EQ(c.ScalePropsX(1)->RangeLow(), xlo);
  EXPECT_TRUE(b->DropRangeFrom(data.get(), 300, c.Height() - 5, true));
  EXPECT_EQ(c.ScalePropsX(1)->RangeLow(), -5);
  // Layer 16 is asked as well as layer 1, since a dropped range is not confined to the first
  // layer.
  EXPECT_EQ(c.ScalePropsY(16)->RangeHigh(), 200);
  QMimeData other;
  other.setText("1");
  EXPECT_FALSE(b->DropRangeFrom(&other, 5, 100, true));
  Show(*b, [](TPlotParams &p) {
    p.KindOfDisp = kdPareto;
    p.DispIx = {0, 14, 1, 14, 178};
  });
  EXPECT_TRUE(b->DropRangeFrom(data.get(), 5, 100, true));
  EXPECT_EQ(c.ScalePropsY(1)->RangeHigh(), 200);
  Show(*b, [](TPlotParams &p) {
    p.KindOfDisp = kdNProbPlt;
    p.DispIx = {0, 1, 1, 1, 178};
  });
  // A probability plot refuses the same data at the same place that the Pareto plot has just
  // accepted.
  EXPECT_FALSE(b->DropRangeFrom(data.get(), 5, 100, false));
}

// The dialog is driven through two showings. The first sets a histogram and the second an XY plot
// with fixed ranges, which also shows that the first choice was remembered.
TEST_F(PlotWindow, SetupDialogTakesHistogramBinsAndRefusesBadRanges) {
  TFrmPlots *w = NewPlot();
  ASSERT_NE(w, nullptr);
  TFrmSetupPlot *d = FrmSetupPlot();
  // This runs inside the dialog's modal loop. After a button is switched from code its click
  // handler is called by hand, so that the dependent controls adjust as they would for a user.
  WhenModal([d] {
    EXPECT_TRUE(d->OOButColIdx->OnOff());
    EXPECT_FALSE(d->GBDataRange->isVisible());
    d->OOButHistogram->SetOnOff(true);
    d->RBHistogramClick();
    EXPECT_TRUE(d->PnlHistoPars->isVisible());
    EXPECT_FALSE(d->OOButLogAbs->Enabled());
    d->grab().save((VareloTestOutput() + QStringLiteral("/setup_histogram.png")));
    d->OOButFixBinNum->SetOnOff(true);
    d->HistoModeClick();
    // The dialog's number is one more than the number of bins: 10 entered here gives HistNumCh 9,
    // and the next showing displays 10 again.
    d->NIOHistoRes->SetValue(10);
    d->OOButDataRngCols->SetOnOff(true);
    d->SButOK->click();
  });
  w->SBSetupPlotClick();
  EXPECT_EQ(w->PlotParams().KindOfDisp, kdHisto);
  EXPECT_EQ(w->PlotParams().HistNumCh, 9);
  EXPECT_EQ(w->Histo().NumBins, 9);
  WhenModal([d] {
    EXPECT_EQ(d->NIOHistoRes->Value(), 10);
    EXPECT_TRUE(d->OOButHistogram->OnOff());
    d->OOButColCol->SetOnOff(true);
    d->RBRowRowClick();
    d->OOButFixedZoom->SetOnOff(true);
    d->FixedZoomClick();
    // A low end of 5 above a high end of 1 is refused, and so is text that is not a number. Each
    // attempt brings one message and leaves the dialog open; 0.5 to 1 is then accepted.
    d->EdLowX->setText("5");
    d->EdHighX->setText("1");
    d->SButOK->click();
    EXPECT_TRUE(d->isVisible());
    d->EdLowX->setText("abc");
    d->SButOK->click();
    EXPECT_TRUE(d->isVisible());
    d->EdLowX->setText("0.5");
    d->grab().save((VareloTestOutput() + QStringLiteral("/setup_xy.png")));
    d->SButOK->click();
  });
  w->SBSetupPlotClick();
  EXPECT_EQ(Shown.size(), 2);
  EXPECT_EQ(w->PlotParams().KindOfDisp, kdColCol);
  EXPECT_FALSE(w->PlotParams().AutoZoom);
  EXPECT_EQ(w->Chart().ScalePropsX(1)->RangeLow(), 0.5);
}

// Walks through the dependencies between the controls without a plot window. The dialog is shown
// non-modally, so the steps run in plain order, and each one starts from the state the previous
// one left.
TEST_F(PlotWindow, SetupDialogReactions) {
  TFrmSetupPlot *d = FrmSetupPlot();
  d->show();
  d->OOButRowIdx->SetOnOff(true);
  d->OOButAttribClNum->SetOnOff(true);
  d->CBoxClColors->setChecked(true);
  // Class attributes do not apply where a row is displayed, so the selected class number falls
  // back to none and the class colours are unchecked. Returning to a column display enables the
  // choice again.
  d->RBRowRowClick();
  EXPECT_TRUE(d->OOButAttribNone->OnOff());
  EXPECT_FALSE(d->OOButAttribClNum->Enabled());
  EXPECT_FALSE(d->CBoxClColors->isChecked());
  d->OOButColIdx->SetOnOff(true);
  d->RBRowRowClick();
  EXPECT_TRUE(d->OOButAttribClNum->Enabled());
  d->OOButNormProbPlot->SetOnOff(true);
  d->RBNormProbPlotClick();
  EXPECT_TRUE(d->OOButAutoZoom->OnOff());
  EXPECT_FALSE(d->OOButFixedZoom->Enabled());
  EXPECT_FALSE(d->EdLowX->isEnabled());
  EXPECT_FALSE(d->CBGridOn->isEnabled());
  d->OOButParetoPlot->SetOnOff(true);
  d->OOButParetoPlotClick();
  EXPECT_FALSE(d->OOButDataRngRows->Enabled());
  EXPECT_FALSE(d->OOButDTimeX->Enabled());
  d->OOButHistogram->SetOnOff(true);
  d->RBHistogramClick();
  d->OOButDataRngRows->SetOnOff(true);
  d->OOButDataRngRowsClick();
  EXPECT_FALSE(d->CBoxClassifiedHisto->isEnabled());
  d->OOButDataRngCols->SetOnOff(true);
  d->OOButDataRngColsClick();
  EXPECT_TRUE(d->CBoxClassifiedHisto->isEnabled());
  // With exact classes the bin width is what the user enters, so the number of bins is locked.
  d->OOButExactClasses->SetOnOff(true);
  d->HistoModeClick();
  EXPECT_FALSE(d->NIOHistoRes->isEnabled());
  EXPECT_TRUE(d->NIOBinWidth->isEnabled());
  // A depth of 0 leaves nothing for an angle to act on, and the angle field is disabled.
  d->NIO2HistoDepth->SetValue(0);
  d->NIO2HistoDepthChange();
  EXPECT_FALSE(d->NIO2HistoAngle->isEnabled());
  d->OOButModePoints->SetOnOff(true);
  d->OOButAttribDot->SetOnOff(true);
  // Points already occupy the places that dots would mark, so the dot attribute is cleared and
  // locked in this mode; it is available again with lines.
  d->OOButModePointsClick();
  EXPECT_TRUE(d->OOButAttribNone->OnOff());
  EXPECT_FALSE(d->OOButAttribDot->Enabled());
  d->OOButModeLines->SetOnOff(true);
  d->OOButNonPointClick();
  EXPECT_TRUE(d->OOButAttribDot->Enabled());
  d->RndXLow = -4;
  d->RndXHigh = 14;
  d->SbutRoundClick();
  EXPECT_EQ(d->EdLowX->text(), "-4.00000");
  // Replaces the showing of the symbol picker: the hook picks a cell and reports acceptance. The
  // dialog then has to take over symbol 60 and switch to the points mode.
  d->OnShowPicker = [](TFrmSelMarks &picker) {
    picker.PickAt(0, 5);
    return int(QDialog::Accepted);
  };
  d->SBSelMarksClick();
  EXPECT_EQ(d->SymbolIx, 60);
  EXPECT_TRUE(d->OOButModePoints->OnOff());
  // A bin width of 0 is refused with one message, and the dialog stays open.
  d->NIOBinWidth->SetValue(0);
  d->SButOKClick();
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(Shown.size(), 1);
  d->reject();
}

// Picks symbols by pixel positions computed from the grid's own coordinates, then checks the
// double click, which picks and accepts in one go.
TEST_F(PlotWindow, SymbolPickerPicksByClickAndKeepsItOutside) {
  TFrmSelMarks picker;
  picker.SetMarkerType(3);
  picker.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
  picker.Grid().ToImage().save((VareloTestOutput() + QStringLiteral("/symbol_grid.png")));
  TDEridi &g = picker.Grid();
  int x, y;
  g.R2M(1, 0, 5, x, y);
  QTest::mouseClick(&g, Qt::LeftButton, {}, QPoint(x, y));
  EXPECT_EQ(picker.MarkerIx(), 60);
  EXPECT_EQ(picker.MarkerType(), 60);
  // Cell (10, 10) lies outside the symbols, so the click has to keep the earlier choice of 60.
  g.R2M(1, 10, 10, x, y);
  QTest::mouseClick(&g, Qt::LeftButton, {}, QPoint(x, y));
  EXPECT_EQ(picker.MarkerType(), 60);
  g.R2M(1, 1, 0, x, y);
  QTest::mousePress(&g, Qt::LeftButton, {}, QPoint(x, y));
  // The double click is built by hand and sent directly to the grid, following a press at the same
  // spot.
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(x, y), g.mapToGlobal(QPointF(x, y)),
                  Qt::LeftButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(&g, &dbl);
  EXPECT_EQ(picker.MarkerType(), 5);
  EXPECT_EQ(picker.result(), QDialog::Accepted);
  int x0, y0, x1, y1;
  g.R2M(1, 0, 0, x0, y0);
  g.R2M(1, 0, 1, x1, y1);
  // Widget pixels count downwards, so the smaller y means that row 0 is drawn above row 1.
  EXPECT_LT(y0, y1);
}

// Prints on an image that acts as a 600 dpi page and tests single pixels and bands for ink, first
// with the caption above the chart and then below it.
TEST_F(PlotWindow, PrintoutPlacesChartAndCaptionOnTheRightPrinterPixels) {
  TDEridi chart;
  chart.resize(400, 300);
  chart.SetBounds(0, 0, 400, 300);
  chart.SetChartColor(0xFFFFFF);
  chart.SetWindColor(0x000000);
  QImage page(3000, 3000, QImage::Format_RGB32);
  // Qt stores the resolution in whole dots per metre: 600 / 0.0254 is cut to 23622, which still
  // has to come back as 600 dpi.
  page.setDotsPerMeterX(int(600 / 0.0254));
  page.setDotsPerMeterY(int(600 / 0.0254));
  page.fill(Qt::white);
  const TPrinterMetrics m = MetricsOf(page);
  EXPECT_EQ(m.LogPixelsX, 600);
  const TPrintLayout layout{100, 600, 1};
  // Screen pixels count as 1/96 inch, so 400 of them at 600 dpi become 400 * 600 / 96 = 2500.
  // Placed at x = 100 the chart ends at 2600, which is why 2590 is dark below and 2610 is not.
  EXPECT_NEAR(PrintedChartSize(m, layout, {400, 300}).width(), 2500, 1e-9);
  QFont font("DejaVu Sans", 12);
  {
    // The inner block ends the painter before the page is read or filled again.
    QPainter p(&page);
    PrintPlotPage(p, chart, m, layout, {"First line", "Second"}, true, font, true);
  }
  auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 100; };
  EXPECT_TRUE(dark(150, 700));
  EXPECT_TRUE(dark(2590, 700));
  EXPECT_FALSE(dark(2610, 700));
  // The metrics are taken for the page, not the screen, because the line height has to be in the
  // page's own dots.
  const QFontMetrics fm(font, &page);
  const int h = fm.boundingRect(QStringLiteral("MMgg\u00DF\u00DF__")).height();
  // Searches the columns 1000 to 1699, a strip around the chart's centre at 1350. The upper bound
  // y1 is not included, and a negative start is raised to 0 so that no pixel outside the page is
  // read.
  auto inkIn = [&](int y0, int y1) {
    for (int y = std::max(0, y0); y < y1; ++y)
      for (int x = 1000; x < 1700; ++x)
        if (dark(x, y)) return true;
    return false;
  };
  // Two lines above: the band from PosY - 3h to PosY - h; the line just above the chart is empty.
  EXPECT_TRUE(inkIn(600 - 3 * h, 600 - h));
  EXPECT_FALSE(inkIn(600 - h + 2, 600));
  EXPECT_FALSE(inkIn(0, 600 - 3 * h - 2));
  page.fill(Qt::white);
  {
    QPainter p(&page);
    PrintPlotPage(p, chart, m, layout, {"First line", "Second"}, false, font, true);
  }
  const int bottom = 600 + 1875;  // 300 screen pixels at 600 dpi
  EXPECT_TRUE(dark(150, bottom - 10));
  // Below the chart, too, one line height stays empty before the two caption lines. The margin of
  // 2 pixels allows for the chart's edge.
  EXPECT_FALSE(inkIn(bottom + 2, bottom + h - 2));
  EXPECT_TRUE(inkIn(bottom + h, bottom + 3 * h));
  EXPECT_FALSE(inkIn(0, 590));
  QPdfWriter pdf((VareloTestOutput() + QStringLiteral("/plot_printout.pdf")));
  pdf.setResolution(600);
  // Declared after the writer, so it is destroyed first and finishes painting while the PDF still
  // exists.
  QPainter p(&pdf);
  PrintPlotPage(p, chart, MetricsOf(pdf), layout, {"Wine data", "below the chart"}, false, font,
                true);
}

// Each showing starts with the chart at (100, 100) printer pixels and scale 1, and the position
// read-outs wait for the mouse.
TEST_F(PlotWindow, PrintDialogStartsAtItsDefaultPlace) {
  TFrmPlots *w = NewPlot();
  ASSERT_NE(w, nullptr);
  // The first showing moves the chart and changes the scale before cancelling. The second one can
  // only pass if neither of these is carried over.
  for (int showing = 1; showing <= 2; ++showing) {
    WhenModal([] {
      auto *d = qobject_cast<TfrmPrtPlot *>(GlobalForm("TfrmPrtPlot"));
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->Layout().PosX, 100);
      EXPECT_EQ(d->Layout().PosY, 100);
      EXPECT_EQ(d->Layout().ScaleF, 1);
      EXPECT_TRUE(d->NLbPosX->Empty());
      EXPECT_TRUE(d->NLbPosY->Empty());
      d->PlaceAt(10, 20);
      d->SBScalF->setValue(50);
      d->reject();
    });
    w->PrintChart();
  }
}

// Goes through scale, position, font, a cancelled and a completed print in one showing. The system
// dialogs are replaced by hooks, so none of them waits for input.
TEST_F(PlotWindow, PrintDialogPrintsToAPdfPrinter) {
  TFrmPlots *w = NewPlot();
  ASSERT_NE(w, nullptr);
  const QString file = Path("print.pdf");
  WhenModal([file] {
    auto *d = qobject_cast<TfrmPrtPlot *>(GlobalForm("TfrmPrtPlot"));
    ASSERT_NE(d, nullptr);
    // The scroll bar is an offset in percent from full size: -90 gives a factor of 0.10 and 100
    // gives 2.00.
    d->SBScalF->setValue(-90);
    EXPECT_NEAR(d->Layout().ScaleF, 0.10, 1e-12);
    d->SBScalF->setValue(100);
    EXPECT_NEAR(d->Layout().ScaleF, 2.00, 1e-12);
    d->SButScale11Click();
    // Positions are rounded to whole printer pixels: 300.4 becomes 300 and 500.6 becomes 501.
    d->PlaceAt(300.4, 500.6);
    EXPECT_EQ(d->Layout().PosX, 300);
    EXPECT_EQ(d->Layout().PosY, 501);
    d->OnFontDialog = [](QFont &f) {
      f = QFont("DejaVu Serif", 14);
      return true;
    };
    d->BButFontClick();
    EXPECT_EQ(PrinterFont.Name, "DejaVu Serif");
    EXPECT_EQ(PrinterFont.Size, 14);
    // Returning false means that the user cancelled the printer choice; the layout dialog has to
    // stay open for another try.
    d->OnPrintDialog = [](QPrinter &) { return false; };
    d->BButPrintClick();
    EXPECT_TRUE(d->isVisible());
    d->MMTitle->setPlainText("Wine\nAlcohol");
    EXPECT_EQ(d->CaptionLines().size(), 2);
    d->grab().save((VareloTestOutput() + QStringLiteral("/print_layout.png")));
    // Sends the output to a PDF in place of a real printer. The path is captured by value, so the
    // hook carries its own copy.
    d->OnPrintDialog = [file](QPrinter &printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(file);
      return true;
    };
    d->BButPrintClick();
    d->reject();
  });
  w->PrintChart();
  // A wait cursor set during printing has to be gone again, and the whole sequence may bring just
  // one message.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(QFileInfo(file).size() > 0);
  ASSERT_EQ(Shown.size(), 1);
}

// What the set-up dialog offers once a type of plot is chosen.
struct SetupKindRow {
  std::string name;
  // Pointers to members let one test body switch on any of the buttons and call the handler that
  // belongs to it, with the dialog object supplied at run time.
  TOnOffBut *TFrmSetupPlot::*Button;
  void (TFrmSetupPlot::*Click)();
  bool LogAbs, LogOrd, DTimeY, FixedZoom, Grid, DataRange, Histo, PointOptions, ClassAttribs,
      RowRange;
};

class SetupKinds : public PlotWindow, public testing::WithParamInterface<SetupKindRow> {};

// Each case starts from the column display, so that a state left in the dialog by other steps does
// not decide the outcome.
TEST_P(SetupKinds, DialogAdjustsToTheTypeOfPlot) {
  TFrmSetupPlot *d = FrmSetupPlot();
  d->show();
  d->OOButColIdx->SetOnOff(true);
  d->RBRowRowClick();
  const SetupKindRow &r = GetParam();
  (d->*r.Button)->SetOnOff(true);
  (d->*r.Click)();
  EXPECT_EQ(d->OOButLogAbs->Enabled(), r.LogAbs);
  EXPECT_EQ(d->OOButLogOrd->Enabled(), r.LogOrd);
  EXPECT_EQ(d->OOButDTimeY->Enabled(), r.DTimeY);
  EXPECT_EQ(d->OOButFixedZoom->Enabled(), r.FixedZoom);
  EXPECT_EQ(d->CBGridOn->isEnabled(), r.Grid);
  EXPECT_EQ(d->GBDataRange->isVisible(), r.DataRange);
  EXPECT_EQ(d->PnlHistoPars->isVisible(), r.Histo);
  EXPECT_EQ(d->GBAttributes->isVisible(), r.PointOptions);
  EXPECT_EQ(d->GBModeDisp->isVisible(), r.PointOptions);
  EXPECT_EQ(d->OOButAttribClNum->Enabled(), r.ClassAttribs);
  EXPECT_EQ(d->OOButDataRngRows->Enabled(), r.RowRange);
  // A disabled choice must not stay selected: where fixed zoom is not offered the auto zoom has to
  // be on, and where the logarithm is not offered the linear ordinate has to be.
  if (!r.FixedZoom) {
    EXPECT_TRUE(d->OOButAutoZoom->OnOff());
  }
  if (!r.LogOrd) {
    EXPECT_TRUE(d->OObutLinearOrd->OnOff());
  }
  d->reject();
}

using D = TFrmSetupPlot;
// The flags follow the order of the struct's fields, from LogAbs to RowRange. In the Pareto row,
// for instance, only DataRange and ClassAttribs are true. A field inserted in the struct shifts
// the meaning of each row.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetupKinds,
    testing::Values(SetupKindRow{"ColIdx", &D::OOButColIdx, &D::RBRowRowClick, true, true, true,
                                 true, true, false, false, true, true, true},
                    SetupKindRow{"RowIdx", &D::OOButRowIdx, &D::RBRowRowClick, true, true, true,
                                 true, true, false, false, true, false, true},
                    SetupKindRow{"ColCol", &D::OOButColCol, &D::RBRowRowClick, true, true, true,
                                 true, true, false, false, true, true, true},
                    SetupKindRow{"RowRow", &D::OOButRowRow, &D::RBRowRowClick, true, true, true,
                                 true, true, false, false, true, false, true},
                    SetupKindRow{"Histogram", &D::OOButHistogram, &D::RBHistogramClick, false,
                                 false, false, true, true, true, true, false, true, true},
                    SetupKindRow{"CumuFq", &D::OOButCumuFq, &D::RBCumuFqClick, false, false, false,
                                 true, true, true, false, false, true, true},
                    SetupKindRow{"NormProb", &D::OOButNormProbPlot, &D::RBNormProbPlotClick, false,
                                 false, false, false, false, true, false, false, true, true},
                    SetupKindRow{"Pareto", &D::OOButParetoPlot, &D::OOButParetoPlotClick, false,
                                 false, false, false, false, true, false, false, true, false}),
    RowName<SetupKindRow>);

// A display set up and confirmed unchanged keeps its kind; the kinds that force the auto zoom
// leave it on.
class SetupTransfer : public PlotWindow, public testing::WithParamInterface<int> {};

// Opens the dialog on each kind and confirms it without a change, which exercises the transfer of
// the parameters into the controls and back.
TEST_P(SetupTransfer, EveryKindSurvivesTheDialog) {
  TFrmPlots *w = NewPlot();
  ASSERT_NE(w, nullptr);
  const auto kind = TKindOfDisp(GetParam());
  Show(*w, [kind](TPlotParams &p) {
    p.KindOfDisp = kind;
    p.DataRange = hrColumn;
    p.AutoZoom = true;
    p.DispIx = kind == kdPareto ? std::array<int, 5>{0, 14, 1, 14, 178}
                                : std::array<int, 5>{0, 1, 2, 1, 178};
  });
  // Cleared after the drawing, so the dialog is handed a fixed zoom. The probability and Pareto
  // plots have to turn the auto zoom on again; the other kinds keep it off.
  w->PlotParams().AutoZoom = false;
  TFrmSetupPlot *d = FrmSetupPlot();
  WhenModal([d] { d->SButOK->click(); });
  w->SBSetupPlotClick();
  const TPlotParams &p = w->PlotParams();
  EXPECT_EQ(p.KindOfDisp, kind);
  EXPECT_EQ(p.AutoZoom, kind == kdNProbPlt || kind == kdPareto);
  if (kind == kdRowIdx || kind == kdRowRow) {
    EXPECT_FALSE(p.Ident & IdentClassColors);
  }
  // Relies on the order of the enumeration: kinds that work on a data range have to stay at
  // kdHisto or after it.
  if (kind >= kdHisto) {
    EXPECT_EQ(p.DataRange, hrColumn);
  }
  // The wine data have a categorical column: displays across a row warn about it.
  const bool acrossRow = kind == kdRowIdx || kind == kdRowRow;
  EXPECT_EQ(Shown.size(), acrossRow ? 1 : 0);
}

// The upper end is excluded, so the values 0 to 7 are cast to kinds. A new kind at the end needs a
// larger bound here.
INSTANTIATE_TEST_SUITE_P(Kinds, SetupTransfer, testing::Range(0, 8));

TEST_F(PlotWindow, SetupDialogOffersLogarithmsAndDatesOnlyWhereTheyDraw) {
  TFrmPlots *w = NewPlot();
  ASSERT_NE(w, nullptr);
  TFrmSetupPlot *d = FrmSetupPlot();
  // The abscissa runs from 1 to 100 and the ordinate from -2 to 10. A logarithm needs positive
  // values, so it is offered for the first and not for the second.
  w->Chart().SetRange(1, 1, -2, 100, 10);
  WhenModal([d] {
    EXPECT_TRUE(d->OOButLogAbs->Enabled());
    EXPECT_FALSE(d->OOButLogOrd->Enabled());
    d->OOButDTimeY->SetOnOff(true);
    d->SButOK->click();
  });
  w->SBSetupPlotClick();
  EXPECT_TRUE(w->PlotParams().DTimeY);
  EXPECT_EQ(w->Chart().MarginLeft(), 88);
  EXPECT_EQ(w->Chart().ScalePropsY(1)->LabelType(), ftDateTime);
  EXPECT_FALSE(w->Chart().ScalePropsY(1)->Logarithmic());
  // Cancelling has to leave the plot as it was, which is compared with a copy taken before the
  // dialog opens.
  WhenModal([d] { d->reject(); });
  TPlotParams before;
  before.Assign(w->PlotParams());
  w->SBSetupPlotClick();
  EXPECT_EQ(w->PlotParams().KindOfDisp, before.KindOfDisp);
  EXPECT_EQ(w->PlotParams().DTimeY, before.DTimeY);
}

// The message is a warning and not a refusal: once it is answered, the row display is applied all
// the same.
TEST_F(PlotWindow, RowDisplaysOfCategoricalDataWarnOnOK) {
  CurrentDataTable().SetMScaleType(14, stNominal);
  TFrmPlots *w = NewPlot();
  ASSERT_NE(w, nullptr);
  TFrmSetupPlot *d = FrmSetupPlot();
  WhenModal([d] {
    d->OOButRowIdx->SetOnOff(true);
    d->RBRowRowClick();
    d->SButOK->click();
  });
  w->SBSetupPlotClick();
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_EQ(Shown[0], Translator->Translate("MSG_MIXED_SCALETYPES"));
  EXPECT_EQ(w->PlotParams().KindOfDisp, kdRowIdx);
}

TEST_F(PlotWindow, CaptionsAreEditedOnTheirPlacesAndTheHintCounts) {
  TFrmPlots *w = NewPlot();
  ASSERT_NE(w, nullptr);
  w->PlotParams().LabelMode = 1;
  TDEridi &c = w->Chart();
  WhenModal([] {
    auto *dlg = qobject_cast<TFrmEdString *>(GlobalForm("TFrmEdString"));
    ASSERT_NE(dlg, nullptr);
    dlg->Edit->setText("Ethanol [%]");
    dlg->accept();
  });
  // The point lies 3 pixels above the plot area, just right of the left margin, where the
  // ordinate's caption stands. A double click there edits the caption and does not open the
  // statistics.
  w->ChartDoubleClick(c.MarginLeft() + 20, c.MarginTop() - 3);
  EXPECT_EQ(w->PlotParams().FixLblY, "Ethanol [%]");
  EXPECT_EQ(c.ScalePropsY(1)->Caption(), "Ethanol [%]");
  // Seven double clicks in the middle exceed the limit of the stored counter, which stops at 5; by
  // then the hint on the chart is gone.
  for (int i = 0; i < 7; ++i) w->ChartDoubleClick(c.Width() / 2, c.Height() / 2);
  EXPECT_EQ(MainValue("DblClkHint"), "5");
  EXPECT_TRUE(w->StatisticsShown());
  EXPECT_TRUE(c.toolTip().isEmpty());
}

TEST_F(PlotWindow, SavingThroughTheImageDialogAndParetoClicks) {
  TFrmPlots *w = NewPlot();
  ASSERT_NE(w, nullptr);
  TFrmSaveImg *dlg = SharedDialog<TFrmSaveImg>("TFrmSaveImg");
  const QString folder = Path("");
  // Takes the place of the modal showing, fills in the target and reports acceptance. The dialog
  // is shared, so the hook is removed after use.
  dlg->OnShowModal = [folder](TFrmSaveImg &d) {
    EXPECT_TRUE(d.EdCaption->isEnabled());
    EXPECT_TRUE(d.CBoxInclCrossH->isEnabled());
    d.EdFilePath->setText(folder);
    d.EdFileName->setText("plot");
    d.CBoxFext->setCurrentText(".png");
    return int(QDialog::Accepted);
  };
  w->SaveChartAsFile();
  EXPECT_TRUE(QFileInfo::exists(dlg->FullFileName())) << dlg->FullFileName().toStdString();
  dlg->OnShowModal = nullptr;
  Show(*w, [](TPlotParams &p) {
    p.KindOfDisp = kdPareto;
    p.DispIx = {0, 14, 1, 14, 178};
  });
  TDEridi &c = w->Chart();
  EXPECT_EQ(c.ActiveLayer(), 1);
  // A click inside a Pareto plot switches the active layer from 1 to 2, and the cross hair has to
  // follow so that it reads the scale of that layer.
  QTest::mouseClick(&c, Qt::LeftButton, {}, QPoint(c.Width() / 2, c.Height() / 2));
  EXPECT_EQ(c.ActiveLayer(), 2);
  EXPECT_EQ(c.CrossHair(1).Layer(), 2);
}

}  // namespace
