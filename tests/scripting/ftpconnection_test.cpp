// The FTP client against a local pyftpdlib server: every operation (over TLS), the reply codes of
// each, the local checks made before the server is asked, time-out and abort, TLS with a trusted
// and an untrusted certificate, TLS required for every login but an anonymous one (whose clear
// connection is told of), control characters in names, and the password kept out of every text
// and file.
#include "ftptestserver.h"

#include "../common/filetesthelpers.h"

#include "scripting/ftp/ftpconnection.h"

#include <QDirIterator>

namespace {

// Checks a TFtpConnection from both ends: by the code, list or exception each call gives, and by
// what the server's command log and root folder hold afterwards. Most tests share one TLS server,
// which keeps its log and files from test to test, so they compare the log with an earlier state
// and use file names of their own. Connect comes before the operations, and host, login and CA
// file must be set before Connect. Tests that need a server without TLS, an empty log or a server
// they can stop start one themselves.
const QString TestCA = TFtpTestServer::DataFile(QStringLiteral("ftp_ca.pem"));

// The server lives for the whole suite, while Local and Ftp are new for each test, so no
// connection or local file passes from one test to the next.
class FtpTest : public ::testing::Test {
 protected:
  // The result of Start is not looked at here. A server that failed leaves Port at 0, and SetUp
  // then stops each test at its first assertion.
  static void SetUpTestSuite() {
    Server = new TFtpTestServer;
    Server->Start(true);
  }
  static void TearDownTestSuite() {
    delete Server;
    Server = nullptr;
  }
  // Prepares the connection but does not connect, so that a test can still set a hook or a
  // time-out first, or try a refused Connect.
  void SetUp() override {
    ASSERT_GT(Server->Port, 0);
    ASSERT_TRUE(Local.isValid());
    Ftp.SetHost(Server->Host());
    Ftp.SetUserId(FtpUser);
    Ftp.SetPwd(FtpPassword);
    Ftp.SetCAFile(TestCA);
  }
  QString LocalFile(const QString &name) const { return Local.filePath(name); }
  // A folder of the server's root for one test, made fresh.
  QString Folder(const QString &name) {
    // mkpath also succeeds when the folder exists and leaves its content, so each test needs a
    // folder name that no other test uses.
    QDir(Server->Root()).mkpath(name);
    return name;
  }

  static TFtpTestServer *Server;
  QTemporaryDir Local;
  TFtpConnection Ftp;
};
TFtpTestServer *FtpTest::Server = nullptr;

// Without a connection the answer is a code, not an exception. FileSize gives -2 here because its
// -1 already means that a connected server has no such file.
TEST(FtpFresh, EveryOperationAnswersNotConnected) {
  TFtpConnection ftp;
  QStringList list{"kept"};
  EXPECT_FALSE(ftp.IsConnected());
  EXPECT_EQ(ftp.Abort(), -1);
  EXPECT_EQ(ftp.Put(QStringLiteral("/nonexistent"), QStringLiteral("x"), false), -1);
  EXPECT_EQ(ftp.Get(QStringLiteral("x"), QStringLiteral("/nonexistent/x")), -1);
  EXPECT_EQ(ftp.List(QStringLiteral("*.txt"), true, list), -1);
  EXPECT_EQ(ftp.FileSize(QStringLiteral("x")), -2);
  EXPECT_EQ(ftp.MakeDir(QStringLiteral("x")), -1);
  EXPECT_EQ(ftp.Delete(QStringLiteral("x")), -1);
  EXPECT_EQ(ftp.ChangeDir(QStringLiteral("x")), -1);
  EXPECT_EQ(ftp.RemoveDir(QStringLiteral("x")), -1);
  EXPECT_EQ(ftp.Rename(QStringLiteral("x"), QStringLiteral("y")), -1);
  // A List that fails must not clear or change the caller's list.
  EXPECT_EQ(list, QStringList{"kept"});
  EXPECT_EQ(ftp.TimeOut(), FtpDefaultTimeOut);
}

TEST_F(FtpTest, ConnectLogsInAndResetsTheTimeOut) {
  // Connect puts the time-out back to its default, so a value such as 123 has to be set after
  // connecting to have an effect.
  Ftp.SetTimeOut(123);
  ASSERT_EQ(Ftp.Connect(), 0);
  EXPECT_TRUE(Ftp.IsConnected());
  EXPECT_EQ(Ftp.TimeOut(), FtpDefaultTimeOut);
  EXPECT_EQ(Ftp.CurrentDir(), "/");
}

TEST_F(FtpTest, ConnectFailuresAreMinusOne) {
  TFtpConnection wrong;
  wrong.SetHost(Server->Host());
  wrong.SetUserId(FtpUser);
  wrong.SetPwd(QStringLiteral("not the password"));
  EXPECT_EQ(wrong.Connect(), -1);
  EXPECT_FALSE(wrong.IsConnected());
  // In turn: a port where no server is expected, an empty host, a login inside the host and a path
  // behind it. The address may hold a host and a port and nothing else.
  for (const char *host : {"127.0.0.1:1", "", "user:pw@127.0.0.1", "127.0.0.1/path"}) {
    TFtpConnection ftp;
    ftp.SetHost(QString::fromLatin1(host));
    EXPECT_EQ(ftp.Connect(), -1) << host;
  }
}

// MayConnect hears the host before anything leaves; a refusal is -1 with the server unreached.
// After a Connect the operations go to the server it reached, whatever Host says since.
TEST_F(FtpTest, MayConnectGuardsEveryHostTheConnectionReaches) {
  QStringList asked;
  bool allow = false;
  Ftp.MayConnect = [&](const QString &Host) {
    asked << Host;
    return allow;
  };
  // The shared log already holds the commands of earlier tests, so its length is noted and
  // compared instead of expecting an empty log.
  const qsizetype before = Server->Log().size();
  EXPECT_EQ(Ftp.Connect(), -1);
  EXPECT_FALSE(Ftp.IsConnected());
  EXPECT_EQ(Server->Log().size(), before);
  allow = true;
  ASSERT_EQ(Ftp.Connect(), 0);
  // The hook was asked once by the refused Connect and once by the allowed one, both times with
  // the port included.
  EXPECT_EQ(asked, QStringList({Server->Host(), Server->Host()}));
  // Names under "invalid" do not resolve, so an operation that used the new host would fail.
  // MakeDir working, and Server() still giving the old host, show that the connected address is
  // kept apart from the Host setting.
  Ftp.SetHost(QStringLiteral("elsewhere.example.invalid"));
  const QString dir = Folder(QStringLiteral("guarded"));
  EXPECT_EQ(Ftp.MakeDir(dir + "/sub"), 0);
  EXPECT_TRUE(QFileInfo(Server->RootFile(dir + "/sub")).isDir());
  EXPECT_EQ(Ftp.Server(), Server->Host());
}

TEST_F(FtpTest, EveryOperationOnTheServer) {
  ASSERT_EQ(Ftp.Connect(), 0);
  const QString dir = Folder(QStringLiteral("ops"));
  WriteBytes(LocalFile("up.txt"), "first line\r\n");
  EXPECT_EQ(Ftp.Put(LocalFile("up.txt"), dir + "/a.txt", false), 0);
  EXPECT_EQ(Ftp.Put(LocalFile("up.txt"), dir + "/a.txt", true), 0);
  // The third argument of Put chooses appending: the second upload doubles the 12 bytes to 24, and
  // the next one without it replaces them with 12 again. The line end arrives as CR LF, unchanged.
  EXPECT_EQ(Server->Read(dir + "/a.txt"), "first line\r\nfirst line\r\n");
  EXPECT_EQ(Ftp.Put(LocalFile("up.txt"), dir + "/a.txt", false), 0);
  EXPECT_EQ(Server->Read(dir + "/a.txt"), "first line\r\n");
  EXPECT_EQ(Ftp.FileSize(dir + "/a.txt"), 12);
  EXPECT_EQ(Ftp.FileSize(dir + "/none.txt"), -1);

  EXPECT_EQ(Ftp.MakeDir(dir + "/sub dir"), 0);
  EXPECT_TRUE(QFileInfo(Server->RootFile(dir + "/sub dir")).isDir());
  EXPECT_EQ(Ftp.ChangeDir(dir), 0);
  EXPECT_EQ(Ftp.CurrentDir(), "/ops");
  // From here names are relative to the folder set by ChangeDir, including one that leads into a
  // subfolder with a space in its name.
  EXPECT_EQ(Ftp.Put(LocalFile("up.txt"), "b.dat", false), 0);
  EXPECT_EQ(Ftp.Put(LocalFile("up.txt"), "sub dir/c.txt", false), 0);
  EXPECT_TRUE(QFile::exists(Server->RootFile(dir + "/sub dir/c.txt")));

  QStringList names;
  // Each successful List replaces the names of the one before. An empty pattern lists the current
  // folder, subfolders included.
  EXPECT_EQ(Ftp.List(QString(), false, names), 0);
  EXPECT_EQ(names, QStringList({"a.txt", "b.dat", "sub dir"}));
  EXPECT_EQ(Ftp.List(QStringLiteral("*.txt"), false, names), 0);
  EXPECT_EQ(names, QStringList({"a.txt"}));
  // With the second argument true each entry is the server's whole line: it starts with '-' for a
  // file or 'd' for a folder and ends with the name.
  EXPECT_EQ(Ftp.List(QString(), true, names), 0);
  ASSERT_EQ(names.size(), 3);
  EXPECT_TRUE(names[0].startsWith(u'-') && names[0].endsWith(QLatin1String(" a.txt")))
      << names[0].toStdString();
  EXPECT_TRUE(names[2].startsWith(u'd')) << names[2].toStdString();

  EXPECT_EQ(Ftp.Get(QStringLiteral("b.dat"), LocalFile("down.dat")), 0);
  EXPECT_EQ(ReadBytes(LocalFile("down.dat")), "first line\r\n");
  // The file is changed on disk behind the client's back. The new content is 7 bytes against 12,
  // so a local file that was not cut to its new length would show the old tail.
  Server->Put(dir + "/b.dat", "changed");
  EXPECT_EQ(Ftp.Get(QStringLiteral("/ops/b.dat"), LocalFile("down.dat")), 0);
  EXPECT_EQ(ReadBytes(LocalFile("down.dat")), "changed");

  // A new name with a folder in it moves the file, here from /ops into "sub dir".
  EXPECT_EQ(Ftp.Rename(QStringLiteral("b.dat"), QStringLiteral("sub dir/moved.dat")), 0);
  EXPECT_TRUE(QFile::exists(Server->RootFile(dir + "/sub dir/moved.dat")));
  EXPECT_EQ(Ftp.ChangeDir(QStringLiteral("sub dir")), 0);
  // A folder must be empty before it can be removed, so both of its files go first, and the
  // session steps out of it before RemoveDir.
  EXPECT_EQ(Ftp.Delete(QStringLiteral("moved.dat")), 0);
  EXPECT_EQ(Ftp.Delete(QStringLiteral("c.txt")), 0);
  EXPECT_EQ(Ftp.ChangeDir(QStringLiteral("..")), 0);
  EXPECT_EQ(Ftp.CurrentDir(), "/ops");
  EXPECT_EQ(Ftp.RemoveDir(QStringLiteral("sub dir")), 0);
  EXPECT_FALSE(QFileInfo::exists(Server->RootFile(dir + "/sub dir")));
}

// Anonymously on the plain server: libcurl here cannot open an active data connection over TLS.
TEST(FtpPlain, ActiveTransfers) {
  TFtpTestServer server;
  ASSERT_TRUE(server.Start(false));
  QTemporaryDir local;
  TFtpConnection ftp;
  ftp.SetHost(server.Host());
  // In active mode the server opens the data connection back to the client, which announces its
  // address with EPRT. That command in the log proves that the transfers did not fall back to
  // passive mode.
  ftp.SetPassive(false);
  ASSERT_EQ(ftp.Connect(), 0);
  WriteBytes(local.filePath("up.txt"), "active");
  EXPECT_EQ(ftp.Put(local.filePath("up.txt"), "active.txt", false), 0);
  EXPECT_EQ(ftp.Get(QStringLiteral("active.txt"), local.filePath("back.txt")), 0);
  EXPECT_EQ(ReadBytes(local.filePath("back.txt")), "active");
  EXPECT_TRUE(server.Log().contains(QLatin1String("EPRT"))) << server.Log().toStdString();
}

// The server answers 500, 530 or 550 for names starting with r500_, r530_, r550_.
struct TReplyCase {
  // Compared as text in the loop below, so it must match one of the names there.
  const char *Op;
  // The result expected for each reply. The codes differ between operations: 550 is -3 for Put,
  // whose -2 means a missing local file, but -2 for Get.
  int On500, On530, On550;
};

TEST_F(FtpTest, ServerRepliesMapToTheCodesOfEachOperation) {
  ASSERT_EQ(Ftp.Connect(), 0);
  WriteBytes(LocalFile("up.txt"), "x");
  const TReplyCase cases[] = {
      {"Put", -5, -4, -3},       {"Get", -5, -3, -2},    {"List", -9, -3, -2},
      {"MakeDir", -9, -3, -2},   {"Delete", -9, -3, -2}, {"ChangeDir", -9, -3, -2},
      {"RemoveDir", -9, -3, -2}, {"Rename", -9, -3, -2},
  };
  for (const TReplyCase &c : cases) {
    const QString op = QString::fromLatin1(c.Op);
    for (const auto &[reply, expected] :
         {std::pair{500, c.On500}, {530, c.On530}, {550, c.On550}}) {
      // The number in the name makes the server choose the reply: "r550_name" is answered with
      // 550.
      const QString name = QStringLiteral("r%1_name").arg(reply);
      QStringList list{"kept"};
      // Every expected code is negative, so an operation name that matches none of the lines below
      // leaves 0 and fails the test.
      int got = 0;
      if (op == "Put") got = Ftp.Put(LocalFile("up.txt"), name, false);
      if (op == "Get") got = Ftp.Get(name, LocalFile("got.txt"));
      if (op == "List") got = Ftp.List(name, false, list);
      if (op == "MakeDir") got = Ftp.MakeDir(name);
      if (op == "Delete") got = Ftp.Delete(name);
      if (op == "ChangeDir") got = Ftp.ChangeDir(name);
      if (op == "RemoveDir") got = Ftp.RemoveDir(name);
      // The bad name is the source, so the server already refuses the first of the two commands
      // that a rename consists of.
      if (op == "Rename") got = Ftp.Rename(name, QStringLiteral("other"));
      EXPECT_EQ(got, expected) << c.Op << " " << reply;
      EXPECT_EQ(list, QStringList{"kept"});
    }
  }
  // None of the refused downloads may leave a local file, not even an empty one, and a refused
  // ChangeDir must leave the current folder as it was.
  EXPECT_FALSE(QFile::exists(LocalFile("got.txt")));
  EXPECT_EQ(Ftp.CurrentDir(), "/");
  // and the server's own refusals
  EXPECT_EQ(Ftp.Get(QStringLiteral("missing.txt"), LocalFile("got.txt")), -2);
  EXPECT_EQ(Ftp.ChangeDir(QStringLiteral("missing")), -2);
  EXPECT_EQ(Ftp.Delete(QStringLiteral("missing.txt")), -2);
}

TEST_F(FtpTest, LocalChecksComeBeforeTheServer) {
  ASSERT_EQ(Ftp.Connect(), 0);
  // The whole log is kept and compared after the local refusals. Equal text means that no command
  // was sent for any of them.
  const QString before = Server->Log();
  EXPECT_EQ(Ftp.Put(LocalFile("missing.txt"), QStringLiteral("x.txt"), false), -2);
  EXPECT_EQ(Ftp.Put(Local.path(), QStringLiteral("x.txt"), false), -2);  // a folder
  // The folder for the download does not exist, which gives -6, a code apart from those for server
  // replies.
  EXPECT_EQ(Ftp.Get(QStringLiteral("x.txt"), LocalFile("no/such/folder.txt")), -6);
  QStringList list{"kept"};
  // Wildcards are refused with -4 when whole lines are asked for. The same "*.txt" works for plain
  // names in EveryOperationOnTheServer.
  EXPECT_EQ(Ftp.List(QStringLiteral("*.txt"), true, list), -4);
  EXPECT_EQ(Ftp.List(QStringLiteral("a?c"), true, list), -4);
  EXPECT_EQ(list, QStringList{"kept"});
  EXPECT_EQ(Server->Log(), before);
  bool refused = false;
  // WriteLocal takes over the writing of the downloaded file. What it throws must pass through Get
  // unchanged instead of becoming a result code.
  Ftp.WriteLocal = [&](const QString &, const std::function<void(const QString &)> &) {
    refused = true;
    throw EQKTError(QStringLiteral("not there"));
  };
  Server->Put(QStringLiteral("g.txt"), "g");
  EXPECT_THROW(Ftp.Get(QStringLiteral("g.txt"), LocalFile("g.txt")), EQKTError);
  EXPECT_TRUE(refused);
  EXPECT_FALSE(QFile::exists(LocalFile("g.txt")));
}

// A line break would start an FTP command of its own, a NUL cut a local name short (".../run.sh"
// for ".../run.sh\0.csv"): every name of every operation, local or remote, is checked before
// anything else, the connection included.
TEST_F(FtpTest, ControlCharactersInNamesAreRefusedFirst) {
  const QString bad = QStringLiteral("run.sh") + QChar(0) + QStringLiteral(".csv");
  // A QString keeps its full length across the NUL, so the complete bad name reaches the client.
  const QString local = LocalFile(bad);
  QStringList list;
  // Each entry has one bad name, and any second name in it is good, so the exception can come only
  // from the name under test. The names cover NUL, tab, CR LF and a lone LF.
  const std::pair<const char *, std::function<void(TFtpConnection &)>> operations[] = {
      {"Put local", [&](TFtpConnection &f) { f.Put(local, QStringLiteral("x.txt"), false); }},
      {"Put remote", [&](TFtpConnection &f) { f.Put(LocalFile("up.txt"), bad, false); }},
      {"Get local", [&](TFtpConnection &f) { f.Get(QStringLiteral("g.txt"), local); }},
      {"Get remote", [&](TFtpConnection &f) { f.Get(bad, LocalFile("g.txt")); }},
      {"List", [&](TFtpConnection &f) { f.List(QStringLiteral("a\tb"), false, list); }},
      {"FileSize", [&](TFtpConnection &f) { f.FileSize(bad); }},
      {"MakeDir", [](TFtpConnection &f) { f.MakeDir(QStringLiteral("x\r\nDELE a.txt")); }},
      {"Delete", [](TFtpConnection &f) { f.Delete(QStringLiteral("x\nRMD y")); }},
      {"ChangeDir", [&](TFtpConnection &f) { f.ChangeDir(bad); }},
      {"RemoveDir", [&](TFtpConnection &f) { f.RemoveDir(bad); }},
      {"Rename", [&](TFtpConnection &f) { f.Rename(QStringLiteral("a.txt"), bad); }},
  };
  // The local source and the remote file both exist, so a missing file cannot be what makes an
  // operation fail.
  WriteBytes(LocalFile("up.txt"), "up");
  Server->Put(QStringLiteral("g.txt"), "g");
  // Never connected. With good names it would answer -1 or -2, so an exception from it shows that
  // the names are checked before the connection.
  TFtpConnection fresh;
  ASSERT_EQ(Ftp.Connect(), 0);
  const QString before = Server->Log();
  for (const auto &[name, operation] : operations) {
    SCOPED_TRACE(name);
    EXPECT_THROW(operation(fresh), EFtpError);
    EXPECT_THROW(operation(Ftp), EFtpError);
  }
  EXPECT_EQ(Server->Log(), before);
  // A local name cut at its NUL would have left "run.sh" here, and a download that went ahead
  // "g.txt".
  EXPECT_EQ(QDir(Local.path()).entryList(QDir::Files), QStringList{"up.txt"});
}

TEST_F(FtpTest, FailedDownloadKeepsTheOldFile) {
  ASSERT_EQ(Ftp.Connect(), 0);
  WriteBytes(LocalFile("keep.txt"), "old");
  EXPECT_EQ(Ftp.Get(QStringLiteral("r550_gone"), LocalFile("keep.txt")), -2);
  EXPECT_EQ(Ftp.Get(QStringLiteral("missing"), LocalFile("keep.txt")), -2);
  EXPECT_EQ(ReadBytes(LocalFile("keep.txt")), "old");
  // Looks at the whole folder, not just the old file, so a leftover partial or temporary download
  // would fail the test as well.
  EXPECT_EQ(QDir(Local.path()).entryList(QDir::Files), QStringList{"keep.txt"});
}

TEST_F(FtpTest, AbortStopsATransfer) {
  ASSERT_EQ(Ftp.Connect(), 0);
  // 4 << 20 is 4,194,304 bytes, a transfer long enough for OnIdle to be called while it runs.
  Server->Put(QStringLiteral("big.bin"), QByteArray(4 << 20, 'b'));
  // Returning true asks the running transfer to stop; Get then gives -9, which differs from its
  // codes for server replies.
  Ftp.OnIdle = [] { return true; };
  EXPECT_EQ(Ftp.Get(QStringLiteral("big.bin"), LocalFile("big.bin")), -9);
  EXPECT_TRUE(QDir(Local.path()).entryList(QDir::Files).isEmpty());
  // Left in place, the hook would stop the next download too. That this one succeeds shows that
  // the connection can still be used after an abort.
  Ftp.OnIdle = nullptr;
  EXPECT_EQ(Ftp.Get(QStringLiteral("big.bin"), LocalFile("big.bin")), 0);
  EXPECT_EQ(ReadBytes(LocalFile("big.bin")).size(), 4 << 20);
  EXPECT_EQ(Ftp.Abort(), 0);  // nothing runs: no effect on the next transfer
  EXPECT_EQ(Ftp.Get(QStringLiteral("big.bin"), LocalFile("again.bin")), 0);
}

TEST_F(FtpTest, ATransferWithoutDataTimesOut) {
  ASSERT_EQ(Ftp.Connect(), 0);
  Server->Put(QStringLiteral("stall_file"), "never sent");
  int64_t now = 0;
  // Each reading of the clock moves it on by 10,000 ms, so two readings already lie further apart
  // than the 5000 ms limit and the test need not wait for real.
  Ftp.Clock = [&] { return now += 10000; };
  try {
    Ftp.Get(QStringLiteral("stall_file"), LocalFile("stall.txt"));
    // Reached only when Get returns without an exception, whatever its code.
    ADD_FAILURE() << "no time-out";
  } catch (const EFtpError &e) {
    EXPECT_TRUE(e.Message().contains(QLatin1String("5000 ms"))) << e.Message().toStdString();
  }
  EXPECT_FALSE(QFile::exists(LocalFile("stall.txt")));
}

TEST_F(FtpTest, NetworkFailuresRaiseWithLibcurlsText) {
  // This test stops its server halfway, which the shared one must survive for the other tests.
  TFtpTestServer own;
  ASSERT_TRUE(own.Start(true));
  TFtpConnection ftp;
  ftp.SetHost(own.Host());
  ftp.SetUserId(FtpUser);
  ftp.SetPwd(FtpPassword);
  ftp.SetCAFile(TestCA);
  ASSERT_EQ(ftp.Connect(), 0);
  own.Stop();
  QStringList texts;
  // Three kinds of work: a plain command, a size query and a transfer. A lost network raises
  // EFtpError in each instead of giving a code.
  for (int k = 0; k < 3; ++k) {
    try {
      if (k == 0) ftp.MakeDir(QStringLiteral("x"));
      if (k == 1) ftp.FileSize(QStringLiteral("x"));
      if (k == 2) ftp.Get(QStringLiteral("x"), LocalFile("x"));
      ADD_FAILURE() << "no error " << k;
    } catch (const EFtpError &e) {
      texts << e.Message();
    }
  }
  for (const QString &t : texts) {
    EXPECT_TRUE(t.startsWith(QLatin1String("FTP: "))) << t.toStdString();
    EXPECT_FALSE(t.contains(FtpPassword));
  }
  // IsConnected tells that a Connect succeeded, not that the server can still be reached, so it
  // stays true after the server has gone.
  EXPECT_TRUE(ftp.IsConnected());
}

// A server without TLS, or a man in the middle who refuses AUTH TLS, gets a login in clear only
// when it is anonymous: any other fails the connect before USER is sent.
struct TLoginCase {
  const char *User, *Pwd;
  // Whether USER and PASS are expected in the server's log. This is separate from Connect, since a
  // login may be sent in clear and still be refused.
  bool InClear;
  int Connect;
};

TEST(FtpPlain, OnlyAnonymousLoginsGoInClear) {
  TFtpTestServer server;
  ASSERT_TRUE(server.Start(false));
  // The table below holds a pointer into this string, so it must live as long as the cases do.
  const std::string pwd = FtpPassword.toStdString();
  // "anonymous" with a password counts as a real login and is not sent in clear. An empty user
  // with an empty password is taken as anonymous. "Anonymous" and "ftp" are sent too, but the
  // server turns them down, so Connect gives -1.
  const TLoginCase cases[] = {
      {"tester", pwd.c_str(), false, -1}, {"tester", "", false, -1},
      {"anonymous", "me@host", false, -1}, {"anonymous", "", true, 0},
      {"", "", true, 0},
      // anonymous names this server does not know
      {"Anonymous", "", true, -1},         {"ftp", "", true, -1},
  };
  for (const TLoginCase &c : cases) {
    const QString user = QString::fromLatin1(c.User);
    TFtpConnection ftp;
    ftp.SetHost(server.Host());
    ftp.SetUserId(user);
    ftp.SetPwd(QString::fromLatin1(c.Pwd));
    // All cases write to one log. Taking only the part behind this length keeps the USER of one
    // case from counting for the next.
    const qsizetype before = server.Log().size();
    EXPECT_EQ(ftp.Connect(), c.Connect) << c.User << " " << c.Pwd;
    EXPECT_EQ(ftp.IsConnected(), c.Connect == 0) << c.User;
    const QString log = server.Log().mid(before);
    // TLS is asked for in every case, anonymous ones included; a clear login is what remains after
    // the server has declined.
    EXPECT_TRUE(log.contains(QLatin1String("AUTH TLS"))) << log.toStdString();
    EXPECT_EQ(log.contains(QLatin1String("USER")), c.InClear) << c.User << "\n" << log.toStdString();
    EXPECT_EQ(log.contains(QLatin1String("PASS")), c.InClear) << c.User;
  }
  TFtpConnection anonymous;
  anonymous.SetHost(server.Host());
  int told = 0;
  anonymous.OnUnprotected = [&told] { ++told; };
  ASSERT_EQ(anonymous.Connect(), 0);
  EXPECT_FALSE(anonymous.Protected());
  QTemporaryDir local;
  WriteBytes(local.filePath("up.txt"), "in clear");
  EXPECT_EQ(anonymous.Put(local.filePath("up.txt"), QStringLiteral("anon.txt"), false), 0);
  EXPECT_EQ(anonymous.Get(QStringLiteral("anon.txt"), local.filePath("back.txt")), 0);
  // Put and Get have run by now, so the count checked next also shows that operations do not
  // report the clear connection again.
  EXPECT_EQ(ReadBytes(local.filePath("back.txt")), "in clear");
  // The clear connection is told of once, and again after the next Connect.
  EXPECT_EQ(told, 1);
  ASSERT_EQ(anonymous.Connect(), 0);
  EXPECT_EQ(told, 2);
}

// Each test gets a server of its own, so its log starts empty and can be searched as a whole.
class FtpTlsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Server.Start(true)); }
  TFtpTestServer Server;
  QTemporaryDir Local;
};

TEST_F(FtpTlsTest, TrustedCertificateGivesAnEncryptedSession) {
  TFtpConnection ftp;
  ftp.SetHost(Server.Host());
  ftp.SetUserId(FtpUser);
  ftp.SetPwd(FtpPassword);
  ftp.SetCAFile(TestCA);
  bool told = false;
  ftp.OnUnprotected = [&told] { told = true; };
  ASSERT_EQ(ftp.Connect(), 0);
  EXPECT_TRUE(ftp.Protected());
  WriteBytes(Local.filePath("up.txt"), "over tls");
  EXPECT_EQ(ftp.Put(Local.filePath("up.txt"), QStringLiteral("t.txt"), false), 0);
  EXPECT_EQ(ftp.Get(QStringLiteral("t.txt"), Local.filePath("back.txt")), 0);
  EXPECT_EQ(ReadBytes(Local.filePath("back.txt")), "over tls");
  const QString log = Server.Log();
  // The login comes after the switch to TLS, so neither user name nor password crosses the network
  // in clear.
  EXPECT_LT(log.indexOf(QLatin1String("AUTH TLS")), log.indexOf(QLatin1String("USER ")));
  // AUTH TLS covers the command connection; PROT P asks for encrypted data connections as well.
  EXPECT_TRUE(log.contains(QLatin1String("PROT P"))) << log.toStdString();
  EXPECT_TRUE(ftp.Protected());
  EXPECT_FALSE(told);
}

TEST_F(FtpTlsTest, UntrustedCertificateIsRefusedWithoutPlainLogin) {
  // No CA file is set, unlike in the test above, so the server's certificate has no issuer this
  // client knows. It must give up there and not go on without TLS.
  TFtpConnection ftp;
  ftp.SetHost(Server.Host());
  ftp.SetUserId(FtpUser);
  ftp.SetPwd(FtpPassword);
  EXPECT_EQ(ftp.Connect(), -1);
  EXPECT_FALSE(ftp.IsConnected());
  const QString log = Server.Log();
  EXPECT_TRUE(log.contains(QLatin1String("AUTH TLS"))) << log.toStdString();
  EXPECT_FALSE(log.contains(QLatin1String("USER"))) << log.toStdString();
  EXPECT_FALSE(log.contains(QLatin1String("PASS"))) << log.toStdString();
}

}  // namespace
