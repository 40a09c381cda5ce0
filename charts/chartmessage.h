// A message in the middle of a chart's plot area ("not yet calculated", "no data"): it wraps at
// words to stay inside the area, a word wider than the area is elided and the whole text becomes
// the chart's tool tip, and it is placed again whenever the chart's size or margins change.
#pragma once

#include "foundation/basetypes.h"

#include <QString>
#include <QStringList>

#include <optional>

class QFontMetrics;
class TDEridiCore;

struct TChartMessageLook {
  TColor Text = 0;
  std::optional<TColor> Background;  // the chart's colour when not set
  int ShadowDx = 4, ShadowDy = 4;
};

// Text broken at blanks into lines of at most Room pixels; a word wider than Room is elided.
// Line feeds in Text are kept.
QStringList ChartMessageLines(const QString &Text, const QFontMetrics &Fm, int Room);

// Shows Text in text label 1 of Chart, centred in its plot area.
void PlaceChartMessage(TDEridiCore &Chart, const QString &Text, const TChartMessageLook &Look);
