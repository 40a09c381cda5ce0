// The debugger's watch texts of plot windows and plot parameters in a paused run.
#include "windowscriptworld.h"

#include "platform/pascal/psdebugger.h"
#include "scripting/editor/watcheval.h"
#include "shell/broadcast.h"
#include "shell/frmwindowframe.h"

namespace {

// Evaluates watch expressions on plot windows and parameter objects while a script stands at a
// breakpoint. Watch sets the breakpoint, runs the script and returns one text per expression, in
// order; the tests compare these by index. An object that is still alive shows its values, and a
// variable whose window has been closed shows an error text instead of failing the run.
class PlotWatch : public WindowScriptWorld {
 protected:
  // The texts of Exprs when the run reaches line Row.
  QStringList Watch(const QString &Source, int Row, const QStringList &Exprs) {
    QStringList texts;
    TPSScriptDebugger &d = Runner->DebugEngine();
    d.ClearBreakPoints();
    d.SetBreakPoint(QStringLiteral("test.iscr"), Row);
    // Runs while the script is paused. The empty check keeps the texts of the first stop if the
    // row is reached again, and Resume is called at each stop because the run would otherwise stay
    // paused.
    d.OnIdle = [&](TPSScriptDebugger &e) {
      if (e.Row() == Row && texts.isEmpty())
        for (const QString &x : Exprs) texts << WatchValueText(e, x);
      e.Resume();
    };
    // The file name must equal the one given to SetBreakPoint, or the stop would belong to another
    // source.
    EXPECT_EQ(
        Runner->CompileAndDebugScript(QStringLiteral("test.iscr"), Source.split(u'\n'), false), 0)
        << Output.Text().toStdString();
    // The handler refers to locals of this method, so it must be removed before they go out of
    // scope.
    d.OnIdle = nullptr;
    return texts;
  }
};

// Row 1 is "program w;", which makes row 11 "pp.Free": the stop comes before that line runs, so pp
// still exists when it is read.
const char *Script = R"(program w;
var p: TFrmPlots; pp: TPlotParams; n: integer;
begin
  CreatePlot(0, p);
  p.ShowColCol(1, 7, 0, 0, 0, 0, 'Alcohol');
  p.Left := 30; p.Top := 40; p.Width := 700; p.Height := 500;
  pp := TPlotParams.Create;
  pp.HistoNumBins := 12; pp.HistoDepth := 20; pp.ColorData := clRed; pp.DataAttrib := daSymbols;
  pp.KindOfDisp := kdRowRow; pp.Caption := 'mine';
  n := 1;
  pp.Free;
end.)";

struct TPlotWatchCase {
  const char *Expr;
  const char *Text;
};

TEST_F(PlotWatch, WindowAndParameterProperties) {
  // The window and pp hold different kinds and captions, so a mix-up of the two objects would
  // show. An object-valued property such as p.plotparams has no text of its own.
  const std::vector<TPlotWatchCase> cases = {
      {"p", "class TFRMPLOTS"},
      {"p.attachedform", "TRUE"},
      {"p.left", "30"},
      {"p.width", "700"},
      {"p.height", "500"},
      {"p.windowstate", "'wsNormal'"},
      {"p.plotparams.kindofdisp", "'kdColCol'"},
      {"p.plotparams.datarange", "'hrColumn'"},
      {"p.plotparams.caption", "'Alcohol'"},
      {"p.plotparams.xaxis", "1"},
      {"p.plotparams.yaxis", "7"},
      {"p.plotparams", "(syntax error)"},
      {"p.foo", "(unknown property)"},
      {"pp.histonumbins", "12"},
      {"pp.histodepth", "20.0000"},
      {"pp.colordata", "$000000FF (clRed)"},
      {"pp.dataattrib", "'daSymbols'"},
      {"pp.kindofdisp", "'kdRowRow'"},
      {"pp.yaxis", "0"},
      {"pp.caption", "'mine'"},
      {"pp.useclasscolors", "FALSE"},
      {"pp.nothing", "(unknown property)"},
  };
  QStringList exprs;
  for (const TPlotWatchCase &k : cases) exprs << QLatin1String(k.Expr);
  const QStringList texts = Watch(QLatin1String(Script), 11, exprs);
  // If the row was never reached the list is empty, and stopping here avoids indexing into it.
  ASSERT_EQ(texts.size(), int(cases.size()));
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(texts[int(i)], QLatin1String(cases[i].Text)) << cases[i].Expr;
}

TEST_F(PlotWatch, AClosedWindowShowsNoProperties) {
  // TestHook in row 4 frees the window before the stop at row 5, while the script variable p still
  // refers to it.
  Hook = [] { CloseAndFree(ChartWindow(1)); };
  const QStringList texts =
      Watch(QStringLiteral("program w;\n"
                           "var p: TFrmPlots; n: integer;\n"
                           "begin\n"
                           "  CreatePlot(1, p); TestHook;\n"
                           "  n := 1;\n"
                           "end."),
            5, {QStringLiteral("p.left"), QStringLiteral("p.plotparams.caption")});
  EXPECT_EQ(texts, QStringList({"(invalid value)", "(invalid value)"}));
}

}  // namespace
