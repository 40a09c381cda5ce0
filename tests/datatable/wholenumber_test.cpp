// Whole-field numbers of the table readers: which texts are numbers, and that every number comes
// out with the bits of a correctly rounded conversion, whichever path reads it.
#include "datatable/datatable_files.h"
#include "foundation/scanning.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>

namespace {

// One field text with its decimal separator and the outcome expected. The value is compared only
// where valid is true, so the rejected cases carry a plain 0.
struct TNumberCase {
  const char *name;
  const char *text;
  int decSep;
  bool valid;
  double value;
};

class WholeNumber : public testing::TestWithParam<TNumberCase> {};

TEST_P(WholeNumber, ReadsTheFieldWhole) {
  const TNumberCase &c = GetParam();
  const std::string text = c.text;
  double v = -12345;
  ASSERT_EQ(ParseWholeNumber(text.data(), text.data() + text.size(), c.decSep, v), c.valid);
  // Comparing the bits tells -0.0 from 0.0, which == takes as equal, and leaves no tolerance for
  // an error in the last place.
  if (c.valid) EXPECT_EQ(std::bit_cast<uint64_t>(v), std::bit_cast<uint64_t>(c.value)) << v;
}

// 9007199254740993 is 2^53 + 1 and lies halfway between two doubles, so rounding half to even has
// to give 9007199254740992. The name of a case becomes part of its test's name and must be unique,
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, WholeNumber,
    testing::Values(TNumberCase{"Integer", "42", dsDot, true, 42},
                    TNumberCase{"Blanks", "  -7.25 ", dsDot, true, -7.25},
                    TNumberCase{"PlusSign", "+3", dsDot, true, 3},
                    TNumberCase{"NegativeZero", "-0.0", dsDot, true, -0.0},
                    TNumberCase{"LeadingSeparator", ".5", dsDot, true, 0.5},
                    TNumberCase{"TrailingSeparator", "5.", dsDot, true, 5},
                    TNumberCase{"TrailingSeparatorExponent", "5.e3", dsDot, true, 5000},
                    TNumberCase{"Exponent", "1.5E-3", dsDot, true, 1.5e-3},
                    TNumberCase{"ExponentLeadingZeros", "2e-022", dsDot, true, 2e-22},
                    TNumberCase{"TenthIsInexact", "0.1", dsDot, true, 0.1},
                    TNumberCase{"TwoPow53PlusOne", "9007199254740993", dsDot, true,
                                9007199254740992.0},
                    TNumberCase{"NineteenDigits", "1234567890.123456789", dsDot, true,
                                1234567890.123456789},
                    TNumberCase{"ManyLeadingZeros", "0000000000000000000000.25", dsDot, true, 0.25},
                    TNumberCase{"BeyondExactPowers", "1e23", dsDot, true, 1e23},
                    TNumberCase{"Small", "4.9e-324", dsDot, true, 4.9e-324},
                    TNumberCase{"CommaSeparator", "-2,5", dsComma, true, -2.5},
                    TNumberCase{"CommaNotDot", "2.5", dsComma, false, 0},
                    TNumberCase{"Empty", "", dsDot, false, 0},
                    TNumberCase{"SignOnly", "-", dsDot, false, 0},
                    TNumberCase{"Text", "12ab", dsDot, false, 0}),
    [](const testing::TestParamInfo<TNumberCase> &info) { return info.param.name; });

// Random mantissas of 1 to 19 digits, the separator anywhere and exponents around the exact
// range's edges: the result has the bits of from_chars on the same text.
TEST(WholeNumbers, MatchACorrectlyRoundedConversion) {
  // The fixed seed and the bare remainders of the engine's output give the same texts on every
  // run, so a failing text comes up again.
  std::mt19937_64 rng(2024);
  for (int i = 0; i < 200000; ++i) {
    const int digits = 1 + int(rng() % 19);
    // Only a minus is drawn as sign, because from_chars takes no leading plus.
    std::string text = rng() % 2 ? "-" : "";
    for (int d = 0; d < digits; ++d) text += char('0' + rng() % 10);
    const size_t sign = text[0] == '-' ? 1 : 0;
    // With 3 digits the offset past the sign is 0 to 3, so the separator stands before the first
    // digit, between two digits or after the last: .123 up to 123.
    text.insert(sign + rng() % (digits + 1), ".");
    // About one text in three gets an exponent, from -30 to 30.
    if (rng() % 3 == 0) text += "e" + std::to_string(int(rng() % 61) - 30);
    double ours = 0, reference = 0;
    ASSERT_TRUE(ParseWholeNumber(text.data(), text.data() + text.size(), dsDot, ours)) << text;
    std::from_chars(text.data(), text.data() + text.size(), reference);
    ASSERT_EQ(std::bit_cast<uint64_t>(ours), std::bit_cast<uint64_t>(reference)) << text;
  }
}

}  // namespace
