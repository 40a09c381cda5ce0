// The script language has one name, VrloPascal: no shipped file, text or help topic and no
// text of the program a user can see carries the stray name "Ozma" or its prefix "oz_".
#include "scripting/bindings/classtables.h"
#include "scripting/chartbook/chartbindings.h"
#include "scripting/editor/completionpopup.h"
#include "scripting/editor/contexthelp.h"
#include "scripting/editor/frmscriptedit.h"
#include "scripting/editor/scriptdeclarations.h"
#include "scripting/host/programscripts.h"
#include "shell/helptopics.h"
#include "tests/common/testpaths.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Searches for one unwanted word along two paths. The first walks the source tree and checks each
// listed file's relative path, then the bytes of those that count as text. The second runs on the
// live editor: the fixture registers the script bindings once, then the tests look through the
// help groups, the pages built from them and the completion popup. Free text is checked for the
// word alone, topic names also for the prefix.
bool SaysOzma(const QString &Text) {
  return Text.contains(QLatin1String("ozma"), Qt::CaseInsensitive);
}

// The prefix counts only at the start of a topic, in either case: "OZ_intro" is stray, "froz_en"
// is not.
bool StrayTopic(const QString &Topic) {
  return SaysOzma(Topic) || Topic.startsWith(QLatin1String("oz_"), Qt::CaseInsensitive);
}

// Files a user receives or whose texts and topic names reach the screen: the resources and the
// program's own sources (not the tests, not the builds).
QStringList ShippedFiles() {
  const QString root = VareloSourceDir();
  QStringList files;
  QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    // The relative path keeps the folders above the source tree out of both the filter below and
    // the name check.
    const QString rel = QDir(root).relativeFilePath(path);
    const QString top = rel.section(u'/', 0, 0);
    // Only the first path part decides: "build-x/a.h" is skipped, "scripting/build/a.h" stays. The
    // tests must be left out because this one spells the word itself.
    if (top.startsWith(QLatin1String("build")) || top.startsWith(u'.') || top == u"tests") continue;
    files << rel;
  }
  return files;
}

// suffix() takes what follows the last dot, so "a.b.CPP" counts as "cpp". A file that is no text
// here still has its name checked.
bool IsText(const QString &Name) {
  static const QStringList text = {"cpp", "h",   "itl",  "html", "htm", "txt",  "md",
                                   "in",  "isc", "iscr", "py",   "sh",  "cmake"};
  return text.contains(QFileInfo(Name).suffix().toLower()) ||
         QFileInfo(Name).fileName() == u"CMakeLists.txt";
}

TEST(TheScriptLanguageName, NoShippedFileNameOrTextSaysOzma) {
  const QStringList files = ShippedFiles();
  // Two known files prove that the walk found the right tree; with an empty list the loop below
  // would pass without checking a thing.
  ASSERT_TRUE(files.contains(QStringLiteral("docs/help/vrlopas_script_editor.md")));
  ASSERT_TRUE(files.contains(QStringLiteral("resources/lang/varelo-eng.itl")));
  for (const QString &rel : files) {
    EXPECT_FALSE(SaysOzma(rel)) << rel.toStdString();
    if (!IsText(rel)) continue;
    QFile f(VareloSourceDir() + u'/' + rel);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << rel.toStdString();
    // The raw bytes are searched without decoding, which is enough for an ASCII word in
    // ASCII-compatible encodings.
    EXPECT_FALSE(f.readAll().toLower().contains("ozma")) << rel.toStdString();
  }
}

class ScriptEditorNames : public testing::Test {
 protected:
  // Runs once before the first test of the suite, so both tests share the registered declarations.
  static void SetUpTestSuite() {
    RegisterScriptingServices();
    AddScriptBindingsApi();
    RegisterScriptingWindows();
  }
  // The hook may hold a lambda that refers to a local of the test. Clearing it here also covers a
  // test that an ASSERT left early.
  void TearDown() override { OnShowHelpTopic = nullptr; }
};

TEST_F(ScriptEditorNames, ContextHelpTopicsAndTheirPagesSayVrloPascal) {
  const TScriptDeclarationSet set = ScriptDeclarationSet();
  const auto groups = ScriptHelpGroups(set);
  for (const THelpGroup &g : groups) {
    EXPECT_FALSE(StrayTopic(g.Topic)) << g.Topic.toStdString();
    EXPECT_FALSE(StrayTopic(g.OverviewTopic)) << g.OverviewTopic.toStdString();
  }
  for (const auto &[topic, page] : ScriptHelpPages(set, groups, {})) {
    EXPECT_FALSE(StrayTopic(topic)) << topic.toStdString();
    EXPECT_FALSE(SaysOzma(page)) << topic.toStdString();
  }
  // a word that two groups name under one topic is offered once
  for (const THelpGroup &g : groups)
    for (const QString &w : g.Words) {
      QStringList entries = ContextHelpEntries(w, groups);
      // removeDuplicates returns the number of entries it dropped, so 0 means none was repeated.
      EXPECT_EQ(entries.removeDuplicates(), 0) << entries.join(u' ').toStdString();
    }
}

TEST_F(ScriptEditorNames, CompletionTitleAndHelpTopicSayVrloPascal) {
  TFrmScriptEdit form;
  QStringList titles;
  for (const QLabel *l : form.CompletionPopup()->findChildren<QLabel *>()) titles << l->text();
  EXPECT_TRUE(titles.contains(QStringLiteral("Matched VrloPascal Declarations")))
      << titles.join(u'|').toStdString();
  QString shown;
  OnShowHelpTopic = [&shown](const QString &, const QString &Topic) { shown = Topic; };
  auto *help = form.findChild<QToolButton *>(QStringLiteral("SBHelp"));
  // Stops the test here when the button is missing, before the click would use a null pointer.
  ASSERT_NE(help, nullptr);
  help->click();
  EXPECT_EQ(shown, "webbook/vrlopas_script_editor");
  // The last part of the topic is the base name of the page's source file, so renaming one needs
  // the other.
  EXPECT_TRUE(QFile::exists(VareloSourceDir() + "/docs/help/vrlopas_script_editor.md"));
}

}  // namespace
