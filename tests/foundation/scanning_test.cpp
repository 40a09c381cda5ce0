/*
 * Checks the reading of numbers, integers, hexadecimal values and dates from text and streams. The
 * scanners for numbers and integers take a 1-based index by reference and leave it on the first
 * character they did not use, so calls can be chained along one string. Text that holds no number
 * gives 0, so the index or a validity function must tell this from a real zero. Values out of
 * range are treated differently: floating-point scans clamp, integer scans throw. Dates report a
 * mismatch with the format through an error code but throw when the fields form no real date or
 * time.
 */
#include "foundation/scanning.h"

#include "foundation/intoverflow.h"

#include <QBuffer>
#include <QDate>

#include <gtest/gtest.h>

#include <limits>

// endIdx is the 1-based index after the scan, one past the last character used; it is also checked
// where the scan fails.
struct TNumCase {
  const char *name;
  const char16_t *text;
  bool allowExp;
  int mode;
  double value;
  int endIdx;
};

class ScanNumberAtTest : public testing::TestWithParam<TNumCase> {};

TEST_P(ScanNumberAtTest, ValueAndIndex) {
  const TNumCase &c = GetParam();
  int idx = 1;
  // EXPECT_DOUBLE_EQ allows a few units in the last place, since building a value from digits and
  // exponent may round differently from the compiler's literal.
  EXPECT_DOUBLE_EQ(ScanNumberAt(QString::fromUtf16(c.text), c.allowExp, c.mode, idx), c.value);
  EXPECT_EQ(idx, c.endIdx);
}

// In "  -12.5e3x" the sign is at index 3, "e" at 8 and "x" at 10, so the scan ends at 10 with the
// exponent and at 8 without it. A character that can't belong to the number just ends it: "1,5" in
// dot mode gives 1. A second accepted separator voids the number instead: "1.2.3" gives 0 and
// stops at index 4. Results too large become 1.7e308 with their sign, yet the largest double
// itself is read unchanged.
INSTANTIATE_TEST_SUITE_P(
    Syntax, ScanNumberAtTest,
    testing::Values(TNumCase{"ExponentAllowed", u"  -12.5e3x", true, dsDot, -12500, 10},
                    TNumCase{"ExponentRefused", u"  -12.5e3x", false, dsDot, -12.5, 8},
                    TNumCase{"CommaInDotMode", u"1,5", true, dsDot, 1, 2},
                    TNumCase{"CommaMode", u"1,5", true, dsComma, 1.5, 4},
                    TNumCase{"BothMode", u"1,5", true, dsBoth, 1.5, 4},
                    TNumCase{"NoSeparatorInMode0", u"1.5", true, dsSystem, 1, 2},
                    TNumCase{"SecondSeparatorFails", u"1.2.3", true, dsDot, 0, 4},
                    TNumCase{"SecondSeparatorFailsBoth", u"1.2,3", true, dsBoth, 0, 4},
                    TNumCase{"BlankAfterSignFails", u"- 5", true, dsDot, 0, 2},
                    TNumCase{"PlusSign", u"+5", true, dsDot, 5, 3},
                    TNumCase{"LoneSeparator", u".", true, dsDot, 0, 2},
                    TNumCase{"SignAndSeparator", u"-.", true, dsDot, 0, 3},
                    TNumCase{"NoIntegerDigits", u".5", true, dsDot, 0.5, 3},
                    TNumCase{"NoFractionDigits", u"5.", true, dsDot, 5, 3},
                    TNumCase{"Empty", u"", true, dsDot, 0, 1},
                    TNumCase{"OnlyBlanks", u"   ", true, dsDot, 0, 4},
                    TNumCase{"TabFails", u"\t5", true, dsDot, 0, 1},
                    TNumCase{"HugeExponentClamped", u"1E5000", true, dsDot, 1.7e308, 7},
                    TNumCase{"TinyExponentIsZero", u"1E-5000", true, dsDot, 0, 8},
                    TNumCase{"NegativeClamped", u"-3e308", true, dsDot, -1.7e308, 7},
                    TNumCase{"LargestDoubleReadsAsItself", u"-1.79769313486231571E+308", true,
                             dsDot, -std::numeric_limits<double>::max(), 26},
                    TNumCase{"ExponentSign", u"2.5E-2;", true, dsDot, 0.025, 7},
                    TNumCase{"IncompleteExponent", u"2.5E", true, dsDot, 2.5, 5},
                    TNumCase{"LowerCaseLetterIsOther", u"7x", true, dsDot, 7, 2},
                    TNumCase{"SignEndsNumber", u"3-4", true, dsDot, 3, 2},
                    TNumCase{"SecondExponentLetterEnds", u"1e2e3", true, dsDot, 100, 4},
                    TNumCase{"LongMantissa", u"123456789012345678901234567890", true, dsDot,
                             1.2345678901234568e29, 31}),
    [](const testing::TestParamInfo<TNumCase> &info) { return std::string(info.param.name); });

// The limits apply to the combined value, however it is spelled: long digit runs must saturate
// just like large exponents.
TEST(ScanNumberAt, OutOfRangeDigitRunsSaturate) {
  int idx = 1;
  EXPECT_EQ(ScanNumberAt(QStringLiteral("-1") + QString(400, u'0'), true, dsDot, idx), -1.7e308);
  idx = 1;
  EXPECT_EQ(ScanNumberAt(QStringLiteral("0.") + QString(400, u'0') + u'1', true, dsDot, idx), 0);
  idx = 1;
  // 0.001e-400 is 1e-403, below the smallest double, so it becomes 0.
  EXPECT_EQ(ScanNumberAt(QStringLiteral("0.001e-400"), true, dsDot, idx), 0);
  idx = 1;
  // 0.001e312 is 1e309: the leading zeros don't bring it back into range, so it is clamped.
  EXPECT_EQ(ScanNumberAt(QStringLiteral("0.001e312"), true, dsDot, idx), 1.7e308);
}

TEST(ScanNumberAt, StartsAtTheGivenIndex) {
  // Index 4 is the "4" of "ab;42;7"; the scan uses 4 and 5 and stops on the ";" at 6.
  int idx = 4;
  EXPECT_DOUBLE_EQ(ScanNumberAt(QStringLiteral("ab;42;7"), true, dsDot, idx), 42);
  EXPECT_EQ(idx, 6);
  EXPECT_DOUBLE_EQ(ParseFloat(QStringLiteral("6.02e23")), 6.02e23);
  // ParseFloat takes no index and reports no error, so text without a number looks the same as
  // "0".
  EXPECT_DOUBLE_EQ(ParseFloat(QStringLiteral("x")), 0);
}

// What follows the number is ignored, but the scan itself must succeed: "1E5000" is refused
// although ScanNumberAt gives a clamped value for it, and so is "1.2.3" with its second separator.
TEST(IsValidNumber, OnlyTheLeadingNumberCounts) {
  EXPECT_TRUE(IsValidNumber(QStringLiteral("12abc"), true, dsDot));
  EXPECT_TRUE(IsValidNumber(QStringLiteral("12 34"), true, dsDot));
  // In this mode the point ends the number, and the leading "1" is enough to make the text valid.
  EXPECT_TRUE(IsValidNumber(QStringLiteral("1.5"), true, dsSystem));
  EXPECT_TRUE(IsValidNumber(QStringLiteral("1e300"), true, dsDot));
  EXPECT_FALSE(IsValidNumber(QStringLiteral("abc"), true, dsDot));
  EXPECT_FALSE(IsValidNumber(QString(), true, dsDot));
  EXPECT_FALSE(IsValidNumber(QStringLiteral("-"), true, dsDot));
  EXPECT_FALSE(IsValidNumber(QStringLiteral("1E5000"), true, dsDot));
  EXPECT_FALSE(IsValidNumber(QStringLiteral("1.2.3"), true, dsDot));
}

// Tabs and line breaks count as blanks here, whereas ScanNumberAt fails on a tab.
TEST(ReadFPNumFromStream, SkipsStreamBlanksAndConsumesTheEnd) {
  QByteArray data("\t\r\n -1,25e1;7");
  QBuffer buf(&data);
  buf.open(QIODevice::ReadOnly);
  EXPECT_DOUBLE_EQ(ReadFPNumFromStream(buf, true, dsComma), -12.5);
  // Three control characters, a blank, the seven characters of "-1,25e1" and the separator make 12
  // bytes. The next call therefore starts directly at the 7.
  EXPECT_EQ(buf.pos(), 12);  // the ";" is consumed
  EXPECT_DOUBLE_EQ(ReadFPNumFromStream(buf, true, dsComma), 7);
  // At the end of the stream the result is 0, so a caller has to check the stream to know that
  // nothing was left.
  EXPECT_DOUBLE_EQ(ReadFPNumFromStream(buf, true, dsComma), 0);
}

TEST(ScanIntAt, SignsBlanksAndOverflow) {
  int pos = 1;
  EXPECT_EQ(ScanIntAt(QStringLiteral("  -42;"), pos), -42);
  // Two blanks, the sign and two digits use indexes 1 to 5, which leaves the index on the ";".
  EXPECT_EQ(pos, 6);
  pos = 1;
  EXPECT_EQ(ScanIntAt(QStringLiteral("+7"), pos), 7);
  EXPECT_EQ(pos, 3);
  pos = 1;
  EXPECT_EQ(ScanIntAt(QStringLiteral("x"), pos), 0);
  EXPECT_EQ(pos, 1);
  // An index beyond the end of the text is accepted: the result is 0 and the index stays.
  pos = 3;
  EXPECT_EQ(ScanIntAt(QString(), pos), 0);
  EXPECT_EQ(pos, 3);
  pos = 1;
  EXPECT_EQ(ScanIntAt(QStringLiteral("-2147483647"), pos), -2147483647);
  pos = 1;
  // One more than the largest int throws instead of wrapping or clamping.
  EXPECT_THROW(ScanIntAt(QStringLiteral("2147483648"), pos), EIntOverflow);
}

TEST(ScanHexAt, DollarOnlyAtIndexOne) {
  int pos = 1;
  // 1 * 16 + 15 = 31, and the scan stops on the blank at index 4.
  EXPECT_EQ(ScanHexAt(QStringLiteral("$1F "), pos), 31);
  EXPECT_EQ(pos, 4);
  // The "$" counts as a prefix at index 1 alone; at index 2 it is an ordinary foreign character,
  // so nothing is read and the index stays.
  pos = 2;
  EXPECT_EQ(ScanHexAt(QStringLiteral("x$1F"), pos), 0);
  EXPECT_EQ(pos, 2);
  pos = 1;
  EXPECT_EQ(ScanHexAt(QStringLiteral("7fffffff"), pos), 0x7fffffff);
}

// Stricter than ScanIntAt: a blank before or after the digits, or a sign without digits, makes the
// text invalid.
TEST(IsValidInteger, WholeTextMustBeSignAndDigits) {
  EXPECT_TRUE(IsValidInteger(QStringLiteral("-7")));
  EXPECT_TRUE(IsValidInteger(QStringLiteral("7")));
  EXPECT_TRUE(IsValidInteger(QStringLiteral("+007")));
  for (const char *bad : {"", "-", "+", "7a", " 7", "7 "})
    EXPECT_FALSE(IsValidInteger(QString::fromLatin1(bad))) << bad;
}

namespace {

// TDateTime counts whole days from 30 December 1899, so 1 January 1900 is 2.
TDateTime Date(int y, int m, int d) {
  return double(QDate(1899, 12, 30).daysTo(QDate(y, m, d)));
}
// The time of day is the fraction of 86400 seconds: 14:07 is 50820 / 86400, about 0.588, and can
// be added to a date.
TDateTime Time(int h, int mi, int s = 0) {
  return (h * 3600.0 + mi * 60.0 + s) / 86400.0;
}

}  // namespace

// The cases use error 0 for success, -1 for a literal that doesn't match, -2 for an unsupported
// token and -3 for a field that can't be read; with an error the expected value is 0.
struct TDateCase {
  const char *name;
  const char16_t *input, *format;
  TLanguage language;
  TDateTime expected;
  int error;
};

class ScanDateTimeTest : public testing::TestWithParam<TDateCase> {};

TEST_P(ScanDateTimeTest, ValueAndError) {
  const TDateCase &c = GetParam();
  // Starts at a value that no case expects, so the test shows that success sets the error to 0 as
  // well.
  int error = 99;
  const TDateTime got =
      ScanDateTime(QString::fromUtf16(c.input), QString::fromUtf16(c.format), c.language, error);
  EXPECT_EQ(error, c.error);
  // 1e-9 of a day is less than 0.1 ms, room enough for rounding in the day fraction.
  EXPECT_NEAR(got, c.expected, 1e-9);
}

// The 12-hour cases cover both edges: 12:00 am is 0 and 12:30 PM stays 12:30, while 3:05 pm gains
// 12 hours. Text in single quotes, such as 'de', must appear literally. A day name is read past
// and adds nothing to the date. Input left over after the format ends is no error, so the format
// sets how much is checked.
INSTANTIATE_TEST_SUITE_P(
    Formats, ScanDateTimeTest,
    testing::Values(
        TDateCase{"Numeric", u"05.03.2021 14:07", u"dd.MM.yyyy HH:mm", lgEnglish,
                  Date(2021, 3, 5) + Time(14, 7), 0},
        TDateCase{"TwelveHourPm", u"3:05 pm", u"h:mm tt", lgEnglish, Time(15, 5), 0},
        TDateCase{"TwelveAm", u"12:00 am", u"hh:mm tt", lgEnglish, 0, 0},
        TDateCase{"TwelvePm", u"12:30 PM", u"hh:mm tt", lgEnglish, Time(12, 30), 0},
        TDateCase{"SingleLetterAm", u"11:15:09a", u"h:m:st", lgEnglish, Time(11, 15, 9), 0},
        TDateCase{"GermanLongMonth", u"1. März 2020", u"d. MMMM yyyy", lgGerman, Date(2020, 3, 1),
                  0},
        TDateCase{"FrenchShortMonth", u"14 déc 1999", u"d MMM yyyy", lgFrench, Date(1999, 12, 14),
                  0},
        TDateCase{"FrenchJune", u"2 juin 2001", u"d MMM yyyy", lgFrench, Date(2001, 6, 2), 0},
        TDateCase{"SpanishMay", u"9 de mayo de 2010", u"d 'de' MMMM 'de' yyyy", lgSpanish,
                  Date(2010, 5, 9), 0},
        TDateCase{"MonthCaseFolded", u"MARCH 5 2024", u"MMMM d yyyy", lgEnglish, Date(2024, 3, 5),
                  0},
        TDateCase{"DayNameSkipped", u"Mittwoch, 2024-01-03", u"dddd, yyyy-MM-dd", lgGerman,
                  Date(2024, 1, 3), 0},
        TDateCase{"ShortDayName", u"Tue 2024-01-02", u"ddd yyyy-MM-dd", lgEnglish, Date(2024, 1, 2),
                  0},
        TDateCase{"UnknownLanguageNames", u"M04/01/2000", u"MMM/dd/yyyy", lgUnknown,
                  Date(2000, 4, 1), 0},
        TDateCase{"TrailingInputIgnored", u"2021-03-01T10", u"yyyy-MM-dd", lgEnglish,
                  Date(2021, 3, 1), 0},
        TDateCase{"LiteralMissing", u"2021/03/01", u"yyyy-MM-dd", lgEnglish, 0, -1},
        TDateCase{"UnsupportedToken", u"2021", u"yyy", lgEnglish, 0, -2},
        TDateCase{"FieldNotNumeric", u"xx", u"MM", lgEnglish, 0, -3},
        TDateCase{"MonthNameMissing", u"Foo 1", u"MMMM d", lgEnglish, 0, -3},
        TDateCase{"SingleLetterReadsNothing", u"x", u"d", lgEnglish, 0, -1}),
    [](const testing::TestParamInfo<TDateCase> &info) { return std::string(info.param.name); });

TEST(ScanDateTime, TwoDigitYearUsesTheCenturyWindow) {
  int error = 0;
  const TDateTime d =
      ScanDateTime(QStringLiteral("March 5, 21"), QStringLiteral("MMMM d, yy"), lgEnglish, error);
  ASSERT_EQ(error, 0);
  // 21 lies within 50 years before the current year (until 2071).
  EXPECT_DOUBLE_EQ(d, Date(2021, 3, 5));
}

// These texts fit their formats, so no error code applies; encoding the fields then throws, and
// callers need to handle both ways of failing.
TEST(ScanDateTime, ImpossibleDatesRaise) {
  int error = 0;
  EXPECT_THROW(
      ScanDateTime(QStringLiteral("2021-13-01"), QStringLiteral("yyyy-MM-dd"), lgEnglish, error),
      EDateTimeEncodeError);
  EXPECT_THROW(
      ScanDateTime(QStringLiteral("2021-02-30"), QStringLiteral("yyyy-MM-dd"), lgEnglish, error),
      EDateTimeEncodeError);
  EXPECT_THROW(ScanDateTime(QStringLiteral("25:00"), QStringLiteral("HH:mm"), lgEnglish, error),
               EDateTimeEncodeError);
  // Without a year the month and day can't be encoded, although a format with just a time is fine.
  EXPECT_THROW(ScanDateTime(QStringLiteral("03-01"), QStringLiteral("MM-dd"), lgEnglish, error),
               EDateTimeEncodeError);
}

// The tables are indexed by language, then by month or day from 0, with Monday first: day 2 is
// Wednesday and day 6 Sunday. An unknown language has numbered names such as "M12".
TEST(ScanDateTime, NameTablesHoldTheFiveLanguages) {
  EXPECT_EQ(QStringView(LongMonthNames[lgGerman][0]), QStringView(u"Jänner"));
  EXPECT_EQ(QStringView(ShortMonthNames[lgFrench][5]), QStringView(u"juin"));
  EXPECT_EQ(QStringView(LongDayNames[lgSpanish][2]), QStringView(u"miércoles"));
  EXPECT_EQ(QStringView(ShortDayNames[lgGerman][6]), QStringView(u"So"));
  EXPECT_EQ(QStringView(LongMonthNames[lgUnknown][11]), QStringView(u"M12"));
}
