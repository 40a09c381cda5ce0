// The random forest window's own chart: the variable importance as vertical lines.
#pragma once

#include "foundation/basetypes.h"

#include <QString>

#include <vector>

class TDEridiCore;

// A line at x = position (from 1) from 0 to the importance, red when checked, else black, as
// wide as ImportanceLineWidth says; y fitted with a 2 % margin, the horizontal cross hair
// kept where it is; x from 0.5 to n + 0.5.
void DrawImportanceChart(TDEridiCore &Chart, const TDoubleArray &Importance,
                         const std::vector<bool> &Checked, const QString &Caption);
