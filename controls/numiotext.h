// Number texts of the numeric inputs: the input formats, their separator modes, the radix
// scanners and digit texts, the typing checks, and the text <-> value rules of both inputs.
// Pure logic: no widgets, no locale (the decimal separator is the program setting).
#pragma once

#include "foundation/basetypes.h"

#include <QString>

#include <cstdint>

enum TInFormat : int {
  itExp = 0,
  itFloat = 1,
  itFixPoint = 2,
  itInt = 3,
  itHex = 4,
  itOct = 5,
  itBin = 6,
  itDynamic = 7
};

// 1 point only, 2 comma only, 3 either; dsSystem follows the program's decimal separator.
int SeparatorMode(TDecPSep sep);
// The separator character of a single-character setting (dsSystem, dsDot, dsComma).
QChar SeparatorChar(TDecPSep sep);

// Octal and binary digits at the 1-based pos (blanks before them skipped, no sign); pos ends on
// the first character not taken. The value keeps the low 32 bits, so the 11 and 32 digit texts
// of a negative number read back as that number.
int ScanOctAt(const QString &text, int &pos);
int ScanBinAt(const QString &text, int &pos);

// The low 32 bits of Value as exactly Digits digits of 2^BitsPerDigit, upper case, zero-filled.
QString RadixText(int64_t Value, int BitsPerDigit, int Digits);

// Nearest 64-bit integer, halves to the even neighbour; beyond the 64-bit range the nearest end.
int64_t RoundToInt64(double x);

// Non-empty and made only of digits of the radix (16, 8 or 2; hexadecimal in either case).
bool IsRadixText(const QString &text, int radix);

// What can still grow into a decimal number while typing: optional sign, digits, at most one
// separator of the mode, nothing else ("-", ".", "1." and "-.5" pass; "1e5", " 1", "1.2.3" fail).
bool IsPartialDecimal(const QString &text, int mode);

// An optionally signed decimal integer text whose value fits 32 bits.
bool IsInt32Text(const QString &text);

// The text of Value in Format (TNumIO2): SigDig significant digits for itExp, DecP decimals
// for itFloat and itFixPoint. A number whose two-digit exponent form overflows is written with
// a four-digit exponent, which reads back.
QString NumIO2ValueText(double Value, TInFormat Format, int SigDig, int DecP);

// The value of a TNumIO2 buffer in Format; texts that are no number read as 0; an itInt text
// beyond 32 bits reads as its own value.
double NumIO2TextValue(const QString &text, TInFormat Format);

// Whether a text is acceptable for TNumIO2 in Format with the separator mode.
bool NumIO2CheckValidity(const QString &text, TInFormat Format, int Mode, int DecP);

// The text check of TNumIO: false when the text is no complete number of Format in the mode
// (texts beyond 32 bits in itInt included); Number receives the value (0 when nothing was read).
bool NumIOTextCheck(const QString &text, TInFormat Format, int Mode, double &Number);

// A number of Format as a person leaves it when done typing: what the format's scanner reads to
// the end, an itInt text beyond 32 bits included; Number receives its value (0 when none).
bool NumCompleteText(const QString &text, TInFormat Format, int Mode, double &Number);

// What a person may hold in a number field while typing: empty, or a text that one more digit
// makes a number of Format ("-", "1.", "2e-", "$"); no length limit.
bool NumTypingText(const QString &text, TInFormat Format, int Mode);

// The number a field takes when its typed text is committed: none when the text is no number,
// else its value limited to Low..High, Clamped telling that the limit changed it. A field that
// writes Decimals decimals (-1: not fixed) gets a value that stays in the range once written
// (a limit with more decimals is written one last decimal inside).
struct TNumTaken {
  bool IsNumber = false;
  bool Clamped = false;
  double Value = 0;
};
TNumTaken TakeNumber(const QString &text, TInFormat Format, int Mode, double Low, double High,
                     int Decimals = -1);

// Value (within Low..High) as a field writing Decimals decimals (-1: not fixed) can take it: a
// limit with more decimals is written one last decimal inside.
double InsideWhenWritten(double Value, double Low, double High, int Decimals);

// The text that TNumIO shows for Value in Format.
QString NumIOValueText(double Value, TInFormat Format, int DecP);
