// Value texts of the numeric label.
#include "controls/numlabtext.h"

#include "controls/numiotext.h"
#include "foundation/formatting.h"
#include "foundation/numtotext.h"
#include "foundation/platformtext.h"
#include "platform/pascal/psformat.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns a number into the label's text in two stages. RawText picks the formatter for the display
// type and checks the range where digits are limited; NumLabValueText then replaces empty results
// of the later types, sets the decimal separator and adds the plus sign. The degree types round in
// their smallest unit before splitting, so that carries reach the larger units.
QString Formatted(const char *format, int precision, const TPsValue &value) {
  return PsFormat(QString::fromLatin1(format), {TPsValue::Int(1), TPsValue::Int(precision), value});
}

bool In32Bits(double v) {
  // Spans the signed and the unsigned 32-bit range together, so -1 and 4294967295 both pass and
  // share one bit pattern. NaN fails both comparisons.
  return v >= -2147483648.0 && v <= 4294967295.0;
}

double RoundToDecimals(double x, int d) {
  const double scale = std::pow(10.0, d);
  return std::round(x * scale) / scale;
}

double SnapToInteger(double x) {
  // Removes the tiny error a division leaves, which truncation would otherwise turn into a whole
  // unit less.
  return std::abs(x - std::round(x)) < 3e-12 ? std::round(x) : x;
}

// Whole degrees, "-0" for a negative value above -1, then the degree sign and a blank.
QString DegreesPart(double v) {
  const double whole = std::trunc(v);
  return (whole == 0 && v < 0 ? QStringLiteral("-0") : strff(whole, 1, 0)) + QStringLiteral("° ");
}

QString DegreeText(double v, TDisplay type, int d) {
  if (type == dtDeg) return strff(v, 1, d) + u'°';
  if (type == dtDegMin) {
    // Rounding in minutes first prevents a result of 60 minutes: 1.9999 degrees with no decimals
    // is 119.994, becomes 120 and shows 2 degrees 0 minutes.
    v = SnapToInteger(RoundToDecimals(v * 60, d) / 60);
    const double minutes = (std::abs(v) - std::trunc(std::abs(v))) * 60;
    return DegreesPart(v) + strff(minutes, d + 3, d) + u'\'';
  }
  v = SnapToInteger(RoundToDecimals(v * 3600, d) / 3600);
  // For 12.1 degrees the product falls just short of 6; unsnapped, it would split into 5 minutes
  // and 60 seconds.
  const double m = SnapToInteger((std::abs(v) - std::trunc(std::abs(v))) * 60);
  const double seconds = (m - std::trunc(m)) * 60;
  return DegreesPart(v) + strff(std::trunc(m), 2, 0) + QStringLiteral("' ") +
         strff(seconds, d + 3, d) + u'"';
}

QString RawText(double v, const TNumLabFormat &f) {
  const int p = f.Precision;
  const int64_t rounded = RoundToInt64(v);
  switch (f.DisplayType) {
    case dtFloat:
      return Formatted("%*.*g", p, TPsValue::Real(v));
    case dtFixP:
      return Formatted("%*.*f", p, TPsValue::Real(v));
    case dtExp:
      return Formatted("%*.*e", p, TPsValue::Real(v));
    case dtHex: {
      if (!In32Bits(v)) return f.OverflowIndicator;
      const int digits = std::min(p, 8);
      // Precision counts digits here and the lowest ones are kept: 4660 is 1234 in hexadecimal and
      // shows 34 at precision 2.
      return Formatted("%*.*x", digits, TPsValue::Int(rounded)).right(digits);
    }
    case dtZeroInt:
      // Signed range only, unlike the radix types; the negated test sends NaN to the indicator
      // too.
      if (!(v >= -2147483648.0 && v <= 2147483647.0)) return f.OverflowIndicator;
      return Formatted("%*.*d", p, TPsValue::Int(rounded));
    case dtInt:
      return Formatted("%*.*d", 0, TPsValue::Int(rounded));
    case dtDateTime:
      return FormatDateTimeText(f.DTFormat, v);
    case dtState:
      return f.StateText;
    case dtBin:
      return In32Bits(v) ? RadixText(rounded, 1, 32).right(std::min(p, 32)) : f.OverflowIndicator;
    case dtOct:
      return In32Bits(v) ? RadixText(rounded, 3, 11).right(std::min(p, 12)) : f.OverflowIndicator;
    case dtDeg:
    case dtDegMin:
    case dtDegMinSec:
      return DegreeText(v, f.DisplayType, std::clamp(p, 0, 8));
    case dtEEng:
      return FormatWithSIPrefix(v, p);
    case dtEEngNoDP:
      return FormatWithSIPrefix(v, -p);
  }
  return QString();
}

}  // namespace

QString NumLabValueText(double Value, const TNumLabFormat &Format) {
  const TDisplay type = Format.DisplayType;
  QString text = RawText(Value, Format);
  // Relies on the order of TDisplay: from dtDeg on an empty text means failure, while an empty
  // state or date text stays empty.
  if (text.isEmpty() && type >= dtDeg) text = Format.OverflowIndicator;
  // These leave before the separator swap, which would alter commas and points belonging to a date
  // or state text.
  if (type == dtHex || type == dtDateTime || type == dtState || type == dtBin) return text;
  if (Format.Comma)
    text.replace(u'.', u',');
  else
    text.replace(u',', u'.');
  // Tests the number, not its text: 0.001 at two fixed decimals shows +0.00, while zero gets no
  // sign.
  if (Format.ForcePlusSign && Value > 0) text.prepend(u'+');
  return text;
}
