// The index and x-y plots: one point per row (column plots) or per column (row plots), in the
// display modes with class colours, data attributes, blurring and the marks drawn on top.
#include "charts/deridicore.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "exploration/plotdisplays.h"
#include "foundation/random.h"
#include "shell/charthelpers.h"

#include <algorithm>

namespace {

// Draws index and x-y plots from the data table onto the chart. The public functions at the end
// turn the display indices into a TPointSource; DrawPointPlot then sets title, captions, switches,
// labels and, on request, the zoom range, and hands over to TPointPlotter, which visits the
// objects in ascending order. The plotter's cell accessors hide whether an object is a row or a
// column, so the drawing modes exist once. Class lines keep their state outside the plotter, in
// ClassLineFlags and ClassLineEnds, which is meaningful only after the reset at the start of a
// drawing.
constexpr uint8_t BlurSymbol = 16;
constexpr uint8_t BlurPointSymbol = 26;
constexpr TColor Silver = 0xC0C0C0;

// The last point of each class line (the started flags are the shell's ClassLineFlags).
std::array<std::pair<double, double>, 128> ClassLineEnds{};

// How a point plot reads its objects.
struct TPointSource {
  bool RowPlot = false;  // objects are the columns of row Line1
  bool XY = false;
  int Line1 = 0, Line2 = 0;  // the displayed column(s) or row(s)
};

class TPointPlotter {
 public:
  // Keeps references to the context and its table, so both must outlive the plotter; the source is
  // copied and may be a temporary.
  TPointPlotter(TPlotContext &Ctx, const TPointSource &Src) : C(Ctx), S(Src), T(Ctx.Table) {}

  int Count() const { return S.RowPlot ? T.NrOfColumns() : T.NrOfRows(); }
  // The cell of object i on line L.
  int Col(int i, int L) const { return S.RowPlot ? i : L; }
  int Row(int i, int L) const { return S.RowPlot ? L : i; }
  // In an x-y plot one missing cell of the two is enough to drop the object.
  bool Empty(int i) const {
    return T.IsEmpty(Col(i, S.Line1), Row(i, S.Line1)) ||
           (S.XY && T.IsEmpty(Col(i, S.Line2), Row(i, S.Line2)));
  }
  // An index plot has no x data: the 1-based object number is the abscissa.
  double X(int i) const { return S.XY ? T.Elem(Col(i, S.Line1), Row(i, S.Line1)) : i; }
  double Y(int i) const {
    const int L = S.XY ? S.Line2 : S.Line1;
    return T.Elem(Col(i, L), Row(i, L));
  }
  // The clamp keeps the result a valid index into the 128 entries of ClassLineEnds. In row plots
  // all points share the class of row Line1, since the objects are columns.
  int ClassOf(int i) const { return std::clamp(T.RowAttrib(S.RowPlot ? S.Line1 : i), 0, 127); }
  // In an x-y plot a mark counts only when both cells carry it: A on one cell and B on the other
  // give 0.
  uint8_t Marks(int i) const {
    uint8_t m = T.CellState(Col(i, S.Line1), Row(i, S.Line1));
    if (S.XY) m &= T.CellState(Col(i, S.Line2), Row(i, S.Line2));
    return m & (csMarkA | csMarkB);
  }
  // Looks at the object's whole row or column, so it can be true while Marks returns 0 for the
  // displayed cells.
  bool ObjectMarked(int i) const {
    return S.RowPlot ? T.IfColHasCellState(i, csMarkA | csMarkB)
                     : T.IfRowHasCellState(i, csMarkA | csMarkB);
  }

  void Draw() {
    const int n = Count();
    // A column or row that the data set no longer has shows nothing (not zeros).
    const int lines = S.RowPlot ? T.NrOfRows() : T.NrOfColumns();
    // Line2 is checked for x-y plots only, because index plots leave it at 0.
    if (S.Line1 < 1 || S.Line1 > lines || (S.XY && (S.Line2 < 1 || S.Line2 > lines)) || n < 1)
      return;
    // Without the reset, the first point of a class would be joined to the end of that class's
    // line from the previous drawing.
    if (C.Params.ModeDisp == mdClassLines) ResetClassLineFlags();
    // Puts the pen on the first point, so that the first DrawTo of a line plot has no stray
    // segment leading to it.
    C.Chart.MoveTo(X(1), Y(1));
    bool prevEmpty = false;
    std::vector<int> marked;
    for (int i = 1; i <= n; ++i) {
      C.Chart.SetDataTag(i);
      const bool empty = Empty(i);
      if (!empty) {
        const double x = X(i), y = Y(i);
        // Leaves a gap instead of bridging missing data: with object 3 of 5 empty, the line runs
        // 1-2 and 4-5.
        if (i > 1 && prevEmpty) C.Chart.MoveTo(x, y);
        DrawDataPoint(ClassOf(i), i, x, y);
        if (ObjectMarked(i)) marked.push_back(i);
      }
      prevEmpty = empty;
    }
    TDataPointStyle marks;
    marks.ShowMarks = true;
    // Marks wait until all points are drawn, otherwise later points could cover them.
    for (const int i : marked) PlotDataPoint(C.Chart, marks, i, X(i), Y(i), Marks(i), 0);
  }

 private:
  void SetClassColor(int c) {
    if (C.Params.UseClassColors()) C.Chart.SetDataColor(ClassColors[c]);
  }
  void DrawAttribute(int c, int t, double x, double y) {
    TDataPointStyle st;
    // Takes over the chart's current colour, so callers set the class colour first.
    st.Color = C.Chart.DataColor();
    switch (C.Params.DataAttrib()) {
      case daNumeric:
        st.LabelMode = plRowNumber;
        break;
      case daSymbols:
        st.Symbol = C.Params.ModeIx;
        break;
      case daClassSymbols:
        st.LabelMode = plClassSymbol;
        break;
      case daClassNumbers:
        st.LabelMode = plClassNumber;
        break;
      // Without an attribute nothing is added here; DrawSymbols therefore handles daNone itself
      // before calling.
      default:
        return;
    }
    PlotDataPoint(C.Chart, st, t, x, y, 0, c);
  }
  void DrawSymbols(int c, int t, double x, double y) {
    if (C.Blur) {
      double dx = 0, dy = 0;
      const TKindOfDisp k = C.Params.KindOfDisp;
      // Only categorial columns are scattered, as their points would coincide; a draw of 0.9
      // shifts by 0.2, one of 0.5 not at all.
      if (k == kdColIdx && T.IsCategorial(S.Line1)) dy = (Random() - 0.5) * 0.5;
      if (k == kdColCol) {
        if (T.IsCategorial(S.Line1)) dx = (Random() - 0.5) * 0.5;
        if (T.IsCategorial(S.Line2)) dy = (Random() - 0.5) * 0.5;
      }
      C.Chart.SetDataColor(Silver);
      // Only the blur symbol is shifted; the point symbol drawn after it stays at the true value.
      C.Chart.MarkAt(x + dx, y + dy, BlurSymbol);
      if (C.Params.UseClassColors()) C.Chart.SetDataColor(ClassColors[c]);
      C.Chart.MarkAt(x, y, BlurPointSymbol);
      return;
    }
    SetClassColor(c);
    if (C.Params.DataAttrib() == daNone) {
      C.Chart.MarkAt(x, y, C.Params.ModeIx);
      return;
    }
    DrawAttribute(c, t, x, y);
  }
  void DrawDataPoint(int c, int t, double x, double y) {
    switch (C.Params.ModeDisp) {
      case mdLines:
        SetClassColor(c);
        C.Chart.DrawTo(x, y);
        DrawAttribute(c, t, x, y);
        break;
      case mdLinSpec:
        SetClassColor(c);
        // Each value is a separate stick from the zero line, so the pen position left by the
        // previous object does not matter.
        C.Chart.MoveTo(x, 0.0);
        C.Chart.DrawTo(x, y);
        DrawAttribute(c, t, x, y);
        break;
      case mdClassLines:
        SetClassColor(c);
        // Points of different classes interleave, so the pen returns to the last point of this
        // class. For classes 1, 2, 1 the third point is joined to the first. Empty objects are
        // bridged here, unlike in mdLines.
        if (ClassLineFlags[c]) {
          C.Chart.MoveTo(ClassLineEnds[c].first, ClassLineEnds[c].second);
          C.Chart.DrawTo(x, y);
        } else {
          ClassLineFlags[c] = true;
        }
        ClassLineEnds[c] = {x, y};
        DrawAttribute(c, t, x, y);
        break;
      case mdSymbols:
        DrawSymbols(c, t, x, y);
        break;
      default:
        break;
    }
  }

  TPlotContext &C;
  TPointSource S;
  const TDataTable &T;
};

// Mode -1 gives the name, 0 the number, and other modes keep the caption the axis already has.
QString LineCaption(const TDataTable &T, bool Row, int Ix, int LabelMode, const QString &Old) {
  if (LabelMode == -1) return (Row ? T.RowName(Ix) : T.ColName(Ix)).trimmed();
  if (LabelMode == 0) return Tr(Row ? "Row" : "Column") + QStringLiteral(" ") + QString::number(Ix);
  return Old;
}

void DrawPointPlot(TPlotContext &Ctx, const TPointSource &Src, bool Zoom11) {
  const TPlotParams &p = Ctx.Params;
  const TDataTable &t = Ctx.Table;
  TDEridiCore &c = Ctx.Chart;
  Ctx.Title = Translator->Translate(PlotTitleKey(p.KindOfDisp));
  c.SetCaption(p.Caption);
  // The switches step over the columns of column plots, the rows of row plots.
  const int lines = Src.RowPlot ? t.NrOfRows() : t.NrOfColumns();
  const int N = Src.RowPlot ? t.NrOfColumns() : t.NrOfRows();
  Ctx.Buttons.EyeDropY = true;
  Ctx.Buttons.EyeDropX = Src.XY;
  if (Src.XY) {
    Ctx.Buttons.Abs = FollowIndex(Src.Line1, lines);
    Ctx.Buttons.Ord = FollowIndex(Src.Line2, lines);
  } else {
    Ctx.Buttons.Abs = {};
    Ctx.Buttons.Ord = FollowIndex(Src.Line1, lines);
  }
  TScaleProps &sx = *c.ScalePropsX(1), &sy = *c.ScalePropsY(1);
  if (Src.XY) {
    sx.SetCaption(LineCaption(t, Src.RowPlot, Src.Line1, p.LabelMode, sx.Caption()));
    sy.SetCaption(LineCaption(t, Src.RowPlot, Src.Line2, p.LabelMode, sy.Caption()));
  } else {
    sx.SetCaption(Tr(Src.RowPlot ? "column index" : "row index"));
    sy.SetCaption(LineCaption(t, Src.RowPlot, Src.Line1, p.LabelMode, sy.Caption()));
  }
  // Column 0 stands for an axis without a single column behind it: the index axis, and both axes
  // of row plots.
  const int colX = Src.XY && !Src.RowPlot ? Src.Line1 : 0;
  const int colY = Src.RowPlot ? 0 : (Src.XY ? Src.Line2 : Src.Line1);
  SetScaleLabels(c, AxisLabelType(t, colX, p.DTimeX), AxisLabelType(t, colY, p.DTimeY));
  if (Zoom11) {
    const int C = t.NrOfColumns(), R = t.NrOfRows();
    auto extent = [&](int L, double &lo, double &hi) {
      if (Src.RowPlot)
        t.MinMaxOfValidCells(1, L, C, L, lo, hi);
      else
        t.MinMaxOfValidCells(L, 1, L, R, lo, hi);
    };
    // The x range starts as the object numbers 1..N and is replaced by the data range in x-y plots
    // only.
    double xlo = 1, xhi = N, ylo = 0, yhi = 0;
    if (Src.XY) extent(Src.Line1, xlo, xhi);
    extent(Src.XY ? Src.Line2 : Src.Line1, ylo, yhi);
    // The sticks start at zero, so zero must be in range: 5..9 becomes 0..9 and -9..-5 becomes
    // -9..0, while -2..3 stays.
    if (p.ModeDisp == mdLinSpec) {
      if (ylo > 0 && yhi > 0) ylo = 0;
      if (ylo < 0 && yhi < 0) yhi = 0;
    }
    SetZoomRange(c, p, {xlo, ylo, xhi, yhi, 0.05});
  }
  TPointPlotter(Ctx, Src).Draw();
}

}  // namespace

void DrawColIdxPlot(TPlotContext &Ctx, bool Zoom11) {
  DrawPointPlot(Ctx, {false, false, Ctx.Params.DispIx[1], 0}, Zoom11);
}

void DrawRowIdxPlot(TPlotContext &Ctx, bool Zoom11) {
  DrawPointPlot(Ctx, {true, false, Ctx.Params.DispIx[1], 0}, Zoom11);
}

// The first display index supplies x, the second y.
void DrawColColPlot(TPlotContext &Ctx, bool Zoom11) {
  DrawPointPlot(Ctx, {false, true, Ctx.Params.DispIx[1], Ctx.Params.DispIx[2]}, Zoom11);
}

void DrawRowRowPlot(TPlotContext &Ctx, bool Zoom11) {
  DrawPointPlot(Ctx, {true, true, Ctx.Params.DispIx[1], Ctx.Params.DispIx[2]}, Zoom11);
}
