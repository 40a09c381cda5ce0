// The headings generator's names.
#include "dataedit/headingsgen.h"

#include "foundation/platformtext.h"

#include <QDateTime>

namespace {

// Months and years have no fixed length and would fall to the default of one day, so CenterText
// handles them before it calls this.
int64_t UnitMSecs(TDateUnit Unit) {
  switch (Unit) {
    case duSeconds:
      return 1000;
    case duMinutes:
      return 60'000;
    case duHours:
      return 3'600'000;
    case duWeeks:
      return 7 * 86'400'000LL;
    default:
      return 86'400'000;
  }
}

}  // namespace

// Digits beyond the width are dropped from the top: 1234 with 3 digits gives 234, and -5 gives
// -005.
QString SerialNumberText(int64_t Value, int Digits) {
  const bool negative = Value < 0;
  // The magnitude of the lowest int64 does not fit in int64 itself.
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(Value) : static_cast<uint64_t>(Value);
  QString digits(Digits, u'0');
  for (int i = Digits - 1; i >= 0; --i, magnitude /= 10)
    digits[i] = QChar(u'0' + static_cast<char16_t>(magnitude % 10));
  return negative ? u'-' + digits : digits;
}

QString THeadingGenerator::CenterText(int64_t Index) const {
  switch (Center) {
    case ckSerial:
      return SerialNumberText(FirstNumber + Index * NumberInterval, Digits);
    case ckDateTime: {
      const QDateTime start = DateTimeToQDateTime(Start);
      QDateTime at;
      // Months and years are counted from Start and not from the preceding name, so a clamped day
      // does not carry over: January 31 gives the last day of February and then March 31 again.
      if (Unit == duMonths)
        at = start.addMonths(static_cast<int>(Index));
      else if (Unit == duYears)
        at = start.addYears(static_cast<int>(Index));
      else
        at = start.addMSecs(Index * DateInterval * UnitMSecs(Unit));
      return FormatDateTimeText(Format, QDateTimeToDateTime(at));
    }
    default:
      return {};
  }
}

QString THeadingGenerator::NewName(const QString &Old, int64_t Index) const {
  const QString made = Left + CenterText(Index) + Right;
  switch (Action) {
    case haInsert:
      return made + Old;
    case haAppend:
      return Old + made;
    // haReplace ends here and drops the old name.
    default:
      return made;
  }
}

QStringList THeadingGenerator::Generate(const QStringList &Old) const {
  QStringList names;
  names.reserve(Old.size());
  // Counting from 0 gives the first name FirstNumber or Start itself.
  for (int i = 0; i < Old.size(); ++i) names << NewName(Old[i], i);
  return names;
}
