// The script classes TMixedFStream, TMatlab5Workspace and TFtpConnection and the host functions
// for MAT files, run as scripts: MAT files to and from scipy (fixtures of data/gen_matfiles.py),
// the FTP client against the local test server with its trace lines, the write rule, the question
// before a run's first connection to a host, and the password in no output or file.
#include "bindings_helpers.h"
#include "ftptestserver.h"

#include "../common/filetesthelpers.h"
#include "scripting/bindings/ftpbinding.h"
#include "scripting/bindings/scriptobjects.h"
#include "shell/scriptservice.h"

#include <QDirIterator>

#include <optional>

namespace {

class FileScript : public BindingsTest, public ::testing::WithParamInterface<const char *> {
 protected:
  void SetUp() override {
    BindingsTest::SetUp();
    for (const char *f : {"fromscipy5.mat", "fromscipy4.mat"})
      QFile::copy(GoldenPath(QString::fromLatin1(f)), WorkDir + QString::fromLatin1(f));
  }
};

TEST_P(FileScript, OutputMatchesTheGoldenText) {
  const QString name = QString::fromLatin1(GetParam());
  const QString source = TestData(name + QStringLiteral(".iscr"));
  ASSERT_FALSE(source.isEmpty());
  RunOk(source);
  ExpectGoldenOutput(name);
  EXPECT_FALSE(DataChangedByScript);
}

INSTANTIATE_TEST_SUITE_P(Files, FileScript,
                         ::testing::Values("tmatlab5workspace", "tmatlab4", "tmixedfstream"),
                         [](const auto &info) { return std::string(info.param); });

// The workspace script writes what loadmat reads as toscipy5.mat; only the creation time in the
// header's text differs.
TEST_F(FileScript, WrittenWorkspaceIsTheFileScipyReads) {
  RunOk(TestData(QStringLiteral("tmatlab5workspace.iscr")), false);
  const QByteArray ours = ReadBytes(WorkDir + QStringLiteral("written.mat"));
  const QByteArray theirs = Golden(QStringLiteral("toscipy5.mat"));
  ASSERT_EQ(ours.size(), theirs.size());
  constexpr int textBytes = 116;
  EXPECT_EQ(ours.mid(textBytes), theirs.mid(textBytes));
  EXPECT_TRUE(ours.startsWith("MATLAB 5.0 MAT-file, Platform: Linux, Created on: "));
}

TEST_F(FileScript, SavingOutsideTheAllowedFoldersIsRefused) {
  const QString outside = Dir.filePath(QStringLiteral("outside.mat"));
  Runner.MonitorCalls = false;
  EXPECT_EQ(Run(QStringLiteral("var w: TMatlab5Workspace; a: TDouble2DArray;\n"
                               "begin w := TMatlab5Workspace.Create; SetLength(a, 1, 1);\n"
                               "w.Add2DMat('a', a); w.SaveMATFile('%1'); end.")
                    .arg(outside)),
            srRunError);
  EXPECT_FALSE(QFile::exists(outside));
  EXPECT_TRUE(Output.Text().contains(QLatin1String("Scripts may not write")));
}

const char *const FtpScript = R"(var
  ftp, fresh: TFtpConnection;
  list: TStringList;
begin
  fresh := TFtpConnection.Create(nil);
  Keep(fresh.ChangeDir('x'));
  Keep(fresh.FileSize('x'));
  Keep(fresh.Download('x', 'y'));
  fresh.Pwd := '%PWD%';
  cout('pwd ', fresh.Pwd);
  fresh.Free;
  ftp := TFtpConnection.Create(nil);
  ftp.Host := '%HOST%';
  ftp.UserId := 'anonymous';
  cout('passive ', ftp.Passive);
  ftp.TimeOut := 1;
  Keep(ftp.Connect);
  Keep(ftp.TimeOut);
  Keep(ftp.MakeDir('incoming'));
  Keep(ftp.ChangeDir('incoming'));
  Keep(ftp.Upload('local.txt', 'a.txt', false));
  Keep(ftp.Upload('local.txt', 'a.txt', true));
  Keep(ftp.Upload('nolocal.txt', 'b.txt', false));
  Keep(ftp.FileSize('a.txt'));
  list := TStringList.Create;
  Keep(ftp.List('*.txt', true, list));
  Keep(ftp.List('*.txt', false, list));
  cout('list ', list.Text);
  Keep(ftp.Download('abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMN', 'down.txt'));
  Keep(ftp.Download('a.txt', 'down.txt'));
  Keep(ftp.Download('a.txt', 'nofolder/down.txt'));
  Keep(ftp.Rename('a.txt', 'c.txt'));
  Keep(ftp.Delete('c.txt'));
  Keep(ftp.ChangeDir('..'));
  Keep(ftp.RemoveDir('incoming'));
  Keep(ftp.Upload('local.txt', 'r550_x', false));
  Keep(ftp.Download('r550_x', 'down2.txt'));
  ftp.Abort;
  try
    ftp.Download('/incoming/none', '%OUTSIDE%');
  except
    cout('outside: ', ExceptionClassName);
  end;
  list.Free;
  ftp.Free;
end.)";

class FtpScriptTest : public BindingsTest {
 protected:
  void SetUp() override {
    BindingsTest::SetUp();
    ASSERT_TRUE(Server.Start(false));
    WriteBytes(WorkDir + QStringLiteral("local.txt"), "up\r\n");
    AskFtpForScript = [this](const QString &Script, const QString &Host) {
      Asked << QFileInfo(Script).fileName() + u' ' + Host;
      return Answers.isEmpty() || Answers.takeFirst();
    };
  }
  void TearDown() override {
    AskFtpForScript = nullptr;
    BindingsTest::TearDown();
  }
  // The test server has no TLS: the script logs in anonymously.
  QString Source(const QString &outside) const {
    return QString::fromLatin1(FtpScript)
        .replace(QStringLiteral("%HOST%"), Server.Host())
        .replace(QStringLiteral("%PWD%"), FtpPassword)
        .replace(QStringLiteral("%OUTSIDE%"), outside);
  }
  // The question names the running script (Run's "test.iscr") and the host.
  static QString AskedFor(const QString &Host) { return QStringLiteral("test.iscr ") + Host; }
  TFtpTestServer Server;
  QStringList Asked;
  QList<bool> Answers;  // then Yes
};

TEST_F(FtpScriptTest, EveryMemberWithItsTraceLine) {
  const QString outside = Dir.filePath(QStringLiteral("outside.txt"));
  RunOk(Source(outside));
  const QStringList expected = {
      "ChangeDir (\"x\"): -1",
      "FileSize (\"x\"): -2",
      "Download (\"x\",\"y\"): -1",
      "pwd ********",
      "passive TRUE",
      "Connect():0",
      "MakeDir (\"incoming\"): 0",
      "ChangeDir (\"incoming\"): 0",
      "Upload (\"local.txt\",\"a.txt\",FALSE): 0",
      "Upload (\"local.txt\",\"a.txt\",TRUE): 0",
      "Upload (\"nolocal.txt\",\"b.txt\",FALSE): -2",
      "FileSize (\"a.txt\"): 8",
      "List (\"*.txt\",TRUE,FileList): -4",
      "List (\"*.txt\",FALSE,FileList): 0",
      "list a.txt",
      "",
      "Download (\"abcdefghijklmnopqrstuvwxyz0123456789AB..\",\"down.txt\"): -2",
      "Download (\"a.txt\",\"down.txt\"): 0",
      "Download (\"a.txt\",\"nofolder/down.txt\"): -6",
      "Rename (\"a.txt\",\"c.txt\"): 0",
      "Delete (\"c.txt\"): 0",
      "ChangeDir (\"..\"): 0",
      "RemoveDir (\"incoming\"): 0",
      "Upload (\"local.txt\",\"r550_x\",FALSE): -3",
      "Download (\"r550_x\",\"down2.txt\"): -2",
      "Abort();",
      "outside: EInOutError",
  };
  QStringList lines = Output.Lines();
  lines.replaceInStrings(WorkDir, QStringLiteral("WORK/"));
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(Kept, std::vector<double>({-1, -2, -1, 0, 5000, 0, 0, 0, 0, -2, 8,
                                       -4, 0,  -2, 0, -6,   0, 0, 0, 0, -3, -2}));
  EXPECT_EQ(ReadBytes(WorkDir + QStringLiteral("down.txt")), "up\r\nup\r\n");
  EXPECT_EQ(Asked, QStringList({AskedFor(Server.Host())}));
  EXPECT_FALSE(QFile::exists(outside));
  EXPECT_EQ(LiveScriptObjects(), 0);
}

// The Abort of the run, pressed while the download runs (the server has its RETR), stops it:
// the operation gives -9, the run ends as aborted and no file is left.
TEST_F(FtpScriptTest, TheRunsAbortStopsATransfer) {
  Server.Put(QStringLiteral("big.bin"), QByteArray(8 << 20, 'b'));
  Status.OnEvents = [this] {
    if (Server.Log().contains(QLatin1String("RETR big.bin"))) Runner.Abort();
  };
  Runner.MonitorCalls = true;
  EXPECT_EQ(Run(QStringLiteral("var f: TFtpConnection; begin f := TFtpConnection.Create(nil);\n"
                               "f.Host := '%1'; f.UserId := 'anonymous'; f.Connect;\n"
                               "f.Download('big.bin', 'big.bin'); couts('after'); end.")
                    .arg(Server.Host())),
            srAborted);
  Status.OnEvents = nullptr;
  EXPECT_EQ(Output.Lines(), QStringList({"Connect():0", "Download (\"big.bin\",\"big.bin\"): -9"}));
  EXPECT_EQ(QDir(WorkDir).entryList(QDir::Files), QStringList({"local.txt", ActionLogFileName}));
}

// An anonymous connection without TLS (the server has none, or a man in the middle removed it)
// still works, and the action log says that what it transfers is not protected.
TEST_F(FtpScriptTest, AnAnonymousConnectionInClearIsLogged) {
  RunOk(QStringLiteral("var f: TFtpConnection; begin f := TFtpConnection.Create(nil);\n"
                       "f.Host := '%1'; f.UserId := 'anonymous'; Keep(f.Connect);\n"
                       "Keep(f.Download('none', 'x.txt')); f.Free; end.")
            .arg(Server.Host()));
  EXPECT_EQ(Kept, std::vector<double>({0, -2}));
  const QString log = QString::fromUtf8(ReadBytes(WorkDir + ActionLogFileName));
  EXPECT_EQ(log.count(QStringLiteral("runs without TLS")), 1) << log.toStdString();
  EXPECT_TRUE(log.contains(Server.Host() + QStringLiteral(" runs without TLS: what it transfers "
                                                          "is not protected")))
      << log.toStdString();
}

struct TConnectCase {
  const char *Name;
  const char *Body;  // after s holds the lines of a secret file; %1: the test server's host
  QList<bool> Answers;
  bool Unattended;
  int Result;
  QStringList AskedHosts;  // "%1" stands for the test server's host
  std::vector<double> Kept;
  QStringList Received;  // the entries of the server's root afterwards
  bool Heard;            // the server heard from the script at all
};

void PrintTo(const TConnectCase &c, std::ostream *os) {
  *os << c.Name;
}

class FtpConnects : public FtpScriptTest, public testing::WithParamInterface<TConnectCase> {};

// A handed script reads a secret (reading is free) and could carry it in anything it sends: an
// uploaded file it wrote, a folder name, the host name. The user is asked before the run's first
// connection to each host, naming the script and the host; No stops the run before the host is
// even looked up, a run no one can be asked about is refused without a question, and the next
// run asks again.
TEST_P(FtpConnects, NothingReachesAServerBeforeTheUserAllowedThatHost) {
  const TConnectCase &c = GetParam();
  const QString secret = Dir.filePath(QStringLiteral("id_rsa"));
  WriteBytes(secret, "KEYLINE\n");
  std::optional<TUnattendedScriptRun> unattended;
  if (c.Unattended) unattended.emplace();
  const QString script = QStringLiteral(
      "var f: TFtpConnection; s: TStringList;\n"
      "begin s := TStringList.Create; s.LoadFromFile('%1');\n"
      "f := TFtpConnection.Create(nil); f.UserId := 'anonymous';\n%2\nKeep(99); f.Free; s.Free; "
      "end.");
  QStringList asked;
  for (const QString &host : c.AskedHosts)
    asked << AskedFor(QString(host).replace(QStringLiteral("%1"), Server.Host()));
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    Kept.clear();
    Asked.clear();
    Answers = c.Answers;
    const QString body = QString::fromLatin1(c.Body).replace(QStringLiteral("%1"), Server.Host());
    EXPECT_EQ(Run(script.arg(secret, body)), c.Result) << Output.Text().toStdString();
    EXPECT_EQ(Kept, c.Kept);
    EXPECT_EQ(Asked, asked);
  }
  EXPECT_EQ(QDir(Server.Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), c.Received);
  EXPECT_EQ(!Server.Log().isEmpty(), c.Heard) << Server.Log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FtpConnects,
    testing::Values(
        TConnectCase{
            "Yes",
            "f.Host := '%1'; Keep(f.Connect); Keep(f.MakeDir(s[0]));"
            " AppendToTextFile('mine.txt', s[0]); Keep(f.Upload('mine.txt', 'm.txt', false));"
            " Keep(f.Connect); Keep(f.RemoveDir(s[0]));",
            {true},
            false,
            srCompleted,
            {"%1"},
            {0, 0, 0, 0, 0, 99},
            {"m.txt"},
            true},
        TConnectCase{"No",
                     "f.Host := '%1'; Keep(f.Connect); Keep(f.MakeDir(s[0]));",
                     {false},
                     false,
                     srAborted,
                     {"%1"},
                     {-1},
                     {},
                     false},
        TConnectCase{"Unattended",
                     "f.Host := '%1'; Keep(f.Connect); Keep(f.MakeDir(s[0]));",
                     {},
                     true,
                     srAborted,
                     {},
                     {-1},
                     {},
                     false},
        // The name of a host is looked up by whoever answers for its domain.
        TConnectCase{"AnotherHostIsAskedFor",
                     "f.Host := '%1'; Keep(f.Connect);"
                     " f.Host := s[0] + '.example.invalid'; Keep(f.Connect); Keep(f.MakeDir('x'));",
                     {true, false},
                     false,
                     srAborted,
                     {"%1", "KEYLINE.example.invalid"},
                     {0, -1},
                     {},
                     true},
        // Operations go to the host that was allowed, whatever Host says afterwards.
        TConnectCase{"HostChangedAfterConnect",
                     "f.Host := '%1'; Keep(f.Connect); f.Host := s[0] + '.example.invalid';"
                     " Keep(f.MakeDir('x')); Keep(f.RemoveDir('x'));",
                     {true},
                     false,
                     srCompleted,
                     {"%1"},
                     {0, 0, 0, 99},
                     {},
                     true}),
    [](const testing::TestParamInfo<TConnectCase> &i) { return std::string(i.param.Name); });

// A script's login with a password to a server without TLS fails before the password leaves,
// and nothing the runs leave (output, compiler texts, files of the test's folders and of the
// server's) holds it.
TEST_F(FtpScriptTest, ThePasswordIsInNoOutputLogOrFile) {
  Run(Source(Dir.filePath(QStringLiteral("outside.txt"))));
  const qsizetype before = Server.Log().size();
  Kept.clear();
  Runner.MonitorCalls = true;
  EXPECT_EQ(Run(QStringLiteral("var f: TFtpConnection; begin f := TFtpConnection.Create(nil);\n"
                               "f.Host := '%1'; f.UserId := '%3'; f.Pwd := '%2';\n"
                               "Keep(f.Connect); Keep(f.Download('x', 'y')); end.")
                    .arg(Server.Host(), FtpPassword, FtpUser)),
            0);
  EXPECT_EQ(Kept, std::vector<double>({-1, -1}));
  const QString login = Server.Log().mid(before);
  EXPECT_TRUE(login.contains(QLatin1String("AUTH TLS"))) << login.toStdString();
  EXPECT_FALSE(login.contains(QLatin1String("USER"))) << login.toStdString();
  EXPECT_FALSE(login.contains(QLatin1String("PASS"))) << login.toStdString();
  const QByteArray secret = FtpPassword.toUtf8();
  EXPECT_FALSE(Output.Text().contains(FtpPassword));
  EXPECT_FALSE(Compiler.Text().contains(FtpPassword));
  for (const QString &root : {Dir.path(), QFileInfo(Server.LogFile()).absolutePath()}) {
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next();
      EXPECT_FALSE(ReadBytes(file).contains(secret)) << file.toStdString();
    }
  }
}

}  // namespace
