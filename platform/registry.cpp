// The registry of the current user on INI files (QSettings), looked up without regard to case.
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

#include <memory>
#include <optional>

namespace {

// Keeps registry keys as folders and INI files: below Software comes an organisation folder, then
// an application's .conf file, then groups inside that file. Locate turns a path into a TPlace,
// GroupSettings opens the file at that group, and the TRegistry methods build on these two. An
// open key is held just as a list of names and is looked up again on each access, so a key deleted
// in the meantime reads as missing. For the same reason a new folder given to SetRegistryFolder
// takes effect at the next lookup, even for keys already open.
QString gFolder;

// Organisation/Application.conf is also how QSettings lays out its own files on Unix.
const QString ConfSuffix = QStringLiteral(".conf");

bool SameName(const QString &a, const QString &b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The first of names equal to name without regard to case; null when none is.
QString FindName(const QStringList &names, const QString &name) {
  // On a case-sensitive disk two names may differ only in case. The first one listed wins, and
  // SubFolders and AppNames list by name.
  for (const QString &n : names)
    if (SameName(n, name)) return n;
  return {};
}

QStringList SplitKey(const QString &key) {
  static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
  return key.split(separators, Qt::SkipEmptyParts);
}

QStringList SubFolders(const QDir &dir) {
  return dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Application names of an organisation folder: its INI files without the suffix.
QStringList AppNames(const QDir &dir) {
  QStringList names = dir.entryList({QStringLiteral("*") + ConfSuffix}, QDir::Files, QDir::Name);
  for (QString &n : names) n.chop(ConfSuffix.size());
  return names;
}

// Append mode creates a missing file but does not truncate an existing one. An empty file is
// enough for the application key to exist.
bool CreateEmptyFile(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Append);
}

// A key found on disk: its components in the case found there, and for keys at or below the
// application level the INI file and the group inside it.
struct TPlace {
  // The number of names is the depth of the key: 0 for the root, 1 for Software, 2 for an
  // organisation, 3 for an application and more for groups. DeletePlace and GetKeyNames choose
  // their action by it.
  QStringList names;
  QString file;
  QString group;
};

std::optional<TPlace> LocateInFile(TPlace place, const QStringList &groups, bool create) {
  QSettings s(place.file, QSettings::IniFormat);
  QStringList found;
  for (const QString &g : groups) {
    QString name = FindName(s.childGroups(), g);
    if (name.isEmpty()) {
      if (!create) return std::nullopt;
      // Nothing is written for a new group, because an INI file shows a group only once it holds a
      // value. The key can be opened now, but KeyExists finds it only after the first write.
      name = g;
    }
    // Moves one level down, so that the next childGroups call lists the subgroups of this group.
    s.beginGroup(name);
    found << name;
  }
  place.names << found;
  place.group = found.join(QLatin1Char('/'));
  return place;
}

// Finds the key of the components below the root; with create, makes what is missing.
std::optional<TPlace> Locate(HKEY root, const QStringList &comps, bool create) {
  if (root != HKEY_CURRENT_USER) return std::nullopt;
  TPlace place;
  // An empty path is the root itself, which exists without anything on disk.
  if (comps.isEmpty()) return place;
  // The components become folder and file names, so the two names that stand for the current and
  // the parent folder cannot be keys.
  for (const QString &c : comps)
    if (c == QLatin1String(".") || c == QLatin1String("..")) return std::nullopt;
  if (!SameName(comps[0], QStringLiteral("Software"))) return std::nullopt;
  place.names << QStringLiteral("Software");
  if (comps.size() == 1) return place;

  const QDir base(RegistryFolder());
  QString org = FindName(SubFolders(base), comps[1]);
  if (org.isEmpty()) {
    // mkpath also creates the registry folder itself when it is not there yet.
    if (!create || !base.mkpath(comps[1])) return std::nullopt;
    org = comps[1];
  }
  place.names << org;
  if (comps.size() == 2) return place;

  const QDir orgDir(base.filePath(org));
  QString app = FindName(AppNames(orgDir), comps[2]);
  if (app.isEmpty()) {
    if (!create || !CreateEmptyFile(orgDir.filePath(comps[2] + ConfSuffix))) return std::nullopt;
    app = comps[2];
  }
  place.names << app;
  place.file = orgDir.filePath(app + ConfSuffix);
  // For the application key itself no components remain, and the group stays empty.
  return LocateInFile(place, comps.mid(3), create);
}

// The settings positioned at the key's group; null above the application level.
std::unique_ptr<QSettings> GroupSettings(const std::optional<TPlace> &place) {
  // Values live only in INI files, so above the application level reads find nothing and Write
  // raises.
  if (!place || place->file.isEmpty()) return nullptr;
  auto s = std::make_unique<QSettings>(place->file, QSettings::IniFormat);
  if (!place->group.isEmpty()) s->beginGroup(place->group);
  return s;
}

// A value name that the INI file can hold.
bool IsValueName(const QString &name) {
  // QSettings takes a slash in a key as a group separator, so such a name would end up in another
  // group.
  return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

QString Quoted(const QString &name) {
  return QStringLiteral("'") + name + QStringLiteral("'");
}

// Removes every application file of an organisation folder, then the folder when it is empty.
bool DeleteOrganisation(const QDir &base, const QString &org) {
  QDir dir(base.filePath(org));
  bool ok = true;
  for (const QString &app : AppNames(dir)) {
    const QString file = dir.filePath(app + ConfSuffix);
    {
      // QSettings caches parsed files within the process, so the entries are cleared through it
      // first; otherwise they could come back from the cache. The inner scope destroys the object
      // before the file is removed, so its destructor cannot write the file again.
      QSettings s(file, QSettings::IniFormat);
      s.clear();
      s.sync();
    }
    // remove stands first so that the remaining files are still deleted after one failure.
    ok = QFile::remove(file) && ok;
  }
  // rmdir fails on a folder that still holds something, which keeps other files in place. The
  // result reports only on the application files.
  base.rmdir(org);
  return ok;
}

bool DeletePlace(const TPlace &place) {
  // The root and Software are fixed levels and cannot be deleted.
  if (place.names.size() < 2) return false;
  if (place.names.size() == 2) return DeleteOrganisation(QDir(RegistryFolder()), place.names[1]);
  QSettings s(place.file, QSettings::IniFormat);
  if (place.group.isEmpty()) {
    // Syncing before the removal leaves no pending change for the destructor of s to write.
    s.clear();
    s.sync();
    return QFile::remove(place.file);
  }
  // Removing a group takes its subgroups and all their values with it.
  s.remove(place.group);
  s.sync();
  return s.status() == QSettings::NoError;
}

// The value of the named entry of a key; nothing when the key or the value is missing.
std::optional<QVariant> FindValue(HKEY root, const QStringList &key, const QString &name) {
  const auto s = GroupSettings(Locate(root, key, false));
  if (!s || !IsValueName(name)) return std::nullopt;
  const QString found = FindName(s->childKeys(), name);
  if (found.isEmpty()) return std::nullopt;
  return s->value(found);
}

bool IsText(const QVariant &v) {
  return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QStringList;
}

// A hand-edited line "a, b" reads as a list; the registry knows it as one text.
QString AsText(const QVariant &v) {
  // The original spacing is not kept: a line holding a,b comes back as "a, b".
  return v.typeId() == QMetaType::QStringList ? v.toStringList().join(QStringLiteral(", "))
                                              : v.toString();
}

// The value's text converted by convert; raises when it is missing or not such a number.
template <class Convert>
auto ReadNumber(const TRegistry &reg, const QString &name, Convert convert) {
  // ReadString returns an empty text for a missing value, so existence is checked first to raise
  // the fitting message.
  if (!reg.ValueExists(name))
    throw ERegistryException(QStringLiteral("Failed to get data for ") + Quoted(name));
  bool ok = false;
  // Surrounding blanks are allowed, but the rest must be a number as a whole: " 42 " reads as 42,
  // while "12.5" fails for an integer.
  const auto value = convert(reg.ReadString(name).trimmed(), ok);
  if (!ok) throw ERegistryException(QStringLiteral("Invalid data type for ") + Quoted(name));
  return value;
}

}  // namespace

ERegistryException::ERegistryException(const QString &msg)
    : std::runtime_error(msg.toStdString()), FMessage(msg) {}

void SetRegistryFolder(const QString &folder) {
  gFolder = folder;
}

QString RegistryFolder() {
  if (!gFolder.isEmpty()) return gFolder;
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

TRegistry::TRegistry(HKEY rootKey) : FRootKey(rootKey) {}

void TRegistry::SetRootKey(HKEY value) {
  // The current path belongs to the old root, so it is dropped before the switch.
  CloseKey();
  FRootKey = value;
}

QStringList TRegistry::Absolute(const QString &Key) const {
  // A leading separator starts from the root, otherwise Key continues the current path: with
  // Software\Org open, App means Software\Org\App. An empty Key is the current key itself.
  if (Key.startsWith(QLatin1Char('\\')) || Key.startsWith(QLatin1Char('/'))) return SplitKey(Key);
  return FCurrent + SplitKey(Key);
}

bool TRegistry::Open(const QString &Key, bool CanCreate, bool ReadOnly) {
  const auto place = Locate(FRootKey, Absolute(Key), CanCreate);
  // On failure the previously open key and its read-only state stay as they were.
  if (!place) return false;
  FCurrent = place->names;
  FReadOnly = ReadOnly;
  return true;
}

bool TRegistry::OpenKey(const QString &Key, bool CanCreate) {
  return Open(Key, CanCreate, false);
}

bool TRegistry::OpenKeyReadOnly(const QString &Key) {
  return Open(Key, false, true);
}

void TRegistry::CloseKey() {
  FCurrent.clear();
  FReadOnly = false;
}

bool TRegistry::KeyExists(const QString &Key) const {
  return Locate(FRootKey, Absolute(Key), false).has_value();
}

bool TRegistry::DeleteKey(const QString &Key) {
  const auto place = Locate(FRootKey, Absolute(Key), false);
  return place && DeletePlace(*place);
}

QStringList TRegistry::GetKeyNames() const {
  const auto place = Locate(FRootKey, FCurrent, false);
  if (!place) return {};
  switch (place->names.size()) {
    case 0:
      return {QStringLiteral("Software")};
    case 1:
      return SubFolders(QDir(RegistryFolder()));
    case 2:
      return AppNames(QDir(QDir(RegistryFolder()).filePath(place->names[1])));
    default:
      // At this depth the place has a file, so GroupSettings cannot return null.
      return GroupSettings(place)->childGroups();
  }
}

QStringList TRegistry::GetValueNames() const {
  const auto s = GroupSettings(Locate(FRootKey, FCurrent, false));
  return s ? s->childKeys() : QStringList();
}

bool TRegistry::ValueExists(const QString &Name) const {
  return FindValue(FRootKey, FCurrent, Name).has_value();
}

TRegDataType TRegistry::GetDataType(const QString &Name) const {
  const auto v = FindValue(FRootKey, FCurrent, Name);
  if (!v) return rdUnknown;
  // WriteInteger, WriteFloat and WriteBool store text, so their values report rdString as well.
  if (IsText(*v)) return rdString;
  return v->typeId() == QMetaType::QByteArray ? rdBinary : rdUnknown;
}

QString TRegistry::ReadString(const QString &Name) const {
  const auto v = FindValue(FRootKey, FCurrent, Name);
  if (!v) return {};
  if (!IsText(*v))
    throw ERegistryException(QStringLiteral("Invalid data type for ") + Quoted(Name));
  return AsText(*v);
}

int TRegistry::ReadInteger(const QString &Name) const {
  return ReadNumber(*this, Name, [](const QString &t, bool &ok) { return t.toInt(&ok); });
}

double TRegistry::ReadFloat(const QString &Name) const {
  return ReadNumber(*this, Name, [](const QString &t, bool &ok) { return t.toDouble(&ok); });
}

bool TRegistry::ReadBool(const QString &Name) const {
  // Each nonzero number counts as true; a word such as "true" is not a number and raises.
  return ReadInteger(Name) != 0;
}

QByteArray TRegistry::ReadBinaryData(const QString &Name) const {
  const auto v = FindValue(FRootKey, FCurrent, Name);
  if (!v) return {};
  if (v->typeId() != QMetaType::QByteArray)
    throw ERegistryException(QStringLiteral("Invalid data type for ") + Quoted(Name));
  return v->toByteArray();
}

void TRegistry::Write(const QString &Name, const QVariant &Value) {
  const QString failed = QStringLiteral("Failed to set data for ") + Quoted(Name);
  if (FReadOnly || !IsValueName(Name)) throw ERegistryException(failed);
  // Creating is allowed here because the open key may be a group without values yet, or may have
  // been deleted since it was opened.
  const auto s = GroupSettings(Locate(FRootKey, FCurrent, true));
  if (!s) throw ERegistryException(failed);
  const QString found = FindName(s->childKeys(), Name);
  // An existing entry keeps its spelling, so writing "width" over "Width" does not add a second
  // entry.
  s->setValue(found.isEmpty() ? Name : found, Value);
  // setValue changes only memory; a file that cannot be written shows in the status after sync.
  s->sync();
  if (s->status() != QSettings::NoError) throw ERegistryException(failed);
}

void TRegistry::WriteString(const QString &Name, const QString &Value) {
  Write(Name, Value);
}

void TRegistry::WriteInteger(const QString &Name, int Value) {
  Write(Name, QString::number(Value));
}

void TRegistry::WriteFloat(const QString &Name, double Value) {
  // The shortest form that reads back as the same double: 0.1 is stored as 0.1, without a tail of
  // digits.
  Write(Name, QString::number(Value, 'g', QLocale::FloatingPointShortest));
}

void TRegistry::WriteBool(const QString &Name, bool Value) {
  WriteInteger(Name, Value ? 1 : 0);
}

void TRegistry::WriteBinaryData(const QString &Name, const QByteArray &Value) {
  // Passed as a byte array, not as text, because QSettings marks that type in the file and
  // ReadBinaryData accepts no other.
  Write(Name, Value);
}

bool TRegistry::DeleteValue(const QString &Name) {
  if (FReadOnly) return false;
  const auto s = GroupSettings(Locate(FRootKey, FCurrent, false));
  if (!s || !IsValueName(Name)) return false;
  // The stored spelling is needed here, since the caller's may differ in case.
  const QString found = FindName(s->childKeys(), Name);
  if (found.isEmpty()) return false;
  s->remove(found);
  s->sync();
  return s->status() == QSettings::NoError;
}
