// Opening documents and programs through QDesktopServices and QProcess.
#include "foundation/shellopen.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>

namespace {

// The numbers match the cases of ShellErrorText. All lie below 32, so a caller that tests for more
// than 32 sees them as failures.
constexpr int ErrFileNotFound = 2;
constexpr int ErrPathNotFound = 3;
constexpr int ErrBadProgram = 11;
constexpr int ErrNoAssociation = 31;

// The executable permission alone is not enough: a document that carries it but has neither header
// is handed to the desktop like any other document.
bool IsProgram(const QFileInfo &info) {
  if (!info.isFile() || !info.isExecutable()) return false;
  QFile f(info.absoluteFilePath());
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = f.read(4);
  // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
  // the \x7f escape.
  return head.startsWith("#!") || head == QByteArray(
                                              "\x7f"
                                              "ELF");
}

// An address such as "https://host/page" or "mailto:someone"; never a plain file name.
bool IsAddress(const QString &name) {
  // Requiring a scheme longer than one letter keeps a drive prefix such as "C:" from passing as an
  // address.
  const QUrl url(name, QUrl::StrictMode);
  return url.isValid() && url.scheme().size() > 1 &&
         (name.contains(QStringLiteral("://")) || url.scheme() == QLatin1String("mailto"));
}

int OpenUrl(const QUrl &url) {
  QString reason;
  return UrlOpener(url, reason) ? ShellOpenSuccess : ErrNoAssociation;
}

// The warnings of this thread while an address is being opened; other threads' pass on.
thread_local QStringList *Heard = nullptr;
// The handler that was installed before Listen. It is shared by all threads, whereas Heard is
// separate for each, so Listen collects only on the thread that is opening an address.
QtMessageHandler PassOn = nullptr;

void Listen(QtMsgType Type, const QMessageLogContext &Context, const QString &Message) {
  if (Heard && Type == QtWarningMsg) Heard->append(Message);
  PassOn(Type, Context, Message);
}

}  // namespace

// Heard points to a local list, so it must be reset before this function returns. The previous
// message handler is put back first, which confines the listening to the openUrl call.
bool DesktopOpenUrl(const QUrl &Url, QString &Reason) {
  QStringList heard;
  Heard = &heard;
  PassOn = qInstallMessageHandler(Listen);
  const bool opened = QDesktopServices::openUrl(Url);
  qInstallMessageHandler(PassOn);
  Heard = nullptr;
  Reason = opened ? QString() : heard.join(QStringLiteral("; "));
  return opened;
}

int ShellOpen(uintptr_t Wnd, const QString &FileName, const QString &Params, int ShowCmd) {
  const QFileInfo info(FileName);
  if (!info.exists()) {
    if (IsAddress(FileName)) return OpenUrl(QUrl(FileName));
    // For a missing "/a/b.txt" the result is 2 when "/a" exists and 3 when it does not.
    return info.absoluteDir().exists() ? ErrFileNotFound : ErrPathNotFound;
  }
  if (IsProgram(info)) {
    // splitCommand honours double quotes: -o "my file" becomes the two arguments -o and my file.
    return QProcess::startDetached(info.absoluteFilePath(), QProcess::splitCommand(Params))
               ? ShellOpenSuccess
               : ErrBadProgram;
  }
  // fromLocalFile keeps characters such as "#" as part of the path, where parsing the text as a
  // URL would start a fragment.
  return OpenUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

QString ShellErrorText(int Code) {
  switch (Code) {
    case 0:
      return QStringLiteral("The operating system is out of memory or resources.");
    case 2:
      return QStringLiteral("The specified file was not found.");
    case 3:
      return QStringLiteral("The specified path was not found.");
    case 5:
      return QStringLiteral("The operating system denied access to the specified file.");
    case 8:
      return QStringLiteral("There was not enough memory to complete the operation.");
    case 11:
      return QStringLiteral("The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).");
    case 26:
      return QStringLiteral("A sharing violation occurred.");
    case 27:
      return QStringLiteral("The filename association is incomplete or invalid.");
    case 28:
      return QStringLiteral(
          "The DDE transaction could not be completed because the request timed out.");
    case 29:
      return QStringLiteral("The DDE transaction failed.");
    case 30:
      return QStringLiteral(
          "The DDE transaction could not be completed because other DDE transactions were being "
          "processed.");
    case 31:
      return QStringLiteral(
          "There is no application associated with the given filename extension.");
    case 32:
      return QStringLiteral("The specified dynamic-link library was not found.");
    default:
      // ShellOpenSuccess (42) ends here with an empty text, while an unlisted code such as 4 gives
      // "unknown ShellExecute error: 4".
      if (Code > 32) return QString();
      return QStringLiteral("unknown ShellExecute error: ") + QString::number(Code);
  }
}
