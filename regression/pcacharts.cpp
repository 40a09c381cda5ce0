// The charts of the PCA window.
#include "regression/pcacharts.h"

#include "charts/chartmessage.h"
#include "charts/deridicore.h"
#include "datatable/datatable.h"
#include "foundation/numerics.h"
#include "matrix/matrix.h"
#include "regression/regressioncharts.h"
#include "shell/commdata.h"
#include "statistics/pca.h"

#include <algorithm>
#include <cmath>

namespace {

// Draws the plots of a principal component analysis into a chart core. The loading, score and
// bi-plot functions take a TPCAView, whose pointers must stay valid during the call; the
// eigenvalue chart needs only the values. Each chart function opens a TDrawing before it touches
// the chart, sets the axes and then plots, with DataItems or Decoration called ahead of the items
// they apply to. Component, variable and row numbers count from 1, and each item's tag leads back
// to its variable or row.
constexpr TColor Black = 0x000000, Red = 0x0000FF, Blue = 0xFF0000, Grey = 0x808080,
                 Cream = 0xF0FBFF;
constexpr uint8_t MarkedSymbol = 25, LoadingEndSymbol = 24;

// Numeric labels with at least 3 ticks, the captions given.
void Axes(TDEridiCore &C, const QString &X, const QString &Y) {
  for (TScaleProps *s : {static_cast<TScaleProps *>(C.ScalePropsX(1)),
                         static_cast<TScaleProps *>(C.ScalePropsY(1))}) {
    s->SetLabelType(ftNum);
    s->SetMinTicks(3);
  }
  C.ScalePropsX(1)->SetCaption(X);
  C.ScalePropsY(1)->SetCaption(Y);
}

QString PCCaption(const TPCAView &V, int Comp) {
  return V.PC + QString::number(Comp);
}

// The component comes first, then the variable. Variable 0 would return the component's
// eigenvalue, so loops over loadings start at 1.
double Loading(const TPCAView &V, int Comp, int Var) {
  return V.Eigen->Value(Comp, Var);
}

double Score(const TPCAView &V, int Comp, int Row) {
  return V.Scores->Elem(Comp, Row);
}

int NumVars(const TPCAView &V) {
  return int(V.Columns.size());
}

// The row's mark bits in the analysed columns.
uint8_t AnalysedMarks(const TPCAView &V, int Row) {
  uint8_t m = 0;
  // Marks are collected from the analysed columns only; a row marked solely in another column
  // gives 0.
  for (int c : V.Columns) m |= V.Data->CellState(c, Row) & (csMarkA | csMarkB);
  return m;
}

// One object as the score plots draw it: marked rows as symbol 25 in the colour of their marks
// in the analysed columns.
void DrawObject(TDEridiCore &C, const TPCAView &V, int Row, double x, double y) {
  // Works on a copy, because ShowMarks is decided anew for each row and must not carry over to the
  // next one or into the view.
  TDataPointStyle style = V.Style;
  style.ShowMarks = V.Data->IfRowHasCellState(Row, csMarkA | csMarkB);
  PlotDataPoint(C, style, Row, x, y, AnalysedMarks(V, Row), V.Data->RowAttrib(Row));
}

// CompX = 0 stands for the row number as x. DrawScorePlot1D relies on this to share the loop with
// the two-component plot.
void DrawObjects(TDEridiCore &C, const TPCAView &V, int CompX, int CompY) {
  DataItems(C);
  C.SetDataColor(V.Style.Color);
  for (int r = 1; r <= V.Data->NrOfRows(); ++r)
    DrawObject(C, V, r, CompX == 0 ? double(r) : Score(V, CompX, r), Score(V, CompY, r));
}

}  // namespace

void ShowInvalidPCS(TDEridiCore &Chart, const QString &Text) {
  TDrawing d(Chart);
  Axes(Chart, {}, {});
  PlaceChartMessage(Chart, Text, {Black, Cream, 5, 3});
}

int ClampComponent(const TPCAView &View, int Comp) {
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow. With 5 variables 0 becomes 1 and 9 becomes 5; with none the result is 1.
  return std::clamp(Comp, 1, std::max(NumVars(View), 1));
}

void DrawLoadingPlot1D(TDEridiCore &Chart, const TPCAView &V, int Comp) {
  TDrawing d(Chart);
  Comp = ClampComponent(V, Comp);
  Axes(Chart, V.VarIndex, PCCaption(V, Comp));
  DataItems(Chart);
  Chart.SetDataColor(Black);
  Chart.SetLineWidth(3);
  for (int j = 1; j <= NumVars(V); ++j) {
    // Sticks stand at the data column number while the tag is the position in the analysis:
    // columns 2 and 5 are drawn at x = 2 and 5 with tags 1 and 2.
    const double c = V.Columns[size_t(j - 1)];
    Chart.SetDataTag(j);
    Chart.Line(c, 0.0, c, Loading(V, Comp, j));
  }
  // front() and back() below need at least one column. The zero line reaches one unit past the
  // first and last listed columns, so columns 2 to 5 give 1 to 6; it spans every stick when the
  // list ascends.
  if (V.Columns.empty()) return;
  Decoration(Chart, Grey);
  Chart.Line(V.Columns.front() - 1.0, 0.0, V.Columns.back() + 1.0, 0.0);
}

void DrawLoadingPlot2D(TDEridiCore &Chart, const TPCAView &V, int CompX, int CompY) {
  TDrawing d(Chart);
  CompX = ClampComponent(V, CompX);
  CompY = ClampComponent(V, CompY);
  Axes(Chart, PCCaption(V, CompX), PCCaption(V, CompY));
  DataItems(Chart);
  Chart.SetDataColor(Black);
  for (int j = 1; j <= NumVars(V); ++j) {
    // The tag is the position in the analysis, whereas the visible label is the data column
    // number.
    Chart.SetDataTag(j);
    Chart.Text(Loading(V, CompX, j), Loading(V, CompY, j), 8,
               QString::number(V.Columns[size_t(j - 1)]));
  }
  Decoration(Chart, Black);
  Chart.Line(-1.0, 0.0, 1.0, 0.0);
  Chart.Line(0.0, -1.0, 0.0, 1.0);
}

void DrawScorePlot1D(TDEridiCore &Chart, const TPCAView &V, int Comp) {
  TDrawing d(Chart);
  Comp = ClampComponent(V, Comp);
  Axes(Chart, V.RowIndex, PCCaption(V, Comp));
  DrawObjects(Chart, V, 0, Comp);
}

void DrawScorePlot2D(TDEridiCore &Chart, const TPCAView &V, int CompX, int CompY) {
  TDrawing d(Chart);
  CompX = ClampComponent(V, CompX);
  CompY = ClampComponent(V, CompY);
  Axes(Chart, PCCaption(V, CompX), PCCaption(V, CompY));
  DrawObjects(Chart, V, CompX, CompY);
}

// One divisor serves both components, so scaling keeps the proportions between the axes. With a
// largest score of 4 and a largest loading of 0.8, a score of 2 and a loading of 0.4 both land at
// 0.5.
TBiplotScale BiplotScale(const TPCAView &V, int CompX, int CompY) {
  TBiplotScale s;
  for (int r = 1; r <= V.Scores->NrOfRows(); ++r)
    s.ScoreMax =
        std::max({s.ScoreMax, std::fabs(Score(V, CompX, r)), std::fabs(Score(V, CompY, r))});
  for (int j = 1; j <= NumVars(V); ++j)
    s.LoadingMax =
        std::max({s.LoadingMax, std::fabs(Loading(V, CompX, j)), std::fabs(Loading(V, CompY, j))});
  return s;
}

void DrawBiplot(TDEridiCore &Chart, const TPCAView &V, int CompX, int CompY) {
  TDrawing d(Chart);
  Axes(Chart, PCCaption(V, CompX), PCCaption(V, CompY));
  const TBiplotScale scale = BiplotScale(V, CompX, CompY);
  const double m = 1 / scale.ScoreMax, l = 1 / scale.LoadingMax;
  DataItems(Chart);
  Chart.SetDataColor(V.Style.Color);
  TDataPointStyle plain = V.Style;
  // The first pass plots every row without marks. Marked rows follow in a second pass, so that
  // later plain points cannot cover them.
  plain.ShowMarks = false;
  const int rows = V.Data->NrOfRows();
  for (int r = 1; r <= rows; ++r)
    PlotDataPoint(Chart, plain, r, Score(V, CompX, r) * m, Score(V, CompY, r) * m, 0,
                  V.Data->RowAttrib(r));
  TDataPointStyle marked = V.Style;
  marked.ShowMarks = true;
  for (int r = 1; r <= rows; ++r) {
    if (!V.Data->IfRowHasCellState(r, csMarkA | csMarkB)) continue;
    const double x = Score(V, CompX, r) * m, y = Score(V, CompY, r) * m;
    if (V.Style.ColorByClass) {
      Chart.SetDataTag(r);
      // The class sets the colour here, so a marked row differs from the plain ones by its symbol
      // alone. The clamp keeps the index within 0 to 127.
      Chart.SetDataColor(ClassColors[size_t(std::clamp(V.Data->RowAttrib(r), 0, 127))]);
      Chart.MarkAt(x, y, MarkedSymbol);
    } else {
      PlotDataPoint(Chart, marked, r, x, y, AnalysedMarks(V, r), V.Data->RowAttrib(r));
    }
  }
  for (int j = 1; j <= NumVars(V); ++j) {
    const double a = Loading(V, CompX, j) * l, b = Loading(V, CompY, j) * l;
    // Rows already use the positive tags in this chart; the minus sign tells variable 3 (-3) from
    // row 3.
    Chart.SetDataTag(-j);
    Chart.SetDataColor(Grey);
    Chart.Line(0.0, 0.0, a, b);
    Chart.SetDataColor(V.Style.ColorByClass ? Black : Blue);
    Chart.MarkAt(a, b, LoadingEndSymbol);
    Chart.Text(a, b, 10, QString::number(V.Columns[size_t(j - 1)]), 10, 0, taLeftJustify);
  }
}

std::vector<TEigenMarker> EigenvalueMarkers(const TDoubleArray &Values, bool Standardized) {
  std::vector<TEigenMarker> markers(Values.size());
  if (Values.empty()) return markers;
  double total = 0;
  for (double v : Values) total += v;
  markers[0].Color = Red;
  double sum = Values[0];
  for (size_t o = 1; o < Values.size(); ++o) {
    const double v = Values[o];
    // Such a value has no logarithm to plot. It is also left out of the running sum, though it did
    // enter the total.
    if (v <= 0) {
      markers[o].Drawn = false;
      continue;
    }
    if (Standardized) {
      markers[o].Color = v >= 1 ? Red : Black;
    } else {
      // The component's own share is added before the test, so the one that reaches 98 % is
      // already black. Values 5, 3, 1.9 and 0.1 give running shares of 0.8, 0.99 and 1 after the
      // first: red, red, black, black.
      sum += v;
      markers[o].Color = sum / total < 0.98 ? Red : Black;
    }
  }
  return markers;
}

void DrawEigenvalueChart(TDEridiCore &Chart, const TDoubleArray &Values, int Rows,
                         bool Standardized, const TEigenChartTexts &Texts) {
  TDrawing d(Chart);
  Axes(Chart, Texts.XCaption, Texts.YCaption);
  Chart.ScalePropsX(1)->SetDecPlaces(0);
  Chart.SetCaption(Texts.Caption);
  const int dim = int(Values.size());
  if (dim == 0) return;
  // Returns 0 outside 1 .. dim, which lets the floor below ask for dim - 1 even when there is a
  // single component.
  const auto value = [&](int i) { return i >= 1 && i <= dim ? Values[size_t(i - 1)] : 0.0; };
  // The data matrix has no more independent directions than rows, so components beyond Rows are
  // left out of the visible range: 10 variables and 4 rows end the axis at 5.
  const int c = std::min(dim, Rows);
  // The floor lies two decades under the last but one eigenvalue: 0.01 has the logarithm -2 and
  // puts it at -4.
  const double yLow = Log10Checked(std::fabs(value(dim - 1))) - 2;
  Chart.SetRange(1, 0.0, yLow, c + 1.0, Log10Checked(value(1)) + 1);
  const std::vector<TEigenMarker> markers = EigenvalueMarkers(Values, Standardized);
  DataItems(Chart);
  double px = 1, py = Log10Checked(value(1));
  Chart.SetDataTag(1);
  Chart.SetDataColor(markers[0].Color);
  Chart.MarkAt(px, py, MarkedSymbol);
  for (int o = 2; o <= dim; ++o) {
    const TEigenMarker &m = markers[size_t(o - 1)];
    // An eigenvalue without a marker is placed 5 below the floor, so the connecting line runs out
    // of the range at the bottom. The next segment starts from that point too.
    const double y = m.Drawn ? Log10Checked(value(o)) : yLow - 5;
    Chart.SetDataTag(o);
    Chart.SetDataColor(Blue);
    Chart.Line(px, py, double(o), y);
    px = o;
    py = y;
    if (!m.Drawn) continue;
    Chart.SetDataColor(m.Color);
    Chart.MarkAt(px, py, MarkedSymbol);
  }
}
