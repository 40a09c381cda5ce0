// The PLS window's own charts, drawn into a chart core: the explained variance per factor, the
// band chart of all PLS-DA responses, and the cross-validation charts with their legend.
#pragma once

#include "regression/plscalc.h"
#include "regression/regressioncharts.h"

#include <QStringList>

// X (blue) and Y (red) explained variance in percent; a picked count above 0 gets its red line
// at Picked + 0.5 and the shaded part left of it.
void DrawExplainedVariance(TDEridiCore &Chart, const std::vector<TFactorSummaryRow> &Rows,
                           int Picked, const QString &XCaption, const QString &YCaption);

// One band per response at x = 1, 2, ...: positives left, negatives right of the band's middle,
// green for right positives, grey for right negatives, orange for wrong ones, the four counts in
// the corners. Rows are 1-based; Look.MarkColumn is taken per response from Columns.
struct TPLSBand {
  QString Name;
  int Column = 0;  // the response's data column (for the cell marks)
  double Threshold = 0;
  TDoubleArray Actual, Estimate;
};
// The band's name (BandLabel) at (X, Y), black with a shadow, vertically centred.
void AddBandLabel(TDEridiCore &Chart, double X, double Y, const QString &Name);
// The x range's end: about 80 pixels per band.
int BandChartXHigh(const TDEridiCore &Chart);
void DrawPLSBands(TDEridiCore &Chart, const TPointLook &Look, const std::vector<TPLSBand> &Bands,
                  const QString &Caption);
// x from 0 to BandChartXHigh, y from -0.35 to 1.65.
void ZoomBandChart(TDEridiCore &Chart);

// The colour of response j (1-based) in the cross-validation charts: the 16 curve colours.
TColor CvdCurveColor(int Response);
// The chart emptied for a run: x from 0 to XHigh, y from 0 to 1.
void ClearCvdChart(TDEridiCore &Chart, int XHigh, const QString &Caption);
// A repetition's value of response j at factor F.
void AddCvdMark(TDEridiCore &Chart, int Response, int Factor, double Value);
// The mean line of response j from factor F - 1 to F.
void AddCvdMeanLine(TDEridiCore &Chart, int Response, int Factor, double Previous, double Mean);
// The legend right of the plot area: "Legend:" and a mark and the name per response.
void InstallCvdLegend(TDEridiCore &Chart, const QString &Title, const QStringList &Names);
