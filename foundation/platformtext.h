// The original platform's default conversions between values and text (general float text,
// whole-text number reading, date/time format strings), kept for the formats and script values
// that were written with them. No locale is involved: the decimal separator is ".".
#pragma once

#include "foundation/errors.h"
#include "foundation/scanning.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

// Raised when a text does not hold the value a conversion requires.
class EConvertError : public EQKTError {
  using EQKTError::EQKTError;
};

// The shortest text of x with at most 15 significant digits: fixed form for decimal exponents
// -5 .. 14, else "1.5E-7", "1E20"; "NAN", "INF", "-INF".
QString FloatToStrGeneral(double x);
// The same layout with the fewest significant digits that read back as x exactly.
QString ShortestFloatText(double x);

// The whole text (surrounding blanks allowed) as a real with "." as separator and an optional
// exponent; false when anything else is left.
bool TextToFloat(const QString &text, double &value);
// The whole text (surrounding blanks allowed) as an optionally signed decimal 64-bit integer.
bool TextToInt64(const QString &text, int64_t &value);

// Date and time after a format string of the platform: yy (two digits) yyyy (four), m mm mmm
// mmmm (minutes right after an hour), d dd ddd dddd, h hh, n nn, s ss, z zz zzz (milliseconds
// with at least one, two or three digits), am/pm, text in single or double quotes; every other
// character stands for itself. Month and day names come from foundation/datenames.h.
QString FormatDateTimeText(const QString &format, TDateTime value);

// Conversions of TDateTime to and from a QDateTime in UTC, to the millisecond.
QDateTime DateTimeToQDateTime(TDateTime value);
TDateTime QDateTimeToDateTime(const QDateTime &value);
