// The plot window on the main window's desktop: opened by the New command, drawn from the
// sample data, its statistics view on double click, the announcement, the data file's chart
// blocks, and screenshots of five displays.
#include "exploration/frmplots.h"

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

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

namespace {

class PlotWindow : public ShellWorld {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    ASSERT_TRUE(BootstrapSettings(Env()));
    OnMsgDialogShown = [this](TMessageForm &form) {
      Shown << form.MessageText();
      form.Button(mbOK)->click();
    };
    RegisterExplorationWindows();
    FFrm = std::make_unique<TFrmVarelo>();
    FFrm->resize(1400, 900);
    FFrm->show();
    bool cut = false;
    ASSERT_EQ(CurrentDataTable().ImportASC(VARELO_SOURCE_DIR "/resources/samples/wine.asc",
                                           1'000'000, cut),
              0);
  }
  void TearDown() override {
    for (int k = 1; k <= 9; ++k) delete ChartWindow(k);
    FFrm.reset();
    OnMsgDialogShown = nullptr;
    ShellWorld::TearDown();
  }
  TFrmPlots *Plot(int Slot) const { return qobject_cast<TFrmPlots *>(ChartWindow(Slot)); }
  TFrmPlots *NewPlot() {
    const int slot = FFrm->CreateNewChart(0);
    return slot ? Plot(slot) : nullptr;
  }
  // Sets the display and redraws it with fitted ranges.
  void Show(TFrmPlots &w, const std::function<void(TPlotParams &)> &Set) {
    Set(w.PlotParams());
    w.SetPlotDefaults();
    w.ZoomTo11();
  }
  int MarksOfSymbol(const TFrmPlots &w, uint8_t Symbol) const {
    int n = 0;
    for (int i = 0; i < w.Chart().NumItems(); ++i) {
      const TrcChartItem it = w.Chart().GetChartItem(i);
      n += it.ItemKind == tkMarkAt && it.Param3 == Symbol;
    }
    return n;
  }
  void Screenshot(TFrmPlots &w, const QString &Name) {
    QCoreApplication::processEvents();
    const QImage image = w.Chart().ToImage();
    ASSERT_FALSE(image.isNull());
    QDir().mkpath(VARELO_TEST_OUTPUT);
    EXPECT_TRUE(image.save(VARELO_TEST_OUTPUT "/" + Name + ".png"));
  }
  std::unique_ptr<TFrmVarelo> FFrm;
  QStringList Shown;
};

TEST_F(PlotWindow, NewCommandOpensAColumnIndexPlotInTheFirstFreeSlot) {
  TFrmPlots *w = NewPlot();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->PlotID(), 1);
  EXPECT_EQ(w->windowTitle(), "Plot 1: " + Translator->Translate("Col/Idx Plot"));
  EXPECT_EQ(MarksOfSymbol(*w, 16), 178);
  EXPECT_EQ(w->Chart().ScalePropsY(1)->Caption(), "Alcohol");
  EXPECT_NEAR(w->Chart().ScalePropsX(1)->RangeHigh(), 178 + 0.05 * 177, 1e-9);
  EXPECT_EQ(WindowListCaption(WindowListCount()), "Plot 1");
  QAction *fresh = nullptr;
  for (QAction *a : FFrm->findChildren<QAction *>())
    if (a->objectName() == "SBNewPlotWin1") fresh = a;
  ASSERT_NE(fresh, nullptr);
  fresh->trigger();
  ASSERT_NE(Plot(2), nullptr);
  EXPECT_EQ(Plot(2)->windowTitle().left(7), "Plot 2:");
  delete Plot(1);
  EXPECT_EQ(ChartWindow(1), nullptr);
  EXPECT_EQ(FFrm->CreateNewChart(0), 1);
}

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
  QMetaObject::invokeMethod(view, "anchorClicked", Q_ARG(QUrl, QUrl("_showplot")));
  EXPECT_FALSE(w->StatisticsShown());
}

TEST_F(PlotWindow, SwitchButtonsStepTheDisplayedColumnAndStoreIt) {
  TFrmPlots *w = NewPlot();
  ASSERT_NE(w, nullptr);
  auto *up = w->findChild<QToolButton *>("SBSwitchUpOrd");
  auto *down = w->findChild<QToolButton *>("SBSwitchDownOrd");
  EXPECT_FALSE(down->isEnabled());
  up->click();
  EXPECT_EQ(w->PlotParams().DispIx[1], 2);
  EXPECT_TRUE(down->isEnabled());
  EXPECT_EQ(MainValue("DispIx1"), "2");
  EXPECT_EQ(w->Chart().ScalePropsY(1)->Caption(), "Malic acid");
}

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

TEST_F(PlotWindow, ANewDataSetKeepsTheWindowAndRedrawsItsDisplay) {
  TFrmPlots *w = NewPlot();
  ASSERT_NE(w, nullptr);
  TDataTable &t = CurrentDataTable();
  t.Resize(2, 10);
  for (int r = 1; r <= 10; ++r) t.SetElem(1, r, r);
  BroadcastToForms(FFrm.get(), bcEverything, 1);
  QCoreApplication::processEvents();
  ASSERT_EQ(Plot(1), w);
  EXPECT_EQ(MarksOfSymbol(*w, 16), 10);
  EXPECT_NEAR(w->Chart().ScalePropsY(1)->RangeHigh(), 10 + 0.05 * 9, 1e-9);
}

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
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ChartWindow(1), nullptr);
  EXPECT_EQ(WindowListCount(), listed - 1);
}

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
  EXPECT_EQ(ChartWindow(2), nullptr);
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
}

TEST_F(PlotWindow, ScreenshotsOfFiveDisplaysOfTheWineData) {
  TDataTable &t = CurrentDataTable();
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
  EXPECT_EQ(MarksOfSymbol(*w, 7) + MarksOfSymbol(*w, 25), 178);
  Screenshot(*w, "plot_normal_probability");
}

}  // namespace
