// Ticks of time axes (values in seconds, labelled as clock times) and of date-time axes (day
// numbers since 30 December 1899 with the time of day as fraction, ticks on whole years, months,
// days, hours, minutes, seconds or hundredths), and the texts of their labels.
#pragma once

#include "foundation/chartlabels.h"

#include <QString>

#include <vector>

// One tick mark, in drawing order.
struct TTimeTick {
  double Value = 0;
  bool Long = false;
  // Whether the mark enters the scale's tick list (each position once).
  bool Recorded = true;
  // Long ticks: the label and, on sub-day date-time ticks, the date line below it.
  QString Label;
  bool HasDateLine = false;
  QString DateLine;
};

enum TTimeTickOutcome {
  ttoTicks,         // Ticks holds the marks
  ttoDeclined,      // time range whose step would be below 1 ms or reach a day: numeric ticks
  ttoInvalidRange,  // date-time range mirrored, before the year 1 or beyond day 3,000,000
  ttoBelowSecond    // date-time range whose labelled interval is too small
};

struct TTimeTickSet {
  TTimeTickOutcome Outcome = ttoTicks;
  std::vector<TTimeTick> Ticks;
};

// " hh:mm:ss" or " hh:mm:ss.zzz" of x seconds, rounded to whole milliseconds first; '-' in front
// of negative times. Hours grow beyond two digits as needed.
QString TimeLabelText(double x, bool WithMilliSeconds);
// The date-time text of day number v after a pattern of FormatDateTimeText; |v| < 1e-8 counts as 0.
QString FormatDateTimeLabel(const QString &pattern, double v);
// The date of day number v by the format's order, separator, month token and year length.
QString DateLabelText(const TDTLabel &Format, double v);

// Ticks of a time axis over RangeLow..RangeHigh seconds (either order). MinTicks below 1 counts
// as 1.
TTimeTickSet TimeTicks(double RangeLow, double RangeHigh, int MinTicks, bool ShortTicks);
// Ticks of a date-time axis; a horizontal axis needs at least a second per labelled interval,
// a vertical one a hundredth. MinTicks below 1 counts as 1. No tick lies after 31 December 9999.
TTimeTickSet DateTimeTicks(double RangeLow, double RangeHigh, int MinTicks, bool ShortTicks,
                           bool Vertical, const TDTLabel &Format);
