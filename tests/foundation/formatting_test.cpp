/*
 * Pins the exact text of the number formatters, blanks included, since columns depend on it.
 * Tables of value, width and digits cover strff first and then the forms with other rules for
 * signs, significant digits and long exponents. Two larger tests compare strff with independent
 * results: a fixture file of reference texts and the standard library's to_chars over
 * pseudo-random doubles. Where a formatter also has an appending form, both must give the same
 * text.
 */
#include "foundation/formatting.h"
#include "expecttext.h"
#include "tests/common/testpaths.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <random>
#include <string>

namespace {

const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Shared by most tables, so the two numbers don't mean the same everywhere: the FormatFloatSig
// table keeps its digit count in width and leaves decp at 0, and the percent table's decp isn't
// passed on.
struct StrffRow {
  double r;
  int width, decp;
  const char *expected;
};

TEST(Strff, DocumentedCases) {
  // A negative width pads with zeros behind the sign: -3.14159 at -8 gives "-0003.14". Negative
  // decp asks for the exponent form, -2 with two exponent digits and -1 with four, and the width
  // then sets the decimals: 1234.5 gets three at width 10 and five at 12. Where two exponent
  // digits aren't enough, as for 1E100, asterisks fill the field. Ties round away from zero, 2.5
  // to "3".
  const StrffRow rows[] = {
      {3.14159, 8, 3, "   3.142"},
      {3.14159, 1, 2, "3.14"},
      {-3.14159, 8, 2, "   -3.14"},
      {-3.14159, -8, 2, "-0003.14"},
      {3.14159, -8, 2, "00003.14"},
      {2.5, 1, 0, "3"},
      {-0.004, 1, 2, "-0.00"},
      {1234.5, 10, -2, " 1.235E+03"},
      {-1234.5, 10, -2, "-1.235E+03"},
      {1234.5, 12, -2, " 1.23450E+03"},
      {0.000123, 10, -2, " 1.230E-04"},
      {1E150, 10, -2, "**********"},
      {1234.5, 14, -1, " 1.23450E+0003"},
      {1E-40, 1, 2, " 1.0E-0040"},
      {1E99, 10, -2, " 1.000E+99"},
      {1E100, 10, -2, "**********"},
      {1234.5, -10, -2, "01.235E+03"},
      {123.456, 1, 4, "123.4560"},
  };
  // The buffer starts non-empty and grows with each row, so the appending form is tested behind
  // existing text. Cutting at the old length isolates what was added.
  QString appended = QStringLiteral("x");
  for (const StrffRow &row : rows) {
    EXPECT_TEXT(strff(row.r, row.width, row.decp), QString::fromLatin1(row.expected))
        << row.r << " " << row.width << " " << row.decp;
    const qsizetype before = appended.size();
    AppendStrff(appended, row.r, row.width, row.decp);
    EXPECT_TEXT(appended.mid(before), QString::fromLatin1(row.expected));
  }
}

TEST(Strff, EdgesOfTheLayout) {
  // Negative zero prints without a sign, but -0.4 rounded to no decimals keeps its minus and gives
  // "-0". A width too small for the number is exceeded rather than cutting digits.
  const StrffRow rows[] = {
      // 18 significant digits, then zeros
      {0x1p80, 1, 1, "1208925819614629170000000.0"},
      // a carry adds a digit in both forms
      {999.9996, 1, 3, "1000.000"},
      {9.9999999, 12, -1, " 1.000E+0001"},
      {0.5, 1, 0, "1"},
      {0.0049, 1, 2, "0.00"},
      {0.005, 1, 2, "0.01"},
      {-0.4, 1, 0, "-0"},
      {-0.0, 6, 2, "  0.00"},
      {0.0, 1, -1, " 0.0E+0000"},
      {0.0, 8, -2, " 0.0E+00"},
      // above 2^119 and below 1E-35 only the scientific form fits
      {0x1p119, 1, 0, "664613997892457936000000000000000000"},
      {7E35, 1, 0, " 7.0E+0035"},
      {1.5E-36, 12, 3, " 1.500E-0036"},
      {-1E300, 10, 2, "-1.0E+0300"},
      // wide scientific fields keep 17 decimals and pad with blanks
      {1.0 / 3, 30, -1, "     3.33333333333333315E-0001"},
      {1.0 / 3, -30, -1, "000003.33333333333333315E-0001"},
      {-1.0 / 3, -30, -1, "-00003.33333333333333315E-0001"},
      {5E-324, 12, -1, " 4.941E-0324"},
      {5E-324, 12, -2, "************"},
      {Inf, 6, 2, "  +Inf"},
      {-Inf, 1, 2, "-Inf"},
      {NaN, 5, -1, "  Nan"},
      // W + 2 characters without an exponent to cut
      {-Inf, 6, -2, "    -Inf"},
      // zeros in front of "Inf" would make no number
      {-Inf, -6, 2, "  -Inf"},
      {NaN, -6, -2, "     Nan"},
  };
  for (const StrffRow &row : rows)
    EXPECT_TEXT(strff(row.r, row.width, row.decp), QString::fromLatin1(row.expected))
        << row.r << " " << row.width << " " << row.decp;
}

TEST(Strff, DecimalsAreCappedAt216) {
  // The result has 218 characters although the width is 1: the cap limits the decimals, not the
  // whole text.
  EXPECT_TEXT(strff(1.0, 1, 1000), QStringLiteral("1.") + QString(216, u'0'));
}

TEST(Strff, WidthIsCappedAt255) {
  EXPECT_EQ(strff(1.5, 1000, 1).size(), 255);
  // The smallest int has no positive counterpart, so a plain sign change would overflow. It must
  // end at the cap like other large widths.
  EXPECT_EQ(strff(1.5, std::numeric_limits<int>::min(), 1).size(), 255);
  EXPECT_EQ(strff(1.5, 300, -1).size(), 255);
  // The short exponent form is two characters shorter at the cap, 253 instead of 255, because two
  // of the four exponent digits are cut from the text.
  EXPECT_EQ(strff(1.5, 300, -2).size(), 253);
  EXPECT_TRUE(strff(1.5, 300, -1).endsWith(u" 1.50000000000000000E+0000"));
}

TEST(FormatFloatWDSigned, DocumentedCases) {
  // A positive number gets a plus directly before its first digit or padding zero, so 2.5 gives "
  // +2.50" at width 8 and "+0002.50" at -8. Zero gets one as well, Nan doesn't.
  const StrffRow rows[] = {
      {1234.5, 14, -2, "+1.2345000E+03"},
      {2.5, 8, 2, "   +2.50"},
      {2.5, -8, 2, "+0002.50"},
      {0.5, 1, 2, "+0.50"},
      {0, 1, 0, "+0"},
      {-2.5, 8, 2, "   -2.50"},
      {NaN, 5, 2, "  Nan"},
      {0.5, -4, 2, "+0.50"},
      {1234.5, -10, -2, "+1.235E+03"},
      // the infinities keep their single sign
      {Inf, 6, 2, "  +Inf"},
      {Inf, 1, 2, "+Inf"},
  };
  for (const StrffRow &row : rows)
    EXPECT_TEXT(FormatFloatWDSigned(row.r, row.width, row.decp), QString::fromLatin1(row.expected))
        << row.r << " " << row.width << " " << row.decp;
}

TEST(FormatFloatFit, DocumentedCases) {
  // The third number counts significant digits here, not decimals: 3.14159 with 4 gives 3.142.
  // Integer digits aren't dropped while the width holds them, so 1234.5 with 3 digits gives 1235,
  // and 1234567 needs the exponent form only at width 6. The decimals are chosen before rounding:
  // 99.99 gets one, then carries to 100.0.
  const StrffRow rows[] = {
      {3.14159, 8, 4, "   3.142"},      {3.14159, 8, 3, "    3.14"},  {1234.5, 8, 3, "    1235"},
      {1234567, 8, 3, " 1234567"},      {1234567, 6, 3, " 1.23E+06"}, {0.0123456, 8, 3, "  0.0123"},
      {0.000123456, 8, 3, " 1.23E-04"}, {0, 8, 3, "    0.00"},        {0, 8, 0, "       0"},
      {99.99, 8, 3, "   100.0"},        {-Inf, 6, 3, "  -Inf"},       {NaN, 6, 3, "   Nan"},
      // three-digit exponents are written whole
      {4.6e300, 1, 4, " 4.600E+300"},   {-1e-300, 10, 4, "-1.000E-300"},
  };
  for (const StrffRow &row : rows)
    EXPECT_TEXT(FormatFloatFit(row.r, row.width, row.decp), QString::fromLatin1(row.expected))
        << row.r << " " << row.width << " " << row.decp;
}

// The forms of the data files: fixed where it keeps the digits, else the exponent form with
// them, its exponent of three digits written whole.
TEST(StrffKeepingDigits, FixedWhereItKeepsTheDigitsElseTheExponent) {
  // At 6 decimals 0.0009683 would shrink to 0.000968 and lose a digit, so it takes the exponent
  // form, while 0.05 loses nothing and stays fixed. Negative zero keeps its sign, unlike in strff.
  // The width is a minimum: 5E-324 takes nine characters at width 8. The odd integer
  // 9007199254740993 has no double of its own and is already ...992 before formatting.
  const StrffRow rows[] = {
      {72.5, 12, 6, "   72.500000"},
      {0.05, 12, 6, "    0.050000"},
      {-0.0, 12, 6, "   -0.000000"},
      {0.0009683, 12, 6, " 9.68300E-04"},
      {1.6e-19, 12, 6, " 1.60000E-19"},
      {1e-300, 12, 6, " 1.00000E-300"},
      {-5e-324, 12, 6, "-4.94066E-324"},
      {1e308, 12, 6, " 1.00000E+308"},
      {1.5e-40, 12, 2, "     1.5E-40"},
      {0.4, 1, 0, " 4.0E-01"},
      {Inf, 12, 6, "        +Inf"},
      // from 17 digits on: the digits of the shortest text that reads back, no more
      {1.0 / 3, 12, 20, "0.3333333333333333"},
      {1e-7, 12, 20, "   0.0000001"},
      {1234567.891, 12, 20, " 1234567.891"},
      {9007199254740993.0, 12, 20, "9007199254740992.0"},
      {-0.0, 12, 20, "        -0.0"},
      {5e-324, 12, 20, "    5.0E-324"},
      {1e-30, 12, 20, "     1.0E-30"},
      {std::numeric_limits<double>::max(), 12, 20, " 1.7976931348623157E+308"},
      // the exponent form as strff gives it, never asterisks
      {1234.5, 10, -2, " 1.235E+03"},
      {1E150, 10, -2, " 1.000E+150"},
      {5E-324, 8, -2, " 4.9E-324"},
      {1234.5, 14, -1, " 1.23450E+0003"},
  };
  for (const StrffRow &row : rows)
    EXPECT_TEXT(strffKeepingDigits(row.r, row.width, row.decp), QString::fromLatin1(row.expected))
        << row.r << " " << row.width << " " << row.decp;
}

TEST(StrffShowing, KeepsFourSignificantDigits) {
  // What counts is the number of digits shown, not whether any are lost: 0.0022 fits four decimals
  // exactly but would show only two digits, so it becomes 2.200E-03. 0.012345 at five decimals
  // shows four and stays fixed. Zero is exempt and prints without a sign.
  const StrffRow rows[] = {
      {2.00213, 1, 5, "2.00213"},
      {0.012345, 1, 5, "0.01235"},
      {0.00043, 1, 5, " 4.300E-04"},
      {0.0002, 8, 4, " 2.000E-04"},
      {-0.0033, 1, 4, "-3.300E-03"},
      {0.0022, 1, 4, " 2.200E-03"},
      {0.0, 1, 5, "0.00000"},
      {-0.0, 1, 4, "0.0000"},
      {123456.0, 1, 0, "123456"},
      // whole numbers too: counts are no business of this form
      {116.0, 1, 0, " 1.160E+02"},
      {1.5e-40, 12, 2, "   1.500E-40"},
      {1e300, 1, 2, " 1.000E+300"},
      // no more integer digits than a double holds
      {2.7767035249498342e30, 1, 4, " 2.777E+30"},
      {12345678901234568.0, 1, 0, "12345678901234568"},
      {NaN, 6, 3, "   Nan"},
      {Inf, 6, 3, "  +Inf"},
      // exponent forms widened to four digits, never asterisks
      {99166.717, 8, -2, " 9.917E+04"},
      {99166.717, 12, -2, " 9.91667E+04"},
      {1e150, 8, -2, " 1.000E+150"},
      {99166.717, 10, -1, " 9.917E+0004"},
  };
  for (const StrffRow &row : rows)
    EXPECT_TEXT(strffShowing(row.r, row.width, row.decp), QString::fromLatin1(row.expected))
        << row.r << " " << row.width << " " << row.decp;
}

TEST(PValueShowing, NeverShowsZero) {
  EXPECT_EQ(PValueShowing(0.1234, 4), "0.1234");
  // Four decimals would give 0.0123, only three significant digits, hence the exponent form.
  // Unlike strffShowing, the text has no leading blank.
  EXPECT_EQ(PValueShowing(0.0123, 4), "1.230E-02");
  EXPECT_EQ(PValueShowing(5.2e-23, 4), "5.200E-23");
  EXPECT_EQ(PValueShowing(4.9e-324, 4), "4.941E-324");
  // Only an exact zero gets the "less than" text; the smallest positive double above still shows
  // its own value.
  EXPECT_EQ(PValueShowing(0, 4), "< 1E-300");
  EXPECT_EQ(PValueShowing(1, 4), "1.0000");
}

TEST(ShownNumber, KeepsFourDigitsAndItsWholeExponent) {
  // The decimals grow until four digits show, so 0.0022466892157 gives 0.002247 and 1e-4 gives
  // 0.0001000, while 7.747e-7 is small enough for the exponent form. Whole digits aren't cut, as
  // 9999999 shows. Zero has no significant digits, so the given decimals alone decide between "0"
  // and "0.00".
  const struct {
    double r;
    int decimals;
    const char *expected;
  } rows[] = {
      {0.0022466892157, 0, "0.002247"}, {0.5, 0, "0.5000"},          {7.747e-7, 0, "7.747E-07"},
      {123456.7, 0, "123457"},          {12.5, 2, "12.50"},          {3.4567e300, 0, "3.457E+300"},
      {-2.7767e30, 0, "-2.777E+30"},    {1e-4, 0, "0.0001000"},      {0.0, 2, "0.00"},
      {0.0, 0, "0"},                    {-4.9e-324, 0, "-4.941E-324"}, {9999999.0, 0, "9999999"},
  };
  for (const auto &row : rows)
    EXPECT_TEXT(ShownNumber(row.r, row.decimals), QString::fromLatin1(row.expected)) << row.r;
}

TEST(ReportColumnNumber, TakesTheDecimalsOfFourDigitsBeforeTheExponentForm) {
  // decp is the least number of decimals, and more are taken until four digits show. The rows
  // agree with an upper limit of width - 3, which leaves room for sign, zero and point: -0.01235
  // uses five at width 8, but 0.001235 would need six and goes to the exponent form although it
  // has just eight characters.
  const StrffRow rows[] = {
      {12.5, 8, 3, "  12.500"},         {0.5618, 8, 3, "  0.5618"},
      {-0.0123456, 8, 3, "-0.01235"},   {0.0, 8, 3, "   0.000"},
      {0.00123456, 8, 3, " 1.235E-03"}, {3.7e-4, 10, 3, " 0.0003700"},
      {3.7e-5, 10, 3, " 3.700E-05"},    {1234567.0, 8, 2, " 1234567"},
      {3.3e9, 10, 3, " 3.300E+09"},
  };
  for (const StrffRow &row : rows)
    EXPECT_TEXT(ReportColumnNumber(row.r, row.width, row.decp), QString::fromLatin1(row.expected))
        << row.r << " " << row.width << " " << row.decp;
}

TEST(FormatFloatFitWhole, WritesThreeDigitExponents) {
  // Three-digit exponents may exceed the width, as the 13 characters of -1.00000E-300 do at 12,
  // instead of turning into asterisks. Negative zero keeps its sign, and 20 digits yield the
  // shortest text that reads back to the same double.
  const StrffRow rows[] = {
      {1e308, 12, 6, " 1.00000E+308"},   {4.9e-324, 12, 6, " 4.94066E-324"},
      {-1e-300, 12, 6, "-1.00000E-300"}, {1234567, 6, 3, " 1.23E+06"},
      {0.0123456, 8, 3, "  0.0123"},     {1e-7, 12, 6, " 1.00000E-07"},
      {-0.0, 12, 6, "    -0.00000"},   {0.0, 12, 6, "     0.00000"},
      {1.0 / 3, 26, 20, "        0.3333333333333333"},
      {1234567.891, 26, 20, "               1234567.891"},
  };
  for (const StrffRow &row : rows)
    EXPECT_TEXT(FormatFloatFitWhole(row.r, row.width, row.decp), QString::fromLatin1(row.expected))
        << row.r << " " << row.width << " " << row.decp;
}

TEST(SigDigStr, RemovesBlanksOnRequest) {
  // The flag only strips the padding; digits and choice of form are the same either way.
  EXPECT_TEXT(SigDigStr(3.14159, 8, 4, false), QStringLiteral("   3.142"));
  EXPECT_TEXT(SigDigStr(3.14159, 8, 4, true), QStringLiteral("3.142"));
  EXPECT_TEXT(SigDigStr(1234567, 6, 3, true), QStringLiteral("1.23E+06"));
}

TEST(FormatFloatSig, DocumentedCases) {
  // The zero before the point counts as a digit, so 0.5 with N = 4 gives 0.500. The form is chosen
  // before rounding: 99.96 with N = 3 is below 100, stays fixed and carries to 100.0, whereas 100
  // itself becomes 1.00E+02.
  const StrffRow rows[] = {
      {3.14159, 4, 0, "3.142"},
      {123.45, 4, 0, "123.5"},
      {1234.5, 4, 0, "1.235E+03"},
      {0.5, 4, 0, "0.500"},
      {0.05, 4, 0, "5.000E-02"},
      {0, 4, 0, "0.000"},
      {-0.0123, 3, 0, "-1.23E-02"},
      {100, 3, 0, "1.00E+02"},
      {99.96, 3, 0, "100.0"},
      {1E-5, 2, 0, "1.0E-05"},
      {Inf, 4, 0, "+Inf"},
      {-Inf, 4, 0, "-Inf"},
      {NaN, 4, 0, "Nan"},
      // N is clamped to 2 .. 16
      {3.14159, 1, 0, "3.1"},
      {3.14159, -5, 0, "3.1"},
      {3.141592653589793, 40, 0, "3.141592653589793"},
      // powers of ten switch to the exponent form as soon as they need N + 1 digits
      {1000, 4, 0, "1.000E+03"},
      {999.9, 4, 0, "999.9"},
  };
  for (const StrffRow &row : rows)
    EXPECT_TEXT(FormatFloatSig(row.r, row.width), QString::fromLatin1(row.expected))
        << row.r << " " << row.width;
}

TEST(FormatFloatSigComma, SwapsThePointOnRequest) {
  // The flag changes the decimal sign alone, in the fixed and in the exponent form; no thousands
  // separators appear.
  EXPECT_TEXT(FormatFloatSigComma(3.14159, 4, true), QStringLiteral("3,142"));
  EXPECT_TEXT(FormatFloatSigComma(1234.5, 4, true), QStringLiteral("1,235E+03"));
  EXPECT_TEXT(FormatFloatSigComma(3.14159, 4, false), QStringLiteral("3.142"));
}

// Thousands of cases computed by tests/foundation/data/gen_strff.py with Python's decimal module.
TEST(Strff, AgreesWithDecimalReference) {
  std::ifstream in((VareloTestData() + "/strff_cases.txt").toStdString());
  ASSERT_TRUE(in) << "missing fixture strff_cases.txt";
  std::string line;
  int lineNo = 0, failures = 0, checked = 0;
  // Twenty mismatches end the run, so one broad error doesn't flood the log with thousands of
  // messages.
  while (std::getline(in, line) && failures < 20) {
    ++lineNo;
    // The tabs separate routine, value, two integer arguments and the expected text.
    const size_t t1 = line.find('\t'), t2 = line.find('\t', t1 + 1), t3 = line.find('\t', t2 + 1),
                 t4 = line.find('\t', t3 + 1);
    ASSERT_NE(t4, std::string::npos) << "line " << lineNo;
    const std::string routine = line.substr(0, t1);
    double r = 0;
    // from_chars doesn't depend on the locale and gives the nearest double, so the value tested is
    // the one the fixture means.
    ASSERT_EQ(std::from_chars(line.data() + t1 + 1, line.data() + t2, r).ec, std::errc())
        << "line " << lineNo;
    const int a = std::stoi(line.substr(t2 + 1, t3 - t2 - 1));
    const int b = std::stoi(line.substr(t3 + 1, t4 - t3 - 1));
    // The expected text stands between two delimiter characters, which protect its leading blanks.
    // Skipping the tab and the first delimiter gives t4 + 2; leaving out the last one as well
    // gives the length size - t4 - 3.
    const QString expected = QString::fromLatin1(line.substr(t4 + 2, line.size() - t4 - 3));
    QString got;
    if (routine == "strff")
      got = strff(r, a, b);
    else if (routine == "FormatFloatWDSigned")
      got = FormatFloatWDSigned(r, a, b);
    else
      got = FormatFloatSig(r, a);
    ++checked;
    // Compared by hand rather than with a macro so that failures can be counted for the limit
    // above.
    if (got != expected) {
      ++failures;
      ADD_FAILURE() << "line " << lineNo << ": " << line << "\n  got [" << got.toStdString() << "]";
    }
  }
  // A cut-off fixture would otherwise pass unnoticed. Stopping early after twenty failures can
  // trip this check as well.
  EXPECT_GT(checked, 5000);
}

TEST(SpreadShowing, ADashWhereTooFewRunsGaveNoDeviation) {
  // The count of runs decides, not the deviation: 0.0 from 2 runs where 3 are needed gives a dash,
  // but the same 0.0 from 3 runs is a real result and prints as 0.0000.
  const struct {
    double dev;
    size_t runs, least;
    const char *expected;
  } rows[] = {{0.0, 1, 2, "-"}, {0.0, 0, 2, "-"}, {0.0252, 2, 2, "2.520E-02"},
              {0.0, 2, 3, "-"}, {0.0, 3, 3, "0.0000"}};
  for (const auto &row : rows)
    EXPECT_TEXT(SpreadShowing(row.dev, row.runs, row.least), QString::fromLatin1(row.expected))
        << row.runs << " of " << row.least;
}

}  // namespace

namespace {

// The widest scientific field shows all 18 digits unrounded: they must be the correctly rounded
// expansion that the standard library gives, over the whole range of doubles.
TEST(Strff, ShowsTheCorrectlyRoundedExpansion) {
  // The fixed seed makes the engine give the same sequence on each run, so a failure can be
  // repeated.
  std::mt19937_64 gen(2026);
  std::uniform_real_distribution<double> mantissa(1, 10);
  std::uniform_int_distribution<int> exponent(-30, 30);
  std::uniform_int_distribution<int> digitsOfTen(1, 20);
  int failures = 0;
  for (int i = 0; i < 300000 && failures < 10; ++i) {
    double x;
    // Four sources of values take turns: ordinary magnitudes, arbitrary bit patterns that reach
    // the extreme exponents, quotients by powers of two, and numbers at or right beside a power of
    // ten, where a wrong decimal exponent would show.
    switch (i % 4) {
      case 0:
        x = mantissa(gen) * std::pow(10.0, exponent(gen));
        break;
      case 1:
        // Any 64 bits may also form a NaN or an infinity; the check after the switch drops those.
        x = std::bit_cast<double>(gen());
        break;
      case 2:
        x = double(gen() >> (i % 64)) / double(uint64_t(1) << (i % 60));
        break;
      default:
        // The factor i % 3 - 1 runs through -1, 0 and 1, giving values just below, at and just
        // above the power.
        x = std::pow(10.0, exponent(gen)) * (1 + (i % 3 - 1) * 1e-15);
    }
    // Zero is skipped because strff writes it in a short form, such as " 0.0E+0000", that doesn't
    // follow the layout built below.
    if (!std::isfinite(x) || x == 0) continue;
    char buf[40];
    const char *end =
        std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 17).ptr;
    const std::string ref(buf, size_t(end - buf));
    // The mantissa takes 19 characters, one digit, the point and 17 decimals. The letter e stands
    // at index 19, so the signed exponent starts at 20.
    const int e = std::stoi(ref.substr(20));
    char expected[40];
    std::snprintf(expected, sizeof expected, "%c%.19sE%c%04d", x < 0 ? '-' : ' ', ref.c_str(),
                  e < 0 ? '-' : '+', std::abs(e));
    // Width 26 is exactly the full layout: sign, 19 characters of mantissa, E, exponent sign and
    // four digits make 1 + 19 + 1 + 1 + 4.
    const QString got = strff(x, 26, -1);
    if (got != QString::fromLatin1(expected)) {
      ++failures;
      ADD_FAILURE() << ref << ": got " << got.toStdString() << ", expected " << expected;
    }
  }
}

TEST(AppendStrffShowing, AppendsWhatStrffShowingGives) {
  QString out = QStringLiteral("x");
  // The values and the two decp settings reach both the fixed and the exponent form, each appended
  // behind the text of the calls before.
  for (double r : {2.00213, 0.00043, -0.0033, 0.0, 99166.717})
    for (int decp : {5, -2}) {
      const qsizetype before = out.size();
      AppendStrffShowing(out, r, 10, decp);
      EXPECT_TEXT(out.mid(before), strffShowing(r, 10, decp)) << r << " " << decp;
    }
  // The x from the start must still be there: appending may not overwrite what the caller had.
  EXPECT_TRUE(out.startsWith(u'x'));
}

TEST(PercentShowing, KeepsTwoDecimalsOrFourDigits) {
  // Two decimals are the minimum, and more are added until four digits show: 36.2049 stays 36.20,
  // 5.12345 becomes 5.123 and 0.68123 becomes 0.6812. At 0.05 the exponent form takes over. The
  // decimals are fixed before rounding, so 9.99996 gets three and carries to 10.000.
  const StrffRow rows[] = {
      {36.2049, 5, 2, "36.20"},  {100.0, 6, 2, "100.00"},    {5.12345, 6, 2, " 5.123"},
      {0.68123, 5, 2, "0.6812"}, {0.05, 1, 2, " 5.000E-02"}, {0.0, 5, 2, " 0.00"},
      {-2.5, 1, 2, "-2.500"},    {9.99996, 1, 2, "10.000"},
  };
  for (const StrffRow &row : rows)
    EXPECT_TEXT(PercentShowing(row.r, row.width), QString::fromLatin1(row.expected)) << row.r;
}

}  // namespace
