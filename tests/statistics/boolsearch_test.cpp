// TStringSearch: the search language, case handling and the positions of found terms.
#include "statistics/boolsearch.h"

#include "statistics/errors.h"

#include <gtest/gtest.h>

namespace {

struct TSearchCase {
  const char *expression, *text;
  bool match;
};

// GoogleTest finds this overload by argument lookup and prints the expression and text of a
// failing case instead of the raw bytes of the struct.
void PrintTo(const TSearchCase &c, std::ostream *os) {
  *os << c.expression << " in " << c.text;
}

class StringSearchMatch : public testing::TestWithParam<TSearchCase> {};

TEST_P(StringSearchMatch, Decides) {
  TStringSearch search;
  search.SetSearchExpression(QString::fromUtf8(GetParam().expression));
  search.SetInString(QString::fromUtf8(GetParam().text));
  EXPECT_EQ(search.DoSearch(), GetParam().match);
}

// The comma means "or", the plus means "and" and binds tighter: "a+b,c" matches "c" alone, but not
// "a" alone. A negation stands in parentheses when it follows a plus. "sin,and" shows that words
// which look like functions or operators are still plain search terms.
INSTANTIATE_TEST_SUITE_P(
    Table, StringSearchMatch,
    testing::Values(TSearchCase{"", "anything", true}, TSearchCase{"a,b", "xbx", true},
                    TSearchCase{"a,b", "xyz", false}, TSearchCase{"a+b,c", "c", true},
                    TSearchCase{"a+b,c", "a", false}, TSearchCase{"a+b,c", "ab", true},
                    TSearchCase{"a,b+c", "a", true}, TSearchCase{"a,b+c", "b", false},
                    TSearchCase{"a+(~b)", "a", true}, TSearchCase{"a+(~b)", "ab", false},
                    TSearchCase{"a ,b", "b", true}, TSearchCase{"Pump", "the PUMP", true},
                    TSearchCase{"pump,valve+(~leak)", "valve ok", true},
                    TSearchCase{"pump,valve+(~leak)", "valve leak", false},
                    TSearchCase{"sin,and", "sand", true}, TSearchCase{"Müll_1", "xmüll_1", true},
                    TSearchCase{"~(x)", "abc", true},
                    TSearchCase{"x-ray", "x-ray", false}));  // "x" minus "ray": no text search

TEST(StringSearch, InvalidExpressionsRaise) {
  TStringSearch search;
  search.SetInString(QStringLiteral("a b x-ray"));
  // A blank before the comma is accepted in the table above, but a blank at the start of a term is
  // not, as "a, b" and " a" show.
  for (const char *bad : {"a+~b", "a, b", " a", "(a", "a,"}) {
    search.SetSearchExpression(QString::fromLatin1(bad));
    try {
      search.DoSearch();
      // Reached only if nothing was thrown. The failure is not fatal, so the remaining expressions
      // are still tried.
      ADD_FAILURE() << bad;
    } catch (const EQKTMath2Error &e) {
      EXPECT_EQ(e.Message(), QStringLiteral("invalid search expression")) << bad;
    }
  }
}

TEST(StringSearch, CaseIsComparedWhenIgnoreCaseIsOff) {
  TStringSearch search;
  EXPECT_TRUE(search.IgnoreCase());
  search.SetSearchExpression(QStringLiteral("Pump"));
  search.SetInString(QStringLiteral("pump"));
  EXPECT_TRUE(search.DoSearch());
  // The flag takes effect at the next DoSearch; expression and text need not be set again.
  search.SetIgnoreCase(false);
  EXPECT_FALSE(search.DoSearch());
  search.SetInString(QStringLiteral("a Pump"));
  EXPECT_TRUE(search.DoSearch());
}

TEST(StringSearch, FoundTermsAreListedOncePerOccurrenceInTheExpression) {
  TStringSearch search;
  search.SetSearchExpression(QStringLiteral("valve,pump+(~valve)"));
  search.SetInString(QStringLiteral("Pump and valve"));
  EXPECT_TRUE(search.DoSearch());
  ASSERT_EQ(search.NumFoundItems(), 3);  // valve, pump, valve: every term is tested
  // Positions and item numbers count from 1: in "Pump and valve" the v is the tenth character. The
  // negated valve is listed too, and the items 0 and 4 lie outside 1 to 3 and give -1.
  EXPECT_EQ(search.GetItemPositions(1), 10);
  EXPECT_EQ(search.GetItemLength(1), 5);
  EXPECT_EQ(search.GetItemPositions(2), 1);
  EXPECT_EQ(search.GetItemLength(2), 4);
  EXPECT_EQ(search.GetItemPositions(3), 10);
  EXPECT_EQ(search.GetItemPositions(0), -1);
  EXPECT_EQ(search.GetItemLength(4), -1);
  search.SetInString(QStringLiteral("nothing"));
  EXPECT_FALSE(search.DoSearch());
  // A search without a hit leaves no items from the run before.
  EXPECT_EQ(search.NumFoundItems(), 0);
}

TEST(StringSearch, TheTranslationIsAnEvaluatorExpression) {
  TStringSearch search;
  search.SetSearchExpression(QStringLiteral("pump,valve+(~leak)"));
  search.SetInString(QStringLiteral("x"));
  search.DoSearch();
  // The prefix V_ turns terms into variable names, so a term such as "and" cannot be mistaken for
  // an operator.
  EXPECT_EQ(search.Expression(), QStringLiteral("V_pump or V_valve and ( not V_leak)"));
}

}  // namespace
