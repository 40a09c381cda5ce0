// Where files reach the running program from outside: the command-line rule, names taken in
// the work folder, and the hand-over of a file name from a second start of the program over a
// local socket only the current user can open.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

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
// peers are dropped unread) and answers each with the code OnFileReceived returns.
class TFileHandOverServer : public QObject {
  Q_OBJECT

 public:
  explicit TFileHandOverServer(QObject *owner = nullptr);
  // False when another program of this user listens already (or the socket cannot be made).
  bool Listen(const QString &SocketName = HandOverSocketName());
  QString SocketPath() const;

  std::function<int(const QString &FileName)> OnFileReceived;

 private:
  void Accept();
  QLocalServer *FServer;
};

// A second start hands FileName to the running program and waits for its code. False when no
// program listens or the connection breaks (Code unchanged); TimeoutMs -1 waits for the answer.
bool HandOverFile(const QString &FileName, int &Code,
                  const QString &SocketName = HandOverSocketName(), int TimeoutMs = -1);
