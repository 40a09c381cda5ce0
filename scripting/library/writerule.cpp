// The write rule of scripts.
#include "scripting/library/writerule.h"

#include "foundation/stringutils.h"
#include "platform/pascal/pscall.h"
#include "scripting/library/scriptfilekinds.h"
#include "scripting/library/writtenfiles.h"
#include "shell/commdata.h"
#include "shell/preferences.h"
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

// The program's scripts, packages and templates: written by a script, one of them could carry
// that script's code into a script the user trusts, a user button or every new script.
bool IsScriptFile(const QString &real) {
  if (real.isEmpty()) return false;
  if (IsScriptFileName(real)) return true;
  const QStringList templates = ScriptTemplateFiles();
  return std::any_of(templates.begin(), templates.end(),
                     [&](const QString &t) { return RealPath(t) == real; });
}

// The real folder below which real may be written, the file's own folder for a chosen file or a
// data file; empty when it may not be written.
QString AllowedRoot(const QString &real) {
  if (real.isEmpty() || IsPythonFileName(real) || IsScriptFile(real)) return QString();
  for (const QString &f : {WorkDir, ScratchDir, ScriptDir})
    if (IsPlainlyBelow(real, f)) return UsableRoot(f);
  // What the user chose or loaded may lie anywhere, so there no part of the path is a dot-name.
  if (HasDotPart(real)) return QString();
  for (const QString &f : DialogFolders)
    if (IsPlainlyBelow(real, f)) return UsableRoot(f);
  return IsChosenFile(real) || IsBesideDataFile(real) ? Parent(real) : QString();
}

// Where a name the rule passed lies: its real path, the allowed folder and the path below that.
struct TPlace {
  QString Real, Root, Rel;
};

TPlace PlaceOf(const QString &Checked) {
  TPlace p;
  p.Real = RealPath(Checked);
  p.Root = AllowedRoot(p.Real);
  p.Rel = p.Real.mid(p.Root.size()).mid(p.Root.endsWith(u'/') ? 0 : 1);
  return p;
}

// Control characters as "#<code>", as a script would write them.
QString VisibleControls(const QString &Name) {
  QString text;
  for (QChar ch : Name)
    text += ch.category() == QChar::Other_Control ? u'#' + QString::number(ch.unicode()) : ch;
  return text;
}

[[noreturn]] void RaiseWriteError(const QString &Name, const QString &Why) {
  throw EPsScriptError(QStringLiteral("EInOutError"),
                       QStringLiteral("Cannot write \"%1\": %2").arg(Name, Why));
}

}  // namespace

void CheckFileNameCharacters(const QString &Name) {
  if (HasControlCharacter(Name))
    throw EPsScriptError(QStringLiteral("EInOutError"),
                         QStringLiteral("The file name \"%1\" holds a control character")
                             .arg(VisibleControls(Name)));
}

QString ScriptFileName(const QString &Name) {
  CheckFileNameCharacters(Name);
  if (Name.isEmpty()) return Name;
  return QDir::cleanPath(QDir(WorkDir).absoluteFilePath(Name));
}

bool ScriptMayWrite(const QString &Name) {
  return !AllowedRoot(RealPath(ScriptFileName(Name))).isEmpty();
}

QString CheckScriptWrite(const QString &Name) {
  const QString name = ScriptFileName(Name);
  if (IsPythonFileName(name))
    throw EPsScriptError(
        QStringLiteral("EInOutError"),
        QStringLiteral("Scripts may not write the Python file \"%1\": Python would run it with "
                       "all of the user's rights")
            .arg(name));
  if (IsScriptFileName(name) || IsScriptFile(RealPath(name)))
    throw EPsScriptError(QStringLiteral("EInOutError"),
                         QStringLiteral("Scripts may not write the script file \"%1\": only the "
                                        "script manager installs scripts")
                             .arg(name));
  if (!ScriptMayWrite(Name)) {
    throw EPsScriptError(
        QStringLiteral("EInOutError"),
        QStringLiteral("Scripts may not write \"%1\": only files below the work, scratch and "
                       "script folders and folders chosen in a dialog, files chosen in a dialog, "
                       "and the data file with data files beside it; never a dot-file or "
                       "dot-folder, nor the home folder itself")
            .arg(name));
  }
  return name;
}

TScriptWriteFile::TScriptWriteFile(const QString &Name) : FName(CheckScriptWrite(Name)) {
  const TPlace place = PlaceOf(FName);
  if (OnScriptWriteAllowed) OnScriptWriteAllowed(place.Real);
  FWrite = std::make_unique<TConfinedWrite>(place.Root, place.Rel);
  if (!FWrite->Ok()) RaiseWriteError(FName, FWrite->Error());
}

TScriptWriteFile::~TScriptWriteFile() = default;

QString TScriptWriteFile::Path() const {
  return FWrite->Path();
}

void TScriptWriteFile::Commit() {
  // The file as the writer left it in the private folder: what the name holds after the commit.
  const TFileId written = FileIdOf(FWrite->Path());
  if (!FWrite->Commit()) RaiseWriteError(FName, FWrite->Error());
  NoteScriptWrittenFile(written);
}

bool MakeScriptFolders(const QString &Dir) {
  const TPlace place = PlaceOf(CheckScriptWrite(Dir));
  QString error;
  return MakeFoldersBeneath(place.Root, place.Rel, error);
}

bool RemoveScriptFile(const QString &Name) {
  const TPlace place = PlaceOf(CheckScriptWrite(Name));
  QString error;
  return RemoveFileBeneath(place.Root, place.Rel, error);
}

void BeginScriptWriteRule() {
  DialogFolders.clear();
  DialogFiles.clear();
  RunDataFile = CurrentDataFile == DataFileMadeByRun ? QString() : CurrentDataFile;
}

void EndScriptWriteRule() {
  if (CurrentDataFile != RunDataFile) DataFileMadeByRun = CurrentDataFile;
  DialogFolders.clear();
  DialogFiles.clear();
  ForgetScriptWrittenFiles();
}

void AddScriptDialogFolder(const QString &Folder) {
  if (!Folder.isEmpty()) DialogFolders << Folder;
}

void AddScriptDialogFile(const QString &File) {
  if (File.isEmpty()) return;
  DialogFiles << File;
}
