// The grid's texts without painting: number display, cell texts, edit texts, clipboard texts.
#include "datatable/datatable.h"
#include "datatable/grid/gridtext.h"
#include "datatable/grid/gridwidth.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
  const char *name;
  double x;
  int decimals;
  const char *text;
};

class FormatGridNumberTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatGridNumberTest, FixedWhenItFitsElseExponent) {
  const FormatCase &c = GetParam();
  EXPECT_EQ(FormatGridNumber(c.x, 1, c.decimals), QString::fromLatin1(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatGridNumberTest,
    ::testing::Values(FormatCase{"NineDigitsFixed", 123456789, 0, "123456789"},
                      FormatCase{"TenDigitsExponent", 1234567890, 0, " 1.2E+09"},
                      FormatCase{"HalfBelowOneWithNoDecimals", 0.5, 0, " 5.0E-01"},
                      FormatCase{"ZeroNoDecimals", 0, 0, "0"},
                      FormatCase{"TooSmallForThree", 0.0005, 3, " 5.0E-04"},
                      FormatCase{"ZeroThreeDecimals", 0, 3, "0.000"},
                      FormatCase{"Negative", -12.25, 2, "-12.25"},
                      FormatCase{"NineDecimalsAlwaysExponent", 1.5, 9, " 1.5E+00"},
                      FormatCase{"TenDecimalsAlwaysExponent", 1.5, 10, " 1.5E+00"},
                      FormatCase{"MinusOneAlwaysExponent", 1.5, -1, " 1.5E+00"},
                      FormatCase{"UpperLimitOfEight", 0.99999999, 8, "0.99999999"},
                      FormatCase{"AboveUpperLimitOfEight", 1.0, 8, " 1.0E+00"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FormatGridNumber, PadsToNumWidthNeverCuts) {
  EXPECT_EQ(FormatGridNumber(1.5, 6, 2), QStringLiteral("  1.50"));
  EXPECT_EQ(FormatGridNumber(12345.5, 2, 1), QStringLiteral("12345.5"));
}

}  // namespace
