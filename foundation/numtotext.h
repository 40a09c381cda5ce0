// Integers and reals to fixed-length decimal, hexadecimal and prefixed text, and back.
#pragma once

#include <QString>

// x as exactly n decimal digits with leading zeros, n = the low byte of dp (at least 1);
// digits above the n lowest are dropped; a negative x gets "-" in front of the n digits.
QString Decimal(int x, int dp);

// x as an unsigned 32-bit value in its n lowest upper-case hex digits, n = the low byte of dp
// clamped to 1 .. 16; digits beyond the eighth are "0".
QString Hex(int x, int dp);

// The 8 bytes of x as 16 hex digits, the most significant byte (sign and exponent) first.
QString DoubleToHex(double x);

// The inverse of DoubleToHex; a-f are accepted as well as A-F.
// EQKTError unless Text is exactly 16 hex digits.
double HexToDouble(const QString &Text);

// Mode 0: the first digit pair is the byte at the lowest address (little-endian memory order);
// any other Mode: the first pair is the most significant byte, as DoubleToHex writes it.
double HexToDouble(const QString &Text, int Mode);

// The integer Text holds (surrounding blanks allowed, an optional sign, decimal digits or hex
// digits after "$" or "0x"); Default when Text is empty, no integer or outside 32 bits.
int StrToIntOrDefault(const QString &Text, int Default);

// x scaled by a power of 1000 with its metric prefix letter (a f p n u m k M G T), e.g. "1.5k".
// |Digits| - 1 (Digits clamped to -9 .. 9) decimals after the first significant digit; a negative
// Digits puts the letter in place of the decimal point ("1m23").
QString FormatWithSIPrefix(double x, int Digits);

// x in a field of Width characters with Decimals decimals, as strff lays it out (Decimals < 0:
// exponent form, -2: two exponent digits), except that a negative Width pads nothing.
QString FormatFloatWDMath(double x, int Width, int Decimals);
