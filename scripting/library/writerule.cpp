// The write rule of scripts.
#include "scripting/library/writerule.h"

#include "platform/pascal/pscall.h"
#include "shell/commdata.h"
#include "shell/progdirs.h"

#include <QDir>
#include <QFileInfo>

namespace {

QStringList DialogFolders;

// The real location of a path whose last parts may not exist yet: the deepest existing ancestor
// with its links resolved, followed by the rest.
QString RealPath(const QString &path) {
  QString head = QDir::cleanPath(path);
  QString tail;
  while (!head.isEmpty()) {
    const QFileInfo info(head);
    if (info.exists() || info.isSymLink()) {
      const QString real = info.canonicalFilePath();
      if (real.isEmpty()) return QString();  // a dangling link
      return tail.isEmpty() ? real : QDir::cleanPath(real + u'/' + tail);
    }
    const int slash = head.lastIndexOf(u'/');
    if (slash < 0) return QString();
    tail = tail.isEmpty() ? head.mid(slash + 1) : head.mid(slash + 1) + u'/' + tail;
    head = slash == 0 ? QStringLiteral("/") : head.left(slash);
  }
  return QString();
}

bool IsBelow(const QString &path, const QString &folder) {
  if (folder.isEmpty()) return false;
  const QString root = RealPath(folder);
  if (root.isEmpty()) return false;
  return path == root || path.startsWith(root.endsWith(u'/') ? root : root + u'/');
}

QStringList AllowedFolders() {
  QStringList folders = {WorkDir, ScratchDir, ScriptDir};
  if (CurrentDataFile != NoNameDataFile && QFileInfo(CurrentDataFile).isAbsolute())
    folders << QFileInfo(CurrentDataFile).absolutePath();
  return folders + DialogFolders;
}

}  // namespace

QString ScriptFileName(const QString &Name) {
  if (Name.isEmpty()) return Name;
  return QDir::cleanPath(QDir(WorkDir).absoluteFilePath(Name));
}

bool ScriptMayWrite(const QString &Name) {
  const QString real = RealPath(ScriptFileName(Name));
  if (real.isEmpty()) return false;
  const QStringList folders = AllowedFolders();
  return std::any_of(folders.begin(), folders.end(),
                     [&](const QString &f) { return IsBelow(real, f); });
}

QString CheckScriptWrite(const QString &Name) {
  if (!ScriptMayWrite(Name)) {
    throw EPsScriptError(
        QStringLiteral("EInOutError"),
        QStringLiteral("Scripts may not write \"%1\": only files below the work, scratch and "
                       "script folders, the data file's folder and folders chosen in a dialog")
            .arg(ScriptFileName(Name)));
  }
  return ScriptFileName(Name);
}

void AddScriptDialogFolder(const QString &Folder) {
  if (!Folder.isEmpty()) DialogFolders << Folder;
}

void ClearScriptDialogFolders() {
  DialogFolders.clear();
}
