// The help page of every script function, as the build writes them: what the function does, each
// of its parameters, its result and a line of example; and no text for a function that is gone.
#include "scripting/bindings/classtables.h"
#include "scripting/chartbook/chartbindings.h"
#include "scripting/editor/contexthelp.h"
#include "scripting/editor/scriptdeclarations.h"
#include "scripting/host/programscripts.h"
#include "scripting/python/pythonapi.h"
#include "scripting/windowbindings/windowbindings.h"
#include "tests/common/rowname.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class ScriptFunctionPages : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterScriptingServices();
    AddScriptBindingsApi();
    RegisterScriptingWindows();
    RegisterWindowBindings();
    RegisterPythonScripting();
  }
  static TRoutineTexts Texts() {
    QFile f(VareloSourceDir() + QStringLiteral("/scripting/editor/routinehelp.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return ParseRoutineTexts(QString::fromUtf8(f.readAll()));
  }
  static QStringList Functions(const TScriptDeclarationSet &Set) {
    return Set.LibraryHeads + Set.HostHeads;
  }
};

TEST_F(ScriptFunctionPages, EachSaysWhatItDoesWithItsParametersResultAndExample) {
  const TScriptDeclarationSet set = ScriptDeclarationSet();
  const TRoutineTexts texts = Texts();
  const auto pages = ScriptHelpPages(set, ScriptHelpGroups(set), texts);
  ASSERT_GE(Functions(set).size(), 331);
  for (const QString &decl : Functions(set)) {
    const TRoutineSignature sig = ParseSignature(decl);
    const QString name = sig.Name.toLower();
    const auto text = texts.find(name);
    ASSERT_NE(text, texts.end()) << "no text for " << sig.Name.toStdString();
    EXPECT_GT(text->second.What.size(), 20) << sig.Name.toStdString();
    EXPECT_TRUE(text->second.Example.contains(sig.Name, Qt::CaseInsensitive) ||
                text->second.What.contains(QLatin1String("Discarded")))
        << sig.Name.toStdString() << ": " << text->second.Example.toStdString();
    const auto page = pages.find(QStringLiteral("vrlopas_") + name);
    ASSERT_NE(page, pages.end()) << sig.Name.toStdString();
    const QString &html = page->second;
    EXPECT_TRUE(html.contains(text->second.What.left(20).toHtmlEscaped()))
        << sig.Name.toStdString();
    for (const TRoutineParam &p : sig.Params)
      EXPECT_TRUE(html.contains(QStringLiteral("<li><code>%1</code>: ").arg(p.Name)))
          << sig.Name.toStdString() << " lacks its parameter " << p.Name.toStdString();
    EXPECT_TRUE(html.contains(QLatin1String("Result</h"))) << sig.Name.toStdString();
    EXPECT_TRUE(
        html.contains(QStringLiteral("<pre>%1</pre>").arg(text->second.Example.toHtmlEscaped())))
        << sig.Name.toStdString();
  }
}

TEST_F(ScriptFunctionPages, EveryTextBelongsToAFunctionOrMember) {
  const TScriptDeclarationSet set = ScriptDeclarationSet();
  QSet<QString> names;
  for (const QString &decl : Functions(set)) names << ParseSignature(decl).Name.toLower();
  const auto pages = ScriptHelpPages(set, ScriptHelpGroups(set), Texts());
  for (const auto &[name, text] : Texts()) {
    if (!name.contains(u'.')) {
      EXPECT_TRUE(names.contains(name) || !text.Declaration.isEmpty())
          << "a text for no function: " << name.toStdString();
      continue;
    }
    // a member's text stands on its page, with the member's parameters
    // (a structured binding is named outside the lambda: clang's C++20 captures none)
    const QString start = text.What.left(40).toHtmlEscaped();
    const auto page = std::find_if(pages.begin(), pages.end(),
                                   [&](const auto &p) { return p.second.contains(start); });
    EXPECT_NE(page, pages.end()) << "a text for no member: " << name.toStdString();
  }
}

// A member's page says what each of its results means; every page wraps its declarations
// instead of cutting them at the window's edge.
TEST_F(ScriptFunctionPages, MemberPagesNameTheirResultCodesAndWrap) {
  const TScriptDeclarationSet set = ScriptDeclarationSet();
  const auto pages = ScriptHelpPages(set, ScriptHelpGroups(set), Texts());
  const QString &csv = pages.at(QStringLiteral("vrlopas_datatable_importcsvfile"));
  for (const char *shown :
       {"function TDataTable.ImportCSVFile (FName: string; Delimiter: TCSVDelimiters;",
        "-2 some fields were empty or held a missing-value mark such as NA",
        "<li><code>LastImportLine</code>: ", "Result</h2>",
        "DStore.ImportCSVFile('c:\\data\\airquality.csv'"})
    EXPECT_TRUE(csv.contains(QString::fromLatin1(shown))) << shown << "\n" << csv.toStdString();
  for (const auto &[topic, html] : pages)
    EXPECT_TRUE(html.contains(QLatin1String("pre { white-space: pre-wrap; }"))) << topic.toStdString();
}

// A member whose result reports how a file, a load or a calculation went says on its page what
// each result means. The members come from the declarations: a function with an integer result
// that takes a file (a file name or a stream) or whose name says it loads, saves, imports,
// exports, sends, fetches or calculates. Left out: counts and positions (Count..., Find...,
// FileSize), whose result is a number, not a code.
TEST_F(ScriptFunctionPages, EveryMemberReturningACodeSaysWhatItsCodesMean) {
  const TScriptDeclarationSet set = ScriptDeclarationSet();
  const TRoutineTexts texts = Texts();
  const auto pages = ScriptHelpPages(set, ScriptHelpGroups(set), texts);
  static const QRegularExpression decl(
      QStringLiteral(R"(^function (\w+)\.(\w+)\s*(?:\(([^)]*)\))?\s*:\s*(?:integer|longint)\b)"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression fileParam(
      QStringLiteral(R"(\b(?:FName|FileName|SrcFile|DstFile)\b|:\s*(?:TFileStream|TMixedFStream)\b)"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression byName(
      QStringLiteral("^(?:Load|Save|Import|Export|Append|Push|Pop|Upload|Download|Calc)"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression notACode(QStringLiteral("^(?:Count|Find|FileSize$)"),
                                           QRegularExpression::CaseInsensitiveOption);
  QSet<QString> members;
  for (const QString &d : set.Members) {
    const QRegularExpressionMatch m = decl.match(d);
    if (!m.hasMatch() || notACode.match(m.captured(2)).hasMatch()) continue;
    if (!fileParam.match(m.captured(3)).hasMatch() && !byName.match(m.captured(2)).hasMatch())
      continue;
    const QString key = (m.captured(1) + u'.' + m.captured(2)).toLower();
    members << key;
    const auto text = texts.find(key);
    if (text == texts.end()) {
      ADD_FAILURE() << "no text for " << d.toStdString();
      continue;
    }
    EXPECT_TRUE(text->second.What.contains(QLatin1String("Returns")))
        << key.toStdString() << " does not say what it returns";
    const QString start = text->second.What.left(40).toHtmlEscaped();
    EXPECT_TRUE(std::any_of(pages.begin(), pages.end(),
                            [&](const auto &p) { return p.second.contains(start); }))
        << key.toStdString() << ": its text is on no page";
  }
  // the rule reaches the members of the window classes and of the report list, not only the data
  for (const char *key : {"tmat4d.savebinary", "trndforest.loadfromdisk", "tfrmpls.savecvdlog",
                          "treportlistview.exportcsv", "tmatrix.calcdistmat"})
    EXPECT_TRUE(members.contains(QLatin1String(key))) << key;
}

// The output routines and the arithmetic routines of the language share a page each: every
// routine is described on it in full.
struct TSharedPageCase {
  std::string name;
  const char *Topic;
  int Routines;
  std::vector<const char *> Shown;
};
void PrintTo(const TSharedPageCase &c, std::ostream *os) {
  *os << c.name;
}

class SharedScriptPage : public ScriptFunctionPages,
                         public testing::WithParamInterface<TSharedPageCase> {};

TEST_P(SharedScriptPage, DescribesEachOfItsRoutines) {
  const TScriptDeclarationSet set = ScriptDeclarationSet();
  const auto pages = ScriptHelpPages(set, ScriptHelpGroups(set), Texts());
  const QString &page = pages.at(QLatin1String(GetParam().Topic));
  for (const char *shown : GetParam().Shown)
    EXPECT_TRUE(page.contains(QString::fromLatin1(shown).toHtmlEscaped())) << shown;
  EXPECT_EQ(page.count(QLatin1String("<h3>Example</h3>")), GetParam().Routines);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, SharedScriptPage,
    testing::Values(
        TSharedPageCase{
            "Output",
            "vrlopas_cout",
            5,
            {"procedure couts (s: string);", "couts('calculation done');",
             "procedure cout (const s: string; const val: variant);", "cout('mean = ', m);",
             "procedure coutMat (", "coutMat('weights:', W);", "procedure coutVec (",
             "coutVec('loadings:', v);", "procedure coutDTab (", "coutDTab('data:', DStore);"}},
        TSharedPageCase{"Arithmetic",
                        "vrlopas_pascal_math",
                        20,
                        {"function Power (base, expo: Extended): Extended;", "y := Power(2, 10);",
                         "function Sqrt (e: Extended): Extended;", "y := Sqrt(2);",
                         "procedure Inc (var x: Longint);", "Inc(Count);",
                         "function Squash (x: double;", "y := Squash(x, 0.0, 1.0, 1.0);"}}),
    RowName<TSharedPageCase>);

}  // namespace
