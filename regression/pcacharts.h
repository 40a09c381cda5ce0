// The charts of the PCA window, drawn into a chart core: the eigenvalue chart of the summary, the
// loadings of one and two components, the scores of one and two components and the bi-plot.
// Loadings carry the variable's position in the analysis as tag (its negative on the bi-plot),
// scores the data row; decorations class 99.
#pragma once

#include "foundation/basetypes.h"
#include "shell/charthelpers.h"

#include <QString>

#include <vector>

class TDEridiCore;
class TDataTable;
class TMatrix;
struct TEigenResult;

// What the plots show: the analysis, its data columns, the data set's column count, the scores
// of the data rows (one column per component), the data set for classes and marks, the point
// style, and the translated axis texts.
struct TPCAView {
  const TEigenResult *Eigen = nullptr;
  std::vector<int> Columns;
  int DataColumns = 0;
  const TMatrix *Scores = nullptr;
  const TDataTable *Data = nullptr;
  TDataPointStyle Style;
  QString PC = QStringLiteral("PC"), RowIndex, VarIndex;
};

// The chart emptied with Text centred on cream with a shadow (no valid components).
void ShowInvalidPCS(TDEridiCore &Chart, const QString &Text);

// A component number clamped into 1 .. the number of variables.
int ClampComponent(const TPCAView &View, int Comp);

void DrawLoadingPlot1D(TDEridiCore &Chart, const TPCAView &View, int Comp);
void DrawLoadingPlot2D(TDEridiCore &Chart, const TPCAView &View, int CompX, int CompY);
void DrawScorePlot1D(TDEridiCore &Chart, const TPCAView &View, int Comp);
void DrawScorePlot2D(TDEridiCore &Chart, const TPCAView &View, int CompX, int CompY);
void DrawBiplot(TDEridiCore &Chart, const TPCAView &View, int CompX, int CompY);

// The bi-plot's divisors: the largest absolute score on either component, the largest absolute
// loading on either component.
struct TBiplotScale {
  double ScoreMax = 0, LoadingMax = 0;
};
TBiplotScale BiplotScale(const TPCAView &View, int CompX, int CompY);

// The markers of the eigenvalue chart: component 1 red; a further component red while its
// eigenvalue is at least 1 (standardised) or the running share is below 98 %, else black; none
// (Drawn false) for an eigenvalue that is not positive.
struct TEigenMarker {
  bool Drawn = true;
  TColor Color = 0;
};
std::vector<TEigenMarker> EigenvalueMarkers(const TDoubleArray &Values, bool Standardized);

// lg(eigenvalue) against the component number, x from 0 to min(variables, Rows) + 1.
struct TEigenChartTexts {
  QString XCaption, YCaption, Caption;
};
void DrawEigenvalueChart(TDEridiCore &Chart, const TDoubleArray &Values, int Rows,
                         bool Standardized, const TEigenChartTexts &Texts);
