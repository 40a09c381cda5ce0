/*
 * Checks how numbers and dates become text and how number texts are read back. The date cases
 * build a QDateTime, convert it to the day count TDateTime and format that, so they rely on the
 * conversion that the last test pins down by itself. The month and day names come from tables
 * shared by the whole program, so a test that changes them has to restore them.
 */
#include "foundation/platformtext.h"
#include "foundation/datenames.h"

#include "expecttext.h"

#include <gtest/gtest.h>

TEST(FloatToStrGeneral, ShortestFormUpToFifteenDigits) {
  struct TCase {
    double x;
    const char *text;
  };
  // Fifteen significant digits hide the binary remainder of 0.1 + 0.2. A whole number of 15 digits
  // stays plain, while one of 16 is rounded and gets an exponent; on the small side 0.00001 is
  // still plain and 0.000001234 is not.
  for (const TCase c : {TCase{0, "0"}, TCase{1, "1"}, TCase{-2.5, "-2.5"}, TCase{0.1, "0.1"},
                        TCase{0.1 + 0.2, "0.3"}, TCase{1.0 / 3, "0.333333333333333"},
                        TCase{123456789012345.0, "123456789012345"},
                        TCase{1234567890123456.0, "1.23456789012346E15"}, TCase{1e20, "1E20"},
                        TCase{0.00001, "0.00001"}, TCase{0.000001234, "1.234E-6"},
                        TCase{-1.5e-300, "-1.5E-300"}, TCase{100, "100"},
                        TCase{999999999999999.9, "1E15"}, TCase{2.0 / 3 * 1e5, "66666.6666666667"},
                        TCase{std::numeric_limits<double>::quiet_NaN(), "NAN"},
                        TCase{-std::numeric_limits<double>::infinity(), "-INF"}})
    EXPECT_TEXT(FloatToStrGeneral(c.x), QString::fromLatin1(c.text));
}

TEST(TextToNumber, WholeTextsOnly) {
  double x = -1;
  EXPECT_TRUE(TextToFloat(QStringLiteral(" 1.5e3 "), x));
  EXPECT_DOUBLE_EQ(x, 1500);
  EXPECT_TRUE(TextToFloat(QStringLiteral("-.5"), x));
  EXPECT_DOUBLE_EQ(x, -0.5);
  // A number followed by other characters, a decimal comma or an exponent without digits rejects
  // the whole text; only surrounding blanks are accepted.
  for (const char *bad : {"", " ", "12abc", "1,5", "1e", ".", "+", "1.2.3"})
    EXPECT_FALSE(TextToFloat(QString::fromLatin1(bad), x)) << bad;
  int64_t n = 0;
  // The value does not fit 32 bits; the twenty nines below do not fit 64 bits and must fail
  // instead of wrapping.
  EXPECT_TRUE(TextToInt64(QStringLiteral("-5000000000"), n));
  EXPECT_EQ(n, -5000000000);
  for (const char *bad : {"", "1.0", "12a", "99999999999999999999"})
    EXPECT_FALSE(TextToInt64(QString::fromLatin1(bad), n)) << bad;
}

TEST(FormatDateTimeText, PlatformSpecifiers) {
  const TDateTime t =
      QDateTimeToDateTime(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7, 42), Qt::UTC));
  struct TCase {
    const char *format, *text;
  };
  // "mm" is the month in "yyyy-mm-dd" but the minutes after an hour, so "hh:mm" gives 14:05.
  // "am/pm" turns hour 14 into 2, "zzz" pads 42 ms to 042, and quoted parts are copied literally.
  for (const TCase c :
       {TCase{"yyyy-mm-dd hh:nn:ss", "2024-03-09 14:05:07"}, TCase{"yymmdd", "240309"},
        TCase{"d.m.yy", "9.3.24"}, TCase{"hh:mm", "14:05"}, TCase{"h:mm am/pm", "2:05 pm"},
        TCase{"dddd, d mmmm", "Saturday, 9 March"}, TCase{"ddd mmm", "Sat Mar"},
        TCase{"s.zzz", "7.042"}, TCase{"s.zz", "7.42"}, TCase{"'yyyy'\"mm\"yyyy", "yyyymm2024"},
        TCase{"#x", "#x"}})
    EXPECT_TEXT(FormatDateTimeText(QString::fromLatin1(c.format), t), QString::fromLatin1(c.text));
  const TDateTime early =
      QDateTimeToDateTime(QDateTime(QDate(5, 1, 2), QTime(0, 0, 0, 5), Qt::UTC));
  EXPECT_TEXT(FormatDateTimeText(QStringLiteral("yyyy/yy zz"), early),
              QStringLiteral("0005/05 05"));
}

TEST(FormatDateTimeText, NamesFollowTheProgramsTables) {
  const TDateTime t = QDateTimeToDateTime(QDateTime(QDate(2024, 3, 10), QTime(0, 0), Qt::UTC));
  // Months count from January and days from Sunday, both from index 0; 10 March 2024 is a Sunday.
  const QString month = ShortMonthNamesTr[2], day = LongDayNamesTr[0];
  ShortMonthNamesTr[2] = QStringLiteral("Mär");
  LongDayNamesTr[0] = QStringLiteral("Sonntag");
  EXPECT_TEXT(FormatDateTimeText(QStringLiteral("dddd d mmm"), t),
              QStringLiteral("Sonntag 10 Mär"));
  ShortMonthNamesTr[2] = month;
  LongDayNamesTr[0] = day;
  EXPECT_TEXT(FormatDateTimeText(QStringLiteral("dddd d mmm"), t), QStringLiteral("Sunday 10 Mar"));
}

TEST(DateTimeConversion, DaysSince1899) {
  const QDateTime noon(QDate(1900, 1, 1), QTime(12, 0), Qt::UTC);
  // Day 0 is 30 December 1899, so 1 January 1900 is day 2 and noon adds a half.
  EXPECT_DOUBLE_EQ(QDateTimeToDateTime(noon), 2.5);
  EXPECT_EQ(DateTimeToQDateTime(2.5), noon);
  EXPECT_EQ(DateTimeToQDateTime(0), QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC));
}
