// The fit and residual charts of a radial basis function net's fit.
#include "learning/rbfcharts.h"

#include "charts/deridicore.h"
#include "foundation/formatting.h"

// Turns the rows of a fit into chart points numbered from 1, leaves the drawing to the shared
// regression charts and puts the fit's quality into the caption. Actual and Estimated must be
// equally long, as both are indexed by the length of Actual.
void DrawRbfFit(TDEridiCore &Chart, const TPointLook &Look, const TRbfFit &Fit, bool Rescale,
                const QString &XCaption, const QString &YCaption) {
  std::vector<TRowPoint> points;
  for (size_t r = 0; r < Fit.Actual.size(); ++r)
    points.push_back({int(r + 1), Fit.Actual[r], Fit.Estimated[r]});
  DrawFitChart(Chart, Look, points, Rescale, XCaption, YCaption);
  Chart.SetCaption(QStringLiteral("r2=") + ShownNumber(Fit.R2()));
}

void DrawRbfResiduals(TDEridiCore &Chart, const TPointLook &Look, const TRbfFit &Fit, bool Rescale,
                      const QString &XCaption) {
  std::vector<TRowPoint> points;
  // An estimate of 5.2 for an actual 5.0 is plotted at +0.2, so points above zero are
  // overestimated rows.
  for (size_t r = 0; r < Fit.Actual.size(); ++r)
    points.push_back({int(r + 1), double(r + 1), Fit.Estimated[r] - Fit.Actual[r]});
  TResidualSpec spec;
  spec.ByRowNumber = true;
  spec.Rows = int(points.size());
  spec.XCaption = XCaption;
  spec.Caption = QStringLiteral("Residuals, s=") + ShownNumber(Fit.StdDev);
  DrawResidualChart(Chart, Look, points, spec, Rescale);
}
