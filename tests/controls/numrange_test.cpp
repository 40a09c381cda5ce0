// The range note of the number fields: its limits as the field takes them.
#include "controls/numrange.h"

#include "controls/translator.h"
#include "tests/common/testpaths.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// One case: the limits and decimals given to NumberRangeText, and the note expected back.
struct TRangeCase {
  const char *name;
  double low, high;
  int decimals;
  const char *text;
};

class NumberRangeNote : public testing::TestWithParam<TRangeCase> {
 protected:
  // The expected texts are English, so the English language file is loaded once, before the first
  // case runs.
  static void SetUpTestSuite() {
    QFile file(VareloSourceDir() + QStringLiteral("/resources/lang/varelo-eng.itl"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly) && Translator->LoadFromStream(file));
  }
  static void TearDownTestSuite() {
    // Translator outlives this suite, so at the end it is handed a file that was never opened in
    // place of the English one.
    QFile empty;
    Translator->LoadFromStream(empty);
  }
};

TEST_P(NumberRangeNote, NamesTheLimitsAsTheFieldTakesThem) {
  const TRangeCase &c = GetParam();
  EXPECT_EQ(NumberRangeText(c.low, c.high, c.decimals), QString::fromUtf8(c.text));
}

// Rounded to two decimals, 99.999999999999 would read 100.00, a number above the limit, so the
// note must say 99.99. Limits of 1e300 switch to exponent form, and decimals of -1 leave the
// limits without padding zeros.
INSTANTIATE_TEST_SUITE_P(
    Ranges, NumberRangeNote,
    testing::Values(
        TRangeCase{"WholeNumbers", 1, 500, 0, "A whole number from 1 to 500"},
        TRangeCase{"FixedDecimals", 0, 1, 4, "A number from 0.0000 to 1.0000"},
        TRangeCase{"LimitWithMoreDecimals", 0, 99.999999999999, 2, "A number from 0.00 to 99.99"},
        TRangeCase{"OpenRange", -1e300, 1e300, 2, "A number from -1.000E+300 to 1.000E+300"},
        TRangeCase{"NoFixedDecimals", 0.05, 0.7, -1, "A number from 0.05 to 0.7"}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
