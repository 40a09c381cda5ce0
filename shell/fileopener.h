// Where files reach the running program from outside: the command-line rule, names taken in
// the work folder, and the hand-over of a file name from a second start of the program over a
// local socket only the current user can open.
#pragma once

#include <QLocalSocket>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

class QLocalServer;
struct TReadFailure;

// OpenFileByExtension's code for a file that does not exist.
inline constexpr int OpenFileMissing = 99;

// The message of a file that could not be read: Intro (a translated text), then where and why
// the reader stopped ("wine.asc, line 17: a row has 12 values, the header says 13"), or
// Fallback when the reader left no record; on a line of its own unless Intro ends with a blank
// or a colon.
QString ReadFailureMessage(const QString &Intro, const QString &FileName,
                           const TReadFailure &Failure, const QString &Fallback = QString());

// A name without a folder part is taken in WorkDir; other names stay as given.
QString FileNameInWorkDir(const QString &FileName);

// The file named by the program's arguments (without the program itself): the first argument,
// trimmed, or, when that names no file, the first two joined when they name one.
QString FileNameFromArguments(const QStringList &Args);
// That file when it exists and ends in ".isc", ".asc" or ".idt" (any case), else empty.
QString StartFileFromArguments(const QStringList &Args);

// The socket of the program running for this user, display (DISPLAY, WAYLAND_DISPLAY) and
// settings folder, in a folder only the user can enter: the runtime folder when it is the user's
// own with no rights for others, else "varelo-<uid>" under the temporary folder, made with mode
// 0700. Empty when neither folder can be trusted (no hand-over then).
QString HandOverSocketName();

// Owned by the running program: receives file names from later starts of the same user (other
// peers are dropped unread) and answers each with the code OnFileReceived returns. The files are
// opened one after the other, in the order they came: one that arrives while another is being
// opened (its question open) waits until that one is answered.
class TFileHandOverServer : public QObject {
  Q_OBJECT

 public:
  explicit TFileHandOverServer(QObject *owner = nullptr);
  // False when another program of this user listens already (or the socket cannot be made).
  bool Listen(const QString &SocketName = HandOverSocketName());
  QString SocketPath() const;

  std::function<int(const QString &FileName)> OnFileReceived;

 signals:
  // A file arrived while another one is being opened; it waits its turn.
  void FileWaiting(const QString &FileName);

 private:
  struct TPendingFile {
    QString Name;
    QPointer<QLocalSocket> Client;
  };
  void Accept();
  void OpenNext();
  QLocalServer *FServer;
  std::deque<TPendingFile> FPending;
  bool FOpening = false;
};

// A second start hands FileName to the running program and waits for its code. False when no
// program listens or the connection breaks (Code unchanged); TimeoutMs -1 waits for the answer.
bool HandOverFile(const QString &FileName, int &Code,
                  const QString &SocketName = HandOverSocketName(), int TimeoutMs = -1);
