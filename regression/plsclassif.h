// PLS-DA results of the 0/1 responses: the confusion counts of the band chart, the ROC curve with
// its operating point, and the metrics grid of the shown response.
#pragma once

#include "foundation/basetypes.h"

#include <QString>
#include <QStringList>

// An object is an actual positive when its actual value exceeds 0.5. In the band chart an
// estimate equal to the threshold is correct whatever the class.
struct TBandCounts {
  int FalseNeg = 0, TruePos = 0, FalsePos = 0, TrueNeg = 0;
};
inline bool ActualPositive(double Actual) {
  return Actual > 0.5;
}
inline bool BandCorrect(double Actual, double Estimate, double Threshold) {
  return ActualPositive(Actual) ? Estimate >= Threshold : Estimate <= Threshold;
}
TBandCounts CountBand(const TDoubleArray &Actual, const TDoubleArray &Estimate, double Threshold);

// The response name with every "." before a letter or digit turned into a line break.
QString BandLabel(const QString &Name);

// The ROC curve walked over the rows sorted by estimate (ascending): one point per row, the
// operating point of the threshold (an estimate at the threshold predicted negative) last.
// Points: rows 0 false-positive, 1 true-positive rate.
struct TPLSROC {
  TDouble2DArray Points;
  double OperatingFP = 0, OperatingTP = 0;
};
TPLSROC PLSROCCurve(const TDoubleArray &Actual, const TDoubleArray &Estimate, double Threshold);

// The metrics grid: labels of rows 1..10 and their values (best-MCC threshold of the evaluator,
// its rates, Gini = 2 AUC - 1, accuracy, AUC, MCC, informedness). AUC counts tied pairs half.
struct TPLSMetrics {
  bool Valid = false;
  double Values[10] = {};
};
const QStringList &MetricsLabels();
TPLSMetrics PLSMetrics(const TDoubleArray &Actual, const TDoubleArray &Estimate);
// The values written with 4 decimals (strffShowing).
QStringList MetricsTexts(const TPLSMetrics &M);
// Rows 1..10 as "label<TAB>value" lines ending in CR LF.
QString MetricsClipboardText(const TPLSMetrics &M);
