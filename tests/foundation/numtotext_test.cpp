/*
 * Fixes the exact text that the number formatters produce and the values that the parsers read
 * back. Most tests walk a local table of input and expected text, and a failing row prints its
 * input. DoubleToHex and HexToDouble are also run against each other, since together they must
 * restore a double bit for bit in sign and value. The parsers differ on bad text: HexToDouble
 * raises, StrToIntOrDefault returns the caller's default.
 */
#include "foundation/numtotext.h"
#include "expecttext.h"
#include "foundation/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct IntTextRow {
  int x, dp;
  const char *expected;
};

TEST(Decimal, FixedLengthDigits) {
  // The length counts digits only, so the minus sign comes on top: -5 with 2 gives "-05". Surplus
  // high digits are dropped without notice. Only the low eight bits of the length count, and 0
  // acts as 1: 256 becomes 0 and gives one digit, while -254 becomes 2.
  const IntTextRow rows[] = {
      {7, 3, "007"},
      {1234, 2, "34"},
      {-5, 2, "-05"},
      {0, 0, "0"},
      {42, 1, "2"},
      {-1000, 2, "-00"},
      {5, 256, "5"},
      {5, 257, "5"},
      {5, -254, "05"},
      {2147483647, 12, "002147483647"},
      // the smallest integer has no positive counterpart in 32 bits, and needs none here
      {-2147483647 - 1, 10, "-2147483648"},
      {-2147483647 - 1, 3, "-648"},
  };
  for (const IntTextRow &r : rows)
    EXPECT_TEXT(Decimal(r.x, r.dp), QString::fromLatin1(r.expected)) << r.x << " " << r.dp;
  EXPECT_EQ(Decimal(12, 255).size(), 255);
}

TEST(Hex, LowestDigits) {
  // The length is again reduced to eight bits (258 becomes 2, -253 becomes 3) and then limited to
  // 16 digits. Beyond eight digits a negative number is filled with zeros, not with F, because its
  // 32 bits are taken as unsigned.
  const IntTextRow rows[] = {
      {255, 4, "00FF"},
      {-1, 8, "FFFFFFFF"},
      {-1, 16, "00000000FFFFFFFF"},
      {255, 1, "F"},
      {255, 0, "F"},
      {0xABCDEF, 6, "ABCDEF"},
      {0x1234, 20, "0000000000001234"},
      {0x1234, 258, "34"},
      {-2, -253, "FFE"},
  };
  for (const IntTextRow &r : rows)
    EXPECT_TEXT(Hex(r.x, r.dp), QString::fromLatin1(r.expected)) << r.x << " " << r.dp;
}

TEST(DoubleToHex, BitPatternMostSignificantFirst) {
  EXPECT_TEXT(DoubleToHex(1.0), QStringLiteral("3FF0000000000000"));
  EXPECT_TEXT(DoubleToHex(-2.0), QStringLiteral("C000000000000000"));
  EXPECT_TEXT(DoubleToHex(0.1), QStringLiteral("3FB999999999999A"));
  EXPECT_TEXT(DoubleToHex(-0.0), QStringLiteral("8000000000000000"));
}

TEST(HexToDouble, ReadsBothByteOrders) {
  EXPECT_EQ(HexToDouble(QStringLiteral("3FF0000000000000")), 1.0);
  EXPECT_EQ(HexToDouble(QStringLiteral("3ff0000000000000"), 1), 1.0);
  // With 0 the least significant byte comes first. Bytes are reversed, not single digits: 00 ...
  // F0 3F reads as 3FF0.... Other values, such as 1 and 7, mean the default order.
  EXPECT_EQ(HexToDouble(QStringLiteral("000000000000F03F"), 0), 1.0);
  EXPECT_EQ(HexToDouble(QStringLiteral("9A9999999999B93F"), 0), 0.1);
  EXPECT_EQ(HexToDouble(QStringLiteral("3FF0000000000000"), 7), 1.0);
}

TEST(HexToDouble, RoundTripIsExact) {
  const double values[] = {0.0,
                           -0.0,
                           1.0 / 3,
                           -1e300,
                           5e-324,
                           123.456,
                           std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::max()};
  for (double x : values) {
    const double back = HexToDouble(DoubleToHex(x));
    // -0.0 == 0.0 is true, so the value comparison alone would miss a lost sign.
    EXPECT_EQ(std::signbit(back), std::signbit(x));
    EXPECT_EQ(back, x);
  }
  EXPECT_TRUE(std::isnan(HexToDouble(DoubleToHex(std::nan("")))));
}

TEST(HexToDouble, RejectsBadText) {
  // Exactly 16 hex digits are required. The entries with G, a leading space or a minus sign do
  // have 16 characters, so a length check alone would let them through.
  const char *bad[] = {"3FF00000",          "",
                       "3FF00000000000000", "3FF000000000000G",
                       " 3FF000000000000",  "3FF0-00000000000"};
  for (const char *text : bad) {
    try {
      HexToDouble(QString::fromLatin1(text));
      ADD_FAILURE() << "no error for " << text;
    } catch (const EQKTError &e) {
      EXPECT_TEXT(e.Message(), QStringLiteral("HexToDouble: invalid hex string \"") +
                                   QString::fromLatin1(text) + u'"');
    }
  }
  EXPECT_THROW(HexToDouble(QStringLiteral("0123456789abcdeX"), 0), EQKTError);
}

TEST(StrToIntOrDefault, IntegersAndFallbacks) {
  struct Row {
    const char *text;
    int expected;
  };
  // No valid row has the value 7, so 7 can only be the fallback. Decimal text must fit the signed
  // range, but hex may use all 32 bits: $FFFFFFFF is -1, and $100000000 is too long. Outer spaces
  // are ignored; a space after the sign is not.
  const Row rows[] = {
      {"", 7},
      {"12a", 7},
      {"-3", -3},
      {"+15", 15},
      {" 42 ", 42},
      {"2147483647", 2147483647},
      {"2147483648", 7},
      {"-2147483648", -2147483647 - 1},
      {"-2147483649", 7},
      {"99999999999999999999", 7},
      {"$FF", 255},
      {"0x1f", 31},
      {"$FFFFFFFF", -1},
      {"-$10", -16},
      {"$100000000", 7},
      {"$", 7},
      {"0x", 7},
      {"1.5", 7},
      {"- 3", 7},
      {"--3", 7},
      {"1e3", 7},
      {"+", 7},
  };
  for (const Row &r : rows)
    EXPECT_EQ(StrToIntOrDefault(QString::fromLatin1(r.text), 7), r.expected) << r.text;
}

TEST(FormatWithSIPrefix, PrefixLetters) {
  struct Row {
    double x;
    int digits;
    const char *expected;
  };
  // Digits are significant digits, at most 9. A negative count puts the prefix letter in place of
  // the decimal point (1m23); without a prefix the point stays. The prefix is chosen before
  // rounding, so 999.96 with 4 digits gets no k and becomes 1000.0. Outside a to T the nearest
  // prefix is kept, as in 8000T.
  const Row rows[] = {
      {0.00123, 3, "1.23m"},
      {0.00123, -3, "1m23"},
      {1500, 2, "1.5k"},
      {12, 3, "12.0"},
      {12, -3, "12.0"},
      {0, 3, "0.00"},
      {0, 1, "0"},
      {-1500, 2, "-1.5k"},
      {-0.00123, -3, "-1m23"},
      {2.5e6, 2, "2.5M"},
      {4.7e-9, 2, "4.7n"},
      {3.3e-12, 2, "3.3p"},
      {1e-15, 1, "1f"},
      {2e-18, 1, "2a"},
      {1e-21, 1, "0.001a"},
      {5e9, 1, "5G"},
      {7e12, 1, "7T"},
      {8e15, 1, "8000T"},
      {1e-6, 3, "1.00u"},
      {123456, 3, "123k"},
      {123456, 4, "123.5k"},
      {1234, 20, "1.23400000k"},
      {1234, -20, "1k23400000"},
      {999.96, 4, "1000.0"},
      {std::numeric_limits<double>::infinity(), 3, "+Inf"},
  };
  for (const Row &r : rows)
    EXPECT_TEXT(FormatWithSIPrefix(r.x, r.digits), QString::fromLatin1(r.expected))
        << r.x << " " << r.digits;
}

TEST(FormatFloatWDMath, LikeStrffWithoutZeroPadding) {
  struct Row {
    double x;
    int width, decimals;
    const char *expected;
  };
  // Negative decimals select exponent form: -2 gives two exponent digits, -1 gives four. The
  // mantissa then fills the width, or has one decimal if the width is negative. 1e150 needs three
  // exponent digits, so with -2 the field is filled with asterisks.
  const Row rows[] = {
      {3.14159, 8, 3, "   3.142"},        {3.14159, -8, 3, "3.142"},
      {-3.14159, -8, 2, "-3.14"},         {1234.5, 10, -2, " 1.235E+03"},
      {1234.5, -10, -2, " 1.2E+03"},      {1e150, 10, -2, "**********"},
      {1234.5, 14, -1, " 1.23450E+0003"}, {1234.5, -14, -1, " 1.2E+0003"},
  };
  for (const Row &r : rows)
    EXPECT_TEXT(FormatFloatWDMath(r.x, r.width, r.decimals), QString::fromLatin1(r.expected))
        << r.x << " " << r.width << " " << r.decimals;
}

}  // namespace
