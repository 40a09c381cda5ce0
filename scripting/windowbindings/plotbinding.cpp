// The script class TFrmPlots: a plot window that CreatePlot opened, driven as a user would (the
// kind of display, the data area, the range) and redrawn on request.
#include "charts/deridi.h"
#include "charts/scaleprops.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "exploration/frmplots.h"
#include "exploration/plotinteraction.h"
#include "scripting/bindings/bindinghelpers.h"
#include "scripting/library/scriptstate.h"
#include "scripting/windowbindings/hostwindowparts.h"
#include "scripting/windowbindings/plotbindings.h"
#include "shell/broadcast.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/windowregistry.h"

#include <QToolButton>

namespace {

using C = TPsCall;

// Lets a script choose what a plot window shows, set its range and parameters, and redraw it. The
// show members share one path: ShowRow reads the arguments into a TShowRequest, CheckShow tests
// it, SetShowParams writes it to the window's TPlotParams, and CalcKindData prepares the data
// before the chart is drawn. A refused request returns its code before the parameters or the chart
// are touched. Refresh works from whatever the parameters hold when it is called, whereas
// assigning a whole parameter record ends in a broadcast to the forms.
TFrmPlots &W(const C &c) {
  return ScriptWindow<TFrmPlots>(c);
}

QToolButton *Button(TFrmPlots &w, const char *Name) {
  return w.findChild<QToolButton *>(QLatin1String(Name));
}

bool AnyMarked() {
  return AnyCellMarked(CurrentDataTable());
}

// The histogram, cumulative or Pareto data of the window's kind over its data area.
void CalcKindData(TFrmPlots &w) {
  // For these kinds DispIx holds, from slot 1 on, first column, first row, last column and last
  // row; slot 0 is not used here. Kind, range and DispIx must be set before this call. Other
  // kinds, kdNProbPlt among them, compute nothing here.
  const TPlotParams &p = w.PlotParams();
  const bool marked = p.DataRange == hrMarkedData;
  const auto &d = p.DispIx;
  if (p.KindOfDisp == kdHisto) w.CalcHistogram(d[1], d[2], d[3], d[4], marked);
  if (p.KindOfDisp == kdCumuFq) w.CalcCumuFq(d[1], d[2], d[3], d[4], marked);
  if (p.KindOfDisp == kdPareto) w.CalcParetoHisto(d[1], d[2], d[3], d[4], marked);
}

void UpdateButtons(TFrmPlots &w) {
  w.SetBlurButState();
  if (QToolButton *b = Button(w, "SButUnMarkData")) b->setEnabled(AnyMarked());
  w.SetAllowedButtonStates();
}

void ShowSnapping(TFrmPlots &w) {
  // setChecked does not emit clicked, so a click handler of the button does not run when it is
  // only brought in line with the parameter.
  if (QToolButton *b = Button(w, "SButSnapObj")) b->setChecked(w.PlotParams().FSnapObj);
}

// Every window sets itself up for its parameters and redraws; the data grid paints once.
void RefreshBroadcast() {
  TNTabEd *grid = FrmDataEdit ? FrmDataEdit->DContainer : nullptr;
  if (grid) grid->SetSuppressPaint(false);
  BroadcastToForms(GlobalForm(QStringLiteral("TFrmScriptEdit")), 0xFFFF, 0);
  if (grid) grid->SetSuppressPaint(true);
}

int Refresh(TFrmPlots &w) {
  TPlotParams &p = w.PlotParams();
  CalcKindData(w);
  TDEridi &chart = w.Chart();
  chart.SetGridStyle(p.GridVisible ? gsDotLines : gsNone);
  int result = 0;
  TScaleProps *x = chart.ScalePropsX(1);
  // Both requests are saved before either field is overwritten: a scale may not take the
  // logarithmic setting, and the parameters are then set to what it really uses.
  const bool askedX = p.LogScaleX, askedY = p.LogScaleY;
  x->SetLogarithmic(askedX);
  p.LogScaleX = x->Logarithmic();
  TScaleProps *y = chart.ScalePropsY(1);
  y->SetLogarithmic(askedY);
  p.LogScaleY = y->Logarithmic();
  // The codes add up, so a script can tell the axes apart: -1 for x alone, -2 for y alone, -3 for
  // both.
  if (p.LogScaleX != askedX) result -= 1;
  if (p.LogScaleY != askedY) result -= 2;
  w.DisplayOneWindow(p.AutoZoom);
  UpdateButtons(w);
  ShowSnapping(w);
  return result;
}

// What a show member checks, sets and draws.
struct TShowRequest {
  TKindOfDisp Kind;
  TDataRange Range;
  int A = 0, B = 0;  // the columns or rows of the call (B only for the x-y kinds)
  double Box[4]{};   // llx, lly, urx, ury
  QString Caption{};
  bool NDistri = false;
};

// Decides in SetShowParams whether logarithmic axes are switched off and whether automatic zoom is
// possible.
bool IsDistribution(TKindOfDisp k) {
  return k == kdHisto || k == kdCumuFq || k == kdNProbPlt || k == kdPareto;
}

// Answers 0 or one negative code. A later test overwrites an earlier one: column 99 of a 10-column
// table with the box 1,0,1,5 gives -3, not -1, and a Pareto chart over a row or over all data ends
// in -5 whatever else is wrong.
int CheckShow(const TShowRequest &r) {
  const int cols = CurrentDataTable().NrOfColumns(), rows = CurrentDataTable().NrOfRows();
  const auto inCols = [cols](int v) { return v >= 1 && v <= cols; };
  const auto inRows = [rows](int v) { return v >= 1 && v <= rows; };
  int result = 0;
  switch (r.Kind) {
    case kdColIdx:
      result = inCols(r.A) ? 0 : -1;
      break;
    case kdRowIdx:
      result = inRows(r.A) ? 0 : -1;
      break;
    case kdColCol:
      result = inCols(r.A) && inCols(r.B) ? 0 : -1;
      break;
    case kdRowRow:
      result = inRows(r.A) && inRows(r.B) ? 0 : -1;
      break;
    default:
      if (r.Range == hrColumn && !inCols(r.A)) result = -1;
      if (r.Range == hrRow && !inRows(r.A)) result = -1;
      if (r.Range == hrMarkedData && !AnyMarked()) result = -2;
  }
  // Four zeros mean that no range was given. One value other than zero makes the box count, so
  // 0,0,10,0 is tested and gives -4 for its equal y limits.
  const bool explicitRange = r.Box[0] != 0 || r.Box[1] != 0 || r.Box[2] != 0 || r.Box[3] != 0;
  if (explicitRange) {
    if (r.Box[0] == r.Box[2]) result = -3;
    if (r.Box[1] == r.Box[3]) result = -4;
  }
  if (r.Kind == kdPareto && (r.Range == hrRow || r.Range == hrAll)) result = -5;
  return result;
}

void SetShowParams(TPlotParams &p, const TShowRequest &r, bool explicitRange) {
  const int cols = CurrentDataTable().NrOfColumns(), rows = CurrentDataTable().NrOfRows();
  p.Caption = r.Caption;
  p.KindOfDisp = r.Kind;
  p.DataRange = r.Range;
  // True only for histogram, cumulative and normal probability plots called without a box; a
  // Pareto chart and the x-y kinds get false.
  p.AutoZoom = r.Kind != kdPareto && IsDistribution(r.Kind) && !explicitRange;
  // Settings left from an earlier display are cleared for distributions; the other kinds keep the
  // logarithmic axes they find.
  if (IsDistribution(r.Kind)) p.LogScaleX = p.LogScaleY = false;
  if (r.Kind == kdHisto) p.HistoShowD = r.NDistri;
  auto &d = p.DispIx;
  switch (r.Kind) {
    case kdColIdx:
      d = {0, r.A, 1, r.A, rows};
      return;
    case kdRowIdx:
      d = {0, r.A, 1, r.A, cols};
      return;
    // Here slots 1 and 2 hold the two positions instead of a corner: columns 2 and 5 in a table of
    // 20 rows give {0,2,5,1,20}.
    case kdColCol:
    case kdRowRow:
      d = {0, r.A, r.B, 1, rows};
      return;
    default:
      break;
  }
  // Row 4 in a table of 10 columns gives {0,1,4,10,4}. Marked data matches none of these lines, so
  // DispIx stays as it was.
  if (r.Range == hrColumn) d = {0, r.A, 1, r.A, rows};
  if (r.Range == hrRow) d = {0, 1, r.A, cols, r.A};
  if (r.Range == hrAll) d = {0, 1, 1, cols, rows};
}

int Show(TFrmPlots &w, const TShowRequest &r) {
  const int result = CheckShow(r);
  if (result != 0) return result;
  const bool explicitRange = r.Box[0] != 0 || r.Box[1] != 0 || r.Box[2] != 0 || r.Box[3] != 0;
  SetShowParams(w.PlotParams(), r, explicitRange);
  CalcKindData(w);
  if (explicitRange) {
    // SetShowParams has set AutoZoom to false for an explicit box, so the drawing call below is
    // not asked to zoom automatically over this range.
    w.Chart().SetRange(1, r.Box[0], r.Box[1], r.Box[2], r.Box[3]);
    w.DisplayOneWindow(w.PlotParams().AutoZoom);
  } else {
    w.ZoomTo11();
  }
  UpdateButtons(w);
  return 0;
}

// A show member: its kind, where its range argument and its positions stand, its trace line.
TBindingRow ShowRow(const char *Decl, const char *Trace, TKindOfDisp Kind, bool RangeArg,
                    int Positions) {
  return {QString::fromLatin1(Decl),
          [Kind, RangeArg, Positions](C &c) {
            TShowRequest r{Kind, Kind == kdRowIdx || Kind == kdRowRow ? hrRow : hrColumn};
            // i follows the order of the script declaration, so Decl, RangeArg and Positions must
            // agree. ShowHistogram reads the range at 0, its position at 1, the box at 2 to 5,
            // ShowNDistri at 6 and the caption at 7; ShowColCol has its columns at 0 and 1 and the
            // caption at 6.
            int i = 0;
            if (RangeArg) r.Range = TDataRange(c.Int(i++));
            r.A = ArgI(c, i++);
            if (Positions == 2) r.B = ArgI(c, i++);
            for (double &b : r.Box) b = c.Real(i++);
            if (Kind == kdHisto) r.NDistri = c.Bool(i++);
            r.Caption = c.Str(i);
            c.SetInt(Show(W(c), r));
          },
          bkTraced, dfNone, QString::fromLatin1(Trace)};
}

std::vector<TBindingRow> Methods() {
  return {
      {"procedure AutoZoom;",
       [](C &c) {
         TFrmPlots &w = W(c);
         w.PlotParams().AutoZoom = true;
         w.ZoomTo11();
         ShowSnapping(w);
         const int r = Refresh(w);
         // A procedure returns nothing to the script, so the code from Refresh appears only in
         // this line, which has the same form as the trace of the Refresh member.
         if (FuncMonOn) ScriptOut(QStringLiteral("FrmPlots.Refresh(): %1").arg(r));
       },
       bkDirect},
      {"function GetPlotParams (var PlotPars: TPlotParams): integer;",
       [](C &c) {
         // Copies from the window into the script's record; SetPlotParams copies the other way.
         PlotParamsOf(c.Arg(0).P).Assign(W(c).PlotParams());
         c.SetInt(0);
       },
       bkDirect},
      {"function SetPlotParams (PlotPars: TPlotParams): integer;",
       [](C &c) {
         W(c).PlotParams().Assign(PlotParamsOf(c.Arg(0).P));
         RefreshBroadcast();
         c.SetInt(0);
       },
       bkDirect},
      {"procedure SetRange (llx, lly, urx, ury: double);",
       [](C &c) {
         TFrmPlots &w = W(c);
         // Left on, the flag would make a later Refresh ask for automatic zoom again instead of
         // keeping this range.
         w.PlotParams().AutoZoom = false;
         w.Chart().SetRange(1, c.Real(0), c.Real(1), c.Real(2), c.Real(3));
       },
       bkDirect},
      {"function Refresh: integer;", [](C &c) { c.SetInt(Refresh(W(c))); }, bkTraced, dfNone,
       QStringLiteral("FrmPlots.Refresh(): {R}")},
      ShowRow("function ShowColCol (ColX, ColY: integer; llx, lly, urx, ury: double; Caption: "
              "string): integer;",
              "FrmPlots.ShowColCol ({ColX,ColY},{llx,lly,urx,ury:r4},\"{Caption}\"): {R}", kdColCol,
              false, 2),
      ShowRow("function ShowColIdx (Col: integer; llx, lly, urx, ury: double; Caption: string): "
              "integer;",
              "FrmPlots.ShowColIdx ({Col},{llx,lly,urx,ury:r4},\"{Caption}\"): {R}", kdColIdx,
              false, 1),
      ShowRow("function ShowCumuFq (DataRange: TDataRange; ColRow: integer; llx, lly, urx, ury: "
              "double; Caption: string): integer;",
              "FrmPlots.ShowCumuFq ({DataRange:ord},{ColRow},{llx,lly,urx,ury:r4},\"{Caption}\"): "
              "{R}",
              kdCumuFq, true, 1),
      ShowRow("function ShowHistogram (DataRange: TDataRange; ColRow: integer; llx, lly, urx, "
              "ury: double; ShowNDistri: boolean; Caption: string): integer;",
              "FrmPlots.ShowHistogram ({DataRange:ord},{ColRow},{llx,lly,urx,ury:r4},"
              "{ShowNDistri:b},\"{Caption}\"): {R}",
              kdHisto, true, 1),
      ShowRow("function ShowNProbPlot (DataRange: TDataRange; ColRow: integer; llx, lly, urx, "
              "ury: double; Caption: string): integer;",
              "FrmPlots.ShowNProbPlot ({DataRange:ord},{ColRow},{llx,lly,urx,ury:r4},"
              "\"{Caption}\"): {R}",
              kdNProbPlt, true, 1),
      ShowRow(
          "function ShowParetoChart (DataRange: TDataRange; Col: integer; llx, lly, urx, ury: "
          "double; Caption: string): integer;",
          "FrmPlots.ShowParetoChart ({DataRange:ord},{Col},{llx,lly,urx,ury:r4},\"{Caption}\"): "
          "{R}",
          kdPareto, true, 1),
      ShowRow("function ShowRowIdx (Row: integer; llx, lly, urx, ury: double; Caption: string): "
              "integer;",
              "FrmPlots.ShowRowIdx ({Row},{llx,lly,urx,ury:r4},\"{Caption}\"): {R}", kdRowIdx,
              false, 1),
      ShowRow("function ShowRowRow (RowX, RowY: integer; llx, lly, urx, ury: double; Caption: "
              "string): integer;",
              "FrmPlots.ShowRowRow ({RowX,RowY},{llx,lly,urx,ury:r4},\"{Caption}\"): {R}", kdRowRow,
              false, 2),
  };
}

std::vector<TPropertyRow> Properties() {
  return {
      FormRow("AttachedForm"),
      FormRow("Height"),
      FormRow("Left"),
      FormRow("Top"),
      FormRow("Width"),
      {QStringLiteral("PlotParams"), QStringLiteral("TPlotParams"),
       [](C &c) { c.SetObject(ScriptHandle(&W(c).PlotParams(), QStringLiteral("TFrmPlots"))); },
       [](C &c) {
         // Reading hands out the window's own record, not a copy; writing copies the given record
         // into it and tells the other forms, as SetPlotParams does.
         W(c).PlotParams().Assign(PlotParamsOf(c.Arg(0).P));
         RefreshBroadcast();
       }},
      FormRow("WindowState"),
  };
}

}  // namespace

const TClassBinding &TFrmPlotsBinding() {
  // The rows are built once, at the first call, and every caller gets the same object.
  static const TClassBinding b{QStringLiteral("TFrmPlots"), Methods(), Properties()};
  return b;
}
