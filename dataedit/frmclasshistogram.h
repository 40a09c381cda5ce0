// The class histogram the class tools draw: a bar per class in its class colour.
#pragma once

#include "dataedit/classnumbers.h"

class QWidget;
class TDEridi;

// A chart with hidden grid lines and the caption "BF_Distribution of Class Numbers".
TDEridi *NewClassHistogram(QWidget *Owner);
void DrawClassHistogram(TDEridi &Chart, const TClassCounts &Counts);
// Both y axes logarithmic from 0.2, or linear from 0.
void SetHistogramLogAxis(TDEridi &Chart, bool Log);
