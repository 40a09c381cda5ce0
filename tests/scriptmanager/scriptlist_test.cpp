// The script list and the script search on a temporary script directory: package folders listed
// but not searched, the tag columns, the publication state, case-insensitive hits.
#include "scripting/manager/scriptlist.h"
#include "scripting/manager/scriptsearch.h"

#include "tests/scriptmanager/manager_helpers.h"

#include <QFileInfo>

namespace {

// Checks TScriptList and SearchScripts on a small tree of scripts, which the fixture writes anew
// into a temporary folder for each test that uses it. Refresh takes a folder and a language and
// fills the rows; SearchScripts takes a folder, a language and a word and returns the hits with a
// header text. The contents of the tree fix the expected numbers: a line moved in a script changes
// the positions that the search test expects, and an added script changes the row counts.
class ScriptTree : public testing::Test {
 protected:
  ScriptTree() {
    WriteText(Scripts + "/calib.iscr",
              "{\r\n#author Jane Doe\r\n#caption Calibrates\r\n#version 1.2\r\n"
              "#datetime 2023-09-09 14:05\r\n#accessrights public:team\r\n}\r\n"
              "program Calibrate;\r\nbegin\r\n  DStore(1); dstore(2);\r\nend.\r\n");
    WriteText(Scripts + "/open.iscr", "{\r\n#accessrights open\r\n}\r\nbegin\r\nend.\r\n");
    // Lies in a package folder: the list shows it, but the search must pass over its dstore.
    WriteText(Scripts + "/pkg/inner.iscr", "{\r\n#author Pat\r\n}\r\nbegin dstore(3); end.\r\n");
    WriteText(Scripts + "/tool.py",
              "#\r\n##author Py Author\r\n#\r\nx = vr.dstore[0, 0]\r\n"
              "y = VR.DSTORE[1, 1]\r\n");
    WriteText(Scripts + "/notes.txt", "dstore");
  }
  QTemporaryDir Dir;
  // Built from Dir, so it must stay declared after it; both are ready before the constructor body
  // writes the files.
  QString Scripts = Dir.filePath("scripts");
};

TEST_F(ScriptTree, ListHoldsTheScriptsOfOneLanguageWithTheirTags) {
  TScriptList list;
  list.Refresh(Scripts, plPascal);
  ASSERT_EQ(list.Rows().size(), 3u);
  QStringList names;
  for (const TScriptListRow &r : list.Rows()) names << r.Columns[0];
  names.sort();
  EXPECT_EQ(names, QStringList({"calib.iscr", "inner.iscr", "open.iscr"}));
  for (const TScriptListRow &r : list.Rows()) {
    EXPECT_TRUE(QFileInfo(r.FileName).isAbsolute());
    EXPECT_EQ(QFileInfo(r.FileName).fileName(), r.Columns[0]);
    if (r.Columns[0] == "calib.iscr") {
      // Calibrate is taken from the program line, the texts after the file name otherwise from the
      // tags.
      const std::array<QString, 7> expected = {"calib.iscr", "2023-09-09 14:05", "1.2",
                                               "Jane Doe",   "Calibrate",        "Calibrates",
                                               "public:team"};
      EXPECT_EQ(r.Columns, expected);
    }
    if (r.Columns[0] == "open.iscr") {
      EXPECT_EQ(r.Columns[6], "private");
      // No date tag: the file's age.
      EXPECT_EQ(r.Columns[1], QFileInfo(r.FileName).lastModified().toString("yyyy-MM-dd HH-mm-ss"));
    }
  }
  list.Refresh(Scripts, plPython);
  ASSERT_EQ(list.Rows().size(), 1u);
  EXPECT_EQ(list.Rows()[0].Columns[3], "Py Author");
  // The list still holds the Python row here, so the empty result shows that a missing folder
  // clears old rows too.
  list.Refresh(Dir.filePath("missing"), plPascal);
  EXPECT_TRUE(list.Rows().empty());
}

TEST(PublicationState, KnownStatesWithCaseElsePrivate) {
  const std::pair<const char *, const char *> cases[] = {{"public:team", "public:team"},
                                                         {"group", "group"},
                                                         {"personal:x:y", "personal:x:y"},
                                                         {"open", "private"},
                                                         {"Public", "private"},
                                                         {"", "private"}};
  for (const auto &[in, out] : cases) EXPECT_EQ(PublicationState(in), out) << in;
}

TEST(ScriptListCells, TextsAreCutTo255Characters) {
  QTemporaryDir dir;
  WriteText(dir.filePath("long.iscr"), "{\r\n#caption " + QByteArray(300, 'c') + "\r\n}\r\n");
  TScriptList list;
  list.Refresh(dir.path(), plPascal);
  ASSERT_EQ(list.Rows().size(), 1u);
  EXPECT_EQ(list.Rows()[0].Columns[5], QString(255, 'c'));
}

TEST_F(ScriptTree, SearchIgnoresCaseTakesTheFirstOccurrenceAndSkipsPackages) {
  const TScriptSearchResult py = SearchScripts(Scripts, smPython, "DSTORE");
  ASSERT_EQ(py.Hits.size(), 2u);
  EXPECT_EQ(py.Hits[0].Script, "tool");
  EXPECT_EQ(py.Hits[0].Position, "8|4");
  EXPECT_EQ(py.Hits[0].Line, "x = vr.dstore[0, 0]");
  EXPECT_EQ(py.Hits[1].Position, "8|5");
  EXPECT_EQ(py.Header(), "2 entries in 1 scripts");
  const TScriptSearchResult pas = SearchScripts(Scripts, smPascal, "dstore");
  ASSERT_EQ(pas.Hits.size(), 1u) << "one row per line, none from the package folder";
  EXPECT_EQ(pas.Hits[0].FileName, QFileInfo(Scripts + "/calib.iscr").absoluteFilePath());
  EXPECT_EQ(pas.Hits[0].Position, "3|10");
  // The two leading spaces are cut from the text, yet column 3 still counts them.
  EXPECT_EQ(pas.Hits[0].Line, "DStore(1); dstore(2);");
  const TScriptSearchResult none = SearchScripts(Scripts, smPascal, "nowhere");
  EXPECT_TRUE(none.Hits.empty());
  // Two scripts of this language lie outside the package, so the header counts scripts with hits,
  // not scripts searched.
  EXPECT_EQ(none.Header(), "0 entries in 0 scripts");
  EXPECT_TRUE(none.Error.isEmpty());
}

TEST_F(ScriptTree, MoreHitsThanFilesAreAllListed) {
  QByteArray text;
  for (int i = 0; i < 250; ++i) text += "  hit " + QByteArray::number(i) + "\r\n";
  WriteText(Scripts + "/many.iscr", text);
  const TScriptSearchResult r = SearchScripts(Scripts, smPascal, "HIT");
  ASSERT_EQ(r.Hits.size(), 250u);
  EXPECT_EQ(r.Hits[249].Line, "hit 249");
  EXPECT_EQ(r.Hits[249].Position, "3|250");
  EXPECT_EQ(r.Scripts, 1);
}

}  // namespace
