// The script class TChartBook, the mains of the chart-component classes and their rows in the
// script API: the classes, ChartBook and Chart1 .. Chart8.
#include "charts/deridi.h"
#include "controls/reportlistview.h"
#include "scripting/bindings/bindinghelpers.h"
#include "scripting/chartbook/chartbindings.h"
#include "scripting/chartbook/frmchart.h"
#include "scripting/library/scriptapi.h"

namespace {

// Gives scripts the chartbook by pairing each Pascal declaration with a lambda that reads the
// arguments by position and calls the TChartBook in the call's Self. The rows form one table,
// which joins the other chart classes in DiagramClasses. RegisterScriptingWindows hands the
// compile-time and run-time registration of these tables to the script API as one provider,
// together with the chart variables. Those variables are callbacks that ask for the program's
// chartbook form, so they give null while there is none.
TChartBook &B(const TPsCall &c) {
  return ProgramSelf<TChartBook>(c);
}

std::vector<TBindingRow> Methods() {
  return {
      {"procedure Reset;", [](TPsCall &c) { B(c).Reset(); }, bkDirect},
      {"procedure Resize (wid, hgt: integer);",
       [](TPsCall &c) { B(c).Resize(ArgI(c, 0), ArgI(c, 1)); }, bkDirect},
      {"function Configure (Idx: integer; CVis, TVis, MVis: boolean; TabMemWidth, TableHeight: "
       "integer): integer;",
       [](TPsCall &c) {
         c.SetInt(
             B(c).Configure(ArgI(c, 0), c.Bool(1), c.Bool(2), c.Bool(3), ArgI(c, 4), ArgI(c, 5)));
       },
       bkDirect},
  };
}

// The second word of a type text is the index type: the index arrives as argument 0 and a written
// value as argument 1.
std::vector<TPropertyRow> Properties() {
  return {
      {"Charts", "TDEridi integer", [](TPsCall &c) { c.SetObject(B(c).GetChart(ArgI(c, 0))); },
       [](TPsCall &c) { B(c).SetChart(ArgI(c, 0), static_cast<TDEridi *>(c.Object(1))); }},
      {"Memos", "TMemo integer", [](TPsCall &c) { c.SetObject(B(c).GetMemo(ArgI(c, 0))); },
       [](TPsCall &c) { B(c).SetMemo(ArgI(c, 0), static_cast<TScriptMemo *>(c.Object(1))); }},
      {"TabCaption", "string integer", [](TPsCall &c) { c.SetStr(B(c).GetTabCaption(ArgI(c, 0))); },
       [](TPsCall &c) { B(c).SetTabCaption(ArgI(c, 0), c.Str(1)); }},
      {"Tables", "TReportListView integer",
       [](TPsCall &c) { c.SetObject(B(c).GetTable(ArgI(c, 0))); },
       [](TPsCall &c) { B(c).SetTable(ArgI(c, 0), static_cast<TReportListView *>(c.Object(1))); }},
  };
}

}  // namespace

const TClassBinding &TChartBookBinding() {
  static const TClassBinding b{QStringLiteral("TChartBook"), Methods(), Properties()};
  return b;
}

// TDEridi names the scale, label and cross-hair classes in its properties, and TChartBook names
// TDEridi and TReportListView, so the named classes stand before their users.
std::vector<const TClassBinding *> DiagramClasses() {
  return {&TScalePropsHorizBinding(), &TScalePropsVertBinding(), &TTextLabelBinding(),
          &TCrossHairBinding(),       &TDEridiBinding(),         &TReportListViewBinding(),
          &TChartBookBinding()};
}

void SIRegister_diagrams(TPSPascalCompiler &c) {
  for (const TClassBinding *b : DiagramClasses()) SIRegisterClass(c, *b);
}

// Covers the same seven classes as DiagramClasses in an order of its own, so a new class has to be
// entered in both lists.
void RIRegister_diagrams(TPSRuntimeClassImporter &x) {
  for (const TClassBinding *b : {&TDEridiBinding(), &TReportListViewBinding(),
                                 &TScalePropsHorizBinding(), &TScalePropsVertBinding(),
                                 &TTextLabelBinding(), &TCrossHairBinding(), &TChartBookBinding()})
    RIRegisterClass(x, *b);
}

void RegisterScriptingWindows() {
  static bool added = false;
  if (added) return;
  // Set before the work starts, so a second call returns at once and adds no second provider.
  added = true;
  RegisterChartbookWindow();
  TScriptApiProvider p;
  p.Name = QStringLiteral("chart classes");
  p.Stage = isCharts;
  p.CompileTimeClasses = SIRegister_diagrams;
  p.ClassDeclarations = [] { return ClassDeclarations(DiagramClasses()); };
  p.RuntimeClasses = [](TPSExec &, TPSRuntimeClassImporter &x) { RIRegister_diagrams(x); };
  p.Variables.push_back({QStringLiteral("ChartBook"), QStringLiteral("TChartBook"), false, [] {
                           TFrmChart *f = ProgramChartbook();
                           return f ? static_cast<void *>(&f->ChartBook()) : nullptr;
                         }});
  // Pages count from 1: i = 3 makes the variable Chart3, and its callback keeps its own copy of i
  // for GetChart(3).
  for (int i = 1; i <= ChartBookPages; ++i) {
    p.Variables.push_back(
        {QStringLiteral("Chart%1").arg(i), QStringLiteral("TDEridi"), false, [i]() -> void * {
           TFrmChart *f = ProgramChartbook();
           return f ? f->ChartBook().GetChart(i) : nullptr;
         }});
  }
  AddScriptApiProvider(std::move(p));
  AddDialogFunctions();
  AddScriptDialog();
}
