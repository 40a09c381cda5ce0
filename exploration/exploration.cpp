// Registration of the exploration windows.
#include "exploration/exploration.h"

#include "exploration/frmanova1f.h"
#include "exploration/frmcfmetrics.h"
#include "exploration/frmcontingency.h"
#include "exploration/frmcontourplot.h"
#include "exploration/frmdistcalc.h"
#include "exploration/frmhca.h"
#include "exploration/frmmulticollin.h"
#include "exploration/frmplots.h"
#include "exploration/frmscatterplots.h"
#include "exploration/frmselmarks.h"
#include "exploration/frmsetupplot.h"
#include "exploration/frmstattests.h"
#include "exploration/frmstatwindow.h"
#include "exploration/frmsurf3d.h"
#include "exploration/frmunivarstat.h"
#include "exploration/frmunivreg.h"
#include "exploration/frmvcorrstruct.h"
#include "shell/chartblocks.h"
#include "shell/launchers.h"
#include "shell/windowregistry.h"

// Hands the shell what it needs to build the exploration windows by class name, and the two
// routines that carry a plot window to and from a chart block. An entry holds a function that
// builds the window, a flag and an optional hook that receives the form. The lambdas capture
// nothing, so they can be called at any later time. Hooks and chart routines get a plain QObject
// and cast it to their own class first; a form of another class is left alone.
void RegisterExplorationWindows() {
  RegisterWindowClass(PlotWindowClass, {[]() -> QObject * { return new TFrmPlots; }, false, {}});
  RegisterWindowClass(QLatin1String(StatTestsWindowClass),
                      {[]() -> QObject * { return NewStatTestsWindow(); }, false, {}});
  // The launcher sets the two columns before its hook: the first fit follows.
  RegisterWindowClass(QLatin1String(UnivRegWindowClass),
                      {[]() -> QObject * { return new TFrmUnivReg; }, false,
                       [](QObject *Form, bool Created) {
                         // Created limits this to a new window; otherwise the form keeps the
                         // columns and the fit it has.
                         if (auto *w = qobject_cast<TFrmUnivReg *>(Form); w && Created)
                           w->OpenWithColumns();
                       }});
  // NewStatWindow is named here without being called: its instance for the window class serves as
  // the building function. The statistics windows below follow the same pattern.
  RegisterWindowClass(QLatin1String(Anova1FClass), {NewStatWindow<TFrmAnova1F>, false, {}});
  RegisterWindowClass(QLatin1String(ContingencyClass), {NewStatWindow<TFrmContingency>, false, {}});
  RegisterWindowClass(QLatin1String(CfMetricsClass), {NewStatWindow<TFrmCfMetrics>, false, {}});
  RegisterWindowClass(QLatin1String(DistCalcClass), {NewStatWindow<TFrmDistCalc>, false, {}});
  RegisterWindowClass(QLatin1String(MultiCollinClass), {NewStatWindow<TFrmMultiCollin>, false, {}});
  // The three univariate commands open the window on their page (the launcher's mode).
  RegisterWindowClass(QLatin1String(UniVarStatWindowClass),
                      {NewStatWindow<TFrmUniVarStat>, false, [](QObject *Form, bool) {
                         // The second argument is ignored, so the page is chosen for a window that
                         // was already open as well. LaunchMode is read as a dynamic property, and
                         // a form without it yields 0.
                         if (auto *w = qobject_cast<TFrmUniVarStat *>(Form))
                           w->OpenOnPage(Form->property("LaunchMode").toInt());
                       }});
  RegisterWindowClass(QLatin1String(HCAWindowClass), {NewStatWindow<TFrmHCA>, false, {}});
  RegisterWindowClass(QLatin1String(VCorrStructWindowClass),
                      {NewStatWindow<TFrmVCorrStruct>, false, {}});
  RegisterWindowClass(QLatin1String(Surf3DWindowClass),
                      {[]() -> QObject * { return new TFrmSurf3D; }, false, {}});
  RegisterWindowClass(QLatin1String(ContourPlotWindowClass),
                      {[]() -> QObject * { return new TFrmContourPlot; }, false, {}});
  // Every launch re-inks the marked rows and sets the scroll range of the assigned variables.
  RegisterWindowClass(QLatin1String(ScatterPlotsWindowClass),
                      {[]() -> QObject * { return new TFrmScatterPlots; }, false,
                       [](QObject *Form, bool) {
                         if (auto *w = qobject_cast<TFrmScatterPlots *>(Form)) w->Launched();
                       }});
  // The one entry with the flag set: this dialog is built at start.
  RegisterWindowClass(QStringLiteral("TFrmSetupPlot"),
                      {[]() -> QObject * { return new TFrmSetupPlot; }, true, {}});
  // Built per use by its callers (the class-symbol dialog of data editing among them).
  RegisterWindowClass(QStringLiteral("TFrmSelMarks"),
                      {[]() -> QObject * { return new TFrmSelMarks; }, false, {}});
  // The order of the two functions matters: the first puts a stored block into a form, the second
  // reads the block back out of one.
  SetChartBlockCodec({[](QObject *Form, const TIdtChartBlock &Block) {
                        if (auto *plot = qobject_cast<TFrmPlots *>(Form))
                          plot->RestoreFromBlock(Block);
                      },
                      [](QObject *Form) {
                        const auto *plot = qobject_cast<const TFrmPlots *>(Form);
                        // A form that is no plot window yields a default block instead of a null
                        // access.
                        return plot ? plot->ChartBlock() : TIdtChartBlock{};
                      }});
}
