// The meta-tag block, compiler positions and the version check of a run.
#include "scripting/editor/scripttextcommands.h"

#include <gtest/gtest.h>

namespace {

// Checks the text functions behind the editor's commands by plain calls, without a window. They
// build the tag block, decide whether it still fits, read row and column from a compiler message,
// choose the line to scroll to, and compare versions.
TEST(TextCommands, MetaTagBlock) {
  const QString b =
      MetaTagBlock(QStringLiteral("Ann"), QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
  EXPECT_EQ(b,
            "{\r\n  #AUTHOR  Ann\r\n  #DATETIME 2026-03-04 05:06:07\r\n  #VERSION 1.0\r\n"
            "  #CAPTION a short description of the purpose of the script\r\n"
            "  #MINVRLOVERSION  5.200\r\n  #READONLY FALSE\r\n"
            "  #INSTALLBTN 0 scrbtn_1.bmp this_text_is_shown_when_the_mouse_hovers_the_button\r\n"
            "}\r\n");
  EXPECT_EQ(MetaTagAuthor(QStringLiteral("Ann")), "Ann");
}

TEST(TextCommands, MetaTagsStayWithinTheSearchedLines) {
  // Pins the limit from both sides: with 25 searched lines, position 14 is the last that fits.
  EXPECT_TRUE(MetaTagsFitAt(14, 25));
  EXPECT_FALSE(MetaTagsFitAt(15, 25));
}

TEST(TextCommands, CompilerLinePositions) {
  // A part that is missing or no number comes back as -1 while the line still counts as found.
  // Brackets in the wrong order don't count.
  const struct {
    const char *Line;
    bool Found;
    int Row, Col;
  } cases[] = {
      {"[Error] (12:5): Unknown identifier 'x'", true, 12, 5},
      {"[Error] (3): x", true, 3, -1},
      {"[Error] (a:7): x", true, -1, 7},
      {"no position", false, 0, 0},
      {"[Error] )2:3(", false, 0, 0},
  };
  for (const auto &c : cases) {
    int row = 0, col = 0;
    EXPECT_EQ(CompilerLinePosition(QString::fromLatin1(c.Line), row, col), c.Found) << c.Line;
    if (!c.Found) continue;
    EXPECT_EQ(row, c.Row) << c.Line;
    EXPECT_EQ(col, c.Col) << c.Line;
  }
  // Row 12 gives 12 - 10 = 2; row 4 would give -6 and is raised to the first line.
  EXPECT_EQ(TopLineForRow(12), 2);
  EXPECT_EQ(TopLineForRow(4), 1);
}

TEST(TextCommands, VersionCheck) {
  // An equal version is enough; 5.201 is already too new.
  EXPECT_TRUE(VersionAllows(5.2));
  EXPECT_TRUE(VersionAllows(1.0));
  EXPECT_FALSE(VersionAllows(5.201));
}

TEST(TextCommands, ReplaceQuestion) {
  EXPECT_EQ(ReplaceQuestion(QStringLiteral("a"), QStringLiteral("b")), "Replace \"a\" by \"b\"?");
}

}  // namespace
