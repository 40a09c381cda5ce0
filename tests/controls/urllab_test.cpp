// The hyperlink label: trimming, which addresses open, fonts while the mouse passes.
#include "controls/urllab.h"

#include "screenshot.h"
#include "tests/common/testpaths.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QUrl>

#include <gtest/gtest.h>

// Stands in for the desktop's browser: it keeps the addresses that would have been opened. Qt
// calls the slot by the name given as a string at registration, so renaming Open breaks the tests
// at run time, not when compiling.
class TUrlCatcher : public QObject {
  Q_OBJECT
 public slots:
  void Open(const QUrl &url) { opened.push_back(url.toString()); }

 public:
  QStringList opened;
};

namespace {

class UrlLabTest : public testing::Test {
 protected:
  void SetUp() override {
    // URL handlers belong to the whole process. TearDown must remove them, because the catcher
    // they point to dies with the fixture.
    QDesktopServices::setUrlHandler("http", &catcher, "Open");
    QDesktopServices::setUrlHandler("https", &catcher, "Open");
    lab.setObjectName("UrlWhatsNew");
    lab.OnClick = [this](QObject *) { ++clicks; };
  }
  void TearDown() override {
    QDesktopServices::unsetUrlHandler("http");
    QDesktopServices::unsetUrlHandler("https");
  }
  TUrlCatcher catcher;
  TUrlLab lab;
  int clicks = 0;
};

TEST_F(UrlLabTest, WebAddressesOpenInAnyCase) {
  lab.SetURL("  HTTP://example.org/news  ");
  EXPECT_EQ(lab.URL(), "HTTP://example.org/news");
  lab.PerformClick();
  lab.SetURL("https://example.org/secure");
  lab.PerformClick();
  // Asserted, not expected, because the next line indexes the list. QUrl lowers the scheme, so the
  // first entry need not match the typed "HTTP:".
  ASSERT_EQ(catcher.opened.size(), 2);
  EXPECT_EQ(catcher.opened[1], "https://example.org/secure");
  EXPECT_EQ(clicks, 2);
}

TEST_F(UrlLabTest, EmptyUrlOnlyClicks) {
  lab.PerformClick();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(catcher.opened.isEmpty());
}

TEST_F(UrlLabTest, ProgramsAndOtherSchemesRefused) {
  for (const char *url : {"/usr/bin/xterm", "setup.exe", "file:///etc/passwd", "javascript:x"}) {
    lab.SetURL(url);
    try {
      lab.PerformClick();
      // Reached only if the click did not throw. The count of 0 below shows that a refused address
      // does not run OnClick either.
      ADD_FAILURE() << url;
    } catch (const EQKTURLLabError &e) {
      EXPECT_EQ(e.Message(), "Component \"UrlWhatsNew\": URL of URLLab is invalid");
    }
  }
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(catcher.opened.isEmpty());
}

TEST_F(UrlLabTest, FontFollowsMouseOnlyWhileEnabled) {
  QFont normal = lab.font(), active = normal;
  active.setBold(true);
  lab.SetFontActive(active);
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  // Both events are sent straight to the label, so the result does not depend on where the real
  // mouse is.
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&lab, &enter);
  EXPECT_TRUE(lab.font().bold());
  QCoreApplication::sendEvent(&lab, &leave);
  EXPECT_FALSE(lab.font().bold());
  lab.setEnabled(false);
  QCoreApplication::sendEvent(&lab, &enter);
  EXPECT_FALSE(lab.font().bold());
}

TEST_F(UrlLabTest, Screenshot) {
  lab.setText("What's New?");
  QPalette pal = lab.palette();
  pal.setColor(QPalette::WindowText, Qt::blue);
  lab.setPalette(pal);
  QFont f = lab.font();
  f.setBold(true);
  lab.SetNormalFont(f);
  lab.resize(120, 24);
  // QPixmap's save does not create folders, so the output folder must exist first.
  QDir().mkpath(VareloTestOutput());
  EXPECT_TRUE(lab.grab().save((VareloTestOutput() + QStringLiteral("/urllab.png"))));
}

}  // namespace

#include "urllab_test.moc"
