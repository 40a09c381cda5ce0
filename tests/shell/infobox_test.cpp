// The info box against the local HTTPS test server: which pages are shown, dismissing a page for
// good, and the failures that hide the box without a word.
#include "shell/infobox.h"

#include "foundation/checksums.h"
#include "foundation/registryhelpers.h"
#include "shell/commdata.h"
#include "shell/frmdavedor.h"
#include "shell/frminfobox.h"
#include "shell/frmsplash.h"
#include "shell/frmvarelo.h"
#include "shellfixture.h"
#include "tests/common/eventwait.h"
#include "tests/common/testpaths.h"
#include "updateserver.h"

#include <QCheckBox>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

namespace {

// Served by default in the tests below. Its text is looked for in the panel, and its checksum is
// what a dismissal stores.
const QByteArray Page = "<html><body><p>News of the week</p></body></html>";

class InfoBox : public ShellWorld {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    // A new server for each test, so routes and recorded requests do not carry over.
    Server = std::make_unique<TUpdateServer>();
    Server->Routes["/geninfobox.html"] = {200, Page};
  }
  // The page the fetcher brings from Url (an empty one after any failure).
  QByteArray Fetched(const QString &Url, int Timeout = TInfoBoxFetcher::DefaultTimeout) {
    TInfoBoxFetcher fetcher;
    fetcher.SetSslConfiguration(TrustingTestServer());
    fetcher.SetTimeout(Timeout);
    bool done = false;
    QByteArray page;
    // The callback writes to locals by reference while the wait below runs the event loop. It is
    // called after a failure too, with an empty page, so done tells that the fetch has ended and
    // not that it succeeded.
    fetcher.Fetch(Url, [&](const QByteArray &p, uint32_t checksum) {
      page = p;
      EXPECT_EQ(checksum, InfoPageChecksum(p));
      done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, EventWaitLimitMs));
    return page;
  }
  // A panel shown with the page fetched from the server.
  bool ShownAfterFetch(TInfoBoxPanel &Panel) {
    const QByteArray page = Fetched(Server->Base() + "geninfobox.html");
    Panel.ShowPage(page, InfoPageChecksum(page));
    // Asked relative to the parent, because most of the parents here are not shown themselves and
    // isVisible would then be false in either case.
    return Panel.isVisibleTo(Panel.parentWidget());
  }
  std::unique_ptr<TUpdateServer> Server;
};

TEST(InfoPage, ChecksumRunsOverTwoBytesACharacter) {
  // The characters are laid out as 16-bit units with the low byte first, so "ab" is summed as four
  // bytes.
  const uint8_t wide[] = {'a', 0, 'b', 0};
  EXPECT_EQ(InfoPageChecksum("ab"), CRC32OfBuffer(wide, 4));
  EXPECT_EQ(InfoPageChecksum(""), 0u);
}

TEST(InfoPage, IsShownUnlessEmptyHiddenOrDismissed) {
  // The marker is matched with its case: the lower-case comment does not hide the page. A
  // dismissal is tied to the checksum, so the one of "news" leaves "other news" visible.
  const struct {
    QByteArray Page;
    int32_t Dismissed;
    bool Shown;
  } cases[] = {{"", 0, false},
               {"news", 0, true},
               {"a <!--DO NOT SHOW--> b", 0, false},
               {"a <!--do not show--> b", 0, true},
               {"news", int32_t(InfoPageChecksum("news")), false},
               {"other news", int32_t(InfoPageChecksum("news")), true}};
  for (const auto &c : cases)
    EXPECT_EQ(InfoBoxShown(c.Page, InfoPageChecksum(c.Page), c.Dismissed), c.Shown)
        << c.Page.toStdString();
}

TEST_F(InfoBox, FetchesOnlyTrustedHttpsPagesInTime) {
  EXPECT_EQ(Fetched(Server->Base() + "geninfobox.html"), Page);
  EXPECT_EQ(Fetched(Server->Base() + "missing.html"), "");  // 404
  EXPECT_EQ(Fetched(Server->PlainBase() + "geninfobox.html"), "");
  // Names under .example are reserved and lead to no host.
  EXPECT_EQ(Fetched("https://www.korvel.example/geninfobox.html"), "");
  // The server stops halfway through the body, so the 300 ms limit ends the fetch; the half that
  // arrived must not be handed over as a page.
  Server->Routes["/slow.html"] = {200, Page, {}, TRoute::rmStallHalfway};
  EXPECT_EQ(Fetched(Server->Base() + "slow.html", 300), "");
  // It offers the same routes under another certificate, so the refusal can only be due to trust.
  TUpdateServer untrusted("update_untrusted");
  untrusted.Routes = Server->Routes;
  EXPECT_EQ(Fetched(untrusted.Base() + "geninfobox.html"), "");
  EXPECT_EQ(Server->Requests.count("/geninfobox.html"), 1);  // the plain address was not asked
}

TEST_F(InfoBox, DismissedPageStaysHiddenUntilItChanges) {
  // Declared before the panels, so it is destroyed after them. A parent destroyed first would
  // delete a panel that lives on the stack.
  QWidget parent;
  {
    TInfoBoxPanel panel(&parent);
    ASSERT_TRUE(ShownAfterFetch(panel));
    EXPECT_TRUE(panel.HTMLEdInfo->toPlainText().contains("News of the week"));
    panel.SButOKClick();  // closed without the box ticked
    EXPECT_FALSE(panel.isVisibleTo(&parent));
    EXPECT_EQ(MainValue("CRCLastInfo"), "");
  }
  {
    TInfoBoxPanel panel(&parent);
    ASSERT_TRUE(ShownAfterFetch(panel));
    panel.CBoxNoShowup->setChecked(true);
    panel.SButOKClick();
    // The checksum is stored as a signed number, so one from 0x80000000 upwards is written with a
    // minus sign.
    EXPECT_EQ(MainValue("CRCLastInfo"), QString::number(int32_t(InfoPageChecksum(Page))));
  }
  TInfoBoxPanel next(&parent);
  EXPECT_FALSE(ShownAfterFetch(next));
  // The longer page has another checksum, so the stored dismissal no longer applies to it.
  Server->Routes["/geninfobox.html"] = {200, Page + "<p>more</p>"};
  EXPECT_TRUE(ShownAfterFetch(next));
}

TEST_F(InfoBox, PageAskingNotToBeShownIsHidden) {
  Server->Routes["/geninfobox.html"] = {200, "<p>x</p><!--DO NOT SHOW-->"};
  QWidget parent;
  TInfoBoxPanel panel(&parent);
  EXPECT_FALSE(ShownAfterFetch(panel));
}

TEST_F(InfoBox, RemoteImagesOfThePageAreNotFetched) {
  Server->Routes["/geninfobox.html"] = {
      200, "<p>picture:</p><img src=\"" + Server->Base().toLatin1() + "logo.png\">"};
  Server->Routes["/logo.png"] = {200, "png"};
  QWidget parent;
  TInfoBoxPanel panel(&parent);
  parent.resize(400, 300);
  parent.show();
  ASSERT_TRUE(ShownAfterFetch(panel));
  // Painting makes the browser lay out the page, which is when it asks for the picture.
  panel.HTMLEdInfo->grab();
  EXPECT_FALSE(Server->Requests.contains("/logo.png"));
  // Shows that the picture was asked for and turned down; without this the test would also pass if
  // the browser had not tried to load it.
  EXPECT_GT(panel.HTMLEdInfo->RefusedRequests(), 0);
}

class InfoBoxAtStart : public InfoBox {
 protected:
  void TearDown() override {
    FFrm.reset();
    ReleaseSplash();
    InfoBox::TearDown();
  }
  // A start of the program whose info page lies on the test server.
  TInfoBoxPanel &Start() {
    // The old window has to go first: an assignment alone would build the new one while the old
    // one still exists.
    FFrm.reset();
    FFrm = std::make_unique<TFrmVarelo>();
    // Address and certificates are set before show. The wait below checks its condition at once,
    // so it depends on the fetch being counted as pending by the time show returns.
    FFrm->InfoPageAddress = Server->Base() + "geninfobox.html";
    FFrm->InfoBoxFetcher->SetSslConfiguration(TrustingTestServer());
    FFrm->resize(1100, 600);
    FFrm->show();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return FFrm->InfoBoxFetcher->Pending() == 0; }, EventWaitLimitMs));
    return *FFrm->PnlInfobox;
  }
  std::unique_ptr<TFrmVarelo> FFrm;
};

TEST_F(InfoBoxAtStart, ShowsThePageUntilTheUserDismissesIt) {
  ASSERT_TRUE(BootstrapSettings(Env()));
  TInfoBoxPanel *panel = &Start();
  ASSERT_TRUE(panel->isVisible());
  FFrm->grab().save((VareloTestOutput() + QStringLiteral("/shell_infobox.png")));
  panel->CBoxNoShowup->setChecked(true);
  panel->SButOK->click();
  EXPECT_FALSE(panel->isVisible());
  // The first panel went with its window, so the pointer must be taken anew. The settings are not
  // bootstrapped again, which lets the dismissal last into the second start.
  panel = &Start();
  EXPECT_FALSE(panel->isVisible());
}

}  // namespace
