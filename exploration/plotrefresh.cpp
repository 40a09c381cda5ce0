// The refreshes of a plot window by change bits.
#include "exploration/plotrefresh.h"

#include "shell/broadcast.h"

// Turns change bits into refresh steps. The groups are tested independently, so values plus
// preferences give two steps, while bcEverything is caught first and gives one; no matching bit
// gives none.
std::vector<TPlotRefresh> PlotRefreshesOf(int ChangeBits, bool CumuFqOfMarkedData) {
  if (ChangeBits == bcEverything) return {{true, true}};
  std::vector<TPlotRefresh> steps;
  if (ChangeBits & bcValues) steps.push_back({true, true});
  if (ChangeBits & bcPreferences) steps.push_back({false, false});
  if (ChangeBits & (bcHeadings | bcMLRVariables)) steps.push_back({false, false});
  if (ChangeBits & (bcColors | bcClasses | bcMarks)) steps.push_back({false, CumuFqOfMarkedData});
  return steps;
}
