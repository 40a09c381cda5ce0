// The fit and residual charts of a radial basis function net's fit, shared by the net windows.
#pragma once

#include "learning/rbfcalc.h"
#include "regression/regressioncharts.h"

#include <QString>

class TDEridiCore;

// Actual (x) against estimated (y) values of Fit, captioned "r2=" and r² with four decimals.
void DrawRbfFit(TDEridiCore &Chart, const TPointLook &Look, const TRbfFit &Fit, bool Rescale,
                const QString &XCaption, const QString &YCaption);
// Estimated minus actual against the row number, captioned "Residuals, s=" and the residuals'
// standard deviation with three decimals.
void DrawRbfResiduals(TDEridiCore &Chart, const TPointLook &Look, const TRbfFit &Fit, bool Rescale,
                      const QString &XCaption);
