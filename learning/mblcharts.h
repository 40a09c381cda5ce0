// The memory-based learner window's classification chart, one band per response at x = 1, 2, ...,
// and the boxed warning label of its result charts.
#pragma once

#include "foundation/basetypes.h"
#include "regression/regressioncharts.h"

#include <QString>
#include <QStringList>

#include <vector>

class TDEridiCore;

// A response's band: objects 0-based (tags 1-based). Objects whose actual value exceeds the
// middle of Low and High belong to the higher class; those are right above Threshold, the others
// at or below it.
struct TMBLBand {
  QString Name;
  int Column = 0;  // the response's data column (for the cell marks)
  bool Dichotomous = false;
  double Low = 0, High = 1, Threshold = 0;
  TDoubleArray Actual, Estimate;
};
struct TMBLBandCounts {
  int HighWrong = 0, HighRight = 0, LowWrong = 0, LowRight = 0;
};
TMBLBandCounts CountMBLBand(const TMBLBand &Band);

// NotDichotomous: the three lines of the label of a band that is not dichotomous.
void DrawMBLBands(TDEridiCore &Chart, const TPointLook &Look, const std::vector<TMBLBand> &Bands,
                  const QString &Caption, const QStringList &NotDichotomous);

// Warning in a box at the top left of the plotting area; nothing when empty.
void ShowWarningLabel(TDEridiCore &Chart, const QString &Warning);
