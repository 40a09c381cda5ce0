// The charts of the random forest's scans.
#pragma once

#include "foundation/basetypes.h"
#include "learning/rndforestscans.h"

#include <QString>

class TDEridiCore;

// A polyline in Color through the mean of Measure at every step, marker 26 at every
// repetition's value; x from 0 to XHigh, y fitted with a 2 % margin.
void DrawScanChart(TDEridiCore &Chart, const TRFScan &Scan, int Measure, TColor Color,
                   const QString &Caption, const QString &YCaption, double XHigh);
