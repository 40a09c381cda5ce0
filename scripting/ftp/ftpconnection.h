// The FTP client of scripts on libcurl: one reused connection, TLS required for every login but
// an anonymous one, which takes TLS when the server offers it (certificates verified, no fallback
// to a plain login after a failed handshake) and is told of when it goes in clear, results as
// integer codes. Server error replies become the codes of each operation; network failures
// (refused, broken, timed out) and names holding control characters raise EFtpError. The password
// stays in this object: nothing reads it back, traces or stores it, and it never goes into a URL.
#pragma once

#include "foundation/errors.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class EFtpError : public EQKTError {
  using EQKTError::EQKTError;
};

// The time-out Connect sets, in milliseconds.
inline constexpr int FtpDefaultTimeOut = 5000;

class TFtpConnection : public QObject {
  Q_OBJECT

 public:
  explicit TFtpConnection(QObject *owner = nullptr);
  ~TFtpConnection() override;

  // The server the next Connect goes to, "name" or "name:port" (port 21 when none); no user,
  // path or blanks. The operations after a Connect go to the server it connected to.
  QString Host() const { return FHost; }
  void SetHost(const QString &v) { FHost = v; }
  QString UserId() const { return FUserId; }
  void SetUserId(const QString &v) { FUserId = v; }
  void SetPwd(const QString &v) { FPwd = v; }
  // What anything shows of the password: "********" when one is set, else an empty text.
  QString MaskedPwd() const { return FPwd.isEmpty() ? QString() : QStringLiteral("********"); }
  // Passive transfers (the client opens the data connection); on by default.
  bool Passive() const { return FPassive; }
  void SetPassive(bool v) { FPassive = v; }
  // The longest time without data before a transfer fails, in milliseconds; 0 or less: no limit.
  int TimeOut() const { return FTimeOut; }
  void SetTimeOut(int ms) { FTimeOut = ms; }
  // A PEM file of certificates trusted besides the system's; empty: the system's only.
  void SetCAFile(const QString &v) { FCAFile = v; }

  // Binary transfers, the time-out back to 5000 ms, then MayConnect is asked, and then connect
  // and log in: 0 and connected, or -1 on any error, also when the server refuses TLS for a login
  // that needs it, and when MayConnect refused (nothing left the machine, not even a look-up).
  int Connect();
  // No password and the user "anonymous", "ftp" or none: the only logins allowed in clear.
  bool AnonymousLogin() const;
  // Stops a running transfer (its operation returns -9); -1 when not connected, else 0.
  int Abort();
  // Set by the first successful Connect, never cleared.
  bool IsConnected() const { return FIsConnected; }
  // The last exchange with the server went over TLS.
  bool Protected() const { return FProtected; }

  // The codes shared by the operations below: -1 not connected, -9 another server error reply.
  // Every name, local or remote, is checked first: a control character in it raises.
  // Uploads the whole local file, appending to the remote one when Append: -2 the local file
  // does not exist (nothing is sent); replies 500: -5, 530: -4, 550: -3.
  int Put(const QString &SrcFile, const QString &DstFile, bool Append);
  // Downloads into a temporary file beside DstFile, renamed over it when complete: -6 the local
  // folder does not exist; replies 500: -5, 530: -3, 550: -2.
  int Get(const QString &SrcFile, const QString &DstFile);
  // The listing of the mask (names only, or the server's full lines when Details) replaces
  // FileList: -4 Details with "*" or "?" in the mask; replies 530: -3, 550: -2.
  int List(const QString &FileMask, bool Details, QStringList &FileList);
  // The size the server reports, -1 when it reports none, -2 when not connected.
  int64_t FileSize(const QString &AFile);
  // Replies 530: -3, 550: -2. Relative names are taken from the folder of the last ChangeDir.
  int MakeDir(const QString &Path);
  int Delete(const QString &AFile);
  int ChangeDir(const QString &Path);
  int RemoveDir(const QString &Path);
  int Rename(const QString &SrcFile, const QString &DstFile);

  // The host the operations go to: the one of the last Connect that MayConnect allowed.
  QString Server() const { return FServer; }
  // The remote folder relative names start from ("/" before Connect).
  QString CurrentDir() const { return FCurrentDir; }

  // Called while an operation runs (whenever libcurl reports progress, about once a second when
  // nothing moves); true stops a transfer as Abort does.
  std::function<bool()> OnIdle;
  // Get hands it the writing of the local file: it may raise to refuse the file, calls Write with
  // the name to write and puts the result in place. Unset: Write gets LocalFile itself.
  std::function<void(const QString &LocalFile, const std::function<void(const QString &Path)> &Write)>
      WriteLocal;
  // Connect asks it with the host before the name is looked up; false refuses. Unset: every
  // host may be reached.
  std::function<bool(const QString &Host)> MayConnect;
  // Called once a connection when an exchange went without TLS (an anonymous login to a server
  // without TLS, or one whose TLS a man in the middle removed): nothing it transfers is protected.
  std::function<void()> OnUnprotected;
  // Milliseconds of a steady clock, for the time-out (tests give their own).
  std::function<int64_t()> Clock;

  struct TTransfer;

 private:
  struct TReplyCodes;
  int Perform(TTransfer &t, const TReplyCodes &codes);
  int Download(const QString &SrcFile, const QString &LocalFile, const QString &DstFile);
  int Command(const QStringList &Commands);
  void Prepare(TTransfer &t, const QString &Url);
  QString RemotePath(const QString &Name) const;
  QString Url(const QString &AbsPath) const;

  QString FHost, FServer, FUserId, FPwd, FCAFile;
  bool FPassive = true;
  int FTimeOut = FtpDefaultTimeOut;
  bool FIsConnected = false;
  bool FAbortRequested = false;
  bool FProtected = false, FUnprotectedTold = false;
  QString FCurrentDir = QStringLiteral("/");
  void *FCurl = nullptr;
};
