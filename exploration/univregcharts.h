// The three charts of the univariate regression drawn into chart cores: the data points with the
// fitted curve, the residuals, and their histogram with the scaled normal density. Data points
// carry class 0 and the row number as tag; the curve and the pointer highlight class 99.
#pragma once

#include "exploration/univregmodel.h"
#include "shell/charthelpers.h"

#include <QString>

#include <vector>

class TDEridiCore;
class TDataTable;

inline constexpr uint8_t UnivRegCurveClass = 99;

// How the data points are drawn: the rows' classes and the marks of their y cells from Data.
struct TUnivRegLook {
  const TDataTable *Data = nullptr;
  int YCol = 0;
  TDataPointStyle Style;
  bool Connect = false;  // a polyline through the points in row order
};

// The regression chart emptied and filled with the points (and polyline) in black.
void DrawRegressionPoints(TDEridiCore &Chart, const TUnivRegLook &Look,
                          const std::vector<TRegPair> &Pairs);
// Layer 1 from the extremes of the pairs widened by 5 % of their spans (by 1 when a span is 0);
// nothing without pairs.
void SetRegressionDataRange(TDEridiCore &Chart, const std::vector<TRegPair> &Pairs);
// The previous curve (class 99) removed and Curve drawn in red as class 99.
void DrawFittedCurve(TDEridiCore &Chart, const std::vector<TCurvePoint> &Curve);
void SetRegressionCaptions(TDEridiCore &Chart, const QString &XName, const QString &YName);

// Residuals against the estimate or (ByObjNo) the row number, horizontal crosshair 1, range fitted
// with margin 2.
struct TResidualChartSpec {
  bool ByObjNo = false;
  QString XCaption, YCaption;
};
void DrawUnivRegResiduals(TDEridiCore &Chart, const TUnivRegLook &Look,
                          const std::vector<TResidual> &Residuals, const TResidualChartSpec &Spec);
// The bins as yellow rectangles, the range of the bins plus 5 %, the dotted navy normal density
// scaled to 2 times the highest count when the residuals spread.
void DrawUnivRegHistogram(TDEridiCore &Chart, const TResidHistogram &Histogram,
                          const QString &XCaption, const QString &YCaption);
// Text label 1 centred in the data area on a cream background with a shadow, not attached to data.
void ShowCentredMessage(TDEridiCore &Chart, const QString &Text);
