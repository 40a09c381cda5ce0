// The FTP server of the FTP tests (data/ftpserver.py on Debian's python3-pyftpdlib) in a
// folder of the test's own, at a free port of 127.0.0.1, plain or with the test certificate.
#pragma once

#include "../common/eventwait.h"
#include "../common/filetesthelpers.h"
#include "tests/common/testpaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Runs a Python FTP server as a child process and gives the tests its address, root folder and
// command log. Start passes the login and paths as arguments and waits for a "PORT n" line, so
// Host is of use only after it succeeds; Put, Read and Log go straight to the disk, past the FTP
// client.
inline const QString FtpUser = QStringLiteral("tester");
inline const QString FtpPassword = QStringLiteral("Pw-7q!zK9#secret");

class TFtpTestServer {
 public:
  ~TFtpTestServer() { Stop(); }

  // False (with a test failure) when the server did not start.
  bool Start(bool Tls) {
    if (!Dir.isValid()) return false;
    QDir(Dir.path()).mkpath(QStringLiteral("root"));
    QStringList args = {DataFile(QStringLiteral("ftpserver.py")), Root(), FtpUser, FtpPassword,
                        LogFile()};
    // The certificate argument alone decides whether the server offers TLS.
    if (Tls) args << DataFile(QStringLiteral("ftp_server.pem"));
    Proc.start(QStringLiteral("/usr/bin/python3"), args);
    if (!Proc.waitForStarted(EventWaitLimitMs)) {
      ADD_FAILURE() << "the FTP test server does not start";
      return false;
    }
    QByteArray out;
    // The line may arrive in pieces, so reading goes on until a line end, a time-out or the end of
    // the process.
    while (!out.contains('\n') && Proc.waitForReadyRead(EventWaitLimitMs))
      out += Proc.readAllStandardOutput();
    const QList<QByteArray> words = out.trimmed().split(' ');
    // "PORT 2121" gives 2121; any other text gives 0 and counts as a failed start.
    Port = words.size() == 2 && words[0] == "PORT" ? words[1].toInt() : 0;
    if (Port <= 0) {
      ADD_FAILURE() << "the FTP test server gave no port: " << out.toStdString()
                    << Proc.readAllStandardError().toStdString();
      return false;
    }
    return true;
  }

  void Stop() {
    // Makes a second call harmless, as when the destructor follows an explicit Stop.
    if (Proc.state() == QProcess::NotRunning) return;
    Proc.closeWriteChannel();  // the server ends when its stdin closes
    if (!Proc.waitForFinished(EventWaitLimitMs)) {
      Proc.kill();
      Proc.waitForFinished(EventWaitLimitMs);
    }
  }

  QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(Port); }
  QString Root() const { return Dir.filePath(QStringLiteral("root")); }
  QString RootFile(const QString &name) const { return Root() + u'/' + name; }
  QString LogFile() const { return Dir.filePath(QStringLiteral("commands.log")); }
  QString Log() const { return QString::fromUtf8(ReadBytes(LogFile())); }
  static QString DataFile(const QString &name) {
    return (VareloTestData() + QStringLiteral("/")) + name;
  }

  void Put(const QString &name, const QByteArray &bytes) const {
    WriteBytes(RootFile(name), bytes);
  }
  QByteArray Read(const QString &name) const { return ReadBytes(RootFile(name)); }

  int Port = 0;

 private:
  QTemporaryDir Dir;
  QProcess Proc;
};
