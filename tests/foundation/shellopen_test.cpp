// Shell open: programs with argument lists, documents and addresses through the desktop handler.
#include "foundation/shellopen.h"
#include "tests/common/eventwait.h"

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QObject>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Stands in for the desktop: records the addresses it is asked to open.
class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  // Kept in the order of the calls, which the test compares as well.
  QList<QUrl> urls;
 public slots:
  // Qt calls this slot by the name passed in Handle, so renaming it breaks the tests at run time,
  // not when compiling.
  void open(const QUrl &url) { urls << url; }
};

class ShellOpenTest : public ::testing::Test {
 protected:
  QString Path(const QString &name) const { return QDir(FDir.path()).filePath(name); }
  // ASSERT_TRUE returns from the function on failure, which is why this helper has to be void.
  void Put(const QString &name, const QByteArray &data, bool exec) {
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    // Closing writes out the buffered data, and Linux refuses to run a program file that is still
    // open for writing.
    f.close();
    if (exec) f.setPermissions(f.permissions() | QFile::ExeOwner);
  }
  void Handle(const char *scheme) {
    QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &FRecorder, "open");
  }
  // URL handlers belong to the whole process and point at FRecorder, so they are removed while it
  // still exists. NoDesktopHandler also depends on none being left.
  void TearDown() override {
    for (const char *s : {"file", "https", "mailto"})
      QDesktopServices::unsetUrlHandler(QString::fromLatin1(s));
  }
  QTemporaryDir FDir;
  UrlRecorder FRecorder;
};

// The codes tell the cases apart: 2 when the folder exists but the file doesn't, 3 when the folder
// is missing too.
TEST_F(ShellOpenTest, MissingFileAndFolder) {
  EXPECT_EQ(ShellOpen(0, Path("none.txt"), QString(), 1), 2);
  EXPECT_EQ(ShellOpen(0, Path("nodir/none.txt"), QString(), 1), 3);
}

TEST_F(ShellOpenTest, ProgramGetsItsArgumentsWithoutAShell) {
  const QString out = Path("args.txt");
  // The script writes one argument per line to a temporary name and renames it at the end, so the
  // output file is complete as soon as it exists.
  Put("prog.sh",
      "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\nmv \"$0.tmp\" " +
          QFile::encodeName(out) + "\n",
      true);
  // Results above 32 mean success. Quotes group "two words" into one argument, while ";rm" and
  // "$HOME" must arrive as plain text; a shell would split the command and expand the variable.
  EXPECT_GT(ShellOpen(0, Path("prog.sh"), QStringLiteral("one \"two words\" ;rm $HOME"), 1), 32);
  // The program runs on its own: wait for what it writes.
  for (QDeadlineTimer limit(EventWaitLimitMs); !QFile::exists(out) && !limit.hasExpired();)
    QThread::msleep(10);
  // If the time limit ran out, the file is still missing and opening it fails the test.
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("one\ntwo words\n;rm\n$HOME\n"));
}

TEST_F(ShellOpenTest, DocumentsAndAddressesGoToTheDesktop) {
  Put("report.txt", "text", false);
  // The execute permission alone doesn't make a program: this content can't be run, so the file
  // must go to the desktop as a document.
  Put("marked.dat", "not a program", true);
  Handle("file");
  Handle("https");
  Handle("mailto");
  // Arguments mean nothing for a document and are dropped; the recorded address contains just the
  // file.
  EXPECT_EQ(ShellOpen(0, Path("report.txt"), QStringLiteral("ignored"), 1), ShellOpenSuccess);
  EXPECT_EQ(ShellOpen(0, Path("marked.dat"), QString(), 1), ShellOpenSuccess);
  EXPECT_EQ(ShellOpen(0, FDir.path(), QString(), 1), ShellOpenSuccess);
  EXPECT_EQ(ShellOpen(0, QStringLiteral("https://example.org/a?b=1"), QString(), 1),
            ShellOpenSuccess);
  EXPECT_EQ(ShellOpen(0, QStringLiteral("mailto:someone@example.org"), QString(), 1),
            ShellOpenSuccess);
  // Local paths must arrive as file URLs, while web and mail addresses pass through unchanged,
  // query included.
  EXPECT_EQ(FRecorder.urls,
            (QList<QUrl>{QUrl::fromLocalFile(Path("report.txt")),
                         QUrl::fromLocalFile(Path("marked.dat")), QUrl::fromLocalFile(FDir.path()),
                         QUrl(QStringLiteral("https://example.org/a?b=1")),
                         QUrl(QStringLiteral("mailto:someone@example.org"))}));
}

// The offscreen platform has no desktop services; elsewhere the file would really be opened.
TEST_F(ShellOpenTest, NoDesktopHandler) {
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) GTEST_SKIP();
  Put("report.txt", "text", false);
  EXPECT_EQ(ShellOpen(0, Path("report.txt"), QString(), 1), 31);
}

TEST(ShellErrorText, Codes) {
  EXPECT_EQ(ShellErrorText(0),
            QStringLiteral("The operating system is out of memory or resources."));
  EXPECT_EQ(ShellErrorText(2), QStringLiteral("The specified file was not found."));
  EXPECT_EQ(
      ShellErrorText(31),
      QStringLiteral("There is no application associated with the given filename extension."));
  // 32 is the last error code; from 33 on the value means success and the text is empty.
  EXPECT_EQ(ShellErrorText(32),
            QStringLiteral("The specified dynamic-link library was not found."));
  EXPECT_EQ(ShellErrorText(42), QString());
  EXPECT_EQ(ShellErrorText(33), QString());
  // Codes without a text of their own, negative ones included, give a message that contains the
  // number.
  EXPECT_EQ(ShellErrorText(4), QStringLiteral("unknown ShellExecute error: 4"));
  EXPECT_EQ(ShellErrorText(-7), QStringLiteral("unknown ShellExecute error: -7"));
}

}  // namespace

#include "shellopen_test.moc"
