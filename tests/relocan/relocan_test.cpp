// The update copier on temporary folders with short ticks: its command line, the verified copy,
// the start of the installed program, its messages and its picture.
#include "controls/progbar/progbar.h"
#include "relocan/frmrelocan.h"
#include "relocan/updatecopy.h"
#include "tests/common/eventwait.h"
#include "tests/common/testpaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Gives 64 lower-case hex digits, the form in which the tests pass the expected hash to the
// copier.
QString Sha(const QByteArray &bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QByteArray ReadBytes(const QString &path) {
  QFile file(path);
  // The marker text keeps a missing file apart from an empty one, so comparing contents also
  // proves that the file exists.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void WriteBytes(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  // A failed ASSERT leaves just this helper, and the calling test goes on. The file is closed by
  // its destructor, so the bytes are on disk when the function returns.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

TEST(RelocanArguments, EachPartIsAnArgumentOfItsOwn) {
  QTemporaryDir dir;
  const QString app = dir.path() + "/inst?v2";
  ASSERT_TRUE(QDir().mkpath(app));
  TCopierArgs args;
  // A "?" in the folder is part of the name; the parameter comes as the fourth argument.
  ASSERT_EQ(
      ParseCopierArguments({app + "/$$$varelo", app + "/varelo", "abc", "file.idt?x"}, app, args),
      prOk);
  EXPECT_EQ(args.CpFrom, app + "/$$$varelo");
  EXPECT_EQ(args.CpTo, app + "/varelo");
  EXPECT_EQ(args.ExpectedSha256, "abc");
  EXPECT_EQ(args.CpToParam, "file.idt?x");
  // The same args are used again on purpose: the hash and parameter of the call before must be
  // cleared when the new list leaves them out.
  ASSERT_EQ(ParseCopierArguments({"s", app + "/varelo"}, app, args), prOk);
  EXPECT_EQ(args.ExpectedSha256, "");
  EXPECT_EQ(args.CpToParam, "");
  // The empty third argument holds the place of the hash, so the text after it is still taken as
  // the parameter. Its 3000 characters are cut to the limit, not refused.
  ASSERT_EQ(ParseCopierArguments({"s", app + "/varelo", "", QString(3000, u'p')}, app, args), prOk);
  EXPECT_EQ(args.CpToParam.size(), MaxCpToParamLength);
  EXPECT_EQ(ParseCopierArguments({"only one"}, app, args), prTooFew);
  EXPECT_EQ(ParseCopierArguments({}, app, args), prTooFew);
}

TEST(RelocanArguments, OnlyTheProgramBesideTheCopierIsATarget) {
  QTemporaryDir dir;
  const QString app = dir.path() + "/app";
  ASSERT_TRUE(QDir().mkpath(app + "/sub"));
  ASSERT_TRUE(QDir().mkpath(dir.path() + "/other"));
  // QFile::link takes the existing path first and the link's name second: app/away leads to other,
  // and applink leads to app.
  ASSERT_TRUE(QFile::link(dir.path() + "/other", app + "/away"));
  ASSERT_TRUE(QFile::link(app, dir.path() + "/applink"));
  // No varelo file exists in these folders, so the answer rests on the resolved folder and the
  // file name alone. "sub/.." leads back to app and is accepted, while "away/.." leads to the
  // parent of other and is refused.
  const std::pair<QString, TParseResult> cases[] = {
      {app + "/varelo", prOk},
      {app + "/sub/../varelo", prOk},
      {dir.path() + "/applink/varelo", prOk},  // the same folder through a link
      {dir.path() + "/other/varelo", prForeignTarget},
      {app + "/away/../varelo", prForeignTarget},  // ".." of a link leaves the folder
      {app + "/relocan", prForeignTarget},
      {app + "/varelo?x", prForeignTarget},
      {app + "/sub/varelo", prForeignTarget},
      {dir.path() + "/missing/varelo", prForeignTarget},
      {"", prForeignTarget},
  };
  for (const auto &[target, expected] : cases) {
    TCopierArgs args;
    EXPECT_EQ(ParseCopierArguments({app + "/$$$varelo", target}, app, args), expected)
        << target.toStdString();
  }
}

TEST(RelocanArguments, TheLogoIsNamedAfterTheTarget) {
  // The folder and a ".exe" ending are dropped, so both platforms' program names lead to the same
  // logo file.
  EXPECT_EQ(LogoFileName("/app/varelo"), "rlc_varelo_logo.bmp");
  EXPECT_EQ(LogoFileName("/app/varelo.exe"), "rlc_varelo_logo.bmp");
}

// Gives each test a temporary folder holding an installed program and its download, told apart by
// their contents. Run() drives a real copier window and records what it would have shown or
// started, so a test calls Run() first and then looks at the files, Messages, Started and Ended.
class Relocan : public testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    Install("app");
  }
  // A folder with the installed program and its download.
  void Install(const QString &folder) {
    QDir().mkpath(Path(folder));
    WriteBytes(Path(folder + "/varelo"), "installed");
    // The execute bits matter: the download written below gets none, so a test can tell whether
    // the copier carried the old program's permissions over.
    QFile::setPermissions(Path(folder + "/varelo"), QFile::ReadOwner | QFile::WriteOwner |
                                                        QFile::ExeOwner | QFile::ReadOther |
                                                        QFile::ExeOther);
    WriteBytes(Path(folder + "/$$$varelo"), "downloaded");
  }
  QString Path(const QString &relative) const { return FDir.path() + u'/' + relative; }
  // Runs the window of a copier in Folder with 1 ms ticks until it ends.
  void Run(const QStringList &args, const QString &folder = QStringLiteral("app")) {
    // Needed because a test may call Run() more than once; an old count would end the wait below
    // at once.
    Ended = 0;
    Form = std::make_unique<TForm1>(args, Path(folder), 1);
    // The callbacks are set before the window is shown, so that what it reports from then on is
    // recorded.
    Form->OnMessage = [this](const QString &text) { Messages << text; };
    Form->OnStartProgram = [this](const QString &program, const QStringList &params) {
      // The program and its parameters go into one flat list: the first entry is the program, the
      // rest what it was given.
      Started << program << params;
      return StartCode;
    };
    Form->OnEnd = [this] { ++Ended; };
    Form->show();
    // Waiting this way runs the event loop, without which the timer would not tick. If the window
    // does not end within the limit, the test fails instead of hanging.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Ended > 0; }, EventWaitLimitMs));
  }

  // Declared before Form, so it is destroyed after it: the window is gone before the folder is
  // removed.
  QTemporaryDir FDir;
  std::unique_ptr<TForm1> Form;
  QStringList Messages, Started;
  // What the recorded start returns to the copier; 0 stands for success.
  int StartCode = 0;
  int Ended = 0;
};

TEST_F(Relocan, TheDownloadReplacesTheProgramWhichStartsWithItsParameter) {
  // Taken before the run, because the file is replaced by it.
  const auto permissions = QFileInfo(Path("app/varelo")).permissions();
  Run({Path("app/$$$varelo"), Path("app/varelo"), Sha("downloaded"), "file.idt"});
  EXPECT_EQ(ReadBytes(Path("app/varelo")), "downloaded");
  EXPECT_EQ(QFileInfo(Path("app/varelo")).permissions(), permissions);  // still executable
  EXPECT_FALSE(QFile::exists(Path("app/$$$varelo")));
  EXPECT_EQ(Started, QStringList({Path("app/varelo"), "file.idt"}));
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_EQ(Form->TimeCount, TForm1::StartTick);
  EXPECT_TRUE(Form->CopyFinished);
  EXPECT_DOUBLE_EQ(Form->PBar->Value(), TForm1::StartTick);
  EXPECT_EQ(Ended, 1);
  // Hidden files are listed too, so a temporary file left behind by the copy would be noticed.
  EXPECT_EQ(QDir(Path("app")).entryList(QDir::Files | QDir::Hidden), QStringList{"varelo"});
}

TEST_F(Relocan, WithoutAParameterTheProgramStartsWithoutOne) {
  // Without a third argument there is no hash to compare with, and the copy still goes ahead.
  Run({Path("app/$$$varelo"), Path("app/varelo")});
  EXPECT_EQ(ReadBytes(Path("app/varelo")), "downloaded");
  EXPECT_EQ(Started, QStringList{Path("app/varelo")});
}

// A "?" in the program's folder once cut the target short, and the download landed outside.
TEST_F(Relocan, AProgramFolderWithAQuestionMarkIsUpdatedInPlace) {
  Install("inst?v2");
  Run({Path("inst?v2/$$$varelo"), Path("inst?v2/varelo"), Sha("downloaded")}, "inst?v2");
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
  EXPECT_EQ(ReadBytes(Path("inst?v2/varelo")), "downloaded");
  // This is where a name cut at the "?" would lead.
  EXPECT_FALSE(QFile::exists(Path("inst")));
  EXPECT_EQ(Started, QStringList{Path("inst?v2/varelo")});
}

// Tries another folder, a name with a suffix and a different name. A refused target also means
// that nothing is started, unlike the failed copies in RelocanRefusal, after which the installed
// program runs.
TEST_F(Relocan, ATargetOtherThanTheProgramBesideItChangesAndStartsNothing) {
  QDir().mkpath(Path("other"));
  WriteBytes(Path("other/varelo"), "someone else's");
  for (const QString &target : {Path("other/varelo"), Path("app/varelo?x"), Path("app/notes")}) {
    Messages.clear();
    Run({Path("app/$$$varelo"), target, Sha("downloaded")});
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith("Update Copier replaces only varelo in its own folder"))
        << Messages[0].toStdString();
    EXPECT_FALSE(Form->Timer1().isActive());
  }
  // Started is not cleared between the targets, so this covers the three runs together.
  EXPECT_TRUE(Started.isEmpty());
  EXPECT_EQ(ReadBytes(Path("other/varelo")), "someone else's");
  EXPECT_EQ(ReadBytes(Path("app/varelo")), "installed");
  EXPECT_EQ(ReadBytes(Path("app/$$$varelo")), "downloaded");
  EXPECT_EQ(QDir(Path("app")).entryList(QDir::Files | QDir::Hidden),
            QStringList({"$$$varelo", "varelo"}));
}

struct RefusedCase {
  std::string name;
  // Runs inside the test on its own fixture, so it can change the files before the copier starts.
  // An empty list says that the case cannot be set up here.
  std::function<QStringList(Relocan &)> Prepare;  // the arguments
  QString Message;                                // the start of the message, empty for none
  bool SourceKept;
};
// GoogleTest finds this by its name and prints the case's name in place of the raw bytes of the
// struct.
void PrintTo(const RefusedCase &c, std::ostream *os) {
  *os << c.name;
}

class RelocanRefusal : public Relocan, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RelocanRefusal, KeepsTheInstalledProgramAndStartsIt) {
  const QStringList args = GetParam().Prepare(*this);
  // This has to come before args[1] is read below, which an empty list does not have.
  if (args.isEmpty()) GTEST_SKIP() << "this user writes into read-only folders";
  Run(args);
  EXPECT_EQ(ReadBytes(Path("app/varelo")), "installed");
  EXPECT_EQ(QFile::exists(Path("app/$$$varelo")), GetParam().SourceKept);
  // value(0) gives an empty string when nothing was started, so the test fails with a message
  // where operator[] would go out of range.
  EXPECT_EQ(Started.value(0), args[1]);
  if (GetParam().Message.isEmpty()) {
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
  } else {
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(GetParam().Message)) << Messages[0].toStdString();
  }
  // The folder has to be writable again, or the temporary directory could not delete the files in
  // it.
  QFile::setPermissions(Path("app"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

const RefusedCase RefusedCases[] = {
    {"MissingSource",
     [](Relocan &w) {
       QFile::remove(w.Path("app/$$$varelo"));
       return QStringList{w.Path("app/$$$varelo"), w.Path("app/varelo")};
     },
     "", false},
    {"HashMismatch",
     [](Relocan &w) {
       // A well-formed hash of other bytes, so it is the comparison that fails and not the format.
       return QStringList{w.Path("app/$$$varelo"), w.Path("app/varelo"), Sha("something else")};
     },
     "The downloaded file", true},
    {"ReadOnlyTargetFolder",
     [](Relocan &w) {
       // Without write permission on the folder no file can be created or renamed in it, even
       // though the program file itself is writable.
       QFile::setPermissions(w.Path("app"), QFile::ReadOwner | QFile::ExeOwner);
       // Users such as root are not held back by the permission bits. If the probe can be created,
       // the case proves nothing, and the empty list makes the test skip.
       QFile probe(w.Path("app/probe"));
       if (probe.open(QIODevice::WriteOnly)) {
         probe.remove();
         return QStringList();
       }
       return QStringList{w.Path("app/$$$varelo"), w.Path("app/varelo"), Sha("downloaded")};
     },
     "Update Copier cannot replace", true},
};

INSTANTIATE_TEST_SUITE_P(Cases, RelocanRefusal, testing::ValuesIn(RefusedCases),
                         [](const testing::TestParamInfo<RefusedCase> &info) {
                           // The name becomes the end of the test's name, as in
                           // ".../HashMismatch", so it has to be unique and free of blanks.
                           return info.param.name;
                         });

TEST_F(Relocan, ACopyThatCannotReplaceTheProgramIsReported) {
  QFile::remove(Path("app/varelo"));
  // A folder that is not empty cannot be replaced by a file, which makes the last step of the copy
  // fail.
  QDir().mkpath(Path("app/varelo/inside"));  // a folder in the program's place
  Run({Path("app/$$$varelo"), Path("app/varelo")});
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].startsWith("Update Copier cannot replace"));
  EXPECT_EQ(ReadBytes(Path("app/$$$varelo")), "downloaded");  // kept for another try
  EXPECT_TRUE(QFileInfo(Path("app/varelo/inside")).isDir());
  // The start is asked for even after the failed copy.
  EXPECT_EQ(Started, QStringList{Path("app/varelo")});
}

TEST_F(Relocan, OneArgumentIsNotEnough) {
  Run({Path("app/$$$varelo")});
  EXPECT_EQ(Messages, QStringList{"insufficient number of parameters"});
  EXPECT_TRUE(Started.isEmpty());
  // With too few arguments the window ends without the timer running, so no copy can follow later.
  EXPECT_FALSE(Form->Timer1().isActive());
  EXPECT_EQ(ReadBytes(Path("app/varelo")), "installed");
}

TEST_F(Relocan, AStartFailureIsReportedWithItsCode) {
  // The code returned by the starter must appear in the message as "[Error #11]", and the copier
  // still ends once.
  StartCode = 11;
  Run({Path("app/$$$varelo"), Path("app/varelo")});
  EXPECT_EQ(Messages, QStringList{"[QX200211100552] Update Copier is unable to start the updated "
                                  "client. You may try to start it manually. [Error #11]"});
  EXPECT_EQ(Ended, 1);
}

TEST_F(Relocan, TheDefaultStarterRunsTheProgramInItsFolder) {
  EXPECT_EQ(StartDetachedProgram(Path("app/missing"), {}), 2);
  // The script writes to a relative name, so the file turns up in app only if the program was
  // started in its own folder. The second line shows whether "two words" arrived as one argument.
  WriteBytes(Path("app/start.sh"), "#!/bin/sh\npwd > started.txt\necho \"$1\" >> started.txt\n");
  QFile::setPermissions(Path("app/start.sh"),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  ASSERT_EQ(StartDetachedProgram(Path("app/start.sh"), {"two words"}), 0);
  // The program runs detached and writes its two lines one after the other, so the test waits for
  // both line breaks; the mere existence of the file would be too early.
  ASSERT_TRUE(QTest::qWaitFor(
      [this] { return ReadBytes(Path("app/started.txt")).count('\n') == 2; }, EventWaitLimitMs));
  // The canonical path is compared because the temporary folder may itself be reached through a
  // link.
  EXPECT_EQ(ReadBytes(Path("app/started.txt")),
            QFileInfo(Path("app")).canonicalFilePath().toUtf8() + "\ntwo words\n");
}

TEST_F(Relocan, ALogoFileInTheCurrentFolderReplacesTheBuiltInPicture) {
  const QString previous = QDir::currentPath();
  // The current folder belongs to the whole process, so it is put back at the end, before the
  // temporary folder is deleted.
  QDir::setCurrent(Path("app"));
  QImage logo(100, 60, QImage::Format_RGB32);
  logo.fill(Qt::red);
  ASSERT_TRUE(logo.save(Path("app/rlc_varelo_logo.bmp")));
  // With ticks a second apart, and no event loop run in this test, the copy does not start while
  // the picture is looked at.
  TForm1 withLogo({Path("app/$$$varelo"), Path("app/varelo")}, Path("app"), 1000);
  withLogo.OnEnd = [] {};
  withLogo.show();
  EXPECT_EQ(withLogo.Picture->pixmap().size(), QSize(100, 60));
  // The file has to be gone before the second window is made, so that the built-in picture is
  // used.
  QFile::remove(Path("app/rlc_varelo_logo.bmp"));
  TForm1 builtIn({Path("app/$$$varelo"), Path("app/varelo")}, Path("app"), 1000);
  builtIn.OnEnd = [] {};
  builtIn.show();
  EXPECT_EQ(builtIn.Picture->pixmap().size(), QSize(366, 229));
  EXPECT_EQ(builtIn.size(), QSize(366, 229));
  EXPECT_EQ(builtIn.windowTitle(), "Korvel Product Update");
  // Calling the tick by hand moves the window on without waiting for the timer before its image is
  // saved.
  for (int i = 0; i < 9; ++i) builtIn.Timer1Timer();
  QDir().mkpath(VareloTestOutput());
  EXPECT_TRUE(builtIn.grab().save((VareloTestOutput() + QStringLiteral("/relocan.png"))));
  QDir::setCurrent(previous);
}

}  // namespace
