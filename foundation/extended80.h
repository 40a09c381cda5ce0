// The 10-byte x87 extended real of files written by 32-bit builds, and reals of either width on
// streams.
#pragma once

#include <array>
#include <cstdint>

class QIODevice;

using TExtended80 = std::array<uint8_t, 10>;

// Little-endian: 64-bit significand with explicit integer bit, then 15-bit exponent (bias 16383)
// with the sign in the top bit. Every double has an exact 10-byte form.
TExtended80 DoubleToExtended80(double value);
// Rounded to the nearest double, ties to even; too large gives an infinity, too small zero or a
// subnormal. Infinities and NaNs keep their kind and sign.
double Extended80ToDouble(const TExtended80 &bytes);

// Width of the reals of a stream block: 8-byte doubles (ours) or 10-byte extended (32-bit builds).
enum TRealWidth : int { rwDouble = 8, rwExtended80 = 10 };

// False when not every byte was written.
bool WriteRealToStream(QIODevice &stream, double value, TRealWidth width);
// On short data the error flag is set and the value is 0.
double ReadRealFromStream(QIODevice &stream, TRealWidth width, bool &error);
