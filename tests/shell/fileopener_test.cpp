// The command-line rule, work-folder names and the file hand-over between two starts.
#include "shell/fileopener.h"

#include "foundation/readfailure.h"
#include "shell/progdirs.h"
#include "shellfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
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

// The client runs in its own thread (it blocks); the server needs this thread's event loop.
int HandOverInThread(const QString &name, const QString &socket, bool &answered) {
  std::atomic<bool> done = false;
  int code = -12345;
  std::thread client([&] {
    answered = HandOverFile(name, code, socket, 5000);
    done = true;
  });
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  client.join();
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
    QEventLoop box;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (done && server.findChildren<QLocalSocket *>().isEmpty()) box.quit();
    });
    poll.start(10);
    QTimer::singleShot(2000, &box, &QEventLoop::quit);
    box.exec();
    return 5;
  };
  ASSERT_TRUE(server.Listen(socket));
  std::thread client([&] {
    QLocalSocket s;
    s.connectToServer(socket);
    if (s.waitForConnected(1000)) {
      s.write("damaged.idt\n");
      s.waitForBytesWritten(1000);
      while (!boxShown) std::this_thread::sleep_for(std::chrono::milliseconds(5));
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
  QTimer::singleShot(5000, &program, &QEventLoop::quit);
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

}  // namespace
