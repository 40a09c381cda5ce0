/*
 * Checks the regular expression matcher in its two stages. SetRegExp compiles a pattern into a
 * table of tokens and records an error code, or raises an exception when StopOnError is set;
 * MatchString then runs those tokens over a text and reports the first and last position of the
 * match, counted from 1. Parameterised tables cover the error codes and the matches, while single
 * tests look into the tokens, the capacity, the search start and the printed table.
 */
#include "foundation/regexmatcher.h"

#include "expecttext.h"
#include "foundation/errors.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct TErrorCase {
  const char *name;
  const char16_t *expr;
  int error;
};

class GrepCompileError : public testing::TestWithParam<TErrorCase> {};

// The fields start and end are compared only when a match is expected; the other rows hold zeros
// there.
struct TMatchCase {
  const char *name;
  const char16_t *expr;
  const char16_t *text;
  bool matches;
  int start, end;
};

class GrepMatch : public testing::TestWithParam<TMatchCase> {};

// In a set token Params is a table indexed by character code, with '*' marking each member. Only
// codes 0 to 255 have an entry.
QString Members(const TGrepToken &t) {
  QString s;
  for (int c = 0; c < 256; ++c)
    if (t.Params[c] == u'*') s += QChar(char16_t(c));
  return s;
}

// In a literal token Params holds the characters themselves, from index 1 to NumChars.
QString Literal(const TGrepToken &t) {
  QString s;
  for (int i = 1; i <= t.NumChars; ++i) s += t.Params[i];
  return s;
}

}  // namespace

TEST_P(GrepCompileError, GivesItsCode) {
  TGrep g;
  // StopOnError is on by default, and SetRegExp would then throw before the code could be read.
  g.SetStopOnError(false);
  g.SetRegExp(QString::fromUtf16(GetParam().expr));
  EXPECT_EQ(g.LastError(), GetParam().error);
}

// A set or group left open at the end is accepted. A minus after a set is error 7, but after a
// group it is an ordinary character.
INSTANTIATE_TEST_SUITE_P(
    Codes, GrepCompileError,
    testing::Values(
        TErrorCase{"StartsWithStar", u"*a", 1}, TErrorCase{"LateCircumflex", u"a^", 2},
        TErrorCase{"AfterEnd", u"ab$c", 3}, TErrorCase{"EmptySet", u"[]", 4},
        TErrorCase{"CircumflexInSet", u"[a^b]", 5}, TErrorCase{"StraySetBracket", u"a]", 6},
        TErrorCase{"LeadingMinus", u"[-a]", 7}, TErrorCase{"MinusAfterSet", u"[a]-", 7},
        TErrorCase{"StrayGroupBracket", u"a)", 8}, TErrorCase{"DoubleStar", u"a**", 9},
        TErrorCase{"StarOnAnchor", u"^*", 9}, TErrorCase{"DoubleStarAfterGroup", u"(ab)*+", 9},
        TErrorCase{"CircumflexInGroup", u"(a^)", 2}, TErrorCase{"UnclosedSetIsFine", u"[abc", 0},
        TErrorCase{"UnclosedGroupIsFine", u"(abc", 0},
        TErrorCase{"GroupMinusIsLiteral", u"(a)-", 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Grep, ErrorRaisesOnlyWithStopOnError) {
  TGrep g;
  g.setObjectName(QStringLiteral("G1"));
  try {
    g.SetRegExp(QStringLiteral("a**"));
    FAIL() << "no exception";
  } catch (const EQKTStringlError &e) {
    EXPECT_TEXT(e.Message(),
                "Component \"G1\": error in regular expression - *, ?, + have to be "
                "applied to groups or sets only");
  }
  g.SetStopOnError(false);
  g.SetRegExp(QStringLiteral("a]"));
  EXPECT_EQ(g.LastError(), 6);
}

TEST(Grep, CompilesTokens) {
  TGrep g;
  // The star binds to the last character only, so the run is split into "ab" and a repeated "c".
  g.SetRegExp(QStringLiteral("abc*"));
  ASSERT_EQ(g.NrOfRegExpTokens(), 2);
  EXPECT_EQ(g.RegExpToken(1).Action, taNormal);
  EXPECT_TEXT(Literal(g.RegExpToken(1)), "ab");
  EXPECT_EQ(g.RegExpToken(2).Action, taMult0);
  EXPECT_TEXT(Literal(g.RegExpToken(2)), "c");
  EXPECT_EQ(g.RegExpToken(99).Action, taMult0);

  g.SetRegExp(QStringLiteral("(abc)*"));
  ASSERT_EQ(g.NrOfRegExpTokens(), 1);
  EXPECT_EQ(g.RegExpToken(1).Action, taMult0);
  EXPECT_TEXT(Literal(g.RegExpToken(1)), "abc");

  // Neighbouring groups without a repeat sign merge into one literal token.
  g.SetRegExp(QStringLiteral("(ab)(cd)"));
  ASSERT_EQ(g.NrOfRegExpTokens(), 1);
  EXPECT_TEXT(Literal(g.RegExpToken(1)), "abcd");

  g.SetRegExp(QStringLiteral("[^0-9]"));
  const QString members = Members(g.RegExpToken(1));
  // 256 codes less the ten digits.
  EXPECT_EQ(members.size(), 246);
  EXPECT_FALSE(members.contains(u'5'));
  EXPECT_TRUE(members.contains(QChar(0)) && members.contains(QChar(255)));

  // A range given backwards still covers a to z, and "$" and "(" are ordinary characters inside a
  // set.
  g.SetRegExp(QStringLiteral("[z-a$(]"));
  EXPECT_EQ(Members(g.RegExpToken(1)), QStringLiteral("$(abcdefghijklmnopqrstuvwxyz"));

  // The matcher sees \#41\\#42: the first part is the character with hexadecimal code 41, "A"; the
  // double backslash is one literal backslash, so the #42 after it stays plain text.
  g.SetRegExp(QStringLiteral("\\#41\\\\#42"));
  EXPECT_TEXT(Literal(g.RegExpToken(1)), "A\\#42");
}

TEST(Grep, CapacityIsReported) {
  TGrep g;
  g.SetStopOnError(false);
  // Each dot takes a token of its own and 64 of them fit. A literal has a limit too: 256
  // characters give the same code 10.
  g.SetRegExp(QString(64, u'.'));
  EXPECT_EQ(g.LastError(), 0);
  g.SetRegExp(QString(65, u'.'));
  EXPECT_EQ(g.LastError(), 10);
  g.SetRegExp(QString(256, u'a'));
  EXPECT_EQ(g.LastError(), 10);
}

TEST_P(GrepMatch, FindsTheMatch) {
  const TMatchCase &c = GetParam();
  TGrep g;
  g.SetRegExp(QString::fromUtf16(c.expr));
  int pos = -1;
  EXPECT_EQ(g.MatchString(QString::fromUtf16(c.text), pos), c.matches);
  if (!c.matches) return;
  EXPECT_EQ(pos, c.start);
  EXPECT_EQ(g.MatchStartPos(), c.start);
  EXPECT_EQ(g.MatchEndPos(), c.end);
}

// A star at the end of the pattern takes as much as it can, while one followed by more stops
// early: "a.*c" ends at the first "c" of "abcbc". An empty match has its end one before its start,
// as in 1 and 0. The euro sign lies outside the 256 set entries, so a negated set accepts it and a
// plain set cannot. The last row makes many stars compete for a "z" that is not there, and must
// still come to an end.
INSTANTIATE_TEST_SUITE_P(
    Texts, GrepMatch,
    testing::Values(TMatchCase{"Anchored", u"^b", u"ab", false, 0, 0},
                    TMatchCase{"Plain", u"b", u"ab", true, 2, 2},
                    TMatchCase{"StarTakesAll", u"x*", u"abc", true, 1, 3},
                    TMatchCase{"StarOnEmpty", u"x*", u"", true, 1, 0},
                    TMatchCase{"LastStarIsGreedy", u"ab*", u"xabbbc", true, 2, 5},
                    TMatchCase{"InnerStarIsLazy", u"a.*c", u"abcbc", true, 1, 3},
                    TMatchCase{"PlusNeedsOne", u"ab+c", u"ac abc", true, 4, 6},
                    TMatchCase{"Option", u"colou?r", u"the color", true, 5, 9},
                    TMatchCase{"OptionLast", u"ab?", u"xab", true, 2, 3},
                    TMatchCase{"GroupRepeat", u"x(ab)+y", u"xababy", true, 1, 6},
                    TMatchCase{"EndAnchor", u"c$", u"cabc", true, 4, 4},
                    TMatchCase{"EndAnchorMisses", u"a$", u"ab", false, 0, 0},
                    TMatchCase{"SetRange", u"[0-9]+", u"ab 123 c", true, 4, 6},
                    TMatchCase{"NegatedSet", u"[^a-z ]", u"ab 1", true, 4, 4},
                    TMatchCase{"NegatedSetBeyondLatin1", u"[^a]", u"a\u20AC", true, 2, 2},
                    TMatchCase{"PlainSetBeyondLatin1", u"[\u20AC]", u"\u20AC", false, 0, 0},
                    TMatchCase{"AnyChar", u"a.c", u"abc", true, 1, 3},
                    TMatchCase{"QuotedSpecial", u"\\.", u"a.b", true, 2, 2},
                    TMatchCase{"CaseMatters", u"ABC", u"xabc", false, 0, 0},
                    TMatchCase{"DotStarStar", u".*.*.*.*.*.*.*.*z",
                               u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Grep, IgnoreCaseAndStartPosition) {
  TGrep g;
  g.SetRegExp(QStringLiteral("ABC"));
  g.SetIgnoreCase(true);
  int pos = 0;
  EXPECT_TRUE(g.MatchString(QStringLiteral("xxAbC "), pos));
  EXPECT_EQ(pos, 3);
  // Position 4 lies behind the start of the only match, at 3.
  g.SetSearchStartPos(4);
  EXPECT_FALSE(g.MatchString(QStringLiteral("xxAbC "), pos));
  EXPECT_FALSE(g.MatchString(QStringLiteral("ab"), pos));
  g.SetRegExp(QStringLiteral("x*"));
  // The start position outlives the new pattern: "x*" needs no "x", but position 4 is beyond the
  // two characters of "ab". An empty text still matches.
  EXPECT_FALSE(g.MatchString(QStringLiteral("ab"), pos));
  EXPECT_TRUE(g.MatchString(QString(), pos));
}

TEST(Grep, PrintsTheTokenTable) {
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("tokens.txt"));
  TGrep g;
  // The pattern uses each kind of token that the table below names.
  g.SetRegExp(QStringLiteral("^ab.[xy]c*[12]+.?$"));
  ASSERT_TRUE(g.PrintRegExp(name));
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Action names are right-aligned to nine characters, repeated tokens also say what they repeat,
  // and lines end in CR LF. The file is read without text mode, so these bytes are compared as
  // written.
  EXPECT_EQ(f.readAll(), QByteArray("    taBol: \r\n"
                                    " taNormal: ab\r\n"
                                    "taAnyByte: \r\n"
                                    "    taSet: xy\r\n"
                                    "  taMult0: (string) c\r\n"
                                    "  taMult1: (set) 12\r\n"
                                    "   taOpti: (anychar) \r\n"
                                    "    taEol: \r\n"
                                    "no errors\r\n"));
  // The folder does not exist; the failure comes back as false, not as an exception.
  EXPECT_FALSE(g.PrintRegExp(dir.filePath(QStringLiteral("missing/tokens.txt"))));
}
