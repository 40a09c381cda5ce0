// Number texts of the run-time library: Format, FormatFloat, FloatToStr and IntToHex, one
// expression and the text it must give per row.
#include "pascal_helpers.h"

#include <gtest/gtest.h>

namespace {

struct TTextCase {
  const char *Name;
  const char *Expression;  // a string expression, printed by the script
  const char *Text;
};

void PrintTo(const TTextCase &c, std::ostream *os) {
  *os << c.Name;
}

class NumberTextTest : public ::testing::TestWithParam<TTextCase> {};

TEST_P(NumberTextTest, GivesExpectedText) {
  const TTextCase &c = GetParam();
  TScriptRun r = RunScript(QString("begin Print(%1); end.").arg(c.Expression));
  ASSERT_TRUE(r.Compiled) << qPrintable(r.Error);
  ASSERT_TRUE(r.Executed) << qPrintable(r.Error);
  ASSERT_EQ(r.Output.size(), 1);
  EXPECT_EQ(r.Output[0].toStdString(), c.Text);
}

const TTextCase kCases[] = {
    // exact ties round away from zero; values just below a tie round down
    {"FixedTies", "Format('%.0f %.0f %.0f %.0f', [0.5, 1.5, 2.5, -2.5])", "1 2 3 -3"},
    {"FixedTieInFraction", "Format('%.1f %.1f', [2.25, -2.25])", "2.3 -2.3"},
    {"FixedBelowTie", "Format('%.2f', [2.675])", "2.67"},
    {"FixedCarry", "Format('%.2f %.0f', [9.995, 99.5])", "9.99 100"},
    {"GroupedTie", "Format('%.0n', [2222.5])", "2,223"},
    {"ScientificTie", "Format('%.4e', [1.0625])", "1.063E+000"},
    {"GeneralTie", "Format('%.2g', [0.125])", "0.13"},
    {"FormatFloatTie", "FormatFloat('0', 12.5) + ' ' + FormatFloat('0.0', 0.25)", "13 0.3"},
    {"FormatFloatGroupedTie", "FormatFloat('#,##0', 1234.5)", "1,235"},
    {"FloatToStrTie", "FloatToStr(1000000000000005)", "1.00000000000001E15"},
    // widths and precisions given by arguments
    {"StarWidth", "Format('[%*d]', [6, 12])", "[    12]"},
    {"StarWidthOfString", "Format('[%*s]', [4, 'ab'])", "[  ab]"},
    {"StarWidthAndPrecision", "Format('[%*.*f]', [8, 2, 3.14159])", "[    3.14]"},
    {"StarWidthLeftAligned", "Format('[%-*d]', [4, 7])", "[7   ]"},
    {"ArgumentIndex", "Format('%1:s %0:s %s', ['a', 'b', 'c'])", "b a b"},
    // a pattern without '0' shows nothing for zero
    {"FormatFloatHashesOfZero", "'[' + FormatFloat('#.###', 0) + ']'", "[]"},
    {"FormatFloatHashesOfFraction", "FormatFloat('#.###', 0.5)", ".5"},
    {"FormatFloatZeroDigitOfZero", "FormatFloat('0.###', 0)", "0"},
    // Integer arguments are shown at 32 bits, Int64 ones at 64
    {"IntToHexOfInteger", "IntToHex(-1, 8) + ' ' + IntToHex(255, 4)", "FFFFFFFF 00FF"},
    {"IntToHexOfInt64", "IntToHex(Int64(-1), 4)", "FFFFFFFFFFFFFFFF"},
    // more than 15 significant digits show the exact expansion
    {"General17Digits", "Format('%.17g', [0.1 + 0.2])", "0.30000000000000004"},
    {"General20Digits", "Format('%.20g', [0.1])", "0.10000000000000000555"},
    {"GeneralDefault", "Format('%g', [0.1 + 0.2])", "0.3"},
    {"Scientific17Digits", "Format('%.17e', [0.1])", "1.0000000000000001E-001"},
    {"GeneralSmallStaysFixed", "Format('%g %g', [0.00005, 0.000001])", "0.00005 1E-6"},
    {"GeneralLargeIsScientific", "Format('%g %.3g', [1e20, 1234.5])", "1E+20 1.23E+3"},
    {"NotFinite", "Format('%.2f %e', [1 / 0, -1 / 0])", "INF -INF"},
};

INSTANTIATE_TEST_SUITE_P(Expressions, NumberTextTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.Name); });

}  // namespace
