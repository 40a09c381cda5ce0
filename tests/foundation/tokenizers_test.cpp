/*
 * Splits short texts with the line, token and parameter functions and compares the parts with
 * lists written out here. ReadLineFromString and ExtractParamValue count positions from 1. The
 * line reader takes its position and end flag by reference, so a caller loops until the flag is
 * set. TokenizeByCharClass likewise keeps its state and its growing token with the caller, which
 * passes one character per call. Two small helpers run these loops and return the collected parts.
 */
#include "foundation/tokenizers.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// All lines of a text as ReadLineFromString delivers them, with the flag of the last call.
QStringList AllLines(const QString &text, int mode, bool &lastFlag) {
  QStringList lines;
  int pos = 1;
  // Starting with false forces one call even for an empty text, and the line delivered together
  // with the flag is collected too.
  bool eot = false;
  while (!eot) lines << ReadLineFromString(text, pos, eot, mode);
  lastFlag = eot;
  return lines;
}

}  // namespace

struct TLineCase {
  const char *name;
  const char16_t *text;
  int mode;
  QStringList lines;
};

class ReadLineFromStringTest : public testing::TestWithParam<TLineCase> {};

TEST_P(ReadLineFromStringTest, SplitsByMode) {
  bool flag = false;
  EXPECT_EQ(AllLines(QString::fromUtf16(GetParam().text), GetParam().mode, flag), GetParam().lines);
}

// The mode picks the break, and other control characters vanish: mode 0 splits at LF and drops CR
// and tab, mode 1 splits at CR and drops LF. Modes 3 and 4 need the pair, so a lone CR or LF joins
// its neighbours to "bc". A text that ends with its break yields one more, empty line.
INSTANTIATE_TEST_SUITE_P(
    Modes, ReadLineFromStringTest,
    testing::Values(TLineCase{"LfMode", u"a\r\nb\tc\n", 0, {"a", "bc", ""}},
                    TLineCase{"CrMode", u"a\r\nb\r", 1, {"a", "b", ""}},
                    TLineCase{"EitherSplitsCrLfTwice", u"a\r\nb", 2, {"a", "", "b"}},
                    TLineCase{"CrAfterLf", u"a\n\rb\rc", 3, {"a", "bc"}},
                    TLineCase{"LfAfterCr", u"a\r\nb\nc\r\n", 4, {"a", "bc", ""}},
                    TLineCase{"NeverEnds", u"a\nb\rc", 7, {"abc"}}),
    [](const testing::TestParamInfo<TLineCase> &info) { return std::string(info.param.name); });

TEST(ReadLineFromString, FlagOnlyWhenPassingTheEnd) {
  const QString text = QStringLiteral("x\r\n");
  int pos = 1;
  // Starts as true to show that the call clears the flag. The first line uses up all three
  // characters, yet the end is reported only by the next call.
  bool eot = true;
  EXPECT_EQ(ReadLineFromString(text, pos, eot, 4), QStringLiteral("x"));
  EXPECT_FALSE(eot);
  EXPECT_EQ(ReadLineFromString(text, pos, eot, 4), QString());
  EXPECT_TRUE(eot);
}

// Empty tokens count, also behind a trailing separator, and an empty text is one empty token. An
// empty separator leaves the text whole, while "::" separates as a unit. Each call replaces the
// old contents of the array.
TEST(Tokenize, SeparatorRules) {
  TOpenStringArray t;
  EXPECT_EQ(Tokenize(QStringLiteral("a;;b;"), QStringLiteral(";"), t), 4);
  EXPECT_EQ(t, (TOpenStringArray{"a", "", "b", ""}));
  EXPECT_EQ(Tokenize(QString(), QStringLiteral(";"), t), 1);
  EXPECT_EQ(t, TOpenStringArray{""});
  EXPECT_EQ(Tokenize(QStringLiteral("a;b"), QString(), t), 1);
  EXPECT_EQ(t, TOpenStringArray{"a;b"});
  EXPECT_EQ(Tokenize(QStringLiteral("a::b::c"), QStringLiteral("::"), t), 3);
  EXPECT_EQ(t, (TOpenStringArray{"a", "b", "c"}));
}

// The text holds the 1501 numbers 0 to 1500. Tokens 0 to 998 take one number each, and the last
// takes the unsplit rest, 999 to 1500, which is 502 numbers.
TEST(Tokenize, AtMostAThousandTokens) {
  QString text = QStringLiteral("0");
  for (int i = 1; i <= 1500; ++i) text += QStringLiteral(",%1").arg(i);
  TOpenStringArray t;
  ASSERT_EQ(Tokenize(text, QStringLiteral(","), t), 1000);
  EXPECT_EQ(t[998], QStringLiteral("998"));
  EXPECT_EQ(t[999].split(u',').size(), 502);
  EXPECT_TRUE(t[999].startsWith(QStringLiteral("999,1000,")));
}

TEST(SplitToStrArrayEsc, EscapedSeparatorsStayInThePart) {
  TOpenStringArray p;
  EXPECT_EQ(SplitToStrArrayEsc(QStringLiteral("a\\;b;c"), QStringLiteral(";"), u'\\', p), 2);
  EXPECT_EQ(p, (TOpenStringArray{"a;b", "c"}));
  // Without the C++ escapes the text is x\\y;z\; so the doubled escape becomes one backslash and
  // the final separator belongs to the second part.
  EXPECT_EQ(SplitToStrArrayEsc(QStringLiteral("x\\\\y;z\\;"), QStringLiteral(";"), u'\\', p), 2);
  EXPECT_EQ(p, (TOpenStringArray{"x\\y", "z;"}));
  EXPECT_EQ(SplitToStrArrayEsc(QStringLiteral(";a"), QStringLiteral(";"), u'\\', p), 2);
  EXPECT_EQ(p, (TOpenStringArray{"", "a"}));
}

namespace {

// Feeds the text and collects every completed token.
QStringList FeedTokens(const QString &text) {
  QStringList tokens;
  QString token;
  TQuotedStrState state = vsStart;
  for (QChar c : text)
    if (TokenizeByCharClass(c, u'"', token, state)) {
      tokens << token;
      token.clear();
    }
  // A token still open at the end of the text is not returned, which is why the inputs below end
  // in a blank, tab or line feed.
  return tokens;
}

}  // namespace

TEST(TokenizeByCharClass, QuotedAndPlainTokens) {
  EXPECT_EQ(FeedTokens(QStringLiteral("abc ")), QStringList{"abc"});
  EXPECT_EQ(FeedTokens(QStringLiteral("\"a b\" ")), QStringList{"a b"});
  // A doubled quote stands for one quote character. Further down, a quote opened inside a plain
  // token protects the blank behind it, and a tab ends a token even after an opening quote.
  EXPECT_EQ(FeedTokens(QStringLiteral("\"\" ")), QStringList{"\""});
  EXPECT_EQ(FeedTokens(QStringLiteral("  x\ty\n")), (QStringList{"x", "y"}));
  EXPECT_EQ(FeedTokens(QStringLiteral("a\"b c\" ")), QStringList{"ab c"});
  EXPECT_EQ(FeedTokens(QStringLiteral("\"\t")), QStringList{""});
  EXPECT_EQ(FeedTokens(QStringLiteral("\" a\" ")), QStringList{" a"});
}

// In vsEnd the character only moves the state back to vsStart: it is not added to the token.
TEST(TokenizeByCharClass, EndStateRestartsWithoutCompleting) {
  QString token = QStringLiteral("keep");
  TQuotedStrState state = vsEnd;
  EXPECT_FALSE(TokenizeByCharClass(u'x', u'"', token, state));
  EXPECT_EQ(state, vsStart);
  EXPECT_EQ(token, QStringLiteral("keep"));
}

TEST(ExtractParamValue, FindsItemsByName) {
  const QString params = QStringLiteral("ivar=1,2,3;dvar=4;lambda=0.1");
  EXPECT_EQ(ExtractParamValue(QStringLiteral("ivar"), 1, u'=', u';', params),
            QStringLiteral("1,2,3"));
  EXPECT_EQ(ExtractParamValue(QStringLiteral("LAMBDA"), 1, u'=', u';', params),
            QStringLiteral("0.1"));
  EXPECT_EQ(ExtractParamValue(QStringLiteral("dvar"), 1, u'=', u';', params), QStringLiteral("4"));
  EXPECT_EQ(ExtractParamValue(QStringLiteral("x"), 1, u'=', u';', params), QString());
  // The blank before the assignment counts as part of the name, so "a " does not match "a".
  EXPECT_EQ(ExtractParamValue(QStringLiteral("a"), 1, u'=', u';', QStringLiteral("a =1")),
            QString());
  EXPECT_EQ(
      ExtractParamValue(QStringLiteral("a"), 1, u'=', u';', QStringLiteral("b=2;a=\"x;y\";c=3")),
      QStringLiteral("x;y"));
  EXPECT_EQ(ExtractParamValue(QStringLiteral("a;b"), 1, u'=', u';', QStringLiteral("\"a;b\"=5")),
            QStringLiteral("5"));
  // "ivar=1,2,3;" is 11 characters long, so the search starts right at the "d" of dvar.
  EXPECT_EQ(ExtractParamValue(QStringLiteral("dvar"), 12, u'=', u';', params), QStringLiteral("4"));
}
