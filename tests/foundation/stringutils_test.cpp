/*
 * Pins down the string helpers by comparing fixed inputs with exact results: searching, replacing,
 * trimming and padding, character classes and hex parsing. Positions are counted from 1, and 0
 * means not found. Many helpers take a case flag, but its sense differs: for some true means that
 * case matters, for others that it is ignored. The numbered searches run as a parameterised table,
 * the rest as direct calls.
 */
#include "foundation/stringutils.h"

#include <gtest/gtest.h>

TEST(StringSearch, ListLookupIsOneBasedAndFoldsOnlyAscii) {
  const TStrArray list = {QStringLiteral("abc"), QStringLiteral("äbc"), QStringLiteral("x")};
  EXPECT_EQ(IndexOfStr(QStringLiteral("abc"), list), 1);
  EXPECT_EQ(IndexOfStr(QStringLiteral("x"), list), 3);
  EXPECT_EQ(IndexOfStr(QStringLiteral("ABC"), list), 0);
  // With the flag false only ASCII letters are folded, so ABC matches abc while ÄBC does not match
  // äbc.
  EXPECT_EQ(StringIx(QStringLiteral("ABC"), false, list), 1);
  EXPECT_EQ(StringIx(QStringLiteral("ABC"), true, list), 0);
  EXPECT_EQ(StringIx(QStringLiteral("ÄBC"), false, list), 0);
}

// One row of the search table; start and expected are positions from 1, and count selects which
// occurrence is wanted. The name becomes part of the test name, so it must be unique and made of
// letters and digits.
struct TPosCase {
  const char *name;
  bool backward;
  const char16_t *sub, *main;
  int start, count;
  bool ignoreCase;
  int expected;
};

class NumberedPosTest : public testing::TestWithParam<TPosCase> {};

// Runs one row in the direction it asks for. Searching abcabc for the second b gives 5 forwards
// from 1 and 2 backwards from 6.
TEST_P(NumberedPosTest, FindsTheCountedOccurrence) {
  const TPosCase &c = GetParam();
  const QString sub = QString::fromUtf16(c.sub), main = QString::fromUtf16(c.main);
  const int got = c.backward ? NumberedPosBw(sub, main, c.start, c.count, c.ignoreCase)
                             : NumberedPos(sub, main, c.start, c.count, c.ignoreCase);
  EXPECT_EQ(got, c.expected);
}

// Matches do not overlap: aa in aaaa is found at 1 and 3, and backwards at 3 and then 1. A
// backward match must end at or before start, so bc from 5 skips the one in 5 to 6 and gives 2.
// Starts outside the text are moved to its nearer end, while a count of 0 or an empty search text
// finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberedPosTest,
    testing::Values(TPosCase{"SecondFromStart", false, u"b", u"abcabc", 1, 2, false, 5},
                    TPosCase{"FirstFromThree", false, u"b", u"abcabc", 3, 1, false, 5},
                    TPosCase{"ThirdMissing", false, u"b", u"abcabc", 1, 3, false, 0},
                    TPosCase{"CountZero", false, u"b", u"abcabc", 1, 0, false, 0},
                    TPosCase{"StartBelowOne", false, u"b", u"abcabc", -4, 1, false, 2},
                    TPosCase{"NoOverlap", false, u"aa", u"aaaa", 1, 2, false, 3},
                    TPosCase{"IgnoreCase", false, u"B", u"abcabc", 1, 1, true, 2},
                    TPosCase{"CaseMatters", false, u"B", u"abcabc", 1, 1, false, 0},
                    TPosCase{"EmptySub", false, u"", u"abc", 1, 1, false, 0},
                    TPosCase{"BwLast", true, u"b", u"abcabc", 6, 1, false, 5},
                    TPosCase{"BwSecond", true, u"b", u"abcabc", 6, 2, false, 2},
                    TPosCase{"BwFromFour", true, u"b", u"abcabc", 4, 1, false, 2},
                    TPosCase{"BwStartBeyondEnd", true, u"bc", u"abcabc", 99, 1, false, 5},
                    TPosCase{"BwMustEndBeforeStart", true, u"bc", u"abcabc", 5, 1, false, 2},
                    TPosCase{"BwNoOverlap", true, u"aa", u"aaaa", 4, 2, false, 1},
                    TPosCase{"BwThirdMissing", true, u"b", u"abcabc", 6, 3, false, 0}),
    [](const testing::TestParamInfo<TPosCase> &info) { return std::string(info.param.name); });

TEST(StringSearch, LastPositionAndCounts) {
  EXPECT_EQ(LastPosOfSubstr(QStringLiteral("."), QStringLiteral("a.b.c")), 4);
  EXPECT_EQ(LastPosOfSubstr(QStringLiteral("x"), QStringLiteral("a.b.c")), 0);
  // Occurrences are taken from the left without overlap, at 1 and 3, so the last is 3 and not 4.
  EXPECT_EQ(LastPosOfSubstr(QStringLiteral("aa"), QStringLiteral("aaaaa")), 3);
  EXPECT_EQ(CountSubstr(QStringLiteral("aa"), QStringLiteral("aaaaa"), true), 2);
  // Here true means that case matters, the reverse of the flag in the numbered searches.
  EXPECT_EQ(CountSubstr(QStringLiteral("AB"), QStringLiteral("abABab"), false), 3);
  EXPECT_EQ(CountSubstr(QStringLiteral("AB"), QStringLiteral("abABab"), true), 1);
  EXPECT_EQ(CountSubstr(QString(), QStringLiteral("abc"), true), 0);
  EXPECT_EQ(CountChar(u'A', QStringLiteral("aAbA"), false), 3);
  EXPECT_EQ(CountChar(u'A', QStringLiteral("aAbA"), true), 2);
  EXPECT_EQ(CountControlChars(QStringLiteral("a\tb\r\n ")), 3);
}

TEST(StringReplace, ReplacementsAreNotRescanned) {
  // Inserted text is not searched again; otherwise replacing a with aa would never end. In this
  // function true ignores case, and an empty search text returns the input as it is.
  EXPECT_EQ(
      ReplaceAllSubstr(QStringLiteral("aaa"), QStringLiteral("a"), QStringLiteral("aa"), false),
      QStringLiteral("aaaaaa"));
  EXPECT_EQ(
      ReplaceAllSubstr(QStringLiteral("xAbyab"), QStringLiteral("ab"), QStringLiteral("-"), true),
      QStringLiteral("x-y-"));
  EXPECT_EQ(
      ReplaceAllSubstr(QStringLiteral("xAbyab"), QStringLiteral("ab"), QStringLiteral("-"), false),
      QStringLiteral("xAby-"));
  EXPECT_EQ(ReplaceAllSubstr(QStringLiteral("abc"), QString(), QStringLiteral("-"), false),
            QStringLiteral("abc"));
}

TEST(StringReplace, CharacterCleaning) {
  EXPECT_EQ(ReplaceCharInString(QStringLiteral("a.b.c"), u'.', u','), QStringLiteral("a,b,c"));
  EXPECT_EQ(RemoveCharInString(QStringLiteral("a.b.c"), u'.'), QStringLiteral("abc"));
  EXPECT_EQ(StripControlChars(QStringLiteral("a\tb\x1f c")), QStringLiteral("ab c"));
  EXPECT_EQ(ReplaceControlChars(QStringLiteral("a\tb\n"), u'_'), QStringLiteral("a_b_"));
  // Letters and digits mean ASCII ones here, so é is replaced along with the hyphen and the blank.
  EXPECT_EQ(ReplaceNonAlnumChars(QStringLiteral("a-b é9")), QStringLiteral("a_b__9"));
  EXPECT_EQ(MakeValidFileName(QStringLiteral("a b:c?.txt")), QStringLiteral("a_b_c_.txt"));
  EXPECT_EQ(MakeValidFileName(QStringLiteral("!#$%&'()-.@^_`{}~")),
            QStringLiteral("!#$%&'()-.@^_`{}~"));
  // Sixteen characters, each replaced one for one: punctuation not allowed in a name, the control
  // codes 7F and 01, and é.
  EXPECT_EQ(MakeValidFileName(QStringLiteral("\"*+,/;<=>[\\]|\x7f\x01é")), QString(16, u'_'));
}

TEST(StringReplace, DecodeEscapes) {
  EXPECT_EQ(DecodeEscapes(QStringLiteral("\\#41")), QStringLiteral("A"));
  // A doubled backslash becomes a single one and protects what follows, so #41 stays as text.
  // Other backslash sequences and a trailing backslash are kept unchanged.
  EXPECT_EQ(DecodeEscapes(QStringLiteral("\\\\#41")), QStringLiteral("\\#41"));
  EXPECT_EQ(DecodeEscapes(QStringLiteral("x\\#5cy")), QStringLiteral("x\\y"));
  EXPECT_EQ(DecodeEscapes(QStringLiteral("a\\nb\\")), QStringLiteral("a\\nb\\"));
  // Decoding stops at the first character that is not a hex digit, yet both places are consumed,
  // so g vanishes and 4 alone gives the code.
  EXPECT_EQ(DecodeEscapes(QStringLiteral("\\#4g")), QStringLiteral("\x04"));
}

TEST(StringTrim, TrimmingKeepsWhatTheRulesSay) {
  // Only spaces are stripped: the tab ends the trimming at the right and stays.
  EXPECT_EQ(StripLTBlanks(QStringLiteral("  a b \t ")), QStringLiteral("a b \t"));
  EXPECT_EQ(StripLTBlanks(QStringLiteral("   ")), QString());
  // Trimming at the end leaves one character when the text consists of nothing else, whereas
  // trimming at the start may leave nothing.
  EXPECT_EQ(TrimTrailingChar(u'\\', QStringLiteral("\\\\\\")), QStringLiteral("\\"));
  EXPECT_EQ(TrimTrailingChar(u'/', QStringLiteral("/a/b//")), QStringLiteral("/a/b"));
  EXPECT_EQ(TrimLeadingChar(u'\\', QStringLiteral("\\\\\\")), QString());
  // Despite its name it appends a forward slash. An empty text stays empty, so that no path turns
  // into the root.
  EXPECT_EQ(AddTrailingBackslash(QStringLiteral("/a")), QStringLiteral("/a/"));
  EXPECT_EQ(AddTrailingBackslash(QStringLiteral("/a/")), QStringLiteral("/a/"));
  EXPECT_EQ(AddTrailingBackslash(QString()), QString());
  EXPECT_EQ(AppendCharIfMissing(u';', QStringLiteral("a")), QStringLiteral("a;"));
  EXPECT_EQ(AppendCharIfMissing(u';', QString()), QString());
}

TEST(StringTrim, FixedWidths) {
  EXPECT_EQ(LeftString(QStringLiteral("ab"), 4), QStringLiteral("ab  "));
  EXPECT_EQ(LeftString(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
  EXPECT_EQ(RightString(QStringLiteral("ab"), 4), QStringLiteral("  ab"));
  // Padding goes to the left, but a text that is too long still keeps its first characters, as
  // with LeftString.
  EXPECT_EQ(RightString(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
  // Three spare places split into one at the left and two at the right.
  EXPECT_EQ(CenterString(QStringLiteral("ab"), 5), QStringLiteral(" ab  "));
  EXPECT_EQ(CenterString(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
  // After trimming, the padding is the wanted column minus the position of the character: 5 - 3
  // gives two blanks. A character already past the column adds none, and a missing one counts as
  // position 0, hence three blanks for 12.
  EXPECT_EQ(AlignAtChar(QStringLiteral(" 12.5 "), u'.', 5), QStringLiteral("  12.5"));
  EXPECT_EQ(AlignAtChar(QStringLiteral("1234.5"), u'.', 3), QStringLiteral("1234.5"));
  EXPECT_EQ(AlignAtChar(QStringLiteral("12"), u'.', 3), QStringLiteral("   12"));
  EXPECT_EQ(ShortenWithDots(QStringLiteral("abcdefghij"), 6), QStringLiteral("abcd.."));
  EXPECT_EQ(ShortenWithDots(QStringLiteral("abc"), 6), QStringLiteral("abc"));
  // The two dots are the minimum result, even if that exceeds the width.
  EXPECT_EQ(ShortenWithDots(QStringLiteral("abc"), 1), QStringLiteral(".."));
  // A word longer than the width is not broken but gets its own line, runs of blanks shrink to
  // one, and an empty text still yields one line.
  const struct {
    const char *text;
    int width;
    QStringList lines;
  } wraps[] = {
      {"", 10, {""}},
      {"short", 10, {"short"}},
      {"ab cd ef", 5, {"ab cd", "ef"}},
      {"ab  cd", 5, {"ab cd"}},
      {"a verylongword b", 5, {"a", "verylongword", "b"}},
      {"exactly ten", 7, {"exactly", "ten"}},
  };
  for (const auto &w : wraps)
    EXPECT_EQ(WrapAtBlanks(QString::fromLatin1(w.text), w.width), w.lines) << w.text;
  // The count is held between 1 and 255.
  EXPECT_EQ(RepeatChar(u'x', 300).size(), 255);
  EXPECT_EQ(RepeatChar(u'x', 0), QStringLiteral("x"));
  EXPECT_EQ(RepeatChar(u'x', 3), QStringLiteral("xxx"));
  EXPECT_EQ(ReverseString(QStringLiteral("abc")), QStringLiteral("cba"));
}

TEST(StringTrim, SplitAtSubstr) {
  QString before, after;
  SplitAtSubstr(QStringLiteral(" a := b := c "), QStringLiteral(":="), true, before, after);
  EXPECT_EQ(before, QStringLiteral("a"));
  EXPECT_EQ(after, QStringLiteral("b := c"));
  SplitAtSubstr(QStringLiteral(" a := b"), QStringLiteral(":="), false, before, after);
  EXPECT_EQ(before, QStringLiteral(" a "));
  EXPECT_EQ(after, QStringLiteral(" b"));
  // Without the separator both outputs are cleared; they still held the parts of the previous
  // split.
  SplitAtSubstr(QStringLiteral("a b"), QStringLiteral(":="), true, before, after);
  EXPECT_TRUE(before.isEmpty() && after.isEmpty());
}

TEST(CharacterTests, ClassesAndStrings) {
  EXPECT_TRUE(IsDigitChar(u'7') && !IsDigitChar(u'a'));
  EXPECT_TRUE(IsLetterChar(u'Z') && !IsLetterChar(u'ä') && !IsLetterChar(u'1'));
  EXPECT_TRUE(IsAlphaNumChar(u'q') && IsAlphaNumChar(u'0') && !IsAlphaNumChar(u'_'));
  EXPECT_TRUE(IsHexDigitChar(u'F') && IsHexDigitChar(u'a') && !IsHexDigitChar(u'g'));
  for (QChar c : QStringLiteral("äöüÄÖÜß")) EXPECT_TRUE(IsUmlautChar(c));
  EXPECT_FALSE(IsUmlautChar(u'é'));
  // An empty string passes both tests, since it has no character that could fail.
  EXPECT_TRUE(IsHexString(QString()) && IsHexString(QStringLiteral("09afAF")));
  EXPECT_FALSE(IsHexString(QStringLiteral("0x1")));
  EXPECT_TRUE(IsDigitString(QString()) && IsDigitString(QStringLiteral("0123")));
  EXPECT_FALSE(IsDigitString(QStringLiteral("12a")));
}

TEST(CharacterSets, ClassNamesExpandEveryOccurrence) {
  EXPECT_EQ(ExpandCharClasses(QStringLiteral("//dig//dig")),
            QStringLiteral("01234567890123456789"));
  EXPECT_EQ(ExpandCharClasses(QStringLiteral("x//lcy")),
            QStringLiteral("xabcdefghijklmnopqrstuvwxyzy"));
  // Covers the codes 0 to 31, which makes 32 characters; the name below covers 128 to 255.
  EXPECT_EQ(ExpandCharClasses(QStringLiteral("//31dwn")).size(), 32);
  EXPECT_EQ(ExpandCharClasses(QStringLiteral("//128up")).size(), 128);
  EXPECT_EQ(ExpandCharClasses(QStringLiteral("//uc")),
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
}

TEST(CharacterSets, MembershipTests) {
  EXPECT_TRUE(ContainsCharNotIn(QStringLiteral("12a"), QStringLiteral("//dig")));
  EXPECT_FALSE(ContainsCharNotIn(QStringLiteral("123"), QStringLiteral("//dig")));
  EXPECT_TRUE(ContainsAnyChar(QStringLiteral("ab3"), QStringLiteral("//dig")));
  // A class name may be mixed with plain characters: this set is the ten digits plus the dot.
  EXPECT_FALSE(ContainsAnyChar(QStringLiteral("abc"), QStringLiteral("//dig.")));
  EXPECT_TRUE(ContainsAnyChar(QStringLiteral("a\tb"), QStringLiteral("//31dwn")));
  EXPECT_TRUE(ContainsAnyChar(QStringLiteral("é"), QStringLiteral("//128up")));
  // Characters above 255 belong to no set.
  EXPECT_FALSE(ContainsAnyChar(QStringLiteral("€"), QStringLiteral("€//128up")));
  // Although the euro sign is written in the set itself, it counts as outside it.
  EXPECT_TRUE(ContainsCharNotIn(QStringLiteral("€"), QStringLiteral("€//128up")));
}

TEST(ParseHexAt, ReadsDigitsAndLeavesPositionOnTheRest) {
  int pos = 1;
  // Leading blanks are skipped and 1f gives 1 * 16 + 15 = 31; the position then stands on the Z,
  // the fifth character.
  EXPECT_EQ(ParseHexAt(QStringLiteral("  1fZ"), pos), 31);
  EXPECT_EQ(pos, 5);
  pos = 1;
  // Eight digits fill all 32 bits, so the value wraps to -1 instead of being refused.
  EXPECT_EQ(ParseHexAt(QStringLiteral("FFFFFFFF"), pos), -1);
  pos = 1;
  EXPECT_EQ(ParseHexAt(QStringLiteral("   "), pos), 0);
  // With blanks alone the position stops on the last of them, not behind the text.
  EXPECT_EQ(pos, 3);
}
