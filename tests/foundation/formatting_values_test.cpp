/*
 * Pins the exact text returned for booleans, three-valued flags, variants and number lists, and
 * the parsing of a word into a three-valued flag. Flat conversions run row by row through tables.
 * Nested variant lists are built in each test and mostly compared as whole strings, so separators,
 * line ends and cut marks count as much as the values. The tests share no state.
 */
#include "expecttext.h"
#include "foundation/formatting.h"

#include <QDate>
#include <QVariantList>

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(BoolToText, EveryStyle) {
  struct Row {
    int style;
    const char *yes, *no;
  };
  // Styles 0 to 7 have their own pairs; 8 and -1 lie outside that range and give the pair of style
  // 0.
  const Row rows[] = {{0, "TRUE", "FALSE"}, {1, "T", "F"},      {2, ".T.", ".F."},
                      {3, "1", "0"},        {4, "-1", "0"},     {5, "FF", "00"},
                      {6, "YES", "NO"},     {7, "GOOD", "BAD"}, {8, "TRUE", "FALSE"},
                      {-1, "TRUE", "FALSE"}};
  for (const Row &r : rows) {
    EXPECT_TEXT(BoolToText(true, r.style), QString::fromLatin1(r.yes)) << r.style;
    EXPECT_TEXT(BoolToText(false, r.style), QString::fromLatin1(r.no)) << r.style;
  }
}

TEST(TextToTriState, Words) {
  struct Row {
    const char *text;
    TTriState expected;
  };
  // Surrounding blanks and letter case are ignored, but the whole word must match: "y" and "yes
  // please" stay undefined. Among the numbers, -1 is false and 0 means undefined.
  const Row rows[] = {{"true", tsTrue},   {"1", tsTrue},      {"+1", tsTrue},
                      {"  YES ", tsTrue}, {"True", tsTrue},   {"false", tsFalse},
                      {"-1", tsFalse},    {"No", tsFalse},    {"0", tsUndefined},
                      {"", tsUndefined},  {"y", tsUndefined}, {"yes please", tsUndefined}};
  for (const Row &r : rows)
    EXPECT_EQ(TextToTriState(QString::fromLatin1(r.text)), r.expected) << r.text;
}

TEST(TriStateToText, EveryStyle) {
  struct Row {
    int style;
    const char *no, *yes, *unknown;
  };
  // Style 1 writes the same numbers that TextToTriState reads, so -1, 1 and 0 survive a round
  // trip.
  const Row rows[] = {{1, "-1", "1", "0"},
                      {2, "no", "yes", "unknown"},
                      {0, "false", "true", ""},
                      {3, "false", "true", ""}};
  for (const Row &r : rows) {
    EXPECT_TEXT(TriStateToText(tsFalse, r.style), QString::fromLatin1(r.no));
    EXPECT_TEXT(TriStateToText(tsTrue, r.style), QString::fromLatin1(r.yes));
    EXPECT_TEXT(TriStateToText(tsUndefined, r.style), QString::fromLatin1(r.unknown));
  }
}

TEST(SimpleVariantToText, EveryKindOfValue) {
  struct Row {
    QVariant v;
    const char *expected;
  };
  // A variant holding nullptr gives NULL, while an invalid one shows its type id 0 and a QDate its
  // id 14. The char types must print as numbers, not characters. Byte 0x80 becomes the euro sign,
  // as in Windows-1252; Latin-1 would make it a control character.
  const Row rows[] = {
      {QVariant::fromValue(nullptr), "NULL"},
      {QVariant(int(-7)), "-7"},
      {QVariant::fromValue(short(-300)), "-300"},
      {QVariant::fromValue(static_cast<signed char>(-5)), "-5"},
      {QVariant::fromValue(static_cast<unsigned char>(200)), "200"},
      {QVariant::fromValue(static_cast<unsigned short>(65535)), "65535"},
      {QVariant(4294967295u), "4294967295"},
      {QVariant(qlonglong(-9000000000)), "-9000000000"},
      {QVariant(std::numeric_limits<qulonglong>::max()), "18446744073709551615"},
      {QVariant(3.5), " 3.50000E+00"},
      {QVariant(3.5f), " 3.50000E+00"},
      {QVariant(true), "TRUE"},
      {QVariant(QStringLiteral("plain text")), "plain text"},
      {QVariant(QVariantList{1, 2}), "array of variant"},
      {QVariant(), "(unknown type: 0)"},
      {QVariant(QByteArray("caf\xE9 \x80")), "caf\u00E9 \u20AC"},
      {QVariant(QDate(2026, 12, 15)), "(unknown type: 14)"},
  };
  for (const Row &r : rows)
    EXPECT_TEXT(SimpleVariantToText(r.v), QString::fromUtf8(r.expected)) << r.v.typeName();
}

// Consecutive numbers let a printed value tell its own indices: Range(200, 11) holds 200 to 210. A
// count of 0 gives an empty list.
QVariantList Range(int lo, int count) {
  QVariantList l;
  for (int i = 0; i < count; ++i) l.append(lo + i);
  return l;
}

TEST(VariantToText, OneLevel) {
  EXPECT_TEXT(VariantToText(QVariant(7)), QStringLiteral("7"));
  EXPECT_TEXT(VariantToText(QVariantList()), QStringLiteral("undefined array"));
  EXPECT_TEXT(VariantToText(Range(0, 3)), QStringLiteral("Array[0,2]:\r\n0,1,2"));
  EXPECT_TEXT(VariantToText(Range(0, 12)),
              QStringLiteral("Array[0,11]:\r\n0,1,2,3,4,5,6,7,8,9,10,11"));
  // Twelve elements are the limit: 12 print in full above, 30 stop after the value 11, and the
  // header still gives the full range.
  EXPECT_TEXT(VariantToText(Range(0, 30)),
              QStringLiteral("Array[0,29]:\r\n0,1,2,3,4,5,6,7,8,9,10,11..."));
  // a deeper array that does not start at the first element is shown by its kind
  EXPECT_TEXT(VariantToText(QVariantList{1, QVariantList{2}}),
              QStringLiteral("Array[0,1]:\r\n1,array of variant"));
}

TEST(VariantToText, TwoLevelsRunTheFirstIndexAcross) {
  // element [j][i] is element i of element j
  const QVariantList v{QVariantList{1, 2, 3}, QVariantList{4, 5, 6}};
  EXPECT_TEXT(VariantToText(v), QStringLiteral("Array[0,1][0,2]:\r\n1,4\r\n2,5\r\n3,6\r\n"));
}

TEST(VariantToText, TwoLevelsAreCut) {
  QVariantList v;
  // Wrapped in a QVariant, the range is appended as one element; a bare list would be joined on as
  // 11 separate numbers.
  for (int j = 0; j < 13; ++j) v.append(QVariant(Range(100 * j, 11)));
  const QString s = VariantToText(v);
  const QStringList lines = s.split(QStringLiteral("\r\n"));
  // Both directions pass their limits: 13 outer elements print 12 to a line, 11 inner ones give 10
  // lines. Header, 10 lines and the mark make 12 pieces; a line end after the mark would make 13.
  ASSERT_EQ(lines.size(), 12);
  EXPECT_TEXT(lines[0], QStringLiteral("Array[0,12][0,10]:"));
  EXPECT_TEXT(lines[1], QStringLiteral("0,100,200,300,400,500,600,700,800,900,1000,1100..."));
  EXPECT_TEXT(lines[10], QStringLiteral("9,109,209,309,409,509,609,709,809,909,1009,1109..."));
  EXPECT_TEXT(lines[11], QStringLiteral(" ......"));
}

TEST(VariantToText, RaggedArraysShowWhatIsMissing) {
  const QVariantList v{QVariantList{1, 2}, QVariantList{3}, 4};
  // Places with no element print as an invalid variant, so each line keeps three entries. The bare
  // 4 is no list and has nothing to give at either inner index.
  EXPECT_TEXT(VariantToText(v), QStringLiteral("Array[0,2][0,1]:\r\n1,3,(unknown type: 0)\r\n"
                                               "2,(unknown type: 0),(unknown type: 0)\r\n"));
}

TEST(VariantToText, ThreeLevels) {
  // v[j][i][k] = 100 j + 10 i + k, 2 x 2 x 2
  QVariantList v;
  for (int j = 0; j < 2; ++j) {
    QVariantList rows;
    for (int i = 0; i < 2; ++i) rows.append(QVariant(Range(100 * j + 10 * i, 2)));
    v.append(QVariant(rows));
  }
  // The last index picks the layer, the middle one the line, and the first runs across: layer 1
  // begins with v[0][0][1] = 1 and v[1][0][1] = 101.
  EXPECT_TEXT(VariantToText(v), QStringLiteral("Array[0,1][0,1][0,1]:\r\n"
                                               "layer 0:\r\n0,100\r\n10,110\r\n"
                                               "layer 1:\r\n1,101\r\n11,111\r\n"));
}

TEST(VariantToText, ThreeLevelsAreCut) {
  QVariantList rows;
  // Eleven lines and four layers pass the limits of 10 and 3. Each innermost list is 0 to 3, so a
  // printed value equals its layer number.
  for (int i = 0; i < 11; ++i) rows.append(QVariant(Range(0, 4)));
  const QVariantList v{QVariant(rows)};
  const QString s = VariantToText(v);
  EXPECT_TRUE(s.startsWith(QStringLiteral("Array[0,0][0,10][0,3]:\r\nlayer 0:\r\n0\r\n")))
      << s.toStdString();
  EXPECT_EQ(s.count(QStringLiteral("layer ")), 3);
  EXPECT_EQ(s.count(QStringLiteral(" ......\r\n")), 3);
  EXPECT_TRUE(s.endsWith(QStringLiteral("2\r\n ......\r\n ... more layers"))) << s.toStdString();
}

TEST(ArrayToStr, ListRules) {
  const TIntArray ints{1, 2, 3};
  struct Row {
    bool trail;
    int max;
    bool brackets;
    const char *expected;
  };
  // The trailing comma goes behind the closing bracket too. A max of 0 or -1 sets no limit, and a
  // max equal to the item count adds no dots.
  const Row rows[] = {{false, 0, true, "[1,2,3]"},   {false, 0, false, "1,2,3"},
                      {false, 2, true, "[1,2,...]"}, {true, 2, false, "1,2,...,"},
                      {true, 0, true, "[1,2,3],"},   {false, 3, true, "[1,2,3]"},
                      {false, -1, true, "[1,2,3]"}};
  for (const Row &r : rows) {
    EXPECT_TEXT(IntDynArrayToStr(ints, r.trail, r.max, r.brackets),
                QString::fromLatin1(r.expected));
    EXPECT_TEXT(IntArrayToStr(ints, r.trail, r.max, r.brackets), QString::fromLatin1(r.expected));
  }
}

TEST(ArrayToStr, EmptyLists) {
  EXPECT_TEXT(IntDynArrayToStr({}, false, 0, true), QStringLiteral("[]"));
  EXPECT_TEXT(IntDynArrayToStr({}, false, 0, false), QString());
  EXPECT_TEXT(IntDynArrayToStr({}, true, 0, false), QStringLiteral(","));
  EXPECT_TEXT(DoubleDynArrayToStr({}, false, 5, 3, true), QStringLiteral("[]"));
  EXPECT_TEXT(BoolArrayToStr({}, true, 0, true), QStringLiteral("[],"));
}

TEST(ArrayToStr, ItemTexts) {
  const double reals[] = {1.5, 2.25, 1234.5};
  EXPECT_TEXT(DoubleArrayToStr(reals, false, 2, 3, true), QStringLiteral("[1.50,2.25,...]"));
  EXPECT_TEXT(DoubleDynArrayToStr({1.5, 2.25}, false, 0, 3, true), QStringLiteral("[1.50,2.25]"));
  // The argument after max counts significant digits. With 4 of them, 1.2345 lies exactly half-way
  // and goes up to 1.235; rounding to even would give 1.234.
  EXPECT_TEXT(DoubleDynArrayToStr({1234.5}, false, 0, 4, false), QStringLiteral("1.235E+03"));
  EXPECT_TEXT(BoolArrayToStr({true, false}, false, 0, true), QStringLiteral("[TRUE,FALSE]"));
  // The smallest int is written as a difference because 2147483648 does not fit an int literal.
  EXPECT_TEXT(IntDynArrayToStr({-2147483647 - 1}, false, 0, false), QStringLiteral("-2147483648"));
}

}  // namespace
