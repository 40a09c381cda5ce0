// One-call helpers over the registry: each opens its own registry object on one key and frees it
// again. RootKey 0 means HKEY_CURRENT_USER; key paths are relative to the root.
#pragma once

#include "platform/registry.h"

#include <QString>
#include <QStringList>

// The value as text: empty when the key or the value is missing, "ERROR (unknown type)" for
// binary and other non-text values.
QString GetRegValue(HKEY RootKey, const QString &SubKey, const QString &RegEntry);
// The integer at the start of the value's text; 0 when there is none (or it leaves 32 bits).
int GetRegValueAsInt(HKEY RootKey, const QString &SubKey, const QString &RegEntry);
// The number at the start of the value's text, exponent allowed, "." or "," as decimal
// separator; 0 when there is none.
double GetRegValueAsDouble(HKEY RootKey, const QString &SubKey, const QString &RegEntry);
// True exactly when the value's text is "true" in any case.
bool GetRegValueAsBoolean(HKEY RootKey, const QString &SubKey, const QString &RegEntry);

// Writes a text value, creating the key path as needed; raises ERegistryException when the key
// cannot be created or the value not written.
void SetRegValue(HKEY RootKey, const QString &SubKey, const QString &ValueID, const QString &Value);

bool DeleteRegKey(HKEY RootKey, const QString &SubKey);
// False when the key or the value does not exist.
bool DeleteRegValue(HKEY RootKey, const QString &SubKey, const QString &ValueID);
bool RegKeyExists(HKEY RootKey, const QString &SubKey);
bool RegValueExists(HKEY RootKey, const QString &SubKey, const QString &ValueID);

// Replace the list with the names of the key's subkeys (values); give their number, 0 for a
// missing key.
int GetAllRegSubkeys(HKEY RootKey, const QString &RegKey, QStringList &SubKeys);
int GetAllRegValueNames(HKEY RootKey, const QString &RegKey, QStringList &ValueNames);
