// 10-byte extended reals: exact encoding of doubles, rounding of the wider format.
#include "foundation/extended80.h"

#include "foundation/random.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace {

// Builds the ten bytes in little-endian order whatever the host: mantissa in bytes 0 to 7, then
// sign and exponent. Ext(Int, 0x3FFF), the value 1.0, ends in the bytes 80 FF 3F.
TExtended80 Ext(uint64_t mant, uint16_t signExp) {
  TExtended80 x{};
  for (int i = 0; i < 8; ++i) x[i] = uint8_t(mant >> (8 * i));
  x[8] = uint8_t(signExp);
  x[9] = uint8_t(signExp >> 8);
  return x;
}

// The extended format stores the leading 1 of the mantissa explicitly, in bit 63; a double only
// implies it.
constexpr uint64_t Int = uint64_t(1) << 63;

struct TEncodeCase {
  const char *name;
  double value;
  uint64_t mant;
  uint16_t signExp;
};

class Extended80Encode : public ::testing::TestWithParam<TEncodeCase> {};

TEST_P(Extended80Encode, MatchesTheLayoutBothWays) {
  const TEncodeCase &c = GetParam();
  EXPECT_EQ(DoubleToExtended80(c.value), Ext(c.mant, c.signExp));
  const double back = Extended80ToDouble(Ext(c.mant, c.signExp));
  // Comparing bits rather than values tells -0.0 from 0.0, which compare equal as doubles.
  EXPECT_EQ(std::bit_cast<uint64_t>(back), std::bit_cast<uint64_t>(c.value));
}

// The 53 significant bits of a double land at the top of the mantissa, leaving the low 11 bits
// zero. 0.1 is 1.6 * 2^-4, hence the exponent 0x3FFF - 4 = 0x3FFB. Subnormal doubles become normal
// here: 3 * 2^-1074 is 1.5 * 2^-1073, so the mantissa starts with the bits 11 and the exponent is
// 0x3FFF - 1073.
INSTANTIATE_TEST_SUITE_P(
    Values, Extended80Encode,
    ::testing::Values(TEncodeCase{"one", 1.0, Int, 0x3FFF},
                      TEncodeCase{"minusTwo", -2.0, Int, 0xC000}, TEncodeCase{"zero", 0.0, 0, 0},
                      TEncodeCase{"minusZero", -0.0, 0, 0x8000},
                      TEncodeCase{"tenth", 0.1, 0xCCCCCCCCCCCCD000, 0x3FFB},
                      TEncodeCase{"infinity", HUGE_VAL, Int, 0x7FFF},
                      TEncodeCase{"minusInfinity", -HUGE_VAL, Int, 0xFFFF},
                      TEncodeCase{"largest", std::numeric_limits<double>::max(), 0xFFFFFFFFFFFFF800,
                                  0x3FFF + 1023},
                      TEncodeCase{"smallestNormal", 0x1p-1022, Int, 0x3FFF - 1022},
                      TEncodeCase{"smallestSubnormal", 0x1p-1074, Int, 0x3FFF - 1074},
                      TEncodeCase{"subnormal", 3 * 0x1p-1074, 0xC000000000000000, 0x3FFF - 1073}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Extended80, EveryDoubleSurvivesTheRoundTrip) {
  SetRandSeed(17);
  for (int i = 0; i < 20000; ++i) {
    // The three draws fill bits 34 to 63, 4 to 33 and 0 to 3, so signs, exponents and mantissas
    // all vary.
    const uint64_t bits =
        (uint64_t(Random(1 << 30)) << 34) ^ (uint64_t(Random(1 << 30)) << 4) ^ uint64_t(Random(16));
    const double v = std::bit_cast<double>(bits);
    // The exact bits of a NaN are not required to survive; NaNStaysNaN checks only that it remains
    // one.
    if (std::isnan(v)) continue;
    ASSERT_EQ(std::bit_cast<uint64_t>(Extended80ToDouble(DoubleToExtended80(v))), bits);
  }
}

struct TDecodeCase {
  const char *name;
  uint64_t mant;
  uint16_t signExp;
  double expected;
};

class Extended80Round : public ::testing::TestWithParam<TDecodeCase> {};

TEST_P(Extended80Round, RoundsToNearestEven) {
  const TDecodeCase &c = GetParam();
  EXPECT_EQ(std::bit_cast<uint64_t>(Extended80ToDouble(Ext(c.mant, c.signExp))),
            std::bit_cast<uint64_t>(c.expected));
}

// A normal double drops the low 11 mantissa bits, so 0x400 is exactly half a unit and 0x800 is the
// last bit kept. Int | 0x400 ties down to the even 1.0, while Int | 0xC00 ties up to 0x1000, which
// is 1 + 2^-51. Near zero the unit is 2^-1074: 2^-1075 is a tie and goes to 0, and one more
// mantissa bit tips it up.
INSTANTIATE_TEST_SUITE_P(
    Values, Extended80Round,
    ::testing::Values(TDecodeCase{"tieToEvenDown", Int | 0x400, 0x3FFF, 1.0},
                      TDecodeCase{"aboveTieUp", Int | 0x401, 0x3FFF, 1.0 + 0x1p-52},
                      TDecodeCase{"tieToEvenUp", Int | 0xC00, 0x3FFF, 1.0 + 0x1p-51},
                      TDecodeCase{"carryIntoExponent", ~uint64_t(0), 0x3FFF, 2.0},
                      TDecodeCase{"overflow", Int, 0x3FFF + 1024, HUGE_VAL},
                      TDecodeCase{"negativeOverflow", Int, 0xBFFF + 1024, -HUGE_VAL},
                      TDecodeCase{"underflowToZero", Int, 0x3FFF - 1076, 0.0},
                      TDecodeCase{"halfSmallestSubnormalIsZero", Int, 0x3FFF - 1075, 0.0},
                      TDecodeCase{"aboveHalfSmallestSubnormal", Int | 1, 0x3FFF - 1075, 0x1p-1074},
                      TDecodeCase{"unnormal", uint64_t(1) << 62, 0x3FFF, 0.5},
                      TDecodeCase{"extendedDenormal", Int, 0, 0.0},
                      TDecodeCase{"pi", 0xC90FDAA22168C235, 0x4000, 3.141592653589793}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Extended80, NaNStaysNaN) {
  EXPECT_TRUE(std::isnan(Extended80ToDouble(Ext(0xC000000000000000, 0x7FFF))));
  const TExtended80 x = DoubleToExtended80(std::numeric_limits<double>::quiet_NaN());
  // The mask leaves out the sign bit, which a NaN may carry either way.
  EXPECT_EQ(x[9] & 0x7F, 0x7F);
  EXPECT_TRUE(std::isnan(Extended80ToDouble(x)));
}

TEST(Extended80, StreamRealsInBothWidths) {
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  EXPECT_TRUE(WriteRealToStream(buffer, 1.5, rwExtended80));
  EXPECT_TRUE(WriteRealToStream(buffer, -2.25, rwDouble));
  // 10 bytes for the extended value and 8 for the double.
  EXPECT_EQ(buffer.size(), 18);
  buffer.seek(0);
  // Starting from true proves that a successful read clears the flag. The last read finds no bytes
  // left, returns 0 and sets it.
  bool error = true;
  EXPECT_EQ(ReadRealFromStream(buffer, rwExtended80, error), 1.5);
  EXPECT_FALSE(error);
  EXPECT_EQ(ReadRealFromStream(buffer, rwDouble, error), -2.25);
  EXPECT_FALSE(error);
  EXPECT_EQ(ReadRealFromStream(buffer, rwExtended80, error), 0.0);
  EXPECT_TRUE(error);
}

}  // namespace
