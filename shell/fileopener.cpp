// The command-line rule, work-folder names and the file hand-over between two starts.
#include "shell/fileopener.h"

#include "foundation/readfailure.h"
#include "platform/registry.h"
#include "shell/progdirs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsStartFileType(const QString &name) {
  const QString ext = QFileInfo(name).suffix().toLower();
  return ext == u"isc" || ext == u"asc" || ext == u"idt";
}

// Longest name a client may send; longer lines are refused.
constexpr qint64 MaxHandOverLine = 64 * 1024;

// A real folder (not a link) of this user that nobody else may enter or list.
bool IsPrivateFolder(const QString &Dir) {
  struct stat st {};
  return QDir::isAbsolutePath(Dir) && lstat(QFile::encodeName(Dir).constData(), &st) == 0 &&
         S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

// Another local user could listen first on a socket in a folder all may write to.
QString PrivateSocketFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (IsPrivateFolder(runtime)) return QDir::cleanPath(runtime);
  const QString own = QDir::tempPath() + QStringLiteral("/varelo-%1").arg(geteuid());
  mkdir(QFile::encodeName(own).constData(), 0700);  // one that exists already is checked as well
  return IsPrivateFolder(own) ? own : QString();
}

bool PeerIsThisUser(const QLocalSocket &Socket) {
  ucred cred {};
  socklen_t size = sizeof cred;
  return getsockopt(int(Socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 &&
         cred.uid == geteuid();
}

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
  const QString folder = PrivateSocketFolder();
  if (folder.isEmpty()) return {};
  // Two sessions of one user (another display, another home) each keep their own program.
  const QFileInfo settings(RegistryFolder());
  const QString settingsPath =
      settings.exists() ? settings.canonicalFilePath() : settings.absoluteFilePath();
  const QString key = QString::number(geteuid()) + u'\n' + qEnvironmentVariable("DISPLAY") +
                      u'\n' + qEnvironmentVariable("WAYLAND_DISPLAY") + u'\n' + settingsPath;
  const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256);
  return folder + QStringLiteral("/varelo-") + QString::fromLatin1(hash.toHex().left(16)) +
         QStringLiteral(".sock");
}

TFileHandOverServer::TFileHandOverServer(QObject *owner)
    : QObject(owner), FServer(new QLocalServer(this)) {
  FServer->setSocketOptions(QLocalServer::UserAccessOption);
  connect(FServer, &QLocalServer::newConnection, this, &TFileHandOverServer::Accept);
}

bool TFileHandOverServer::Listen(const QString &SocketName) {
  if (SocketName.isEmpty()) return false;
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
    if (!PeerIsThisUser(*client)) {
      client->abort();
      client->deleteLater();
      continue;
    }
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
      FPending.push_back({name, client});
      if (FOpening) emit FileWaiting(name);
      QMetaObject::invokeMethod(this, &TFileHandOverServer::OpenNext, Qt::QueuedConnection);
    });
  }
}

void TFileHandOverServer::OpenNext() {
  // The message box of the file being opened runs an event loop that brings this call for the
  // next file: that one is opened when the box's file is answered.
  if (FOpening || FPending.empty()) return;
  const TPendingFile next = FPending.front();
  FPending.pop_front();
  FOpening = true;
  const int code = OnFileReceived ? OnFileReceived(FileNameInWorkDir(next.Name)) : 0;
  FOpening = false;
  if (next.Client && next.Client->state() == QLocalSocket::ConnectedState) {
    next.Client->write(QByteArray::number(code) + '\n');
    next.Client->flush();
    next.Client->disconnectFromServer();
  }
  if (!FPending.empty())
    QMetaObject::invokeMethod(this, &TFileHandOverServer::OpenNext, Qt::QueuedConnection);
}

bool HandOverFile(const QString &FileName, int &Code, const QString &SocketName, int TimeoutMs) {
  if (SocketName.isEmpty()) return false;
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
