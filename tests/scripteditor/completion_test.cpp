// Completion items, parameter lists, the parameter hint scan, the lists over the script API and
// the context-help look-up.
#include "scripting/editor/completionlists.h"
#include "scripting/editor/contexthelp.h"
#include "scripting/editor/scriptdeclarations.h"

#include "scripting/bindings/classtables.h"
#include "scripting/chartbook/chartbindings.h"
#include "scripting/host/programscripts.h"
#include "scripting/library/scriptapi.h"

#include <gtest/gtest.h>

namespace {

// Feeds declaration texts, lines of script and single words to the editor's completion, hint and
// help functions and compares the results with fixed expectations. The first tests call free
// functions on literal text and need no set-up. The ApiLists tests depend on their suite's
// registration: each takes a ScriptDeclarationSet and builds its lists or help groups from it
// afresh. The DotAfter cases go without that registration and share one constant list over four
// hand-written declarations, so their outcome does not hang on what the program registers.
struct TFormatCase {
  const char *Decl, *Insert, *Item;
};

class FormatItem : public testing::TestWithParam<TFormatCase> {};

TEST_P(FormatItem, InsertAndItemText) {
  QString insert, item;
  FormatCompletionItem(QString::fromLatin1(GetParam().Decl), insert, item);
  EXPECT_EQ(insert, GetParam().Insert);
  EXPECT_EQ(item, GetParam().Item);
}

// An item is the kind, a column mark, the class or bracketed mark (empty if there is none), a
// second column mark, the name in bold and the rest as it was written. The dot between class and
// name is dropped. An index list stays in the bold part but is not inserted: "ColName[integer]" is
// shown and "ColName" goes into the script. A blank before the parenthesis is kept, as in Create,
// and none is added where it is missing, as in Erf.
INSTANTIATE_TEST_SUITE_P(
    Completion, FormatItem,
    testing::Values(
        TFormatCase{"function SysTime: Extended;", "SysTime",
                    "function \\column{}\\column{}\\style{+B}SysTime\\style{-B}: Extended;"},
        TFormatCase{"procedure Free;", "Free",
                    "procedure \\column{}\\column{}\\style{+B}Free\\style{-B};"},
        TFormatCase{"constructor Create (AOwner: TComponent);", "Create",
                    "constructor \\column{}\\column{}\\style{+B}Create\\style{-B} (AOwner: "
                    "TComponent);"},
        TFormatCase{"procedure [Pascal].SetLength (var S: string; NewLength: integer);",
                    "SetLength",
                    "procedure \\column{}[Pascal]\\column{}\\style{+B}SetLength\\style{-B} (var S: "
                    "string; NewLength: integer);"},
        TFormatCase{"const uc_MaxSingle: extended", "uc_MaxSingle",
                    "const \\column{}\\column{}\\style{+B}uc_MaxSingle\\style{-B}: extended"},
        TFormatCase{"property TMatrix.NrOfRows: integer;", "NrOfRows",
                    "property \\column{}TMatrix\\column{}\\style{+B}NrOfRows\\style{-B}: integer;"},
        TFormatCase{"function [deprecated].CopyArrayRow (a: integer): double;", "CopyArrayRow",
                    "function \\column{}[deprecated]\\column{}\\style{+B}CopyArrayRow\\style{-B} "
                    "(a: integer): double;"},
        TFormatCase{"property TDataTable.ColName[integer]: string;", "ColName",
                    "property \\column{}TDataTable\\column{}\\style{+B}ColName[integer]\\style{-B}: "
                    "string;"},
        TFormatCase{"property TDataTable.CellState[integer, integer]: byte;", "CellState",
                    "property \\column{}TDataTable\\column{}\\style{+B}CellState[integer, "
                    "integer]\\style{-B}: byte;"},
        TFormatCase{"function Erf(x: double): double;", "Erf",
                    "function \\column{}\\column{}\\style{+B}Erf\\style{-B}(x: double): double;"}));

// Takes a formatted item apart again, so the markup that FormatCompletionItem writes and
// CompletionColumns reads must change together. After keeps its leading blank.
TEST(Completion, ColumnsOfAnItem) {
  QString insert, item;
  FormatCompletionItem(QStringLiteral("function TMatrix.Fill (x: double): boolean;"), insert, item);
  const TCompletionColumns c = CompletionColumns(item);
  EXPECT_EQ(c.Kind, "function");
  EXPECT_EQ(c.Class, "TMatrix");
  EXPECT_EQ(c.Bold, "Fill");
  EXPECT_EQ(c.After, " (x: double): boolean;");
}

// Params is one string of quoted, comma-separated parameters, the form in which SplitDeclaration
// returns them.
struct TSplitCase {
  const char *Decl, *Name, *Params;
};

class SplitDecl : public testing::TestWithParam<TSplitCase> {};

TEST_P(SplitDecl, NameAndParameters) {
  QString params, name;
  SplitDeclaration(QString::fromLatin1(GetParam().Decl), params, name);
  EXPECT_EQ(name, GetParam().Name);
  EXPECT_EQ(params, GetParam().Params);
}

// Parameters are cut at semicolons and also at the commas of a group: "var SSTm, SSErr, SSTotal:
// double" gives three entries, of which only the first carries "var" and only the last the type. A
// semicolon stays with the parameter it ends, so the final one has none. Without parameters the
// string is empty.
INSTANTIATE_TEST_SUITE_P(
    Completion, SplitDecl,
    testing::Values(
        TSplitCase{"procedure Weigh (var Mat: TDouble2DArray; Src: TDouble2DArray; Wgt: double);",
                   "Weigh",
                   "\"var Mat: TDouble2DArray;\",\"Src: TDouble2DArray;\",\"Wgt: double\""},
        TSplitCase{"function Anova1F (Data: TDoubleArray; TmLevel: TIntArray; var SSTm, SSErr, "
                   "SSTotal: double): double;",
                   "Anova1F",
                   "\"Data: TDoubleArray;\",\"TmLevel: TIntArray;\",\"var SSTm\",\"SSErr\","
                   "\"SSTotal: double\""},
        TSplitCase{"function TMatrix.Fill (x: double): boolean;", "Fill", "\"x: double\""},
        TSplitCase{"function SysTime: Extended;", "SysTime", ""},
        TSplitCase{"procedure Free;", "Free", ""}));

TEST(Completion, ParameterHintScan) {
  // Stands in for the look-up of known routines. g and h are left out on purpose of the cases: the
  // scan has to go past their parentheses to an outer call that is known.
  auto known = [](const QString &n) {
    return n.compare(QLatin1String("Anova1F"), Qt::CaseInsensitive) == 0 || n == u"f";
  };
  // Param counts from 0 and only commas of the found call itself count. In "f(g(h(1, 2)), 3, " the
  // comma inside h is skipped and the two at the level of f give 2. An unknown routine with no
  // known call around it finds nothing, and neither does a known name without an open parenthesis.
  const struct {
    const char *Line;
    bool Found;
    const char *Name;
    int Param;
  } cases[] = {
      {"  x := Anova1F(data, levels, ", true, "Anova1F", 2},
      {"  y := f(g(x), ", true, "f", 1},
      {"  y := f(g(h(1, 2)), 3, ", true, "f", 2},
      {"  y := g(1, ", false, "", 0},
      {"  y := f", false, "", 0},
  };
  for (const auto &c : cases) {
    const QString line = QString::fromLatin1(c.Line);
    QString name;
    // Starts at a value that no case expects, so a scan that reports success without setting the
    // parameter fails the test.
    int param = -1;
    EXPECT_EQ(FindParamHint(line, line.size(), known, name, param), c.Found) << c.Line;
    if (c.Found) {
      EXPECT_EQ(name, c.Name) << c.Line;
      EXPECT_EQ(param, c.Param) << c.Line;
    }
  }
}

// The lists over the program's whole script API.
class ApiLists : public testing::Test {
 protected:
  // GoogleTest runs this once before the first test of the suite, so the registrations are in
  // place before any test here asks for the declaration set.
  static void SetUpTestSuite() {
    RegisterScriptingServices();
    AddScriptBindingsApi();
    RegisterScriptingWindows();
  }
};

TEST_F(ApiLists, EveryRegisteredItemHasItsEntry) {
  const TScriptDeclarationSet set = ScriptDeclarationSet();
  TCompletionLists lists;
  lists.BuildCompletionLists(set);
  // One entry per declaration: nothing is dropped, and overloads or members of the same name in
  // different classes are not merged. It is an ASSERT because the checks below rely on a complete
  // list.
  ASSERT_EQ(lists.CCNiceList.size(),
            set.LibraryHeads.size() + set.HostHeads.size() + set.Items.size() + set.Members.size());
  // The three lists run in parallel: index i means the same declaration in each.
  // MarksShowButAreNotStored looks up a name in CCNiceList and uses its index in the other two.
  EXPECT_EQ(lists.CCFmtList.size(), lists.CCNiceList.size());
  EXPECT_EQ(lists.CCDecl.size(), lists.CCNiceList.size());
  // Sorted without regard to case. Equal neighbours are allowed, since several classes may have a
  // member of the same name.
  for (int i = 1; i < lists.CCNiceList.size(); ++i)
    ASSERT_LE(lists.CCNiceList[i - 1].compare(lists.CCNiceList[i], Qt::CaseInsensitive), 0);
  for (const TScriptHead *h : ScriptHeads(hlLibrary))
    EXPECT_TRUE(lists.CCNiceList.contains(HeadRoutineName(h->Head))) << h->Head.toStdString();
  for (const char *member : {"NrOfRows", "Fill", "LoadFromFile"})
    EXPECT_TRUE(lists.CCNiceList.contains(QLatin1String(member))) << member;
  for (const char *item : {"uc_MaxSingle", "MaxInt", "MaxInt64", "DStore", "ChartBook"})
    EXPECT_TRUE(lists.CCNiceList.contains(QLatin1String(item))) << item;
}

// After a dot the list holds the members of the class the name before it has; elsewhere all.
TEST_F(ApiLists, AfterADotOnlyTheMembersOfThatClass) {
  TCompletionLists lists;
  lists.BuildCompletionLists(ScriptDeclarationSet());
  const QString script =
      QStringLiteral("program a;\r\nvar m: TMatrix; sl: TStringList;\r\nbegin\r\nend.\r\n");
  // Before is the text left of the caret, with or without the start of a member name after the
  // dot. Where the text leads to no class, as after "1." or "Elem[1, 2].", the row expects
  // routines and members from the unfiltered list.
  const struct {
    const char *Before;
    QStringList Has, HasNot;
  } cases[] = {
      {"  DStore.",
       {"ColName", "Elem", "NrOfRows", "Comment"},
       {"Anova1F", "uc_MaxSingle", "DStore"}},
      {"  s := dstore.Col", {"ColName", "ColAttrib"}, {"Elem", "CopyArrayRow"}},
      {"  m.", {"NrOfColumns", "Elem", "Resize"}, {"ColName", "Anova1F"}},
      {"  x := m.NrOf", {"NrOfColumns", "NrOfRows"}, {"NrOfElem"}},
      {"  m := TMatrix.", {"Create"}, {"Anova1F"}},
      {"  x := ", {"Anova1F", "ColName", "DStore", "uc_MaxSingle"}, {}},
      {"  x := DStore.Elem[1, 2].", {"Anova1F", "ColName"}, {}},
      // the engine's own classes, with what they inherit
      {"  sl.", {"Add", "Count", "Strings", "Sorted", "Free", "LoadFromFile"}, {"Anova1F", "Elem"}},
      {"  sl := TStringList.", {"Create"}, {"Anova1F"}},
      {"  sl.Co", {"Count", "CommaText"}, {"Add"}},
      {"  x := 1.", {"Anova1F"}, {}},
  };
  for (const auto &c : cases) {
    const QString before = QLatin1String(c.Before);
    // Walks back over the word being typed to find the prefix. For "  s := dstore.Col" it goes
    // from 17 to 14 and leaves "Col"; straight after a dot it does not move and the prefix is
    // empty, so only the class narrows the list. The test for 0 comes first to keep the index from
    // going below the start.
    qsizetype start = before.size();
    while (start > 0 && (before[start - 1].isLetterOrNumber() || before[start - 1] == u'_'))
      --start;
    QStringList names;
    // the names without their index lists ("ColName[integer]")
    for (int i : lists.Matching(before.mid(start), lists.MemberClassAt(before, script)))
      names << lists.CCNiceList[i].section(u'[', 0, 0);
    for (const QString &n : c.Has)
      EXPECT_TRUE(names.contains(n)) << c.Before << " " << n.toStdString();
    for (const QString &n : c.HasNot)
      EXPECT_FALSE(names.contains(n)) << c.Before << " " << n.toStdString();
  }
}

// Ctrl+J lists every class the language knows with its members.
TEST_F(ApiLists, EveryClassOfTheLanguageIsListed) {
  TCompletionLists lists;
  lists.BuildCompletionLists(ScriptDeclarationSet());
  // Searched as a part of the text, because a stored declaration has its kind in front of the
  // class and may have parameters or a type behind the name.
  for (const char *item : {"TStringList.Add", "TStringList.Count", "TStrings.IndexOf",
                           "TFileStream.Create", "TMemoryStream.Position", "Exception.Message"})
    EXPECT_TRUE(std::any_of(lists.CCDecl.begin(), lists.CCDecl.end(),
                            [&](const QString &d) { return d.contains(QLatin1String(item)); }))
        << item;
}

TEST_F(ApiLists, MarksShowButAreNotStored) {
  const TScriptDeclarationSet set = ScriptDeclarationSet();
  TCompletionLists lists;
  lists.BuildCompletionLists(set);
  const int i = lists.CCNiceList.indexOf(QStringLiteral("CopyArrayRow"));
  // indexOf gives -1 for a missing name, which must not be used as an index below.
  ASSERT_GE(i, 0);
  EXPECT_TRUE(lists.CCFmtList[i].contains(QLatin1String("[deprecated]")));
  EXPECT_FALSE(lists.CCDecl[i].contains(QLatin1String("[deprecated]")));
  EXPECT_TRUE(std::any_of(lists.CCFmtList.begin(), lists.CCFmtList.end(), [](const QString &s) {
    return s.contains(QLatin1String("[discarded]"));
  }));
  // The name is 12 characters long, so this shows that it comes first once the kind is taken off,
  // with no mark left before it.
  EXPECT_EQ(DeclarationWithoutKind(lists.CCDecl[i]).left(12), "CopyArrayRow");
}

TEST_F(ApiLists, ParameterLookupFindsRoutinesAndMembers) {
  TCompletionLists lists;
  // The parameter look-up is filled by this call alone; BuildCompletionLists is not needed for it.
  // Names are found in any case, and members by their bare name without the class.
  lists.BuildParamLookup(ScriptDeclarationSet());
  EXPECT_TRUE(lists.IsRoutine(QStringLiteral("anova1f")));
  EXPECT_EQ(ParamItems(lists.FuncParams(QStringLiteral("Anova1F"))).size(), 9);
  EXPECT_TRUE(lists.IsRoutine(QStringLiteral("Fill")));
}

TEST_F(ApiLists, ContextHelpChain) {
  const auto groups = ScriptHelpGroups(ScriptDeclarationSet());
  // An entry reads group#word#topic. Fill is a member of both TDataTable and TMatrix, and the
  // look-up settles on TDataTable.
  const QStringList fill = ContextHelpEntries(QStringLiteral("Fill"), groups);
  ASSERT_FALSE(fill.isEmpty());
  EXPECT_EQ(fill.first(), "TDataTable#Fill#vrlopas_datatable_fill");
  EXPECT_FALSE(fill.join(u' ').contains(QLatin1String("TMatrix#")));  // the chain's first only
  EXPECT_EQ(ContextHelpEntries(QStringLiteral("if"), groups),
            QStringList{"control strucs#if#vrlopas_pascal_controlstrucs"});
  EXPECT_EQ(ContextHelpEntries(QStringLiteral("TMatrix"), groups).first(),
            "TMatrix#TMatrix#vrlopas_matrix_overview");
  EXPECT_TRUE(ContextHelpEntries(QStringLiteral("nosuchword"), groups).isEmpty());
  EXPECT_EQ(ContextHelpEntries(QStringLiteral("MaxInt"), groups),
            QStringList{"const#MaxInt#vrlopas_pascal_predef_constants"});
  // Two groups leading a word to one page give one entry; every entry names its topic.
  EXPECT_EQ(ContextHelpEntries(QStringLiteral("cout"), groups),
            QStringList{"cout#cout#vrlopas_cout"});
  // The counterpart of "cout": here the two groups lead to different pages, so both entries stay,
  // in the order of the groups.
  EXPECT_EQ(ContextHelpEntries(QStringLiteral("couts"), groups),
            QStringList({"cout#couts#vrlopas_cout", "Script functions#couts#vrlopas_couts"}));
  // The topic is what follows the last separator; underscores belong to it.
  EXPECT_EQ(EntryTopic(QStringLiteral("a#b#c_d")), "c_d");
}

TEST_F(ApiLists, EveryHelpEntryHasItsPage) {
  const TScriptDeclarationSet set = ScriptDeclarationSet();
  const auto groups = ScriptHelpGroups(set);
  // Built from the same groups that the loop below walks, so a topic without a page means that the
  // two functions disagree.
  const auto pages = ScriptHelpPages(set, groups, {});
  for (const THelpGroup &g : groups)
    for (const QString &w : g.Words)
      for (const QString &e : ContextHelpEntries(w, groups))
        ASSERT_TRUE(pages.count(EntryTopic(e))) << e.toStdString();
  // Both classes have a Fill, so the page of one must not take in the declaration of the other.
  const QString fill = pages.at(QStringLiteral("vrlopas_datatable_fill"));
  EXPECT_TRUE(fill.contains(QLatin1String("<h1>TDataTable.Fill</h1>")));
  EXPECT_TRUE(fill.contains(QLatin1String("procedure TDataTable.Fill (")));
  EXPECT_FALSE(fill.contains(QLatin1String("TMatrix")));
  EXPECT_TRUE(
      pages.at(QStringLiteral("vrlopas_anova1f")).contains(QLatin1String("function Anova1F (")));
}

}  // namespace

namespace {

// Where a typed dot may open the member list, over a small set of declarations and a script
// that declares its own names.
struct TDotCase {
  // Name becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits or underscores. Line ends with the dot in question.
  const char *Name, *Line;
  bool Opens;
};
// GoogleTest finds this by argument-dependent look-up and prints the case by its name instead of
// the bytes of the struct.
void PrintTo(const TDotCase &c, std::ostream *os) {
  *os << c.Name;
}

class DotAfter : public testing::TestWithParam<TDotCase> {
 protected:
  // Built on the first call and then shared by the cases, which cannot change it as it is const.
  static const TCompletionLists &Lists() {
    static const TCompletionLists lists = [] {
      TScriptDeclarationSet set;
      // These two lines are what makes TMatrix and TDataTable classes with members; TUnknown in
      // the script has no such line, so "t." stays closed.
      set.Members = {QStringLiteral("procedure TMatrix.Fill (x: double);"),
                     QStringLiteral("function TDataTable.Elem (c, r: integer): double;")};
      set.Items = {QStringLiteral("global_var DStore: TDataTable;"),
                   QStringLiteral("global_var NrRuns: integer;")};
      TCompletionLists l;
      l.BuildCompletionLists(set);
      return l;
    }();
    return lists;
  }
};

TEST_P(DotAfter, OpensOnlyAfterSomethingWithMembers) {
  const QString script = QStringLiteral(
      "program a;\r\nvar m, m2: TMatrix; i: integer; t: TUnknown;\r\n"
      "procedure P(d: TDataTable);\r\nbegin\r\n  i := 1;\r\nend;\r\nbegin\r\nend.\r\n");
  // The line ends with the typed dot, so its position is the size less one; for the line "." that
  // is 0, with nothing before it.
  const QString line = QLatin1String(GetParam().Line);
  EXPECT_EQ(MembersMayFollow(
                line, int(line.size()) - 1,
                [&](const QString &w) { return Lists().NamesSomethingWithMembers(w, script); }),
            GetParam().Opens);
}

// After a closing bracket or parenthesis the list may open without a name being looked up: a and f
// are declared neither in the script nor in the set, yet both rows expect true. A plain word needs
// a declared type with members, and case does not matter, as M2 and dstore show.
INSTANTIATE_TEST_SUITE_P(
    Completion, DotAfter,
    testing::Values(
        TDotCase{"DeclaredVariable", "  m.", true}, TDotCase{"SecondOfAGroup", "  x := M2.", true},
        TDotCase{"Parameter", "  d.", true}, TDotCase{"GlobalVariable", "  dstore.", true},
        TDotCase{"ClassName", "  m := TMatrix.", true},
        TDotCase{"ElementOfAnArray", "  a[1].", true}, TDotCase{"CallResult", "  f(x).", true},
        TDotCase{"EndOfTheProgram", "end.", false}, TDotCase{"IntegerVariable", "  i.", false},
        TDotCase{"AssignedNotDeclared", "  k.", false},
        TDotCase{"GlobalWithoutMembers", "  NrRuns.", false},
        TDotCase{"UnknownClass", "  t.", false}, TDotCase{"DecimalPoint", "  x := 1.", false},
        TDotCase{"AfterABlank", "  x := .", false}, TDotCase{"StartOfLine", ".", false}),
    [](const testing::TestParamInfo<TDotCase> &i) { return i.param.Name; });

}  // namespace
