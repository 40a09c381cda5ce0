// Number and date scanning: one locale-free number syntax for every reader of the program,
// integer and hexadecimal scanners, and a date/time scanner driven by a format text.
#pragma once

#include "foundation/basetypes.h"
#include "foundation/errors.h"

#include <QString>

#include <array>

class QIODevice;

// Days since 1899-12-30; the fraction is the time of day.
using TDateTime = double;

// Raised for a date or time that does not exist (month 13, 30 February, hour 25).
class EDateTimeEncodeError : public EQKTError {
  using EQKTError::EQKTError;
};

// Month and day names of ScanDateTime, indexed by language and month 1-12 (index 0 is January)
// or weekday 1-7 (index 0 is Monday).
using TMonthNames = std::array<std::array<const char16_t *, 12>, 5>;
using TDayNames = std::array<std::array<const char16_t *, 7>, 5>;
extern const TMonthNames LongMonthNames;
extern const TMonthNames ShortMonthNames;
extern const TDayNames LongDayNames;
extern const TDayNames ShortDayNames;

// Reads one number at the 1-based Idx and moves Idx behind it; on a syntax error gives 0 with Idx
// at the refused character. DecPChar is a TDecPSep ordinal; 0 accepts no decimal separator.
// A value beyond the range of doubles gives +-1.7E308.
double ScanNumberAt(const QString &Instring, bool AllowExp, int DecPChar, int &Idx);

// True when the text begins with a number; mode 0 uses the program's separator ".".
bool IsValidNumber(const QString &Instring, bool AllowExp, uint8_t DecPChar);

// The number syntax on 8-bit characters of a stream: blanks are space, TAB, LF and CR; the
// character that ends the number is consumed; failure gives 0.
double ReadFPNumFromStream(QIODevice &stream, bool AllowExp, int DecPChar);

// ScanNumberAt with exponent, "." and index 1.
double ParseFloat(const QString &text);

// A signed decimal integer at pos; pos ends on the first character not taken.
// Throws EIntOverflow beyond the 32-bit range.
int ScanIntAt(const QString &text, int &pos);

// An unsigned hexadecimal integer at pos (low 32 bits); pos ends on the first character not taken.
int ScanHexAt(const QString &text, int &pos);

// True when the whole text is an optional sign followed by digits.
bool IsValidInteger(const QString &text);

// Reads a date and time laid out as Format (yyyy yy MMMM MMM MM M dddd ddd dd d HH H hh h mm m ss
// s tt t, quoted and plain literals). error: 0 success, -1 a literal not found, -2 an unsupported
// token, -3 a field not readable; the result is 0 on error. Raises EDateTimeEncodeError for a
// date or time that does not exist.
TDateTime ScanDateTime(const QString &InString, const QString &Format, TLanguage Language,
                       int &error);
