// The headings generator: new row or column names made of a left text, a centre part (nothing,
// a serial number or a date and time advancing from name to name) and a right text, put in
// front of, behind or in place of the old names.
#pragma once

#include "foundation/scanning.h"

#include <QString>
#include <QStringList>

#include <cstdint>

enum THeadAction : int { haInsert = 0, haAppend = 1, haReplace = 2 };
enum TCenterKind : int { ckEmpty = 0, ckSerial = 1, ckDateTime = 2 };
enum TDateUnit : int {
  duSeconds = 0,
  duMinutes = 1,
  duHours = 2,
  duDays = 3,
  duWeeks = 4,
  duMonths = 5,
  duYears = 6
};

inline constexpr int MinSerialDigits = 1;
inline constexpr int MaxSerialDigits = 16;

struct THeadingGenerator {
  THeadAction Action = haReplace;
  TCenterKind Center = ckSerial;
  QString Left, Right;
  int64_t FirstNumber = 1;
  int64_t NumberInterval = 1;
  int Digits = 3;
  TDateTime Start = 0;  // date plus the time of day
  int64_t DateInterval = 1;
  TDateUnit Unit = duDays;
  QString Format = QStringLiteral("YYYY-MM-DD");

  // The centre part of the name at Index (from 0): serial numbers First + Index * Interval;
  // dates Start + Index * Interval units, months and years one step each whatever the interval,
  // a day the target month lacks clamped to its last day.
  QString CenterText(int64_t Index) const;
  QString NewName(const QString &Old, int64_t Index) const;
  // The new names in place of Old, in order.
  QStringList Generate(const QStringList &Old) const;
};

// The lowest Digits decimal digits of Value with leading zeros, "-" in front of a negative one.
QString SerialNumberText(int64_t Value, int Digits);
