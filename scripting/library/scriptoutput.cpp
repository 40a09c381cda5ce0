// The script output and its copy on disk.
#include "scripting/library/scriptoutput.h"

#include "foundation/codepage1252.h"
#include "foundation/folderfilewrite.h"
#include "shell/progdirs.h"

#include <QDir>
#include <QFile>

namespace {

QStringList SplitLines(const QString &text) {
  QString t = text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(u'\r', u'\n');
  return t.split(u'\n');
}

// The log lies in the work folder, which others may share: written through the confined write,
// a link or hard link at its name gets nothing. A log that cannot be written stops no run.
void AppendToFile(const QString &name, const QStringList &lines, bool truncate) {
  QString error;
  WriteFileInFolder(
      name,
      [&](const QString &Path) {
        QFile f(Path);
        if (!f.open(QIODevice::WriteOnly | (truncate ? QIODevice::Truncate : QIODevice::Append)))
          return false;
        QByteArray bytes;
        for (const QString &l : lines) bytes += EncodeWin1252(l) + "\r\n";
        return f.write(bytes) == bytes.size();
      },
      error);
}

}  // namespace

void TScriptOutput::Clear() {
  FLines.clear();
  FPending.clear();
  if (!FLogFile.isEmpty()) AppendToFile(FLogFile, {}, true);
  if (OnClear) OnClear();
}

void TScriptOutput::Append(const QString &text) {
  for (const QString &line : SplitLines(text)) {
    FLines.push_back(line);
    FPending << line;
  }
  while (FLines.size() > size_t(FMaxLines)) FLines.pop_front();
  if (FPending.size() > FMaxLines) FPending.erase(FPending.begin(), FPending.end() - FMaxLines);
}

QStringList TScriptOutput::Lines() const {
  return QStringList(FLines.begin(), FLines.end());
}

QString TScriptOutput::Text() const {
  return Lines().join(QStringLiteral("\r\n"));
}

void TScriptOutput::Flush() {
  if (FPending.isEmpty()) return;
  const QStringList added = std::exchange(FPending, {});
  if (!FLogFile.isEmpty()) AppendToFile(FLogFile, added, false);
  if (OnFlush) OnFlush(added);
}

void TScriptOutput::SetLogFile(const QString &FileName) {
  FLogFile = FileName;
}

QString FuncMonLogFileName() {
  return QDir(WorkDir).filePath(QStringLiteral("vrlo_funcmonlog.txt"));
}
