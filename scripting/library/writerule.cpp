// The write rule of scripts.
#include "scripting/library/writerule.h"

#include "platform/pascal/pscall.h"
#include "shell/commdata.h"
#include "shell/progdirs.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

QStringList DialogFolders, DialogFiles;
QString RunDataFile;        // the data file that counts for the current run
QString DataFileMadeByRun;  // a data file that a run made current

const QStringList DataFileSuffixes = {QStringLiteral("idt"), QStringLiteral("asc"),
                                      QStringLiteral("xml"), QStringLiteral("csv")};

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

QString Parent(const QString &real) {
  const int slash = real.lastIndexOf(u'/');
  return slash <= 0 ? QStringLiteral("/") : real.left(slash);
}

QString NameOf(const QString &real) {
  return real.mid(real.lastIndexOf(u'/') + 1);
}

bool IsBelowOrAt(const QString &real, const QString &root) {
  return real == root || real.startsWith(root.endsWith(u'/') ? root : root + u'/');
}

// The real folder when it may serve as an allowed folder: never the home folder, a folder above
// it, or a dot-folder of it.
QString UsableRoot(const QString &folder) {
  if (folder.isEmpty()) return QString();
  const QString root = RealPath(folder);
  const QString home = RealPath(QDir::homePath());
  if (root.isEmpty() || (!home.isEmpty() && IsBelowOrAt(home, root))) return QString();
  if (Parent(root) == home && NameOf(root).startsWith(u'.')) return QString();
  return root;
}

bool HasDotPart(const QString &path) {
  const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
  return std::any_of(parts.begin(), parts.end(),
                     [](const QString &p) { return p.startsWith(u'.'); });
}

// Below the allowed folder, no part of the path is a dot-file or dot-folder.
bool IsPlainlyBelow(const QString &real, const QString &folder) {
  const QString root = UsableRoot(folder);
  return !root.isEmpty() && IsBelowOrAt(real, root) && !HasDotPart(real.mid(root.size()));
}

bool IsBelowChosenFolder(const QString &real) {
  return std::any_of(DialogFolders.begin(), DialogFolders.end(),
                     [&](const QString &f) { return IsPlainlyBelow(real, f); });
}

// A file the user chose counts wherever it lies.
bool IsChosenFile(const QString &real) {
  return std::any_of(DialogFiles.begin(), DialogFiles.end(),
                     [&](const QString &f) { return RealPath(f) == real; });
}

// The run's data file itself, or a file of a data-file kind in its folder, unless that folder
// may not serve as an allowed one (the home folder).
bool IsBesideDataFile(const QString &real) {
  if (RunDataFile.isEmpty() || !QFileInfo(RunDataFile).isAbsolute()) return false;
  const QString file = RealPath(RunDataFile);
  if (file.isEmpty() || Parent(real) != Parent(file) || UsableRoot(Parent(file)).isEmpty())
    return false;
  return real == file || DataFileSuffixes.contains(QFileInfo(real).suffix().toLower());
}

}  // namespace

QString ScriptFileName(const QString &Name) {
  if (Name.isEmpty()) return Name;
  return QDir::cleanPath(QDir(WorkDir).absoluteFilePath(Name));
}

bool ScriptMayWrite(const QString &Name) {
  const QString real = RealPath(ScriptFileName(Name));
  if (real.isEmpty()) return false;
  const QStringList folders = {WorkDir, ScratchDir, ScriptDir};
  if (std::any_of(folders.begin(), folders.end(),
                  [&](const QString &f) { return IsPlainlyBelow(real, f); }))
    return true;
  // What the user chose or loaded may lie anywhere, so there no part of the path is a dot-name.
  return !HasDotPart(real) &&
         (IsBelowChosenFolder(real) || IsChosenFile(real) || IsBesideDataFile(real));
}

QString CheckScriptWrite(const QString &Name) {
  if (!ScriptMayWrite(Name)) {
    throw EPsScriptError(
        QStringLiteral("EInOutError"),
        QStringLiteral("Scripts may not write \"%1\": only files below the work, scratch and "
                       "script folders and folders chosen in a dialog, files chosen in a dialog, "
                       "and the data file with data files beside it; never a dot-file or "
                       "dot-folder, nor the home folder itself")
            .arg(ScriptFileName(Name)));
  }
  return ScriptFileName(Name);
}

void BeginScriptWriteRule() {
  DialogFolders.clear();
  DialogFiles.clear();
  RunDataFile = CurrentDataFile == DataFileMadeByRun ? QString() : CurrentDataFile;
}

void EndScriptWriteRule() {
  if (CurrentDataFile != RunDataFile) DataFileMadeByRun = CurrentDataFile;
}

void AddScriptDialogFolder(const QString &Folder) {
  if (!Folder.isEmpty()) DialogFolders << Folder;
}

void AddScriptDialogFile(const QString &File) {
  if (File.isEmpty()) return;
  DialogFiles << File;
  AddScriptDialogFolder(QFileInfo(File).absolutePath());
}
