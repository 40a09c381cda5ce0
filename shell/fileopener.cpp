// The command-line rule, work-folder names and the file hand-over between two starts.
#include "shell/fileopener.h"

#include "foundation/readfailure.h"
#include "shell/progdirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

namespace {

bool IsStartFileType(const QString &name) {
  const QString ext = QFileInfo(name).suffix().toLower();
  return ext == u"isc" || ext == u"asc" || ext == u"idt";
}

// Longest name a client may send; longer lines are refused.
constexpr qint64 MaxHandOverLine = 64 * 1024;

}  // namespace

QString ReadFailureMessage(const QString &Intro, const QString &FileName,
                           const TReadFailure &Failure, const QString &Fallback) {
  const QString detail = ReadFailureText(FileName, Failure);
  const QString text = detail.isEmpty() ? Fallback : detail;
  // An intro that ends a sentence gets the place on a line of its own.
  const bool runsOn = Intro.isEmpty() || Intro.back().isSpace() || Intro.endsWith(u':');
  return text.isEmpty() || runsOn ? Intro + text : Intro + u'\n' + text;
}

QString FileNameInWorkDir(const QString &FileName) {
  if (FileName.isEmpty() || FileName.contains(u'/')) return FileName;
  return WorkDir + FileName;
}

QString FileNameFromArguments(const QStringList &Args) {
  if (Args.isEmpty()) return {};
  const QString name = Args[0].trimmed();
  if (!QFileInfo(name).isFile() && Args.size() > 1) {
    const QString joined = (Args[0] + Args[1]).trimmed();
    if (QFileInfo(joined).isFile()) return joined;
  }
  return name;
}

QString StartFileFromArguments(const QStringList &Args) {
  const QString name = FileNameFromArguments(Args);
  return QFileInfo(name).isFile() && IsStartFileType(name) ? name : QString();
}

QString HandOverSocketName() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  return dir + QStringLiteral("/varelo-") + qEnvironmentVariable("USER", QStringLiteral("user")) +
         QStringLiteral(".sock");
}

TFileHandOverServer::TFileHandOverServer(QObject *owner)
    : QObject(owner), FServer(new QLocalServer(this)) {
  FServer->setSocketOptions(QLocalServer::UserAccessOption);
  connect(FServer, &QLocalServer::newConnection, this, &TFileHandOverServer::Accept);
}

bool TFileHandOverServer::Listen(const QString &SocketName) {
  // Listening would replace the socket of a running program; a socket left by a program that
  // ended without removing it answers nobody and is removed.
  QLocalSocket probe;
  probe.connectToServer(SocketName);
  if (probe.waitForConnected(500)) return false;
  QLocalServer::removeServer(SocketName);
  if (!FServer->listen(SocketName)) return false;
  QFile::setPermissions(FServer->fullServerName(), QFile::ReadOwner | QFile::WriteOwner);
  return true;
}

QString TFileHandOverServer::SocketPath() const {
  return FServer->fullServerName();
}

void TFileHandOverServer::Accept() {
  while (QLocalSocket *client = FServer->nextPendingConnection()) {
    connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    connect(client, &QLocalSocket::readyRead, this, [this, client] {
      if (!client->canReadLine()) {
        if (client->bytesAvailable() > MaxHandOverLine) client->disconnectFromServer();
        return;
      }
      // One file per connection, opened after the socket's own signal has returned: opening
      // may show a message box whose event loop lets the second start end and its socket be
      // freed meanwhile. Only a live connection is answered.
      disconnect(client, &QLocalSocket::readyRead, this, nullptr);
      const QString name = QString::fromUtf8(client->readLine(MaxHandOverLine)).chopped(1);
      QMetaObject::invokeMethod(
          this,
          [this, name, alive = QPointer<QLocalSocket>(client)] {
            const int code = OnFileReceived ? OnFileReceived(FileNameInWorkDir(name)) : 0;
            if (!alive || alive->state() != QLocalSocket::ConnectedState) return;
            alive->write(QByteArray::number(code) + '\n');
            alive->flush();
            alive->disconnectFromServer();
          },
          Qt::QueuedConnection);
    });
  }
}

bool HandOverFile(const QString &FileName, int &Code, const QString &SocketName, int TimeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(SocketName);
  if (!socket.waitForConnected(1000)) return false;
  QString line = FileName;
  line.remove(u'\n');
  socket.write(line.toUtf8() + '\n');
  if (!socket.waitForBytesWritten(TimeoutMs)) return false;
  while (!socket.canReadLine())
    if (!socket.waitForReadyRead(TimeoutMs)) return false;
  bool ok = false;
  const int code = socket.readLine().trimmed().toInt(&ok);
  if (ok) Code = code;
  return ok;
}
