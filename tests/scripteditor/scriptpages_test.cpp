// The tab model of the script editors and the program outline checks.
#include "scripting/editor/scriptpages.h"

#include <gtest/gtest.h>

namespace {

// Tests the script editors' logic without opening a window. One part checks lines of text for a
// program outline and a program name. The other works on a fixed row of eight tab slots in which
// closing and moving keep the used pages together at the front. Used fills the slots, Names turns
// them into a short string, and a moves table reports which old slot each page came from.
struct TOutlineCase {
  const char *Name;
  QStringList Lines;
  bool Valid;
};

class OutlineTest : public testing::TestWithParam<TOutlineCase> {};

TEST_P(OutlineTest, CheckValidScript) {
  EXPECT_EQ(CheckValidScript(GetParam().Lines), GetParam().Valid);
}

// The first line must be the program line, though case and leading blanks don't matter, and a
// second program line is refused. The end needs a border before it: "1;end." and "1 end." pass,
// "xend." doesn't.
INSTANTIATE_TEST_SUITE_P(
    ScriptPages, OutlineTest,
    testing::Values(TOutlineCase{"ProgramThenEnd", {"program x;", "begin", "end."}, true},
                    TOutlineCase{
                        "CommentFirst", {"{ a comment }", "program x;", "begin", "end."}, false},
                    TOutlineCase{"UpperCaseIndented", {"   PROGRAM X;", "BEGIN", "END."}, true},
                    TOutlineCase{"XEndIsNoEnd", {"program x;", "begin", "xend."}, false},
                    TOutlineCase{"EndAfterSemicolon", {"program x;", "begin a := 1;end."}, true},
                    TOutlineCase{"EndAfterBlank", {"program x;", "begin a := 1 end."}, true},
                    TOutlineCase{"SecondProgramFirst", {"program x;", "program y;", "end."}, false},
                    TOutlineCase{"NoEnd", {"program x;", "begin"}, false},
                    TOutlineCase{"Empty", {}, false}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(ScriptPages, ProgramName) {
  // Unlike the outline check, the name search passes over a leading comment line. The name is
  // trimmed, cut at the semicolon and put in lower case.
  EXPECT_EQ(GetProgramName({"{ x }", "  Program  MyProg ; ", "begin"}), "myprog");
  EXPECT_EQ(GetProgramName({"begin", "end."}), "");
}

// Slots 0..N-1 in use with the files a, b, c, ...
TScriptPages Used(int N) {
  TScriptPages p;
  for (int i = 0; i < N; ++i)
    p.Occupy(i, QString(QChar(char16_t(u'a' + i))) + QStringLiteral(".iscr"), false, false);
  return p;
}

// One character per slot, with a dash for a free one, so the string shows order and gaps at once.
QString Names(const TScriptPages &p) {
  QString s;
  for (int i = 0; i < ScriptPageCount; ++i)
    s += p.Page(i).Used ? p.Page(i).FileName.left(1) : QStringLiteral("-");
  return s;
}

TEST(ScriptPages, FindsLoadedScriptsAndFreeSlots) {
  TScriptPages p = Used(3);
  // The file name is compared without regard to case.
  EXPECT_EQ(p.FindLoadedScript(QStringLiteral("B.ISCR")), 1);
  EXPECT_EQ(p.FindLoadedScript(QStringLiteral("z.iscr")), -1);
  EXPECT_EQ(p.FindEmptyCodeEd(), 3);
  EXPECT_EQ(Used(8).FindEmptyCodeEd(), -1);  // a ninth file finds no slot
}

TEST(ScriptPages, ClosingMovesTheLaterTabsDown) {
  TScriptPages p = Used(4);
  TScriptPageMoves m;
  ASSERT_TRUE(p.CloseScriptTab(1, m));
  EXPECT_EQ(Names(p), "acd-----");
  // The table is indexed by the new slot and holds the old one: slot 1 now shows what was in slot
  // 2. The -1 at slot 3 marks a slot that was emptied.
  EXPECT_EQ(m[1], 2);
  EXPECT_EQ(m[2], 3);
  EXPECT_EQ(m[3], -1);
  EXPECT_EQ(p.FindEmptyCodeEd(), 3);

  TScriptPages one = Used(1);
  EXPECT_FALSE(one.CloseScriptTab(0, m));  // the last tab stays
  EXPECT_EQ(Names(one), "a-------");
}

TEST(ScriptPages, MovingToFirstShiftsTheOthersUp) {
  TScriptPages p = Used(5);
  // The flag marks page 3, to show that a page's state travels with its file name.
  p.Page(3).Changed = true;
  TScriptPageMoves m;
  ASSERT_TRUE(p.MoveToFirst(3, m));
  EXPECT_EQ(Names(p), "dabce---");
  EXPECT_TRUE(p.Page(0).Changed);
  // The page is already first, so there is nothing to move and the result is false.
  EXPECT_FALSE(p.MoveToFirst(0, m));
}

TEST(ScriptPages, ClosingOthersNeedsThemSaved) {
  TScriptPages p = Used(3);
  p.Page(0).Changed = true;
  TScriptPageMoves m;
  // One changed page among the others is enough to refuse, and then no tab is closed.
  EXPECT_FALSE(p.CloseAllOthers(2, m));
  EXPECT_EQ(Names(p), "abc-----");
  p.Page(0).Changed = false;
  p.Page(2).Changed = true;  // the kept tab may be changed
  ASSERT_TRUE(p.CloseAllOthers(2, m));
  EXPECT_EQ(Names(p), "c-------");
  // The flag was set in slot 2 and is found in slot 0, where the kept page now sits.
  EXPECT_TRUE(p.Page(0).Changed);
}

TEST(ScriptPages, Captions) {
  EXPECT_EQ(TScriptPages::TabCaption(QString()), "unnamed");
  // Only the last extension is cut, whatever its case, so the dot inside the name stays.
  EXPECT_EQ(TScriptPages::TabCaption(QStringLiteral("/x/My.Test.ISCR")), "My.Test");
}

}  // namespace
