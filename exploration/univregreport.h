// The texts of the univariate regression: the details report of a fit (coefficients, Durbin-Watson,
// residual moments, Lilliefors, Levene, analysis of variance) and the estimate at a given x with
// its confidence and prediction intervals.
#pragma once

#include "exploration/stattestreport.h"
#include "exploration/univregmodel.h"

#include <QString>
#include <QStringList>

#include <vector>

class TCurveFit;

// What the reports read of the data: the column names, whether either column is ordinal or
// nominal, and the complete pairs in row order.
struct TUnivRegData {
  QString XName, YName;
  bool Categorical = false;
  std::vector<TRegPair> Pairs;
};

// The analysis of variance on the working scale of the type (1/y for the reciprocal, ln y for the
// exponential model).
struct TRegAnova {
  int n = 0, dfReg = 0, dfErr = 0;
  double SSE = 0, SSR = 0, SST = 0, F = 0, p = 0;
};
// False for the types without an analysis of variance.
bool RegressionAnova(const TUnivRegData &Data, const TUnivRegFit &Fit, TCurveFit &Stats,
                     TRegAnova &Anova);

// The Durbin-Watson statistic of the first 2000 residuals (0 or 4 for a zero denominator).
double UnivRegDurbinWatson(const TDoubleArray &Residuals);
// The regressor count of the Durbin-Watson bounds and the regression degrees of freedom.
int RegressorCount(const TUnivRegFit &Fit);

// The lines of the details memo. Translate answers the texts of the user interface.
QStringList RegressionDetails(const TUnivRegData &Data, const TUnivRegFit &Fit, TCurveFit &Stats,
                              const TTranslate &Translate = {});

// The lines one estimate adds at X0 with the confidence level CL (percent).
QStringList RegressionEstimate(const TUnivRegData &Data, const TUnivRegFit &Fit, TCurveFit &Stats,
                               double X0, double CL, const TTranslate &Translate = {});
