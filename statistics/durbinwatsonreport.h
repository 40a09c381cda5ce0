// The Durbin-Watson part of the regression reports: the statistic d as it is, and the value
// judged against the 5 % bounds (4 - d for d > 2, where the test looks for negative correlation).
#pragma once

#include <QString>

struct TDurbinWatsonReport {
  QString Statistic;  // d with 5 decimals; for d > 2 followed by " (4-d=" 4 - d ")"
  double dL = 0, dU = 0;
  const char *Verdict = "";  // "MSG_SERCORR", "MSG_MAYBESERCORR" or "MSG_NOTSERCORR"
};

// False (Report untouched) when DurbinWatsonCrit5pct has no bounds for NData and NParam.
bool DurbinWatsonReport(double d, int NData, int NParam, TDurbinWatsonReport &Report);
