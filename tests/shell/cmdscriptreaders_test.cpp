// The shared pieces of the command-script language: keyword lookup, range and index readers,
// brackets and strict numbers, blocks and script text.
#include "shell/cmdscriptreaders.h"

#include "shell/cmdscript.h"

#include <gtest/gtest.h>

namespace {

// Positions are 1-based, and a match leaves pos just behind the keyword: "newchart" has 8
// characters, so pos becomes 9. Any failed lookup returns 0 and leaves pos at 1, as with
// "markdatax", where a letter follows the keyword, or a leading tab.
TEST(ScriptKeywords, LookupNeedsAPermittedFollowCharacter) {
  struct Row {
    const char *text;
    int keyword;
    int pos;  // behind the keyword
  } rows[] = {{"newchart", 2, 9},         {"NewChart(3)", 2, 9},
              {"winarrange;", 0, 1},      {"filtercoeffs(2,[1],[2])", 28, 13},
              {"filter(fir,3)", 27, 7},   {"data.elem[1,1]=2", 23, 5},
              {";anything at all", 1, 2}, {"chart[1].width=3", 5, 6},
              {"closeallcharts", 4, 15},  {"markdatax", 0, 1},
              {"\tnewchart", 0, 1},       {"", 0, 1},
              {"math:", 17, 5},           {"rrcalc=1", 29, 7}};
  for (const Row &r : rows) {
    int pos = 1;
    EXPECT_EQ(FindScriptKeyword(r.text, ScriptKeywords(), pos), r.keyword) << r.text;
    EXPECT_EQ(pos, r.pos) << r.text;
  }
  int pos = 1;
  EXPECT_EQ(FindScriptKeyword(";x", {"elem", "state"}, pos), 0);  // only the main table
}

TEST(ScriptReaders, RangeValuesKeepTheirValueWithoutTerminator) {
  TScriptRange range{7, 7, 7, 7};
  int pos = 1;
  // The limits 4 and 5 replace ncol and nrow in any letter case. The text has 14 characters, so
  // pos 15 lies behind the closing bracket.
  EXPECT_EQ(ScanCellRange("1,nRow,NCOL,x)", pos, range, 4, 5), u')');
  EXPECT_EQ(range.FirstCol, 1);
  EXPECT_EQ(range.FirstRow, 5);
  EXPECT_EQ(range.LastCol, 4);
  EXPECT_EQ(range.LastRow, 0);  // other text counts as 0
  EXPECT_EQ(pos, 15);

  range = {7, 7, 7, 7};
  pos = 1;
  // The 3 has no terminator, so FirstRow keeps its preset 7, pos stays at the start of that value,
  // and a null QChar is returned.
  EXPECT_EQ(ScanCellRange("2,3", pos, range, 4, 5), QChar());
  EXPECT_EQ(range.FirstCol, 2);
  EXPECT_EQ(range.FirstRow, 7);
  EXPECT_EQ(pos, 3);

  pos = 1;
  EXPECT_EQ(ScanTwoValues("-3,4]=x", pos, range, 4, 5), u']');
  EXPECT_EQ(range.FirstCol, -3);
  EXPECT_EQ(range.FirstRow, 4);
  pos = 1;
  ScanThreeValues("1,2,3)", pos, range, 4, 5);
  EXPECT_EQ(range.LastCol, 3);
}

TEST(ScriptReaders, IndexListsAreDistinctSortedAndBounded) {
  // The repeated 2 is merged, 9 exceeds the bound, the reversed 4:2 adds nothing, and -1:1 loses
  // its negative part.
  EXPECT_EQ(ParseIndexList("5,1:3,2,x,9,4:2,-1:1", u',', 6), (TIntArray{0, 1, 2, 3, 5}));
  EXPECT_EQ(ParseIndexList("", u',', 6), TIntArray{});
  EXPECT_EQ(ParseIndexList("1;3", u';', 6), (TIntArray{1, 3}));
}

TEST(ScriptReaders, BracketsAndStrictNumbers) {
  // Only commas inside brackets change, so a later split at commas keeps [1,2] in one piece.
  EXPECT_EQ(MaskCommasInBrackets("a,[1,2],b,[3,4]"), "a,[1;2],b,[3;4]");
  QString inner;
  EXPECT_TRUE(ExtractParenArgument("(a,b)", inner));
  EXPECT_EQ(inner, "a,b");
  EXPECT_FALSE(ExtractParenArgument("(a,b", inner));
  EXPECT_FALSE(ExtractBracketed("[1", inner));
  // The first closing character ends the text, so the result is "a" and not "a)b".
  EXPECT_TRUE(ExtractDelimited("x(a)b)", 1, u'(', u')', inner));
  EXPECT_EQ(inner, "a");

  int i = 0;
  EXPECT_TRUE(StrictInt("-12", i));
  EXPECT_EQ(i, -12);
  // 99999999999 does not fit a 32-bit int.
  for (const char *bad : {"", "1.5", "x", "99999999999", "1 2"})
    EXPECT_FALSE(StrictInt(bad, i)) << bad;
  double v = 0;
  EXPECT_TRUE(StrictReal("2,5", dsBoth, true, v));
  EXPECT_EQ(v, 2.5);
  // The third argument decides whether an exponent is accepted: the same text fails below with
  // false.
  EXPECT_TRUE(StrictReal("1e3", dsDot, true, v));
  EXPECT_EQ(v, 1000);
  for (const char *bad : {"", "2,5", "1e3", "1.5x"})
    EXPECT_FALSE(StrictReal(bad, dsDot, false, v)) << bad;
}

TEST(ScriptReaders, BlocksAndScriptText) {
  // The lone byte E4 is not valid UTF-8, yet must arrive as U+00E4.
  const QStringList lines = SplitScriptText("a\r\nb\n\xe4 /MATH c\r\nd");
  EXPECT_EQ(lines, (QStringList{"a", "b", QString::fromUtf8("\u00e4 /MATH c"), "d"}));
  int next = 1, count = 0;
  // Text before the end marker is kept and the rest of that line dropped; next moves past it to 3.
  EXPECT_EQ(CollectScriptBlock(lines, next, count, "/math"),
            (QStringList{"b", QString::fromUtf8("\u00e4 ")}));
  EXPECT_EQ(next, 3);
  EXPECT_EQ(count, 2);
  // Without a marker the block runs to the last line, and count carries on from 2.
  EXPECT_EQ(CollectScriptBlock(lines, next, count, "/math"), QStringList{"d"});
  EXPECT_EQ(count, 3);
  EXPECT_EQ(ScriptErrorText(14), "parantheses do not match");
  EXPECT_EQ(ScriptErrorText(0), "");
}

}  // namespace
