// One-call registry helpers over TRegistry.
#include "foundation/registryhelpers.h"

#include "foundation/intoverflow.h"
#include "foundation/scanning.h"

namespace {

// Reads, writes, deletes and lists registry entries, one key per call. Registry maps a zero root
// to the current user's hive and gives each function its own TRegistry, so no state passes between
// calls. The typed readers all go through GetRegValue and parse the text it returns. A missing or
// unusable value therefore reaches them as ordinary text and ends as 0 or false.
TRegistry Registry(HKEY root) {
  return TRegistry(root == 0 ? HKEY_CURRENT_USER : root);
}

}  // namespace

QString GetRegValue(HKEY RootKey, const QString &SubKey, const QString &RegEntry) {
  TRegistry reg = Registry(RootKey);
  if (!reg.OpenKeyReadOnly(SubKey) || !reg.ValueExists(RegEntry)) return QString();
  // The marker begins with a letter that starts no number, so the typed readers turn it into 0 or
  // false.
  if (reg.GetDataType(RegEntry) != rdString) return QStringLiteral("ERROR (unknown type)");
  return reg.ReadString(RegEntry);
}

int GetRegValueAsInt(HKEY RootKey, const QString &SubKey, const QString &RegEntry) {
  int pos = 1;
  try {
    return ScanIntAt(GetRegValue(RootKey, SubKey, RegEntry), pos);
  } catch (const EIntOverflow &) {
    return 0;
  }
}

double GetRegValueAsDouble(HKEY RootKey, const QString &SubKey, const QString &RegEntry) {
  int idx = 1;
  // With dsBoth "1,5" and "1.5" both give 1.5, but "1.234,5" gives 0 because a second separator
  // fails the scan.
  return ScanNumberAt(GetRegValue(RootKey, SubKey, RegEntry), true, dsBoth, idx);
}

bool GetRegValueAsBoolean(HKEY RootKey, const QString &SubKey, const QString &RegEntry) {
  // The whole text must match: "1" or "true " with a trailing blank counts as false.
  return GetRegValue(RootKey, SubKey, RegEntry).toLower() == QLatin1String("true");
}

void SetRegValue(HKEY RootKey, const QString &SubKey, const QString &ValueID,
                 const QString &Value) {
  TRegistry reg = Registry(RootKey);
  if (!reg.OpenKey(SubKey, true))
    throw ERegistryException(QStringLiteral("Failed to create key ") + SubKey);
  reg.WriteString(ValueID, Value);
}

bool DeleteRegKey(HKEY RootKey, const QString &SubKey) {
  return Registry(RootKey).DeleteKey(SubKey);
}

bool DeleteRegValue(HKEY RootKey, const QString &SubKey, const QString &ValueID) {
  TRegistry reg = Registry(RootKey);
  // Passing false keeps a missing key from being created merely to delete a value in it.
  return reg.OpenKey(SubKey, false) && reg.DeleteValue(ValueID);
}

bool RegKeyExists(HKEY RootKey, const QString &SubKey) {
  return Registry(RootKey).KeyExists(SubKey);
}

bool RegValueExists(HKEY RootKey, const QString &SubKey, const QString &ValueID) {
  TRegistry reg = Registry(RootKey);
  return reg.OpenKeyReadOnly(SubKey) && reg.ValueExists(ValueID);
}

int GetAllRegSubkeys(HKEY RootKey, const QString &RegKey, QStringList &SubKeys) {
  TRegistry reg = Registry(RootKey);
  SubKeys = reg.OpenKeyReadOnly(RegKey) ? reg.GetKeyNames() : QStringList();
  return int(SubKeys.size());
}

int GetAllRegValueNames(HKEY RootKey, const QString &RegKey, QStringList &ValueNames) {
  TRegistry reg = Registry(RootKey);
  ValueNames = reg.OpenKeyReadOnly(RegKey) ? reg.GetValueNames() : QStringList();
  return int(ValueNames.size());
}
