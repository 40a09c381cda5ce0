// The classifier metrics window's numbers: the diagram of one metric over a sweep of thresholds or
// the ROC curve, the threshold that goes with it, the confusion matrix and the metrics table.
#pragma once

#include "exploration/resulttexts.h"
#include "foundation/basetypes.h"

#include <QPointF>

#include <vector>

class TCFEvaluator;
class TDataTable;
class TMatrix;

// The values of the actual column (matrix column 1) and, unless Estimated is 0, of the estimated
// one (column 2) over the rows where both hold numbers: the pairs the metrics are computed from.
void CompletePairColumns(const TDataTable &Data, int Actual, int Estimated, TMatrix &Out);

// The diagram items, as the radio group numbers them.
enum TMetricKind : int {
  mkTpRate,
  mkTnRate,
  mkFpRate,
  mkFnRate,
  mkAccuracy,
  mkMatthews,
  mkInformedness,
  mkROC
};

// Thresholds from Lowest - 5 step while below Highest + 5 step, step = (Highest - Lowest) / 100;
// one threshold (Lowest) when all estimates are equal.
std::vector<double> SweepThresholds(double Lowest, double Highest);

struct TMetricsDiagram {
  bool Valid = false;  // false when OptimizeThresholds failed (Code)
  int Code = 0;
  std::vector<QPointF> Points;  // ROC: (0, 0) first, then one per ROC point
  QString XCaption;
  QString YCaption;
  double Threshold = 0;
  // ROC: the crosshair's point (the best ROC point, index into Points); else -1.
  int CrossPoint = -1;
  double AUC = 0;
  TDouble2DArray ROCCoords;
};

// The diagram of Kind; CrossX is the crosshair's position, the threshold of kinds 0 to 3. Leaves
// Eval's confusion matrix at the diagram's threshold.
TMetricsDiagram CalcMetricsDiagram(TCFEvaluator &Eval, TMetricKind Kind, double CrossX);

// The ROC point (index into TMetricsDiagram::Points, from 1) nearest to (x, y); -1 without points.
int NearestROCPoint(const TMetricsDiagram &Diagram, double x, double y);
// The threshold of ROC point Index of Points (from 1).
double ROCThreshold(const TMetricsDiagram &Diagram, int Index);

// The confusion matrix at Eval's last threshold with sums: [row][column], rows predicted
// positive/negative/sum, columns actual positive/negative/sum.
std::vector<std::vector<int>> ConfusionCells(const TCFEvaluator &Eval);
// The sixteen rows of the metrics table.
TResultRows MetricsRows(const TCFEvaluator &Eval, double AUC, const TTextTr &Tr);
