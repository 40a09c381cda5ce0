// Links that open and links that cannot: the hyperlink label hands its address to the program's
// opener, and a failure shows the address with the opener's reason or, without one, the
// program's own.
#include "controls/linkopen.h"
#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "controls/urllab.h"
#include "foundation/shellopen.h"
#include "tests/common/testpaths.h"

#include <QBuffer>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>

namespace {

struct TOpenCase {
  const char *Name;
  bool Opens;
  const char *Reason;
  const char *Shown;  // the reason the message gives
};

class LinkOpening : public testing::TestWithParam<TOpenCase> {
 protected:
  void SetUp() override {
    QFile english(VareloSourceDir() + QStringLiteral("/resources/lang/varelo-eng.itl"));
    ASSERT_TRUE(english.open(QIODevice::ReadOnly) && Translator->LoadFromStream(english));
    UrlOpener = [this](const QUrl &Url, QString &Reason) {
      Asked << Url.toString();
      Reason = QLatin1String(GetParam().Reason);
      return GetParam().Opens;
    };
    OnMsgDialogShown = [this](TMessageForm &Form) {
      Shown << Form.MessageText();
      Form.done(mrOk);
    };
  }
  // The other tests see the translator as they found it: empty.
  void TearDown() override {
    UrlOpener = DesktopOpenUrl;
    OnMsgDialogShown = nullptr;
    QBuffer none;
    none.open(QIODevice::ReadOnly);
    Translator->LoadFromStream(none);
  }
  QStringList Asked, Shown;
};

TEST_P(LinkOpening, TheLabelsAddressOpensOrTheMessageSaysWhyNot) {
  TUrlLab lab;
  int clicks = 0;
  lab.OnClick = [&clicks](QObject *) { ++clicks; };
  lab.SetURL(QStringLiteral("https://example.org/news"));
  lab.PerformClick();
  EXPECT_EQ(Asked, QStringList{"https://example.org/news"});
  EXPECT_EQ(clicks, 1);
  if (GetParam().Opens) {
    EXPECT_TRUE(Shown.isEmpty());
    return;
  }
  EXPECT_EQ(
      Shown,
      QStringList{QStringLiteral("The address \"https://example.org/news\" could not be opened: ") +
                  QLatin1String(GetParam().Shown)});
}

INSTANTIATE_TEST_SUITE_P(
    Openers, LinkOpening,
    testing::Values(TOpenCase{"Opened", true, "", ""},
                    TOpenCase{"FailedWithItsReason", false, "no web browser found",
                              "no web browser found"},
                    TOpenCase{"FailedWithoutAReason", false, "",
                              "no program to open it is set up on this computer"}),
    [](const testing::TestParamInfo<TOpenCase> &i) { return std::string(i.param.Name); });

// The desktop's own words for a failure reach the caller instead of stderr only.
TEST(DesktopOpener, AFailureComesWithThePlatformsReason) {
  QString reason;
  if (DesktopOpenUrl(QUrl(QStringLiteral("varelo-no-such-scheme:page")), reason))
    GTEST_SKIP() << "this desktop opened an unknown scheme";
  EXPECT_FALSE(reason.isEmpty());
}

}  // namespace
