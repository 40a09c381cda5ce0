// The write rule of scripts.
#include "scripting/library/writerule.h"

#include "foundation/stringutils.h"
#include "platform/pascal/pscall.h"
#include "scripting/library/scriptfilekinds.h"
#include "shell/commdata.h"
#include "shell/datafilepin.h"
#include "shell/preferences.h"
#include "shell/progdirs.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

std::vector<TPathPin> DialogFolders, DialogFiles;
QString RunDataFile;        // the data file that counts for the current run
QString DataFileMadeByRun;  // a data file that a run made current
TPathPin RunDataPin;        // RunDataFile as it was when it was loaded or saved

const QStringList DataFileSuffixes = {QStringLiteral("idt"), QStringLiteral("asc"),
                                      QStringLiteral("xml"), QStringLiteral("csv")};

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

// A real folder that may serve as an allowed folder: never the home folder, a folder above it, or
// a dot-folder of it.
bool IsUsableRoot(const QString &root) {
  const QString home = RealPath(QDir::homePath());
  if (root.isEmpty() || (!home.isEmpty() && IsBelowOrAt(home, root))) return false;
  return !(Parent(root) == home && NameOf(root).startsWith(u'.'));
}

QString UsableRoot(const QString &folder) {
  const QString root = folder.isEmpty() ? QString() : RealPath(folder);
  return IsUsableRoot(root) ? root : QString();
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

bool IsDataFileName(const QString &name) {
  return DataFileSuffixes.contains(QFileInfo(name).suffix().toLower());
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

// Where a name lies for the rule: its real path and, when it may be written, the folder to write
// beneath (an allowed folder by its real path, or the folder of something loaded or chosen, held
// open since) and the path below that.
struct TPlace {
  QString Real, Root, Rel;
  TPathPin Pin;             // what the name is allowed by, when it was loaded or chosen
  bool PinnedFile = false;  // the name is that file itself
  QString Refusal;          // why a name of something loaded or chosen is refused
};

const char *const WhenLoaded = "the data file was loaded or saved";
const char *const WhenChosen = "it was chosen in a dialog";

// Below Root, which holds no links.
TPlace &Below(TPlace &p, const QString &Root) {
  p.Root = Root;
  p.Rel = p.Real.mid(Root.size()).mid(Root.endsWith(u'/') ? 0 : 1);
  return p;
}

// Beneath the folder of Pin, unless a name of it now leads elsewhere.
TPlace &Beneath(TPlace &p, const TPathPin &Pin, bool File, const char *When) {
  if (File && Pin.IsLink()) {
    p.Refusal = QStringLiteral("\"%1\" was a link when %2, and no link is followed there")
                    .arg(Pin.Name(), QLatin1String(When));
    return p;
  }
  if (const QString moved = Pin.Moved(File); !moved.isEmpty()) {
    p.Refusal = QStringLiteral("\"%1\" no longer leads where it did when %2 (it was replaced "
                               "since, perhaps by a link)")
                    .arg(moved, QLatin1String(When));
    return p;
  }
  p.Pin = Pin;
  p.PinnedFile = File;
  return Below(p, Pin.RealDir());
}

// A name as the user's name of something loaded or chosen is refused once that name leads
// elsewhere, even where the place it leads to now would be allowed.
bool LeadsElsewhere(const QString &name, TPlace &p) {
  for (const TPathPin &pin : DialogFiles)
    if (name == pin.Name() && !Beneath(p, pin, true, WhenChosen).Refusal.isEmpty()) return true;
  for (const TPathPin &pin : DialogFolders)
    if (IsBelowOrAt(name, pin.Name()) && !Beneath(p, pin, false, WhenChosen).Refusal.isEmpty())
      return true;
  if (RunDataPin.IsEmpty()) return false;
  const bool file = name == RunDataPin.Name();
  if (!file && !(Parent(name) == RunDataPin.NameFolder() && IsDataFileName(name))) return false;
  return !Beneath(p, RunDataPin, file, WhenLoaded).Refusal.isEmpty();
}

// The run's data file itself, or a file of a data-file kind in its folder, unless that folder
// may not serve as an allowed one (the home folder).
bool IsBesideDataFile(const QString &real) {
  const QString &dir = RunDataPin.RealDir();
  return !RunDataPin.IsEmpty() && Parent(real) == dir && IsUsableRoot(dir) &&
         (real == RunDataPin.Real() || IsDataFileName(real));
}

// Where name (a ScriptFileName) is written; no Root when it may not be written.
TPlace PlaceOf(const QString &name) {
  TPlace p;
  p.Real = RealPath(name);
  if (p.Real.isEmpty() || IsPythonFileName(p.Real) || IsScriptFile(p.Real)) return p;
  if (TPlace moved; LeadsElsewhere(name, moved)) {
    p.Refusal = moved.Refusal;
    return p;
  }
  for (const QString &f : {WorkDir, ScratchDir, ScriptDir})
    if (IsPlainlyBelow(p.Real, f)) return Below(p, UsableRoot(f));
  // What the user chose or loaded may lie anywhere, so there no part of the path is a dot-name.
  if (HasDotPart(p.Real)) return p;
  for (const TPathPin &pin : DialogFolders)
    if (IsUsableRoot(pin.RealDir()) && IsBelowOrAt(p.Real, pin.RealDir()))
      return Beneath(p, pin, false, WhenChosen);
  // A file the user chose counts wherever it lies.
  for (const TPathPin &pin : DialogFiles)
    if (p.Real == pin.Real()) return Beneath(p, pin, true, WhenChosen);
  if (IsBesideDataFile(p.Real))
    return Beneath(p, RunDataPin, p.Real == RunDataPin.Real(), WhenLoaded);
  for (const TPathPin &pin : DialogFolders)
    if (IsBelowOrAt(p.Real, pin.RealDir()))
      p.Refusal = QStringLiteral("the folder \"%1\" chosen in the folder dialog is the home "
                                 "folder or a folder above it, and such a folder makes nothing "
                                 "writable; a chosen folder counts when it lies below the home "
                                 "folder or outside it")
                      .arg(pin.Name());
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

// The place of a name the rule passes; raises the rule's refusal otherwise.
TPlace CheckedPlace(const QString &name) {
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
  TPlace p = PlaceOf(name);
  if (!p.Refusal.isEmpty()) RaiseWriteError(name, p.Refusal);
  if (p.Root.isEmpty()) {
    throw EPsScriptError(
        QStringLiteral("EInOutError"),
        QStringLiteral("Scripts may not write \"%1\": only files below the work, scratch and "
                       "script folders and folders chosen in a dialog (not the home folder or "
                       "a folder above it), files chosen in a dialog, and the data file with "
                       "data files beside it; never a dot-file or dot-folder, nor the home "
                       "folder itself")
            .arg(name));
  }
  return p;
}

// The file the pin holds, when the name is that file: a file put at its name since is refused.
std::optional<TFileIdentity> Expected(const TPlace &p) {
  return p.PinnedFile ? p.Pin.Identity() : std::nullopt;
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
  const QString name = ScriptFileName(Name);
  return !IsPythonFileName(name) && !IsScriptFileName(name) && !PlaceOf(name).Root.isEmpty();
}

QString CheckScriptWrite(const QString &Name) {
  const QString name = ScriptFileName(Name);
  CheckedPlace(name);
  return name;
}

TScriptWriteFile::TScriptWriteFile(const QString &Name) : FName(ScriptFileName(Name)) {
  const TPlace place = CheckedPlace(FName);
  if (OnScriptWriteAllowed) OnScriptWriteAllowed(place.Real);
  if (place.Pin.IsEmpty()) {
    FWrite = std::make_unique<TConfinedWrite>(place.Root, place.Rel);
  } else {
    FWrite =
        std::make_unique<TConfinedWrite>(place.Pin.Dir(), place.Root, place.Rel, Expected(place));
    if (place.PinnedFile) FPinnedFile = place.Pin;
  }
  if (!FWrite->Ok()) RaiseWriteError(FName, FWrite->Error());
}

TScriptWriteFile::~TScriptWriteFile() = default;

QString TScriptWriteFile::Path() const {
  return FWrite->Path();
}

void TScriptWriteFile::Commit() {
  if (!FWrite->Commit()) RaiseWriteError(FName, FWrite->Error());
  // What this write left at the name is the file loaded or chosen from now on.
  FPinnedFile.SetIdentity(FWrite->Written());
}

bool MakeScriptFolders(const QString &Dir) {
  const TPlace place = CheckedPlace(ScriptFileName(Dir));
  QString error;
  return place.Pin.IsEmpty() ? MakeFoldersBeneath(place.Root, place.Rel, error)
                             : MakeFoldersBeneath(place.Pin.Dir(), place.Root, place.Rel, error);
}

bool RemoveScriptFile(const QString &Name) {
  TPlace place = CheckedPlace(ScriptFileName(Name));
  QString error;
  if (place.Pin.IsEmpty()) return RemoveFileBeneath(place.Root, place.Rel, error);
  if (!RemoveFileBeneath(place.Pin.Dir(), place.Root, place.Rel, error, Expected(place)))
    return false;
  if (place.PinnedFile) place.Pin.SetIdentity(std::nullopt);
  return true;
}

void BeginScriptWriteRule() {
  DialogFolders.clear();
  DialogFiles.clear();
  RunDataFile = CurrentDataFile == DataFileMadeByRun ? QString() : CurrentDataFile;
  const TPathPin pin = DataFilePin();
  RunDataPin =
      !RunDataFile.isEmpty() && pin.Name() == QDir::cleanPath(RunDataFile) ? pin : TPathPin();
}

void EndScriptWriteRule() {
  if (CurrentDataFile != RunDataFile) DataFileMadeByRun = CurrentDataFile;
  DialogFolders.clear();
  DialogFiles.clear();
}

void AddScriptDialogFolder(const QString &Folder) {
  if (Folder.isEmpty()) return;
  if (TPathPin pin = TPathPin::Folder(Folder); !pin.IsEmpty()) DialogFolders.push_back(pin);
}

void AddScriptDialogFile(const QString &File) {
  if (File.isEmpty()) return;
  if (TPathPin pin = TPathPin::File(File); !pin.IsEmpty()) DialogFiles.push_back(pin);
}
