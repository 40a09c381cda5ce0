// The FTP client of scripts on one reused libcurl easy handle.
#include "scripting/ftp/ftpconnection.h"

#include "foundation/stringutils.h"

#include <curl/curl.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

#include <mutex>

namespace {

// Carries out FTP operations for scripts on one libcurl handle, which keeps its connection between
// calls. Connect has to succeed first, since it sets the server, the current folder and the
// connected flag that the other operations test. An operation then makes a TTransfer on the stack,
// lets Prepare reset the handle and set the common options, adds its own options and calls
// Perform. Perform turns the outcome into 0, a negative code or an exception, while the callbacks
// reach the state of the running operation through the TTransfer.
CURL *Handle(void *p) {
  return static_cast<CURL *>(p);
}

// Errors after which the server's last reply says what went wrong.
bool IsServerRefusal(CURLcode code) {
  // A code from this list is not enough by itself: Perform also wants a reply of 400 or more
  // before it treats the failure as the server's answer.
  switch (code) {
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_WEIRD_PASS_REPLY:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_COULDNT_SET_TYPE:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_QUOTE_ERROR:
    case CURLE_UPLOAD_FAILED:
    case CURLE_FTP_PORT_FAILED:
    case CURLE_FTP_COULDNT_USE_REST:
    case CURLE_LOGIN_DENIED:
    case CURLE_REMOTE_DISK_FULL:
    case CURLE_REMOTE_FILE_EXISTS:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_FTP_PRET_FAILED:
      return true;
    default:
      return false;
  }
}

// Names go into FTP command lines, where a line break would start a command of its own, and
// local names into system calls, which end a name at a NUL.
void CheckNames(std::initializer_list<QString> names) {
  // The first bad name raises, so operations call this before they touch the disk or the
  // connection.
  for (const QString &name : names)
    if (HasControlCharacter(name))
      throw EFtpError(
          QStringLiteral("FTP: a name holds a line break or another control character"));
}

int64_t SteadyMs() {
  // Starts on the first call and then runs on. Just the differences between two readings mean
  // anything.
  static QElapsedTimer t = [] {
    QElapsedTimer e;
    e.start();
    return e;
  }();
  return t.elapsed();
}

}  // namespace

// The state of one perform: what the callbacks read and write.
struct TFtpConnection::TTransfer {
  // Set by Prepare; the progress callback reads the time limit, the abort flag and the hooks
  // through it.
  TFtpConnection *Owner = nullptr;
  QFile *Source = nullptr;      // upload
  QSaveFile *Target = nullptr;  // download
  QByteArray *Body = nullptr;   // listing
  curl_slist *Quote = nullptr;  // commands
  // libcurl writes its message here during the perform. It starts empty, so Perform can tell
  // whether there is one.
  char Error[CURL_ERROR_SIZE] = {};
  // No byte count equals -1, so the first progress call always counts as movement and sets
  // LastMove to the current time.
  int64_t LastBytes = -1, LastMove = 0;
  // Both cases end the perform through the same callback result, so these flags are what tells
  // them apart afterwards.
  bool Stopped = false, TimedOut = false;
  bool Tls = false;  // bytes went through TLS
  // libcurl does not copy the command list, so it has to live until the perform is over. Freeing a
  // null list does nothing.
  ~TTransfer() { curl_slist_free_all(Quote); }
};

// Codes of the replies 500, 530 and 550; any other error reply gives -9.
struct TFtpConnection::TReplyCodes {
  int R500, R530, R550;
  // With the codes {-5, -4, -3} a reply of 550 gives -3, and a reply of 553 gives -9.
  int Of(long reply) const {
    return reply == 500 ? R500 : reply == 530 ? R530 : reply == 550 ? R550 : -9;
  }
};

namespace {

size_t ReadSource(char *buf, size_t size, size_t n, void *p) {
  auto *t = static_cast<TFtpConnection::TTransfer *>(p);
  const qint64 got = t->Source->read(buf, qint64(size * n));
  // A result of 0 tells libcurl that the file has ended, so a read error needs the abort value to
  // be told from it.
  return got < 0 ? CURL_READFUNC_ABORT : size_t(got);
}

size_t WriteTarget(char *buf, size_t size, size_t n, void *p) {
  auto *t = static_cast<TFtpConnection::TTransfer *>(p);
  const qint64 bytes = qint64(size * n);
  // Returning fewer bytes than were offered makes libcurl end the transfer with a write error, for
  // example when the disk is full.
  if (t->Target) return t->Target->write(buf, bytes) == bytes ? size_t(bytes) : 0;
  // With neither a file nor a body the bytes are dropped, but they still count as taken so that
  // the transfer goes on.
  if (t->Body) t->Body->append(buf, bytes);
  return size_t(bytes);
}

}  // namespace

TFtpConnection::TFtpConnection(QObject *owner) : QObject(owner) {
  // The global set-up of libcurl runs once per process, before the first handle is made, however
  // many connections there are.
  static std::once_flag init;
  std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  FCurl = curl_easy_init();
  if (!FCurl) throw EFtpError(QStringLiteral("FTP: libcurl could not be started"));
}

TFtpConnection::~TFtpConnection() {
  curl_easy_cleanup(Handle(FCurl));
}

// Relative names start at the current folder and dots are resolved here: with "/pub" as the
// folder, "../a.txt" becomes "/a.txt". A trailing slash is lost, so callers that mean a folder add
// it again.
QString TFtpConnection::RemotePath(const QString &Name) const {
  CheckNames({Name});
  const QString path = Name.startsWith(u'/') ? Name : FCurrentDir + u'/' + Name;
  return QDir::cleanPath(path);
}

namespace {

// A host name goes into the URL as it stands: nothing in it may start a user, a path or a query.
void CheckHost(const QString &Host) {
  // A colon is allowed, so "host:2121" keeps its port.
  static const QRegularExpression badHost(QStringLiteral("[\\s@/\\\\?#\\x00-\\x1f]"));
  if (Host.isEmpty() || Host.contains(badHost))
    throw EFtpError(QStringLiteral("FTP: \"%1\" is no host name").arg(Host));
}

// "/a b/c" -> "ftp://host/%2Fa%20b/c": absolute, every part encoded.
QString ServerUrl(const QString &Host, const QString &AbsPath) {
  CheckHost(Host);
  QStringList parts;
  for (const QString &p : AbsPath.split(u'/', Qt::SkipEmptyParts))
    parts << QString::fromLatin1(QUrl::toPercentEncoding(p));
  // The trailing slash tells libcurl that the last part is a folder; without it that part is taken
  // as a file name.
  const bool folder = AbsPath.endsWith(u'/');
  // The encoded slash makes the path start at the root of the server. A plain one would start at
  // the login folder.
  QString url = QStringLiteral("ftp://") + Host + QStringLiteral("/%2F") + parts.join(u'/');
  if (folder && !parts.isEmpty()) url += u'/';
  return url;
}

}  // namespace

// Uses the host of the last Connect, so a later change of FHost does not redirect the session.
QString TFtpConnection::Url(const QString &AbsPath) const {
  return ServerUrl(FServer, AbsPath);
}

// Has to come before an operation sets its own options, because the reset wipes them. The handle
// is given the address of t, so t must stay in place until the perform is over.
void TFtpConnection::Prepare(TTransfer &t, const QString &Url) {
  CURL *h = Handle(FCurl);
  curl_easy_reset(h);  // keeps the connection
  // libcurl copies the strings it is given here, so these arrays may end with this method.
  const QByteArray url = Url.toUtf8(), user = FUserId.toUtf8(), pwd = FPwd.toUtf8(),
                   ca = QFile::encodeName(FCAFile);
  curl_easy_setopt(h, CURLOPT_URL, url.constData());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
  if (!FUserId.isEmpty()) {  // without a user libcurl logs in as "anonymous"
    curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, pwd.constData());
  }
  // A server (or a man in the middle) that refuses AUTH TLS must not get a password in clear.
  curl_easy_setopt(h, CURLOPT_USE_SSL, long(AnonymousLogin() ? CURLUSESSL_TRY : CURLUSESSL_ALL));
  curl_easy_setopt(h, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 demands that the certificate is made out for the host name in the URL.
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!FCAFile.isEmpty()) curl_easy_setopt(h, CURLOPT_CAINFO, ca.constData());
  // One CWD with the full folder path instead of one for each part.
  curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
  // Null leaves libcurl in passive mode; "-" asks for active mode with the address the control
  // connection already uses.
  curl_easy_setopt(h, CURLOPT_FTPPORT, FPassive ? nullptr : "-");
  // Keeps libcurl from using signals for its time limits, which matters in a program with several
  // threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, t.Error);
  // Only to learn whether TLS carried the exchange; nothing of what passes is kept.
  curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(h, CURLOPT_DEBUGDATA, &t);
  curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION,
                   +[](CURL *, curl_infotype type, char *, size_t, void *p) -> int {
                     if (type == CURLINFO_SSL_DATA_IN || type == CURLINFO_SSL_DATA_OUT)
                       static_cast<TTransfer *>(p)->Tls = true;
                     return 0;
                   });
  // This limits just the connecting; a transfer that stalls later is caught in the progress
  // callback.
  if (FTimeOut > 0) curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(FTimeOut));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, WriteTarget);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
  // Progress reports are off by default, and without them neither OnIdle, Abort nor the stall
  // limit would work.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(
      h, CURLOPT_XFERINFOFUNCTION,
      +[](void *p, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) -> int {
        auto *t = static_cast<TTransfer *>(p);
        TFtpConnection &c = *t->Owner;
        // The flag is read after OnIdle has run, so an Abort called from within OnIdle stops the
        // transfer at once.
        if ((c.OnIdle && c.OnIdle()) || c.FAbortRequested) {
          t->Stopped = true;
          return 1;
        }
        const int64_t now = c.Clock ? c.Clock() : SteadyMs();
        // With FTimeOut 1000 and the last new bytes at 5000, a call at 6000 goes on and one at
        // 6001 stops. Every change of the byte count starts the wait again.
        if (dlnow + ulnow != t->LastBytes) {
          t->LastBytes = dlnow + ulnow;
          t->LastMove = now;
        } else if (c.FTimeOut > 0 && now - t->LastMove > c.FTimeOut) {
          t->TimedOut = true;
          return 1;
        }
        return 0;
      });
  t.Owner = this;
  // An Abort left over from before must not stop the operation that starts now.
  FAbortRequested = false;
}

// 0, the code of a server's error reply, or -9 for a transfer stopped by Abort; raises for
// every other failure.
int TFtpConnection::Perform(TTransfer &t, const TReplyCodes &codes) {
  CURL *h = Handle(FCurl);
  const CURLcode rc = curl_easy_perform(h);
  long reply = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply);
  const bool refused = IsServerRefusal(rc) && reply >= 400;
  FProtected = t.Tls;
  // Told once per Connect, and just when the server has answered, so a failed connection attempt
  // does not report an unprotected one.
  if (!FProtected && (rc == CURLE_OK || refused) && !FUnprotectedTold) {
    FUnprotectedTold = true;
    if (OnUnprotected) OnUnprotected();
  }
  if (rc == CURLE_OK) return 0;
  // Stops and time-outs come before the refusal test because both are ends that the progress
  // callback asked for.
  if (t.Stopped) return -9;
  if (t.TimedOut)
    throw EFtpError(QStringLiteral("FTP: no data from %1 for %2 ms").arg(FServer).arg(FTimeOut));
  if (refused) return codes.Of(reply);
  // libcurl does not fill the buffer for every error, so the general text of the code stands in.
  const QString text =
      t.Error[0] ? QString::fromUtf8(t.Error) : QString::fromUtf8(curl_easy_strerror(rc));
  throw EFtpError(QStringLiteral("FTP: ") + text);
}

// The commands go out in order ahead of a transfer that NOBODY leaves out. When the server refuses
// one, libcurl does not send the rest.
int TFtpConnection::Command(const QStringList &Commands) {
  if (!FIsConnected) return -1;
  TTransfer t;
  Prepare(t, Url(QStringLiteral("/")));
  for (const QString &cmd : Commands)
    t.Quote = curl_slist_append(t.Quote, cmd.toUtf8().constData());
  curl_easy_setopt(Handle(FCurl), CURLOPT_QUOTE, t.Quote);
  curl_easy_setopt(Handle(FCurl), CURLOPT_NOBODY, 1L);
  return Perform(t, {-9, -3, -2});
}

// Decides whether TLS is optional. Any password makes it compulsory, and so does a user such as
// "bob" without one.
bool TFtpConnection::AnonymousLogin() const {
  const QString user = FUserId.toLower();
  return FPwd.isEmpty() && (user.isEmpty() || user == u"anonymous" || user == u"ftp");
}

int TFtpConnection::Connect() {
  // Every Connect goes back to the default limit, so another value has to be set after it.
  FTimeOut = FtpDefaultTimeOut;
  FUnprotectedTold = false;
  try {
    // Built first because it checks the host name, so MayConnect is asked about a well-formed name
    // and nothing has been sent yet.
    const QString url = ServerUrl(FHost, QStringLiteral("/"));
    // Even the look-up of a name can carry data to whoever answers for it.
    if (MayConnect && !MayConnect(FHost)) return -1;
    FServer = FHost;
    TTransfer t;
    Prepare(t, url);
    curl_easy_setopt(Handle(FCurl), CURLOPT_NOBODY, 1L);
    if (Perform(t, {-1, -1, -1}) != 0) return -1;
    char *entry = nullptr;
    curl_easy_getinfo(Handle(FCurl), CURLINFO_FTP_ENTRY_PATH, &entry);
    const QString path = entry ? QString::fromUtf8(entry) : QString();
    // The server's folder after login becomes the start for relative names; when it gives no
    // absolute path, the root does.
    FCurrentDir = path.startsWith(u'/') ? QDir::cleanPath(path) : QStringLiteral("/");
    FIsConnected = true;
    return 0;
  } catch (const EQKTError &) {
    return -1;
  }
}

// Just sets a flag: the running transfer ends at its next progress call and Perform then returns
// -9.
int TFtpConnection::Abort() {
  if (!FIsConnected) return -1;
  FAbortRequested = true;
  return 0;
}

int TFtpConnection::Put(const QString &SrcFile, const QString &DstFile, bool Append) {
  CheckNames({SrcFile, DstFile});
  if (!FIsConnected) return -1;
  QFile src(SrcFile);
  // A folder is no file either and gives -2 like a missing one, while a file that exists but
  // cannot be opened raises.
  if (!QFileInfo(SrcFile).isFile()) return -2;
  if (!src.open(QIODevice::ReadOnly))
    throw EFtpError(QStringLiteral("FTP: cannot read \"%1\"").arg(SrcFile));
  TTransfer t;
  t.Source = &src;
  Prepare(t, Url(RemotePath(DstFile)));
  CURL *h = Handle(FCurl);
  curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(h, CURLOPT_APPEND, Append ? 1L : 0L);
  curl_easy_setopt(h, CURLOPT_READFUNCTION, ReadSource);
  curl_easy_setopt(h, CURLOPT_READDATA, &t);
  curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(src.size()));
  return Perform(t, {-5, -4, -3});
}

int TFtpConnection::Get(const QString &SrcFile, const QString &DstFile) {
  CheckNames({SrcFile, DstFile});
  if (!FIsConnected) return -1;
  const QFileInfo target(DstFile);
  // The local folder must exist already; it is not created here.
  if (DstFile.isEmpty() || !target.absoluteDir().exists()) return -6;
  int code = 0;
  // Refers to local variables, so WriteLocal has to call it before it returns. The result comes
  // back through code.
  const auto write = [&](const QString &Path) { code = Download(SrcFile, Path, DstFile); };
  if (WriteLocal)
    WriteLocal(DstFile, write);
  else
    write(target.absoluteFilePath());
  return code;
}

// Get into LocalFile through a temporary file beside it; errors name the file as DstFile.
int TFtpConnection::Download(const QString &SrcFile, const QString &LocalFile,
                             const QString &DstFile) {
  QSaveFile file(LocalFile);
  // Without this QSaveFile could write straight into the target where no temporary file can be
  // made, and a broken transfer would spoil the old content.
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly))
    throw EFtpError(QStringLiteral("FTP: cannot create \"%1\"").arg(DstFile));
  TTransfer t;
  t.Target = &file;
  Prepare(t, Url(RemotePath(SrcFile)));
  const int code = Perform(t, {-5, -3, -2});
  if (code != 0) {
    // The temporary file is dropped and a file already under that name stays as it was.
    file.cancelWriting();
    return code;
  }
  if (!file.commit()) throw EFtpError(QStringLiteral("FTP: cannot write \"%1\"").arg(DstFile));
  return 0;
}

int TFtpConnection::List(const QString &FileMask, bool Details, QStringList &FileList) {
  CheckNames({FileMask});
  if (!FIsConnected) return -1;
  // A detailed listing takes no wildcards.
  if (Details && (FileMask.contains(u'*') || FileMask.contains(u'?'))) return -4;
  QByteArray body;
  TTransfer t;
  t.Body = &body;
  Prepare(t, Url(FCurrentDir + u'/'));
  QString request = Details ? QStringLiteral("LIST") : QStringLiteral("NLST");
  if (!FileMask.isEmpty()) request += u' ' + FileMask;
  const QByteArray req = request.toUtf8();
  curl_easy_setopt(Handle(FCurl), CURLOPT_CUSTOMREQUEST, req.constData());
  const int code = Perform(t, {-9, -3, -2});
  if (code != 0) return code;
  // Cleared after success, so a failed listing leaves the caller's list as it was.
  FileList.clear();
  for (QByteArray line : body.split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    // The text after the last line break is empty and is skipped: "a\r\nb\r\n" gives "a" and "b".
    if (!line.isEmpty()) FileList << QString::fromUtf8(line);
  }
  return 0;
}

int64_t TFtpConnection::FileSize(const QString &AFile) {
  CheckNames({AFile});
  // Not connected is -2 here, because -1 stands for a size that could not be learnt.
  if (!FIsConnected) return -2;
  TTransfer t;
  Prepare(t, Url(RemotePath(AFile)));
  // Asks for the file's data without fetching it.
  curl_easy_setopt(Handle(FCurl), CURLOPT_NOBODY, 1L);
  if (Perform(t, {-1, -1, -1}) != 0) return -1;
  curl_off_t size = -1;
  curl_easy_getinfo(Handle(FCurl), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
  return size < 0 ? -1 : int64_t(size);
}

int TFtpConnection::MakeDir(const QString &Path) {
  CheckNames({Path});
  // The path goes into the command as it is, not percent-encoded as in a URL.
  return FIsConnected ? Command({QStringLiteral("MKD ") + RemotePath(Path)}) : -1;
}

int TFtpConnection::Delete(const QString &AFile) {
  CheckNames({AFile});
  return FIsConnected ? Command({QStringLiteral("DELE ") + RemotePath(AFile)}) : -1;
}

int TFtpConnection::RemoveDir(const QString &Path) {
  CheckNames({Path});
  return FIsConnected ? Command({QStringLiteral("RMD ") + RemotePath(Path)}) : -1;
}

int TFtpConnection::Rename(const QString &SrcFile, const QString &DstFile) {
  CheckNames({SrcFile, DstFile});
  if (!FIsConnected) return -1;
  // The order matters: RNFR names the file and RNTO completes the renaming. A refused RNFR ends
  // the list, so RNTO is not sent.
  return Command({QStringLiteral("RNFR ") + RemotePath(SrcFile),
                  QStringLiteral("RNTO ") + RemotePath(DstFile)});
}

// The server changes into the folder (libcurl's own CWD), then relative names start there.
int TFtpConnection::ChangeDir(const QString &Path) {
  CheckNames({Path});
  if (!FIsConnected) return -1;
  const QString dir = RemotePath(Path);
  TTransfer t;
  // The slash makes "/pub/docs" a folder to change into; the root already ends with one.
  Prepare(t, Url(dir == u'/' ? dir : dir + u'/'));
  curl_easy_setopt(Handle(FCurl), CURLOPT_NOBODY, 1L);
  const int code = Perform(t, {-9, -3, -2});
  // After a refusal relative names still start in the old folder.
  if (code == 0) FCurrentDir = dir;
  return code;
}
