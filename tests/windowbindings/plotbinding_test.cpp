// The plot window and its parameters driven by scripts on the wine data.
#include "windowscriptworld.h"

#include "charts/deridi.h"
#include "charts/scaleprops.h"
#include "exploration/frmplots.h"
#include "shell/broadcast.h"
#include "shell/frmwindowframe.h"

#include <QMdiSubWindow>
#include <QToolButton>

namespace {

// Drives plot windows and parameter objects from scripts, then checks two sides: the lines the
// script wrote, and the state of the real window in C++. Trace lines of CreatePlot and the show
// members share one output list with the script's own couts lines, so the tests pick lines by
// position and a further traced call shifts them. A script that calls CreatePlot(0, p) in a fresh
// fixture finds its window in slot 1, which is where Plot looks afterwards.
class PlotBinding : public WindowScriptWorld {
 protected:
  // Gives null when the slot holds no window or one of another class, as qobject_cast passes null
  // through.
  TFrmPlots *Plot(int Slot) { return qobject_cast<TFrmPlots *>(ChartWindow(Slot)); }
};

// Every show member on the wine data with its codes, and what the window's parameters hold
// afterwards.
TEST_F(PlotBinding, ShowMembersTraceTheirCallsAndSetTheWindow) {
  // The data table has 15 columns and 178 rows, so column 16 and row 179 are the first indices
  // past its end. The four range numbers are low x, low y, high x, high y: in "narrow" x runs from
  // 3 to 3 and y from 0 to 5. State writes the parameters after a call, which shows whether a call
  // that was turned down left them alone.
  RunOk(
      "var p: TFrmPlots;\n"
      "procedure State;\n"
      "begin\n"
      "  couts('  kind ' + IntToStr(ord(p.PlotParams.KindOfDisp)) + ' range ' +\n"
      "    IntToStr(ord(p.PlotParams.DataRange)) + ' x ' + IntToStr(p.PlotParams.XAxis) +\n"
      "    ' y ' + IntToStr(p.PlotParams.YAxis) + ' caption ' + p.PlotParams.Caption);\n"
      "end;\n"
      "begin\n"
      "  CreatePlot(0, p);\n"
      "  p.ShowColIdx(1, 0, 0, 0, 0, 'Alcohol'); State;\n"
      "  p.ShowColIdx(0, 0, 0, 0, 0, 'none'); State;\n"
      "  p.ShowColIdx(1, 0, 0, 5, 0, 'flat');\n"
      "  p.ShowColIdx(1, 2, 0, 2, 0, 'flat');\n"
      "  p.ShowColIdx(1, 3, 0, 3, 5, 'narrow');\n"
      "  p.ShowRowIdx(5, 0, 0, 0, 0, 'Wine 5'); State;\n"
      "  p.ShowRowIdx(179, 0, 0, 0, 0, 'none');\n"
      "  p.ShowColCol(1, 7, 11, 0, 15, 4, 'Alcohol/Flavanoids'); State;\n"
      "  p.ShowColCol(1, 16, 0, 0, 0, 0, 'none');\n"
      "  p.ShowRowRow(2, 3, 0, 0, 0, 0, 'rows'); State;\n"
      "  p.ShowHistogram(hrColumn, 13, 0, 0, 0, 0, true, 'Proline'); State;\n"
      "  p.ShowHistogram(hrMarkedData, 1, 0, 0, 0, 0, false, 'marked');\n"
      "  p.ShowHistogram(hrAll, 0, 0, 0, 0, 0, false, 'all'); State;\n"
      "  if p.PlotParams.HistoNDistri then couts('  density');\n"
      "  p.ShowHistogram(hrRow, 3, 0, 0, 100, 50, true, 'row 3'); State;\n"
      "  if p.PlotParams.HistoNDistri then couts('  density');\n"
      "  p.ShowCumuFq(hrColumn, 2, 0, 0, 0, 0, 'Malic acid'); State;\n"
      "  p.ShowNProbPlot(hrColumn, 3, 0, 0, 0, 0, 'Ash'); State;\n"
      "  p.ShowParetoChart(hrRow, 1, 0, 0, 0, 0, 'refused');\n"
      "  p.ShowParetoChart(hrAll, 1, 0, 0, 0, 0, 'refused');\n"
      "  p.ShowParetoChart(hrColumn, 14, 0, 0, 0, 0, 'Cultivar'); State;\n"
      "  p.Refresh;\n"
      "end.");
  ExpectGolden(QStringLiteral("showmembers"));
  TFrmPlots *w = Plot(1);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->PlotParams().KindOfDisp, kdPareto);
  // The two refused Pareto calls come before the accepted one for column 14. Entries 1 and 3 are
  // the first and last column, 2 and 4 the first and last row, so this is column 14 over rows 1 to
  // 178.
  EXPECT_EQ(w->PlotParams().DispIx, (std::array<int, 5>{0, 14, 1, 14, 178}));
  Screenshot(*OuterFrame(w), "plot_pareto");
}

TEST_F(PlotBinding, AnExplicitRangeReachesTheChartAndFourZerosFitTheData) {
  RunOk(
      "var p: TFrmPlots;\n"
      "begin\n"
      "  CreatePlot(0, p);\n"
      "  p.ShowColCol(1, 7, 11, 0, 15, 4, 'Alcohol/Flavanoids');\n"
      "end.");
  TDEridi &chart = Plot(1)->Chart();
  // The call passed 11, 0, 15, 4, so x runs from 11 to 15 and y from 0 to 4.
  EXPECT_DOUBLE_EQ(chart.ScalePropsX(1)->RangeLow(), 11);
  EXPECT_DOUBLE_EQ(chart.ScalePropsX(1)->RangeHigh(), 15);
  EXPECT_DOUBLE_EQ(chart.ScalePropsY(1)->RangeHigh(), 4);
  EXPECT_FALSE(Plot(1)->PlotParams().AutoZoom);
  Screenshot(*OuterFrame(Plot(1)), "plot_colcol");
  // Naming slot 1 here keeps the histogram in the slot that Plot(1) reads below; four zeros as
  // range switch automatic zoom on.
  RunOk(
      "var p: TFrmPlots;\n"
      "begin\n"
      "  CreatePlot(1, p);\n"
      "  p.ShowHistogram(hrAll, 0, 0, 0, 0, 0, false, 'all');\n"
      "end.");
  EXPECT_TRUE(Plot(1)->PlotParams().AutoZoom);
  // With hrAll the block covers the whole table, columns 1 to 15 and rows 1 to 178.
  EXPECT_EQ(Plot(1)->PlotParams().DispIx, (std::array<int, 5>{0, 1, 1, 15, 178}));
}

TEST_F(PlotBinding, RefreshReportsAScaleThatCannotBeLogarithmic) {
  RunOk(
      "var p: TFrmPlots;\n"
      "begin\n"
      "  CreatePlot(0, p);\n"
      "  p.ShowColIdx(1, 0, -5, 200, 20, 'Alcohol');\n"
      "  p.PlotParams.LogScaleY := true;\n"
      "  p.Refresh;\n"
      "  if not p.PlotParams.LogScaleY then couts('linear y');\n"
      "  p.PlotParams.LogScaleX := true; p.PlotParams.LogScaleY := false;\n"
      "  p.Refresh;\n"
      "  p.ShowColIdx(1, 0, 0, 0, 0, 'Alcohol'); p.PlotParams.LogScaleY := true;\n"
      "  p.PlotParams.GridVisible := true;\n"
      "  p.Refresh;\n"
      "end.");
  // the x range of an index plot begins at 0
  EXPECT_EQ(Out().mid(2, 3),
            QStringList({"FrmPlots.Refresh(): -2", "linear y", "FrmPlots.Refresh(): -1"}));
  EXPECT_EQ(Out().last(), "FrmPlots.Refresh(): 0");
  EXPECT_TRUE(Plot(1)->Chart().ScalePropsY(1)->Logarithmic());
  EXPECT_EQ(Plot(1)->Chart().GridStyle(), gsDotLines);
}

// One property write: Prop and Value are pasted into the script as text, which is how a negative
// value such as -1 gets through, and Read is compared as text too.
struct TClampCase {
  const char *Prop;
  const char *Value;
  const char *Read;  // the value read back
};

class PlotParamsClamps : public WindowScriptWorld,
                         public testing::WithParamInterface<TClampCase> {};

TEST_P(PlotParamsClamps, WrittenValuesOutOfRangeAreIgnored) {
  const TClampCase &k = GetParam();
  // The properties start from known valid values so that an ignored write can be told from a
  // clamped one: 201 bins must read back as 20, not 200. Both places marked %1 receive the
  // property name.
  RunOk(QStringLiteral("var pp: TPlotParams;\n"
                       "begin\n"
                       "  pp := TPlotParams.Create;\n"
                       "  pp.HistoNumBins := 20; pp.HistoAngle := 30; pp.HistoDepth := 10;\n"
                       "  pp.Symbol := 3;\n"
                       "  pp.%1 := %2;\n"
                       "  couts(IntToStr(pp.%1));\n"
                       "  pp.Free;\n"
                       "end.")
            .arg(QLatin1String(k.Prop), QLatin1String(k.Value)));
  // The whole output is compared, so creating and freeing the script's own object must add no
  // trace line.
  EXPECT_EQ(Out(), QStringList({QLatin1String(k.Read)}));
}

// Limits are tried at the edge: 2 and 200 bins are taken, 1 and 201 ignored; angle 180 and symbol
// 51 are taken, 181 and 52 ignored.
INSTANTIATE_TEST_SUITE_P(
    , PlotParamsClamps,
    testing::Values(TClampCase{"HistoNumBins", "1", "20"}, TClampCase{"HistoNumBins", "201", "20"},
                    TClampCase{"HistoNumBins", "200", "200"}, TClampCase{"HistoNumBins", "2", "2"},
                    TClampCase{"HistoAngle", "181", "30"}, TClampCase{"HistoAngle", "180", "180"},
                    TClampCase{"HistoDepth", "101", "10"}, TClampCase{"HistoDepth", "-1", "10"},
                    TClampCase{"Symbol", "52", "3"}, TClampCase{"Symbol", "51", "51"}));

TEST_F(PlotBinding, TheAxesAndTheAttributeBitsOfPlotParams) {
  // Unlike the histogram settings, an axis index that is too large is cut to the table: 1000
  // becomes 15 for a column and 178 for a row. Which limit applies depends on KindOfDisp and
  // DataRange, so these are set before the axis. An axis the display does not use reads 0, as x
  // does in a column-index plot even after 5 is written. Class colours and DataAttrib can be set
  // independently: writing one keeps the other.
  RunOk(
      "var pp: TPlotParams;\n"
      "begin\n"
      "  pp := TPlotParams.Create;\n"
      "  pp.UseClassColors := true; pp.DataAttrib := daClassNumbers;\n"
      "  if pp.UseClassColors then couts('class colours kept');\n"
      "  pp.UseClassColors := false;\n"
      "  couts(IntToStr(ord(pp.DataAttrib)));\n"
      "  pp.KindOfDisp := kdColIdx; pp.XAxis := 5; couts(IntToStr(pp.XAxis));\n"
      "  pp.YAxis := 1000; couts(IntToStr(pp.YAxis));\n"
      "  pp.KindOfDisp := kdColCol; pp.YAxis := 1000; couts(IntToStr(pp.YAxis));\n"
      "  pp.XAxis := 7; couts(IntToStr(pp.XAxis));\n"
      "  pp.KindOfDisp := kdRowRow; pp.XAxis := 1000; couts(IntToStr(pp.XAxis));\n"
      "  pp.KindOfDisp := kdHisto; pp.DataRange := hrAll; pp.XAxis := 1000;\n"
      "  couts(IntToStr(pp.XAxis)); couts(IntToStr(pp.YAxis));\n"
      "  pp.HistoBinMode := true; if pp.HistoBinMode then couts('bin mode');\n"
      "  pp.Free;\n"
      "end.");
  EXPECT_EQ(Out(), QStringList({"class colours kept", "4", "0", "15", "15", "7", "178", "15", "0",
                                "bin mode"}));
}

TEST_F(PlotBinding, ParametersGoBetweenAScriptAndAWindow) {
  // The script frees pp before the window's values are read, so the window must hold its own copy
  // of what SetPlotParams received. Freeing the window's parameters through p.PlotParams only
  // writes a warning, and they are still there for the checks below.
  RunOk(
      "var p: TFrmPlots; pp: TPlotParams;\n"
      "begin\n"
      "  CreatePlot(0, p);\n"
      "  pp := TPlotParams.Create;\n"
      "  p.GetPlotParams(pp);\n"
      "  pp.KindOfDisp := kdColCol; pp.XAxis := 1; pp.YAxis := 7; pp.ColorData := clRed;\n"
      "  pp.Caption := 'from the script';\n"
      "  couts(IntToStr(p.SetPlotParams(pp)));\n"
      "  pp.Free;\n"
      "  couts(IntToStr(ord(p.PlotParams.KindOfDisp)));\n"
      "  p.PlotParams.Free;\n"
      "end.");
  EXPECT_EQ(Out().mid(1, 2), QStringList({"0", "2"}));
  EXPECT_TRUE(Out().last().startsWith("TPlotParams.Free: ***** WARNING"))
      << Out().last().toStdString();
  const TPlotParams &p = Plot(1)->PlotParams();
  EXPECT_EQ(p.DispIx[2], 7);
  // The colour has red in its lowest byte, so clRed is 0x0000FF.
  EXPECT_EQ(p.Colors[1], 0x0000FFu);
  EXPECT_EQ(p.Caption, "from the script");
  // the window set itself up for the kind of display it was given
  EXPECT_TRUE(Plot(1)->windowTitle().contains("Col/Col")) << Plot(1)->windowTitle().toStdString();
  // Here pp is declared but never created, so GetPlotParams must end the run with a script error.
  EXPECT_EQ(Run("var p: TFrmPlots; pp: TPlotParams;\n"
                "begin CreatePlot(0, p); p.GetPlotParams(pp); end."),
            -1);
  EXPECT_TRUE(Output.Text().contains("Invalid object reference")) << Output.Text().toStdString();
}

TEST_F(PlotBinding, TheFrameProperties) {
  // SetRange comes after AutoZoom on purpose of order: the explicit range switches automatic zoom
  // off again, which the checks below rely on. The window is detached before it is maximized, so
  // it is a top-level window itself that reports the maximized state.
  RunOk(
      "var p: TFrmPlots;\n"
      "begin\n"
      "  CreatePlot(0, p);\n"
      "  p.Left := 15; p.Top := 25; p.Width := 420; p.Height := 330;\n"
      "  if p.AttachedForm then couts('attached');\n"
      "  p.AttachedForm := false;\n"
      "  if not p.AttachedForm then couts('free');\n"
      "  p.PlotParams.SnapToData := true;\n"
      "  p.AutoZoom;\n"
      "  p.SetRange(-1, -2, 50, 60);\n"
      "  p.WindowState := wsMaximized;\n"
      "end.");
  EXPECT_EQ(Out().mid(1), QStringList({"attached", "free", "FrmPlots.Refresh(): 0"}));
  TFrmPlots *w = Plot(1);
  EXPECT_TRUE(w->isWindow());
  EXPECT_TRUE(w->isMaximized());
  // Writing SnapToData through the parameters must also press the matching button of the window.
  EXPECT_TRUE(w->findChild<QToolButton *>("SButSnapObj")->isChecked());
  EXPECT_FALSE(w->PlotParams().AutoZoom);
  EXPECT_DOUBLE_EQ(w->Chart().ScalePropsX(1)->RangeLow(), -1);
  EXPECT_DOUBLE_EQ(w->Chart().ScalePropsY(1)->RangeHigh(), 60);
}

}  // namespace
