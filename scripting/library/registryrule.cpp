// The registry rule of scripts.
#include "scripting/library/registryrule.h"

#include "platform/pascal/pscall.h"
#include "shell/commdata.h"
#include "shell/preferences.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Values of the own key that only the program itself writes.
const QStringList ReadOnlyValues = {
    QStringLiteral("UpdatePublicKey"), QStringLiteral("UpdateURL"), QStringLiteral("BlockUpdates"),
    QStringLiteral("HomeDir"),         QStringLiteral("WorkDir"),   QStringLiteral("ScratchDir"),
    QStringLiteral("ScriptDir"),       QStringLiteral("PythonDir"), QStringLiteral("DefaultScript"),
    QStringLiteral("DataFile"),        QStringLiteral("UseCount"),
};

// Values that name code the program runs or copies into new scripts: the templates.
bool IsReadOnlyValue(const QString &Name) {
  // Names are compared without regard to case, as registry value names are, so "homedir" is held
  // back like "HomeDir".
  return ReadOnlyValues.contains(Name, Qt::CaseInsensitive) ||
         ScriptTemplateSettings.contains(Name, Qt::CaseInsensitive);
}

// The key's parts as the registry reads them: "\" and "/" separate, empty parts drop out.
QStringList KeyParts(const QString &Key) {
  // Key "\A//B\" gives the parts A and B, so extra or mixed separators cannot make one key look
  // like another.
  static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
  return Key.split(separators, Qt::SkipEmptyParts);
}

// Outside also covers the keys above the own key; Below is a subkey at any depth.
enum class TKeyPlace { Outside, Own, Below };

// Compares part by part, not as text. With an own key A\B, "a/b" is Own, "A\B\C" is Below, and
// both "A" and "A\BC" are Outside.
TKeyPlace PlaceOf(const QString &Key) {
  const QStringList own = KeyParts(MainRegKey);
  const QStringList parts = KeyParts(Key);
  if (parts.size() < own.size()) return TKeyPlace::Outside;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    // Dot parts are refused at any depth, since "A\B\..\C" would otherwise count as Below by its
    // first two parts.
    if (parts[i] == u"." || parts[i] == u"..") return TKeyPlace::Outside;
    if (i < own.size() && parts[i].compare(own[i], Qt::CaseInsensitive) != 0)
      return TKeyPlace::Outside;
  }
  return parts.size() == own.size() ? TKeyPlace::Own : TKeyPlace::Below;
}

// Uses the same exception name as a failed registry access, so a script meets both in the same
// form.
[[noreturn]] void Refuse(const QString &Message) {
  throw EPsScriptError(QStringLiteral("ERegistryException"), Message);
}

void CheckInside(HKEY RootKey, const QString &Key) {
  if (RootKey == HKEY_CURRENT_USER && PlaceOf(Key) == TKeyPlace::Outside)
    Refuse(QStringLiteral("Scripts may reach only the registry key %1 and its subkeys, not '%2'")
               .arg(MainRegKey, Key));
}

}  // namespace

void CheckScriptRegistryRead(HKEY RootKey, const QString &Key) {
  CheckInside(RootKey, Key);
}

void CheckScriptRegistryWrite(HKEY RootKey, const QString &Key, const QString &ValueName) {
  CheckInside(RootKey, Key);
  // Only values directly in the own key are held back; a value of the same name in a subkey may be
  // written.
  if (RootKey == HKEY_CURRENT_USER && PlaceOf(Key) == TKeyPlace::Own && IsReadOnlyValue(ValueName))
    Refuse(
        QStringLiteral("Scripts may not change the value '%1' of %2").arg(ValueName, MainRegKey));
}

void CheckScriptRegistryDelete(HKEY RootKey, const QString &Key) {
  CheckInside(RootKey, Key);
  // Keys above the own key were already refused by CheckInside, so only the own key itself is left
  // to test here.
  if (RootKey == HKEY_CURRENT_USER && PlaceOf(Key) == TKeyPlace::Own)
    Refuse(QStringLiteral("Scripts may not delete the registry key %1").arg(MainRegKey));
}
