// Conversion between doubles and the 10-byte extended format, bit by bit.
#include "foundation/extended80.h"

#include "foundation/streams.h"

#include <QIODevice>

#include <bit>
#include <cmath>
#include <cstring>

namespace {

// Moves reals between the 8-byte and 10-byte layouts by integer work on sign, exponent and
// significand, and picks the layout on a stream by TRealWidth. Widening loses nothing; narrowing
// rounds once, in RoundShiftRight.
constexpr int ExtBias = 16383;
constexpr int DblBias = 1023;

// m / 2^d rounded to the nearest integer, ties to even.
uint64_t RoundShiftRight(uint64_t m, int d) {
  if (d <= 0) return m;
  if (d > 64) return 0;
  // A shift by 64 is undefined in C++, so this case stands apart; 2^63 is exactly a half and goes
  // to the even 0.
  if (d == 64) return m > (uint64_t(1) << 63) ? 1 : 0;
  const uint64_t q = m >> d, rem = m & ((uint64_t(1) << d) - 1), half = uint64_t(1) << (d - 1);
  return (rem > half || (rem == half && (q & 1))) ? q + 1 : q;
}

}  // namespace

TExtended80 DoubleToExtended80(double value) {
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const bool negative = bits >> 63;
  const int exp = int((bits >> 52) & 0x7FF);
  const uint64_t frac = bits & ((uint64_t(1) << 52) - 1);
  uint64_t mant = 0;
  int e = 0;
  if (exp == 0x7FF) {
    e = 0x7FFF;
    mant = (uint64_t(1) << 63) | (frac << 11);
  } else if (exp != 0) {
    e = exp - DblBias + ExtBias;
    mant = (uint64_t(1) << 63) | (frac << 11);
  } else if (frac != 0) {  // subnormal double: normal in the wider exponent range
    // The smallest subnormal has frac 1: shift is 63, mant 2^63 and e 15361 - 52 = 15309, which
    // stands for 2^-1074.
    const int shift = std::countl_zero(frac);
    mant = frac << shift;
    e = 1 - DblBias + ExtBias - (shift - 11);
  }
  const uint16_t se = uint16_t(e) | (negative ? 0x8000 : 0);
  TExtended80 out{};
  for (int i = 0; i < 8; ++i) out[i] = uint8_t(mant >> (8 * i));
  out[8] = uint8_t(se);
  out[9] = uint8_t(se >> 8);
  return out;
}

double Extended80ToDouble(const TExtended80 &bytes) {
  uint64_t mant = 0;
  for (int i = 0; i < 8; ++i) mant |= uint64_t(bytes[i]) << (8 * i);
  const uint16_t se = uint16_t(bytes[8] | (bytes[9] << 8));
  const bool negative = se & 0x8000;
  const int e = se & 0x7FFF;
  const double sign = negative ? -1.0 : 1.0;
  if (e == 0x7FFF) {
    // The shift drops the explicit integer bit, so the fraction alone tells an infinity from a
    // NaN.
    if ((mant << 1) == 0) return sign * HUGE_VAL;
    return std::copysign(std::nan(""), sign);
  }
  if (mant == 0) return sign * 0.0;
  // value = mant * 2^(unbiased - 63); keep 53 bits, fewer where the result is subnormal.
  const int unbiased = (e == 0 ? 1 : e) - ExtBias;
  const int bitsUsed = 64 - std::countl_zero(mant);
  // The second term stops the last kept bit from falling below 2^-1074, so ldexp has nothing left
  // to round. For 1.0, mant is 2^63 and unbiased 0: drop is max(11, -1011) = 11, kept 2^52 and
  // scale -52. A negative drop cuts nothing, hence the max in scale.
  const int drop = std::max(bitsUsed - 53, -1074 - (unbiased - 63));
  const uint64_t kept = RoundShiftRight(mant, drop);
  const int scale = unbiased - 63 + std::max(drop, 0);
  return sign * std::ldexp(double(kept), scale);
}

bool WriteRealToStream(QIODevice &stream, double value, TRealWidth width) {
  if (width == rwDouble) return WriteExtendedToStream(stream, value);
  const TExtended80 bytes = DoubleToExtended80(value);
  return stream.write(reinterpret_cast<const char *>(bytes.data()), 10) == 10;
}

double ReadRealFromStream(QIODevice &stream, TRealWidth width, bool &error) {
  error = false;
  if (width == rwDouble) {
    const double v = ReadExtendedFromStream(stream, error);
    return error ? 0.0 : v;
  }
  TExtended80 bytes{};
  if (stream.read(reinterpret_cast<char *>(bytes.data()), 10) != 10) {
    error = true;
    return 0.0;
  }
  return Extended80ToDouble(bytes);
}
