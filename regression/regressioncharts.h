// The result charts of the regression and factor windows, drawn into a chart core: fit,
// residual histogram, residuals against an axis, Cook's distances, coefficient bars, the
// two-class band and the ROC curve. Each builder clears the chart, suppresses painting while it
// draws and takes what differs between the windows as parameters. Data items carry class 0 and
// the row number as tag, decorations class 99.
#pragma once

#include "foundation/basetypes.h"
#include "regression/mlrcalc.h"
#include "shell/charthelpers.h"

#include <QString>

#include <vector>

class TDEridiCore;
class TDataTable;

inline constexpr uint8_t DataItemClass = 0;
inline constexpr uint8_t DecorationClass = 99;

// The 16 curve colours of the model windows' traces and cross-validation curves; Index 1..16
// (clamped).
TColor CurveColor(int Index);

// Clears the chart (items, text labels, white background, data items of class 0) and holds
// painting until it goes out of scope.
class TDrawing {
 public:
  explicit TDrawing(TDEridiCore &Chart);
  ~TDrawing();
  TDrawing(const TDrawing &) = delete;
  TDrawing &operator=(const TDrawing &) = delete;

 private:
  TDEridiCore &C;
  bool FSaved;
};
// The items added next are decorations (class 99, tag 0) in Color; or data items (class 0).
void Decoration(TDEridiCore &C, TColor Color, TPenStyle Pen = psSolid, int Width = 1);
void DataItems(TDEridiCore &C);

// One data point of a row (1-based).
struct TRowPoint {
  int Row;
  double X, Y;
};

// How points of rows are drawn: the window's plot settings, and the rows' classes and marks from
// Data (the mark bits of MarkColumn's cell).
struct TPointLook {
  const TDataTable *Data = nullptr;
  int MarkColumn = 0;
  TDataPointStyle Style;
};
void DrawRowPoint(TDEridiCore &Chart, const TPointLook &Look, const TRowPoint &P);

// The chart emptied, with Text centred in maroon with a shadow (the not-calculated state).
void ShowChartMessage(TDEridiCore &Chart, const QString &Text);

// Actual (x) against estimated (y) with the 1:1 line; Rescale fits the range to the points.
void DrawFitChart(TDEridiCore &Chart, const TPointLook &Look, const std::vector<TRowPoint> &Points,
                  bool Rescale, const QString &XCaption, const QString &YCaption);

// Bins of the residual histogram: round(sqrt(Rows)) within 7..100.
int HistogramBins(int Rows);
// Counts per bin (index 0 is bin 1); every value in bin 1 when all are equal.
std::vector<int> HistogramCounts(const TDoubleArray &Values, double Min, double Max, int Bins);
struct THistogramSpec {
  int Rows = 0;
  double MinResid = 0, MaxResid = 0;
  double MeanDiff = 0, StdDevDiff = 0;  // of the normal curve; no curve when not positive
  QString XCaption, YCaption;
};
void DrawResidualHistogram(TDEridiCore &Chart, const TDoubleArray &Residuals,
                           const THistogramSpec &Spec);

// Residuals against the estimates, a descriptor or the row number (ByRowNumber: light
// background, x from -1 to Rows + 2, only y fitted).
struct TResidualSpec {
  bool ByRowNumber = false;
  int Rows = 0;
  QString XCaption, Caption;
};
void DrawResidualChart(TDEridiCore &Chart, const TPointLook &Look,
                       const std::vector<TRowPoint> &Points, const TResidualSpec &Spec,
                       bool Rescale);

// The points of a regression result's used rows: actual against estimated value, and the
// residual against Axis (-1 the estimate, 0 the row number, else that data column).
std::vector<TRowPoint> FitPoints(const TMLRSetup &Setup, const TMLRResult &R);
std::vector<TRowPoint> ResidualPoints(const TDataTable &Data, const TMLRSetup &Setup,
                                      const TMLRResult &R, int Axis);
// The residual chart of a result against Axis, captioned "s=" and the residuals' deviation for
// the estimate and the row number.
void DrawResultResiduals(TDEridiCore &Chart, const TPointLook &Look, const TMLRSetup &Setup,
                         const TMLRResult &R, int Axis, bool Rescale);
// The residual histogram of a result; XCaption names the target.
void DrawResultHistogram(TDEridiCore &Chart, const TMLRSetup &Setup, const TMLRResult &R,
                         const QString &XCaption, const QString &YCaption);

// Bars 3 pixels wide at x = row from 0 to the distance, red above Threshold; x from -1 to
// Rows + 2, only y fitted when Rescale.
void DrawCooksChart(TDEridiCore &Chart, const std::vector<TRowPoint> &Points, int Rows,
                    double Threshold, bool Rescale);

// Bars at x = 1..n with the names written below the whole-numbered ticks (cut to 10 characters
// and "..."); Caption empty for none.
void DrawCoefficientChart(TDEridiCore &Chart, const TDoubleArray &Coeffs,
                          const std::vector<QString> &Names, const QString &Caption,
                          TColor BarColor = 0xFF0000);

// The two-class band around x = 1: upper-class rows (actual above the middle of V1 and V2) at
// x 0.9, the others at 1.1, coloured by whether the threshold classifies them right.
struct TClassBandSpec {
  double V1 = 0, V2 = 1, Threshold = 0.5;
  QString TargetName, Caption;
};
struct TClassCounts {
  int UpperLow = 0, UpperHigh = 0, LowerLow = 0, LowerHigh = 0;
};
// Points: X the actual value, Y the estimate.
TClassCounts CountClasses(const std::vector<TRowPoint> &Points, double V1, double V2,
                          double Threshold);
void DrawClassificationChart(TDEridiCore &Chart, const TPointLook &Look,
                             const std::vector<TRowPoint> &Points, const TClassBandSpec &Spec);

// How the ROC points are joined: not at all, by a line from (0, 0) through every point, or by
// one that goes on to (1, 1).
enum TROCCurve { rcMarks, rcFromOrigin, rcOriginToCorner };
// ROC points (rows 0 false-positive, 1 true-positive rate) in blue, joined as Curve says, with
// the best point in red and a label of the target.
void DrawROCChart(TDEridiCore &Chart, const TDouble2DArray &ROCCoords, int BestROC,
                  const QString &Label, const QString &XCaption, const QString &YCaption,
                  TROCCurve Curve = rcMarks);
