// Painting of time and date-time ticks: marks, labels, date lines and the messages that stand in
// for ticks on a date-time range that cannot be shown.
#include "charts/scalepainter.h"

#include "charts/timeticks.h"

bool TScalePainter::TimeAxis() {
  const TTimeTickSet set = TimeTicks(S.FRangeLow, S.FRangeHigh, S.FNumTicks, S.FShortTicks);
  if (set.Outcome == ttoDeclined) return false;
  DrawTimeTicks(set);
  return true;
}

void TScalePainter::DateTimeAxis() {
  const TTimeTickSet set =
      DateTimeTicks(S.FRangeLow, S.FRangeHigh, S.FNumTicks, S.FShortTicks, !Horiz, S.FDTFormat);
  switch (set.Outcome) {
    case ttoInvalidRange:
      AxisMessage(Horiz ? QStringList{QStringLiteral("invalid DateTime scale")}
                        : QStringList{QStringLiteral("invalid"), QStringLiteral("DateTime"),
                                      QStringLiteral("scale")});
      break;
    case ttoBelowSecond:
      AxisMessage(Horiz ? QStringList{QStringLiteral("DateTime range is below 1 second")}
                        : QStringList{QStringLiteral("DateTime"), QStringLiteral("range is"),
                                      QStringLiteral("below 1"), QStringLiteral("second")});
      break;
    default:
      DrawTimeTicks(set);
  }
}

// Mark, then label and date line, then the tick event, on both orientations.
void TScalePainter::DrawTimeTicks(const TTimeTickSet &set) {
  for (const TTimeTick &t : set.Ticks) {
    const int p = S.ConvertToPixelCoords(t.Value);
    Tick(t.Value, t.Long ? LongTick : ShortTick);
    if (t.Recorded) S.RecordTick(t.Value);
    if (t.Long) {
      DrawLabel(t.Label, t.Value, p);
      if (t.HasDateLine) DrawLabel(t.DateLine, t.Value, p, true);
    }
    FireTickDrawn(t.Value, p);
  }
}

void TScalePainter::AxisMessage(const QStringList &lines) {
  const int mid = S.ConvertToPixelCoords((S.FRangeLow + S.FRangeHigh) / 2);
  if (Horiz) {
    DrawText(mid - TextWidth(lines.first()) / 2, A + 7, lines.first());
    return;
  }
  const int h = TextHeight();
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const int x = S.FScaleType == sctYR ? A - 2 - TextWidth(lines[i]) : A + 2;
    DrawText(x, mid + int(i - 1) * h, lines[i]);
  }
}
