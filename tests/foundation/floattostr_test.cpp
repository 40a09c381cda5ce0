// The general 15-digit real-to-text form.
#include "foundation/floattostr.h"

#include "expecttext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The name becomes the last part of the test's name, so it has to be unique and free of blanks and
// signs.
struct TFloatCase {
  const char *name;
  double value;
  const char *text;
};

class FloatToStrForm : public ::testing::TestWithParam<TFloatCase> {};

TEST_P(FloatToStrForm, Text) {
  EXPECT_TEXT(FloatToStr(GetParam().value), QString::fromLatin1(GetParam().text));
}

// Fixed notation runs from 0.00001 to below 1E15; 0.000009 already turns into 9E-6 and 1E15 stays
// in exponent form. Sixteen digits are rounded to fifteen, so 1234567890123456 gives
// 1.23456789012346E15. Exponents carry neither a plus sign nor leading zeros, trailing zeros are
// dropped, and negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Values, FloatToStrForm,
    ::testing::Values(
        TFloatCase{"zero", 0.0, "0"}, TFloatCase{"minusZero", -0.0, "0"},
        TFloatCase{"onePointFive", 1.5, "1.5"}, TFloatCase{"minusTwo", -2, "-2"},
        TFloatCase{"third", 1.0 / 3, "0.333333333333333"},
        TFloatCase{"twoThirds", 2.0 / 3, "0.666666666666667"}, TFloatCase{"tenth", 0.1, "0.1"},
        TFloatCase{"smallestFixed", 0.00001, "0.00001"}, TFloatCase{"belowFixed", 0.000009, "9E-6"},
        TFloatCase{"exponentForm", -1.5e-7, "-1.5E-7"},
        TFloatCase{"fifteenDigits", 123456789012345.0, "123456789012345"},
        TFloatCase{"sixteenDigits", 1234567890123456.0, "1.23456789012346E15"},
        TFloatCase{"tenToFifteen", 1e15, "1E15"}, TFloatCase{"large", 1e20, "1E20"},
        TFloatCase{"roundsToNextPower", 9.9999999999999999e14, "1E15"},
        TFloatCase{"hundred", 100, "100"}, TFloatCase{"tiny", 5e-324, "4.94065645841247E-324"},
        TFloatCase{"fraction", -1234.5678, "-1234.5678"}, TFloatCase{"infinity", HUGE_VAL, "INF"},
        TFloatCase{"minusInfinity", -HUGE_VAL, "-INF"},
        TFloatCase{"nan", std::numeric_limits<double>::quiet_NaN(), "NAN"}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
