// The Durbin-Watson part of the regression reports.
#include "statistics/durbinwatsonreport.h"

#include "foundation/formatting.h"
#include "statistics/serialcorr.h"

bool DurbinWatsonReport(double d, int NData, int NParam, TDurbinWatsonReport &Report) {
  double dL = 0, dU = 0;
  if (!DurbinWatsonCrit5pct(NData, NParam, dL, dU)) return false;
  // The bounds are mirrored about 2, so d = 2.5 is judged as 1.5.
  const double judged = d > 2 ? 4 - d : d;
  Report.Statistic = strffShowing(d, 1, 5);
  if (d > 2) Report.Statistic += QStringLiteral(" (4-d=") + strffShowing(judged, 1, 5) + u')';
  Report.dL = dL;
  Report.dU = dU;
  // A value equal to dL counts as undecided and one equal to dU as not correlated, because both
  // comparisons are strict.
  Report.Verdict = judged < dL   ? "MSG_SERCORR"
                   : judged < dU ? "MSG_MAYBESERCORR"
                                 : "MSG_NOTSERCORR";
  return true;
}
