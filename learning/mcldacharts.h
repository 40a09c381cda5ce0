// The eigenvalue chart of the multi-class discriminant window, drawn into a chart core.
#pragma once

#include "foundation/basetypes.h"

#include <QString>

class TDEridiCore;

// lg(eigenvalue) of the first D functions against their number, x from 0 to
// min(Variables, Rows) + 1, black markers; an eigenvalue of 0 or below sends the line 5 below
// the lower limit and gets no marker.
void DrawMCLDAEigenChart(TDEridiCore &Chart, const TDoubleArray &Eigenvals, int D, int Variables,
                         int Rows, const QString &XCaption, const QString &YCaption,
                         const QString &Caption);
