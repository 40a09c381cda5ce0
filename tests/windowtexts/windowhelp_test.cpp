// F1 and the help buttons of the windows: every registered window opens a page that exists, and
// the viewer comes up in front of the asking window, inside the screen, and usable over a modal
// dialog.
#include "controls/translator.h"
#include "exploration/exploration.h"
#include "shell/frmhelpviewer.h"
#include "shell/frmsimpleinput.h"
#include "shell/frmwindowhelp.h"
#include "shell/helptopics.h"
#include "shell/windowregistry.h"
#include "showntexts.h"
#include "tests/common/testpaths.h"
#include "tests/regression/modelwindowworld.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

namespace {

const QString Missing = QStringLiteral("is not available yet");

class WindowHelp : public ModelWindowWorld {
 protected:
  void RegisterFolderWindows() override {
    // The program registers once; the world registers some folders again for each test.
    RegisterProgramWindowsOnce();
    RegisterExplorationWindows();
  }
  void SetUp() override {
    ModelWindowWorld::SetUp();
    // The manual's pages as the build bundles them.
    const QString help = Home() + QStringLiteral("help/");
    QDir().mkpath(help);
    const QDir pages(VareloSourceDir() + QStringLiteral("/docs/help"));
    for (const QString &name : pages.entryList({QStringLiteral("*.md")}, QDir::Files))
      QFile::copy(pages.filePath(name), help + name);
    QFile manual(VareloSourceDir() + QStringLiteral("/docs/manual.md"));
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
    WriteFileBytes(help + QStringLiteral("contents.md"), manual.readAll().replace("](help/", "]("));
    InstallHelpViewer();
  }
  void TearDown() override {
    ReleaseHelpViewer();
    ModelWindowWorld::TearDown();
  }
  static QString ShownPage() {
    return HelpViewer() ? HelpViewer()->Browser()->source().fileName() : QString();
  }
  static QString ShownText() {
    return HelpViewer() ? HelpViewer()->Browser()->toPlainText() : QString();
  }
};

// F1 in each registered window shows a page of the manual; the window's own "?" button answers
// first where it has one.
TEST_F(WindowHelp, F1InEveryRegisteredWindowOpensAnExistingPage) {
  const QStringList classes = RegisteredWindowClasses();
  ASSERT_GT(classes.size(), 60);
  for (const QString &name : classes) {
    bool atStart = false;
    QWidget *form = nullptr;
    try {
      form = RegisteredWindow(name, atStart);
    } catch (const std::exception &e) {
      ADD_FAILURE() << name.toStdString() << " cannot be built: " << e.what();
      continue;
    }
    if (!form) continue;
    QPointer<QWidget> frame = FrameOf(form);
    frame->show();
    Deliver();
    const int before = HelpViewerRequests();
    QTest::keyClick(form, Qt::Key_F1);
    Deliver();
    EXPECT_GT(HelpViewerRequests(), before) << name.toStdString() << ": F1 showed no page";
    EXPECT_FALSE(ShownText().contains(Missing))
        << name.toStdString() << ": " << ShownText().toStdString();
    EXPECT_TRUE(ShownPage().endsWith(QLatin1String(".md"))) << name.toStdString();
    if (HelpViewer()) HelpViewer()->close();
    if (frame && !atStart) {
      delete frame;
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } else if (frame) {
      frame->hide();
    }
  }
}

// In the main window F1 is its help button's: the contents, which lead to every page.
TEST_F(WindowHelp, F1InTheMainWindowShowsTheContents) {
  QTest::keyClick(FFrm.get(), Qt::Key_F1);
  EXPECT_EQ(ShownPage(), "contents.md");
  EXPECT_TRUE(ShownText().contains("The main window"));
  EXPECT_TRUE(ShownText().contains("Principal component analysis"));
}

std::string Text(const QRect &R) {
  return QStringLiteral("%1,%2 %3x%4")
      .arg(R.x())
      .arg(R.y())
      .arg(R.width())
      .arg(R.height())
      .toStdString();
}

// A modal dialog blocks every window but its own: the viewer opens as the dialog's own window,
// active, inside the screen, and its buttons work while the dialog waits.
TEST_F(WindowHelp, TheViewerIsInFrontAndUsableOverAModalDialog) {
  TFrmEdString dialog(FFrm.get());
  dialog.setWindowTitle(QStringLiteral("a modal question"));
  dialog.move(FFrm->screen()->availableGeometry().bottomRight() - QPoint(120, 80));
  bool checked = false;
  QTimer::singleShot(0, &dialog, [&] {
    QTest::keyClick(dialog.Edit, Qt::Key_F1);
    Deliver();
    TFrmHelpViewer *viewer = HelpViewer();
    [&] {
      ASSERT_NE(viewer, nullptr);
      EXPECT_TRUE(viewer->isVisible());
      EXPECT_EQ(viewer->parentWidget(), &dialog);
      EXPECT_TRUE(viewer->isWindow());
      EXPECT_TRUE(QTest::qWaitForWindowActive(viewer));
      EXPECT_EQ(ShownPage(), "input_dialogs.md");
      EXPECT_TRUE(dialog.screen()->availableGeometry().contains(viewer->frameGeometry()))
          << "viewer outside the screen: " << Text(viewer->frameGeometry()) << " in "
          << Text(dialog.screen()->availableGeometry());
      auto *contents = viewer->findChild<QToolButton *>(QStringLiteral("SButContents"));
      ASSERT_NE(contents, nullptr);
      QTest::mouseClick(contents, Qt::LeftButton);
      EXPECT_EQ(ShownPage(), "contents.md");
      auto *search = viewer->SearchField();
      QTest::keyClicks(search, QStringLiteral("Proline"));
      QTest::keyClick(search, Qt::Key_Return);
      EXPECT_TRUE(ShownText().contains("Pages that contain \"Proline\""));
      checked = true;
    }();
    dialog.reject();
  });
  dialog.setModal(true);
  dialog.exec();
  EXPECT_TRUE(checked);
}

}  // namespace
