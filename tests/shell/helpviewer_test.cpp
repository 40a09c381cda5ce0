// The help viewer's keys and links: Esc and Ctrl+W close it, a help page's link to another page
// opens there, and a web link that cannot be opened names the address and the reason.
#include "controls/messagedialog.h"
#include "foundation/shellopen.h"
#include "shell/frmhelpviewer.h"
#include "tests/shell/shellfixture.h"

#include <QTest>
#include <QUrl>

namespace {

class HelpViewer : public ShellWorld {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    LoadEnglishTexts();
    WriteFileBytes(Home() + "help/contents.html",
                   "<html><body><p>Welcome page</p><a href=\"pca_ui.html\">PCA</a>"
                   "<a href=\"https://example.org/tutorial\">Tutorial</a></body></html>");
    WriteFileBytes(Home() + "help/pca_ui.html", "<html><body><p>The PCA window</p></body></html>");
    UrlOpener = [this](const QUrl &Url, QString &Reason) {
      Asked << Url.toString();
      Reason = QStringLiteral("no web browser found");
      return false;
    };
    OnMsgDialogShown = [this](TMessageForm &Form) {
      Shown << Form.MessageText();
      Form.done(mrOk);
    };
    Viewer.ShowTopic(Home() + "help/", "webbook/contents");
  }
  void TearDown() override {
    UrlOpener = DesktopOpenUrl;
    OnMsgDialogShown = nullptr;
    ShellWorld::TearDown();
  }
  TFrmHelpViewer Viewer;
  QStringList Asked, Shown;
};

struct TCloseKey {
  const char *name;
  Qt::Key Key;
  Qt::KeyboardModifiers Modifiers;
};

class HelpViewerCloseKey : public HelpViewer, public testing::WithParamInterface<TCloseKey> {};

TEST_P(HelpViewerCloseKey, ClosesTheViewer) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Viewer));
  QTest::keyClick(&Viewer, GetParam().Key, GetParam().Modifiers);
  EXPECT_FALSE(Viewer.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Keys, HelpViewerCloseKey,
                         testing::Values(TCloseKey{"Escape", Qt::Key_Escape, Qt::NoModifier},
                                         TCloseKey{"CtrlW", Qt::Key_W, Qt::ControlModifier}),
                         RowName<TCloseKey>);

TEST_F(HelpViewer, APageLinkOpensInTheViewer) {
  emit Viewer.anchorClicked(QUrl("pca_ui.html"));
  EXPECT_TRUE(Viewer.toPlainText().contains("The PCA window"));
  EXPECT_TRUE(Asked.isEmpty());
}

TEST_F(HelpViewer, AWebLinkThatCannotOpenNamesTheAddressAndTheReason) {
  emit Viewer.anchorClicked(QUrl("https://example.org/tutorial"));
  EXPECT_EQ(Asked, QStringList{"https://example.org/tutorial"});
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_EQ(Shown[0],
            "The address \"https://example.org/tutorial\" could not be opened: no web browser "
            "found");
  EXPECT_TRUE(Viewer.toPlainText().contains("Welcome page"));
}

}  // namespace
