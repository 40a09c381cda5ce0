// The surface, contour and scatter-plot matrix windows on the main window's desktop with the
// sample data: opened by their commands, driven through their controls and the mouse, and
// screenshots of all three.
#include "charts/deridi.h"
#include "charts/plot3dcontrol.h"
#include "controls/messagedialog.h"
#include "controls/numio2.h"
#include "controls/reportlistview.h"
#include "dataedit/frmdataeditwindows.h"
#include "datatable/datatable.h"
#include "exploration/exploration.h"
#include "exploration/frmcontourplot.h"
#include "exploration/frmscatterplots.h"
#include "exploration/frmsurf3d.h"
#include "mainwindowworld.h"
#include "shell/bootstrap.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/frmprogrambody.h"
#include "shell/frmprotoc.h"
#include "shell/frmsplash.h"
#include "shell/frmvarelo.h"
#include "shell/windowregistry.h"
#include "statistics/polygontests.h"
#include "tests/common/testpaths.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Fixture for the three windows, on top of a base that supplies the main window and the sample
// data. A test opens its window with Open, works on it through controls, handlers or real mouse
// events, and reads the result from the chart items. The helpers below hold what several steps of
// the scatter matrix tests need: a lasso, a choice of variables and a count of symbols.
class XYZWindows : public MainWindowWorld {
 protected:
  void SetUp() override {
    MainWindowWorld::SetUp();
    FFrm->resize(1500, 1000);
  }
  void TearDown() override {
    // The windows are deleted before the base class takes the main window down. A test opens only
    // one of them; deleting a null pointer for the others does nothing.
    for (const char *c : {Surf3DWindowClass, ContourPlotWindowClass, ScatterPlotsWindowClass})
      delete GlobalForm(QLatin1String(c));
    MainWindowWorld::TearDown();
  }
  // Triggers the menu command and fetches the window from the registry by its class name. The
  // result is null when there is no window or it is of another type, so each test checks it before
  // use.
  template <class T>
  T *Open(const char *MenuItem, const char *Class) {
    FFrm->MenuItem(QLatin1String(MenuItem))->trigger();
    QCoreApplication::processEvents();
    return qobject_cast<T *>(GlobalForm(QLatin1String(Class)));
  }
  void Screenshot(QWidget *W, const QString &Name) {
    QCoreApplication::processEvents();
    QDir().mkpath(VareloTestOutput());
    QWidget *frame = W->parentWidget() ? W->parentWidget() : W;
    EXPECT_TRUE(frame->grab().save((VareloTestOutput() + QStringLiteral("/")) + Name + ".png"));
  }
  // A lasso around the world rectangle in chart C, with the keys Mods held: the polygon the chart
  // saw (world units of the pixels).
  TPDblArray Lasso(TDEridi *C, double x1, double y1, double x2, double y2,
                   Qt::KeyboardModifiers Mods) {
    // The fifth corner repeats the first one, which closes the lasso.
    const double corners[5][2] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
    QPoint p[5];
    for (int k = 0; k < 5; ++k) C->R2M(1, corners[k][0], corners[k][1], p[k].rx(), p[k].ry());
    QTest::mousePress(C, Qt::LeftButton, Mods, p[0]);
    for (int k = 1; k < 5; ++k) {
      // The move events are built by hand because QTest::mouseMove takes no modifier keys, and the
      // chart must see the left button and Mods held all along the way.
      QMouseEvent move(QEvent::MouseMove, p[k], C->mapToGlobal(p[k]), Qt::NoButton, Qt::LeftButton,
                       Mods);
      QCoreApplication::sendEvent(C, &move);
    }
    QTest::mouseRelease(C, Qt::LeftButton, Mods, p[4]);
    QCoreApplication::processEvents();
    TPDblArray polygon;
    // The pixels are converted back because rounding to whole pixels shifts the corners a little.
    // A count made with this polygon agrees with the chart even for points close to the edge.
    for (const QPoint &q : p) {
      double x = 0, y = 0;
      C->M2R(1, q.x(), q.y(), x, y);
      polygon.push_back({x, y});
    }
    return polygon;
  }
  // Sets every check mark, on for the listed columns and off for the others, then calls the
  // handler once, so the matrix is laid out for the complete choice and not for steps in between.
  void CheckOnly(TFrmScatterPlots *W, std::initializer_list<int> Cols) {
    for (int r = 1; r <= W->RLVars->NrOfRows(); ++r)
      W->RLVars->SetElemChecked(1, r, std::find(Cols.begin(), Cols.end(), r) != Cols.end());
    W->RLVarsCheckedChange();
  }
  // Counts the symbols of one kind in a chart; the symbol number is in Param3, which is read only
  // for items of the kind tkMarkAt.
  static int Symbols(TDEridi *C, int Mark) {
    int n = 0;
    for (int i = 0; i < C->NumItems(); ++i) {
      const TrcChartItem it = C->GetChartItem(i);
      n += it.ItemKind == tkMarkAt && it.Param3 == Mark ? 1 : 0;
    }
    return n;
  }
};

}  // namespace

TEST_F(XYZWindows, SurfaceShowsTheGridOfTheFirstThreeColumns) {
  auto *w = Open<TFrmSurf3D>("MenSurf3D", Surf3DWindowClass);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Varix, (std::array<int, 3>{1, 2, 3}));
  ASSERT_TRUE(w->Result().Valid);
  EXPECT_EQ(w->Plot().GridMat.NrOfColumns(), 50);
  EXPECT_EQ(w->LBAxes->item(0)->text(), QStringLiteral("x: Alcohol"));
  EXPECT_EQ(w->LBAxes->item(2)->text(), QStringLiteral("z: Ash"));
  // Smoothing only for the weighted average; switching recomputes.
  EXPECT_FALSE(w->NIOSmooth->isEnabled());
  w->RBWeighted->setChecked(true);
  EXPECT_TRUE(w->NIOSmooth->isEnabled());
  // Setting the resolution does not compute by itself. The new value is used by the next
  // recalculation, here the one started by SetAxisColumn.
  w->NIOXRes->SetValue(10);
  // Axes count from 1, so this puts column 13 on y and the next call column 10 on z.
  w->SetAxisColumn(2, 13);
  w->SetAxisColumn(3, 10);
  EXPECT_EQ(w->Plot().GridMat.NrOfColumns(), 10);
  EXPECT_EQ(w->Plot().Caption(p3skY), QStringLiteral("Proline"));
  EXPECT_TRUE(w->PlotMsg().isEmpty());
  w->RBBiquadratic->setChecked(true);
  EXPECT_FALSE(w->NIOSmooth->isEnabled());
  EXPECT_FALSE(w->PlotMsg().isEmpty());  // the quadratic overshoots in the corners
  // A broadcast of marks alone does not recompute; one of values does.
  w->NIOXRes->SetValue(20);
  // The resolution now says 20 while the grid still has 10 columns, which makes it visible whether
  // a broadcast led to a recalculation.
  w->BroadcastReceived(bcMarks, 0);
  EXPECT_EQ(w->Plot().GridMat.NrOfColumns(), 10);
  w->BroadcastReceived(bcValues, 0);
  EXPECT_EQ(w->Plot().GridMat.NrOfColumns(), 20);
  w->RBGray->setChecked(true);
  w->RBWeighted->setChecked(true);
  // The weighted average stays within the range, so the message of the quadratic surface must be
  // gone.
  EXPECT_TRUE(w->PlotMsg().isEmpty());
  Screenshot(w, QStringLiteral("surface3d"));
}

TEST_F(XYZWindows, ContourPlotPaintsCellsAndReadsColourFiles) {
  auto *w = Open<TFrmContourPlot>("ContourPlot1", ContourPlotWindowClass);
  ASSERT_NE(w, nullptr);
  w->SetAxisColumn(2, 13);
  w->SetAxisColumn(3, 10);
  w->NIOResol->SetValue(40);
  w->CBoxShowData->setChecked(true);
  w->SButExecute->click();
  ASSERT_TRUE(w->Result().Valid);
  // Cells are recognised by their item kind and data points by their item class, so the two counts
  // do not mix.
  int cells = 0, points = 0;
  for (int i = 0; i < w->RCCPlot->NumItems(); ++i) {
    const TrcChartItem it = w->RCCPlot->GetChartItem(i);
    cells += it.ItemKind == tkRect ? 1 : 0;
    points += it.ItemClass == ContourDataClass ? 1 : 0;
  }
  // A resolution of 40 gives 40 * 40 = 1600 rectangles; the 178 points are the rows of the sample.
  EXPECT_EQ(cells, 1600);
  EXPECT_EQ(points, 178);
  EXPECT_TRUE(w->NLCoord[2]->text().startsWith(QStringLiteral("Color intensity")));
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("user.txt"));
  w->SetColors({0x010203, 0x040506, 0x070809});
  // The chooser answers with user.txt, but the colours are saved as user.cpc: the extension is
  // replaced.
  w->OnChooseColorFile = [&](bool) { return file; };
  w->SaveUserColors();
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("user.cpc"))));
  // Back to the default colours, so that finding the old middle colour afterwards proves it was
  // read from the file.
  w->SetColors(TContourColors{});
  w->OnChooseColorFile = [&](bool) { return dir.filePath(QStringLiteral("user.cpc")); };
  w->LoadUserColors();
  EXPECT_EQ(w->Colors().Mid, 0x040506u);
  QFile bad(dir.filePath(QStringLiteral("user.cpc")));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // Overwrites the good file with lines that are not a colour table. Loading it must give one
  // message and leave the present colours as they were.
  bad.write("12\nnone\n");
  bad.close();
  w->LoadUserColors();
  EXPECT_EQ(w->Colors().Mid, 0x040506u);
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].contains(QStringLiteral("line")));
  w->SetColors(TContourColors{});
  w->DrawColorScale();
  Screenshot(w, QStringLiteral("contourplot"));
}

TEST_F(XYZWindows, ScatterMatrixCellsHeadersAndScrolling) {
  auto *w = Open<TFrmScatterPlots>("MenScatterPlots", ScatterPlotsWindowClass);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Layout().NumVarAss(), 14);
  // Five cells fit in each direction, so with 14 variables the bar ends at 14 - 5 = 9, and with
  // the eight chosen below at 3.
  EXPECT_EQ(w->SBarVarX->maximum(), 9);
  CheckOnly(w, {1, 5, 13});
  EXPECT_EQ(w->SBarVarX->maximum(), 0);
  EXPECT_FALSE(w->SBarVarY->isEnabled());
  EXPECT_TRUE(w->Cell(3, 3)->isVisibleTo(w));
  EXPECT_FALSE(w->Cell(4, 1)->isVisibleTo(w));
  EXPECT_FALSE(w->HeaderCols[3]->isVisibleTo(w));
  EXPECT_EQ(w->HeaderRows[2]->text(), QStringLiteral("Proline"));
  // Three cells share the room of five and grow, so each is wider than a fifth of the window.
  EXPECT_GT(w->Cell(1, 1)->width(), w->width() / 5);
  CheckOnly(w, {1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(w->SBarVarX->maximum(), 3);
  EXPECT_EQ(w->SBarVarY->maximum(), 3);
  // The leftmost column now shows the fourth variable, while the rows still begin with the first.
  w->SBarVarX->setValue(3);
  // Column headers follow the x bar, row headers the y bar.
  EXPECT_EQ(w->HeaderCols[0]->text(), QStringLiteral("Alcalinity of ash"));
  EXPECT_EQ(w->HeaderRows[0]->text(), QStringLiteral("Alcohol"));
  EXPECT_EQ(w->Cell(1, 1)->MouseAction(), maDrawMTrace);
  EXPECT_EQ(w->Cell(1, 4)->MouseAction(), maNone);  // column 4, row 4: the diagonal
  CheckOnly(w, {1});
  // With one variable left, position 3 would lie behind the end, so the bar must return to 0.
  EXPECT_EQ(w->SBarVarX->value(), 0);
  EXPECT_TRUE(w->Cell(1, 1)->isVisibleTo(w));
  EXPECT_FALSE(w->Cell(2, 1)->isVisibleTo(w));
  w->SButAllVars->click();
  EXPECT_EQ(w->Layout().NumVarAss(), 14);
}

TEST_F(XYZWindows, ScatterMatrixDiagonalSpikes) {
  TDataTable &t = CurrentDataTable();
  t.SetNrOfRows(5);
  // The value 2 occurs three times, so its spike must be three high and those of 1 and 5 one high.
  // The table is changed before the window opens, which then reads these five rows.
  const double v[5] = {1, 2, 2, 2, 5};
  for (int r = 1; r <= 5; ++r) t.SetElem(1, r, v[r - 1]);
  auto *w = Open<TFrmScatterPlots>("MenScatterPlots", ScatterPlotsWindowClass);
  ASSERT_NE(w, nullptr);
  std::vector<std::pair<double, double>> spikes;
  TDEridi *c = w->Cell(1, 1);
  for (int i = 0; i < c->NumItems(); ++i)
    if (c->GetChartItem(i).ItemKind == tkLine)
      spikes.push_back({c->GetChartItem(i).x, c->GetChartItem(i).y2});
  EXPECT_EQ(spikes, (std::vector<std::pair<double, double>>{{1, 1}, {2, 3}, {5, 1}}));
  // The cursor's position keeps four significant digits at any scale.
  const struct {
    double X, Y;
    const char *ShownX, *ShownY;
  } moves[] = {{2.5, 1.25e-5, "X = 2.500", "Y = 1.250E-05"},
               {3.4567e300, 0.5, "X = 3.457E+300", "Y = 0.5000"}};
  for (const auto &m : moves) {
    c->OnMouseMoveInChart(c, true, {}, m.X, m.Y);
    EXPECT_EQ(w->NLabX->text(), QLatin1String(m.ShownX));
    EXPECT_EQ(w->NLabY->text(), QLatin1String(m.ShownY));
  }
}

TEST_F(XYZWindows, ScatterMatrixInksMarksAndReports) {
  auto *w = Open<TFrmScatterPlots>("MenScatterPlots", ScatterPlotsWindowClass);
  ASSERT_NE(w, nullptr);
  CheckOnly(w, {1, 13, 10});
  TDEridi *c = w->Cell(1, 3);  // x Alcohol, y Proline (the list order: 1, 10, 13)
  const TDataTable &t = CurrentDataTable();
  // Counts the rows inside a polygon straight from the table, as the expected number to hold
  // against the window's own count.
  const auto inside = [&](const TPDblArray &Polygon) {
    int n = 0;
    for (int r = 1; r <= t.NrOfRows(); ++r)
      n += IsPointInPolygon(Polygon, t.Elem(1, r), t.Elem(13, r)) ? 1 : 0;
    return n;
  };
  const int first = inside(Lasso(c, 13.5, 900, 15, 1800, {}));
  ASSERT_GT(first, 0);
  EXPECT_EQ(w->InkedCount(), first);
  EXPECT_EQ(w->NLInkedObjs->text(), QString::number(first));
  EXPECT_TRUE(w->SButMarkAInkedObjs->isEnabled());
  // Every cell shows the inked rows with symbol 26.
  EXPECT_EQ(Symbols(w->Cell(3, 1), 26), first);
  // Without a key the new lasso replaces the old choice, so only its own rows count.
  const int second = inside(Lasso(c, 11, 200, 12, 500, {}));
  EXPECT_EQ(w->InkedCount(), second);
  // With Ctrl the rows are added. The two lassos do not overlap, alcohol 13.5 to 15 and 11 to 12,
  // so the counts simply add up.
  Lasso(c, 13.5, 900, 15, 1800, Qt::ControlModifier);
  EXPECT_EQ(w->InkedCount(), first + second);
  w->SButMarkAInkedObjs->click();
  int marked = 0;
  for (int r = 1; r <= t.NrOfRows(); ++r) {
    // A row counts only when all its cells are marked: the button must mark whole rows, not just
    // the three columns shown.
    bool all = true;
    for (int col = 1; col <= t.NrOfColumns(); ++col) all = all && (t.CellState(col, r) & 0x40);
    marked += all ? 1 : 0;
  }
  EXPECT_EQ(marked, first + second);
  EXPECT_TRUE(w->SButUnMark->isEnabled());
  w->SButUnink->click();
  EXPECT_EQ(w->InkedCount(), 0);
  // With the ink gone, the marks beneath it show up as symbol 25.
  EXPECT_EQ(Symbols(c, 25), first + second);
  // A row marked only in a column not shown is drawn in the shadow colour.
  w->SButUnMark->click();
  // Column 2 is not among the columns shown, 1, 10 and 13. The cell is changed behind the window's
  // back, so ShowVars has to redraw.
  CurrentDataTable().SetCellState(2, 7, 0x40);
  w->ShowVars();
  int shadow = 0;
  for (int i = 0; i < c->NumItems(); ++i) {
    const TrcChartItem it = c->GetChartItem(i);
    if (it.ItemKind == tkMarkAt && it.Param3 == 25) {
      // The tag of a symbol carries its row number, here the row of the one marked cell.
      EXPECT_EQ(it.Tag, 7);
      EXPECT_EQ(it.Color, TColor(MarkedDataColors[3]));
      ++shadow;
    }
  }
  EXPECT_EQ(shadow, 1);
  // A double click opens the bivariate report of the cell's two columns.
  const QPoint mid(c->width() / 2, c->height() / 2);
  // A user's double click begins with an ordinary press and release, so the chart gets these
  // first.
  QTest::mousePress(c, Qt::LeftButton, {}, mid);
  QTest::mouseRelease(c, Qt::LeftButton, {}, mid);
  QTest::mouseDClick(c, Qt::LeftButton, {}, mid);
  QCoreApplication::processEvents();
  ASSERT_NE(FrmProtoc(), nullptr);
  const QString report = FrmProtoc()->Lines().join(QLatin1Char('\n'));
  EXPECT_TRUE(report.contains(QStringLiteral("Alcohol"))) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("Proline")));
  w->OOButReg->click();
  Lasso(c, 13.5, 900, 15, 1800, {});
  Screenshot(w, QStringLiteral("scatterplots"));
}
// The correlation table asked for by a free scatter window opens on the desktop in front, with
// the main window made active, not behind the window that asked.
TEST_F(XYZWindows, TheCorrelationTableOfTheScatterWindowOpensInFront) {
  auto *w = Open<TFrmScatterPlots>("MenScatterPlots", ScatterPlotsWindowClass);
  ASSERT_NE(w, nullptr);
  // The case needs a window of its own outside the desktop; one lying on the desktop could not
  // cover the main window.
  ASSERT_TRUE(w->isWindow());
  w->activateWindow();
  QCoreApplication::processEvents();
  QTest::mouseClick(w->SButCrossCorrTab, Qt::LeftButton);
  QCoreApplication::processEvents();
  auto *corr = qobject_cast<QWidget *>(GlobalForm("TFrmCorrTab"));
  ASSERT_NE(corr, nullptr);
  auto *frame = qobject_cast<QMdiSubWindow *>(corr->parentWidget());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(FFrm->Desktop()->activeSubWindow(), frame);
  // In stacking order the last window is the topmost one.
  EXPECT_EQ(FFrm->Desktop()->subWindowList(QMdiArea::StackingOrder).last(), frame);
  EXPECT_EQ(QApplication::activeWindow(), FFrm.get());
  // Takes the correlation table with it, as its child; TearDown deletes only the three windows
  // under test.
  delete frame;
}

// A long variable name widens the list's column, which scrolls, instead of being cut.
TEST_F(XYZWindows, TheScatterWindowsListShowsLongNamesWhole) {
  const QString name = QStringLiteral("Nonflavanoid phenols of the grape skins");
  // Renamed before the window opens, because the list takes its names and its column width from
  // the table then.
  CurrentDataTable().SetColName(8, name);
  auto *w = Open<TFrmScatterPlots>("MenScatterPlots", ScatterPlotsWindowClass);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->RLVars->Elem(1, 8), name);
  // The width must hold the whole name in the list's own font, plus 16 pixels to spare.
  EXPECT_GE(w->RLVars->GetColWidths(1), w->RLVars->fontMetrics().horizontalAdvance(name) + 16);
}
