// The help viewer: its keys, links, Contents/Back/Forward, the search over the pages, a missing
// page, and the line above the English pages in the other languages.
#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "foundation/shellopen.h"
#include "shell/commdata.h"
#include "shell/frmhelpviewer.h"
#include "tests/common/testpaths.h"
#include "tests/shell/shellfixture.h"

#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>

namespace {

// Runs the real viewer on a small help folder written for each test: three Markdown pages and one
// HTML page, with a link to gone.md that has no file. The tests move through it by emitting
// anchorClicked, clicking the buttons found by object name, or searching, and then compare the
// plain text shown. Two global hooks stand in for the web browser and the message box and record
// what they get in Asked and Shown. SetUp loads the English texts before it opens the contents
// page; TearDown puts the globals back.
class HelpViewer : public ShellWorld {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    LoadEnglishTexts();
    WriteFileBytes(Folder() + "contents.md",
                   "# Contents\n\nWelcome page\n\n- [PCA](pca_ui.md)\n"
                   "- [Tutorial](https://example.org/tutorial)\n- [Gone](gone.md)\n");
    WriteFileBytes(Folder() + "pca_ui.md",
                   "# Principal component analysis\n\nThe PCA window shows the **loadings** of "
                   "the [wine](contents.md) data.\n");
    WriteFileBytes(Folder() + "scaling.md",
                   "# Scaling the loadings\n\nScaling changes the loadings of a PCA.\n");
    WriteFileBytes(Folder() + "vrlopas_couts.html",
                   "<html><body><p>procedure couts</p></body></html>");
    // Reports a failure with a fixed reason, so no browser starts and the error message has a
    // known ending.
    UrlOpener = [this](const QUrl &Url, QString &Reason) {
      Asked << Url.toString();
      Reason = QStringLiteral("no web browser found");
      return false;
    };
    // The text is noted first, then the form is ended at once; otherwise the test would wait for
    // somebody to press OK.
    OnMsgDialogShown = [this](TMessageForm &Form) {
      Shown << Form.MessageText();
      Form.done(mrOk);
    };
    // This first page is the bottom of the history in each test, which is why Back starts out
    // disabled.
    Viewer.ShowTopic(Folder(), "webbook/contents");
  }
  void TearDown() override {
    // Both hooks capture this fixture, so they have to go before it is destroyed. The language
    // index is global too and would carry over into the next test.
    UrlOpener = DesktopOpenUrl;
    OnMsgDialogShown = nullptr;
    LanguageIndex = 1;
    ShellWorld::TearDown();
  }
  QString Folder() const { return Home() + "help/"; }
  QString Text() const { return Viewer.Browser()->toPlainText(); }
  QToolButton *Button(const char *Name) {
    return Viewer.findChild<QToolButton *>(QLatin1String(Name));
  }
  TFrmHelpViewer Viewer;
  QStringList Asked, Shown;
};

struct TCloseKey {
  const char *name;
  Qt::Key Key;
  Qt::KeyboardModifiers Modifiers;
};

// HelpViewer is a plain fixture, so the parameter comes in through WithParamInterface rather than
// TestWithParam.
class HelpViewerCloseKey : public HelpViewer, public testing::WithParamInterface<TCloseKey> {};

TEST_P(HelpViewerCloseKey, ClosesTheViewer) {
  // Keys handled as window shortcuts reach only an active window, so the test stops here if the
  // viewer does not become one.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Viewer));
  QTest::keyClick(Viewer.Browser(), GetParam().Key, GetParam().Modifiers);
  EXPECT_FALSE(Viewer.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Keys, HelpViewerCloseKey,
                         testing::Values(TCloseKey{"Escape", Qt::Key_Escape, Qt::NoModifier},
                                         TCloseKey{"CtrlW", Qt::Key_W, Qt::ControlModifier}),
                         RowName<TCloseKey>);

TEST_F(HelpViewer, MarkdownPagesAreRenderedAndLinksOpenInTheViewer) {
  EXPECT_TRUE(Text().contains("Welcome page"));
  // The heading mark must be gone: the raw file contains it, the rendered page does not.
  EXPECT_FALSE(Text().contains("# Contents"));
  emit Viewer.Browser()->anchorClicked(QUrl("pca_ui.md"));
  EXPECT_TRUE(Text().contains("The PCA window shows the loadings"));
  EXPECT_TRUE(Asked.isEmpty());
}

TEST_F(HelpViewer, BackForwardAndContentsMoveBetweenPages) {
  EXPECT_FALSE(Button("SButBack")->isEnabled());
  emit Viewer.Browser()->anchorClicked(QUrl("pca_ui.md"));
  ASSERT_TRUE(Button("SButBack")->isEnabled());
  Button("SButBack")->click();
  EXPECT_TRUE(Text().contains("Welcome page"));
  ASSERT_TRUE(Button("SButForward")->isEnabled());
  Button("SButForward")->click();
  EXPECT_TRUE(Text().contains("The PCA window"));
  Button("SButContents")->click();
  EXPECT_TRUE(Text().contains("Welcome page"));
}

TEST_F(HelpViewer, AWebLinkThatCannotOpenNamesTheAddressAndTheReason) {
  emit Viewer.Browser()->anchorClicked(QUrl("https://example.org/tutorial"));
  EXPECT_EQ(Asked, QStringList{"https://example.org/tutorial"});
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_EQ(Shown[0],
            "The address \"https://example.org/tutorial\" could not be opened: no web browser "
            "found");
  EXPECT_TRUE(Text().contains("Welcome page"));
}

TEST_F(HelpViewer, AMissingPageIsNamed) {
  emit Viewer.Browser()->anchorClicked(QUrl("gone.md"));
  // The message names the bare page: the link loses its .md, and the topic below loses its
  // webbook/ prefix.
  EXPECT_EQ(Text(), "The help page \"gone\" is not available yet.");
  Viewer.ShowTopic(Folder(), "webbook/nosuchtopic");
  EXPECT_EQ(Text(), "The help page \"nosuchtopic\" is not available yet.");
}

TEST_F(HelpViewer, TheGeneratedHtmlPagesOfTheScriptApiAreShownToo) {
  // The folder has only an .html file of this name, so the viewer must not insist on a Markdown
  // page.
  Viewer.ShowTopic(Folder(), "webbook/vrlopas_couts");
  EXPECT_EQ(Text(), "procedure couts");
}

TEST_F(HelpViewer, SearchListsThePagesHoldingEveryWordTitleHitsFirst) {
  Viewer.SearchField()->setText("LOADINGS");
  QTest::keyClick(Viewer.SearchField(), Qt::Key_Return);
  QString found = Text();
  EXPECT_TRUE(found.startsWith("Pages that contain \"LOADINGS\"")) << found.toStdString();
  const qsizetype pca = found.indexOf("Principal component analysis");
  const qsizetype scaling = found.indexOf("Scaling the loadings");
  ASSERT_GE(pca, 0);
  ASSERT_GE(scaling, 0);
  // Scaling has the word in its title, the PCA page only in its text. By title or file name the
  // PCA page would come first, so this order can only come from the ranking of title hits.
  EXPECT_LT(scaling, pca);
  EXPECT_FALSE(found.contains("Welcome page"));
  // The excerpt is free of markup: the page source has asterisks around loadings and a link around
  // wine.
  EXPECT_TRUE(found.contains("The PCA window shows the loadings of the wine data."));

  // Both words must occur, and the double space between them must not count as a further word.
  // Only the PCA page mentions wine, so the scaling page drops out.
  Viewer.SearchPages("loadings  wine");
  found = Text();
  EXPECT_TRUE(found.contains("Principal component analysis"));
  EXPECT_FALSE(found.contains("Scaling the loadings"));

  Viewer.SearchPages("nosuchword");
  EXPECT_TRUE(Text().contains("No page contains \"nosuchword\"."));
}

// A page opened from the search results is a step of the history: Back returns to the results,
// Forward to the page again.
TEST_F(HelpViewer, BackFromAPageOfTheSearchResultsReturnsToThem) {
  Viewer.SearchPages("loadings");
  const QString results = Text();
  ASSERT_TRUE(results.startsWith("Pages that contain \"loadings\""));
  emit Viewer.Browser()->anchorClicked(QUrl::fromLocalFile(Folder() + "scaling.md"));
  EXPECT_TRUE(Text().startsWith("Scaling the loadings"));
  ASSERT_TRUE(Button("SButBack")->isEnabled());
  Button("SButBack")->click();
  EXPECT_EQ(Text(), results);
  // The history is now contents, results, scaling page. This second Back reaches the contents, and
  // Forward must then bring up the same result list again.
  Button("SButBack")->click();
  EXPECT_TRUE(Text().contains("Welcome page"));
  Button("SButForward")->click();
  EXPECT_EQ(Text(), results);
}

// In every language but English the pages are the English ones with a line that says so.
TEST_F(HelpViewer, OtherLanguagesShowTheEnglishPageBelowANote) {
  QFile german(VareloSourceDir() + "/resources/lang/varelo-ger.itl");
  ASSERT_TRUE(german.open(QIODevice::ReadOnly));
  ASSERT_TRUE(Translator->LoadFromStream(german));
  // The translated texts and the language index are separate globals; the test switches both here
  // and sets both back before the last check.
  LanguageIndex = 2;
  for (const char *topic : {"webbook/pca_ui", "webbook/vrlopas_couts"}) {
    Viewer.ShowTopic(Folder(), topic);
    EXPECT_TRUE(
        Text().startsWith("Diese Seite ist noch nicht übersetzt; sie wird auf Englisch gezeigt."))
        << topic;
  }
  // The loop ended on the HTML page, so this shows that the note stands above its text and does
  // not replace it.
  EXPECT_TRUE(Text().contains("procedure couts"));
  LanguageIndex = 1;
  LoadEnglishTexts();
  Viewer.ShowTopic(Folder(), "webbook/pca_ui");
  // With English back, the title is again the very first text, so the note is gone.
  EXPECT_TRUE(Text().startsWith("Principal component analysis"));
}

}  // namespace
