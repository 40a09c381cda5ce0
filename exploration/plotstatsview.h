// The statistics view of a plot window: an HTML page with a link back to the chart, the
// descriptive statistics of what the chart shows and, for the distribution displays, the
// percentiles or the table of nominal values. Built when it is shown.
#pragma once

#include <QString>

#include <vector>

class TDataTable;
class TPlotParams;
class THistoData;

// The link that shows the chart again.
inline const QString ShowPlotLink = QStringLiteral("_showplot");

// The whole page (lines ended by CR LF); names from the data set are escaped. Empty for a kind
// of display above 7. Histo is read for the Pareto chart's table of nominal values.
QString PlotStatisticsHtml(const TPlotParams &Params, const TDataTable &Table,
                           const THistoData &Histo);

// The 5 %, 10 %, .., 100 % percentiles (the vector percentile) of the first Count values of the
// shown cells of a distribution display: the cells holding numbers of the column, the row, the
// matrix or (hrMarkedData) the cells with mark A or B. Empty when Count is below 1.
std::vector<double> PlotPercentiles(const TPlotParams &Params, const TDataTable &Table, int Count);

// The style sheet of the view.
QString PlotStatisticsStyleSheet();
