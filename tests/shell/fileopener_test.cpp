// The command-line rule, work-folder names and the file hand-over between two starts.
#include "shell/fileopener.h"

#include "foundation/readfailure.h"
#include "platform/registry.h"
#include "shell/progdirs.h"
#include "shellfixture.h"
#include "tests/common/eventwait.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <thread>

namespace {

class Opener : public testing::Test {
 protected:
  void SetUp() override {
    for (const char *name : {"x.idt", "y.ASC", "s.isc", "d.xml", "My Data.idt"})
      WriteFileBytes(Dir.filePath(name), "x");
  }
  QString P(const QString &name) const { return Dir.filePath(name); }
  QTemporaryDir Dir;
};

TEST(ReadFailureMessages, IntroThenPlaceOrFallback) {
  const TReadFailure row = TextReadFailure(17, 0, "a row has 12 values, the header says 13");
  EXPECT_EQ(ReadFailureMessage("Error in the ASC file: ", "/data/wine.asc", row),
            "Error in the ASC file: wine.asc, line 17: a row has 12 values, the header says 13");
  EXPECT_EQ(ReadFailureMessage("The file cannot be opened.", "/data/w.xml",
                               TextReadFailure(3, 0, "damaged")),
            "The file cannot be opened.\nw.xml, line 3: damaged");
  EXPECT_EQ(ReadFailureMessage("Error: ", "a.asc", TReadFailure(), "Invalid numeric data"),
            "Error: Invalid numeric data");
  EXPECT_EQ(ReadFailureMessage("Damaged.", "a.idt", TReadFailure()), "Damaged.");
}

TEST_F(Opener, CommandLineRule) {
  EXPECT_EQ(StartFileFromArguments({}), "");
  EXPECT_EQ(StartFileFromArguments({"  " + P("x.idt") + " "}), P("x.idt"));
  EXPECT_EQ(StartFileFromArguments({P("y.ASC"), "extra"}), P("y.ASC"));
  EXPECT_EQ(StartFileFromArguments({P("s.isc")}), P("s.isc"));
  EXPECT_EQ(StartFileFromArguments({P("d.xml")}), "");  // not at start
  EXPECT_EQ(StartFileFromArguments({P("missing.idt")}), "");
  // Two arguments form one name only when the first names no file and the two together do.
  EXPECT_EQ(StartFileFromArguments({P("My "), "Data.idt"}), P("My Data.idt"));
  EXPECT_EQ(StartFileFromArguments({P("x.idt"), "junk"}), P("x.idt"));
}

TEST_F(Opener, NamesWithoutFolderAreTakenInTheWorkFolder) {
  WorkDir = "/work/folder/";
  EXPECT_EQ(FileNameInWorkDir("a.idt"), "/work/folder/a.idt");
  EXPECT_EQ(FileNameInWorkDir("/abs/a.idt"), "/abs/a.idt");
  EXPECT_EQ(FileNameInWorkDir("sub/a.idt"), "sub/a.idt");
  WorkDir.clear();
}

int HandOverInThread(const QString &name, const QString &socket, bool &answered) {
  THandOverStart start(name, socket);
  const int code = start.Finish();
  answered = start.Answered();
  return code;
}

TEST_F(Opener, HandOverReturnsTheCodeOverAPrivateSocket) {
  const QString socket = P("hand.sock");
  TFileHandOverServer server;
  QString received;
  server.OnFileReceived = [&](const QString &name) {
    received = name;
    return name.endsWith("missing.idt") ? OpenFileMissing : 0;
  };
  ASSERT_TRUE(server.Listen(socket));
  struct stat st {};
  ASSERT_EQ(stat(QFile::encodeName(server.SocketPath()).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  WorkDir = P("");
  bool answered = false;
  EXPECT_EQ(HandOverInThread("missing.idt", socket, answered), OpenFileMissing);
  EXPECT_TRUE(answered);
  EXPECT_EQ(received, WorkDir + "missing.idt");
  EXPECT_EQ(HandOverInThread(QString::fromUtf8("/t/\u00e9t\u00e9.asc"), socket, answered), 0);
  EXPECT_EQ(received, QString::fromUtf8("/t/\u00e9t\u00e9.asc"));
  WorkDir.clear();

  TFileHandOverServer second;
  EXPECT_FALSE(second.Listen(socket));  // one running program per socket
}

// A second start that ends while the running program still shows its answer (a message box runs
// its own event loop) must not take the running program down.
// Its connection freed under the socket's own signal need not crash at once: ctest also runs this
// case under valgrind (HandOverSurvivesASecondStartThatLeaves), which reports any use of it.
TEST_F(Opener, ClientThatLeavesBeforeTheAnswerDoesNotEndTheServer) {
  const QString socket = P("gone.sock");
  TFileHandOverServer server;
  int received = 0;
  std::atomic<bool> boxShown = false, done = false;
  server.OnFileReceived = [&](const QString &name) {
    ++received;
    if (!name.endsWith("damaged.idt")) return 5;
    // The box stays up until the second start has gone and its connection has been freed.
    boxShown = true;
    boxShown.notify_all();
    QEventLoop box;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (done && server.findChildren<QLocalSocket *>().isEmpty()) box.quit();
    });
    poll.start(10);
    QTimer::singleShot(EventWaitLimitMs, &box, [&box] {
      ADD_FAILURE() << "the second start never left";
      box.quit();
    });
    box.exec();
    return 5;
  };
  ASSERT_TRUE(server.Listen(socket));
  std::thread client([&] {
    QLocalSocket s;
    s.connectToServer(socket);
    if (s.waitForConnected(EventWaitLimitMs)) {
      s.write("damaged.idt\n");
      s.waitForBytesWritten(EventWaitLimitMs);
      boxShown.wait(false);
    }
    s.abort();
    done = true;
  });
  // The program's own event loop, as in the running program.
  QEventLoop program;
  QTimer finished;
  QObject::connect(&finished, &QTimer::timeout, [&] {
    if (done && received == 1 && server.findChildren<QLocalSocket *>().isEmpty()) program.quit();
  });
  finished.start(10);
  QTimer::singleShot(EventWaitLimitMs, &program, [&program] {
    ADD_FAILURE() << "the hand-over never ended";
    program.quit();
  });
  program.exec();
  client.join();
  EXPECT_EQ(received, 1);
  bool ok = false;
  EXPECT_EQ(HandOverInThread("next.idt", socket, ok), 5);
  EXPECT_TRUE(ok);
}

TEST_F(Opener, NoRunningProgramAndStaleSocket) {
  int code = 7;
  EXPECT_FALSE(HandOverFile("x.idt", code, P("none.sock"), 200));
  EXPECT_EQ(code, 7);
  WriteFileBytes(P("stale.sock"), "");
  TFileHandOverServer server;
  EXPECT_TRUE(server.Listen(P("stale.sock")));
}

// Environment variables of one test, the old values back at its end (a null text unsets).
class TEnvironment {
 public:
  ~TEnvironment() {
    for (const auto &[name, value] : FSaved)
      value ? void(qputenv(name.c_str(), *value)) : void(qunsetenv(name.c_str()));
  }
  void Set(const char *Name, const QString &Value) {
    FSaved.try_emplace(
        Name, qEnvironmentVariableIsSet(Name) ? std::optional(qgetenv(Name)) : std::nullopt);
    Value.isNull() ? void(qunsetenv(Name)) : void(qputenv(Name, QFile::encodeName(Value)));
  }

 private:
  std::map<std::string, std::optional<QByteArray>> FSaved;
};

// The socket's folder from the runtime folder and the temporary folder of each case.
class HandOverPlace : public Opener {
 protected:
  void SetUp() override {
    Opener::SetUp();
    QDir(Dir.path()).mkpath(QStringLiteral("tmp"));
    Env.Set("TMPDIR", P("tmp"));
    Env.Set("XDG_RUNTIME_DIR", QString());
  }
  QString OwnTempFolder() const { return P(QStringLiteral("tmp/varelo-%1").arg(geteuid())); }
  static QString Folder(const QString &Socket) { return QFileInfo(Socket).path(); }
  static mode_t Mode(const QString &Path) {
    struct stat st {};
    return lstat(QFile::encodeName(Path).constData(), &st) == 0 ? st.st_mode : 0;
  }
  // A folder of the test with the given mode.
  QString MadeFolder(const QString &Name, mode_t Mode) const {
    QDir(Dir.path()).mkpath(Name);
    chmod(QFile::encodeName(P(Name)).constData(), Mode);
    return P(Name);
  }
  TEnvironment Env;
};

TEST_F(HandOverPlace, ThePrivateRuntimeFolderOrAnOwnFolderUnderTemp) {
  const QString runtime = MadeFolder("runtime", 0700);
  Env.Set("XDG_RUNTIME_DIR", runtime);
  EXPECT_EQ(Folder(HandOverSocketName()), runtime);

  struct TCase {
    const char *What;
    QString Runtime;
  };
  QFile::link(runtime, P("runtime-link"));
  const TCase fallbacks[] = {{"unset", QString()},
                             {"empty", QStringLiteral("")},
                             {"open to others", MadeFolder("open", 0755)},
                             {"a link", P("runtime-link")},
                             {"missing", P("missing")},
                             {"relative", QStringLiteral("runtime")}};
  for (const TCase &c : fallbacks) {
    Env.Set("XDG_RUNTIME_DIR", c.Runtime);
    EXPECT_EQ(Folder(HandOverSocketName()), OwnTempFolder()) << c.What;
    EXPECT_EQ(Mode(OwnTempFolder()), mode_t(S_IFDIR | 0700)) << c.What;
  }
  // The socket of a program listening there is the user's alone.
  TFileHandOverServer server;
  ASSERT_TRUE(server.Listen(HandOverSocketName()));
  EXPECT_EQ(Mode(server.SocketPath()), mode_t(S_IFSOCK | 0600));
}

// A folder of that name that is not the user's own, or not private, is not used (someone else
// may have made it to listen there first): no hand-over, each start runs its own program.
TEST_F(HandOverPlace, AnOwnFolderThatCannotBeTrustedGivesNoSocket) {
  MadeFolder("elsewhere", 0700);
  const std::pair<const char *, std::function<void()>> cases[] = {
      {"open to others", [&] { MadeFolder(QStringLiteral("tmp/varelo-%1").arg(geteuid()), 0777); }},
      {"a link", [&] { QFile::link(P("elsewhere"), OwnTempFolder()); }},
      {"a file", [&] { WriteFileBytes(OwnTempFolder(), ""); }},
      {"another user's",
       [&] {
         MadeFolder(QStringLiteral("tmp/varelo-%1").arg(geteuid()), 0700);
         EXPECT_EQ(chown(QFile::encodeName(OwnTempFolder()).constData(), 65534, 65534), 0);
       }},
  };
  for (const auto &[what, make] : cases) {
    if (what == std::string("another user's") && geteuid() != 0) continue;  // needs root
    QDir(OwnTempFolder()).removeRecursively();
    QFile::remove(OwnTempFolder());
    make();
    EXPECT_EQ(HandOverSocketName(), "") << what;
    int code = 7;
    EXPECT_FALSE(HandOverFile("x.idt", code, HandOverSocketName(), 200)) << what;
    EXPECT_EQ(code, 7);
    TFileHandOverServer server;
    EXPECT_FALSE(server.Listen(HandOverSocketName())) << what;
  }
}

// Two sessions of one user, on two displays or with two homes, each keep their own program.
TEST_F(HandOverPlace, TheNameIsKeyedByDisplayAndSettingsFolder) {
  Env.Set("DISPLAY", QStringLiteral(":23"));
  Env.Set("WAYLAND_DISPLAY", QString());
  SetRegistryFolder(P("home1/.config"));
  const QString first = HandOverSocketName();
  EXPECT_EQ(HandOverSocketName(), first);
  EXPECT_TRUE(QFileInfo(first).fileName().startsWith(QLatin1String("varelo-")))
      << first.toStdString();
  const std::pair<const char *, std::function<void()>> others[] = {
      {"display :25", [&] { Env.Set("DISPLAY", QStringLiteral(":25")); }},
      {"a Wayland display", [&] { Env.Set("WAYLAND_DISPLAY", QStringLiteral("wayland-1")); }},
      {"no display", [&] { Env.Set("DISPLAY", QString()); }},
      {"another home", [&] { SetRegistryFolder(P("home2/.config")); }},
  };
  for (const auto &[what, change] : others) {
    Env.Set("DISPLAY", QStringLiteral(":23"));
    Env.Set("WAYLAND_DISPLAY", QString());
    SetRegistryFolder(P("home1/.config"));
    change();
    EXPECT_NE(HandOverSocketName(), first) << what;
  }

  // The program on :23 takes no file from a start on :25.
  Env.Set("DISPLAY", QStringLiteral(":23"));
  Env.Set("WAYLAND_DISPLAY", QString());
  SetRegistryFolder(P("home1/.config"));
  TFileHandOverServer server;
  int received = 0;
  server.OnFileReceived = [&](const QString &) {
    ++received;
    return 0;
  };
  ASSERT_TRUE(server.Listen(HandOverSocketName()));
  Env.Set("DISPLAY", QStringLiteral(":25"));
  bool answered = true;
  HandOverInThread(P("x.idt"), HandOverSocketName(), answered);
  EXPECT_FALSE(answered);
  Env.Set("DISPLAY", QStringLiteral(":23"));
  HandOverInThread(P("x.idt"), HandOverSocketName(), answered);
  EXPECT_TRUE(answered);
  EXPECT_EQ(received, 1);
  SetRegistryFolder(QString());
}

// A peer of another user (here one that reaches a socket opened to all) is dropped unread: it
// gets no answer and the program opens nothing. Acting as another user needs root.
TEST_F(Opener, APeerOfAnotherUserIsDroppedUnread) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
  TFileHandOverServer server;
  int received = 0;
  server.OnFileReceived = [&](const QString &) {
    ++received;
    return 0;
  };
  ASSERT_TRUE(server.Listen(P("open.sock")));
  chmod(QFile::encodeName(Dir.path()).constData(), 0711);
  chmod(QFile::encodeName(server.SocketPath()).constData(), 0666);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const QByteArray path = QFile::encodeName(server.SocketPath());
  ASSERT_LT(size_t(path.size()), sizeof addr.sun_path);
  memcpy(addr.sun_path, path.constData(), size_t(path.size()));
  // The child makes only system calls: exit code 0 closed unanswered, 1 answered, 2 no connection.
  const pid_t child = fork();
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) _exit(2);
    const char line[] = "x.idt\n";
    // The listener may drop the peer before the line is written: no SIGPIPE, and no answer.
    if (send(fd, line, sizeof line - 1, MSG_NOSIGNAL) != ssize_t(sizeof line - 1)) _exit(0);
    char answer[16];
    _exit(read(fd, answer, sizeof answer) > 0 ? 1 : 0);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  QElapsedTimer waited;
  waited.start();
  while (waitpid(child, &status, WNOHANG) == 0 && waited.elapsed() < EventWaitLimitMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  QCoreApplication::processEvents();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(received, 0);
  bool answered = false;
  HandOverInThread(P("x.idt"), server.SocketPath(), answered);  // the user's own still works
  EXPECT_TRUE(answered);
  EXPECT_EQ(received, 1);
}

}  // namespace
