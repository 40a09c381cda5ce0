// The action log: appended one line at a time, halved when it outgrows its cap.
#include "shell/progdirs.h"

#include "foundation/errors.h"
#include "foundation/filesys.h"
#include "foundation/folderfilewrite.h"

#include <QDateTime>

#include <numeric>

namespace {

// Drops the older half of the log's lines through a copy in the scratch folder; logName is the
// path the log is written at, shownName its name in messages. The copy is written as the log is
// (others may share the folder) and copied back while it still lies where only we can reach it.
void HalveLog(const QString &logName, const QString &shownName) {
  const int n = CountLinesOfFile(logName);
  TIntArray skip(n / 2);
  std::iota(skip.begin(), skip.end(), 1);
  // Before the bootstrap has the scratch folder, the work folder holds the copy.
  const QString folder = ScratchDir.isEmpty() ? WorkDir : ScratchDir;
  QString error;
  const bool halved = WriteFileInFolder(
      folder + QStringLiteral("$$ACTLOGTEMP.TXT"),
      [&](const QString &Temp) {
        return CopyTextFileSkipLines(logName, Temp, skip) == 0 &&
               CopyFileWithProgress(Temp, logName, false) == 0;
      },
      error);
  if (!halved)
    throw EQKTFileSysError(
        QStringLiteral("cannot shorten the action log %1: %2").arg(shownName, error));
}

}  // namespace

QString StageEntry(int stage, const QString &text) {
  return QStringLiteral("[*] [######%1] ").arg(stage, 2, 10, QLatin1Char('0')) + text;
}

void WriteActionLog(int Level, const QString &text) {
  // Before the work folder is known the log has no place (not the current folder).
  if (ActionLogLevel <= 0 || WorkDir.isEmpty()) return;
  const QString logName = WorkDir + ActionLogFileName;
  const QString stamp =
      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  // Others may share the work folder: a link or hard link at the log's name gets nothing.
  QString error;
  const bool written = WriteFileInFolder(
      logName,
      [&](const QString &Path) {
        if (FileSizeByName(Path) > int64_t(ActionLogMaxSize) * 1024) HalveLog(Path, logName);
        AppendToTextFile(Path, stamp + QStringLiteral(": ") + text);
        return true;
      },
      error);
  if (!written)
    throw EQKTFileSysError(
        QStringLiteral("cannot write the action log %1: %2").arg(logName, error));
}

QString ReadOnlyHomeWarning() {
  if (!HomeDirReadOnly) return QString();
  return QStringLiteral("Home directory \"") + HomeDir +
         QStringLiteral("\" is read-only. This may cause problems when updating Varelo.");
}
