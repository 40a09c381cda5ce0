// The ridge window's own charts: the coefficient and significance traces over lambda with their
// legends, and the cross-validation error over lambda. Vertical cross hairs choose lambda.
#pragma once

#include "foundation/basetypes.h"
#include "learning/ridgecalc.h"
#include "regression/regressioncharts.h"

#include <QString>

#include <vector>

class TDEridiCore;

// Descriptor k (from 1) is drawn in entry (k mod 16) + 1.
inline TColor RidgeTraceColor(int k) {
  return CurveColor(k % 16 + 1);
}

// A vertical maroon cross hair at X.
void SetLambdaCrossHair(TDEridiCore &Chart, double X);

// Lines between the fitted lambdas and markers at each, per descriptor; the coefficient trace
// fitted (margin 2), the significance trace logarithmic with the 5 % line. Legend is the
// translated "Legend:".
void DrawRidgeTrace(TDEridiCore &Coeffs, TDEridiCore &Significance,
                    const std::vector<TRidgeTracePoint> &Trace, const std::vector<QString> &Names,
                    const QString &Legend);
// The significance trace's "ppm" view: x 0..1, y 5e-7..1.5.
void ShowSignificanceRange(TDEridiCore &Significance);

// Markers at (lambda, mean RMSEP), y fitted with margin 2.
void DrawRidgeCVChart(TDEridiCore &Chart, const std::vector<TRidgeCVPoint> &Points,
                      const QString &XCaption, const QString &YCaption);
