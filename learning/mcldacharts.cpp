// The eigenvalue chart of the multi-class discriminant window.
#include "learning/mcldacharts.h"

#include "charts/deridicore.h"
#include "foundation/numerics.h"
#include "regression/regressioncharts.h"

#include <algorithm>
#include <cmath>

namespace {

// Plots the eigenvalues on a logarithmic scale as a line running from function to function. The
// axis range is set before anything is plotted, and its lower limit also decides where the line
// goes for a value that has no logarithm.
constexpr TColor Black = 0x000000, Blue = 0xFF0000;
constexpr uint8_t Marker = 25;

}  // namespace

void DrawMCLDAEigenChart(TDEridiCore &Chart, const TDoubleArray &Eigenvals, int D, int Variables,
                         int Rows, const QString &XCaption, const QString &YCaption,
                         const QString &Caption) {
  TDrawing drawing(Chart);
  for (TScaleProps *s : {static_cast<TScaleProps *>(Chart.ScalePropsX(1)),
                         static_cast<TScaleProps *>(Chart.ScalePropsY(1))}) {
    s->SetLabelType(ftNum);
    s->SetMinTicks(3);
  }
  Chart.ScalePropsX(1)->SetCaption(XCaption);
  Chart.ScalePropsY(1)->SetCaption(YCaption);
  Chart.ScalePropsX(1)->SetDecPlaces(0);
  Chart.SetCaption(Caption);
  // Takes 1-based numbers and gives 0 outside the array, so D - 1 = 0 is a valid question.
  const auto value = [&](int d) {
    return d >= 1 && d <= int(Eigenvals.size()) ? Eigenvals[size_t(d - 1)] : 0.0;
  };
  const auto lg = [](double v) { return v > 0 ? Log10Checked(v) : 0.0; };
  // Two decades below the last eigenvalue but one: 0.01 gives -2 - 2 = -4. With D = 1 the limit is
  // -2.
  const double yLow = lg(std::fabs(value(D - 1))) - 2;
  Chart.SetRange(1, 0.0, yLow, std::min(Variables, Rows) + 1.0, lg(value(1)) + 1);
  if (D < 1) return;
  DataItems(Chart);
  double px = 1, py = lg(value(1));
  Chart.SetDataTag(1);
  Chart.SetDataColor(Black);
  Chart.MarkAt(px, py, Marker);
  for (int d = 2; d <= D; ++d) {
    const bool positive = value(d) > 0;
    const double y = positive ? lg(value(d)) : yLow - 5;
    Chart.SetDataTag(d);
    Chart.SetDataColor(Blue);
    Chart.Line(px, py, double(d), y);
    // Moved on before the skip below, so the next segment starts where this one ended, even
    // without a marker.
    px = d;
    py = y;
    if (!positive) continue;
    Chart.SetDataColor(Black);
    Chart.MarkAt(px, py, Marker);
  }
}
