// The help pages: finding a topic's page, the note in front of a page, and the manual itself:
// every topic the program names has a page, every link and picture of the pages resolves, the
// contents link every page, the build bundles them, and the viewer shows all of their text.
#include "shell/frmhelpviewer.h"
#include "shell/helppages.h"
#include "tests/common/filetesthelpers.h"
#include "tests/common/testpaths.h"
#include "tests/shell/shellfixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTextBrowser>

namespace {

class HelpPages : public ShellWorld {
 protected:
  QString Folder() const { return Home() + "help/"; }
};

struct TPathRow {
  std::string name;
  QString Topic;
  QString Expected;  // file name in the folder, empty: none
};

class HelpPagePaths : public HelpPages, public testing::WithParamInterface<TPathRow> {};

TEST_P(HelpPagePaths, FindTheMarkdownPageFirstAndNeverLeaveTheFolder) {
  WriteFileBytes(Folder() + "pca_ui.md", "# PCA\n");
  WriteFileBytes(Folder() + "pca_ui.html", "<p>old</p>");
  WriteFileBytes(Folder() + "vrlopas_couts.html", "<p>couts</p>");
  WriteFileBytes(Home() + "secret.md", "# Outside\n");
  WriteFileBytes(Folder() + "a.b.md", "# Dotted\n");
  const QString path = HelpPagePath(Folder(), GetParam().Topic);
  EXPECT_EQ(path, GetParam().Expected.isEmpty() ? QString() : Folder() + GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Topics, HelpPagePaths,
    testing::Values(TPathRow{"MarkdownBeforeHtml", "pca_ui", "pca_ui.md"},
                    TPathRow{"HtmlWithoutMarkdown", "vrlopas_couts", "vrlopas_couts.html"},
                    TPathRow{"Missing", "nosuchtopic", ""}, TPathRow{"Empty", "", ""},
                    TPathRow{"ParentFolder", "../secret", ""},
                    TPathRow{"SubFolder", "x/pca_ui", ""}, TPathRow{"Dotted", "a.b", ""}),
    RowName<TPathRow>);

TEST(HelpNote, StandsInFrontOfMarkdownAndAfterTheBodyTagOfHtml) {
  EXPECT_EQ(WithNoteInFront("# Title\n", true, "In English."), "*In English.*\n\n# Title\n");
  EXPECT_EQ(WithNoteInFront("<html><BODY class=\"x\"><p>Text</p></body></html>", false, "A & B"),
            "<html><BODY class=\"x\"><p><i>A &amp; B</i></p><p>Text</p></body></html>");
  EXPECT_EQ(WithNoteInFront("<p>Text</p>", false, "Note"), "<p><i>Note</i></p><p>Text</p>");
}

// ---- the manual

QString DocsDir() {
  return VareloSourceDir() + QStringLiteral("/docs");
}

QSet<QString> PageNames() {
  QSet<QString> names;
  for (const QFileInfo &f : QDir(DocsDir() + QStringLiteral("/help"))
                                .entryInfoList({QStringLiteral("*.md")}, QDir::Files))
    names.insert(f.completeBaseName());
  return names;
}

// The topics the program's sources name, each with the first place it is named: string literals
// on a line that speaks of help (a help button, a HelpTopic, a "helptopic=" parameter, a
// HelpContext), the topics of the variable and object dialogs and of the file browser, and the
// table of the window classes. Extensions given as fext="..." are no topics.
QMap<QString, QString> TopicsNamedInTheSources() {
  static const QRegularExpression literal(QStringLiteral("\"([a-z][a-z0-9_]*)\""));
  static const QRegularExpression helpLine(QStringLiteral("help"),
                                           QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression selDialog(
      QStringLiteral("PreparedSel(?:Var|Obj)\\(\"([a-z0-9_]+)\""));
  static const QRegularExpression browser(
      QStringLiteral("LoadFromBrowser\\([^,]+,\\s*\"[^\"]*\",\\s*\"([a-z0-9_]+)\""));
  static const QRegularExpression extension(QStringLiteral("fext=\\\\?\"[a-z0-9]*\\\\?\""));
  QMap<QString, QString> topics;
  const auto add = [&](const QString &topic, const QString &where) {
    if (topic != QLatin1String("helptopic") && !topics.contains(topic)) topics.insert(topic, where);
  };
  for (const char *folder :
       {"app", "charts", "controls", "dataedit", "datatable", "exploration", "foundation",
        "learning", "matrix", "platform", "regression", "scripting", "shell", "statistics"}) {
    QDirIterator it(VareloSourceDir() + u'/' + QLatin1String(folder),
                    {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      const bool table = path.endsWith(QLatin1String("/shell/windowhelptopics.cpp"));
      const QStringList lines = ReadUtf8(path).split(u'\n');
      for (int n = 0; n < lines.size(); ++n) {
        QString code = lines[n].section(QStringLiteral("//"), 0, 0);
        const QString where =
            path.mid(VareloSourceDir().size() + 1) + u':' + QString::number(n + 1);
        for (const QRegularExpression *re : {&selDialog, &browser})
          if (const auto m = re->match(code); m.hasMatch()) add(m.captured(1), where);
        if (!table && !helpLine.match(code).hasMatch()) continue;
        code.remove(extension);
        for (auto m = literal.globalMatch(code); m.hasNext();) add(m.next().captured(1), where);
      }
    }
  }
  return topics;
}

TEST(Manual, EveryTopicTheProgramNamesHasAPage) {
  const QMap<QString, QString> topics = TopicsNamedInTheSources();
  // The scan finds the topics: the help buttons, dialogs and windows name well over a hundred.
  ASSERT_GT(topics.size(), 100);
  const QSet<QString> pages = PageNames();
  for (auto it = topics.cbegin(); it != topics.cend(); ++it)
    if (it.key() != QLatin1String("contents"))  // the build makes it from docs/manual.md
      EXPECT_TRUE(pages.contains(it.key())) << "no page docs/help/" << it.key().toStdString()
                                            << ".md for " << it.value().toStdString();
}

// Links to other pages and pictures: the file exists (web and mail links are not followed);
// pictures are PNG files that load and stay small.
TEST(Manual, EveryLinkAndPictureOfThePagesResolves) {
  static const QRegularExpression link(QStringLiteral("(!?)\\[[^\\]]*\\]\\(([^)\\s]+)\\)"));
  QStringList files{DocsDir() + QStringLiteral("/manual.md")};
  for (const QString &name : PageNames())
    files << DocsDir() + QStringLiteral("/help/") + name + QStringLiteral(".md");
  int links = 0;
  for (const QString &file : files) {
    const QString text = ReadUtf8(file);
    ASSERT_TRUE(text.startsWith(QLatin1String("# "))) << file.toStdString() << " has no title";
    for (auto it = link.globalMatch(text); it.hasNext();) {
      const auto m = it.next();
      const QString target = m.captured(2).section(u'#', 0, 0);
      if (target.contains(QLatin1String("://")) || target.startsWith(QLatin1String("mailto:")) ||
          target.isEmpty())
        continue;
      ++links;
      const QString path = QFileInfo(file).absolutePath() + u'/' + target;
      EXPECT_TRUE(QFileInfo(path).isFile())
          << file.toStdString() << ": " << target.toStdString() << " does not exist";
      if (m.captured(1).isEmpty()) continue;
      EXPECT_TRUE(target.endsWith(QLatin1String(".png"))) << target.toStdString();
      EXPECT_FALSE(QImage(path).isNull()) << target.toStdString();
      EXPECT_LT(QFileInfo(path).size(), 150 * 1024) << target.toStdString();
    }
  }
  EXPECT_GT(links, 300);
}

TEST(Manual, TheContentsLinkEveryPage) {
  static const QRegularExpression link(QStringLiteral("\\]\\(help/([a-z0-9_]+)\\.md\\)"));
  QSet<QString> linked;
  for (auto it = link.globalMatch(ReadUtf8(DocsDir() + QStringLiteral("/manual.md")));
       it.hasNext();)
    linked.insert(it.next().captured(1));
  for (const QString &page : PageNames())
    EXPECT_TRUE(linked.contains(page)) << page.toStdString() << " is missing in docs/manual.md";
}

// The program needs nothing outside its build: the pages and the contents lie in its home.
TEST(Manual, TheBuildBundlesThePagesAndTheContents) {
  const QString help = VareloTestOutput() + QStringLiteral("/../resources/help/");
  for (const QString &page : PageNames())
    EXPECT_FALSE(HelpPagePath(help, page).isEmpty()) << page.toStdString();
  const QString contents = ReadUtf8(help + QStringLiteral("contents.md"));
  EXPECT_TRUE(contents.contains(QLatin1String("](pca_ui.md)")));
  EXPECT_FALSE(contents.contains(QLatin1String("](help/")));
}

// ---- what a reader sees of a page

// The text the author meant the reader to see: headings, list and quote marks, table rules, link
// targets, code marks and escapes gone, emphasis marks gone where they stand around words (a
// double mark may hold any text). A star, underscore or angle bracket anywhere else is text.
QString MeantInline(const QString &Text, bool Table) {
  static const QRegularExpression code(QStringLiteral("(`+)(.+?)\\1"));
  static const QRegularExpression picture(QStringLiteral("!\\[[^\\]]*\\]\\([^)]*\\)"));
  static const QRegularExpression link(QStringLiteral("\\[([^\\]]*)\\]\\([^)]*\\)"));
  static const QRegularExpression autolink(QStringLiteral("<((?:https?|mailto):[^>\\s]+)>"));
  static const QRegularExpression strong(QStringLiteral(
      "(?<=^|\\s|\\p{P})(\\*\\*|__)(?=\\S)|(?<=\\S)(\\*\\*|__)(?=$|\\s|\\p{P})"));
  static const QRegularExpression emphasis(
      QStringLiteral("(?<=^|\\s|\\p{P})[*_](?=[\\p{L}\\p{N}(\\[])|"
                     "(?<=[\\p{L}\\p{N}.)\\]!?%])[*_](?=$|\\s|[.,;:!?)\"'\\]-])"));
  static const QRegularExpression inWord(QStringLiteral("\\*([\\p{L}\\p{N}]+)\\*"));
  static const QRegularExpression escape(QStringLiteral("\\\\([!-/:-@\\[-`{-~])"));
  QString meant;
  // Escaped marks are text: they stand aside, as characters of the private use area, meanwhile.
  const auto plain = [&](QString Piece) {
    for (auto it = escape.globalMatch(Piece); it.hasNext();) {
      const auto m = it.next();
      Piece.replace(m.captured(0), QChar(0xE000 + m.captured(1)[0].unicode()));
    }
    Piece.remove(picture).replace(link, QStringLiteral("\\1")).replace(autolink, QStringLiteral("\\1"));
    Piece.replace(inWord, QStringLiteral("\\1")).remove(strong).remove(emphasis);
    if (Table) Piece.remove(u'|');
    for (QChar &c : Piece)
      if (c.unicode() >= 0xE000 && c.unicode() < 0xE080) c = QChar(c.unicode() - 0xE000);
    meant += Piece;
  };
  qsizetype at = 0;
  for (auto it = code.globalMatch(Text); it.hasNext();) {
    const auto m = it.next();
    plain(Text.mid(at, m.capturedStart() - at));
    meant += m.captured(2);
    at = m.capturedEnd();
  }
  plain(Text.mid(at));
  return meant;
}

QString WithoutBlanks(QString Text) {
  Text.remove(QChar(QChar::ObjectReplacementCharacter));
  Text.remove(QRegularExpression(QStringLiteral("\\s+")));
  return Text;
}

// Paragraphs are joined into one line, since their marks may span lines; a table row stands
// alone, a fenced block is shown as it is.
QString MeantText(const QString &Page) {
  static const QRegularExpression block(QStringLiteral("^\\s*(#+\\s|>\\s?|[-*+]\\s|\\d+\\.\\s)*"));
  static const QRegularExpression rule(QStringLiteral("^\\s*\\|[\\s|:-]*$"));
  QString meant, paragraph;
  bool fenced = false;
  const auto endParagraph = [&] {
    meant += MeantInline(paragraph, false);
    paragraph.clear();
  };
  for (QString line : Page.split(u'\n')) {
    if (line.trimmed().startsWith(QLatin1String("```"))) {
      endParagraph();
      fenced = !fenced;
    } else if (fenced) {
      meant += line;
    } else if (line.trimmed().startsWith(u'|')) {
      endParagraph();
      if (!rule.match(line).hasMatch()) meant += MeantInline(line, true);
    } else if (line.trimmed().isEmpty()) {
      endParagraph();
    } else {
      paragraph += line.remove(block) + u' ';
    }
  }
  endParagraph();
  return WithoutBlanks(meant);
}

TEST(MeantText, DropsTheMarksAndKeepsStarsAndBracketsThatAreText) {
  EXPECT_EQ(MeantText("# Title\n\n- **Bold** and *k*, `a*b` [link](x.md)\n| a \\| b | c |\n"
                      "|---|---|\n1. \"*\" for all, <name> ![p](p.png) <https://x.org>, *a\n"
                      "line* **<**/**>**, `two\nlines`, snake_case, y_(i+1), A\\*B, C*n*\n```\n*code*\n```\n"),
            "TitleBoldandk,a*blinka|bc\"*\"forall,<name>https://x.org,aline</>,twolines,"
            "snake_case,y_(i+1),A*B,Cn*code*");
}

class HelpPagesShown : public ShellWorld {};

TEST_F(HelpPagesShown, TheViewerLosesNoTextOfAPage) {
  const QString folder = DocsDir() + QStringLiteral("/help/");
  TFrmHelpViewer viewer;
  for (const QString &name : PageNames()) {
    viewer.ShowTopic(folder, QStringLiteral("webbook/") + name);
    const QString shown = WithoutBlanks(viewer.Browser()->toPlainText());
    const QString meant = MeantText(ReadUtf8(folder + name + QStringLiteral(".md")));
    qsizetype at = 0;
    while (at < shown.size() && at < meant.size() && shown[at] == meant[at]) ++at;
    EXPECT_EQ(shown.size(), at) << name.toStdString() << ".md shows\n  "
                                << shown.mid(std::max<qsizetype>(at - 40, 0), 80).toStdString()
                                << "\nwhere the page says\n  "
                                << meant.mid(std::max<qsizetype>(at - 40, 0), 80).toStdString();
    EXPECT_EQ(meant.size(), at) << name.toStdString() << ".md shows no more after\n  "
                                << shown.right(40).toStdString() << "\nwhere the page says\n  "
                                << meant.mid(std::max<qsizetype>(at - 40, 0), 80).toStdString();
  }
}

}  // namespace
